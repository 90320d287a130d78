// The ad-hoc transport under the network layer's frame: ad-hoc start-up
// clears the dispatcher, every update pumps the transport after the
// socket, and shut-down stops every module.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AdhocTestSupport.h"
#include "net/confab.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"

namespace adhocframetest {
namespace {

using namespace adhoctest;

class AdhocFrameTest : public AdhocFixture {
 protected:
  void TearDown() override {
    net::Shutdown();
    AdhocFixture::TearDown();
  }
};

TEST_F(AdhocFrameTest, UpdatePumpsTheTransportAndShutdownStopsIt) {
  net::Startup(0);
  ASSERT_TRUE(net::IsAdhoc());
  net::prober::Init(Text("Frame Open"));
  net::confab::InitH(Text("Hugh"), 4);
  net::mailer::Init();
  Feed(Datagram(12, 0, 0).Get());         // a probe
  Feed(Req(kLocalNonce, 0xA0A0, "Ann"));  // a joiner
  for (int i = 0; i < 70; ++i) {
    Advance(10);
    net::Update();
  }
  EXPECT_EQ(m_port.Sent(0, 1).size(), 1u);  // the answer to the probe
  EXPECT_EQ(net::confab::GetConnectionId(1), 0xA0A0u);
  EXPECT_EQ(net::mailer::GetStreamId(1), 0xA0A0u);  // the streams follow
  EXPECT_FALSE(m_port.Sent(3, 2).empty());          // and sync the newcomer

  net::Shutdown();
  EXPECT_FALSE(net::IsAdhoc());
  EXPECT_TRUE(net::confab::IsDead());
  net::hMessage m;
  m.Init(150);
  net::mailer::Send(m);
  EXPECT_FALSE(net::mailer::Recv(0, 255).IsValid());  // the streams are stopped
  m_port.m_sent.clear();
  Feed(Datagram(12, 0, 0).Get());
  for (int i = 0; i < 70; ++i) {
    Advance(10);
    net::Update();
  }
  EXPECT_TRUE(m_port.m_sent.empty());  // nobody answers any more
}

}  // namespace
}  // namespace adhocframetest
