// NUVDlgIconNames.h
// The names of the icons the windows built on the toolkit show, each with what it pictures. A front
// end draws each name from its own set of pictures; a name it does not know is drawn as a file.
#pragma once

struct NUVDlgIconNames {
  static constexpr const char* Folder = "I_Folder";              // a folder (a DLName's, in a list)
  static constexpr const char* FolderOpen = "I_FolderOpen";      // the folder shown now
  static constexpr const char* FolderUp = "I_FolderUp";          // up to the parent
  static constexpr const char* Search = "I_DLNameSearch";        // search the DLNames
  static constexpr const char* ListView = "I_FileView1";         // names only
  static constexpr const char* DetailsView = "I_FileView2";      // names with their details
  static constexpr const char* RootLine = "I_blank";             // the line of the root DLNames
  static constexpr const char* Delete = "I_Cut";                 // delete
  static constexpr const char* Rename = "I_RenameFamily";        // rename
  static constexpr const char* File = "I_Empty";                 // a file
  static constexpr const char* Unlocked = "CheckUnlock";         // not locked
  static constexpr const char* Locked = "CheckLock";             // locked at the user's level
  static constexpr const char* LockedAbove = "CheckHighLock";    // locked above the user's level
};
