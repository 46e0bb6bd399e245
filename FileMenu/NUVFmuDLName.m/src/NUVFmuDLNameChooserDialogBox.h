// NUVFmuDLNameChooserDialogBox.h
// The DLName chooser as the host sees it through the dialog-box interface: the document
// environment builds it for a dialog-box request with the chooser bit, and the host reads the
// chosen DLName's logical path with GetSelectedPath or GetDirectory. The slots that concern files
// do nothing or answer nothing.
#pragma once
#include "NUVFmuDLNameDChooser.h"
#include "NUVFmuDLNameExport.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVIFmuDialogBox.h"

class NUVFmuDocEnv;
class NUVIDocId;

class NUVFmuDLNameChooserDialogBox : public NUVFmuDLNameDChooser {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameChooserDialogBox);

public:
  // The style bit that asks a document environment for the chooser; it is cleared for the window.
  static constexpr NUVStyle ChooserRequestStyle = 0x10000000;

  NUVFmuDLNameChooserDialogBox(NUVDialog* parent, const NUVString& key, NUVStyle style);
  ~NUVFmuDLNameChooserDialogBox() override;

  // The dialog-box interface, slot by slot.
  NUVFmuDocEnv* GetDocEnvironment();                                     // 1: the "File" environment
  HRESULT GetSelectedPaths(NUVUnicodeString* paths, int count);         // 2: 0, fills nothing
  void GetSelectedPath(NUVUnicodeString& path);                         // 3: GetSelection
  int GetSelectionCount();                                              // 4: 1
  HRESULT GetSelectedDocIds(NUVIDocId*** refs, int count);              // 5: 0, fills nothing
  void GetSelectedDocId(NUVIDocId*& id);                                // 6: null
  NUVUnicodeString GetSelectedExtension();                              // 7: empty
  NUVUnicodeString GetSelectedFileType();                               // 8: empty
  void SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count);  // 9: nothing
  void SetActiveFilter(int row);                                        // 10: nothing
  int GetActiveFilter();                                                // 11: 0
  void SetDirectory(const NUVUnicodeString& path);                      // 12: nothing
  void GetDirectory(NUVUnicodeString& path);                            // 13: GetSelection
  void SetFileName(const NUVUnicodeString& name);                       // 14: nothing
  int IsReadOnlyRequested();                                            // 15: 0
  HRESULT GetStatus();                                                  // 16: E_FAIL
  // 17 SetTitle, 18 GetVisibility, 19 SetVisibility: the dialog's own.
  NUVDialog* GetDialog();                                               // 20: the dialog
  NUVNotification* GetOKNotification();                                 // 21: its OK notification
  NUVNotification* GetCancelNotification();                             // 22: its Cancel notification
  void DestroyDialog();                                                 // 23: delayed destruction
};

using TIENUVIFmuDialogBoxNUVFmuDLNameChooserDialogBox = TIENUVIFmuDialogBox<NUVFmuDLNameChooserDialogBox>;

// The adapter already linked to object (a NUVFmuDLNameChooserDialogBox), else a new one; null for
// any other object.
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateTIENUVIFmuDialogBoxNUVFmuDLNameChooserDialogBox(
    NUVBaseUnknown* object, NUVBaseUnknown* outer);
