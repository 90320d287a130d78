// Members of a lobby as the Steam service reports them to the session:
// the input is a run of steps: a member entering or leaving (with the name
// the service gives for it, any bytes and any length), this machine
// hosting or joining, the local gamer blocking a name, adding a buddy or
// founding a clan, the local gamer ending, and frames of the layer. Every
// member becomes a player standing for a gamer named as the service says;
// the players must stay in strictly ascending id order, the local player
// must stand for the well-known gamer, and at the end the session and the
// layer stop and no task is left. The first byte chooses the clan rule and
// whether the session keeps the slots of a published match of few places,
// so that members past its room are refused.
//
// With the environment variable ZYM_LOBBY_MEMBERS_SEEDS set to a folder,
// the program writes its seed inputs there and exits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "net/hAccount.h"
#include "net/hBuddy.h"
#include "net/hClan.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hEnemy.h"
#include "net/hFinder.h"
#include "net/hGamer.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tGamer.h"
#include "net/tPlayer.h"
#include "net/tSession.h"
#include "net/tasklist.h"
#include "steamservice/api/LobbyServiceFallback.h"

namespace LobbyMembersFuzz {

namespace {

constexpr uint64_t kLocal = 0x0110000000000001ull;

enum : uint8_t {
  kStep_Member = 0,
  kStep_Host = 1,
  kStep_Block = 2,
  kStep_Buddy = 3,
  kStep_Clan = 4,
  kStep_EndGamer = 5,
  kStep_Frame = 6,
  kStep_Count = 7,
};

// A lobby whose members, their names and the host the input decides.
class InputLobby : public LobbyServiceFallback {
 public:
  bool IsInLobby() override { return true; }
  bool IsThisMyLobby() override { return m_bHost; }
  uint32_t GetLobbyMemberCount() override { return (uint32_t)m_members.size(); }
  uint64_t GetLobbyPlayerID(uint32_t index) override { return index < m_members.size() ? m_members[index] : kNoId; }
  uint64_t GetLocalPlayerID() override { return kLocal; }
  const char* GetLocalPlayerName() override { return m_localName.c_str(); }
  void CreateLobby() override { m_bCreated = true; }
  int32_t GetLobbyCreatedState() override { return m_bCreated ? 2 : 0; }
  int32_t GetLobbyEnteredState() override { return m_bCreated ? 2 : 0; }
  const char* GetLobbyPlayerName(uint64_t member) override {
    auto it = m_names.find(member);
    return it == m_names.end() ? "" : it->second.c_str();
  }

