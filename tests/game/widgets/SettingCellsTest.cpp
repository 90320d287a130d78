// The setting cells of the golf options: the options cell and the volume
// cell. Steps stop at the ends with the refusal sound and queue nothing,
// an arrow dims for 200 ms after a press, clicks in the value column or on
// the meter step by the side of its middle, the bars light up to the level,
// and the options cell follows a value its screen writes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "widgets/GridIcons.h"
#include "widgets/OptionsGridItem.h"
#include "widgets/VolumeGridItem.h"

namespace settingcells {

using itemtest::SoundsIn;
using itemtest::V;

// Plays one front-end sound by its index and returns what the log shows for it, so that the tests
// compare a cell's sounds with an index and need no file names.
std::string CellSound(uint32_t index) {
  return SoundsIn(vistest::Logged([&] { FrontendMan::PlaySound(index); }));
}

// A null name and value end this list. It is handed to the base fixture through m_pPoolSettings.
constexpr ZymConfigVar kCellPools[] = {{"GRM.MaxMeshes", "8"},  {"GRM.MaxSpriteSets", "24"}, {"GRM.MaxText", "48"},
                                       {"GRM.MaxNulls", "700"}, {"GRM.MaxBitmaps", "8"},     {nullptr, nullptr}};

// Gives each test a fresh grid on the menu, with the icon sheet and the texts that the cells look
// up. A test adds cells bound to its own local variables, writes those variables or presses the
// cells, then reads back the value, the event queue, the logged sounds and the sprite colours. A
// bound variable must stay alive for as long as its cell is updated or pressed.
class SettingCellsTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    // Set before the base set-up runs, so that the sizes are in place when the base creates its
    // resources.
    m_pPoolSettings = kCellPools;
    GridFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the loading below would go on after a failed start.
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pIcons = itemtest::Sheet("icons05", 128, 128);
    LoadBundle("bundles:/Icons05.bdl", {{"icons05", pIcons.Get()}});
    LoadTexts({{"Set.Label", "Colour"}, {"Set.Red", "Red"}, {"Set.Green", "Green"}});
    m_pGrid = MakeGrid(300.0f, 80.0f, 2.0f, 1.0f);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
    // m_pGrid without checking it.
    ASSERT_NE(nullptr, m_pGrid);
  }
  // Adds an options cell over the three entries of kOptions and updates the grid once, so that a
  // test meets the cell after its first layout. Both callbacks go to the recorder. The pointer
  // must not be null, since no cell is made without a bound value.
  OptionsGridItem* AddOptions(uint32_t* pBound) {
    OptionsGridItem* p = m_pGrid->AddOptionsGridItem(
        "Options", "Set.Label", 18.0f, kOptions, 3, pBound, FE::Bind(&wintest::Recorder::OnA, &m_Recorder),
        FE::Bind(&wintest::Recorder::OnId, &m_Recorder), nullptr, GridList::kNextIdentifier);
    // The fatal ASSERT macros work only in functions that return void, so this only reports the
    // failure and the caller has to check the pointer before using it.
    EXPECT_NE(nullptr, p);
    Update(m_pGrid);
    return p;
  }
  // The counterpart of AddOptions for a level from 0 to 4. The label is passed as finished text
  // here, not as a text key.
  VolumeGridItem* AddVolume(uint32_t* pBound) {
    VolumeGridItem* p =
        m_pGrid->AddVolumeGridItem("Volume", XString("Music"), 18.0f, pBound,
                                   FE::Bind(&wintest::Recorder::OnId, &m_Recorder), GridList::kNextIdentifier);
    EXPECT_NE(nullptr, p);
    Update(m_pGrid);
    return p;
  }
  static XColor4ub Colour(XSpriteSetInstance* p, uint32_t sprite) { return p->EditSpriteColors()[sprite]; }
  // Asks GridIcons for the pair of colours that belongs to this cell at this moment, so the
  // expectations hold no fixed colour values. Dim below returns the other half of the same pair.
  static XColor4ub Lit(BaseGridItem* p) {
    XColor4ub lit, dim;
    GridIcons::Colours(*p, lit, dim);
    return lit;
  }
  static XColor4ub Dim(BaseGridItem* p) {
    XColor4ub lit, dim;
    GridIcons::Colours(*p, lit, dim);
    return dim;
  }

  // The first two entries are keys that SetUp loads as Red and Green. The third has no text
  // loaded, which makes the cell fall back to showing the entry itself.
  static constexpr const char* kOptions[3] = {"Set.Red", "Set.Green", "Plain"};
  GridList* m_pGrid = nullptr;
};

