// Lockstep through the hub: only a hub that allows it lets clients step, a
// step message that names another user is refused, the hub lets every
// stepping client past a step once all have reported it and holds each to
// its window, a member that goes or leaves lets the others on after its
// lobby has heard of it, a round in which every member is idle is held
// until one is busy, and a stepping client applies what arrives only up to
// the go it waits for, so a peer's packet comes at the same step.
#include <gtest/gtest.h>
#include <string>

#include "SteamTestSupport.h"
#include "steam/SteamWireReader.h"

using namespace steamtest;

namespace {

class SteamLockstepTest : public ::testing::Test, public HubFixture {};

// A step message of the hub, read back: stepping (on, window) or a go
// (step).
struct Step {
  uint8_t type;
  uint32_t value;
  uint8_t on;
  bool operator==(const Step& o) const { return type == o.type && value == o.value && on == o.on; }
};

Step Stepping(bool on, uint32_t window) { return {SteamMsg::kStepping, window, uint8_t(on ? 1 : 0)}; }
Step Go(uint32_t step) { return {SteamMsg::kStepGo, step, 0}; }

// The step messages a raw client received since the last look, in order;
// other messages are passed over.
std::vector<Step> Steps(RawClient& raw) {
  std::vector<Step> out;
  for (const std::vector<uint8_t>& m : raw.Messages()) {
    if (m.empty() || (m[0] != SteamMsg::kStepping && m[0] != SteamMsg::kStepGo)) continue;
    SteamWireReader r(m.data() + 1, m.size() - 1);
    Step s{m[0], 0, 0};
    if (m[0] == SteamMsg::kStepping) {
      EXPECT_TRUE(r.U8(&s.on));
    }
    EXPECT_TRUE(r.U32(&s.value) && r.Done());
    out.push_back(s);
  }
  return out;
}

std::vector<uint8_t> Join(uint64_t user, uint32_t window) {
  return SteamWireWriter(SteamMsg::kStepJoin).U64(user).U32(window).Take();
}
std::vector<uint8_t> Done(uint64_t user, uint32_t step) {
  return SteamWireWriter(SteamMsg::kStepDone).U64(user).U32(step).Take();
}
std::vector<uint8_t> Leave(uint64_t user) { return SteamWireWriter(SteamMsg::kStepLeave).U64(user).Take(); }
std::vector<uint8_t> Idle(uint64_t user, uint8_t idle) {
  return SteamWireWriter(SteamMsg::kStepIdle).U64(user).U8(idle).Take();
}

void PrintTo(const Step& s, std::ostream* os) {
  *os << (s.type == SteamMsg::kStepGo ? "go " : s.on ? "stepping " : "not stepping ") << s.value;
}

}  // namespace

TEST_F(SteamLockstepTest, OnlyAHubThatAllowsItLetsClientsStep) {
  RawClient alice(*hub, "alice");
  alice.Send(Join(alice.Id(), 1));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Stepping(false, 0)}));
  // Reports and leaves of a client the hub does not step change nothing and
  // drop nothing.
  alice.Send(Done(alice.Id(), 1));
  alice.Send(Leave(alice.Id()));
  EXPECT_TRUE(Steps(alice).empty());
  EXPECT_TRUE(alice.IsOpen());

  // A client that asks runs its window, then learns that it runs free.
  auto bob = Client(*hub, "bob");
  ASSERT_TRUE(bob->StartStepping(1));
  EXPECT_TRUE(bob->IsStepping());
  EXPECT_TRUE(bob->MayStep());
  bob->StepDone();
  EXPECT_FALSE(bob->MayStep());
  bob->WaitForStep();
  EXPECT_FALSE(bob->IsStepping());
  EXPECT_TRUE(bob->MayStep());
  EXPECT_TRUE(bob->IsConnected());
  EXPECT_FALSE(bob->StartStepping(1));
  EXPECT_EQ(hub->GetDroppedCount(), 0u);

  // Once allowed, a client alone is let past each step it reports.
  hub->AllowLockstep(true);
  alice.Send(Join(alice.Id(), 1));
  alice.Send(Done(alice.Id(), 1));
  alice.Send(Done(alice.Id(), 2));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Stepping(true, 1), Go(1), Go(2)}));
}

