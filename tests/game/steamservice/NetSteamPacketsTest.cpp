// Member records and peer-to-peer packets between Steam services on the
// in-process hub: records sorted by id that follow the membership, the
// hello, queued packets read whole, oversized packets dropped without a
// hang, bounded queues, and voice messages whose length lies or that name
// another member than their sender.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "SteamServiceTestSupport.h"

using namespace onlinetest;

namespace {

class NetSteamPacketsTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    m_pHost = std::make_unique<Peer>(*hub, "alice");
    m_pBob = std::make_unique<Peer>(*hub, "bob");
    Host(*m_pHost);
    Join(*m_pBob, *m_pHost, {m_pHost.get(), m_pBob.get()});
    // The sessions are up both ways once both have announced.
    ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get()}, [&] {
      return m_pHost->Steam().AreConnectionsReady() && m_pBob->Steam().AreConnectionsReady();
    }));
  }
  void TearDown() override {
    m_pBob.reset();
    m_pHost.reset();
    OnlineFixture::TearDown();
  }
  // Bob sends the bytes to the host as one packet, then a marker packet,
  // and the host runs until the marker is queued.
  void SendToHost(const std::vector<uint8_t>& bytes) {
    m_pBob->Use();
    m_pBob->Context().SendP2PPacket(m_pHost->Id(), bytes.data(), (uint32_t)bytes.size(),
                                    k_EP2PSendReliableWithBuffering, 0);
    const uint8_t marker[6] = {'m', 'a', 'r', 'k', 'e', 'r'};
    m_pBob->Context().SendP2PPacket(m_pHost->Id(), marker, sizeof marker, k_EP2PSendReliableWithBuffering, 0);
    m_queued.clear();
    ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get()}, [&] { return LastQueuedIsMarker(); }));
  }
  bool LastQueuedIsMarker() {
    const PlayerInfo* pRecord = m_pHost->Impl().FindPlayer(m_pBob->Id());
    if (!pRecord || !pRecord->HasPacket()) return false;
    // Read everything queued; the marker is the last.
    std::vector<uint8_t> buffer(NetSteamImpl::kMaxPacket);
    for (;;) {
      uint32_t size = (uint32_t)buffer.size();
      if (!m_pHost->Steam().ReceiveMessage(m_pBob->Id(), buffer.data(), size)) break;
      m_queued.emplace_back(buffer.begin(), buffer.begin() + size);
    }
    return !m_queued.empty() && m_queued.back() == std::vector<uint8_t>{'m', 'a', 'r', 'k', 'e', 'r'};
  }

  std::unique_ptr<Peer> m_pHost;
  std::unique_ptr<Peer> m_pBob;
  std::vector<std::vector<uint8_t>> m_queued;
};

std::vector<uint64_t> RecordIds(Peer& peer) {
  std::vector<uint64_t> ids;
  for (const auto& p : peer.Impl().m_players) ids.push_back(p->GetId());
  return ids;
}

}  // namespace

TEST_F(NetSteamPacketsTest, RecordsAreSortedAndAMemberWhoLeftIsRemoved) {
  Peer carol(*hub, "carol");
  Join(carol, *m_pHost, {m_pHost.get(), m_pBob.get(), &carol});
  std::vector<uint64_t> all = {m_pHost->Id(), m_pBob->Id(), carol.Id()};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(RecordIds(*m_pHost), all);
  EXPECT_EQ(RecordIds(carol), all);
  // The middle one leaves.
  Peer* pMiddle = all[1] == m_pBob->Id() ? m_pBob.get() : all[1] == carol.Id() ? &carol : m_pHost.get();
  if (pMiddle == m_pHost.get()) GTEST_SKIP() << "the host holds the middle id";
  const uint64_t gone = pMiddle->Id();
  pMiddle->Use();
  pMiddle->Steam().LeaveLobby();
  EXPECT_TRUE(RecordIds(*pMiddle).empty());
  std::vector<uint64_t> left = all;
  left.erase(left.begin() + 1);
  ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get(), &carol}, [&] { return RecordIds(*m_pHost) == left; }));
  EXPECT_EQ(m_pHost->Impl().FindPlayer(gone), nullptr);
}

