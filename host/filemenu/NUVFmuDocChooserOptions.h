// NUVFmuDocChooserOptions.h
// The options a host command sets on a document chooser and reads back from it.
#pragma once
#include "NUVFileMenuHostExport.h"

class NUVFILEMENUHOST_EXPORT NUVFmuDocChooserOptions {
public:
  NUVFmuDocChooserOptions() = default;
  NUVFmuDocChooserOptions(const NUVFmuDocChooserOptions&) = default;
  NUVFmuDocChooserOptions& operator=(const NUVFmuDocChooserOptions&) = default;
  // 1.
  virtual ~NUVFmuDocChooserOptions();
  // 2. Back to the defaults (no read-only request).
  virtual void Reset();
  // 3. Whether the user asked to open the documents read-only (1) or not (0).
  virtual void SetReadOnlyRequested(int readOnly);
  virtual int IsReadOnlyRequested() const;

private:
  int readOnly_ = 0;
};
