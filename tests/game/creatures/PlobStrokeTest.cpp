// The creature's golf stroke and its weapon side: the power bar's timing
// with the driver's meter under hold and tap-tap control, the swing and the
// strike on the creature's clip time, the golf fire button, aiming by the
// buttons, the Kamikaze's aim, the weapon and utility selection around the
// movement utilities, and the stroke fields of the snapshot.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "ai/api/ComputerPlayerFallback.h"
#include "course/api/HazardsFallback.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PowerBarRise.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/ClubMeterInfo.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "hud/api/HudFallback.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace {

// The team logic, when asked for, has no ammunition at all.
class World : public TurnsFallback {
 public:
  bool m_bTeamLogic = false;
  uint32_t m_uTurnState = 0;
  bool HasTeamLogic() override { return m_bTeamLogic; }
  uint32_t GetTurnState() override { return m_uTurnState; }
  uint32_t GetTeamAmmo(uint32_t, uint32_t) override { return 0; }
};

// Texts are their keys.
class Texts : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override { return XString(pKey); }
};
// Records the commentary lines and the power levels the play raises.
class Hud : public TurnsFallback, public HudFallback, public ComputerPlayerFallback, public ScopedPlayListener {
 public:
  std::vector<std::string> m_Lines;
  std::vector<float> m_Levels;
  bool m_bReticle = false;
  void EnableHudComponent(uint32_t component, bool bOn) override {
    if (component == 3) m_bReticle = bOn;
  }
  void OnCommentary(const XString& text, bool, bool) override { m_Lines.push_back(text.c_str()); }
  void OnPowerLevel(float level) override { m_Levels.push_back(level); }
};

// The swing clips of the fixture's creature, each long enough to pass the
// strike at 0.5 s.
constexpr float kAimClubLength = 1.0f;

class PlobStrokeTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo",
             {{"Base", 1.0f}, {"AimClub", kAimClubLength}, {"AimPutter", 0.9f}, {"Overdrive", 0.8f}, {"Fluff", 0.6f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
    m_pEvents = ZymCreate<EventsManager>();
    m_pEvents->Initialize();
    m_pWeapons = ZymCreate<WeaponMan>();
    Logged([&] { m_pWeapons->Initialize(); });
    m_pTeam = ZymCreate<TeamData>();
    m_pData->AppendGameSlot(m_pTeam.Get(), 0, XString("Team"));
    m_pPlob = m_pPlobs->CreateDummyPlob();
    ASSERT_TRUE(m_pPlob);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pPlob));
    m_pPlob->SetActive(true);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    // The weapon side of the world sees the test's creature as the current
    // one, through the creature manager's answers.
    m_pUseCreatures = std::make_unique<ScopedGameInterface<ICreatures>>(g_Creatures, &CreaturesService::Instance());
    m_pUseCurrent = std::make_unique<ScopedGameInterface<ICurrentPlob>>(g_CurrentPlob, &CurrentPlobService::Instance());
    m_pUseWorldTurns = std::make_unique<ScopedGameInterface<ITurns>>(g_Turns, &m_World);
    m_pUseTexts = std::make_unique<ScopedGameInterface<IFrontEnd>>(g_FrontEnd, &m_Texts);
    m_pUseHud = std::make_unique<ScopedGameInterface<IHud>>(g_Hud, &m_Hud);
    m_pUsePlanner = std::make_unique<ScopedGameInterface<IComputerPlayer>>(g_ComputerPlayer, &m_Hud);
  }
  void TearDown() override {
    m_pUseHud.reset();
    m_pUseTexts.reset();
    m_pUseCurrent.reset();
    m_pUseCreatures.reset();
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pEvents->CleanUp();
    m_pEvents = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    m_pTeam = nullptr;
    VisualsFixture::TearDown();
  }

  // The driver in hand with the golf ball chosen, its meter's power-up
  // speed and rise factor set.
  void TakeDriver(float speed, float rise) {
    m_pWeapons->SetCurrentClub(0, false);
    ClubMeterInfo& meter = m_pWeapons->GetClubs().GetClub(0).m_Meter;
    meter.m_fPowerUpSpeed = speed;
    meter.m_fRiseFactor = rise;
    m_pPlob->m_uWeapon = Plob::kWeaponRuvaBall;
    m_pWeapons->SelectWeapon(Plob::kWeaponRuvaBall);
  }
  // One stroke update with the fire button held or not; the creature's
  // clip runs the 16 ms of the step first.
  void Step(bool bFire) {
    m_uTime += 16;
    m_pPlob->GetMesh()->LogicUpdate(m_uTime);
    m_pPlob->m_Pad.m_uHeld = bFire ? Plob::kPadFire : 0;
    m_pPlob->m_uTime = m_uTime;
    Logged([&] { m_pPlob->UpdateState(m_uTime); });
  }
  void Start(bool bFire) {
    m_pPlob->m_Pad.m_uHeld = bFire ? Plob::kPadFire : 0;
    m_pPlob->GetMesh()->LogicUpdate(m_uTime);
    m_pPlob->StartRuvaStroke();
  }
  // Charging updates with the button held until the bar releases by
  // itself; their count.
  uint32_t HoldToTheTop() {
    uint32_t n = 0;
    while (m_pPlob->m_uStateStep == Plob::kStrokePowerBar && n < 1000) {
      Step(true);
      ++n;
    }
    return n;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<TeamData> m_pTeam;
  Plob* m_pPlob = nullptr;
  World m_World;
  Texts m_Texts;
  Hud m_Hud;
  std::unique_ptr<ScopedGameInterface<ICreatures>> m_pUseCreatures;
  std::unique_ptr<ScopedGameInterface<ICurrentPlob>> m_pUseCurrent;
  std::unique_ptr<ScopedGameInterface<ITurns>> m_pUseWorldTurns;
  std::unique_ptr<ScopedGameInterface<IFrontEnd>> m_pUseTexts;
  std::unique_ptr<ScopedGameInterface<IHud>> m_pUseHud;
  std::unique_ptr<ScopedGameInterface<IComputerPlayer>> m_pUsePlanner;
  uint32_t m_uTime = 1000;
};

