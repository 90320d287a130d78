// The chunked transfer of a networked match's data: chunk sizes and their
// 250 ms pacing on the sender, and a receiver that never writes past its
// buffer, with the chunks carried by the catalogue's messages.
#include <gtest/gtest.h>
#include <vector>

#include "../net/NetTestSupport.h"
#include "match/WiFiGame.h"

namespace {

class WiFiGameTransferTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(net::hDebug::kLevel_Warn); }
};

TEST_F(WiFiGameTransferTest, DataGoesInPacedChunksAndArrivesWhole) {
  struct Case {
    uint32_t m_size;
    std::vector<uint32_t> m_chunks;
  };
  for (const Case& c : {Case{2500, {1024, 1024, 452}}, Case{1024, {1024}}, Case{0, {0}}, Case{1, {1}}}) {
    SCOPED_TRACE(c.m_size);
    std::vector<uint8_t> data(c.m_size), received(8192, 0xEE);
    for (uint32_t i = 0; i < c.m_size; ++i) data[i] = (uint8_t)(i * 13 + 1);
    WiFiGame::ChunkSender sender;
    sender.Start(data.data(), c.m_size);
    WiFiGame::ChunkReceiver receiver;
    receiver.Start(received.data(), (uint32_t)received.size());
    std::vector<uint32_t> chunks;
    uint32_t now = 1000;
    do {
      const uint8_t* pChunk = nullptr;
      uint32_t length = 0;
      ASSERT_TRUE(sender.Next(now, &pChunk, &length));
      // Not again before 250 ms have passed.
      const uint8_t* pAgain = nullptr;
      uint32_t again = 0;
      EXPECT_FALSE(sender.Next(now + 249, &pAgain, &again));
      chunks.push_back(length);
      receiver.Append(pChunk, length);
      now += 250;
    } while (!sender.IsDone());
    EXPECT_EQ(c.m_chunks, chunks);
    EXPECT_EQ(c.m_size, receiver.m_size);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), received.begin()));
    EXPECT_EQ(0xEE, received[c.m_size]);
  }
}

TEST_F(WiFiGameTransferTest, AReceiverKeepsOnlyWhatFits) {
  std::vector<uint8_t> buffer(1500 + 1, 0xEE);
  WiFiGame::ChunkReceiver receiver;
  receiver.Start(buffer.data(), 1500);
  std::vector<uint8_t> chunk(1024, 7);
  EXPECT_EQ(1024u, receiver.Append(chunk.data(), 1024));
  EXPECT_EQ(476u, receiver.Append(chunk.data(), 1024));
  EXPECT_EQ(0u, receiver.Append(chunk.data(), 1024));
  EXPECT_EQ(1500u, receiver.m_size);
  EXPECT_EQ(0xEE, buffer[1500]);
  EXPECT_NE(std::string::npos, nettest::Spooled().find("passes the end"));
  // No buffer (a landscape of size 0): nothing is kept.
  WiFiGame::ChunkReceiver none;
  none.Start(nullptr, 100);
  EXPECT_EQ(0u, none.Append(chunk.data(), 10));
}

}  // namespace
