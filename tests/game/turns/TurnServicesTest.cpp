// The turn logic reaches the real managers below it: the turn start's
// calls into golf scoring, the shot events, their banners, the statistics
// and the game camera, the game data's challenge times and the course's
// surface under the creature; the turns' services: the banners' reads of
// the turn logic and the current creature; and golf scoring's, the
// cameras' and the creatures' reads of the weapon manager's rounds and
// club. Without a manager each does nothing or answers as without one.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TurnsTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "battle/api/BattleObjectsFallback.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/api/HudFallback.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "tasks/BaseManager.h"
#include "turns/GameKind.h"
#include "turns/GameLogicService.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "turns/api/TurnsFallback.h"
#include "visuals/BaseMesh.h"

using namespace turnstest;

namespace {

class TurnServicesTest : public TurnsFixture {
 protected:
  void SetUp() override {
    TurnsFixture::SetUp();
    m_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
    m_pRoot = m_pTaskMan->GetRootTask();
  }
  template <class T>
  T* Add() {
    T* p = ZymCreate<T>();
    vistest::Logged([&] { p->Initialize(); });
    m_pTaskMan->AddChild(m_pRoot, p);
    return p;
  }

  TaskObject* m_pRoot = nullptr;
};

// The turn's steps draw from the logic stream, which only the logic phase
// may do: the phase for the object's lifetime.
class LogicPhase {
 public:
  LogicPhase() : m_uSaved(TaskManager::g_TaskManagerUpdateTypeShadow) {
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
  }
  ~LogicPhase() { TaskManager::g_TaskManagerUpdateTypeShadow = m_uSaved; }

