// The lessons' demonstration replays as the build records them: each file
// loads with its segment count, and each segment, played for creature 1 on
// the lesson's own level from where the lesson puts it, ends where the
// lesson expects it to.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "battle/NinjaRope.h"
#include "battle/NinjaRopeService.h"
#include "battle/api/INinjaRope.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"
#include "game/tutorials/lessons/TutorialTestSupport.h"
#include "golf/Weapon.h"
#include "tutorials/BaseTutorial.h"

namespace {

using tutorialtest::TutorialFixture;

constexpr int32_t kAirStrike = 6;
constexpr int32_t kTeleport = 41;
// A logic step's time.
constexpr float kStepSeconds = 0.016f;
const std::string kScripts = ZYM_INSTALLED_COMMON_DIR "/Scripts/";

// What a demonstration came to.
struct Outcome {
  bool m_bPlayed = false;
  bool m_bEnded = false;
  XVector3 m_vStart{0.0f, 0.0f, 0.0f};
  XVector3 m_vEnd{0.0f, 0.0f, 0.0f};
  // Whether creature 1 was still in play, and the logic steps the
  // demonstration took.
  bool m_bActive = false;
  uint32_t m_uSteps = 0;
  // Every button creature 1's pad held during the demonstration.
  uint32_t m_uHeld = 0;
  // The bursts the held weapon had left when the demonstration ended.
  int32_t m_iBurstsLeft = -1;
  uint32_t m_uTargetsBefore = 0, m_uTargetsAfter = 0;
  // Every state creature 1 was in, and the highest it rose.
  uint32_t m_uStates = 0;
  float m_fTopY = 0.0f;
};

class DemonstrationReplaysTest : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    const std::string dir = vistest::MapCommonFolder();
    std::filesystem::create_directory_symlink(ZYM_SCRIPT_DATA_DIR, dir + "/Scripts");
    m_pParser = ZymCreate<ParserMan>();
    m_pScripts = ZymCreate<ScriptMan>();
    // The rope is served to the creature only through its interface, as
    // the program registers it.
    g_NinjaRope.Register(&NinjaRopeService::Instance());
  }
  void TearDown() override {
    g_NinjaRope.Register(nullptr);
    TutorialFixture::TearDown();
    m_pScripts = nullptr;
    m_pParser = nullptr;
  }
  // The lesson's game as the training screen sets it up, on its own level,
  // run by a plain lesson whose only step waits: the demonstrations are
  // played here as the lesson plays them.
  bool StartTraining(uint32_t index, const char* pLevel) {
    std::string error;
    m_Field = LevelDescription();
    if (!m_Field.Parse(battlematch::ReadFile((std::string(ZYM_LEVEL_DESCRIPTION_DIR "/Tutorial/") + pLevel).c_str()),
                       &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    BeginGameData();
    bool bDone = false;
    m_Log = vistest::Logged([&] { bDone = BaseTutorial::SetUpTrainingGame(index); });
    if (!bDone) return false;
    for (uint8_t side : {1, 2}) {
      TeamData* pTeam = AddTeam(side);
      pTeam->SetNumPlobs(1);
      EXPECT_TRUE(m_pData->AppendGameSlot(pTeam, 0, "Team"));
    }
    m_pData->CompleteFrontendToGameData();
    if (!BuildLesson<BaseTutorial>() || !Creature(1)) return false;
    // The game binds each slot's input player as it starts.
    for (uint32_t slot = 0; slot < 2; ++slot)
      PlayerMan::c_pTheInstance->BindSlotPlayer(slot, VPadStatus::kSource_Local);
    // The battle field's team logic takes the teams' rounds as a game does.
    if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->InitialiseTeams();
    return true;
  }
  bool Load(const char* pFile, uint32_t segments) {
    const std::string path = kScripts + pFile;
    return m_pReplay->LoadSegmentedReplayFile(path.c_str(), "", segments) == ZYM_OK;
  }
  // Creature 1 at the trigger (or where it stands, for -1) with the
  // weapon, targets at the triggers, then the segment played to its end.
  Outcome Play(uint32_t segment, int32_t at, int32_t weapon, const std::vector<uint32_t>& targets, float wind = 0.0f) {
    Outcome seen;
    m_pTutorial->SetWindSpeed(wind);
    if (at >= 0) m_pTutorial->PositionPlob((uint32_t)at, 1);
    for (uint32_t t : targets) {
      const BaseTutorial::Trigger& trigger = m_pTutorial->GetTrigger(t);
      XVector3 point{trigger.m_fX, trigger.m_fY, 0.0f};
      m_pWeapons->PlaceTarget(point);
    }
    Steps(30);
    m_pTutorial->TrackPlob(1, true);
    // The lesson's weapon in store, as every lesson gives it.
    BaseTutorial::SetAmmo(weapon, 255);
    m_pTutorial->SelectWeapon(weapon);
    Steps(30);
    // The air strike's and the teleport's cursor starts on the creature, as
    // the lessons start it.
    if (weapon == kAirStrike || weapon == kTeleport) {
      m_pTutorial->StartTargeting();
      if (TargetMan* pTarget = TargetMan::c_pTheInstance) pTarget->m_vCursorPosition = Creature(1)->GetPosition();
    }
    seen.m_uTargetsBefore = m_pWeapons->GetNumActiveWeaponTargets();
    seen.m_vStart = Creature(1)->GetPosition();
    m_pTutorial->StartReplay(segment, 1, false);
    seen.m_bPlayed = !m_pTutorial->IsReplaySkipped();
    for (uint32_t i = 0; i < 9000 && !seen.m_bEnded; ++i) {
      PlayStep();
      seen.m_bEnded = m_pTutorial->WaitReplay();
      ++seen.m_uSteps;
      seen.m_uHeld |= Creature(1)->m_Pad.m_uHeld;
      seen.m_uStates |= Creature(1)->m_eState;
      seen.m_fTopY = std::max(seen.m_fTopY, Creature(1)->GetPosition().y);
    }
    // The rounds settle.
    for (uint32_t i = 0; i < 600 && !m_pTutorial->IsActivityOver(); ++i) PlayStep();
    seen.m_vEnd = Creature(1)->GetPosition();
    if (const Weapon* pHeld = m_pWeapons->GetWeapon()) seen.m_iBurstsLeft = pHeld->GetBurstsLeft();
    seen.m_bActive = Creature(1)->IsActive();
    seen.m_uTargetsAfter = m_pWeapons->GetNumActiveWeaponTargets();
    m_pWeapons->RemoveAllTargets();
    m_pTutorial->SelectWeapon(-1);
    Steps(10);
    return seen;
  }
  // One logic step with the input handed on inside the logic phase, as the
  // input players do in the game.
  void PlayStep() {
    vistest::Logged([&] {
      m_pTaskMan->LogicUpdate(0);
      const uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
      TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
      if (BaseTutorial* p = BaseTutorial::GetInstance()) p->ProcessInput(m_pTaskMan->m_uGameClock, 4, 0);
      TaskManager::g_TaskManagerUpdateTypeShadow = saved;
    });
  }
  float TriggerX(uint32_t t) const { return m_pTutorial->GetTrigger(t).m_fX; }

  ZymPtr<ParserMan> m_pParser;
  ZymPtr<ScriptMan> m_pScripts;
};

TEST_F(DemonstrationReplaysTest, EachFileLoadsWithItsSegmentsEveryOneRecorded) {
  struct Case {
    const char* file;
    uint32_t segments;
  } cases[] = {{"Tut1Replays.bin", 7}, {"Tut2Replays.bin", 6}};
  ASSERT_TRUE(StartTraining(0, "Tutorial1.txt"));
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(c.file, c.segments)) << c.file;
    EXPECT_EQ(m_pReplay->GetSegmentCount(), c.segments) << c.file;
    for (uint32_t s = 0; s < c.segments; ++s) {
      EXPECT_TRUE(m_pReplay->ReplayValid(s)) << c.file << " " << s;
      EXPECT_TRUE(ReplayMan::AreRecordsValid(m_pReplay->GetSegment(s), m_pReplay->GetSegmentSize(s)));
    }
  }
}

