// The creature leaving play on a fixture landscape of flat ground with water
// on demand: drowning (spared in a teleport's first steps, ended by its time
// or at y <= 0), death with its explosion and gravestone, surrender and a
// skipped go (never a turn end for the phantom), the death mark's
// commentary, exits and falls out of the world.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "backdrop/api/BackdropFallback.h"
#include "core/GameOptions.h"
#include "course/api/CourseObjectsFallback.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "online/api/NetworkFallback.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "turns/api/TurnsFallback.h"
#include "tutorials/api/TutorialsFallback.h"

using namespace vistest;

namespace deathtest {

class Water : public BackdropFallback {
 public:
  float m_fLevel = -1000.0f;
  bool GetWaterLevel(float& level) override {
    level = m_fLevel;
    return true;
  }
};

// What the creature tells the game above it.
class Game : public TurnsFallback, public BackdropFallback, public TutorialsFallback {
 public:
  // Both switches are off unless a test sets them, so by default the game is no tutorial and every
  // team is played by a person.
  bool m_bTutorial = false, m_bAI = false;
  std::vector<int32_t> m_Damage;
  std::vector<std::string> m_Events;
  bool IsBaseLessonRunning() override { return m_bTutorial; }
  bool IsAITeam(uint32_t) override { return m_bAI; }
  bool m_bTurnLogic = false;
  bool GetTurnLogicState(uint32_t& state) override {
    // The state is written even when the function returns false, so the return value alone says
    // whether a turn logic exists.
    state = 5;
    return m_bTurnLogic;
  }
  // The sign carries the second argument: damage reported with bOwn set is stored as a negative
  // number, so one list shows both the amount and the kind.
  void AddPlobDamage(int32_t amount, bool bOwn) override { m_Damage.push_back(bOwn ? -amount : amount); }
  void TriggerBackgroundEvent(uint32_t event) override { m_Events.push_back("background " + std::to_string(event)); }
  void SurrenderTeam(uint32_t team) override { m_Events.push_back("surrender " + std::to_string(team)); }
};

class Graves : public CourseObjectsFallback {
 public:
  std::vector<uint32_t> m_Raised;
  void RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3&) override {
    // Creature and stone type share one number: creature 2 with type 3 gives 203. Types must stay
    // below 100 for the two to be told apart.
    m_Raised.push_back(plob * 100 + graveType);
  }
};

class Commentary : public ScopedPlayListener {
 public:
  std::vector<std::string> m_Lines;
  void OnCommentary(const XString& text, bool, bool) override { m_Lines.push_back(text.c_str()); }
};

class PlobDeathTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override { SetUpWorld({{"Base", 1.0f}, {"Die", 1.0f}, {"Drown", 1.0f}, {"Sink", 1.0f}}, true); }
};

TEST_F(PlobDeathTest, TeleportsAndEndingsAreSparedByTheWater) {
  struct Case {
    uint32_t state, step;
    bool bDrowns;
  };
  // Both kinds of teleport are spared up to step 6 and drown from step 7 on. Dying and the
  // kamikaze are spared at step 0 already, while idle and falling creatures drown at that same
  // step, so it is the state that decides there.
  const Case cases[] = {
      {Plob::Teleporting, 1, false},      {Plob::Teleporting, 6, false},
      {Plob::Teleporting, 7, true},       {Plob::EmergencyTeleport, 6, false},
      {Plob::EmergencyTeleport, 7, true}, {Plob::Dying, 0, false},
      {Plob::DoingKamikaze, 0, false},    {Plob::Idle, 0, true},
      {Plob::Falling, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " step " + std::to_string(c.step));
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, c.state);
    // Set after Standing, which has put the creature into its state, so that the step count tested
    // is the one given here.
    p->m_uStateStep = c.step;
    p->m_iHitPoints = 60;
    p->DrownPlob();
    EXPECT_EQ(p->m_eState == Plob::Drowning, c.bDrowns);
    EXPECT_EQ(p->m_iHitPoints, c.bDrowns ? 0 : 60);
    // A spared creature must be left entirely as it was. A step count set back to 0 would start
    // its grace period again at every touch of the water.
    if (!c.bDrowns) {
      EXPECT_EQ(p->m_eState, c.state);
      EXPECT_EQ(p->m_uStateStep, c.step);
    }
  }
}

