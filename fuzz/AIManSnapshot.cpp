// Whole-game snapshots received from outside, restored into the computer
// player's manager: a tree holding the player manager (with the computer's
// input player) and the manager, mid-way through a scripted plan of pad
// presses and waits, with its planners holding state of their own (a graph
// of standing positions, weapons left to pick, a best shot, a rope plan
// and a jet-pack path), which the record carries field by field. The first byte of an input chooses the snapshot kind
// (bit 0: kind 2, else kind 1); the rest is the task part. A restore either
// takes or leaves the whole input (a stack top outside the stack, an
// unknown command, an operand out of range or a random state the generator
// never makes are refused); after it the tree is stepped, so that whatever
// plan was taken runs, and written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_AIMAN_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "ai/WeaponPriorityList.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "input/PlayerMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace AIManSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;

void BuildTree() {
  if (!s_pData) {
    s_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
  }
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  PlayerMan* pPlayers = Fuzz::AddTask<PlayerMan>(pRoot);
  pPlayers->BindSlotPlayer(0, VPadStatus::kSource_Computer);
  AIMan* pMan = Fuzz::AddTask<AIMan>(pRoot);
  // The planners' state, the same for every input: a graph of two
  // standing positions, two weapons to pick, a best shot of the grenade, a
  // rope plan's first command and a jet-pack path of two chunks.
  NodeMan::GetInstance()->NoSearch(10.0f, 20.0f);
  WeaponPriorityList* pList = WeaponPriorityList::GetInstance();
  pList->Clear();
  pList->Add(0, 10);
  pList->Add(2, 1);
  Shot& best = ShotMan::GetInstance()->GetBestShot();
  best.Reset();
  best.m_iWeapon = 2;
  best.m_fAim = 40.0f;
  best.m_fPower = 0.5f;
  best.m_iFuse = 3;
  AIRopeMan::GetInstance().AbortPlan();
  AIRopeMan::GetInstance().EditStack().push(AIRopeMan::ROPE_SELECT, "seed");
  AStarMan::GetInstance()->AbortPlan();
  AStarMan::GetInstance()->GetPathStack().push(17, "seed");
  AStarMan::GetInstance()->GetPathStack().push(18, "seed");
  // A plan in the middle of its pad presses and waits: the snapshot holds
  // commands, the timer and the random stream moved on.
  AIStack& stack = pMan->GetProcessor().m_Stack;
  const uint32_t plan[] = {PAD_RELEASE_CROSS, WAIT_1_SEC, PAD_PRESS_CROSS,
                           PAD_RELEASE_LEFT,  WAIT_1_SEC, PAD_PRESS_LEFT};
  for (uint32_t id : plan) stack.push(id, "seed");
  pMan->Draw();
  for (int step = 0; step < 5; ++step) s_pTaskMan->LogicUpdate(0);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_AIMAN_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 262144) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 4; ++step) s_pTaskMan->LogicUpdate(0);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace AIManSnapshotFuzz

ZYM_FUZZ_TARGET(AIManSnapshot, AIManSnapshotFuzz::TestOneInput, AIManSnapshotFuzz::Initialize);
