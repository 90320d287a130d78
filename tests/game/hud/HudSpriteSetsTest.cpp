// The HUD's sprite sets: the registry of 17 sets and its refusal of an
// eighteenth, the frame tables of its two sheets, the meta-sprite resources
// the HUD registers by number, and the two pause-menu bars placed from the
// HUD projection.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "HudSheetsTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "hud/HudSpriteSets.h"
#include "hud/MetaSpriteMan.h"
#include "shell/api/ApplicationFallback.h"

using hudtest::HudSheetsFixture;
using vistest::Logged;

namespace {

// Checks HudSpriteSets both as a registry of numbered sprite sets and as the source of the
// meta-sprite resources and pause bars. Sheets are loaded first, since a set or resource gets its
// instance from a loaded sheet. Registry tests allocate a set, then edit it by the returned index.
// The meta-sprite tests need MetaSpriteMan::Init before a resource is registered, and the bars
// additionally take their place from the projection behind g_App. Refusals are checked by return
// value and, for sets and resource numbers, by the logged message.
class HudSpriteSetsTest : public HudSheetsFixture {};

TEST_F(HudSpriteSetsTest, RegistryHoldsSeventeenSetsAndRefusesAnEighteenth) {
  hudtest::LoadSheets(*this, {"RuvaHud1", "RuvaScoreText"});
  HudSpriteSets sets;
  // Neither the no-set marker nor an index not yet handed out may give an instance.
  EXPECT_EQ(nullptr, sets.EditHUDSprites(HudSpriteSets::kNoSet));
  EXPECT_EQ(nullptr, sets.EditHUDSprites(0));

  std::vector<XSpriteSetInstance*> made;
  for (uint32_t i = 0; i < HudSpriteSets::kMaxSets; ++i) {
    const auto type = i % 2 ? HudSpriteSets::kHUDSpriteSet_RuvaScoreText : HudSpriteSets::kHUDSpriteSet_RuvaHud1;
    // Set i gets i + 1 sprites, from 1 up to 17, so no two sets have the same size and a mixed-up
    // index shows in the sprite count. The sheets alternate, which proves that both types share
    // one run of indices.
    ASSERT_EQ(i, sets.AllocHUDSprites(i + 1, type, 17, true));
    made.push_back(sets.EditHUDSprites(i));
    ASSERT_NE(nullptr, made.back());
    EXPECT_EQ(i + 1, made.back()->GetNumSprites());
  }
  std::string log;
  log = Logged([&] {
    EXPECT_EQ(HudSpriteSets::kNoSet, sets.AllocHUDSprites(1, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true));
  });
  EXPECT_NE(std::string::npos, log.find("all 17 HUD sprite sets in use")) << log;
  // The refused call must not have raised the count.
  EXPECT_EQ(HudSpriteSets::kMaxSets, sets.GetNumInUse());
  // The sets made before are kept, each at its index.
  for (uint32_t i = 0; i < HudSpriteSets::kMaxSets; ++i) EXPECT_EQ(made[i], sets.EditHUDSprites(i));
  EXPECT_EQ(nullptr, sets.EditHUDSprites(HudSpriteSets::kMaxSets));

  // Released with the HUD, the next game starts at 0 again.
  const uint32_t active = XSpriteSetInstance::g_uActiveInstanceCount;
  sets.ReleaseAll();
  EXPECT_EQ(active - HudSpriteSets::kMaxSets, XSpriteSetInstance::g_uActiveInstanceCount);
  EXPECT_EQ(nullptr, sets.EditHUDSprites(0));
  EXPECT_EQ(0u, sets.AllocHUDSprites(2, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true));
}

TEST_F(HudSpriteSetsTest, MissingSheetUsesItsIndexAndUnknownTypeIsRefused) {
  // RuvaHud1 is left out on purpose, to provoke the missing-sheet case.
  hudtest::LoadSheets(*this, {"RuvaScoreText"});
  HudSpriteSets sets;
  std::string log =
      Logged([&] { EXPECT_EQ(0u, sets.AllocHUDSprites(4, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true)); });
  EXPECT_NE(std::string::npos, log.find("no sprite-set instance of \"RuvaHud1\"")) << log;
  // Index 0 has been handed out, but there is no instance behind it, so callers must be ready for
  // null even with a valid index.
  EXPECT_EQ(nullptr, sets.EditHUDSprites(0));
  // None of these values is a sheet type. The refusal returns kNoSet and, unlike a missing sheet,
  // takes no index.
  for (uint32_t type : {1u, 3u, 0xFFFFFFFFu}) {
    log = Logged([&] {
      EXPECT_EQ(HudSpriteSets::kNoSet,
                sets.AllocHUDSprites(4, static_cast<HudSpriteSets::HUDSpriteSetType>(type), 17, true));
    });
    EXPECT_NE(std::string::npos, log.find("no HUD sheet of type")) << log;
  }
  // The result is 1: the missing sheet used index 0, and the three refused types used none.
  EXPECT_EQ(1u, sets.AllocHUDSprites(16, HudSpriteSets::kHUDSpriteSet_RuvaScoreText, 20, false));
  EXPECT_NE(nullptr, sets.EditHUDSprites(1));
}

TEST_F(HudSpriteSetsTest, RegistrySheetsGetTheirFrameTables) {
  hudtest::LoadSheets(*this, {"RuvaHud1", "RuvaScoreText"});
  HudSpriteSets sets;
  XSpriteSetInstance* pPanel =
      sets.EditHUDSprites(sets.AllocHUDSprites(5, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true));
  XSpriteSetInstance* pScore =
      sets.EditHUDSprites(sets.AllocHUDSprites(16, HudSpriteSets::kHUDSpriteSet_RuvaScoreText, 20, false));
  // Both pointers are followed below, so the test stops here if either set has no instance.
  ASSERT_TRUE(pPanel && pScore);
  // The scene index and the visibility are the last two arguments of the allocation: 17 and true
  // for the panel, 20 and false for the score.
  EXPECT_EQ(17, pPanel->GetSceneIndex());
  EXPECT_TRUE(pPanel->GetVisibility());
  EXPECT_EQ(20, pScore->GetSceneIndex());
  EXPECT_FALSE(pScore->GetVisibility());
  EXPECT_EQ(16u, pScore->GetNumSprites());
  // The test sheets come with a single frame, so counts of 24 and 7 show that the registry put its
  // own tables in place.
  ASSERT_EQ(24u, pPanel->GetFont()->GetFrameCount());
  ASSERT_EQ(7u, pScore->GetFont()->GetFrameCount());

  // Expected positions and sizes are fractions of the sheet. Panel frame 0, for example, starts at
  // 5/256 across and is 50/256 wide. Score frames span the full width and are 64/512 high; frame 0
  // starts at 448/512 and frame 6 at 64/512, which fits a step of 64 down per frame, as 448 - 6 *
  // 64 = 64.
  struct Frame {
    XSpriteSetInstance* pSet;
    int frame;
    float u, v, w, h;
  } frames[] = {
      {pPanel, 0, 5.0f / 256, 458.0f / 512, 50.0f / 256, 50.0f / 512},
      {pPanel, 4, 55.0f / 256, 457.0f / 512, 1.0f / 256, 1.0f / 512},
      {pPanel, 18, 136.0f / 256, 366.0f / 512, 109.0f / 256, 143.0f / 512},
      {pPanel, 22, 11.0f / 256, 2.0f / 512, 205.0f / 256, 100.0f / 512},
      {pPanel, 23, 201.0f / 256, 212.0f / 512, 48.0f / 256, 48.0f / 512},
      {pScore, 0, 0.0f, 448.0f / 512, 1.0f, 64.0f / 512},
      {pScore, 6, 0.0f, 64.0f / 512, 1.0f, 64.0f / 512},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.frame);
    EXPECT_FLOAT_EQ(f.u, f.pSet->EditFramePositions()[f.frame].x);
    EXPECT_FLOAT_EQ(f.v, f.pSet->EditFramePositions()[f.frame].y);
    EXPECT_FLOAT_EQ(f.w, f.pSet->EditFrameSizes()[f.frame].x);
    EXPECT_FLOAT_EQ(f.h, f.pSet->EditFrameSizes()[f.frame].y);
  }
}

