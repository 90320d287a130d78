/*
 * Keeps the membership of one network session: a host admits joiners, gives each a channel and
 * repeats its roster until the others report that they hold it. A joiner repeats Req, the host
 * answers with Ack, Syn carries a machine's revision and contact list, and Rst announces a
 * departure. Record 0 stands for this machine, and its revision is the one the other records are
 * compared with. InitH or InitJ must be called from the idle state; Pump then drives the timers
 * and state changes while OnDespatch applies arriving packets to the same records, and Done
 * returns to idle.
 */
#include "net/confab.h"

#include "net/clock.h"
#include "net/despatch.h"
#include "net/socket.h"
#include "net/tDatagram.h"
#include "net/tDebug.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace net {
namespace confab {

namespace {

enum eKind : uint8_t { kKind_Syn = 0, kKind_Req = 1, kKind_Ack = 2, kKind_Rst = 3 };
enum {
  // The layouts have room for four entries: the ids of a Syn end at 16 + 4 * 8 = 48, and in an Ack
  // the names end at 48 + 4 * 64 = 304 and the channels at 308. With a larger kConnect_Limit the
  // loops over these arrays would run past the packet, so sizes and offsets must change with it.
  kSyn_Size = 48,
  kReq_Size = 84,
  kAck_Size = 308,
  kRst_Size = 20,
  kName_Size = 64,
  kOffset_Nonce = 4,
  kOffset_Syn_Revision = 12,
  kOffset_Syn_Contacts = 16,
  kOffset_Req_Id = 12,
  kOffset_Req_Name = 20,
  kOffset_Ack_Revision = 12,
  kOffset_Ack_Ids = 16,
  kOffset_Ack_Names = 48,
  kOffset_Ack_Channels = 304,
  kOffset_Rst_Id = 12,
  kKick_Limit = 32,
};
// The largest 32-bit value: no clock reading is greater, so a send time or deadline set to it does
// not come due.
constexpr uint32_t kNever = 0xFFFFFFFFu;
constexpr uint32_t kPeriod = 1000;
constexpr uint32_t kTimeOut = 20000;
constexpr uint8_t kHost_Unknown = 255;

struct tConnect {
  hString m_name;
  // In record 0 the roster revision this machine holds; in the others the highest one that member
  // has reported by Syn.
  uint32_t m_revision;
  // Entry 0 is the member's own id, and 0 there marks the record as free. The rest are the ids
  // that member is in contact with.
  uint64_t m_contacts[kConnect_Limit];
  uint32_t m_deadline;
  uint8_t m_channel;
};

tConnect g_conns[kConnect_Limit];
eState g_state = kState_Idle;
uint64_t g_nonce = 0;
uint8_t g_host = kHost_Unknown;
// True from Start until the state becomes playing; a joiner that asks to leave sets it again until
// Done.
bool g_busy = false;
bool g_open = false;
int g_limit = 0;
// The channel handed out last, from which the search for the next one goes on.
uint8_t g_channel = 0;
uint64_t g_kick_list[kKick_Limit];
int g_kick_head = 0;
uint32_t g_send_syn = 0;
uint32_t g_send_req = 0;
uint32_t g_send_ack = 0;
uint32_t g_send_rst = 0;

tRealm& Realm() {
  static tRealm s_realm("net::confab");
  return s_realm;
}

uint32_t Hi(uint64_t value) { return uint32_t(value >> 32); }
uint32_t Lo(uint64_t value) { return uint32_t(value); }

// The host starts its session with its own socket nonce, so the host's id is the complement of
// g_nonce.
uint64_t LocalId() { return ~socket::GetNonce(); }

bool InUse(int index) { return g_conns[index].m_contacts[0] != 0; }

const char* NameOf(int index) {
  return g_conns[index].m_name.IsValid() ? g_conns[index].m_name.GetText() : "<unknown>";
}

void Clear(int index) {
  tConnect& c = g_conns[index];
  c.m_name.Done();
  c.m_revision = 0;
  for (uint64_t& id : c.m_contacts) id = 0;
  c.m_deadline = kNever;
  c.m_channel = 0;
}

void ClearAll() {
  for (int i = 0; i < kConnect_Limit; ++i) Clear(i);
}

// The index of the record in use with this id, or -1.
int FindRecord(uint64_t id) {
  // A free record also holds 0 in entry 0, so without this test an id of 0 would find the first
  // free record.
  if (id == 0) return -1;
  for (int i = 0; i < kConnect_Limit; ++i)
    if (g_conns[i].m_contacts[0] == id) return i;
  return -1;
}

int FirstFree() {
  for (int i = 0; i < kConnect_Limit; ++i)
    if (!InUse(i)) return i;
  return -1;
}

int CountInUse() {
  int n = 0;
  for (int i = 0; i < kConnect_Limit; ++i)
    if (InUse(i)) ++n;
  return n;
}

bool InList(const uint64_t (&list)[kConnect_Limit], uint64_t id) {
  for (uint64_t entry : list)
    if (entry == id) return true;
  return false;
}

// Puts the id into the first empty entry of record 0's contact list (entry
// 0 is this machine); a full list takes nothing.
void AddContact(uint64_t id) {
  for (int i = 1; i < kConnect_Limit; ++i) {
    if (g_conns[0].m_contacts[i] == 0) {
      g_conns[0].m_contacts[i] = id;
      return;
    }
  }
}

bool ChannelInUse(uint8_t channel) {
  for (int i = 0; i < kConnect_Limit; ++i)
    if (InUse(i) && g_conns[i].m_channel == channel) return true;
  return false;
}

// Whether every other record in use holds record 0's revision.
bool InSynch() {
  // A new member starts at revision 0 while its admission raises record 0 from, say, 0 to 1, so
  // this stays false until that member's Syn reports 1. With no other record in use it is true at
  // once.
  for (int i = 1; i < kConnect_Limit; ++i)
    if (InUse(i) && g_conns[i].m_revision != g_conns[0].m_revision) return false;
  return true;
}

bool IsKicked(uint64_t id) {
  for (uint64_t entry : g_kick_list)
    if (entry == id) return true;
  return false;
}

// The list is a ring: the 33rd entry overwrites the first, and an id that drops out this way can
// be admitted again.
void AddKick(uint64_t id) {
  g_kick_list[g_kick_head] = id;
  g_kick_head = (g_kick_head + 1) % kKick_Limit;
}

void ClearKicks() {
  for (uint64_t& entry : g_kick_list) entry = 0;
  g_kick_head = 0;
}

void AckDueSoon(uint32_t now) {
  // A time already set is kept, so a run of requests cannot keep pushing the roster back.
  if (g_send_ack == kNever) g_send_ack = now + kPeriod;
}

// Removes the connection with this id. A record removed for this machine
// ends membership, and so does a closed game left with at most this
// machine. An id no record holds changes nothing: a stray leave or kick
// must not end the membership of a machine still joining.
void Delete(uint64_t id) {
  const int index = FindRecord(id);
  if (index < 0) return;
  {
    tScope scope(nullptr, Realm(), "Delete");
    scope.Warn("removed %s\n", NameOf(index));
  }
  Clear(index);
  if (index == 0) return Done();
  if (!g_open && CountInUse() <= 1) return Done();
  // The next Syn then leaves the id out, which tells that peer, if it had seen itself listed
  // before, that contact is lost.
  for (int i = 1; i < kConnect_Limit; ++i)
    if (g_conns[0].m_contacts[i] == id) g_conns[0].m_contacts[i] = 0;
  // The other records now lag behind, so a hosting machine keeps sending its roster until they
  // report the new revision.
  ++g_conns[0].m_revision;
}

void PutNonce(uint8_t* pData) { tDatagram::Put64(pData, kOffset_Nonce, g_nonce); }

void SendSyn() {
  uint8_t data[kSyn_Size] = {};
  tDatagram::PutHeader(data, kSyn_Size, tDatagram::kModule_Confab, kKind_Syn);
  PutNonce(data);
  tDatagram::Put32(data, kOffset_Syn_Revision, g_conns[0].m_revision);
  for (int i = 0; i < kConnect_Limit; ++i)
    tDatagram::Put64(data, kOffset_Syn_Contacts + 8 * i, g_conns[0].m_contacts[i]);
  tDatagram::Send(data, kSyn_Size);
}

void SendReq() {
  uint8_t data[kReq_Size] = {};
  tDatagram::PutHeader(data, kReq_Size, tDatagram::kModule_Confab, kKind_Req);
  PutNonce(data);
  tDatagram::Put64(data, kOffset_Req_Id, LocalId());
  tDatagram::PutName(data, kOffset_Req_Name, kName_Size, g_conns[0].m_name.GetText());
  tDatagram::Send(data, kReq_Size);
}

void SendAck() {
  uint8_t data[kAck_Size] = {};
  tDatagram::PutHeader(data, kAck_Size, tDatagram::kModule_Confab, kKind_Ack);
  PutNonce(data);
  tDatagram::Put32(data, kOffset_Ack_Revision, g_conns[0].m_revision);
  for (int i = 0; i < kConnect_Limit; ++i) {
    // A free record leaves its row zeroed: the receiver skips the id 0, and the zero name passes
    // its check. Rows keep their index, so the host is in row 0.
    if (!InUse(i)) continue;
    tDatagram::Put64(data, kOffset_Ack_Ids + 8 * i, g_conns[i].m_contacts[0]);
    tDatagram::PutName(data, kOffset_Ack_Names + kName_Size * i, kName_Size, g_conns[i].m_name.GetText());
    tDatagram::Put8(data, kOffset_Ack_Channels + i, g_conns[i].m_channel);
  }
  tDatagram::Send(data, kAck_Size);
}

void SendRst() {
  uint8_t data[kRst_Size] = {};
  tDatagram::PutHeader(data, kRst_Size, tDatagram::kModule_Confab, kKind_Rst);
  PutNonce(data);
  tDatagram::Put64(data, kOffset_Rst_Id, LocalId());
  tDatagram::Send(data, kRst_Size);
}

void OnDespatchSyn(const tPacket* pPacket, uint32_t now) {
  tScope scope(nullptr, Realm(), "OnDespatchSyn");
  uint64_t list[kConnect_Limit];
  for (int i = 0; i < kConnect_Limit; ++i) list[i] = pPacket->Get64(kOffset_Syn_Contacts + 8 * i);
  const uint64_t sender = list[0];
  if (sender == LocalId()) return;
  int index = FindRecord(sender);
  if (index == 0) index = -1;
  if (index < 0) {
    scope.Spew("connection not in list\n");
    return;
  }
  tConnect& c = g_conns[index];
  c.m_deadline = now + kTimeOut;
  // A joiner learns of other members from the roster but lists them as contacts only here, once it
  // has heard from them itself.
  if (!InList(g_conns[0].m_contacts, sender)) {
    scope.Info("first contact from %s\n", NameOf(index));
    AddContact(sender);
  }
  // Only a peer that listed this machine before can lose it; one that has not heard from it yet is
  // left alone.
  if (InList(c.m_contacts, LocalId()) && !InList(list, LocalId())) {
    scope.Warn("%s has lost contact with us\n", NameOf(index));
    Delete(sender);
    return;
  }
  for (int i = 0; i < kConnect_Limit; ++i) c.m_contacts[i] = list[i];
  const uint32_t revision = pPacket->Get32(kOffset_Syn_Revision);
  // Taking only a higher value keeps a late, older Syn from undoing a newer report.
  if (revision > c.m_revision) c.m_revision = revision;
}

void OnDespatchReq(const tPacket* pPacket, uint32_t now) {
  tScope scope(nullptr, Realm(), "OnDespatchReq");
  if (g_state != kState_Hosting || !g_open) {
    scope.Spew("not hosting or not open\n");
    return;
  }
  // The name's last byte, at 20 + 64 - 1 = 83, must be zero because the name is read below as a C
  // string.
  if (pPacket->Get8(kReq_Size - 1) != 0) {
    scope.Spew("malformed name\n");
    return;
  }
  const uint64_t id = pPacket->Get64(kOffset_Req_Id);
  // Id 0 marks a free record: no connection can be admitted under it.
  if (id == 0) {
    scope.Spew("invalid connection id\n");
    return;
  }
  if (IsKicked(id)) return;
  // A joiner repeats its request until a roster lists it, so an id already on record is not
  // admitted twice but still gets an answer.
  if (FindRecord(id) < 0) {
    const int index = FirstFree();
    if (CountInUse() < g_limit && index >= 0) {
      uint8_t channel = g_channel;
      // Channel 0 means none given yet, so 255 is followed by 1. The host holds 1, so the first
      // joiner gets 2; going on from the last channel delays the reuse of a freed one.
      do {
        channel = channel == 255 ? 1 : uint8_t(channel + 1);
      } while (ChannelInUse(channel));
      g_channel = channel;
      const char* pName = reinterpret_cast<const char*>(pPacket->GetData() + kOffset_Req_Name);
      scope.Info("added new connection %s on channel %d\n", pName, channel);
      tConnect& c = g_conns[index];
      Clear(index);
      c.m_name.Init(pName);
      c.m_contacts[0] = id;
      c.m_deadline = now + kTimeOut;
      c.m_channel = channel;
      AddContact(id);
      ++g_conns[0].m_revision;
    } else {
      scope.Warn("too many connections\n");
    }
  }
  AckDueSoon(now);
}

void OnDespatchAck(const tPacket* pPacket, uint32_t now) {
  tScope scope(nullptr, Realm(), "OnDespatchAck");
  for (int i = 0; i < kConnect_Limit; ++i) {
    if (pPacket->Get8(kOffset_Ack_Names + kName_Size * i + kName_Size - 1) != 0) {
      scope.Spew("malformed name\n");
      return;
    }
  }
  // Rosters come from the host only: the host itself takes none, and a
  // joiner that knows its host takes only rosters that list it first.
  if (g_host == 0) {
    scope.Spew("roster sent to the host\n");
    return;
  }
  uint64_t ids[kConnect_Limit];
  for (int i = 0; i < kConnect_Limit; ++i) ids[i] = pPacket->Get64(kOffset_Ack_Ids + 8 * i);
  // Until g_host is known this test is passed over, and the first roster that lists this machine
  // sets it.
  if (g_host < kConnect_Limit && InUse(g_host) && ids[0] != g_conns[g_host].m_contacts[0]) {
    scope.Spew("roster not from the host\n");
    return;
  }
  if (!InList(ids, LocalId())) {
    // A nonzero channel shows that an earlier roster listed this machine, so its absence now means
    // removal. With channel 0 it is still waiting and goes on asking.
    if (g_conns[0].m_channel != 0) return Done();
    scope.Spew("local connection not in list\n");
    return;
  }
  if (g_state == kState_Joining) {
    scope.Info("local connection has joined the confab\n");
    // Ends the time limit that InitJ set for joining.
    g_conns[0].m_deadline = kNever;
    g_state = kState_Joined;
  }
  for (int e = kConnect_Limit - 1; e >= 0; --e) {
    const uint64_t id = ids[e];
    if (id == 0) continue;
    const uint8_t channel = pPacket->Get8(kOffset_Ack_Channels + e);
    const int found = FindRecord(id);
    if (found >= 0) {
      // This also gives record 0 its channel, which the removal test above relies on.
      g_conns[found].m_channel = channel;
      continue;
    }
    const char* pName = reinterpret_cast<const char*>(pPacket->GetData() + kOffset_Ack_Names + kName_Size * e);
    scope.Info("added new connection %s\n", pName);
    const int index = FirstFree();
    if (index < 0) continue;
    tConnect& c = g_conns[index];
    Clear(index);
    c.m_contacts[0] = id;
    c.m_name.Init(pName);
    c.m_deadline = now + kTimeOut;
    c.m_channel = channel;
    if (e == 0) g_host = uint8_t(index);
  }
  // The next Syn reports this revision back to the host, which is how the host's InSynch comes
  // true.
  g_conns[0].m_revision = pPacket->Get32(kOffset_Ack_Revision);
}

void OnDespatchRst(const tPacket* pPacket, uint32_t now) {
  const uint64_t id = pPacket->Get64(kOffset_Rst_Id);
  if (id == 0) {
    tScope scope(nullptr, Realm(), "OnDespatchRst");
    scope.Spew("invalid connection id\n");
    return;
  }
  AddKick(id);
  Delete(id);
  // Delete may have ended the session through Done, which leaves g_host as it was, so the state is
  // tested too.
  if (g_state != kState_Idle && g_host == 0) AckDueSoon(now);
}

void OnDespatch(const tPacket* pPacket) {
  if (g_state == kState_Idle) return;
  // Indexed by kind, so the order must follow eKind and the kind must be checked first. The exact
  // size lets the handlers read at fixed offsets.
  static const uint32_t s_sizes[] = {kSyn_Size, kReq_Size, kAck_Size, kRst_Size};
  const uint8_t kind = pPacket->GetKind();
  if (kind > kKind_Rst) return;
  if (pPacket->GetSize() != s_sizes[kind]) {
    tScope scope(nullptr, Realm(), "OnDespatch");
    scope.Spew("invalid packet size\n");
    return;
  }
  const uint64_t nonce = pPacket->Get64(kOffset_Nonce);
  if (nonce != g_nonce) {
    tScope scope(nullptr, Realm(), "OnDespatch");
    scope.Spew("invalid nonce (0x%.8X%.8X)\n", Hi(nonce), Lo(nonce));
    return;
  }
  const uint32_t now = clock::Get();
  switch (kind) {
    case kKind_Syn:
      return OnDespatchSyn(pPacket, now);
    case kKind_Req:
      return OnDespatchReq(pPacket, now);
    case kKind_Ack:
      return OnDespatchAck(pPacket, now);
    default:
      return OnDespatchRst(pPacket, now);
  }
}

// Clears every record, so callers must set record 0's deadline and channel afterwards.
void Start(eState state, hString name, uint64_t nonce) {
  g_state = state;
  g_nonce = nonce;
  ClearAll();
  g_conns[0].m_name = name;
  g_conns[0].m_contacts[0] = LocalId();
  g_send_rst = kNever;
  g_busy = true;
  ClearKicks();
  despatch::Insert(tDatagram::kModule_Confab, &OnDespatch);
}

}  // namespace

void InitH(hString name, int limit) {
  NET_ASSERT(g_state == kState_Idle);
  Start(kState_Hosting, name, socket::GetNonce());
  // The records hold at most kConnect_Limit connections, this one included.
  g_limit = limit < 1 ? 1 : (limit > kConnect_Limit ? int(kConnect_Limit) : limit);
  g_conns[0].m_deadline = kNever;
  g_conns[0].m_channel = 1;
  g_open = true;
  g_host = 0;
  g_channel = 1;
  tScope scope(nullptr, Realm(), "InitH");
  scope.Info("hosting\n");
  scope.Cont("\t...local connection is %s\n", NameOf(0));
  scope.Cont("\t...local nonce is 0x%.8X%.8X\n", Hi(g_nonce), Lo(g_nonce));
}

void InitJ(hString name, unsigned long long nonce) {
  NET_ASSERT(g_state == kState_Idle);
  Start(kState_Joining, name, nonce);
  const uint32_t now = clock::Get();
  g_limit = kConnect_Limit;
  // If no roster lists this machine within 20 seconds, Pump deletes record 0, and that ends the
  // attempt.
  g_conns[0].m_deadline = now + kTimeOut;
  g_conns[0].m_channel = 0;
  g_send_req = now;
  g_open = false;
  g_host = kHost_Unknown;
  tScope scope(nullptr, Realm(), "InitJ");
  scope.Info("joining...\n");
  scope.Cont("\t...local connection is %s\n", NameOf(0));
  scope.Cont("\t...remote nonce is 0x%.8X%.8X\n", Hi(g_nonce), Lo(g_nonce));
}

void Done() {
  if (g_state != kState_Idle) {
    tScope scope(nullptr, Realm(), "Done");
    scope.Info("cleaned up\n");
  }
  // Whole records are cleared, channels included, so that the message
  // streams see every connection gone.
  ClearAll();
  g_busy = false;
  g_open = false;
  g_state = kState_Idle;
  despatch::Remove(tDatagram::kModule_Confab, &OnDespatch);
}

// Only stops admission; Pump moves the host to playing once all members hold the current revision.
void Play() { g_open = false; }

void Kick(unsigned long long id) {
  if (g_state == kState_Idle) return;
  const uint32_t now = clock::Get();
  // A machine that is not the host can only remove itself: the id is ignored, and Pump repeats an
  // Rst with the local id each period until the session ends here.
  if (g_host != 0) {
    g_send_rst = now;
    g_busy = true;
    return;
  }
  if (id == 0) return;
  AddKick(id);
  Delete(id);
  AckDueSoon(now);
}

void Pump() {
  if (g_state == kState_Idle) return;
  tScope scope(nullptr, Realm(), "Pump");
  const uint32_t now = clock::Get();
  if (now > g_send_syn) {
    scope.Spew("sending syn (nonce 0x%.8X%.8X)\n", Hi(g_nonce), Lo(g_nonce));
    g_send_syn = now + kPeriod;
    SendSyn();
  }
  if (now > g_send_rst) {
    scope.Spew("sending rst\n");
    g_send_rst = now + kPeriod;
    SendRst();
  }
  // Delete can call Done and clear all records, so the state is tested on each pass.
  for (int i = 0; i < kConnect_Limit && g_state != kState_Idle; ++i)
    if (InUse(i) && g_conns[i].m_deadline < now) Delete(g_conns[i].m_contacts[0]);
  switch (g_state) {
    case kState_Joining:
      if (now >= g_send_req) {
        g_send_req = now + kPeriod;
        scope.Spew("sending req (nonce 0x%.8X%.8X)\n", Hi(g_nonce), Lo(g_nonce));
        SendReq();
      }
      break;
    case kState_Joined:
      if (InSynch()) {
        scope.Info("now in synch\n");
        g_busy = false;
        g_state = kState_Playing;
      }
      break;
    case kState_Hosting:
      if (now > g_send_ack) {
        SendAck();
        // While a member lags, the roster is repeated each second; after the final one the timer
        // rests until AckDueSoon sets it.
        if (!InSynch()) {
          scope.Spew("sent ack (nonce 0x%.8X%.8X)\n", Hi(g_nonce), Lo(g_nonce));
          g_send_ack = now + kPeriod;
        } else {
          scope.Spew("sent final ack (nonce 0x%.8X%.8X)\n", Hi(g_nonce), Lo(g_nonce));
          g_send_ack = kNever;
        }
      }
      if (!g_open && InSynch()) {
        scope.Info("all clients are now in synch\n");
        g_busy = false;
        g_state = kState_Playing;
      }
      break;
    default:
      break;
  }
}

bool IsBusy() { return g_busy; }

bool IsDead() { return g_state == kState_Idle; }

// An idle machine counts as local, whatever g_host still holds from the last session.
bool IsLocal() { return g_state == kState_Idle || g_host == 0; }

bool IsConnectedToHost() { return true; }

unsigned long long GetNonce() { return g_nonce; }

// Answers 0 for a free record and for a joiner that no roster has listed yet.
unsigned char GetChannel(int index) {
  NET_ASSERT((index >= 0) && (index < kConnect_Limit));
  return g_conns[index].m_channel;
}

unsigned long long GetConnectionId(int index) {
  NET_ASSERT((index >= 0) && (index < kConnect_Limit));
  return g_conns[index].m_contacts[0];
}

hString GetConnectionName(int index) {
  NET_ASSERT((index >= 0) && (index < kConnect_Limit));
  return g_conns[index].m_name;
}

}  // namespace confab
}  // namespace net
