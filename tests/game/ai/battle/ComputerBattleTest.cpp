// A computer team's turn played headless on the battle tests' field: the
// match (the computer's creature on the left, its enemy across the field)
// is the battle headless test's task tree with the team logic, the input
// players and the computer player's manager added; each 16 ms logic step
// the computer's pad reaches the creature through its input player, as the
// turn logic hands input on in play. The computer thinks with bazooka and
// grenade rounds only, settles on a shot whose simulated blast hurts the
// enemy, draws that weapon, turns and aims as the shot asks and presses
// fire, lets go at the planned power, and the round's blast throws the
// enemy; the same start gives the same plan and the same shot; a match
// restored from a snapshot taken with the computer's thinking pending goes
// on to the same plan, and one snapshotted part-way through a candidate's
// simulated flight or a walking test and restored in a fresh game goes on
// bit for bit to the same shot. A creature hurt by an enemy aims an
// otherwise equal shot at that enemy, and the computer's creature walks to
// a standing place its walking test found. With other weapons in hand: next to the enemy it
// takes a close-combat weapon or the shotgun and throws it; the sheep and
// the buffalo find hitting candidates along flat ground; the donkey's
// candidates hit within its crater; the search adds no standing position
// next to a placed mine and marks those next to an electromagnet; a
// fallen friend's gravestone is the lightning strike's candidate; the
// shotgun's second barrel follows the wait without a second choice of
// weapon; the computer's super sheep takes off only under open sky; and
// under a cave roof a rope trip takes the computer's creature onto a crate
// on a ledge that no walk or jump reaches, alike in two runs and when
// restored in a fresh game from part-way through its trial.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LevelDescription.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "ai/AIClock.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/AIRopeMan.h"
#include "ai/AIRopeManService.h"
#include "ai/ComputerPlayerService.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "ai/ShotPlannerService.h"
#include "backdrop/BackdropService.h"
#include "battle/BattleObjectsService.h"
#include "battle/MineRound.h"
#include "battle/NinjaRope.h"
#include "battle/NinjaRopeService.h"
#include "battle/SheepRound.h"
#include "course/CourseObjectsService.h"
#include "course/Crate.h"
#include "course/CrateMan.h"
#include "course/Gravestone.h"
#include "course/HazardsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/ExplosionMan.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/battle/BattleMatchTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/ExplosionData.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "hud/HudService.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "tutorials/TutorialsService.h"

namespace {

using vistest::Logged;

constexpr uint32_t kSeed = 63;
constexpr int32_t kComputerColumn = 80;
constexpr int32_t kEnemyColumn = 400;
constexpr uint32_t kBazooka = 0;
constexpr uint32_t kGrenade = 2;
// Seconds of a turn: the planners' time limits follow it.
constexpr uint8_t kTurnTime = 5;
// Logic steps a computer turn may take in the test.
constexpr uint32_t kMaxSteps = 1500;

// The planners' clock is the game clock: thinking is the same on every
// machine and in every run.
uint32_t GameClockSource() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// What a computer turn's plan came to: the best shot it settled on (its
// weapon, facing, aim, power and score, and what its simulation did to the
// enemy), and the step at which the creature stood aimed with that weapon
// drawn and the fire button held.
struct Turn {
  uint32_t m_uReadyAt = 0;
  int32_t m_iWeapon = -1;
  uint32_t m_uFacing = 0;
  float m_fAim = 0.0f;
  float m_fPower = 0.0f;
  float m_fScore = 0.0f;
  float m_fEnemyDamage = 0.0f;
  bool operator==(const Turn& o) const {
    return m_uReadyAt == o.m_uReadyAt && m_iWeapon == o.m_iWeapon && m_uFacing == o.m_uFacing && m_fAim == o.m_fAim &&
           m_fPower == o.m_fPower && m_fScore == o.m_fScore && m_fEnemyDamage == o.m_fEnemyDamage;
  }
};

// Stands in for the turn logic, which updates after the computer player's
// manager in the game's tree: asked to, it starts the computer's turn in
// its own update, so that the step ends with the turn's thinking pending.
// It takes no part in snapshots.
class TurnStarter : public BaseManager {
 public:
  TurnStarter() { SetSnapshotMask(0); }
  int32_t LogicUpdate(uint32_t) override {
    if (m_bStart && AIMan::c_pTheInstance) AIMan::c_pTheInstance->StartTurn();
    m_bStart = false;
    return 16;
  }
  bool m_bStart = false;
};

class ComputerBattleTest : public battlematch::BattleMatchFixture {
 protected:
  void SetUp() override {
    SetUpMatch(true);
    AIClock::SetSource(&GameClockSource);
  }
  void TearDown() override {
    BattleMatchFixture::TearDown();
    AIClock::SetSource(nullptr);
  }

  // What a match starts with: the computer's weapons and their rounds, the
  // two creatures' columns, whether the creatures shoot from where they
  // stand (artillery) and, when given, a field of the test's own.
  struct Setup {
    std::vector<std::pair<uint32_t, uint8_t>> m_Weapons = {{kBazooka, 9}, {kGrenade, 9}};
    int32_t m_iComputerColumn = kComputerColumn;
    int32_t m_iEnemyColumn = kEnemyColumn;
    bool m_bArtillery = true;
    std::string m_Field;
    // A second creature of the computer's team, at this column (0: none).
    int32_t m_iFriendColumn = 0;
    // A second creature of the enemy team, at this column (0: none).
    int32_t m_iSecondEnemyColumn = 0;
    // The crate manager in the tree.
    bool m_bCrates = false;
  };

