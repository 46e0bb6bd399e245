// NUVHostFileRequests.h
// nuvhost open, save-as and selectors: the host's File commands run through the DLName document
// environment and its interfaces only, as the host application does.
#pragma once
#include "NUVHostCommands.h"

// nuvhost open|save-as|selectors ARGUMENTS (args[0] is the command). 0 done (OK or Cancel); 1 the
// dialog stayed open after the actions given or the document could not be saved; 2 unusable
// arguments or no module.
int NUVHostFileRequestCommand(const NUVHostOptions& options, const NUVHostArgs& args);