TEST_F(PlobStrokeTest, HeldButtonFillsTheDriversBarInItsUpdate) {
  struct Case {
    float rise;
    uint32_t updates;
  };
  for (const Case& c : {Case{1.0025f, 184}, Case{1.0f, 234}}) {
    SCOPED_TRACE(c.rise);
    m_pPlob->ChangePlobState(Plob::Idle);
    TakeDriver(0.0143f, c.rise);
    Start(true);
    // The first update ran at once: the reset, and the bar not yet moved.
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::RuvaPowerBar);
    EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kStrokePowerBar);
    EXPECT_EQ(m_pPlob->m_fPowerBarLevel, 0.0f);
    EXPECT_EQ(m_pPlob->m_fPowerBarSpeed, 0.0143f * 0.3f);
    EXPECT_EQ(m_Hud.m_Lines.front(), "FEText.Shot");
    EXPECT_EQ(HoldToTheTop(), c.updates);
    // Released at the top in the update that reached it.
    EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kStrokeSwing);
    EXPECT_EQ(m_pPlob->m_fPowerBarLevel, 1.0f);
    EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, 1.0f);
    EXPECT_EQ(m_Hud.m_Levels.back(), 1.0f);
    m_Hud.m_Lines.clear();
  }
}

TEST_F(PlobStrokeTest, SwingStartsAfterTheReleaseAndStrikesAtHalfASecondOfClip) {
  TakeDriver(0.0143f, 1.0025f);
  Start(true);
  // A release before the bar moved does nothing.
  Step(false);
  EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kStrokePowerBar);
  for (uint32_t i = 0; i < 60; ++i) Step(true);
  const float level = m_pPlob->m_fPowerBarLevel;
  ASSERT_GT(level, 0.0f);
  ASSERT_LT(level, 1.0f);
  Step(false);
  EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kStrokeSwing);
  EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, level);
  EXPECT_NE(m_pEvents->GetShotQuality(0), 0u);
  // The next update starts the swing from 0.5 - 0.5 x level.
  Step(false);
  ASSERT_EQ(m_pPlob->m_uStateStep, Plob::kStrokeStrike);
  BaseMesh* pMesh = m_pPlob->GetMesh();
  ASSERT_GE(pMesh->GetCurrentAnim(), 0);
  const float start = 0.5f - 0.5f * level;
  EXPECT_EQ(pMesh->GetAnimTime(), start);
  Weapon* pWeapon = m_pWeapons->GetWeapon();
  ASSERT_TRUE(pWeapon);
  EXPECT_FALSE(pWeapon->IsFireHeld());
  // Struck in the first update whose clip time is at least 0.5.
  uint32_t updates = 0;
  while (m_pPlob->m_eState == Plob::RuvaPowerBar && updates < 200) {
    const float before = pMesh->GetAnimTime();
    m_uTime += 16;
    pMesh->LogicUpdate(m_uTime);
    const bool bDue = pMesh->GetAnimTime() >= 0.5f;
    Logged([&] { m_pPlob->UpdateState(m_uTime); });
    ++updates;
    SCOPED_TRACE(before);
    EXPECT_EQ(m_pPlob->m_eState == Plob::FiringWeapon, bDue);
    if (!bDue) {
      EXPECT_FALSE(pWeapon->IsFireHeld());
    }
  }
  ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::FiringWeapon);
  EXPECT_GT(updates, 1u);
  EXPECT_TRUE(pWeapon->IsFireHeld());
  EXPECT_TRUE(m_pEvents->IsSet(0, 0));
}

// Held until its bar reaches a power and then let go, as the computer
// golfer plays it, the stroke strikes at exactly the level the bar's rise
// names for that power: the power the computer plans is the one that flies.
TEST_F(PlobStrokeTest, HeldUntilAPowerTheStrokeLetsGoAtTheLevelTheRiseNames) {
  struct Case {
    float speed, rise, power;
  };
  const Case cases[] = {
      {0.0143f, 1.0025f, 0.05f}, {0.0143f, 1.0025f, 0.5f}, {0.0143f, 1.0025f, 0.97f},
      {0.0143f, 1.0f, 0.33f},    {0.05f, 1.1f, 0.6f},      {0.05f, 1.1f, 0.999f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    m_pPlob->ChangePlobState(Plob::Idle);
    TakeDriver(c.speed, c.rise);
    const float planned = PowerBarRise(&m_pWeapons->GetClubs().GetClub(0).m_Meter).LevelReaching(c.power);
    Start(true);
    uint32_t n = 0;
    while (m_pPlob->m_uStateStep == Plob::kStrokePowerBar && m_pPlob->m_fPowerBarLevel < c.power && n++ < 1000)
      Step(true);
    if (m_pPlob->m_uStateStep == Plob::kStrokePowerBar) Step(false);
    ASSERT_EQ(m_pPlob->m_uStateStep, Plob::kStrokeSwing);
    EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, planned);
    m_Hud.m_Lines.clear();
  }
}

TEST_F(PlobStrokeTest, TapTapBarTurnsBackAndAbandonsAtZero) {
  m_pTeam->SetbRuvaTeamControlTapTap(true);
  TakeDriver(0.05f, 1.1f);
  Start(true);
  ASSERT_TRUE(m_pPlob->m_bTapTapControl);
  // The press that started the stroke moves nothing while it is held.
  for (uint32_t i = 0; i < 3; ++i) Step(true);
  EXPECT_EQ(m_pPlob->m_fPowerBarLevel, 0.0f);
  // Let go, the bar rises by itself and turns back at the top with its
  // speed unchanged.
  float speedAtTop = 0.0f;
  uint32_t n = 0;
  while (m_pPlob->m_fPowerBarDirection > 0.0f && n++ < 200) {
    speedAtTop = m_pPlob->m_fPowerBarSpeed;
    Step(false);
  }
  ASSERT_EQ(m_pPlob->m_fPowerBarDirection, -1.0f);
  EXPECT_EQ(m_pPlob->m_fPowerBarLevel, 1.0f);
  EXPECT_EQ(m_pPlob->m_fPowerBarSpeed, speedAtTop);
  m_Hud.m_Lines.clear();
  n = 0;
  while (m_pPlob->m_eState == Plob::RuvaPowerBar && n++ < 200) {
    const float speed = m_pPlob->m_fPowerBarSpeed;
    Step(false);
    if (m_pPlob->m_eState == Plob::RuvaPowerBar) {
      EXPECT_EQ(m_pPlob->m_fPowerBarSpeed, speed);
    }
  }
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Idle);
  EXPECT_EQ(m_pPlob->m_fPowerBarLevel, 0.0f);
  EXPECT_EQ(m_Hud.m_Lines, (std::vector<std::string>{"FEText.LeaveShot"}));
  EXPECT_EQ(m_Hud.m_Levels.back(), 0.0f);

  // The next press strikes at the level reached.
  Start(true);
  Step(false);
  Step(false);
  const float level = m_pPlob->m_fPowerBarLevel;
  ASSERT_GT(level, 0.0f);
  Step(true);
  EXPECT_EQ(m_pPlob->m_uStateStep, Plob::kStrokeSwing);
  EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, level);
}

