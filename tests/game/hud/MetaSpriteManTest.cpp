// The HUD's sprite batcher over real sprite-set instances: the buffers and
// the refusals beyond the sizes given to Init, the pump packing the visible
// meta sprites of visible sets into one sprite set per resource, the
// recount only on request, the frame tables of the named forms and their
// refusals, the release at Done, and the batched sprites drawn under the
// headless video driver.
#include <GL/gl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "HudSheetsTestSupport.h"
#include "Xrm/GRM.h"
#include "hud/MetaSpriteMan.h"

using hudtest::HudRenderFixture;
using hudtest::HudSheetsFixture;
using vistest::Logged;

namespace {

constexpr XColor4ub kRed{255, 0, 0, 255};
constexpr XColor4ub kGreen{0, 255, 0, 255};

// Fills a meta sprite.
void Put(MetaSprite& s, uint8_t resource, uint8_t frame, bool bVisible, float x, float y,
         const XColor4ub& colour = kRed) {
  s.m_uResource = resource;
  s.m_uFrame = frame;
  s.m_bVisible = bVisible ? 1 : 0;
  s.m_fX = x;
  s.m_fY = y;
  s.m_fWidth = x + 0.5f;
  s.m_fHeight = y + 0.25f;
  s.m_fOrientation = x * 0.01f;
  s.m_Colour = colour;
}

// What one slot of a sprite-set instance holds.
struct Slot {
  bool bVisible;
  float x, y;
};
std::vector<Slot> Slots(XSpriteSetInstance* p) {
  std::vector<Slot> slots;
  const uint32_t n = p->GetNumSprites();
  const uint8_t* pVisible = p->EditSpriteVisibilities();
  const XCoord3f* pPositions = p->EditSpritePositions();
  for (uint32_t i = 0; i < n; ++i) slots.push_back({pVisible[i] != 0, pPositions[i].x, pPositions[i].y});
  return slots;
}
void ExpectSlots(XSpriteSetInstance* p, const std::vector<Slot>& expected, const char* pWhat) {
  SCOPED_TRACE(pWhat);
  ASSERT_NE(nullptr, p);
  const std::vector<Slot> slots = Slots(p);
  ASSERT_EQ(expected.size(), slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(expected[i].bVisible, slots[i].bVisible) << "slot " << i;
    if (!expected[i].bVisible) continue;
    EXPECT_EQ(expected[i].x, slots[i].x) << "slot " << i;
    EXPECT_EQ(expected[i].y, slots[i].y) << "slot " << i;
  }
}

class MetaSpriteManTest : public HudSheetsFixture {};

TEST_F(MetaSpriteManTest, AllocStaysWithinTheSizesGivenToInit) {
  std::string log = Logged([] { EXPECT_EQ(nullptr, MetaSpriteMan::Alloc(1)); });
  EXPECT_NE(std::string::npos, log.find("before Init")) << log;

  MetaSpriteMan::Init(3, 10);
  MetaSpriteMan::Pump();
  ASSERT_FALSE(MetaSpriteMan::IsRebuildPending());
  EXPECT_EQ(3, MetaSpriteMan::GetSetCapacity());
  EXPECT_EQ(10, MetaSpriteMan::GetSpriteCapacity());

  struct Case {
    int n;
    bool bGranted;
    int sets, sprites;  // allocated after the call
    const char* pLog;   // a refusal's line
  } cases[] = {
      {-1, false, 0, 0, "a set of -1 sprites refused"},
      {11, false, 0, 0, "10 of the 10 given to Init left"},
      {6, true, 1, 6, nullptr},
      {5, false, 1, 6, "4 of the 10 given to Init left"},
      {4, true, 2, 10, nullptr},
      {0, true, 3, 10, nullptr},
      {0, false, 3, 10, "no room for a set beyond the 3 given to Init"},
  };
  MetaSprite* pNext = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    MetaSpriteSet* pSet = nullptr;
    log = Logged([&] { pSet = MetaSpriteMan::Alloc(c.n); });
    EXPECT_EQ(c.bGranted, pSet != nullptr);
    EXPECT_EQ(c.sets, MetaSpriteMan::GetNumSets());
    EXPECT_EQ(c.sprites, MetaSpriteMan::GetNumSprites());
    // A grant asks for a recount; a refusal does not.
    EXPECT_EQ(c.bGranted, MetaSpriteMan::IsRebuildPending());
    MetaSpriteMan::Pump();
    if (!c.bGranted) {
      EXPECT_NE(std::string::npos, log.find(c.pLog)) << log;
      continue;
    }
    // Consecutive sets take consecutive sprites, all fields zero.
    EXPECT_EQ(c.n, (int)pSet->GetCount());
    if (pNext) {
      EXPECT_EQ(pNext, pSet->m_pFirst);
    }
    pNext = pSet->m_pEnd;
    EXPECT_EQ(0, pSet->m_bVisible);
    EXPECT_EQ(0.0f, pSet->m_fXOffset);
    for (MetaSprite* p = pSet->m_pFirst; p != pSet->m_pEnd; ++p) {
      EXPECT_EQ(0, p->m_bVisible);
      EXPECT_EQ(0, p->m_uResource);
      EXPECT_EQ(0.0f, p->m_fWidth);
    }
  }