TEST_F(HudSpriteSetsTest, MetaSpriteResourcesAreRegisteredByNumber) {
  const std::vector<std::string> sheets = {"Dot",         "WeaponIcons3HD", "HUD3D",        "TeamPanel",   "FEgfx",
                                           "FEgfx_light", "FEgfx_dark",     "FEgfx_earth",  "FEgfx_water", "FEgfx_air",
                                           "FEgfx_fire",  "WPHighlightC",   "WPHighlightB", "WPHighlightA"};
  hudtest::LoadSheets(*this, sheets);
  // Registering needs no room for sprites, so the batcher is started with none.
  MetaSpriteMan::Init(0, 0);
  struct Resource {
    // The number is the resource's, not a position in this table; frames is the expected size of
    // its frame table.
    int number;
    uint32_t frames;
    int frame;  // one frame checked
    float u, v, w, h;
  } resources[] = {
      {0, 32, 31, 0.5f, 0.0f, 0.5f, 1.0f / 16},
      {1, 32, 0, 0.0f, 15.0f / 16, 0.5f, 1.0f / 16},
      {4, 1, 0, 0.0f, 0.0f, 1.0f, 1.0f},
      {13, 14, 0, 0.0f, 0.5f, 176.0f / 512, 176.0f / 512},
      {13, 14, 12, 0.75f, 0.0f, 0.25f, 0.25f},
      {15, 1, 0, 0.0f, 0.0f, 440.0f / 512, 1.0f},
      {17, 32, 9, 3.0f / 512, 75.5f / 512, 132.0f / 512, 76.0f / 512},
      {23, 32, 29, 508.0f / 512, 472.0f / 512, -78.0f / 512, 41.0f / 512},
      {20, 32, 31, 432.0f / 512, 472.0f / 512, 78.0f / 512, 41.0f / 512},
      {24, 1, 0, 0.0f, 0.0f, 1.0f, 1.0f},
      {26, 1, 0, 0.0f, 0.0f, 1.0f, 1.0f},
  };
  for (const Resource& r : resources) {
    SCOPED_TRACE(r.number);
    // Resource 13 has two rows, so it is registered twice, and the second registration must
    // succeed as well.
    ASSERT_TRUE(HudSpriteSets::RegisterMetaResource(r.number));
    XSpriteSetInstance* p = MetaSpriteMan::GetResource(r.number);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(HudSpriteSets::kMetaScene, p->GetSceneIndex());
    ASSERT_EQ(r.frames, p->GetFont()->GetFrameCount());
    EXPECT_FLOAT_EQ(r.u, p->EditFramePositions()[r.frame].x);
    EXPECT_FLOAT_EQ(r.v, p->EditFramePositions()[r.frame].y);
    // A width may be negative: frame 29 of resource 23 starts at 508/512 and runs back by 78 to
    // 430/512, which mirrors the picture.
    EXPECT_FLOAT_EQ(r.w, p->EditFrameSizes()[r.frame].x);
    EXPECT_FLOAT_EQ(r.h, p->EditFrameSizes()[r.frame].y);
  }
  // The two "Dot" resources are two instances of the one sheet.
  EXPECT_NE(MetaSpriteMan::GetResource(0), MetaSpriteMan::GetResource(1));
  // Every numbered sheet of the HUD.
  for (int n : {18, 19, 21, 22, 25}) EXPECT_TRUE(HudSpriteSets::RegisterMetaResource(n)) << n;

  // The decoration sets (6, 7, 9) are made elsewhere; other numbers name
  // nothing.
  for (int n : {-1, 2, 6, 7, 9, 29, 30}) {
    SCOPED_TRACE(n);
    const std::string log = Logged([&] { EXPECT_FALSE(HudSpriteSets::RegisterMetaResource(n)); });
    EXPECT_NE(std::string::npos, log.find("names no sheet")) << log;
    // Numbers such as -1 lie outside the resource range, so the batcher is asked only about those
    // within it.
    if (n >= 0 && n < MetaSpriteMan::kNumResources) {
      EXPECT_EQ(nullptr, MetaSpriteMan::GetResource(n));
    }
  }
}

