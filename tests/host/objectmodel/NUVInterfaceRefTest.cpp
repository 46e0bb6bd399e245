// NUVInterfaceRefTest.cpp
// The interface holder: the reference it holds goes with it, Out and Detach hand references in and
// out, and an object created to hand out an interface it lacks is released at once.
#include <gtest/gtest.h>

#include "NUVBaseUnknown.h"
#include "NUVInterfaceRef.h"

namespace {

int destroyed = 0;

class Counted : public NUVBaseUnknown {
public:
  ~Counted() override { ++destroyed; }
};

class InterfaceRef : public ::testing::Test {
protected:
  void SetUp() override { destroyed = 0; }
};

TEST_F(InterfaceRef, TheHeldReferenceGoesWithTheHolder) {
  auto* object = new Counted;
  object->AddRef();  // the test's own reference
  {
    NUVInterfaceRef<Counted> held(object);
    EXPECT_EQ(object->GetReferenceCount(), 2u);
  }
  EXPECT_EQ(object->GetReferenceCount(), 1u);
  object->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(InterfaceRef, OutReleasesWhatWasHeldAndDetachHandsTheReferenceOn) {
  NUVInterfaceRef<Counted> held(new Counted);
  held.Out() = new Counted;
  EXPECT_EQ(destroyed, 1);
  Counted* handed = held.Detach();
  EXPECT_FALSE(held);
  EXPECT_EQ(destroyed, 1);
  NUVInterfaceRef<Counted> moved(handed);
  NUVInterfaceRef<Counted> target;
  target = std::move(moved);
  EXPECT_EQ(target.Get(), handed);
  target.Reset();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(InterfaceRef, HandOutGivesTheAnswerWithItsOwnReference) {
  NUVBaseUnknown* answer = nullptr;
  EXPECT_EQ(NUVHandOut(new Counted, IID_NUVBaseUnknown, answer), S_OK);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetReferenceCount(), 1u);  // the creator's reference went
  EXPECT_EQ(destroyed, 0);
  answer->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(InterfaceRef, HandOutOfAnInterfaceTheObjectLacksReleasesItAtOnce) {
  NUVBaseUnknown* answer = reinterpret_cast<NUVBaseUnknown*>(&destroyed);  // stale output
  EXPECT_LT(NUVHandOut(new Counted, "NoSuchInterface", answer), 0);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
