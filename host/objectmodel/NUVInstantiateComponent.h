// NUVInstantiateComponent.h
// Builds a component of the host by its class name and hands out one of its interfaces. A component
// class is known to the object model by name (its metaclass) with a constructor
// (NUVMetaClass::SetConstructor).
//
// A component can be made to fail for a test or a session, as a host whose component is missing
// would: NUVSetComponentFailure, or the environment variable NUV_FAIL_COMPONENT naming one or more
// component classes separated by ",".
#pragma once
#include "NUVObjectModelExport.h"
#include "NUVHResult.h"
#include "NUVIID.h"

// No class of that name can be built (REGDB_E_CLASSNOTREG).
constexpr HRESULT NUV_E_CLASS_NOT_REGISTERED = static_cast<HRESULT>(0x80040154u);

// A new object of the component class componentName, asked for iid: S_OK and object holds the
// interface with one reference for the caller (as QueryInterface gives it). On failure object is
// null: NUV_E_CLASS_NOT_REGISTERED for a class unknown, without constructor, or made to fail;
// E_NOINTERFACE when the component does not answer iid (the object is released).
NUVOBJECTMODEL_EXPORT HRESULT NUVInstantiateComponent(const char* componentName, const NUVIID& iid, void** object);

// Makes every later NUVInstantiateComponent of componentName fail with rc (a negative result), or
// work again with rc 0. A null name forgets every failure set so.
NUVOBJECTMODEL_EXPORT void NUVSetComponentFailure(const char* componentName, HRESULT rc);