TEST_F(PlobStrokeTest, GolfFireButtonNeverFiresFromTheSelectionHandler) {
  TakeDriver(0.0143f, 1.0025f);
  Weapon* pWeapon = m_pWeapons->GetWeapon();
  ASSERT_TRUE(pWeapon);
  struct Case {
    uint32_t logicType;
    bool bFired;
    uint32_t state;
  };
  for (const Case& c : {Case{CommonGameData::kLogicType_Golf, false, Plob::Idle}, Case{0, true, Plob::FiringWeapon}}) {
    SCOPED_TRACE(c.logicType);
    CommonGameData::SetLogicType(c.logicType);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pWeapons->SelectWeapon(Plob::kWeaponRuvaBall);
    m_pPlob->m_Pad.m_uHeld = Plob::kPadFire;
    EXPECT_TRUE(m_pPlob->HandleInput_FireButton_Weapon());
    EXPECT_EQ(pWeapon->IsFireHeld(), c.bFired);
    EXPECT_EQ(m_pPlob->m_eState, c.state);
  }
}

// Turning puts the held club away. A golfer takes it up again once it
// stands with no walk button held, and with the turn in play the reticle
// shows again where it aims; a battle creature keeps its weapon away until
// its next fire.
TEST_F(PlobStrokeTest, AGolferStandingAgainTakesItsClubUp) {
  LoadMesh("ClubHeld", {{"ClubIdle1", 1.0f}, {"AimClub", kAimClubLength}});
  TakeDriver(0.0143f, 1.0025f);
  Weapon* pWeapon = m_pWeapons->GetWeapon();
  ASSERT_TRUE(pWeapon);
  m_World.m_uTurnState = 5;
  struct Case {
    const char* name;
    uint32_t logicType, pad;
    bool bUp;
  };
  const Case cases[] = {
      {"golf, turned", CommonGameData::kLogicType_Golf, Plob::kPadLeft, true},
      {"battle, turned", CommonGameData::kLogicType_Default, Plob::kPadLeft, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonGameData::SetLogicType(c.logicType);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pPlob->SetFacing(1, true);
    m_pPlob->m_fAimAngle = 30.0f;
    m_pPlob->GetWeaponOut();
    m_pPlob->DrawWeapon();
    ASSERT_TRUE(pWeapon->IsDrawn());
    m_pPlob->m_Pad.m_uHeld = c.pad;
    Logged([&] { m_pPlob->HandleInput(); });
    EXPECT_FALSE(pWeapon->IsDrawn());
    EXPECT_FALSE(m_Hud.m_bReticle);
    m_pPlob->m_Pad.m_uHeld = 0;
    for (uint32_t n = 0; n < 200 && m_pPlob->m_eState != Plob::Idle; ++n) Step(false);
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Idle);
    EXPECT_FALSE(pWeapon->IsDrawn());
    Logged([&] { m_pPlob->HandleInput(); });
    EXPECT_EQ(pWeapon->IsDrawn(), c.bUp);
    EXPECT_EQ((m_pPlob->m_uFlags & Plob::kFlagWeaponPose) != 0, c.bUp);
    Logged([&] { pWeapon->LogicUpdate(m_uTime); });
    EXPECT_EQ(m_Hud.m_bReticle, c.bUp);
  }
}

