// NUVFMNotify.h
// The file menu's message box: a toolkit message box whose resources and messages come from the
// file menu's own files ("NUVFMNotify").
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVDlgNotify.h"

class NUVFILEMENUHOST_EXPORT NUVFMNotify : public NUVDlgNotify {
  NUV_TOOLKIT_CLASS(NUVFMNotify);

public:
  NUVFMNotify(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDlgNotify(parent, key, style) {}
  ~NUVFMNotify() override;

  // "NUVFMNotify" for 0, the message box's answer for i - 1 otherwise.
  NUVString GetResourceFilename(int i) const override;

  // Builds a box under parent, shows text and title until the person answers, hands the box to the
  // delayed destruction and answers the button pressed.
  static int ShowBlocked(NUVDialog* parent, const char* key, NUVStyle style, const NUVUnicodeString& text,
                         const NUVUnicodeString& title);
};