TEST_F(SettingCellsTest, StepsStopAtTheEndsWithTheRefusalSoundAndQueueNothing) {
  const std::string refused = CellSound(2);
  const std::string changed = CellSound(6);
  // If the two sounds were equal, the table below could not tell a refused step from one that was
  // made.
  ASSERT_NE(refused, changed);
  uint32_t option = 2;
  uint32_t level = 4;
  OptionsGridItem* pOptions = AddOptions(&option);
  VolumeGridItem* pVolume = AddVolume(&level);
  ASSERT_TRUE(pOptions && pVolume);
  struct Case {
    const char* m_pName;
    BaseWindow* m_pCell;
    bool m_bRight;
    // Points at the local variable the cell is bound to, so the loop can set the starting value
    // and read the result without knowing which cell it has.
    uint32_t* m_pValue;
    uint32_t m_uBefore;
    uint32_t m_uAfter;
    const std::string* m_pSound;
    // How many entries the queue holds after the press: one for a step that was made, none for a
    // refused one.
    size_t m_nQueued;
  } cases[] = {
      {"options right at the last", pOptions, true, &option, 2, 2, &refused, 0},
      {"options left from the last", pOptions, false, &option, 2, 1, &changed, 1},
      {"options left at the first", pOptions, false, &option, 0, 0, &refused, 0},
      {"options right from the first", pOptions, true, &option, 0, 1, &changed, 1},
      {"volume right at 4", pVolume, true, &level, 4, 4, &refused, 0},
      {"volume left from 4", pVolume, false, &level, 4, 3, &changed, 1},
      {"volume left at 0", pVolume, false, &level, 0, 0, &refused, 0},
      {"volume right from 0", pVolume, true, &level, 0, 1, &changed, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    *c.m_pValue = c.m_uBefore;
    // Brings the cell in line with the value just written. The queue is cleared after this, so
    // that only entries from the press itself are counted.
    Update(m_pGrid);
    Queue().Clear();
    const std::string sounds = SoundsIn(vistest::Logged([&] {
      if (c.m_bRight)
        c.m_pCell->OnRight();
      else
        c.m_pCell->OnLeft();
    }));
    // The whole string is compared, so a second sound next to the expected one would fail as well.
    EXPECT_EQ(*c.m_pSound, sounds);
    EXPECT_EQ(c.m_uAfter, *c.m_pValue);
    EXPECT_EQ(c.m_nQueued, Queue().GetCount());
  }
  // The options cell shows the translated text, or the option itself.
  option = 0;
  // The cell takes option 0 from the bound variable here. The two right presses then lead from 0
  // over 1 to 2, and the shown string follows them with no further update.
  Update(m_pGrid);
  EXPECT_STREQ("Red", pOptions->GetValueString().c_str());
  EXPECT_STREQ("Colour", pOptions->GetLabel().c_str());
  pOptions->OnRight();
  pOptions->OnRight();
  EXPECT_STREQ("Plain", pOptions->GetValueString().c_str());
}

TEST_F(SettingCellsTest, AnArrowDimsForTwoHundredMillisecondsAfterAPress) {
  uint32_t option = 1;
  uint32_t level = 2;
  OptionsGridItem* pOptions = AddOptions(&option);
  VolumeGridItem* pVolume = AddVolume(&level);
  ASSERT_TRUE(pOptions && pVolume && pOptions->GetArrows() && pVolume->GetMeter());
  struct Case {
    const char* m_pName;
    BaseGridItem* m_pCell;
    XSpriteSetInstance* m_pSprites;
    // The two sprite sets are numbered differently: the options cell's arrows are sprites 0 and 1,
    // while the meter's first four sprites are the bars and its arrows have constants of their
    // own.
    uint32_t m_uLeftSprite;
    uint32_t m_uRightSprite;
  } cases[] = {
      {"options", pOptions, pOptions->GetArrows(), 0, 1},
      {"volume", pVolume, pVolume->GetMeter(), VolumeGridItem::kLeftArrowSprite, VolumeGridItem::kRightArrowSprite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    for (bool bRight : {false, true}) {
      SCOPED_TRACE(bRight ? "right" : "left");
      // Both values start between their limits, 1 within 0 to 2 and 2 within 0 to 4, so both
      // arrows are lit unless a press dims one.
      option = 1;
      level = 2;
      Update(m_pGrid);
      const uint32_t pressed = bRight ? c.m_uRightSprite : c.m_uLeftSprite;
      const uint32_t other = bRight ? c.m_uLeftSprite : c.m_uRightSprite;
      // Earlier presses run out first.
      const uint32_t t = m_uTime * 10;
      c.m_pCell->GraphicUpdate(t);
      // This is 300 ms after the call before it, longer than the 200 ms of a flash, so the pressed
      // arrow must be lit when the check below reads it.
      c.m_pCell->GraphicUpdate(t + 300);
      EXPECT_EQ(Lit(c.m_pCell), Colour(c.m_pSprites, pressed));
      // The press takes the option from 1 to 0 or 2, which are both limits, but the level only
      // from 2 to 1 or 3. Without the reset below, the options cell's arrow would stay dim after
      // its flash.
      if (bRight)
        c.m_pCell->OnRight();
      else
        c.m_pCell->OnLeft();
      // Back in the middle, so that no limit keeps the arrow dim.
      option = 1;
      level = 2;
      Update(m_pGrid);
      // The same time as in the last call before the press, so no time has passed since then. The
      // flash is measured from here: t + 499 is 199 ms on and still dim, t + 500 is 200 ms on and
      // lit again.
      c.m_pCell->GraphicUpdate(t + 300);
      EXPECT_EQ(Dim(c.m_pCell), Colour(c.m_pSprites, pressed)) << "at once";
      c.m_pCell->GraphicUpdate(t + 499);
      EXPECT_EQ(Dim(c.m_pCell), Colour(c.m_pSprites, pressed)) << "199 ms on";
      // Each side has its own flash, so the arrow that was not pressed stays lit.
      EXPECT_EQ(Lit(c.m_pCell), Colour(c.m_pSprites, other));
      c.m_pCell->GraphicUpdate(t + 500);
      EXPECT_EQ(Lit(c.m_pCell), Colour(c.m_pSprites, pressed)) << "200 ms on";
    }
  }
  // A press refused at a limit dims the volume cell's arrow too, and the
  // limit keeps it dim after the flash.
  level = 4;
  Update(m_pGrid);
  pVolume->OnRight();
  pVolume->GraphicUpdate(2000);
  pVolume->GraphicUpdate(2300);
  // With the flash at zero, the dim colour checked next can come only from the level standing at
  // its limit of 4.
  EXPECT_EQ(0u, pVolume->GetRightFlash());
  EXPECT_EQ(Dim(pVolume), Colour(pVolume->GetMeter(), VolumeGridItem::kRightArrowSprite));
}

TEST_F(SettingCellsTest, VolumeBarsLightUpToTheLevel) {
  uint32_t level = 0;
  VolumeGridItem* p = AddVolume(&level);
  ASSERT_TRUE(p && p->GetMeter());
  XSpriteSetInstance* pMeter = p->GetMeter();
  ASSERT_EQ(VolumeGridItem::kSprites, pMeter->GetNumSprites());
  // The meter's layout in sprite units: the arrow, a gap, four bars, a gap,
  // the arrow; 504 / 256 in all.
  EXPECT_FLOAT_EQ(504.0f / 256.0f, p->GetMeterWidth());
  // In units of 1/256 each arrow is 66 wide, so the left one is centred at 33. A gap of 66
  // follows, and the first bar, 60 wide, starts at 132 with its centre at 162, which is 4 * 33 +
  // 30. The four bars end at 372, and another gap and arrow of 66 each bring the total to 504.
  EXPECT_FLOAT_EQ(33.0f / 256.0f, pMeter->EditSpritePositions()[VolumeGridItem::kLeftArrowSprite].x);
  EXPECT_FLOAT_EQ(4.0f * 33.0f / 256.0f + 30.0f / 256.0f, pMeter->EditSpritePositions()[0].x);
  EXPECT_FLOAT_EQ(pMeter->EditSpritePositions()[0].x + 60.0f / 256.0f, pMeter->EditSpritePositions()[1].x);
  // The bars' frames on the 128-pixel page, y from the bottom.
  EXPECT_EQ(V(XCoord2f{94.0f / 128.0f, 2.0f / 128.0f}), V(pMeter->EditFramePositions()[3]));
  // 30 pixels of a 128-pixel page equal 60/256, the distance from one bar to the next, so
  // neighbouring bars meet without a gap.
  EXPECT_EQ(V(XVector2f{30.0f / 128.0f, 60.0f / 128.0f}), V(pMeter->EditFrameSizes()[3]));
  // The values cover both limits and two levels between them.
  for (uint32_t value : {0u, 1u, 3u, 4u}) {
    SCOPED_TRACE(value);
    level = value;
    // The presses end on the value they started from. Level 1 goes to 2 and back to 1. Level 4 is
    // refused on the right and drops to 3, so it needs one more right press to return to 4.
    p->OnRight();
    p->OnLeft();
    if (value == 4) p->OnRight();
    if (value == 0) p->OnLeft();
    p->GraphicUpdate(10000 + value * 1000);
    // These two calls lie 500 ms apart, so the flashes of the presses above are over and the
    // colours show the level alone.
    p->GraphicUpdate(10500 + value * 1000);
    // Bar k is sprite k - 1 and is lit from level k upwards: level 3 lights sprites 0 to 2 and
    // leaves sprite 3 dim.
    for (uint32_t k = 1; k <= 4; ++k) EXPECT_EQ(value >= k ? Lit(p) : Dim(p), Colour(pMeter, k - 1)) << "bar " << k;
    EXPECT_EQ(value == 0 ? Dim(p) : Lit(p), Colour(pMeter, VolumeGridItem::kLeftArrowSprite));
    EXPECT_EQ(value == 4 ? Dim(p) : Lit(p), Colour(pMeter, VolumeGridItem::kRightArrowSprite));
  }
  const XColor4ub dim = Dim(p);
  const XColor4ub lit = Lit(p);
  // Dim is the lit channel shifted right by two, a quarter rounded down: 200 would give 50.
  EXPECT_EQ(lit.r >> 2, dim.r);
  EXPECT_EQ(lit.g >> 2, dim.g);
}

TEST_F(SettingCellsTest, ClicksInTheRightThirtyNinePercentStepBySideOfTheMiddle) {
  StartPointer();
  uint32_t option = 1;
  OptionsGridItem* p = AddOptions(&option);
  ASSERT_NE(nullptr, p);
  const float w = p->GetSize().x;
  // Keeps the offsets of 1 and 5 units below meaningful: at a width of 100 each half of the click
  // zone is still 19.5 wide.
  ASSERT_GT(w, 100.0f);
  // The pointer rests at kPointerX; move the menu so that the cell's centre
  // lies where wanted relative to it.
  const float centre = p->GetWindowPart().GetAbsolutePosition().x;
  // The zone is the right 39 percent of the cell, measured from the cell's centre. For a width of
  // 200 it starts at -100 + 122 = 22, has its middle at 22 + 39 = 61 and ends at the edge, 100.
  const float start = -w / 2.0f + 0.61f * w;
  const float middle = start + 0.39f * w / 2.0f;
  struct Case {
    const char* m_pName;
    float m_fPointer;  // the pointer's x relative to the cell's centre
    bool m_bCross;
    uint32_t m_uOption;
  } cases[] = {
      {"on the middle steps left", middle, false, 0},
      {"just right of the middle steps right", middle + 1.0f, false, 2},
      {"at the start of the zone nothing", start, false, 1},
      {"just inside the start steps left", start + 1.0f, false, 0},
      {"just inside the right edge steps right", w / 2.0f - 1.0f, false, 2},
      {"on the label nothing", -w / 4.0f, false, 1},
      {"cross acts as a click at the pointer", middle + 5.0f, true, 2},
  };
  const XVector3 menuAt = m_pMenu->RelativePosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    option = 1;
    Update(m_pGrid);
    // The shift puts the cell's centre at kPointerX - m_fPointer, so the resting pointer lies
    // m_fPointer to the right of it.
    m_pMenu->SetRelativePosition(XVector3{menuAt.x + (kPointerX - centre - c.m_fPointer), menuAt.y, menuAt.z});
    Update(m_pGrid);
    Queue().Clear();
    if (c.m_bCross)
      p->OnCross();
    else
      p->OnLMB();
    EXPECT_EQ(c.m_uOption, option);
    // An option still at 1 means that no step was made, and then nothing may be queued.
    EXPECT_EQ(c.m_uOption == 1 ? 0u : 1u, Queue().GetCount()) << "the step's callback, never the select one";
    // The centre was measured with the menu in this place, so every case has to start from it
    // again.
    m_pMenu->SetRelativePosition(menuAt);
  }
  // A disabled cell ignores clicks and steps.
  option = 1;
  Update(m_pGrid);
  p->DisableGridItem();
  p->OnRight();
  p->OnLeft();
  EXPECT_EQ(1u, option);
}

TEST_F(SettingCellsTest, TheOptionsCellFollowsItsValueAndKeepsItWithinTheList) {
  uint32_t option = 0;
  OptionsGridItem* p = AddOptions(&option);
  ASSERT_TRUE(p && p->GetValueText());
  EXPECT_STREQ("Red", p->GetValueText()->GetText().c_str());
  option = 1;
  // The bound variable was written from outside the cell, which shows the new value after the
  // update.
  Update(m_pGrid);
  EXPECT_EQ(1u, p->GetCurrentOption());
  EXPECT_STREQ("Green", p->GetValueText()->GetText().c_str());
  // A shorter list limits the shown option to its last.
  const char* const two[] = {"A", "B"};
  option = 2;
  Update(m_pGrid);
  ASSERT_EQ(2u, p->GetCurrentOption());
  // Index 2 does not exist in a list of two, so the shown option moves to index 1.
  p->SetOptions(two, 2);
  EXPECT_EQ(1u, p->GetCurrentOption());
  EXPECT_EQ(2u, p->GetOptionCount());
  // No options at all leaves one empty option to show.
  p->SetOptions(nullptr, 0);
  EXPECT_EQ(1u, p->GetOptionCount());
  EXPECT_EQ(0u, p->GetCurrentOption());
  // A cell is not made without a value or options.
  EXPECT_EQ(nullptr, OptionsGridItem::Create("X", "Set.Label", 18.0f, kOptions, 3, nullptr, m_pGrid).Get());
  EXPECT_EQ(nullptr, OptionsGridItem::Create("X", "Set.Label", 18.0f, kOptions, 0, &option, m_pGrid).Get());
  EXPECT_EQ(nullptr, VolumeGridItem::Create("X", XString("V"), 18.0f, nullptr, m_pGrid).Get());
}

TEST_F(SettingCellsTest, ArrowsTouchTheEndsOfTheValueColumn) {
  uint32_t option = 1;
  OptionsGridItem* p = AddOptions(&option);
  ASSERT_TRUE(p && p->GetArrows());
  const float w = p->GetSize().x;
  const float h = p->GetSize().y;
  // The column for the arrows is 39 percent of this reduced width, whereas the click zone is 39
  // percent of the full width. With w = 200 and h = 30, a is 180 and the column is 70.2 wide.
  const float a = w - h / 1.5f;
  XSpriteSetInstance* pArrows = p->GetArrows();
  // Half an arrow's width, which is also what the sprite size holds, since sprite sizes are half
  // extents. With h = 30 it is about 4.83.
  const float half = 33.0f / 256.0f * 1.25f * h;
  EXPECT_FLOAT_EQ(2.0f * half, p->GetArrowWidth());
  EXPECT_FLOAT_EQ(half, pArrows->EditSpriteSizes()[0].x);
  EXPECT_FLOAT_EQ(60.0f / 256.0f * 1.25f * h, pArrows->EditSpriteSizes()[1].y);
  // The positions are relative to the middle of the column. An arrow's centre lies half its width
  // inside the column's end, so its outer edge falls exactly on that end.
  EXPECT_FLOAT_EQ(-0.39f * a / 2.0f + half, pArrows->EditSpritePositions()[0].x);
  EXPECT_FLOAT_EQ(0.39f * a / 2.0f - half, pArrows->EditSpritePositions()[1].x);
  EXPECT_FLOAT_EQ(a / 2.0f - 0.39f * a / 2.0f, pArrows->GetPosition().x);
  EXPECT_EQ(V(XCoord2f{38.0f / 128.0f, 67.0f / 128.0f}), V(pArrows->EditFramePositions()[1]));
}

}  // namespace settingcells
