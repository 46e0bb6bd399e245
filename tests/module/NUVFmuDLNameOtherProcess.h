// NUVFmuDLNameOtherProcess.h
// Another user acting at the same moment, made deterministic: a nuvhost process that changes the
// DLName store when this process's next registry change starts, that is after the dialog read the
// registry and before its change takes the store's lock.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVTestSupport.h"

class NUVOtherProcessAtNextChange {
public:
  // args: nuvhost's arguments ("dlnames", "add", ...), run once.
  explicit NUVOtherProcessAtNextChange(std::vector<std::string> args) : args_(std::move(args)) {
    NUVDLNameSetCallObserver(&Observe, this);
  }
  ~NUVOtherProcessAtNextChange() { NUVDLNameSetCallObserver(nullptr, nullptr); }
  NUVOtherProcessAtNextChange(const NUVOtherProcessAtNextChange&) = delete;
  NUVOtherProcessAtNextChange& operator=(const NUVOtherProcessAtNextChange&) = delete;

  bool Ran() const { return ran_; }
  // What the other process said and its exit status.
  const nuvtest::ProcessResult& Result() const { return result_; }

private:
  static bool IsChange(const char* call) {
    for (const char* prefix : {"NUVSet", "NUVCreate", "NUVRemove", "NUVRename", "NUVSysImport"})
      if (std::strncmp(call, prefix, std::strlen(prefix)) == 0) return true;
    return false;
  }
  static void Observe(const char* call, void* data) {
    auto* self = static_cast<NUVOtherProcessAtNextChange*>(data);
    if (self->ran_ || !IsChange(call)) return;
    self->ran_ = true;
    self->result_ = nuvtest::RunNuvhost(self->args_);
  }

  std::vector<std::string> args_;
  bool ran_ = false;
  nuvtest::ProcessResult result_;
};
