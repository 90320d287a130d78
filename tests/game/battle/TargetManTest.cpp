// The target cursor: its acceleration while a direction is held and its
// slowing after, the view it cannot leave and that follows it, the points
// each targeted weapon refuses, a choice and a cancel in one step,
// persistent targeting, the strike direction, the turn logic's entries and
// the snapshot record.
#include <cmath>

#include "BattleWorldTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/IXCamera.h"
#include "XS/XCamera.h"
#include "battle/BattleObjectsService.h"
#include "battle/TargetMan.h"
#include "battle/api/BattleObjectsFallback.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "input/GamePad.h"

namespace {

class TargetManTest : public battleworld::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    m_pTargets = ZymCreate<TargetMan>();
    vistest::Logged([&] { m_pTargets->Initialize(); });
    m_pShooter = Standing(20.0f, Plob::Idle);
    ASSERT_NE(m_pShooter, nullptr);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pShooter));
  }
  void TearDown() override {
    if (m_pCameras) m_pCameras->CleanUp();
    m_pCameras = nullptr;
    m_pTargets = nullptr;
    BattleWorld::TearDown();
  }
  int32_t Input(uint32_t held, uint32_t pressed) {
    GamePad pad;
    pad.m_uHeld = held;
    pad.m_uPressed = pressed;
    return m_pTargets->ProcessTargetInput(pad);
  }
  void Select(uint32_t weapon) {
    m_pShooter->m_uUtility = Plob::kNone;
    m_pShooter->m_uWeapon = weapon;
  }
  // A camera whose view is the rectangle (it has no engine camera: its
  // bounds are the view).
  void View(float cx, float cy, float hw, float hh) {
    m_pCameras = ZymCreate<CameraMan>();
    vistest::Logged([&] { m_pCameras->Initialize(); });
    RuvaCamera* pCamera = CameraMan::GetTheCamera();
    ASSERT_NE(pCamera, nullptr);
    pCamera->m_fBoundsCentreX = cx;
    pCamera->m_fBoundsCentreY = cy;
    pCamera->m_fBoundsHalfWidth = hw;
    pCamera->m_fBoundsHalfHeight = hh;
  }
  bool TargetSetAt(const XVector3& at) const {
    XVector3 p;
    m_pWeapons->GetTargetPosition(p);
    return m_pWeapons->IsTargetPositionValid() && p.x == at.x && p.y == at.y;
  }

  ZymPtr<TargetMan> m_pTargets;
  ZymPtr<CameraMan> m_pCameras;
  Plob* m_pShooter = nullptr;
};

TEST_F(TargetManTest, HoldingADirectionAcceleratesTheCursorAndReleasingItSlowsItBack) {
  Select(6);
  m_pTargets->StartTargeting(false);
  EXPECT_EQ(m_pTargets->m_vCursorPosition.x, m_pShooter->GetPosition().x);
  std::vector<float> steps;
  for (uint32_t i = 0; i < 120; ++i) {
    const float x = m_pTargets->m_vCursorPosition.x;
    Input(TargetMan::kPadRight, 0);
    steps.push_back(m_pTargets->m_vCursorPosition.x - x);
  }
  EXPECT_NEAR(steps[0], 1.25f, 1e-4f);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1] - 1e-4f) << "step " << i;
  EXPECT_NEAR(steps[100], 2.8125f, 1e-3f);
  EXPECT_NEAR(steps[119], 2.8125f, 1e-4f);
  EXPECT_EQ(m_pTargets->m_bMoved, 1);
  // Released for ten steps: back to the first speed.
  for (uint32_t i = 0; i < 10; ++i) Input(0, 0);
  EXPECT_FLOAT_EQ(m_pTargets->m_fCursorSpeed, TargetMan::kMinSpeed);
  const float y = m_pTargets->m_vCursorPosition.y;
  Input(TargetMan::kPadUp, 0);
  EXPECT_NEAR(m_pTargets->m_vCursorPosition.y - y, 1.25f, 1e-4f);
}