// A button already down when a player's golfer began to listen (the key
// that answered the hot-seat banner) is not held for it: only a button its
// pad saw pressed (latched) counts. Left held that way turns no golfer; a
// battle creature takes the held button as it is.
TEST_F(PlobStrokeTest, AGolferTakesOnlyTheButtonsPressedWhileItListens) {
  struct Case {
    const char* name;
    uint32_t logicType, latched;
    bool bTurns;
  };
  const Case cases[] = {
      {"golf, Left down from before", CommonGameData::kLogicType_Golf, 0, false},
      {"golf, Left pressed", CommonGameData::kLogicType_Golf, Plob::kPadLeft, true},
      {"battle, Left down from before", CommonGameData::kLogicType_Default, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonGameData::SetLogicType(c.logicType);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pPlob->SetFacing(1, true);
    m_pPlob->m_fAimAngle = 30.0f;
    m_pPlob->m_Pad.m_uHeld = Plob::kPadLeft;
    m_pPlob->m_Pad.m_uLatched = c.latched;
    // Without a player manager the pad keeps what it holds.
    m_pPlob->ProcessInput(m_uTime, 0, 0);
    Logged([&] { m_pPlob->HandleInput(); });
    EXPECT_EQ(m_pPlob->m_eState == Plob::Turning, c.bTurns);
  }
}

TEST_F(PlobStrokeTest, AimButtonsStepAndKamikazeFollowsAt2Point5) {
  struct Case {
    uint32_t weapon, pad;
    float aim, shown;
    uint32_t updates;
    float aimAfter, shownAfter;
  };
  const uint32_t up = 0x8, down = 0x20;
  const Case cases[] = {
      {13, up, 10.0f, 10.0f, 3, 14.5f, 13.0f},
      {13, down, 10.0f, 10.0f, 2, 7.0f, 8.5f},
      // No limit on the creature's own angle.
      {13, up, 89.0f, 89.0f, 2, 92.0f, 90.5f},
      // Kamikaze: a 45-degree step, then the shown angle lags 2.5 an update.
      {17, up, 0.0f, 0.0f, 1, 45.0f, 0.0f},
      {17, up, 0.0f, 0.0f, 4, 45.0f, 7.5f},
      {17, up, 45.0f, 45.0f, 19, 90.0f, 90.0f},
      {17, down, 0.0f, 0.0f, 2, -45.0f, -2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weapon << " " << c.aim << " " << c.updates);
    m_pPlob->m_uWeapon = c.weapon;
    m_pPlob->m_fAimAngle = m_pPlob->m_fAimAngleTarget = c.aim;
    m_pPlob->m_fAimAngleShown = c.shown;
    m_pPlob->m_Pad.m_uHeld = c.pad;
    for (uint32_t i = 0; i < c.updates; ++i) EXPECT_FALSE(m_pPlob->HandleInput_AimButtons());
    EXPECT_EQ(m_pPlob->m_fAimAngle, c.aimAfter);
    EXPECT_EQ(m_pPlob->m_fAimAngleTarget, c.aimAfter);
    EXPECT_EQ(m_pPlob->m_fAimAngleShown, c.shownAfter);
  }
  // Off the ground or walking by itself, nothing moves.
  m_pPlob->m_uWeapon = 13;
  m_pPlob->m_fAimAngle = 10.0f;
  m_pPlob->m_Pad.m_uHeld = up;
  m_pPlob->m_uFlags &= ~Plob::kFlagOnGround;
  m_pPlob->HandleInput_AimButtons();
  m_pPlob->m_uFlags |= Plob::kFlagOnGround;
  m_pPlob->m_uFlags2 |= Plob::kFlag2WalkLeft;
  m_pPlob->HandleInput_AimButtons();
  EXPECT_EQ(m_pPlob->m_fAimAngle, 10.0f);
  // The held weapon clamps the angle when the creature updates it.
  m_pPlob->m_uFlags2 = 0;
  TakeDriver(0.0143f, 1.0025f);
  m_pPlob->m_fAimAngle = 120.0f;
  m_pPlob->m_fPowerBarLevel = 0.25f;
  m_pPlob->UpdateWeapon();
  EXPECT_EQ(m_pPlob->m_fAimAngle, 90.0f);
  Weapon* pWeapon = m_pWeapons->GetWeapon();
  ASSERT_TRUE(pWeapon);
  EXPECT_EQ(pWeapon->GetPowerLevel(), 0.25f);
  EXPECT_EQ(pWeapon->GetPosition().y, m_pPlob->GetPosition().y + 2.5f);
}

TEST_F(PlobStrokeTest, KamikazeSelectionSnapsTheAim) {
  struct Case {
    float aim, snapped;
  };
  for (const Case& c : {Case{30.0f, 45.0f}, Case{-30.0f, -45.0f}, Case{22.4f, 0.0f}, Case{67.5f, 90.0f}}) {
    SCOPED_TRACE(c.aim);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pPlob->m_fAimAngle = c.aim;
    EXPECT_TRUE(m_pPlob->SelectWeaponUtility(Plob::kWeaponKamikaze));
    // Single-precision remainders: 22.4 lands within a few millionths of 0.
    EXPECT_NEAR(m_pPlob->m_fAimAngle, c.snapped, 1e-4);
    EXPECT_EQ(m_pPlob->m_uWeapon, Plob::kWeaponKamikaze);
    EXPECT_EQ(m_pPlob->m_uSelected, Plob::kWeaponKamikaze);
  }
}

TEST_F(PlobStrokeTest, SelectionAroundTheMovementUtilities) {
  // The Bazooka on the rope keeps the rope and is only pending; so is the
  // Parachute on the jet pack.
  struct Pick {
    uint32_t state, utility, id, selected, pending, weapon;
  };
  for (const Pick& c : {Pick{Plob::OnNinjaRope, 38, 0, 38, 0, 0}, Pick{Plob::OnJetPack, 40, 45, 45, 45, Plob::kNone}}) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.id);
    m_pPlob->ChangePlobState(c.state);
    m_pPlob->m_uUtility = c.utility;
    m_pPlob->m_uSelected = 7;
    m_pPlob->m_uPendingWeapon = Plob::kNone;
    EXPECT_TRUE(m_pPlob->SelectWeaponUtility(c.id));
    EXPECT_EQ(m_pPlob->m_uUtility, c.utility);
    EXPECT_EQ(m_pPlob->m_eState, c.state);
    EXPECT_EQ(m_pPlob->m_uSelected, c.selected);
    EXPECT_EQ(m_pPlob->m_uPendingWeapon, c.pending);
    EXPECT_EQ(m_pPlob->m_uWeapon, c.weapon);
  }
  // What a new choice does to the running utility: the rope lets go (the
  // creature falls from it), the parachute closes at once, the jet pack
  // stops.
  struct Cancel {
    uint32_t state, utility, id;
    bool bCancelled;
    uint32_t after;
  };
  const Cancel cancels[] = {
      {Plob::OnNinjaRope, 38, 0, false, Plob::OnNinjaRope},  {Plob::OnNinjaRope, 38, 39, true, Plob::RopeFalling},
      {Plob::OnNinjaRope, 38, 45, false, Plob::OnNinjaRope}, {Plob::OnParachute, 45, 0, false, Plob::OnParachute},
      {Plob::OnParachute, 45, 45, true, Plob::Falling},      {Plob::OnJetPack, 40, 45, false, Plob::OnJetPack},
      {Plob::OnJetPack, 40, 47, true, Plob::Falling},        {Plob::Idle, 42, 13, true, Plob::Idle},
  };
  for (const Cancel& c : cancels) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.id);
    m_pPlob->ChangePlobState(c.state);
    m_pPlob->m_uUtility = c.utility;
    m_pPlob->m_uFlags &= ~Plob::kFlagOnGround;
    EXPECT_EQ(m_pPlob->CancelCurrentUtility(c.id), c.bCancelled);
    EXPECT_EQ(m_pPlob->m_uUtility, c.bCancelled ? Plob::kNone : c.utility);
    EXPECT_EQ(m_pPlob->m_eState, c.after);
  }
  // With no usable weapon at all the selection stays.
  m_World.m_bTeamLogic = true;
  m_pPlob->ChangePlobState(Plob::Idle);
  m_pPlob->m_uWeapon = 13;
  m_pPlob->m_uSelected = 13;
  m_pPlob->m_uPendingWeapon = 5;
  m_pPlob->SelectBestAlternativeWeapon();
  EXPECT_EQ(m_pPlob->m_uWeapon, 13u);
  EXPECT_EQ(m_pPlob->m_uSelected, 13u);
  EXPECT_FALSE(m_pPlob->SelectWeaponUtility(0));
}