TEST_F(NetSteamPacketsTest, TheHelloIsDroppedAndLongerPacketsAreQueuedWhole) {
  SendToHost({'F', 'P', 'Z', 'S'});
  EXPECT_EQ(m_queued.size(), 1u);
  SendToHost({'F', 'P', 'Z', 'S', '!'});
  ASSERT_EQ(m_queued.size(), 2u);
  EXPECT_EQ(m_queued[0], (std::vector<uint8_t>{'F', 'P', 'Z', 'S', '!'}));
}

// A progress beat is the hello's four bytes, the sender's match state,
// its checks and its step count: read into the sender's record, never
// queued as a message. Only packets of exactly that size are beats; a beat
// without a step count is dropped; whatever the count says ("negative",
// huge) is kept as it came, for the match to judge.
TEST_F(NetSteamPacketsTest, AMembersBeatIsReadIntoItsRecordAndIsNoMessage) {
  auto beat = [](uint8_t state, uint32_t checks, uint32_t steps) {
    std::vector<uint8_t> b = {'F', 'P', 'Z', 'S', state};
    for (uint32_t v : {checks, steps})
      for (int k = 0; k < 4; ++k) b.push_back((uint8_t)(v >> (8 * k)));
    return b;
  };
  struct Case {
    const char* m_pName;
    std::vector<uint8_t> m_bytes;
    bool m_bTaken;   // the record holds it as the member's beat
    bool m_bQueued;  // it reached the queue as a message
  };
  std::vector<uint8_t> longer = beat(7, 1, 2);
  longer.push_back(0);
  std::vector<uint8_t> shorter = beat(7, 1, 2);
  shorter.pop_back();
  const Case cases[] = {
      {"a beat", beat(7, 3, 0x1234), true, false},
      {"a \"negative\" count", beat(40, 0, 0x80001234u), true, false},
      {"a huge count and a state of no match", beat(250, 0xFFFFFFFFu, 0xFFFFFFFFu), true, false},
      {"no step count", beat(7, 3, 0), false, false},
      {"a byte longer", longer, false, true},
      {"a byte shorter", shorter, false, true},
      {"the old form, hello and count", {'F', 'P', 'Z', 'S', 0x34, 0x12, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // Each beat comes well after the last taken.
    Clock() += NetSteamImpl::kBeatGapMs;
    const ILobbyService::Beat before = m_pHost->Steam().GetMemberBeat(m_pBob->Id());
    SendToHost(c.m_bytes);
    const ILobbyService::Beat after = m_pHost->Steam().GetMemberBeat(m_pBob->Id());
    EXPECT_EQ(c.m_bQueued ? 2u : 1u, m_queued.size());
    if (c.m_bQueued) {
      EXPECT_EQ(c.m_bytes, m_queued[0]);
    }
    if (!c.m_bTaken) {
      EXPECT_EQ(before.m_steps, after.m_steps);
      EXPECT_EQ(before.m_checks, after.m_checks);
      EXPECT_EQ(before.m_state, after.m_state);
      continue;
    }
    EXPECT_EQ(c.m_bytes[4], after.m_state);
    EXPECT_EQ(c.m_bytes[5] | c.m_bytes[6] << 8 | c.m_bytes[7] << 16 | (uint32_t)c.m_bytes[8] << 24, after.m_checks);
    EXPECT_EQ(c.m_bytes[9] | c.m_bytes[10] << 8 | c.m_bytes[11] << 16 | (uint32_t)c.m_bytes[12] << 24, after.m_steps);
  }
  // A beat from one who is no member leaves no record behind.
  const uint64_t stranger = 0x0110000100000999ull;
  const std::vector<uint8_t> b = beat(7, 0, 99);
  m_pHost->Impl().OnPacket(stranger, b.data(), (uint32_t)b.size());
  EXPECT_EQ(nullptr, m_pHost->Impl().FindPlayer(stranger));
  EXPECT_EQ(0u, m_pHost->Steam().GetMemberBeat(stranger).m_steps);
}

// A member's beats are taken one every kBeatGapMs at most: a flood of
// them costs a read each and changes the record once, never queues a
// message, and is told in one line; the next beat past the gap is taken.
TEST_F(NetSteamPacketsTest, AFloodOfBeatsIsTakenOnceAGap) {
  auto beat = [](uint32_t steps) {
    std::vector<uint8_t> b = {'F', 'P', 'Z', 'S', 7, 0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) b.push_back((uint8_t)(steps >> (8 * k)));
    return b;
  };
  Clock() += NetSteamImpl::kBeatGapMs;
  m_pBob->Use();
  for (uint32_t i = 1; i <= 2000; ++i) {
    const std::vector<uint8_t> b = beat(i);
    m_pBob->Context().SendP2PPacket(m_pHost->Id(), b.data(), (uint32_t)b.size(), k_EP2PSendReliableWithBuffering, 0);
  }
  testing::internal::CaptureStdout();
  SendToHost({'m', 'i', 'd'});
  std::fflush(stdout);
  const std::string said = testing::internal::GetCapturedStdout();
  // One line tells of the beats dropped.
  size_t lines = 0;
  for (size_t at = said.find("beats from"); at != std::string::npos; at = said.find("beats from", at + 1)) ++lines;
  EXPECT_EQ(1u, lines) << said;
  EXPECT_NE(std::string::npos, said.find("beats from " + Hex(m_pBob->Id()) + " dropped")) << said;
  // The whole flood was read: only the marker and the packet before it
  // are queued, and the first beat is the one taken.
  ASSERT_EQ(2u, m_queued.size());
  EXPECT_EQ((std::vector<uint8_t>{'m', 'i', 'd'}), m_queued[0]);
  EXPECT_EQ(1u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps);
  // Within the gap the next is dropped too; past it, taken.
  Clock() += NetSteamImpl::kBeatGapMs - 1;
  SendToHost(beat(5000));
  EXPECT_EQ(1u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps);
  Clock() += 1;
  SendToHost(beat(5001));
  EXPECT_EQ(5001u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps);
}

// Once a beat with a step count is set, each member tells it to the others
// about once a second; without one nothing is sent.
TEST_F(NetSteamPacketsTest, AMemberBeatsOnceASecondFromTheFirstBeatSet) {
  RunFrames({m_pHost.get(), m_pBob.get()});
  Clock() += NetSteamImpl::kBeatMs;
  RunFrames({m_pHost.get(), m_pBob.get()});
  EXPECT_EQ(0u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps);
  ILobbyService::Beat told;
  told.m_state = 8;
  told.m_checks = 2;
  told.m_steps = 77;
  m_pBob->Steam().SetLocalBeat(told);
  ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get()},
                       [&] { return m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps == 77u; }));
  EXPECT_EQ(8u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_state);
  EXPECT_EQ(2u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_checks);
  // The next beat, a second later, carries the new count.
  told.m_steps = 78;
  m_pBob->Steam().SetLocalBeat(told);
  RunFrames({m_pHost.get(), m_pBob.get()});
  EXPECT_EQ(77u, m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps);
  Clock() += NetSteamImpl::kBeatMs;
  ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get()},
                       [&] { return m_pHost->Steam().GetMemberBeat(m_pBob->Id()).m_steps == 78u; }));
  EXPECT_EQ(0u, m_pBob->Steam().GetMemberBeat(m_pHost->Id()).m_steps);
  EXPECT_FALSE(m_pHost->Steam().IsDataAvailable(m_pBob->Id()));
}

