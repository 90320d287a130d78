/*
 * Steps, draws, kills and saves the game task tree. A logic step pumps the outside services, moves
 * the clocks, walks the tree from m_pRootTask and only then serves the requests queued by Snapshot
 * and Restore, so that both work on a tree whose updates are done. The public kill methods share a
 * depth counter and two dead lists: KillChildren fills the current list, and EndKill empties it
 * once the depth is back at zero. Sizing, writing, checking and restoring all go through
 * ForEachSelected, because its visiting order alone pairs a record with its task.
 */
#include "tasks/TaskMan.h"

#include <utility>

#include "XApp/Message.h"
#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/api/IGameFlow.h"
#include "input/api/IInputService.h"
#include "online/api/INetwork.h"
#include "profile/api/IProfileService.h"
#include "shell/api/IApplication.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(TaskMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0xB3E5172C, 0x4D08,
                      0x4A9E, 0x81F6, 0x2C73D9A05EB1);
ZYM_INTERFACE_MAP(TaskMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

TaskMan* TaskMan::c_pTheInstance = nullptr;

namespace {

// The colour of the pumps' performance brackets.
const XColor4ub kPumpBracketColour = {255, 255, 255, 255};

// Runs a pump inside a named performance bracket of the application.
template <class Fn>
void Pump(const char* pName, Fn update) {
  g_App->StartPerfBracket(kPumpBracketColour, pName);
  update();
  g_App->EndPerfBracket();
}

// Calls fn on the task and every task below it, in pre-order, holding a
// reference to each task while it and its subtree are visited.
template <class Fn>
void ForEachInPreOrder(TaskObject* pTask, Fn& fn) {
  if (!pTask) return;
  fn(pTask);
  TaskObject* pChild = pTask->GetFirstChild();
  while (pChild) {
    ZymPtr<TaskObject> hold(pChild);
    ForEachInPreOrder(pChild, fn);
    pChild = pChild->GetNextSibling();
  }
}

// Filters single tasks, not subtrees: the children of an unselected task are still visited, and so
// are suspended tasks, whose flag must itself be recorded. A null root visits nothing.
template <class Fn>
void ForEachSelected(TaskObject* pRoot, uint8_t kind, Fn fn) {
  auto visit = [&](TaskObject* pTask) {
    if (pTask->IsSelectedForSnapshot(kind)) fn(pTask);
  };
  ZymPtr<TaskObject> hold(pRoot);
  ForEachInPreOrder(pRoot, visit);
}

}  // namespace

TaskMan::TaskMan() { c_pTheInstance = this; }

TaskMan::~TaskMan() {
  // A newer instance may have taken the pointer over since, and it must keep it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_DeadLists[0].clear();
  m_DeadLists[1].clear();
  m_pRootTask = nullptr;
}

uint32_t TaskMan::GetUpdateType() { return kUpdateTimed | kUpdatePerFrame; }

ZRESULT TaskMan::HandleMessage(const Message* pMessage) {
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      if (Service::HandleMessage(pMessage) < 0) return ZYM_E_FAIL;
      Initialize();
      return ZYM_OK;
    case kMsgTaskDeath:
      CleanUp();
      return Service::HandleMessage(pMessage);
    default:
      return Service::HandleMessage(pMessage);
  }
}

// Requests still pending are dropped here without a call to their callbacks.
void TaskMan::Initialize() {
  m_pRootTask = nullptr;
  m_uStepClock = 0;
  m_uGameClock = 0;
  m_uPauseClock = 0;
  m_uLastGraphicTime = 0;
  m_uGraphicClock = 0;
  m_nTasksUpdated = 0;
  m_nSnapshotRequests = 0;
  m_SnapshotRequest = Request();
  m_RestoreRequest = Request();
  m_bTreeChanged = 0;
}

void TaskMan::CleanUp() {}