TEST_F(PlobStrokeTest, StrokeFieldsTravelInTheSnapshot) {
  m_pPlob->m_fPowerBarLevel = 0.375f;
  m_pPlob->m_fPowerBarSpeed = 0.01f;
  m_pPlob->m_fPowerBarDirection = -1.0f;
  m_pPlob->m_fFingerPowerLevel = 0.5f;
  m_pPlob->m_bTapTapControl = 1;
  m_pPlob->m_fSpin = -0.25f;
  m_pPlob->m_uPendingWeapon = 44;
  std::vector<uint8_t> bytes(m_pPlob->GetDataSize());
  {
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    ASSERT_EQ(m_pPlob->SnapshotTo(out), 841u);
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_Plob);
  ZymPtr<Plob> q(ZymFromPrimaryInterface<Plob>(pObject.Get()));
  q->Initialize();
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(q->RestoreFrom(in), 841u);
    ASSERT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(q->m_fPowerBarLevel, 0.375f);
  EXPECT_EQ(q->m_fPowerBarSpeed, 0.01f);
  EXPECT_EQ(q->m_fPowerBarDirection, -1.0f);
  EXPECT_EQ(q->m_fFingerPowerLevel, 0.5f);
  EXPECT_EQ(q->m_bTapTapControl, 1);
  EXPECT_EQ(q->m_fSpin, -0.25f);
  EXPECT_EQ(q->m_uPendingWeapon, 44u);
  // A pending id beyond the utilities, a tap-tap byte of 2 or a bar above
  // 1 is refused and changes nothing.
  for (auto corrupt : {+[](Plob* p) { p->m_uPendingWeapon = 50; }, +[](Plob* p) { p->m_bTapTapControl = 2; },
                       +[](Plob* p) { p->m_fPowerBarLevel = 1.5f; }}) {
    corrupt(m_pPlob);
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    m_pPlob->SnapshotTo(out);
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    Logged([&] { q->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(q->m_uPendingWeapon, 44u);
    m_pPlob->m_uPendingWeapon = 44;
    m_pPlob->m_bTapTapControl = 1;
    m_pPlob->m_fPowerBarLevel = 0.375f;
  }
  q->CleanUp();
}

TEST_F(PlobStrokeTest, FiringWeaponWaitsForTheHeldWeaponThenInShot) {
  TakeDriver(0.0143f, 1.0025f);
  Weapon* pWeapon = m_pWeapons->GetWeapon();
  ASSERT_TRUE(pWeapon);
  // A weapon whose data names a fire clip: with the driver in hand the
  // creature's fire clip is "AimClub".
  m_pPlob->SetWeapon(11);
  m_pPlob->ChangePlobState(Plob::FiringWeapon);
  m_pPlob->m_fGravityFactor = 0.0f;
  // Firing: the club's fire clip starts once, and the creature waits.
  pWeapon->ChangeState(Weapon::Firing);
  m_pPlob->UpdateState(0);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::FiringWeapon);
  EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagFireAnim);
  EXPECT_EQ(m_pPlob->GetMesh()->GetCurrentAnim(), m_pPlob->GetMesh()->GetAnimID("AimClub"));
  for (Weapon::WeaponState_t state : {Weapon::Firing, Weapon::PoweringUp}) {
    pWeapon->ChangeState(state);
    m_pPlob->UpdateState(0);
    EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::FiringWeapon);
  }
  pWeapon->ChangeState(Weapon::Finished);
  m_pPlob->UpdateState(0);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::InShot);
  EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagFireAnim);
  EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
}

// The end of the turn holds the struck creature with an activity; the
// creature's own update in InShot lets it go, or the turn would wait for it
// forever. A creature on its ground stays in the shot, one without ground
// falls.
TEST_F(PlobStrokeTest, InShotReleasesTheTurnEndsHoldAndKeepsItsFooting) {
  ZymPtr<ActivityMan> pActivities = ZymCreate<ActivityMan>();
  pActivities->Initialize();
  struct Case {
    bool bOnGround;
    uint32_t state;
  };
  for (const Case& c : {Case{true, Plob::InShot}, Case{false, Plob::Falling}}) {
    SCOPED_TRACE(c.bOnGround);
    m_pPlob->ChangePlobState(Plob::InShot);
    m_pPlob->m_fGravityFactor = 0.0f;
    m_pPlob->SetPosition(XVector3{20.0f, 10.0f, 0.0f}, false);
    m_pPlob->SetAtRest(c.bOnGround);
    if (c.bOnGround)
      m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    else
      m_pPlob->m_uFlags &= ~Plob::kFlagOnGround;
    m_pPlob->EndTurn();
    ASSERT_EQ(pActivities->GetCount(), 1u);
    ASSERT_GE(m_pPlob->m_iActivityId, 0);
    m_pPlob->UpdateState(m_uTime);
    EXPECT_EQ(pActivities->GetCount(), 0u);
    EXPECT_EQ(m_pPlob->m_iActivityId, -1);
    EXPECT_EQ(m_pPlob->m_eState, c.state);
    EXPECT_EQ((m_pPlob->m_uFlags & Plob::kFlagOnGround) != 0, c.bOnGround);
    EXPECT_EQ(m_pPlob->m_fGravityFactor, c.bOnGround ? 0.0f : 1.0f);
  }
  pActivities->CleanUp();
}