 private:
  uint32_t m_uSaved;
};

TEST_F(TurnServicesTest, TheTurnStartReachesScoringEventsBannersAndStatistics) {
  LogicPhase phase;
  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  TurnLogic& turn = *pTurn;
  // Nothing runs yet: nothing to reach, and no banner keeps the turn.
  vistest::Logged([&] {
    turn.StartMain_BeginGame();
    turn.StartMain_PreTurn();
    turn.UpdateMain_PreTurn();
  });
  EXPECT_EQ(turn.m_eMainState, TurnLogic::StartEvents);
  EXPECT_TRUE(EventsSFX::AreBannersIdle());

  RuvaScoringMan* pScoring = Add<RuvaScoringMan>();
  EventsManager* pEvents = Add<EventsManager>();
  StatsMan* pStats = Add<StatsMan>();
  EventsSFX* pBanners = Add<EventsSFX>();
  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  ASSERT_GE(pPlobs->GetNumPlobs(), 2u);
  ASSERT_EQ(pPlobs->GetPlob(0)->m_uTeam, 0u);
  ASSERT_EQ(pPlobs->GetPlob(1)->m_uTeam, 1u);
  // A pre-turn with the creature current.
  const auto preTurnOf = [&](uint32_t plob) {
    pPlobs->SetCurrentPlob(plob);
    vistest::Logged([&] { turn.StartMain_PreTurn(); });
  };

  // A shot bit goes with the shot data of the current creature's team, a
  // hole bit only with the hole's at the game's start.
  pEvents->Set(1, EventsManager::kBit_Water, true);
  pEvents->Set(1, EventsManager::kBit_LuckyShotThisHole, true);
  preTurnOf(0);
  EXPECT_TRUE(pEvents->IsSet(1, EventsManager::kBit_Water));
  preTurnOf(1);
  EXPECT_FALSE(pEvents->IsSet(1, EventsManager::kBit_Water));
  EXPECT_TRUE(pEvents->IsSet(1, EventsManager::kBit_LuckyShotThisHole));
  vistest::Logged([&] { turn.StartMain_BeginGame(); });
  EXPECT_FALSE(pEvents->IsSet(1, EventsManager::kBit_LuckyShotThisHole));

  // The pre-turn empties the scoring queue.
  pScoring->PushNotification(0);
  ASSERT_EQ(pScoring->GetNumNotifications(), 1u);
  preTurnOf(0);
  EXPECT_EQ(pScoring->GetNumNotifications(), 0u);

  // The statistics start a new turn.
  pStats->AddTurnStat(3, 5);
  preTurnOf(0);
  EXPECT_EQ(pStats->GetTurnStat(3), 0u);

  // A running event holds the turn in its start events until its banner is
  // done; then the hot seat begins.
  turn.m_eMainState = TurnLogic::StartEvents;
  pBanners->StartEvent(EventsSFX::kEvent_Overdrive);
  EXPECT_FALSE(EventsSFX::AreBannersIdle());
  turn.LogicUpdate(16);
  EXPECT_EQ(turn.m_eMainState, TurnLogic::StartEvents);
  for (int i = 0; i < 200 && !EventsSFX::AreBannersIdle(); ++i) m_pTaskMan->LogicUpdate(16);
  EXPECT_TRUE(EventsSFX::AreBannersIdle());
  vistest::Logged([&] { turn.LogicUpdate(16); });
  EXPECT_EQ(turn.m_eMainState, TurnLogic::HotSeat);
  pPlobs->CleanUp();
}

TEST_F(TurnServicesTest, TheTurnReachesTheGameCamera) {
  LogicPhase phase;
  CameraMan* pCameras = Add<CameraMan>();
  RuvaCamera* pCamera = pCameras->GetCamera();
  ASSERT_TRUE(pCamera);
  // The turn logic's set-up puts the game camera into follow mode.
  pCamera->SetCameraMode(Camera::kMode_Static);
  ASSERT_NE(pCamera->m_uMode, (uint32_t)Camera::kMode_Follow);
  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  TurnLogic& turn = *pTurn;
  vistest::Logged([&] { turn.Initialize(); });
  EXPECT_EQ(pCamera->m_uMode, (uint32_t)Camera::kMode_Follow);

  // The standard game's hot seat starts a new aim preview on a golf camera
  // not aiming.
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  ASSERT_EQ(GameKind::RuvaGameType(), (uint32_t)GameKind::kStandard);
  ASSERT_NE(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  vistest::Logged([&] { turn.StartMain_HotSeat(); });
  EXPECT_EQ(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);

  // A tracking camera stops tracking and is re-centred; one not tracking
  // keeps its offset.
  pCamera->m_uFlags |= Camera::kFlag_Track;
  pCamera->m_vOffset = XVector3{7.0f, 8.0f, 0.0f};
  pCamera->StopTracking();
  EXPECT_EQ(pCamera->m_uFlags & Camera::kFlag_Track, 0u);
  EXPECT_EQ(pCamera->m_vOffset.x, 0.0f);
  pCamera->m_vOffset = XVector3{7.0f, 8.0f, 0.0f};
  pCamera->StopTracking();
  EXPECT_EQ(pCamera->m_vOffset.x, 7.0f);
  // The pre-turn of a game that is not single player stops it.
  ASSERT_EQ(GameKind::SinglePlayerMode(), 0u);
  pCamera->m_uFlags |= Camera::kFlag_Track;
  vistest::Logged([&] { turn.StartMain_PreTurn(); });
  EXPECT_EQ(pCamera->m_uFlags & Camera::kFlag_Track, 0u);

  // The turn proper clears the camera's zoom hack.
  Camera::g_bCameraZoomHack = true;
  vistest::Logged([&] { turn.StartMain_InTurn_Once_Only(); });
  EXPECT_FALSE(Camera::g_bCameraZoomHack);
  turn.CleanUp();
  m_pTaskMan->KillAll();
}

TEST_F(TurnServicesTest, ChallengeTimesComeFromTheGameData) {
  Data().m_ChipIn_InitialTime = 25;
  Data().m_SkillShot_ScoreMaxTime = 1000;
  Data().m_TimeAttack_ScoreMaxTime = 2000;
  Data().m_Target_ScoreMaxTime = 3000;
  const struct {
    uint32_t golfType, time;
  } kCases[] = {{GameKind::kChipIn, 25},
                {GameKind::kSkillShot, 1000},
                {GameKind::kTimeAttack, 2000},
                {GameKind::kTargets, 3000},
                {GameKind::kStandard, 0},
                {7, 0},
                {99, 0}};
  for (const auto& c : kCases) EXPECT_EQ(TurnLogic::ChallengeTime(c.golfType), c.time) << c.golfType;
  // Chip-in's extra seconds: for the green, and for a holed ball.
  Data().m_ChipIn_AdditionalGreenTime = 17;
  Data().m_ChipIn_AdditionalHoleTime = 45;
  EXPECT_EQ(TurnLogic::ChipInExtraTime(true), 17.0f);
  EXPECT_EQ(TurnLogic::ChipInExtraTime(false), 45.0f);
  // A challenge's game start takes its time from there.
  {
    ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
    Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_TimeAttack;
    vistest::Logged([&] { pTurn->StartMain_BeginGame(); });
    EXPECT_EQ(pTurn->m_uTurnTimer, 2000u);
  }
  m_pData.reset();
  EXPECT_EQ(TurnLogic::ChallengeTime(GameKind::kChipIn), 0u);
  EXPECT_EQ(TurnLogic::ChipInExtraTime(true), 0.0f);
  EXPECT_EQ(TurnLogic::ChipInExtraTime(false), 0.0f);
}

TEST_F(TurnServicesTest, TheClubAndSurfaceComeFromTheCollisionTypeUnderTheCreature) {
  // No collision manager: no club, fairway.
  EXPECT_EQ(TurnLogic::SurfaceDefaultClub(nullptr), 4u);
  EXPECT_EQ(TurnLogic::SurfaceKind(nullptr), 0u);
  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  pPlobs->SetCurrentPlob(0);
  Plob* pPlob = pPlobs->GetCurrentPlob();
  ASSERT_TRUE(pPlob);
  // A manager without a course, then outside every area the course's first
  // type.
  EXPECT_EQ(TurnLogic::SurfaceDefaultClub(pPlob), 4u);
  EXPECT_EQ(TurnLogic::SurfaceKind(pPlob), 0u);
  RuvaCourseCatalogue::CollisionTypes& type = Course().m_CollisionTypes[0];
  type.m_CollisionDefaultClub = 2;
  type.m_LandscapeType = 3;
  pCollisions->SetCourseInfo(&Course());
  EXPECT_EQ(TurnLogic::SurfaceDefaultClub(pPlob), 2u);
  EXPECT_EQ(TurnLogic::SurfaceKind(pPlob), 3u);
  EXPECT_EQ(TurnLogic::SurfaceDefaultClub(nullptr), 4u);
  pCollisions->SetCourseInfo(nullptr);
  pPlobs->CleanUp();
}

// The restart of a hole clears the aiming dots of the turn's shot; the hot
// seat moves the creatures' death marks on: newly marked becomes marked,
// about to be cleared becomes clear.
TEST_F(TurnServicesTest, TheTurnClearsTheAimingDotsAndMovesTheDeathMarksOn) {
  LogicPhase phase;
  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  TurnLogic& turn = *pTurn;
  // No dots, no creatures: nothing to do.
  vistest::Logged([&] {
    turn.StartMain_RestartGame();
    turn.StartMain_HotSeat();
  });

  std::unique_ptr<PathDots> pDots;
  vistest::Logged([&] { pDots = std::make_unique<PathDots>(); });
  pDots->ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Preview);
  for (uint32_t i = 1; i <= 3; ++i)
    pDots->AddDot(XVector3{10.0f * (float)i, 0.0f, 0.0f}, XVector3{0.0f, 0.0f, 0.0f}, 1.5f, false, i);
  ASSERT_EQ(pDots->GetDotCount(PathDots::kShotType_Preview), 3u);
  ASSERT_GT(pDots->GetPathLength(PathDots::kShotType_Preview), 0.0f);
  vistest::Logged([&] { turn.StartMain_RestartGame(); });
  EXPECT_EQ(pDots->GetDotCount(PathDots::kShotType_Preview), 0u);
  EXPECT_EQ(pDots->GetPathLength(PathDots::kShotType_Preview), 0.0f);
  pDots.reset();

  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  ASSERT_GE(pPlobs->GetNumPlobs(), 2u);
  pPlobs->SetCurrentPlob(0);
  // Each mark in turn, round the creatures, and what it becomes.
  const uint32_t kMarks[] = {0, 1, 2, 3};
  const uint32_t kAfter[] = {0, 2, 2, 0};
  for (uint32_t round = 0; round < 4; ++round) {
    for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i)
      pPlobs->GetPlob(i)->m_uMarkedForDeath = kMarks[(i + round) % 4];
    vistest::Logged([&] { turn.StartMain_HotSeat(); });
    for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i)
      EXPECT_EQ(pPlobs->GetPlob(i)->GetMarkedForDeath(), kAfter[(i + round) % 4])
          << "creature " << i << " round " << round;
  }
  pPlobs->CleanUp();
}