TEST_F(SteamLockstepTest, AStepMessageThatNamesAnotherUserIsRefused) {
  hub->AllowLockstep(true);
  RawClient alice(*hub, "alice"), bob(*hub, "bob");
  alice.Send(Join(bob.Id(), 1));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Stepping(false, 0)}));
  EXPECT_TRUE(Steps(bob).empty());
  bob.Send(Join(bob.Id(), 1));
  alice.Send(Join(alice.Id(), 1));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Stepping(true, 1)}));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Stepping(true, 1)}));
  // Bob waits for alice; her report in his name, or her leave in his name,
  // neither lets him on nor takes him out.
  bob.Send(Done(bob.Id(), 1));
  alice.Send(Done(bob.Id(), 2));
  alice.Send(Leave(bob.Id()));
  EXPECT_TRUE(Steps(bob).empty());
  EXPECT_TRUE(Steps(alice).empty());
  EXPECT_TRUE(alice.IsOpen() && bob.IsOpen());
  alice.Send(Done(alice.Id(), 1));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Go(1)}));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(1)}));
  EXPECT_EQ(hub->GetDroppedCount(), 0u);
}

TEST_F(SteamLockstepTest, EveryMemberIsLetOnOnceAllReportedAndHeldToItsWindow) {
  hub->AllowLockstep(true);
  RawClient alice(*hub, "alice"), bob(*hub, "bob");
  alice.Send(Join(alice.Id(), 2));
  bob.Send(Join(bob.Id(), 1));
  Steps(alice);
  Steps(bob);
  // Alice runs two steps past her last go; each report of bob's then lets
  // both past one more.
  alice.Send(Done(alice.Id(), 1));
  alice.Send(Done(alice.Id(), 2));
  EXPECT_TRUE(Steps(alice).empty());
  bob.Send(Done(bob.Id(), 1));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(1)}));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Go(1)}));
  bob.Send(Done(bob.Id(), 2));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(2)}));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Go(2)}));
  // Bob's window is one step: a second report without a go drops him, and
  // alice steps on alone.
  bob.Send(Done(bob.Id(), 3));
  EXPECT_TRUE(Steps(bob).empty());
  EXPECT_TRUE(bob.IsOpen());
  bob.Send(Done(bob.Id(), 4));
  Steps(bob);
  EXPECT_FALSE(bob.IsOpen());
  alice.Send(Done(alice.Id(), 3));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(3)}));
  EXPECT_EQ(hub->GetDroppedCount(), 1u);

  // Steps come one after another; a join takes a window of 1 to 64, once;
  // a short or long message drops its connection like any other.
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> messages;
  };
  const auto cases = [](uint64_t me) {
    return std::vector<Case>{
        {"a step skipped", {Join(me, 1), Done(me, 2)}},
        {"a step repeated", {Join(me, 1), Done(me, 1), Done(me, 1)}},
        {"window 0", {Join(me, 0)}},
        {"window 65", {Join(me, 65)}},
        {"a second join", {Join(me, 1), Join(me, 1)}},
        {"a short report", {SteamWireWriter(SteamMsg::kStepDone).U64(me).Take()}},
        {"a long leave", {SteamWireWriter(SteamMsg::kStepLeave).U64(me).U8(0).Take()}},
        {"idle neither 0 nor 1", {Join(me, 1), Idle(me, 2)}},
        {"a short idle", {Join(me, 1), SteamWireWriter(SteamMsg::kStepIdle).U64(me).Take()}},
    };
  };
  const size_t count = cases(0).size();
  for (size_t i = 0; i < count; ++i) {
    RawClient raw(*hub, ("raw" + std::to_string(i)).c_str());
    const Case k = cases(raw.Id())[i];
    SCOPED_TRACE(k.name);
    for (const std::vector<uint8_t>& m : k.messages) raw.Send(std::vector<uint8_t>(m));
    raw.Messages();
    EXPECT_FALSE(raw.IsOpen());
  }
  EXPECT_EQ(hub->GetDroppedCount(), 1u + count);
  // None of them held alice up.
  alice.Send(Done(alice.Id(), 4));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(4)}));

  // The client keeps to its window: two steps, then it waits.
  auto carol = Client(*hub, "carol");
  ASSERT_TRUE(carol->StartStepping(2));
  carol->StepDone();
  EXPECT_TRUE(carol->MayStep());
  carol->StepDone();
  EXPECT_FALSE(carol->MayStep());
  alice.Send(Done(alice.Id(), 5));
  carol->WaitForStep();
  EXPECT_EQ(carol->GetStepsLet(), 1u);
  EXPECT_TRUE(carol->MayStep());
}

