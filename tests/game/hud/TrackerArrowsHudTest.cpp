// The tracker arrows: which tracked objects get an arrow (out of view to
// the sides or above, never below only), where on the safe rectangle's
// edges and turned which way, the fade in and out, the limit of eight, the
// slot an arrow leaves, and the reset on a restore.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HudElementTestSupport.h"
#include "core/ParserMan.h"
#include "game/base/ScopedGameInterface.h"
#include "hud/MetaSpriteMan.h"
#include "hud/TrackerArrowsHud.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/ActivityMan.h"
#include "tasks/Trackable.h"

namespace {

// A HUD of 480 x 272 from (0, 0) whose world is the HUD shrunk ten times:
// the world view runs from (0, 0) to (48, 27.2), its centre (24, 13.6).
class TenthHud : public ApplicationFallback {
 public:
  const XFrustum* GetHUDFrustum() override { return &m_Frustum; }
  void HUDToWorld(XVector2f* pPoints, int count) override {
    for (int i = 0; i < count; ++i) pPoints[i] = XVector2f{pPoints[i].x / 10.0f, pPoints[i].y / 10.0f};
  }
  float GetSafeZonePc() override { return m_fSafeZone; }
  // Left, right, then the bottom and top in the frustum's Top and Bottom.
  XFrustum m_Frustum = {0.0f, 480.0f, 0.0f, 272.0f, 10.0f, 1000.0f, true};
  float m_fSafeZone = 0.0f;
};

// A tracked object of an activity.
struct Tracked {
  explicit Tracked(float x, float y) { object.m_Position = XVector3{x, y, 0.0f}; }
  Trackable object;
  int32_t handle = -1;
};

using hudtest::HudElementFixture;

class TrackerArrowsHudTest : public HudElementFixture {
 protected:
  void SetUp() override {
    HudElementFixture::SetUp();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pArrows = std::make_unique<TrackerArrowsHud>();
    m_pArrows->Initialize();
    ParserMan parser;
    m_pArrows->InitTweaks(&parser);
    const char text[] = "TrackerArrowSize = (16, 12)\r\n";
    parser.ParseBuffer(text, (uint32_t)std::strlen(text));
    m_pArrows->DoneTweaks();
  }
  void TearDown() override {
    m_pArrows.reset();
    m_Objects.clear();
    m_pActivities = nullptr;
    HudElementFixture::TearDown();
  }
  // An object at the world point tracked by an activity of the level.
  Tracked& Track(float x, float y, uint32_t level = 3) {
    m_Objects.push_back(std::make_unique<Tracked>(x, y));
    Tracked& t = *m_Objects.back();
    t.handle = m_pActivities->Register("test", level, &t.object);
    return t;
  }
  void Untrack(Tracked& t) { m_pActivities->Unregister((uint32_t)t.handle); }
  // One manager step with the component on.
  void Step() {
    m_pArrows->Show(BaseHud::kTransition_Animated);
    m_pArrows->LogicUpdate();
  }
  MetaSprite& Sprite(int k) const { return m_pArrows->GetSprites()->m_pFirst[k]; }
  int VisibleSprites() const {
    int n = 0;
    for (int k = 0; k < TrackerArrowsHud::kMaxArrows; ++k) n += Sprite(k).m_bVisible ? 1 : 0;
    return n;
  }

