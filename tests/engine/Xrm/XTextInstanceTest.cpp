// Text resources, the instance: the graph it builds, one-line layout with
// every justification and with shadows (expected positions worked out by
// hand from the test font's cell sizes), colours across relayouts, widths,
// glyphs a font cannot show, the UTF-8 accepted and refused (checked against
// the C library's converter), the per-character animation's failure paths
// and the pool.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include <vector>

#include "GrmTestFixture.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XFieldDescriptor.h"
#include "XS/XGraphSet.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "XTextTestSupport.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XNullDescriptor.h"

namespace {

using GrmTest::Logged;
using namespace TextTest;

const ZymConfigVar kTextInstanceSettings[] = {
    {"GRM.MaxText", "3"}, {"GRM.MaxNulls", "2"}, {"GRM.MaxMeshes", "2"}, {nullptr, nullptr}};

class TextInstanceTest : public GrmTest::ManagerFixture {
 protected:
  void SetUp() override {
    GrmTest::ManagerFixture::SetUp();
    m_nTexts = XTextDescriptor::c_class.GetLiveCount();
    m_pManager = MakeInitialised(kTextInstanceSettings);
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    XString* pScenes = pTables->GetSceneNames().Edit(2);
    pScenes[0] = "kSceneWorld";
    pScenes[1] = "kSceneHud";
    XString* pBundles = pTables->GetBundleNames().Edit(3);
    pBundles[0] = "bundles:/Fonts.bdl";
    pBundles[1] = "bundles:/Nulls.bdl";
    pBundles[2] = "bundles:/Anims.bdl";
    std::string tables = XrmTest::BundleBytes({{GUID_BundleStringTables, pTables.Get(), "Strings"}});
    ASSERT_EQ(ZYM_OK, m_pManager->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                                   (uint32_t)tables.size()));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneWorld", 12));
    ASSERT_EQ(ZYM_OK, m_pManager->RegisterScene("kSceneHud", 18));
    // Loaded without PostLoad, so the cells keep their sizes.
    m_pText = Descriptor("Font", 0);
    ASSERT_EQ(ZYM_OK, m_pText->Load());
  }
  void TearDown() override {
    m_held.clear();
    m_pText = nullptr;
    GrmTest::ManagerFixture::TearDown();
    EXPECT_EQ(m_nTexts, XTextDescriptor::c_class.GetLiveCount());
  }
  XTextInstance* Create(XTextDescriptor* pDescriptor = nullptr) {
    m_held.emplace_back();
    XTextDescriptor* p = pDescriptor ? pDescriptor : m_pText.Get();
    EXPECT_EQ(ZYM_OK, p->CreateInstance(m_held.back(), 255, false));
    return static_cast<XTextInstance*>(m_held.back().Get());
  }

  XGraphicalResourceManager* m_pManager = nullptr;
  ZymPtr<XTextDescriptor> m_pText;
  std::vector<ZymPtr<IXResourceInstance>> m_held;
  uint16_t m_nTexts = 0;
};

// What one sprite should hold.
struct Sprite {
  float x, y, halfWidth;
  uint16_t frame;
};

void ExpectSprites(XTextInstance* p, const std::vector<Sprite>& expected, const char* what) {
  XMultiPageSpriteSet* pSet = p->GetSpriteSet();
  ASSERT_EQ(expected.size(), pSet->GetFrameNumber().GetCount()) << what;
  ASSERT_EQ(expected.size(), pSet->GetPosition().GetCount()) << what;
  ASSERT_EQ(expected.size(), pSet->GetSize().GetCount()) << what;
  EXPECT_EQ(0u, pSet->GetEnable().GetCount()) << what;
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_FLOAT_EQ(expected[k].x, pSet->GetPosition()[(uint32_t)k].x) << what << " sprite " << k;
    EXPECT_FLOAT_EQ(expected[k].y, pSet->GetPosition()[(uint32_t)k].y) << what << " sprite " << k;
    EXPECT_EQ(0.0f, pSet->GetPosition()[(uint32_t)k].z) << what << " sprite " << k;
    EXPECT_FLOAT_EQ(expected[k].halfWidth, pSet->GetSize()[(uint32_t)k].x) << what << " sprite " << k;
    EXPECT_EQ(0.5f, pSet->GetSize()[(uint32_t)k].y) << what << " sprite " << k;
    EXPECT_EQ(expected[k].frame, pSet->GetFrameNumber()[(uint32_t)k]) << what << " sprite " << k;
  }
}

