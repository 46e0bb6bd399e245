// NUVFmuDLNameDocChooser.h
// The DLName environment's document chooser: one DLName file dialog that a host command shows to
// have the user pick documents, read back as the "File" environment's document ids. It also moves to
// a destination folder (NUVIFmuDestinationAccess, through its adapter).
#pragma once
#include "NUVFmuDLNameExport.h"
#include "NUVCommand.h"
#include "NUVEFmuDocChooser.h"
#include "NUVFmuDLNameRegistration.h"

class NUVDialog;
class NUVFmuDLNameDialogBox;
class NUVIFmuLocationSource;

class NUVFmuDLNameDocChooser : public NUVEFmuDocChooser {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameDocChooser);

public:
  // parent, name and style go to the file dialog unchanged (no document). locationSource may be
  // null; when it gives a file whose folder exists, the dialog starts there with that file name.
  NUVFmuDLNameDocChooser(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource);
  // Hands the dialog to the delayed destruction, unless its window was destroyed already.
  ~NUVFmuDLNameDocChooser() override;

  // Builds a chooser with those arguments and hands out its NUVIFmuDocChooser (null on failure);
  // the chooser's own reference is dropped, so the caller's reference keeps it alive. Answers the
  // query's result.
  static HRESULT Create(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource,
                        NUVIFmuDocChooser*& chooser);

  // NUVIFmuDocChooser, in slot order (SetOptions is the base's).
  HRESULT GetDocumentCount(int& count) override;
  // Appends one id per chosen file, in the dialog's order; a missing id is reported (check failure)
  // and appended as null only when the report says to go on.
  HRESULT GetDocumentIds(NUVRawCollPV& ids) override;
  // Resets options, then records the dialog's read-only request in it.
  HRESULT GetOptions(NUVFmuDocChooserOptions& options) override;
  HRESULT SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) override;
  HRESULT SetActiveFilter(int row) override;
  // E_FAIL when there is no dialog.
  HRESULT GetActiveFilter(int& row) override;
  HRESULT SetTitle(const NUVUnicodeString& title) override;
  HRESULT GetVisibility(unsigned int& visibility) override;
  HRESULT SetVisibility(unsigned int visibility) override;
  HRESULT GetDialog(NUVDialog*& dialog) override;
  HRESULT GetOKNotification(NUVNotification*& notification) override;
  HRESULT GetCancelNotification(NUVNotification*& notification) override;
  HRESULT GetDialogWindow(NUVDialog*& dialog) override;
  // The dialog's SetDirectory with folder when folder opens as a directory; otherwise nothing.
  HRESULT SetDirectory(const NUVUnicodeString& folder) override;

  // NUVIFmuDestinationAccess (through its adapter): SetDirectory(folder).
  HRESULT SetDestination(const NUVUnicodeString& folder);

private:
  // The wrapped dialog while its window lives; null once it was destroyed.
  NUVFmuDLNameDialogBox* Dialog() const;

  NUVFmuDLNameDialogBox* dialog_ = nullptr;  // created in the constructor, never replaced
  NUVCommandRef dialogRef_;
};

// Creators of the chooser's interfaces.
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateTIENUVIFmuDestinationAccessNUVFmuDLNameDocChooser(NUVBaseUnknown* object,
                                                                                  NUVBaseUnknown* outer);
extern "C" NUVFMUDLNAME_EXPORT NUVBaseUnknown* CreateBOANUVIFmuDocChooserNUVFmuDLNameDocChooser(NUVBaseUnknown* object,
                                                                           NUVBaseUnknown* outer);