// A HUD projection of the given height (centred on 0) and width, its
// centre moved by (cx, cy).
class Projection : public ApplicationFallback {
 public:
  // For a width of 480, a height of 272 and a centre of 240, 136, the edges come out at 0 and 480
  // across and at 0 and 272 up.
  Projection(float width, float height, float cx, float cy) : m_Centre{cx, cy, 0.0f} {
    // The frustum's Top field is the lower edge of the HUD.
    m_Frustum = XFrustum{cx - width / 2, cx + width / 2, cy - height / 2, cy + height / 2, 10.0f, 1000.0f, true};
  }
  // The pointer is to this object's own member, so the projection must outlive its use as g_App.
  // Null stands for an application without a HUD projection.
  const XFrustum* GetHUDFrustum() override { return m_bNone ? nullptr : &m_Frustum; }
  XVector3 GetHudCentre() override { return m_Centre; }
  XFrustum m_Frustum;
  XVector3 m_Centre;
  bool m_bNone = false;
};

TEST_F(HudSpriteSetsTest, PauseBarsSitAboveAndBelowTheHiddenHud) {
  hudtest::LoadSheets(*this, {"HUD3D"});
  // The bars need room in the batcher; the end of the test shows that Init(0, 0) leaves them none.
  MetaSpriteMan::Init(12, 650);
  // The bars draw from resource 13, so it is registered before they are set up.
  ASSERT_TRUE(HudSpriteSets::RegisterMetaResource(13));
  HudSpriteSets sets;
  sets.UpdatePauseMenuGraphics();  // nothing to place yet

  // The edges follow from centre and height: 136 + 156 = 292 and 136 - 156 = -20 in the second
  // case. Its gap is 85 + 40 / 2 = 105.
  struct Case {
    float width, height, cx, cy;
    float top, bottom, gap;
  } cases[] = {
      // 272 high: the gap is 85.
      {480.0f, 272.0f, 240.0f, 136.0f, 272.0f, 0.0f, 85.0f},
      // 40 more: the gap grows by 20.
      {512.0f, 312.0f, 240.0f, 136.0f, 292.0f, -20.0f, 105.0f},
  };
  // The first case creates the bars; the second moves the existing ones, which shows that an
  // update follows a changed projection.
  bool bFirst = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Projection projection(c.width, c.height, c.cx, c.cy);
    // Declared after the projection, so it is destroyed first and g_App stops using the projection
    // before that goes.
    ScopedGameInterface<IApplication> use(g_App, &projection);
    if (bFirst) {
      ASSERT_TRUE(sets.SetUpPauseBars());
      bFirst = false;
    } else {
      sets.UpdatePauseMenuGraphics();
    }
    MetaSpriteSet* pBars = sets.GetPauseBars();
    ASSERT_NE(nullptr, pBars);
    ASSERT_EQ(2u, pBars->GetCount());
    EXPECT_EQ(1, pBars->m_bVisible);
    const MetaSprite* p = pBars->m_pFirst;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(1, p[i].m_bVisible);
      EXPECT_EQ(13, p[i].m_uResource);
      EXPECT_EQ(13, p[i].m_uFrame);
      EXPECT_EQ((XColor4ub{255, 255, 255, 255}), p[i].m_Colour);
      // The bars are placed 5000 to the right of the HUD's centre, so for a centre of 240 they sit
      // at 5240.
      EXPECT_FLOAT_EQ(c.cx + 5000.0f, p[i].m_fX);
      EXPECT_FLOAT_EQ(c.width / 2, p[i].m_fWidth);
    }
    // In the first case the upper bar lies at 272 - 42.5 = 229.5 and the lower at 0 + 42.5 = 42.5,
    // with heights of 42.5 and -42.5. Both use frame 13; the sign of the height is what sets the
    // lower one apart.
    EXPECT_FLOAT_EQ(c.top - c.gap / 2, p[0].m_fY);
    EXPECT_FLOAT_EQ(c.gap / 2, p[0].m_fHeight);
    EXPECT_FLOAT_EQ(c.bottom + c.gap / 2, p[1].m_fY);
    EXPECT_FLOAT_EQ(-c.gap / 2, p[1].m_fHeight);

    // Pumped, they are the two sprites of resource 13.
    MetaSpriteMan::Pump();
    XSpriteSetInstance* pSheet = MetaSpriteMan::GetResource(13);
    ASSERT_EQ(2u, pSheet->GetNumSprites());
    EXPECT_FLOAT_EQ(c.top - c.gap / 2, pSheet->EditSpritePositions()[0].y);
    EXPECT_FLOAT_EQ(-c.gap / 2, pSheet->EditSpriteSizes()[1].y);
    EXPECT_EQ(13, pSheet->EditSpriteFrames()[1]);
  }

  // Without a projection they stay where they were.
  Projection none(480.0f, 272.0f, 0.0f, 0.0f);
  none.m_bNone = true;
  ScopedGameInterface<IApplication> use(g_App, &none);
  sets.UpdatePauseMenuGraphics();
  // The projection without a frustum has its centre at 0, so a result of 5000 would mean that the
  // centre had been used after all.
  EXPECT_FLOAT_EQ(240.0f + 5000.0f, sets.GetPauseBars()->m_pFirst[0].m_fX);

  // Released with the HUD; a batcher with no room gives no bars.
  sets.ReleaseAll();
  EXPECT_EQ(nullptr, sets.GetPauseBars());
  MetaSpriteMan::Init(0, 0);
  // Failure must be reported as false and leave no bars behind, so GetPauseBars stays null.
  Logged([&] { EXPECT_FALSE(sets.SetUpPauseBars()); });
  EXPECT_EQ(nullptr, sets.GetPauseBars());
}

}  // namespace