TEST_F(NetSteamPacketsTest, ABufferTooSmallReportsTheSizeAndKeepsThePacket) {
  std::vector<uint8_t> packet(20);
  for (size_t i = 0; i < packet.size(); ++i) packet[i] = (uint8_t)(130 + i);
  m_pBob->Use();
  m_pBob->Steam().SendMessage(m_pHost->Id(), packet.data(), (uint32_t)packet.size());
  ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get()}, [&] { return m_pHost->Steam().IsDataAvailable(m_pBob->Id()); }));
  uint8_t small[10];
  uint32_t size = sizeof small;
  EXPECT_FALSE(m_pHost->Steam().ReceiveMessage(m_pBob->Id(), small, size));
  EXPECT_EQ(size, 20u);
  EXPECT_TRUE(m_pHost->Steam().IsDataAvailable(m_pBob->Id()));
  uint8_t big[32];
  size = sizeof big;
  ASSERT_TRUE(m_pHost->Steam().ReceiveMessage(m_pBob->Id(), big, size));
  EXPECT_EQ(std::vector<uint8_t>(big, big + size), packet);
  size = sizeof big;
  EXPECT_FALSE(m_pHost->Steam().ReceiveMessage(m_pBob->Id(), big, size));
  EXPECT_EQ(size, 0u);
  // No record: nothing, size 0.
  size = sizeof big;
  EXPECT_FALSE(m_pHost->Steam().ReceiveMessage(12345, big, size));
  EXPECT_EQ(size, 0u);
}