  TenthHud m_Hud;
  ScopedGameInterface<IApplication> m_UseHud{g_App, &m_Hud};
  ZymPtr<ActivityMan> m_pActivities;
  std::unique_ptr<TrackerArrowsHud> m_pArrows;
  std::vector<std::unique_ptr<Tracked>> m_Objects;
};

TEST_F(TrackerArrowsHudTest, SpritesAfterTheTweaks) {
  EXPECT_EQ(m_pArrows->GetArrowCount(), 0);
  for (int k = 0; k < TrackerArrowsHud::kMaxArrows; ++k) {
    EXPECT_EQ(Sprite(k).m_uResource, 13) << k;
    EXPECT_EQ(Sprite(k).m_uFrame, 12) << k;
    EXPECT_EQ(Sprite(k).m_bVisible, 0) << k;
    EXPECT_EQ(Sprite(k).m_fWidth, 16.0f) << k;
    EXPECT_EQ(Sprite(k).m_fHeight, 12.0f) << k;
    // The theme's colour; white with no colour theme.
    EXPECT_EQ(Sprite(k).m_Colour.g, 255) << k;
    EXPECT_EQ(Sprite(k).m_Colour.a, 255) << k;
  }
}

// The safe rectangle is the whole HUD: W 480, H 272, the anchor (240, 136),
// the top 272; arrows 16 x 12. An object's arrow after one step.
TEST_F(TrackerArrowsHudTest, ArrowOnTheEdgeTowardsTheObject) {
  struct Case {
    const char* where;
    float ox, oy;
    bool arrow;
    float x, y, orientation;
  } cases[] = {
      {"right", 60.0f, 13.6f, true, 464.0f, 136.0f, 4.7123890f},
      {"left", -12.0f, 13.6f, true, 16.0f, 136.0f, 1.5707963f},
      {"above", 24.0f, 40.0f, true, 240.0f, 260.0f, 3.1415927f},
      {"above, a little right", 30.0f, 100.0f, true, 248.61111f, 260.0f, 3.2109258f},
      {"right, a little up", 50.0f, 20.0f, true, 464.0f, 191.13846f, 4.4710335f},
      {"below and right", 60.0f, -50.0f, true, 464.0f, -259.73333f, 5.7681125f},
      {"below and left", -12.0f, -50.0f, true, 16.0f, -259.73333f, 0.5150728f},
      {"below only", 30.0f, -50.0f, false, 0, 0, 0},
      {"inside", 47.9f, 27.1f, false, 0, 0, 0},
      {"on the top right corner", 48.0f, 27.2f, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Tracked& t = Track(c.ox, c.oy);
    m_pArrows->OnSnapshotRestore();
    Step();
    ASSERT_EQ(m_pArrows->GetArrowCount(), c.arrow ? 1 : 0) << c.where;
    Untrack(t);
    if (!c.arrow) {
      EXPECT_EQ(VisibleSprites(), 0) << c.where;
      continue;
    }
    EXPECT_EQ(m_pArrows->GetArrow(0).m_pObject, &t.object) << c.where;
    EXPECT_EQ(m_pArrows->GetArrow(0).m_iAlpha, 20) << c.where;
    EXPECT_EQ(VisibleSprites(), 1) << c.where;
    EXPECT_EQ(Sprite(0).m_Colour.a, 20) << c.where;
    EXPECT_NEAR(Sprite(0).m_fX, c.x, 1e-3f) << c.where;
    EXPECT_NEAR(Sprite(0).m_fY, c.y, 1e-3f) << c.where;
    EXPECT_NEAR(Sprite(0).m_fOrientation, c.orientation, 1e-5f) << c.where;
  }
}

TEST_F(TrackerArrowsHudTest, SafeZoneShrinksTheView) {
  // x 45 lies inside the whole HUD's view (to 48) but beyond the safe
  // rectangle's (48 to 432 of the HUD, 4.8 to 43.2 in the world).
  Track(45.0f, 13.6f);
  Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 0);
  m_Hud.m_fSafeZone = 0.1f;
  Step();
  ASSERT_EQ(m_pArrows->GetArrowCount(), 1);
  // W 384, the top 244.8, the anchor's y 122.4.
  EXPECT_NEAR(Sprite(0).m_fX, 368.0f, 1e-3f);
  EXPECT_NEAR(Sprite(0).m_fY, 122.4f, 1e-3f);
}

TEST_F(TrackerArrowsHudTest, FadesInWhileOutOfViewAndOutOnceBack) {
  Tracked& t = Track(60.0f, 13.6f);
  std::vector<int> alphas;
  for (int i = 0; i < 14; ++i) {
    Step();
    alphas.push_back(Sprite(0).m_Colour.a);
  }
  EXPECT_EQ(alphas, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255, 255}));
  const float x = Sprite(0).m_fX, y = Sprite(0).m_fY;

  // Back in view: 30 less a step, the arrow left where it was drawn; gone
  // on the ninth step.
  t.object.m_Position = XVector3{20.0f, 10.0f, 0.0f};
  alphas.clear();
  for (int i = 0; i < 8; ++i) {
    Step();
    alphas.push_back(Sprite(0).m_Colour.a);
    EXPECT_TRUE(Sprite(0).m_bVisible) << i;
    EXPECT_EQ(Sprite(0).m_fX, x) << i;
    EXPECT_EQ(Sprite(0).m_fY, y) << i;
  }
  EXPECT_EQ(alphas, (std::vector<int>{225, 195, 165, 135, 105, 75, 45, 15}));
  EXPECT_EQ(m_pArrows->GetArrowCount(), 1);
  Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 0);
  EXPECT_EQ(VisibleSprites(), 0);

  // Out again: a new arrow from alpha 0.
  t.object.m_Position = XVector3{60.0f, 13.6f, 0.0f};
  Step();
  ASSERT_EQ(m_pArrows->GetArrowCount(), 1);
  EXPECT_EQ(m_pArrows->GetArrow(0).m_iAlpha, 20);
}