TEST_F(TextInstanceTest, CreateBuildsTheGraphAndThePoolRunsOut) {
  m_pText->SetFlags(0x0600);
  XTextInstance* a = Create();
  m_pText->SetFlags(0);
  XTextInstance* b = Create();
  EXPECT_EQ(kResourceDescriptorType_Text, a->GetResourceType());
  EXPECT_STREQ("XTextInstance", a->GetResourceTypeName());
  EXPECT_EQ(3, a->GetSectionID());
  EXPECT_EQ(18, a->GetSceneIndex());
  EXPECT_EQ(2, m_pText->GetInstanceCount());
  EXPECT_EQ(kTextJustification_Centre, a->GetJustification());
  EXPECT_TRUE(a->GetShadowing());
  EXPECT_FALSE(b->GetShadowing());
  EXPECT_EQ(1, a->GetSpriteSet()->GetRenderHints());
  EXPECT_EQ(0, b->GetSpriteSet()->GetRenderHints());
  EXPECT_EQ(0u, a->GetTextLength());
  EXPECT_STREQ("", a->GetAnimResource());

  // Root group with a transform core, holding a clone of the shape that
  // draws the instance's own set with the resource's font.
  ASSERT_EQ(1u, a->GetRoot()->GetChildren().GetCount());
  EXPECT_EQ(a->GetShape(), a->GetRoot()->GetChildren()[0]);
  EXPECT_NE(m_pText->GetTextShape(), a->GetShape());
  EXPECT_EQ(m_pText->GetTextFont(), a->GetFont());
  EXPECT_EQ(a->GetFont(), a->GetShape()->GetShader());
  EXPECT_EQ(a->GetSpriteSet(), a->GetShape()->GetGeometry());
  EXPECT_NE(a->GetSpriteSet(), b->GetSpriteSet());
  XTransform* pTransform = static_cast<XTransform*>(a->GetRoot()->GetCore());
  ASSERT_TRUE(pTransform->GetClass()->IsA(XTransform_GetRegistrationClass()));
  EXPECT_EQ(1.0f, pTransform->GetScale().x);
  EXPECT_TRUE(pTransform->IsChanged());
  XInteriorNode* pScene = m_pManager->GetSceneNode(18);
  EXPECT_EQ(2u, pScene->GetChildren().GetCount());
  EXPECT_EQ(a->GetRoot(), pScene->GetChildren()[0]);

  Create();
  // Usage per resource: the three live instances count for theirs; a
  // resource beyond the counters is not counted.
  std::vector<uint32_t> counters(0x10000, 0);
  XTextDescriptor::UpdateUsageArray(counters.data(), (uint32_t)counters.size());
  EXPECT_EQ(3u, counters[a->GetResourceIndex()]);
  std::vector<uint32_t> few(a->GetResourceIndex(), 0);
  XTextDescriptor::UpdateUsageArray(few.data(), (uint32_t)few.size());
  for (uint32_t c : few) EXPECT_EQ(0u, c);

  ZymPtr<IXResourceInstance> pExtra;
  ZRESULT r = ZYM_OK;
  std::string log = Logged([&] { r = m_pText->CreateInstance(pExtra, 255, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, pExtra.Get());
  EXPECT_NE(std::string::npos, log.find("Out of text instances - all 3 instances have been used!\r\n")) << log;

  unsigned active = XTextInstance::g_uActiveInstanceCount;
  m_held.clear();
  EXPECT_EQ(active - 3, XTextInstance::g_uActiveInstanceCount);
  EXPECT_EQ(0, m_pText->GetInstanceCount());
  EXPECT_EQ(0, XTextDescriptor::GetNumAllocatedInstances());
  EXPECT_EQ(0u, pScene->GetChildren().GetCount());
  EXPECT_EQ(nullptr, a->GetSpriteSet());

  // A descriptor whose shape draws with no multi-page font makes none.
  ZymPtr<XTextDescriptor> pBad = Descriptor("Bad", 0);
  pBad->GetTextShape()->SetShader(ZymCreate<XTexFont>());
  ASSERT_EQ(ZYM_OK, pBad->Load());
  log = Logged([&] { r = pBad->CreateInstance(pExtra, 255, false); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, pExtra.Get());
  EXPECT_EQ(0, XTextDescriptor::GetNumAllocatedInstances());
}

TEST_F(TextInstanceTest, OneLineLayoutForEveryJustification) {
  // "AB": 'A' is 1/8 wide and 1/8 tall, so the unit H = 2/8 and A's half
  // width is (1/8) / (2/8) = 0.5; 'B' (1/16 wide) 0.25. Centres 0.5 and
  // 0.5 + 0.5 + 0.25 = 1.25; the line ends at 1.5.
  XTextInstance* p = Create();
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  struct Case {
    uint32_t justification;
    float x0, x1, y;
  };
  const Case cases[] = {
      {0, -0.25f, 0.5f, 0.0f},    // centred: shift -0.75
      {4, 0.5f, 1.25f, 0.0f},     // starts at 0
      {8, -1.0f, -0.25f, 0.0f},   // ends at 0: shift -1.5
      {12, 0.5f, 1.25f, 0.0f},    // both bits: no shift
      {1, -0.25f, 0.5f, -0.5f},   // top edge at 0
      {2, -0.25f, 0.5f, 0.5f},    // bottom edge at 0
      {3, -0.25f, 0.5f, 0.0f},    // both bits: centred
      {9, -1.0f, -0.25f, -0.5f},  // ends at 0, top edge at 0
      {6, 0.5f, 1.25f, 0.5f},     // starts at 0, bottom edge at 0
  };
  for (const Case& c : cases) {
    p->SetJustification((TextJustificationEnum)c.justification);
    EXPECT_EQ(c.justification, (uint32_t)p->GetJustification());
    std::string what = "justification " + std::to_string(c.justification);
    ExpectSprites(p, {{c.x0, c.y, 0.5f, 0x0001}, {c.x1, c.y, 0.25f, 0x0002}}, what.c_str());
    ASSERT_EQ(2u, p->GetBasePositions().size());
    EXPECT_FLOAT_EQ(c.x0, p->GetBasePositions()[0].x) << what;
    EXPECT_FLOAT_EQ(c.x1, p->GetBasePositions()[1].x) << what;
    EXPECT_FLOAT_EQ(c.y, p->GetBasePositions()[1].y) << what;
    EXPECT_FLOAT_EQ(0.25f, p->GetBaseSizes()[1].x) << what;
    EXPECT_EQ(0.5f, p->GetBaseSizes()[1].y) << what;
  }

  // Glyphs of another page and height: "AW" - W is 1/4 by 1/4, its half
  // width (1/4) / (2/8) = 1 against A's unit. Centres 0.5 and 2.0.
  p->SetJustification(kTextJustification_Left);
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AW"));
  ExpectSprites(p, {{0.5f, 0.0f, 0.5f, 0x0001}, {2.0f, 0.0f, 1.0f, 0x0100}}, "AW");
  // "WA": the unit is now W's height, 2/4: W 0.5, A 0.25.
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("WA"));
  ExpectSprites(p, {{0.5f, 0.0f, 0.5f, 0x0100}, {1.25f, 0.0f, 0.25f, 0x0001}}, "WA");

  // A newline is a character like any other, on the same line: its glyph
  // is AsciiMap entry 10 (1/32 wide: half width 0.125).
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("A\nB"));
  ExpectSprites(p, {{0.5f, 0.0f, 0.5f, 0x0001}, {1.125f, 0.0f, 0.125f, 0x0003}, {1.5f, 0.0f, 0.25f, 0x0002}},
                "newline");
  EXPECT_EQ(3u, p->GetTextLength());
  EXPECT_EQ(0u, p->GetSpriteSet()->GetFirstGradientCharacter());
}

TEST_F(TextInstanceTest, ShadowsComeFirstOffsetByTheDescriptorsShadow) {
  XTextInstance* p = Create();
  p->SetJustification(kTextJustification_Left);
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  p->SetShadowing(true);
  const float dx = 0.1f, dy = -0.1f;
  ExpectSprites(p,
                {{0.5f + dx, dy, 0.5f, 0x0001},
                 {1.25f + dx, dy, 0.25f, 0x0002},
                 {0.5f, 0.0f, 0.5f, 0x0001},
                 {1.25f, 0.0f, 0.25f, 0x0002}},
                "shadowed");
  XMultiPageSpriteSet* pSet = p->GetSpriteSet();
  ASSERT_EQ(4u, pSet->GetColor().GetCount());
  EXPECT_TRUE((XColor4ub{0, 0, 0, 255} == pSet->GetColor()[0]));
  EXPECT_TRUE((XColor4ub{0, 0, 0, 255} == pSet->GetColor()[1]));
  EXPECT_TRUE((XColor4ub{255, 255, 255, 255} == pSet->GetColor()[2]));
  EXPECT_TRUE((XColor4ub{255, 255, 255, 255} == pSet->GetColor()[3]));
  EXPECT_EQ(2u, pSet->GetFirstGradientCharacter());
  // Base positions are the characters', not the shadows'.
  EXPECT_FLOAT_EQ(0.5f, p->GetBasePositions()[0].x);
  EXPECT_EQ(0.0f, p->GetBasePositions()[0].y);

  // Centred and right-justified shadows move with their characters.
  p->SetJustification(kTextJustification_Right);
  ExpectSprites(p,
                {{-1.0f + dx, dy, 0.5f, 0x0001},
                 {-0.25f + dx, dy, 0.25f, 0x0002},
                 {-1.0f, 0.0f, 0.5f, 0x0001},
                 {-0.25f, 0.0f, 0.25f, 0x0002}},
                "shadowed, right");

  // Another shadow offset and colours from the descriptor.
  m_pText->SetShadowOffset(0.25f, 0.125f);
  m_pText->SetBackgroundColour({10, 20, 30, 40});
  m_pText->SetForegroundColour({50, 60, 70, 80});
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("B"));
  ExpectSprites(p, {{-0.25f + 0.25f, 0.125f, 0.25f, 0x0002}, {-0.25f, 0.0f, 0.25f, 0x0002}}, "shadowed B");
  EXPECT_TRUE((XColor4ub{10, 20, 30, 40} == pSet->GetColor()[0]));
  EXPECT_TRUE((XColor4ub{50, 60, 70, 80} == pSet->GetColor()[1]));

  // Shadowing off: one sprite per character again; the colour array of
  // the wrong length becomes the one text colour.
  p->SetShadowing(false);
  ExpectSprites(p, {{-0.25f, 0.0f, 0.25f, 0x0002}}, "unshadowed B");
  ASSERT_EQ(1u, pSet->GetColor().GetCount());
  EXPECT_TRUE((XColor4ub{50, 60, 70, 80} == pSet->GetColor()[0]));
  EXPECT_EQ(0u, pSet->GetFirstGradientCharacter());
}

