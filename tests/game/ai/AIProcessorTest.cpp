// The computer player's manager and command processor on a small task tree
// (the player manager with the computer's input player, the manager
// itself): pads one per step, the first-step rule, turn start, the stack's
// bound, the shot sequences, and the manager's snapshot.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "XApp/TaskManager.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "ai/WeaponPriorityList.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "input/PlayerMan.h"
#include "tasks/BaseManager.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"

namespace {

// A status the manager never sends: its arrival shows that nothing came.
constexpr uint32_t kUntouched = 0x00DE0000u;

// Fixture that builds a small live task tree: a plain root, the player manager with slot 0 bound
// to the computer, and the manager under test. The tests put commands on the processor's stack and
// call LogicUpdate themselves through Step, so a command runs when a test asks for it and the
// resulting pad is read from the player.
class AIProcessorTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    // The update phase is a static of TaskManager that outlives the test. It is saved here and put
    // back in TearDown, so a later test does not inherit the timed-update phase set next.
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
    TaskObject* pRoot = m_pTaskMan->GetRootTask();
    m_pPlayers = Add<PlayerMan>(pRoot);
    m_pPlayers->BindSlotPlayer(0, VPadStatus::kSource_Computer);
    m_pMan = Add<AIMan>(pRoot);
  }
  void TearDown() override {
    // The tasks go first, while the game data and the scheme still exist. The second manager and
    // the turn logic are not in the tree, so KillAll does not reach them and their pointers are
    // dropped by hand, still before the data.
    m_pTaskMan->KillAll();
    m_pSecond = nullptr;
    m_pTurn = nullptr;
    m_pData.reset();
    m_pScheme = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    VisualsFixture::TearDown();
  }
  template <class T>
  T* Add(TaskObject* pParent) {
    // The local pointer holds the task until AddChild has taken it. What is returned is a bare
    // pointer, good for as long as the tree keeps the task, so it must not be used after KillAll.
    ZymPtr<T> p = ZymCreate<T>();
    p->Initialize();
    m_pTaskMan->AddChild(pParent, p.Get());
    return p.Get();
  }
  AIProcessor& Proc() { return m_pMan->GetProcessor(); }
  Player* Computer() { return m_pPlayers->GetPlayer(0); }
  // Pushes commands listed in the order they are to run.
  void Script(const std::vector<uint32_t>& commands) {
    // The top of the stack runs first, so the list is pushed from its end. For {A, B}, B goes in
    // first and A lands on top. An operand written after its command therefore ends up directly
    // below it.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) Proc().m_Stack.push(*it, "test");
  }
  // One logic step of the manager; the button word the computer's player
  // received in it, or kUntouched when it received nothing.
  uint32_t Step(AIMan* pMan = nullptr) {
    // The marker is written over the player's current pad before the update, so a pad that arrives
    // replaces it. This separates a pad with no button down, which reads 0, from no pad at all,
    // which reads kUntouched.
    VPadStatus marker;
    marker.m_nSource = VPadStatus::kSource_Computer;
    marker.m_uButtons = kUntouched;
    Computer()->m_Current = marker;
    (pMan ? pMan : m_pMan)->LogicUpdate(0);
    return Computer()->m_Current.m_uButtons;
  }
  std::vector<uint8_t> Snapshot(AIMan* pMan) {
    // The buffer gets exactly the size the manager announces. The two checks then hold GetDataSize
    // and SnapshotTo to the same count, since a disagreement would show as a different return
    // value or as an overflow.
    std::vector<uint8_t> bytes(pMan->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(pMan->SnapshotTo(out), bytes.size());
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  // Both passes of a restore; whether it was taken.
  bool Restore(AIMan* pMan, const std::vector<uint8_t>& bytes) {
    // The first reader only checks and the second applies. Returning after a failed check means
    // the applying pass does not start, so a refused block leaves the manager as it was.
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    pMan->RestoreFrom(check);
    if (check.IsFailed()) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    pMan->RestoreFrom(apply);
    return !apply.IsFailed();
  }
  std::vector<uint32_t> StackTopDown() {
    std::vector<uint32_t> entries;
    const AIStack& s = Proc().m_Stack;
    // The index must be signed: an empty stack has top index -1, and the loop then returns an
    // empty list.
    for (int32_t i = s.GetTopIndex(); i >= 0; --i) entries.push_back(s.GetEntries()[i]);
    return entries;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  // Both plain pointers belong to the task tree and dangle once TearDown has killed it.
  PlayerMan* m_pPlayers = nullptr;
  AIMan* m_pMan = nullptr;
  // Held here and not added to the tree, so a test has to step this manager explicitly by passing
  // it to Step.
  ZymPtr<AIMan> m_pSecond;
  ZymPtr<TurnLogic> m_pTurn;
  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(AIProcessorTest, AScriptSendsOnePadAStepThroughThePlayersAndNothingOnceTheStackIsEmpty) {
  EXPECT_EQ(Step(), kUntouched);
  EXPECT_EQ(Step(), kUntouched);
  Script({PAD_PRESS_LEFT, PAD_PRESS_SQUARE, PAD_RELEASE_LEFT, PAD_PRESS_CROSS, PAD_RELEASE_SQUARE, PAD_RELEASE_CROSS,
          PAD_PRESS_TRIANGLE, PAD_RELEASE_TRIANGLE, PAD_PRESS_RIGHT, PAD_RELEASE_RIGHT});
  // A press sets its button's bit and a release clears it, while other held buttons stay down.
  // Left gives 0x40, square adds 0x1000 for 0x1040, releasing left leaves 0x1000, cross adds 0x800
  // for 0x1800, and the two releases lead through 0x800 to 0.
  const uint32_t expected[] = {0x40, 0x1040, 0x1000, 0x1800, 0x800, 0, 0x200, 0, 0x10, 0};
  for (uint32_t buttons : expected) {
    EXPECT_EQ(Step(), buttons);
    EXPECT_EQ(Computer()->m_Current.m_nSource, VPadStatus::kSource_Computer);
  }
  EXPECT_TRUE(Proc().m_Stack.empty());
  // The last release still sent a pad of 0. With the stack empty the player gets nothing, so the
  // marker survives.
  EXPECT_EQ(Step(), kUntouched);
}

TEST_F(AIProcessorTest, AScriptRestoredFromASnapshotMidwaySendsTheSamePads) {
  const std::vector<uint32_t> script = {PAD_PRESS_LEFT, WAIT_1_SEC,        PAD_PRESS_CROSS, PAD_RELEASE_LEFT,
                                        WAIT_1_SEC,     PAD_RELEASE_CROSS, PAD_PRESS_RIGHT, PAD_RELEASE_RIGHT};
  Script(script);
  std::vector<uint32_t> first;
  std::vector<uint8_t> saved;
  for (uint32_t step = 0; !Proc().m_Stack.empty(); ++step) {
    // The script needs 134 steps, six for the pads and 64 for each of the two waits. The limit
    // ends the loop if a command fails to finish.
    ASSERT_LT(step, 400u);
    // Taken before step 40 runs, so 40 pads are already recorded. Step 0 pressed left and the
    // first wait covers steps 1 to 64, so the snapshot falls inside a wait with left held, and
    // both the timer and the pad have to survive.
    if (step == 40) saved = Snapshot(m_pMan);
    first.push_back(Step());
  }
  ASSERT_FALSE(saved.empty());
  // A second manager, made and restored as a restored game makes it.
  m_pSecond = ZymCreate<AIMan>();
  ASSERT_TRUE(Restore(m_pSecond.Get(), saved));
  EXPECT_EQ(Snapshot(m_pSecond.Get()), saved);
  // The second manager takes over at step 40, so its pads are appended to the first 40 of the
  // uninterrupted run. The comparison then covers the pads and their number, which would differ if
  // the wait restarted.
  std::vector<uint32_t> again(first.begin(), first.begin() + 40);
  while (!m_pSecond->GetProcessor().m_Stack.empty() && again.size() < 400) again.push_back(Step(m_pSecond.Get()));
  EXPECT_EQ(again, first);
}

// A command that follows itself keeps the step timer, while a different one in between resets it.
// So two waits in a row take 64 + 1 = 65 steps, as the second finds its time already up, and with
// a release between them they take 64 + 1 + 64 = 129.
TEST_F(AIProcessorTest, ARepeatedCommandContinuesWhereADifferentOneStartsAfresh) {
  struct Case {
    std::vector<uint32_t> script;
    uint32_t steps;
  };
  // One WAIT_1_SEC takes 64 steps (its timer starts at 16 and it ends when
  // it has reached 1000); the same id again at once finds its timer there.
  const Case kCases[] = {
      {{WAIT_1_SEC}, 64},
      {{WAIT_1_SEC, WAIT_1_SEC}, 65},
      {{WAIT_1_SEC, PAD_RELEASE_LEFT, WAIT_1_SEC}, 129},
  };
  for (const Case& c : kCases) {
    // Each from a fresh processor's state.
    Proc().m_Stack.clear();
    // Each case but the last-listed one leaves a wait behind it as the most recent command. With
    // -1, which is no command, the first wait of the next case cannot pass for a repeat and
    // continue the old timer.
    Proc().m_iPreviousCommand = -1;
    Script(c.script);
    uint32_t steps = 0;
    while (!Proc().m_Stack.empty() && steps < 1000) {
      Step();
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.script.size() << " commands";
  }
}

TEST_F(AIProcessorTest, ATurnStartsAboveWhatTheStackHoldsWithAThinkBudgetOfAtLeastTen) {
  const float timeOut = ShotMan::GetInstance()->GetTimeOut();
  // The times lie on both sides of the floor. 0 and 5 are below ten before the time-out is even
  // taken off, 12 falls below it once the time-out exceeds 2, and 200 still fits the unsigned char
  // of the scheme.
  for (uint32_t turnTime : {0u, 5u, 12u, 45u, 200u}) {
    SCOPED_TRACE(turnTime);
    m_pScheme->SetTurnTime((unsigned char)turnTime);
    CommonGameData::SetScheme(m_pScheme.Get());
    Proc().m_Stack.clear();
    // A leftover command and a held button stand for an earlier turn. The start must keep the
    // command at the bottom of the stack but let go of the button.
    Proc().m_Stack.push(PAD_PRESS_LEFT, "old");
    Proc().m_Pad.m_uButtons = 0x40;
    m_pMan->StartTurn();
    // Listed from the top, so in running order: the searches come before the hot seat is
    // dismissed, and the shot is taken after that.
    const std::vector<uint32_t> expected = {THINK_CRATE_SEARCH, THINK_FIND_BEST_SHOT, PAD_CANCEL_HOTSEAT,
                                            SHOT_TAKE_SHOT, PAD_PRESS_LEFT};
    EXPECT_EQ(StackTopDown(), expected);
    EXPECT_EQ(Proc().m_Pad.m_uButtons, 0u);
    EXPECT_EQ(Proc().m_Pad.m_nSource, VPadStatus::kSource_Computer);
    // The budget is the turn time less the shot manager's time-out, raised to ten when it would be
    // smaller. A turn time of 0 would otherwise give no time to think at all.
    const float wanted = (float)turnTime - timeOut;
    EXPECT_GE(Proc().m_fThinkBudget, AIProcessor::kMinThinkBudget);
    EXPECT_EQ(Proc().m_fThinkBudget, wanted >= 10.0f ? wanted : 10.0f);
  }
}

TEST_F(AIProcessorTest, APlanThatOutgrowsTheStackIsAbandonedWithALogLine) {
  // This leaves one free place, which the next push takes, so the stack is exactly full without
  // having overflowed. Writing i + 1 on the left avoids a subtraction from the capacity.
  for (uint32_t i = 0; i + 1 < AIStack::kCapacity; ++i) Proc().m_Stack.push(PAD_RELEASE_LEFT, "filler");
  Proc().m_Stack.push(THINK_FIND_BEST_SHOT, "five more");
  std::string log;
  log = vistest::Logged([&] { Step(); });
  EXPECT_NE(log.find("outgrew"), std::string::npos) << log;
  // The whole stack is dropped, fillers included, since a plan with missing commands could not be
  // run properly. The overflow flag must be cleared too, or it would still be set for the next
  // plan.
  EXPECT_TRUE(Proc().m_Stack.empty());
  EXPECT_FALSE(Proc().m_Stack.HasOverflowed());
  EXPECT_EQ(Step(), kUntouched);
}

TEST_F(AIProcessorTest, TheHotSeatIsDismissedWithOnePressOfCrossOnlyInTheHotSeat) {
  m_pTurn = ZymCreate<TurnLogic>();
  for (uint32_t state : {(uint32_t)TurnLogic::HotSeat, (uint32_t)TurnLogic::InTurn}) {
    // The state is set directly and nothing updates the turn logic here, so it stays the same for
    // the whole script.
    m_pTurn->m_eMainState = state;
    Proc().m_Stack.clear();
    Proc().m_Pad.m_uButtons = 0;
    Script({PAD_CANCEL_HOTSEAT, PAD_PRESS_RIGHT});
    std::vector<uint32_t> pads;
    while (!Proc().m_Stack.empty() && pads.size() < 10) pads.push_back(Step());
    // The dismissing command itself sends a pad with nothing pressed. In the hot seat it then adds
    // a press and a release of cross, 0x800 and 0, before the scripted right, 0x10. In a turn it
    // adds nothing and right follows at once.
    const std::vector<uint32_t> hotSeat = {0, 0x800, 0, 0x10};
    const std::vector<uint32_t> inTurn = {0, 0x10};
    EXPECT_EQ(pads, state == TurnLogic::HotSeat ? hotSeat : inTurn) << state;
  }
}

TEST_F(AIProcessorTest, EachWeaponTakesItsShotSequence) {
  struct Case {
    int32_t weapon;
    uint32_t running;
    std::vector<uint32_t> sequence;
  };
  // Sequences are listed from the top of the stack, in running order. Weapon 7 appears twice: its
  // first plan ends by looking for and taking a second shot, and the second plan leaves out the
  // weapon selection and ends in the retreat. Weapon 40 ends in SHOT_TAKE_SHOT again, after
  // picking another weapon.
  const std::vector<Case> kCases = {
      {0,
       SHOT_TAKE_SHOT,
       {MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, SHOT_POWERUP, WAIT_WEAPON_FIRED,
        THINK_RETREAT_FULL}},
      {1,
       SHOT_TAKE_SHOT,
       {MOVE_SHOT_WALK, SHOT_FACE_SHOT_DIRECTION, SHOT_SELECT_WEAPON, SHOT_TARGET, SHOT_AIM, SHOT_POWERUP,
        WAIT_WEAPON_FIRED, THINK_RETREAT_FULL}},
      {6,
       SHOT_TAKE_SHOT,
       {MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_SET_AIRSTRIKE_DIRECTION, SHOT_TARGET, PAD_PRESS_CROSS,
        PAD_RELEASE_CROSS, WAIT_WEAPON_FIRED, THINK_RETREAT_FULL}},
      {7,
       SHOT_TAKE_SHOT,
       {MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, PAD_PRESS_CROSS, PAD_RELEASE_CROSS,
        WAIT_WEAPON_FIRED, WAIT_SAFE, THINK_FIND_BEST_2ND_SHOT, SHOT_TAKE_2ND_SHOT}},
      {7,
       SHOT_TAKE_2ND_SHOT,
       {MOVE_SHOT_WALK, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, PAD_PRESS_CROSS, PAD_RELEASE_CROSS, WAIT_WEAPON_FIRED,
        THINK_RETREAT_FULL}},
      {16,
       SHOT_TAKE_SHOT,
       {MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, PAD_PRESS_CROSS, PAD_RELEASE_CROSS,
        WAIT_DETONATION_TIME, PAD_PRESS_CROSS, PAD_RELEASE_CROSS, THINK_RETREAT_FULL}},
      {40,
       SHOT_TAKE_SHOT,
       {SHOT_SELECT_WEAPON, PAD_PRESS_CROSS, PAD_RELEASE_CROSS, MOVE_JETPACK, PAD_PRESS_CROSS, PAD_RELEASE_CROSS,
        WAIT_PLOB_IDLE, THINK_START, THINK_RESET, THINK_NO_SEARCH, THINK_FORBID_UTILTIES, THINK_PICK_WEAPON,
        THINK_TEST_SKIP_GO, SHOT_TAKE_SHOT}},
      {41, SHOT_TAKE_SHOT, {SHOT_SELECT_WEAPON, SHOT_TARGET, PAD_PRESS_CROSS, PAD_RELEASE_CROSS}},
      {42, SHOT_TAKE_SHOT, {MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, WAIT_1_SEC, PAD_PRESS_CROSS, PAD_RELEASE_CROSS}},
      // The golf weapons and the tools without a plan push nothing.
      {13, SHOT_TAKE_SHOT, {}},
      {21, SHOT_TAKE_SHOT, {}},
  };
  // A reference into the shot manager's own state, which TakeShot reads. That is why the test
  // resets it before each case and once more at the end.
  Shot& best = ShotMan::GetInstance()->GetBestShot();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " running 0x" << std::hex << c.running);
    Proc().m_Stack.clear();
    best.Reset();
    best.m_iWeapon = c.weapon;
    // TakeShot is called directly, without a step, so the running command has to be set by hand.
    // It is what tells the first shot of weapon 7 from the second.
    Proc().m_iCurrentCommand = (int32_t)c.running;
    Proc().m_fThinkBudget = 30.0f;
    Proc().TakeShot();
    EXPECT_EQ(StackTopDown(), c.sequence);
    // Only the first plan for weapon 7 uses up the think budget. The other cases must leave the 30
    // untouched.
    const bool bFirstShotgun = c.weapon == 7 && c.running == SHOT_TAKE_SHOT;
    EXPECT_EQ(Proc().m_fThinkBudget, bFirstShotgun ? 0.0f : 30.0f);
  }
  best.Reset();
}

TEST_F(AIProcessorTest, ARestoreRefusesWhatTheManagerCouldNeverHaveWritten) {
  // A plan with operands: a walk to node 5 and a test of weapon 2.
  Script({MOVE_WALK_LEFT, 5, THINK_TEST_WEAPON, 2, SHOT_TAKE_SHOT});
  Proc().m_iCurrentCommand = PAD_PRESS_LEFT;
  Proc().m_iPreviousCommand = -1;
  Proc().m_uStepTimer = 48;
  Proc().m_fThinkBudget = 12.5f;
  // Moves the random stream on, so the snapshot holds a stream already in use. The equal draws
  // further down show that both managers continue it alike.
  m_pMan->Draw();
  const std::vector<uint8_t> good = Snapshot(m_pMan);
  ASSERT_EQ(good.size(), AIMan::kRecordSize + 1);
  m_pSecond = ZymCreate<AIMan>();
  const std::vector<uint8_t> fresh = Snapshot(m_pSecond.Get());
  ASSERT_TRUE(Restore(m_pSecond.Get(), good));
  EXPECT_EQ(Snapshot(m_pSecond.Get()), good);
  EXPECT_EQ(m_pSecond->Draw(), m_pMan->Draw());
  // Back to the fresh state, which differs from the good block. Anything stored from a damaged
  // copy of that block would then show in the comparison.
  ASSERT_TRUE(Restore(m_pSecond.Get(), fresh));

  // Offsets in the block: the random stream's index and budget, the stack
  // entries, the top index, the current and previous commands.
  constexpr uint32_t kIndex = 0, kBudget = 2, kEntries = 20, kTop = 20 + 4 * AIStack::kCapacity;
  constexpr uint32_t kCurrent = kTop + 4 + VPadStatus::kSize, kPrevious = kCurrent + 4;
  // Writes the value lowest byte first, the order the block uses on any host. 0x1008 becomes 08 10
  // 00 00.
  auto put32 = [](std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    for (uint32_t i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  auto put16 = [](std::vector<uint8_t>& b, uint32_t at, uint16_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Each case spoils one thing in a copy of the good block, so a refusal has one cause. Most
  // values are the first ones out of range: a top of kCapacity is one past the last index, and -2
  // is one below the empty stack's -1.
  const Case kCases[] = {
      {"top beyond the stack", [&](auto& b) { put32(b, kTop, AIStack::kCapacity); }},
      {"top below -1", [&](auto& b) { put32(b, kTop, (uint32_t)-2); }},
      {"unknown command on top", [&](auto& b) { put32(b, kEntries + 4 * 4, 0x1008); }},
      {"unknown group", [&](auto& b) { put32(b, kEntries + 4 * 4, 0x6000); }},
      {"walk to a node beyond the graph", [&](auto& b) { put32(b, kEntries + 4 * 3, 64); }},
      {"test of a weapon beyond the table", [&](auto& b) { put32(b, kEntries + 4 * 1, 50); }},
      {"walk without its operand",
       [&](auto& b) {
         // With the top at 0 the walk is the lone entry, so there is nothing below it to serve as
         // its node.
         put32(b, kEntries, MOVE_WALK_LEFT);
         put32(b, kTop, 0);
       }},
      {"unknown current command", [&](auto& b) { put32(b, kCurrent, 0x5001); }},
      {"unknown previous command", [&](auto& b) { put32(b, kPrevious, 7); }},
      {"random index beyond its words", [&](auto& b) { put16(b, kIndex, 4); }},
      {"random budget beyond a remix", [&](auto& b) { put16(b, kBudget, 65); }},
      {"block cut short", [&](auto& b) { b.resize(b.size() - 3); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    c.damage(bad);
    std::string log;
    // Starts as true, so the test also fails if the restore never runs.
    bool bTaken = true;
    log = vistest::Logged([&] { bTaken = Restore(m_pSecond.Get(), bad); });
    EXPECT_FALSE(bTaken);
    EXPECT_EQ(Snapshot(m_pSecond.Get()), fresh);
  }
}

TEST_F(AIProcessorTest, ThePlannersStateRoundTripsAndARestoreRefusesPlannerDataOutOfRange) {
  const std::vector<uint8_t> plain = Snapshot(m_pMan);
  ASSERT_EQ(plain.size(), AIMan::kRecordSize + 1);
  auto put32 = [](std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    for (uint32_t i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  auto putFloat = [&](std::vector<uint8_t>& b, uint32_t at, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    put32(b, at, v);
  };
  // Where each planner's part starts in the block, and offsets within.
  constexpr uint32_t kShots = AIMan::kProcessorRecordSize;
  constexpr uint32_t kNodes = kShots + ShotMan::kStateSize;
  constexpr uint32_t kWeapons = kNodes + NodeMan::kStateSize;
  constexpr uint32_t kRope = kWeapons + WeaponPriorityList::kStateSize;
  constexpr uint32_t kPath = kRope + AIRopeMan::kStateSize;
  static_assert(kPath + AStarMan::kStateSize == AIMan::kRecordSize);
  constexpr uint32_t kTestIndex = kShots + 4 + ShotMan::kMaxTargets * 12;
  constexpr uint32_t kBest = kTestIndex + 12, kTest = kBest + Shot::kStateSize;
  constexpr uint32_t kPhase = kTest + Shot::kStateSize + 12;
  constexpr uint32_t kFlightSteps = kPhase + 4 + 4 + 4 + 12;
  constexpr uint32_t kNode1 = kNodes + 4 + NodeMan::kNodeStateSize;
  constexpr uint32_t kWalkQueue = kNodes + 4 + NodeMan::kMaxNodes * NodeMan::kNodeStateSize;
  // A queue is a ring of kQueueSize words followed by its head and its count. The head counts
  // words and the count counts pairs, so a head of 1 is refused and so is a count above half the
  // ring.
  constexpr uint32_t kWalkHead = kWalkQueue + 4 * NodeMan::kQueueSize;
  constexpr uint32_t kCurrentTest = kWalkQueue + 3 * NodeMan::kQueueStateSize;

  // A state every planner could have written: a graph of the root and one
  // node walked to on its right with one walk test queued, a best shot of
  // the grenade, two weapons left to pick, a rope command on its stack and
  // a jet-pack path of two chunks.
  std::vector<uint8_t> good = plain;
  // No targets, no shot aimed at a creature, no simulation, no test.
  put32(good, kShots, 0);
  put32(good, kBest + 40, (uint32_t)-1);
  put32(good, kTest + 40, (uint32_t)-1);
  put32(good, kPhase, (uint32_t)-1);
  put32(good, kPhase + 8, (uint32_t)-1);
  good[kPhase + 7] = 0;
  put32(good, kCurrentTest, (uint32_t)-1);
  put32(good, kCurrentTest + 4, (uint32_t)-1);
  for (uint32_t q = 0; q < 3; ++q) {
    put32(good, kWalkHead + q * NodeMan::kQueueStateSize, 0);
    put32(good, kWalkHead + q * NodeMan::kQueueStateSize + 4, 0);
  }
  for (uint32_t at : {kNodes + 4u, kNode1}) {
    good[at + 16] = 0;
    put32(good, at + 17, 0);
    put32(good, at + 29, 0);
  }
  put32(good, kBest + 4, 2);
  putFloat(good, kBest + 16, 40.0f);
  put32(good, kNodes, 2);
  // Node 0 is the root, with no parent and no move. Node 1 names 0 as its parent and was reached
  // by walking right.
  put32(good, kNodes + 4 + 8, (uint32_t)-1);
  put32(good, kNodes + 4 + 12, NodeMan::kNoMove);
  putFloat(good, kNode1, 12.0f);
  put32(good, kNode1 + 8, 0);
  put32(good, kNode1 + 12, NodeMan::kWalkRight);
  put32(good, kNode1 + 25, (uint32_t)-1);
  // One pair of node and move, with the head at 0 and a count of 1.
  put32(good, kWalkQueue, 1);
  put32(good, kWalkQueue + 4, NodeMan::kWalkLeft);
  put32(good, kWalkHead, 0);
  put32(good, kWalkHead + 4, 1);
  put32(good, kWeapons, 2);
  // Pairs of weapon and weight: weapon 0 with 10, the highest weight accepted, and weapon 2 with
  // 1.
  put32(good, kWeapons + 4, 0);
  put32(good, kWeapons + 8, 10);
  put32(good, kWeapons + 12, 2);
  put32(good, kWeapons + 16, 1);
  put32(good, kRope, AIRopeMan::ROPE_SELECT);
  put32(good, kRope + 4 * AIStack::kCapacity, 0);
  // The entries begin 12 bytes into the path's part. With a top index of 1, chunk 18 is on top and
  // 17 below it, which the check of top(0) relies on.
  put32(good, kPath + 12, 17);
  put32(good, kPath + 16, 18);
  put32(good, kPath + 12 + 4 * AIStack::kCapacity, 1);
  m_pSecond = ZymCreate<AIMan>();
  ASSERT_TRUE(Restore(m_pSecond.Get(), good));
  // Written back byte for byte; the planners hold what was restored.
  EXPECT_EQ(Snapshot(m_pSecond.Get()), good);
  EXPECT_EQ(ShotMan::GetInstance()->GetBestShot().m_iWeapon, 2);
  EXPECT_EQ(NodeMan::GetInstance()->GetNumNodes(), 2u);
  EXPECT_EQ(NodeMan::GetInstance()->GetMove(1), (uint32_t)NodeMan::kWalkRight);
  EXPECT_EQ(WeaponPriorityList::GetInstance()->GetCount(), 2u);
  EXPECT_EQ(AIRopeMan::GetInstance().GetStack().top(0), (uint32_t)AIRopeMan::ROPE_SELECT);
  EXPECT_EQ(AStarMan::GetInstance()->GetPathStack().top(0), 18u);

  // Comparisons such as less-than and greater-than are false for NaN, so a check that only looks
  // for values outside a range would let it through.
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case kCases[] = {
      {"more targets than the list holds", [&](auto& b) { put32(b, kShots, ShotMan::kMaxTargets + 1); }},
      {"a target that is no creature of the game",
       [&](auto& b) {
         // The count is raised along with the entry, because with no targets the entry would not
         // be in use.
         put32(b, kShots, 1);
         put32(b, kShots + 4, 3);
       }},
      {"a generator cursor far beyond any", [&](auto& b) { put32(b, kTestIndex, 1u << 20); }},
      {"a best shot of a weapon beyond the table", [&](auto& b) { put32(b, kBest + 4, 50); }},
      {"a best shot facing neither way", [&](auto& b) { put32(b, kBest + 12, 2); }},
      {"a best shot's aim that is no number", [&](auto& b) { putFloat(b, kBest + 16, kNaN); }},
      {"a test shot aimed at no creature of the game", [&](auto& b) { put32(b, kTest + 40, 3); }},
      {"a simulation phase beyond the blast test", [&](auto& b) { put32(b, kPhase, 2); }},
      {"a simulation longer than any may run",
       [&](auto& b) {
         // The good block has phase -1, no simulation. Phase 0 makes one active, so that its step
         // count matters.
         put32(b, kPhase, 0);
         put32(b, kFlightSteps, ShotMan::kMaxSimulationSteps + 1);
       }},
      {"more nodes than the graph holds", [&](auto& b) { put32(b, kNodes, NodeMan::kMaxNodes + 1); }},
      {"a node that is its own parent", [&](auto& b) { put32(b, kNode1 + 8, 1); }},
      {"a node reached by no test", [&](auto& b) { put32(b, kNode1 + 12, 6); }},
      {"a node next to a creature beyond any game", [&](auto& b) { put32(b, kNode1 + 25, PlobMan::kMaxPlobs); }},
      {"a queue head between pairs", [&](auto& b) { put32(b, kWalkHead, 1); }},
      {"a queue fuller than its ring", [&](auto& b) { put32(b, kWalkHead + 4, NodeMan::kQueueSize / 2 + 1); }},
      {"a queued test of a node beyond the graph", [&](auto& b) { put32(b, kWalkQueue, 2); }},
      {"a current test of a node beyond the graph",
       [&](auto& b) {
         put32(b, kCurrentTest, 2);
         put32(b, kCurrentTest + 4, 0);
       }},
      {"more weapons than the list holds", [&](auto& b) { put32(b, kWeapons, WeaponPriorityList::kMaxEntries + 1); }},
      {"a listed weapon beyond the table", [&](auto& b) { put32(b, kWeapons + 4, 50); }},
      {"a weight above any base weight", [&](auto& b) { put32(b, kWeapons + 8, 11); }},
      {"a rope stack top beyond the stack", [&](auto& b) { put32(b, kRope + 4 * AIStack::kCapacity, 256); }},
      {"an unknown rope command", [&](auto& b) { put32(b, kRope, AIRopeMan::ROPE_LAST + 1); }},
      {"a path top below the empty stack",
       [&](auto& b) { put32(b, kPath + 12 + 4 * AIStack::kCapacity, (uint32_t)-2); }},
      {"a path chunk beyond any landscape", [&](auto& b) { put32(b, kPath + 16, AStarMan::kChunkLimit); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    c.damage(bad);
    bool bTaken = true;
    const std::string log = vistest::Logged([&] { bTaken = Restore(m_pSecond.Get(), bad); });
    EXPECT_FALSE(bTaken);
    // The log line shows that the block was turned down by the snapshot check and not lost in some
    // other way.
    EXPECT_NE(log.find("snapshot refused"), std::string::npos) << log;
    // Nothing of it was stored.
    EXPECT_EQ(Snapshot(m_pSecond.Get()), good);
  }
  // The planners are reached through shared instances, so the invented state is replaced by the
  // one found at the start.
  ASSERT_TRUE(Restore(m_pSecond.Get(), plain));
}

}  // namespace
