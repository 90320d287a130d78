// The interface slots: a registered implementation is what callers reach;
// without one they reach the fallback and the slot says so once; the
// report lists the slots left empty by name; tests' scoped registrations
// put back what was there; the service registry clears what the areas
// registered, last first, each slot before its clean-up.
#include <gtest/gtest.h>
#include <string>

#include "BaseTestSupport.h"
#include "ScopedGameInterface.h"
#include "base/GameInterfaceSlot.h"
#include "base/ServiceRegistry.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

class IGreeter {
 public:
  virtual int Greet(int n) = 0;

 protected:
  ~IGreeter() = default;
};

class GreeterFallback : public IGreeter {
 public:
  int Greet(int) override { return -1; }
};

class TwiceGreeter : public IGreeter {
 public:
  int Greet(int n) override { return 2 * n; }
};

// A registered service that leaves its one method to the fallback, which
// notes that once.
class NotingFallback : public IGreeter {
 public:
  int Greet(int) override {
    static bool s_bNoted = false;
    GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IGreeter::Greet", "nobody is greeted");
    return -1;
  }
};
class LeavingService final : public NotingFallback {};

GreeterFallback l_greeterFallback;
GameInterfaceSlot<IGreeter> g_TestGreeter("ITestGreeter", l_greeterFallback);
GameInterfaceSlot<IGreeter> g_TestOtherGreeter("IAnotherTestGreeter", l_greeterFallback);

class GameInterfaceSlotTest : public EngineStartedTest {
 protected:
  void TearDown() override {
    g_TestGreeter.Register(nullptr);
    g_TestOtherGreeter.Register(nullptr);
  }
};

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST_F(GameInterfaceSlotTest, CallersReachTheImplementationOrTheFallbackWhichIsNotedOnce) {
  StdoutCapture log;
  EXPECT_EQ(g_TestGreeter->Greet(4), -1);
  EXPECT_EQ(g_TestGreeter->Greet(5), -1);
  EXPECT_FALSE(g_TestGreeter.IsRegistered());
  TwiceGreeter twice;
  EXPECT_EQ(g_TestGreeter.Register(&twice), nullptr);
  EXPECT_TRUE(g_TestGreeter.IsRegistered());
  EXPECT_EQ(g_TestGreeter->Greet(4), 8);
  EXPECT_EQ(g_TestGreeter.Register(nullptr), &twice);
  EXPECT_EQ(g_TestGreeter->Greet(4), -1);
  const std::string text = log.Take();
  // Once before the registration and once after it was cleared again.
  EXPECT_EQ(Count(text, "Interface ITestGreeter is not registered: its callers take their fallback"), 2u) << text;
}

TEST_F(GameInterfaceSlotTest, FindGivesTheImplementationOrNullAndStillNotesTheFallback) {
  StdoutCapture log;
  EXPECT_EQ(g_TestOtherGreeter.Find(), nullptr);
  EXPECT_EQ(g_TestOtherGreeter.Find(), nullptr);
  TwiceGreeter twice;
  g_TestOtherGreeter.Register(&twice);
  EXPECT_EQ(g_TestOtherGreeter.Find(), &twice);
  const std::string text = log.Take();
  EXPECT_EQ(Count(text, "Interface IAnotherTestGreeter is not registered: its callers take their fallback"), 1u)
      << text;
}

TEST_F(GameInterfaceSlotTest, AMethodLeftToTheFallbackByARegisteredServiceIsNotedOnce) {
  LeavingService service;
  g_TestGreeter.Register(&service);
  StdoutCapture log;
  EXPECT_EQ(g_TestGreeter->Greet(4), -1);
  EXPECT_EQ(g_TestGreeter->Greet(5), -1);
  bool bOther = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(bOther, "IGreeter::Wave");
  GameInterfaceSlotBase::NoteUnansweredMethod(bOther, "IGreeter::Wave");
  EXPECT_TRUE(bOther);
  const std::string text = log.Take();
  EXPECT_EQ(Count(text, "IGreeter::Greet is answered by no area: nobody is greeted\n"), 1u) << text;
  EXPECT_EQ(Count(text, "IGreeter::Wave is answered by no area: its callers take the fallback's answer\n"), 1u) << text;
  EXPECT_EQ(Count(text, "is not registered"), 0u) << text;
}

