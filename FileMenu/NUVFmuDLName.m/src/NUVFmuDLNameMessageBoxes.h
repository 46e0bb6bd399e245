// NUVFmuDLNameMessageBoxes.h
// The blocking message boxes the module's windows show: each is built for its message, shown
// until the person answers, and handed to the delayed destruction.
#pragma once
#include "NUVDialog.h"
#include "NUVUnicodeString.h"

// Shows text and title in a new box under parent; answers the button pressed.
int NUVFmuDLNameShowBox(NUVDialog* parent, const char* key, NUVStyle style, const NUVUnicodeString& text,
                        const NUVUnicodeString& title);

// The error shown when a folder is chosen where a document is expected: key "error", the file
// dialog catalog's "FolderSelected.Texte" and "FolderSelected.Title" (empty by default).
void NUVFmuDLNameShowFolderSelected(NUVDialog* parent);
