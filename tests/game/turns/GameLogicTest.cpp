// The in-game root: its snapshot record, the wind it reports, the match
// win, and a golf game on a fixture hole started the way the game flow
// starts one (the root created by its class name under the flow's task),
// which creates the managers in their order and reaches the turn with slot
// 0's creature current.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TurnsTestSupport.h"
#include "XBase/ZymClassManager.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/LandRefData.h"
#include "golf/Round.h"
#include "golf/RuvaClubs.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "input/ReplayMan.h"
#include "landscape/LandscapeMan.h"
#include "online/api/NetworkFallback.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionsService.h"
#include "profile/UserProfileMan.h"
#include "scoring/StatsMan.h"
#include "scoring/StatsService.h"
#include "tasks/ClassFactory.h"
#include "tasks/DataSnapshot.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "turns/api/GameLogicFallback.h"
#include "visuals/BaseMesh.h"

using namespace turnstest;
using Strings = std::vector<std::string>;

namespace {

// Whether the program has the class: the factory makes the classes it has
// and logs the others. Managers land one by one, so the expected lists below
// are the order of everything asked for, split by this.
bool IsBuilt(const std::string& name) { return ZymClassManager::FindClass(name.c_str(), false) != nullptr; }

// The names asked for in order, each with whether it becomes a child of the
// in-game root; the ones the program lacks, and the root's children.
struct Asked {
  std::string name;
  bool bChild;
};
Strings Unbuilt(const std::vector<Asked>& asked) {
  Strings out;
  for (const Asked& a : asked)
    if (!IsBuilt(a.name)) out.push_back(a.name);
  return out;
}
Strings Children(const Strings& before, const std::vector<Asked>& asked) {
  Strings out = before;
  for (const Asked& a : asked)
    if (a.bChild && IsBuilt(a.name)) out.push_back(a.name);
  return out;
}

Strings ChildNames(const TaskObject* pTask) {
  Strings names;
  for (const TaskObject* c = pTask->GetFirstChild(); c; c = c->GetNextSibling())
    names.push_back(const_cast<TaskObject*>(c)->GetClass()->GetName());
  return names;
}

using GameLogicTest = TurnsFixture;

TEST_F(GameLogicTest, SnapshotHoldsTheStateAndTalliesAndRestoresByteForByte) {
  ZymPtr<GameLogic> p = ZymCreate<GameLogic>();
  ASSERT_EQ(GameLogic::c_pTheInstance, p.Get());
  p->SetTally(0, GameLogic::kTally_Played, 3);
  p->SetTally(1, GameLogic::kTally_Won, 2);
  p->SetTally(2, GameLogic::kTally_Drawn, 1);
  p->SetTally(3, GameLogic::kTally_Lost, 7);
  p->SetTally(3, 0, 0xAB);
  const std::vector<uint8_t> bytes = Snapshot(*p);
  ASSERT_EQ(bytes.size(), 117u);
  EXPECT_EQ(U32At(bytes, 0), 0u);
  EXPECT_EQ(U32At(bytes, 4 + 2 * 4), 3u);
  EXPECT_EQ(U32At(bytes, 4 + 28 + 3 * 4), 2u);
  EXPECT_EQ(U32At(bytes, 4 + 56 + 4 * 4), 1u);
  EXPECT_EQ(U32At(bytes, 4 + 84), 0xABu);
  EXPECT_EQ(U32At(bytes, 4 + 84 + 6 * 4), 7u);
  EXPECT_EQ(bytes[116], 0u);

  p = nullptr;
  EXPECT_EQ(GameLogic::c_pTheInstance, nullptr);
  ZymPtr<GameLogic> q = ZymCreate<GameLogic>();
  ASSERT_TRUE(Restore(*q, bytes));
  EXPECT_EQ(Snapshot(*q), bytes);
  EXPECT_EQ(q->GetTally(3, GameLogic::kTally_Lost), 7u);

  // A state the root never takes is refused and changes nothing.
  for (uint32_t state : {2u, 4u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bad = bytes;
    bad[0] = (uint8_t)state;
    bad[1] = bad[2] = bad[3] = (uint8_t)(state >> 8);
    ZymPtr<GameLogic> r = ZymCreate<GameLogic>();
    std::string log = vistest::Logged([&] { EXPECT_FALSE(Restore(*r, bad)); });
    EXPECT_NE(log.find("GameLogic: snapshot refused"), std::string::npos);
    EXPECT_EQ(r->GetTally(3, GameLogic::kTally_Lost), 0u);
  }
}

// The areas above the turns read the tallies and whether play has begun
// through the turns' service: the root's own answers, and without a root
// the fallback's.
TEST_F(GameLogicTest, TheAreasAboveReadTheTalliesAndThePlayStateThroughTheService) {
  GameLogicService& s = GameLogicService::Instance();
  GameLogicFallback fallback;
  ASSERT_EQ(GameLogic::c_pTheInstance, nullptr);
  for (IGameLogic* p : {static_cast<IGameLogic*>(&s), static_cast<IGameLogic*>(&fallback)}) {
    EXPECT_TRUE(p->IsOutsidePlay());
    EXPECT_EQ(p->GetTally(0, GameLogic::kTally_Won), 0u);
  }
  ZymPtr<GameLogic> pLogic = ZymCreate<GameLogic>();
  EXPECT_FALSE(s.IsOutsidePlay()) << "created, not choosing a landscape";
  pLogic->SetTally(1, GameLogic::kTally_Won, 2);
  EXPECT_EQ(s.GetTally(1, GameLogic::kTally_Won), 2u);
  EXPECT_EQ(s.GetTally(GameLogic::kNumSlots, GameLogic::kTally_Won), 0u);
  EXPECT_EQ(s.GetTally(1, GameLogic::kTallyWords), 0u);
  // A root restored while it chooses its landscape is outside play.
  std::vector<uint8_t> bytes = Snapshot(*pLogic);
  bytes[0] = (uint8_t)GameLogic::kState_ChoosingLandscape;
  ASSERT_TRUE(Restore(*pLogic, bytes));
  EXPECT_TRUE(s.IsOutsidePlay());
  bytes[0] = (uint8_t)GameLogic::kState_InGame;
  ASSERT_TRUE(Restore(*pLogic, bytes));
  EXPECT_FALSE(s.IsOutsidePlay());
}

TEST_F(GameLogicTest, WindComesFromTheRangeThenTheTurnThenTheTutorial) {
  EXPECT_EQ(GameLogic::GetWindSpeed(), 0.0f);
  m_Neighbours.m_TutorialWind = 0.3f;
  EXPECT_EQ(GameLogic::GetWindSpeed(), 0.3f);
  {
    ZymPtr<TurnLogic> pTurn = ZymCreate<TurnLogic>();
    pTurn->SetWind(-0.5f);
    EXPECT_EQ(GameLogic::GetWindSpeed(), -0.5f);
    m_Neighbours.m_RangeWind = 0.9f;
    EXPECT_EQ(GameLogic::GetWindSpeed(), 0.9f);
  }
  m_Neighbours.m_RangeWind.reset();
  EXPECT_EQ(GameLogic::GetWindSpeed(), 0.3f);
}

TEST_F(GameLogicTest, MatchWonBySinglePlayerModeOrRoundsInBattle) {
  ZymPtr<GameLogic> p = ZymCreate<GameLogic>();
  Data().GetGameData().m_pScheme->SetRoundsToWin(2);
  struct Case {
    uint32_t mode, logicType, wins;
    bool bWon;
  };
  const Case cases[] = {{2, 4, 0, true},  {8, 4, 0, true}, {1, 4, 5, false}, {0, 4, 5, false},
                        {0, 0, 1, false}, {0, 0, 2, true}, {9, 0, 3, true},  {1, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.logicType * 10 + c.wins);
    Data().SetSinglePlayerMode(c.mode);
    CommonGameData::SetLogicType(c.logicType);
    p->SetTally(1, GameLogic::kTally_Won, c.wins);
    EXPECT_EQ(GameLogic::IsMatchWon(), c.bWon);
  }
}

TEST_F(GameLogicTest, TheLandscapeChoiceSetsTheLandscapeTypeAndTheSetUpWanted) {
  struct Case {
    uint32_t type, golfType, mode, schemeType, replay;
    uint32_t after;
    bool bWanted;
  };
  const Case cases[] = {
      // Outside the standard golf game a plain landscape becomes generated.
      {4, 1, 0, 5, 0, 0, true},
      {4, 2, 0, 5, 0, 4, false},
      // A quick random landscape keeps its type and takes a new seed.
      {1, 2, 0, 5, 0, 1, true},
      // A single-player game keeps a level file.
      {4, 1, 1, 5, 0, 4, false},
      // Scheme game types 1 and 4, and a replay being loaded: type 2.
      {4, 2, 0, 1, 0, 2, true},
      {4, 2, 1, 4, 0, 2, true},
      {4, 2, 1, 5, 1, 2, true},
      // Scheme game type 2 chooses the theme, except for a level file.
      {3, 2, 1, 2, 0, 5, true},
      {4, 2, 1, 2, 0, 4, false},
      {3, 2, 5, 2, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
    pLand->SetLandscapeType((LandRefType)c.type);
    pLand->SetLandscapeSeed(77);
    CommonGameData::SetLandRefData(pLand.Get());
    Data().GetGameData().m_nRuvaGameType = c.golfType;
    Data().SetSinglePlayerMode(c.mode);
    Scheme().SetGameType((unsigned char)c.schemeType);
    GameOptions::SetLoadReplay(c.replay);
    ZymPtr<GameLogic> p = ZymCreate<GameLogic>();
    vistest::Logged([&] { p->StartLandscapeSelect(); });
    GameOptions::SetLoadReplay(0);
    EXPECT_EQ(CommonGameData::GetLandRefData()->GetLandscapeType(), (LandRefType)c.after);
    EXPECT_EQ(p->IsLandscapeSetUpWanted(), c.bWanted);
    EXPECT_EQ(p->GetState(), (uint32_t)GameLogic::kState_ChoosingLandscape);
    if (c.after == 1)
      EXPECT_NE(CommonGameData::GetLandscapeSeed(), 77u);
    else
      EXPECT_EQ(CommonGameData::GetLandscapeSeed(), 77u);
    p->CleanUp();
    m_pTaskMan->KillAll();
  }
}

// The game flow's way: the root made by its class name, initialised and
// hung under the flow's task, then stepped by the task manager.
class GameStartTest : public TurnsFixture {
 protected:
  GameLogic* StartGame() {
    ZymPtr<TaskObject> pRoot = ZymCreate<TaskObject>();
    m_pTaskMan->SetRootTask(pRoot);
    ZymPtr<TaskObject> pLogic;
    pLogic.Attach(ClassFactory::CreateTask("GameLogic"));
    EXPECT_TRUE(pLogic);
    if (!pLogic) return nullptr;
    vistest::Logged([&] {
      pLogic->Initialize();
      m_pTaskMan->AddChild(pRoot, pLogic);
    });
    return GameLogic::c_pTheInstance;
  }
  // The test starts the game itself, without waiting for the landscape
  // preview task's start flag.
  void StartTheGame(GameLogic& logic) {
    // As from the logic update that starts it: in a timed update, the only
    // phase that may seed the logic random stream (a networked match's
    // start does).
    const uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    vistest::Logged([&] { logic.StartGame(); });
    TaskManager::g_TaskManagerUpdateTypeShadow = saved;
    ASSERT_TRUE(logic.IsInGame());
    ASSERT_TRUE(PlobMan::c_pTheInstance);
    ASSERT_TRUE(TeamLogic::c_pTheInstance);
  }
  // Steps until the turn logic reaches the state; the steps taken (0 when
  // it never does within the limit).
  uint32_t StepUntil(uint32_t state, uint32_t limit) {
    for (uint32_t i = 1; i <= limit; ++i) {
      vistest::Logged([&] { m_pTaskMan->LogicUpdate(0); });
      if (TurnLogic::c_pTheInstance && TurnLogic::c_pTheInstance->m_eMainState == state) return i;
    }
    return 0;
  }
};

TEST_F(GameStartTest, AGolfHoleCreatesTheManagersInOrderAndReachesTheTurn) {
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  // The managers of the landscape choice, in their order, with the
  // landscape preview task last.
  EXPECT_EQ(pLogic->GetState(), GameLogic::kState_ChoosingLandscape);
  EXPECT_EQ(ChildNames(pLogic), (Strings{"ActivityMan", "CollisionMan", "LandscapeMan", "BackgroundMan", "CameraMan",
                                         "LandscapeScreenWrapper"}));
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
  EXPECT_TRUE(pLogic->IsInGame());
  // The creatures see the turn logic's state.
  uint32_t state = 0;
  EXPECT_TRUE(TurnsService::Instance().GetTurnLogicState(state));
  EXPECT_EQ(state, (uint32_t)TurnLogic::InTurn);
  // The standard game's managers that the program has, in their order.
  EXPECT_EQ(ChildNames(pLogic), Children(Children({}, {{"ActivityMan", true},
                                                       {"CollisionMan", true},
                                                       {"LandscapeMan", true},
                                                       {"BackgroundMan", true},
                                                       {"CameraMan", true},
                                                       {"LandscapeScreenWrapper", true}}),
                                         {{"ExitPointMan", true},
                                          {"PlobMan", true},
                                          {"WeaponMan", true},
                                          {"StatsMan", true},
                                          {"CrateMan", true},
                                          {"ExplosionMan", true},
                                          {"TurnLogic", true},
                                          {"IntroCameraMan", false},
                                          {"RuvaFlagMan", true},
                                          {"HazardsMan", true},
                                          {"PowerSwitchMan", true},
                                          {"IncidentalsMan", true},
                                          {"CheckpointMan", true},
                                          {"EventsManager", true},
                                          {"EventsSFX", true},
                                          {"InteractiveObjMan", true},
                                          {"RuvaScoringMan", true},
                                          {"TargetMan", true},
                                          {"HudMan2", true}}));
  TurnLogic& turn = *TurnLogic::c_pTheInstance;
  // The intro camera hangs under the turn logic, after the teams.
  EXPECT_EQ(ChildNames(&turn), Children({"TeamLogic"}, {{"IntroCameraMan", true},
                                                        {"BaseSound", true},
                                                        {"BaseSound", true},
                                                        {"BaseSound", true},
                                                        {"BaseSound", true}}));

  // The HUD manager keeps the aiming path dots; the physics offers them its
  // dots.
  ASSERT_TRUE(PathDots::c_pTheInstance);
  PathDots& dots = *PathDots::c_pTheInstance;
  dots.ClearDots(XVector3{0.0f, 0.0f, 0.0f}, PathDots::kShotType_Preview);
  CamerasService::Instance().AddPathDot(XVector3{10.0f, 0.0f, 0.0f}, XVector3{18.0f, 0.0f, 0.0f}, 1.5f, false, 5);
  EXPECT_EQ(dots.GetDotCount(0), 1u);
  // The cameras see the turn, the current creature and the weapons panel.
  TurnsService& game = TurnsService::Instance();
  EXPECT_EQ(game.GetTurnState(), (uint32_t)TurnLogic::InTurn);
  XVector3 at{0.0f, 0.0f, 0.0f};
  uint32_t facing = 9;
  ASSERT_TRUE(CreaturesService::Instance().GetCurrentPlobFacing(at, facing));
  EXPECT_EQ(at.x, PlobMan::c_pTheInstance->GetCurrentPlob()->GetPosition().x);
  EXPECT_EQ(facing, PlobMan::c_pTheInstance->GetCurrentPlob()->m_eFacing);
  EXPECT_FALSE(game.IsCameraInputBlocked());
  turn.OpenWeaponsPanel();
  EXPECT_TRUE(game.IsCameraInputBlocked());
  turn.CloseWeaponsPanel();

  // Slot 0's creature plays the first stroke with the hole's tee club in
  // the weapon manager's hand (the HUD told of it), facing the way the hole
  // tees off.
  PlobMan& plobs = *PlobMan::c_pTheInstance;
  EXPECT_EQ(plobs.GetCurrentIndex(), 0);
  EXPECT_EQ(turn.m_iCurrentPlob, 0);
  EXPECT_EQ(plobs.GetCurrentPlob()->m_uTeam, 0u);
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 0u);
  EXPECT_EQ(plobs.GetCurrentPlob()->m_eFacing, 0u);
  const Strings& calls = m_Neighbours.m_Calls;
  EXPECT_EQ(calls, (Strings{"hazards turn", "push hud", "club 2", "pop hud"}));
  ASSERT_TRUE(WeaponMan::c_pTheInstance);
  EXPECT_EQ(WeaponMan::c_pTheInstance->GetCurrentClub(), 2u);
  // The hole's wind, its collision areas, one turn counted, untimed golf.
  EXPECT_EQ(turn.GetWind(), 0.5f);
  // The flag stands on the hole (no longer parked); the turn logic reads
  // it from the flag manager, golf scoring through its service.
  ASSERT_TRUE(RuvaFlagMan::GetRunningFlag());
  const RuvaFlag& flag = *RuvaFlagMan::GetRunningFlag();
  EXPECT_NE(flag.GetPosition().y, -999.0f);
  XVector3 flagAt{0.0f, 0.0f, 0.0f};
  ASSERT_TRUE(RuvaFlagMan::GetRunningFlagPosition(flagAt));
  EXPECT_EQ(flagAt.y, flag.GetPosition().y);
  WeaponsService& scoring = WeaponsService::Instance();
  ASSERT_TRUE(scoring.GetFlagPosition(flagAt));
  EXPECT_EQ(flagAt.y, flag.GetPosition().y);
  scoring.SetFlagBallInHole(true);
  EXPECT_TRUE(RuvaFlagMan::c_pTheInstance->IsBallInHole());
  EXPECT_TRUE(scoring.IsFlagBallInHole());
  scoring.SetFlagBallInHole(false);
  EXPECT_EQ(turn.m_uCollisionAreas, 3u);
  EXPECT_EQ(turn.m_uTurnCounter, 1u);
  EXPECT_TRUE(turn.IsUntimed());
  EXPECT_EQ(turn.GetCurrentTimer(), 99999.0f);
  EXPECT_FALSE(turn.m_uFlags & TurnLogic::kFlagNoTurnYet);
  // Leaving the hot seat ran one turn update at once.
  EXPECT_EQ(TeamLogic::c_pTheInstance->GetCurrentTeamTime(), 16.0f);

  // The root's and the turn logic's records survive a restore unchanged.
  const std::vector<uint8_t> logicBytes = Snapshot(*pLogic);
  const std::vector<uint8_t> turnBytes = Snapshot(turn);
  ASSERT_EQ(logicBytes.size(), 117u);
  ASSERT_EQ(turnBytes.size(), 157u);
  EXPECT_EQ(U32At(logicBytes, 0), (uint32_t)GameLogic::kState_InGame);
  EXPECT_EQ(U32At(turnBytes, 0), (uint32_t)TurnLogic::InTurn);
  EXPECT_TRUE(Restore(*pLogic, logicBytes));
  EXPECT_TRUE(Restore(turn, turnBytes));
  EXPECT_EQ(Snapshot(*pLogic), logicBytes);
  EXPECT_EQ(Snapshot(turn), turnBytes);
}

TEST_F(GameStartTest, TheStandardHotSeatWaitsForInput) {
  Data().GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  // The ball at the creature's feet.
  LoadMesh("RuvaBall", {});
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  // The golf ball is in view until the hot seat.
  Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetSingleRound(kWeaponId_RuvaBall) : nullptr;
  ASSERT_TRUE(pBall && pBall->m_RoundMesh);
  BaseMesh& ballMesh = *pBall->m_RoundMesh;
  ballMesh.InitialiseMesh("RuvaBall");
  ballMesh.CreateMesh(BaseMesh::kOwnScene);
  ASSERT_TRUE(ballMesh.m_pMesh);
  pBall->SetVisibility(true);
  EXPECT_EQ(m_Neighbours.m_uBagIconUpdates, 0u);
  EXPECT_NE(StepUntil(TurnLogic::HotSeat, 20), 0u);
  EXPECT_EQ(StepUntil(TurnLogic::InTurn, 30), 0u);
  EXPECT_EQ(TurnLogic::c_pTheInstance->m_eMainState, (uint32_t)TurnLogic::HotSeat);
  EXPECT_TRUE(TurnLogic::c_pTheInstance->m_uFlags & TurnLogic::kFlagHudPushed);
  // The hot seat put the golf ball away and the creature's own ball at its
  // feet, and the bag's utility card followed the creature's utility.
  const BaseMesh* pDummy = PlobMan::c_pTheInstance->GetCurrentPlob()->GetDummyRoundMesh();
  ASSERT_TRUE(pDummy && pDummy->m_pMesh);
  EXPECT_TRUE(pDummy->m_pMesh->GetVisibility());
  EXPECT_FALSE(ballMesh.m_pMesh->GetVisibility());
  EXPECT_EQ(m_Neighbours.m_uBagIconUpdates, 1u);
}

TEST_F(GameStartTest, TheFirstStrokeTeesOffAndLaterOnesPlayTheSurfaceClub) {
  // Every surface of the hole plays the iron; the landscape sets the
  // collision manager up with the hole's areas through the program's
  // collision service.
  for (RuvaCourseCatalogue::CollisionTypes& type : Course().m_CollisionTypes) type.m_CollisionDefaultClub = 1;
  ScopedGameInterface<ICollisions> useCollisions(g_Collisions, &CollisionsService::Instance());
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
  TurnLogic& turn = *TurnLogic::c_pTheInstance;
  ASSERT_TRUE(WeaponMan::c_pTheInstance);
  WeaponMan& weapons = *WeaponMan::c_pTheInstance;
  // The clubs the HUD was told of.
  Strings clubs;
  const auto takeClubs = [&] {
    clubs.clear();
    for (const std::string& c : m_Neighbours.m_Calls)
      if (c.rfind("club", 0) == 0) clubs.push_back(c);
    m_Neighbours.m_Calls.clear();
  };
  takeClubs();
  EXPECT_EQ(clubs, (Strings{"club 2"}));
  EXPECT_EQ(weapons.GetCurrentClub(), 2u);
  // Each later stroke: a team's first stroke of the hole tees off again
  // (from no club, so the tee club is new to the HUD), any other takes the
  // default club of the surface under its creature; the HUD hears of a club
  // only when it changes.
  bool bSecondStroke = false;
  for (uint32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const uint32_t before = weapons.GetCurrentClub();
    turn.StartMain_PreTurn();
    ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
    const uint32_t slot = CommonGameData::GetCurrentTeam();
    EXPECT_EQ(PlobMan::c_pTheInstance->GetCurrentPlob()->m_uTeam, slot);
    const uint32_t strokes = TeamLogic::c_pTheInstance->GetNumTurns(slot);
    takeClubs();
    if (strokes == 1) {
      EXPECT_EQ(clubs, (Strings{"club 2"}));
      EXPECT_EQ(weapons.GetCurrentClub(), 2u);
    } else {
      EXPECT_EQ(clubs, before == 1 ? Strings{} : Strings{"club 1"});
      EXPECT_EQ(weapons.GetCurrentClub(), 1u);
      bSecondStroke = true;
    }
  }
  // Two teams and three strokes: some team has played a second.
  EXPECT_TRUE(bSecondStroke);
  EXPECT_EQ(turn.m_uTurnCounter, 3u);
}

TEST_F(GameStartTest, AWeaponIsChosenWhenTheSelectionCannotFire) {
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
  TurnLogic& turn = *TurnLogic::c_pTheInstance;
  PlobMan& plobs = *PlobMan::c_pTheInstance;
  // The ids that need a target or a special start are never offered.
  const std::vector<uint32_t> skipped = {1, 6, 17, 18, 19, 24, 27, 29, 36, 39, 41, 43, 46, 47, 48};
  std::vector<uint32_t> offered;
  for (uint32_t id = 0; id < 50; ++id)
    if (std::find(skipped.begin(), skipped.end(), id) == skipped.end()) offered.push_back(id);

  // The weapon manager reads the team's ammunition: the selection is asked
  // about first, then each id offered to the creature in turn.
  AmmoTurns ammo;
  ScopedGameInterface<ITurns> useAmmo(g_Turns, &ammo);
  Plob& plob = *plobs.GetCurrentPlob();
  plob.m_uSelected = 13;
  turn.SelectAvailableWeapon();
  std::vector<uint32_t> all = {13};
  all.insert(all.end(), offered.begin(), offered.end());
  all.push_back(42);  // skip go when none is taken
  EXPECT_EQ(ammo.m_Asked, all);
  EXPECT_EQ(plobs.GetPendingWeaponUtility(), 42);

  // The first the creature can fire is taken.
  ammo.m_Ammo = {5, 7};
  ammo.m_Asked.clear();
  vistest::Logged([&] { turn.SelectAvailableWeapon(); });
  ASSERT_GE(ammo.m_Asked.size(), 5u);
  EXPECT_EQ(std::vector<uint32_t>(ammo.m_Asked.begin(), ammo.m_Asked.begin() + 5),
            (std::vector<uint32_t>{13, 0, 2, 3, 4}));
  EXPECT_EQ(std::count(ammo.m_Asked.begin(), ammo.m_Asked.end(), 7u), 0);
  EXPECT_EQ(plobs.GetPendingWeaponUtility(), 5);
  EXPECT_EQ(plob.m_uWeapon, 5u);

  // A selection that can fire stays.
  ammo.m_Ammo = {5, 13};
  plob.m_uSelected = 13;
  ammo.m_Asked.clear();
  vistest::Logged([&] { turn.SelectAvailableWeapon(); });
  EXPECT_EQ(ammo.m_Asked.front(), 13u);
  EXPECT_EQ(std::count(ammo.m_Asked.begin(), ammo.m_Asked.end(), 5u), 0);
  EXPECT_EQ(plobs.GetPendingWeaponUtility(), 13);
  EXPECT_EQ(plob.m_uWeapon, 13u);
}

TEST_F(GameStartTest, ScoreCardsGoToTheProgramsCards) {
  // The custom game's card, which lives outside the profile.
  GameLogicService& game = GameLogicService::Instance();
  ScoreCardMan& cards = *ScoreCardMan::c_pTheInstance;
  game.CreateCustomGameScoreCard(3);
  EXPECT_EQ(game.GetNumPlayersInScoreCard(ScoreCardMan::kScoreCard_CustomGame), 3u);
  game.SetScoreCardPlayerName(ScoreCardMan::kScoreCard_CustomGame, 1, XString("Bo"));
  EXPECT_STREQ(cards.GetPlayerName(ScoreCardMan::kScoreCard_CustomGame, 1).c_str(), "Bo");
  cards.SetStrokes(ScoreCardMan::kScoreCard_CustomGame, 2, 4, 6);
  EXPECT_EQ(game.GetStrokes(ScoreCardMan::kScoreCard_CustomGame, 2, 4), 6u);
  game.ResetScoreCard(ScoreCardMan::kScoreCard_CustomGame, true);
  EXPECT_EQ(game.GetStrokes(ScoreCardMan::kScoreCard_CustomGame, 2, 4), 0u);
  EXPECT_STREQ(cards.GetPlayerName(ScoreCardMan::kScoreCard_CustomGame, 1).c_str(), "");
}

TEST_F(GameStartTest, TheServicesAnswerFromTheRunningGame) {
  GameLogicService& game = GameLogicService::Instance();
  CreaturesService& creatures = CreaturesService::Instance();
  TurnsService& turns = TurnsService::Instance();
  // Before a game: no root, no turn, the fallbacks' answers.
  EXPECT_FALSE(game.GetGameLogic());
  EXPECT_FALSE(game.HasTurnLogic());
  int32_t slot = -1;
  EXPECT_FALSE(game.GetTurnSlot(slot));
  EXPECT_EQ(game.GetCurrentTimer(), 1);
  EXPECT_EQ(game.GetTeamKills(0), 0u);
  uint32_t areas = 0;
  EXPECT_FALSE(turns.GetLiveCollisionAreaCount(areas));

  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
  EXPECT_EQ(game.GetGameLogic(), pLogic);
  EXPECT_EQ(game.GetTurnLogic(), TurnLogic::c_pTheInstance);
  EXPECT_TRUE(game.HasTurnLogic());
  EXPECT_FALSE(game.IsSuddenDeath());
  ASSERT_TRUE(game.GetTurnSlot(slot));
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(game.GetCurrentTimer(), 99999);
  EXPECT_EQ(game.GetNumTurns(0), 1u);
  float scale = 0.0f;
  EXPECT_FALSE(game.GetSlowMotion(&scale));
  // The first go of the hole counts 1, which the hot-seat start reads.
  EXPECT_EQ(TurnLogic::c_pTheInstance->m_uTurnCounter, 1u);

  PlobMan& plobs = *PlobMan::c_pTheInstance;
  EXPECT_EQ(game.GetWindSpeed(), 0.5f);
  // The survival score's kills: the kill counts of the side's creatures
  // summed, the other side's left out.
  uint32_t kills[2] = {};
  for (uint32_t i = 0; i < plobs.GetNumPlobs(); ++i) {
    Plob* p = plobs.GetPlob(i);
    ASSERT_TRUE(p);
    p->m_Stats[1] = 3 + 4 * i;
    if (p->m_uTeam < 2) kills[p->m_uTeam] += 3 + 4 * i;
  }
  ASSERT_NE(kills[0], 0u);
  ASSERT_NE(kills[1], 0u);
  EXPECT_EQ(game.GetTeamKills(0), kills[0]);
  EXPECT_EQ(game.GetTeamKills(1), kills[1]);
  EXPECT_EQ(game.GetTeamKills(7), 0u);
  for (uint32_t i = 0; i < plobs.GetNumPlobs(); ++i) plobs.GetPlob(i)->m_Stats[1] = 0;
  // The turn's counters are the game's statistics manager's.
  ASSERT_TRUE(StatsMan::c_pTheInstance);
  StatsMan::c_pTheInstance->SetTurnStat(20, 7);
  EXPECT_EQ(StatsService::Instance().GetTurnStat(20), 7u);
  // No hole-progress service runs here: nothing is finished or pending.
  bool bPending = true;
  EXPECT_FALSE(game.IsHoleFinishedPending(0, 0, false, bPending));
  EXPECT_FALSE(bPending);
  EXPECT_EQ(creatures.GetCurrentPlob(), plobs.GetPlob(0));
  EXPECT_TRUE(creatures.IsPlob(plobs.GetPlob(1)));
  EXPECT_EQ(CreaturesService::FindBody(plobs.GetPlob(1)), plobs.GetPlob(1));
  ZymPtr<CollidableEntity> pBody = ZymCreate<CollidableEntity>();
  EXPECT_FALSE(creatures.IsPlob(pBody));
  EXPECT_FALSE(creatures.IsBlasted(pBody));
  plobs.GetPlob(1)->m_eState = Plob::Blasted;
  EXPECT_TRUE(creatures.IsBlasted(plobs.GetPlob(1)));
  EXPECT_EQ(creatures.GetPlobCushionMineCoef(), plobs.GetTweaks().m_fPlobCushionMineCoef);
  ASSERT_TRUE(turns.GetLiveCollisionAreaCount(areas));
  EXPECT_EQ(areas, 3u);
  turns.SetLiveCollisionAreaCount(2);
  EXPECT_EQ(TurnLogic::c_pTheInstance->m_uCollisionAreas, 2u);
}

TEST_F(GameStartTest, TheCurrentCreaturesGolfUtilityIsServedToTheBallThePhysicsAndTheFlag) {
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::InTurn, 20), 0u);
  Plob* p = PlobMan::c_pTheInstance->GetPlob(0);
  ASSERT_TRUE(p);
  // The teams' set-up gave every creature the whole game's allowances.
  const RuvaClubs::Tunables& t = WeaponMan::c_pTheInstance->GetClubs().GetTunables();
  EXPECT_EQ(p->GetRuvaUtilityTimeRemaining(Plob::BlastShot), t.m_uUtilityShotsBlastShot);
  EXPECT_EQ(p->GetRuvaUtilityTimeRemaining(Plob::Watch), (uint32_t)(t.m_fUtilityTimeWatch * 1000.0f));
  ASSERT_GT(p->GetRuvaUtilityTimeRemaining(Plob::Watch), 0u);

