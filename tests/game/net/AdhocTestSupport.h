// Test support for the ad-hoc transport: a port behind the socket that
// hands the modules datagrams and keeps what they send, a clock the test
// moves, the diagnostics caught in a text, and builders of the transport's
// datagrams as a peer would send them.
#pragma once

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "net/hString.h"
#include "net/socket.h"
#include "net/tDebug.h"
#include "net/tSetup.h"

namespace adhoctest {

using Bytes = std::vector<uint8_t>;

// A datagram being built: little-endian fields at given offsets of a
// zeroed buffer of the given size, the header's length field set to it.
class Datagram {
 public:
  Datagram(uint32_t size, uint8_t module, uint8_t kind);
  Datagram& Put8(uint32_t offset, uint8_t value);
  Datagram& Put16(uint32_t offset, uint16_t value);
  Datagram& Put32(uint32_t offset, uint32_t value);
  Datagram& Put64(uint32_t offset, uint64_t value);
  Datagram& PutText(uint32_t offset, const std::string& text);
  const Bytes& Get() const { return m_bytes; }

 private:
  Bytes m_bytes;
};

// A network text holding a copy of the text.
net::hString Text(const char* pText);

uint16_t Read16(const Bytes& bytes, uint32_t offset);
uint32_t Read32(const Bytes& bytes, uint32_t offset);
uint64_t Read64(const Bytes& bytes, uint32_t offset);
// The zero-terminated text at the offset (at most max bytes).
std::string ReadText(const Bytes& bytes, uint32_t offset, uint32_t max);

// Membership datagrams as a peer sends them (module type 1).
Bytes Syn(uint64_t nonce, uint32_t revision, const std::vector<uint64_t>& contacts);
Bytes Req(uint64_t nonce, uint64_t id, const std::string& name);
struct RosterEntry {
  uint64_t m_id;
  std::string m_name;
  uint8_t m_channel;
};
Bytes Ack(uint64_t nonce, uint32_t revision, const std::vector<RosterEntry>& entries);
Bytes Rst(uint64_t nonce, uint64_t id);

// Stream datagrams (module type 3): a data packet carrying the messages
// (each given as its bytes, type byte first) with the acknowledgement slots
// (channel, next id expected), and a sync.
struct AckSlot {
  uint8_t m_channel;
  uint16_t m_id;
};
Bytes Data(uint64_t nonce, uint8_t channel, uint16_t id, const std::vector<AckSlot>& acks,
           const std::vector<Bytes>& messages);
Bytes Sync(uint64_t nonce, uint8_t channel, uint8_t target, uint16_t id);

// The test's stand-in for the socket.
class TestPort : public net::socket::tTestPort {
 public:
  void Send(const void* pData, uint32_t size) override;
  uint32_t Recv(void* pBuffer, uint32_t capacity) override;
  uint64_t GetNonce() override { return m_nonce; }

  uint64_t m_nonce = 0;
  std::deque<Bytes> m_inbound;
  std::vector<Bytes> m_sent;

  // The sent datagrams of a module type and kind, in order; TakeSent
  // forgets everything sent so far.
  std::vector<Bytes> Sent(uint8_t module, uint8_t kind) const;
  std::vector<Bytes> TakeSent(uint8_t module, uint8_t kind);
};

// Every test starts with the memory hooks installed, a fresh dispatcher,
// the clock at a whole multiple of kTestSpan, this machine's socket nonce set and the layer's
// diagnostics caught; every module is stopped again at the end.
class AdhocFixture : public ::testing::Test {
 public:
  // The clock the modules read and the diagnostics they wrote.
  static uint32_t s_now;
  static std::string s_log;

 protected:
  static constexpr uint64_t kLocalNonce = 0x1122334455667788ull;
  static constexpr uint64_t kLocalId = ~kLocalNonce;
  // Each test starts at the next multiple of this many milliseconds.
  static constexpr uint32_t kTestSpan = 1000000;

  void SetUp() override;
  void TearDown() override;

  // Queues a datagram for the socket to deliver.
  void Feed(const Bytes& datagram) { m_port.m_inbound.push_back(datagram); }
  // One frame of the transport in the frame's order.
  void Frame();
  // Moves the clock on by ms, one frame at every step of the given size.
  void Run(uint32_t ms, uint32_t step = 10);
  void Advance(uint32_t ms) { s_now += ms; }
  uint32_t Now() const { return s_now; }
  // Whether the diagnostics hold the text; ClearLog forgets them.
  bool Logged(const std::string& text) const { return s_log.find(text) != std::string::npos; }
  void ClearLog() { s_log.clear(); }

  TestPort m_port;

 private:
  net::tDebug::Spooler m_pOldSpooler = nullptr;
  int32_t m_oldLevel = 0;
};

}  // namespace adhoctest
