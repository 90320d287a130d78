// The input relay of a networked match: what a lead sends per step for its
// pad, and what a follower replays at which game-clock time, with the
// messages passed through the catalogue's writers and readers.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "../net/NetTestSupport.h"
#include "input/VPadStatus.h"
#include "match/WiFiGame.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"

namespace {

namespace sm = SessionMessages;
constexpr uint64_t kLead = 0x77;

class WiFiGameRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::InstallHooks(net::hDebug::kLevel_Warn);
    m_pLead = std::make_unique<WiFiGame::Relay>();
    m_pFollower = std::make_unique<WiFiGame::Relay>();
    m_rights.m_pip = kLead;
  }
  // The lead's step with the pad; the message as the follower takes it.
  void Step(uint32_t buttons, uint32_t extra = 0) {
    VPadStatus pad;
    pad.m_uButtons = buttons;
    pad.m_uExtraButtons = extra;
    pad.m_nMouseX = 99;  // takes no part
    m_pLead->SetInput(pad);
    net::hMessage sent = m_pLead->LeadStep();
    m_sentTypes.push_back(sent.GetType());
    std::vector<uint8_t> bytes;
    if (auto* p = dynamic_cast<net::tMessageInfra*>(sent.Get()))
      bytes.assign(p->GetData(), p->GetData() + p->GetSize());
    if (auto* p = dynamic_cast<net::tMessageAdhoc*>(sent.Get()))
      bytes.assign(p->GetData(), p->GetData() + p->GetSize());
    net::tMessageInfra* pIn = net::tMessageInfra::CreateFromBytes(bytes.data(), (uint32_t)bytes.size());
    net::hMessage m(pIn);
    pIn->SetSender(kLead);
    uint32_t word = 0;
    if (m.GetType() == sm::kType_TurnPad) {
      sm::Word w;
      ASSERT_EQ(sm::kStatus_Ok, sm::Read(m, m_rights, &w));
      word = w.m_value;
      m_sentWords.push_back(word);
    } else {
      sm::NoFields nf;
      ASSERT_EQ(sm::kStatus_Ok, sm::Read(m, m_rights, &nf));
    }
    m_pFollower->Receive(m.GetType(), word);
  }
  std::unique_ptr<WiFiGame::Relay> m_pLead, m_pFollower;
  sm::Rights m_rights;
  std::vector<uint8_t> m_sentTypes;
  std::vector<uint32_t> m_sentWords;
};

TEST_F(WiFiGameRelayTest, AnUntouchedPadRelaysOnlySteps) {
  m_pFollower->StartFollowing(1000);
  for (int i = 0; i < 50; ++i) Step(0);
  EXPECT_EQ(std::vector<uint8_t>(50, sm::kType_TurnStep), m_sentTypes);
  EXPECT_TRUE(m_pFollower->IsRingEmpty());
  EXPECT_EQ(1000u + 50 * 16, m_pFollower->m_timeGoal);
  VPadStatus pad;
  for (uint32_t t = 1000; t <= 1800; t += 16) EXPECT_FALSE(m_pFollower->GetInput(t, &pad));
}

TEST_F(WiFiGameRelayTest, PadChangesArriveAtTheirStepsTimes) {
  m_pFollower->StartFollowing(1000);
  Step(0);                   // 1016
  Step(VPadStatus::kCross);  // 1032: changed
  Step(VPadStatus::kCross);  // 1048: same
  Step(0, 1u << 10);         // 1064: first word and fifth word changed
  Step(0, 1u << 11);         // 1080: only the fifth word changed
  EXPECT_EQ((std::vector<uint8_t>{154, 155, 154, 155, 155}), m_sentTypes);
  EXPECT_EQ((std::vector<uint32_t>{VPadStatus::kCross, 0, 0}), m_sentWords);

  struct Expect {
    uint32_t m_time;
    bool m_bAnswer;
    uint32_t m_buttons;
  };
  const Expect expects[] = {
      {1016, false, 0}, {1032, true, VPadStatus::kCross}, {1048, false, 0}, {1064, true, 0}, {1080, true, 0}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.m_time);
    VPadStatus pad;
    pad.m_uButtons = 0xFFFF;
    pad.m_uExtraButtons = 5;  // left as the caller set it
    EXPECT_EQ(e.m_bAnswer, m_pFollower->GetInput(e.m_time, &pad));
    EXPECT_EQ(e.m_bAnswer ? e.m_buttons : 0xFFFFu, pad.m_uButtons);
    EXPECT_EQ(5u, pad.m_uExtraButtons);
  }
  EXPECT_TRUE(m_pFollower->IsRingEmpty());
  // Replay off: nothing is answered even with records queued.
  Step(VPadStatus::kLeft);
  m_pFollower->m_bEnabled = false;
  VPadStatus pad;
  EXPECT_FALSE(m_pFollower->GetInput(1096, &pad));
}

TEST_F(WiFiGameRelayTest, AFullRingDropsNewPadsAndKeepsTheQueuedOnes) {
  m_pFollower->StartFollowing(0);
  uint32_t accepted = 0;
  for (uint32_t i = 0; i < WiFiGame::Relay::kRingRecords + 5; ++i)
    accepted += m_pFollower->Receive(sm::kType_TurnPad, i + 1) ? 1 : 0;
  EXPECT_EQ(WiFiGame::Relay::kRingRecords - 1, accepted);
  EXPECT_NE(std::string::npos, nettest::Spooled().find("input ring full"));
  // Every queued record replays in order at its time.
  for (uint32_t i = 0; i < accepted; ++i) {
    VPadStatus pad;
    ASSERT_TRUE(m_pFollower->GetInput(16 * (i + 1), &pad)) << i;
    EXPECT_EQ(i + 1, pad.m_uButtons);
  }
  EXPECT_TRUE(m_pFollower->IsRingEmpty());
}

}  // namespace
