// A plobs host and a lobby member that only beats (tools/beatprobe): the
// member joins the host's lobby, accepts its session and announces itself
// connected as a game does, so the host starts the match; then it never
// sends its team and only sends progress beats, rising as a game's count
// rises, wild (huge, "negative", zero, jumping, going back) or as a flood
// of some 2,000 a second. The host waits for its team with "Waiting for
// the other players..." and gives it up within the stated bound while the
// member still beats: with the network error's message, back at the menus.
// Both step in lockstep through the hub (MatchRunHarness.h), so the bound
// is measured on the host's stepped clock and no machine's speed trips or
// stretches it.
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../matchrun/MatchRunHarness.h"
#include "match/MatchDriverTrace.h"
#include "match/WiFiGame.h"
#include "match/WiFiGameMachine.h"

namespace {

using matchrun::InOrder;
using matchrun::Process;
using matchrun::ReadFile;
using matchrun::Tail;
using WiFiGame::Stall;

struct Beating {
  const char* m_name;
  const char* m_pattern;
  // Its beats show a game stepping on its way to its team: they hold the
  // wait to the bound. Otherwise they hold nothing and the member is given
  // up as a silent one is.
  bool m_bHeld;
};

class BeatingMemberRunTest : public matchrun::MatchRunTest, public ::testing::WithParamInterface<Beating> {};

// The host's system clock of its first line that holds the text (the
// driver's state lines carry it), -1 for none.
int64_t SystemAt(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return -1;
  const size_t end = log.find('\n', at);
  const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(", system ([0-9]+)"))) return -1;
  return std::stoll(m[1].str());
}

}  // namespace

TEST_P(BeatingMemberRunTest, TheHostGivesItUpWhileItBeatsAndIsBackAtTheMenus) {
  const Beating& b = GetParam();
  // Nothing drawn is checked.
  m_uDrawEvery = matchrun::kDrawSeldom;
  const std::string hub = StartHub();
  ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
  std::unique_ptr<Process> host =
      StartPeer(m_Host, hub, "role host\nsession plobs-beating-member\nstyle ranked\nhole 1 1\n");
  ASSERT_TRUE(host->Started());
  // The member comes once the host steps and waits in its lobby.
  ASSERT_TRUE(WaitForOutput(m_Host, *host, "MatchDriver: session open")) << Tail(m_Host.m_Log);
  const matchrun::fs::path memberLog = m_Dir / "member.log";
  Process member({ZYM_BEATPROBE_TOOL, "--hub", hub, "--user", "member", "--pattern", b.m_pattern, "--state",
                  std::to_string(WiFiGame::kState_Send_Pdata)},
                 {}, memberLog);
  ASSERT_TRUE(member.Started());
  const int hostStatus = WaitWhileMoving(*host);
  const int memberStatus = WaitWhileMoving(member);
  m_pHub->Stop();
  ASSERT_EQ(0, hostStatus) << Tail(m_Host.m_Log);
  const std::string memberSaid = ReadFile(memberLog);
  // The member beat until the host had given it up and left.
  EXPECT_EQ(0, memberStatus) << memberSaid;
  std::smatch left;
  ASSERT_TRUE(std::regex_search(
      memberSaid, left,
      std::regex("the owner left while it was beating: ([0-9]+) beats, the last ([0-9]+) steps before")))
      << memberSaid;
  EXPECT_GT(std::stoul(left[1].str()), 20u) << memberSaid;
  EXPECT_LE(std::stoul(left[2].str()), 2 * 62u) << memberSaid;

  const std::string log = ReadFile(m_Host.m_Log);
  std::string missing;
  EXPECT_TRUE(InOrder(log,
                      {"MatchDriver: both peers are in: play", "MatchDriver: states: match Recv_Pdata",
                       b.m_bHeld ? "held the wait as long as any may" : "nothing has moved for too long",
                       "MatchDriver: the match is lost: network error FEText.Lobby.NotAvailable",
                       "MatchDriver: answered the network error pop-up: FEText.Lobby.NotAvailable",
                       "the match was lost and the game is back at the front end"},
                      missing))
      << "never said \"" << missing << "\"\n"
      << Tail(m_Host.m_Log);
  // Given up within the bound, measured on the host's clock: 33 s from
  // the wait's start (the others' data of its first seconds moving it on a
  // little) when the beats show no progress, 3 s and kHeldAtMost from its
  // start when they do.
  const int64_t from = SystemAt(log, "MatchDriver: states: match Recv_Pdata");
  const int64_t out = SystemAt(log, "MatchDriver: states: match Idle, mode 5");
  ASSERT_GE(from, 0) << Tail(m_Host.m_Log);
  ASSERT_GT(out, from) << Tail(m_Host.m_Log);
  const int64_t after = Stall::kShowAfter + (b.m_bHeld ? Stall::kHeldAtMost : Stall::kGiveUpAfter);
  EXPECT_GE(out - from, after);
  EXPECT_LE(out - from, after + 3000);
  // The host's trace: the match lost, then back at the front end with the
  // match reset to offline.
  std::string error;
  ASSERT_TRUE(m_Host.m_Read.Parse(ReadFile(m_Host.m_Trace), error)) << error;
  const auto& ends = m_Host.m_Read.GetEnds();
  ASSERT_EQ(2u, ends.size()) << ReadFile(m_Host.m_Trace);
  EXPECT_EQ("lost", ends[0].m_Stage);
  EXPECT_EQ("out", ends[1].m_Stage);
  EXPECT_EQ(5u, ends[1].m_uMode);
  EXPECT_EQ("Idle", ends[1].m_Match);
}

INSTANTIATE_TEST_SUITE_P(Beats, BeatingMemberRunTest,
                         ::testing::Values(Beating{"Rising", "rising", true}, Beating{"Wild", "wild", false},
                                           Beating{"Flood", "flood", false}),
                         [](const ::testing::TestParamInfo<Beating>& info) { return info.param.m_name; });
