// The landscape transfer between two stand-in peers of a networked match:
// the host's chunks, their pacing and the end message; the receiver's
// buffer, restarted by a second start and cut to its room; the host's own
// chunks drained; and the peer's data treated as hostile: an oversized
// start, a message from a peer that is not the host, and message readers
// that refuse wrong lengths and fields out of range.
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

#include "game/screens/SessionStandIn.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "screens/SetUpScreensService.h"
#include "screens/landscape/CustomLandscape.h"

namespace transfertest {

using standin::Peer;
using standin::Session;

constexpr uint64_t kHost = 11;
constexpr uint64_t kGuest = 22;
constexpr uint64_t kStranger = 33;

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
  return v;
}

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::g_uNow = 1000;
    CustomLandscape::Reset();
    m_pHost = &m_Session.Add(kHost);
    m_pGuest = &m_Session.Add(kGuest);
    m_Session.m_uHost = kHost;
  }
  // The host has loaded a landscape file: its data in place and the notice
  // that a landscape follows, as the set-up screen sends them.
  void HostLoads(const std::vector<uint8_t>& data) {
    m_Session.ActAs(*m_pHost);
    CustomLandscape::SetHostData(data.data(), uint32_t(data.size()));
    CustomLandscape::Send(CustomLandscape::WriteEmpty(CustomLandscape::kMsgLoaded));
  }
  void RunUntilDone(uint32_t limit = 200) {
    for (uint32_t i = 0; i < limit; ++i) {
      m_Session.Step();
      if (m_pGuest->m_iClientNotices && m_pHost->m_iClientNotices) return;
    }
  }
  // The guest's state, read while it acts.
  std::vector<uint8_t> GuestData() {
    m_Session.ActAs(*m_pGuest);
    return std::vector<uint8_t>(CustomLandscape::g_land_data.begin(),
                                CustomLandscape::g_land_data.begin() + CustomLandscape::g_land_size);
  }

  Session m_Session;
  Peer* m_pHost = nullptr;
  Peer* m_pGuest = nullptr;
};

TEST_F(TransferTest, ALandscapeGoesInChunksOfAtMost1024BytesEvery25MsThenTheEnd) {
  const std::vector<uint8_t> data = Bytes(1025, 3);
  HostLoads(data);
  RunUntilDone();
  const std::vector<standin::Sent> sent = m_Session.SentBy(kHost);
  std::vector<uint8_t> types;
  for (const standin::Sent& s : sent) types.push_back(s.m_Bytes[0]);
  EXPECT_EQ(types, (std::vector<uint8_t>{174, 171, 172, 172, 173}));
  ASSERT_EQ(sent.size(), 5u);
  // 171 carries the size; the chunks carry 1024 and 1 bytes.
  uint32_t size = 0;
  ASSERT_TRUE(CustomLandscape::ReadStart(sent[1].m_Bytes, size));
  EXPECT_EQ(size, 1025u);
  uint32_t offset = 0, length = 0;
  ASSERT_TRUE(CustomLandscape::ReadChunk(sent[2].m_Bytes, offset, length));
  EXPECT_EQ(length, 1024u);
  ASSERT_TRUE(CustomLandscape::ReadChunk(sent[3].m_Bytes, offset, length));
  EXPECT_EQ(length, 1u);
  // Each message after the start leaves at least 25 ms after the one before.
  for (size_t i = 2; i < sent.size(); ++i) EXPECT_GE(sent[i].m_uTime - sent[i - 1].m_uTime, 25u) << i;
  EXPECT_EQ(GuestData(), data);
  EXPECT_TRUE(CustomLandscape::g_land_done);
  EXPECT_TRUE(NewLandscapeScreen::c_bIsUsingCustomLandscape);
  // The creatures learn it through their neighbours' service.
  EXPECT_TRUE(SetUpScreensService::Instance().IsUsingCustomLandscape());
  // Both peers report the landscape to the lobby once, and both end Idle.
  EXPECT_EQ(m_pGuest->m_iClientNotices, 1);
  EXPECT_EQ(m_pHost->m_iClientNotices, 1);
  EXPECT_EQ(CustomLandscape::g_update, &CustomLandscape::Update_Idle);
  // The host drained its own chunks and end message; its buffer is intact.
  EXPECT_EQ(m_pHost->Queued(CustomLandscape::kMsgChunk), 0u);
  EXPECT_EQ(m_pHost->Queued(CustomLandscape::kMsgEnd), 0u);
  m_Session.ActAs(*m_pHost);
  EXPECT_EQ(CustomLandscape::g_land_data, data);
}

