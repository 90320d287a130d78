/*
 * Holds messages in slots until their due time has passed and then forwards them. A slot's number
 * is in the free list or the busy list, and Update moves it back to the free list when it delivers
 * the record. The lists, slots and counters are static, so the one instance allowed at a time sets
 * them up and clears them.
 */
#include "XApp/XMessageRelayService.h"

#include "XApp/Message.h"
#include "XApp/MessageRegistrationService.h"
#include "XApp/XAppUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"

ZYM_DEFINE_CLASS_FULL(XMessageRelayService, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr, 0xC5D83A17,
                      0x2E6B, 0x4A90, 0xB4F3, 0x6A1E09D7C28B);
ZYM_INTERFACE_MAP(XMessageRelayService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

XMessageRelayService* XMessageRelayService::c_pTheInstance = nullptr;
XMessageRelayService::RelayRecord* XMessageRelayService::c_RelayMessageList[kSlotCount] = {};
xtl::vector<uint32_t> XMessageRelayService::c_FreeList;
xtl::vector<uint32_t> XMessageRelayService::c_BusyList;
uint32_t XMessageRelayService::c_Stats[kStatCount] = {};

// Puts slots 0 to 255 in the free list and reserves room for as many busy ones. The counters are
// not reset, so they run on from an earlier instance.
XMessageRelayService::XMessageRelayService() {
  ZYM_ASSERT(c_pTheInstance == nullptr);
  c_pTheInstance = this;
  c_FreeList.clear();
  for (uint32_t i = 0; i < kSlotCount; ++i) {
    c_FreeList.push_back(i);
    c_RelayMessageList[i] = nullptr;
  }
  c_BusyList.clear();
  c_BusyList.reserve(kSlotCount);
}

// Messages still held are freed without being delivered.
XMessageRelayService::~XMessageRelayService() {
  for (uint32_t i = 0; i < kSlotCount; ++i)
    if (c_RelayMessageList[i]) DeleteMessageIndex(i);
  c_FreeList.clear();
  c_BusyList.clear();
  c_pTheInstance = nullptr;
  XTextStream& out = g_Global_LogContext.Message();
  out << "XMessageRelayService:     Cancelations     " << c_Stats[kStatCancelations] << "\r\n";
  out << "XMessageRelayService:     Requests         " << c_Stats[kStatRequests] << "\r\n";
  out << "XMessageRelayService:     Deliveries       " << c_Stats[kStatDeliveries] << "\r\n";
  out << "XMessageRelayService:     MaxQueueLength   " << c_Stats[kStatMaxQueueLength] << "\r\n";
}

int32_t XMessageRelayService::Update(uint32_t time) {
  uint32_t i = 0;
  while (i < c_BusyList.size()) {
    uint32_t slot = c_BusyList[i];
    RelayRecord* pRecord = slot < kSlotCount ? c_RelayMessageList[slot] : nullptr;
    // A busy slot always holds a record.
    ZYM_ASSERT(pRecord != nullptr);
    // At time 100 a message due at 99 is delivered, while one due at 100 waits for a later time.
    if (pRecord->m_uDueTime >= time) {
      ++i;
      continue;
    }
    // Both pointers are copied out because the record is deleted before they are used. The slot is
    // released before forwarding, so a handler that reaches this service finds the lists
    // consistent.
    const Message* pMessage = pRecord->m_pMessage;
    void* pBuffer = pRecord->m_pBuffer;
    delete pRecord;
    c_RelayMessageList[slot] = nullptr;
    c_FreeList.push_back(slot);
    c_BusyList.erase(c_BusyList.begin() + i);
    MessageRegistrationService::ForwardMessage(pMessage);
    ++c_Stats[kStatDeliveries];
    // The message lies in this buffer, so it can be freed only after forwarding has returned.
    zyMemFree(pBuffer);
    // Forwarding may have changed the lists: start again.
    i = 0;
  }
  return 10;
}

ZRESULT XMessageRelayService::HandleMessage(const Message* pMessage) {
  // Reduces the base class's answer to plain success or failure for this type: a positive result
  // becomes ZYM_OK.
  if (pMessage->GetType() == kMsgTaskBirth) return Service::HandleMessage(pMessage) < 0 ? ZYM_E_FAIL : ZYM_OK;
  return Service::HandleMessage(pMessage);
}

// Leaves the free and busy lists alone, so the caller must bring them into line.
void XMessageRelayService::DeleteMessageIndex(uint32_t index) {
  ZYM_ASSERT(index < kSlotCount);
  RelayRecord* pRecord = c_RelayMessageList[index];
  ZYM_ASSERT(pRecord != nullptr);
  zyMemFree(pRecord->m_pBuffer);
  delete pRecord;
  c_RelayMessageList[index] = nullptr;
}
