// The message catalogue over a real session on a scripted lobby: a summary
// goes out as a 57-byte packet and comes back to its sender readable, and
// a scripted peer's forged or oversized messages, stamped with their true
// sender by the session, are refused by the readers with a log line.
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "NetTestSupport.h"
#include "ScriptedLobby.h"
#include "net/SessionMessages.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tSession.h"

namespace SessionMessagesOverSession {
namespace {

namespace sm = SessionMessages;
using nettest::Bytes;
using nettest::kHost;
using nettest::kPeerA;

bool Pump(const std::function<bool()>& condition) {
  for (int i = 0; i < 64; ++i) {
    if (condition()) return true;
    net::Update();
  }
  return condition();
}

Bytes Le32(uint8_t type, uint32_t v) {
  return {type, (uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
}

class SessionMessagesOverSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::InstallHooks(net::hDebug::kLevel_Warn);
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    ASSERT_TRUE(Pump([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    m_lobby.m_members = {kHost, kPeerA};
    m_session.Init(false);
    ASSERT_TRUE(Pump([&] { return m_session.Get()->IsInState(net::tTask::kState_Open); }));
    net::Update();
    // The layer's start-up sets its own diagnostics; the readers' lines are
    // kept for the test from here on.
    net::tDebug::SetSpooler(&nettest::SpoolToString);
    net::tDebug::SetGlobalLevel(net::hDebug::kLevel_Warn);
    nettest::Spooled().clear();
    // This machine hosts; the peer leads the turn.
    m_rights.m_starter = kHost;
    m_rights.m_host = kHost;
    m_rights.m_pip = kPeerA;
  }
  void TearDown() override {
    m_session.Kill();
    EXPECT_TRUE(Pump([&] { return m_session.IsDead(); }));
    m_session.Done();
    net::Shutdown();
    EXPECT_TRUE(Pump([] { return net::matron.IsDead(); }));
    net::Update();
    g_LobbyService.Register(nullptr);
  }
  net::hMessage Arrive(const Bytes& packet) {
    m_lobby.m_inbox[kPeerA].push_back(packet);
    net::hMessage m;
    Pump([&] {
      m = m_session.RecvMessage(128, 174);
      return m.IsValid();
    });
    return m;
  }

  nettest::ScriptedLobby m_lobby;
  net::hSession m_session;
  sm::Rights m_rights;
};

TEST_F(SessionMessagesOverSessionTest, ASummaryIsFiftySevenBytesAndComesBack) {
  sm::Summary s;
  s.m_id = kHost;
  s.m_leadTurns = 1;
  s.m_clock = 4800;
  s.m_randState[19] = 0x5A;
  m_session.SendMessage(sm::Write(sm::kType_Summary, s));
  ASSERT_TRUE(Pump([&] { return m_lobby.m_sent.size() == 1; }));
  EXPECT_EQ(kPeerA, m_lobby.m_sent[0].first);
  EXPECT_EQ(sm::kSummary_WireSize, m_lobby.m_sent[0].second.size());
  EXPECT_EQ(57u, sm::kSummary_WireSize);
  net::hMessage back;
  ASSERT_TRUE(Pump([&] {
    back = m_session.RecvMessage(sm::kType_Summary, sm::kType_Summary);
    return back.IsValid();
  }));
  sm::Summary read;
  ASSERT_EQ(sm::kStatus_Ok, sm::Read(back, m_rights, &read));
  EXPECT_TRUE(read == s);
}

TEST_F(SessionMessagesOverSessionTest, AScriptedPeersForgeriesChangeNothingButALogLine) {
  // A turn start from the peer that leads is taken; the same from the host
  // id written inside a hand-out message is not what counts.
  net::hMessage turn = Arrive(Le32(sm::kType_TurnStart, 16000));
  sm::Word word;
  EXPECT_EQ(sm::kStatus_Ok, sm::Read(turn, m_rights, &word));
  EXPECT_EQ(16000u, word.m_value);

  // Now another peer leads: the scripted peer's 153 is forged.
  m_rights.m_pip = nettest::kPeerB;
  net::hMessage forged = Arrive(Le32(sm::kType_TurnStart, 1));
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(forged, m_rights, &word));
  EXPECT_EQ(0u, word.m_value);

  // A summary naming the host, sent by the peer.
  sm::Summary s;
  s.m_id = kHost;
  s.m_leadTurns = 0xFFFFFFFF;
  Bytes packet = {sm::kType_Summary};
  for (int i = 0; i < 8; ++i) packet.push_back((uint8_t)(kHost >> (8 * i)));
  for (int i = 0; i < 24; ++i) packet.push_back(0xFF);
  packet.insert(packet.end(), {20, 0, 0, 0});
  packet.resize(packet.size() + 20, 0);
  net::hMessage claim = Arrive(packet);
  sm::Summary read;
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(claim, m_rights, &read));

  // A landscape of 4 GiB announced by a peer that is not the host, and by
  // the host's id would be refused for its size as well.
  net::hMessage huge = Arrive(Le32(sm::kType_LandSize, 0xFFFFFFFFu));
  sm::DataSize size;
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(huge, m_rights, &size));
  m_rights.m_host = kPeerA;
  net::hMessage hostHuge = Arrive(Le32(sm::kType_LandSize, 0xFFFFFFFFu));
  EXPECT_EQ(sm::kStatus_TooLarge, sm::Read(hostHuge, m_rights, &size));
  EXPECT_EQ(0u, size.m_size);

  const std::string& log = nettest::Spooled();
  EXPECT_NE(std::string::npos, log.find("without the right"));
  EXPECT_NE(std::string::npos, log.find("more than may be allocated"));
}

}  // namespace
}  // namespace SessionMessagesOverSession