TEST_F(TransferTest, AZeroByteLandscapeSendsSizeZeroAndTheEnd25MsLaterAndLoadsNothing) {
  HostLoads({});
  // A landscape owner on the guest: the empty load is refused, not a crash.
  ZymPtr<LandscapeMan> pLand = ZymCreate<LandscapeMan>();
  pLand->SetLoadStatus(LandscapeMan::kLevelFileFailed);
  vistest::Logged([&] { RunUntilDone(); });
  const std::vector<standin::Sent> start = m_Session.SentBy(kHost, CustomLandscape::kMsgStart);
  const std::vector<standin::Sent> end = m_Session.SentBy(kHost, CustomLandscape::kMsgEnd);
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(m_Session.SentBy(kHost, CustomLandscape::kMsgChunk).size(), 0u);
  uint32_t size = 99;
  ASSERT_TRUE(CustomLandscape::ReadStart(start[0].m_Bytes, size));
  EXPECT_EQ(size, 0u);
  EXPECT_GE(end[0].m_uTime - start[0].m_uTime, 25u);
  EXPECT_LT(end[0].m_uTime - start[0].m_uTime, 25u + 16u);
  EXPECT_TRUE(GuestData().empty());
  EXPECT_TRUE(CustomLandscape::g_land_data.empty());
  // Refused: the status the load would have set is untouched.
  EXPECT_EQ(pLand->GetLoadStatus(), LandscapeMan::kLevelFileFailed);
}

// The guest alone, fed scripted messages from the host.
class ReceiverTest : public TransferTest {
 protected:
  void FromHost(const std::vector<uint8_t>& bytes) { m_pGuest->Deliver(kHost, bytes); }
  void Run(uint32_t steps = 5) {
    m_Session.ActAs(*m_pGuest);
    for (uint32_t i = 0; i < steps; ++i) {
      if (CustomLandscape::g_update) CustomLandscape::g_update();
      standin::g_uNow += 16;
    }
  }
};

TEST_F(ReceiverTest, ASecondStartThrowsTheFirstBufferAwayAndChunksStopAtTheRoomLeft) {
  const std::vector<uint8_t> first = Bytes(10, 1), second = Bytes(6, 90);
  FromHost(CustomLandscape::WriteEmpty(CustomLandscape::kMsgLoaded));
  FromHost(CustomLandscape::WriteStart(10));
  FromHost(CustomLandscape::WriteChunk(first.data(), 10));
  FromHost(CustomLandscape::WriteStart(4));
  // Six bytes into a buffer of four: cut to the room left.
  FromHost(CustomLandscape::WriteChunk(second.data(), 6));
  FromHost(CustomLandscape::WriteEmpty(CustomLandscape::kMsgEnd));
  Run();
  EXPECT_EQ(GuestData(), std::vector<uint8_t>(second.begin(), second.begin() + 4));
  EXPECT_TRUE(CustomLandscape::g_land_done);
  EXPECT_EQ(m_pGuest->m_iClientNotices, 1);
}

