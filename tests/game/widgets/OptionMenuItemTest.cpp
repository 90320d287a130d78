// The option row and its arrows: stepping over gaps, the bound variable,
// disabling, the mouse, and the row without its arrow sheet.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "MenuItemTestSupport.h"
#include "XRender/XIPhoneRenderManager.h"
#include "core/GameOptionFlags.h"
#include "frontend/FEBind.h"
#include "widgets/ArrowsHelper.h"
#include "widgets/OptionMenuItem.h"

namespace {

using itemtest::SoundsIn;
using itemtest::V;

// Drives option rows through OnLeft, OnRight, OnLMB and the two updates, and compares the row's
// index, the variable bound to it, the text shown and the sounds played. The fixture loads the
// arrow sheet and the texts before a row is made, and Add puts the row under the fixture's menu.
// Data runs both ways: a step writes the bound variable, and LogicUpdate reads it back. Sounds are
// compared as file names taken from the log, so FrontEndSound first plays an index to learn which
// names belong to it. A second fixture leaves the arrow sheet out.
std::string FrontEndSound(uint32_t index) {
  return SoundsIn(vistest::Logged([&] { FrontendMan::PlaySound(index); }));
}

class OptionMenuItemTest : public itemtest::ItemFixture {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
  // here before the loading goes on.
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadArrows();
    // The gap's own text is "-", so a step that stopped on a gap would show neither "Apple" nor
    // "Banana".
    LoadTexts({{"Opt.Label", "Label"}, {"Opt.A", "Apple"}, {"Opt.B", "Banana"}, {"OptionNames_Empty", "-"}});
  }
  // The row is handed a pointer into m_Options, which stays valid after the call until the next
  // Add replaces the list. The result is a plain pointer that does not own the row, and it is null
  // when the creation failed, so callers assert it.
  OptionMenuItem* Add(std::vector<const char*> options, unsigned* pBound) {
    m_Options = std::move(options);
    ZymPtr<OptionMenuItem> p = OptionMenuItem::Create("Option", "Opt.Label", 200.0f, m_Options.data(),
                                                      (unsigned)m_Options.size(), pBound, 10.0f, 24, m_pMenu, 0.5f);
    EXPECT_TRUE(p);
    return p.Get();
  }
  static std::string Shown(OptionMenuItem* p) { return p->GetValueText()->GetText().c_str(); }

  std::vector<const char*> m_Options;
};

// From index 0 of "A gap B" a right step passes over 1 to 2, and the next wraps to 0; left steps
// take the same way back. With one real option and a gap, both directions come round to 0 again.
TEST_F(OptionMenuItemTest, StepsWrapAroundAndPassOverGaps) {
  struct Step {
    bool m_bRight;
    unsigned m_uIndex;
  };
  struct Case {
    const char* m_pName;
    std::vector<const char*> m_Options;
    std::vector<Step> m_Steps;
  } cases[] = {
      {"A gap B", {"Opt.A", "OptionNames_Empty", "Opt.B"}, {{true, 2}, {true, 0}, {false, 2}, {false, 0}}},
      {"A gap", {"Opt.A", "OptionNames_Empty"}, {{true, 0}, {false, 0}}},
      {"A B", {"Opt.A", "Opt.B"}, {{false, 1}, {false, 0}, {true, 1}}},
  };
  const std::string rightSound = FrontEndSound(1);
  // Were this string empty, a step without a sound would pass the comparison below.
  ASSERT_NE(std::string::npos, rightSound.find("Audio/")) << "sound 1 plays a file";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    unsigned bound = 0;
    OptionMenuItem* p = Add(c.m_Options, &bound);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Apple", Shown(p));
    for (const Step& s : c.m_Steps) {
      // No LogicUpdate runs before the step, so the row steps from its own index and 99 is never
      // read back.
      bound = 99;  // the step writes the bound value even when it stays
      const std::string sounds = SoundsIn(vistest::Logged([&] { s.m_bRight ? p->OnRight() : p->OnLeft(); }));
      EXPECT_EQ(s.m_uIndex, p->GetCurrentIndex());
      EXPECT_EQ(s.m_uIndex, bound);
      EXPECT_EQ(rightSound, sounds);
      // Index 0 is "Apple" in all three lists, and the one other index a step can reach, 2 or 1,
      // is "Banana".
      EXPECT_EQ(s.m_uIndex == 0 ? "Apple" : "Banana", Shown(p));
    }
    // The row was given the address of this pass's variable, so it is closed before that variable
    // ends with the loop body.
    p->Close();
  }
}