TEST_F(TextInstanceTest, UnchangedSettingsAndEmptyStringsLeaveTheSpritesAlone) {
  XTextInstance* p = Create();
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  XMultiPageSpriteSet* pSet = p->GetSpriteSet();
  // Marks that a relayout would overwrite.
  pSet->GetPosition().Edit(2)[0].x = 99.0f;
  pSet->SetGradientChanged(0);
  p->SetJustification(kTextJustification_Centre);
  p->SetShadowing(false);
  EXPECT_EQ(99.0f, pSet->GetPosition()[0].x);
  EXPECT_EQ(0, pSet->GetGradientChanged());
  // A change relays and marks the set.
  p->SetJustification(kTextJustification_Left);
  EXPECT_EQ(0.5f, pSet->GetPosition()[0].x);
  EXPECT_EQ(1, pSet->GetGradientChanged());

  // The empty string empties the sprite arrays and touches nothing else.
  p->SetShadowing(true);
  pSet->SetFirstGradientCharacter(7);
  pSet->GetRotation().Edit(3);
  uint32_t colours = pSet->GetColor().GetCount();
  ASSERT_EQ(ZYM_OK, p->SetUTF8String("", nullptr));
  EXPECT_EQ(0u, p->GetTextLength());
  EXPECT_EQ(0u, pSet->GetFrameNumber().GetCount());
  EXPECT_EQ(0u, pSet->GetPosition().GetCount());
  EXPECT_EQ(0u, pSet->GetSize().GetCount());
  EXPECT_EQ(0u, pSet->GetEnable().GetCount());
  EXPECT_EQ(colours, pSet->GetColor().GetCount());
  EXPECT_EQ(3u, pSet->GetRotation().GetCount());
  EXPECT_EQ(7u, pSet->GetFirstGradientCharacter());
  EXPECT_EQ(0.0f, p->GetWidth());
  EXPECT_EQ(0u, p->GetNumCharsInWidth(100.0f));
  ASSERT_EQ(ZYM_OK, p->SetUnicodeString(nullptr));
  EXPECT_EQ(0u, p->GetTextLength());
}