  void StartMatch() { StartMatch(Setup{}); }
  void StartMatch(const Setup& setup) {
    if (!setup.m_Field.empty()) {
      std::string error;
      ASSERT_TRUE(m_Field.Parse(setup.m_Field, &error)) << error;
    }
    BeginGameData();
    m_pScheme->SetTurnTime(kTurnTime);
    // No oil drums fall on the field.
    m_pScheme->SetDisableOilDrums(1);
    // Artillery: the creatures shoot from where they stand.
    m_pScheme->SetArtilleryMode(setup.m_bArtillery ? 1 : 0);
    for (uint8_t side : {1, 2}) {
      TeamData* pTeam = AddTeam(side);
      const bool bSecond = side == 1 ? setup.m_iFriendColumn != 0 : setup.m_iSecondEnemyColumn != 0;
      pTeam->SetNumPlobs(bSecond ? 2 : 1);
      // The left team is the computer's, of the first character.
      if (side == 1) pTeam->SetControl(1);
    }
    AppendSlots();
    m_pData->CompleteFrontendToGameData();
    TaskObject* pRoot = StartTreeSeeded(kSeed);
    Logged([&] {
      Add<ActivityMan>(pRoot);
      Add<CollisionMan>(pRoot);
      LandscapeMan* pLand = Add<LandscapeMan>(pRoot);
      DrawField(pLand->GetLandscape());
      m_pPlayers = Add<PlayerMan>(pRoot);
      m_pTeamLogic = Add<TeamLogic>(pRoot);
      m_pPlobs = Add<PlobMan>(pRoot);
      m_pWeapons = Add<WeaponMan>(pRoot);
      Add<ExplosionMan>(pRoot);
      m_pCrates = setup.m_bCrates ? Add<CrateMan>(pRoot) : nullptr;
      m_pAI = Add<AIMan>(pRoot);
      m_pStarter = Add<TurnStarter>(pRoot);
      m_pComputer = Creature(setup.m_iComputerColumn, 0, 0);
      m_pFriend = setup.m_iFriendColumn != 0 ? Creature(setup.m_iFriendColumn, 0, 1) : nullptr;
      m_pEnemy = Creature(setup.m_iEnemyColumn, 1, 0);
      m_pSecondEnemy = setup.m_iSecondEnemyColumn != 0 ? Creature(setup.m_iSecondEnemyColumn, 1, 1) : nullptr;
    });
    ASSERT_TRUE(m_pComputer && m_pEnemy);
    // The teams: enemies, the left one the computer's with bazookas and
    // grenades only.
    m_pTeamLogic->m_uNumTeams = 2;
    for (uint32_t t = 0; t < 2; ++t) {
      TeamLogic::Team& team = m_pTeamLogic->m_Teams[t];
      team.m_uAlliedGroup = t;
      team.m_uNumPlobs = 1;
      team.m_PlobIds[0] = m_pPlobs->GetPlobIndex(t == 0 ? m_pComputer : m_pEnemy);
      if (t == 0 && m_pFriend) team.m_PlobIds[team.m_uNumPlobs++] = m_pPlobs->GetPlobIndex(m_pFriend);
      if (t == 1 && m_pSecondEnemy) team.m_PlobIds[team.m_uNumPlobs++] = m_pPlobs->GetPlobIndex(m_pSecondEnemy);
      team.m_uStrength = team.m_uInitialStrength = 100;
      team.m_uEnemyStrength = 100;
    }
    m_pTeamLogic->m_Teams[0].m_bComputer = 1;
    for (const std::pair<uint32_t, uint8_t>& w : setup.m_Weapons) m_pTeamLogic->m_Teams[0].m_Ammo[w.first] = w.second;
    // The first input player is fed by the computer.
    Player* pPlayer = m_pPlayers->GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->m_nId = 0;
    pPlayer->SetInputType(VPadStatus::kSource_Computer);
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pComputer));
    m_pWeapons->SetCurrentClub(0, false);
  }
  void EndMatch() override {
    BattleMatchFixture::EndMatch();
    m_pComputer = m_pEnemy = m_pFriend = m_pSecondEnemy = nullptr;
    m_pCrates = nullptr;
    m_pPlobs = nullptr;
    m_pWeapons = nullptr;
    m_pPlayers = nullptr;
    m_pTeamLogic = nullptr;
    m_pAI = nullptr;
    m_pStarter = nullptr;
  }
  // The team's creature (the creature manager makes the slots' creatures
  // in slot order), standing on the field's surface at the column, facing
  // the other side.
  Plob* Creature(int32_t column, uint32_t team, uint32_t member) {
    Plob* p = nullptr;
    for (uint32_t i = 0, seen = 0; i < m_pPlobs->GetNumPlobs() && !p; ++i) {
      Plob* q = m_pPlobs->GetPlob(i);
      if (q && q->m_uTeam == team && seen++ == member) p = q;
    }
    if (!p) return nullptr;
    StandOnField(p, team, column);
    p->SetFacing(team == 0 ? 1 : 0, true);
    return p;
  }
  // One logic step: the computer's manager forwards its pad in the tree's
  // update, and the current creature takes its input player's pad as the
  // turn logic hands it on.
  void Step() {
    Logged([&] {
      m_pTaskMan->LogicUpdate(0);
      m_pPlobs->ProcessInput(m_pTaskMan->m_uGameClock, 0, 0);
    });
  }
  std::vector<uint8_t> TakeSnapshot() {
    DataSnapshot s;
    s.Snapshot(DataSnapshot::kFlagKind1, 0);
    Step();
    return std::vector<uint8_t>(s.GetSnapData(), s.GetSnapData() + s.GetSnapSize());
  }
  bool RestoreSnapshot(const std::vector<uint8_t>& bytes) {
    m_pRestore = std::make_unique<DataSnapshot>();
    if (!m_pRestore->SetSnapSize((uint32_t)bytes.size()) ||
        !m_pRestore->SetSnapData(0, (uint32_t)bytes.size(), bytes.data()))
      return false;
    m_pRestore->Restore(DataSnapshot::kFlagKind1, 0);
    Step();
    return m_pRestore->IsProcessed();
  }
  // Steps until the computer's creature stands with the best shot's
  // weapon drawn, turned and aimed as the shot asks, and holds the fire
  // button (or the step limit); what the plan came to.
  Turn PlayTurn() {
    Turn turn;
    for (uint32_t i = 0; i < kMaxSteps && turn.m_uReadyAt == 0; ++i) {
      Step();
      const Shot& best = ShotMan::GetInstance()->GetBestShot();
      const Weapon* pHeld = m_pWeapons->GetWeapon();
      if (best.m_iWeapon < 0 || !pHeld || pHeld->GetWeaponId() != best.m_iWeapon) continue;
      if (!(m_pComputer->m_Pad.m_uHeld & Plob::kPadFire) || m_pComputer->m_eFacing != best.m_uFacing) continue;
      if (m_pComputer->m_fAimAngle != best.m_fAim) continue;
      turn.m_uReadyAt = m_pTaskMan->m_uGameClock;
      turn.m_iWeapon = best.m_iWeapon;
      turn.m_uFacing = best.m_uFacing;
      turn.m_fAim = best.m_fAim;
      turn.m_fPower = best.m_fPower;
      turn.m_fScore = best.m_fScore;
      // The simulated blast of the planned shot: what it did to the enemy.
      turn.m_fEnemyDamage = best.m_ShotScore[ShotScore::kPlobDamage] + best.m_ShotScore[ShotScore::kPlobDied];
    }
    return turn;
  }
  static bool Moving(const XVector3& v) { return v.x != 0.0f || v.y != 0.0f; }

  // Steps until the computer has thought its turn through: it starts on
  // the best shot's weapon, or its plan ran out (or the step limit). The
  // best shot then (weapon -1 when none was kept).
  Shot Think() {
    AIProcessor& proc = m_pAI->GetProcessor();
    for (uint32_t i = 0; i < kMaxSteps; ++i) {
      Step();
      if (proc.m_iCurrentCommand == (int32_t)SHOT_SELECT_WEAPON || proc.m_Stack.empty()) break;
    }
    return ShotMan::GetInstance()->GetBestShot();
  }
  static float EnemyHarm(const Shot& shot) {
    return shot.m_ShotScore[ShotScore::kPlobDamage] + shot.m_ShotScore[ShotScore::kPlobDied];
  }
  // Steps until the enemy is thrown (its velocity not zero) or the limit;
  // whether it was.
  bool EnemyThrown() {
    for (uint32_t i = 0; i < kMaxSteps; ++i) {
      Step();
      if (Moving(m_pEnemy->GetVelocity())) return true;
    }
    return false;
  }

  // What the shot did once the computer let go of fire: the round's
  // velocity in the first step it flew, the charged power it left with,
  // and the enemy's velocity in the step the blast threw it (the enemy
  // stands still until then; none by the step limit).
  struct Fired {
    uint32_t m_uLaunchedAt = 0;
    float m_fCharged = 0.0f;
    XVector3 m_vLaunch = {0.0f, 0.0f, 0.0f};
    uint32_t m_uBlastedAt = 0;
    XVector3 m_vBlast = {0.0f, 0.0f, 0.0f};
    bool operator==(const Fired& o) const {
      return m_uLaunchedAt == o.m_uLaunchedAt && m_fCharged == o.m_fCharged && m_vLaunch.x == o.m_vLaunch.x &&
             m_vLaunch.y == o.m_vLaunch.y && m_uBlastedAt == o.m_uBlastedAt && m_vBlast.x == o.m_vBlast.x &&
             m_vBlast.y == o.m_vBlast.y;
    }
  };
  Fired PlayShot(int32_t weapon) {
    Fired fired;
    for (uint32_t i = 0; i < kMaxSteps && fired.m_uBlastedAt == 0; ++i) {
      Step();
      Round* pRound = m_pWeapons->GetRoundOfWeapon(weapon, 0);
      if (fired.m_uLaunchedAt == 0 && pRound && pRound->IsInFlight()) {
        fired.m_uLaunchedAt = m_pTaskMan->m_uGameClock;
        fired.m_vLaunch = pRound->GetVelocity();
        if (const Weapon* pHeld = m_pWeapons->GetWeapon()) fired.m_fCharged = pHeld->GetChargedPower();
      }
      if (fired.m_uLaunchedAt != 0 && Moving(m_pEnemy->GetVelocity())) {
        fired.m_uBlastedAt = m_pTaskMan->m_uGameClock;
        fired.m_vBlast = m_pEnemy->GetVelocity();
      }
    }
    return fired;
  }

  PlobMan* m_pPlobs = nullptr;
  WeaponMan* m_pWeapons = nullptr;
  PlayerMan* m_pPlayers = nullptr;
  TeamLogic* m_pTeamLogic = nullptr;
  AIMan* m_pAI = nullptr;
  TurnStarter* m_pStarter = nullptr;
  Plob* m_pComputer = nullptr;
  Plob* m_pEnemy = nullptr;
  Plob* m_pFriend = nullptr;
  Plob* m_pSecondEnemy = nullptr;
  CrateMan* m_pCrates = nullptr;
  std::unique_ptr<DataSnapshot> m_pRestore;
  // The weapons' questions go to the game's own services, as the program
  // composes them.
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<ICurrentPlob> m_UseCurrentPlob{g_CurrentPlob, &CurrentPlobService::Instance()};
  ScopedGameInterface<IGameLogic> m_UseGameLogic{g_InGame, &GameLogicService::Instance()};
  ScopedGameInterface<IExplosions> m_UseExplosions{g_Explosions, &ExplosionsService::Instance()};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &HazardsService::Instance()};
  ScopedGameInterface<IBattleObjects> m_UseObjects{g_BattleObjects, &BattleObjectsService::Instance()};
  ScopedGameInterface<IShotPlanner> m_UsePlanner{g_ShotPlanner, &ShotPlannerService::Instance()};
  ScopedGameInterface<ITutorials> m_UseTutorials{g_Tutorials, &TutorialsService::Instance()};
  ScopedGameInterface<IBackdrop> m_UseBackdrop{g_Backdrop, &BackdropService::Instance()};
  // The creatures ask the teams and the turn logic through the turns
  // area's service, as in the game (a computer team's creature is one).
  ScopedGameInterface<ITurns> m_UseTeams{g_Turns, &TurnsService::Instance()};
};