TEST_F(TurnServicesTest, TheBannersReadTheTurnLogicAndMoveTheCurrentCreature) {
  TurnsService& game = TurnsService::Instance();
  CreaturesService& plobs = CreaturesService::Instance();
  // No turn logic, no creature: the fallback's answers, nothing asked.
  EXPECT_EQ(game.GetTurnState(), 0u);
  EXPECT_EQ(game.GetCountdownTimeLeft(), 0.0f);
  EXPECT_FALSE(game.ProcessWinCondition(false));
  game.StopCountdownTimerSounds();
  plobs.PlayCurrentPlobAnim("Win5");

  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  pTurn->m_eMainState = TurnLogic::InTurn;
  pTurn->m_uTurnTimer = 4000;
  EXPECT_EQ(game.GetTurnState(), (uint32_t)TurnLogic::InTurn);
  EXPECT_EQ(game.GetCountdownTimeLeft(), pTurn->GetCurrentTimer());
  EXPECT_EQ(game.GetCountdownTimeLeft(), 5.0f);
  // The turn logic's own test: with no current creature the game is over;
  // asked without ending it, the machine stays where it is.
  pTurn->m_iCurrentPlob = -1;
  EXPECT_TRUE(game.ProcessWinCondition(false));
  EXPECT_EQ(pTurn->m_eMainState, TurnLogic::InTurn);
  game.StopCountdownTimerSounds();

  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  pPlobs->SetCurrentPlob(0);
  Plob* pPlob = pPlobs->GetCurrentPlob();
  ASSERT_TRUE(pPlob && pPlob->GetMesh());
  BaseMesh* pMesh = pPlob->GetMesh();
  const int32_t base = pMesh->GetAnimID("Base");
  ASSERT_GE(base, 0);
  pMesh->PlayAnim((uint32_t)base, 1.0f, true, false, 0.0f, false);
  // A clip the mesh lacks: the creature stops and puts its weapon away.
  pPlob->m_uFlags |= Plob::kFlagWeaponPose;
  plobs.PlayCurrentPlobAnim("NoSuchClip");
  EXPECT_EQ(pPlob->m_uFlags & Plob::kFlagWeaponPose, 0u);
  EXPECT_EQ(pMesh->GetCurrentAnim(), -1);
  pPlob->m_uFlags |= Plob::kFlagWeaponPose;
  plobs.PlayCurrentPlobAnim("Base");
  EXPECT_EQ(pPlob->m_uFlags & Plob::kFlagWeaponPose, 0u);
  EXPECT_EQ(pMesh->GetCurrentAnim(), base);
  pPlobs->CleanUp();
}

