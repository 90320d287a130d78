/*
 * Runs one match on top of a lobby as a chain of steps: wait for the finder, wait for the lobby,
 * take in the members, stay open, then tear down over several frames. Update calls the current
 * step, then updates each player, reads its packets and unlinks it once closed. While open, the
 * session compares the lobby's members with its own list at each frame. Incoming messages queue
 * until RecvMessage takes them, outgoing ones until the open step flushes them.
 */
#include "net/tSession.h"

#include <algorithm>
#include <new>

#include "net/clock.h"
#include "net/hAccount.h"
#include "net/hMessage.h"
#include "net/net.h"
#include "net/tAccount.h"
#include "net/tBuddyList.h"
#include "net/tEnemy.h"
#include "net/tEnemyList.h"
#include "net/tFinder.h"
#include "net/tGamer.h"
#include "net/tMatch.h"
#include "net/tMessageInfra.h"
#include "net/tPlayer.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tasklist.h"
#include "steamservice/api/ILobbyService.h"

namespace net {

namespace {
tRealm l_sessionRealm("net::tSession");

// No lobby holds more members than this; a larger count from the service
// is read only this far.
constexpr uint32_t kMembers_Limit = 64;
// The most players a session lists. Each stands for a gamer with its
// account, profiles, lists and storage, all tasks of the layer's bounded
// task list; a lobby listing more members is taken only this far.
constexpr uint32_t kPlayers_Limit = 16;
// The most tasks a member entering makes.
constexpr uint32_t kTasksPerMember = 10;
// Packets read from one member in one frame; the rest wait for the next.
constexpr uint32_t kPacketsPerFrame_Limit = 1024;

// Message types that nothing in the game takes: they are dropped when
// they arrive instead of waiting in the queue until the session ends.
bool IsTakenType(uint8_t type) {
  if (type < hMessage::kType_Custom) return false;
  if (type == 157) return false;
  if (type >= 164 && type <= 168) return false;
  return type <= 174;
}
}  // namespace

tSession* tSession::Create(tFinder* pFinder, bool bClanRule) { return new (std::nothrow) tSession(pFinder, bClanRule); }

tSession* tSession::Create(tMatch* pMatch) {
  tSession* pSession = new (std::nothrow) tSession(nullptr, false);
  if (pSession && pMatch) {
    pMatch->IncRef();
    pSession->m_pMatch = pMatch;
  }
  return pSession;
}

tSession::tSession(tFinder* pFinder, bool bClanRule) : m_pFinder(pFinder), m_bClanRule(bClanRule) {
  SetDebugName("session");
  if (m_pFinder) {
    m_pFinder->IncRef();
    m_pMatch = m_pFinder->GetSetup();
  }
  if (m_pMatch) {
    m_pMatch->IncRef();
    // Republish counts the local player as well as the guests, so 3 open public slots make a
    // capacity of 4.
    m_pubCapacity = m_pMatch->GetOpenPubSlots() + 1;
    m_priCapacity = m_pMatch->GetOpenPriSlots();
  }
}

tSession::~tSession() {
  ReleaseQueues();
  if (m_pFinder) m_pFinder->DecRef();
  if (m_pMatch) m_pMatch->DecRef();
  tPlayer* pHead = m_pHead;
  m_pHead = nullptr;
  // The list's links hold references: releasing the head releases the
  // rest in turn.
  if (pHead) pHead->DecRef();
}

bool tSession::IsKindOf(eClassId id) const { return id == kClass_Session || tObject::IsKindOf(id); }

bool tSession::IsLocal() const { return g_LobbyService->IsThisMyLobby(); }

bool tSession::IsConnectedToHost() const {
  ILobbyService& lobby = g_LobbyService.Get();
  return lobby.IsThisMyLobby() || lobby.AreConnectionsReady();
}

tPlayer* tSession::Find(uint64_t id) const {
  for (tPlayer* p = m_pHead; p; p = p->GetNext())
    if (p->GetId() == id) return p;
  return nullptr;
}

tPlayer* tSession::Create() { return Create(static_cast<tGamer*>(nullptr)); }

tPlayer* tSession::Create(tGamer* pGamer) {
  if (IsInState(kState_Closed)) return nullptr;
  tPlayer* pPlayer = pGamer ? tPlayer::Create(pGamer) : tPlayer::Create();
  if (!pPlayer) {
    tScope scope(this, l_sessionRealm, "Create");
    scope.Fail("out of memory\n");
    BeginCleanUp(kResult_OutOfMemory);
    return nullptr;
  }
  pPlayer->Open();
  return pPlayer;
}

// Keeps the list in ascending identifier order without duplicates. The identifier must be set
// beforehand, since kNoId is the largest value and would sort last. Inserting 20 into 10, 30 stops
// with pPrev at 10 and pAt at 30.
void tSession::Insert(tPlayer* pPlayer) {
  if (!pPlayer) return;
  tPlayer* pPrev = nullptr;
  tPlayer* pAt = m_pHead;
  while (pAt && pAt->GetId() < pPlayer->GetId()) {
    pPrev = pAt;
    pAt = pAt->GetNext();
  }
  if (pAt && pAt->GetId() == pPlayer->GetId()) return;
  // The new player takes its reference to the successor before the old link or the head lets go of
  // it, so the rest of the list is never without an owner.
  pPlayer->SetNext(pAt);
  if (pPrev) {
    pPrev->SetNext(pPlayer);
  } else {
    pPlayer->IncRef();
    tPlayer* pOld = m_pHead;
    m_pHead = pPlayer;
    if (pOld) pOld->DecRef();
  }
  ++m_revision;
  Republish(pPlayer);
}

void tSession::Kick(tPlayer* pPlayer) {
  if (!pPlayer || !IsLocal()) return;
  if (!pPlayer->IsLocal()) {
    pPlayer->Kill();
    // The member stays in the lobby until it is kicked there too; it is
    // not taken again meanwhile.
    if (std::find(m_refused.begin(), m_refused.end(), pPlayer->GetId()) == m_refused.end())
      m_refused.push_back(pPlayer->GetId());
  }
  Republish(nullptr);
}

// Shows the match as full. m_bInPlay then keeps Republish from putting counted slots back when a
// member leaves.
void tSession::EnterPlay() {
  m_bInPlay = true;
  if (!m_pFinder) return;
  m_pFinder->SetOpenPubSlots(0);
  m_pFinder->SetUsedPubSlots(m_pubCapacity);
  m_pFinder->SetOpenPriSlots(0);
  m_pFinder->SetUsedPriSlots(m_priCapacity);
}

// Counts the players and tells the finder how many slots are taken, but only for the host, before
// play and once the local player is listed. When the public slots overflow, the newcomer is the
// one turned away; a null newcomer means that nobody is.
void tSession::Republish(tPlayer* pNewcomer) {
  if (!m_pFinder || m_bInPlay || !IsLocal()) return;
  bool bHasLocal = false;
  for (tPlayer* p = m_pHead; p; p = p->GetNext()) bHasLocal = bHasLocal || p->IsLocal();
  if (!bHasLocal) return;
  // A buddy of the local player's gamer takes a private slot while one is
  // free; every other player a public one.
  const tBuddyList* pBuddies = nullptr;
  for (tPlayer* p = m_pHead; p; p = p->GetNext())
    if (p->IsLocal() && p->GetGamer()) pBuddies = p->GetGamer()->GetBuddyList();
  int32_t pubCount = 0;
  int32_t priCount = 0;
  for (tPlayer* p = m_pHead; p; p = p->GetNext()) {
    if (p->IsInState(kState_Closed | kState_KillRequest | kState_Failed | kState_CleanUp)) continue;
    // Private slots go in list order. With a private capacity of 1 and two buddies, the one with
    // the lower identifier gets it and the other counts as public.
    if (pBuddies && pBuddies->Holds(p->GetId()) && priCount < m_priCapacity)
      ++priCount;
    else
      ++pubCount;
  }
  if (pNewcomer && pubCount > m_pubCapacity) {
    tScope scope(this, l_sessionRealm, "Republish");
    scope.Info("member %llx refused: the match is full\n", (unsigned long long)pNewcomer->GetId());
    pNewcomer->Kill();
    // Sent out of the lobby and not taken again while it stays: otherwise
    // a member the match has no room for would make a new player and gamer
    // at every frame.
    g_LobbyService->KickPlayer(pNewcomer->GetId());
    if (std::find(m_refused.begin(), m_refused.end(), pNewcomer->GetId()) == m_refused.end())
      m_refused.push_back(pNewcomer->GetId());
    // The refused newcomer no longer counts. With a capacity of 4 and 5 public players, the finder
    // is told 4 used and 0 open.
    pubCount = m_pubCapacity;
  }
  m_pFinder->SetOpenPubSlots(m_pubCapacity - pubCount);
  m_pFinder->SetUsedPubSlots(pubCount);
  m_pFinder->SetOpenPriSlots(m_priCapacity - priCount);
  m_pFinder->SetUsedPriSlots(priCount);
}

// Takes a reference, which FlushSendQueue or ReleaseQueues gives back. Nothing goes out before the
// session is open, since only Update_Open flushes.
void tSession::SendMessage(tMessage* pMessage) {
  if (!pMessage) return;
  pMessage->IncRef();
  m_send.push_back(pMessage);
}

// Hands over the oldest message whose type lies in low to high, both included, together with the
// queue's reference, so the caller must release it. Messages of other types keep their places.
tMessage* tSession::RecvMessage(uint8_t low, uint8_t high) {
  for (auto it = m_received.begin(); it != m_received.end(); ++it) {
    const uint8_t type = (*it)->GetType();
    if (type < low || type > high) continue;
    tMessage* pMessage = *it;
    m_received.erase(it);
    return pMessage;
  }
  return nullptr;
}

// Queues one packet as a message. The type is the packet's first byte, so an empty packet must be
// turned away before pData[0] is read. The session's own messages from FlushSendQueue take this
// same path.
void tSession::TakePacket(uint64_t member, const uint8_t* pData, uint32_t size) {
  if (size == 0 || !pData) {
    tScope scope(this, l_sessionRealm, "TakePacket");
    scope.Warn("empty packet from member %llx dropped\n", (unsigned long long)member);
    return;
  }
  if (size > kPacket_Limit) {
    tScope scope(this, l_sessionRealm, "TakePacket");
    scope.Warn("packet of %u bytes from member %llx is longer than %u: dropped\n", size, (unsigned long long)member,
               kPacket_Limit);
    return;
  }
  if (!IsTakenType(pData[0])) {
    tScope scope(this, l_sessionRealm, "TakePacket");
    scope.Spew("message of type %u from member %llx dropped: nothing takes it\n", pData[0], (unsigned long long)member);
    return;
  }
  const auto queued = std::count_if(m_received.begin(), m_received.end(),
                                    [member](const tMessage* p) { return p->GetSender() == member; });
  if ((uint32_t)queued >= kQueuedPerSender_Limit) {
    tScope scope(this, l_sessionRealm, "TakePacket");
    scope.Warn("%u messages from member %llx wait to be taken: message of type %u dropped\n", (uint32_t)queued,
               (unsigned long long)member, pData[0]);
    return;
  }
  tMessageInfra* pMessage = tMessageInfra::CreateFromBytes(pData, size);
  if (!pMessage) {
    tScope scope(this, l_sessionRealm, "TakePacket");
    scope.Fail("out of memory: message of type %u lost\n", pData[0]);
    return;
  }
  pMessage->SetSender(member);
  pMessage->IncRef();
  m_received.push_back(pMessage);
}

// The step runs first, so members it adds are updated in the same frame. A player's packets are
// read before its closed state is looked at, so the last ones from a closing player are still
// queued.
void tSession::Update() {
  (this->*m_step)();
  tPlayer* pPrev = nullptr;
  tPlayer* pPlayer = m_pHead;
  while (pPlayer) {
    pPlayer->Update();
    ReadPackets(pPlayer);
    tPlayer* pNext = pPlayer->GetNext();
    if (!pPlayer->IsInState(kState_Closed)) {
      pPrev = pPlayer;
      pPlayer = pNext;
      continue;
    }
    if (pPlayer->IsLocal()) BeginCleanUp(kResult_Failed);
    ++m_revision;
    // Unlink: the predecessor (or the head) takes the player's link to its
    // successor, and the list's reference to the player goes.
    if (pNext) pNext->IncRef();
    pPlayer->SetNext(nullptr);
    if (pPrev) {
      pPrev->SetNext(pNext);
      // SetNext took its own reference, so the temporary one goes back; in the head case below,
      // m_pHead keeps it instead.
      if (pNext) pNext->DecRef();
    } else {
      m_pHead = pNext;
      pPlayer->DecRef();
    }
    pPlayer = pNext;
  }
}

// The cap counts dropped packets too, so one busy member cannot hold up the frame. DropMessage
// discards an oversized packet, which would otherwise be met again on the next pass.
void tSession::ReadPackets(tPlayer* pPlayer) {
  const uint64_t id = pPlayer->GetId();
  if (id == tPlayer::kNoId) return;
  ILobbyService& lobby = g_LobbyService.Get();
  for (uint32_t n = 0; n < kPacketsPerFrame_Limit && lobby.IsDataAvailable(id); ++n) {
    uint32_t size = kPacket_Limit;
    if (!lobby.ReceiveMessage(id, m_packet, size)) {
      tScope scope(this, l_sessionRealm, "ReadPackets");
      scope.Warn("packet of %u bytes from member %llx does not fit the %u-byte buffer: dropped\n", size,
                 (unsigned long long)id, kPacket_Limit);
      lobby.DropMessage(id);
      continue;
    }
    TakePacket(id, m_packet, size);
  }
}

// Sends each queued message to all identified players; the local one gets it through TakePacket,
// under the same type and queue limits as remote packets. The reference taken by SendMessage is
// released on both paths, sent or rejected.
void tSession::FlushSendQueue() {
  const uint64_t local = g_LobbyService->GetLocalPlayerID();
  while (!m_send.empty()) {
    tMessage* pMessage = m_send.front();
    m_send.pop_front();
    tMessageInfra* pInfra = dynamic_cast<tMessageInfra*>(pMessage);
    if (!pInfra || !pInfra->GetData() || pInfra->GetSize() == 0 || pInfra->GetSize() > kPacket_Limit) {
      tScope scope(this, l_sessionRealm, "Update_Open");
      scope.Warn("message of type %u is not a written message of at most %u bytes: not sent\n", pMessage->GetType(),
                 kPacket_Limit);
      pMessage->DecRef();
      continue;
    }
    for (tPlayer* p = m_pHead; p; p = p->GetNext()) {
      if (p->GetId() == tPlayer::kNoId) continue;
      if (p->GetId() == local)
        TakePacket(local, pInfra->GetData(), pInfra->GetSize());
      else
        g_LobbyService->SendMessage(p->GetId(), pInfra->GetData(), pInfra->GetSize());
    }
    pMessage->DecRef();
  }
}

void tSession::ReleaseQueues() {
  for (tMessage* p : m_received) p->DecRef();
  m_received.clear();
  for (tMessage* p : m_send) p->DecRef();
  m_send.clear();
}

// The newcomer must not be in the list yet, or the clan rule would find its own clan and refuse
// it. Under that rule, with clan 7 listed, another 7 is refused, and so is clan 0.
bool tSession::Admits(const tPlayer* pNewcomer) const {
  // The host's blocked gamers stay out.
  const tPlayer* pLocal = nullptr;
  for (const tPlayer* p = m_pHead; p; p = p->GetNext())
    if (p->IsLocal()) pLocal = p;
  if (pLocal && pLocal->GetGamer() && gamer.IsValid()) {
    if (const tEnemyList* pEnemies = pLocal->GetGamer()->GetEnemyList())
      for (const tEnemy* p = pEnemies->GetHead(); p; p = p->GetNext())
        if (p->GetGamerId() == pNewcomer->GetId()) return false;
  }
  if (!m_bClanRule) return true;
  if (pNewcomer->GetClanId() == 0) return false;
  for (const tPlayer* p = m_pHead; p; p = p->GetNext())
    if (p->GetClanId() == pNewcomer->GetClanId()) return false;
  return true;
}

// FollowMembers calls this for each member it reads at every frame, so those already listed or
// refused return early. The gamer is made first, then the player around it; the checks follow, and
// Insert comes last.
void tSession::OnPlayerEnteredLobby(uint64_t id) {
  if (id == tPlayer::kNoId || IsInState(kState_KillRequest)) return;
  if (Find(id)) return;
  if (std::find(m_refused.begin(), m_refused.end(), id) != m_refused.end()) return;
  // A lobby may list more members than the layer has room for: those past
  // the room are not taken while they stay.
  uint32_t players = 0;
  for (const tPlayer* p = m_pHead; p; p = p->GetNext()) ++players;
  // With 16 players listed, a 17th is turned away. Entering it in m_refused also keeps the warning
  // from repeating each frame.
  if (players >= kPlayers_Limit || tasklist::GetCount() + kTasksPerMember > tasklist::g_task_limit) {
    tScope scope(this, l_sessionRealm, "OnPlayerEnteredLobby");
    scope.Warn("no room for member %llx\n", (unsigned long long)id);
    m_refused.push_back(id);
    return;
  }
  tGamer* pGamer = MakeGamer(id);
  if (!pGamer) return;
  tPlayer* pPlayer = Create(pGamer);
  // The player holds the gamer from here on; a gamer without a player
  // ends at once.
  pGamer->DecRef();
  if (!pPlayer) return;
  // Needed before Admits and Insert, which compare and sort by identifier; it also lets the player
  // leave its waiting step.
  pPlayer->SetSteamID(id);
  ILobbyService& lobby = g_LobbyService.Get();
  if (id != lobby.GetLocalPlayerID() && lobby.IsThisMyLobby() && !Admits(pPlayer)) {
    tScope scope(this, l_sessionRealm, "OnPlayerEnteredLobby");
    scope.Info("member %llx refused\n", (unsigned long long)id);
    lobby.KickPlayer(id);
    pPlayer->Kill();
    m_refused.push_back(id);
    return;
  }
  Insert(pPlayer);
}

// Returns a gamer with a reference for the caller, or null after starting the clean-up. The local
// user's gamer is reused while the session's handle is valid and otherwise made and signed in;
// another member gets a fresh account and gamer from its lobby name.
tGamer* tSession::MakeGamer(uint64_t id) {
  ILobbyService& lobby = g_LobbyService.Get();
  tScope scope(this, l_sessionRealm, "MakeGamer");
  if (id == lobby.GetLocalPlayerID()) {
    if (!gamer.IsValid()) {
      hString name;
      name.Init(lobby.GetLocalPlayerName());
      hAccount account;
      account.Init(name, hString());
      account.SignIn();
      gamer.Init(account);
    }
    if (tGamer* pGamer = gamer.Get()) {
      pGamer->IncRef();
      return pGamer;
    }
  } else {
    hString name;
    name.Init(lobby.GetLobbyPlayerName(id));
    tAccount* pAccount = name.IsValid() ? tAccount::Create(name.Get(), nullptr) : nullptr;
    tGamer* pGamer = pAccount ? tGamer::Create(pAccount) : nullptr;
    if (pGamer) {
      pGamer->IncRef();
      pGamer->Open();
      return pGamer;
    }
    // A made account without a gamer is never started: it ends at once.
    if (pAccount) pAccount->Kill();
  }
  scope.Fail("out of memory\n");
  BeginCleanUp(kResult_OutOfMemory);
  return nullptr;
}

void tSession::OnPlayerLeftLobby(uint64_t id) {
  if (IsInState(kState_KillRequest)) return;
  tPlayer* pPlayer = Find(id);
  if (!pPlayer) return;
  if (pPlayer->IsLocal())
    BeginCleanUp(kResult_Failed);
  else
    pPlayer->Kill();
  Republish(nullptr);
}

// Works from one copy of the member list, so arrivals and departures are judged alike. The players
// can be walked while OnPlayerLeftLobby runs because that call unlinks nobody; Update does so
// later.
void tSession::FollowMembers() {
  ILobbyService& lobby = g_LobbyService.Get();
  const uint32_t count = std::min(lobby.GetLobbyMemberCount(), kMembers_Limit);
  uint64_t members[kMembers_Limit];
  for (uint32_t i = 0; i < count; ++i) members[i] = lobby.GetLobbyPlayerID(i);
  const auto IsMember = [&](uint64_t id) { return std::find(members, members + count, id) != members + count; };
  // A refused member is forgotten once it has left, so that it may try
  // again.
  m_refused.erase(std::remove_if(m_refused.begin(), m_refused.end(), [&](uint64_t id) { return !IsMember(id); }),
                  m_refused.end());
  for (uint32_t i = 0; i < count; ++i) OnPlayerEnteredLobby(members[i]);
  for (tPlayer* p = m_pHead; p; p = p->GetNext())
    if (!p->IsInState(kState_Closed | kState_KillRequest) && !IsMember(p->GetId())) OnPlayerLeftLobby(p->GetId());
}

// The steps start over only when BeginCleanUpCommon answers true; the finder is asked to end on
// each call, and Update_CleanUp4 waits for it.
void tSession::BeginCleanUp(int32_t code) {
  if (BeginCleanUpCommon(l_sessionRealm, code)) m_step = &tSession::Update_CleanUp1;
  if (m_pFinder) m_pFinder->Kill();
}

void tSession::EndCleanUp() {
  EndCleanUpCommon(l_sessionRealm);
  m_step = &tSession::Update_Closed;
}

void tSession::Update_Closed() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!IsInState(kState_Opening)) return;
  m_step = &tSession::Update_Finder_Wait;
}

