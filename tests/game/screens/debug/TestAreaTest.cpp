// The test area's blur colour editor: the row wrap, the clamps of bytes and
// separation, the shared repeat counter, L and R on a colour's red, green
// and blue, the texts it draws and the blur effect it drives, and its
// two-byte snapshot.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/XTextInstance.h"
#include "backdrop/BlurMan.h"
#include "game/screens/ScreensTestSupport.h"
#include "input/VPadStatus.h"
#include "screens/debug/TestArea.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace testareatest {

constexpr uint32_t kUp = VPadStatus::kUp;
constexpr uint32_t kDown = VPadStatus::kDown;
constexpr uint32_t kLeft = VPadStatus::kLeft;
constexpr uint32_t kRight = VPadStatus::kRight;
constexpr uint32_t kL = VPadStatus::kL;
constexpr uint32_t kR = VPadStatus::kR;

// Narrows each 16-bit glyph code to a char, which suits the plain texts compared here. Null, or a
// resource that is not a text, gives an empty string.
std::string Glyphs(IXResourceInstance* p) {
  auto* pText = dynamic_cast<XTextInstance*>(p);
  std::string s;
  if (pText)
    for (uint16_t c : pText->GetGlyphCodes()) s.push_back(char(c));
  return s;
}

// Without a text or any colours the result is all zeros, a colour that no test here expects, so a
// missing text fails the comparison instead of crashing.
XColor4ub FirstColour(IXResourceInstance* p) {
  auto* pText = dynamic_cast<XTextInstance*>(p);
  uint32_t count = 0;
  XColor4ub* pColours = pText ? pText->EditColors(count) : nullptr;
  return pColours && count ? pColours[0] : XColor4ub{0, 0, 0, 0};
}

class TestAreaTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pArea = ZymCreate<TestArea>();
    // The counter is static and keeps its value from one test to the next, so each test starts it
    // at 3, the value at which a held button acts at once.
    TestArea::c_uRepeat = 3;
  }
  // One input call whose counter lets a held button change its value.
  void Change(uint32_t held) {
    // Set before every call, because a call that acts puts the counter back to 1 and the next two
    // calls would then do nothing.
    TestArea::c_uRepeat = 3;
    m_pArea->ApplyInput(0, held);
  }
  ZymPtr<TestArea> m_pArea;
};

TEST_F(TestAreaTest, StartsWithTheValuesOfANewBlurEffect) {
  EXPECT_EQ((XColor4ub{255, 255, 255, 128}), m_pArea->GetBlendColour());
  EXPECT_EQ((XColor4ub{255, 255, 255, 255}), m_pArea->GetFeedbackColour());
  EXPECT_EQ(1u, m_pArea->GetSeparation());
  EXPECT_EQ(0u, m_pArea->GetSelectedRow());
}

TEST_F(TestAreaTest, RowsWrapBetweenZeroAndEightAndDownComesFirst) {
  struct Case {
    uint32_t m_uFrom, m_uReleased, m_uTo;
  };
  // The rows form a ring of nine: Up from 0 gives 8 and Down from 8 gives 0. With both released, 5
  // becomes 6, so Down wins and Up is not applied as well. Left is no row button and leaves 5
  // alone.
  const Case cases[] = {
      {0, kUp, 8}, {8, kDown, 0}, {3, kDown, 4}, {3, kUp, 2}, {5, kUp | kDown, 6}, {5, 0, 5}, {5, kLeft, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_uFrom << " released " << c.m_uReleased);
    m_pArea->SetSelectedRow(c.m_uFrom);
    m_pArea->ApplyInput(c.m_uReleased, 0);
    EXPECT_EQ(c.m_uTo, m_pArea->GetSelectedRow());
  }
}

TEST_F(TestAreaTest, BytesClampAtZeroAndTwoFiftyFiveAndTheSeparationAtZeroAndTen) {
  struct Case {
    const char* m_pName;
    uint32_t m_uRow;
    uint8_t m_nStart;
    uint32_t m_uHeld;
    uint8_t m_nEnd;
  };
  // The two cases with both buttons held fix the order of the steps. Right comes first: 255 stays
  // clamped at 255 and Left then lowers it to 254. The other order would go to 254 and back to
  // 255. Away from the limits, 100 goes up and down again to 100.
  const Case bytes[] = {
      {"right at the top", 1, 255, kRight, 255},  {"right", 1, 254, kRight, 255},
      {"left at the bottom", 6, 0, kLeft, 0},     {"left", 6, 1, kLeft, 0},
      {"both held", 2, 100, kLeft | kRight, 100}, {"both held at the top", 2, 255, kLeft | kRight, 254},
  };
  for (const Case& c : bytes) {
    SCOPED_TRACE(c.m_pName);
    m_pArea->SetSelectedRow(c.m_uRow);
    m_pArea->SetByte(c.m_uRow, c.m_nStart);
    Change(c.m_uHeld);
    EXPECT_EQ(c.m_nEnd, m_pArea->GetByte(c.m_uRow));
  }
  m_pArea->SetSelectedRow(TestArea::kSeparationRow);
  m_pArea->SetSeparation(0);
  Change(kLeft);
  EXPECT_EQ(0u, m_pArea->GetSeparation());
  // Fifteen steps from 0 overshoot the limit of 10 by five. The single Left afterwards must give
  // 9, which shows that the surplus steps were dropped and not stored.
  for (int i = 0; i < 15; ++i) Change(kRight);
  EXPECT_EQ(10u, m_pArea->GetSeparation());
  Change(kLeft);
  EXPECT_EQ(9u, m_pArea->GetSeparation());
}