TEST_F(PlobStrokeTest, WalkToTheBallBySpeedFactorAndSide) {
  struct Case {
    float dx;
    float factor;
    uint32_t flag;
  };
  for (const Case& c : {Case{-10.0f, 2.0f, Plob::kFlag2WalkLeft}, Case{70.0f, 3.0f, Plob::kFlag2WalkRight},
                        Case{200.0f, 5.0f, Plob::kFlag2WalkRight}}) {
    SCOPED_TRACE(c.dx);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pPlob->m_uFlags2 = 0;
    m_pPlob->SetPosition(100.0f, 50.0f, true);
    m_pPlob->SetFacing(c.dx < 0.0f ? 0 : 1, true);
    m_pPlob->m_vTargetPos = XVector3{100.0f + c.dx, 50.0f, 0.0f};
    Logged([&] { m_pPlob->StartAutoWalkingToBall(); });
    EXPECT_EQ(m_pPlob->m_uFlags2 & (Plob::kFlag2WalkLeft | Plob::kFlag2WalkRight), c.flag);
    EXPECT_NEAR(m_pPlob->m_fWalkSpeed, (c.dx < 0.0f ? -c.factor : c.factor) * m_pPlob->m_fWalkSpeedScale, 1e-4);
  }
  // Near on both axes below 2 units; exactly 2 is not near.
  m_pPlob->SetPosition(100.0f, 50.0f, true);
  for (float d : {1.99f, 2.0f}) {
    m_pPlob->m_vTargetPos = XVector3{100.0f + d, 50.0f, 0.0f};
    EXPECT_EQ(m_pPlob->IsPlobNearBall(), d < 2.0f);
    m_pPlob->m_vTargetPos = XVector3{100.0f, 50.0f - d, 0.0f};
    EXPECT_EQ(m_pPlob->IsPlobNearBall(), d < 2.0f);
  }
  // Near the ball nothing starts.
  m_pPlob->m_vTargetPos = XVector3{101.0f, 50.0f, 0.0f};
  m_pPlob->m_uFlags2 = 0;
  m_pPlob->StartAutoWalkingToBall();
  EXPECT_EQ(m_pPlob->m_uFlags2, 0u);
}

// HUD coordinates are the world's x and y; front-end coordinates are HUD
// coordinates.
class FlatScreen : public ApplicationFallback {
 public:
  void WorldToHUD(const XVector3& world, XVector3& hud, bool) override { hud = XVector3{world.x, world.y, 0.0f}; }
  void FEToHUD(XVector2f*, int) override {}
};

class Preview : public Hud {
 public:
  int32_t m_iTurnState = -1;
  bool m_bMouseTaken = false;
  std::vector<std::string> m_Previews;
  std::vector<std::string> m_Redraws;
  bool GetTurnLogicState(uint32_t& state) override {
    state = (uint32_t)m_iTurnState;
    return m_iTurnState >= 0;
  }
  bool IsHudMouseTaken() override { return m_bMouseTaken; }
  bool HasShotManager() override { return true; }
  void PreviewWeapon(uint32_t weapon, float x, float, uint32_t facing, float aim, float power) override {
    m_Previews.push_back(std::to_string(weapon) + " " + std::to_string((int)x) + " " + std::to_string(facing) + " " +
                         std::to_string((int)aim) + " " + std::to_string((int)(power * 100.0f)));
  }
  void RedrawPreview(uint32_t weapon, float x, float, uint32_t facing, float aim, float power) override {
    m_Redraws.push_back(std::to_string(weapon) + " " + std::to_string((int)x) + " " + std::to_string(facing) + " " +
                        std::to_string((int)aim) + " " + std::to_string((int)(power * 100.0f)));
  }
};

TEST_F(PlobStrokeTest, MouseAimHalvesTowardsThePointerBeyondTenUnits) {
  FlatScreen screen;
  Preview hud;
  ScopedGameInterface<IApplication> useScreen(g_App, &screen);
  ScopedGameInterface<ITurns> useHudTurns(g_Turns, &hud);
  ScopedGameInterface<IHud> useHudHud(g_Hud, &hud);
  ScopedGameInterface<IComputerPlayer> useHudComputer(g_ComputerPlayer, &hud);
  m_pPlob->SetPosition(240.0f, 140.0f, true);
  struct Case {
    int16_t x, y;
    uint32_t facing;
    bool bHeld, bTaken;
    float aim;
  };
  const Case cases[] = {
      {140, 240, 0, true, false, 27.9269f},
      {140, 240, 1, true, false, 72.0731f},
      // Closer than 10 units, without the button, or with the HUD holding
      // the mouse: no change.
      {243, 144, 0, true, false, 10.0f},
      {140, 240, 0, false, false, 10.0f},
      {140, 240, 0, true, true, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.facing << " " << c.bHeld << c.bTaken);
    m_pPlob->m_eFacing = c.facing;
    m_pPlob->m_fAimAngle = m_pPlob->m_fAimAngleTarget = 10.0f;
    m_pPlob->m_fFingerPowerLevel = 0.0f;
    m_pPlob->m_Pad.m_uHeld = c.bHeld ? 0x10000u : 0u;
    m_pPlob->m_Pad.m_nMouseX = c.x;
    m_pPlob->m_Pad.m_nMouseY = c.y;
    hud.m_bMouseTaken = c.bTaken;
    EXPECT_FALSE(m_pPlob->HandleInput_AimButtons());
    EXPECT_NEAR(m_pPlob->m_fAimAngle, c.aim, 1e-3);
    EXPECT_EQ(m_pPlob->m_fAimAngleTarget, m_pPlob->m_fAimAngle);
    EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, c.aim != 10.0f ? 1.0f : 0.0f);
  }
}

// In a networked match the pointer is this machine's alone: a held mouse
// button aims nothing there, and the aim buttons still step.
class ActiveMatch : public NetworkFallback {
 public:
  bool IsMatchActive() override { return true; }
};

// The HUD's ball control held charges the bar like fire, but not in a
// networked match: its press is this machine's alone.
class HeldBallControl : public Hud {
 public:
  bool IsBallControlHeld() override { return true; }
};

