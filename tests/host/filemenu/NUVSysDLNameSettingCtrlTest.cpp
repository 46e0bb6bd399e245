// The host component "NUVSysDLNameSettingCtrl" built by name: the DLName definitions' setting it
// tells, its site lock, and the ways its instantiation fails.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "NUVISysDLNameSettingAtt.h"
#include "NUVInstantiateComponent.h"
#include "NUVSysDLNameSettingCtrl.h"
#include "NUVTestSupport.h"
#include "NUVTie.h"

namespace {

// Forced failures of a component are kept outside the test object, so they must be undone after
// each test.
class DLNameSettingComponent : public NUVWorkspaceTest {
protected:
  void TearDown() override {
    NUVSetComponentFailure(nullptr, S_OK);
    NUVWorkspaceTest::TearDown();
  }
  // The component's interface, as a module instantiates it; null when that fails.
  static NUVISysDLNameSettingAtt* Instantiate(HRESULT* result = nullptr) {
    // Holding its own address, out is certain to be non-null; null after a failure can then only
    // come from the call.
    void* out = reinterpret_cast<void*>(&out);  // not null before the call
    HRESULT rc = NUVInstantiateComponent("NUVSysDLNameSettingCtrl", IID_NUVISysDLNameSettingAtt, &out);
    if (result) *result = rc;
    if (FAILED(rc)) {
      EXPECT_EQ(out, nullptr);
      return nullptr;
    }
    // The caller gets one reference with the pointer and has to release it.
    return NUVInterfaceCast<NUVISysDLNameSettingAtt>(out);
  }
};

TEST_F(DLNameSettingComponent, TellsTheEnvironmentsSettingUnlocked) {
  NUVISysDLNameSettingAtt* setting = Instantiate();
  ASSERT_NE(setting, nullptr);
  EXPECT_STREQ(setting->IsA(), "NUVSysDLNameSettingCtrl");
  // One reference is the caller's own: whatever was used to build the component has been let go,
  // and so the Release at the end answers 0.
  EXPECT_EQ(setting->GetReferenceCount(), 1u);
  NUVSettingInfo info;
  ASSERT_EQ(setting->GetDLNameSettingInfo(info), S_OK);
  EXPECT_EQ(info.GetRepositoryName(), NUVString("NUVFmuDocEnvironments"));
  EXPECT_EQ(info.GetSettingName(), NUVString("NUVFmuDLNameDocEnv"));
  // A mark that is no lock letter. S_FALSE means no lock was told, and the mark shows that the
  // output was left untouched.
  char lock = '?';
  EXPECT_EQ(info.GetLock(lock), S_FALSE);
  EXPECT_EQ(lock, '?');
  EXPECT_EQ(setting->Release(), 0u);
}

TEST_F(DLNameSettingComponent, TellsTheSitesLock) {
  const std::string site = MakeFolder("site");
  // The file is named after the repository and its line after the setting; the letter in brackets
  // is the lock that GetLock answers below.
  nuvtest::WriteFile(site + "/settings/NUVFmuDocEnvironments.txt", "[R] NUVFmuDLNameDocEnv\n");
  ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
  NUVISysDLNameSettingAtt* setting = Instantiate();
  ASSERT_NE(setting, nullptr);
  NUVSettingInfo info;
  ASSERT_EQ(setting->GetDLNameSettingInfo(info), S_OK);
  char lock = 0;
  EXPECT_EQ(info.GetLock(lock), S_OK);
  EXPECT_EQ(lock, 'R');
  setting->Release();
}

TEST_F(DLNameSettingComponent, FailsWhenMadeToFailOrUnknown) {
  HRESULT rc = S_OK;
  // The code given here is the one the caller gets back, so a test can choose the failure it wants
  // to see.
  NUVSetComponentFailure("NUVSysDLNameSettingCtrl", E_FAIL);
  EXPECT_EQ(Instantiate(&rc), nullptr);
  EXPECT_EQ(rc, E_FAIL);
  // S_OK takes the forced failure back, and the same component can be built again.
  NUVSetComponentFailure("NUVSysDLNameSettingCtrl", S_OK);
  NUVISysDLNameSettingAtt* again = Instantiate(&rc);
  ASSERT_NE(again, nullptr);
  again->Release();

  ::setenv("NUV_FAIL_COMPONENT", "Other,NUVSysDLNameSettingCtrl", 1);
  NUVSetComponentFailure(nullptr, S_OK);
  // The variable holds names separated by commas and is matched on the second one. A component
  // failed this way looks like one that is not registered, not like E_FAIL.
  EXPECT_EQ(Instantiate(&rc), nullptr);
  EXPECT_EQ(rc, NUV_E_CLASS_NOT_REGISTERED);
  ::unsetenv("NUV_FAIL_COMPONENT");

  // Any non-null address will do: the failing call must overwrite it with null.
  void* out = &rc;
  EXPECT_EQ(NUVInstantiateComponent("NoSuchComponent", IID_NUVISysDLNameSettingAtt, &out), NUV_E_CLASS_NOT_REGISTERED);
  EXPECT_EQ(out, nullptr);
  // A component asked for an interface it does not answer.
  out = &rc;
  // The class is known here but the interface is not, and the caller can tell the two cases apart
  // by the code.
  const NUVIID other = {0x1u, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};
  EXPECT_EQ(NUVInstantiateComponent("NUVSysDLNameSettingCtrl", other, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
