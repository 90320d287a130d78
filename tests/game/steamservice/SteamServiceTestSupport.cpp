/*
 * Runs several Steam clients against one in-process hub and records what they send and hear. Each
 * Peer pairs a SteamContext, fed through a recording link, with a NetSteam that works through
 * whichever context is current, so a peer's context must be made current before its service is
 * used. RunUntil and RunFrames give the peers their turns, and Host and Join wait through
 * RunUntil. Time comes from Clock(), which these loops read but do not advance, so a test that
 * relies on elapsed time must move it itself.
 */
#include "SteamServiceTestSupport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "XBase/ZymClock.h"
#include "XBase/ZymLogging.h"
#include "steam/SteamWireReader.h"

namespace onlinetest {

namespace {

uint32_t ReadClock() { return Clock(); }

}  // namespace

LogLines::LogLines() {
  // Remembers whether logging was already up, so that Take shuts it down only if it was started
  // here.
  m_bWasUp = ZymIsLoggingInitialized();
  if (!m_bWasUp) ZymInitLogging();
  m_mask = ZymGetDebugOutEnableMask();
  ZymSetDebugOutEnableMask(~0u);
  // Pushes out text stdio still holds from before, which would otherwise land in the capture.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
}

LogLines::~LogLines() {
  if (!m_bTaken) Take();
}

std::string LogLines::Take() {
  if (m_bTaken) return "";
  m_bTaken = true;
  std::fflush(stdout);
  std::string text = testing::internal::GetCapturedStdout();
  ZymSetDebugOutEnableMask(m_mask);
  if (!m_bWasUp) ZymCleanupLogging();
  return text;
}

uint32_t& Clock() {
  static uint32_t s_now = 1000;
  return s_now;
}

// Decodes the message in place, then forwards it unchanged. The decoding must come before the
// final move, which gives the buffer away.
bool RecordingLink::Send(std::vector<uint8_t>&& message) {
  SteamWireReader r(message.data(), message.size());
  uint8_t type = 0;
  r.U8(&type);
  if (type == SteamMsg::kSetLobbyData) {
    uint64_t lobby = 0;
    std::string key, value;
    if (r.U64(&lobby) && r.Str(&key, 4096) && r.Str(&value, 65536)) m_data.emplace_back(key, value);
  } else if (type == SteamMsg::kRequestLobbyList) {
    uint64_t call = 0;
    uint32_t n = 0;
    // Cleared before decoding, so a search without filters leaves an empty list, not the previous
    // one.
    m_filters.clear();
    if (r.U64(&call) && r.U32(&n))
      for (uint32_t i = 0; i < n && i < 64; ++i) {
        Filter f{};
        if (!r.U8(&f.kind) || !r.Str(&f.key, 4096) || !r.Str(&f.text, 65536) || !r.I32(&f.value) || !r.I32(&f.cmp))
          break;
        m_filters.push_back(f);
      }
  } else if (type == SteamMsg::kSendChat) {
    uint64_t lobby = 0;
    std::vector<uint8_t> bytes;
    // The text ends at the first zero byte or at the end of the data: the bytes 'h', 'i', 0 are
    // kept as "hi".
    if (r.U64(&lobby) && r.Bytes(&bytes, 1u << 16) && !bytes.empty())
      m_lines.emplace_back(reinterpret_cast<const char*>(bytes.data()),
                           strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else if (type == SteamMsg::kSendPacket) {
    uint64_t to = 0;
    int32_t channel = 0;
    std::vector<uint8_t> bytes;
    if (r.U64(&to) && r.I32(&channel) && r.Bytes(&bytes, 1u << 21)) m_packets.emplace_back(to, std::move(bytes));
  }
  return SteamLocalLink::Send(std::move(message));
}

Peer::Peer(SteamHub& hub, const char* pName, bool bSingleton) : m_bSingleton(bSingleton) {
  auto link = std::make_unique<RecordingLink>(hub);
  m_pLink = link.get();
  m_pContext = SteamContext::Connect(std::move(link), pName, 1000);
  EXPECT_TRUE(m_pContext);
  Use();
  if (bSingleton) {
    NetSteam::ShutDown();
    // The unique_ptr only borrows the game's instance here; the destructor releases it and lets
    // ShutDown end it, since deleting it as well would free it twice.
    m_pSteam.reset(NetSteam::GetInstance());
  } else {
    m_pSteam = std::make_unique<NetSteam>();
  }
}

Peer::~Peer() {
  if (m_bSingleton) {
    (void)m_pSteam.release();
    NetSteam::ShutDown();
  }
  m_pSteam.reset();
  // The context dies with this peer, so it must not stay behind as the current one.
  if (SteamContext::Current() == m_pContext.get()) SteamContext::MakeCurrent(nullptr);
}

void Peer::Frame() {
  Use();
  m_pContext->RunCallbacks();
  m_pSteam->Tick(Clock());
}

// Checks done only after a frame, so at least one frame runs, and gives up after 2000 rounds. The
// client that ran last stays current, so callers select theirs again afterwards.
bool RunUntil(std::initializer_list<Peer*> peers, const std::function<bool()>& done,
              std::initializer_list<SteamContext*> scripted) {
  for (int i = 0; i < 2000; ++i) {
    for (Peer* p : peers) p->Frame();
    for (SteamContext* c : scripted) {
      SteamContext::MakeCurrent(c);
      c->RunCallbacks();
    }
    if (done()) return true;
    for (Peer* p : peers) p->Context().WaitForMessage(1);
  }
  return false;
}

void RunFrames(std::initializer_list<Peer*> peers, int frames, std::initializer_list<SteamContext*> scripted) {
  for (int i = 0; i < frames; ++i) {
    for (Peer* p : peers) p->Frame();
    for (SteamContext* c : scripted) {
      SteamContext::MakeCurrent(c);
      c->RunCallbacks();
    }
  }
}

std::string Hex(uint64_t id) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIx64, id);
  return text;
}

ChatListener::ChatListener(SteamContext& context) : m_context(context) {
  context.RegisterCallback(this, LobbyChatMsg_t::k_iCallback);
}

ChatListener::~ChatListener() {
  // Unregisters through ForEach instead of m_context, so the listener does not depend on its
  // client still existing.
  CCallbackBase* p = this;
  SteamContext::ForEach([p](SteamContext* c) { c->UnregisterCallback(p); });
}

void ChatListener::Run(void* pParam) {
  const LobbyChatMsg_t* p = static_cast<const LobbyChatMsg_t*>(pParam);
  char buffer[4096];
  uint64_t sender = 0;
  EChatEntryType type;
  const int n = m_context.GetLobbyChatEntry(p->m_ulSteamIDLobby, (int)p->m_iChatID, &sender, buffer,
                                            (int)sizeof buffer - 1, &type);
  // At most 4095 bytes are read, which leaves room for the terminator written below; empty or
  // failed reads add no line.
  if (n <= 0) return;
  buffer[n] = 0;
  m_lines.emplace_back(sender, std::string(buffer));
}

std::vector<std::string> ChatListener::Texts() const {
  std::vector<std::string> out;
  for (const auto& l : m_lines) out.push_back(l.second);
  return out;
}

void OnlineFixture::SetUp() {
  ZymSetClockSource(&ReadClock);
  // The clock never runs back: the network layer's class-wide retry gates
  // keep the times of their last pass from one test to the next.
  if (Clock() < 1000) Clock() = 1000;
  g_bSteamEnabled = true;
  g_bFilesHaveBeenModified = false;
}

void OnlineFixture::TearDown() {
  g_bSteamEnabled = false;
  SteamContext::MakeCurrent(nullptr);
  ZymSetClockSource(nullptr);
}

void OnlineFixture::Host(Peer& host, uint32_t maxPlayers) {
  host.Use();
  host.Steam().SetMaxPlayers(maxPlayers);
  host.Steam().StartLobby(false);
  ASSERT_TRUE(RunUntil({&host}, [&] { return host.Steam().IsInLobby(); }));
}

// The list must include both joiner and host, because only listed peers get frames.
void OnlineFixture::Join(Peer& joiner, Peer& host, std::initializer_list<Peer*> everyone) {
  joiner.Use();
  joiner.Steam().ForceLobbyFound(host.Steam().GetLobbyID());
  // Reading the host's lobby id made the host current; Steam() switches back to the joiner before
  // it joins.
  joiner.Steam().JoinLobby(0);
  const uint64_t id = joiner.Id();
  ASSERT_TRUE(RunUntil(everyone, [&] {
    if (!joiner.Steam().IsInLobby()) return false;
    for (Peer* p : everyone)
      if (!p->Impl().FindPlayer(id)) return false;
    return true;
  }));
}

}  // namespace onlinetest