// The HUD, noting what the held club and the creature ask of the aiming
// reticle.
class ReticleWatch : public HudFallback {
 public:
  std::vector<bool> m_Reticle;
  void EnableHudComponent(uint32_t component, bool bOn) override {
    if (component == 3) m_Reticle.push_back(bOn);
  }
};

TEST_F(TurnServicesTest, TheTurnsPendingSelectionDrawsTheClubAndItsReticle) {
  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  TurnLogic& turn = *pTurn;
  ReticleWatch watch;
  ScopedGameInterface<ICreatures> useCreatures(g_Creatures, &CreaturesService::Instance());
  ScopedGameInterface<ICurrentPlob> useCurrentPlob(g_CurrentPlob, &CurrentPlobService::Instance());
  ScopedGameInterface<ITurns> useTurns(g_Turns, &TurnsService::Instance());
  ScopedGameInterface<IGameLogic> useGame(g_InGame, &GameLogicService::Instance());
  ScopedGameInterface<IHud> useHud(g_Hud, &watch);
  // No creature manager: nothing to choose for.
  turn.SelectAvailableWeapon();

  LoadMesh("ClubHeld", {{"Base", 1.0f}, {"AimClub", 1.0f}});
  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  ZymPtr<WeaponMan> pWeapons(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pWeapons->Initialize(); });
  // No current creature: nothing chosen.
  turn.SelectAvailableWeapon();
  EXPECT_EQ(pPlobs->GetPendingWeaponUtility(), -1);
  pPlobs->SetCurrentPlob(0);
  Plob* pPlob = pPlobs->GetCurrentPlob();
  ASSERT_TRUE(pPlob);
  pPlob->ChangePlobState(Plob::Idle);
  constexpr uint32_t kOut = Plob::kFlagWeaponOut | Plob::kFlagWeaponPose;
  pPlob->m_uFlags &= ~kOut;

  // Before the turn's selection the club is not drawn: no reticle wanted.
  Weapon* pHeld = pWeapons->GetWeapon();
  ASSERT_TRUE(pHeld);
  pHeld->ShowReticle();
  // The creature's idle state switched the reticle off too.
  EXPECT_EQ(watch.m_Reticle, (std::vector<bool>{false, false}));

  // The turn's choice for a selection past the utilities: pending, the
  // creature takes its weapon out but takes nothing else.
  pPlob->m_uSelected = 50;
  turn.SelectAvailableWeapon();
  EXPECT_EQ(pPlobs->GetPendingWeaponUtility(), 50);
  EXPECT_EQ(pPlob->m_uFlags & kOut, (uint32_t)Plob::kFlagWeaponOut);
  EXPECT_FALSE(pHeld->IsDrawn());

  // The golf ball's club: selected, drawn in the creature's hands, and the
  // held club then wants the reticle.
  pPlob->m_uFlags &= ~kOut;
  // (The fixture's meshes lack the swing clips the club looks up: logged.)
  pPlob->m_uSelected = kWeaponId_RuvaBall;
  vistest::Logged([&] { turn.SelectAvailableWeapon(); });
  EXPECT_EQ(pPlobs->GetPendingWeaponUtility(), (int32_t)kWeaponId_RuvaBall);
  EXPECT_EQ(pPlob->m_uWeapon, (uint32_t)kWeaponId_RuvaBall);
  EXPECT_EQ(pPlob->m_uFlags & kOut, kOut);
  EXPECT_EQ(pHeld->GetWeaponId(), (int32_t)kWeaponId_RuvaBall);
  EXPECT_TRUE(pHeld->IsDrawn());
  pHeld->ShowReticle();
  EXPECT_EQ(watch.m_Reticle, (std::vector<bool>{false, false, false, true}));
  pWeapons->CleanUp();
  pPlobs->CleanUp();
}

