// The document-environment manager: factories found through the dictionary as extensions of the
// manager, asked whether they handle a name, their environments made once per name and released
// with the manager; the object modeler's lookup by name on top of it.
#include <gtest/gtest.h>

#include "NUVDictionary.h"
#include "NUVDocEnvManager.h"
#include "NUVFmuDocEnv.h"
#include "NUVFmuDocEnvFactory.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVIFmuDocEnv.h"
#include "NUVIGenericFactory.h"
#include "NUVTestSupport.h"
#include "NUVTie.h"

namespace {

// Checks that the manager finds the factories registered for it, has a named environment made
// once, hands the same one out again and lets go of it when the manager itself goes. TestFactory
// makes a TestEnvironment for "TestEnv", and the two counters tell a kept object from a new one.
// The creator functions enter the dictionary during static initialisation, before a test can ask
// for a factory. SetUp zeroes the counters and TearDown drops the process-wide manager, so its
// environments do not survive into the next test.
int environmentsMade = 0;
int environmentsDestroyed = 0;

class TestEnvironment : public NUVFmuDocEnv {
public:
  ~TestEnvironment() override { ++environmentsDestroyed; }
  static const NUVMetaClass* MetaObject() {
    static const NUVMetaClass* meta = fct_RetrieveMetaObject("TestEnvironment", NUVMetaClass::Implementation,
                                                             NUVFmuDocEnv::MetaObject(), "NUVNull", "Tests", 0);
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
  HRESULT GetFlag(int& flag) override {
    flag = 7;
    return S_OK;
  }
};

// The environment does not implement the interface itself: a separate tie object stands in front
// of it and passes calls on.
NUVBaseUnknown* CreateTIENUVIFmuDocEnvTestEnvironment(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIENUVIFmuDocEnv<TestEnvironment>>(object, outer);
}

// A host factory that answers the generic factory interface itself (a BOA extension).
class TestFactory : public NUVFmuDocEnvFactory {
public:
  static const NUVMetaClass* MetaObject() {
    // The lambda runs on the first call only, so the constructor is set before anyone can see the
    // metaclass. Naming NUVFmuDocEnvManager as the extended class is what makes the manager find
    // this factory.
    static const NUVMetaClass* meta = [] {
      NUVMetaClass* m = fct_RetrieveMetaObject("TestFactory", NUVMetaClass::Extension,
                                               NUVExtensionAdapter::MetaObject(), "NUVFmuDocEnvManager", "Tests", 0);
      m->SetConstructor([]() -> NUVBaseUnknown* { return new TestFactory; });
      return m;
    }();
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
  // "Broken" is accepted here but CreateEnvironment answers null for it, which gives the case of a
  // factory that claims a name and then fails.
  bool HandlesEnvironment(const NUVUnicodeString& name) override {
    return name == NUVUnicodeString("TestEnv") || name == NUVUnicodeString("Broken");
  }
  NUVIFmuDocEnv* CreateEnvironment(const NUVUnicodeString& name) override {
    if (name == NUVUnicodeString("Broken")) return nullptr;
    ++environmentsMade;
    auto* environment = new TestEnvironment;
    void* out = nullptr;
    environment->QueryInterface(IID_NUVIFmuDocEnv, &out);
    // Gives up the reference from new. After a successful QueryInterface the interface pointer
    // keeps the object alive; after a failed one this destroys it and the method answers null.
    environment->Release();
    return out ? NUVInterfaceCast<NUVIFmuDocEnv>(out) : nullptr;
  }
};

NUVBaseUnknown* CreateBOANUVIGenericFactoryTestFactory(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return ToCreateBOA(object, outer, TestFactory::MetaObject(), IID_NUVIGenericFactory, nullptr);
}

// The value itself carries nothing: initialising it is what runs both registrations before main.
const bool registered = [] {
  NUVFillDictionary(TestEnvironment::MetaObject(), NUVIFmuDocEnv::MetaObject(), CreateTIENUVIFmuDocEnvTestEnvironment,
                    nullptr, 1);
  NUVFillDictionary(TestFactory::MetaObject(), NUVIGenericFactory::MetaObject(), CreateBOANUVIGenericFactoryTestFactory,
                    nullptr, 1);
  return true;
}();

class DocEnvManager : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    ASSERT_TRUE(registered);
    environmentsMade = environmentsDestroyed = 0;
  }
  void TearDown() override {
    NUVFmuDocEnvManager::ReleaseProcessManager();
    NUVWorkspaceTest::TearDown();
  }
};

TEST_F(DocEnvManager, MakesEachEnvironmentOnceAndReleasesItWithTheManager) {
  // Made on the heap so that the test can drop the manager's last reference at a chosen point and
  // watch the destroyed counter go from 0 to 1.
  auto* manager = new NUVFmuDocEnvManager;
  bool found = false;
  for (const NUVFmuDocEnvManager::Factory& f : manager->Factories())
    found = found || (f.classMeta == TestFactory::MetaObject() && f.interfaceMeta == NUVIGenericFactory::MetaObject());
  EXPECT_TRUE(found);
  NUVIFmuDocEnv* first = nullptr;
  NUVIFmuDocEnv* second = nullptr;
  ASSERT_EQ(manager->GetEnvironment("TestEnv", first), S_OK);
  ASSERT_EQ(manager->GetEnvironment("TestEnv", second), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(environmentsMade, 1);
  int flag = 0;
  EXPECT_EQ(first->GetFlag(flag), S_OK);
  EXPECT_EQ(flag, 7);
  first->Release();
  second->Release();
  EXPECT_EQ(environmentsDestroyed, 0);  // the manager keeps it
  manager->Release();
  EXPECT_EQ(environmentsDestroyed, 1);
}

TEST_F(DocEnvManager, NamesNoFactoryMakesAreRefused) {
  NUVFmuDocEnvManager manager;
  for (const char* name : {"testenv", "Broken", "", "NoSuchEnvironment"}) {
    // A non-null value that is never dereferenced; it proves that a failed lookup clears the
    // output.
    NUVIFmuDocEnv* environment = reinterpret_cast<NUVIFmuDocEnv*>(&manager);
    EXPECT_EQ(manager.GetEnvironment(name, environment), E_FAIL) << name;
    EXPECT_EQ(environment, nullptr) << name;
  }
  // Stays 0 even for "Broken", because the factory returns before it counts. "testenv" shows that
  // case matters.
  EXPECT_EQ(environmentsMade, 0);
}

TEST_F(DocEnvManager, ObjectModelerHandsOutTheEnvironmentItself) {
  NUVFmuDocEnv* environment = NUVDocEnvManager::GetEnvironment("TestEnv");
  ASSERT_NE(environment, nullptr);
  EXPECT_STREQ(environment->IsA(), "TestEnvironment");
  EXPECT_EQ(NUVDocEnvManager::GetEnvironment("TestEnv"), environment);
  environment->Release();
  environment->Release();  // both of the caller's references
  EXPECT_EQ(environmentsDestroyed, 0);
  EXPECT_EQ(NUVDocEnvManager::GetEnvironment("NoSuchEnv"), nullptr);  // no factory makes it
  EXPECT_EQ(NUVDocEnvManager::GetEnvironment(nullptr), nullptr);
  // The caller's two references are gone by now, so the process manager holds the last one and its
  // release destroys the environment.
  NUVFmuDocEnvManager::ReleaseProcessManager();
  EXPECT_EQ(environmentsDestroyed, 1);
}

}  // namespace