TEST_F(TargetManTest, TheCursorStaysInsideTheCamerasView) {
  View(50.0f, 30.0f, 20.0f, 10.0f);
  Select(6);
  m_pTargets->StartTargeting(false);
  struct Case {
    uint32_t m_uHeld;
    float m_fX, m_fY;
  };
  const Case cases[] = {
      {TargetMan::kPadLeft, 30.0f, -1.0f},
      {TargetMan::kPadRight, 70.0f, -1.0f},
      {TargetMan::kPadUp, -1.0f, 40.0f},
      {TargetMan::kPadDown, -1.0f, 20.0f},
  };
  for (const Case& c : cases) {
    m_pTargets->m_vCursorPosition = XVector3{50.0f, 30.0f, 0.0f};
    for (uint32_t i = 0; i < 100; ++i) Input(c.m_uHeld, 0);
    if (c.m_fX >= 0.0f) {
      EXPECT_EQ(m_pTargets->m_vCursorPosition.x, c.m_fX) << "held " << c.m_uHeld;
    }
    if (c.m_fY >= 0.0f) {
      EXPECT_EQ(m_pTargets->m_vCursorPosition.y, c.m_fY) << "held " << c.m_uHeld;
    }
  }
}

// A close view drawn by an engine camera (a view 1 x 0.6 units wide at unit
// distance, at a distance of 90: 90 x 54 units) over a level 1000 x 200
// units wide: a cursor held in one direction carries the view along, never
// slowed by it, never outside it, and stops at the level's edge of the view.
TEST_F(TargetManTest, AHeldCursorCarriesTheCloseViewAlongToTheLevelsEdge) {
  View(500.0f, 100.0f, 500.0f, 100.0f);
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_XCamera);
  ZymPtr<IXCamera> pEngine;
  void* pv = nullptr;
  if (pObject != nullptr && ZYM_SUCCEEDED(pObject->QueryInterface(IID_IXCamera, &pv)))
    pEngine.Attach(static_cast<IXCamera*>(pv));
  ASSERT_NE(pEngine, nullptr);
  XFrustum f = XFrustum::Default;
  f.Left = -0.5f;
  f.Right = 0.5f;
  f.Bottom = -0.3f;
  f.Top = 0.3f;
  pEngine->SetFrustum(&f);
  Select(6);
  struct Case {
    uint32_t m_uHeld;
    // The edge the cursor ends at: x (or y when m_bVertical).
    bool m_bVertical;
    float m_fEdge;
  };
  const Case cases[] = {
      {TargetMan::kPadRight, false, 1000.0f},
      {TargetMan::kPadLeft, false, 0.0f},
      {TargetMan::kPadUp, true, 200.0f},
      {TargetMan::kPadDown, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uHeld);
    // The view rests on the shooter, in the middle of the level.
    m_pShooter->SetPosition(XVector3{500.0f, 100.0f, 0.0f}, false);
    pCamera->m_vDesired = XVector3{500.0f, 100.0f, 90.0f};
    pCamera->m_fZoomDistance = 90.0f;
    pCamera->InitScene(pEngine.Get());
    m_pTargets->StartTargeting(false);
    float cx = 0.0f, cy = 0.0f, hw = 0.0f, hh = 0.0f;
    ASSERT_TRUE(pCamera->GetViewRectangle(cx, cy, hw, hh));
    EXPECT_NEAR(hw, 45.0f, 1e-3f);
    uint32_t free = 0;
    for (uint32_t i = 0; i < 600; ++i) {
      const XVector3 before = m_pTargets->m_vCursorPosition;
      const float step = TargetMan::kBaseStep * m_pTargets->m_fCursorSpeed;
      Input(c.m_uHeld, 0);
      const XVector3 at = m_pTargets->m_vCursorPosition;
      ASSERT_TRUE(pCamera->GetViewRectangle(cx, cy, hw, hh));
      ASSERT_GE(at.x, cx - hw - 1e-3f) << "step " << i;
      ASSERT_LE(at.x, cx + hw + 1e-3f) << "step " << i;
      ASSERT_GE(at.y, cy - hh - 1e-3f) << "step " << i;
      ASSERT_LE(at.y, cy + hh + 1e-3f) << "step " << i;
      const float moved = c.m_bVertical ? std::fabs(at.y - before.y) : std::fabs(at.x - before.x);
      // Until the view stands at the level's edge, each step moves the
      // cursor its whole way.
      if (std::fabs(moved - step) < 1e-3f) ++free;
      pCamera->LogicUpdate(16 * (i + 1));
    }
    const float end = c.m_bVertical ? m_pTargets->m_vCursorPosition.y : m_pTargets->m_vCursorPosition.x;
    EXPECT_NEAR(end, c.m_fEdge, 0.5f);
    // Half the level (500 units wide, 100 high) less the last short step
    // crossed at full steps: at least 170 (500 units) or 30 (100 units).
    EXPECT_GE(free, c.m_bVertical ? 30u : 170u);
    m_pTargets->EndTargeting();
  }
}

