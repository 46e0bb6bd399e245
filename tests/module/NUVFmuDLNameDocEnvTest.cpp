// The DLName environment's entry: its factory found through the dictionary by the host's
// document-environment manager, the environment it creates, and the registration of both.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "NUVDictionary.h"
#include "NUVDlgDialog.h"
#include "NUVExtensionAdapter.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVFmuDLNameDocEnvFactory.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVIFmuDLNameDocEnvFactory.h"
#include "NUVIFmuDocEnv.h"
#include "NUVTestSupport.h"

namespace {

// Checks the path from an environment name to a working environment: the manager answers a
// dictionary query with a factory, the factory creates the environment, and the manager can also
// be asked for it by name. Each fixture test gets its own manager_, which TearDown releases, so a
// test that gives it up early must put a new one in its place. Interfaces obtained on the way
// carry references that the test returns itself. The module load tests work without the fixture
// and judge whole processes by their output and by what they leave on disk.
class DLNameEnvironment : public NUVWorkspaceTest {
protected:
  // The factory's interface as the manager's dictionary query answers it.
  NUVIFmuDLNameDocEnvFactory* QueryFactory() {
    void* out = nullptr;
    // ASSERT can't be used in a function that returns a value, so a failed query is recorded and
    // null returned. The caller checks for null and releases what it gets.
    EXPECT_EQ(manager_->QueryInterface(IID_NUVIFmuDLNameDocEnvFactory, &out), S_OK);
    return out ? NUVInterfaceCast<NUVIFmuDLNameDocEnvFactory>(out) : nullptr;
  }
  void TearDown() override {
    manager_->Release();
    NUVWorkspaceTest::TearDown();
  }
  NUVFmuDocEnvManager* manager_ = new NUVFmuDocEnvManager;
};

TEST_F(DLNameEnvironment, FactoryInterfaceNameAndId) {
  EXPECT_STREQ(NUVIFmuDLNameDocEnvFactory::ClassName(), "NUVIFmuDLNameDocEnvFactory");
  EXPECT_EQ(NUVIFmuDLNameDocEnvFactory::ClassId(), IID_NUVIFmuDLNameDocEnvFactory);
  // The text takes 38 characters, 32 hex digits with 4 hyphens and 2 braces, plus the closing
  // null, so 40 is enough.
  char text[40];
  EXPECT_STREQ(NUVIIDText(NUVIFmuDLNameDocEnvFactory::ClassId(), text), "{A7053ABC-99CE-11D4-A389-00D0B7AC7ADB}");
  const NUVMetaClass* meta = NUVIFmuDLNameDocEnvFactory::MetaObject();
  EXPECT_EQ(meta->GetKind(), NUVMetaClass::Interface);
  EXPECT_EQ(meta->GetBase(), NUVIGenericFactory::MetaObject());
  EXPECT_STREQ(meta->GetFWname(), "FileMenu");
  // Lookup by name and lookup by id must lead to the same metaclass object, not merely to equal
  // ones.
  EXPECT_EQ(NUVFindInterface("NUVIFmuDLNameDocEnvFactory"), meta);
  EXPECT_EQ(NUVFindInterface(IID_NUVIFmuDLNameDocEnvFactory), meta);
}

// One row of expected registration data. Unused places in kinds are null and the loop skips them.
struct ClassCase {
  const NUVMetaClass* meta;
  const char* name;
  int kind;
  const char* lateType;
  const char* interfaceName;
  const char* kinds[3];  // names IsAKindOf accepts besides the class's own
};

TEST_F(DLNameEnvironment, ClassesAreRegisteredWithTheirMetaclassChain) {
  const ClassCase cases[] = {
      {NUVFmuDLNameDocEnv::MetaObject(), "NUVFmuDLNameDocEnv", 1, "NUVNull", "NUVIFmuDocEnv",
       {"NUVFmuDocEnv", "NUVBaseUnknown", nullptr}},
      {NUVFmuDLNameDocEnvFactory::MetaObject(), "NUVFmuDLNameDocEnvFactory", 2, "NUVFmuDocEnvManager",
       "NUVIFmuDLNameDocEnvFactory", {"NUVExtensionAdapter", "NUVBaseUnknown", nullptr}},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.meta->GetName(), c.name);
    EXPECT_EQ(c.meta->GetKind(), c.kind);
    EXPECT_STREQ(c.meta->GetLateType(), c.lateType);
    EXPECT_STREQ(c.meta->GetFWname(), "FileMenu");
    const NUVMetaClass* interfaceMeta = NUVFindInterface(c.interfaceName);
    ASSERT_NE(interfaceMeta, nullptr);
    // Creators are found by the pair of class and interface id, so a class can be registered and
    // still have no creator for its interface.
    EXPECT_NE(NUVFindCreator(c.meta, interfaceMeta->GetIID()), nullptr);
    for (const char* k : c.kinds)
      if (k) {
        EXPECT_TRUE(c.meta->IsAKindOf(k)) << k;
      }
    // Providing an interface is not kinship: the environment has a creator for NUVIFmuDocEnv, yet
    // its metaclass chain does not contain that name.
    EXPECT_FALSE(c.meta->IsAKindOf("NUVIFmuDocEnv"));
  }
  auto* environment = new NUVFmuDLNameDocEnv;
  EXPECT_STREQ(environment->IsA(), "NUVFmuDLNameDocEnv");
  EXPECT_EQ(environment->IsAKindOf("NUVFmuDocEnv"), 1);
  EXPECT_EQ(environment->IsAKindOf("NUVFmuDLNameDocEnvFactory"), 0);
  environment->Release();
  auto* factory = new NUVFmuDLNameDocEnvFactory;
  EXPECT_STREQ(factory->IsA(), "NUVFmuDLNameDocEnvFactory");
  EXPECT_EQ(factory->IsAKindOf("NUVExtensionAdapter"), 1);
  factory->Release();
}