  CreaturesService& creatures = CreaturesService::Instance();
  p->m_eRuvaUtility = Plob::Watch;
  p->ChangePlobState(Plob::InShot);
  p->SetRuvaUtilityActivity(true, false);
  EXPECT_EQ(p->m_uStateStep, Plob::kUtilityStepRunning);
  p->m_uRuvaUtilityStatus = Plob::kUtilityStatusSwitchedOn;
  EXPECT_TRUE(creatures.IsRuvaUtilityActive(Plob::Watch));
  EXPECT_FALSE(creatures.IsRuvaUtilityActive(Plob::RubberBall));
  EXPECT_EQ(creatures.GetCurrentActiveRuvaUtility(), (uint32_t)Plob::NoRuvaUtility);
  EXPECT_EQ(creatures.GetCurrentActiveRuvaUtility(), (uint32_t)Plob::Watch);
  // The watch slows the game through the game logic.
  GameLogicService::Instance().SetSlowMo(true);
  float scale = 0.0f;
  EXPECT_TRUE(GameLogicService::Instance().GetSlowMotion(&scale));
  GameLogicService::Instance().SetSlowMo(false);
  EXPECT_FALSE(GameLogicService::Instance().GetSlowMotion(&scale));
  // The ball dropping in switches it off.
  CreaturesService::Instance().SwitchOffRuvaUtility(true);
  EXPECT_EQ(p->m_uStateStep, Plob::kUtilityStepOff);
  EXPECT_FALSE(p->IsUsingRuvaUtility());
}