  // A new Init gives new room; Done takes it away.
  MetaSpriteMan::Init(1, 2);
  EXPECT_EQ(0, MetaSpriteMan::GetNumSets());
  EXPECT_NE(nullptr, MetaSpriteMan::Alloc(2));
  MetaSpriteMan::Done();
  EXPECT_EQ(0, MetaSpriteMan::GetSetCapacity());
  Logged([] { EXPECT_EQ(nullptr, MetaSpriteMan::Alloc(0)); });
  MetaSpriteMan::Pump();
}

TEST_F(MetaSpriteManTest, PumpPacksEachResourceIntoItsOneSpriteSet) {
  hudtest::LoadSheets(*this, {"SheetA", "SheetB"});
  MetaSpriteMan::Init(4, 20);
  ASSERT_TRUE(MetaSpriteMan::SetResource(3, "SheetA", 18, 1, 1));
  ASSERT_TRUE(MetaSpriteMan::SetResource(7, "SheetB", 18, 1, 1));
  XSpriteSetInstance* pA = MetaSpriteMan::GetResource(3);
  XSpriteSetInstance* pB = MetaSpriteMan::GetResource(7);
  ASSERT_NE(nullptr, pA);
  ASSERT_NE(nullptr, pB);
  EXPECT_EQ(18, pA->GetSceneIndex());

  // Three owners: s1 shown with an offset, s2 hidden, s3 shown with a hidden
  // sprite; resource 29 has no sprite set and 200 is no resource.
  MetaSpriteSet* s1 = MetaSpriteMan::Alloc(3);
  MetaSpriteSet* s2 = MetaSpriteMan::Alloc(2);
  MetaSpriteSet* s3 = MetaSpriteMan::Alloc(3);
  ASSERT_TRUE(s1 && s2 && s3);
  s1->m_bVisible = 1;
  s1->m_fXOffset = 10.0f;
  s1->m_fYOffset = 20.0f;
  Put(s1->m_pFirst[0], 3, 0, true, 1.0f, 2.0f);
  Put(s1->m_pFirst[1], 7, 0, true, 3.0f, 4.0f, kGreen);
  Put(s1->m_pFirst[2], 3, 0, true, 5.0f, 6.0f, kGreen);
  s2->m_bVisible = 0;
  Put(s2->m_pFirst[0], 3, 0, true, 7.0f, 8.0f);
  Put(s2->m_pFirst[1], 7, 0, true, 9.0f, 10.0f);
  s3->m_bVisible = 1;
  Put(s3->m_pFirst[0], 3, 0, false, 11.0f, 12.0f);
  Put(s3->m_pFirst[1], 29, 0, true, 13.0f, 14.0f);
  Put(s3->m_pFirst[2], 200, 0, true, 15.0f, 16.0f);

  MetaSpriteMan::Pump();
  EXPECT_FALSE(MetaSpriteMan::IsRebuildPending());
  // Every meta sprite of a resource counts, hidden or not.
  ExpectSlots(pA, {{true, 11, 22}, {true, 15, 26}, {false, 0, 0}, {false, 0, 0}}, "A");
  ExpectSlots(pB, {{true, 13, 24}, {false, 0, 0}}, "B");
  // The rest of the record goes across unchanged.
  EXPECT_EQ(5.5f, pA->EditSpriteSizes()[1].x);
  EXPECT_EQ(6.25f, pA->EditSpriteSizes()[1].y);
  EXPECT_FLOAT_EQ(0.05f, pA->EditSpriteOrientations()[1]);
  EXPECT_EQ(kGreen, pA->EditSpriteColors()[1]);
  EXPECT_EQ(kRed, pA->EditSpriteColors()[0]);
  EXPECT_EQ(0, pA->EditSpriteFrames()[1]);

  // Hiding the first sprite of A moves the second into its place; B keeps
  // what it showed.
  s1->m_pFirst[0].m_bVisible = 0;
  MetaSpriteMan::Pump();
  ExpectSlots(pA, {{true, 15, 26}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}}, "A, first hidden");
  ExpectSlots(pB, {{true, 13, 24}, {false, 0, 0}}, "B, first of A hidden");

  // Showing the hidden set adds its sprites after those of s1.
  s2->m_bVisible = 1;
  MetaSpriteMan::Pump();
  ExpectSlots(pA, {{true, 15, 26}, {true, 7, 8}, {false, 0, 0}, {false, 0, 0}}, "A, s2 shown");
  ExpectSlots(pB, {{true, 13, 24}, {true, 9, 10}}, "B, s2 shown");
  // Still the one instance per resource.
  EXPECT_EQ(pA, MetaSpriteMan::GetResource(3));
  EXPECT_EQ(pB, MetaSpriteMan::GetResource(7));
}

