// NUVToolkitClass.h
// The metaclass of every toolkit class, chained to its base, so that module classes chain theirs to
// a toolkit class's (NUVDlgDialog::MetaObject()) and IsAKindOf follows the whole chain.
#pragma once
#include "NUVMetaClass.h"

// In the class body: the class's metaclass and the override that answers it.
#define NUV_TOOLKIT_CLASS(Class)                    \
public:                                              \
  static const NUVMetaClass* MetaObject();           \
  const NUVMetaClass* GetMetaObject() const override

// In the source file: the metaclass, built on first use and kept for the whole process.
#define NUV_TOOLKIT_CLASS_IMPL(Class, Base)                                                                   \
  const NUVMetaClass* Class::MetaObject() {                                                                  \
    static const NUVMetaClass meta(#Class, NUVMetaClass::Implementation, Base::MetaObject(), "NUVNull",      \
                                   "NUVToolkit", sizeof(Class));                                             \
    return &meta;                                                                                            \
  }                                                                                                          \
  const NUVMetaClass* Class::GetMetaObject() const { return MetaObject(); }