TEST_F(PlobStrokeTest, TheHudsBallControlStrokesOnlyOutsideANetworkedMatch) {
  HeldBallControl hud;
  ActiveMatch match;
  ScopedGameInterface<ITurns> useHudTurns(g_Turns, &hud);
  ScopedGameInterface<IHud> useHudHud(g_Hud, &hud);
  ScopedGameInterface<IComputerPlayer> useHudComputer(g_ComputerPlayer, &hud);
  for (bool bNetworked : {false, true}) {
    SCOPED_TRACE(bNetworked);
    std::unique_ptr<ScopedGameInterface<INetwork>> pUseMatch;
    if (bNetworked) pUseMatch = std::make_unique<ScopedGameInterface<INetwork>>(g_Network, &match);
    m_pPlob->ChangePlobState(Plob::Idle);
    m_pPlob->m_uFlags |= Plob::kFlagOnGround;
    TakeDriver(0.0143f, 1.0f);
    Start(false);
    Step(false);
    ASSERT_EQ(m_pPlob->m_eState, (uint32_t)Plob::RuvaPowerBar);
    EXPECT_EQ(m_pPlob->m_fPowerBarLevel > 0.0f, !bNetworked);
  }
}

TEST_F(PlobStrokeTest, MouseAimIsOffInANetworkedMatch) {
  FlatScreen screen;
  Preview hud;
  ActiveMatch match;
  ScopedGameInterface<IApplication> useScreen(g_App, &screen);
  ScopedGameInterface<ITurns> useHudTurns(g_Turns, &hud);
  ScopedGameInterface<IHud> useHudHud(g_Hud, &hud);
  ScopedGameInterface<IComputerPlayer> useHudComputer(g_ComputerPlayer, &hud);
  ScopedGameInterface<INetwork> useMatch(g_Network, &match);
  m_pPlob->SetPosition(240.0f, 140.0f, true);
  m_pPlob->m_eFacing = 0;
  m_pPlob->m_fAimAngle = m_pPlob->m_fAimAngleTarget = 10.0f;
  m_pPlob->m_fFingerPowerLevel = 0.0f;
  m_pPlob->m_Pad.m_uHeld = 0x10000u;
  m_pPlob->m_Pad.m_nMouseX = 140;
  m_pPlob->m_Pad.m_nMouseY = 240;
  EXPECT_FALSE(m_pPlob->HandleInput_AimButtons());
  EXPECT_EQ(m_pPlob->m_fAimAngle, 10.0f);
  EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, 0.0f);
  m_pPlob->m_Pad.m_uHeld = 0x10000u | Plob::kPadUp;
  EXPECT_FALSE(m_pPlob->HandleInput_AimButtons());
  EXPECT_GT(m_pPlob->m_fAimAngle, 10.0f);
  EXPECT_EQ(m_pPlob->m_fFingerPowerLevel, 0.0f);
}

TEST_F(PlobStrokeTest, PreviewAskedOnlyInTheTurnAndNotForAClear) {
  Preview hud;
  ScopedGameInterface<ITurns> useHudTurns(g_Turns, &hud);
  ScopedGameInterface<IHud> useHudHud(g_Hud, &hud);
  ScopedGameInterface<IComputerPlayer> useHudComputer(g_ComputerPlayer, &hud);
  m_pPlob->SetPosition(50.0f, 20.0f, true);
  m_pPlob->m_uWeapon = Plob::kWeaponRuvaBall;
  m_pPlob->m_eFacing = 1;
  m_pPlob->m_fAimAngle = 30.0f;
  m_pPlob->m_fFingerPowerLevel = 0.5f;
  struct Case {
    int32_t turnState;
    uint32_t type;
    bool bClear;
    uint32_t state;
    bool bResult;
  };
  const Case cases[] = {
      {5, 0, false, Plob::Idle, true},    {5, 1, false, Plob::Idle, true},   {5, 0, true, Plob::Idle, false},
      {3, 0, false, Plob::Idle, false},   {-1, 0, false, Plob::Idle, false}, {10, 0, false, Plob::Idle, false},
      {5, 0, false, Plob::InShot, false}, {5, 1, false, Plob::InShot, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.turnState << " " << c.type << " " << c.bClear << " " << c.state);
    hud.m_iTurnState = c.turnState;
    hud.m_Previews.clear();
    m_pPlob->m_eState = c.state;
    EXPECT_EQ(m_pPlob->StartPreviewShot(c.type, c.bClear), c.bResult);
    EXPECT_EQ(hud.m_Previews, c.bResult ? std::vector<std::string>{"13 50 1 30 50"} : std::vector<std::string>{});
  }
}

// Hazards that report a change when told to, once.
class MovingHazards : public HazardsFallback {
 public:
  bool m_bChanged = false;
  uint32_t m_uAsked = 0;
  bool HaveHazardsChanged() override {
    ++m_uAsked;
    const bool b = m_bChanged;
    m_bChanged = false;
    return b;
  }
};

