/*
 * Lets the ad-hoc modules run without a real socket or clock. A test builds a peer's datagram and
 * queues it in the port, then moves the clock and runs frames; the modules read the queue through
 * Recv, and what they send is kept for the test to search and decode. Builders and readers share
 * the same little-endian offsets, so a layout change has to be made in both. SetUp puts clock,
 * memory hooks and port in place before the dispatcher starts, and TearDown stops the modules
 * before taking them away.
 */
#include "AdhocTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "XBase/ZymClock.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/mailer.h"
#include "net/prober.h"

namespace adhoctest {

// Static because the clock and spooler hooks are plain functions with no fixture to reach. The
// time also has to survive from one test to the next.
uint32_t AdhocFixture::s_now = 0;
std::string AdhocFixture::s_log;

// The header is the length in bytes 0 and 1, the module in 2 and the kind in 3, so the size must
// be at least 4.
Datagram::Datagram(uint32_t size, uint8_t module, uint8_t kind) : m_bytes(size, 0) {
  Put16(0, uint16_t(size));
  Put8(2, module);
  Put8(3, kind);
}

// All writes go through at(), so a field beyond the size throws instead of growing the datagram.
Datagram& Datagram::Put8(uint32_t offset, uint8_t value) {
  m_bytes.at(offset) = value;
  return *this;
}

Datagram& Datagram::Put16(uint32_t offset, uint16_t value) {
  for (uint32_t i = 0; i < 2; ++i) m_bytes.at(offset + i) = uint8_t(value >> (8 * i));
  return *this;
}

Datagram& Datagram::Put32(uint32_t offset, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) m_bytes.at(offset + i) = uint8_t(value >> (8 * i));
  return *this;
}

Datagram& Datagram::Put64(uint32_t offset, uint64_t value) {
  for (uint32_t i = 0; i < 8; ++i) m_bytes.at(offset + i) = uint8_t(value >> (8 * i));
  return *this;
}

// Writes no terminator: the zeroed buffer supplies it, provided the text is shorter than its
// field.
Datagram& Datagram::PutText(uint32_t offset, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) m_bytes.at(offset + i) = uint8_t(text[i]);
  return *this;
}

net::hString Text(const char* pText) {
  net::hString s;
  s.Init(pText);
  return s;
}

