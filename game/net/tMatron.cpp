/*
 * Runs the service root as a state machine: m_step points at the method for the current stage, and
 * Update runs it after the storage has had its turn. The way up is setup, lock services, storage,
 * then a step that only watches for a kill request. A kill or failure on the way goes through
 * BeginCleanUp into four steps that end services, storage, other tasks and setup, then return to
 * the closed step. g_matron follows the object's life, not its open state.
 */
#include "net/tMatron.h"

#include <initializer_list>

#include "net/locker.h"
#include "net/tDebug.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tSetup.h"
#include "net/tStorage.h"
#include "net/tasklist.h"

namespace net {

tMatron* g_matron = nullptr;

namespace {
tRealm l_matronRealm("net::tMatron");
}  // namespace

tMatron* tMatron::Create(uint32_t title, int32_t mode) { return new (std::nothrow) tMatron(title, mode); }

tMatron::tMatron(uint32_t title, int32_t mode) : m_title(title), m_mode(mode) {
  NET_ASSERT(g_matron == 0);
  g_matron = this;
  SetDebugName("net::matron");
}

tMatron::~tMatron() {
  ReleaseStorage();
  if (g_matron == this) g_matron = nullptr;
}

bool tMatron::IsKindOf(eClassId id) const { return id == kClass_Matron || tObject::IsKindOf(id); }

void tMatron::ReleaseStorage() {
  // The field is emptied before DecRef, so nothing that runs from the last release can reach the
  // dying storage through GetStorage.
  tStorage* pStorage = m_pStorage;
  m_pStorage = nullptr;
  if (pStorage) pStorage->DecRef();
}

void tMatron::Update() {
  if (m_pStorage) {
    m_pStorage->Update();
    if (m_pStorage->IsInState(kState_Failed)) {
      tScope scope(this, l_matronRealm, "Update");
      scope.Fail("storage failed\n");
      BeginCleanUp(kResult_Failed);
    }
    // A closed storage is dropped before the step runs, so Update_Iwait_Storage and
    // Update_CleanUp2 see null in this same call.
    if (m_pStorage && m_pStorage->IsInState(kState_Closed)) ReleaseStorage();
  }
  (this->*m_step)();
}

void tMatron::BeginCleanUp(int32_t code) {
  if (m_pStorage) m_pStorage->Kill();
  // The step moves only when a clean-up really starts; a storage still reporting failure on later
  // updates would otherwise send it back to the first step.
  if (BeginCleanUpCommon(l_matronRealm, code)) m_step = &tMatron::Update_CleanUp1;
}

void tMatron::EndCleanUp() {
  EndCleanUpCommon(l_matronRealm);
  m_step = &tMatron::Update_Closed;
}

void tMatron::Update_Closed() {
  if (IsInState(kState_KillRequest)) {
    BeginCleanUp(kResult_Success);
    // EndCleanUp follows at once and overwrites the step just chosen, since a closed root has no
    // services or storage to wind down.
    EndCleanUp();
    return;
  }
  if (IsInState(kState_Opening)) m_step = &tMatron::Update_Init_Open;
}

void tMatron::Update_Init_Open() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  tScope scope(this, l_matronRealm, "Update_Init_Open");
  scope.Info("opening\n");
  const int32_t result = tSetup::Init();
  if (result < 0) return BeginCleanUp(scope.Trap(result));
  locker::Enable(locker::kService_0);
  m_step = &tMatron::Update_Done_Open;
}

void tMatron::Update_Done_Open() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  tScope scope(this, l_matronRealm, "Update_Done_Open");
  scope.Info("opened\n");
  locker::Enable(locker::kService_Account);
  SetStates(kState_Open);
  m_step = &tMatron::Update_Open_Idle;
}

void tMatron::Update_Open_Idle() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStates(kState_Unstable);
  m_step = &tMatron::Update_Init_Storage;
}

void tMatron::Update_Init_Storage() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  tScope scope(this, l_matronRealm, "Update_Init_Storage");
  scope.Info("starting global storage\n");
  tStorage* pStorage = tStorage::Create(hGamer());
  if (!pStorage) return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
  pStorage->IncRef();
  m_pStorage = pStorage;
  m_pStorage->Open();
  m_step = &tMatron::Update_Iwait_Storage;
}

void tMatron::Update_Iwait_Storage() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // Update has already released a storage that closed, so a null pointer past this line means that
  // it ended while starting.
  if (m_pStorage && m_pStorage->IsInState(kState_Unstable)) return;
  tScope scope(this, l_matronRealm, "Update_Iwait_Storage");
  if (!m_pStorage) {
    // The storage closed before it opened: the root cannot serve files.
    scope.Fail("storage failed\n");
    return BeginCleanUp(kResult_Failed);
  }
  scope.Info("global storage started\n");
  SetStates(kState_Open);
  m_step = &tMatron::Update_Open_Busy;
}

void tMatron::Update_Open_Busy() {
  if (IsInState(kState_KillRequest)) BeginCleanUp(kResult_Success);
}

void tMatron::Update_CleanUp1() {
  for (int32_t service : {1, 3, 4, 5, 7, 8, 9}) locker::Disable(service);
  if (m_pStorage) m_pStorage->Kill();
  m_step = &tMatron::Update_CleanUp2;
}

void tMatron::Update_CleanUp2() {
  // Service 6 stays on until the storage is gone, unlike those turned off one step earlier.
  if (m_pStorage) return;
  locker::Disable(6);
  m_step = &tMatron::Update_CleanUp3;
}

void tMatron::Update_CleanUp3() { m_step = &tMatron::Update_CleanUp4; }

void tMatron::Update_CleanUp4() {
  tasklist::Kill();
  // The kill is repeated on each update until one task is left, the root itself, so setup is
  // undone with no other task alive to use it.
  if (tasklist::GetCount() > 1) return;
  tSetup::Done();
  EndCleanUp();
}

void hMatron::Init(uint32_t title, int32_t mode) {
  // Dropping this handle's own root first lets the destructor clear g_matron when no one else
  // holds it, and the check below then passes.
  Done();
  if (g_matron) {
    // A root that someone still holds has not gone yet; a second one would
    // break the layer's one-root rule.
    tScope scope(g_matron, l_matronRealm, "hMatron::Init");
    scope.Fail("a service root still exists\n");
    return;
  }
  tMatron* pRoot = tMatron::Create(title, mode);
  if (!pRoot) return;
  Reset(pRoot);
  pRoot->Open();
}

tStorage* hMatron::GetStorage() const { return IsValid() ? Get()->GetStorage() : nullptr; }

}  // namespace net
