// Signals and slots: connection order, synchronous delivery, and automatic
// disconnection whichever side is destroyed first.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/sigslot.h"

namespace {

// One log shared by all receivers in the tests, so the order of its entries is the order in which
// the slots ran, even across different receivers and signals.
std::vector<std::string> g_log;

// Tags each entry with its own name, as in "b:7". The name is a plain public member because a
// copied receiver starts with the same name and has to be renamed to be told apart.
struct Receiver : sigslot::has_slots<> {
  explicit Receiver(std::string name) : m_name(std::move(name)) {}
  void OnInt(int v) { g_log.push_back(m_name + ":" + std::to_string(v)); }
  void OnVoid() { g_log.push_back(m_name); }
  std::string m_name;
};

class SigslotTest : public ::testing::Test {
 protected:
  // The log is a global and outlives each test, so entries of an earlier test would otherwise
  // break the exact comparisons.
  void SetUp() override { g_log.clear(); }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(SigslotTest, EmitsSynchronouslyInConnectionOrder) {
  sigslot::signal1<int> sig;
  sigslot::signal0<> sig0;
  Receiver a("a"), b("b"), c("c");
  // Connected as b, a, c, which differs from both the order of declaration and the order of names,
  // so the expected log can come from connection order alone.
  sig.connect(&b, &Receiver::OnInt);
  sig.connect(&a, &Receiver::OnInt);
  sig.connect(&c, &Receiver::OnInt);
  sig0.connect(&c, &Receiver::OnVoid);
  sig0.connect(&a, &Receiver::OnVoid);
  sig(7);
  // Checked straight after the call: the entries are there because the slots ran before sig(7)
  // returned.
  EXPECT_EQ(g_log, (Strings{"b:7", "a:7", "c:7"}));
  sig.emit(8);
  sig0();
  sig0.emit();
  EXPECT_EQ(g_log, (Strings{"b:7", "a:7", "c:7", "b:8", "a:8", "c:8", "c", "a", "c", "a"}));
}

TEST_F(SigslotTest, DestroyedHolderLeavesEverySignal) {
  sigslot::signal1<int> s1, s2;
  Receiver keep("keep");
  auto gone = std::make_unique<Receiver>("gone");
  s1.connect(gone.get(), &Receiver::OnInt);
  s1.connect(&keep, &Receiver::OnInt);
  s2.connect(&keep, &Receiver::OnInt);
  // The doomed receiver is first in s1 and last in s2, so its removal is tried at both ends of a
  // connection list.
  s2.connect(gone.get(), &Receiver::OnInt);
  EXPECT_EQ(gone->senders().size(), 2u);
  gone.reset();
  EXPECT_EQ(s1.connection_count(), 1u);
  EXPECT_EQ(s2.connection_count(), 1u);
  s1(1);
  s2(2);
  EXPECT_EQ(g_log, (Strings{"keep:1", "keep:2"}));
}

TEST_F(SigslotTest, HolderConnectedTwiceIsCalledTwiceAndListedOnce) {
  sigslot::signal1<int> sig;
  auto r = std::make_unique<Receiver>("r");
  sig.connect(r.get(), &Receiver::OnInt);
  sig.connect(r.get(), &Receiver::OnInt);
  // The holder keeps a set of signals while the signal keeps a list of connections: two connects
  // give 1 on this side and 2 on the other.
  EXPECT_EQ(r->senders().size(), 1u);
  EXPECT_EQ(sig.connection_count(), 2u);
  sig(3);
  EXPECT_EQ(g_log, (Strings{"r:3", "r:3"}));
  // Its destruction removes both connections.
  r.reset();
  EXPECT_EQ(sig.connection_count(), 0u);
  sig(4);
  EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(SigslotTest, DestroyedSignalLeavesHoldersWithEmptySets) {
  // Declared before the signals, so destroyed after them. The end of the test thus runs the
  // holders' destructors when their signals are already gone.
  Receiver a("a"), b("b");
  sigslot::signal1<int> other;
  other.connect(&a, &Receiver::OnInt);
  {
    sigslot::signal1<int> sig;
    sig.connect(&a, &Receiver::OnInt);
    sig.connect(&b, &Receiver::OnInt);
    // Two connections but one entry in b's set, so the dying signal meets b twice and must cope
    // with the entry being gone the second time.
    sig.connect(&b, &Receiver::OnInt);
    EXPECT_EQ(a.senders().size(), 2u);
  }
  EXPECT_EQ(a.senders().size(), 1u);
  EXPECT_TRUE(b.senders().empty());
  // The connection to the surviving signal still has to work, not just be listed.
  other(5);
  EXPECT_EQ(g_log, (Strings{"a:5"}));
  // Destroying the holders afterwards touches no dead signal.
}

TEST_F(SigslotTest, DisconnectAllFromEitherSide) {
  sigslot::signal1<int> s1, s2;
  Receiver a("a"), b("b");
  s1.connect(&a, &Receiver::OnInt);
  s1.connect(&b, &Receiver::OnInt);
  s2.connect(&a, &Receiver::OnInt);

  // The signal's disconnect_all: its holders forget it.
  s1.disconnect_all();
  EXPECT_EQ(s1.connection_count(), 0u);
  EXPECT_EQ(a.senders().size(), 1u);
  EXPECT_TRUE(b.senders().empty());
  // Nobody is left in s1, so this logs nothing; a is still in s2 and logs a:2 next.
  s1(1);
  s2(2);
  EXPECT_EQ(g_log, (Strings{"a:2"}));

  // A signal emptied that way can be connected again.
  s1.connect(&b, &Receiver::OnInt);
  s1(3);
  EXPECT_EQ(g_log, (Strings{"a:2", "b:3"}));

  // The holder's disconnect_all: it leaves every signal.
  s1.connect(&a, &Receiver::OnInt);
  a.disconnect_all();
  EXPECT_TRUE(a.senders().empty());
  s1(4);
  s2(5);
  // s1(4) reaches b alone and s2(5) reaches nobody, since a was the one receiver in s2.
  EXPECT_EQ(g_log, (Strings{"a:2", "b:3", "b:4"}));
}

TEST_F(SigslotTest, CopiesKeepTheirConnections) {
  sigslot::signal1<int> sig;
  Receiver a("a");
  sig.connect(&a, &Receiver::OnInt);
  sig.connect(&a, &Receiver::OnInt);
  {
    // A copied holder is duplicated into every signal of the original.
    Receiver copy(a);
    copy.m_name = "copy";
    EXPECT_EQ(copy.senders().size(), 1u);
    // Each of a's two connections is duplicated, 2 + 2 = 4, although the copy lists the signal
    // once. The copies come after the originals in calling order.
    EXPECT_EQ(sig.connection_count(), 4u);
    sig(1);
    EXPECT_EQ(g_log, (Strings{"a:1", "a:1", "copy:1", "copy:1"}));
  }
  // The copy's destructor takes its own two connections with it and leaves those of the original.
  EXPECT_EQ(sig.connection_count(), 2u);
  g_log.clear();
  {
    // A copied signal calls the same holders, which know both signals.
    sigslot::signal1<int> copy(sig);
    EXPECT_EQ(a.senders().size(), 2u);
    copy(2);
    EXPECT_EQ(g_log, (Strings{"a:2", "a:2"}));
  }
  // The copied signal removed itself from a's set when it died, while the original's entry and
  // both its connections stay.
  EXPECT_EQ(a.senders().size(), 1u);
  EXPECT_EQ(sig.connection_count(), 2u);
}

namespace {

// Receivers that change the connections while an emission runs.
struct Meddler : sigslot::has_slots<> {
  void DropSelf(int v) {
    g_log.push_back("self:" + std::to_string(v));
    // Removes the connection whose slot is running, so the emission cannot go back to that entry
    // after the call.
    disconnect_all();
  }
  void KillVictim(int v) {
    g_log.push_back("kill:" + std::to_string(v));
    // Destroys a receiver that may be next in line. An emission that had already picked its next
    // connection before this call would be left with a dead one.
    m_victim.reset();
  }
  void DropSignal(int v) {
    g_log.push_back("drop:" + std::to_string(v));
    m_signal->disconnect_all();
  }
  std::unique_ptr<Receiver> m_victim;
  // Not owned, and used without a null check, so it must be set before DropSignal can run.
  sigslot::signal1<int>* m_signal = nullptr;
};

}  // namespace

TEST_F(SigslotTest, ChangesDuringAnEmissionAreSafe) {
  sigslot::signal1<int> sig;
  Meddler self, killer;
  Receiver before("before"), after("after");
  killer.m_victim = std::make_unique<Receiver>("victim");
  sig.connect(&before, &Receiver::OnInt);
  sig.connect(&self, &Meddler::DropSelf);
  sig.connect(&killer, &Meddler::KillVictim);
  // Connected right behind its killer, which is the hardest place: it is the next connection at
  // the moment it disappears.
  sig.connect(killer.m_victim.get(), &Receiver::OnInt);
  sig.connect(&after, &Receiver::OnInt);
  sig(1);
  // The receiver destroyed by an earlier one in the same emission is skipped.
  EXPECT_EQ(g_log, (Strings{"before:1", "self:1", "kill:1", "after:1"}));
  // Five connections less self and victim leave three.
  EXPECT_EQ(sig.connection_count(), 3u);
  g_log.clear();
  sig(2);
  EXPECT_EQ(g_log, (Strings{"before:2", "kill:2", "after:2"}));

  // Disconnecting everything mid-emission stops the rest of it.
  Meddler dropper;
  dropper.m_signal = &sig;
  sigslot::signal1<int> sig2;
  // Never emitted. It keeps one signal in dropper's set, so the last check can show that clearing
  // sig does not touch other signals.
  sig2.connect(&dropper, &Meddler::DropSignal);
  // Removes before, killer and after, left from the first half, so that dropper sits between
  // exactly two receivers.
  sig.disconnect_all();
  sig.connect(&before, &Receiver::OnInt);
  sig.connect(&dropper, &Meddler::DropSignal);
  sig.connect(&after, &Receiver::OnInt);
  g_log.clear();
  sig(3);
  EXPECT_EQ(g_log, (Strings{"before:3", "drop:3"}));
  EXPECT_EQ(sig.connection_count(), 0u);
  EXPECT_TRUE(before.senders().empty());
  EXPECT_EQ(dropper.senders().size(), 1u);
}
