// The theme's decoration pieces: the rectangles read from the game's own
// theme file by the parser's first-prefix rule (names that begin alike fill
// their own entries, the repeated list names fill only their first
// entries), the sprite sets of the current skin with their hidden sprites
// and their frames in texture coordinates, and what a missing skin or an
// absurd element count gives.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "TestDataPaths.h"
#include "XS/XTexFont.h"
#include "core/ParserMan.h"
#include "frontend/FrontendMan.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "widgets/MenusService.h"
#include "widgets/UIDecorHelper.h"

namespace decorhelper {

// Reads the whole file in binary mode, so no line ending is changed and the byte count passed to
// the parser is the file's own. A file that cannot be opened gives an empty string, which SetUp
// reports with the path.
std::string ReadPacked() {
  std::ifstream in(ZYM_PACKED_TEXT_FILE, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes left, top, width, height, while Rect's own braces start with top and then left, so the
// first two numbers trade places between the two. The comparison is exact.
bool Same(const Rect& r, float x, float y, float w, float h) {
  return r.left == x && r.top == y && r.width == w && r.height == h;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + ")";
}

// Puts every table back to zero and unread.
void Forget() {
  // The tables are static and outlive a test. Each current table shares its entry count with its
  // old counterpart, which is why they are cleared in pairs.
  for (Rect* pTable : {UIDecorHelper::c_FrameTweaks, UIDecorHelper::c_OldFrameTweaks})
    for (uint32_t i = 0; i < UIDecorHelper::kNumFrameTweaks; ++i) pTable[i] = Rect{};
  for (Rect* pTable : {UIDecorHelper::c_ListTweaks, UIDecorHelper::c_OldListTweaks})
    for (uint32_t i = 0; i < UIDecorHelper::kNumListTweaks; ++i) pTable[i] = Rect{};
  for (Rect* pTable : {UIDecorHelper::c_ScrollBarTweaks, UIDecorHelper::c_OldScrollBarTweaks})
    for (uint32_t i = 0; i < UIDecorHelper::kNumScrollBarTweaks; ++i) pTable[i] = Rect{};
  for (Rect* pTable : {UIDecorHelper::c_WizardTweaks, UIDecorHelper::c_OldWizardTweaks})
    for (uint32_t i = 0; i < UIDecorHelper::kNumWizardTweaks; ++i) pTable[i] = Rect{};
  for (Rect& r : UIDecorHelper::c_HighlightTweaks) r = Rect{};
  // While this flag is set LoadTweaks leaves the tables alone, so clearing them without it would
  // leave them at zero for the tests that follow.
  UIDecorHelper::c_bTweaksLoaded = false;
}

// Fixture that starts and ends each test with unread tables and holds a parser loaded with the
// packed theme text. LoadSkin is separate because only the tests that create sprite sets by skin
// need a sheet.
class UIDecorHelperTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    Forget();
    // Creating the parser also makes it the shared instance that LoadTweaks looks up, so a test
    // can take it away by releasing this pointer.
    m_pParser = ZymCreate<ParserMan>();
    const std::string packed = ReadPacked();
    ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  }
  void TearDown() override {
    // Clears the static tables so that no theme values reach a later test, then releases the
    // parser before the base fixture goes.
    Forget();
    m_pParser = nullptr;
    itemtest::ItemFixture::TearDown();
  }
  void LoadSkin(const char* pName) {
    // The bundle, its entry and the sheet all carry the skin's name. The size of 256 by 512 is
    // what the texture coordinates are divided by in the tests below.
    ZymPtr<XSpriteSetDescriptor> pSheet = itemtest::Sheet(pName, 256, 512);
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, pSheet.Get()}});
  }

  ZymPtr<ParserMan> m_pParser;
};

