// NUVFmuPreferences.h
// Per-dialog preferences of the file menu: a key names a dialog of a document environment, its
// anchor holds typed preference texts for it (type 1: the last DLName confirmed in the dialog), kept
// in $NUV_HOME/fmu-preferences and written at once.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVHResult.h"
#include "NUVUnicodeString.h"

class NUVDialog;

class NUVFILEMENUHOST_EXPORT NUVFmuPreferences {
public:
  // The key of the dialog named dialogName of an environment: "<environment>/<dialogName>". The key
  // does not depend on the window the dialog is opened from, so a dialog remembers its preferences
  // wherever it opens. E_INVALIDARG (key empty) for an empty environment or dialog name.
  static HRESULT ComputeKey(const NUVDialog* parent, const NUVString& environment, const NUVString& dialogName,
                            NUVString& key);
  // The anchor of a key: one process-wide object per key, kept by the host (never released by the
  // caller). E_INVALIDARG (anchor null) for an empty key.
  static HRESULT GetAnchor(const NUVString& key, NUVFmuPreferences*& anchor);

  // The preference of that type; E_FAIL (value empty) when none was stored.
  HRESULT ReadPreference(int type, NUVUnicodeString& value) const;
  // Stores the preference of that type; the result of writing the file.
  HRESULT WritePreference(int type, const NUVUnicodeString& value);

  const NUVString& GetKey() const { return key_; }

  explicit NUVFmuPreferences(const NUVString& key) : key_(key) {}
  NUVFmuPreferences(const NUVFmuPreferences&) = delete;
  NUVFmuPreferences& operator=(const NUVFmuPreferences&) = delete;

private:
  NUVString key_;
};
