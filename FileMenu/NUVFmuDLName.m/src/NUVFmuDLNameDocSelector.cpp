// NUVFmuDLNameDocSelector.cpp
#include "NUVFmuDLNameDocSelector.h"

#include "NUVDocEnvManager.h"
#include "NUVFmuDLNameDocChooser.h"
#include "NUVFmuEnvironments.h"
#include "NUVIFmuDocChooser.h"
#include "NUVMsgCatalog.h"

// Describes one way of choosing documents to the host and builds the chooser for it. The class
// extends "NUVFmuDLNameDocEnv" and holds no state: its answers are constants, catalogue messages
// or objects obtained on request. Texts and icon name present the entry, and CreateChooser then
// supplies the dialog wrapper that returns the picked documents.
NUVFMU_DLNAME_EXTENSION_IMPL(NUVFmuDLNameDocSelector, NUVIFmuDocumentSelector::MetaObject(), "NUVFmuDLNameDocEnv")

NUVFmuDLNameDocSelector::NUVFmuDLNameDocSelector() = default;
NUVFmuDLNameDocSelector::~NUVFmuDLNameDocSelector() = default;

HRESULT NUVFmuDLNameDocSelector::GetTitle(NUVUnicodeString& title) {
  // The key has to match the entry in the "NUVFileServices" catalogue, so renaming it here alone
  // would lose the translated text. The null and 0 mean that the message takes no parameters.
  title = NUVMsgCatalog::BuildMessage("NUVFileServices", "NUVFmuDLNameDocSelector.Title", nullptr, 0,
                                      "Logical File System");
  return S_OK;
}

HRESULT NUVFmuDLNameDocSelector::GetLongHelp(NUVUnicodeString& help) {
  help = NUVMsgCatalog::BuildMessage("NUVFileServices", "NUVFmuDLNameDocSelector.LongHelp", nullptr, 0,
                                     "Choose a file using logical file system");
  return S_OK;
}

HRESULT NUVFmuDLNameDocSelector::GetShortHelp(NUVUnicodeString& help) {
  help = NUVMsgCatalog::BuildMessage("NUVFileServices", "NUVFmuDLNameDocSelector.ShortHelp", nullptr, 0,
                                     "Choose a file");
  return S_OK;
}

HRESULT NUVFmuDLNameDocSelector::GetIconName(NUVString& icon) {
  // Only the name is handed out; nothing here loads the icon or checks that it exists.
  icon = NUVString("I_File_32");
  return S_OK;
}

HRESULT NUVFmuDLNameDocSelector::GetSelectorCode(int& code) {
  code = 2;
  return S_OK;
}

HRESULT NUVFmuDLNameDocSelector::GetFileEnvironment(NUVFmuDocEnv*& environment) {
  // This is the "File" environment and not the DLName one this class extends, in keeping with the
  // chooser, whose document ids belong to "File". The pointer is not checked, so S_OK says nothing
  // about it.
  environment = NUVDocEnvManager::GetEnvironment(NUVFmu::NUVFmuFileDocEnv);
  return S_OK;
}

HRESULT NUVFmuDLNameDocSelector::CreateChooser(NUVDialog* parent, const NUVString& name, int style,
                                               NUVIFmuLocationSource* locationSource, int, int,
                                               NUVIFmuDocChooser*& chooser) {
  // NUVFmuDLNameDocEnv::GetDocChooser ends in the same call, so a change to Create affects both
  // routes.
  return NUVFmuDLNameDocChooser::Create(parent, name, style, locationSource, chooser);
}

extern "C" NUVBaseUnknown* CreateBOANUVIFmuDocumentSelectorNUVFmuDLNameDocSelector(NUVBaseUnknown* object,
                                                                                  NUVBaseUnknown* outer) {
  return ToCreateBOA(object, outer, NUVFmuDLNameDocSelector::MetaObject(), IID_NUVIFmuDocumentSelector, nullptr);
}

namespace {
// Constructed during static initialisation, this ties the selector to its creator before the host
// builds its lists.
const NUVFmuDLNameDictionaryRow selectorRow(NUVFmuDLNameDocSelector::MetaObject(),
                                            NUVIFmuDocumentSelector::MetaObject(),
                                            CreateBOANUVIFmuDocumentSelectorNUVFmuDLNameDocSelector);
}  // namespace
