// NUVObjectLinks.h
// Inside the object model: the adapters and extensions made for each object, so that an object's
// destruction unlinks them.
#pragma once
#include "NUVObjectModelExport.h"
#include "NUVBaseUnknown.h"

struct NUVTieLink;

struct NUVOBJECTMODEL_EXPORT NUVObjectLinks {
  // Records that link serves (or was asked through) its implementation and outer objects.
  static void AddTie(NUVTieLink& link);
  static void RemoveTie(NUVTieLink& link);
  // The adapter registered for implementation and iid; null when none.
  static NUVTieLink* FindTie(NUVBaseUnknown* implementation, const NUVIID& iid);
  // The extension object of extensionMeta kept for component; KeepExtension takes its reference.
  static NUVBaseUnknown* FindExtension(NUVBaseUnknown* component, const NUVMetaClass* extensionMeta);
  static void KeepExtension(NUVBaseUnknown* component, const NUVMetaClass* extensionMeta, NUVBaseUnknown* extension);
  // object is being destroyed: its adapters learn that it is gone, its extensions are released.
  static void Forget(NUVBaseUnknown* object);
};
