// The level-intro camera: the fly-over's timing (two seconds on the flag,
// four to the golfer, then each help text until it is dismissed), the
// skip by a click in each phase, which games show help texts, the tap-tap
// help topics, the skill-shot show points, the snapshot record and the
// services the turn logic and the cameras ask.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "course/api/HazardsFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "hud/HudService.h"
#include "hud/IntroCameraMan.h"
#include "hud/api/HudFallback.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"

namespace {

using Strings = std::vector<std::string>;
using S = IntroCameraMan::eIntroStates;

// Notes the help texts shown and hidden instead of asking the HUD.
class ObservedIntro : public IntroCameraMan {
 public:
  Strings m_Shown;
  uint32_t m_uHidden = 0;

 protected:
  void ShowHelpText(const char* pKey, const char* pImage) override {
    m_Shown.push_back(std::string(pKey) + " " + pImage);
  }
  void HideHelpText() override { ++m_uHidden; }
};

class SkillShotTargets : public HazardsFallback {
 public:
  bool m_bOpening = false;
  bool AreSkillShotTargetsOpening() override { return m_bOpening; }
};

// The landscape is 1024 x 512 pixels at 0.24 units a pixel; the hole's
// golfer stands at pixel (100, 412), its flag at (900, 312).
constexpr float kGolferX = 24.0f, kGolferY = 24.0f;
constexpr float kTargetX = 216.0f, kTargetY = 48.0f;
constexpr uint32_t kCourse = 0, kHole = 2;
constexpr uint32_t kBegin = 1000;
constexpr uint32_t kStep = 16;

// The time of the first 16 ms step at least ms after the step at from.
constexpr uint32_t After(uint32_t from, uint32_t ms) { return from + (ms + kStep - 1) / kStep * kStep; }

class IntroCameraTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    GameOptions::Reset();
    m_pData = std::make_unique<CommonGameData>();
    CommonGameData::GameData& d = m_pData->GetGameData();
    d.m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    d.m_nCurrentCourse = kCourse;
    d.m_nCurrentHole = kHole;
    RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(kCourse);
    pCourse->m_GolferX[kHole] = 100;
    pCourse->m_GolferY[kHole] = 412;
    pCourse->m_TargetX[kHole] = 900;
    pCourse->m_TargetY[kHole] = 312;
    SetHelpTexts({"FEText.Intro1", "FEText.Intro2"});

    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    ASSERT_TRUE(land.CreateBlankLandscape(1024, 512, false, XColor4ub{0, 0, 0, 0}));

    m_pCameras = ZymCreate<CameraMan>();
    m_pCameras->Initialize();
    ASSERT_TRUE(CameraMan::GetTheCamera());