TEST_F(SteamLockstepTest, AMemberThatGoesLetsTheOthersOnAfterItsLobbyHeardOfIt) {
  hub->AllowLockstep(true);
  auto alice = Client(*hub, "alice");
  auto bob = Client(*hub, "bob");
  auto carol = Client(*hub, "carol");
  Recorder heard(*alice, {LobbyCreated_t::k_iCallback, LobbyChatUpdate_t::k_iCallback});
  alice->CreateLobby(k_ELobbyTypePublic, 4);
  ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return !heard.All<LobbyCreated_t>().empty(); }));
  const uint64_t lobby = heard.All<LobbyCreated_t>()[0].m_ulSteamIDLobby;
  bob->JoinLobby(lobby);
  ASSERT_TRUE(PumpUntil({alice.get(), bob.get()}, [&] { return alice->GetNumLobbyMembers(lobby) == 2; }));
  heard.Clear();

  // Alice runs her window of two steps, bob none; his connection goes.
  ASSERT_TRUE(alice->StartStepping(2));
  ASSERT_TRUE(bob->StartStepping(1));
  alice->StepDone();
  alice->StepDone();
  EXPECT_FALSE(alice->MayStep());
  const uint64_t bobId = bob->GetSteamID();
  bob.reset();
  // Her wait takes the lobby's word of his leave before her go: what
  // follows that go waits for her next step.
  alice->WaitForStep();
  const auto updates = heard.All<LobbyChatUpdate_t>();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].m_ulSteamIDUserChanged, bobId);
  EXPECT_EQ(updates[0].m_rgfChatMemberStateChange, uint32_t{k_EChatMemberStateChangeDisconnected});
  EXPECT_EQ(alice->GetStepsLet(), 1u);
  EXPECT_EQ(alice->GetNumLobbyMembers(lobby), 1);
  alice->StepDone();
  alice->WaitForStep();
  EXPECT_EQ(alice->GetStepsLet(), 2u);

  // A member that leaves the stepping lets the others on too.
  ASSERT_TRUE(carol->StartStepping(1));
  alice->StepDone();
  alice->WaitForStep();
  EXPECT_EQ(alice->GetStepsLet(), 3u);
  alice->StepDone();
  alice->RunCallbacks();
  EXPECT_FALSE(alice->MayStep());
  carol->StopStepping();
  EXPECT_FALSE(carol->IsStepping());
  alice->WaitForStep();
  EXPECT_EQ(alice->GetStepsLet(), 4u);
  Pump({carol.get()});
  EXPECT_TRUE(carol->IsConnected());
  EXPECT_EQ(hub->GetDroppedCount(), 0u);
}