TEST_F(ComputerBattleTest, TheComputerFiresABazookaOrGrenadeWhoseBlastThrowsTheEnemyAndTheSameStartGivesTheSameShot) {
  StartMatch();
  Logged([&] { m_pAI->StartTurn(); });
  const Turn first = PlayTurn();
  ASSERT_GT(first.m_uReadyAt, 0u) << "the creature never stood ready to fire";
  EXPECT_TRUE(first.m_iWeapon == (int32_t)kBazooka || first.m_iWeapon == (int32_t)kGrenade) << first.m_iWeapon;
  // Its simulated blast hurt the enemy, and it faces the enemy's side.
  EXPECT_GT(first.m_fScore, 0.0f);
  EXPECT_GT(first.m_fEnemyDamage, 0.0f);
  EXPECT_EQ(first.m_uFacing, 1u);
  // A shot's thinking stayed within the turn.
  EXPECT_LT(first.m_uReadyAt, (uint32_t)kTurnTime * 1000u);

  // Let go, the weapon fires with the planned power and the round's blast
  // throws the enemy.
  const Fired shot = PlayShot(first.m_iWeapon);
  ASSERT_GT(shot.m_uLaunchedAt, 0u) << "the computer never fired";
  EXPECT_EQ(shot.m_fCharged, first.m_fPower);
  EXPECT_GT(shot.m_vLaunch.x, 0.0f) << "the round flew away from the enemy";
  ASSERT_GT(shot.m_uBlastedAt, 0u) << "the round never blasted the enemy";
  // Thrown away from the blast, which went off on the computer's side.
  EXPECT_GT(shot.m_vBlast.x, 0.0f);

  StartMatch();
  Logged([&] { m_pAI->StartTurn(); });
  const Turn second = PlayTurn();
  EXPECT_TRUE(second == first);
  EXPECT_TRUE(PlayShot(second.m_iWeapon) == shot);
}