// A change from outside arrives at the next LogicUpdate. An index past the end is held to the last
// option: 7 in a list of three becomes 2.
TEST_F(OptionMenuItemTest, TheBoundVariableIsReadBackQuietlyAndOneBeyondTheListShowsTheLast) {
  unsigned bound = 0;
  // The third option repeats "Apple", so moving from index 1 to the last one changes the text as
  // well as the index.
  OptionMenuItem* p = Add({"Opt.A", "Opt.B", "Opt.A"}, &bound);
  ASSERT_NE(nullptr, p);
  bound = 1;
  EXPECT_EQ("", SoundsIn(vistest::Logged([&] { p->LogicUpdate(0); }))) << "no sound";
  EXPECT_EQ(1u, p->GetCurrentIndex());
  EXPECT_EQ("Banana", Shown(p));

  bound = 7;
  p->LogicUpdate(0);
  EXPECT_EQ(2u, p->GetCurrentIndex()) << "the last option";
  EXPECT_EQ("Apple", Shown(p));
  // The step counts from the held index: 2 - 1 = 1, not 7 - 1.
  p->OnLeft();
  EXPECT_EQ(1u, bound) << "steps from the last option";
  bound = 7;
  p->LogicUpdate(0);
  // From the held index 2 the next one would be 3, past the end, so the step comes round to 0.
  p->OnRight();
  EXPECT_EQ(0u, bound) << "wraps from the last option";

  unsigned beyond = 5;
  // No update runs before the checks, so Create itself must hold 5 to index 1. This Add also
  // replaces the list given to the first row, which is not used again.
  OptionMenuItem* q = Add({"Opt.A", "Opt.B"}, &beyond);
  ASSERT_NE(nullptr, q);
  EXPECT_EQ(1u, q->GetCurrentIndex()) << "created beyond the list";
  EXPECT_EQ("Banana", Shown(q));
}

// SetOptions disables the row at once, but the arrows take their grey in LogicUpdate, so the
// colours are read both before and after that call.
TEST_F(OptionMenuItemTest, OneOptionDisablesTheRowAndGreysTheArrows) {
  unsigned bound = 0;
  OptionMenuItem* p = Add({"Opt.A", "Opt.B"}, &bound);
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, p->GetArrowSprites());
  p->LogicUpdate(0);
  EXPECT_EQ(ArrowsHelper::kEnabledColour, p->GetArrowSprites()->EditSpriteColors()[0]);

  const char* one[] = {"Opt.B"};
  p->SetOptions(one, 1);
  EXPECT_FALSE(p->IsEnabled());
  EXPECT_EQ("Banana", Shown(p));
  // Both steps must be silent and leave the bound variable alone, which the next check reads as
  // still 0.
  EXPECT_EQ("", SoundsIn(vistest::Logged([&] {
              p->OnRight();
              p->OnLeft();
            })));
  EXPECT_EQ(0u, bound);
  EXPECT_EQ(ArrowsHelper::kEnabledColour, p->GetArrowSprites()->EditSpriteColors()[1]) << "until the update";
  p->LogicUpdate(0);
  EXPECT_EQ(ArrowsHelper::kDisabledColour, p->GetArrowSprites()->EditSpriteColors()[0]);
  EXPECT_EQ(ArrowsHelper::kDisabledColour, p->GetArrowSprites()->EditSpriteColors()[1]);

  p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  EXPECT_TRUE(p->IsEnabled()) << "a cross callback enables it again";
}