TEST_F(ReceiverTest, AnOversizedStartOrMessagesFromAPeerThatIsNotTheHostChangeNothing) {
  // A landscape received before.
  const std::vector<uint8_t> before = Bytes(8, 5);
  FromHost(CustomLandscape::WriteEmpty(CustomLandscape::kMsgLoaded));
  FromHost(CustomLandscape::WriteStart(8));
  FromHost(CustomLandscape::WriteChunk(before.data(), 8));
  FromHost(CustomLandscape::WriteEmpty(CustomLandscape::kMsgEnd));
  Run();
  ASSERT_EQ(GuestData(), before);
  ASSERT_EQ(m_pGuest->m_iClientNotices, 1);
  CustomLandscape::g_land_done = false;

  const std::vector<uint8_t> junk = Bytes(1024, 200);
  struct Case {
    const char* pName;
    uint64_t sender;
    uint32_t size;
  } cases[] = {
      {"a start above the largest landscape file", kHost, CustomLandscape::kMaxLandSize + 1},
      {"the largest size a u32 holds", kHost, 0xFFFFFFFFu},
      {"a peer that is not the host", kStranger, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    m_pGuest->Deliver(c.sender, CustomLandscape::WriteEmpty(CustomLandscape::kMsgLoaded));
    if (c.sender != kHost) FromHost(CustomLandscape::WriteEmpty(CustomLandscape::kMsgLoaded));
    m_pGuest->Deliver(c.sender, CustomLandscape::WriteStart(c.size));
    m_pGuest->Deliver(c.sender, CustomLandscape::WriteChunk(junk.data(), 1024));
    m_pGuest->Deliver(c.sender, CustomLandscape::WriteEmpty(CustomLandscape::kMsgEnd));
    vistest::Logged([&] { Run(); });
    // The end message of a refused start loads nothing; a stranger's end
    // is never read.
    EXPECT_EQ(GuestData(), before);
    EXPECT_FALSE(CustomLandscape::g_land_done);
    EXPECT_EQ(m_pGuest->m_iClientNotices, 1);
    EXPECT_FALSE(CustomLandscape::g_bRefused);
    if (c.sender == kHost) {
      EXPECT_EQ(CustomLandscape::g_update, &CustomLandscape::Update_Idle);
    }
    m_pGuest->m_Queue.clear();
    CustomLandscape::g_update = &CustomLandscape::Update_Idle;
  }
}

TEST(LandscapeMessages, ReadersRefuseWrongLengthsAndFieldsOutOfRange) {
  CustomLandscape::SetUp setUp;
  setUp.m_uSeed = 0x12345678;
  setUp.m_uTheme = 12;
  setUp.m_uGameType = 2;
  setUp.m_uLandscapeType = 5;
  setUp.m_uNumObjects = 10;
  setUp.m_uNumMines = 8;
  setUp.m_uNumBarrels = 6;
  setUp.m_uWaterLevel = 200;
  const std::vector<uint8_t> good = CustomLandscape::WriteSetUp(setUp);
  // Little-endian fields after the type byte.
  EXPECT_EQ(good, (std::vector<uint8_t>{143, 0x78, 0x56, 0x34, 0x12, 12, 2, 5, 10, 8, 6, 200}));
  CustomLandscape::SetUp read;
  ASSERT_TRUE(CustomLandscape::ReadSetUp(good, read));
  EXPECT_EQ(read.m_uSeed, 0x12345678u);
  EXPECT_EQ(read.m_uNumObjects, 10u);
  EXPECT_EQ(read.m_uNumMines, 8u);
  EXPECT_EQ(read.m_uNumBarrels, 6u);
  EXPECT_EQ(read.m_uWaterLevel, 200u);

  struct Case {
    const char* pName;
    size_t at;
    uint8_t value;
  } setUpCases[] = {{"theme 17", 5, 17},
                    {"game type 7", 6, 7},
                    {"landscape type 8", 7, 8},
                    {"53 objects", 8, 53},
                    {"water 201", 11, 201}};
  for (const Case& c : setUpCases) {
    SCOPED_TRACE(c.pName);
    std::vector<uint8_t> bad = good;
    bad[c.at] = c.value;
    vistest::Logged([&] { EXPECT_FALSE(CustomLandscape::ReadSetUp(bad, read)); });
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  vistest::Logged([&] {
    EXPECT_FALSE(CustomLandscape::ReadSetUp(longer, read));
    EXPECT_FALSE(CustomLandscape::ReadSetUp({143, 1, 2}, read));
    // The shorter form without the counts and water level.
    EXPECT_FALSE(CustomLandscape::ReadSetUp(std::vector<uint8_t>(good.begin(), good.begin() + 9), read));
    EXPECT_FALSE(CustomLandscape::ReadSetUp({}, read));
  });

  CustomLandscape::Race race;
  EXPECT_TRUE(CustomLandscape::ReadRace({144, 9, 16}, race));
  EXPECT_EQ(race.m_uRace, 9u);
  vistest::Logged([&] {
    EXPECT_FALSE(CustomLandscape::ReadRace({144, 10, 0}, race));
    EXPECT_FALSE(CustomLandscape::ReadRace({144, 0, 17}, race));
    EXPECT_FALSE(CustomLandscape::ReadRace({144, 0}, race));
  });

  uint32_t offset = 0, length = 0;
  const std::vector<uint8_t> chunk = CustomLandscape::WriteChunk(good.data(), 4);
  EXPECT_TRUE(CustomLandscape::ReadChunk(chunk, offset, length));
  EXPECT_EQ(length, 4u);
  std::vector<uint8_t> lying = chunk;
  lying[1] = 200;  // says 200 bytes, carries 4
  std::vector<uint8_t> big(5 + 1025, 0);
  big[0] = 172;
  big[1] = 0x01;
  big[2] = 0x04;  // 1025
  vistest::Logged([&] {
    EXPECT_FALSE(CustomLandscape::ReadChunk(lying, offset, length));
    EXPECT_FALSE(CustomLandscape::ReadChunk(big, offset, length));
    EXPECT_FALSE(CustomLandscape::ReadChunk({172, 0, 0}, offset, length));
    EXPECT_FALSE(CustomLandscape::ReadEmpty({173, 0}, 173));
  });
}

}  // namespace transfertest
