// XMessageRelayService: holds messages for later delivery to the message
// registration service. Each of its 256 slots holds a record of a due time,
// the message and the buffer that holds it; once the logic time has passed
// the due time the message is forwarded and its buffer freed.
#pragma once

#include "XApp/Service.h"
#include "XApp/XtlVector.h"

ZYM_DECLARE_CLASS(XMessageRelayService);

class XMessageRelayService : public Service {
  ZYM_CLASS_EX(XMessageRelayService, XServiceClass);

 public:
  static constexpr uint32_t kSlotCount = 256;

  // A held message. The record owns the buffer (from zyMemAlloc) that holds
  // the message.
  struct RelayRecord {
    uint32_t m_uDueTime;
    const Message* m_pMessage;
    void* m_pBuffer;
  };
  // Counters, in order: cancellations, requests, deliveries, longest queue.
  enum { kStatCancelations = 0, kStatRequests, kStatDeliveries, kStatMaxQueueLength, kStatCount };

  static XMessageRelayService* c_pTheInstance;
  static RelayRecord* c_RelayMessageList[kSlotCount];
  static xtl::vector<uint32_t> c_FreeList;
  static xtl::vector<uint32_t> c_BusyList;
  static uint32_t c_Stats[kStatCount];

  XMessageRelayService();
  ~XMessageRelayService() override;

  // Forwards every held message due strictly before time; returns 10.
  int32_t Update(uint32_t time) override;
  ZRESULT HandleMessage(const Message* pMessage) override;
  // Frees a used slot's buffer and record and clears the slot.
  static void DeleteMessageIndex(uint32_t index);
};
