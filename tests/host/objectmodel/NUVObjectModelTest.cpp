// Object model: metaclass chains, the interface dictionary, TIE adapters, BOA objects, extensions.
#include <gtest/gtest.h>

#include "NUVBaseUnknown.h"
#include "NUVDictionary.h"
#include "NUVMetaClass.h"
#include "NUVTie.h"

namespace {

// An interface with one operation, and the classes that answer it.
constexpr NUVIID IID_TestIGreeter = {0x11111111u, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
// Differs from IID_TestIGreeter in the last eight bytes alone, so a comparison that stopped at the
// leading fields would mix the two up. No class here answers it.
constexpr NUVIID IID_TestIOther = {0x11111111u, 0x2222, 0x3333, {9, 9, 9, 9, 9, 9, 9, 9}};

// Three kinds of class answer this interface: an implementation behind an adapter, an object that
// derives from it, and an extension of a component. Their Greet results differ by factor, 10, 1
// and 100, so a number tells which one ran.
class TestIGreeter : public NUVBaseUnknown {
public:
  static const NUVIID& ClassId() { return IID_TestIGreeter; }
  static const NUVMetaClass* MetaObject() {
    // Built at the first call, after the base's metaclass, which is an argument; the chain is thus
    // complete whatever class is asked first.
    static NUVMetaClass meta(IID_TestIGreeter, "TestIGreeter", NUVBaseUnknown::MetaObject(), NUVMetaClass::Interface);
    return &meta;
  }
  virtual int Greet(int times) = 0;
};

// Counted up by the destructors and set back in SetUp, so a test can tell exactly when an object
// went.
int destroyedImplementations = 0;
int destroyedAdapters = 0;

// A link between the root and the implementation, which gives the metaclass chain some depth for
// the IsAKindOf test.
class TestBase : public NUVBaseUnknown {
public:
  static const NUVMetaClass* MetaObject() {
    // The metaclass is looked up by name and made if it is new; the static keeps the answer for
    // later calls.
    static const NUVMetaClass* meta = fct_RetrieveMetaObject("TestBase", 1, NUVBaseUnknown::MetaObject(), "NUVNull",
                                                             "Tests", sizeof(TestBase));
    return meta;
  }
  // The virtual method answers for the object's real class when called through a base pointer,
  // which the static one cannot do. A derived class needs its own pair of both.
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
};

// Does not derive from TestIGreeter and its Greet is not virtual, so a caller holding the
// interface reaches it through the adapter.
class TestGreeterImpl : public TestBase {
public:
  ~TestGreeterImpl() override { ++destroyedImplementations; }
  static const NUVMetaClass* MetaObject() {
    static const NUVMetaClass* meta = fct_RetrieveMetaObject("TestGreeterImpl", 1, TestBase::MetaObject(), "NUVNull",
                                                             "Tests", sizeof(TestGreeterImpl));
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
  // Notes the call context while the call is running, because it is gone once Greet has returned.
  int Greet(int times) {
    current = Tie_StackCtx::Current();
    return 10 * times;
  }
  // Null until Greet has run; the context of the latest call after that.
  const NUVTieLink* current = nullptr;
};

// A class derived from the registered one: it answers through the row of its base class.
class TestDerivedGreeter : public TestGreeterImpl {
public:
  static const NUVMetaClass* MetaObject() {
    static const NUVMetaClass* meta = fct_RetrieveMetaObject(
        "TestDerivedGreeter", 1, TestGreeterImpl::MetaObject(), "NUVNull", "Tests", sizeof(TestDerivedGreeter));
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
};

// Turns the interface's virtual call into a plain call on Impl. One template serves the
// implementation and the extension, as both have a Greet with the same form.
template <class Impl>
class TIETestIGreeter : public NUVTieAdapter<TestIGreeter, Impl> {
public:
  using NUVTieAdapter<TestIGreeter, Impl>::NUVTieAdapter;
  ~TIETestIGreeter() override { ++destroyedAdapters; }
  // -1 is the answer when the implementation is gone. this-> is needed because Run belongs to a
  // base that depends on the template parameters and would not be found by its bare name.
  int Greet(int times) override { return this->Run(-1, [&](Impl& i) { return i.Greet(times); }); }
};

// The dictionary keeps a plain function for each row, so every pair of interface and class needs
// one of these.
NUVBaseUnknown* CreateTIETestIGreeterTestGreeterImpl(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIETestIGreeter<TestGreeterImpl>>(object, outer);
}

// A BOA class: derives from the interface.
class TestBOAGreeter : public TestIGreeter {
public:
  static const NUVMetaClass* MetaObject() {
    // The interface's metaclass is the base here, so the chain itself says that the class answers
    // the interface, and no dictionary row is needed.
    static const NUVMetaClass* meta = fct_RetrieveMetaObject("TestBOAGreeter", 1, TestIGreeter::MetaObject(),
                                                             "NUVNull", "Tests", sizeof(TestBOAGreeter));
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
  int Greet(int times) override { return times; }
};

// A component and an extension of it (kind 2, late type the component's class name).
class TestComponent : public NUVBaseUnknown {
public:
  static const NUVMetaClass* MetaObject() {
    static const NUVMetaClass* meta = fct_RetrieveMetaObject("TestComponent", 1, NUVBaseUnknown::MetaObject(),
                                                             "NUVNull", "Tests", sizeof(TestComponent));
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
};

int destroyedExtensions = 0;

class TestExtension : public NUVBaseUnknown {
public:
  ~TestExtension() override { ++destroyedExtensions; }
  static const NUVMetaClass* MetaObject() {
    // The lambda sets the constructor together with the metaclass, once. The tests never create an
    // extension: it is made through this constructor when its component is queried.
    static NUVMetaClass* meta = [] {
      NUVMetaClass* m = fct_RetrieveMetaObject("TestExtension", NUVMetaClass::Extension, NUVBaseUnknown::MetaObject(),
                                               "TestComponent", "Tests", sizeof(TestExtension));
      m->SetConstructor([]() -> NUVBaseUnknown* { return new TestExtension; });
      return m;
    }();
    return meta;
  }
  const NUVMetaClass* GetMetaObject() const override { return MetaObject(); }
  // Leads back from the extension to its component. An adapter's GetImpl answers the extension, so
  // two calls in a row lead from the adapter to the component.
  NUVBaseUnknown* GetImpl(int = 0) const override { return component_; }
  void SetImpl(NUVBaseUnknown* component) override { component_ = component; }
  // -2 means that the extension lives on without its component, as against the adapter's -1 for an
  // implementation that is gone.
  int Greet(int times) { return component_ ? 100 * times : -2; }

private:
  // Not counted: the component already holds its extension, and a reference back would keep both
  // alive for ever. It has to be set to null when the component goes.
  NUVBaseUnknown* component_ = nullptr;
};

NUVBaseUnknown* CreateTIETestIGreeterTestExtension(NUVBaseUnknown* object, NUVBaseUnknown* outer) {
  return NUVCreateTIE<TIETestIGreeter<TestExtension>>(object, outer);
}

// Runs during static initialisation, so the rows are in place before the tests. TestDerivedGreeter
// and TestComponent get none on purpose: they have to answer through the base class and the
// extension.
const bool registered = [] {
  NUVFillDictionary(TestGreeterImpl::MetaObject(), TestIGreeter::MetaObject(), CreateTIETestIGreeterTestGreeterImpl,
                    nullptr, 1);
  NUVFillDictionary(TestExtension::MetaObject(), TestIGreeter::MetaObject(), CreateTIETestIGreeterTestExtension,
                    nullptr, 1);
  return true;
}();

// Starts from a non-null address, so a failed query that leaves its output alone is noticed. On
// success the caller owns a reference and must release it.
TestIGreeter* QueryGreeter(NUVBaseUnknown* object) {
  void* out = reinterpret_cast<void*>(0x1);
  HRESULT rc = object->QueryInterface(IID_TestIGreeter, &out);
  EXPECT_EQ(SUCCEEDED(rc), out != nullptr);
  return out ? NUVInterfaceCast<TestIGreeter>(out) : nullptr;
}

class ObjectModel : public ::testing::Test {
protected:
  // The assert uses the variable whose initialiser fills the dictionary; the counters start from 0
  // for each test.
  void SetUp() override {
    ASSERT_TRUE(registered);
    destroyedImplementations = destroyedAdapters = destroyedExtensions = 0;
  }
};

TEST_F(ObjectModel, TwoQueriesOfOneInterfaceGiveTheSameAdapter) {
  auto* impl = new TestGreeterImpl;
  TestIGreeter* first = QueryGreeter(impl);
  TestIGreeter* second = QueryGreeter(impl);
  ASSERT_NE(first, nullptr);
  // The second query finds the living adapter and adds a reference to it, so two releases are
  // needed before it goes.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Greet(3), 30);
  EXPECT_EQ(first->GetImpl(), impl);
  // The adapter names the interface and not the class behind it.
  EXPECT_STREQ(first->IsA(), "TestIGreeter");
  EXPECT_EQ(first->IsNull(), 0);
  first->Release();
  second->Release();
  impl->Release();
  // One destruction, though there were two queries: the adapter went with the second release and
  // gave up its hold, and the creator's release then deleted the implementation.
  EXPECT_EQ(destroyedAdapters, 1);
  EXPECT_EQ(destroyedImplementations, 1);
}

TEST_F(ObjectModel, AdapterCountsItsReferencesAndHoldsItsImplementation) {
  auto* impl = new TestGreeterImpl;
  EXPECT_EQ(impl->GetReferenceCount(), 1u);  // a new object starts with one reference
  TestIGreeter* greeter = QueryGreeter(impl);
  ASSERT_NE(greeter, nullptr);
  EXPECT_EQ(impl->GetReferenceCount(), 2u);  // the adapter's
  EXPECT_EQ(greeter->AddRef(), 2u);
  EXPECT_EQ(greeter->Release(), 1u);
  impl->Release();                           // the creator's reference: the adapter keeps it alive
  EXPECT_EQ(destroyedImplementations, 0);
  EXPECT_EQ(greeter->Greet(2), 20);
  EXPECT_EQ(greeter->Release(), 0u);         // the last release deletes the adapter and its hold
  EXPECT_EQ(destroyedAdapters, 1);
  EXPECT_EQ(destroyedImplementations, 1);
}

TEST_F(ObjectModel, AdapterOutlivingItsImplementationIsSafe) {
  auto* impl = new TestGreeterImpl;
  TestIGreeter* greeter = QueryGreeter(impl);
  ASSERT_NE(greeter, nullptr);
  // Deleting goes past the reference count, so the adapter's hold cannot keep the object alive;
  // the adapter has to learn that its implementation is gone.
  delete impl;  // as a window destroyed by its toolkit, whatever its count
  EXPECT_EQ(greeter->IsNull(), 1);
  EXPECT_EQ(greeter->GetImpl(), nullptr);
  // The call does not reach the dead object; Run answers its fallback value.
  EXPECT_EQ(greeter->Greet(5), -1);
  void* other = nullptr;
  EXPECT_EQ(greeter->QueryInterface(IID_TestIOther, &other), E_NOINTERFACE);
  // The adapter is still counted and deleted as usual, without releasing the implementation a
  // second time.
  EXPECT_EQ(greeter->Release(), 0u);
  EXPECT_EQ(destroyedAdapters, 1);
  // A new object at the same address gets a new adapter, never the dead one.
  auto* again = new TestGreeterImpl;
  // The allocator may hand out the old address again, so an adapter remembered by address must
  // have been forgotten when its object died.
  TestIGreeter* fresh = QueryGreeter(again);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetImpl(), again);
  fresh->Release();
  again->Release();
}

TEST_F(ObjectModel, FailedQueryNullsItsOutputAndAddsNoReference) {
  auto* impl = new TestGreeterImpl;
  void* out = impl;
  EXPECT_EQ(impl->QueryInterface(IID_TestIOther, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  out = impl;
  EXPECT_EQ(impl->QueryInterface("NoSuchInterface", &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Neither failed query, by identifier or by name, has left a reference behind.
  EXPECT_EQ(impl->GetReferenceCount(), 1u);
  // With nowhere to put the answer the call reports the pointer itself, before any question of the
  // interface.
  EXPECT_EQ(impl->QueryInterface(IID_TestIOther, nullptr), E_POINTER);
  impl->Release();
}

TEST_F(ObjectModel, QueryByNameAndThroughTheAdapter) {
  auto* impl = new TestDerivedGreeter;  // answers through the row of its base class
  void* byName = nullptr;
  // The name leads to the same adapter as the identifier, and the derived class is served by the
  // creator of its base.
  ASSERT_EQ(impl->QueryInterface("TestIGreeter", &byName), S_OK);
  TestIGreeter* greeter = NUVInterfaceCast<TestIGreeter>(byName);
  EXPECT_EQ(greeter->Greet(1), 10);
  void* viaAdapter = nullptr;
  ASSERT_EQ(greeter->QueryInterface(IID_TestIGreeter, &viaAdapter), S_OK);
  EXPECT_EQ(viaAdapter, byName);
  void* root = nullptr;
  // Asked for the root interface, the adapter answers itself and not the implementation.
  ASSERT_EQ(greeter->QueryInterface(IID_NUVBaseUnknown, &root), S_OK);
  EXPECT_EQ(root, byName);
  // Three successful queries gave three references on one adapter, so the releases count 2, 1, 0.
  EXPECT_EQ(greeter->Release(), 2u);
  EXPECT_EQ(greeter->Release(), 1u);
  EXPECT_EQ(greeter->Release(), 0u);
  impl->Release();
  EXPECT_EQ(destroyedImplementations, 1);
}

TEST_F(ObjectModel, CallContextNamesTheAdapterWhileTheCallRuns) {
  auto* impl = new TestGreeterImpl;
  TestIGreeter* greeter = QueryGreeter(impl);
  ASSERT_NE(greeter, nullptr);
  greeter->Greet(1);
  ASSERT_NE(impl->current, nullptr);
  // The context is read after the call, while the adapter it names is still held.
  EXPECT_EQ(impl->current->adapter, greeter);
  // Nothing is running any more, so the current context is empty again.
  EXPECT_EQ(Tie_StackCtx::Current(), nullptr);
  greeter->Release();
  impl->Release();
}

TEST_F(ObjectModel, BOAObjectAnswersItsInterfaceItself) {
  auto* boa = new TestBOAGreeter;
  TestIGreeter* greeter = QueryGreeter(boa);
  // The same address: no adapter stands between, and the query adds its reference to the object
  // itself.
  EXPECT_EQ(greeter, boa);
  EXPECT_EQ(boa->GetReferenceCount(), 2u);
  // Succeeds because the metaclass is the object's own, and adds a third reference. The next call,
  // with a class the object is not, answers null and adds none, so the releases run 2, 1, 0.
  EXPECT_EQ(ToCreateBOA(boa, boa, TestBOAGreeter::MetaObject(), IID_TestIGreeter, nullptr), boa);
  EXPECT_EQ(ToCreateBOA(boa, boa, TestGreeterImpl::MetaObject(), IID_TestIGreeter, nullptr), nullptr);
  EXPECT_EQ(boa->Release(), 2u);
  EXPECT_EQ(boa->Release(), 1u);
  EXPECT_EQ(boa->Release(), 0u);
}

TEST_F(ObjectModel, ComponentAnswersThroughItsExtension) {
  auto* component = new TestComponent;
  TestIGreeter* first = QueryGreeter(component);
  TestIGreeter* second = QueryGreeter(component);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);  // one extension object, one adapter
  EXPECT_EQ(first->Greet(2), 200);
  ASSERT_NE(first->GetImpl(), nullptr);
  // The first GetImpl gives the extension, the second its component.
  EXPECT_EQ(first->GetImpl()->GetImpl(), component);  // the extension knows its component
  second->Release();
  component->Release();  // the component's extension goes; the adapter still holds it
  EXPECT_EQ(destroyedExtensions, 0);
  // The extension is still there, held by the adapter, but its pointer to the component has been
  // cleared: -2 and not 200.
  EXPECT_EQ(first->Greet(2), -2);
  first->Release();
  EXPECT_EQ(destroyedExtensions, 1);
}

TEST_F(ObjectModel, ExtensionGoesWithItsComponent) {
  auto* component = new TestComponent;
  TestIGreeter* greeter = QueryGreeter(component);
  ASSERT_NE(greeter, nullptr);
  greeter->Release();
  // The adapter is gone but not the extension, which the component keeps until it goes itself.
  EXPECT_EQ(destroyedExtensions, 0);
  component->Release();
  EXPECT_EQ(destroyedExtensions, 1);
}

struct KindCase { const char* name; int expected; };

TEST_F(ObjectModel, IsAAndIsAKindOfFollowTheMetaclassChain) {
  auto* impl = new TestDerivedGreeter;
  EXPECT_STREQ(impl->IsA(), "TestDerivedGreeter");
  // The first four are the object's own chain from its class to the root. A class outside the
  // chain, a name in the wrong case and an empty name all answer 0.
  const KindCase cases[] = {{"TestDerivedGreeter", 1}, {"TestGreeterImpl", 1}, {"TestBase", 1},
                            {"NUVBaseUnknown", 1},     {"TestComponent", 0},   {"testbase", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(impl->IsAKindOf(c.name), c.expected) << c.name;
  EXPECT_EQ(impl->IsAKindOf(nullptr), 0);
  impl->Release();
}

TEST_F(ObjectModel, DictionaryKnowsRowsInterfacesAndExtensions) {
  EXPECT_EQ(NUVFindInterface("TestIGreeter"), TestIGreeter::MetaObject());
  EXPECT_EQ(NUVFindInterface(IID_TestIGreeter), TestIGreeter::MetaObject());
  EXPECT_EQ(NUVFindCreator(TestGreeterImpl::MetaObject(), IID_TestIGreeter), &CreateTIETestIGreeterTestGreeterImpl);
  // The lookup knows the rows of exactly the class it is given. Going on to the base class is the
  // work of the query, which is why a TestDerivedGreeter still answers.
  EXPECT_EQ(NUVFindCreator(TestDerivedGreeter::MetaObject(), IID_TestIGreeter), nullptr);
  auto extensions = NUVDictionaryExtensionsOf("TestComponent");
  ASSERT_EQ(extensions.size(), 1u);
  EXPECT_EQ(extensions[0], TestExtension::MetaObject());
  // The same row again is refused, the first stays.
  EXPECT_EQ(NUVFillDictionary(TestGreeterImpl::MetaObject(), TestIGreeter::MetaObject(),
                              CreateTIETestIGreeterTestExtension, nullptr, 1),
            S_FALSE);
  // The refused row named another creator; finding the first one shows that it was not replaced.
  EXPECT_EQ(NUVFindCreator(TestGreeterImpl::MetaObject(), IID_TestIGreeter), &CreateTIETestIGreeterTestGreeterImpl);
  EXPECT_EQ(NUVFillDictionary(nullptr, TestIGreeter::MetaObject(), CreateTIETestIGreeterTestExtension, nullptr, 1),
            E_INVALIDARG);
  // An existing name gives back the existing metaclass, whatever the other arguments say; here
  // kind, base, names and size all differ from the first registration.
  EXPECT_EQ(fct_RetrieveMetaObject("TestBase", 2, nullptr, "X", "Y", 0), TestBase::MetaObject());
  // The text takes 38 characters and its end mark, 39 in all.
  char text[40];
  EXPECT_STREQ(NUVIIDText(IID_TestIGreeter, text), "{11111111-2222-3333-0102-030405060708}");
}

}  // namespace