    m_pPlayers = ZymCreate<PlayerMan>();
    m_pPlayers->Initialize();
    m_pPad = m_pPlayers->GetPhysicalPlayerFromID(0);
    ASSERT_NE(m_pPad, nullptr);
  }
  void TearDown() override {
    m_pIntro = nullptr;
    m_pPlayers = nullptr;
    m_pCameras = nullptr;
    m_pLand = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  // The hole's help texts, each with the image "<key>.tga".
  void SetHelpTexts(const Strings& keys) {
    IntroCamInfo& info = m_pData->GetCourseInfo(kCourse)->m_IntroCam[kHole];
    info.m_nNumInfoText = (uint32_t)keys.size();
    for (size_t i = 0; i < keys.size(); ++i) {
      info.m_InfoText[i] = keys[i].c_str();
      info.m_TGA[i] = (keys[i] + ".tga").c_str();
    }
  }
  void MakeIntro() {
    m_pIntro = ZymCreate<ObservedIntro>();
    m_pIntro->Initialize();
    ASSERT_EQ(IntroCameraMan::c_pTheInstance, m_pIntro.Get());
    m_uTime = kBegin;
  }
  RuvaCamera& Camera() { return *CameraMan::GetTheCamera(); }

  // One logic step at the current time with the pad's buttons, then the
  // clock moves on.
  void Step(uint32_t buttons = 0) {
    m_pPad->m_Current.m_uButtons = buttons;
    m_pPlayers->LogicUpdate(m_uTime);
    EXPECT_EQ(m_pIntro->LogicUpdate(m_uTime), 16);
    m_uTime += kStep;
  }
  // A left click: pressed in one step, released in the next.
  void Click() {
    Step(0x10000);
    Step(0);
  }
  // Steps until the state is entered; the time of the step that entered it.
  uint32_t StepUntil(uint32_t state, uint32_t most = 2000) {
    for (uint32_t i = 0; i < most && m_pIntro->GetState() != state; ++i) Step();
    EXPECT_EQ(m_pIntro->GetState(), state);
    return m_uTime - kStep;
  }
  XVector3 IntroPointAt(uint32_t time) {
    EXPECT_EQ(m_pIntro->GraphicUpdate(time), 0);
    return Camera().m_vIntroPoint;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<CameraMan> m_pCameras;
  ZymPtr<PlayerMan> m_pPlayers;
  Player* m_pPad = nullptr;
  ZymPtr<ObservedIntro> m_pIntro;
  uint32_t m_uTime = 0;
};

TEST_F(IntroCameraTest, TheHolesPointsAndHelpTextsAreReadAtInitialisation) {
  MakeIntro();
  EXPECT_TRUE(m_pIntro->IsWaitingToBegin());
  EXPECT_FALSE(m_pIntro->IsSequenceInProgress());
  EXPECT_FLOAT_EQ(m_pIntro->m_vGolferPoint.x, kGolferX);
  EXPECT_FLOAT_EQ(m_pIntro->m_vGolferPoint.y, kGolferY);
  EXPECT_FLOAT_EQ(m_pIntro->m_vTargetPoint.x, kTargetX);
  EXPECT_FLOAT_EQ(m_pIntro->m_vTargetPoint.y, kTargetY);
  EXPECT_EQ(m_pIntro->m_nTextCount, 2);
  EXPECT_EQ(m_pIntro->m_nTextsRemaining, 2);
  // Nothing happens before the turn logic begins it.
  for (int i = 0; i < 200; ++i) Step(i & 1 ? 0 : 0x10000);
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_WaitingToBegin);
}

