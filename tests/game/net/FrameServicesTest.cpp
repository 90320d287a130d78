/*
 * Tests the service locks, the retry gate with the clock it reads, and the socket with and without
 * a test port. The locks and the clock source are global state, so the fixture clears both after
 * each test. Time stands still unless a test moves l_now, which TestTime hands to the clock.
 * RecordingPort takes the network's place and keeps the bytes sent through the socket.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "NetTestSupport.h"
#include "XBase/ZymClock.h"
#include "net/clock.h"
#include "net/locker.h"
#include "net/socket.h"
#include "net/tRetry.h"
#include "net/tString.h"

namespace {

uint32_t l_now = 0;
uint32_t TestTime() { return l_now; }

class FrameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(); }
  void TearDown() override {
    ZymSetClockSource(nullptr);
    for (int32_t s = 0; s < net::locker::kService_Count; ++s) net::locker::Disable(s);
  }
};

// Two objects that ask for locks.
class Holder final : public net::tObject {
 public:
  // The holders are locals of the test, so nothing may be freed when the last reference goes.
  void OnFinalDecRef() override {}
};

TEST_F(FrameServicesTest, LocksGoToOneHolderOfAnEnabledService) {
  Holder a, b;
  enum Step { kEnable, kDisable, kLockA, kLockB, kFreeA, kFreeB };
  struct Case {
    const char* m_pName;
    // The bool of a kEnable or kDisable step is not read.
    std::vector<std::pair<Step, bool>> m_steps;  // the step and what a lock or free answers
  };
  const Case cases[] = {
      {"never enabled", {{kLockA, false}, {kLockB, false}, {kFreeA, false}}},
      {"first holder keeps it", {{kEnable, true}, {kLockA, true}, {kLockA, true}, {kLockB, false}}},
      {"freed lock passes on", {{kEnable, true}, {kLockA, true}, {kFreeB, false}, {kFreeA, true}, {kLockB, true}}},
      {"disabled service keeps its holder's answer",
       {{kEnable, true}, {kLockA, true}, {kDisable, true}, {kLockA, false}, {kLockB, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // Drops the holder the previous case left behind: the third case ends with b holding the lock,
    // yet the fourth expects a to get it.
    net::locker::Disable(5);
    for (const auto& [step, bAnswer] : c.m_steps) {
      switch (step) {
        case kEnable:
          net::locker::Enable(5);
          break;
        case kDisable:
          net::locker::Disable(5);
          break;
        case kLockA:
          EXPECT_EQ(net::locker::Lock(5, &a), bAnswer);
          break;
        case kLockB:
          EXPECT_EQ(net::locker::Lock(5, &b), bAnswer);
          break;
        case kFreeA:
          EXPECT_EQ(net::locker::Free(5, &a), bAnswer);
          break;
        case kFreeB:
          EXPECT_EQ(net::locker::Free(5, &b), bAnswer);
          break;
      }
    }
  }
  // Services outside 0 to 9 are never enabled.
  for (int32_t service : {-1, 10, 1000}) {
    net::locker::Enable(service);
    EXPECT_FALSE(net::locker::IsEnabled(service));
    EXPECT_FALSE(net::locker::Lock(service, &a));
  }
}

TEST_F(FrameServicesTest, RetryGateLetsOneAttemptThroughPerPeriod) {
  ZymSetClockSource(&TestTime);
  struct Case {
    const char* m_pName;
    uint32_t m_start;
  };
  // Also across the clock's wrap at 2^32.
  for (const Case& c : {Case{"from zero", 0}, Case{"across the wrap", 0xFFFFFF00u}}) {
    SCOPED_TRACE(c.m_pName);
    // From 0xFFFFFF00 the clock wraps after 256, so start + 999 reads 743 and start + 1000 reads
    // 744. Both are below the start, and only an unsigned difference still gives 999 and 1000.
    l_now = c.m_start;
    net::tRetry gate(1000);
    EXPECT_TRUE(gate.IsRetry());
    EXPECT_FALSE(gate.IsRetry());
    l_now = c.m_start + 999;
    EXPECT_FALSE(gate.IsRetry());
    l_now = c.m_start + 1000;
    EXPECT_TRUE(gate.IsRetry());
    l_now = c.m_start + 1500;
    EXPECT_FALSE(gate.IsRetry());
    // Four periods have passed since the attempt at 1000, but missed periods do not add up: one
    // attempt goes through and the next is refused.
    l_now = c.m_start + 5000;
    EXPECT_TRUE(gate.IsRetry());
    EXPECT_FALSE(gate.IsRetry());
  }
  l_now = 1234;
  EXPECT_EQ(net::clock::Get(), 1234u);
}

class RecordingPort final : public net::socket::tTestPort {
 public:
  void Send(const void* pData, uint32_t size) override {
    m_sent.emplace_back(static_cast<const uint8_t*>(pData), static_cast<const uint8_t*>(pData) + size);
  }
  // Writes no more than the capacity, whatever m_claim says; the socket must cut the claim of 100
  // down to the 8 bytes of the buffer.
  uint32_t Recv(void* pBuffer, uint32_t capacity) override {
    std::memset(pBuffer, 0x77, capacity);
    return m_claim;  // a port may claim more than fits
  }
  uint64_t GetNonce() override { return 99; }

  std::vector<std::vector<uint8_t>> m_sent;
  uint32_t m_claim = 0;
};

TEST_F(FrameServicesTest, SocketIsSilentUnlessATestPortIsBehindIt) {
  uint8_t buffer[8];
  // Starts at 5 so that the 0 expected below proves Recv wrote it.
  uint32_t received = 5;
  net::socket::Init(true);
  net::socket::Send("ab", 2);
  net::socket::Recv(buffer, sizeof buffer, &received);
  EXPECT_EQ(received, 0u);
  EXPECT_EQ(net::socket::GetNonce(), 0u);
  EXPECT_FALSE(net::socket::IsBusy());
  EXPECT_TRUE(net::socket::IsDead());

  RecordingPort port;
  net::socket::SetTestPort(&port);
  net::socket::Send("ab", 2);
  ASSERT_EQ(port.m_sent.size(), 1u);
  EXPECT_EQ(port.m_sent[0], (std::vector<uint8_t>{'a', 'b'}));
  port.m_claim = 100;
  net::socket::Recv(buffer, sizeof buffer, &received);
  EXPECT_EQ(received, sizeof buffer);
  EXPECT_EQ(net::socket::GetNonce(), 99u);
  // The port is a local of this test, so the socket must let go of it before it is destroyed.
  net::socket::SetTestPort(nullptr);
  net::socket::Done();
}

}  // namespace
