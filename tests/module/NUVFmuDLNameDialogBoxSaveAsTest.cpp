// The Save As dialog: its texts and widgets, the proposed name, the Save As formats, the file-type
// change of the typed name, the extension and letter case of the confirmed name, the twin warning.
#include <cctype>

#include "NUVDocumentSession.h"
#include "NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVFmuPath.h"
#include "NUVFmuServices.h"

namespace {

using Lines = std::vector<std::string>;

class SaveAsDialog : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    DefineDLName("P");
    DefineDLName("Other");
    NUVFmuServices::SetFmuCurrentDirectory("P", "NUVFmuDLNameDocEnv");
  }
  // The documents are closed before the base fixture takes down what its SetUp built, the reverse
  // of the order in SetUp. A document left in the session could also make a later name count as
  // taken, as the twin test shows.
  void TearDown() override {
    NUVDocumentSession::GetSession().CloseAll();
    FileDialogTest::TearDown();
  }
  NUVDocument* NewPart(bool embedded = false) {
    NUVDocument* document = nullptr;
    // The check is EXPECT and not ASSERT because an ASSERT macro can only leave a function that
    // returns void. After a failure the caller gets whatever the call left in the pointer, which
    // starts as null.
    EXPECT_EQ(NUVDocumentSession::GetSession().NewDocument("Part", document, embedded), S_OK);
    return document;
  }
  NUVDocument* Stored(const char* storage) {
    NUVDocument* document = nullptr;
    EXPECT_EQ(NUVDocumentSession::GetSession().OpenDocument(storage, document), S_OK);
    return document;
  }
  // Replaces the rows of the type list by the given patterns. The dialog takes two parallel
  // arrays, a wide label and a narrow pattern per row, so both get the same text in the same order
  // and one count serves both. The arrays live only until this function returns.
  void SetTypes(const std::vector<std::string>& patterns) {
    std::vector<NUVUnicodeString> labels;
    std::vector<NUVString> narrow;
    for (const std::string& p : patterns) {
      labels.push_back(p.c_str());
      narrow.push_back(p.c_str());
    }
    dialog_->SetFilters(labels.data(), narrow.data(), static_cast<int>(patterns.size()));
  }
  std::vector<std::string> TypeLines() const {
    std::vector<std::string> out;
    for (int i = 0; i < Types()->GetLineCount(); ++i) out.push_back(Types()->GetLine(i).ConvertToChar());
    return out;
  }
};

TEST_F(SaveAsDialog, TextsWidgetsProposedNameAndFormats) {
  NUVDocument* part = NewPart();
  // The number in the name is not fixed, so the expected texts are built from the name the
  // document really has.
  std::string name = part->GetName().ConvertToChar();  // "Part<n>.prt"
  Open(SaveAs, part);
  EXPECT_EQ(dialog_->GetTitle().ConvertToChar(), "Save As");
  EXPECT_EQ(dialog_->Find("LookInLabel")->GetTitle().ConvertToChar(), "Save in:    ");
  EXPECT_EQ(dialog_->Find("FilesOfTypeLabel")->GetTitle().ConvertToChar(), "Save as type:   ");
  EXPECT_EQ(dialog_->Find("PreviewFrame"), nullptr);
  EXPECT_EQ(dialog_->Find("OpenAsReadOnlyCheckButton"), nullptr);
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), name);
  EXPECT_EQ(SelectedNames(), (Lines{name}));
  EXPECT_EQ(TypeLines(), (Lines{"*.prt", "*.stp", "*.stl"}));
  EXPECT_EQ(dialog_->GetSelectedFileType().ConvertToChar(), "prt");
  EXPECT_EQ(dialog_->GetSelectedExtension().ConvertToChar(), "prt");
  PressOK();
  EXPECT_EQ(hostOK_, 1);
  // The list of recorded paths counts from 1, so [1] is its first entry.
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://P/" + name);
  EXPECT_EQ(SelectedPath(), "dlname://P/" + name);
}

TEST_F(SaveAsDialog, AnEmbeddedDocumentGetsNoNameButItsFormats) {
  Open(SaveAs, NewPart(/*embedded=*/true));
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "");
  EXPECT_EQ(dialog_->GetSelectionCount(), 0);
  EXPECT_EQ(TypeLines(), (Lines{"*.prt", "*.stp", "*.stl"}));
}