TEST_F(ComputerBattleTest, AMatchRestoredWithTheComputersThinkingPendingGoesOnToTheSamePlan) {
  StartMatch();
  // The turn starts in the step the snapshot is taken in: the snapshot
  // holds the computer's stack of thinking commands and its random stream.
  m_pStarter->m_bStart = true;
  const std::vector<uint8_t> thinking = TakeSnapshot();
  const Turn wentOn = PlayTurn();
  ASSERT_GT(wentOn.m_uReadyAt, 0u);

  ASSERT_TRUE(RestoreSnapshot(thinking));
  const Turn restored = PlayTurn();
  EXPECT_TRUE(restored == wentOn);
}

TEST_F(ComputerBattleTest, AMatchSnapshottedMidThoughtAndRestoredInAFreshGameChoosesBitForBitTheSameShot) {
  // Snapshots taken while a candidate's simulated flight is part-way: early
  // in the first candidate, and deep into a later one. Each is restored in
  // a fresh game, which must go on to exactly the shot, aim, power, score
  // and moment of the uninterrupted turn.
  struct Case {
    const char* what;
    uint32_t testsRun;
    uint32_t flightSteps;
  };
  for (const Case& c :
       {Case{"first candidate, early in its flight", 0, 3}, Case{"a later candidate, deep in its flight", 4, 40}}) {
    SCOPED_TRACE(c.what);
    StartMatch();
    Logged([&] { m_pAI->StartTurn(); });
    ShotMan* pShots = ShotMan::GetInstance();
    bool bFound = false;
    for (uint32_t i = 0; i < kMaxSteps && !bFound; ++i) {
      Step();
      bFound = pShots->GetSimulationPhase() == 0 && pShots->GetTestsRun() >= c.testsRun &&
               pShots->GetFlightSteps() >= c.flightSteps;
    }
    ASSERT_TRUE(bFound) << "no candidate was in flight";
    const std::vector<uint8_t> midThought = TakeSnapshot();
    const Turn wentOn = PlayTurn();
    ASSERT_GT(wentOn.m_uReadyAt, 0u);
    EXPECT_GT(wentOn.m_fEnemyDamage, 0.0f);

    // A fresh game: its computer thinks nothing until the restore.
    StartMatch();
    ASSERT_TRUE(RestoreSnapshot(midThought));
    const Turn restored = PlayTurn();
    EXPECT_EQ(restored.m_uReadyAt, wentOn.m_uReadyAt);
    EXPECT_EQ(restored.m_iWeapon, wentOn.m_iWeapon);
    EXPECT_EQ(restored.m_fAim, wentOn.m_fAim);
    EXPECT_EQ(restored.m_fPower, wentOn.m_fPower);
    EXPECT_EQ(restored.m_fScore, wentOn.m_fScore);
    EXPECT_TRUE(restored == wentOn);
  }
}

TEST_F(ComputerBattleTest, AMatchSnapshottedMidWayThroughAWalkingTestGoesOnToTheSameGraphAndShot) {
  // Not artillery: the turn begins with a search of standing positions,
  // whose input tests walk, jump and flip the phantom over several steps.
  // A snapshot taken part-way through such a test, restored in a fresh
  // game, must give the same graph and then the same shot.
  Setup setup;
  setup.m_bArtillery = false;
  StartMatch(setup);
  Logged([&] { m_pAI->StartTurn(); });
  NodeMan* pNodes = NodeMan::GetInstance();
  bool bFound = false;
  for (uint32_t i = 0; i < kMaxSteps && !bFound; ++i) {
    Step();
    bFound = pNodes->GetCurrentTest() >= 0 && pNodes->GetNumNodes() >= 2 && pNodes->GetTestSteps() >= 3;
  }
  ASSERT_TRUE(bFound) << "no input test was part-way";
  const std::vector<uint8_t> midTest = TakeSnapshot();
  // The graph once the search is over, and the turn.
  auto searched = [&] {
    std::vector<float> graph;
    for (uint32_t i = 0; i < kMaxSteps && pNodes->GetCurrentTest() >= 0; ++i) Step();
    for (uint32_t n = 0; n < pNodes->GetNumNodes(); ++n) {
      float x = 0.0f, y = 0.0f;
      pNodes->GetNodePosition(n, x, y);
      graph.insert(graph.end(), {x, y, (float)pNodes->GetParent(n), (float)pNodes->GetMove(n)});
    }
    return graph;
  };
  const std::vector<float> graph = searched();
  ASSERT_GE(graph.size(), 8u);
  const Turn wentOn = PlayTurn();
  ASSERT_GT(wentOn.m_uReadyAt, 0u);

  StartMatch(setup);
  ASSERT_TRUE(RestoreSnapshot(midTest));
  EXPECT_EQ(searched(), graph);
  const Turn restored = PlayTurn();
  EXPECT_EQ(restored.m_uReadyAt, wentOn.m_uReadyAt);
  EXPECT_TRUE(restored == wentOn);
}

}  // namespace