TEST_F(TextInstanceTest, ColoursAcrossRelayouts) {
  XTextInstance* p = Create();
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  XMultiPageSpriteSet* pSet = p->GetSpriteSet();
  const XColor4ub red = {255, 0, 0, 255};
  const XColor4ub blue = {0, 0, 255, 128};

  // Without shadowing: one colour, kept by a relayout.
  EXPECT_EQ(ZYM_OK, p->SetColor(red));
  ASSERT_EQ(1u, pSet->GetColor().GetCount());
  p->SetJustification(kTextJustification_Right);
  ASSERT_EQ(1u, pSet->GetColor().GetCount());
  EXPECT_TRUE((red == pSet->GetColor()[0]));
  // No shadow colour without shadows.
  EXPECT_EQ(ZYM_E_FAIL, p->SetBackColor(blue));
  ASSERT_EQ(1u, pSet->GetColor().GetCount());
  EXPECT_TRUE((red == pSet->GetColor()[0]));

  // Per-character colours survive a relayout of the same length, not one
  // of another length.
  uint32_t count = 0;
  XColor4ub* pColours = p->EditColors(count);
  ASSERT_EQ(2u, count);
  pColours[0] = blue;
  pColours[1] = red;
  p->SetJustification(kTextJustification_Left);
  ASSERT_EQ(2u, pSet->GetColor().GetCount());
  EXPECT_TRUE((blue == pSet->GetColor()[0]));
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("ABA"));
  ASSERT_EQ(1u, pSet->GetColor().GetCount());
  EXPECT_TRUE((XColor4ub{255, 255, 255, 255} == pSet->GetColor()[0]));

  // With shadowing: text colours after the shadows' colours.
  p->SetShadowing(true);
  EXPECT_EQ(ZYM_OK, p->SetColor(red));
  EXPECT_EQ(ZYM_OK, p->SetBackColor(blue));
  ASSERT_EQ(6u, pSet->GetColor().GetCount());
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE((blue == pSet->GetColor()[i])) << i;
    EXPECT_TRUE((red == pSet->GetColor()[3 + i])) << i;
  }
  pColours = p->EditColors(count);
  ASSERT_EQ(3u, count);
  ASSERT_EQ(6u, pSet->GetColor().GetCount());
  EXPECT_EQ(pSet->GetColor().GetData() + 3, pColours);
  // A relayout with shadows starts from the descriptor's colours again.
  p->SetJustification(kTextJustification_Centre);
  EXPECT_TRUE((XColor4ub{0, 0, 0, 255} == pSet->GetColor()[0]));
  EXPECT_TRUE((XColor4ub{255, 255, 255, 255} == pSet->GetColor()[5]));
}

