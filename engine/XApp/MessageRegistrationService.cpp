/*
 * Delivers each registered message to the tasks that hold an interest in it. Four tables, indexed
 * by message index, hold lists of pointers into one fixed array of interests, and a free list
 * tracks the unused ones. All of this is static because interests may outlive the service. The
 * storage is freed only when the service is gone and every interest is back in the free list, so
 * either the service's destructor or the last interest's final release does it.
 */
#include "XApp/MessageRegistrationService.h"

#include <new>

#include "XApp/Message.h"
#include "XApp/XAppUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymMemory.h"

ZYM_DEFINE_CLASS_FULL(MessageRegistrationService, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr,
                      0x4F61D2A8, 0x93C7, 0x4B05, 0xA2E4, 0x187B6C3D09F5);
ZYM_INTERFACE_MAP(MessageRegistrationService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

uint32_t MessageRegistrationService::c_uMaxMessages = 0;
// Besides sizing the array, this is the count that the free list must reach to show that no
// interest is in use. It must not change while the array exists.
uint32_t MessageRegistrationService::c_uMaxInterests = 0;
MessageRegistrationService* MessageRegistrationService::c_pTheInstance = nullptr;
const char** MessageRegistrationService::c_pMessageNames = nullptr;
MessageInterest* MessageRegistrationService::c_pInterestList = nullptr;
MessageRegistrationService::InterestList MessageRegistrationService::c_FreeInterests;
MessageRegistrationService::InterestList MessageRegistrationService::c_PendingInterests;
MessageRegistrationService::InterestList* MessageRegistrationService::c_RegMsgLogServ = nullptr;
MessageRegistrationService::InterestList* MessageRegistrationService::c_RegMsgGraphServ = nullptr;
MessageRegistrationService::InterestList* MessageRegistrationService::c_RegMsgLogEnt = nullptr;
MessageRegistrationService::InterestList* MessageRegistrationService::c_RegMsgGraphEnt = nullptr;

namespace {

void* AllocArray(size_t size) {
  // A request for zero bytes asks for one instead, so a null result can be treated as memory
  // having run out.
  void* p = zyMemAlloc(size ? size : 1, nullptr);
  if (!p) {
    zyMemOutOfResource(kOutOfMemory);
    ZYM_ASSERT(p != nullptr);
  }
  return p;
}

MessageRegistrationService::InterestList* NewLists(uint32_t n) {
  auto* p = static_cast<MessageRegistrationService::InterestList*>(
      AllocArray(sizeof(MessageRegistrationService::InterestList) * n));
  // The memory is raw, so each list is constructed in place. DeleteLists must later destroy the
  // same number of lists before it frees the block.
  for (uint32_t i = 0; i < n; ++i) new (&p[i]) MessageRegistrationService::InterestList();
  return p;
}

void DeleteLists(MessageRegistrationService::InterestList*& p, uint32_t n) {
  if (!p) return;
  for (uint32_t i = 0; i < n; ++i) p[i].~vector();
  zyMemFree(p);
  // The caller's pointer is cleared through the reference, so a second call does nothing.
  p = nullptr;
}

}  // namespace

MessageRegistrationService::MessageRegistrationService() {
  // Only one service may exist at a time, as the tables are shared statics.
  ZYM_ASSERT(c_pTheInstance == nullptr);
  c_pTheInstance = this;
  // Interests still held from an earlier service keep the arrays, and the
  // sizes they were built with.
  if (!c_pInterestList) {
    c_uMaxMessages = 500;
    ZymGetInternalConfigVar("MRS.MaxMessages", &c_uMaxMessages);
    c_uMaxInterests = 4096;
    ZymGetInternalConfigVar("MRS.MaxInterests", &c_uMaxInterests);

    c_pInterestList = static_cast<MessageInterest*>(AllocArray(sizeof(MessageInterest) * c_uMaxInterests));
    c_FreeInterests.clear();
    c_FreeInterests.reserve(c_uMaxInterests);
    for (uint32_t i = 0; i < c_uMaxInterests; ++i)
      c_FreeInterests.push_back(new (&c_pInterestList[i]) MessageInterest());
    c_PendingInterests.clear();
    c_RegMsgLogServ = NewLists(c_uMaxMessages);
    c_RegMsgGraphServ = NewLists(c_uMaxMessages);
    c_RegMsgLogEnt = NewLists(c_uMaxMessages);
    c_RegMsgGraphEnt = NewLists(c_uMaxMessages);
  }
  // Unlike the interest tables, the names go with each service, so they are allocated anew even
  // when the tables were kept. Using the kept c_uMaxMessages gives both the same index range.
  c_pMessageNames = static_cast<const char**>(AllocArray(sizeof(const char*) * c_uMaxMessages));
  for (uint32_t i = 0; i < c_uMaxMessages; ++i) c_pMessageNames[i] = nullptr;
}

MessageRegistrationService::~MessageRegistrationService() {
  // Pending interests must return to the free list first, or the count below would treat them as
  // still in use. With 4096 interests and 4095 free, the tables stay, and the release of the last
  // one frees them once c_pTheInstance is null.
  FreePendingInterests();
  if (c_FreeInterests.size() == c_uMaxInterests) FreeInterestLists();
  zyMemFree(c_pMessageNames);
  c_pMessageNames = nullptr;
  c_pTheInstance = nullptr;
}

int32_t MessageRegistrationService::Update(uint32_t) { return -1; }

ZRESULT MessageRegistrationService::HandleMessage(const Message* pMessage) {
  uint16_t type = pMessage->GetType();
  if (type == kMsgTaskBirth) return Service::HandleMessage(pMessage) < 0 ? ZYM_E_FAIL : ZYM_OK;
  if (type & kMsgRegisteredBit) {
    // Clearing the top bit leaves the index: type 0x8005 gives 5.
    uint32_t index = type & ~kMsgRegisteredBit;
    // Nobody can be registered for an index beyond the lists.
    if (!pMessage->Delegate() && index < c_uMaxMessages && c_RegMsgLogServ) {
      // These four calls fix the order of sending: all targets in one table are served before the
      // next table starts.
      ForwardMessages(c_RegMsgLogServ[index], pMessage);
      ForwardMessages(c_RegMsgLogEnt[index], pMessage);
      ForwardMessages(c_RegMsgGraphServ[index], pMessage);
      ForwardMessages(c_RegMsgGraphEnt[index], pMessage);
    }
    // This comes after the forwarding, and also runs when the message was delegated or its index
    // was out of range.
    FreePendingInterests();
  }
  return Service::HandleMessage(pMessage);
}

ZRESULT MessageRegistrationService::UnregisterForMessage(InterestList& list, MessageInterest* pInterest) {
  for (MessageInterest** p = list.begin(); p != list.end(); ++p) {
    // Entries are matched by target id and not by address, so a list should hold at most one
    // interest per task. The erase invalidates p, hence the immediate return.
    if ((*p)->m_nTargetId == pInterest->m_nTargetId) {
      list.erase(p);
      return ZYM_OK;
    }
  }
  return ZYM_E_FAIL;
}

ZRESULT MessageRegistrationService::UnregisterForMessage(MessageInterest* pInterest) {
  ZYM_ASSERT(pInterest != nullptr);
  uint32_t index = pInterest->m_nMessageIndex;
  // The four tables are created and freed together, so testing one stands for all.
  if (c_RegMsgLogEnt && index < c_uMaxMessages) {
    InterestList* lists[4] = {&c_RegMsgLogEnt[index], &c_RegMsgGraphEnt[index], &c_RegMsgLogServ[index],
                              &c_RegMsgGraphServ[index]};
    // An interest does not record which table holds it, so each is tried until one gives it up.
    for (InterestList* pList : lists)
      if (UnregisterForMessage(*pList, pInterest) == ZYM_OK) return ZYM_OK;
  }
  g_Global_LogContext.Error() << "Attempted to unregister a message interest that does not exist!"
                              << "\r\n";
  ZymAssertFailed("unknown message interest", __FILE__, __LINE__);
}

void MessageRegistrationService::ForwardMessages(const InterestList& list, const Message* pMessage) {
  if (list.empty()) return;
  // Handlers may change the list.
  InterestList copy(list);
  for (MessageInterest* p : copy)
    if (p->m_bEnabled) BaseTask::SendMessage(pMessage, (uint32_t)p->m_nTargetId, false);
}

// The message is addressed to the service's own task and reaches the interested tasks through its
// HandleMessage. A service must therefore exist.
ZRESULT MessageRegistrationService::ForwardMessage(const Message* pMessage) {
  ZYM_ASSERT(c_pTheInstance != nullptr);
  return BaseTask::SendMessage(pMessage, c_pTheInstance->GetTaskId(), false);
}

void MessageRegistrationService::FreePendingInterests() {
  for (MessageInterest* p : c_PendingInterests) c_FreeInterests.push_back(p);
  c_PendingInterests.clear();
}

// The caller must make sure that no interest is in use, since this destroys them all. It may run
// inside the final release of an interest in this very array.
void MessageRegistrationService::FreeInterestLists() {
  if (c_pInterestList) {
    for (uint32_t i = 0; i < c_uMaxInterests; ++i) c_pInterestList[i].~MessageInterest();
    zyMemFree(c_pInterestList);
    // The null pointer tells the next service's constructor to read the sizes again and build new
    // tables.
    c_pInterestList = nullptr;
  }
  c_FreeInterests.clear();
  c_PendingInterests.clear();
  // The lists need the c_uMaxMessages they were built with, so it is left unchanged here.
  DeleteLists(c_RegMsgLogServ, c_uMaxMessages);
  DeleteLists(c_RegMsgGraphServ, c_uMaxMessages);
  DeleteLists(c_RegMsgLogEnt, c_uMaxMessages);
  DeleteLists(c_RegMsgGraphEnt, c_uMaxMessages);
}
