// NUVDlgRenderText.h
// How the text rendering of the windows writes texts: in double quotes, with \n, \t, \" and \\.
#pragma once
#include <string>

#include "NUVUnicodeString.h"

std::string NUVDlgQuote(const NUVUnicodeString& text);
std::string NUVDlgQuote(const std::string& utf8);