TEST_F(IntroCameraTest, TheFlyOverHoldsTwoSecondsGlidesFourThenWaitsForEachHelpText) {
  MakeIntro();
  m_pIntro->Begin();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Begin);
  EXPECT_EQ(Camera().GetStage(), (uint32_t)RuvaCamera::kStage_LevelIntro);
  EXPECT_TRUE(m_pIntro->IsSequenceInProgress());

  // The first step places the camera on the flag, at the closest level and
  // half the graphical zoom range.
  Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_HoldOnTarget);
  EXPECT_FLOAT_EQ(Camera().m_vDesired.x, kTargetX);
  EXPECT_FLOAT_EQ(Camera().m_vDesired.y, kTargetY);
  EXPECT_FLOAT_EQ(Camera().m_fZoomDistance, 200.0f);
  EXPECT_FLOAT_EQ(Camera().m_fGraphicalZoom, 400.0f);
  XVector3 p = IntroPointAt(kBegin + 500);
  EXPECT_FLOAT_EQ(p.x, kTargetX);
  EXPECT_FLOAT_EQ(p.y, kTargetY);

  EXPECT_EQ(StepUntil(S::kState_GlideToGolfer), After(kBegin, 2000));
  // Halfway through the glide the view is halfway to the golfer.
  p = IntroPointAt(kBegin + 4000);
  EXPECT_FLOAT_EQ(p.x, (kTargetX + kGolferX) * 0.5f);
  EXPECT_FLOAT_EQ(p.y, (kTargetY + kGolferY) * 0.5f);
  EXPECT_EQ(StepUntil(S::kState_NextHelpText), After(kBegin + 2000, 4000));
  p = IntroPointAt(kBegin + 9000);
  EXPECT_FLOAT_EQ(p.x, kGolferX);
  EXPECT_FLOAT_EQ(p.y, kGolferY);
  EXPECT_TRUE(m_pIntro->m_Shown.empty());

  // Each help text half a second after the last, in file order, until a
  // click dismisses it.
  EXPECT_EQ(StepUntil(S::kState_HelpText), After(kBegin + 6000, 500));
  EXPECT_EQ(m_pIntro->m_Shown, (Strings{"FEText.Intro1 FEText.Intro1.tga"}));
  for (int i = 0; i < 1000; ++i) Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_HelpText);
  EXPECT_EQ(m_pIntro->m_uHidden, 0u);
  Click();
  const uint32_t dismissed = m_uTime;
  Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_NextHelpText);
  EXPECT_EQ(m_pIntro->m_uHidden, 1u);
  EXPECT_EQ(StepUntil(S::kState_HelpText), After(dismissed, 500));
  EXPECT_EQ(m_pIntro->m_Shown.back(), "FEText.Intro2 FEText.Intro2.tga");

  // After the last one the sequence ends, and never starts again.
  Click();
  StepUntil(S::kState_Finished);
  EXPECT_EQ(m_pIntro->m_Shown.size(), 2u);
  EXPECT_EQ(m_pIntro->m_uHidden, 2u);
  EXPECT_FALSE(m_pIntro->IsSequenceInProgress());
  EXPECT_TRUE(m_pIntro->HasReachedShowPoint());
  m_pIntro->Begin();
  Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Finished);
}

TEST_F(IntroCameraTest, AClickSkipsToTheGolferAndTheHelpTexts) {
  struct Case {
    const char* name;
    uint32_t releaseAt;    // time after the begin at which the click is released
    uint32_t stateBefore;  // the state the click comes in
    uint32_t firstTextAt;  // time after the begin of the first help text
  };
  const Case cases[] = {
      // On the flag: the help texts follow once the hold would have ended.
      {"hold", 800, S::kState_HoldOnTarget, 2000},
      // During the glide the wake time has passed: the next step shows it.
      {"glide", 3200, S::kState_GlideToGolfer, 3216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeIntro();
    m_pIntro->Begin();
    while (m_uTime < kBegin + c.releaseAt - kStep) Step();
    EXPECT_EQ(m_pIntro->GetState(), c.stateBefore);
    Click();
    EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_NextHelpText);
    // The view jumps to the golfer and stays there.
    for (uint32_t t : {c.releaseAt, c.releaseAt + 100, c.releaseAt + 9000}) {
      const XVector3 p = IntroPointAt(kBegin + t);
      EXPECT_FLOAT_EQ(p.x, kGolferX) << t;
      EXPECT_FLOAT_EQ(p.y, kGolferY) << t;
    }
    EXPECT_FLOAT_EQ(Camera().m_vDesired.x, kGolferX);
    EXPECT_FLOAT_EQ(Camera().m_vDesired.y, kGolferY);
    EXPECT_EQ(StepUntil(S::kState_HelpText), kBegin + c.firstTextAt);
    EXPECT_EQ(m_pIntro->m_Shown.size(), 1u);
  }

  // A click while a help text shows closes it; the next one comes 500 ms
  // later, and a click in that pause is lost.
  MakeIntro();
  m_pIntro->Begin();
  StepUntil(S::kState_HelpText);
  Click();
  Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_NextHelpText);
  Click();
  StepUntil(S::kState_HelpText);
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_HelpText);
  EXPECT_EQ(m_pIntro->m_Shown.size(), 2u);
  // Only cross, square, the left button and, on a shown help text, the
  // accept key (Return) close it.
  for (uint32_t button : {0x1u, 0x200u, 0x8000u, 0x20000u}) {
    Step(button);
    Step(0);
  }
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_HelpText);
  for (uint32_t button : {0x400u, 0x800u, 0x1000u}) {
    Step(button);
    Step(0);
    EXPECT_TRUE(m_pIntro->m_bDismissed) << button;
    m_pIntro->m_bDismissed = 0;
  }
}