int32_t TaskMan::LogicUpdate(uint32_t) {
  Pump("GameFlow", [] { g_Flow->UpdateHomeScreen(); });
  Pump("net", [] { g_Network->NetUpdate(); });
  Pump("WiFiGame", [] { g_Network->UpdateMatch(); });
  Pump("UserProfileUtils", [] { g_Network->UpdateSocialOperations(); });
  Pump("SteamLobby", [] { g_Network->PumpLobbyScreen(); });

  m_nTasksUpdated = 0;
  // Pausing only chooses which clock moves. The walk below runs either way, so in a paused step
  // the tasks receive the same game time as before.
  if (g_Flow->IsPaused())
    m_uPauseClock += kLogicStep;
  else
    m_uGameClock += kLogicStep;
  m_uStepClock += kLogicStep;

  {
    // The root may be replaced or dropped during the walk.
    ZymPtr<TaskObject> root(m_pRootTask);
    LogicWalk(root);
  }
  m_bTreeChanged = 0;

  // The snapshot comes first, so when both are pending it records the state before the restore.
  // The bits are read again for the second test: a restore requested by the snapshot's callback is
  // carried out in this same step.
  if (m_nSnapshotRequests & kRequestSnapshot) CreateDataSnapshot();
  if (m_nSnapshotRequests & kRequestRestore) RestoreDataSnapshot();
  return (int32_t)kLogicStep;
}

// Suspension is tested as the walk reaches a task. One that suspends a later sibling stops it in
// this step, but one that suspends itself in its own update still has its children walked.
void TaskMan::LogicWalk(TaskObject* pTask) {
  if (!pTask || pTask->IsSuspended()) return;
  pTask->LogicUpdate(m_uGameClock);
  ++m_nTasksUpdated;
  // Read after the task's own update, so that children it has just added
  // are walked in this step; each next sibling is read only after the
  // child's whole subtree has been walked.
  TaskObject* pChild = pTask->GetFirstChild();
  while (pChild) {
    // The child may kill itself in its update, which can drop the tree's last reference to it; the
    // hold keeps its sibling link readable afterwards.
    ZymPtr<TaskObject> hold(pChild);
    LogicWalk(pChild);
    pChild = pChild->GetNextSibling();
  }
}

int32_t TaskMan::GraphicUpdate(uint32_t now) {
  Pump("WiFiGame", [] { g_Network->UpdateMatch(); });
  Pump("WiFiUtils", [] { g_Network->UpdateOnlineUtils(); });
  Pump("WiFiError", [] { g_Network->UpdateErrorPopUps(); });
  Pump("MemStickUtil", [] { g_Profile->UpdateStorage(); });
  Pump("KeyboardUtil", [] { g_Input->UpdateKeyboard(); });
  // Unsigned subtraction stays right when the engine time wraps: from 0xFFFFFFF0 to 0x10 it adds
  // 32. In the first update after Initialize the last time is 0, so the clock jumps straight to
  // now.
  m_uGraphicClock += now - m_uLastGraphicTime;
  {
    ZymPtr<TaskObject> root(m_pRootTask);
    GraphicWalk(root);
  }
  m_uLastGraphicTime = now;
  return 0;
}

void TaskMan::GraphicWalk(TaskObject* pTask) {
  if (!pTask || pTask->IsSuspended()) return;
  pTask->GraphicUpdate(m_uGraphicClock);
  for (TaskObject* pChild = pTask->GetFirstChild(); pChild; pChild = pChild->GetNextSibling()) GraphicWalk(pChild);
}

void TaskMan::SetRootTask(TaskObject* pTask) {
  ZYM_ASSERT(pTask != nullptr);
  // Runs before the assignment, so during its Initialize the task is not yet what GetRootTask
  // returns.
  pTask->Initialize();
  m_pRootTask = pTask;
}

// The child's own sibling link must be null on entry, since whatever chain hangs from it joins the
// list too. Appending at the end keeps the order of the earlier children, and with it the order of
// the snapshot records.
void TaskMan::AddChild(TaskObject* pParent, TaskObject* pChild) {
  if (!pParent || !pChild) return;
  if (!pParent->m_pFirstChild) {
    pParent->m_pFirstChild = pChild;
    return;
  }
  TaskObject* pLast = pParent->m_pFirstChild;
  while (pLast->m_pNextSibling) pLast = pLast->m_pNextSibling;
  pLast->m_pNextSibling = pChild;
}

