// What the lobby tests share to speak the session lobby messages as raw
// packets between clients of the in-process hub: a writer of little-endian
// fields, readers at a byte offset, a filter of packets by their type
// byte, the packets one client has from another, and the finder's page of
// a lobby.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/steamservice/SteamServiceTestSupport.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tFinder.h"

namespace lobbytest {

using Packet = std::vector<uint8_t>;

struct Writer {
  Packet bytes;
  explicit Writer(uint8_t type) { bytes.push_back(type); }
  Writer& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Writer& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Writer& U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
};

inline uint64_t Read64(const Packet& p, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | (at + i < p.size() ? p[at + i] : 0);
  return v;
}
inline uint32_t Read32(const Packet& p, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (at + i < p.size() ? p[at + i] : 0);
  return v;
}

inline std::vector<Packet> OfType(const std::vector<Packet>& packets, uint8_t type) {
  std::vector<Packet> out;
  for (const Packet& p : packets)
    if (!p.empty() && p[0] == type) out.push_back(p);
  return out;
}

// Every packet the listener has from the speaker, in order; the speaker's
// client is the current one afterwards.
inline std::vector<Packet> Heard(onlinetest::Peer& listener, onlinetest::Peer& speaker) {
  std::vector<Packet> out;
  Packet buffer(NetSteamImpl::kMaxPacket);
  for (;;) {
    uint32_t size = (uint32_t)buffer.size();
    if (!listener.Steam().ReceiveMessage(speaker.Id(), buffer.data(), size)) break;
    out.emplace_back(buffer.begin(), buffer.begin() + size);
  }
  speaker.Use();
  return out;
}

// The layer's finder with the lobby keys on its page: a just-for-fun lobby
// of maxPlayers with openSlots public places.
inline void InitLobbyFinder(net::hDataDesc& schema, int32_t maxPlayers, uint32_t openSlots) {
  schema.Init();
  for (const char* pName : {"aMaxPlayers", "aSchemeMode", "aGameMode", "aPlayMode", "aIntRank"})
    schema.AppendSint32(pName);
  schema.AppendString("aRank");
  net::finder.Init(schema);
  net::hDataPage page = net::finder.GetDataPage();
  page.SetSint32("aMaxPlayers", maxPlayers);
  page.SetSint32("aSchemeMode", NetSteam::kScheme_Beginner);
  page.SetSint32("aPlayMode", NetSteam::kStyle_JustForFun);
  net::hString rank;
  rank.Init("");
  page.SetString("aRank", rank);
  net::finder.SetOpenPubSlots(openSlots);
}

}  // namespace lobbytest