TEST_F(DLNameEnvironment, HandlesExactlyItsOwnEnvironmentName) {
  NUVIFmuDLNameDocEnvFactory* factory = QueryFactory();
  ASSERT_NE(factory, nullptr);
  const struct { const char* name; bool handled; } cases[] = {
      {"NUVFmuDLNameDocEnv", true},   {"nuvfmudlnamedocenv", false}, {"NUVFMUDLNAMEDOCENV", false},
      {"NUVFmuDLNameDocEnv ", false}, {" NUVFmuDLNameDocEnv", false}, {"NUVFmuDLNameDoc", false},
      {"File", false},                {"", false},
  };
  // The name must match in full: other case, a space at either end, a shortened name and the empty
  // string are all turned down.
  for (const auto& c : cases) EXPECT_EQ(factory->HandlesEnvironment(c.name), c.handled) << '"' << c.name << '"';
  factory->Release();
}

TEST_F(DLNameEnvironment, FactoryIsOneExtensionOfTheManager) {
  NUVIFmuDLNameDocEnvFactory* first = QueryFactory();
  NUVIFmuDLNameDocEnvFactory* second = QueryFactory();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  ASSERT_NE(first->GetImpl(), nullptr);
  EXPECT_STREQ(first->GetImpl()->IsA(), "NUVFmuDLNameDocEnvFactory");
  // Two steps lead back to the manager: the interface's implementation is the factory extension,
  // and the extension's own implementation is the object it extends.
  EXPECT_EQ(first->GetImpl()->GetImpl(), manager_);
  void* byName = nullptr;
  ASSERT_EQ(manager_->QueryInterface("NUVIFmuDLNameDocEnvFactory", &byName), S_OK);
  EXPECT_EQ(byName, first);
  first->Release();
  second->Release();
  // Three queries gave three references to one adapter, so three releases are due even though the
  // pointers are equal.
  static_cast<NUVBaseUnknown*>(byName)->Release();
}

