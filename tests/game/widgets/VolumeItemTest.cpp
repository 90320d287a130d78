// The volume menu row: made by class and bound by its creator; steps stop
// at the ends with the refusal sound but queue the row's callback all the
// same; the bars light up to the level; clicks in the last 72 units step.
#include <gtest/gtest.h>
#include <string>

#include "MenuItemTestSupport.h"
#include "WidgetsTestSupport.h"
#include "XBase/Vezed.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "widgets/VolumeItem.h"

namespace volumeitem {

using itemtest::SoundsIn;

// Plays the sound by index under the log capture and keeps only its sound text, so a test can
// compare a row's step with it without spelling out the log format.
std::string RowSound(uint32_t index) {
  return SoundsIn(vistest::Logged([&] { FrontendMan::PlaySound(index); }));
}

class VolumeItemTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before anything is loaded.
    if (HasFatalFailure()) return;
    LoadArrows();
    ZymPtr<XSpriteSetDescriptor> pIcons = itemtest::Sheet("icons05", 128, 128);
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    LoadBundle("bundles:/Icons05.bdl", {{"icons05", pIcons.Get()}, {"FE_menus", pFrames.Get()}});
    LoadTexts({{"Vol.Label", "Music"}});
  }
  void TearDown() override {
    // Members outlive TearDown, so the fixture's reference is dropped by hand before the base
    // takes its world down.
    m_pItem = nullptr;
    itemtest::ItemFixture::TearDown();
  }
  // Gives back a raw pointer that m_pItem keeps alive. ASSERT macros need a void function, so a
  // failed creation is reported by EXPECT and returned as null, which each test checks. With 5
  // steps the level runs from 0 to 4.
  VolumeItem* Add(uint32_t* pBound, uint32_t steps) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_VolumeItem);
    ZymPtr<VolumeItem> p(pObject ? ZymFromPrimaryInterface<VolumeItem>(pObject.Get()) : nullptr);
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    p->SetLabelKey("Vol.Label");
    p->SetBoundValue(pBound);
    p->SetStepCount(steps);
    p->SetItemSize(20.0f);
    p->SetCallbackOnLeft(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
    p->SetCallbackOnRight(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
    m_pMenu->AddChildWindow(p.Get());
    m_pItem = p;
    p->LogicUpdate(0);
    return p.Get();
  }
  ZymPtr<VolumeItem> m_pItem;
};

TEST_F(VolumeItemTest, StepsStopAtTheEndsButQueueTheCallbackAllTheSame) {
  const std::string refused = RowSound(2);
  const std::string changed = RowSound(6);
  uint32_t level = 0;
  VolumeItem* p = Add(&level, 5);
  ASSERT_NE(nullptr, p);
  EXPECT_GE(p->GetWidth(), 200.0f);
  ASSERT_NE(nullptr, p->GetLabel());
  EXPECT_STREQ("Music", p->GetLabel()->GetText().c_str());
  struct Case {
    const char* m_pName;
    uint32_t m_uBefore;
    bool m_bRight;
    uint32_t m_uAfter;
    const std::string* m_pSound;
  } cases[] = {
      {"left at 0", 0, false, 0, &refused},
      {"right from 0", 0, true, 1, &changed},
      {"right at 4", 4, true, 4, &refused},
      {"left from 4", 4, false, 3, &changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    level = c.m_uBefore;
    // The level was written directly, so the row gets an update before it steps. The queue is
    // emptied after that, so the count below belongs to this step alone.
    p->LogicUpdate(16);
    Queue().Clear();
    const std::string sounds = SoundsIn(vistest::Logged([&] {
      if (c.m_bRight)
        p->OnRight();
      else
        p->OnLeft();
    }));
    EXPECT_EQ(*c.m_pSound, sounds);
    EXPECT_EQ(c.m_uAfter, level);
    EXPECT_EQ(1u, Queue().GetCount()) << "queued at a limit too";
  }
}

TEST_F(VolumeItemTest, TheBarsLightUpToTheLevel) {
  uint32_t level = 0;
  VolumeItem* p = Add(&level, 5);
  ASSERT_TRUE(p && p->GetBars());
  XSpriteSetInstance* pBars = p->GetBars();
  // Five steps need four bars, each with a lit and an unlit sprite: lit ones at 0 to 3, unlit ones
  // at 4 to 7.
  ASSERT_EQ(8u, pBars->GetNumSprites());
  EXPECT_EQ(12, pBars->EditSpriteFrames()[0]);
  EXPECT_EQ(15, pBars->EditSpriteFrames()[7]);
  for (uint32_t value : {0u, 2u, 4u}) {
    SCOPED_TRACE(value);
    level = value;
    p->LogicUpdate(32);
    p->GraphicUpdate(32);
    // Each bar shows exactly one of its two sprites. At level 2, sprites 0 and 1 are lit, 2 to 5
    // are hidden, and 6 and 7 show unlit.
    for (uint32_t k = 1; k <= 4; ++k) {
      EXPECT_EQ(value >= k ? 1 : 0, pBars->EditSpriteVisibilities()[k - 1]) << "lit bar " << k;
      EXPECT_EQ(value >= k ? 0 : 1, pBars->EditSpriteVisibilities()[3 + k]) << "unlit bar " << k;
    }
    // The bars stand 8 apart.
    EXPECT_FLOAT_EQ(8.0f, pBars->EditSpritePositions()[1].x - pBars->EditSpritePositions()[0].x);
  }
}

TEST_F(VolumeItemTest, ClicksInTheLastSeventyTwoUnitsStep) {
  StartPointer();
  uint32_t level = 2;
  VolumeItem* p = Add(&level, 5);
  ASSERT_NE(nullptr, p);
  float e = 0.0f;
  for (const XVector3& c : p->GetCorners()) e = std::max(e, c.x);
  // Starting at 2 leaves room to step both ways. Offsets from -72 up to but not including -36 step
  // down; -36 and above step up, even 5 past the end.
  struct Case {
    const char* m_pName;
    float m_fFromEnd;  // the pointer's x less the row's right end
    uint32_t m_uLevel;
  } cases[] = {
      {"left of the control", -73.0f, 2}, {"on its first half", -72.0f, 1}, {"just before the middle", -37.0f, 1},
      {"on its second half", -36.0f, 3},  {"right of the row", 5.0f, 3},
  };
  const XVector3 at = m_pMenu->RelativePosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    level = 2;
    p->LogicUpdate(48);
    // The pointer stays put and the menu moves under it. For -72 the row's right end lands at
    // kPointerX + 72, leaving the pointer 72 short of it.
    m_pMenu->SetRelativePosition(XVector3{at.x + (kPointerX - e - c.m_fFromEnd), at.y, at.z});
    p->OnLMB();
    EXPECT_EQ(c.m_uLevel, level);
    // The right end e was measured with the menu here, so the next case needs it back.
    m_pMenu->SetRelativePosition(at);
  }
}

}  // namespace volumeitem
