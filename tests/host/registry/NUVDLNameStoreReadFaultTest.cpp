// A store that cannot be read: the registry call fails with the system's error and a message naming
// the store, nothing is changed, and once the store reads again its definitions are there.
#include <cerrno>

#include "NUVFaultSeam.h"
#include "NUVRegistryTestHelpers.h"

namespace {

struct ReadFault {
  const char* what;
  NUVFaultOp op;
  int err;
  HRESULT expected;
};

class StoreReadFault : public NUVRegistryTest, public ::testing::WithParamInterface<ReadFault> {};

TEST_P(StoreReadFault, TheCallFailsNamingTheStoreAndChangesNothing) {
  const ReadFault& c = GetParam();
  ASSERT_EQ(Add("OLD"), S_OK);
  ASSERT_EQ(Add("OTHER"), S_OK);
  const std::string both = nuvtest::ReadFile(StorePath());
  ASSERT_EQ(NUVRemoveDLName(U("OTHER")), S_OK);
  // Another process writes the store: this one has to read it again.
  nuvtest::WriteFile(StorePath(), both);
  NUVFaultFailNth(c.op, 0, c.err, "/dlnames");
  HRESULT listed = S_OK;
  EXPECT_TRUE(Names(&listed).empty()) << c.what;
  EXPECT_EQ(listed, c.expected) << c.what;
  EXPECT_NE(NUVDLNameLastFailure().find("cannot read " + StorePath()), std::string::npos)
      << c.what << ": " << NUVDLNameLastFailure();
  EXPECT_EQ(Add("NEW"), c.expected) << c.what;  // a change reads the store first: refused as well
  NUVFaultReset();
  EXPECT_EQ(nuvtest::ReadFile(StorePath()), both) << c.what;
  EXPECT_EQ(Names(), (std::vector<std::string>{"OLD", "OTHER"})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreReadFault, ::testing::Values(
    ReadFault{"store cannot be opened", NUVFaultOp::Open, EACCES, NUV_E_ACCESS_DENIED},
    ReadFault{"reading the store fails", NUVFaultOp::Read, EIO, NUV_E_READ_FAULT},
    ReadFault{"status of the store cannot be read", NUVFaultOp::Stat, EACCES, NUV_E_ACCESS_DENIED}),
    [](const auto& info) { return NUVCaseName(info.param.what); });

}  // namespace
