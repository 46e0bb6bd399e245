// NUVFMNotify.cpp
#include "NUVFMNotify.h"

// Shows a modal message box that looks up its own resource file before those of the toolkit's box.
NUV_TOOLKIT_CLASS_IMPL(NUVFMNotify, NUVDlgNotify)

NUVFMNotify::~NUVFMNotify() = default;

NUVString NUVFMNotify::GetResourceFilename(int i) const {
  if (i == 0) return NUVString("NUVFMNotify");
  // Index 0 is taken here, so the base numbering shifts by one: 1 asks the base for its 0.
  return NUVDlgNotify::GetResourceFilename(i - 1);
}

int NUVFMNotify::ShowBlocked(NUVDialog* parent, const char* key, NUVStyle style, const NUVUnicodeString& text,
                             const NUVUnicodeString& title) {
  auto* box = new NUVFMNotify(parent, key, style);
  int answer = box->DisplayBlocked(text, title);
  box->RequestDelayedDestruction();
  return answer;
}
