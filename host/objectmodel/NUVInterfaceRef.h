// NUVInterfaceRef.h
// Holds one reference to an object of the object model and releases it when it goes, as
// NUVOwnedString holds a text: no caller releases an interface by hand, and no early return leaks.
#pragma once
#include "NUVBaseUnknown.h"
#include "NUVTie.h"

template <class T>
class NUVInterfaceRef {
public:
  NUVInterfaceRef() = default;
  // Takes over the reference the caller holds (a new object's, or one a call handed out).
  explicit NUVInterfaceRef(T* adopted) : object_(adopted) {}
  ~NUVInterfaceRef() { Reset(); }
  NUVInterfaceRef(NUVInterfaceRef&& other) noexcept : object_(other.Detach()) {}
  NUVInterfaceRef& operator=(NUVInterfaceRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = other.Detach();
    }
    return *this;
  }
  NUVInterfaceRef(const NUVInterfaceRef&) = delete;
  NUVInterfaceRef& operator=(const NUVInterfaceRef&) = delete;

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // For a call's out reference: releases what is held and lets the call fill it.
  T*& Out() {
    Reset();
    return object_;
  }
  // Hands the reference on to the caller, who then owns it.
  T* Detach() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  void Reset() {
    if (object_) static_cast<NUVBaseUnknown*>(object_)->Release();
    object_ = nullptr;
  }

private:
  T* object_ = nullptr;
};

// Hands out interface I of an object just created: out gets the object's answer for id (with its own
// reference), or null; the creator's reference goes either way, so an object that cannot answer is
// released at once. id is an interface id or an interface name. Answers the query's result.
template <class I, class T, class Id>
HRESULT NUVHandOut(T* created, const Id& id, I*& out) {
  out = nullptr;
  NUVInterfaceRef<T> creator(created);
  if (!created) return E_FAIL;
  void* answer = nullptr;
  const HRESULT rc = created->QueryInterface(id, &answer);
  if (SUCCEEDED(rc) && answer) out = NUVInterfaceCast<I>(answer);
  return rc;
}