namespace {

// A flat field at row 200.
const char kFlatField[] =
    "Width = 512\nHeight = 256\nHoleFile = None.txt\nGround = 0 200\nGround = 511 200\n"
    "Band = 6 70 140 50\nBand = 1 90 80 70\n";

}  // namespace

TEST_F(ComputerBattleTest, WithTheEnemyNextToItTheComputerTakesACloseCombatWeaponOrTheShotgunAndThrowsIt) {
  Setup setup;
  setup.m_Weapons = {{7, 9}, {9, 9}, {11, 9}, {31, 9}};
  // About eight units apart on the field's level stretch.
  setup.m_iEnemyColumn = kComputerColumn + 33;
  StartMatch(setup);
  Logged([&] { m_pAI->StartTurn(); });
  const Shot best = Think();
  ASSERT_GE(best.m_iWeapon, 0) << "no shot was kept";
  EXPECT_TRUE(best.m_iWeapon == 7 || best.m_iWeapon == 9 || best.m_iWeapon == 11 || best.m_iWeapon == 31)
      << best.m_iWeapon;
  EXPECT_GT(best.m_fScore, 0.0f);
  EXPECT_TRUE(EnemyThrown()) << "weapon " << best.m_iWeapon << " never threw the enemy";
  const Weapon* pHeld = m_pWeapons->GetWeapon();
  ASSERT_NE(pHeld, nullptr);
  EXPECT_EQ(pHeld->GetWeaponId(), best.m_iWeapon);
}

TEST_F(ComputerBattleTest, TheSheepAndTheBuffaloEachFindAHittingCandidateAlongFlatGround) {
  for (uint32_t weapon : {16u, 34u}) {
    SCOPED_TRACE(weapon);
    Setup setup;
    setup.m_Field = kFlatField;
    setup.m_Weapons = {{weapon, 9}};
    setup.m_iComputerColumn = 100;
    setup.m_iEnemyColumn = 180;
    StartMatch(setup);
    Logged([&] { m_pAI->StartTurn(); });
    const Shot best = Think();
    EXPECT_EQ(best.m_iWeapon, (int32_t)weapon);
    EXPECT_GT(EnemyHarm(best), 0.0f);
    EXPECT_EQ(best.m_uFacing, 1u);
  }
}

TEST_F(ComputerBattleTest, NoStandingPositionIsAddedNextToAPlacedMineAndOnesNextToAMagnetAreMarked) {
  // The search's nodes beside the creature's place, with nothing there, a
  // mine lying there, or an electromagnet placed there.
  enum Placed { kNothing, kMine, kMagnet };
  struct Case {
    const char* name;
    Placed placed;
  };
  const float offset = 15.0f;
  for (const Case& c : {Case{"nothing", kNothing}, Case{"mine", kMine}, Case{"magnet", kMagnet}}) {
    SCOPED_TRACE(c.name);
    Setup setup;
    setup.m_Field = kFlatField;
    setup.m_bArtillery = false;
    setup.m_iComputerColumn = 200;
    setup.m_iEnemyColumn = 420;
    StartMatch(setup);
    const XVector3 at = m_pComputer->GetPosition();
    XVector3 place = {at.x + offset, at.y + 1.0f, 0.0f};
    Logged([&] {
      if (c.placed == kMine) {
        Round* pMine = m_pWeapons->GetMineRound(0);
        ASSERT_NE(pMine, nullptr);
        XVector3 start = place;
        pMine->ResetRound(m_pTaskMan->m_uGameClock, start, false, false);
        static_cast<MineRound*>(pMine)->SetPlaced();
      } else if (c.placed == kMagnet) {
        m_pWeapons->PlaceElectromagnet(place, true, 26);
      }
    });
    Logged([&] { m_pAI->StartTurn(); });
    Think();
    const NodeMan* pNodes = NodeMan::GetInstance();
    ASSERT_GT(pNodes->GetNumNodes(), 1u);
    uint32_t near = 0, marked = 0;
    for (uint32_t i = 1; i < pNodes->GetNumNodes(); ++i) {
      const NodeMan::Node* pNode = pNodes->GetNode(i);
      if (pNode->m_uFlags & NodeMan::kFlagMagnet) ++marked;
      if (std::fabs(pNode->m_fX - place.x) < 12.0f) ++near;
    }
    EXPECT_EQ(near == 0, c.placed == kMine) << near << " nodes near the place";
    EXPECT_EQ(marked > 0, c.placed == kMagnet) << marked << " nodes marked";
  }
}

TEST_F(ComputerBattleTest, TheDonkeysCandidatesHitWhatStandsWithinItsCrater) {
  // The enemy in the crater around its own place; a creature of the
  // computer's side far off is never among the hits.
  Setup setup;
  setup.m_Field = kFlatField;
  setup.m_Weapons = {{18, 9}};
  setup.m_iComputerColumn = 100;
  setup.m_iEnemyColumn = 400;
  StartMatch(setup);
  Logged([&] { m_pAI->StartTurn(); });
  const Shot best = Think();
  ASSERT_EQ(best.m_iWeapon, 18);
  EXPECT_GT(EnemyHarm(best), 0.0f);
  EXPECT_EQ(best.m_fTargetX, m_pEnemy->GetPosition().x);
  const SimulationData& sim = ShotMan::GetInstance()->GetSimulationData();
  bool bEnemy = false;
  for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies; ++i) {
    EXPECT_NE(sim.m_pExplosionBodies[i], m_pComputer);
    if (sim.m_pExplosionBodies[i] == m_pEnemy) bEnemy = true;
  }
  EXPECT_TRUE(bEnemy);
}

TEST_F(ComputerBattleTest, TheWeaponsSeeThePlannerSimulatingOnlyWhileACandidateFlies) {
  StartMatch();
  IShotPlanner& weapons = g_ShotPlanner.Get();
  Logged([&] { m_pAI->StartTurn(); });
  // Steps end in the middle of a candidate's flight now and then: the
  // planner's flag says so exactly then.
  uint32_t simulating = 0, idle = 0;
  AIProcessor& proc = m_pAI->GetProcessor();
  for (uint32_t i = 0; i < kMaxSteps && proc.m_iCurrentCommand != (int32_t)SHOT_SELECT_WEAPON; ++i) {
    Step();
    // The weapon manager holds a simulated round only for the planner.
    const bool bFlying = m_pWeapons->GetSimulatedRound() != nullptr;
    if (weapons.IsShotPlannerSimulating())
      ++simulating;
    else
      ++idle;
    if (!weapons.IsShotPlannerSimulating()) {
      EXPECT_FALSE(bFlying);
    }
  }
  EXPECT_GT(simulating, 0u);
  EXPECT_GT(idle, 0u);
  // Thought through, nothing is simulated; no shot is a lucky one.
  EXPECT_FALSE(weapons.IsShotPlannerSimulating());
  EXPECT_FALSE(weapons.IsLuckyShot());
}