// For children A (with a child A1) and B, the dead list receives A, A1, B, while CleanUp runs on
// A1, A, B. The caller must have raised the kill depth, or a kill made inside a CleanUp would
// release the list too early.
void TaskMan::KillChildren(TaskObject* pTask) {
  ZymPtr<TaskObject> child(pTask->m_pFirstChild);
  while (child) {
    m_DeadLists[m_nDeadListIndex].push_back(child);
    KillChildren(child);
    child->CleanUp();
    // Held here while the link that held it goes.
    ZymPtr<TaskObject> next(child->m_pNextSibling);
    child->m_pNextSibling = nullptr;
    child = std::move(next);
  }
  pTask->m_pFirstChild = nullptr;
}

void TaskMan::KillChild(TaskObject* pParent, TaskObject* pChild) {
  // Raised even for a null child, because EndKill lowers it on every path.
  ++m_nKillDepth;
  if (pChild) {
    ZymPtr<TaskObject> hold(pChild);
    m_DeadLists[m_nDeadListIndex].push_back(hold);
    KillChildren(pChild);
    // CleanUp runs before the unlinking below, so the child is still in its parent's list at that
    // point. With a null parent the child is killed but no list is touched.
    pChild->CleanUp();
    if (pParent) {
      if (pParent->m_pFirstChild == pChild) {
        pParent->m_pFirstChild = pChild->m_pNextSibling;
        pChild->m_pNextSibling = nullptr;
      } else {
        for (TaskObject* p = pParent->m_pFirstChild; p; p = p->m_pNextSibling)
          if (p->m_pNextSibling == pChild) {
            // The successor is linked in before the child's own link is cleared. Killing B in A,
            // B, C leaves A pointing to C and B pointing to nothing.
            p->m_pNextSibling = pChild->m_pNextSibling;
            pChild->m_pNextSibling = nullptr;
            break;
          }
      }
    }
  }
  EndKill();
}

void TaskMan::KillAllChildren(TaskObject* pTask) {
  ++m_nKillDepth;
  if (pTask) {
    ZymPtr<TaskObject> hold(pTask);
    KillChildren(pTask);
  }
  EndKill();
}

void TaskMan::KillAll() {
  ++m_nKillDepth;
  if (m_pRootTask) {
    KillChildren(m_pRootTask);
    // The root does not pass through the dead list. During a logic or graphic walk the reference
    // taken by the update method keeps it alive until that walk ends.
    m_pRootTask = nullptr;
  }
  EndKill();
}

// A KillChild called from a CleanUp takes the depth from 1 to 2 and back to 1, so nothing is
// released until the outer kill brings it to 0.
void TaskMan::EndKill() {
  if (--m_nKillDepth == 0) ReleaseDeadList();
}

void TaskMan::ReleaseDeadList() {
  std::vector<ZymPtr<TaskObject>>& list = m_DeadLists[m_nDeadListIndex];
  // Kills made by the releases below go to the other list.
  m_nDeadListIndex ^= 1;
  if (list.empty()) return;
  m_bReleasing = 1;
  // By index: a nested release may append to this list.
  for (size_t i = 0; i < list.size(); ++i) {
    // Moved out of the vector before the release, since a destructor that kills more tasks may
    // append to the list and move its storage.
    ZymPtr<TaskObject> p(std::move(list[i]));
    p = nullptr;
  }
  m_bReleasing = 0;
  list.clear();
}

void TaskMan::ProcessObjectAndChildren(TaskObject* pTask) {
  ZymPtr<TaskObject> hold(pTask);
  ProcessWalk(pTask);
}

// Each task gets its logic and graphic update together, before its children get either. The clocks
// and m_nTasksUpdated do not move.
void TaskMan::ProcessWalk(TaskObject* pTask) {
  if (!pTask || pTask->IsSuspended()) return;
  pTask->LogicUpdate(m_uGameClock);
  pTask->GraphicUpdate(m_uGraphicClock);
  TaskObject* pChild = pTask->GetFirstChild();
  while (pChild) {
    ZymPtr<TaskObject> hold(pChild);
    ProcessWalk(pChild);
    pChild = pChild->GetNextSibling();
  }
}

