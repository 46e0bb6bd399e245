// NUVHostComponents.cpp
// nuvhost components: what the loaded module entered in the interface dictionary, with each row's
// exported creator found by its name, and the environments its factories give.
#include <cstdio>
#include <string>

#include "NUVInterfaceRef.h"
#include "NUVDictionary.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVHostModule.h"
#include "NUVIFmuDocEnv.h"

namespace {

// Rows and factories of classes from other frameworks are skipped by this name; the interface list
// below is not filtered by it.
const char* ModuleFramework = "FileMenu";

std::string IdText(const NUVIID& iid) {
  char text[40];
  return NUVIIDText(iid, text);
}

// A class at the root has no base, and a null pointer must not reach a %s of printf, so a dash
// stands in.
const char* Name(const NUVMetaClass* meta) { return meta ? meta->GetName() : "-"; }

// The exported creator of a row, by its name "CreateTIE"/"CreateBOA" + interface + class: the name
// whose symbol is the row's creator; empty when none is.
std::string ExportedCreator(const NUVHostModule& module, const NUVDictionaryEntry& e) {
  for (const char* kind : {"CreateTIE", "CreateBOA"}) {
    std::string name = std::string(kind) + e.interfaceMeta->GetName() + e.classMeta->GetName();
    void* symbol = module.Symbol(name.c_str());
    // Finding the name is not enough: the symbol's address must equal the creator held in the row,
    // so an export of the same name that is another function does not count.
    if (symbol && symbol == reinterpret_cast<void*>(e.creator)) return name;
  }
  return "";
}

}  // namespace

int NUVHostComponentsCommand(const NUVHostOptions& options, const NUVHostParsedArgs&) {
  NUVHostModule* module = NUVHostModule::Load(options);
  if (!module) return 2;
  std::printf("Module: %s\n\nClasses (class, kind, base, late type; then interface, id, creator):\n",
              module->Path().c_str());
  int missing = 0;
  const NUVMetaClass* shown = nullptr;
  for (const NUVDictionaryEntry& e : NUVDictionaryEntries()) {
    if (std::string(e.classMeta->GetFWname()) != ModuleFramework) continue;
    // The class heading is printed when the class differs from that of the last row shown, so the
    // rows of one class share a heading only while they follow each other.
    if (e.classMeta != shown) {
      std::printf("  %s  kind %d  base %s  late type %s\n", e.classMeta->GetName(), e.classMeta->GetKind(),
                  Name(e.classMeta->GetBase()), e.classMeta->GetLateType());
      shown = e.classMeta;
    }
    std::string creator = ExportedCreator(*module, e);
    // A row without a named creator is counted and the listing goes on; the count decides the exit
    // status at the end.
    if (creator.empty()) ++missing;
    std::printf("      %s %s  %s\n", e.interfaceMeta->GetName(), IdText(e.interfaceMeta->GetIID()).c_str(),
                creator.empty() ? "(creator not exported by name)" : creator.c_str());
  }
  std::printf("\nInterfaces (name, id, base, framework):\n");
  for (const NUVMetaClass* i : NUVDictionaryInterfaces())
    std::printf("  %s %s  base %s  %s\n", i->GetName(), IdText(i->GetIID()).c_str(), Name(i->GetBase()),
                i->GetFWname());

  std::printf("\nDocument environments (factory, interface, environment, flag):\n");
  NUVFmuDocEnvManager& manager = NUVFmuDocEnvManager::ProcessManager();
  for (const NUVFmuDocEnvManager::Factory& f : manager.Factories()) {
    if (std::string(f.classMeta->GetFWname()) != ModuleFramework) continue;
    const char* environmentName = "NUVFmuDLNameDocEnv";
    NUVInterfaceRef<NUVIFmuDocEnv> environment;
    int flag = 0;
    // The order of the tests matters: the environment is asked for its flag only once the call
    // succeeded and gave a non-null reference.
    bool made = SUCCEEDED(manager.GetEnvironment(environmentName, environment.Out())) && environment &&
                SUCCEEDED(environment->GetFlag(flag));
    // The temporary string of std::to_string lives until the end of this whole statement, so its
    // c_str() is still valid while printf reads it.
    std::printf("  %s  %s  %s  %s\n", f.classMeta->GetName(), f.interfaceMeta->GetName(), environmentName,
                made ? std::to_string(flag).c_str() : "(not created)");
  }
  // The manager is let go only after the loop over its factories; the reference above must not be
  // used past this point.
  NUVFmuDocEnvManager::ReleaseProcessManager();
  if (missing) {
    std::fprintf(stderr, "nuvhost: %d dictionary row(s) of %s have no creator exported by name\n", missing,
                 module->Path().c_str());
    return 1;
  }
  return 0;
}