TEST_F(IntroCameraTest, WhichGamesShowTheHelpTexts) {
  struct Case {
    uint32_t gameType;
    bool bTexts;
    Strings keys;
    uint32_t shown;
  };
  const Case cases[] = {
      {CommonGameData::kRuvaGameType_Career, false, {"A", "B"}, 0},
      {CommonGameData::kRuvaGameType_Tournament, true, {"A", "B"}, 2},
      {CommonGameData::kRuvaGameType_Tournament, true, {}, 0},
      {CommonGameData::kRuvaGameType_HotSeat, false, {"A"}, 0},
      {CommonGameData::kRuvaGameType_TimeAttack, true, {"A"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameType);
    SCOPED_TRACE(c.keys.size());
    m_pData->GetGameData().m_nRuvaGameType = c.gameType;
    SetHelpTexts(c.keys);
    MakeIntro();
    m_pIntro->Begin();
    StepUntil(S::kState_NextHelpText);
    for (uint32_t i = 0; i < 400 && m_pIntro->GetState() != S::kState_Finished; ++i) {
      Step();
      if (m_pIntro->GetState() == S::kState_HelpText) Click();
    }
    EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Finished);
    EXPECT_EQ(m_pIntro->m_Shown.size(), c.shown);
  }
}

TEST_F(IntroCameraTest, TheChallengesStayOnTheGolfer) {
  Camera().m_uChosenZoomLevel = 2;
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_SkillShot;
  MakeIntro();
  EXPECT_FLOAT_EQ(m_pIntro->m_vTargetPoint.x, kGolferX);
  EXPECT_FLOAT_EQ(m_pIntro->m_vTargetPoint.y, kGolferY);
  EXPECT_EQ(Camera().m_uChosenZoomLevel, 1u);
  EXPECT_FLOAT_EQ(Camera().m_fZoomDistance, 400.0f);
  m_pIntro->Begin();
  for (uint32_t t : {0u, 2000u, 4000u, 6000u}) {
    while (m_uTime <= kBegin + t) Step();
    const XVector3 p = IntroPointAt(m_uTime);
    EXPECT_FLOAT_EQ(p.x, kGolferX) << t;
    EXPECT_FLOAT_EQ(p.y, kGolferY) << t;
  }
}

TEST_F(IntroCameraTest, NothingSkipsWhileTheSkillShotTargetsOpen) {
  SkillShotTargets targets;
  ScopedGameInterface<IHazards> use(g_Hazards, &targets);
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_SkillShot;
  MakeIntro();
  m_pIntro->Begin();
  Step();
  targets.m_bOpening = true;
  Click();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_HoldOnTarget);
  targets.m_bOpening = false;
  Click();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_NextHelpText);
}

TEST_F(IntroCameraTest, TapTapControlShowsTheClassicHelpTopics) {
  SetHelpTexts({"TEXT.HelpTopic1", "TEXT.HelpTopic16", "TEXT.HelpTopic2", "TEXT.HelpTopic1x"});
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  m_pData->GetGameData().m_Slots[0].m_pTeam = pTeam;
  for (bool bTapTap : {false, true}) {
    SCOPED_TRACE(bTapTap);
    pTeam->SetbRuvaTeamControlTapTap(bTapTap);
    MakeIntro();
    m_pIntro->Begin();
    for (uint32_t i = 0; i < 2000 && m_pIntro->GetState() != S::kState_Finished; ++i) {
      Step();
      if (m_pIntro->GetState() == S::kState_HelpText) Click();
    }
    const Strings plain = {"TEXT.HelpTopic1 TEXT.HelpTopic1.tga", "TEXT.HelpTopic16 TEXT.HelpTopic16.tga",
                           "TEXT.HelpTopic2 TEXT.HelpTopic2.tga", "TEXT.HelpTopic1x TEXT.HelpTopic1x.tga"};
    const Strings classic = {"TEXT.Helptopic1classic TEXT.HelpTopic1.tga",
                             "TEXT.HelpTopic16classic TEXT.HelpTopic16.tga", "TEXT.HelpTopic2 TEXT.HelpTopic2.tga",
                             "TEXT.HelpTopic1x TEXT.HelpTopic1x.tga"};
    EXPECT_EQ(m_pIntro->m_Shown, bTapTap ? classic : plain);
  }
  m_pData->GetGameData().m_Slots[0].m_pTeam = nullptr;
}