// The HUD noting the club bag shown and hidden, and the target cursor's
// ends.
class PanelWatch : public HudFallback, public BattleObjectsFallback {
 public:
  std::vector<std::pair<bool, uint32_t>> m_Bag;
  int m_nTargetingEnded = 0;
  void ShowClubBag(bool bShow, uint32_t mode) override { m_Bag.emplace_back(bShow, mode); }
  void EndTargeting() override { ++m_nTargetingEnded; }
};

TEST_F(TurnServicesTest, TheStealOpensTheWeaponsPanelAsTheClubButtonDoes) {
  PanelWatch watch;
  ScopedGameInterface<IHud> useHud(g_Hud, &watch);
  ScopedGameInterface<IBattleObjects> useBattle(g_BattleObjects, &watch);
  TurnsService& s = TurnsService::Instance();
  // No turn logic: no panel.
  s.OpenWeaponsPanel(1);
  EXPECT_TRUE(watch.m_Bag.empty());
  EXPECT_FALSE(s.IsWeaponsPanelOpen());

  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  // Whichever team the steal found, the bag opens on its clubs and
  // targeting ends; a panel already open stays as it is.
  for (uint32_t team : {1u, 3u}) {
    s.OpenWeaponsPanel(team);
    EXPECT_TRUE(s.IsWeaponsPanelOpen());
    s.OpenWeaponsPanel(team);
    pTurn->CloseWeaponsPanel();
    EXPECT_FALSE(s.IsWeaponsPanelOpen());
  }
  using Shown = std::vector<std::pair<bool, uint32_t>>;
  EXPECT_EQ(watch.m_Bag, (Shown{{true, 0u}, {false, 0u}, {true, 0u}, {false, 0u}}));
  EXPECT_EQ(watch.m_nTargetingEnded, 2);
}

