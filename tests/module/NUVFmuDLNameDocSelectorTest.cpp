// The environment's requests as the host makes them: the dialog box in both modes, and the document
// selector "Logical File System" found as an extension of the environment, with its texts, codes,
// the host's "File" environment and its chooser.
#include <gtest/gtest.h>

#include "NUVFmuDLNameDocChooser.h"
#include "NUVFmuDLNameDocSelector.h"
#include "NUVIFmuDestinationAccess.h"

#include "NUVFmuDLNameEnvTestFixture.h"
#include "NUVFmuDocEnv.h"
#include "NUVIFmuDocumentSelector.h"

#ifdef _WIN32
#include "NUVProcess.h"
#else
#include <dlfcn.h>
#endif

namespace {

// The address the program's own export table gives for name.
void* ExportedByName(const char* name) {
#ifdef _WIN32
  // Loading the running program again hands back the program itself.
  std::string error;
  void* self = NUVLoadLibrary(NUVProgramFolder() + "/NUVFmuDLNameDocSelectorTest.exe", error);
  EXPECT_NE(self, nullptr) << error;
  return NUVLibrarySymbol(self, name);
#else
  // RTLD_DEFAULT searches the symbols visible to the whole process, so a creator is found when the
  // program or a globally loaded library exports it.
  return ::dlsym(RTLD_DEFAULT, name);
#endif
}

using EnvironmentRequests = DLNameEnvTest;

// The chooser has two rows because it implements two interfaces, each with its own creator. A
// creator is looked up by class and interface id and then compared with the address exported under
// its name, so a row registered with a different function fails too.
TEST_F(EnvironmentRequests, RowsOfTheDialogTheChooserAndTheSelector) {
  struct Row {
    const NUVMetaClass* meta;
    const char* name;
    int kind;
    const char* lateType;
    const char* base;
    const NUVMetaClass* interfaceMeta;
    const char* creator;
  } rows[] = {
      {NUVFmuDLNameDialogBox::MetaObject(), "NUVFmuDLNameDialogBox", 1, "NUVNull", "NUVDlgDialog",
       NUVIFmuDialogBox::MetaObject(), "CreateTIENUVIFmuDialogBoxNUVFmuDLNameDialogBox"},
      {NUVFmuDLNameDocChooser::MetaObject(), "NUVFmuDLNameDocChooser", 1, "NUVNull", "NUVIFmuDocChooser",
       NUVIFmuDestinationAccess::MetaObject(), "CreateTIENUVIFmuDestinationAccessNUVFmuDLNameDocChooser"},
      {NUVFmuDLNameDocChooser::MetaObject(), "NUVFmuDLNameDocChooser", 1, "NUVNull", "NUVIFmuDocChooser",
       NUVIFmuDocChooser::MetaObject(), "CreateBOANUVIFmuDocChooserNUVFmuDLNameDocChooser"},
      {NUVFmuDLNameDocSelector::MetaObject(), "NUVFmuDLNameDocSelector", 2, "NUVFmuDLNameDocEnv",
       "NUVIFmuDocumentSelector", NUVIFmuDocumentSelector::MetaObject(),
       "CreateBOANUVIFmuDocumentSelectorNUVFmuDLNameDocSelector"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.creator);
    EXPECT_STREQ(r.meta->GetName(), r.name);
    EXPECT_EQ(r.meta->GetKind(), r.kind);
    EXPECT_STREQ(r.meta->GetLateType(), r.lateType);
    EXPECT_STREQ(r.meta->GetFWname(), "FileMenu");
    EXPECT_STREQ(r.meta->GetBase()->GetName(), r.base);
    NUVCreator creator = NUVFindCreator(r.meta, r.interfaceMeta->GetIID());
    // A null creator ends the whole test here, leaving the later rows unchecked in that run.
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(creator), ExportedByName(r.creator)) << "exported by name";
  }
}