TEST_F(SaveAsDialog, WithoutDocumentThereIsNoNameAndNoFormat) {
  Open(SaveAs, nullptr);
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "");
  EXPECT_EQ(Types()->GetLineCount(), 0);
  // A name is typed so that the refusal of OK comes from the missing file type and not from an
  // empty name.
  Type("free");
  EXPECT_EQ(SelectedPath(), "");  // no file type is selected: no path
  PressOK();
  EXPECT_EQ(hostOK_, 0);
}

TEST_F(SaveAsDialog, ASavedDocumentOpensInItsDLNameWithItsName) {
  // The result must be the same for both values of the gate. A stored document brings its own
  // DLName along, so the dialog opens in Other although SetUp recorded P.
  for (int gate : {1, 0}) {
    SCOPED_TRACE(gate);
    NUVFmuPrivateServices::SetCompatibilityGate(26, gate);
    Open(SaveAs, Stored("dlname://Other/bracket.prt"));
    EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Other");
    EXPECT_EQ(FileName()->GetText().ConvertToChar(), "bracket.prt");
    EXPECT_EQ(SelectedNames(), (Lines{"bracket.prt"}));
    // Each pass starts afresh: the dialog is destroyed, its delayed destruction is carried out,
    // and the document is closed so that the second pass opens it from its storage again.
    dialog_->DestroyDialog();
    nuvtest::ProcessDelayedDestructions();
    NUVDocumentSession::GetSession().CloseAll();
  }
}

// Saving gives one file, so quotes do not split the text as they do in the File Selection dialog,
// where "a.txt""b.txt" gives two names. Here the whole text, quotes included, stays one selected
// name.
TEST_F(SaveAsDialog, QuotesAreOneName) {
  Open(SaveAs, NewPart());
  Type("\"a.prt\"\"b.prt\"");
  EXPECT_EQ(SelectedNames(), (Lines{"\"a.prt\"\"b.prt\""}));
}

struct ExtensionCase {
  const char* typed;
  const char* confirmed;
};

class SaveAsExtension : public SaveAsDialog, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(SaveAsExtension, TheTypeOfTheChosenRowIsAddedWhenMissing) {
  Open(SaveAs, NewPart());
  // Called after Open, this replaces the formats of the document, so the extension added below is
  // part and not prt. The pattern is given without "*." and still serves as the extension.
  SetTypes({"part"});
  Type(GetParam().typed);
  PressOK();
  ASSERT_EQ(hostOK_, 1) << GetParam().typed;
  EXPECT_EQ(SelectedPath(), GetParam().confirmed) << GetParam().typed;
  // The path recorded is the path confirmed, with the extension that was added.
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), GetParam().confirmed);
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameter case, and
// each name must be unique. "abc.txt" becomes "abc_txt", and the four typed names stay different
// after the replacement. The cast to unsigned char is needed because std::isalnum is undefined for
// a negative char value.
std::string CaseName(const std::string& text) {
  std::string out;
  for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// Only an ending equal to the chosen type counts as present. "abc.txt" ends in another extension,
// which is kept as part of the name, giving "abc.txt.part". The comparison heeds letter case, so
// "abc.PART" gets ".part" as well.
INSTANTIATE_TEST_SUITE_P(Names, SaveAsExtension,
                         ::testing::Values(ExtensionCase{"abc", "dlname://P/abc.part"},
                                           ExtensionCase{"abc.part", "dlname://P/abc.part"},
                                           ExtensionCase{"abc.txt", "dlname://P/abc.txt.part"},
                                           ExtensionCase{"abc.PART", "dlname://P/abc.PART.part"}),
                         [](const auto& info) { return CaseName(info.param.typed); });

TEST_F(SaveAsDialog, UpperCaseNamesAreProposedAndConfirmedInUpperCase) {
  NUVDocEnvSettings::Set(1, 2);
  NUVDocument* part = NewPart();
  std::string upper = part->GetName().Uppered().ConvertToChar();  // "PART<n>.PRT"
  Open(SaveAs, part);
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), upper);
  EXPECT_EQ(SelectedPath(), "dlname://P/" + upper);  // the type's extension is there, in upper case
  // The missing extension is added and the whole name is raised: "bolt" gives "BOLT.PRT" in the
  // path.
  Type("bolt");
  EXPECT_EQ(SelectedPath(), "dlname://P/BOLT.PRT");
  Type("BOLT.PRT");
  Types()->UserSelectLine(1);  // *.stp
  // The change of type finds the old extension although it is typed as PRT, and puts the new one
  // into the editor in the letter case of the type. Only the path made from it is in upper case,
  // as the last check shows.
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), "BOLT.stp");
  PressOK();
  EXPECT_EQ(hostOK_, 1);
  EXPECT_EQ(SelectedPath(), "dlname://P/BOLT.STP");
}