// The areas above the turns read and step the turn logic through its
// service: without one every answer is the fallback's; with one each reads
// the turn logic's own state and each step reaches it.
TEST_F(TurnServicesTest, TheAreasAboveReachTheTurnLogicThroughItsService) {
  PanelWatch watch;
  ScopedGameInterface<IHud> useHud(g_Hud, &watch);
  ScopedGameInterface<IBattleObjects> useBattle(g_BattleObjects, &watch);
  TurnsService& s = TurnsService::Instance();
  TurnsFallback fallback;
  ASSERT_EQ(TurnLogic::c_pTheInstance, nullptr);
  EXPECT_EQ(TurnsService::Running(), nullptr);
  for (ITurns* p : {static_cast<ITurns*>(&s), static_cast<ITurns*>(&fallback)}) {
    EXPECT_FALSE(p->HasTurnLogic());
    EXPECT_EQ(p->GetTurnCounter(), 0u);
    EXPECT_EQ(p->GetChallengeStage(), -1);
    EXPECT_EQ(p->GetRoundTime(), 0.0f);
    EXPECT_FALSE(p->IsSuddenDeath());
    EXPECT_FALSE(p->IsReplayRequested());
    EXPECT_EQ(p->GetVirtualPad(), nullptr);
    EXPECT_FALSE(p->IsBriefingBoxActive());
    EXPECT_FALSE(p->IsBriefingBoxVisible());
    p->SetChallengeStage(4);
    EXPECT_EQ(p->GetChallengeStage(), -1);
    p->StartMainInTurn();
    p->CloseWeaponsPanel();
    p->ShowBriefingBox();
    p->HideBriefingBox();
  }

  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  EXPECT_EQ(TurnsService::Running(), &s);
  EXPECT_TRUE(s.HasTurnLogic());
  pTurn->m_uTurnCounter = 7;
  pTurn->m_iChallengeStage = 2;
  pTurn->m_fRoundTime = 1234.5f;
  EXPECT_EQ(s.GetTurnCounter(), 7u);
  EXPECT_EQ(s.GetChallengeStage(), 2);
  EXPECT_EQ(s.GetRoundTime(), 1234.5f);
  s.SetChallengeStage(3);
  EXPECT_EQ(pTurn->m_iChallengeStage, 3);
  EXPECT_FALSE(s.IsSuddenDeath());
  pTurn->m_uFlags |= TurnLogic::kFlagSuddenDeath;
  EXPECT_TRUE(s.IsSuddenDeath());
  EXPECT_FALSE(s.IsReplayRequested());
  pTurn->m_bReplayRequested = 1;
  EXPECT_TRUE(s.IsReplayRequested());
  EXPECT_EQ(s.GetVirtualPad(), &pTurn->m_VirtualPad);
  EXPECT_FALSE(s.IsBriefingBoxActive());
  EXPECT_FALSE(s.IsBriefingBoxVisible());
  // The weapons panel the steal opened closes through the service.
  s.OpenWeaponsPanel(1);
  ASSERT_TRUE(s.IsWeaponsPanelOpen());
  s.CloseWeaponsPanel();
  EXPECT_FALSE(s.IsWeaponsPanelOpen());
  // Targeting goes on into the turn.
  LogicPhase phase;
  pTurn->m_eMainState = TurnLogic::Targeting;
  s.StartMainInTurn();
  EXPECT_EQ(s.GetTurnState(), (uint32_t)TurnLogic::InTurn);
}

// The weapon manager with test rounds in the golf ball's and golf mine's
// places (their own classes come with the golf rounds).
class ScoringWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaMinePlace = 21;
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