// While the finder is unstable the session waits. A finder that settles in anything but the open
// state passes its result on as the session's; without a finder the wait is skipped.
void tSession::Update_Finder_Wait() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (m_pFinder) {
    if (m_pFinder->IsInState(kState_Unstable)) return;
    if (!m_pFinder->IsInState(kState_Open)) return BeginCleanUp(m_pFinder->GetResult());
  }
  m_lobbyDeadline = clock::Get() + kLobbyWait_Ms;
  m_step = &tSession::Update_Lobby_Wait;
}

void tSession::Update_Lobby_Wait() {
  if (g_LobbyService->IsInLobby()) {
    m_step = &tSession::Update_Members;
    return;
  }
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // The signed difference survives a wrapping clock: with the deadline at 0x10, a time of
  // 0xFFFFFFF8 gives -24, still waiting, and 0x10 gives 0, expired.
  if (int32_t(clock::Get() - m_lobbyDeadline) >= 0) {
    tScope scope(this, l_sessionRealm, "Update_Lobby_Wait");
    scope.Warn("not in a lobby after %u ms\n", kLobbyWait_Ms);
    BeginCleanUp(kResult_Pending);
  }
}

void tSession::Update_Members() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!g_LobbyService->IsInLobby()) return BeginCleanUp(kResult_Success);
  FollowMembers();
  SetLowStates(kState_Open);
  m_step = &tSession::Update_Open;
}