TEST_F(IntroCameraTest, ShowPointsGlideHalfASecondAndWaitThere) {
  MakeIntro();
  EXPECT_FALSE(m_pIntro->HasReachedShowPoint());
  Camera().m_vDesired = XVector3{10.0f, 20.0f, 300.0f};
  const XVector3 show{110.0f, 70.0f, 0.0f};
  m_pIntro->BeginShowPoint(show);
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_ShowPointRequested);
  EXPECT_EQ(Camera().GetStage(), (uint32_t)RuvaCamera::kStage_LevelIntro);
  Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_GlideToShowPoint);
  XVector3 p = IntroPointAt(kBegin + 250);
  EXPECT_FLOAT_EQ(p.x, 60.0f);
  EXPECT_FLOAT_EQ(p.y, 45.0f);
  EXPECT_FLOAT_EQ(p.z, 300.0f);
  EXPECT_EQ(StepUntil(S::kState_ShowPointReached), After(kBegin, 500));
  EXPECT_TRUE(m_pIntro->HasReachedShowPoint());
  EXPECT_FLOAT_EQ(Camera().m_vDesired.x, 110.0f);
  EXPECT_FLOAT_EQ(Camera().m_fZoomDistance, 400.0f);
  for (int i = 0; i < 300; ++i) Step();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_ShowPointReached);
  // The challenge ends the show with state 21; no other value is taken.
  m_pIntro->SetState(S::kState_Finished);
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Finished);
  for (uint32_t bad : {8u, 10u, 19u, 22u, 0xFFFFFFFFu}) {
    vistest::Logged([&] { m_pIntro->SetState(bad); });
    EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Finished) << bad;
  }
}

TEST_F(IntroCameraTest, TheTurnLogicAndTheCamerasSeeTheSequence) {
  HudService& turn = HudService::Instance();
  HudService& cameras = HudService::Instance();
  uint32_t state = 77;
  // Without an intro camera: none, and nothing to begin.
  EXPECT_EQ(turn.GetIntroCameraState(), 0u);
  turn.BeginIntroFlyOver();
  EXPECT_FALSE(cameras.IsIntroSequenceInProgress(state));
  EXPECT_EQ(state, 77u);

  MakeIntro();
  EXPECT_EQ(turn.GetIntroCameraState(), 1u);
  EXPECT_FALSE(cameras.IsIntroSequenceInProgress(state));
  turn.BeginIntroFlyOver();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Begin);
  EXPECT_EQ(turn.GetIntroCameraState(), 2u);
  Step();
  EXPECT_TRUE(cameras.IsIntroSequenceInProgress(state));
  EXPECT_EQ(state, (uint32_t)S::kState_HoldOnTarget);
  m_pIntro->SetState(S::kState_Finished);
  EXPECT_EQ(turn.GetIntroCameraState(), 0u);
  EXPECT_FALSE(cameras.IsIntroSequenceInProgress(state));
  m_pIntro = nullptr;
  EXPECT_EQ(IntroCameraMan::c_pTheInstance, nullptr);
}