struct TypeChangeCase {
  const char* typed;
  const char* after;
  const char* firstType = "*.xa";
};

class SaveAsTypeChange : public SaveAsDialog, public ::testing::WithParamInterface<TypeChangeCase> {};

// The first type is chosen before the name is typed because the change removes only the extension
// of the type that was current until then. The editor, the selected names and the selected
// extension must agree after the second choice.
TEST_P(SaveAsTypeChange, ReplacesTheExtensionOfTheTypedName) {
  Open(SaveAs, NewPart());
  SetTypes({GetParam().firstType, "*.yb"});
  ChooseType(0);  // the current extension becomes xa (nothing for "*")
  Type(GetParam().typed);
  ChooseType(1);
  EXPECT_EQ(FileName()->GetText().ConvertToChar(), GetParam().after) << GetParam().typed;
  EXPECT_EQ(SelectedNames(), (Lines{GetParam().after}));
  EXPECT_EQ(dialog_->GetSelectedExtension().ConvertToChar(), "yb");
}

// "boxa" ends in the letters xa but has no dot before them, so nothing is cut and ".yb" is added.
// "name.xa.xa" loses only its last extension. With "*" as first type there is no extension to cut,
// so "name." keeps its dot and becomes "name..yb". The cases are named by index because a typed
// text may be empty, which is no valid case name.
INSTANTIATE_TEST_SUITE_P(Names, SaveAsTypeChange,
                         ::testing::Values(TypeChangeCase{"name.xa", "name.yb"}, TypeChangeCase{"name", "name.yb"},
                                           TypeChangeCase{"boxa", "boxa.yb"},
                                           TypeChangeCase{"name.xa.xa", "name.xa.yb"},
                                           TypeChangeCase{"", ""},  // no name stays no name
                                           TypeChangeCase{"name.", "name..yb", "*"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SaveAsDialog, ChoosingTheFirstTypeReplacesTheDocumentsOwnExtension) {
  NUVDocument* part = NewPart();
  Open(SaveAs, part);
  // No type was chosen before this, so the extension replaced is the one the proposed name came
  // with: "Part<n>.prt" becomes "Part<n>.stp".
  ChooseType(1);
  EXPECT_EQ(FileName()->GetText(), NUVFmuPath(part->GetName()).GetDocName() + ".stp");
}

TEST_F(SaveAsDialog, ANameTakenByAnotherOpenDocumentIsRefused) {
  Stored("dlname://P/twin.prt");
  Open(SaveAs, NewPart());
  // The name is typed without extension and still collides, so the check works on the completed
  // name twin.prt, which is the name of the open document in P.
  Type("twin");
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "SaveWarning");
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x8100200u);
  EXPECT_EQ(boxes_.Boxes()[0].title, "SaveAs");
  EXPECT_EQ(boxes_.Boxes()[0].text,
            " Doument with same identification already exist in session, try a different FileName \n");
  // The refusal leaves the dialog usable: another name in the same window is confirmed.
  Type("single");
  PressOK();
  EXPECT_EQ(hostOK_, 1);
}

}  // namespace

namespace {

TEST_F(SaveAsDialog, ReplacingAnExistingFileAsksTheUser) {
  FileIn("P", "old.prt");
  Open(SaveAs, NewPart());
  Type("old");
  // The answer is queued before OK is pressed, because the box is asked for and answered within
  // that press. With No the dialog stays open and the host hears nothing; the same name is then
  // confirmed with Yes.
  boxes_.AddAnswers({NUVDlgNotify::NoButton});
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x08800200u);
  boxes_.AddAnswers({NUVDlgNotify::YesButton});
  PressOK();
  EXPECT_EQ(hostOK_, 1);
}

TEST_F(SaveAsDialog, AFolderNameIsRefusedByTheVerification) {
  // The folder carries the extension because "folder" is completed to "folder.prt" before it is
  // checked against what lies in P.
  MakeFolder("dl/P/folder.prt");
  Open(SaveAs, NewPart());
  Type("folder");
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
}

