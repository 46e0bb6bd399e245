// NUVDlgRenderText.h
// The text rendering of the windows, which the console prints and tests compare: one line per
// widget (its kind, key and state), detail lines below it (a combo's lines, a list's columns and
// rows, a file dialog's filters), children indented. Texts are written in double quotes, escaped as
// reports escape them (NUVPrintable.h) and a quote written \".
#pragma once
#include "NUVToolkitExport.h"
#include <string>

#include "NUVUnicodeString.h"

class NUVDialog;

NUVTOOLKIT_EXPORT std::string NUVDlgQuote(const NUVUnicodeString& text);
NUVTOOLKIT_EXPORT std::string NUVDlgQuote(const std::string& utf8);

// The rendering of widget and its subtree, indented by depth; a window below it shows as its own
// line and details only (its widgets show when that window is rendered).
NUVTOOLKIT_EXPORT std::string NUVDlgRenderText(const NUVDialog& widget, int depth = 0);