TEST_F(PlobDeathTest, DrowningEndsByItsTimeOrOnSinkingToZero) {
  Game game;
  ScopedGameInterface<ITurns> useGameTurns(g_Turns, &game);
  ScopedGameInterface<IBackdrop> useGameBackdrop(g_Backdrop, &game);
  ScopedGameInterface<ITutorials> useGameTutorials(g_Tutorials, &game);
  struct Case {
    const char* name;
    uint32_t time;
    float y;
    bool bEnds;
  };
  // The two endings are tried apart from each other: 3999 and 4000 at height 10 test the time, and
  // 100 at heights 0 and -2 tests the depth, with 0 itself already ending it.
  const Case cases[] = {
      {"early, above 0", 3999, 10.0f, false},
      {"time up", 4000, 10.0f, true},
      {"early, at 0", 100, 0.0f, true},
      {"early, below 0", 100, -2.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPlobs->RemoveDummyPlobs();
    game.m_Damage.clear();
    game.m_Events.clear();
    Plob* p = Standing(30.0f, Plob::Idle);
    p->SetPosition(30.0f, 10.0f, true);
    p->m_iHitPoints = 70;
    p->m_iPendingDamage = 20;
    p->m_uMarkedForDeath = 2;
    p->DrownPlob();
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Drowning);
    EXPECT_EQ(p->m_uTimer, 4000u);
    EXPECT_EQ(p->m_fAirResistance, 0.1f);
    EXPECT_EQ(p->m_iPendingDamage, 0);
    EXPECT_EQ(p->m_uMarkedForDeath, 0u);
    EXPECT_TRUE(p->m_uFlags & Plob::kFlagTurnOver);
    // The 20 points still pending are not counted as drowned away: 70 - 20 = 50 is reported, and
    // as a positive number, so not as the creature's own damage. The pending damage is then
    // dropped.
    EXPECT_EQ(game.m_Damage, std::vector<int32_t>{50});
    // Drowning again changes nothing.
    p->DrownPlob();
    EXPECT_EQ(game.m_Damage.size(), 1u);
    p->SetPosition(30.0f, c.y, true);
    // The clock is set both in the creature and in the argument, so that the two agree whichever
    // of them the timer is compared with.
    p->m_uTime = c.time;
    p->UpdateState(c.time);
    EXPECT_EQ(p->m_eState, c.bEnds ? (uint32_t)Plob::Idle : (uint32_t)Plob::Drowning);
    EXPECT_EQ(p->IsActive(), !c.bEnds);
    // The drowned mark becomes 2 and the background event is raised only when the creature leaves
    // play, not when it first goes under.
    EXPECT_EQ(p->m_uDrowned, c.bEnds ? 2u : 0u);
    EXPECT_EQ(game.m_Events, c.bEnds ? std::vector<std::string>{"background 1"} : std::vector<std::string>{});
  }
}

TEST_F(PlobDeathTest, APhantomNeverEndsTheTurn) {
  Game game;
  ScopedGameInterface<ITurns> useGameTurns(g_Turns, &game);
  ScopedGameInterface<IBackdrop> useGameBackdrop(g_Backdrop, &game);
  ScopedGameInterface<ITutorials> useGameTutorials(g_Tutorials, &game);
  enum Way { Drown, Surrender, SkipGo, Die };
  for (bool bPhantom : {false, true})
    for (Way way : {Drown, Surrender, SkipGo, Die}) {
      SCOPED_TRACE(std::to_string(way) + (bPhantom ? " phantom" : ""));
      m_pPlobs->RemoveDummyPlobs();
      Plob* p = Standing(30.0f, Plob::Idle);
      if (bPhantom) p->m_uFlags |= Plob::kFlagPhantom;
      switch (way) {
        case Drown:
          p->DrownPlob();
          break;
        case Surrender:
        case SkipGo:
          p->ChangePlobState(way == Surrender ? Plob::Surrendering : Plob::SkippingGo);
          p->UpdateState(0);
          // Surrendering and skipping a go both wait: the first update leaves the turn running,
          // and only the one that finds fire held returns the creature to idle and, for a real
          // creature, ends the turn.
          EXPECT_FALSE(p->m_uFlags & Plob::kFlagTurnOver);
          p->m_uFlags |= Plob::kFlagFireHeld;
          p->UpdateState(16);
          EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
          break;
        case Die:
          p->StartPlobDeathSequence();
          // At 2000 the death has run its full length. It raises no turn end even for a real
          // creature, which is why the check below leaves this way out.
          p->m_uTime = 2000;
          p->UpdateState(2000);
          break;
      }
      EXPECT_EQ((p->m_uFlags & Plob::kFlagTurnOver) != 0, !bPhantom && way != Die);
    }
}

// Counts the water kills reported for the platform's achievements.
class WaterKills : public NetworkFallback {
 public:
  uint32_t m_uKills = 0;
  void ReportWaterKill() override { ++m_uKills; }
};

