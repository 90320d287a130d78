// The turns' services reach the real managers: the turn start's calls into
// golf scoring, the shot events, their banners, the statistics, the
// landscape and the game camera; the banners' reads of the turn logic and
// the current creature; and golf scoring's, the cameras' and the creatures'
// reads of the weapon manager's rounds and club. Without a manager each
// answers as the fallback does.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "TurnsTestSupport.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/HudFallback.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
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
#include "turns/TurnNeighboursService.h"
#include "turns/TurnsService.h"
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

TEST_F(TurnServicesTest, TheTurnStartReachesScoringEventsBannersAndStatistics) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  // Nothing runs yet: nothing to reach, and no banner keeps the turn.
  turn.ResetHoleShotData();
  turn.ResetShotData(0);
  turn.RuvaScoringPreTurn();
  turn.CheckStartEvents();
  turn.StartTurnCommon();
  turn.CheckpointTurnStarted();
  EXPECT_TRUE(turn.AreEventBannersIdle());

  RuvaScoringMan* pScoring = Add<RuvaScoringMan>();
  EventsManager* pEvents = Add<EventsManager>();
  StatsMan* pStats = Add<StatsMan>();
  EventsSFX* pBanners = Add<EventsSFX>();

  // A shot bit goes with the team's shot data, a hole bit only with the
  // hole's.
  pEvents->Set(1, EventsManager::kBit_Water, true);
  pEvents->Set(1, EventsManager::kBit_LuckyShotThisHole, true);
  turn.ResetShotData(0);
  EXPECT_TRUE(pEvents->IsSet(1, EventsManager::kBit_Water));
  turn.ResetShotData(1);
  EXPECT_FALSE(pEvents->IsSet(1, EventsManager::kBit_Water));
  EXPECT_TRUE(pEvents->IsSet(1, EventsManager::kBit_LuckyShotThisHole));
  turn.ResetHoleShotData();
  EXPECT_FALSE(pEvents->IsSet(1, EventsManager::kBit_LuckyShotThisHole));

  // The pre-turn empties the scoring queue.
  pScoring->PushNotification(0);
  ASSERT_EQ(pScoring->GetNumNotifications(), 1u);
  turn.RuvaScoringPreTurn();
  EXPECT_EQ(pScoring->GetNumNotifications(), 0u);

  // The statistics start a new turn.
  pStats->AddTurnStat(3, 5);
  turn.StartTurnCommon();
  EXPECT_EQ(pStats->GetTurnStat(3), 0u);

  // A running event holds the turn until its banner is done.
  pBanners->StartEvent(EventsSFX::kEvent_Overdrive);
  EXPECT_FALSE(turn.AreEventBannersIdle());
  for (int i = 0; i < 200 && !turn.AreEventBannersIdle(); ++i) m_pTaskMan->LogicUpdate(16);
  EXPECT_TRUE(turn.AreEventBannersIdle());
}