TEST_F(TurnServicesTest, ScoringAndTheCamerasReadTheWeaponManagersRoundsAndClub) {
  WeaponsService& weapons = WeaponsService::Instance();
  EXPECT_EQ(weapons.GetCurrentClub(), 4u);
  EXPECT_EQ(weapons.GetGolfBallTrackableId(), -1);
  IWeapons::RoundState state;
  // Without a weapon manager there is no round.
  for (IWeapons::eShotRound which :
       {IWeapons::kShotRound_Active, IWeapons::kShotRound_GolfBall, IWeapons::kShotRound_GolfMine})
    EXPECT_FALSE(weapons.GetShotRound(which, state));

  ZymPtr<ScoringWeaponMan> pMan(ZymCreate<ScoringWeaponMan>());
  vistest::Logged([&] { pMan->Initialize(); });
  // The manager's own golf ball and golf mine; no round active.
  EXPECT_TRUE(weapons.GetShotRound(IWeapons::kShotRound_GolfBall, state));
  EXPECT_TRUE(state.atRest);
  EXPECT_TRUE(weapons.GetShotRound(IWeapons::kShotRound_GolfMine, state));
  EXPECT_FALSE(weapons.GetShotRound(IWeapons::kShotRound_Active, state));

  ZymPtr<Round> pBall(ZymCreate<Round>());
  ZymPtr<Round> pMine(ZymCreate<Round>());
  for (Round* p : {pBall.Get(), pMine.Get()}) p->Initialize();
  pBall->m_pWeaponData = pMan->GetWeaponData(kWeaponId_RuvaBall);
  pMine->m_pWeaponData = pMan->GetWeaponData(kWeaponId_RuvaMine);
  pMan->Place(ScoringWeaponMan::kRuvaBallPlace, pBall.Get());
  pMan->Place(ScoringWeaponMan::kRuvaMinePlace, pMine.Get());
  pBall->SetPosition(10.0f, 20.0f, false);
  pBall->m_vLaunchPosition = XVector3{1.0f, 2.0f, 0.0f};
  pBall->m_uRoundFlags |= Round::kInCourseObject | Round::kSimulation;
  pBall->SetAtRest(true);
  pMine->SetPosition(-5.0f, 3.0f, false);
  pMine->SetAtRest(false);

  ASSERT_TRUE(weapons.GetShotRound(IWeapons::kShotRound_GolfBall, state));
  EXPECT_EQ(state.position.x, 10.0f);
  EXPECT_EQ(state.position.y, 20.0f);
  EXPECT_EQ(state.launchPosition.x, 1.0f);
  EXPECT_EQ(state.launchPosition.y, 2.0f);
  EXPECT_EQ(state.numBounces, pBall->GetNumBounces());
  EXPECT_TRUE(state.enteredInteractiveObject);
  EXPECT_TRUE(state.atRest);
  EXPECT_TRUE(state.simulation);
  ASSERT_TRUE(weapons.GetShotRound(IWeapons::kShotRound_GolfMine, state));
  EXPECT_EQ(state.position.x, -5.0f);
  EXPECT_FALSE(state.enteredInteractiveObject);
  EXPECT_FALSE(state.atRest);
  EXPECT_FALSE(state.simulation);
  // The active round is the one the manager tracks, which the creatures
  // read from it too.
  EXPECT_FALSE(weapons.GetShotRound(IWeapons::kShotRound_Active, state));
  EXPECT_EQ(pMan->GetCurrentActiveRound(), nullptr);
  pMan->SetCurrentActiveRound(pMine.Get());
  ASSERT_TRUE(weapons.GetShotRound(IWeapons::kShotRound_Active, state));
  EXPECT_EQ(state.position.x, -5.0f);
  EXPECT_EQ(pMan->GetCurrentActiveRound(), pMine.Get());

  vistest::Logged([&] { pMan->SetCurrentClub(WeaponMan::kClubPutter, false); });
  EXPECT_EQ(weapons.GetCurrentClub(), (uint32_t)WeaponMan::kClubPutter);

  // The cameras follow the golf round in flight: the ball, else the mine.
  EXPECT_EQ(weapons.GetGolfBallTrackableId(), -1);
  pMine->m_uRoundFlags |= Round::kInFlight;
  EXPECT_EQ(weapons.GetGolfBallTrackableId(), (int32_t)pMine->m_Trackable.GetID());
  pBall->m_uRoundFlags |= Round::kInFlight;
  EXPECT_EQ(weapons.GetGolfBallTrackableId(), (int32_t)pBall->m_Trackable.GetID());
  EXPECT_NE(pBall->m_Trackable.GetID(), pMine->m_Trackable.GetID());

  pBall->CleanUp();
  pMine->CleanUp();
  pMan->CleanUp();
}

}  // namespace