TEST_F(TestAreaTest, AHeldButtonChangesItsValueOnOneCallInThreeAndTheCounterIsShared) {
  m_pArea->SetSelectedRow(0);
  m_pArea->SetByte(0, 10);
  // From 0, three calls only count up to 3; the fourth finds 3, lowers the byte to 9 and sets the
  // counter to 1. Two more calls bring it to 3 again, so the seventh lowers the byte to 8, and the
  // eighth and ninth leave the counter at 3.
  TestArea::c_uRepeat = 0;
  std::vector<int> values;
  for (int i = 0; i < 9; ++i) {
    m_pArea->ApplyInput(0, kLeft);
    values.push_back(m_pArea->GetByte(0));
  }
  EXPECT_EQ((std::vector<int>{10, 10, 10, 9, 9, 9, 8, 8, 8}), values);
  // A second area carries on from the shared counter: it stands at 3 after
  // the last change and two idle calls.
  ZymPtr<TestArea> pSecond = ZymCreate<TestArea>();
  // Creating an area does not reset the counter, so the second area's very first call already
  // changes its byte, from 255 to 254.
  EXPECT_EQ(3u, TestArea::c_uRepeat);
  pSecond->ApplyInput(0, kLeft);
  EXPECT_EQ(254u, pSecond->GetByte(0));
  EXPECT_EQ(1u, TestArea::c_uRepeat);
}

TEST_F(TestAreaTest, LAndRStepTheHighlightedColoursRedGreenAndBlueOnly) {
  // The row picks the colour, not the channel: from the B row L lowers red, green and blue
  // together, while alpha stays at 128 and the other colour is untouched.
  m_pArea->SetSelectedRow(2);  // the blend colour's B row
  Change(kL);
  EXPECT_EQ((XColor4ub{254, 254, 254, 128}), m_pArea->GetBlendColour());
  EXPECT_EQ((XColor4ub{255, 255, 255, 255}), m_pArea->GetFeedbackColour());
  m_pArea->SetSelectedRow(7);  // the feedback colour's A row
  // Byte 4 is the feedback colour's red. At 0 it cannot follow the L step, so green and blue fall
  // to 254 alone; R then raises all three, giving 1, 255 and 255. Each channel is clamped by
  // itself.
  m_pArea->SetByte(4, 0);
  Change(kL);
  EXPECT_EQ((XColor4ub{0, 254, 254, 255}), m_pArea->GetFeedbackColour());
  Change(kR);
  EXPECT_EQ((XColor4ub{1, 255, 255, 255}), m_pArea->GetFeedbackColour());
  // On the separation row L and R change nothing but still reset the
  // counter.
  m_pArea->SetSelectedRow(TestArea::kSeparationRow);
  for (uint32_t held : {kL, kR}) {
    Change(held);
    // Change() set the counter to 3, so reading 1 shows that the press was taken as a step even
    // though no value moved.
    EXPECT_EQ(1u, TestArea::c_uRepeat);
    EXPECT_EQ((XColor4ub{254, 254, 254, 128}), m_pArea->GetBlendColour());
    EXPECT_EQ((XColor4ub{1, 255, 255, 255}), m_pArea->GetFeedbackColour());
    EXPECT_EQ(1u, m_pArea->GetSeparation());
  }
}

TEST_F(TestAreaTest, TheSnapshotIsTheAreasByteThenTheTaskFlag) {
  EXPECT_EQ(2u, m_pArea->GetDataSize());
  // The filler differs from the zeros that are written, so bytes[2] still holding 0xEE shows that
  // the snapshot stopped after two bytes.
  uint8_t bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  SnapshotWriter out(bytes, sizeof(bytes));
  EXPECT_EQ(2u, m_pArea->SnapshotTo(out));
  EXPECT_EQ(0, bytes[0]);
  EXPECT_EQ(0, bytes[1]);
  EXPECT_EQ(0xEE, bytes[2]);
  const uint8_t bad[2] = {0, 7};
  SnapshotReader in(bad, sizeof(bad), true);
  // Both bytes are still counted as read; the refusal shows only in the reader's failed state, and
  // the task's suspended flag keeps its old value.
  EXPECT_EQ(2u, m_pArea->RestoreFrom(in));
  EXPECT_TRUE(in.IsFailed()) << "a suspended flag other than 0 or 1 is refused";
  EXPECT_FALSE(m_pArea->IsSuspended());
}