  bool m_bHost = true;
  bool m_bCreated = false;
  std::string m_localName = "local";
  std::vector<uint64_t> m_members{kLocal};
  std::map<uint64_t, std::string> m_names;
};

// A text of the input: a length byte, then up to that many bytes (a
// length of 255 stands for a long name: its bytes are repeated to 5000).
std::string ReadName(const uint8_t* pData, size_t size, size_t& at) {
  if (at >= size) return std::string();
  const uint32_t length = pData[at++];
  const size_t taken = std::min<size_t>(length, size - at);
  std::string name(reinterpret_cast<const char*>(pData + at), taken);
  at += taken;
  if (length == 255 && !name.empty()) name.resize(5000, name[0]);
  // The service's names are C strings: they end at the first zero byte.
  return std::string(name.c_str());
}

struct Writer {
  std::string m_bytes;
  Writer& U8(uint8_t v) {
    m_bytes.push_back(char(v));
    return *this;
  }
  Writer& Name(const std::string& name) {
    U8(uint8_t(name.size()));
    m_bytes += name;
    return *this;
  }
};

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  Writer host;
  host.U8(kStep_Member).U8(2).Name("bob").U8(kStep_Frame).U8(kStep_Member).U8(3).Name("cy").U8(kStep_Frame);
  host.U8(kStep_Block).Name("BOB").U8(kStep_Buddy).Name("cy").U8(kStep_Clan).Name("owls").U8(kStep_Frame);
  host.U8(kStep_Member).U8(2).Name("").U8(kStep_Frame).U8(kStep_Frame);
  seeds.push_back({"host.bin", host.m_bytes});
  Writer full;
  full.U8(0x41).U8(kStep_Buddy).Name("").U8(kStep_Frame).U8(kStep_Frame);
  for (uint8_t id = 2; id < 8; ++id) full.U8(kStep_Member).U8(id).Name("m").U8(kStep_Frame);
  full.U8(kStep_Frame).U8(kStep_Frame).U8(kStep_Frame);
  seeds.push_back({"full.bin", full.m_bytes});
  Writer join;
  join.U8(kStep_Host).U8(0).U8(kStep_Member).U8(9).Name(std::string(40, 'x')).U8(kStep_Frame);
  join.U8(kStep_EndGamer).U8(kStep_Frame).U8(kStep_Member).U8(9).Name("").U8(kStep_Frame);
  seeds.push_back({"join.bin", join.m_bytes});
  return seeds;
}

// Checks the players; true when another member than this machine is one.
bool CheckPlayers(const net::hSession& session) {
  const net::tSession* pSession = session.Get();
  if (!pSession) return false;
  const net::tPlayer* pPrevious = nullptr;
  bool bOther = false;
  for (const net::tPlayer* p = pSession->GetHead(); p; p = p->GetNext()) {
    if (pPrevious && pPrevious->GetId() >= p->GetId()) std::abort();
    if (!p->GetGamer()) std::abort();
    if (p->IsLocal() && p->GetGamer() != net::gamer.Get() && net::gamer.IsValid()) std::abort();
    bOther = bOther || !p->IsLocal();
    pPrevious = p;
  }
  return bOther;
}

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  InputLobby lobby;
  g_LobbyService.Register(&lobby);
  net::Startup(1);
  for (int i = 0; i < 16; ++i) net::Update();
  net::hSession session;
  net::hFinder finder;
  const uint8_t first = size > 0 ? pData[0] : 0;
  if (first & 0x40) {
    net::hDataDesc schema;
    schema.Init();
    for (const char* pName : {"aMaxPlayers", "aSchemeMode", "aGameMode", "aPlayMode", "aIntRank"})
      schema.AppendSint32(pName);
    schema.AppendString("aRank");
    finder.Init(schema);
    net::hString rank;
    rank.Init("");
    finder.GetDataPage().SetString("aRank", rank);
    finder.SetOpenPubSlots(first & 3);
    finder.SetOpenPriSlots((first >> 2) & 1);
    finder.Publish();
    session.Init(finder, (first & 0x80) != 0);
  } else {
    session.Init((first & 0x80) != 0);
  }
  size_t at = 0;
  // Taken: a member the input entered became a player of the session.
  bool bTaken = false;
  while (at < size) {
    const uint8_t step = pData[at++] % kStep_Count;
    switch (step) {
      case kStep_Member: {
        if (at >= size) break;
        // Ids near the local user's, 0 and "no id" among them.
        const uint8_t code = pData[at++];
        const uint64_t member = code == 0xFF ? ~0ull : code == 0xFE ? 0 : kLocal + (code % 40);
        const std::string name = ReadName(pData, size, at);
        auto it = std::find(lobby.m_members.begin(), lobby.m_members.end(), member);
        if (it == lobby.m_members.end()) {
          lobby.m_members.push_back(member);
          lobby.m_names[member] = name;
        } else {
          lobby.m_members.erase(it);
        }
        break;
      }
      case kStep_Host:
        if (at < size) lobby.m_bHost = (pData[at++] & 1) != 0;
        break;
      case kStep_Block: {
        net::hString name;
        name.Init(ReadName(pData, size, at).c_str());
        net::hEnemy enemy;
        enemy.Init(net::gamer, name);
        break;
      }
      case kStep_Buddy: {
        net::hString name;
        name.Init(ReadName(pData, size, at).c_str());
        net::hBuddy buddy;
        buddy.Init(net::gamer, name);
        break;
      }
      case kStep_Clan: {
        net::hString name;
        name.Init(ReadName(pData, size, at).c_str());
        net::hClan clan;
        clan.Init(net::gamer, name);
        break;
      }
      case kStep_EndGamer:
        net::gamer.Kill();
        break;
      case kStep_Frame:
        net::Update();
        bTaken = CheckPlayers(session) || bTaken;
        break;
    }
  }
  net::Update();
  bTaken = CheckPlayers(session) || bTaken;
  Fuzz::CountTaken(bTaken);
  session.Kill();
  finder.Kill();
  for (int i = 0; i < 64 && !(session.IsDead() && finder.IsDead()); ++i) net::Update();
  if (!session.IsDead() || !finder.IsDead()) std::abort();
  session.Done();
  finder.Done();
  net::Shutdown();
  for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
  net::Update();
  if (net::tasklist::GetCount() != 0) std::abort();
  g_LobbyService.Register(nullptr);
  return 0;
}

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce("ZYM_LOBBY_MEMBERS_SEEDS", &MakeSeeds);
  return 0;
}

}  // namespace LobbyMembersFuzz

ZYM_FUZZ_TARGET(LobbyMembers, LobbyMembersFuzz::TestOneInput, LobbyMembersFuzz::Initialize);