TEST_F(PlobDeathTest, DrownedEnemiesAndSkippedTurnsGoIntoTheMatchStatistics) {
  Game game;
  ScopedGameInterface<ITurns> useGameTurns(g_Turns, &game);
  ScopedGameInterface<IBackdrop> useGameBackdrop(g_Backdrop, &game);
  ScopedGameInterface<ITutorials> useGameTutorials(g_Tutorials, &game);
  WaterKills kills;
  ScopedGameInterface<INetwork> useNetwork(g_Network, &kills);
  ZymPtr<StatsMan> pStats = ZymCreate<StatsMan>();
  pStats->Initialize();
  // Who drowns while whose turn it is: an enemy with hit points counts and,
  // in a person's turn, is a water kill; a team mate, a creature without
  // hit points, the current creature itself or a game without a turn logic
  // count nothing.
  struct Case {
    const char* pName;
    bool bTurnLogic, bSameTeam, bCurrent, bAI;
    int32_t hitPoints;
    uint32_t counted, kills;
  };
  // Each refusing case differs from the plain enemy in one point, so its zero has one cause. The
  // computer's turn is the case that parts the two figures: the drowning counts in the statistics
  // but is not reported as a water kill.
  const Case cases[] = {
      {"enemy", true, false, false, false, 40, 1, 1},
      {"enemy in a computer's turn", true, false, false, true, 40, 1, 0},
      {"team mate", true, true, false, false, 40, 0, 0},
      {"no hit points", true, false, false, false, 0, 0, 0},
      {"the current creature", true, false, true, false, 40, 0, 0},
      {"no turn logic", false, false, false, false, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    m_pPlobs->RemoveDummyPlobs();
    Plob* pTurn = Standing(20.0f, Plob::Idle);
    Plob* p = Standing(40.0f, Plob::Idle);
    pTurn->m_uTeam = 0;
    p->m_uTeam = c.bSameTeam ? 0 : 1;
    p->m_iHitPoints = c.hitPoints;
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(c.bCurrent ? p : pTurn));
    game.m_bTurnLogic = c.bTurnLogic;
    game.m_bAI = c.bAI;
    // The turn's figures have to start afresh for every case, or the drownings counted in the
    // first two would still be there for the ones that expect 0.
    pStats->StartNewTurn();
    kills.m_uKills = 0;
    p->DrownPlob();
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Drowning);
    EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatSecondResult), c.counted);
    EXPECT_EQ(kills.m_uKills, c.kills);
  }
  // A skipped turn adds 7 to the idle figure when fire is held, not before.
  m_pPlobs->RemoveDummyPlobs();
  Plob* p = Standing(30.0f, Plob::Idle);
  pStats->StartNewTurn();
  p->ChangePlobState(Plob::SkippingGo);
  p->UpdateState(0);
  EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatIdle), 0u);
  p->m_uFlags |= Plob::kFlagFireHeld;
  p->UpdateState(16);
  // The figure was 0 after the first update in the state, so the 7 is added in a single step by
  // the update that finds fire held.
  EXPECT_EQ(pStats->GetTurnStat(StatsMan::kStatIdle), 7u);
  pStats->CleanUp();
}

