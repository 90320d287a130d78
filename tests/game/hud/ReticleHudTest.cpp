// The aiming reticle: its grow-in level under the manager's show and hide
// calls, its place, turn and size on the circle around the current creature
// from the creature's aim, the team colour, when it hides, and the mesh that
// stands in for it with weapon 7 under the scheme's patch tweak 50.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "HudElementTestSupport.h"
#include "core/ParserMan.h"
#include "data/SchemeData.h"
#include "hud/MetaSpriteMan.h"
#include "hud/ReticleHud.h"
#include "profile/UserProfileMan.h"
#include "turns/TeamLogic.h"

namespace {

using hudtest::HudElementFixture;
using vistest::Logged;

class ReticleHudTest : public HudElementFixture {
 protected:
  // The element's mesh goes before the resource manager.
  void TearDown() override {
    m_pReticle.reset();
    HudElementFixture::TearDown();
  }
  // The element made, initialised and given its tweaks as the manager does.
  void Make(float length, const XVector2f& size) {
    m_pReticle = std::make_unique<ReticleHud>(&m_Tracker);
    m_Log = vistest::Logged([&] { m_pReticle->Initialize(); });
    ParserMan parser;
    m_pReticle->InitTweaks(&parser);
    char text[128];
    std::snprintf(text, sizeof(text), "ReticleLength = %g\r\nReticleSize = (%g, %g)\r\n", length, size.x, size.y);
    parser.ParseBuffer(text, (uint32_t)std::strlen(text));
    m_pReticle->DoneTweaks();
  }
  // One manager step with the component on.
  void Step() {
    m_pReticle->Show(BaseHud::kTransition_Animated);
    m_pReticle->LogicUpdate();
  }
  MetaSprite& Sprite() const { return *m_pReticle->GetSprites()->m_pFirst; }
  bool SpriteShown() const { return m_pReticle->GetSprites()->m_bVisible != 0; }

