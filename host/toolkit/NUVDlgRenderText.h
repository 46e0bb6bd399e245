// NUVDlgRenderText.h
// How the text rendering of the windows writes texts: in double quotes, with \n, \t, \" and \\.
#pragma once
#include "NUVToolkitExport.h"
#include <string>

#include "NUVUnicodeString.h"

NUVTOOLKIT_EXPORT std::string NUVDlgQuote(const NUVUnicodeString& text);
NUVTOOLKIT_EXPORT std::string NUVDlgQuote(const std::string& utf8);