TEST_F(NetSteamPacketsTest, PacketsLargerThanAnyMessageAreDroppedWithoutAHang) {
  SendToHost(std::vector<uint8_t>(9000, 0x93));
  ASSERT_EQ(m_queued.size(), 1u);
  // The largest message passes.
  SendToHost(std::vector<uint8_t>(NetSteamImpl::kMaxPacket, 0x93));
  ASSERT_EQ(m_queued.size(), 2u);
  EXPECT_EQ(m_queued[0].size(), NetSteamImpl::kMaxPacket);
}

TEST_F(NetSteamPacketsTest, AMembersQueueIsBounded) {
  m_pBob->Use();
  const uint8_t packet[3] = {140, 1, 2};
  for (uint32_t i = 0; i < PlayerInfo::kMaxQueuedPackets + 5; ++i)
    m_pBob->Context().SendP2PPacket(m_pHost->Id(), packet, sizeof packet, k_EP2PSendReliableWithBuffering, 0);
  const PlayerInfo* pRecord = m_pHost->Impl().FindPlayer(m_pBob->Id());
  ASSERT_TRUE(RunUntil({m_pHost.get(), m_pBob.get()}, [&] {
    uint32_t waiting = 0;
    m_pHost->Use();
    return !m_pHost->Context().IsP2PPacketAvailable(&waiting, 0) &&
           pRecord->GetQueuedPackets() == PlayerInfo::kMaxQueuedPackets;
  }));
  RunFrames({m_pHost.get(), m_pBob.get()});
  EXPECT_EQ(pRecord->GetQueuedPackets(), PlayerInfo::kMaxQueuedPackets);
  EXPECT_EQ(pRecord->GetQueuedBytes(), PlayerInfo::kMaxQueuedPackets * sizeof packet);
}