// Only records the request. The buffer is first used at the end of the step, so it must stay valid
// until the callback runs or CancelRequests drops the request.
bool TaskMan::Snapshot(uint8_t kind, uint8_t* pBuffer, uint32_t capacity, SnapshotDoneFn pDone, void* pArgument,
                       SnapshotFitFn pFit) {
  if (m_nSnapshotRequests & kRequestSnapshot) return false;
  m_nSnapshotRequests |= kRequestSnapshot;
  m_SnapshotRequest = Request();
  m_SnapshotRequest.m_nKind = kind;
  m_SnapshotRequest.m_pWrite = pBuffer;
  m_SnapshotRequest.m_nSize = capacity;
  m_SnapshotRequest.m_pDone = pDone;
  m_SnapshotRequest.m_pFit = pFit;
  m_SnapshotRequest.m_pArgument = pArgument;
  return true;
}

bool TaskMan::Restore(uint8_t kind, const uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pDone, void* pArgument) {
  if (m_nSnapshotRequests & kRequestRestore) return false;
  m_nSnapshotRequests |= kRequestRestore;
  m_RestoreRequest = Request();
  m_RestoreRequest.m_nKind = kind;
  m_RestoreRequest.m_pRead = pBuffer;
  m_RestoreRequest.m_nSize = size;
  m_RestoreRequest.m_pDone = pDone;
  m_RestoreRequest.m_pArgument = pArgument;
  return true;
}

// Cancelled requests get no callback. Matching is by pointer value alone, so requests that share
// an argument are dropped together.
void TaskMan::CancelRequests(void* pArgument) {
  if ((m_nSnapshotRequests & kRequestSnapshot) && m_SnapshotRequest.m_pArgument == pArgument) {
    m_nSnapshotRequests &= ~kRequestSnapshot;
    m_SnapshotRequest = Request();
  }
  if ((m_nSnapshotRequests & kRequestRestore) && m_RestoreRequest.m_pArgument == pArgument) {
    m_nSnapshotRequests &= ~kRequestRestore;
    m_RestoreRequest = Request();
  }
}

// Measures the tree as it stands now, so the result holds only until tasks are added, killed or
// given another mask. Two selected tasks with the base's one-byte record give 24 + 1 + 1 = 26.
uint32_t TaskMan::GetSnapshotDataSize(uint8_t kind) {
  uint32_t size = kSnapshotHeadSize;
  ForEachSelected(m_pRootTask, kind, [&](TaskObject* pTask) { size += pTask->GetDataSize(); });
  return size;
}

uint32_t TaskMan::CreateDataSnapshot() {
  // The request is taken off first: its callback may make a new one.
  Request request = m_SnapshotRequest;
  m_nSnapshotRequests &= ~kRequestSnapshot;
  m_SnapshotRequest = Request();

  const uint32_t size = GetSnapshotDataSize(request.m_nKind);
  // Tasks that came or went since the request: the requester fits its
  // buffer to the tree, so that the part holds exactly what is written.
  if (request.m_pWrite && size != request.m_nSize && request.m_pFit) {
    if (uint8_t* pFitted = request.m_pFit(request.m_pArgument, size)) {
      request.m_pWrite = pFitted;
      request.m_nSize = size;
    }
  }
  // When the fit callback returned null, the old buffer still serves if it is large enough: with
  // 100 bytes held and 90 needed, 90 are written.
  if (!request.m_pWrite || size > request.m_nSize) {
    // The tree has grown past the buffer sized at the request.
    g_PlobsVAZ_LogContext.Error().PrintF("TaskMan: snapshot needs %u bytes, buffer holds %u", size, request.m_nSize);
    if (request.m_pDone) request.m_pDone(request.m_pArgument, ZYM_E_FAIL);
    return 0;
  }
  WriteTaskPart(request.m_nKind, request.m_pWrite, size);
  if (request.m_pDone) request.m_pDone(request.m_pArgument, ZYM_OK);
  return size;
}