// Two different bits ask for Save As, but the window shows one of them: a request of 0x80000000 is
// seen as 0x800000. The mask 0x80800000 covers both bits, so it also proves that the top one is
// gone.
TEST_F(EnvironmentRequests, DialogBoxStyleGivesTheMode) {
  struct Case {
    // Signed because AskDialogBox takes an int, which is why the top-bit case needs a cast.
    int style;
    int saveAs;
    std::uint64_t seen;  // the Save As and multiple-selection bits of the window's style
  } cases[] = {
      {0, 0, 0},
      {static_cast<int>(0x80000000u), 1, 0x800000},
      {0x800000, 1, 0x800000},
  };
  for (const Case& c : cases) {
    // Stays null when the case asks for no Save As; a document made below is closed by the
    // fixture's TearDown.
    NUVDocument* document = nullptr;
    if (c.saveAs) {
      ASSERT_EQ(NUVDocumentSession::GetSession().NewDocument("Part", document), S_OK);
    }
    NUVIFmuDialogBox* box = AskDialogBox(c.style, document);
    ASSERT_NE(box, nullptr) << std::hex << c.style;
    NUVFmuDLNameDialogBox* dialog = DialogOf(box);
    EXPECT_EQ(dialog->IsSaveAsMode(), c.saveAs) << std::hex << c.style;
    EXPECT_EQ(dialog->GetStyle() & 0x80800000u, c.seen) << std::hex << c.style;
    // The dialog is destroyed while the box is still referenced, and the queue is run at once so
    // that the next case does not meet this dialog under the same host window.
    box->DestroyDialog();
    box->Release();
    nuvtest::ProcessDelayedDestructions();
  }
}

TEST_F(EnvironmentRequests, SelectorTextsAndCodes) {
  void* answer = nullptr;
  ASSERT_EQ(Environment()->QueryInterface(IID_NUVIFmuDocumentSelector, &answer), S_OK);
  auto* selector = NUVInterfaceCast<NUVIFmuDocumentSelector>(answer);
  EXPECT_STREQ(selector->IsA(), "NUVFmuDLNameDocSelector");
  NUVUnicodeString title, longHelp, shortHelp;
  NUVString icon;
  int code = 0;
  EXPECT_EQ(selector->GetTitle(title), S_OK);
  EXPECT_EQ(selector->GetLongHelp(longHelp), S_OK);
  EXPECT_EQ(selector->GetShortHelp(shortHelp), S_OK);
  EXPECT_EQ(selector->GetIconName(icon), S_OK);
  EXPECT_EQ(selector->GetSelectorCode(code), S_OK);
  EXPECT_EQ(title.ConvertToChar(), "Logical File System");
  EXPECT_EQ(longHelp.ConvertToChar(), "Choose a file using logical file system");
  EXPECT_EQ(shortHelp.ConvertToChar(), "Choose a file");
  EXPECT_EQ(icon, NUVString("I_File_32"));
  EXPECT_EQ(code, 2);

  NUVFmuDocEnv* file = nullptr;
  EXPECT_EQ(selector->GetFileEnvironment(file), S_OK);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->IsA(), "NUVFmuFileDocEnv");
  file->Release();

  // The out pointer starts as a non-null value that is no chooser, so CreateChooser has to
  // overwrite it whatever it holds. Were it left alone, the null check would pass and IsA would
  // run on the test object itself.
  NUVIFmuDocChooser* chooser = reinterpret_cast<NUVIFmuDocChooser*>(this);
  EXPECT_EQ(selector->CreateChooser(host_, "Chooser", 0, nullptr, 0, 0, chooser), S_OK);
  ASSERT_NE(chooser, nullptr);
  EXPECT_STREQ(chooser->IsA(), "NUVFmuDLNameDocChooser");
  NUVDialog* dialog = nullptr;
  chooser->GetDialog(dialog);
  EXPECT_NE(dialog, nullptr);
  // Zero shows that the test held the last reference: neither the selector nor the host window
  // kept one.
  EXPECT_EQ(chooser->Release(), 0u);
  selector->Release();
}

}  // namespace