TEST_F(TextInstanceTest, Widths) {
  XTextInstance* p = Create();
  // "AW": cell widths 1/8 + 1/4 over the height of cell 0 of page 0 (1/8):
  // 3 layout units, times the scale.
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AW"));
  EXPECT_FLOAT_EQ(3.0f, p->GetWidth());
  ASSERT_EQ(ZYM_OK, p->SetScale({2.0f, 5.0f, 1.0f}, false));
  EXPECT_FLOAT_EQ(6.0f, p->GetWidth());

  // A UTF-8 range: each glyph's own aspect. A 1, W 1, euro (3/16 by 1/16) 3.
  const char* pText =
      "AW\xE2\x82\xAC"
      "B";
  EXPECT_FLOAT_EQ(5.5f, p->GetWidth(pText, nullptr));
  EXPECT_FLOAT_EQ(2.0f, p->GetWidth(pText, pText + 2));
  // A range that cuts the euro sign's bytes: the cut sequence adds nothing.
  EXPECT_FLOAT_EQ(2.0f, p->GetWidth(pText, pText + 4));
  EXPECT_FLOAT_EQ(5.0f, p->GetWidth(pText, pText + 5));
  EXPECT_EQ(0.0f, p->GetWidth("", nullptr));
  EXPECT_EQ(0.0f, p->GetWidth(pText, pText));
  // Bytes that are no UTF-8 add nothing and are stepped over.
  EXPECT_FLOAT_EQ(1.5f, p->GetWidth("A\xFF"
                                    "B",
                                    nullptr));
  EXPECT_FLOAT_EQ(1.5f, p->GetWidth("A\xC3"
                                    "B",
                                    nullptr));
  // 'H' has a cell of no height: it adds nothing.
  EXPECT_FLOAT_EQ(1.0f, p->GetWidth("HA", nullptr));

  // How many characters fit: "AB" starting at 0 spans [0, 1] and [1, 1.5]
  // in layout units; at scale 2 the widths double.
  ASSERT_EQ(ZYM_OK, p->SetScale({1.0f, 1.0f, 1.0f}, false));
  p->SetJustification(kTextJustification_Left);
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  struct Case {
    float width, scale;
    uint32_t fit;
  };
  const Case cases[] = {{0.9f, 1, 0},  {1.0f, 1, 1}, {1.74f, 1, 1}, {1.75f, 1, 2},
                        {10.0f, 1, 2}, {1.9f, 2, 0}, {2.0f, 2, 1},  {3.5f, 2, 2}};
  for (const Case& c : cases) {
    ASSERT_EQ(ZYM_OK, p->SetScale({c.scale, 1.0f, 1.0f}, false));
    EXPECT_EQ(c.fit, p->GetNumCharsInWidth(c.width)) << c.width << " at scale " << c.scale;
  }
  // Placement does not matter, only the extent from the first sprite.
  ASSERT_EQ(ZYM_OK, p->SetScale({1.0f, 1.0f, 1.0f}, false));
  p->SetJustification(kTextJustification_Right);
  EXPECT_EQ(1u, p->GetNumCharsInWidth(1.0f));
  EXPECT_EQ(2u, p->GetNumCharsInWidth(1.75f));
}

TEST_F(TextInstanceTest, GlyphsTheFontCannotShowAreNeverReadOutOfBounds) {
  XTextInstance* p = Create();
  p->SetJustification(kTextJustification_Left);
  // 'X' names no cell, 'Y' a page the font lacks, 'Z' a cell page 0 lacks:
  // each shows nothing and takes no width. The unit comes from 'A', the
  // first character with a cell.
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("XAYZB"));
  ExpectSprites(p,
                {{0.0f, 0.0f, 0.0f, 0xF000},
                 {0.5f, 0.0f, 0.5f, 0x0001},
                 {1.0f, 0.0f, 0.0f, 0x0209},
                 {1.0f, 0.0f, 0.0f, 0x0050},
                 {1.25f, 0.0f, 0.25f, 0x0002}},
                "XAYZB");
  EXPECT_FLOAT_EQ(1.5f, p->GetWidth());
  EXPECT_FLOAT_EQ(1.5f, p->GetWidth("XAYZB", nullptr));
  // Nothing with a cell: every width 0, nothing divided by 0.
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("YZX"));
  ExpectSprites(p, {{0.0f, 0.0f, 0.0f, 0x0209}, {0.0f, 0.0f, 0.0f, 0x0050}, {0.0f, 0.0f, 0.0f, 0xF000}}, "YZX");
  EXPECT_EQ(0.0f, p->GetWidth());
  // A first glyph of no height does not give the unit either.
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("HA"));
  ExpectSprites(p, {{0.25f, 0.0f, 0.25f, 0x0102}, {1.0f, 0.0f, 0.5f, 0x0001}}, "HA");

  // 16-bit characters: euro (page 1 cell 1, 3/16 by 1/16, the unit 1/8:
  // half width 1.5); U+4E2D names page 7: nothing; U+4E8C's map index lies
  // beyond the CharacterMap and U+3042 is not in the map: both show entry
  // 0 (cell 4, 3/32 wide: 0.75); U+2192 names no cell; e-acute lies beyond
  // the 128-entry AsciiMap and also shows entry 0.
  const uint16_t text[] = {kEuro, kMiddle, kTwo, kHiragana, kArrow, 0xE9, 0};
  ASSERT_EQ(ZYM_OK, p->SetUnicodeString(text));
  ExpectSprites(p,
                {{1.5f, 0.0f, 1.5f, 0x0101},
                 {3.0f, 0.0f, 0.0f, 0x0777},
                 {3.75f, 0.0f, 0.75f, 0x0004},
                 {5.25f, 0.0f, 0.75f, 0x0004},
                 {6.0f, 0.0f, 0.0f, 0xF000},
                 {6.75f, 0.0f, 0.75f, 0x0004}},
                "unicode");
  // 'A' as a 16-bit character still goes through the AsciiMap.
  const uint16_t ascii[] = {'A', 0};
  ASSERT_EQ(ZYM_OK, p->SetUnicodeString(ascii));
  EXPECT_EQ(0x0001, p->GetGlyphCodes()[0]);

  // A font without a CharacterMap and with a short AsciiMap: whatever it
  // cannot map names no cell.
  m_pText->GetTextFont()->GetCharacterMap().Edit(0);
  m_pText->GetTextFont()->GetAsciiMap().Edit(2);
  ASSERT_EQ(ZYM_OK, p->SetUnicodeString(text));
  for (uint16_t glyph : p->GetGlyphCodes()) EXPECT_EQ(XTextDescriptor::kNoGlyph, glyph);
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  ExpectSprites(p, {{0.0f, 0.0f, 0.0f, 0xF000}, {0.0f, 0.0f, 0.0f, 0xF000}}, "no maps");
  EXPECT_EQ(0.0f, p->GetWidth());
  EXPECT_EQ(0.0f, m_pText->GetUnicodeWidth(text));
  // No pages at all.
  m_pText->GetTextFont()->GetFontPages().Edit(0);
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  EXPECT_EQ(0.0f, p->GetWidth());
  EXPECT_EQ(0.0f, p->GetWidth("AB", nullptr));
}