TEST_F(ComputerBattleTest, TheLightningStrikeCandidateIsAFallenFriendsGravestoneTheBoltReaches) {
  LoadMesh("G5", {{"GraveBob", 1.0f}});
  struct Case {
    const char* name;
    bool bGrave;
  };
  for (const Case& c : {Case{"grave", true}, Case{"no grave", false}}) {
    SCOPED_TRACE(c.name);
    Setup setup;
    setup.m_Field = kFlatField;
    setup.m_Weapons = {{46, 1}};
    setup.m_iComputerColumn = 100;
    setup.m_iFriendColumn = 250;
    setup.m_iEnemyColumn = 420;
    StartMatch(setup);
    ASSERT_NE(m_pFriend, nullptr);
    // The friend has fallen: its gravestone stands where it fell.
    const XVector3 fell = m_pFriend->GetPosition();
    Gravestone* pGrave = Gravestone::FindChildOf(m_pFriend);
    ASSERT_NE(pGrave, nullptr);
    Logged([&] {
      m_pFriend->m_iHitPoints = 0;
      m_pFriend->SetActive(false);
      if (c.bGrave)
        CourseObjectsService::Instance().RaiseGravestone((uint32_t)m_pPlobs->GetPlobIndex(m_pFriend), 0,
                                                         XVector3{fell.x, fell.y + 1.0f, 0.0f});
    });
    Logged([&] { m_pAI->StartTurn(); });
    const Shot best = Think();
    if (!c.bGrave) {
      EXPECT_NE(best.m_iWeapon, 46);
      continue;
    }
    ASSERT_EQ(best.m_iWeapon, 46);
    EXPECT_EQ(best.m_fTargetX, pGrave->GetPosition().x);
    // One of the team's three-creature measure has fallen.
    EXPECT_GT(best.m_ShotScore[ShotScore::kLightningStrike], 0.0f);
  }
}

TEST_F(ComputerBattleTest, TheShotgunsSecondShotFollowsTheWaitWithoutChoosingTheWeaponAgain) {
  Setup setup;
  setup.m_Weapons = {{7, 9}};
  setup.m_iEnemyColumn = kComputerColumn + 60;
  StartMatch(setup);
  Logged([&] { m_pAI->StartTurn(); });
  const Shot best = Think();
  ASSERT_EQ(best.m_iWeapon, 7);
  // The commands the processor runs from here, each once per run of it.
  std::vector<int32_t> commands;
  AIProcessor& proc = m_pAI->GetProcessor();
  int32_t lowest = 2;
  for (uint32_t i = 0; i < kMaxSteps; ++i) {
    Step();
    if (commands.empty() || commands.back() != proc.m_iCurrentCommand) commands.push_back(proc.m_iCurrentCommand);
    if (const Weapon* pHeld = m_pWeapons->GetWeapon(); pHeld && pHeld->GetWeaponId() == 7)
      lowest = std::min(lowest, pHeld->GetBurstsLeft());
    if (proc.m_Stack.empty()) break;
  }
  // Both barrels went off.
  EXPECT_EQ(lowest, 0);
  auto find = [&](int32_t id, size_t from) {
    for (size_t i = from; i < commands.size(); ++i)
      if (commands[i] == id) return i;
    return commands.size();
  };
  // A press of fire, the wait for the blast to settle, the second shot and
  // another press; the weapon is never chosen again.
  const size_t firstPress = find((int32_t)PAD_PRESS_CROSS, 0);
  const size_t wait = find((int32_t)WAIT_SAFE, firstPress);
  const size_t second = find((int32_t)SHOT_TAKE_2ND_SHOT, wait);
  const size_t secondPress = find((int32_t)PAD_PRESS_CROSS, second);
  EXPECT_LT(firstPress, wait);
  EXPECT_LT(wait, second);
  EXPECT_LT(second, secondPress);
  ASSERT_LT(secondPress, commands.size());
  EXPECT_EQ(find((int32_t)SHOT_SELECT_WEAPON, 0), commands.size());
}

TEST_F(ComputerBattleTest, UnderACaveRoofTheComputersSuperSheepWalksOnAndTakesOffOnlyUnderOpenSky) {
  // The computer's super sheep set down beside it and stepped with the
  // match: in open sky it takes off at once; under a roof reaching some
  // way either side it walks on and takes off only once it has left the
  // roof.
  struct Case {
    const char* name;
    const char* blocks;
    bool bRoof;
  };
  // The computer player's planners, the HUD and the lessons answer the
  // creatures as in the game; the teams tell the sheep whose creature the
  // computer plays.
  ScopedGameInterface<IComputerPlayer> usePlanners{g_ComputerPlayer, &ComputerPlayerService::Instance()};
  ScopedGameInterface<IHud> useHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<ITutorials> useTutorials{g_Tutorials, &TutorialsService::Instance()};
  for (const Case& c : {Case{"open sky", "", false}, Case{"roof", "Block = 40 100 180 117 90 80 70\n", true}}) {
    SCOPED_TRACE(c.name);
    Setup setup;
    setup.m_Field = std::string(kFlatField) + c.blocks;
    setup.m_Weapons = {{32, 9}};
    setup.m_iComputerColumn = 100;
    setup.m_iEnemyColumn = 420;
    StartMatch(setup);
    ASSERT_TRUE(m_pComputer->IsAI());
    SheepRound* pSheep = nullptr;
    XVector3 start = m_pComputer->GetPosition();
    Logged([&] {
      Round* pRound = m_pWeapons->GetSingleRound(16);
      ASSERT_NE(pRound, nullptr);
      ASSERT_TRUE(pRound->GetClass()->IsA(&SheepRound::c_class));
      pSheep = static_cast<SheepRound*>(pRound);
      g_BattleObjects->SetRoundSuperFlag(pRound, true);
      // Set down ahead of the computer's creature, as the weapon drops it.
      start.x += 3.0f;
      start.y += 2.5f;
      pRound->ResetRound(m_pTaskMan->m_uGameClock, start, true, false);
    });
    ASSERT_NE(pSheep, nullptr);
    ASSERT_TRUE(pSheep->IsSuper());
    const BaseLandscape& land = LandscapeMan::c_pTheInstance->GetLandscape();
    const float roofStart = land.PixelToWorldX(40), roofEnd = land.PixelToWorldX(180);
    float takeOffX = -1.0f;
    for (uint32_t i = 0; i < 400 && takeOffX < 0.0f && pSheep->IsInFlight(); ++i) {
      Step();
      if (pSheep->IsFlying() && pSheep->IsInFlight()) takeOffX = pSheep->GetPosition().x;
    }
    ASSERT_GE(takeOffX, 0.0f) << "the sheep never took off";
    if (c.bRoof)
      EXPECT_TRUE(takeOffX < roofStart || takeOffX > roofEnd) << "took off under the roof at " << takeOffX;
    else
      EXPECT_LT(std::fabs(takeOffX - start.x), 1.0f);
  }
}