TEST_F(PlobStrokeTest, PreviewRefreshesOnlyWhenItsInputsChange) {
  Preview hud;
  MovingHazards hazards;
  ScopedGameInterface<ITurns> useHudTurns(g_Turns, &hud);
  ScopedGameInterface<IHud> useHudHud(g_Hud, &hud);
  ScopedGameInterface<IComputerPlayer> useHudComputer(g_ComputerPlayer, &hud);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &hazards);
  m_pPlob->SetPosition(50.0f, 20.0f, true);
  m_pPlob->m_uWeapon = Plob::kWeaponRuvaBall;
  m_pPlob->m_eFacing = 1;
  m_pPlob->m_fAimAngle = 30.0f;
  m_pPlob->m_fFingerPowerLevel = 0.5f;
  m_pPlob->m_eState = Plob::Idle;
  m_pPlob->ForgetShotPreview();
  // A new preview is made when the creature's own inputs changed; the
  // hazards' notes only fly the same aim again for its dots.
  struct Case {
    const char* pWhat;
    int32_t turnState;
    uint32_t state, step;
    float aim;
    bool bHazards, bForget;
    uint32_t previews, redraws;
  };
  const Case cases[] = {
      {"first", 5, Plob::Idle, 0, 30.0f, false, false, 1, 0},
      {"nothing changed", 5, Plob::Idle, 0, 30.0f, false, false, 0, 0},
      {"aim", 5, Plob::Idle, 0, 31.5f, false, false, 1, 0},
      {"hazards", 5, Plob::Idle, 0, 31.5f, true, false, 0, 1},
      {"hazards and aim", 5, Plob::Idle, 0, 33.0f, true, false, 1, 0},
      // Before the turn the hazards' note leaves the remembered preview
      // alone: back in the turn nothing is previewed anew.
      {"hazards before the turn", 3, Plob::Idle, 0, 33.0f, true, false, 0, 0},
      {"hazards after the turn", 10, Plob::Idle, 0, 33.0f, true, false, 0, 0},
      {"hazards while walking", 5, Plob::Walking, 0, 33.0f, true, false, 0, 0},
      {"back in the turn", 5, Plob::Idle, 0, 33.0f, false, false, 0, 0},
      {"power bar rising", 5, Plob::RuvaPowerBar, Plob::kStrokePowerBar, 34.5f, false, false, 1, 0},
      {"swinging", 5, Plob::RuvaPowerBar, Plob::kStrokeSwing, 36.0f, true, false, 0, 0},
      // A refused preview is tried again at the next step.
      {"out of the turn", 10, Plob::Idle, 0, 37.5f, false, false, 0, 0},
      {"back in the turn after a refusal", 5, Plob::Idle, 0, 37.5f, false, false, 1, 0},
      {"forgotten", 5, Plob::Idle, 0, 37.5f, false, true, 1, 0},
      {"replay", 13, Plob::Idle, 0, 39.0f, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    hud.m_iTurnState = c.turnState;
    hud.m_Previews.clear();
    hud.m_Redraws.clear();
    m_pPlob->m_eState = c.state;
    m_pPlob->m_uStateStep = c.step;
    m_pPlob->m_fAimAngle = c.aim;
    hazards.m_bChanged = c.bHazards;
    if (c.bForget) m_pPlob->ForgetShotPreview();
    m_pPlob->UpdateShotPreview();
    EXPECT_EQ(hud.m_Previews.size(), c.previews);
    EXPECT_EQ(hud.m_Redraws.size(), c.redraws);
    if (c.redraws) {
      EXPECT_EQ(hud.m_Redraws[0], "13 50 1 31 50");
    }
  }
  // The swing and the replay never asked the hazards.
  EXPECT_EQ(hazards.m_uAsked, 13u);
  // The end of a turn makes the next turn preview afresh.
  hud.m_iTurnState = 5;
  m_pPlob->m_eState = Plob::Idle;
  m_pPlob->UpdateShotPreview();
  hud.m_Previews.clear();
  m_pPlob->EndTurn();
  m_pPlob->m_uFlags &= ~Plob::kFlagTurnOver;
  m_pPlob->m_eState = Plob::Idle;
  m_pPlob->UpdateShotPreview();
  EXPECT_EQ(hud.m_Previews.size(), 1u);
}

TEST_F(PlobStrokeTest, TheRememberedPreviewTravelsInTheSnapshot) {
  Preview hud;
  ScopedGameInterface<ITurns> useHudTurns(g_Turns, &hud);
  ScopedGameInterface<IHud> useHudHud(g_Hud, &hud);
  ScopedGameInterface<IComputerPlayer> useHudComputer(g_ComputerPlayer, &hud);
  hud.m_iTurnState = 5;
  m_pPlob->SetPosition(50.0f, 20.0f, true);
  m_pPlob->m_uWeapon = Plob::kWeaponRuvaBall;
  m_pPlob->m_eFacing = 1;
  m_pPlob->m_fAimAngle = 30.0f;
  m_pPlob->m_fFingerPowerLevel = 0.5f;
  m_pPlob->m_eState = Plob::Idle;
  m_pPlob->ForgetShotPreview();
  m_pPlob->UpdateShotPreview();
  ASSERT_EQ(hud.m_Previews.size(), 1u);
  auto snap = [&] {
    std::vector<uint8_t> bytes(m_pPlob->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pPlob->SnapshotTo(out), 841u);
    return bytes;
  };
  const std::vector<uint8_t> bytes = snap();
  // Restored over a creature that forgot it, the remembered preview comes
  // back: the next step makes no new preview, only flies the same aim
  // again for the dots the restore left out of date; the step after does
  // nothing.
  m_pPlob->ForgetShotPreview();
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(m_pPlob->RestoreFrom(in), 841u);
    ASSERT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(m_pPlob->m_ShotPreview.m_fAim, 30.0f);
  EXPECT_EQ(m_pPlob->m_ShotPreview.m_fPower, 0.5f);
  EXPECT_EQ(m_pPlob->m_ShotPreview.m_uFacing, 1u);
  m_pPlob->PostRestoreSnapshot();
  hud.m_Previews.clear();
  m_pPlob->UpdateShotPreview();
  EXPECT_EQ(hud.m_Previews.size(), 0u);
  EXPECT_EQ(hud.m_Redraws, std::vector<std::string>{"13 50 1 30 50"});
  m_pPlob->UpdateShotPreview();
  EXPECT_EQ(hud.m_Previews.size(), 0u);
  EXPECT_EQ(hud.m_Redraws.size(), 1u);

  // Bad remembered values are refused and change nothing: a weapon beyond
  // the utilities, a facing beyond the no-facing mark, an aim or a
  // position that is not finite.
  for (auto corrupt :
       {+[](Plob::ShotPreviewCache& c) { c.m_uWeapon = 50; }, +[](Plob::ShotPreviewCache& c) { c.m_uFacing = 3; },
        +[](Plob::ShotPreviewCache& c) { c.m_fAim = std::nanf(""); },
        +[](Plob::ShotPreviewCache& c) { c.m_vPosition.y = INFINITY; }}) {
    const Plob::ShotPreviewCache kept = m_pPlob->m_ShotPreview;
    corrupt(m_pPlob->m_ShotPreview);
    const std::vector<uint8_t> bad = snap();
    m_pPlob->m_ShotPreview = kept;
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    Logged([&] { m_pPlob->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(m_pPlob->m_ShotPreview.m_uWeapon, Plob::kWeaponRuvaBall);
    EXPECT_EQ(m_pPlob->m_ShotPreview.m_uFacing, 1u);
    EXPECT_EQ(m_pPlob->m_ShotPreview.m_fAim, 30.0f);
  }
}

}  // namespace