TEST_F(DLNameEnvironment, CreateEnvironmentHandsTheCallerTheOnlyReference) {
  NUVIFmuDLNameDocEnvFactory* factory = QueryFactory();
  ASSERT_NE(factory, nullptr);
  // The argument plays no part in the creation: a name that HandlesEnvironment would refuse still
  // yields the environment.
  NUVIFmuDocEnv* environment = factory->CreateEnvironment("ignored");
  // Released before the environment is used, to show that the environment does not depend on the
  // factory reference.
  factory->Release();
  ASSERT_NE(environment, nullptr);
  ASSERT_NE(environment->GetImpl(), nullptr);
  EXPECT_STREQ(environment->GetImpl()->IsA(), "NUVFmuDLNameDocEnv");
  EXPECT_EQ(environment->GetImpl()->GetReferenceCount(), 1u);  // the adapter's hold only
  int flag = 0;
  EXPECT_EQ(environment->GetFlag(flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(environment->Release(), 0u);
}

TEST_F(DLNameEnvironment, ManagerFindsTheEnvironmentByItsNameOnce) {
  NUVIFmuDocEnv* first = nullptr;
  ASSERT_EQ(manager_->GetEnvironment("NUVFmuDLNameDocEnv", first), S_OK);
  ASSERT_NE(first, nullptr);
  NUVIFmuDocEnv* again = nullptr;
  ASSERT_EQ(manager_->GetEnvironment("NUVFmuDLNameDocEnv", again), S_OK);
  EXPECT_EQ(first, again);
  int flag = 0;
  EXPECT_EQ(again->GetFlag(flag), S_OK);
  EXPECT_EQ(flag, 1);
  first->Release();
  again->Release();
  // Starts non-null so that the null below proves a failed search clears the caller's pointer.
  NUVIFmuDocEnv* none = reinterpret_cast<NUVIFmuDocEnv*>(this);
  EXPECT_EQ(manager_->GetEnvironment("nuvfmudlnamedocenv", none), E_FAIL);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DLNameEnvironment, EnvironmentAdapterOutlivingTheManagerStaysSafe) {
  NUVIFmuDocEnv* environment = nullptr;
  ASSERT_EQ(manager_->GetEnvironment("NUVFmuDLNameDocEnv", environment), S_OK);
  manager_->Release();  // the manager's references go; the caller's stays
  // TearDown releases manager_ once more, so the released pointer has to be replaced by a live
  // manager.
  manager_ = new NUVFmuDocEnvManager;
  int flag = 0;
  EXPECT_EQ(environment->GetFlag(flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(environment->Release(), 0u);
}

// Loading the library builds metaclasses and dictionary rows only. The check runs in a fresh process
// whose workspace variables name folders that do not exist when the library is loaded.
TEST(DLNameModuleLoad, CreatesNoWindowAndTouchesNoFile) {
  // The test starts its own program again, and this variable selects the child's part. Without the
  // early return the child would start another child, and so on.
  if (std::getenv("NUV_LOAD_CHILD")) {
    EXPECT_TRUE(NUVDlgDialog::GetWindows().empty());
    // Rows in the dictionary prove that the registration did run, so the absence of windows is not
    // due to the library being missing.
    EXPECT_FALSE(NUVDictionaryEntries().empty());
    return;
  }
  std::string root = nuvtest::MakeTempFolder("load");
#ifdef _WIN32
  // There is no /proc/self/exe on Windows, so the program is named by its build folder.
  const std::string self = NUV_BIN_DIR "/NUVFmuDLNameDocEnvTest";
#else
  const std::string self = "/proc/self/exe";
#endif
  nuvtest::ProcessResult r = nuvtest::RunProgram(
      self, {"--gtest_filter=DLNameModuleLoad.CreatesNoWindowAndTouchesNoFile"}, "",
      {"NUV_LOAD_CHILD=1", "NUV_HOME=" + root + "/home", "NUV_DLNAME_STORE=" + root + "/store/dlnames",
       "XDG_DATA_HOME=" + root + "/xdg", "HOME=" + root + "/user"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The child was given these four paths while only root existed, so finding one of them means
  // that loading created it.
  for (const char* created : {"/home", "/store", "/xdg", "/user"})
    EXPECT_FALSE(nuvtest::Exists(root + created)) << created;
  nuvtest::RemoveTree(root);
}

// nuvhost loads the library with dlopen and reaches the environment through the dictionary; with a
// store whose parent links form a cycle (which the registry reports on standard error whenever it
// reads the store), nothing of the registry is read and the store is left untouched.
TEST(DLNameModuleLoad, LoadingAndTheEnvironmentReadNoRegistry) {
  std::string root = nuvtest::MakeTempFolder("load");
  const std::string store = root + "/dlnames";
  // Each line holds a name, two folders, the parent and V, separated by tabs. A names B as its
  // parent and B names A, which closes the cycle; the second folder is empty.
  const std::string content = "A\t/tmp/a\t\tB\tV\nB\t/tmp/b\t\tA\tV\n";
  nuvtest::WriteFile(store, content);
  nuvtest::ProcessResult r =
      nuvtest::RunNuvhost({"components"}, "", {"NUV_HOME=" + root, "NUV_DLNAME_STORE=" + store});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("NUVFmuDLNameDocEnvFactory"), std::string::npos) << r.out;
  // Silence counts as proof only because this store is reported when read, which the second run
  // confirms with dlnames list.
  EXPECT_EQ(r.err.find("DLName registry"), std::string::npos) << r.err;
  EXPECT_EQ(nuvtest::ReadFile(store), content);
  // The same store is reported as soon as something does read it.
  nuvtest::ProcessResult read =
      nuvtest::RunNuvhost({"dlnames", "list"}, "", {"NUV_HOME=" + root, "NUV_DLNAME_STORE=" + store});
  EXPECT_NE(read.err.find("DLName registry"), std::string::npos) << read.err;
  nuvtest::RemoveTree(root);
}

}  // namespace
