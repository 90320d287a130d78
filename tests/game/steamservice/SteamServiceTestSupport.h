// What the Steam service's tests share: a hub in this process with clients
// of it, each with a Steam service of its own (NetSteam bound to its
// client), frames run on a clock the test moves, and scripted clients that
// speak to the hub directly.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/steam/SteamTestSupport.h"
#include "steamservice/NetSteam.h"
#include "steamservice/NetSteamImpl.h"

namespace onlinetest {

// The engine's clock, as the test sets it.
uint32_t& Clock();

// The in-process link of a client that keeps what the client sends: the
// lobby data it writes (key, value) and the packets (receiver, bytes).
class RecordingLink : public SteamLocalLink {
 public:
  explicit RecordingLink(SteamHub& hub) : SteamLocalLink(hub) {}
  bool Send(std::vector<uint8_t>&& message) override;
  // One search filter: its kind (SteamMsg::kFilter...), key, text, value
  // and comparison.
  struct Filter {
    uint8_t kind;
    std::string key;
    std::string text;
    int32_t value;
    int32_t cmp;
  };
  std::vector<std::pair<std::string, std::string>> m_data;
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> m_packets;
  // The filters of the last search sent.
  std::vector<Filter> m_filters;
  // The chat lines sent.
  std::vector<std::string> m_lines;
};

// A client of the hub with its own Steam service.
struct Peer {
  // With bSingleton the service is the game's one instance (what the
  // statistics rules reach), shut down with the peer.
  Peer(SteamHub& hub, const char* pName, bool bSingleton = false);
  ~Peer();
  // Runs the client's callbacks and the service's tick at the clock.
  void Frame();
  // Makes this client the one the Steam accessors reach.
  void Use() { SteamContext::MakeCurrent(m_pContext.get()); }
  uint64_t Id() const { return m_pContext->GetSteamID(); }
  // The service, with its client made the current one (the service reaches
  // Steam through the current client).
  NetSteam& Steam() {
    Use();
    return *m_pSteam;
  }
  NetSteamImpl& Impl() { return *m_pSteam->GetImpl(); }
  SteamContext& Context() { return *m_pContext; }

  RecordingLink* m_pLink = nullptr;
  std::unique_ptr<SteamContext> m_pContext;
  std::unique_ptr<NetSteam> m_pSteam;
  bool m_bSingleton = false;
};

// Runs frames of the peers (and pumps the scripted clients) until done
// holds or 10 seconds passed.
bool RunUntil(std::initializer_list<Peer*> peers, const std::function<bool()>& done,
              std::initializer_list<SteamContext*> scripted = {});
// A few frames of every peer.
void RunFrames(std::initializer_list<Peer*> peers, int frames = 4, std::initializer_list<SteamContext*> scripted = {});

// The id as the service writes it in lines.
std::string Hex(uint64_t id);

// Every chat line a client hears, as text, with the sender the hub stamps.
class ChatListener : public CCallbackBase {
 public:
  explicit ChatListener(SteamContext& context);
  ~ChatListener() override;
  void Run(void* pParam) override;
  void Run(void* pParam, bool, SteamAPICall_t) override { Run(pParam); }
  std::vector<std::pair<uint64_t, std::string>> m_lines;
  // The lines' texts.
  std::vector<std::string> Texts() const;

 private:
  SteamContext& m_context;
};

// The lines the game logs while it lives: logging up with every stream
// shown, and the standard output, where the lines go, captured (one such
// capture at a time).
class LogLines {
 public:
  LogLines();
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  // What was logged since the capture began (once).
  std::string Take();

 private:
  bool m_bWasUp = false;
  uint32_t m_mask = 0;
  bool m_bTaken = false;
};

// The fixture: a hub, Steam on, the test's clock.
class OnlineFixture : public ::testing::Test, public steamtest::HubFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A peer that hosts a lobby (SetMaxPlayers 4 first) and is in it.
  void Host(Peer& host, uint32_t maxPlayers = 4);
  // A peer that joins the host's lobby through a forced search result and
  // is in it once every peer has seen it arrive.
  void Join(Peer& joiner, Peer& host, std::initializer_list<Peer*> everyone);
};

// The hub, Steam on and the test's clock, as a member of a fixture of
// another kind (a test has one fixture class; this one only lends its set-up
// and tear-down).
struct HubPart : public OnlineFixture {
  void TestBody() override {}
  using OnlineFixture::Host;
  using OnlineFixture::Join;
  using OnlineFixture::SetUp;
  using OnlineFixture::TearDown;
};

}  // namespace onlinetest
