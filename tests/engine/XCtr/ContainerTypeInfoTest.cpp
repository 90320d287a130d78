// The "Container" type: its registration record, reference reads and
// writes and its text form.
#include <gtest/gtest.h>
#include <string>

#include "XBase/XStringStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XTimer.h"
#include "XCtrTestSupport.h"
#include "engine/XBase/TypeObjectStreamFakes.h"

using namespace ctrtest;
using XCtr::ContainerTypeInfo;

namespace {

class ContainerTypeInfoTest : public testing::Test {
 protected:
  // The engine is started once for the whole suite, not before each test.
  static void SetUpTestSuite() { StartEngine(); }
};

TEST_F(ContainerTypeInfoTest, RegistrationRecord) {
  ContainerTypeInfo& t = ContainerTypeInfo::c_class;
  EXPECT_STREQ(t.GetName(), "Container");
  EXPECT_EQ(t.GetTypeCode(), 24u);
  EXPECT_TRUE(t.IsPrimitive());
  // A counted pointer: one machine pointer on this build.
  EXPECT_EQ(t.GetSize(), sizeof(XContainer*));
  EXPECT_EQ(t.GetVersion(), 0u);
  EXPECT_EQ(t.GetGuid(), &XCtr::GUID_Container);
  EXPECT_EQ(t.GetInfoData()->m_pUnit, &g_XCtrUnit);
  EXPECT_EQ(t.GetClass(), nullptr);
  // ToString must end the process for this type. The call runs in a child process, and the empty
  // pattern accepts whatever it prints.
  EXPECT_DEATH(
      {
        XString s;
        XContainer* p = nullptr;
        t.ToString(&s, &p, nullptr, nullptr);
      },
      "");
}

TEST_F(ContainerTypeInfoTest, WriteStopsAtTheFirstFailure) {
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  // The null sits between two valid references, so the count of three calls below shows that it
  // neither ends the run nor is skipped.
  XContainer* values[3] = {leaf, nullptr, leaf};
  FakeOutputStream out;
  EXPECT_EQ(ContainerTypeInfo::c_class.Write(&out, values, "Refs", 3, nullptr), ZYM_OK);
  ASSERT_EQ(out.m_calls.size(), 3u);
  EXPECT_EQ(out.m_calls[1].m_op, "WriteObject");
  EXPECT_EQ(out.m_calls[1].m_pData, nullptr);
  FakeOutputStream failing;
  // Calls count from 0, so the second one fails. It is still recorded, which gives two calls, and
  // the third value is never tried.
  failing.m_nFailAt = 1;
  EXPECT_EQ(ContainerTypeInfo::c_class.Write(&failing, values, "Refs", 3, nullptr), ZYM_E_ENDOFSTREAM);
  EXPECT_EQ(failing.m_calls.size(), 2u);
}

TEST_F(ContainerTypeInfoTest, TheTextFormNamesALiveContainer) {
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  XContainer* value = leaf;
  XString text;
  XStringStream target(&text);
  XTextStream stream(&target);
  ContainerTypeInfo::c_class.Print(&stream, &value, nullptr);
  XContainer* parsed = nullptr;
  EXPECT_EQ(ContainerTypeInfo::c_class.Parse(&parsed, text.c_str(), nullptr), ZYM_OK);
  // The round trip yields the very same object, not a copy.
  EXPECT_EQ(parsed, value);
  // Parsing adds no reference.
  EXPECT_EQ(leaf->GetRefCount(), 1);
  XContainer* null = nullptr;
  text = "";
  XStringStream target2(&text);
  XTextStream stream2(&target2);
  ContainerTypeInfo::c_class.Print(&stream2, &null, nullptr);
  EXPECT_STREQ(text.c_str(), "0");
  // Starts from a non-null value, so the null below must have been stored by Parse.
  parsed = value;
  EXPECT_EQ(ContainerTypeInfo::c_class.Parse(&parsed, "0", nullptr), ZYM_OK);
  EXPECT_EQ(parsed, nullptr);
  // An address of something that is no live container is refused.
  int32_t notAContainer = 0;
  std::string address = std::to_string(reinterpret_cast<uintptr_t>(&notAContainer));
  // Set again so that the last check can show that a refused parse leaves the target untouched.
  parsed = value;
  EXPECT_EQ(ContainerTypeInfo::c_class.Parse(&parsed, address.c_str(), nullptr), ZYM_E_FAIL);
  EXPECT_EQ(parsed, value);
}

TEST(XTimerTest, StopGivesTheElapsedTimeInTheClocksUnits) {
  XTimer timer;
  timer.Start();
  // The clock counts milliseconds; the conversion divides by 1000.
  EXPECT_EQ(timer.Stop(), 0u);
  // Moves the start 5000 ms back instead of waiting: 5000 / 1000 gives 5, and the upper bound of 6
  // leaves room for a slow run.
  timer.m_nStartTime -= 5000;
  uint32_t elapsed = timer.Stop();
  EXPECT_GE(elapsed, 5u);
  EXPECT_LE(elapsed, 6u);
  // Only the low 32 bits of the readings count.
  timer.m_nStartTime += 0x100000000ull;
  // Adding 2^32 leaves the low half of the start time as it was, so the difference is the same.
  // Stop can be asked again without a new Start.
  EXPECT_EQ(timer.Stop(), elapsed);
}

}  // namespace
