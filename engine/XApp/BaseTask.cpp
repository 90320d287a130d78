/*
 * Gives tasks their default behaviour and runs the observer lists between them. Messages set and
 * clear a task's id, while the update methods ask to be stopped unless a derived class overrides
 * them. Observers sit in a doubly linked list made of the handles themselves, so linking and
 * unlinking allocate nothing. AddObserver links a handle, SendNotifyMessage walks the list and
 * Detach takes a handle out.
 */
#include "XApp/BaseTask.h"

#include "XApp/Message.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskIdCheckMessage.h"
#include "XApp/TaskManager.h"
#include "XApp/TimerService.h"
#include "XApp/XAppUnit.h"

ZYM_DEFINE_CLASS(BaseTask, BaseTask, XApp, kCategory_Object, 0x3E8B1F52, 0x9C4D, 0x4A67, 0xB21E, 0x7D05C3A9F418);
ZYM_INTERFACE_MAP(BaseTask, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

uint32_t BaseTask::c_uNextCreationIndex = 0;

BaseTask::BaseTask() : m_uCreationIndex(c_uNextCreationIndex++) {}

// Each Detach moves the head on, so the loop ends with an empty list and the observers' handles no
// longer point at this task.
BaseTask::~BaseTask() {
  while (m_pFirstObserver) m_pFirstObserver->Detach();
  // A task leaves the tree (and so gets its death message) before its last
  // reference goes.
  ZYM_ASSERT(m_uTaskId == kNoTask);
}

ZRESULT BaseTask::Write(IXObjectOutputStream*) { return ZYM_E_NOTIMPL; }
ZRESULT BaseTask::Read(IXObjectInputStream*) { return ZYM_E_NOTIMPL; }

int32_t BaseTask::Update(uint32_t) { return -1; }
int32_t BaseTask::LogicUpdate(uint32_t) { return -1; }
int32_t BaseTask::GraphicUpdate(uint32_t) { return -1; }
uint32_t BaseTask::GetUpdateType() { return kUpdateTimed; }

ZRESULT BaseTask::HandleMessage(const Message* pMessage) {
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      m_uTaskId = static_cast<const TaskBirthMessage*>(pMessage)->GetTaskId();
      break;
    case kMsgTaskIdCheck: {
      const TaskIdCheckMessage* pCheck = static_cast<const TaskIdCheckMessage*>(pMessage);
      ZYM_ASSERT(pCheck->GetTaskId() == m_uTaskId);
      // The answer tells the sender that the message reached a task.
      pCheck->SetAnswer();
      break;
    }
    case kMsgTaskDeath:
      m_uTaskId = kNoTask;
      break;
    default:
      break;
  }
  // Unknown messages succeed too, so a task observing with this default handler does not stop a
  // notification.
  return ZYM_OK;
}

uint32_t BaseTask::GetCurrentTime() { return TimerService::c_tCurrentGameTime; }

ZRESULT BaseTask::AddObserver(BaseTask* pObserver, ObserverHandle* pHandle, uint32_t tag, TaskMessageHandler pHandler) {
  ZYM_ASSERT(pHandle != nullptr);
  ZYM_ASSERT(pHandle->m_pNext == nullptr && pHandle->m_pPrev == nullptr);
  // A handle that is the only one in some list has no links either.
  ZYM_ASSERT(pHandle->m_pObserved == nullptr);
  pHandle->m_pObserved = this;
  pHandle->m_pObserver = pObserver;
  pHandle->m_uTag = tag;
  pHandle->m_pHandler = pHandler ? pHandler : &BaseTask::HandleMessage;
  pHandle->m_pNext = m_pFirstObserver;
  // The old head's back link is set before the head pointer is replaced.
  if (m_pFirstObserver) m_pFirstObserver->m_pPrev = pHandle;
  m_pFirstObserver = pHandle;
  return ZYM_OK;
}

ZRESULT BaseTask::SendNotifyMessage(const Message* pMessage) {
  ZRESULT result = ZYM_OK;
  for (ObserverHandle* p = m_pFirstObserver; p;) {
    // A handler may detach its own handle.
    ObserverHandle* pNext = p->m_pNext;
    // The following handle must stay attached during this call, as pNext is already read. A handle
    // added meanwhile goes to the head and is not visited in this walk.
    result = (p->m_pObserver->*(p->m_pHandler))(pMessage);
    if (result < 0) return result;
    p = pNext;
  }
  return result;
}

void ObserverHandle::Detach() {
  if (!m_pObserved) return;
  if (m_pObserved->m_pFirstObserver == this) {
    ZYM_ASSERT(m_pPrev == nullptr);
    m_pObserved->m_pFirstObserver = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = nullptr;
  } else {
    ZYM_ASSERT(m_pPrev != nullptr);
    m_pPrev->m_pNext = m_pNext;
    if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  }
  // Cleared links let the handle pass AddObserver's assertions and be attached again.
  m_pNext = nullptr;
  m_pPrev = nullptr;
  m_pObserved = nullptr;
  m_pObserver = nullptr;
}
