// NUVFmuDLNameDocSelector.h
// The entry "Logical File System" of the host's document-selector lists: an extension of the DLName
// document environment that gives its texts, icon and code, the host's "File" environment, and the
// DLName document chooser.
#pragma once
#include "NUVFmuDLNameExport.h"
#include "NUVEFmuDocumentSelector.h"
#include "NUVFmuDLNameRegistration.h"

class NUVFmuDLNameDocSelector : public NUVEFmuDocumentSelector {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDocSelector);

public:
  NUVFmuDLNameDocSelector();
  ~NUVFmuDLNameDocSelector() override;

  // Slots 1 to 3: catalog "NUVFileServices", keys "NUVFmuDLNameDocSelector.Title", ".LongHelp",
  // ".ShortHelp".
  HRESULT GetTitle(NUVUnicodeString& title) override;
  HRESULT GetLongHelp(NUVUnicodeString& help) override;
  HRESULT GetShortHelp(NUVUnicodeString& help) override;
  // Slot 4: "I_File_32".
  HRESULT GetIconName(NUVString& icon) override;
  // Slot 5: 2.
  HRESULT GetSelectorCode(int& code) override;
  // Slot 6: the host's "File" environment (one reference for the caller).
  HRESULT GetFileEnvironment(NUVFmuDocEnv*& environment) override;
  // Slot 7: a new DLName document chooser's NUVIFmuDocChooser; the two integers are not used.
  HRESULT CreateChooser(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource,
                        int first, int second, NUVIFmuDocChooser*& chooser) override;
};

// Creator of the selector's NUVIFmuDocumentSelector (object: the selector extension).
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateBOANUVIFmuDocumentSelectorNUVFmuDLNameDocSelector(NUVBaseUnknown* object,
                                                                                  NUVBaseUnknown* outer);
