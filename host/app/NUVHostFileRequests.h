// NUVHostFileRequests.h
// nuvhost open, save-as and selectors (NUVHostCommands.h): the host's File commands run through the
// DLName document environment and its interfaces only, as the host application does. Exit status 0
// done (OK or Cancel); 1 an unknown DLName, the dialog stayed open after the actions given or the
// document could not be saved; 2 unusable arguments or no module.
#pragma once
#include "NUVHostCommands.h"

#include <string>

#include "NUVUnicodeString.h"

// What a host prints of a logical path: its printable form ("" when it has none) and the physical
// path the "File" environment resolves it to ("(none)" when it resolves to none).
std::string NUVHostPrintablePath(const NUVUnicodeString& path);
std::string NUVHostPhysicalPath(const NUVUnicodeString& path);
