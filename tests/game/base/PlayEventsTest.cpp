// The play's events: every listener hears each event at once, in the order
// they began to listen; one removed during an event is not called after;
// one added during an event hears only the next; a null or repeated
// listener, or one beyond the table, is refused with a log line; with nobody
// listening an event is dropped.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "BaseTestSupport.h"
#include "base/PlayEvents.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

// Registers fake listeners in PlayEvents' static table, sends events, and compares the lines the
// listeners write with the expected text, so a single comparison checks who was called, in what
// order and with which arguments. The table outlives a single test and the counts checked assume
// it starts empty, so each recorder takes itself out in its destructor. The log vector is declared
// before the recorders because they hold a reference to it. Refusals are checked through the
// return value and the captured standard output.
class PlayEventsTest : public EngineStartedTest {};

// Writes what it hears, with its name, into a shared log.
class Recorder : public PlayEventListener {
 public:
  Recorder(const char* pName, std::vector<std::string>& log) : m_pName(pName), m_Log(log) {}
  // Also runs for recorders that never listened or were removed earlier, so Unlisten has to accept
  // a listener it does not hold. Without this call the table would keep a pointer to a destroyed
  // object.
  virtual ~Recorder() { PlayEvents::Unlisten(this); }
  void Say(const std::string& what) { m_Log.push_back(std::string(m_pName) + " " + what); }
  void OnTurnBegan() override { Say("turn"); }
  // to_string writes six decimals, so 0.5 becomes "0.500000" and the first four characters give
  // "0.50"; the rest is cut, not rounded.
  void OnPowerLevel(float level) override { Say("power " + std::to_string(level).substr(0, 4)); }
  void OnStrokeCharging(bool b) override { Say(b ? "charging" : "released"); }
  void OnClubChanged(uint32_t club) override { Say("club " + std::to_string(club)); }
  void OnUtilityChanged() override { Say("utility"); }
  void OnChipInTimeAdded() override { Say("chip-in"); }
  // The enum value is written as its number, so the expected "panel 2" also fixes the value of
  // kBallPanel_Watch.
  void OnBallPanel(BallPanel what) override { Say("panel " + std::to_string(what)); }
  // Coordinates are cut to whole numbers and z is left out; the flags follow as two digits, so (4,
  // 5, 0), 12, false, true gives "damage 4,5 12 01".
  void OnDamage(const XVector3& at, int32_t amount, bool b1, bool b2) override {
    Say("damage " + std::to_string((int)at.x) + "," + std::to_string((int)at.y) + " " + std::to_string(amount) +
        (b1 ? " 1" : " 0") + (b2 ? "1" : "0"));
  }
  void OnPlobRenamed(uint32_t index) override { Say("renamed " + std::to_string(index)); }
  void OnCommentary(const XString& text, bool bFlush, bool bInstant) override {
    Say(std::string("says ") + text.c_str() + (bFlush ? " flush" : "") + (bInstant ? " instant" : ""));
  }
  void OnCommentaryNumber(uint32_t number) override { Say("says #" + std::to_string(number)); }

 protected:
  const char* m_pName;
  std::vector<std::string>& m_Log;
};

TEST_F(PlayEventsTest, EveryListenerHearsEachEventInTheOrderTheyBeganToListen) {
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log);
  // b listens first although a was constructed first, so the expected order can only come from the
  // Listen calls.
  ASSERT_TRUE(PlayEvents::Listen(&b));
  ASSERT_TRUE(PlayEvents::Listen(&a));
  EXPECT_EQ(PlayEvents::GetNumListeners(), 2u);
  PlayEvents::TurnBegan();
  PlayEvents::PowerLevel(0.5f);
  PlayEvents::StrokeCharging(true);
  PlayEvents::ClubChanged(3);
  PlayEvents::UtilityChanged();
  PlayEvents::ChipInTimeAdded();
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
  PlayEvents::Damage(XVector3{4.0f, 5.0f, 0.0f}, 12, false, true);
  PlayEvents::PlobRenamed(7);
  // Called without flags: the expected line has no suffix, which shows that both default to false.
  PlayEvents::Commentary(XString("Fore!"));
  PlayEvents::Commentary(XString("Crate"), true, true);
  PlayEvents::CommentaryNumber(20);
  PlayEvents::StrokeCharging(false);
  const std::vector<std::string> heard = {"turn",
                                          "power 0.50",
                                          "charging",
                                          "club 3",
                                          "utility",
                                          "chip-in",
                                          "panel 2",
                                          "damage 4,5 12 01",
                                          "renamed 7",
                                          "says Fore!",
                                          "says Crate flush instant",
                                          "says #20",
                                          "released"};
  std::vector<std::string> expected;
  // The 13 events become 26 lines, b before a for each, so an event must reach both listeners
  // before the next one starts.
  for (const std::string& h : heard) {
    expected.push_back("b " + h);
    expected.push_back("a " + h);
  }
  EXPECT_EQ(log, expected);

  PlayEvents::Unlisten(&b);
  // A repeated removal must change nothing; a still hears the next event.
  PlayEvents::Unlisten(&b);
  log.clear();
  PlayEvents::ClubChanged(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a club 1"}));
  PlayEvents::Unlisten(&a);
  EXPECT_EQ(PlayEvents::GetNumListeners(), 0u);
  // Nobody listening: the event goes nowhere.
  log.clear();
  PlayEvents::ClubChanged(2);
  EXPECT_TRUE(log.empty());
}