// The classes the factory was asked for and does not build, in order.
Strings UnbuiltClasses(const std::string& log) {
  Strings names;
  const std::string key = "The class ";
  for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
    const size_t start = at + key.size();
    const size_t end = log.find(' ', start);
    if (log.compare(end, 14, " is not built:") == 0) names.push_back(log.substr(start, end - start));
  }
  return names;
}

TEST_F(GameStartTest, EachKindOfGameAsksForItsManagersInOrder) {
  const std::vector<Asked> selectAsked = {{"ActivityMan", true},  {"CollisionMan", true},
                                          {"LandscapeMan", true}, {"BackgroundMan", true},
                                          {"CameraMan", true},    {"LandscapeScreenWrapper", true}};
  // The creature manager asks for its two ropes (the real and the phantom
  // one, its own children). The weapon manager makes its held weapon
  // itself and asks for each pool's class once and each single round's
  // class.
  std::vector<Asked> common = {
      {"ExitPointMan", true}, {"PlobMan", true}, {"NinjaRope", false}, {"NinjaRope", false}, {"WeaponMan", true}};
  for (const WeaponMan::PoolInfo& pool : WeaponMan::kPools) common.push_back({pool.m_pClassName, false});
  for (const WeaponMan::SingleInfo& single : WeaponMan::kSingles) common.push_back({single.m_pClassName, false});
  common.insert(common.end(), {{"StatsMan", true}, {"CrateMan", true}, {"ExplosionMan", true}});
  const std::vector<Asked> golf = {{"HazardsMan", true},        {"PowerSwitchMan", true}, {"IncidentalsMan", true},
                                   {"CheckpointMan", true},     {"EventsManager", true},  {"EventsSFX", true},
                                   {"InteractiveObjMan", true}, {"RuvaScoringMan", true}};
  const std::vector<Asked> end = {{"TargetMan", true}, {"HudMan2", true}};
  // The intro camera is the turn logic's child, not the root's.
  const std::vector<Asked> turn = {{"TurnLogic", true}, {"IntroCameraMan", false}};
  const auto join = [](std::initializer_list<std::vector<Asked>> parts) {
    std::vector<Asked> all;
    for (const std::vector<Asked>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    uint32_t logicType, golfType, mode, seed;
    std::vector<Asked> asked;
  };
  const Case cases[] = {
      // Golf with a flag (types 1, 2, 5, 6) and without one (0, 3, 4, 7);
      // the intro camera comes with the turn logic.
      {4, 1, 0, 0, join({common, turn, {{"RuvaFlagMan", true}}, golf, end})},
      {4, 6, 0, 0, join({common, turn, {{"RuvaFlagMan", true}}, golf, end})},
      {4, 0, 0, 0, join({common, turn, golf, end})},
      {4, 7, 0, 0, join({common, turn, golf, end})},
      // Battle rules, and the practice range of single-player mode 7.
      {0, 1, 0, 0, join({common, {{"TurnLogic", true}}, end})},
      {0, 1, 7, 0, join({common, {{"TurnLogic", true}, {"FiringRange", true}}, end})},
      // Training: the tutorial by the landscape seed, the third with a turn
      // logic.
      {1, 1, 0, 0, join({common, {{"Tutorial1", true}}, end})},
      {1, 1, 0, 1, join({common, {{"Tutorial2", true}}, end})},
      {1, 1, 0, 2000, join({common, {{"Tutorial3", true}, {"TurnLogic", true}}, end})},
      {1, 1, 0, 5, join({common, {{"BaseTutorial", true}}, end})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logicType * 10000 + c.golfType * 1000 + c.mode * 100 + c.seed);
    CommonGameData::SetLogicType(c.logicType);
    Data().GetGameData().m_nRuvaGameType = c.golfType;
    Data().SetSinglePlayerMode(c.mode);
    CommonGameData::SetLandscapeSeed(c.seed);
    ZymPtr<TaskObject> pRoot = ZymCreate<TaskObject>();
    m_pTaskMan->SetRootTask(pRoot);
    ZymPtr<GameLogic> pLogic = ZymCreate<GameLogic>();
    std::string log = vistest::Logged([&] {
      pLogic->Initialize();
      m_pTaskMan->AddChild(pRoot, pLogic);
    });
    // The landscape choice: generated landscapes want the set-up screen.
    EXPECT_EQ(UnbuiltClasses(log), Unbuilt(selectAsked));
    log = vistest::Logged([&] { pLogic->StartGame(); });
    EXPECT_EQ(UnbuiltClasses(log), Unbuilt(c.asked));
    EXPECT_EQ(ChildNames(pLogic), Children(Children({}, selectAsked), c.asked));
    EXPECT_TRUE(pLogic->IsInGame());
    pLogic = nullptr;
    m_pTaskMan->KillAll();
  }
}

// Stands in for the network and Steam layer: a match on or off, the
// statistics it holds, and its calls in the neighbours' game-start list so
// that their order with the other hand-offs shows.
class RecordingNetwork : public NetworkFallback {
 public:
  explicit RecordingNetwork(Strings& log) : m_Log(log) {}
  bool IsMatchActive() override { return m_bMatch; }
  int32_t GetPlatformStat(uint32_t index) override {
    m_Log.push_back("stat " + std::to_string(index));
    return index == 25 ? 4321 : -1;
  }
  void BeginGame() override { m_Log.push_back("begin game"); }
  void EnterTurn() override { m_Log.push_back("enter turn"); }
  Strings& m_Log;
  bool m_bMatch = false;
};

TEST_F(GameStartTest, TheGameStartHandsOffInOrderByKindOfGame) {
  struct Case {
    uint32_t logicType, golfType, mode;
    bool bIndestructible, bMatch;
    Strings starts;
    // Whether the landscape is marked not cuttable.
    bool bNoCut;
  };
  // Each wants the landscape set-up, shown with the loading screen taken
  // down, and takes it down again once the game has started.
  const Case cases[] = {
      // A multiplayer skill shot: the landscape stays whole, the targets
      // hide at the start and update once the opening is over.
      {4,
       CommonGameData::kRuvaGameType_SkillShot,
       0,
       false,
       false,
       {"loading icon", "loading icon", "returned", "begin game", "hide targets", "update targets"},
       true},
      // A quick game in a network match: cuttable, the quick game marked,
      // the match enters the first turn.
      {4,
       CommonGameData::kRuvaGameType_Tournament,
       1,
       false,
       true,
       {"loading icon", "loading icon", "quick game", "returned", "begin game", "enter turn"},
       false},
      // Survival on an indestructible landscape: the theme's best score is
      // read as the turn logic starts.
      {3,
       CommonGameData::kRuvaGameType_Tournament,
       0,
       true,
       false,
       {"loading icon", "stat 25", "loading icon", "returned", "begin game"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logicType * 100 + c.golfType * 10 + c.mode);
    CommonGameData::SetLogicType(c.logicType);
    Data().GetGameData().m_nRuvaGameType = c.golfType;
    Data().SetSinglePlayerMode(c.mode);
    Scheme().SetLandscapeIndestructible(c.bIndestructible ? 1 : 0);
    m_Neighbours.m_Starts.clear();
    RecordingNetwork network(m_Neighbours.m_Starts);
    network.m_bMatch = c.bMatch;
    ScopedGameInterface<INetwork> useNetwork(g_Network, &network);
    // The loading icon is the game flow's.
    ScopedGameInterface<IGameFlow> useFlow(g_Flow, &m_Neighbours);
    ZymPtr<ReplayMan> pReplay = ZymCreate<ReplayMan>();
    GameLogic* pLogic = StartGame();
    ASSERT_TRUE(pLogic);
    RuvaCamera* pCamera = CameraMan::GetTheCamera();
    ASSERT_TRUE(pCamera);
    pCamera->m_fZoomDistance = Camera::LevelDistance(2);
    ASSERT_EQ(pReplay->GetSnapshot(0).GetFlags() & DataSnapshot::kFlagKind1, 0u);
    StartTheGame(*pLogic);
    // The camera starts at the nearest zoom; replay snapshot 0 is taken.
    EXPECT_EQ(pCamera->m_fZoomDistance, Camera::LevelDistance(0));
    ASSERT_TRUE(LandscapeMan::c_pTheInstance);
    EXPECT_EQ(LandscapeMan::c_pTheInstance->GetLandscape().IsNoCut(), c.bNoCut);
    EXPECT_NE(pReplay->GetSnapshot(0).GetFlags() & DataSnapshot::kFlagKind1, 0u);
    if (c.logicType == 3) {
      ASSERT_TRUE(StatsMan::c_pTheInstance);
    }
    if (StatsMan::c_pTheInstance) {
      EXPECT_EQ(StatsMan::c_pTheInstance->GetPreviousHighScore(), c.logicType == 3 ? 4321 : 0);
    }
    // Into the first turn (once what the game start placed, such as the
    // scheme's mines, has settled); the walked bit set before the hot seat
    // is gone after it.
    ASSERT_NE(StepUntil(TurnLogic::PreTurn, 20), 0u);
    Plob* pPlob = PlobMan::c_pTheInstance->GetCurrentPlob();
    ASSERT_TRUE(pPlob);
    pPlob->m_uFlags |= Plob::kFlagWalked;
    for (uint32_t i = 0; i < 400 && TurnLogic::c_pTheInstance->m_eMainState != TurnLogic::HotSeat &&
                         TurnLogic::c_pTheInstance->m_eMainState != TurnLogic::InTurn;
         ++i)
      vistest::Logged([&] { m_pTaskMan->LogicUpdate(0); });
    EXPECT_EQ(pPlob->m_uFlags & Plob::kFlagWalked, 0u);
    EXPECT_EQ(m_Neighbours.m_Starts, c.starts);
    m_pTaskMan->KillAll();
  }
}

TEST_F(GameStartTest, APuzzleCountsOneMoreAttemptAndStopsAt255) {
  UserProfileMan::Init();
  Data().SetSinglePlayerMode(2);
  const uint8_t puzzle = UserProfileMan::GetCurrentPuzzle();
  for (uint8_t before : {0, 7, 254, 255}) {
    SCOPED_TRACE(before);
    UserProfileMan::SetNumAttempts(before, puzzle);
    ASSERT_EQ(UserProfileMan::GetNumAttempts(puzzle), before);
    UserProfileMan::AwardCredits(10);
    ASSERT_EQ(UserProfileMan::GetLastCreditAward(), 10u);
    GameLogic* pLogic = StartGame();
    ASSERT_TRUE(pLogic);
    StartTheGame(*pLogic);
    ASSERT_NE(StepUntil(TurnLogic::BeginGame, 5), 0u);
    EXPECT_EQ(UserProfileMan::GetNumAttempts(puzzle), before == 255 ? 255 : before + 1);
    // Starting the game awards no credits.
    EXPECT_EQ(UserProfileMan::GetLastCreditAward(), 0u);
    m_pTaskMan->KillAll();
  }
  // Outside puzzles the count is left alone.
  Data().SetSinglePlayerMode(0);
  UserProfileMan::SetNumAttempts(3, puzzle);
  GameLogic* pLogic = StartGame();
  ASSERT_TRUE(pLogic);
  StartTheGame(*pLogic);
  ASSERT_NE(StepUntil(TurnLogic::BeginGame, 5), 0u);
  EXPECT_EQ(UserProfileMan::GetNumAttempts(puzzle), 3u);
  m_pTaskMan->KillAll();
  UserProfileMan::Kill();
}

}  // namespace