TEST_F(NetSteamPacketsTest, AVoiceMessageWhoseLengthLiesIsDropped) {
  // Type 169, the blob's length, then "V:<bob>:", a u16 length and voice.
  auto voice = [&](uint16_t claimed, uint32_t present) {
    std::string blob = "V:" + Hex(m_pBob->Id()) + ":";
    blob.push_back((char)(claimed & 0xFF));
    blob.push_back((char)(claimed >> 8));
    blob.append(present, 'x');
    std::vector<uint8_t> message = {169};
    for (int i = 0; i < 4; ++i) message.push_back((uint8_t)(blob.size() >> (8 * i)));
    message.insert(message.end(), blob.begin(), blob.end());
    return message;
  };
  SendToHost(voice(100, 10));
  EXPECT_FALSE(m_pHost->Steam().IsPlayerTalking(m_pBob->Id()));
  // Voice messages are handled, never queued.
  EXPECT_EQ(m_queued.size(), 1u);
  // A claimed length within the bytes makes the member talk (the bytes do
  // not decode, so nothing plays); the empty message ends it.
  SendToHost(voice(10, 10));
  EXPECT_TRUE(m_pHost->Steam().IsPlayerTalking(m_pBob->Id()));
  SendToHost(voice(0, 0));
  EXPECT_FALSE(m_pHost->Steam().IsPlayerTalking(m_pBob->Id()));
  // A blob length past the packet is dropped before any of it is read.
  std::vector<uint8_t> lying = voice(5, 5);
  lying[1] = 0xFF;
  SendToHost(lying);
  EXPECT_FALSE(m_pHost->Steam().IsPlayerTalking(m_pBob->Id()));
}

// A voice message names its sender as the voice header writes it: one that
// names another member, or its sender in another form, is refused with a
// log line and makes nobody talk.
TEST_F(NetSteamPacketsTest, AVoiceMessageNamingAnotherMemberOrMalformedIsRefused) {
  Peer carol(*hub, "carol");
  Join(carol, *m_pHost, {m_pHost.get(), m_pBob.get(), &carol});
  auto voice = [&](const std::string& id) {
    std::string blob = "V:" + id + ":";
    blob.push_back(10);
    blob.push_back(0);
    blob.append(10, 'x');
    std::vector<uint8_t> message = {169};
    for (int i = 0; i < 4; ++i) message.push_back((uint8_t)(blob.size() >> (8 * i)));
    message.insert(message.end(), blob.begin(), blob.end());
    return message;
  };
  const std::string bob = Hex(m_pBob->Id());
  for (const std::string& id : {Hex(carol.Id()), "0" + bob, bob + "x", std::string(), Hex(m_pHost->Id())}) {
    SCOPED_TRACE(id);
    std::string logged;
    {
      LogLines log;
      SendToHost(voice(id));
      logged = log.Take();
    }
    EXPECT_NE(logged.find("voice message"), std::string::npos) << logged;
    EXPECT_FALSE(m_pHost->Steam().IsPlayerTalking(m_pBob->Id()));
    EXPECT_FALSE(m_pHost->Steam().IsPlayerTalking(carol.Id()));
  }
  SendToHost(voice(bob));
  EXPECT_TRUE(m_pHost->Steam().IsPlayerTalking(m_pBob->Id()));
}

TEST_F(NetSteamPacketsTest, AStrangersSessionIsNeverAcceptedSoItsPacketsNeverArrive) {
  auto stranger = steamtest::Client(*hub, "mallory");
  SteamContext::MakeCurrent(stranger.get());
  const uint8_t packet[5] = {140, 9, 9, 9, 9};
  stranger->SendP2PPacket(m_pHost->Id(), packet, sizeof packet, k_EP2PSendReliableWithBuffering, 0);
  // A member's packet after it shows the host has run past the request.
  SendToHost({141, 1});
  RunFrames({m_pHost.get(), m_pBob.get()}, 6, {stranger.get()});
  EXPECT_EQ(m_pHost->Impl().FindPlayer(stranger->GetSteamID()), nullptr);
  EXPECT_FALSE(m_pHost->Steam().IsDataAvailable(stranger->GetSteamID()));
  EXPECT_FALSE(m_pHost->Steam().AmIConnectedTo(stranger->GetSteamID()));
  uint32_t waiting = 0;
  m_pHost->Use();
  EXPECT_FALSE(m_pHost->Context().IsP2PPacketAvailable(&waiting, 0));
  P2PSessionState_t state{};
  m_pHost->Context().GetP2PSessionState(stranger->GetSteamID(), &state);
  EXPECT_EQ(state.m_bConnectionActive, 0);
}
