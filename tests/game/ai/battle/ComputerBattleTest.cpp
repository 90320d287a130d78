// A computer team's turn played headless on the battle tests' field: the
// match (the computer's creature on the left, its enemy across the field)
// is the battle headless test's task tree with the team logic, the input
// players and the computer player's manager added; each 16 ms logic step
// the computer's pad reaches the creature through its input player, as the
// turn logic hands input on in play. The computer thinks with bazooka and
// grenade rounds only, settles on a shot whose simulated blast hurts the
// enemy, draws that weapon, turns and aims as the shot asks and presses
// fire; the same start gives the same plan; and a match restored from a snapshot taken with
// the computer's thinking pending goes on to the same plan.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "ai/AIClock.h"
#include "ai/AIMan.h"
#include "ai/ShotMan.h"
#include "course/CourseWeaponNeighboursService.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/battle/BattleMatchTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TeamLogic.h"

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

  void StartMatch() {
    BeginGameData();
    m_pScheme->SetTurnTime(kTurnTime);
    // Artillery: the creatures shoot from where they stand.
    m_pScheme->SetArtilleryMode(1);
    for (uint8_t side : {1, 2}) {
      TeamData* pTeam = AddTeam(side);
      pTeam->SetNumPlobs(1);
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
      m_pAI = Add<AIMan>(pRoot);
      m_pStarter = Add<TurnStarter>(pRoot);
      m_pComputer = Creature(kComputerColumn, 0);
      m_pEnemy = Creature(kEnemyColumn, 1);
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
      team.m_uStrength = team.m_uInitialStrength = 100;
      team.m_uEnemyStrength = 100;
    }
    m_pTeamLogic->m_Teams[0].m_bComputer = 1;
    m_pTeamLogic->m_Teams[0].m_Ammo[kBazooka] = 9;
    m_pTeamLogic->m_Teams[0].m_Ammo[kGrenade] = 9;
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
    m_pComputer = m_pEnemy = nullptr;
    m_pPlobs = nullptr;
    m_pWeapons = nullptr;
    m_pPlayers = nullptr;
    m_pTeamLogic = nullptr;
    m_pAI = nullptr;
    m_pStarter = nullptr;
  }
  // The team's creature (the creature manager makes one per game slot),
  // standing on the field's surface at the column, facing the other.
  Plob* Creature(int32_t column, uint32_t team) {
    Plob* p = m_pPlobs->GetPlob(team);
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

  PlobMan* m_pPlobs = nullptr;
  WeaponMan* m_pWeapons = nullptr;
  PlayerMan* m_pPlayers = nullptr;
  TeamLogic* m_pTeamLogic = nullptr;
  AIMan* m_pAI = nullptr;
  TurnStarter* m_pStarter = nullptr;
  Plob* m_pComputer = nullptr;
  Plob* m_pEnemy = nullptr;
  std::unique_ptr<DataSnapshot> m_pRestore;
  ScopedGameInterface<IWeaponNeighbours> m_UseWeapons{g_WeaponNeighbours, &CourseWeaponNeighboursService::Instance()};
};

TEST_F(ComputerBattleTest, TheComputerPlansABazookaOrGrenadeThatHurtsTheEnemyAndTheSameStartGivesTheSamePlan) {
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

  StartMatch();
  Logged([&] { m_pAI->StartTurn(); });
  const Turn second = PlayTurn();
  EXPECT_TRUE(second == first);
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

}  // namespace