TEST_F(TrackerArrowsHudTest, EightArrowsAtMostAndTheyKeepFollowing) {
  // Objects of lower activity levels get none.
  Track(60.0f, 5.0f, 2);
  std::vector<Tracked*> objects;
  for (int i = 0; i < 9; ++i) objects.push_back(&Track(60.0f, 2.0f * (float)i));
  Step();
  // Scanned from the last activity back: the first object is the ninth.
  ASSERT_EQ(m_pArrows->GetArrowCount(), 8);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(m_pArrows->GetArrow(k).m_pObject, &objects[8 - k]->object) << k;
  // Eight in use still follow their objects and fade in.
  for (int i = 0; i < 12; ++i) Step();
  objects[8]->object.m_Position.y = 20.0f;
  Step();
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(m_pArrows->GetArrow(k).m_iAlpha, 255) << k;
    EXPECT_EQ(Sprite(k).m_Colour.a, 255) << k;
  }
  EXPECT_NEAR(Sprite(0).m_fY, 224.0f * 6.4f / 36.0f + 136.0f, 1e-3f);

  // One leaves the list: its arrow fades out and goes on the ninth step,
  // and the ninth object takes the free slot at the next.
  Untrack(*objects[5]);
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 7);
  Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 8);
  bool bNinth = false;
  for (int k = 0; k < 8; ++k) {
    EXPECT_NE(m_pArrows->GetArrow(k).m_pObject, &objects[5]->object) << k;
    bNinth = bNinth || m_pArrows->GetArrow(k).m_pObject == &objects[0]->object;
  }
  EXPECT_TRUE(bNinth);
}

TEST_F(TrackerArrowsHudTest, TheLastArrowTakesTheSlotOfOneRemoved) {
  Tracked& a = Track(60.0f, 13.6f);
  Tracked& b = Track(-12.0f, 13.6f);
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(m_pArrows->GetArrowCount(), 2);
  ASSERT_EQ(m_pArrows->GetArrow(0).m_pObject, &b.object);
  ASSERT_EQ(m_pArrows->GetArrow(1).m_pObject, &a.object);
  Untrack(b);
  // 100 falls to 70, 40, 10 and then goes.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 2);
  EXPECT_EQ(m_pArrows->GetArrow(0).m_iAlpha, 10);
  Step();
  ASSERT_EQ(m_pArrows->GetArrowCount(), 1);
  EXPECT_EQ(m_pArrows->GetArrow(0).m_pObject, &a.object);
  EXPECT_EQ(m_pArrows->GetArrow(0).m_iAlpha, 180);
  EXPECT_FALSE(Sprite(0).m_bVisible);
  // The next step draws it from its new slot and hides the old one.
  Step();
  EXPECT_TRUE(Sprite(0).m_bVisible);
  EXPECT_FALSE(Sprite(1).m_bVisible);
  EXPECT_NEAR(Sprite(0).m_fX, 464.0f, 1e-3f);
  EXPECT_EQ(Sprite(0).m_Colour.a, 200);
}

TEST_F(TrackerArrowsHudTest, HiddenDoesNothingAndARestoreForgetsTheArrows) {
  Track(60.0f, 13.6f);
  m_pArrows->Hide(BaseHud::kTransition_Animated);
  EXPECT_FALSE(m_pArrows->GetSprites()->m_bVisible);
  m_pArrows->LogicUpdate();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 0);
  Step();
  EXPECT_TRUE(m_pArrows->GetSprites()->m_bVisible);
  EXPECT_EQ(m_pArrows->GetArrowCount(), 1);

  // Without the HUD's bounds no arrow is placed.
  ScopedGameInterface<IApplication> none(g_App, nullptr);
  m_pArrows->OnSnapshotRestore();
  Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 0);
}

TEST_F(TrackerArrowsHudTest, RestoreResetsEveryArrowAndSprite) {
  Track(60.0f, 13.6f);
  Track(-12.0f, 13.6f);
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_EQ(m_pArrows->GetArrowCount(), 2);
  Sprite(0).m_uFrame = 3;
  m_pArrows->OnSnapshotRestore();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 0);
  for (int k = 0; k < TrackerArrowsHud::kMaxArrows; ++k) {
    EXPECT_EQ(m_pArrows->GetArrow(k).m_iAlpha, 0) << k;
    EXPECT_EQ(m_pArrows->GetArrow(k).m_pObject, nullptr) << k;
    EXPECT_FALSE(Sprite(k).m_bVisible) << k;
    EXPECT_EQ(Sprite(k).m_uFrame, 12) << k;
    EXPECT_EQ(Sprite(k).m_Colour.a, 255) << k;
  }
  // Both come back from alpha 0.
  Step();
  EXPECT_EQ(m_pArrows->GetArrowCount(), 2);
  EXPECT_EQ(m_pArrows->GetArrow(0).m_iAlpha, 20);
}

}  // namespace