// The pointer stays at (250, 160) and the row is moved beneath it by moving its menu. The
// pointer's place along the row is kPointerX minus the row's x: a row at 160 has it at +90, on the
// right hit point.
TEST_F(OptionMenuItemTest, ClicksOnTheArrowsStepAndClicksInTheValueAreaSelect) {
  StartPointer();
  unsigned bound = 0;
  OptionMenuItem* p = Add({"Opt.A", "Opt.B", "Opt.A"}, &bound);
  ASSERT_NE(nullptr, p);
  p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  // Row 200 wide, label ratio 0.5, height 20: left hit point at +10, right
  // at +90, the value area between them; the arrows drawn from -1 to +10
  // and from +95 to +106.
  ASSERT_EQ(10.0f, p->LeftHitX());
  // With the callback's height of 20 this is (200 - 20) / 2 = 90. The arrows keep the place from
  // their creation at height 10, where the right one is at 95, and part by 20 / 20 of their
  // half-width: the centres are 10 - 5.5 = 4.5 and 95 + 5.5 = 100.5.
  ASSERT_EQ(90.0f, p->RightHitX());
  struct Case {
    const char* m_pName;
    float m_fRowX;  // the row's x, so that the pointer lies where wanted
    float m_fRowY;
    // When false, a click on the label selects too; the arrows step in either setting.
    bool m_bValueAreaOnly;
    unsigned m_uIndex;
    // Callbacks waiting in the queue after the click: a selection adds one, a step none.
    size_t m_nQueued;
  } cases[] = {
      {"5 left of the left arrow", kPointerX - 5.0f, kPointerY, true, 2, 0},
      {"on the right arrow", kPointerX - 90.0f, kPointerY, true, 1, 0},
      // Drawn parted by its half-width (5.5) from the hit point: its outer
      // half selected the item instead.
      {"on the right arrow's outer half", kPointerX - 104.0f, kPointerY, false, 1, 0},
      {"on the left arrow's outer half", kPointerX - 1.0f, kPointerY, false, 2, 0},
      {"in the value area", kPointerX - 50.0f, kPointerY, true, 0, 1},
      {"just left of the left arrow", kPointerX + 3.0f, kPointerY, true, 0, 0},
      {"just right of the right arrow", kPointerX - 108.0f, kPointerY, true, 0, 0},
      {"on the label", kPointerX + 60.0f, kPointerY, true, 0, 0},
      {"on the label, anywhere selects", kPointerX + 60.0f, kPointerY, false, 0, 1},
      {"above the row", kPointerX - 50.0f, kPointerY - 40.0f, true, 0, 0},
  };
  // The arrows are placed where they are drawn.
  p->GraphicUpdate(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // The update takes the row back to index 0, so that a step made by the case before does not
    // carry over.
    bound = 0;
    p->LogicUpdate(0);
    p->m_bValueAreaClickOnly = c.m_bValueAreaOnly;
    m_pMenu->SetRelativePosition(XVector3{c.m_fRowX, c.m_fRowY, 0.0f});
    p->OnLMB();
    EXPECT_EQ(c.m_uIndex, bound);
    EXPECT_EQ(c.m_nQueued, Queue().GetCount());
    // The callbacks are counted but not run, and clearing them starts the next case from zero.
    Queue().Clear();
  }
}

// Sprite 0 is the left arrow and sprite 1 the right. Frame positions count from the bottom of the
// texture: texels 128 to 160 from the top leave 256 - 160 = 96 below them.
TEST_F(OptionMenuItemTest, ArrowsSitOnTheHitPointsAndPulseApart) {
  unsigned bound = 0;
  OptionMenuItem* p = Add({"Opt.A", "Opt.B"}, &bound);
  ASSERT_NE(nullptr, p);
  XSpriteSetInstance* pSprites = p->GetArrowSprites();
  ASSERT_NE(nullptr, pSprites);
  ASSERT_EQ(2u, pSprites->GetNumSprites());
  // The left arrow's frame: texels (5, 128) 22 x 32 of 64 x 256, y from the
  // top.
  EXPECT_EQ(V(XCoord2f{5.0f / 64.0f, 96.0f / 256.0f}), V(pSprites->EditFramePositions()[0]));
  EXPECT_EQ(V(XVector2f{22.0f / 64.0f, 32.0f / 256.0f}), V(pSprites->EditFrameSizes()[0]));
  // Sprite sizes are half extents: 22 x 32 texels drawn at half scale cover 11 x 16 units, which
  // gives 5.5 and 8.
  EXPECT_EQ(V(XVector2f{5.5f, 8.0f}), V(pSprites->EditSpriteSizes()[0]));
  EXPECT_EQ(1, pSprites->EditSpriteFrames()[1]);

  // Placed when the row was made (no callback: height 10, the right arrow
  // at (200 - 10) / 2); the arrows part by 10 / 20 of their half-width.
  p->GraphicUpdate(0);
  // 10 - 2.75 = 7.25 on the left and 95 + 2.75 = 97.75 on the right.
  EXPECT_FLOAT_EQ(10.0f - 0.5f * 5.5f, pSprites->EditSpritePositions()[0].x);
  EXPECT_FLOAT_EQ(95.0f + 0.5f * 5.5f, pSprites->EditSpritePositions()[1].x);
  EXPECT_EQ(0.0f, pSprites->EditSpritePositions()[0].y);
  // Under the cursor they pulse: at t = 0 by 0.05 more.
  p->AcceptInput(true);
  p->GraphicUpdate(0);
  // The share grows from 0.5 to 0.55, so each arrow moves 0.275 further out, to 6.975 and 98.025.
  EXPECT_FLOAT_EQ(10.0f - 0.55f * 5.5f, pSprites->EditSpritePositions()[0].x);
  EXPECT_FLOAT_EQ(95.0f + 0.55f * 5.5f, pSprites->EditSpritePositions()[1].x);
}