uint32_t TaskMan::WriteTaskPart(uint8_t kind, uint8_t* pBuffer, uint32_t capacity) {
  const uint32_t size = GetSnapshotDataSize(kind);
  if (!pBuffer || size > capacity) return 0;
  // Bounded by the computed size rather than the capacity, so a record longer than its task
  // declared shows up as an overflow even when the buffer has room to spare.
  SnapshotWriter out(pBuffer, size);
  // The state is only read, not drawn from: any phase may write a part.
  const XRandom::State_t& state = g_LogicalRandomGenerator.GetState();
  // The head is 2 + 2 + 4 x 4 + 4 = 24 bytes, which must stay equal to kSnapshotHeadSize and in
  // the order ReadTaskPart reads.
  out.PutS16(state.m_nIndex);
  out.PutS16(state.m_nBudget);
  for (uint32_t word : state.m_s) out.PutU32(word);
  out.PutU32(m_uGameClock);
  ForEachSelected(m_pRootTask, kind, [&](TaskObject* pTask) {
    const uint32_t start = out.GetPosition();
    const uint32_t written = pTask->SnapshotTo(out);
    // A record must be exactly as long as its task says.
    ZYM_ASSERT(!out.IsOverflowed());
    ZYM_ASSERT(written == out.GetPosition() - start && written == pTask->GetDataSize());
  });
  ZYM_ASSERT(out.GetPosition() == size);
  return size;
}

bool TaskMan::ReadTaskPart(const Request& request, bool bApply) {
  SnapshotReader in(request.m_pRead, request.m_nSize, bApply);
  XRandom::State_t state;
  in.GetS16(state.m_nIndex);
  in.GetS16(state.m_nBudget);
  for (uint32_t& word : state.m_s) in.GetU32(word);
  // The generator only ever stores an index of 0 to 3 (it indexes the four
  // words) and a budget of 0 to 64.
  if (state.m_nIndex < 0 || state.m_nIndex > 3 || state.m_nBudget < 0 || state.m_nBudget > 64) in.Fail();
  uint32_t clock;
  in.GetU32(clock);
  if (in.IsFailed()) return false;
  if (bApply) {
    XApp::SSRSetLogicalState(state);
    m_uGameClock = clock;
    // The graphic clock is not in the snapshot, so it restarts from the restored game clock.
    m_uGraphicClock = clock;
  }
  ForEachSelected(m_pRootTask, request.m_nKind, [&](TaskObject* pTask) {
    // The walk cannot be broken off, so after a failure the remaining tasks are passed over one by
    // one.
    if (in.IsFailed()) return;
    const uint32_t start = in.GetPosition();
    const uint32_t read = pTask->RestoreFrom(in);
    if (in.IsFailed()) return;
    ZYM_ASSERT(read == in.GetPosition() - start && read == pTask->GetDataSize());
  });
  return !in.IsFailed() && in.GetPosition() == in.GetSize();
}

uint32_t TaskMan::RestoreDataSnapshot() {
  Request request = m_RestoreRequest;
  m_nSnapshotRequests &= ~kRequestRestore;
  m_RestoreRequest = Request();

  // The buffer must fit the present tree exactly, and every record must
  // read back sound, before anything is changed.
  const uint32_t size = GetSnapshotDataSize(request.m_nKind);
  if (!request.m_pRead || request.m_nSize != size || !ReadTaskPart(request, false)) {
    g_PlobsVAZ_LogContext.Error().PrintF("TaskMan: snapshot of %u bytes refused (tree needs %u)", request.m_nSize,
                                         size);
    if (request.m_pDone) request.m_pDone(request.m_pArgument, ZYM_E_FAIL);
    return 0;
  }
  // These calls come between the check and the applying pass, so they must not change the tree,
  // the masks or the record sizes, or the records would no longer line up.
  ForEachSelected(m_pRootTask, request.m_nKind, [](TaskObject* pTask) { pTask->PreRestoreSnapshot(); });
  // Checked above, so applying cannot fail.
  const bool bRestored = ReadTaskPart(request, true);
  ZYM_ASSERT(bRestored);
  // A separate walk, so that each task can rely on every other selected task being restored
  // already.
  ForEachSelected(m_pRootTask, request.m_nKind, [](TaskObject* pTask) { pTask->PostRestoreSnapshot(); });
  if (request.m_pDone) request.m_pDone(request.m_pArgument, ZYM_OK);
  return size;
}