TEST_F(MetaSpriteManTest, SpriteCountsChangeOnlyAtARequestedRecount) {
  hudtest::LoadSheets(*this, {"SheetA", "SheetC"});
  MetaSpriteMan::Init(1, 4);
  ASSERT_TRUE(MetaSpriteMan::SetResource(2, "SheetA", 18, 1, 1));
  MetaSpriteSet* pSet = MetaSpriteMan::Alloc(3);
  ASSERT_NE(nullptr, pSet);
  pSet->m_bVisible = 1;
  for (int i = 0; i < 3; ++i) Put(pSet->m_pFirst[i], 2, 0, i != 1, (float)i, 0.0f);
  MetaSpriteMan::Pump();
  ExpectSlots(MetaSpriteMan::GetResource(2), {{true, 0, 0}, {true, 2, 0}, {false, 0, 0}}, "counted");

  // A set handed in after the first pump keeps its own count (none) until
  // a recount is asked for; its sprites are not drawn meanwhile.
  ZymPtr<IXResourceInstance> pInstance;
  Logged([&] { ASSERT_EQ(ZYM_OK, GRM::CreateInstance("SheetC", pInstance, 18, false)); });
  XSpriteSetInstance* pC = static_cast<XSpriteSetInstance*>(pInstance.Get());
  pC->SetNumFrames(1);
  ASSERT_TRUE(MetaSpriteMan::SetResource(2, pC));
  EXPECT_FALSE(MetaSpriteMan::IsRebuildPending());
  MetaSpriteMan::Pump();
  EXPECT_EQ(0u, pC->GetNumSprites());
  MetaSpriteMan::SignalRebuild();
  MetaSpriteMan::Pump();
  ExpectSlots(pC, {{true, 0, 0}, {true, 2, 0}, {false, 0, 0}}, "recounted");

  // Fewer sprites in the set than visible meta sprites: the first ones are
  // drawn, the others dropped.
  pC->SetNumSprites(1);
  MetaSpriteMan::Pump();
  ExpectSlots(pC, {{true, 0, 0}}, "one slot");

  // A resource with no meta sprites keeps the number it had at a recount.
  ASSERT_TRUE(MetaSpriteMan::SetResource(5, "SheetA", 18, 1, 1));
  MetaSpriteMan::GetResource(5)->SetNumSprites(2);
  MetaSpriteMan::SignalRebuild();
  MetaSpriteMan::Pump();
  ExpectSlots(MetaSpriteMan::GetResource(5), {{false, 0, 0}, {false, 0, 0}}, "no meta sprites");
}