TEST_F(OptionMenuItemTest, TheOutlineOptionAlsoDrawsTheArrowsHitSquares) {
  // A render manager that only collects the debug lines.
  XIPhoneRenderManager* pRender =
      ZymFromPrimaryInterface<XIPhoneRenderManager>(ZymInternalCreateInstance(CLSID_XIPhoneRenderManager));
  ASSERT_NE(nullptr, pRender);
  // This reference is given up at the end of the test, before the singleton is flushed.
  pRender->AddRef();
  unsigned bound = 0;
  OptionMenuItem* p = Add({"Opt.A", "Opt.B"}, &bound);
  ASSERT_NE(nullptr, p);
  // The squares are yellow; the window's own outline is red or green.
  auto squareLines = [&] {
    std::vector<DebugLineInfo> lines;
    for (const DebugLineInfo& line : pRender->GetFrameDebugLines())
      if (line.m_nRed == 255 && line.m_nGreen == 255 && line.m_nBlue == 0) lines.push_back(line);
    return lines;
  };
  p->GraphicUpdate(0);
  EXPECT_TRUE(squareLines().empty());
  EXPECT_TRUE(pRender->GetFrameDebugLines().empty()) << "no outline at all while the option is off";
  // The option is a global, so it is on for one draw and off again before anything is checked.
  g_bShowMenuOutline = true;
  p->GraphicUpdate(0);
  g_bShowMenuOutline = false;
  const std::vector<DebugLineInfo> lines = squareLines();
  EXPECT_EQ(8u, lines.size()) << "two squares of four sides";
  // Twelve lines in all: eight for the squares, and the four that are not yellow.
  EXPECT_EQ(4u, pRender->GetFrameDebugLines().size() - lines.size()) << "and the row's own outline";
  for (const DebugLineInfo& line : lines) EXPECT_EQ(39, line.m_nScene);
  pRender->ClearDebugLines();
  vistest::Logged([&] {
    pRender->Release();
    ZymGetVezed()->FlushSingleton(CLSID_XIPhoneRenderManager);
  });
}

// A fixture that loads no "WindowBox".
class OptionWithoutArrowsTest : public itemtest::ItemFixture {};

// Create logs the missing sheet but still returns a row. The step, the logic update and the draw
// must then all manage without arrow sprites.
TEST_F(OptionWithoutArrowsTest, TheRowStillSteps) {
  LoadTexts({{"Opt.Label", "Label"}, {"Opt.A", "Apple"}, {"Opt.B", "Banana"}});
  unsigned bound = 0;
  const char* options[] = {"Opt.A", "Opt.B"};
  ZymPtr<OptionMenuItem> p;
  const std::string log = vistest::Logged(
      [&] { p = OptionMenuItem::Create("Option", "Opt.Label", 200.0f, options, 2, &bound, 10.0f, 24, m_pMenu, 0.5f); });
  ASSERT_TRUE(p);
  EXPECT_NE(std::string::npos, log.find("WindowBox")) << log;
  EXPECT_EQ(nullptr, p->GetArrowSprites());
  p->OnRight();
  p->LogicUpdate(0);
  p->GraphicUpdate(0);
  EXPECT_EQ(1u, bound);
  EXPECT_EQ("Banana", std::string(p->GetValueText()->GetText().c_str()));
}

}  // namespace