// Removes or adds listeners from inside an event.
class Changer : public Recorder {
 public:
  using Recorder::Recorder;
  PlayEventListener* m_pRemove = nullptr;
  PlayEventListener* m_pAdd = nullptr;
  void OnPlobRenamed(uint32_t index) override {
    // Recorded before the table is changed, so this listener's own line is written even when it
    // removes itself.
    Recorder::OnPlobRenamed(index);
    if (m_pRemove) PlayEvents::Unlisten(m_pRemove);
    if (m_pAdd) PlayEvents::Listen(m_pAdd);
    // Each change is made once; otherwise the next event would try to add the same listener again.
    m_pRemove = m_pAdd = nullptr;
  }
};

TEST_F(PlayEventsTest, ListenersRemovedOrAddedDuringAnEventMissItAndTheAddedHearTheNext) {
  std::vector<std::string> log;
  Changer first("first", log);
  Recorder second("second", log), third("third", log), late("late", log);
  PlayEvents::Listen(&first);
  PlayEvents::Listen(&second);
  PlayEvents::Listen(&third);
  first.m_pRemove = &second;
  first.m_pAdd = &late;
  PlayEvents::PlobRenamed(1);
  // third is still called although the entry before it was removed during the event, so the
  // removal must not make the loop skip a listener.
  EXPECT_EQ(log, (std::vector<std::string>{"first renamed 1", "third renamed 1"}));
  log.clear();
  PlayEvents::PlobRenamed(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first renamed 2", "third renamed 2", "late renamed 2"}));
  // A listener that removes itself is not called again.
  first.m_pRemove = &first;
  log.clear();
  PlayEvents::PlobRenamed(3);
  PlayEvents::PlobRenamed(4);
  EXPECT_EQ(log, (std::vector<std::string>{"first renamed 3", "third renamed 3", "late renamed 3", "third renamed 4",
                                           "late renamed 4"}));
}

TEST_F(PlayEventsTest, NullRepeatedAndTooManyListenersAreRefusedWithALogLine) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Recorder>> listeners;
  // One more than the table holds; the last recorder is there to be refused.
  for (uint32_t i = 0; i <= PlayEvents::kMaxListeners; ++i) listeners.push_back(std::make_unique<Recorder>("r", log));
  struct Case {
    PlayEventListener* pListener;
    const char* pReason;
  };
  for (uint32_t i = 0; i < PlayEvents::kMaxListeners; ++i) ASSERT_TRUE(PlayEvents::Listen(listeners[i].get()));
  // listeners[0] is already listening, yet the reason expected is "table full": the check for room
  // comes before the check for a repeat.
  for (const Case& c : {Case{nullptr, "null"}, Case{listeners[0].get(), "table full"},
                        Case{listeners[PlayEvents::kMaxListeners].get(), "table full"}}) {
    StdoutCapture capture;
    EXPECT_FALSE(PlayEvents::Listen(c.pListener)) << c.pReason;
    EXPECT_NE(capture.Take().find(std::string("PlayEvents: listener refused (") + c.pReason + ")"), std::string::npos)
        << c.pReason;
  }
  listeners.pop_back();
  // The extra recorder is gone, so back() is the last registered one; removing it frees a place,
  // and the repeat is now refused for its own reason.
  PlayEvents::Unlisten(listeners.back().get());
  {
    StdoutCapture capture;
    EXPECT_FALSE(PlayEvents::Listen(listeners[0].get()));
    EXPECT_NE(capture.Take().find("PlayEvents: listener refused (already listening)"), std::string::npos);
  }
  EXPECT_EQ(PlayEvents::GetNumListeners(), PlayEvents::kMaxListeners - 1);
  PlayEvents::ChipInTimeAdded();
  // One line per remaining listener: the refused repeat did not get a second entry.
  EXPECT_EQ(log.size(), PlayEvents::kMaxListeners - 1);
  listeners.clear();
  EXPECT_EQ(PlayEvents::GetNumListeners(), 0u);
}

}  // namespace