// What the C library makes of the bytes: valid UTF-8 whose characters all
// fit 16 bits.
bool LibraryAccepts(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == (iconv_t)-1) return false;
  std::vector<char> out(4 * bytes.size() + 4);
  char* pIn = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* pOut = out.data();
  size_t outLeft = out.size();
  size_t r = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
  iconv_close(cd);
  if (r == (size_t)-1 || inLeft != 0) return false;
  size_t count = (out.size() - outLeft) / 4;
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = 0;
    std::memcpy(&c, out.data() + 4 * i, 4);
    if (c > 0xFFFF) return false;
  }
  return true;
}

TEST_F(TextInstanceTest, Utf8IsCheckedWholeAndRefusedTextKeepsTheOld) {
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
    std::vector<uint16_t> characters;
  };
  const Case cases[] = {
      {"ASCII", "AB", true, {'A', 'B'}},
      {"two bytes (e-acute)", "\xC3\xA9", true, {0xE9}},
      {"three bytes (euro)", "\xE2\x82\xAC", true, {kEuro}},
      {"highest two-byte", "\xDF\xBF", true, {0x07FF}},
      {"lowest three-byte", "\xE0\xA0\x80", true, {0x0800}},
      {"last before the surrogates", "\xED\x9F\xBF", true, {0xD7FF}},
      {"first after the surrogates", "\xEE\x80\x80", true, {0xE000}},
      {"U+FFFF", "\xEF\xBF\xBF", true, {0xFFFF}},
      {"mixed", "a\xC3\xA9\xE4\xB8\xAD", true, {'a', 0xE9, kMiddle}},
      {"four bytes", "\xF0\x9F\x98\x80", false, {}},
      {"four bytes after valid text", "A\xE2\x82\xAC\xF4\x8F\xBF\xBF", false, {}},
      {"lone continuation byte", "\x80", false, {}},
      {"continuation byte after text", "AB\xBF", false, {}},
      {"cut two-byte", "\xC3", false, {}},
      {"cut three-byte", "A\xE2\x82", false, {}},
      {"no continuation byte", "\xC3\x41", false, {}},
      {"third byte no continuation", "\xE2\x82\x41", false, {}},
      {"overlong NUL", "\xC0\x80", false, {}},
      {"overlong two-byte", "\xC1\xBF", false, {}},
      {"overlong three-byte", "\xE0\x80\xAF", false, {}},
      {"surrogate", "\xED\xA0\x80", false, {}},
      {"five bytes", "\xF8\x88\x80\x80\x80", false, {}},
      {"FE", "\xFE", false, {}},
      {"FF", "A\xFF", false, {}},
  };
  XTextInstance* p = Create();
  uint16_t buffer[32];
  for (const Case& c : cases) {
    // The table agrees with the C library's converter.
    EXPECT_EQ(c.valid, LibraryAccepts(c.bytes)) << c.what;
    EXPECT_EQ(c.valid, XTextDescriptor::IsValidUTF8(c.bytes.c_str())) << c.what;
    for (bool bOwnBuffer : {false, true}) {
      ASSERT_EQ(ZYM_OK, p->SetAsciiString("BA"));
      const std::vector<uint16_t> before = p->GetGlyphCodes();
      const float x0 = p->GetSpriteSet()->GetPosition()[0].x;
      ZRESULT r = ZYM_OK;
      Logged([&] { r = p->SetUTF8String(c.bytes.c_str(), bOwnBuffer ? buffer : nullptr); });
      if (!c.valid) {
        EXPECT_EQ(ZYM_E_FAIL, r) << c.what;
        EXPECT_EQ(before, p->GetGlyphCodes()) << c.what;
        EXPECT_EQ(x0, p->GetSpriteSet()->GetPosition()[0].x) << c.what;
        continue;
      }
      EXPECT_EQ(ZYM_OK, r) << c.what;
      std::vector<uint16_t> expected;
      for (uint16_t ch : c.characters) expected.push_back(XTextDescriptor::GlyphCode(p->GetFont(), m_pText.Get(), ch));
      EXPECT_EQ(expected, p->GetGlyphCodes()) << c.what;
      if (bOwnBuffer) {
        for (size_t i = 0; i < c.characters.size(); ++i) EXPECT_EQ(c.characters[i], buffer[i]) << c.what;
        EXPECT_EQ(0, buffer[c.characters.size()]) << c.what;
      }
    }
  }
}