TEST_F(PlobDeathTest, DeathExplodesAndLeavesAGravestoneAfter2000) {
  Game game;
  Graves graves;
  ScopedGameInterface<ITurns> useGameTurns(g_Turns, &game);
  ScopedGameInterface<IBackdrop> useGameBackdrop(g_Backdrop, &game);
  ScopedGameInterface<ITutorials> useGameTutorials(g_Tutorials, &game);
  ScopedGameInterface<ICourseObjects> useGraves(g_CourseObjects, &graves);
  ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
  pTeam->SetGraveStone(3);
  m_pData->AppendGameSlot(pTeam.Get(), 0, XString("Team"));
  // The creature explosion's settings of the game options.
  ExplosionTweaks& tweaks = *GameOptions::GetPlobExplosionTweaks();
  // The settings belong to the shared game options and not to this test, so they are copied here
  // and put back at the end. The radius of 30 serves as a mark to recognise in the explosion's
  // record.
  const ExplosionTweaks savedTweaks = tweaks;
  tweaks.m_fOuterDamageRadius = 30.0f;
  ZymPtr<ExplosionMan> pExplosions = ZymCreate<ExplosionMan>();
  Logged([&] { pExplosions->Initialize(); });
  struct Case {
    uint32_t logicType;
    bool bAI, bGrave;
  };
  // The gravestone is missing only when both conditions meet, the survival logic and a computer
  // team; the first two cases have one of them each and still raise it.
  for (const Case& c :
       {Case{CommonGameData::kLogicType_Default, true, true}, Case{CommonGameData::kLogicType_Survival, false, true},
        Case{CommonGameData::kLogicType_Survival, true, false}}) {
    SCOPED_TRACE(std::to_string(c.logicType) + (c.bAI ? " AI" : ""));
    CommonGameData::SetLogicType(c.logicType);
    game.m_bAI = c.bAI;
    game.m_Events.clear();
    graves.m_Raised.clear();
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = Standing(30.0f, Plob::Idle);
    p->m_uTeam = 0;
    // A start time other than 0 shows that the end is reckoned from the moment of death: 500 +
    // 2000 = 2500. The creature is still dying at 2499 and gone at 2500.
    p->m_uTime = 500;
    p->m_uMarkedForDeath = 1;
    const uint32_t before = pExplosions->GetNumExplosions();
    p->StartPlobDeathSequence();
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Dying);
    EXPECT_EQ(p->m_uMarkedForDeath, 0u);
    EXPECT_EQ(p->m_uTimer, 2500u);
    EXPECT_EQ(p->GetMesh()->GetCurrentAnim(), p->GetMesh()->GetAnimID("Die"));
    p->m_uTime = 2499;
    p->UpdateState(2499);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Dying);
    // A dying creature already collides with nothing, although it is still active and its
    // explosion is yet to come.
    EXPECT_EQ(p->GetCollisionMask(), 0u);
    EXPECT_TRUE(game.m_Events.empty());
    EXPECT_EQ(before, pExplosions->GetNumExplosions());
    // Read before the last update, so the explosion is compared with where the creature stood and
    // not with a place it may have after leaving play.
    const XVector3 at = p->GetPosition();
    p->m_uTime = 2500;
    p->UpdateState(2500);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
    EXPECT_FALSE(p->IsActive());
    EXPECT_TRUE(game.m_Events.empty());
    // The creature explodes where it stood, with the options' settings.
    ASSERT_EQ(before + 1, pExplosions->GetNumExplosions());
    EXPECT_EQ(30.0f, pExplosions->GetRecord(before).m_fRadius);
    EXPECT_EQ(at.x, pExplosions->GetRecord(before).m_vCentre.x);
    EXPECT_EQ(at.y, pExplosions->GetRecord(before).m_vCentre.y);
    const uint32_t index = (uint32_t)m_pPlobs->GetPlobIndex(p);
    // The stone carries the creature's index and the type 3 set on its team, so creature 0 would
    // give 3 and creature 1 would give 103.
    EXPECT_EQ(graves.m_Raised, c.bGrave ? std::vector<uint32_t>{index * 100 + 3} : std::vector<uint32_t>{});
  }
  pExplosions->CleanUp();
  tweaks = savedTweaks;
}

TEST_F(PlobDeathTest, OnlyANewDeathMarkIsAnnounced) {
  Commentary commentary;
  Plob* p = Standing(30.0f, Plob::Idle);
  // The marks 2, 3 and 0 come first and must add no line; 1 comes last, so the single line found
  // then belongs to it. Every mark is stored all the same, announced or not.
  for (uint32_t mark : {2u, 3u, 0u, 1u}) {
    p->SetMarkedForDeath(mark);
    EXPECT_EQ(p->GetMarkedForDeath(), mark);
    EXPECT_EQ(commentary.m_Lines.size(), mark == 1 ? 1u : 0u);
  }
}

TEST_F(PlobDeathTest, ExitsAndFallsOutOfTheWorldLeavePlay) {
  Game game;
  ScopedGameInterface<ITurns> useGameTurns(g_Turns, &game);
  ScopedGameInterface<IBackdrop> useGameBackdrop(g_Backdrop, &game);
  ScopedGameInterface<ITutorials> useGameTutorials(g_Tutorials, &game);
  Plob* p = Standing(30.0f, Plob::Walking);
  p->ReachedExitPoint();
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  EXPECT_FALSE(p->IsActive());
  EXPECT_TRUE(p->m_uFlags & 0x20000000u);
  for (bool bTutorial : {true, false}) {
    SCOPED_TRACE(bTutorial);
    game.m_bTutorial = bTutorial;
    Plob* q = Standing(40.0f, Plob::Falling);
    // The physics flag is raised by hand so that its removal can be seen. In a tutorial the fall
    // is ignored, and state, activity and flag all stay; outside one the creature goes idle, turns
    // inactive and loses the flag.
    q->m_uPhysicsFlags |= CollidableEntity::kSubclassOwn;
    q->FallenTooLow();
    EXPECT_EQ(q->IsActive(), bTutorial);
    EXPECT_EQ(q->m_eState, bTutorial ? (uint32_t)Plob::Falling : (uint32_t)Plob::Idle);
    EXPECT_EQ((q->m_uPhysicsFlags & CollidableEntity::kSubclassOwn) != 0, bTutorial);
  }
}

}  // namespace deathtest