// The editor on the fixture's "Font" resource, with a blur effect 0.
class TestAreaSceneTest : public screentest::ScreensFixture {};

TEST_F(TestAreaSceneTest, TheEditorDrawsItsRowsAndDrivesBlurEffectZero) {
  ZymPtr<BlurMan> pBlur = ZymCreate<BlurMan>();
  ASSERT_EQ(pBlur.Get(), BlurMan::c_pTheInstance);
  // Values unlike the editor's own, so the slot can match the checks further down only if
  // LogicUpdate has written to it.
  pBlur->CreateBlurEffect(0, XColor4ub{1, 2, 3, 4}, XColor4ub{5, 6, 7, 8}, 9, 30);
  ASSERT_NE(nullptr, pBlur->GetSlot(0)->m_pEffect.Get());
  ZymPtr<TestArea> pArea = ZymCreate<TestArea>();
  pArea->Initialize();
  // These are the texts between Initialize and the first LogicUpdate. The value texts still hold
  // fillers such as "0", "Blue" and "Alpha"; the update replaces them, as text 3 going from "0" to
  // "255" shows.
  const char* kFirst[TestArea::kNumTexts] = {TestArea::kTitle,
                                             "Background Colour",
                                             "R:",
                                             "0",
                                             "G:",
                                             "0",
                                             "B:",
                                             "Blue",
                                             "A:",
                                             "Alpha",
                                             "Feedback Colour",
                                             "R:",
                                             "0",
                                             "G:",
                                             "0",
                                             "B:",
                                             "0",
                                             "A:",
                                             "0",
                                             "Separation"};
  for (uint32_t i = 0; i < TestArea::kNumTexts; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(nullptr, pArea->GetText(i));
    EXPECT_EQ(kFirst[i], Glyphs(pArea->GetText(i)));
    EXPECT_TRUE(pArea->GetText(i)->GetVisibility());
  }
  EXPECT_EQ(10.0f, pArea->GetText(2)->GetPosition().x);
  EXPECT_EQ(228.0f, pArea->GetText(2)->GetPosition().y);
  EXPECT_EQ((XColor4ub{255, 0, 0, 255}), FirstColour(pArea->GetText(2)));
  EXPECT_EQ((XColor4ub{0, 0, 255, 255}), FirstColour(pArea->GetText(6)));
  EXPECT_EQ(kTextJustification_Centre, dynamic_cast<XTextInstance*>(pArea->GetText(0))->GetJustification());
  EXPECT_EQ(kTextJustification_Left, dynamic_cast<XTextInstance*>(pArea->GetText(1))->GetJustification());

  pArea->SetSelectedRow(4);
  // Bytes 0 to 3 are the blend colour and 4 to 7 the feedback colour, each in the order R, G, B,
  // A. Byte 3 is therefore the blend alpha, shown in text 9, and byte 4 the feedback red, shown in
  // text 12, which is also the selected row.
  pArea->SetByte(3, 77);
  pArea->SetByte(4, 12);
  pArea->SetSeparation(6);
  EXPECT_EQ(16, pArea->LogicUpdate(16));
  EXPECT_EQ("255", Glyphs(pArea->GetText(3)));
  EXPECT_EQ("77", Glyphs(pArea->GetText(9)));
  EXPECT_EQ("12", Glyphs(pArea->GetText(12)));
  EXPECT_EQ("Separation: 6", Glyphs(pArea->GetText(19)));
  EXPECT_EQ((XColor4ub{255, 0, 0, 255}), FirstColour(pArea->GetText(12))) << "the selected row is red";
  EXPECT_EQ((XColor4ub{255, 255, 255, 255}), FirstColour(pArea->GetText(3)));
  const BlurMan::Slot* pSlot = pBlur->GetSlot(0);
  // The slot now holds the editor's numbers in place of those it was created with: 77 as blend
  // alpha, 12 as feedback red and 6 as separation.
  EXPECT_EQ((XColor4ub{255, 255, 255, 77}), pSlot->m_BlendColour);
  EXPECT_EQ((XColor4ub{12, 255, 255, 255}), pSlot->m_FeedbackColour);
  EXPECT_EQ(6u, pSlot->m_uSeparation);
  pBlur->DestroyBlurEffect(0);
  // The result is 16 for an argument of 32 as well as for 16, so it does not simply echo the
  // argument.
  EXPECT_EQ(16, pArea->LogicUpdate(32)) << "without effect 0 the editor still runs";
  pArea = nullptr;
}

}  // namespace testareatest