// A name with a folder part gives one path: checked, recorded and handed back alike, with the
// extension that was added, in the folder of the current DLName, never in a DLName of that name.
TEST_F(SaveAsDialog, ANameWithAFolderPartGivesOnePath) {
  DefineDLName("SUB", "Other");
  MakeFolder("dl/P/SUB");
  Open(SaveAs, NewPart());
  Type("SUB/x");
  PressOK();
  ASSERT_EQ(hostOK_, 1) << boxes_.Transcript();
  EXPECT_EQ(SelectedPath(), "dlname://P/SUB/x.prt");
  ASSERT_EQ(NUVFmuPrivateServices::_sLastSelectedPath.Size(), 1);
  EXPECT_EQ(NUVFmuPrivateServices::_sLastSelectedPath[1].ConvertToChar(), "dlname://P/SUB/x.prt");
  NUVUnicodeString paths[1];
  EXPECT_EQ(dialog_->GetSelectedPaths(paths, 1), S_OK);
  EXPECT_EQ(paths[0].ConvertToChar(), "dlname://P/SUB/x.prt");
}

TEST_F(SaveAsDialog, AFolderPartThatIsNoFolderOfTheDLNameIsRefused) {
  DefineDLName("SUB", "Other");  // a DLName of that name is no folder of P
  Open(SaveAs, NewPart());
  Type("SUB/x");
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << boxes_.Transcript();
  // rfind with position 0 finds the text only at the very start, so this is a test for a prefix:
  // the message opens with the name as typed, without the extension that would be added.
  EXPECT_EQ(boxes_.Boxes()[0].text.rfind("SUB/x\n", 0), 0u) << boxes_.Boxes()[0].text;
}

// Save As gives only names a file may take, refused as Rename refuses them, with its message.
struct RefusedSaveAsCase {
  const char* typed;
  const char* text;
};

const char kNotAllowed[] =
    "The new name contains a character that is not allowed.\n  A file name may not contain any of these characters: "
    "* / \\ \" < > ?";
const char kDotDot[] = "\"..\" names a folder, not a file.\n  Please type a file name.";

class RefusedSaveAsNames : public SaveAsDialog, public ::testing::WithParamInterface<RefusedSaveAsCase> {};

TEST_P(RefusedSaveAsNames, AreNotConfirmed) {
  const RefusedSaveAsCase& c = GetParam();
  Open(SaveAs, NewPart());
  Type(c.typed);
  PressOK();
  EXPECT_EQ(hostOK_, 0) << c.typed;
  EXPECT_TRUE(NUVFmuPrivateServices::_sLastSelectedPath.IsEmpty());
  ASSERT_EQ(boxes_.Boxes().size(), 1u) << c.typed << boxes_.Transcript();
  EXPECT_EQ(boxes_.Boxes()[0].key, "error");
  EXPECT_EQ(boxes_.Boxes()[0].style, 0x10000200u);
  EXPECT_EQ(boxes_.Boxes()[0].text, c.text) << c.typed;
}

// In "../x" the folder part alone causes the refusal. "Other/" has nothing after its slash, so it
// counts as an empty name although Other is a DLName.
INSTANTIATE_TEST_SUITE_P(Names, RefusedSaveAsNames,
                         ::testing::Values(RefusedSaveAsCase{"..", kDotDot}, RefusedSaveAsCase{"a?b", kNotAllowed},
                                           RefusedSaveAsCase{"a<b", kNotAllowed},
                                           RefusedSaveAsCase{"a>b", kNotAllowed},
                                           RefusedSaveAsCase{"say \"hi\"", kNotAllowed},
                                           RefusedSaveAsCase{"../x", kDotDot},
                                           RefusedSaveAsCase{"Other/", "The new name is empty: please type a file name."}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SaveAsDialog, ATypedSubDLNameOpensIt) {
  DefineDLName("Sub", "P");
  Open(SaveAs, NewPart());
  // A sub-DLName of that name takes precedence over completing the text to Sub.prt: OK moves the
  // dialog there, without a box and without telling the host.
  Type("Sub");
  PressOK();
  EXPECT_EQ(hostOK_, 0);
  EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Transcript();
  nuvtest::FireIdle(1);
  EXPECT_EQ(dialog_->GetCurrentDLName().ConvertToChar(), "Sub");
}

}  // namespace