TEST_F(DemonstrationReplaysTest, FirstLessonsDemonstrationsEndWhereTheLessonExpects) {
  ASSERT_TRUE(StartTraining(0, "Tutorial1.txt"));
  ASSERT_EQ(m_pTutorial->GetTriggerCount(), 13u);
  ASSERT_TRUE(Load("Tut1Replays.bin", 7));
  // Creature 1 swapped in as the lesson swaps it for its demonstrations: the
  // lesson's current creature.
  for (uint32_t i = 0; i < 600 && !m_pTutorial->JustThisPlob(1, -1); ++i) PlayStep();
  ASSERT_EQ(m_pTutorial->GetCurrentPlobIndex(), 1);
  // By segment: creature 1's firing position (trigger), its weapon, the
  // targets the lesson drops before it, the wind, and what the lesson
  // shows: the targets it brings down, whether the creature keeps its post
  // or else the logic steps it walks (right positive) at its walking speed,
  // and the bursts its weapon has left at the end (-1: not asked).
  struct Case {
    uint32_t segment;
    int32_t at;
    int32_t weapon;
    std::vector<uint32_t> targets;
    float wind;
    uint32_t down;
    bool bHolds;
    uint32_t held;
    float walked;
    int32_t bursts;
  } cases[] = {
      // The walk: 300 steps held right.
      {0, 11, -1, {}, 0.0f, 0, false, 0x10, 300.0f, -1},
      {1, 11, 0, {3}, -0.5f, 1, true, 0x808, 0.0f, -1},
      {2, 11, 0, {3}, 0.0f, 1, true, 0x808, 0.0f, -1},
      {3, 11, 2, {5}, 0.0f, 1, true, 0x808, 0.0f, -1},
      // Both of the shotgun's bursts fired: the weapon stands ready again
      // with both.
      {4, 12, 7, {3, 7}, 0.0f, 1, true, 0x800, 0.0f, 2},
      // The dynamite dropped, then 70 steps walked back left out of the
      // blast (the last press of right only turns the creature round).
      {5, 12, 5, {9}, 0.0f, 0, false, 0x850, -70.0f, -1},
      // The air strike's moves steer the target cursor, not the creature.
      {6, 11, kAirStrike, {5}, 0.0f, 1, true, 0x800, 0.0f, -1},
      // The shotgun's presses of fire with no weapon drawn: nothing fires
      // (a battle game has no club to swing).
      {4, 12, -1, {3, 7}, 0.0f, 0, true, 0x800, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    const XVector3 post{m_pTutorial->GetTrigger((uint32_t)c.at).m_fX, m_pTutorial->GetTrigger((uint32_t)c.at).m_fY,
                        0.0f};
    const Outcome seen = Play(c.segment, c.at, c.weapon, c.targets, c.wind);
    EXPECT_TRUE(seen.m_bPlayed);
    EXPECT_TRUE(seen.m_bEnded);
    EXPECT_EQ(seen.m_uSteps, m_pReplay->GetSegmentSize(c.segment)) << "one recorded step a logic step";
    EXPECT_TRUE(seen.m_bActive);
    EXPECT_EQ(seen.m_uHeld, c.held) << "the recorded buttons reach creature 1";
    EXPECT_EQ(seen.m_uTargetsBefore, (uint32_t)c.targets.size());
    EXPECT_GE(seen.m_uTargetsBefore - seen.m_uTargetsAfter, c.down);
    // Standing on its post: the trigger's x, on the ground below it.
    EXPECT_NEAR(seen.m_vStart.x, post.x, 0.01f);
    if (c.bHolds) {
      EXPECT_NEAR(seen.m_vEnd.x, seen.m_vStart.x, 0.5f);
      EXPECT_NEAR(seen.m_vEnd.y, seen.m_vStart.y, 0.5f);
    } else {
      // Where the walk ends: the steps walked at the creature's walking
      // speed (units a second) for a logic step's time, on the level's flat
      // ground.
      EXPECT_NEAR(seen.m_vEnd.x - seen.m_vStart.x, c.walked * kStepSeconds * Creature(1)->m_fWalkSpeedScale, 0.5f);
      EXPECT_NEAR(seen.m_vEnd.y, seen.m_vStart.y, 0.5f);
    }
    if (c.bursts >= 0) {
      EXPECT_EQ(seen.m_iBurstsLeft, c.bursts);
    }
  }
}

// The second lesson's level from its text: 640 pixels high, 0.24 units a
// pixel (1024 pixels over 245.76 units); the plain at 290 from the top, the
// tower's top at 160 from column 600 to 700.
constexpr float kLevelRows = 640.0f;
constexpr float kPlain = (kLevelRows - 290.0f) * 0.24f;
constexpr float kTowerTop = (kLevelRows - 160.0f) * 0.24f;
constexpr float kTowerLeft = 600.0f * 0.24f, kTowerRight = 700.0f * 0.24f;
// A crate's drop walks the current creature out of this reach of its point.
constexpr float kClearWay = 10.0f;

TEST_F(DemonstrationReplaysTest, SecondLessonsDemonstrationsEndWhereTheLessonExpects) {
  ASSERT_TRUE(StartTraining(1, "Tutorial2.txt"));
  ASSERT_EQ(m_pTutorial->GetTriggerCount(), 15u);
  ASSERT_TRUE(Load("Tut2Replays.bin", 6));
  // Where a demonstration leaves creature 1.
  enum End { kHolds, kFlies, kTeleports };
  // By segment: the post (trigger, -1 where it stands), the weapon, the
  // buttons the recording holds, the lesson's wind, and the end: holding
  // its post; a jet-pack flight higher than the tower, down on the plain
  // the given steps of the walking speed right of its post and clear of
  // the next crate's drop (trigger); or the teleport's landing under the
  // cursor moved the given steps right, then up. Each is then played again
  // from the same post, but for the bazooka: its blast reshapes the
  // ground, so a second shot starts in another world. (The rope and the
  // parachute follow one another: the test below.)
  struct Case {
    uint32_t segment;
    int32_t at;
    int32_t weapon;
    uint32_t held;
    float wind;
    End end;
    int32_t steps, up;
    uint32_t clearOf;
    bool bAgain = true;
  } cases[] = {
      {0, -1, 11, 0x800, 0.0f, kHolds, 0, 0, 0},
      {1, -1, 0, 0x808, 0.0f, kHolds, 0, 0, 0, false},
      // Lit, flown up and right over the plain, let go, fallen to the
      // plain short of the jet-pack crate's drop. The lesson's wind blows
      // from the parachute's lesson on.
      {4, 10, 40, 0x818, 0.5f, kFlies, 0, 0, 7},
      // The teleport's moves steer the target cursor.
      {5, 14, kTeleport, 0x800, 0.5f, kTeleports, 20, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    const Outcome seen = Play(c.segment, c.at, c.weapon, {}, c.wind);
    EXPECT_TRUE(seen.m_bPlayed);
    EXPECT_TRUE(seen.m_bEnded);
    EXPECT_EQ(seen.m_uSteps, m_pReplay->GetSegmentSize(c.segment));
    EXPECT_EQ(seen.m_uHeld, c.held) << "the recorded buttons reach creature 1";
    EXPECT_TRUE(seen.m_bActive);
    if (c.at >= 0) {
      EXPECT_NEAR(seen.m_vStart.x, TriggerX((uint32_t)c.at), 0.01f);
    }
    switch (c.end) {
      case kHolds:
        EXPECT_NEAR(seen.m_vEnd.x, seen.m_vStart.x, 0.5f);
        EXPECT_NEAR(seen.m_vEnd.y, seen.m_vStart.y, 0.5f);
        break;
      case kFlies:
        EXPECT_TRUE(seen.m_uStates & Plob::OnJetPack);
        EXPECT_GT(seen.m_fTopY, kTowerTop) << "flown higher than the tower";
        EXPECT_GT(seen.m_vEnd.x, seen.m_vStart.x + 5.0f) << "flown right";
        EXPECT_NEAR(seen.m_vEnd.y, kPlain, 0.01f);
        EXPECT_GT(std::fabs(seen.m_vEnd.x - TriggerX(c.clearOf)), 5.0f) << "clear of the crate's drop";
        break;
      case kTeleports: {
        // The cursor's own rule, worked here: each held step moves it 1.25
        // times a speed that starts at 1 and grows by 0.0125 a step.
        double x = seen.m_vStart.x, y = seen.m_vStart.y, speed = 1.0;
        for (int32_t i = 0; i < c.steps + c.up; ++i) {
          (i < c.steps ? x : y) += 1.25 * speed;
          speed += 0.0125;
        }
        EXPECT_GT(y, kPlain + 2.0) << "a target clear of the ground";
        // Landed under the target, dropped onto the plain inside the level.
        EXPECT_NEAR(seen.m_vEnd.x, x, 0.01);
        EXPECT_NEAR(seen.m_vEnd.y, kPlain, 0.01f);
        EXPECT_LT(seen.m_vEnd.x, 1024.0f * 0.24f);
        break;
      }
    }
    if (!c.bAgain) continue;
    // Played again from the same post, the demonstration ends at the very
    // same place.
    const Outcome again = Play(c.segment, c.at, c.weapon, {}, c.wind);
    EXPECT_TRUE(again.m_bEnded);
    EXPECT_EQ(std::memcmp(&again.m_vStart, &seen.m_vStart, sizeof(XVector3)), 0);
    EXPECT_EQ(std::memcmp(&again.m_vEnd, &seen.m_vEnd, sizeof(XVector3)), 0)
        << again.m_vEnd.x << "," << again.m_vEnd.y << " after " << seen.m_vEnd.x << "," << seen.m_vEnd.y;
  }
}

TEST_F(DemonstrationReplaysTest, SecondLessonsRopeSwingLeavesCreatureOneOnTheTowerForTheParachute) {
  ASSERT_TRUE(StartTraining(1, "Tutorial2.txt"));
  ASSERT_TRUE(Load("Tut2Replays.bin", 6));
  constexpr uint32_t kRopeSegment = 2, kParachuteSegment = 3;
  constexpr uint32_t kRopePost = 9, kRopeCrate = 5, kParachuteCrate = 6;
  constexpr int32_t kRope = 38, kParachute = 45;
  // The rope's demonstration as the lesson plays it, with the rope's
  // tweaks off, from its post on the plain; twice, to the same end.
  Outcome rope[2];
  for (Outcome& seen : rope) {
    g_bApplyRopeTweaks = false;
    seen = Play(kRopeSegment, (int32_t)kRopePost, kRope, {}, 0.0f);
    g_bApplyRopeTweaks = true;
    EXPECT_TRUE(seen.m_bPlayed);
    EXPECT_TRUE(seen.m_bEnded);
    EXPECT_TRUE(seen.m_bActive);
    EXPECT_EQ(seen.m_uHeld, 0x818u) << "aimed, fired, climbed and swung right";
    EXPECT_NEAR(seen.m_vStart.y, kPlain, 0.01f);
    EXPECT_TRUE(seen.m_uStates & Plob::OnNinjaRope) << "the rope caught";
    EXPECT_TRUE(seen.m_uStates & Plob::RopeFalling) << "and was let go";
    // Standing on the tower's top, out of the reach the crate's drop on
    // its left end clears.
    EXPECT_NEAR(seen.m_vEnd.y, kTowerTop, 0.01f);
    EXPECT_GT(seen.m_vEnd.x, TriggerX(kRopeCrate) + kClearWay);
    EXPECT_LT(seen.m_vEnd.x, kTowerRight - 1.0f);
  }
  EXPECT_EQ(std::memcmp(&rope[1].m_vEnd, &rope[0].m_vEnd, sizeof(XVector3)), 0);
  const XVector3 onTower = rope[1].m_vEnd;
  // The lesson then drops the rope's crate at the top's left end with
  // creature 1 current: it does not walk creature 1 away.
  ASSERT_GT(TriggerX(kRopeCrate), kTowerLeft);
  uint32_t steps = 0;
  for (; steps < 600 && !m_pTutorial->DropAt(0, 1, kRopeCrate); ++steps) PlayStep();
  EXPECT_LT(steps, 600u);
  EXPECT_EQ(std::memcmp(&Creature(1)->GetPosition(), &onTower, sizeof(XVector3)), 0);
  // Swapped out for the player's turn and back in for the parachute.
  for (const int32_t who : {0, 1}) {
    for (steps = 0; steps < 600 && !m_pTutorial->JustThisPlob((uint32_t)who, who ? kParachute : -1); ++steps)
      PlayStep();
    EXPECT_LT(steps, 600u);
  }
  // Walked off the tower's right end, the chute opened in the fall, down
  // on the plain by the next crate's drop in the lesson's wind.
  const Outcome chute = Play(kParachuteSegment, -1, kParachute, {}, 0.5f);
  EXPECT_TRUE(chute.m_bEnded);
  EXPECT_TRUE(chute.m_bActive);
  EXPECT_EQ(std::memcmp(&chute.m_vStart, &onTower, sizeof(XVector3)), 0) << "starts where the rope left it";
  EXPECT_EQ(chute.m_uHeld, 0x810u);
  EXPECT_TRUE(chute.m_uStates & Plob::OnParachute);
  EXPECT_NEAR(chute.m_vEnd.y, kPlain, 0.01f);
  EXPECT_NEAR(chute.m_vEnd.x, TriggerX(kParachuteCrate), 4.0f);
}

}  // namespace