TEST_F(MetaSpriteManTest, NamedFormsLayTheirFramesOut) {
  hudtest::LoadSheets(*this, {"Dot", "Sheet"});
  MetaSpriteMan::Init(0, 0);
  ASSERT_TRUE(MetaSpriteMan::SetResource(0, "Dot", 18, 2, 16));
  XSpriteSetInstance* p = MetaSpriteMan::GetResource(0);
  ASSERT_NE(nullptr, p);
  ASSERT_EQ(32u, p->GetFont()->GetFrameCount());
  struct Frame {
    int index;
    float u, v;
  } grid[] = {{0, 0.0f, 15.0f / 16.0f}, {1, 0.5f, 15.0f / 16.0f}, {2, 0.0f, 14.0f / 16.0f}, {31, 0.5f, 0.0f}};
  for (const Frame& f : grid) {
    SCOPED_TRACE(f.index);
    EXPECT_EQ(f.u, p->EditFramePositions()[f.index].x);
    EXPECT_EQ(f.v, p->EditFramePositions()[f.index].y);
    EXPECT_EQ(0.5f, p->EditFrameSizes()[f.index].x);
    EXPECT_EQ(1.0f / 16.0f, p->EditFrameSizes()[f.index].y);
  }

  const XVector4f table[2] = {{0.25f, 0.5f, 0.125f, 0.0625f}, {0.75f, 0.0f, -0.5f, 1.0f}};
  ASSERT_TRUE(MetaSpriteMan::SetResource(29, "Sheet", 17, 2, table));
  p = MetaSpriteMan::GetResource(29);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(17, p->GetSceneIndex());
  ASSERT_EQ(2u, p->GetFont()->GetFrameCount());
  EXPECT_EQ(0.5f, p->EditFramePositions()[0].y);
  EXPECT_EQ(0.0625f, p->EditFrameSizes()[0].y);
  EXPECT_EQ(0.75f, p->EditFramePositions()[1].x);
  EXPECT_EQ(-0.5f, p->EditFrameSizes()[1].x);
}

TEST_F(MetaSpriteManTest, BadResourcesAreRefusedAndLeaveTheNumberEmpty) {
  hudtest::LoadSheets(*this, {"Sheet"});
  MetaSpriteMan::Init(0, 0);
  const XVector4f table[1] = {{0.0f, 0.0f, 1.0f, 1.0f}};
  struct Case {
    const char* pWhat;
    std::function<bool()> call;
    const char* pLog;
  } cases[] = {
      {"index -1", [&] { return MetaSpriteMan::SetResource(-1, "Sheet", 18, 1, 1); }, "resource -1"},
      {"index 30", [&] { return MetaSpriteMan::SetResource(30, "Sheet", 18, 1, table); }, "resource 30"},
      {"set at 30", [&] { return MetaSpriteMan::SetResource(30, nullptr); }, "resource 30"},
      {"no sheet", [&] { return MetaSpriteMan::SetResource(4, "NoSuchSheet", 18, 1, 1); }, "\"NoSuchSheet\""},
      {"no name", [&] { return MetaSpriteMan::SetResource(4, nullptr, 18, 1, 1); }, "no sprite-set name"},
      {"empty name", [&] { return MetaSpriteMan::SetResource(4, "", 18, 1, table); }, "no sprite-set name"},
      {"scene 256", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 256, 1, 1); }, "scene 256"},
      {"no table", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 18, 1, nullptr); }, "1 frames refused"},
      {"257 frames", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 18, 257, table); }, "257 frames"},
      {"-1 frames", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 18, -1, table); }, "-1 frames"},
      {"empty grid", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 18, 0, 4); }, "0 x 4"},
      {"grid over 256", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 18, 17, 16); }, "17 x 16"},
      {"huge grid", [&] { return MetaSpriteMan::SetResource(4, "Sheet", 18, 65536, 65536); }, "65536 x 65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    // Each refusal also drops what the number held before.
    ASSERT_TRUE(MetaSpriteMan::SetResource(4, "Sheet", 18, 1, 1));
    bool bDone = true;
    const std::string log = Logged([&] { bDone = c.call(); });
    EXPECT_FALSE(bDone);
    EXPECT_NE(std::string::npos, log.find(c.pLog)) << log;
    const bool bIndexRefused = std::string(c.pWhat).find("index") == 0 || std::string(c.pWhat) == "set at 30";
    EXPECT_EQ(bIndexRefused, MetaSpriteMan::GetResource(4) != nullptr);
  }
}