TEST_F(ComputerBattleTest, TheComputerRopesToACrateOnALedgeOnlyASwingReachesAndTakesItAlikeInTwoRunsAndFromMidTrial) {
  // The rope, its planner, the creatures' neighbours and their crates as
  // the program has them; the rope at its full length (no scheme tweaks).
  ScopedGameInterface<INinjaRope> useRope{g_NinjaRope, &NinjaRopeService::Instance()};
  ScopedGameInterface<IRopePlanner> usePlanner{g_RopePlanner, &AIRopeManService::Instance()};
  ScopedGameInterface<IComputerPlayer> usePlanners{g_ComputerPlayer, &ComputerPlayerService::Instance()};
  ScopedGameInterface<IHud> useHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<ITutorials> useTutorials{g_Tutorials, &TutorialsService::Instance()};
  ScopedGameInterface<ICourseObjects> useCrates{g_CourseObjects, &CourseObjectsService::Instance()};
  const bool bSavedTweaks = g_bApplyRopeTweaks;
  g_bApplyRopeTweaks = false;
  // Flat ground under a cave roof; a ledge some 55 units up and 60 across,
  // which no walk or jump reaches; a health crate on it.
  Setup setup;
  setup.m_Field =
      "Width = 1024\nHeight = 512\nHoleFile = None.txt\nGround = 0 480\nGround = 1023 480\n"
      "Band = 6 70 140 50\nBand = 1 90 80 70\nBlock = 0 0 1024 16 90 80 70\nBlock = 280 251 340 262 90 80 70\n";
  setup.m_Weapons = {{38, 9}};
  setup.m_bArtillery = false;
  setup.m_bCrates = true;
  setup.m_iComputerColumn = 60;
  setup.m_iEnemyColumn = 900;
  struct Trip {
    bool bRoped = false;
    bool bCollected = false;
    uint32_t m_uOnLedgeAt = 0;
    XVector3 m_vAt = {0.0f, 0.0f, 0.0f};
  };
  // A run from the turn's start, or from a snapshot restored in the fresh
  // game; pTake, when given, receives a snapshot taken part-way through the
  // rope trial on the phantom.
  auto play = [&](const std::vector<uint8_t>* pRestore = nullptr, std::vector<uint8_t>* pTake = nullptr) {
    Trip trip;
    StartMatch(setup);
    EXPECT_NE(m_pCrates, nullptr);
    if (!m_pCrates) return trip;
    const BaseLandscape& land = LandscapeMan::c_pTheInstance->GetLandscape();
    const float left = land.PixelToWorldX(280), right = land.PixelToWorldX(340), top = land.PixelToWorldY(251);
    bool bAdded = false;
    Logged([&] { bAdded = m_pCrates->AddNewCrate(Crate::kKindHealth, 1, false, land.PixelToWorldX(310), top + 1.0f); });
    EXPECT_TRUE(bAdded);
    Crate* pCrate = nullptr;
    for (uint32_t slot = 0; slot < 32 && !pCrate; ++slot)
      if (Crate* p = m_pCrates->GetCrate(Crate::kKindHealth, slot); p && p->IsInUse()) pCrate = p;
    EXPECT_NE(pCrate, nullptr);
    if (!pCrate) return trip;
    if (pRestore)
      EXPECT_TRUE(RestoreSnapshot(*pRestore));
    else
      Logged([&] { m_pAI->StartTurn(); });
    AIProcessor& proc = m_pAI->GetProcessor();
    for (uint32_t i = 0; i < 2 * kMaxSteps && trip.m_uOnLedgeAt == 0; ++i) {
      Step();
      const Shot& test = ShotMan::GetInstance()->GetTestShot();
      if (pTake && pTake->empty() && test.m_iWeapon == 38 && test.m_uPlannerSteps >= 20 &&
          AIRopeMan::GetInstance().IsBusy() && proc.m_iCurrentCommand == (int32_t)THINK_TEST_WEAPON)
        *pTake = TakeSnapshot();
      // The trip is the rope move of a plan whose trial found the way.
      if (proc.m_iCurrentCommand == (int32_t)MOVE_ROPE) trip.bRoped = true;
      const XVector3& p = m_pComputer->GetPosition();
      if (m_pComputer->m_eState == Plob::Idle && p.x > left && p.x < right && p.y >= top - 0.5f) {
        trip.m_uOnLedgeAt = m_pTaskMan->m_uGameClock;
        trip.m_vAt = p;
      }
    }
    trip.bCollected = pCrate->IsGone() && !pCrate->IsInUse();
    return trip;
  };
  std::vector<uint8_t> midTrial;
  const Trip first = play(nullptr, &midTrial);
  const Trip second = play();
  // Restored in a fresh game from part-way through the trial, the same
  // trip: the trial is made again up to where it was and goes on.
  ASSERT_FALSE(midTrial.empty()) << "no rope trial was part-way";
  const Trip restored = play(&midTrial);
  g_bApplyRopeTweaks = bSavedTweaks;
  EXPECT_TRUE(restored.bCollected);
  EXPECT_EQ(restored.m_uOnLedgeAt, first.m_uOnLedgeAt);
  EXPECT_EQ(restored.m_vAt.x, first.m_vAt.x);
  EXPECT_EQ(restored.m_vAt.y, first.m_vAt.y);
  EXPECT_TRUE(first.bRoped) << "no rope trip was taken";
  ASSERT_GT(first.m_uOnLedgeAt, 0u) << "the creature never stood on the ledge";
  // It came down on the crate, which it took.
  EXPECT_TRUE(first.bCollected);
  EXPECT_TRUE(second.bCollected);
  EXPECT_EQ(second.m_uOnLedgeAt, first.m_uOnLedgeAt);
  EXPECT_EQ(second.m_vAt.x, first.m_vAt.x);
  EXPECT_EQ(second.m_vAt.y, first.m_vAt.y);
}