// The course shows its hazards through the HUD's service: a show point
// begun, waited for and the intro ended are the intro camera's own; without
// one, and unregistered, nothing is pending and nothing happens.
TEST_F(IntroCameraTest, TheCourseShowsItsHazardsThroughTheService) {
  HudService& s = HudService::Instance();
  HudFallback fallback;
  for (IHud* p : {static_cast<IHud*>(&s), static_cast<IHud*>(&fallback)}) {
    p->BeginIntroShowPoint(XVector3{1.0f, 2.0f, 0.0f});
    p->FinishIntro();
    EXPECT_FALSE(p->IsIntroShowPointPending());
  }
  MakeIntro();
  EXPECT_TRUE(s.IsIntroShowPointPending());
  s.BeginIntroShowPoint(XVector3{110.0f, 70.0f, 0.0f});
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_ShowPointRequested);
  EXPECT_TRUE(s.IsIntroShowPointPending());
  StepUntil(S::kState_ShowPointReached);
  EXPECT_FALSE(s.IsIntroShowPointPending());
  s.FinishIntro();
  EXPECT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_Finished);
  EXPECT_FALSE(s.IsIntroShowPointPending());
}

TEST_F(IntroCameraTest, TheSnapshotRecordCarriesTheFlightAndRefusesWhatItNeverWrites) {
  MakeIntro();
  m_pIntro->Begin();
  for (int i = 0; i < 200; ++i) Step();
  m_pIntro->m_vShowPoint = XVector3{1.5f, -2.5f, 3.0f};
  ASSERT_EQ(m_pIntro->GetState(), (uint32_t)S::kState_GlideToGolfer);
  EXPECT_EQ(m_pIntro->GetDataSize(), 101u);
  std::vector<uint8_t> bytes(m_pIntro->GetDataSize() + 8, 0xEE);
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  ASSERT_EQ(m_pIntro->SnapshotTo(out), 101u);
  // Little-endian fields at their offsets: state, wake time, the tween
  // times and the show point.
  auto u32At = [&](size_t at) {
    return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8 | (uint32_t)bytes[at + 2] << 16 |
           (uint32_t)bytes[at + 3] << 24;
  };
  auto floatAt = [&](size_t at) {
    const uint32_t u = u32At(at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  };
  EXPECT_EQ(u32At(0), (uint32_t)S::kState_GlideToGolfer);
  EXPECT_EQ(u32At(4), kBegin + 2000);
  EXPECT_FLOAT_EQ(floatAt(20), kGolferX);
  EXPECT_FLOAT_EQ(floatAt(32), kTargetX);
  EXPECT_EQ(u32At(44), 4000u);
  EXPECT_EQ(u32At(48), kBegin + 2000);
  EXPECT_FLOAT_EQ(floatAt(52), kGolferX - kTargetX);
  EXPECT_EQ(u32At(64), 0u);
  EXPECT_FLOAT_EQ(floatAt(68), kTargetX);
  EXPECT_FLOAT_EQ(floatAt(92), -2.5f);

  ZymPtr<IntroCameraMan> pCopy(ZymCreate<IntroCameraMan>());
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), 101, bApply);
    EXPECT_EQ(pCopy->RestoreFrom(in), 101u);
    EXPECT_FALSE(in.IsFailed());
  }
  std::vector<uint8_t> again(101, 0);
  SnapshotWriter out2(again.data(), 101);
  pCopy->SnapshotTo(out2);
  EXPECT_EQ(again, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 101));

  // A state outside the table or a point that is no number fails the
  // reader and leaves the manager as it was.
  struct Bad {
    size_t at;
    uint32_t value;
  };
  const Bad bads[] = {{0, 8}, {0, 22}, {0, 0xFFFFFFFFu}, {8, 0x7FC00000u}, {40, 0x7F800000u}, {96, 0xFF800000u}};
  for (const Bad& b : bads) {
    std::vector<uint8_t> bad(bytes.begin(), bytes.begin() + 101);
    for (int i = 0; i < 4; ++i) bad[b.at + i] = (uint8_t)(b.value >> (8 * i));
    SnapshotReader in(bad.data(), 101, true);
    vistest::Logged([&] { pCopy->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed()) << b.at << " " << b.value;
    EXPECT_EQ(pCopy->GetState(), (uint32_t)S::kState_GlideToGolfer);
  }
  // A record cut short fails too.
  SnapshotReader shortIn(bytes.data(), 60, true);
  pCopy->RestoreFrom(shortIn);
  EXPECT_TRUE(shortIn.IsFailed());
  pCopy = nullptr;
}

}  // namespace

