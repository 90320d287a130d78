// The landscape set-up messages of a networked match from the session:
// random sequences of messages 143, 144 and 171 to 174 (and others), each
// with random fields and a random sender (the host, this peer or a
// stranger), fed to a peer that is not the host through the landscape
// transfer and the preview task's message handling, with clock steps and
// updates in between. After every step the transfer's buffer must hold
// what its size and receive position say; at the end everything is reset.
//
// An input is a run of steps, each a step byte and its operands:
//   0 message: sender byte (0 host, 1 this peer, else a stranger), type
//     byte (0 to 5 pick 143, 144, 171, 172, 173, 174; others are taken as
//     they are), 16-bit length, then that many field bytes;
//   1 a transfer update and a preview update, then 16 ms;
//   2 a clock step of (byte x 4) ms.
// With the environment variable ZYM_LANDSCAPE_MESSAGES_SEEDS set to a
// folder, the program writes its seed inputs there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XApp/TaskManager.h"
#include "XBase/ZymClock.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "online/api/NetworkFallback.h"
#include "online/api/NetworkedMatchFallback.h"
#include "screens/landscape/CustomLandscape.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"

namespace LandscapeMessagesFuzz {

namespace {

constexpr uint64_t kHost = 1;
constexpr uint64_t kSelf = 2;
constexpr uint64_t kStranger = 3;
constexpr uint8_t kTypes[] = {143, 144, 171, 172, 173, 174};

uint32_t s_uNow = 0;
uint32_t Now() { return s_uNow; }

// This peer's session: a queue of messages with their senders; what it
// sends goes nowhere.
class Peer final : public NetworkedMatchFallback {
 public:
  bool IsSessionLocal() override { return false; }
  uint64_t GetSessionHostId() override { return kHost; }
  void SendSessionMessage(const std::vector<uint8_t>&) override {}
  bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) override {
    for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
      if (it->GetType() < first || it->GetType() > last) continue;
      out = *it;
      m_Queue.erase(it);
      return true;
    }
    return false;
  }
  bool AmWeHost() override { return false; }
  uint32_t GetMatchMode() override { return 0; }
  bool GetLandData(const uint8_t*& pData, uint32_t& size) override {
    pData = nullptr;
    size = 0;
    return true;
  }
  std::deque<SessionMessage> m_Queue;
};

// A networked match is set up and in play.
class MatchState final : public NetworkFallback {
 public:
  bool IsMatchActive() override { return true; }
  bool IsMatchInPlay() override { return true; }
};

Peer s_Peer;
MatchState s_Network;
std::unique_ptr<CommonGameData> s_pData;

void Check() {
  if (CustomLandscape::g_land_size > CustomLandscape::kMaxLandSize) std::abort();
  if (CustomLandscape::g_head > CustomLandscape::g_land_size) std::abort();
  if (CustomLandscape::g_land_data.size() < CustomLandscape::g_land_size) std::abort();
}

std::string Message(uint8_t sender, uint8_t type, const std::vector<uint8_t>& fields) {
  std::string s{char(0), char(sender), char(type), char(fields.size() & 0xFF), char(fields.size() >> 8)};
  s.append(fields.begin(), fields.end());
  return s;
}

Fuzz::SeedList MakeSeeds() {
  const std::string update(1, char(1));
  std::string transfer = Message(0, 5, {}) + update + update + Message(0, 2, {8, 0, 0, 0}) +
                         Message(0, 3, {4, 0, 0, 0, 1, 2, 3, 4}) + Message(0, 3, {4, 0, 0, 0, 5, 6, 7, 8}) +
                         Message(0, 4, {}) + update + update + update;
  std::string setUp = Message(0, 0, {0x10, 0x20, 0x30, 0x00, 3, 0, 0, 10}) +
                      Message(0, 0, {0x11, 0x20, 0x30, 0x00, 7, 0, 2, 5}) + Message(2, 1, {4, 2}) + update + update;
  std::string hostile = Message(2, 5, {}) + Message(0, 5, {}) + update + update +
                        Message(0, 2, {0xFF, 0xFF, 0xFF, 0xFF}) + Message(0, 3, {0, 4, 0, 0}) + Message(0, 4, {}) +
                        update + update + Message(0, 1, {10, 20}) + update;
  return {{"transfer.bin", transfer}, {"setup.bin", setUp}, {"hostile.bin", hostile}};
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce("ZYM_LANDSCAPE_MESSAGES_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  if (!s_pData) s_pData = std::make_unique<CommonGameData>();
  // Each input starts from a fresh scheme and landscape reference (the
  // messages change both).
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  CommonGameData::SetScheme(pScheme.Get());
  ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
  CommonGameData::SetLandRefData(pLand.Get());
  INetworkedMatch* pPrevious = g_NetworkedMatch.Register(&s_Peer);
  INetwork* pPreviousNetwork = g_Network.Register(&s_Network);
  ZymSetClockSource(&Now);
  // The preview task runs in the logic phase of the game's update, where
  // the logic random stream may be drawn from and reseeded.
  const uint32_t savedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  s_uNow = 1000;
  s_Peer.m_Queue.clear();
  CustomLandscape::Reset();
  ZymPtr<LandscapeScreenWrapper> pWrapper = ZymCreate<LandscapeScreenWrapper>();
  pWrapper->Initialize();
  // Taken: a message changed the scheme or the landscape reference, or the
  // transfer received landscape bytes.
  const std::string schemeBefore = Fuzz::Archive(pScheme.Get());
  const std::string landBefore = Fuzz::Archive(pLand.Get());
  bool bReceived = false;
  size_t at = 0;
  while (at < size) {
    const uint8_t step = pData[at++] % 3;
    if (step == 0) {
      if (at + 4 > size) break;
      const uint8_t who = pData[at];
      const uint8_t pick = pData[at + 1];
      const size_t length = size_t(pData[at + 2]) | size_t(pData[at + 3]) << 8;
      at += 4;
      const size_t n = std::min(length, size - at);
      SessionMessage m;
      m.m_uSender = who == 0 ? kHost : who == 1 ? kSelf : kStranger;
      m.m_Bytes.push_back(pick < sizeof(kTypes) ? kTypes[pick] : pick);
      m.m_Bytes.insert(m.m_Bytes.end(), pData + at, pData + at + n);
      at += n;
      s_Peer.m_Queue.push_back(std::move(m));
    } else if (step == 1) {
      pWrapper->LogicUpdate(s_uNow);
      s_uNow += 16;
    } else {
      if (at >= size) break;
      s_uNow += uint32_t(pData[at++]) * 4;
    }
    Check();
    bReceived = bReceived || CustomLandscape::g_head != 0;
  }
  Fuzz::CountTaken(bReceived || Fuzz::Archive(pScheme.Get()) != schemeBefore ||
                   Fuzz::Archive(pLand.Get()) != landBefore);
  pWrapper->CleanUp();
  pWrapper = nullptr;
  CustomLandscape::Reset();
  NewLandscapeScreen::c_bIsUsingCustomLandscape = false;
  ZymSetClockSource(nullptr);
  TaskManager::g_TaskManagerUpdateTypeShadow = savedPhase;
  g_NetworkedMatch.Register(pPrevious);
  g_Network.Register(pPreviousNetwork);
  return 0;
}

}  // namespace LandscapeMessagesFuzz

ZYM_FUZZ_TARGET(LandscapeMessages, LandscapeMessagesFuzz::TestOneInput, LandscapeMessagesFuzz::Initialize);
