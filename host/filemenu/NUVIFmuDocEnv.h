// NUVIFmuDocEnv.h
// A document environment as the host asks it for dialogs: its file dialog box, its document chooser,
// its flag and the dialog of its settings page.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVBaseUnknown.h"
#include "NUVTie.h"
#include "NUVUnicodeString.h"

class NUVDialog;
class NUVDocument;
class NUVIFmuDialogBox;
class NUVIFmuDocChooser;
class NUVIFmuLocationSource;

NUVFILEMENUHOST_EXPORT extern const NUVIID IID_NUVIFmuDocEnv;

class NUVFILEMENUHOST_EXPORT NUVIFmuDocEnv : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_NUVIFmuDocEnv; }
  static const char* ClassName() { return "NUVIFmuDocEnv"; }
  static const NUVMetaClass* MetaObject();

  // The style bits of a dialog-box request (slot 1).
  struct Request {
    static constexpr int FileSelection = 0;
    static constexpr int MultipleSelection = 0x2000000;       // File Selection of several files
    static constexpr int DLNameChooser = 0x10000000;          // the DLName chooser
    static constexpr int SaveAs = static_cast<int>(0x80000000u);  // Save As
  };

  // 1. A file dialog box for parent (resource name, style, document); the caller owns the reference.
  virtual HRESULT GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                               NUVDocument* document) = 0;
  // 2. A document chooser; the location source may be null; the two integers are the host's.
  virtual HRESULT GetDocChooser(NUVDialog* parent, const NUVString& name, int style,
                                NUVIFmuLocationSource* locationSource, int first, int second,
                                NUVIFmuDocChooser*& chooser) = 0;
  // 3. The environment's flag.
  virtual HRESULT GetFlag(int& flag) = 0;
  // 4. The dialog of the environment's settings page.
  virtual HRESULT GetConfigurationDialog(NUVDialog* parent, const NUVString& name, int style,
                                         NUVDialog*& dialog) = 0;
};

// The TIE adapter of NUVIFmuDocEnv for an implementation class with the same operations.
template <class Impl>
class TIENUVIFmuDocEnv : public NUVTieAdapter<NUVIFmuDocEnv, Impl> {
public:
  using NUVTieAdapter<NUVIFmuDocEnv, Impl>::NUVTieAdapter;

  HRESULT GetDialogBox(NUVDialog* parent, const NUVString& name, int style, NUVIFmuDialogBox*& box,
                       NUVDocument* document) override {
    box = nullptr;
    return this->Run(E_FAIL, [&](Impl& i) { return i.GetDialogBox(parent, name, style, box, document); });
  }
  HRESULT GetDocChooser(NUVDialog* parent, const NUVString& name, int style, NUVIFmuLocationSource* locationSource,
                        int first, int second, NUVIFmuDocChooser*& chooser) override {
    chooser = nullptr;
    return this->Run(E_FAIL, [&](Impl& i) {
      return i.GetDocChooser(parent, name, style, locationSource, first, second, chooser);
    });
  }
  HRESULT GetFlag(int& flag) override {
    return this->Run(E_FAIL, [&](Impl& i) { return i.GetFlag(flag); });
  }
  HRESULT GetConfigurationDialog(NUVDialog* parent, const NUVString& name, int style, NUVDialog*& dialog) override {
    dialog = nullptr;
    return this->Run(E_FAIL, [&](Impl& i) { return i.GetConfigurationDialog(parent, name, style, dialog); });
  }
};