TEST_F(MetaSpriteManTest, DoneReleasesEveryResource) {
  hudtest::LoadSheets(*this, {"Sheet"});
  const uint32_t before = XSpriteSetInstance::g_uActiveInstanceCount;
  MetaSpriteMan::Init(2, 2);
  for (int i : {0, 13, 29}) ASSERT_TRUE(MetaSpriteMan::SetResource(i, "Sheet", 18, 1, 1));
  EXPECT_EQ(before + 3, XSpriteSetInstance::g_uActiveInstanceCount);
  // Init releases them too.
  MetaSpriteMan::Init(2, 2);
  EXPECT_EQ(before, XSpriteSetInstance::g_uActiveInstanceCount);
  for (int i : {0, 13, 29}) ASSERT_TRUE(MetaSpriteMan::SetResource(i, "Sheet", 18, 1, 1));
  MetaSpriteMan::Done();
  EXPECT_EQ(before, XSpriteSetInstance::g_uActiveInstanceCount);
  for (int i = 0; i < MetaSpriteMan::kNumResources; ++i) EXPECT_EQ(nullptr, MetaSpriteMan::GetResource(i));
  EXPECT_EQ(0, MetaSpriteMan::GetSpriteCapacity());
  MetaSpriteMan::Done();
}

// Under the headless video driver: the meta sprites of two resources drawn
// by their two sprite sets, each where its owner put it, in its colour; a
// hidden set leaves the screen as it was.
class MetaSpriteRenderTest : public HudRenderFixture {
 protected:
  struct Rgb {
    int r, g, b;
  };
  // A pixel of the frame at a world point of the test cameras (x and y
  // from -10 to 10, y up).
  static Rgb At(float x, float y) {
    const int px = (int)((x + 10.0f) / 20.0f * kFrameWidth);
    const int py = (int)((y + 10.0f) / 20.0f * kFrameHeight);
    uint8_t c[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
    return {c[0], c[1], c[2]};
  }
};

TEST_F(MetaSpriteRenderTest, BatchedSpritesAreDrawnWhereTheirOwnersPutThem) {
  hudtest::LoadSheets(*this, {"RedSheet", "GreenSheet"});
  MetaSpriteMan::Init(2, 4);
  ASSERT_TRUE(MetaSpriteMan::SetResource(0, "RedSheet", 18, 1, 1));
  ASSERT_TRUE(MetaSpriteMan::SetResource(1, "GreenSheet", 18, 1, 1));
  MetaSpriteSet* pLeft = MetaSpriteMan::Alloc(2);
  MetaSpriteSet* pRight = MetaSpriteMan::Alloc(1);
  ASSERT_TRUE(pLeft && pRight);
  pLeft->m_bVisible = pRight->m_bVisible = 1;
  pLeft->m_fXOffset = -5.0f;
  // Half sizes of 2: four units square.
  for (MetaSprite* p : {&pLeft->m_pFirst[0], &pLeft->m_pFirst[1], &pRight->m_pFirst[0]}) {
    p->m_bVisible = 1;
    p->m_fWidth = p->m_fHeight = 2.0f;
  }
  pLeft->m_pFirst[0].m_uResource = 0;
  pLeft->m_pFirst[0].m_fY = 5.0f;
  pLeft->m_pFirst[0].m_Colour = kRed;
  pLeft->m_pFirst[1].m_uResource = 1;
  pLeft->m_pFirst[1].m_fY = -5.0f;
  pLeft->m_pFirst[1].m_Colour = kGreen;
  pRight->m_pFirst[0].m_uResource = 0;
  pRight->m_pFirst[0].m_fX = 5.0f;
  pRight->m_pFirst[0].m_Colour = kRed;
  MetaSpriteMan::Pump();
  EXPECT_EQ(2u, MetaSpriteMan::GetResource(0)->GetNumSprites());

  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  const Rgb ground = At(-9.5f, 9.5f);
  const Rgb red = At(-5.0f, 5.0f), green = At(-5.0f, -5.0f), right = At(5.0f, 0.0f), empty = At(5.0f, 5.0f);
  EXPECT_GE(red.r, 200);
  EXPECT_LE(red.g, 40);
  EXPECT_GE(green.g, 200);
  EXPECT_LE(green.r, 40);
  EXPECT_GE(right.r, 200);
  EXPECT_EQ(ground.r, empty.r);
  EXPECT_EQ(ground.g, empty.g);

  // Hiding the left set hides both its sprites; the right one stays.
  pLeft->m_bVisible = 0;
  MetaSpriteMan::Pump();
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(32));
  EXPECT_EQ(ground.r, At(-5.0f, 5.0f).r);
  EXPECT_EQ(ground.g, At(-5.0f, -5.0f).g);
  EXPECT_GE(At(5.0f, 0.0f).r, 200);
}

}  // namespace