namespace {

// A flat field at row 200, twice as wide.
const char kWideFlatField[] =
    "Width = 1024\nHeight = 256\nHoleFile = None.txt\nGround = 0 200\nGround = 1023 200\n"
    "Band = 6 70 140 50\nBand = 1 90 80 70\n";

}  // namespace

TEST_F(ComputerBattleTest, ACreatureHurtByAnEnemyPrefersThatEnemyWhenTheShotsOtherwiseTie) {
  // The computer's creature midway between two enemies that stand alike on
  // a flat field, beyond the close-range bonuses, with air strikes only:
  // the strikes at either enemy score alike but for the revenge bonus.
  // Before its turn an explosion hurts it while one of the enemies acts.
  struct Case {
    const char* what;
    bool bFirstHurts;
  };
  for (const Case& c : {Case{"hurt by the first enemy", true}, Case{"hurt by the second enemy", false}}) {
    SCOPED_TRACE(c.what);
    Setup setup;
    setup.m_Field = kWideFlatField;
    setup.m_Weapons = {{19, 9}};
    setup.m_iComputerColumn = 512;
    setup.m_iEnemyColumn = 512 - 320;
    setup.m_iSecondEnemyColumn = 512 + 320;
    StartMatch(setup);
    ASSERT_NE(m_pSecondEnemy, nullptr);
    const XVector3 at = m_pComputer->GetPosition();
    ASSERT_GT(at.x - m_pEnemy->GetPosition().x, 60.0f);
    ASSERT_GT(m_pSecondEnemy->GetPosition().x - at.x, 60.0f);
    EXPECT_EQ(m_pComputer->m_iLastHurtBy, -1);

    Plob* pHurter = c.bFirstHurts ? m_pEnemy : m_pSecondEnemy;
    const int32_t hurter = m_pPlobs->GetPlobIndex(pHurter);
    // The hurting creature's action: a blast that damages and pushes
    // nothing, at the computer's creature.
    ExplosionData blast;
    blast.m_fOuterDamageRadius = 10.0f;
    blast.m_fInnerDamageRadius = 5.0f;
    blast.m_fMaxDamage = 20.0f;
    blast.m_fMinDamage = 10.0f;
    blast.m_fCentreX = at.x;
    blast.m_fCentreY = at.y;
    Logged([&] {
      m_pPlobs->SetCurrentPlob((uint32_t)hurter);
      ExplosionMan::c_pTheInstance->ApplyExplosion(&blast, nullptr);
      m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(m_pComputer));
    });
    ASSERT_EQ(m_pComputer->m_iLastHurtBy, hurter);
    // The blast hurt nobody else on the field's behalf.
    EXPECT_EQ(pHurter->m_iLastHurtBy, -1);

    Logged([&] { m_pAI->StartTurn(); });
    const Shot best = Think();
    ASSERT_EQ(best.m_iWeapon, 19);
    EXPECT_EQ(best.m_pTarget, pHurter);
    EXPECT_GT(best.m_ShotScore[ShotScore::kRevenge], 0.0f);
    EXPECT_EQ(best.m_fTargetX, pHurter->GetPosition().x);
  }
}

TEST_F(ComputerBattleTest, TheComputersCreatureWalksToAStandingPlaceItsWalkingTestFound) {
  // Not artillery: the creature may walk. The standing positions are
  // searched from its place; the processor then walks it to the first one
  // a walk to the right reached.
  Setup setup;
  setup.m_Field = kFlatField;
  setup.m_bArtillery = false;
  setup.m_iComputerColumn = 100;
  setup.m_iEnemyColumn = 400;
  StartMatch(setup);
  NodeMan* pNodes = NodeMan::GetInstance();
  const XVector3 start = m_pComputer->GetPosition();
  bool bOver = false;
  Logged([&] {
    bOver = pNodes->StartSearch(start.x, start.y, 200, false);
    for (uint32_t i = 0; i < kMaxSteps && !bOver; ++i) bOver = pNodes->UpdateSearch(true);
  });
  ASSERT_TRUE(bOver);
  uint32_t node = 0;
  for (uint32_t i = 1; i < pNodes->GetNumNodes() && node == 0; ++i)
    if (pNodes->GetParent(i) == 0 && pNodes->GetMove(i) == NodeMan::kWalkRight) node = i;
  ASSERT_NE(node, 0u) << "no walk to the right found a place";
  float x = 0.0f, y = 0.0f;
  pNodes->GetNodePosition(node, x, y);
  ASSERT_GT(x, start.x + 6.0f);
  // The search left the creature where it stood.
  EXPECT_EQ(m_pComputer->GetPosition().x, start.x);

  AIProcessor& proc = m_pAI->GetProcessor();
  Logged([&] { proc.Walk(node); });
  bool bWalked = false;
  for (uint32_t i = 0; i < kMaxSteps && !proc.m_Stack.empty(); ++i) {
    Step();
    bWalked = bWalked || m_pComputer->m_eState == Plob::Walking;
  }
  EXPECT_TRUE(bWalked);
  // It walked there and was set down on the place exactly; the plan was
  // not aborted as stuck.
  EXPECT_EQ(m_pComputer->GetPosition().x, x);
  EXPECT_EQ(m_pComputer->GetPosition().y, y);
}