uint16_t Read16(const Bytes& bytes, uint32_t offset) {
  return uint16_t(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

uint32_t Read32(const Bytes& bytes, uint32_t offset) {
  uint32_t value = 0;
  // Widened before the shift, as a byte would otherwise be shifted as a signed int and could reach
  // the sign bit.
  for (uint32_t i = 0; i < 4; ++i) value |= uint32_t(bytes.at(offset + i)) << (8 * i);
  return value;
}

uint64_t Read64(const Bytes& bytes, uint32_t offset) {
  uint64_t value = 0;
  for (uint32_t i = 0; i < 8; ++i) value |= uint64_t(bytes.at(offset + i)) << (8 * i);
  return value;
}

std::string ReadText(const Bytes& bytes, uint32_t offset, uint32_t max) {
  std::string text;
  for (uint32_t i = 0; i < max && bytes.at(offset + i) != 0; ++i) text += char(bytes.at(offset + i));
  return text;
}

// Room for four contacts, 16 + 4 * 8 = 48 bytes; unused slots stay zero and further contacts are
// dropped.
Bytes Syn(uint64_t nonce, uint32_t revision, const std::vector<uint64_t>& contacts) {
  Datagram d(48, 1, 0);
  d.Put64(4, nonce).Put32(12, revision);
  for (size_t i = 0; i < contacts.size() && i < 4; ++i) d.Put64(16 + 8 * uint32_t(i), contacts[i]);
  return d.Get();
}

Bytes Req(uint64_t nonce, uint64_t id, const std::string& name) {
  return Datagram(84, 1, 1).Put64(4, nonce).Put64(12, id).PutText(20, name).Get();
}

// Three arrays of four follow the revision: ids from 16, 64-byte names from 48, channels from 304.
// Entry 1 thus has its id at 24, its name at 112 and its channel at 305.
Bytes Ack(uint64_t nonce, uint32_t revision, const std::vector<RosterEntry>& entries) {
  Datagram d(308, 1, 2);
  d.Put64(4, nonce).Put32(12, revision);
  for (uint32_t i = 0; i < entries.size() && i < 4; ++i) {
    d.Put64(16 + 8 * i, entries[i].m_id);
    d.PutText(48 + 64 * i, entries[i].m_name);
    d.Put8(304 + i, entries[i].m_channel);
  }
  return d.Get();
}

Bytes Rst(uint64_t nonce, uint64_t id) { return Datagram(20, 1, 3).Put64(4, nonce).Put64(12, id).Get(); }

Bytes Data(uint64_t nonce, uint8_t channel, uint16_t id, const std::vector<AckSlot>& acks,
           const std::vector<Bytes>& messages) {
  // Each message costs its bytes plus a 2-byte length: one of 5 bytes makes 28 + 2 + 5 = 35, where
  // a second would start.
  uint32_t size = 28;
  for (const Bytes& m : messages) size += 2 + uint32_t(m.size());
  Datagram d(size, 3, 0);
  d.Put64(4, nonce).Put8(12, channel).Put16(14, id);
  // At most three slots, with the channels together from 16 and the ids from 20; slot 1 uses 17
  // and 22.
  for (uint32_t i = 0; i < acks.size() && i < 3; ++i) {
    d.Put8(16 + i, acks[i].m_channel);
    d.Put16(20 + 2 * i, acks[i].m_id);
  }
  uint32_t offset = 28;
  for (const Bytes& m : messages) {
    d.Put16(offset, uint16_t(m.size()));
    for (size_t i = 0; i < m.size(); ++i) d.Put8(offset + 2 + uint32_t(i), m[i]);
    offset += 2 + uint32_t(m.size());
  }
  return d.Get();
}

Bytes Sync(uint64_t nonce, uint8_t channel, uint8_t target, uint16_t id) {
  return Datagram(16, 3, 2).Put64(4, nonce).Put8(12, channel).Put8(13, target).Put16(14, id).Get();
}

void TestPort::Send(const void* pData, uint32_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(pData);
  m_sent.emplace_back(p, p + size);
}

// Hands out one datagram per call, oldest first, and 0 when none waits. What exceeds the capacity
// is cut off and lost.
uint32_t TestPort::Recv(void* pBuffer, uint32_t capacity) {
  if (m_inbound.empty()) return 0;
  Bytes datagram = std::move(m_inbound.front());
  m_inbound.pop_front();
  const uint32_t size = uint32_t(datagram.size()) < capacity ? uint32_t(datagram.size()) : capacity;
  if (size) std::memcpy(pBuffer, datagram.data(), size);
  return size;
}

std::vector<Bytes> TestPort::Sent(uint8_t module, uint8_t kind) const {
  std::vector<Bytes> found;
  for (const Bytes& d : m_sent)
    if (d.size() >= 4 && d[2] == module && d[3] == kind) found.push_back(d);
  return found;
}

// Clears the other modules' and kinds' datagrams too, so look at those with Sent first.
std::vector<Bytes> TestPort::TakeSent(uint8_t module, uint8_t kind) {
  std::vector<Bytes> found = Sent(module, kind);
  m_sent.clear();
  return found;
}

namespace {

uint32_t FakeClock() { return AdhocFixture::s_now; }
void CatchLine(const char* pText) { AdhocFixture::s_log += pText; }
void* Alloc(size_t size) { return std::malloc(size); }
void* Realloc(void* pBlock, size_t size) { return std::realloc(pBlock, size); }
void Free(void* pBlock) { std::free(pBlock); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

}  // namespace

// Rounds the clock up to the next whole span: the first test starts at 1000000, and one that ended
// at 1020010 is followed by 2000000.
void AdhocFixture::SetUp() {
  // The clock never goes back between tests: the modules keep some send
  // times from one use to the next, as they would in one run of the game.
  s_now = (s_now / kTestSpan + 1) * kTestSpan;
  s_log.clear();
  ZymSetClockSource(&FakeClock);
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  // The plain Free serves here as well, because AlignedAlloc takes its blocks from malloc.
  setup.SetAlignedFree(&Free);
  m_pOldSpooler = net::tDebug::GetSpooler();
  m_oldLevel = net::tDebug::GetGlobalLevel();
  net::tDebug::SetSpooler(&CatchLine);
  net::tDebug::SetGlobalLevel(3);
  m_port.m_nonce = kLocalNonce;
  net::socket::SetTestPort(&m_port);
  net::despatch::Init();
}

// Stops every module whether or not the test started it, or had already shut it down. The port is
// a member of the fixture, so the socket must let go of it before the fixture is destroyed.
void AdhocFixture::TearDown() {
  net::mailer::Done();
  net::confab::Done();
  net::prober::Done();
  net::despatch::Done();
  net::socket::SetTestPort(nullptr);
  net::tDebug::SetSpooler(m_pOldSpooler);
  net::tDebug::SetGlobalLevel(m_oldLevel);
  ZymSetClockSource(nullptr);
}

// The socket is pumped first, so a datagram fed before the call can take effect within this one
// frame.
void AdhocFixture::Frame() {
  net::socket::Pump();
  net::prober::Pump();
  net::confab::Pump();
  net::mailer::Pump();
  net::despatch::Pump();
}

// The clock moves before each frame. A span that is no multiple of the step runs over: 25 ms in
// steps of 10 gives three frames and 30 ms. The step must not be zero, or the loop would not end.
void AdhocFixture::Run(uint32_t ms, uint32_t step) {
  for (uint32_t t = 0; t < ms; t += step) {
    s_now += step;
    Frame();
  }
}

}  // namespace adhoctest