TEST_F(SteamLockstepTest, APacketArrivesAtTheStepAfterTheOneItWasSentIn) {
  hub->AllowLockstep(true);
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  // The session between them is open before they step.
  const uint8_t hello = 1;
  ASSERT_TRUE(b->SendP2PPacket(a->GetSteamID(), &hello, 1, k_EP2PSendReliable, 0));
  ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), &hello, 1, k_EP2PSendReliable, 0));
  uint32_t size = 0;
  ASSERT_TRUE(PumpUntil({a.get(), b.get()},
                        [&] { return a->IsP2PPacketAvailable(&size, 0) && b->IsP2PPacketAvailable(&size, 0); }));
  uint8_t byte = 0;
  uint64_t from = 0;
  ASSERT_TRUE(a->ReadP2PPacket(&byte, 1, &size, &from, 0));
  ASSERT_TRUE(b->ReadP2PPacket(&byte, 1, &size, &from, 0));

  ASSERT_TRUE(a->StartStepping(1));
  ASSERT_TRUE(b->StartStepping(1));
  // Step 1 on both; alice starts her step 2 and sends in it.
  a->StepDone();
  b->StepDone();
  a->WaitForStep();
  const uint8_t two = 2;
  ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), &two, 1, k_EP2PSendReliable, 0));
  // Bob's step 2 does not see it, however often he pumps.
  b->WaitForStep();
  b->RunCallbacks();
  EXPECT_FALSE(b->IsP2PPacketAvailable(&size, 0));
  // His step 3 does.
  b->StepDone();
  a->StepDone();
  b->WaitForStep();
  ASSERT_TRUE(b->IsP2PPacketAvailable(&size, 0));
  ASSERT_TRUE(b->ReadP2PPacket(&byte, 1, &size, &from, 0));
  EXPECT_EQ(byte, 2);
  EXPECT_EQ(from, a->GetSteamID());
  EXPECT_EQ(b->GetStepsLet(), 2u);
}

TEST_F(SteamLockstepTest, ARoundOfIdleMembersIsHeldUntilOneIsBusy) {
  hub->AllowLockstep(true);
  RawClient alice(*hub, "alice"), bob(*hub, "bob");
  // Idle from a client that does not step changes nothing and drops
  // nothing; in another's name it is refused.
  alice.Send(Idle(alice.Id(), 1));
  alice.Send(Join(alice.Id(), 1));
  bob.Send(Idle(alice.Id(), 0));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Stepping(true, 1)}));
  EXPECT_TRUE(Steps(bob).empty());
  // Alone and idle, alice waits; busy again, she is let past the step she
  // reported.
  alice.Send(Idle(alice.Id(), 1));
  alice.Send(Done(alice.Id(), 1));
  EXPECT_TRUE(Steps(alice).empty());
  alice.Send(Idle(alice.Id(), 0));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(1)}));
  alice.Send(Idle(alice.Id(), 1));
  alice.Send(Done(alice.Id(), 2));
  EXPECT_TRUE(Steps(alice).empty());
  // A busy member that joins steps her along, each of its rounds once both
  // have reported.
  bob.Send(Join(bob.Id(), 1));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Stepping(true, 1)}));
  EXPECT_TRUE(Steps(alice).empty());
  bob.Send(Done(bob.Id(), 1));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(2)}));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Go(1)}));
  alice.Send(Done(alice.Id(), 3));
  bob.Send(Done(bob.Id(), 2));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(3)}));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Go(2)}));
  // Both idle: held. Once the busy one has gone, she is held again.
  alice.Send(Done(alice.Id(), 4));
  bob.Send(Idle(bob.Id(), 1));
  bob.Send(Done(bob.Id(), 3));
  EXPECT_TRUE(Steps(alice).empty());
  EXPECT_TRUE(Steps(bob).empty());
  bob.Send(Idle(bob.Id(), 0));
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(4)}));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Go(3)}));
  alice.Send(Done(alice.Id(), 5));
  bob.Send(Leave(bob.Id()));
  EXPECT_EQ(Steps(bob), (std::vector<Step>{Stepping(false, 0)}));
  EXPECT_TRUE(Steps(alice).empty());
  EXPECT_EQ(hub->GetDroppedCount(), 0u);

  // The client says it once, and a held client's wait ends without a go
  // at its time-out.
  auto carol = Client(*hub, "carol");
  ASSERT_TRUE(carol->StartStepping(1));
  carol->SetStepIdle(true);
  carol->SetStepIdle(true);
  carol->StepDone();
  EXPECT_FALSE(carol->WaitForStep(50));
  EXPECT_EQ(carol->GetStepsLet(), 0u);
  alice.Send(Idle(alice.Id(), 0));
  EXPECT_TRUE(carol->WaitForStep(60000));
  EXPECT_EQ(carol->GetStepsLet(), 1u);
  EXPECT_EQ(Steps(alice), (std::vector<Step>{Go(5)}));
  EXPECT_EQ(hub->GetDroppedCount(), 0u);
}
