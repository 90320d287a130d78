#include "net/mailer.h"

#include <cstring>

#include "net/clock.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/tDatagram.h"
#include "net/tDebug.h"
#include "net/tMessageAdhoc.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tSetup.h"

namespace net {
namespace mailer {

namespace {

enum eKind : uint8_t { kKind_Data = 0, kKind_Sync = 2 };
enum {
  kData_Header = 28,
  kSync_Size = 16,
  kOffset_Nonce = 4,
  kOffset_Channel = 12,
  kOffset_Target = 13,
  kOffset_Id = 14,
  kOffset_AckChannels = 16,
  kOffset_AckIds = 20,
};
// One send tick every 250 ms; a packet not confirmed is sent again 1500 ms
// after it last went.
constexpr uint32_t kTick = 250;
constexpr uint32_t kResend = 1500;
// Bounds on what peers can make this machine hold: packets waiting for a
// gap to fill, per sender, and received messages nobody has read yet.
constexpr int kRecvQueue_Limit = 256;
constexpr int kDelivery_Limit = 1024;

// A data packet of the send queue.
struct tSendPacket {
  tSendPacket* m_pNext;
  uint32_t m_resend;  // 0: due now
  uint16_t m_id;
  uint16_t m_length;
  uint8_t m_data[kPacket_Limit];
};

// A received data packet waiting for its turn; its bytes follow it.
struct tRecvPacket {
  tRecvPacket* m_pNext;
  uint16_t m_id;
  uint16_t m_length;
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

bool g_init = false;
uint64_t g_coids[kStream_Limit];
uint8_t g_chids[kStream_Limit];
tRecvPacket* g_recvs[kStream_Limit];
int g_recv_counts[kStream_Limit];
uint16_t g_pkids_ack[kStream_Limit];
uint16_t g_pkids_rcv[kStream_Limit];
uint16_t g_syncs[kStream_Limit];
uint16_t g_spkid = 0;
tSendPacket* g_send_list = nullptr;
tSendPacket* g_send_tail = nullptr;
// One freed send packet kept for the next: packets come and go at every
// tick of a game.
tSendPacket* g_spare = nullptr;
tMessageAdhoc* g_msgs = nullptr;
int g_msg_count = 0;
uint32_t g_time = 0;
uint32_t g_revision = 0;

tRealm& Realm() {
  static tRealm s_realm("net::mailer");
  return s_realm;
}

// Packet ids run 1 to 65535 and round again to 1; 0 stands for "none yet"
// in the id cursors. Ids compare with wrap-around: a is before b when b is
// less than half the id space ahead of it.
uint16_t NextId(uint16_t id) { return id == 0xFFFF ? uint16_t(1) : uint16_t(id + 1); }
bool Before(uint16_t a, uint16_t b) { return int16_t(uint16_t(a - b)) < 0; }

uint8_t LocalChannel() { return confab::GetChannel(0); }

// The stream 1 to 3 bound to the channel, or -1.
int StreamOf(uint8_t channel) {
  if (channel == 0) return -1;
  for (int i = 1; i < kStream_Limit; ++i)
    if (g_chids[i] == channel) return i;
  return -1;
}

void FreeRecvQueue(int stream) {
  while (tRecvPacket* p = g_recvs[stream]) {
    g_recvs[stream] = p->m_pNext;
    void* pBlock = p;
    tSetup::InternalFree(&pBlock);
  }
  g_recv_counts[stream] = 0;
}

void FreeSendHead() {
  tSendPacket* p = g_send_list;
  g_send_list = p->m_pNext;
  if (g_send_tail == p) g_send_tail = nullptr;
  if (!g_spare) {
    g_spare = p;
    return;
  }
  void* pBlock = p;
  tSetup::InternalFree(&pBlock);
}

tSendPacket* NewSendPacket() {
  tSendPacket* p = g_spare;
  g_spare = nullptr;
  if (p) return p;
  void* pBlock = nullptr;
  if (tSetup::InternalAlloc(&pBlock, sizeof(tSendPacket)) != 0) return nullptr;
  return static_cast<tSendPacket*>(pBlock);
}

void ReleaseMessages() {
  tMessageAdhoc* p = g_msgs;
  g_msgs = nullptr;
  g_msg_count = 0;
  if (p) p->DecRef();
}

// Appends a message to the end of the delivery list, which takes a
// reference on it.
void AppendMessage(tMessageAdhoc* pMessage) {
  if (!g_msgs) {
    pMessage->IncRef();
    g_msgs = pMessage;
  } else {
    tMessageAdhoc* pLast = g_msgs;
    while (pLast->GetNext()) pLast = pLast->GetNext();
    pLast->SetNext(pMessage);
  }
  ++g_msg_count;
}

// Writes the acknowledgement fields: the channels of streams 1 to 3 and the
// next packet id expected from each.
void PutAcks(uint8_t* pData) {
  for (int i = 1; i < kStream_Limit; ++i) {
    tDatagram::Put8(pData, kOffset_AckChannels + (i - 1), g_chids[i]);
    tDatagram::Put16(pData, kOffset_AckIds + 2 * (i - 1), g_pkids_rcv[i]);
  }
}

void PutDataHeader(uint8_t* pData, uint16_t length, uint16_t id) {
  std::memset(pData, 0, kData_Header);
  tDatagram::PutHeader(pData, length, tDatagram::kModule_Mailer, kKind_Data);
  tDatagram::Put64(pData, kOffset_Nonce, confab::GetNonce());
  tDatagram::Put8(pData, kOffset_Channel, LocalChannel());
  tDatagram::Put16(pData, kOffset_Id, id);
}

void SendBareAck() {
  uint8_t data[kData_Header];
  PutDataHeader(data, kData_Header, g_spkid);
  PutAcks(data);
  tDatagram::Send(data, kData_Header);
}

void SendSync(int stream) {
  uint8_t data[kSync_Size] = {};
  tDatagram::PutHeader(data, kSync_Size, tDatagram::kModule_Mailer, kKind_Sync);
  tDatagram::Put64(data, kOffset_Nonce, confab::GetNonce());
  tDatagram::Put8(data, kOffset_Channel, LocalChannel());
  tDatagram::Put8(data, kOffset_Target, g_chids[stream]);
  tDatagram::Put16(data, kOffset_Id, g_syncs[stream]);
  tDatagram::Send(data, kSync_Size);
}

void Drop(const char* pWhy, const tPacket* pPacket) {
  tScope scope(nullptr, Realm(), "OnDespatch");
  scope.Spew("%s (kind %u, %u bytes) dropped\n", pWhy, pPacket->GetKind(), pPacket->GetSize());
}

// The stream 1 to 3 of the datagram's sender, or -1 (with a log line) when
// the datagram is not of this session or comes from no other member.
int SenderStream(const tPacket* pPacket) {
  const uint8_t sender = pPacket->Get8(kOffset_Channel);
  if (pPacket->Get64(kOffset_Nonce) != confab::GetNonce()) {
    Drop("datagram of another session", pPacket);
    return -1;
  }
  const int f = sender == LocalChannel() ? -1 : StreamOf(sender);
  if (f < 0) Drop("datagram from no other member", pPacket);
  return f;
}

// Whether every member with a channel has confirmed the packet id.
bool IsConfirmed(uint16_t id) {
  for (int i = 1; i < kStream_Limit; ++i) {
    if (g_chids[i] == 0) continue;
    if (g_pkids_ack[i] == 0 || !Before(id, g_pkids_ack[i])) return false;
  }
  return true;
}

// Hands the messages of a packet to the delivery list: each a u16 size and
// that many bytes, up to the packet's length; a size running past the end
// ends the packet. Only the game's own message types travel between
// members, and no more than kDelivery_Limit messages wait to be read.
void Deliver(const uint8_t* pData, uint32_t length, uint64_t sender) {
  uint32_t offset = kData_Header;
  while (offset + 2 <= length) {
    const uint32_t size = tDatagram::Get16(pData, offset);
    offset += 2;
    if (size > length - offset) break;
    const uint8_t* pBytes = pData + offset;
    offset += size;
    if (size == 0 || pBytes[0] < hMessage::kType_Custom) {
      tScope scope(nullptr, Realm(), "Deliver");
      scope.Spew("message of type %u (%u bytes) dropped\n", size ? pBytes[0] : 0u, size);
      continue;
    }
    if (g_msg_count >= kDelivery_Limit) {
      tScope scope(nullptr, Realm(), "Deliver");
      scope.Warn("%d messages are waiting to be read: message of type %u dropped\n", g_msg_count, pBytes[0]);
      continue;
    }
    tMessageAdhoc* pMessage = tMessageAdhoc::CreateFromBytes(pBytes, size);
    if (!pMessage) {
      tScope scope(nullptr, Realm(), "Deliver");
      scope.Fail("out of memory: message of type %u lost\n", pBytes[0]);
      continue;
    }
    pMessage->SetSender(sender);
    pMessage->IncRef();
    AppendMessage(pMessage);
    pMessage->DecRef();
  }
}

// Puts a copy of the packet into the stream's receive queue in id order.
// A full queue makes room by dropping its latest packet when the new one
// comes earlier, else the new one is dropped: the sender sends it again.
void Enqueue(int stream, uint16_t id, const uint8_t* pData, uint32_t length) {
  tRecvPacket** ppAt = &g_recvs[stream];
  while (*ppAt && Before((*ppAt)->m_id, id)) ppAt = &(*ppAt)->m_pNext;
  if (g_recv_counts[stream] >= kRecvQueue_Limit) {
    if (!*ppAt) return;
    tRecvPacket** ppLast = &g_recvs[stream];
    while ((*ppLast)->m_pNext) ppLast = &(*ppLast)->m_pNext;
    void* pBlock = *ppLast;
    *ppLast = nullptr;
    tSetup::InternalFree(&pBlock);
    --g_recv_counts[stream];
    ppAt = &g_recvs[stream];
    while (*ppAt && Before((*ppAt)->m_id, id)) ppAt = &(*ppAt)->m_pNext;
  }
  void* pBlock = nullptr;
  if (tSetup::InternalAlloc(&pBlock, sizeof(tRecvPacket) + length) != 0 || !pBlock) return;
  tRecvPacket* p = static_cast<tRecvPacket*>(pBlock);
  p->m_id = id;
  p->m_length = uint16_t(length);
  std::memcpy(p->Data(), pData, length);
  p->m_pNext = *ppAt;
  *ppAt = p;
  ++g_recv_counts[stream];
}

void OnData(const tPacket* pPacket) {
  const uint8_t local = LocalChannel();
  const int f = SenderStream(pPacket);
  if (f < 0) return;
  // Confirmations of this machine's packets. A member cannot confirm a
  // packet not yet made.
  const uint16_t next = NextId(g_spkid);
  for (int k = 0; k < 3; ++k) {
    if (pPacket->Get8(kOffset_AckChannels + k) != local) continue;
    const uint16_t id = pPacket->Get16(kOffset_AckIds + 2 * k);
    if (id == 0 || Before(next, id)) continue;
    if (g_pkids_ack[f] == 0 || Before(g_pkids_ack[f], id)) g_pkids_ack[f] = id;
  }
  const uint32_t length = pPacket->GetSize();
  if (length == kData_Header) return;
  const uint16_t id = pPacket->Get16(kOffset_Id);
  if (id == 0) return;
  bool take = g_pkids_rcv[f] == 0 || !Before(id, g_pkids_rcv[f]);
  for (tRecvPacket* p = g_recvs[f]; p && take; p = p->m_pNext)
    if (p->m_id == id) take = false;
  if (take) Enqueue(f, id, pPacket->GetData(), length);
  // Delivery runs after every data packet from the sender, a repeated one
  // too: packets queued before a sync told where the stream starts are
  // delivered by the sender's next resend.
  while (g_pkids_rcv[f] != 0 && g_recvs[f] && g_recvs[f]->m_id == g_pkids_rcv[f]) {
    g_pkids_rcv[f] = NextId(g_pkids_rcv[f]);
    tRecvPacket* p = g_recvs[f];
    g_recvs[f] = p->m_pNext;
    --g_recv_counts[f];
    Deliver(p->Data(), p->m_length, g_coids[f]);
    void* pBlock = p;
    tSetup::InternalFree(&pBlock);
  }
}

void OnSync(const tPacket* pPacket) {
  // A sync for another member is none of this machine's business.
  if (pPacket->Get8(kOffset_Target) != LocalChannel()) return;
  const int f = SenderStream(pPacket);
  if (f < 0) return;
  const uint16_t id = pPacket->Get16(kOffset_Id);
  if (id == 0) return;
  if (g_pkids_rcv[f] != 0 && !Before(g_pkids_rcv[f], id)) return;
  g_pkids_rcv[f] = id;
  while (g_recvs[f] && Before(g_recvs[f]->m_id, id)) {
    tRecvPacket* p = g_recvs[f];
    g_recvs[f] = p->m_pNext;
    --g_recv_counts[f];
    void* pBlock = p;
    tSetup::InternalFree(&pBlock);
  }
}

void OnDespatch(const tPacket* pPacket) {
  if (!g_init) return;
  const uint32_t size = pPacket->GetSize();
  switch (pPacket->GetKind()) {
    case kKind_Data:
      if (size < kData_Header) return Drop("short data packet", pPacket);
      return OnData(pPacket);
    case kKind_Sync:
      if (size < kSync_Size) return Drop("short sync", pPacket);
      return OnSync(pPacket);
    default:
      return Drop("unknown kind", pPacket);
  }
}

void ClearStreams() {
  for (int i = 0; i < kStream_Limit; ++i) {
    FreeRecvQueue(i);
    g_coids[i] = 0;
    g_chids[i] = 0;
    g_pkids_ack[i] = 0;
    g_pkids_rcv[i] = 0;
    g_syncs[i] = 0;
  }
}

void FreeSendQueue() {
  while (g_send_list) FreeSendHead();
  g_send_tail = nullptr;
  void* pBlock = g_spare;
  g_spare = nullptr;
  tSetup::InternalFree(&pBlock);
}

}  // namespace

void Init() {
  NET_ASSERT(!g_init);
  NET_ASSERT(confab::GetChannel(0) != 0);
  g_init = true;
  g_time = 0;
  despatch::Insert(tDatagram::kModule_Mailer, &OnDespatch);
  ClearStreams();
  g_spkid = 0;
  FreeSendQueue();
  ReleaseMessages();
}

void Done() {
  despatch::Remove(tDatagram::kModule_Mailer, &OnDespatch);
  FreeSendQueue();
  ClearStreams();
  g_init = false;
  ReleaseMessages();
}

void Send(hMessage message) {
  if (!g_init || !message.IsValid()) return;
  tScope scope(nullptr, Realm(), "Send");
  tMessageAdhoc* pMessage = dynamic_cast<tMessageAdhoc*>(message.Get());
  // Only a message still being written has its bytes counted by its size;
  // one sent already sits in the delivery list and cannot be linked twice.
  if (!pMessage || !pMessage->IsWritable() || !pMessage->GetData()) {
    scope.Warn("message of type %u is not a written ad-hoc message: not sent\n", message.GetType());
    return;
  }
  const uint32_t size = pMessage->GetSize();
  if (size > kMessage_Limit) {
    scope.Warn("message of type %u is %u bytes long, more than the %d one packet carries: not sent\n",
               pMessage->GetType(), size, int(kMessage_Limit));
    return;
  }
  if (g_send_tail && g_send_tail->m_length + 2u + size > kPacket_Limit) g_send_tail = nullptr;
  if (!g_send_tail) {
    tSendPacket* p = NewSendPacket();
    if (!p) {
      scope.Fail("out of memory: message of type %u not sent\n", pMessage->GetType());
      return;
    }
    g_spkid = NextId(g_spkid);
    p->m_pNext = nullptr;
    p->m_resend = 0;
    p->m_id = g_spkid;
    p->m_length = kData_Header;
    PutDataHeader(p->m_data, kData_Header, g_spkid);
    tSendPacket** ppEnd = &g_send_list;
    while (*ppEnd) ppEnd = &(*ppEnd)->m_pNext;
    *ppEnd = p;
    g_send_tail = p;
  }
  tSendPacket* p = g_send_tail;
  tDatagram::Put16(p->m_data, p->m_length, uint16_t(size));
  std::memcpy(p->m_data + p->m_length + 2, pMessage->GetData(), size);
  p->m_length = uint16_t(p->m_length + 2 + size);
  tDatagram::Put16(p->m_data, 0, p->m_length);
  pMessage->SetSender(g_coids[0]);
  AppendMessage(pMessage);
  pMessage->EnableRead();
}

hMessage Recv(unsigned char lo, unsigned char hi) {
  hMessage found;
  if (!g_init) return found;
  tMessageAdhoc* pPrev = nullptr;
  for (tMessageAdhoc* p = g_msgs; p; pPrev = p, p = p->GetNext()) {
    const uint8_t type = p->GetType();
    if (type < lo || type > hi) continue;
    found = static_cast<tMessage*>(p);
    // Unlink: the predecessor (or the list head) takes over the link to
    // the successor, then lets go of the message.
    tMessageAdhoc* pNext = p->GetNext();
    if (pNext) pNext->IncRef();
    p->SetNext(nullptr);
    if (pPrev) {
      pPrev->SetNext(pNext);
    } else {
      g_msgs = pNext;
      if (pNext) pNext->IncRef();
      p->DecRef();
    }
    if (pNext) pNext->DecRef();
    --g_msg_count;
    break;
  }
  return found;
}

void Pump() {
  if (!g_init) return;
  // Binding: each stream follows the membership record of its index.
  for (int i = 0; i < kStream_Limit; ++i) {
    const uint64_t id = confab::GetConnectionId(i);
    const uint8_t channel = confab::GetChannel(i);
    if (id == g_coids[i] && channel == g_chids[i]) continue;
    if (i > 0) FreeRecvQueue(i);
    ++g_revision;
    g_send_tail = nullptr;
    g_coids[i] = id;
    g_chids[i] = channel;
    g_syncs[i] = NextId(g_spkid);
    g_pkids_ack[i] = 0;
    g_pkids_rcv[i] = 0;
  }
  // Release what every member has confirmed.
  while (g_send_list && IsConfirmed(g_send_list->m_id)) FreeSendHead();
  const uint32_t now = clock::Get();
  if (now <= g_time) return;
  tSendPacket* pDue = g_send_list;
  while (pDue && pDue->m_resend > now) pDue = pDue->m_pNext;
  if (pDue) {
    PutAcks(pDue->m_data);
    tDatagram::Send(pDue->m_data, pDue->m_length);
    pDue->m_resend = now + kResend;
    if (g_send_tail == pDue) g_send_tail = nullptr;
  } else {
    SendBareAck();
  }
  for (int i = 1; i < kStream_Limit; ++i)
    if (g_chids[i] != 0 && (g_pkids_ack[i] == 0 || Before(g_pkids_ack[i], g_syncs[i]))) SendSync(i);
  g_time = now + kTick;
}

uint32_t GetRevision() { return g_revision; }

unsigned long long GetStreamId(int index) {
  if (index < 0 || index >= kStream_Limit || g_coids[index] == 0) return 0;
  return confab::GetConnectionId(index);
}

hString GetStreamName(int index) {
  if (index < 0 || index >= kStream_Limit || g_coids[index] == 0) return hString();
  return confab::GetConnectionName(index);
}

}  // namespace mailer
}  // namespace net
