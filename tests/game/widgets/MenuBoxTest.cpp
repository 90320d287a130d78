/*
 * Checks how a menu box turns its type, size, place, colour and flags into the 21 sprites of one
 * sprite set. Sprite 0 is the dark background, 1 to 9 the highlight frame, 10 to 18 the normal
 * frame, 19 the overlay and 20 the ball. Setters record a value and raise dirty bits, and the next
 * LogicUpdate carries them into the set, where the fixture's helpers read them back; the dark
 * background is the exception and changes at once. So a test makes a box, sets it, updates it and
 * then looks at the sprites. The last test runs without the sprite sheet.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/GRM.h"
#include "Xrm/XGraphBasedInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XNullDescriptor.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "widgets/MenuBox.h"

namespace {

// Pool sizes for the graphics manager, closed by a null pair that marks the end of the list.
constexpr ZymConfigVar kPools[] = {
    {"GRM.MaxSpriteSets", "8"}, {"GRM.MaxNulls", "4"}, {"GRM.MaxMeshes", "2"}, {nullptr, nullptr}};

// Boxes over the in-memory "FE_menus" sheet, with the "Null" resource for
// a parent graphic.
class MenuBoxTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    // Must be set before the base SetUp, which starts the graphics with these pools.
    m_pPoolSettings = kPools;
    vistest::VisualsFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
    pNull->SetResourceId("Null");
    LoadBundle("bundles:/Temp.bdl", {{"FE_menus", pSheet.Get()}, {"Null", pNull.Get()}});
  }

  // An initialised box of the type.
  static ZymPtr<MenuBox> Box(MenuBox::BoxTypeEnum type) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
    // creation comes back as null, so callers assert on the result before they use it.
    ZymPtr<MenuBox> p = MenuBox::Create(type);
    EXPECT_TRUE(p);
    if (!p) return p;
    p->Initialize();
    EXPECT_TRUE(p->GetSprites());
    return p;
  }
  // A "Null" instance to attach boxes to.
  static ZymPtr<IXResourceInstance> NullGraphic() {
    ZymPtr<IXResourceInstance> p;
    // Scene 22 is also the one a box starts in when none is set.
    EXPECT_EQ(ZYM_OK, GRM::CreateInstance("Null", p, 22, false));
    return p;
  }

  static XSpriteSet* Set(const MenuBox& box) { return box.GetSprites()->GetSpriteSet(); }
  static XVector3 Place(const MenuBox& box, uint32_t i) { return Set(box)->GetPosition()[i]; }
  // The set stores half extents, so a sprite 20 wide reads 10. A negative value is a sprite drawn
  // flipped on that axis.
  static XVector2f HalfSize(const MenuBox& box, uint32_t i) { return Set(box)->GetSize()[i]; }
  static XColor4ub Colour(const MenuBox& box, uint32_t i) { return Set(box)->GetColor()[i]; }
  static bool Shown(const MenuBox& box, uint32_t i) { return Set(box)->GetEnable()[i] != 0; }
  // The sprites shown, as a string of 21 '0'/'1'.
  static std::string ShownSprites(const MenuBox& box) {
    std::string s;
    // Character i stands for sprite i, so the expected strings read from the background on the
    // left to the ball on the right.
    for (uint32_t i = 0; i < MenuBox::kNumSprites; ++i) s += Shown(box, i) ? '1' : '0';
    return s;
  }
};

// Room for float rounding in the scaled layouts, which are worked out by hand in the tables.
constexpr float kNear = 1e-4f;

// Texture coordinates count from the bottom, so a rectangle's y is turned over: the normal
// top-left corner at y 285, 55 high, starts at (512 - 285 - 55) / 512 = 172 / 512. Slices that
// share a rectangle, such as 10 and 12, still have a slot each.
TEST_F(MenuBoxTest, InitializeCutsEveryFrameFromTheTextureAndHidesEverySprite) {
  // Texel rectangles (x, y from the top, width, height) of a 512 texture.
  struct Case {
    MenuBox::BoxTypeEnum type;
    uint32_t sprite;
    float x, y, w, h;
  };
  const Case cases[] = {
      {MenuBox::kBoxType_Window, 0, 0, 0, 1, 1},             // dark background
      {MenuBox::kBoxType_Window, 10, 7, 285, 53, 55},        // normal top-left
      {MenuBox::kBoxType_Window, 12, 7, 285, 53, 55},        // top-right reuses top-left
      {MenuBox::kBoxType_Window, 17, 61, 392, 1, 55},        // normal bottom edge
      {MenuBox::kBoxType_GridCell, 1, 96, 0, 71, 68},        // highlight as type 0
      {MenuBox::kBoxType_GridCell, 14, 69, 68, 1, 43},       // normal centre
      {MenuBox::kBoxType_MenuItem, 5, 144, 222, 1, 19},      // highlight centre
      {MenuBox::kBoxType_MenuItem, 16, 7, 240, 37, 34},      // normal bottom-left
      {MenuBox::kBoxType_Mirrored, 16, 100, 295, 151, 145},  // bottom row reuses top row
      {MenuBox::kBoxType_Mirrored, 13, 100, 437, 151, 1},
      {MenuBox::kBoxType_ScrollBar, 3, 226, 75, 30, 28},  // own right column
      {MenuBox::kBoxType_ScrollBar, 18, 227, 60, 19, 14},
      {MenuBox::kBoxType_ScrollBar, 20, 202, 173, 44, 42},  // ball
      {MenuBox::kBoxType_GridCell, 19, 0, 0, 0, 0},         // overlay
  };
  for (const Case& c : cases) {
    ZymPtr<MenuBox> pBox = Box(c.type);
    ASSERT_TRUE(pBox && pBox->GetSprites());
    XTexFont* pFont = pBox->GetSprites()->GetFont();
    ASSERT_EQ(MenuBox::kNumSprites, pFont->GetCharCoords().GetCount());
    const XCoord2f at = pFont->GetCharCoords()[c.sprite];
    const XVector2f size = pFont->GetCharSizes()[c.sprite];
    SCOPED_TRACE(testing::Message() << "type " << c.type << " sprite " << c.sprite);
    EXPECT_FLOAT_EQ(c.x / 512.0f, at.x);
    EXPECT_FLOAT_EQ((512.0f - c.y - c.h) / 512.0f, at.y);
    EXPECT_FLOAT_EQ(c.w / 512.0f, size.x);
    EXPECT_FLOAT_EQ(c.h / 512.0f, size.y);
    // Each sprite uses the frame of its own index, so a slice can be given another rectangle
    // without touching the rest.
    EXPECT_EQ(c.sprite, Set(*pBox)->GetFrameNumber()[c.sprite]);
    EXPECT_EQ(std::string(MenuBox::kNumSprites, '0'), ShownSprites(*pBox));
    EXPECT_EQ((XColor4ub{255, 255, 255, 190}), Colour(*pBox, 0));
    EXPECT_EQ((XColor4ub{255, 255, 255, 10}), Colour(*pBox, 19));
    EXPECT_EQ((XColor4ub{255, 255, 255, 255}), Colour(*pBox, 7));
    // Initialize must leave no bits raised, or the tests of the setters would see its bits mixed
    // with theirs.
    EXPECT_EQ(0u, pBox->GetDirty());
  }
}

// The width is not clamped but drops: anything under 10 is stored as 5, so 8 and 9.99 both give 5
// while 10 stays. The height has a plain floor of 5. NaN must end on the floors too; a bare "less
// than" test would let it through, since every such comparison with NaN is false.
TEST_F(MenuBoxTest, SetSizeKeepsItsFloors) {
  struct Case {
    float width, height, storedWidth, storedHeight;
  };
  const Case cases[] = {{8, 3, 5, 5},         {10, 3, 10, 5}, {9.99f, 5, 5, 5},
                        {200, 100, 200, 100}, {-4, -1, 5, 5}, {NAN, NAN, 5, 5}};
  for (const Case& c : cases) {
    ZymPtr<MenuBox> pBox = MenuBox::Create(MenuBox::kBoxType_MenuItem);
    ASSERT_TRUE(pBox);
    pBox->SetSize(c.width, c.height);
    EXPECT_EQ(c.storedWidth, pBox->GetWidth()) << c.width;
    EXPECT_EQ(c.storedHeight, pBox->GetHeight()) << c.height;
  }
}

// Each setter raises its bits when the value changes and nothing when it is
// set again to what it holds.
TEST_F(MenuBoxTest, SettersRaiseTheirDirtyBitsOnlyOnAChange) {
  struct Case {
    const char* name;
    std::function<void(MenuBox&)> set;
    uint32_t bits;
  };
  // Each value differs from what a new box holds, or no bit would rise: the display flag starts
  // on, the highlight, visibility and ball start off. The size 8 x 3 is stored as 5 x 5, so
  // setting it again counts as no change only if the floored values are compared. The dark
  // background raises nothing because it writes to the sprite directly.
  const Case cases[] = {
      {"size", [](MenuBox& b) { b.SetSize(8, 3); }, MenuBox::kDirtyLayout | MenuBox::kDirtyOverlay},
      {"position",
       [](MenuBox& b) {
         b.SetPosition({1, 2, 0});
       },
       MenuBox::kDirtyPosition | MenuBox::kDirtyOverlay},
      {"colour",
       [](MenuBox& b) {
         b.SetColour({1, 2, 3, 4});
       },
       MenuBox::kDirtyColour},
      {"display", [](MenuBox& b) { b.SetDisplayFlag(false); }, MenuBox::kDirtyColour},
      {"highlight", [](MenuBox& b) { b.SetHighlight(true); }, MenuBox::kDirtyVisibility},
      {"visibility", [](MenuBox& b) { b.SetVisibility(true); }, MenuBox::kDirtyVisibility},
      {"ball", [](MenuBox& b) { b.ShowBall(true); }, MenuBox::kDirtyVisibility},
      {"ball position", [](MenuBox& b) { b.SetBallPosition(0.5f); }, MenuBox::kDirtyBallPosition},
      {"scene", [](MenuBox& b) { b.SetScene(30); }, MenuBox::kDirtyScene},
      {"dark background", [](MenuBox& b) { b.DisplayDarkBackground(true); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_GridCell);
    ASSERT_TRUE(pBox);
    c.set(*pBox);
    EXPECT_EQ(c.bits, pBox->GetDirty());
    EXPECT_EQ(16, pBox->LogicUpdate(0));
    // Only the pulse of a highlighted box stays raised.
    const uint32_t left = pBox->GetDirty();
    EXPECT_EQ(0u, left & ~MenuBox::kDirtyPulse);
    // The second call with the same value must leave the bits as the update left them, even with
    // the pulse still up.
    c.set(*pBox);
    EXPECT_EQ(left, pBox->GetDirty());
  }
  // The list-box colour is a change only from another colour.
  ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_Window);
  // A new box is already opaque white, the list-box colour, so nothing changes here. After red has
  // been applied the same call raises the colour bit and brings white back.
  pBox->SetAsListBox();
  EXPECT_EQ(0u, pBox->GetDirty());
  pBox->SetColour({200, 0, 0, 255});
  pBox->LogicUpdate(0);
  pBox->SetAsListBox();
  EXPECT_EQ(MenuBox::kDirtyColour, pBox->GetDirty());
  EXPECT_EQ((XColor4ub{255, 255, 255, 255}), pBox->GetColour());
}

TEST_F(MenuBoxTest, NineSlicesScaleToTheFrameAndFlipTheMirroredSlices) {
  struct Case {
    MenuBox::BoxTypeEnum type;
    float width, height;
    uint32_t sprite;
    float x, y, halfWidth, halfHeight;
  };
  // Frames too small for their slices get a smaller scale, the size divided by the minimum, in
  // place of the usual one. Here that is 28 / 99, about 0.28, against 0.4.
  const float u = 28.0f / 99.0f;  // a 200 x 20 item's highlight, 28 high, under the minimum 99
  const float v = 16.0f / 46.0f;  // a 16-wide scroll bar under the minimum 46
  // The highlight reaches 4 units past the box on each side. Its 49 x 44 texel corner at 0.4 has
  // half sizes 9.8 and 8.8, so its centre is at -104 + 9.8 = -94.2 and 54 - 8.8 = 45.2. The top
  // edge fills what the corners leave: 104 - 19.6 = 84.4 to each side. The normal frame follows
  // the same sums from a 37 x 34 corner and no margin.
  const Case cases[] = {
      // A 200 x 100 item: its highlight frame is 208 x 108 at scale 0.4.
      {MenuBox::kBoxType_MenuItem, 200, 100, 1, -94.2f, 45.2f, 9.8f, 8.8f},
      {MenuBox::kBoxType_MenuItem, 200, 100, 2, 0.0f, 45.2f, 84.4f, 8.8f},
      {MenuBox::kBoxType_MenuItem, 200, 100, 3, 94.2f, 45.2f, -9.8f, 8.8f},
      {MenuBox::kBoxType_MenuItem, 200, 100, 9, 94.2f, -45.2f, -9.8f, 8.8f},
      {MenuBox::kBoxType_MenuItem, 200, 100, 5, 0.0f, 0.0f, 84.4f, 36.4f},
      // Its normal frame, 200 x 100 at 0.4.
      {MenuBox::kBoxType_MenuItem, 200, 100, 10, -92.6f, 43.2f, 7.4f, 6.8f},
      {MenuBox::kBoxType_MenuItem, 200, 100, 13, -92.6f, 0.0f, 7.4f, 36.4f},
      // 200 x 20: the highlight's scale drops to 28 / 99.
      {MenuBox::kBoxType_MenuItem, 200, 20, 1, -104.0f + u * 49 / 2, 14.0f - u * 44 / 2, u * 49 / 2, u * 44 / 2},
      // A mirrored panel flips its bottom row upside down.
      {MenuBox::kBoxType_Mirrored, 400, 400, 16, -184.9f, -185.5f, 15.1f, -14.5f},
      {MenuBox::kBoxType_Mirrored, 400, 400, 18, 184.9f, -185.5f, -15.1f, -14.5f},
      {MenuBox::kBoxType_Mirrored, 400, 400, 10, -184.9f, 185.5f, 15.1f, 14.5f},
      // A scroll bar's own right column is not flipped; its normal frame,
      // 16 wide, is under the minimum 46.
      {MenuBox::kBoxType_ScrollBar, 16, 100, 12, 8.0f - v * 19 / 2, 50.0f - v * 23 / 2, v * 19 / 2, v * 23 / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.width << " x " << c.height << " sprite "
                                    << c.sprite);
    ZymPtr<MenuBox> pBox = Box(c.type);
    ASSERT_TRUE(pBox);
    pBox->SetSize(c.width, c.height);
    // The layout is done although the box was never made visible, so showing it later needs no new
    // size.
    pBox->LogicUpdate(0);
    EXPECT_NEAR(c.x, Place(*pBox, c.sprite).x, kNear);
    EXPECT_NEAR(c.y, Place(*pBox, c.sprite).y, kNear);
    EXPECT_EQ(0.0f, Place(*pBox, c.sprite).z);
    EXPECT_NEAR(c.halfWidth, HalfSize(*pBox, c.sprite).x, kNear);
    EXPECT_NEAR(c.halfHeight, HalfSize(*pBox, c.sprite).y, kNear);
    // The dark background keeps its half width of 500 whatever the size of the box.
    EXPECT_EQ(500.0f, HalfSize(*pBox, 0).x);
  }
}

// The ball's y is 43.2 * (1 - 2 * position): 0 is the top, 0.5 the middle, and 0.25 gives 21.6.
// With a half size of 10.8 it reaches 54 at either end, 4 past the bar's own 50.
TEST_F(MenuBoxTest, TheBallRunsFromTheTopToTheBottomOfTheBar) {
  struct Case {
    float position, y;
  };
  const Case cases[] = {{0.5f, 0.0f}, {0.0f, 43.2f}, {1.0f, -43.2f}, {0.25f, 21.6f}};
  ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_ScrollBar);
  ASSERT_TRUE(pBox);
  pBox->SetSize(16, 100);
  pBox->ShowBall(true);
  pBox->SetVisibility(true);
  pBox->LogicUpdate(0);
  EXPECT_TRUE(Shown(*pBox, 20));
  for (const Case& c : cases) {
    pBox->SetBallPosition(c.position);
    pBox->LogicUpdate(0);
    EXPECT_NEAR(c.y, Place(*pBox, 20).y, kNear) << c.position;
    EXPECT_NEAR(10.8f, HalfSize(*pBox, 20).x, kNear);
    EXPECT_NEAR(10.8f, HalfSize(*pBox, 20).y, kNear);
    // A move of the ball is finished within one update and leaves nothing raised.
    EXPECT_EQ(0u, pBox->GetDirty());
  }
  pBox->ShowBall(false);
  pBox->LogicUpdate(0);
  EXPECT_FALSE(Shown(*pBox, 20));
  EXPECT_FALSE(pBox->IsBallShown());
}

// The highlight and the ball are switched on while the box is hidden; they are remembered and
// appear once it is visible. The overlay stays off throughout because a grid cell has none.
TEST_F(MenuBoxTest, VisibilityPassShowsTheSpritesOfEachRole) {
  ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_GridCell);
  ASSERT_TRUE(pBox);
  pBox->SetSize(100, 50);
  pBox->SetHighlight(true);
  pBox->ShowBall(true);
  pBox->LogicUpdate(0);
  // Nothing shows while the box is not visible.
  EXPECT_EQ(std::string(21, '0'), ShownSprites(*pBox));
  pBox->SetVisibility(true);
  pBox->LogicUpdate(0);
  EXPECT_EQ("0" + std::string(9, '1') + std::string(9, '1') + "01", ShownSprites(*pBox));
  pBox->SetHighlight(false);
  pBox->ShowBall(false);
  pBox->LogicUpdate(0);
  EXPECT_EQ("0" + std::string(9, '0') + std::string(9, '1') + "00", ShownSprites(*pBox));
  // The dark background changes at once, with the box's visibility.
  pBox->DisplayDarkBackground(true);
  // Read without an update in between, since the background does not wait for one.
  EXPECT_TRUE(Shown(*pBox, 0));
  // Hiding the box takes the background with it. Switching the background off and on again while
  // hidden makes a real change of the flag, and it must still not show.
  pBox->SetVisibility(false);
  pBox->LogicUpdate(0);
  EXPECT_EQ(std::string(21, '0'), ShownSprites(*pBox));
  pBox->DisplayDarkBackground(false);
  pBox->DisplayDarkBackground(true);
  EXPECT_FALSE(Shown(*pBox, 0));
}

// The frames and the ball take the colour with the display flag's alpha; the
// overlay shows only under a fully opaque colour.
TEST_F(MenuBoxTest, ColourAlphaDecidesFramesAndOverlay) {
  struct Case {
    uint8_t alpha;
    bool bDisplay;
    uint8_t frameAlpha, overlayAlpha;
  };
  // Alpha 254 already costs the overlay its alpha of 10, while the frames simply take 254. With
  // the display flag off the frames count as alpha 0, and the overlay goes the same way.
  const Case cases[] = {{255, true, 255, 10}, {254, true, 254, 0}, {255, false, 0, 0}, {0, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << (int)c.alpha << " display " << c.bDisplay);
    ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_Window);
    ASSERT_TRUE(pBox);
    // The fixed overlay square lies wholly inside this box.
    pBox->SetSize(300, 300);
    // Centred on the overlay square, so that no edge of the box cuts it and only the colour
    // decides what is seen.
    pBox->SetPosition(MenuBox::c_vOverlayPosition);
    pBox->SetVisibility(true);
    pBox->SetColour({10, 20, 30, 255});
    // An opaque colour is applied first, so the overlay starts at its full alpha and the next
    // update has to lower it.
    pBox->LogicUpdate(0);
    pBox->SetColour({10, 20, 30, c.alpha});
    pBox->SetDisplayFlag(c.bDisplay);
    pBox->LogicUpdate(0);
    EXPECT_TRUE(pBox->IsOverlayShown());
    EXPECT_TRUE(Shown(*pBox, 19));
    // The first and last slice of both frames and the ball, enough to catch a range that starts
    // late or stops early.
    for (uint32_t sprite : {1u, 9u, 10u, 18u, 20u})
      EXPECT_EQ((XColor4ub{10, 20, 30, c.frameAlpha}), Colour(*pBox, sprite));
    EXPECT_EQ((XColor4ub{255, 255, 255, c.overlayAlpha}), Colour(*pBox, 19));
    EXPECT_EQ((XColor4ub{255, 255, 255, 190}), Colour(*pBox, 0));
    // Hidden frames keep their visibility.
    EXPECT_TRUE(Shown(*pBox, 10));
  }
}

TEST_F(MenuBoxTest, OverlayIsTheFixedSquareClippedToTheInnerArea) {
  struct Case {
    const char* name;
    MenuBox::BoxTypeEnum type;
    float width, height;
    XVector3 position;
    bool bShown;
    float x, y, halfWidth, halfHeight;
  };
  // The square is centred on (340, 150) and reaches 105 each way; the results are relative to the
  // box. The inner area is the box less 8 at the left and right and 5 at the top and bottom. For
  // the box at (300, 100) the square spans -65 to 145 across, cut at 142, which gives centre 38.5
  // and half width 103.5; upward it spans -55 to 155, cut at 95, which gives 20 and 75. A width of
  // 16 leaves 16 - 2 * 8 = 0, so there is nothing to show.
  const Case cases[] = {
      {"inside", MenuBox::kBoxType_Window, 300, 300, {340, 150, 0}, true, 0, 0, 105, 105},
      {"clipped right and top", MenuBox::kBoxType_Window, 300, 200, {300, 100, 0}, true, 38.5f, 20, 103.5f, 75},
      {"clipped left", MenuBox::kBoxType_Window, 300, 300, {400, 150, 0}, true, -48.5f, 0, 93.5f, 105},
      {"apart", MenuBox::kBoxType_Window, 100, 100, {0, 0, 0}, false, 0, 0, 0, 0},
      {"no inner area", MenuBox::kBoxType_Window, 16, 300, {340, 150, 0}, false, 0, 0, 0, 0},
      {"not a window box", MenuBox::kBoxType_GridCell, 300, 300, {340, 150, 0}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZymPtr<MenuBox> pBox = Box(c.type);
    ASSERT_TRUE(pBox);
    pBox->SetSize(c.width, c.height);
    pBox->SetPosition(c.position);
    pBox->SetVisibility(true);
    // The first update moves the set, the second sees its new place.
    pBox->LogicUpdate(0);
    pBox->LogicUpdate(0);
    EXPECT_EQ(c.bShown, pBox->IsOverlayShown());
    EXPECT_EQ(c.bShown, Shown(*pBox, 19));
    if (!c.bShown) continue;
    EXPECT_NEAR(c.x, Place(*pBox, 19).x, kNear);
    EXPECT_NEAR(c.y, Place(*pBox, 19).y, kNear);
    EXPECT_NEAR(c.halfWidth, HalfSize(*pBox, 19).x, kNear);
    EXPECT_NEAR(c.halfHeight, HalfSize(*pBox, 19).y, kNear);
    // The overlay's frame is the texture's corner texel.
    const XCoord2f at = pBox->GetSprites()->GetFont()->GetCharCoords()[19];
    EXPECT_EQ(0.0f, at.x);
    EXPECT_EQ(1.0f, at.y);
  }
}

TEST_F(MenuBoxTest, OverlayFollowsAMoveOfTheGraphicItHangsOn) {
  ZymPtr<IXResourceInstance> pParent = NullGraphic();
  ASSERT_TRUE(pParent);
  // The parent is put in place before the box hangs on it, so a single update is enough here: the
  // box itself does not have to move first.
  pParent->SetPosition(MenuBox::c_vOverlayPosition, false);
  ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_Window);
  ASSERT_TRUE(pBox);
  pBox->AttachToGraphic(pParent.Get());
  EXPECT_EQ(pParent.Get(), pBox->GetSprites()->GetParent());
  pBox->SetSize(300, 300);
  pBox->SetVisibility(true);
  pBox->LogicUpdate(0);
  EXPECT_TRUE(pBox->IsOverlayShown());
  // Nothing of the box changes, only the parent's place.
  pParent->SetPosition(XVector3{0, 0, 0}, false);
  // No setter of the box was called, so the update has to compare the set's world position itself
  // and not rely on dirty bits. With the parent at the origin the square begins at 235, past the
  // inner edge at 142.
  pBox->LogicUpdate(0);
  EXPECT_FALSE(pBox->IsOverlayShown());
  EXPECT_FALSE(Shown(*pBox, 19));
  // The box's own graphics: a child moves with it and can be taken off.
  ZymPtr<IXResourceInstance> pChild = NullGraphic();
  pBox->AttachChild(pChild.Get());
  EXPECT_EQ(pBox->pResource(), pChild->GetParent());
  // The parent is not a child of the box, so asking to remove it must be logged and must not
  // disturb the real child.
  std::string log = vistest::Logged([&] { pBox->RemoveChild(pParent.Get()); });
  EXPECT_NE(std::string::npos, log.find("not attached")) << log;
  pBox->RemoveChild(pChild.Get());
  EXPECT_EQ(nullptr, pChild->GetParent());
}

// At time 0 the cosine is 1 and the pulse is at its widest: 1 + 4 / 200 = 1.02 across and 1.03 up
// for a height of 100. The scroll bar gets the same calls but lacks the pulse style, so its scale
// stays at 1.
TEST_F(MenuBoxTest, HighlightBreathesExceptOnAScrollBar) {
  ZymPtr<MenuBox> pItem = Box(MenuBox::kBoxType_MenuItem);
  ZymPtr<MenuBox> pBar = Box(MenuBox::kBoxType_ScrollBar);
  ASSERT_TRUE(pItem && pBar);
  EXPECT_EQ(MenuBox::kStylePulse, pItem->GetStyle());
  EXPECT_EQ(0u, pBar->GetStyle());
  for (MenuBox* p : {pItem.Get(), pBar.Get()}) {
    p->SetSize(200, 100);
    p->SetVisibility(true);
    p->SetHighlight(true);
    p->GraphicUpdate(0);
    p->LogicUpdate(0);
  }
  // The pulse bit stays raised after the update, which is what keeps a highlighted box moving with
  // no setter called.
  EXPECT_EQ(MenuBox::kDirtyPulse, pItem->GetDirty());
  EXPECT_NEAR(1.02f, pItem->GetSprites()->GetScale().x, 1e-6f);
  EXPECT_NEAR(1.03f, pItem->GetSprites()->GetScale().y, 1e-6f);
  EXPECT_EQ(0u, pBar->GetDirty());
  EXPECT_EQ(1.0f, pBar->GetSprites()->GetScale().x);
  EXPECT_EQ(1.0f, pBar->GetSprites()->GetScale().y);
  // The scale follows the cosine of the time, between 1 and 1 + 4 / width.
  float lowest = 2.0f;
  for (uint32_t t = 0; t < 2000; t += 37) {
    pItem->GraphicUpdate(t);
    pItem->LogicUpdate(t);
    const XVector3 scale = pItem->GetSprites()->GetScale();
    EXPECT_NEAR(1.0f + std::fabs(0.02f * std::cos(t / 275.0f)), scale.x, 1e-5f) << t;
    EXPECT_LE(scale.y, 1.03f + 1e-6f);
    EXPECT_EQ(0.0f, scale.z);
    lowest = std::min(lowest, scale.x);
  }
  // The cosine crosses zero near 432 and 1296 ms, and the 37 ms steps include 1295, so the lowest
  // scale seen must come very close to 1. A pulse that never came back to rest would fail here.
  EXPECT_LT(lowest, 1.001f);
  // Clearing the highlight stops the pulse and restores the scale.
  pItem->SetHighlight(false);
  // One update is enough to restore the scale, whatever point the pulse had reached.
  pItem->LogicUpdate(3000);
  EXPECT_EQ(0u, pItem->GetDirty());
  EXPECT_EQ(1.0f, pItem->GetSprites()->GetScale().x);
  EXPECT_EQ(1.0f, pItem->GetSprites()->GetScale().y);
}

// The sprite set keeps its old scene and place until the update, so a caller that reads them
// straight after a setter gets the old values.
TEST_F(MenuBoxTest, SceneAndPositionApplyAtTheNextUpdate) {
  ZymPtr<MenuBox> pBox = Box(MenuBox::kBoxType_Window);
  ASSERT_TRUE(pBox);
  EXPECT_EQ(22, pBox->GetSprites()->GetSceneIndex());
  pBox->SetScene(30);
  pBox->SetPosition({12, -7, 0});
  EXPECT_EQ(22, pBox->GetSprites()->GetSceneIndex());
  EXPECT_EQ(0.0f, pBox->GetSprites()->GetPosition().x);
  pBox->LogicUpdate(0);
  EXPECT_EQ(30, pBox->GetSprites()->GetSceneIndex());
  EXPECT_EQ(12.0f, pBox->GetSprites()->GetPosition().x);
  EXPECT_EQ(-7.0f, pBox->GetSprites()->GetPosition().y);
}

// A box placed in its scene before it is made (as a window box does) keeps
// its place in that scene at its first update: what was made after it in
// the scene (the rows of a list box) is still drawn over its panel. A move
// to another scene puts it last there.
TEST_F(MenuBoxTest, TheFirstUpdateKeepsTheBoxsPlaceInItsOwnScene) {
  // The index of the instance's root among its scene's children, or -1 if it is not there. A
  // higher index is drawn later and so lies on top.
  const auto place = [this](IXResourceInstance* pInstance) {
    XGroup* pRoot = static_cast<XGraphBasedInstance*>(pInstance)->GetRoot();
    ZymMF<XNode*>& children = m_pGrm->GetSceneNode(pInstance->GetSceneIndex())->GetChildren();
    for (uint32_t i = 0; i < children.GetCount(); ++i)
      if (children[i] == pRoot) return (int)i;
    return -1;
  };
  ZymPtr<MenuBox> pBox = MenuBox::Create(MenuBox::kBoxType_Window);
  ASSERT_TRUE(pBox);
  // Set before Initialize, so the sprite set is created in scene 30 at once and the first update
  // has no move to make.
  pBox->SetScene(30);
  pBox->Initialize();
  ASSERT_TRUE(pBox->GetSprites());
  ASSERT_EQ(30, pBox->GetSprites()->GetSceneIndex());
  ZymPtr<IXResourceInstance> pRow;
  ASSERT_EQ(ZYM_OK, GRM::CreateInstance("Null", pRow, 30, false));
  const int box = place(pBox->GetSprites());
  // Rules out -1, which would pass the comparison below without the box being in the scene.
  ASSERT_GE(box, 0);
  ASSERT_LT(box, place(pRow.Get()));
  pBox->LogicUpdate(0);
  EXPECT_EQ(30, pBox->GetSprites()->GetSceneIndex());
  // Taking the box out and adding it to the same scene again would put it last, over the row, so
  // the index must be exactly the one from before.
  EXPECT_EQ(box, place(pBox->GetSprites()));
  EXPECT_LT(place(pBox->GetSprites()), place(pRow.Get()));

  ZymPtr<IXResourceInstance> pOther;
  ASSERT_EQ(ZYM_OK, GRM::CreateInstance("Null", pOther, 31, false));
  pBox->SetScene(31);
  pBox->LogicUpdate(16);
  EXPECT_EQ(31, pBox->GetSprites()->GetSceneIndex());
  // A real change of scene adds the box behind what is already there, so it comes after the
  // instance made in scene 31 earlier.
  EXPECT_GT(place(pBox->GetSprites()), place(pOther.Get()));
}

// A type past the last one is logged and replaced by the window type when the box is created,
// before it can pick any frames. Initialize must then work as for any window box.
TEST_F(MenuBoxTest, AnUnknownTypeBecomesAWindowBox) {
  ZymPtr<MenuBox> pBox;
  std::string log =
      vistest::Logged([&] { pBox = MenuBox::Create((MenuBox::BoxTypeEnum)(MenuBox::kBoxType_Last + 1)); });
  ASSERT_TRUE(pBox);
  EXPECT_EQ(MenuBox::kBoxType_Window, pBox->GetBoxType());
  EXPECT_NE(std::string::npos, log.find("does not exist")) << log;
  pBox->Initialize();
  EXPECT_TRUE(pBox->GetSprites());
}

// Without its sprite set a box only records what it is told.
class MenuBoxWithoutSheetTest : public vistest::VisualsFixture {};

// No bundle is loaded, so Initialize finds no "FE_menus", logs its name and leaves the box without
// sprites. Every call after that has to cope with the missing set.
TEST_F(MenuBoxWithoutSheetTest, RecordsValuesAndDrawsNothing) {
  ZymPtr<MenuBox> pBox = MenuBox::Create(MenuBox::kBoxType_MenuItem);
  ASSERT_TRUE(pBox);
  std::string log = vistest::Logged([&] { pBox->Initialize(); });
  EXPECT_NE(std::string::npos, log.find("FE_menus")) << log;
  EXPECT_EQ(nullptr, pBox->GetSprites());
  EXPECT_EQ(nullptr, pBox->pResource());
  pBox->SetSize(120, 40);
  pBox->SetVisibility(true);
  pBox->SetHighlight(true);
  pBox->DisplayDarkBackground(true);
  pBox->AttachChild(nullptr);
  EXPECT_EQ(16, pBox->LogicUpdate(0));
  EXPECT_EQ(120.0f, pBox->GetWidth());
  EXPECT_TRUE(pBox->IsHighlighted());
  // The bits stay raised because the update had no sprites to apply them to. The dark background
  // adds none, as it never uses a bit.
  EXPECT_EQ(MenuBox::kDirtyLayout | MenuBox::kDirtyOverlay | MenuBox::kDirtyVisibility, pBox->GetDirty());
}

}  // namespace