TEST_F(GameInterfaceSlotTest, TheReportNamesTheEmptySlotsInNameOrder) {
  TwiceGreeter twice;
  g_TestGreeter.Register(&twice);
  StdoutCapture log;
  GameInterfaceSlotBase::ReportUnregistered();
  std::string text = log.Take();
  EXPECT_EQ(Count(text, "Interface ITestGreeter is not registered"), 0u);
  EXPECT_EQ(Count(text, "Interface IAnotherTestGreeter is not registered"), 1u);

  g_TestGreeter.Register(nullptr);
  StdoutCapture again;
  const uint32_t count = GameInterfaceSlotBase::ReportUnregistered();
  text = again.Take();
  size_t a = text.find("Interface IAnotherTestGreeter is not registered");
  size_t t = text.find("Interface ITestGreeter is not registered");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(t, std::string::npos);
  EXPECT_LT(a, t);
  // Every slot of the program is listed: the two here and the game's own.
  uint32_t empty = 0;
  for (GameInterfaceSlotBase* p = GameInterfaceSlotBase::GetFirst(); p; p = p->GetNext()) empty += !p->IsRegistered();
  EXPECT_EQ(count, empty);
}

TEST_F(GameInterfaceSlotTest, AScopedRegistrationPutsBackWhatWasThere) {
  TwiceGreeter outer, inner;
  g_TestGreeter.Register(&outer);
  {
    ScopedGameInterface<IGreeter> use(g_TestGreeter, &inner);
    EXPECT_EQ(g_TestGreeter.GetImplementation(), &inner);
  }
  EXPECT_EQ(g_TestGreeter.GetImplementation(), &outer);
}

// What the clean-ups saw, in order: which one ran and whether the slots
// were still registered then.
std::string l_cleanUps;
void NoteCleanUp(char which) {
  l_cleanUps += which;
  l_cleanUps += g_TestGreeter.IsRegistered() ? "G" : "g";
  l_cleanUps += g_TestOtherGreeter.IsRegistered() ? "O" : "o";
  l_cleanUps += ' ';
}

TEST_F(GameInterfaceSlotTest, TheRegistryClearsItsSlotsLastFirstEachBeforeItsCleanUp) {
  l_cleanUps.clear();
  TwiceGreeter first, second;
  ServiceRegistry registry;
  registry.Add(g_TestGreeter, &first, [] { NoteCleanUp('1'); });
  registry.Add(g_TestOtherGreeter, &second);
  registry.Add(g_TestOtherGreeter, &second, [] { NoteCleanUp('2'); });
  EXPECT_EQ(registry.GetCount(), 3u);
  EXPECT_EQ(g_TestGreeter->Greet(3), 6);
  EXPECT_EQ(g_TestOtherGreeter.GetImplementation(), &second);
  EXPECT_TRUE(l_cleanUps.empty());
  registry.Clear();
  EXPECT_FALSE(g_TestGreeter.IsRegistered());
  EXPECT_FALSE(g_TestOtherGreeter.IsRegistered());
  EXPECT_EQ(registry.GetCount(), 0u);
  // The other slot's clean-up first, with its slot already empty; then the
  // first slot's, with both empty.
  EXPECT_EQ(l_cleanUps, "2Go 1go ");
  // Cleared once: a second clear runs nothing.
  registry.Clear();
  EXPECT_EQ(l_cleanUps, "2Go 1go ");
}

TEST_F(GameInterfaceSlotTest, AFullRegistryRegistersNothingMoreAndSaysWhich) {
  TwiceGreeter twice;
  ServiceRegistry registry;
  for (uint32_t i = 0; i < ServiceRegistry::kMaxServices; ++i) registry.Add(g_TestOtherGreeter, &twice);
  StdoutCapture log;
  registry.Add(g_TestGreeter, &twice);
  const std::string text = log.Take();
  EXPECT_FALSE(g_TestGreeter.IsRegistered());
  EXPECT_EQ(registry.GetCount(), ServiceRegistry::kMaxServices);
  EXPECT_EQ(Count(text, "Interface ITestGreeter is not registered: more than 64 services"), 1u) << text;
  registry.Clear();
  EXPECT_FALSE(g_TestOtherGreeter.IsRegistered());
}

}  // namespace