TEST_F(TextInstanceTest, AnAnimationThatCannotBeMadeIsRemoved) {
  // A null resource: instanced fine, but no mesh with a clip library.
  LoadNullBundle(m_pManager, "bundles:/Nulls.bdl", {"Marker"});
  XTextInstance* p = Create();
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  ZRESULT r = ZYM_OK;
  const char* pName = "Marker";
  Logged([&] { r = p->SetAnimResource(pName); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_STREQ("", p->GetAnimResource());
  EXPECT_EQ(0u, p->GetNumAnimatedCharacters());
  // The temporary instance went back to its pool.
  EXPECT_EQ(0, m_pManager->GetMaxInstances(kResourceDescriptorType_Null) -
                   m_pManager->GetFreeInstances(kResourceDescriptorType_Null));
  // An unknown name fails the same way; the text stays laid out.
  pName = "Nothing";
  std::string log = Logged([&] { r = p->SetAnimResource(pName); });
  EXPECT_LT(r, 0);
  EXPECT_STREQ("", p->GetAnimResource());
  EXPECT_EQ(2u, p->GetSpriteSet()->GetPosition().GetCount());
  // A relayout does not ask again.
  log = Logged([&] { p->SetJustification(kTextJustification_Right); });
  EXPECT_EQ("", log);
  // The empty name removes the animation and succeeds.
  pName = "";
  EXPECT_EQ(ZYM_OK, p->SetAnimResource(pName));

  // Update without schedulers: the time runs, and the instance leaves the
  // update list it was put on.
  ASSERT_EQ(ZYM_OK, m_pManager->RegisterForUpdate(p));
  const float x0 = p->GetSpriteSet()->GetPosition()[0].x;
  EXPECT_EQ(ZYM_OK, p->Update(0.25f));
  EXPECT_EQ(0.25f, p->GetAnimTime());
  EXPECT_FALSE(p->IsAnimating());
  EXPECT_EQ(x0, p->GetSpriteSet()->GetPosition()[0].x);
  EXPECT_EQ(0u, p->GetSpriteSet()->GetRotation().GetCount());
  // Not registered any more: a second unregister would be a caller's error.
  EXPECT_DEATH(m_pManager->UnregisterForUpdate(p), "");
}

// The number of the container's field of that name.
uint8_t ProbeFieldId(XContainer* pContainer, const char* pName) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    if (std::strcmp(pClass->GetEnumField(i)->GetName(), pName) == 0) return (uint8_t)i;
  ADD_FAILURE() << "no field " << pName;
  return 0xFF;
}

// A channel through the keys (time, value), straight between them.
AnimChannel Line(uint16_t attribute, float t0, float v0, float t1, float v1) {
  AnimChannel channel;
  channel.m_bContributes = 1;
  channel.m_ePreInfinity = kInfinityConstant;
  channel.m_ePostInfinity = kInfinityConstant;
  channel.m_nAttributeIndex = attribute;
  for (int k = 0; k < 2; ++k) {
    AnimKey key;
    key.m_time = float16::FromFloat(k ? t1 : t0);
    key.m_value = float16::FromFloat(k ? v1 : v0);
    key.m_inTangentX = key.m_outTangentX = float16::FromFloat(t1 - t0);
    key.m_inTangentY = key.m_outTangentY = float16::FromFloat(v1 - v0);
    channel.m_keys.push_back(key);
  }
  return channel;
}

TEST_F(TextInstanceTest, EveryCharacterFollowsTheAnimation) {
  // A mesh resource whose clip library drives six attributes of a
  // transform core: one clip of a second moving x from 0 to 2, with y and
  // z at 0, the z rotation at 0.25 and the scale at (2, 1).
  ZymPtr<XTransform> pProbe(ZymCreate<XTransform>());
  const uint8_t translate = ProbeFieldId(pProbe.Get(), "Translate");
  const uint8_t rotate = ProbeFieldId(pProbe.Get(), "Rotate");
  const uint8_t scale = ProbeFieldId(pProbe.Get(), "Scale");
  struct Attribute {
    uint8_t field, sub;
    float value;
  };
  std::vector<Attribute> attributes = {{translate, 0, 0},  {translate, 1, 0}, {translate, 2, 0},
                                       {rotate, 2, 0.25f}, {scale, 0, 2},     {scale, 1, 1}};
  // The library keeps its attributes sorted by field and component.
  std::sort(attributes.begin(), attributes.end(), [](const Attribute& a, const Attribute& b) {
    return a.field != b.field ? a.field < b.field : a.sub < b.sub;
  });
  ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
  pClips->SetAttributeCount(6);
  AnimClipInfo info{XString("Wobble"), 1.0f};
  std::vector<AnimChannel>* pChannels = nullptr;
  pClips->AddClip(&info, &pChannels, 0);
  for (uint16_t i = 0; i < 6; ++i) {
    AttributeMapEntry& entry = pClips->GetAttributeMapEntry(i);
    entry.m_nField = attributes[i].field;
    entry.m_nSubEntry = attributes[i].sub;
    entry.m_nFlags = 0x01;  // the node's core
    const bool bMoving = attributes[i].field == translate && attributes[i].sub == 0;
    pChannels->push_back(bMoving ? Line(i, 0, 0, 1, 2) : Line(i, 0, attributes[i].value, 1, attributes[i].value));
  }
  pClips->Optimize();
  // The model's own root is animated the same way by mesh instances.
  ZymPtr<XGroup> pModel(ZymCreate<XGroup>());
  ZymPtr<XTransform> pModelCore(ZymCreate<XTransform>());
  pModel->SetCore(pModelCore.Get());
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_GeometryGraph, pModel.Get(), XString("Geometry"));
  pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  ZymPtr<XMeshDescriptor> pMesh(ZymCreate<XMeshDescriptor>());
  pMesh->SetResourceId("Wobble");
  ASSERT_EQ(ZYM_OK, pMesh->SetGraphSet(pSet.Get()));
  std::string bytes = XrmTest::BundleBytes({{GUID_GraphicalResource, pMesh.Get(), "Wobble"}});
  ZRESULT r = ZYM_E_FAIL;
  Logged([&] {
    r = m_pManager->LoadBundle("bundles:/Anims.bdl", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size());
  });
  ASSERT_EQ(ZYM_OK, r);

  XTextInstance* p = Create();
  p->SetJustification(kTextJustification_Left);
  p->SetShadowing(true);
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  const char* pName = "Wobble";
  ASSERT_EQ(ZYM_OK, p->SetAnimResource(pName));
  EXPECT_STREQ("Wobble", p->GetAnimResource());
  ASSERT_EQ(2u, p->GetNumAnimatedCharacters());
  EXPECT_NE(p->GetCharacterTransform(0), p->GetCharacterTransform(1));
  // The temporary mesh instance went back to its pool.
  EXPECT_EQ(m_pManager->GetMaxInstances(kResourceDescriptorType_Mesh),
            m_pManager->GetFreeInstances(kResourceDescriptorType_Mesh));
  // A relayout rebuilds the animation for the new characters.
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("ABA"));
  ASSERT_EQ(3u, p->GetNumAnimatedCharacters());
  ASSERT_EQ(ZYM_OK, p->SetAsciiString("AB"));
  ASSERT_EQ(2u, p->GetNumAnimatedCharacters());

  for (uint32_t i = 0; i < 2; ++i)
    ASSERT_NE(0xFFFFFFFFu, p->GetCharacterScheduler(i)->AddAnim(0, false, false, 0.0f, 1.0f, 0.0f, false));
  ASSERT_EQ(ZYM_OK, p->SetScale({2.0f, 1.0f, 1.0f}, false));
  ASSERT_EQ(ZYM_OK, m_pManager->RegisterForUpdate(p));
  ASSERT_EQ(ZYM_OK, p->Update(0.5f));
  // Half way x is 1, divided by the instance's x scale 2: each character
  // moves by 0.5 from its laid-out centre (0.5 and 1.25); its half size is
  // scaled by (2, 1); the shadows follow with their offset.
  XMultiPageSpriteSet* pSprites = p->GetSpriteSet();
  EXPECT_NEAR(1.0f, p->GetCharacterTransform(0)->GetTranslate().x, 1e-3f);
  const float dx = 0.1f, dy = -0.1f;
  const struct {
    float x, y, halfWidth;
  } expected[] = {{1.0f + dx, dy, 1.0f}, {1.75f + dx, dy, 0.5f}, {1.0f, 0.0f, 1.0f}, {1.75f, 0.0f, 0.5f}};
  ASSERT_EQ(4u, pSprites->GetRotation().GetCount());
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(expected[k].x, pSprites->GetPosition()[k].x, 1e-3f) << k;
    EXPECT_NEAR(expected[k].y, pSprites->GetPosition()[k].y, 1e-3f) << k;
    EXPECT_NEAR(expected[k].halfWidth, pSprites->GetSize()[k].x, 1e-3f) << k;
    EXPECT_NEAR(0.5f, pSprites->GetSize()[k].y, 1e-3f) << k;
    EXPECT_NEAR(0.25f, pSprites->GetRotation()[k], 1e-3f) << k;
  }
  // The base layout is kept for the next frame.
  EXPECT_FLOAT_EQ(0.5f, p->GetBasePositions()[0].x);

  // Past the clip's end no scheduler has time left: the instance leaves
  // the update list, and the characters rest at the clip's end.
  ASSERT_EQ(ZYM_OK, p->Update(0.75f));
  EXPECT_EQ(1.25f, p->GetAnimTime());
  EXPECT_NEAR(1.5f, pSprites->GetPosition()[2].x, 1e-3f);
  EXPECT_DEATH(m_pManager->UnregisterForUpdate(p), "");
  pName = "";
  EXPECT_EQ(ZYM_OK, p->SetAnimResource(pName));
  EXPECT_EQ(0u, p->GetNumAnimatedCharacters());
}

}  // namespace