TEST_F(UIDecorHelperTest, TheThemeServiceReadsThePiecesAndNamesThatBeginAlikeFillTheirOwnEntries) {
  MenusService::Instance().LoadMenuTweaks();
  ASSERT_TRUE(UIDecorHelper::c_bTweaksLoaded);
  struct Case {
    const Rect* pTable;
    uint32_t count;
    const char* const* pNames;
    // Entries the file leaves zero because an earlier entry has their name.
    uint32_t firstUnfilled;
  };
  // The last number is the first entry expected to stay zero. It is 15 for the two list tables,
  // whose later names repeat earlier ones, and 99 for tables where every entry is to be filled.
  const Case cases[] = {
      {UIDecorHelper::c_FrameTweaks, UIDecorHelper::kNumFrameTweaks, UIDecorHelper::kFrameTweakNames, 99},
      {UIDecorHelper::c_OldFrameTweaks, UIDecorHelper::kNumFrameTweaks, UIDecorHelper::kOldFrameTweakNames, 99},
      {UIDecorHelper::c_ListTweaks, UIDecorHelper::kNumListTweaks, UIDecorHelper::kListTweakNames, 15},
      {UIDecorHelper::c_OldListTweaks, UIDecorHelper::kNumListTweaks, UIDecorHelper::kOldListTweakNames, 15},
      {UIDecorHelper::c_ScrollBarTweaks, UIDecorHelper::kNumScrollBarTweaks, UIDecorHelper::kScrollBarTweakNames, 99},
      {UIDecorHelper::c_OldScrollBarTweaks, UIDecorHelper::kNumScrollBarTweaks, UIDecorHelper::kOldScrollBarTweakNames,
       99},
      {UIDecorHelper::c_WizardTweaks, UIDecorHelper::kNumWizardTweaks, UIDecorHelper::kWizardTweakNames, 99},
      {UIDecorHelper::c_OldWizardTweaks, UIDecorHelper::kNumWizardTweaks, UIDecorHelper::kOldWizardTweakNames, 99},
      {UIDecorHelper::c_HighlightTweaks, UIDecorHelper::kNumHighlightTweaks, UIDecorHelper::kHighlightTweakNames, 99},
  };
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < c.count; ++i) {
      SCOPED_TRACE(c.pNames[i]);
      const Rect& r = c.pTable[i];
      // An entry with a repeated name must stay entirely zero. For the others only a positive
      // width and height are required, since a left or top of zero is a valid place on the sheet.
      if (i >= c.firstUnfilled) {
        EXPECT_TRUE(Same(r, 0, 0, 0, 0)) << Show(r);
      } else {
        EXPECT_GT(r.width, 0.0f);
        EXPECT_GT(r.height, 0.0f);
      }
    }
  }
  // The theme file's own values: a name that is the start of an earlier
  // one ("WindowBoxTop" of "WindowBoxTopLeft") fills its own entry.
  EXPECT_TRUE(Same(UIDecorHelper::c_FrameTweaks[0], 0, 0, 16, 16)) << Show(UIDecorHelper::c_FrameTweaks[0]);
  EXPECT_TRUE(Same(UIDecorHelper::c_FrameTweaks[4], 16, 0, 32, 16)) << Show(UIDecorHelper::c_FrameTweaks[4]);
  EXPECT_TRUE(Same(UIDecorHelper::c_FrameTweaks[1], 48, 0, 16, 16)) << Show(UIDecorHelper::c_FrameTweaks[1]);
  EXPECT_TRUE(Same(UIDecorHelper::c_ListTweaks[6], 0, 8, 8, 48)) << Show(UIDecorHelper::c_ListTweaks[6]);
  EXPECT_FLOAT_EQ(24.0f, UIDecorHelper::GetFrameTitleHeight());
  EXPECT_EQ("(16, 16)", itemtest::V(UIDecorHelper::GetFrameTopLeftDimension()));

  // Read once per run: a second load leaves changed values alone.
  UIDecorHelper::c_FrameTweaks[0] = Rect{1, 2, 3, 4};
  UIDecorHelper::LoadTweaks();
  EXPECT_TRUE(Same(UIDecorHelper::c_FrameTweaks[0], 2, 1, 3, 4)) << Show(UIDecorHelper::c_FrameTweaks[0]);
}

TEST_F(UIDecorHelperTest, WithoutAParserNothingIsReadAndTheNextCallTriesAgain) {
  // This drops the fixture's reference, and the assertion below confirms that no shared parser is
  // left before the load is tried.
  m_pParser = nullptr;
  ASSERT_EQ(nullptr, ParserMan::c_pTheInstance);
  UIDecorHelper::LoadTweaks();
  // The flag must stay false after a load without a parser; were it set, the tables would stay at
  // zero even once a parser existed.
  EXPECT_FALSE(UIDecorHelper::c_bTweaksLoaded);
  EXPECT_TRUE(Same(UIDecorHelper::c_FrameTweaks[0], 0, 0, 0, 0));
}

TEST_F(UIDecorHelperTest, AFrameTakesItsRectangleInTextureCoordinates) {
  ZymPtr<XSpriteSetInstance> pSet = SheetInstance("Pieces", 256, 512);
  ASSERT_TRUE(pSet);
  // Each Rect lists top, left, width, height. The second covers the whole sheet and the third has
  // a size that divides into small exact fractions.
  const Rect rects[3] = {Rect{128.0f, 64.0f, 32.0f, 16.0f}, Rect{0.0f, 0.0f, 256.0f, 512.0f},
                         Rect{256.0f, 8.0f, 4.0f, 2.0f}};
  // Asks for five sprites but three frames, so the two counts checked below cannot be mixed up.
  UIDecorHelper::InitializeSpriteSet(pSet.Get(), 5, rects, 0, 2, 3, XVector2f{256.0f, 512.0f});
  ASSERT_EQ(5u, pSet->GetNumSprites());
  XTexFont* pFont = pSet->GetFont();
  ASSERT_EQ(3u, pFont->GetCharCoords().GetCount());
  const XCoord2f* pAt = pSet->EditFramePositions();
  const XVector2f* pSize = pSet->EditFrameSizes();
  struct Expect {
    XVector2f at, size;
  };
  // Left and width are divided by 256, top and height by 512. For the first rectangle that is 64 /
  // 256 and 128 / 512, both 0.25, then 32 / 256 = 0.125 and 16 / 512 = 0.03125.
  const Expect expected[3] = {
      {{0.25f, 0.25f}, {0.125f, 0.03125f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}}, {{0.03125f, 0.5f}, {0.015625f, 0.00390625f}}};
  for (uint32_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(itemtest::V(expected[j].at), itemtest::V(pAt[j]));
    EXPECT_EQ(itemtest::V(expected[j].size), itemtest::V(pSize[j]));
  }
  // Frames past the frame count are left out rather than written.
  UIDecorHelper::InitializeSpriteSet(pSet.Get(), 2, rects, 0, 2, 1, XVector2f{256.0f, 512.0f});
  EXPECT_EQ(1u, pFont->GetCharCoords().GetCount());
  // The positions are fetched again, because pAt was taken before the set was initialised a second
  // time.
  EXPECT_EQ(itemtest::V(expected[0].at), itemtest::V(pSet->EditFramePositions()[0]));
}