TEST_F(TurnServicesTest, TheGameStartReachesTheLandscapeAndTheGameCamera) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  turn.MarkLandscapeNotCuttable();
  turn.StoreRestartLandscape();
  turn.SetGameCameraMode(Camera::kMode_Follow);
  turn.StartAimPreview();

  ZymPtr<LandscapeMan> pLand(ZymCreate<LandscapeMan>());
  EXPECT_FALSE(pLand->GetLandscape().IsNoCut());
  turn.MarkLandscapeNotCuttable();
  EXPECT_TRUE(pLand->GetLandscape().IsNoCut());
  turn.StoreRestartLandscape();

  CameraMan* pCameras = Add<CameraMan>();
  RuvaCamera* pCamera = pCameras->GetCamera();
  ASSERT_TRUE(pCamera);
  turn.SetGameCameraMode(Camera::kMode_Follow);
  EXPECT_EQ(pCamera->m_uMode, (uint32_t)Camera::kMode_Follow);
  // A golf camera not aiming starts a new aim preview.
  ASSERT_NE(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  turn.StartAimPreview();
  EXPECT_EQ(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  // Tracking the current creature: its position is the target and the
  // anchor; switching tracking on or off re-centres the view.
  turn.TrackCurrentPlob();
  EXPECT_EQ(pCamera->m_uFlags & Camera::kFlag_Track, 0u);
  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  pPlobs->SetCurrentPlob(0);
  Plob* pPlob = pPlobs->GetCurrentPlob();
  ASSERT_TRUE(pPlob);
  pPlob->SetPosition(40.0f, 25.0f, false);
  pCamera->m_vOffset = XVector3{7.0f, 8.0f, 0.0f};
  turn.TrackCurrentPlob();
  EXPECT_NE(pCamera->m_uFlags & Camera::kFlag_Track, 0u);
  EXPECT_EQ(pCamera->m_vTarget.x, 40.0f);
  EXPECT_EQ(pCamera->m_vAnchor.y, 25.0f);
  EXPECT_EQ(pCamera->m_vOffset.x, 0.0f);
  pCamera->m_vOffset = XVector3{7.0f, 8.0f, 0.0f};
  pPlob->SetPosition(41.0f, 25.0f, false);
  turn.TrackCurrentPlob();
  EXPECT_EQ(pCamera->m_vTarget.x, 41.0f);
  EXPECT_EQ(pCamera->m_vOffset.x, 7.0f);
  turn.StopCameraFollowing();
  EXPECT_EQ(pCamera->m_uFlags & Camera::kFlag_Track, 0u);
  EXPECT_EQ(pCamera->m_vOffset.x, 0.0f);
  pCamera->m_vOffset = XVector3{7.0f, 8.0f, 0.0f};
  turn.StopCameraFollowing();
  EXPECT_EQ(pCamera->m_vOffset.x, 7.0f);
  pPlobs->CleanUp();

  Camera::g_bCameraZoomHack = true;
  turn.ClearCameraZoomHack();
  EXPECT_FALSE(Camera::g_bCameraZoomHack);
}

TEST_F(TurnServicesTest, ChallengeTimesComeFromTheGameData) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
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
  for (const auto& c : kCases) EXPECT_EQ(turn.GetChallengeTime(c.golfType), c.time) << c.golfType;
  // Chip-in's extra seconds: for the green, and for a holed ball.
  Data().m_ChipIn_AdditionalGreenTime = 17;
  Data().m_ChipIn_AdditionalHoleTime = 45;
  EXPECT_EQ(turn.GetChipInExtraTime(true), 17.0f);
  EXPECT_EQ(turn.GetChipInExtraTime(false), 45.0f);
  m_pData.reset();
  EXPECT_EQ(turn.GetChallengeTime(GameKind::kChipIn), 0u);
  EXPECT_EQ(turn.GetChipInExtraTime(true), 0.0f);
  EXPECT_EQ(turn.GetChipInExtraTime(false), 0.0f);
}

TEST_F(TurnServicesTest, TheClubAndSurfaceComeFromTheCollisionTypeUnderTheCreature) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  // No collision manager: no club, fairway.
  EXPECT_EQ(turn.GetSurfaceDefaultClub(nullptr), 4u);
  EXPECT_EQ(turn.GetSurfaceKind(nullptr), 0u);
  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  pPlobs->SetCurrentPlob(0);
  Plob* pPlob = pPlobs->GetCurrentPlob();
  ASSERT_TRUE(pPlob);
  // A manager without a course, then outside every area the course's first
  // type.
  EXPECT_EQ(turn.GetSurfaceDefaultClub(pPlob), 4u);
  EXPECT_EQ(turn.GetSurfaceKind(pPlob), 0u);
  RuvaCourseCatalogue::CollisionTypes& type = Course().m_CollisionTypes[0];
  type.m_CollisionDefaultClub = 2;
  type.m_LandscapeType = 3;
  pCollisions->SetCourseInfo(&Course());
  EXPECT_EQ(turn.GetSurfaceDefaultClub(pPlob), 2u);
  EXPECT_EQ(turn.GetSurfaceKind(pPlob), 3u);
  EXPECT_EQ(turn.GetSurfaceDefaultClub(nullptr), 4u);
  pCollisions->SetCourseInfo(nullptr);
  pPlobs->CleanUp();
}