void tSession::Update_Open() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!g_LobbyService->IsInLobby()) {
    // The local member has left the lobby: the match is lost.
    tScope scope(this, l_sessionRealm, "Update_Open");
    scope.Warn("no longer in the lobby\n");
    return BeginCleanUp(kResult_Failed);
  }
  // Members are taken in before the queue is flushed, so one that enters in this frame receives
  // the waiting messages.
  FollowMembers();
  FlushSendQueue();
}

void tSession::Update_CleanUp1() { m_step = &tSession::Update_CleanUp2; }

void tSession::Update_CleanUp2() { m_step = &tSession::Update_CleanUp3; }

// The list empties outside this step: the player loop in Update unlinks each one as it closes.
// This step therefore repeats until a later frame finds no head.
void tSession::Update_CleanUp3() {
  for (tPlayer* p = m_pHead; p; p = p->GetNext()) p->Kill();
  if (m_pHead) return;
  m_step = &tSession::Update_CleanUp4;
}

// Repeats until the finder has closed. The member is cleared before the release, so the destructor
// will not release it a second time.
void tSession::Update_CleanUp4() {
  if (m_pFinder) {
    m_pFinder->Kill();
    if (!m_pFinder->IsInState(kState_Closed)) return;
    tFinder* pFinder = m_pFinder;
    m_pFinder = nullptr;
    pFinder->DecRef();
  }
  ReleaseQueues();
  EndCleanUp();
}

}  // namespace net