namespace {

// Teams 0 and 1 human, team 2 the computer's.
class ComputerTeam : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 2; }
};

// Three teams of one creature each on the hole.
class IntroGolfersTest : public IntroCameraTest {
 protected:
  void SetUp() override {
    IntroCameraTest::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    for (ZymPtr<TeamData>& pTeam : m_Teams) {
      pTeam = ZymCreate<TeamData>();
      pTeam->SetNumPlobs(1);
      ASSERT_TRUE(m_pData->AppendGameSlot(pTeam.Get(), 0, "T"));
    }
    CommonGameData::SetGameType(5);
    m_pData->CompleteFrontendToGameData();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pPlobs = ZymCreate<PlobMan>();
    vistest::Logged([&] { m_pPlobs->Initialize(); });
    ASSERT_EQ(m_pPlobs->GetNumPlobs(), 3u);
    for (uint32_t i = 0; i < 3; ++i) m_pPlobs->GetPlob(i)->m_iHitPoints = 100;
  }
  void TearDown() override {
    m_pIntro = nullptr;
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    IntroCameraTest::TearDown();
  }
  Plob* PlobOfTeam(uint32_t team) {
    for (uint32_t i = 0; i < 3; ++i)
      if (m_pPlobs->GetPlob(i)->m_uTeam == team) return m_pPlobs->GetPlob(i);
    return nullptr;
  }
  bool IsInvisible(uint32_t team) { return (PlobOfTeam(team)->m_uFlags2 & Plob::kFlag2Invisible) != 0; }

  ComputerTeam m_Computer;
  ScopedGameInterface<ITurns> m_UseComputer{g_Turns, &m_Computer};
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<TeamData> m_Teams[3];
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(IntroGolfersTest, TheGolferGreetsAtTheEndOfTheGlideAndOnlyTheFirstTeamShowsInHotSeat) {
  struct Case {
    uint32_t gameType;
    bool bTeam1Hidden;
  };
  const Case cases[] = {
      {CommonGameData::kRuvaGameType_Tournament, false},
      {CommonGameData::kRuvaGameType_HotSeat, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameType);
    for (uint32_t team = 0; team < 3; ++team) PlobOfTeam(team)->m_uFlags2 &= ~Plob::kFlag2Invisible;
    m_pData->GetGameData().m_nRuvaGameType = c.gameType;
    MakeIntro();
    // The computer's creature is the computer golfer; the last other one
    // seen is the golfer, unless the hot seat hides it.
    EXPECT_EQ(m_pIntro->m_pComputerGolfer, PlobOfTeam(2));
    EXPECT_EQ(m_pIntro->m_pGolfer, c.bTeam1Hidden ? PlobOfTeam(0) : PlobOfTeam(1));
    EXPECT_FALSE(IsInvisible(0));
    EXPECT_EQ(IsInvisible(1), c.bTeam1Hidden);
    EXPECT_FALSE(IsInvisible(2));
    m_pIntro->m_pGolfer->m_bGestureRequest = 0;
    m_pIntro->Begin();
    StepUntil(S::kState_GlideToGolfer);
    EXPECT_EQ(m_pIntro->m_pGolfer->m_bGestureRequest, 0);
    StepUntil(S::kState_NextHelpText);
    EXPECT_EQ(m_pIntro->m_pGolfer->m_bGestureRequest, 1);
    EXPECT_EQ(m_pIntro->m_pComputerGolfer->m_bGestureRequest, 0);
  }
}

}  // namespace