// The turn's end clears the aiming dots of the turn's shot; the pre-turn
// moves the creatures' death marks on: newly marked becomes marked, about
// to be cleared becomes clear.
TEST_F(TurnServicesTest, TheTurnClearsTheAimingDotsAndMovesTheDeathMarksOn) {
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  // No dots, no creatures: nothing to do.
  turn.ClearAimingDots();
  turn.KillMarkedPlobs();

  std::unique_ptr<PathDots> pDots;
  vistest::Logged([&] { pDots = std::make_unique<PathDots>(); });
  pDots->ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Preview);
  for (uint32_t i = 1; i <= 3; ++i)
    pDots->AddDot(XVector3{10.0f * (float)i, 0.0f, 0.0f}, XVector3{0.0f, 0.0f, 0.0f}, 1.5f, false, i);
  ASSERT_EQ(pDots->GetDotCount(PathDots::kShotType_Preview), 3u);
  ASSERT_GT(pDots->GetPathLength(PathDots::kShotType_Preview), 0.0f);
  turn.ClearAimingDots();
  EXPECT_EQ(pDots->GetDotCount(PathDots::kShotType_Preview), 0u);
  EXPECT_EQ(pDots->GetPathLength(PathDots::kShotType_Preview), 0.0f);
  pDots.reset();

  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  ASSERT_GE(pPlobs->GetNumPlobs(), 2u);
  // Each mark in turn, round the creatures, and what it becomes.
  const uint32_t kMarks[] = {0, 1, 2, 3};
  const uint32_t kAfter[] = {0, 2, 2, 0};
  for (uint32_t round = 0; round < 4; ++round) {
    for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i)
      pPlobs->GetPlob(i)->m_uMarkedForDeath = kMarks[(i + round) % 4];
    turn.KillMarkedPlobs();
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
  TurnNeighboursService& turn = TurnNeighboursService::Instance();
  ReticleWatch watch;
  ScopedGameInterface<ICreatures> useCreatures(g_Creatures, &CreaturesService::Instance());
  ScopedGameInterface<ICurrentPlob> useCurrentPlob(g_CurrentPlob, &CurrentPlobService::Instance());
  ScopedGameInterface<ITurns> useTurns(g_Turns, &TurnsService::Instance());
  ScopedGameInterface<IGameLogic> useGame(g_InGame, &GameLogicService::Instance());
  ScopedGameInterface<IHud> useHud(g_Hud, &watch);
  // No creature manager: nothing taken.
  EXPECT_FALSE(turn.ApplyPendingWeaponUtility(kWeaponId_RuvaBall));

  LoadMesh("ClubHeld", {{"Base", 1.0f}, {"AimClub", 1.0f}});
  ZymPtr<CollisionMan> pCollisions(ZymCreate<CollisionMan>());
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs(ZymCreate<PlobMan>());
  vistest::Logged([&] { pPlobs->Initialize(); });
  ZymPtr<WeaponMan> pWeapons(ZymCreate<WeaponMan>());
  vistest::Logged([&] { pWeapons->Initialize(); });
  // No current creature: nothing taken.
  EXPECT_FALSE(turn.ApplyPendingWeaponUtility(kWeaponId_RuvaBall));
  pPlobs->SetCurrentPlob(0);
  Plob* pPlob = pPlobs->GetCurrentPlob();
  ASSERT_TRUE(pPlob);
  pPlob->ChangePlobState(Plob::Idle);
  constexpr uint32_t kOut = Plob::kFlagWeaponOut | Plob::kFlagWeaponPose;
  pPlob->m_uFlags &= ~kOut;

  // Before the turn's selection the club is not drawn: no reticle wanted.
  Weapon* pHeld = pWeapons->GetWeapon();
  ASSERT_TRUE(pHeld);
  turn.ShowReticle();
  // The creature's idle state switched the reticle off too.
  EXPECT_EQ(watch.m_Reticle, (std::vector<bool>{false, false}));

  // An id past the utilities is pending: the creature takes its weapon out
  // but takes nothing else.
  EXPECT_FALSE(turn.ApplyPendingWeaponUtility(50));
  EXPECT_EQ(pPlobs->GetPendingWeaponUtility(), 50);
  EXPECT_EQ(pPlob->m_uFlags & kOut, (uint32_t)Plob::kFlagWeaponOut);
  EXPECT_FALSE(pHeld->IsDrawn());

  // The golf ball's club: selected, drawn in the creature's hands, and the
  // held club then wants the reticle.
  pPlob->m_uFlags &= ~kOut;
  // (The fixture's meshes lack the swing clips the club looks up: logged.)
  bool bTaken = false;
  vistest::Logged([&] { bTaken = turn.ApplyPendingWeaponUtility(kWeaponId_RuvaBall); });
  EXPECT_TRUE(bTaken);
  EXPECT_EQ(pPlobs->GetPendingWeaponUtility(), (int32_t)kWeaponId_RuvaBall);
  EXPECT_EQ(pPlob->m_uWeapon, (uint32_t)kWeaponId_RuvaBall);
  EXPECT_EQ(pPlob->m_uFlags & kOut, kOut);
  EXPECT_EQ(pHeld->GetWeaponId(), (int32_t)kWeaponId_RuvaBall);
  EXPECT_TRUE(pHeld->IsDrawn());
  turn.ShowReticle();
  EXPECT_EQ(watch.m_Reticle, (std::vector<bool>{false, false, false, true}));
  pWeapons->CleanUp();
  pPlobs->CleanUp();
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
