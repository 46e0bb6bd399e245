// TIENUVIFmuDialogBoxNUVFmuDLNameDialogBox.h
// The DLName file dialog as the host sees it: the TIE adapter that answers NUVIFmuDialogBox for a
// NUVFmuDLNameDialogBox and forwards every slot to it.
#pragma once
#include "NUVFmuDLNameExport.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVIFmuDialogBox.h"

using TIENUVIFmuDialogBoxNUVFmuDLNameDialogBox = TIENUVIFmuDialogBox<NUVFmuDLNameDialogBox>;

// The adapter already linked to object (a NUVFmuDLNameDialogBox), else a new one; null for any other
// object.
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateTIENUVIFmuDialogBoxNUVFmuDLNameDialogBox(NUVBaseUnknown* object,
                                                                         NUVBaseUnknown* outer);
