// NUVFmuDocChooserOptions.cpp
#include "NUVFmuDocChooserOptions.h"

// Holds a chooser's read-only request, stored as 0 or 1 whatever nonzero number is passed in.
NUVFmuDocChooserOptions::~NUVFmuDocChooserOptions() = default;
void NUVFmuDocChooserOptions::Reset() { readOnly_ = 0; }
void NUVFmuDocChooserOptions::SetReadOnlyRequested(int readOnly) { readOnly_ = readOnly ? 1 : 0; }
int NUVFmuDocChooserOptions::IsReadOnlyRequested() const { return readOnly_; }