TEST_F(UIDecorHelperTest, SpriteSetsOfTheSkinHaveTheirPiecesPerElementAllHidden) {
  LoadSkin("FEgfx");
  struct Case {
    const char* pWhat;
    ZymPtr<XSpriteSetInstance> (*pMake)(unsigned char, unsigned int);
    unsigned int count;
    uint32_t sprites, frames;
    const Rect* pTable;
  };
  // Sprites are the pieces times the elements: 2 * 18 = 36 for the list, 1 * 13 for the frame and
  // 3 * 10 = 30 for the wizard. Frames are counted once per piece, however many elements are asked
  // for.
  const Case cases[] = {
      {"list", &UIDecorHelper::CreateListSpriteset, 2, 36, 18, UIDecorHelper::c_ListTweaks},
      {"frame", &UIDecorHelper::CreateFrameSpriteset, 1, 13, 13, UIDecorHelper::c_FrameTweaks},
      {"wizard", &UIDecorHelper::CreateWizardSpriteset, 3, 30, 10, UIDecorHelper::c_WizardTweaks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    ZymPtr<XSpriteSetInstance> pSet = c.pMake(23, c.count);
    ASSERT_TRUE(pSet);
    // Nothing in this test loads the theme itself, so the first creator has to do it; the later
    // cases find it already read.
    EXPECT_TRUE(UIDecorHelper::c_bTweaksLoaded) << "the first set reads the theme";
    ASSERT_EQ(c.sprites, pSet->GetNumSprites());
    ASSERT_EQ(c.frames, pSet->GetFont()->GetCharCoords().GetCount());
    const uint8_t* pVisible = pSet->EditSpriteVisibilities();
    const uint8_t* pFrame = pSet->EditSpriteFrames();
    for (uint32_t i = 0; i < c.sprites; ++i) {
      EXPECT_EQ(0, pVisible[i]) << i;
      // The frame number is the sprite's index as a byte. The largest set here has 36 sprites, so
      // the cast loses nothing.
      EXPECT_EQ(uint8_t(i), pFrame[i]) << i;
    }
    const XCoord2f* pAt = pSet->EditFramePositions();
    const XVector2f* pSize = pSet->EditFrameSizes();
    for (uint32_t j = 0; j < c.frames; ++j) {
      // The tables are read only now, after the set was made, because they were still zero when
      // the cases were listed.
      EXPECT_EQ(itemtest::V(XVector2f{c.pTable[j].left / 256.0f, c.pTable[j].top / 512.0f}), itemtest::V(pAt[j])) << j;
      EXPECT_EQ(itemtest::V(XVector2f{c.pTable[j].width / 256.0f, c.pTable[j].height / 512.0f}), itemtest::V(pSize[j]))
          << j;
    }
  }
}

TEST_F(UIDecorHelperTest, AMissingSkinOrAnAbsurdCountGivesNoSet) {
  LoadSkin("FEgfx");
  // The skin name is static, so it is saved here and put back before the second half. The checks
  // in between use EXPECT, which goes on after a failure, so the name is restored even then.
  const XString skin = FrontendMan::m_sSkin;
  FrontendMan::m_sSkin = "FEgfx_nowhere";
  std::string log = vistest::Logged([] { EXPECT_FALSE(UIDecorHelper::CreateFrameSpriteset(23, 1)); });
  EXPECT_NE(std::string::npos, log.find("FEgfx_nowhere")) << log;
  FrontendMan::m_sSkin = skin;
  // The skin is valid again, so only the count can cause the refusal: 0x10000000 elements of 18
  // pieces make 4831838208 sprites, more than 32 bits can hold.
  log = vistest::Logged([] { EXPECT_FALSE(UIDecorHelper::CreateListSpriteset(23, 0x10000000u)); });
  EXPECT_NE(std::string::npos, log.find("refused")) << log;
  // One element with the same skin works, which shows that the refusal came from the count and
  // left nothing behind that blocks later sets.
  EXPECT_TRUE(UIDecorHelper::CreateListSpriteset(23, 1));
}

}  // namespace decorhelper