  std::unique_ptr<ReticleHud> m_pReticle;
  std::string m_Log;
};

TEST_F(ReticleHudTest, TweaksAndTheSpriteBeforeTheFirstStep) {
  Make(10.0f, XVector2f{8.0f, 6.0f});
  EXPECT_EQ(m_pReticle->GetTracker(), &m_Tracker);
  EXPECT_EQ(m_pReticle->GetLength(), 10.0f);
  EXPECT_EQ(m_pReticle->GetLevel(), 0);
  EXPECT_EQ(m_pReticle->GetTargetLevel(), 0);
  EXPECT_FALSE(SpriteShown());
  EXPECT_EQ(Sprite().m_uResource, 13);
  EXPECT_EQ(Sprite().m_uFrame, 0);
  EXPECT_EQ(Sprite().m_bVisible, 1);
  EXPECT_EQ(Sprite().m_fWidth, 8.0f);
  EXPECT_EQ(Sprite().m_fHeight, 6.0f);
  EXPECT_EQ(Sprite().m_Colour.r, 255);
  EXPECT_EQ(Sprite().m_Colour.a, 255);
  // No "Dots" mesh in the bundles: said once, and the reticle draws as a
  // sprite all the same.
  EXPECT_EQ(nullptr, m_pReticle->GetMesh());
  EXPECT_NE(std::string::npos, m_Log.find("ReticleHud: no mesh instance of \"Dots\"")) << m_Log;
}

// Calls in order: S Show(1), s Show(0), H Hide(1), h Hide(0), u a logic
// step; the level and target level after them.
TEST_F(ReticleHudTest, ShowAndHideMoveTheLevel) {
  struct Case {
    const char* calls;
    uint8_t level;
    uint8_t target;
  } cases[] = {
      {"", 0, 0},          {"S", 0, 5},          {"Su", 1, 5},
      {"SuSuSu", 3, 5},    {"SuSuSuSuSu", 5, 5}, {"SuSuSuSuSuSuSu", 5, 5},
      {"SuuuuuuSu", 5, 5}, {"s", 5, 5},          {"su", 5, 5},
      {"sSu", 5, 5},       {"sH", 0, 0},         {"sh", 0, 0},
      {"SuSuH", 0, 0},     {"SuSuh", 0, 0},      {"sHSu", 1, 5},
      {"sHuuSuSu", 2, 5},  {"SuSuSuHu", 0, 0},
  };
  Make(10.0f, XVector2f{8.0f, 6.0f});
  for (const Case& c : cases) {
    m_pReticle->Hide(BaseHud::kTransition_Immediate);
    for (const char* p = c.calls; *p; ++p) {
      switch (*p) {
        case 'S':
          m_pReticle->Show(BaseHud::kTransition_Animated);
          break;
        case 's':
          m_pReticle->Show(BaseHud::kTransition_Immediate);
          break;
        case 'H':
          m_pReticle->Hide(BaseHud::kTransition_Animated);
          break;
        case 'h':
          m_pReticle->Hide(BaseHud::kTransition_Immediate);
          break;
        default:
          m_pReticle->LogicUpdate();
          break;
      }
    }
    EXPECT_EQ(m_pReticle->GetLevel(), c.level) << c.calls;
    EXPECT_EQ(m_pReticle->GetTargetLevel(), c.target) << c.calls;
  }
}

// The creature stands at (3, 4) (its aim origin 2.5 above), its HUD place
// is (100, 50) and the HUD scale (2, 3); the circle's radius is 10 and the
// sprite 8 x 6. Steps taken after an immediate hide give the level.
TEST_F(ReticleHudTest, PlaceTurnAndSizeFollowTheAim) {
  struct Case {
    uint32_t facing;
    float degrees;
    uint32_t steps;
    float x, y, orientation, width, height;
  } cases[] = {
      {1, 0.0f, 5, 120.0f, 52.5f, 0.0f, 8.0f, 6.0f},
      {0, 0.0f, 5, 80.0f, 52.5f, 0.0f, 8.0f, 6.0f},
      {1, 90.0f, 5, 100.0f, 82.5f, 1.5707963f, 8.0f, 6.0f},
      {0, 30.0f, 5, 82.679492f, 67.5f, -0.5235988f, 8.0f, 6.0f},
      {1, 180.0f, 9, 80.0f, 52.5f, 3.1415926f, 8.0f, 6.0f},
      // Growing in: one step is t = 0.8, three t = 0.4.
      {1, -45.0f, 1, 114.142136f, 31.286797f, 0.0146018f, 14.4f, 10.8f},
      {0, 60.0f, 3, 90.0f, 78.480762f, -1.4471976f, 11.2f, 8.4f},
  };
  Make(10.0f, XVector2f{8.0f, 6.0f});
  for (const Case& c : cases) {
    Pose(XVector3{3.0f, 4.0f, 0.0f}, c.facing, c.degrees, 0);
    Track(1, XVector2f{100.0f, 50.0f}, XVector2f{2.0f, 3.0f});
    m_pReticle->Hide(BaseHud::kTransition_Immediate);
    for (uint32_t i = 0; i < c.steps; ++i) Step();
    const std::string label = "facing " + std::to_string(c.facing) + ", " + std::to_string(c.degrees) + " degrees, " +
                              std::to_string(c.steps) + " steps";
    EXPECT_TRUE(SpriteShown()) << label;
    EXPECT_NEAR(Sprite().m_fX, c.x, 1e-4f) << label;
    EXPECT_NEAR(Sprite().m_fY, c.y, 1e-4f) << label;
    EXPECT_NEAR(Sprite().m_fOrientation, c.orientation, 1e-5f) << label;
    EXPECT_NEAR(Sprite().m_fWidth, c.width, 1e-5f) << label;
    EXPECT_NEAR(Sprite().m_fHeight, c.height, 1e-5f) << label;
  }
}

// With the camera zoomed far out the circle of the reticle's length shrinks
// on screen below the reticle's own width: it is grown alike on both axes
// to that width, so the reticle stands beside the creature, not on it.
TEST_F(ReticleHudTest, AZoomedOutCameraKeepsTheReticleItsWidthFromTheCreature) {
  struct Case {
    float degrees;
    float x, y;
  } cases[] = {
      // 10 world units at half a HUD unit each across make 5, grown to 8;
      // the quarter-unit height grows by the same 1.6.
      {0.0f, 108.0f, 52.5f},
      {90.0f, 100.0f, 56.5f},
  };
  Make(10.0f, XVector2f{8.0f, 6.0f});
  for (const Case& c : cases) {
    Pose(XVector3{3.0f, 4.0f, 0.0f}, 1, c.degrees, 0);
    Track(1, XVector2f{100.0f, 50.0f}, XVector2f{0.5f, 0.25f});
    for (uint32_t i = 0; i < 5; ++i) Step();
    EXPECT_NEAR(Sprite().m_fX, c.x, 1e-4f) << c.degrees;
    EXPECT_NEAR(Sprite().m_fY, c.y, 1e-4f) << c.degrees;
  }
}

TEST_F(ReticleHudTest, HiddenAtLevelZeroAndWhileTheCreatureIsInvisible) {
  Make(10.0f, XVector2f{8.0f, 6.0f});
  Pose(XVector3{3.0f, 4.0f, 0.0f}, 1, 45.0f, 0);
  Track(1, XVector2f{100.0f, 50.0f}, XVector2f{2.0f, 3.0f});
  Step();
  EXPECT_TRUE(SpriteShown());
  // Hidden: the level drops to 0 at once, and the next step hides it.
  m_pReticle->Hide(BaseHud::kTransition_Animated);
  m_pReticle->LogicUpdate();
  EXPECT_FALSE(SpriteShown());

  struct Case {
    bool invisible;
    uint8_t drawn;
    bool shown;
  } cases[] = {{false, 1, true}, {false, 0, true}, {true, 1, true}, {true, 0, false}};
  for (const Case& c : cases) {
    m_pPlob->m_uFlags2 = c.invisible ? Plob::kFlag2Invisible : 0;
    m_pPlob->m_bVisible = c.drawn;
    // A hidden reticle is not placed.
    Sprite().m_fX = -1.0f;
    Step();
    EXPECT_EQ(SpriteShown(), c.shown) << c.invisible << " " << (int)c.drawn;
    EXPECT_EQ(Sprite().m_fX != -1.0f, c.shown) << c.invisible << " " << (int)c.drawn;
  }

  // Without a current creature (a hole starting again) the reticle hides,
  // shown or not, rather than staying where the last creature left it.
  m_pPlob->m_uFlags2 = 0;
  Step();
  ASSERT_TRUE(SpriteShown());
  m_pPlobs->SetCurrentPlob(5);
  m_pPlobs->RemoveDummyPlobs();
  ASSERT_EQ(nullptr, m_pPlobs->GetCurrentPlob());
  m_pPlob = nullptr;
  Step();
  EXPECT_FALSE(SpriteShown());
}

// Colour index by the team logic's allied group of the creature's team, by
// the team number without team logic.
TEST_F(ReticleHudTest, TeamColour) {
  struct Case {
    bool teamLogic;
    uint32_t team;
    uint32_t group;
    uint32_t colour;
  } cases[] = {{false, 0, 0, 0}, {false, 2, 0, 2}, {true, 2, 0, 0}, {true, 1, 3, 3}, {true, 3, 1, 1}};
  Make(10.0f, XVector2f{8.0f, 6.0f});
  for (const Case& c : cases) {
    ZymPtr<TeamLogic> pTeams;
    if (c.teamLogic) {
      pTeams = ZymCreate<TeamLogic>();
      pTeams->m_Teams[c.team].m_uAlliedGroup = c.group;
    }
    m_pPlob->m_uTeam = c.team;
    Step();
    const uint8_t* want = CommonGameData::GetTeamColours()[c.colour];
    EXPECT_EQ(Sprite().m_Colour.r, want[0]) << c.teamLogic << " team " << c.team;
    EXPECT_EQ(Sprite().m_Colour.g, want[1]) << c.teamLogic << " team " << c.team;
    EXPECT_EQ(Sprite().m_Colour.b, want[2]) << c.teamLogic << " team " << c.team;
    EXPECT_EQ(Sprite().m_Colour.a, want[3]) << c.teamLogic << " team " << c.team;
  }
  // A team number beyond the table leaves the colour as it was.
  const XColor4ub before = Sprite().m_Colour;
  m_pPlob->m_uTeam = 7;
  Step();
  EXPECT_EQ(Sprite().m_Colour.r, before.r);
  EXPECT_EQ(Sprite().m_Colour.a, before.a);
}

class ReticleMeshTest : public ReticleHudTest {
 protected:
  void SetUp() override {
    ReticleHudTest::SetUp();
    LoadMesh("Dots", {{"Default", 1.0f}});
    m_pScheme = ZymCreate<SchemeData>();
  }
  void TearDown() override {
    m_pScheme = nullptr;
    ReticleHudTest::TearDown();
  }
  void SetTweak50(uint8_t value) {
    UserProfileMan::SetPatchTweak(m_pScheme.Get(), ReticleHud::kMeshPatchTweak, false, value);
    CommonGameData::SetScheme(m_pScheme.Get());
  }
  ZymPtr<SchemeData> m_pScheme;
};

TEST_F(ReticleMeshTest, Weapon7WithTheTweakShowsTheMeshAtFullLevel) {
  Make(10.0f, XVector2f{8.0f, 6.0f});
  IXResourceInstance* pMesh = m_pReticle->GetMesh();
  ASSERT_NE(nullptr, pMesh);
  EXPECT_FALSE(pMesh->GetVisibility());
  EXPECT_EQ(pMesh->GetScale().x, 5.0f);
  EXPECT_EQ(pMesh->GetScale().z, 5.0f);

  struct Case {
    uint32_t weapon;
    uint8_t tweak;
    uint32_t steps;
    bool mesh;
  } cases[] = {
      {7, 1, 5, true}, {7, 1, 4, false}, {7, 0, 5, false}, {8, 1, 5, false}, {7, 2, 9, true},
  };
  for (const Case& c : cases) {
    SetTweak50(c.tweak);
    Pose(XVector3{3.0f, 4.0f, 0.0f}, 1, 30.0f, c.weapon);
    Track(1, XVector2f{100.0f, 50.0f}, XVector2f{2.0f, 3.0f});
    m_pReticle->Hide(BaseHud::kTransition_Immediate);
    for (uint32_t i = 0; i < c.steps; ++i) Step();
    const std::string label = "weapon " + std::to_string(c.weapon) + " tweak " + std::to_string(c.tweak) + " steps " +
                              std::to_string(c.steps);
    EXPECT_EQ(pMesh->GetVisibility(), c.mesh) << label;
    EXPECT_EQ(SpriteShown(), !c.mesh) << label;
  }

  // The mesh stands at the aim origin, turned by the aim (half a turn more
  // facing right).
  SetTweak50(1);
  Pose(XVector3{3.0f, 4.0f, 0.0f}, 1, 30.0f, 7);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(pMesh->GetPosition().x, 3.0f);
  EXPECT_EQ(pMesh->GetPosition().y, 6.5f);
  EXPECT_NEAR(pMesh->GetOrientation().z, 0.5235988f + 3.1415927f, 1e-5f);
  Pose(XVector3{3.0f, 4.0f, 0.0f}, 0, 30.0f, 7);
  Step();
  EXPECT_NEAR(pMesh->GetOrientation().z, -0.5235988f, 1e-5f);
  // Hidden with the sprite.
  m_pReticle->Hide(BaseHud::kTransition_Immediate);
  m_pReticle->LogicUpdate();
  EXPECT_FALSE(pMesh->GetVisibility());
  EXPECT_FALSE(SpriteShown());
}

}  // namespace
