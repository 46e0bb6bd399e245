// NUVDocEnvSettings.h
// The document environments' settings: numbered attributes holding integers (file dialog size and
// place, column widths, view, tree or flat DLName presentation). Set holds a value for the session at
// once; CommitModification stores every held value in $NUV_HOME/docenv-settings, where other
// processes read it.
//   1  value 2: Save As file names in upper case       2  value 5: tree mode (the default)
//   3, 4  file dialog width, height                      5, 6  its x, y
//   7 to 10  column widths Name, Size, Type, Modified    11  7 details view, 8 list view
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVHResult.h"

class NUVFILEMENUHOST_EXPORT NUVDocEnvSettings {
public:
  // The attributes.
  static constexpr int UpperCaseNames = 1;        // value UpperCaseNamesOn: Save As names in upper case
  static constexpr int Presentation = 2;          // value TreeMode: tree mode; any other value: flat mode
  static constexpr int DialogWidth = 3;
  static constexpr int DialogHeight = 4;
  static constexpr int DialogX = 5;
  static constexpr int DialogY = 6;
  static constexpr int NameColumnWidth = 7;       // then Size, Type, Modified: 8, 9, 10
  static constexpr int SizeColumnWidth = 8;
  static constexpr int TypeColumnWidth = 9;
  static constexpr int ModifiedColumnWidth = 10;
  static constexpr int FileView = 11;             // DetailsView or ListView
  // Their values.
  static constexpr int UpperCaseNamesOn = 2;
  static constexpr int TreeMode = 5;
  static constexpr int DetailsView = 7;
  static constexpr int ListView = 8;

  // The attribute's value; 0 when it has none.
  static int Get(int attribute);
  // S_OK and the value; E_FAIL and 0 when the attribute has no value (never set, and no default:
  // only attribute 2 has one, 5).
  static HRESULT Get(int attribute, int& value);
  // Gives the attribute its value for the session; stored by the next CommitModification.
  static HRESULT Set(int attribute, int value);
  // Stores every value set since the last commit; the result of writing the file (the values stay
  // held, and are stored by a later commit, when it fails).
  static HRESULT CommitModification();
  // Drops the values set and not committed, as at the start of a process.
  static void ForgetModifications();
};
