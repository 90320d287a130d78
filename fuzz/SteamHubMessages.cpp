// Messages a client sends the Steam hub: the input is a run of messages,
// each a 16-bit little-endian length and its bytes, sent by a signed-in
// connection (and a second one in the same lobby) to a hub over an
// in-memory database that allows the clock and lockstep to be asked for.
// A malformed message must drop only its connection;
// the hub must keep serving a well-behaved client afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "steam/SteamMessages.h"
#include "steam/SteamWireWriter.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"

namespace SteamHubMessagesFuzz {

namespace {

std::unique_ptr<SteamHubStore> g_pStore;

void Drain(SteamLocalLink& link) {
  std::vector<uint8_t> m;
  while (link.Receive(&m)) {
  }
}

}  // namespace

int Initialize(int*, char***) {
  g_pStore = SteamHubStore::Open(":memory:");
  if (!g_pStore || !g_pStore->LoadDefinitionsText("stat WINS\nachievement FIRST First|The first one\n")) std::abort();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  SteamHub hub(*g_pStore);
  hub.AllowClientClock(true);
  hub.AllowLockstep(true);
  SteamLocalLink owner(hub), fuzzed(hub);
  owner.Send(SteamWireWriter(SteamMsg::kHello).Str("owner").Take());
  owner.Send(SteamWireWriter(SteamMsg::kCreateLobby).U64(1).I32(2).I32(4).Take());
  fuzzed.Send(SteamWireWriter(SteamMsg::kHello).Str("fuzz").Take());
  // The fuzzed client joins the owner's first lobby.
  fuzzed.Send(SteamWireWriter(SteamMsg::kJoinLobby).U64(1).U64(0x0182000000000001ull).Take());
  size_t at = 0;
  size_t sent = 0;
  while (at + 2 <= size && fuzzed.IsOpen()) {
    const size_t n = pData[at] | (pData[at + 1] << 8);
    at += 2;
    if (n > size - at) break;
    fuzzed.Send(std::vector<uint8_t>(pData + at, pData + at + n));
    at += n;
    ++sent;
    Drain(fuzzed);
  }
  // Taken: the input held messages and the hub kept the client through
  // them (a malformed one closes its connection).
  Fuzz::CountTaken(sent > 0 && fuzzed.IsOpen());
  // The hub still answers the other client.
  Drain(owner);
  owner.Send(SteamWireWriter(SteamMsg::kRequestLobbyData).U64(0x0182000000000001ull).Take());
  std::vector<uint8_t> m;
  if (!owner.Receive(&m) || !owner.IsOpen()) std::abort();
  return 0;
}

}  // namespace SteamHubMessagesFuzz

ZYM_FUZZ_TARGET(SteamHubMessages, SteamHubMessagesFuzz::TestOneInput, SteamHubMessagesFuzz::Initialize);