TEST_F(TargetManTest, EachTargetedWeaponRefusesThePointsItCannotUse) {
  Plob* pEnemy = Standing(60.0f, Plob::Idle);
  ASSERT_NE(pEnemy, nullptr);
  pEnemy->m_uTeam = m_pShooter->m_uTeam + 1;
  ZymPtr<battleworld::Block> pCrate = ZymCreate<battleworld::Block>();
  pCrate->Place(0x8, XVector3{100.0f, 30.0f, 0.0f});
  struct Case {
    const char* m_pWhat;
    uint32_t m_uWeapon;
    XVector3 m_vAt;
    bool m_bValid;
  };
  const Case cases[] = {
      {"teleport into land", 41, {20.0f, 5.0f, 0.0f}, false},
      {"teleport next to a creature", 41, {60.0f, StandingY() + 4.0f, 0.0f}, false},
      {"teleport next to a crate", 41, {100.0f, 31.5f, 0.0f}, true},
      {"teleport into open air", 41, {100.0f, 50.0f, 0.0f}, true},
      // The level is 512 x 256 pixels of 0.24 units; no camera view holds
      // the cursor here, so only the level's edges refuse these.
      {"teleport left of the level", 41, {-10.0f, 50.0f, 0.0f}, false},
      {"teleport half over the left edge", 41, {1.0f, 50.0f, 0.0f}, false},
      {"teleport right of the level", 41, {130.0f, 50.0f, 0.0f}, false},
      {"teleport half over the right edge", 41, {122.0f, 50.0f, 0.0f}, false},
      {"teleport above the level", 41, {100.0f, 70.0f, 0.0f}, false},
      {"teleport below the level", 41, {100.0f, -10.0f, 0.0f}, false},
      {"teleport just inside the right edge", 41, {120.0f, 50.0f, 0.0f}, true},
      {"mark a creature", 27, {62.0f, StandingY(), 0.0f}, true},
      {"mark nobody", 27, {90.0f, 40.0f, 0.0f}, false},
      {"steal from an enemy", 29, {62.0f, StandingY(), 0.0f}, true},
      {"steal from the own team", 29, {22.0f, StandingY(), 0.0f}, false},
      {"strike anywhere", 6, {20.0f, 5.0f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    Select(c.m_uWeapon);
    m_pTargets->StartTargeting(false);
    m_pTargets->m_vCursorPosition = c.m_vAt;
    const int32_t result = Input(0, TargetMan::kPadCross);
    EXPECT_EQ(m_pTargets->IsCursorValid(), c.m_bValid) << c.m_pWhat;
    EXPECT_EQ(result, c.m_bValid ? TargetMan::kResultChosen : TargetMan::kResultNone) << c.m_pWhat;
    EXPECT_EQ(TargetSetAt(c.m_vAt), c.m_bValid) << c.m_pWhat;
    EXPECT_EQ(m_pTargets->IsTargeting(), !c.m_bValid) << c.m_pWhat;
  }
  // An invisible creature that is not revealed cannot be marked.
  pEnemy->m_uFlags2 |= Plob::kFlag2Invisible;
  pEnemy->m_bVisible = 0;
  Select(27);
  m_pTargets->StartTargeting(false);
  m_pTargets->m_vCursorPosition = XVector3{62.0f, StandingY(), 0.0f};
  EXPECT_EQ(Input(0, TargetMan::kPadCross), TargetMan::kResultNone);
  pCrate->CleanUp();
}

TEST_F(TargetManTest, CrossAndCircleTogetherSetTheTargetAndStillCancel) {
  Select(6);
  m_pTargets->StartTargeting(false);
  const XVector3 at = m_pTargets->m_vCursorPosition;
  EXPECT_EQ(Input(0, TargetMan::kPadCross | TargetMan::kPadCircle), TargetMan::kResultCancelled);
  EXPECT_TRUE(TargetSetAt(at));
  EXPECT_EQ(m_pTargets->m_iLastResult, TargetMan::kResultCancelled);
  // The mouse buttons stand for the two.
  m_pTargets->StartTargeting(false);
  EXPECT_EQ(Input(0, TargetMan::kPadMouseSecondary), TargetMan::kResultCancelled);
  EXPECT_FALSE(m_pWeapons->IsTargetPositionValid());
  EXPECT_EQ(Input(0, TargetMan::kPadMousePrimary), TargetMan::kResultChosen);
}

TEST_F(TargetManTest, PersistentTargetingPlacesAPointAtEachCrossAndKeepsTheCursor) {
  Select(6);
  m_pTargets->StartTargeting(true);
  for (float x : {30.0f, 40.0f}) {
    m_pTargets->m_vCursorPosition = XVector3{x, 30.0f, 0.0f};
    EXPECT_EQ(Input(0, TargetMan::kPadCross), TargetMan::kResultChosen);
    EXPECT_TRUE(TargetSetAt(m_pTargets->m_vCursorPosition));
    EXPECT_TRUE(m_pTargets->IsTargeting());
  }
  m_pTargets->EndTargeting();
  EXPECT_FALSE(m_pTargets->IsTargeting());
  EXPECT_EQ(m_pTargets->m_iLastResult, TargetMan::kResultNone);
}

TEST_F(TargetManTest, TriangleFlipsTheStrikeDirectionWhateverTheWeapon) {
  for (uint32_t weapon : {6u, 1u}) {
    Select(weapon);
    m_pTargets->StartTargeting(false);
    const uint32_t before = m_pWeapons->GetStrikeDirection();
    Input(0, TargetMan::kPadTriangle);
    EXPECT_NE(m_pWeapons->GetStrikeDirection(), before) << "weapon " << weapon;
    Input(0, TargetMan::kPadTriangle);
    EXPECT_EQ(m_pWeapons->GetStrikeDirection(), before) << "weapon " << weapon;
  }
}

TEST_F(TargetManTest, TheTurnLogicsEntriesReachTheCursor) {
  BattleObjectsService& service = BattleObjectsService::Instance();
  EXPECT_FALSE(service.IsTargetCursorActive());
  EXPECT_EQ(service.ProcessTargetCursorInput(0, 0, 0), 3u);
  Select(6);
  service.StartTargeting();
  EXPECT_TRUE(service.IsTargetCursorActive());
  EXPECT_FALSE(m_pTargets->IsPersistent());
  m_pTurn->m_VirtualPad.m_uPressed = 0;
  EXPECT_EQ(service.ProcessTargetCursorInput(0, 0, 0), 0u);
  m_pTurn->m_VirtualPad.m_uPressed = TargetMan::kPadCross;
  EXPECT_EQ(service.ProcessTargetCursorInput(0, 0, 0), 1u);
  EXPECT_FALSE(service.IsTargetCursorActive());
  // Persistent targeting leaves the rest of the input to the turn logic.
  m_pTargets->StartTargeting(true);
  EXPECT_EQ(service.ProcessTargetCursorInput(0, 0, 0), 3u);
  EXPECT_TRUE(service.IsTargetCursorActive());
  service.EndTargeting();
  EXPECT_FALSE(service.IsTargetCursorActive());
}

// The lessons drive the cursor with their own pad and move it through the
// service; without a cursor the fallback's answers.
TEST_F(TargetManTest, TheLessonsDriveTheCursorThroughTheService) {
  BattleObjectsService& service = BattleObjectsService::Instance();
  EXPECT_TRUE(service.HasTargetCursor());
  const XVector3 to = {120.0f, 45.0f, 0.0f};
  service.SetTargetCursorPosition(to);
  EXPECT_EQ(m_pTargets->m_vCursorPosition.x, to.x);
  XVector3 at = {0.0f, 0.0f, 0.0f};
  ASSERT_TRUE(service.GetTargetCursorPosition(at));
  EXPECT_EQ(at.y, to.y);
  Select(6);
  service.StartTargeting();
  GamePad pad;
  pad.m_uPressed = 0;
  EXPECT_EQ(service.ProcessTargetPad(pad), 0);
  pad.m_uPressed = TargetMan::kPadCross;
  EXPECT_EQ(service.ProcessTargetPad(pad), 1);
  BattleObjectsFallback fallback;
  EXPECT_FALSE(fallback.HasTargetCursor());
  EXPECT_FALSE(fallback.GetTargetCursorPosition(at));
  fallback.SetTargetCursorPosition(to);
  EXPECT_EQ(fallback.ProcessTargetPad(pad), 0);
}

TEST_F(TargetManTest, TheSnapshotRecordIsByteExactAndABadOneIsRefused) {
  Select(6);
  m_pTargets->StartTargeting(true);
  m_pTargets->m_vCursorPosition = XVector3{12.5f, -3.25f, 0.0f};
  Input(TargetMan::kPadLeft, 0);
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*m_pTargets);
  ASSERT_EQ(bytes.size(), 25u);
  EXPECT_EQ(m_pTargets->GetDataSize(), 25u);
  EXPECT_EQ(battleworld::FloatAt(bytes, 0), 12.5f - 1.25f);
  EXPECT_EQ(battleworld::FloatAt(bytes, 4), -3.25f);
  EXPECT_EQ(battleworld::FloatAt(bytes, 12), m_pTargets->m_fCursorSpeed);
  EXPECT_EQ(bytes[16], 1);
  EXPECT_EQ(bytes[17] | bytes[18] | bytes[19], 0);
  EXPECT_EQ(battleworld::U32At(bytes, 20), TargetMan::kFlagTargeting | TargetMan::kFlagPersistent);
  ZymPtr<TargetMan> pCopy = ZymCreate<TargetMan>();
  ASSERT_TRUE(battleworld::Restore(*pCopy, bytes));
  EXPECT_EQ(battleworld::Snapshot(*pCopy), bytes);
  struct Bad {
    size_t m_at;
    uint32_t m_value;
  };
  const Bad bad[] = {
      {20, 1},          {20, 0x8},         // bits besides targeting and persistence
      {16, 2},                             // a moved byte that is not 0 or 1
      {12, 0x3F000000}, {12, 0x40200000},  // speeds 0.5 and 2.5
      {12, 0x7FC00000}, {0, 0x7F800000},   // not a number; infinite x
  };
  for (const Bad& b : bad) {
    std::vector<uint8_t> broken = bytes;
    if (b.m_at == 16)
      broken[16] = (uint8_t)b.m_value;
    else
      battleworld::PutU32At(broken, b.m_at, b.m_value);
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*pCopy, broken); });
    EXPECT_FALSE(bRestored) << "offset " << b.m_at << " value " << b.m_value;
  }
  EXPECT_EQ(battleworld::Snapshot(*pCopy), bytes);
}

}  // namespace
