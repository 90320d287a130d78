/*
 * Keeps a match's peers in step with the session's members and queues messages by sender. Follow
 * drops the departed, adds newcomers and sorts by identifier, so machines that see the same
 * members get the same order and AmWeHost can fall back on the first record without any exchange.
 * An index from Find or NoteLead holds only until the next Follow, which may move records.
 */
#include <utility>

#include "data/TeamData.h"
#include "match/WiFiGame.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace WiFiGame {

namespace {

net::tRealm l_peersRealm("WiFiGame");

}  // namespace

void Peer::EmptyQueue() {
  for (net::hMessage& m : m_queue) m = net::hMessage();
  m_queued = 0;
}

// False means the table was full: newcomers before the refused one stay and the sort has not run,
// so the order cannot be relied on.
bool PeerTable::Follow(const uint64_t* pIds, const bool* pLocal, uint32_t members, uint64_t* pHostId) {
  // Removals: the last used record moves into the gap, which is examined
  // again.
  for (uint32_t i = 0; i < m_count;) {
    bool bPresent = false;
    for (uint32_t k = 0; k < members && !bPresent; ++k) bPresent = pIds[k] == m_peers[i].m_id;
    if (bPresent) {
      ++i;
      continue;
    }
    // Zero matches no record, as zero identifiers are never added, so AmWeHost then falls back on
    // the lowest identifier.
    if (pHostId && *pHostId == m_peers[i].m_id) *pHostId = 0;
    --m_count;
    // With 10, 20, 30 and 10 gone, 30 moves to index 0 and the count becomes 2; i stays, so 30 is
    // checked next.
    if (i != m_count) std::swap(m_peers[i], m_peers[m_count]);
    m_peers[m_count].EmptyQueue();
    m_peers[m_count] = Peer();
  }
  // Additions.
  for (uint32_t k = 0; k < members; ++k) {
    // A known member keeps its record, queue and lead turns included; a repeated identifier adds
    // nothing.
    if (pIds[k] == 0 || Find(pIds[k]) >= 0) continue;
    if (m_count == kMaxPeers) {
      net::tScope scope(nullptr, l_peersRealm, "Follow");
      scope.Warn("a ninth peer %llx joined: the match cannot go on\n", (unsigned long long)pIds[k]);
      return false;
    }
    Peer& p = m_peers[m_count++];
    p = Peer();
    p.m_id = pIds[k];
    p.m_bLocal = pLocal[k];
  }
  // Ascending identifiers: neighbour swaps until a pass swaps nothing.
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = 1; i < m_count; ++i) {
      if (m_peers[i - 1].m_id > m_peers[i].m_id) {
        std::swap(m_peers[i - 1], m_peers[i]);
        bSwapped = true;
      }
    }
  }
  return true;
}

int32_t PeerTable::Find(uint64_t id) const {
  for (uint32_t i = 0; i < m_count; ++i)
    if (m_peers[i].m_id == id) return (int32_t)i;
  return -1;
}

const Peer* PeerTable::Local() const {
  for (uint32_t i = 0; i < m_count; ++i)
    if (m_peers[i].m_bLocal) return &m_peers[i];
  return nullptr;
}

bool PeerTable::AmWeHost(uint64_t hostId) const {
  // Without peers this machine counts as host; the test also keeps the fallback below off an
  // unused record.
  if (m_count == 0) return true;
  const int32_t host = Find(hostId);
  return m_peers[host >= 0 ? host : 0].m_bLocal;
}

bool PeerTable::HasGameSlot(uint32_t gameSlot) const {
  for (uint32_t i = 0; i < m_count; ++i)
    if (m_peers[i].m_gameSlot == gameSlot) return true;
  return false;
}

bool PeerTable::Queue(const net::hMessage& message) {
  const int32_t i = Find(message.GetSender());
  if (i < 0) {
    net::tScope scope(nullptr, l_peersRealm, "Queue");
    scope.Warn("message of type %u from %llx, who is no peer of the match, dropped\n", message.GetType(),
               (unsigned long long)message.GetSender());
    // True, as a stranger's message does not stop the match; only a full queue returns false.
    return true;
  }
  Peer& p = m_peers[i];
  if (p.m_queued >= Peer::kMaxQueued) {
    net::tScope scope(nullptr, l_peersRealm, "Queue");
    scope.Warn("peer %llx sent more than %u messages to keep: the match cannot go on\n", (unsigned long long)p.m_id,
               Peer::kMaxQueued);
    return false;
  }
  p.m_queue[p.m_queued++] = message.Get();
  return true;
}

int32_t PeerTable::NoteLead(uint32_t gameSlot, uint32_t robin) {
  for (uint32_t i = 0; i < m_count; ++i) {
    if (m_peers[i].m_gameSlot != gameSlot) continue;
    m_peers[i].m_leadTurns = robin;
    return (int32_t)i;
  }
  return -1;
}

void PeerTable::GetLeadTurns(uint32_t* pCounts) const {
  for (uint32_t i = 0; i < m_count; ++i) pCounts[i] = m_peers[i].m_leadTurns;
}

// With bKeepPeers, identifiers, game slots and lead turns survive; queued messages and team
// pointers do not.
void PeerTable::Clear(bool bKeepPeers) {
  for (uint32_t i = 0; i < kMaxPeers; ++i) {
    Peer& p = m_peers[i];
    p.EmptyQueue();
    p.m_team = nullptr;
    if (!bKeepPeers) p = Peer();
  }
  if (!bKeepPeers) m_count = 0;
}

}  // namespace WiFiGame
