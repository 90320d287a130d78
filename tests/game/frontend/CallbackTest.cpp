// The front end's deferred callbacks: records taken from the pool last-in
// first-out and refilled when given back, an exhausted pool that builds
// nothing, the identifiers a callback runs with, the twin, and the ring
// queue's order, limit and clearing.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/XString.h"
#include "engine/XBase/LogTestSupport.h"
#include "frontend/CallbackPool.h"
#include "frontend/CallbackQueue.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndCallback.h"
#include "frontend/FrontendMan.h"

namespace {

// A stand-in screen noting each call it gets.
class Screen {
 public:
  virtual ~Screen() = default;
  void OnPress() { m_Calls.push_back("press"); }
  // Bound without an argument of its own: the text it gets is the identifier the callback holds
  // when it runs.
  void OnId(const char* pId) { m_Calls.push_back(std::string("id ") + pId); }
  void OnNumber(unsigned int n) { m_Calls.push_back("number " + std::to_string(n)); }
  // Changes its own copy only: the stored argument stays.
  void OnText(XString text) {
    m_Calls.push_back(std::string("text ") + text.c_str());
    text = XString("changed");
  }
  void OnPointers(void* pA, void* pB) {
    m_Calls.push_back(std::string("pointers ") + (pA == &m_A ? "a" : "?") + (pB == &m_B ? "b" : "?"));
  }
  virtual void OnVirtual() { m_Calls.push_back("base"); }
  // Queues another callback while it runs.
  void OnChain() {
    m_Calls.push_back("chain");
    // The bound callback sees "Chained" as its identifier, so its call can be told apart in the
    // list.
    if (m_pNext) m_pNext->queueUp("Chained", 7);
  }

  std::vector<std::string> m_Calls;
  int m_A = 0;
  int m_B = 0;
  // Holds a reference, and so a pool record, until tear-down resets it.
  ZymPtr<FrontEndCallback> m_pNext;
};

class DerivedScreen : public Screen {
 public:
  void OnVirtual() override { m_Calls.push_back("derived"); }
};

// Compares the record word by word, copying each one out because the memory is raw storage. One
// differing word is enough to fail it.
bool FilledWithEE(const void* pRecord) {
  for (uint32_t word = 0; word < CallbackPool::kRecordWords; ++word) {
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(pRecord) + word * 4, 4);
    if (value != CallbackPool::kFillWord) return false;
  }
  return true;
}

class CallbackTest : public testing::Test {
 protected:
  // The pool comes first because a binding takes its record from it; Initialize must have run
  // before the first one is made.
  void SetUp() override {
    m_pPool = ZymCreate<CallbackPool>();
    m_pPool->Initialize();
    m_pManager = ZymCreate<FrontendMan>();
  }
  // Runs after the test's own pointers are gone, so the only references left are in the queue and
  // in m_pNext. Both must be dropped before the count, or their records would be reported as lost.
  // The pool goes last, since callbacks return their records to it.
  void TearDown() override {
    // A test may already have dropped the manager, and Queue() reaches through it.
    if (m_pManager) Queue().Clear();
    m_pManager = nullptr;
    m_Screen.m_pNext = nullptr;
    EXPECT_EQ(CallbackPool::kNumRecords, m_pPool->GetFreeCount()) << "a callback was not given back";
    m_pPool = nullptr;
  }
  // What the front-end manager does in its update.
  void Drain() {
    // Emptiness is tested again after each run, so a callback queued by a running one is run by
    // the same call. The local pointer keeps the callback alive while it executes, even if the
    // queue held the last reference.
    while (!Queue().IsEmpty()) {
      ZymPtr<FrontEndCallback> p = Queue().PopFront();
      p->execute();
    }
  }

  LoggingScope m_Logging;
  ZymPtr<CallbackPool> m_pPool;
  // The queue callbacks go to: the front-end manager's.
  CallbackQueue& Queue() { return m_pManager->GetCallbackQueue(); }
  ZymPtr<FrontendMan> m_pManager;
  Screen m_Screen;
};

TEST_F(CallbackTest, RecordsAreHandedOutLastInFirstOutAndRefilledWhenGivenBack) {
  for (uint32_t i = 0; i < CallbackPool::kNumRecords; ++i) ASSERT_TRUE(FilledWithEE(m_pPool->GetRecord(i))) << i;
  ZymPtr<FrontEndCallback> pFirst = FE::Bind(&Screen::OnPress, &m_Screen);
  // The callback is built in place, so its address is the record's address. Record 199 is on top
  // of the fresh free stack.
  EXPECT_EQ(static_cast<void*>(pFirst.Get()), m_pPool->GetRecord(199));
  EXPECT_EQ(1, pFirst->GetRefCount());
  EXPECT_STREQ("NOT_SET", pFirst->GetIdentifier().c_str());
  EXPECT_EQ(0xFFFFFFFFu, pFirst->GetIndex());
  {
    // The inner scope ends this callback's only reference, which puts record 198 back on top of
    // the stack for pThird.
    ZymPtr<FrontEndCallback> pSecond = FE::Bind(&Screen::OnNumber, &m_Screen, 5u);
    EXPECT_EQ(static_cast<void*>(pSecond.Get()), m_pPool->GetRecord(198));
  }
  EXPECT_TRUE(FilledWithEE(m_pPool->GetRecord(198)));
  ZymPtr<FrontEndCallback> pThird = FE::Bind(&Screen::OnId, &m_Screen);
  EXPECT_EQ(static_cast<void*>(pThird.Get()), m_pPool->GetRecord(198));
  // Two records are out: 199 with pFirst and 198 with pThird.
  EXPECT_EQ(CallbackPool::kNumRecords - 2, m_pPool->GetFreeCount());
}

TEST_F(CallbackTest, AnEmptyPoolBuildsNothingAndSaysSo) {
  std::vector<ZymPtr<FrontEndCallback>> alive;
  for (uint32_t i = 0; i < CallbackPool::kNumRecords; ++i) alive.push_back(FE::Bind(&Screen::OnPress, &m_Screen));
  EXPECT_EQ(0u, m_pPool->GetFreeCount());
  {
    StdoutCapture log;
    EXPECT_EQ(nullptr, FE::Bind(&Screen::OnNumber, &m_Screen, 1u).Get());
    // A twin needs a record of its own besides those of the two callbacks it joins, so it fails
    // here too.
    EXPECT_EQ(nullptr, FE::Bind(alive[0], alive[1]).Get());
    const std::string text = log.Take();
    EXPECT_NE(std::string::npos, text.find("The callback pool is empty: no callback is made")) << text;
  }
  // An empty callback queues nothing; the live ones still work.
  alive[10]->queueUp("Ten", 10);
  // Gives back the records of entries 150 and up, which is what lets the last binding succeed.
  // Entry 10 is below the cut and is still waiting in the queue.
  alive.resize(150);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"press"}, m_Screen.m_Calls);
  EXPECT_NE(nullptr, FE::Bind(&Screen::OnPress, &m_Screen).Get());
}

TEST_F(CallbackTest, WithoutAPoolNothingIsBuilt) {
  // The fixture holds the only reference, so this destroys the pool and clears its instance
  // pointer.
  m_pPool = nullptr;
  ASSERT_EQ(nullptr, CallbackPool::c_pTheInstance);
  StdoutCapture log;
  EXPECT_EQ(nullptr, FE::Bind(&Screen::OnPress, &m_Screen).Get());
  EXPECT_NE(std::string::npos, log.Take().find("There is no callback pool")) << "not logged";
  // Tear-down reads the free count through m_pPool, so a filled pool has to be back in place by
  // then.
  m_pPool = ZymCreate<CallbackPool>();
  m_pPool->Initialize();
}

TEST_F(CallbackTest, EachBindingCallsItsMemberWithItsArguments) {
  char buffer[16];
  std::strcpy(buffer, "Options");
  ZymPtr<FrontEndCallback> pText = FE::Bind(&Screen::OnText, &m_Screen, XString(buffer));
  // Overwriting the buffer after binding shows that the callback kept its own copy of the text.
  std::strcpy(buffer, "gone");
  DerivedScreen derived;
  // pText is listed twice on purpose: OnText changes its parameter, and the second run must still
  // get "Options". The last entry binds the base class's member on a Screen pointer, yet the call
  // must reach the override.
  ZymPtr<FrontEndCallback> callbacks[] = {
      FE::Bind(&Screen::OnPress, &m_Screen),
      FE::Bind(&Screen::OnNumber, &m_Screen, 42u),
      pText,
      pText,
      FE::Bind(&Screen::OnPointers, &m_Screen, static_cast<void*>(&m_Screen.m_A), static_cast<void*>(&m_Screen.m_B)),
      FE::Bind(&Screen::OnVirtual, static_cast<Screen*>(&derived)),
  };
  for (auto& p : callbacks) {
    ASSERT_TRUE(p);
    p->execute();
  }
  EXPECT_EQ((std::vector<std::string>{"press", "number 42", "text Options", "text Options", "pointers ab"}),
            m_Screen.m_Calls);
  EXPECT_EQ(std::vector<std::string>{"derived"}, derived.m_Calls);
}

TEST_F(CallbackTest, ParamIdRunsWithTheIdentifierOfTheLatestQueueing) {
  ZymPtr<FrontEndCallback> pShared = FE::Bind(&Screen::OnId, &m_Screen);
  // Run without being queued, so the identifier is still the initial "NOT_SET".
  pShared->execute();
  pShared->queueUp("Button.Play", 3);
  Drain();
  EXPECT_EQ(3u, pShared->GetIndex());
  // Two windows fire before the queue is drained: both runs see the later.
  pShared->queueUp("Button.Play", 3);
  pShared->queueUp("Button.Quit", 4);
  // One reference is pShared's and two are the queue's, as the same callback waits there twice.
  // There is a single identifier, so "Button.Quit" has replaced "Button.Play" for both runs.
  EXPECT_EQ(3, pShared->GetRefCount());
  Drain();
  EXPECT_EQ((std::vector<std::string>{"id NOT_SET", "id Button.Play", "id Button.Quit", "id Button.Quit"}),
            m_Screen.m_Calls);
  EXPECT_EQ(1, pShared->GetRefCount());
}

TEST_F(CallbackTest, ATwinStampsBothCallbacksAndRunsThemInOrder) {
  Screen other;
  ZymPtr<FrontEndCallback> pTwin = FE::Bind(FE::Bind(&Screen::OnId, &m_Screen), FE::Bind(&Screen::OnId, &other));
  // One record for each inner callback and one for the twin, which alone keeps the two temporaries
  // alive.
  EXPECT_EQ(CallbackPool::kNumRecords - 3, m_pPool->GetFreeCount());
  pTwin->queueUp("List.Item3", 9);
  // A twin takes one place in the queue, however many callbacks it runs.
  EXPECT_EQ(1u, Queue().GetCount());
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id List.Item3"}, m_Screen.m_Calls);
  EXPECT_EQ(std::vector<std::string>{"id List.Item3"}, other.m_Calls);

  // The first runs before the second.
  std::vector<std::string> order;
  struct Recorder {
    std::vector<std::string>* pOrder;
    void Note(unsigned int n) { pOrder->push_back(std::to_string(n)); }
  } recorder{&order};
  // The twin is a temporary, so its three records are back in the pool at the end of this
  // statement.
  FE::Bind(FE::Bind(&Recorder::Note, &recorder, 1u), FE::Bind(&Recorder::Note, &recorder, 2u))->execute();
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), order);
  // Dropping the twin gives back all three records (checked at tear-down).
}

TEST_F(CallbackTest, TheQueueRunsInOrderAndKeepsAFreeSlot) {
  std::vector<ZymPtr<FrontEndCallback>> numbers;
  for (unsigned int n = 0; n < 16; ++n) numbers.push_back(FE::Bind(&Screen::OnNumber, &m_Screen, n));
  // Wrap the ring around a few times first.
  for (int round = 0; round < 3; ++round) {
    for (unsigned int n = 0; n < 4; ++n) numbers[n]->queueUp("Warm", n);
    Drain();
  }
  // The warm-up rounds left twelve entries that would spoil the comparison at the end.
  m_Screen.m_Calls.clear();
  for (unsigned int n = 0; n < 14; ++n) ASSERT_TRUE(Queue().PushBack(numbers[n])) << n;
  EXPECT_EQ(14u, Queue().GetCount());
  {
    StdoutCapture log;
    EXPECT_FALSE(Queue().PushBack(numbers[14]));
    // The second refusal goes through queueUp, which stamps the identifier that the log line then
    // names. Callback 14 was pushed directly and never stamped.
    numbers[15]->queueUp("Late", 15);
    const std::string text = log.Take();
    EXPECT_NE(std::string::npos, text.find("The callback queue is full: the callback of Late is refused")) << text;
  }
  // A count of 1 shows that a refused callback leaves no reference behind in the ring.
  EXPECT_EQ(1, numbers[14]->GetRefCount());
  EXPECT_EQ(1, numbers[15]->GetRefCount());
  Drain();
  std::vector<std::string> expected;
  for (unsigned int n = 0; n < 14; ++n) expected.push_back("number " + std::to_string(n));
  EXPECT_EQ(expected, m_Screen.m_Calls);
}

TEST_F(CallbackTest, CallbacksQueuedWhileDrainingRunInTheSamePass) {
  m_Screen.m_pNext = FE::Bind(&Screen::OnId, &m_Screen);
  ZymPtr<FrontEndCallback> pChain = FE::Bind(&Screen::OnChain, &m_Screen);
  pChain->queueUp("First", 1);
  FE::Bind(&Screen::OnNumber, &m_Screen, 2u)->queueUp("Second", 2);
  Drain();
  // "Chained" is added behind "Second", which was already waiting, so it runs last but still
  // within the one Drain.
  EXPECT_EQ((std::vector<std::string>{"chain", "number 2", "id Chained"}), m_Screen.m_Calls);
}

TEST_F(CallbackTest, ClearingReleasesTheWaitingUnrun) {
  const uint32_t freeBefore = m_pPool->GetFreeCount();
  ZymPtr<FrontEndCallback> pKept = FE::Bind(&Screen::OnPress, &m_Screen);
  pKept->queueUp("Kept", 0);
  // These five are held by the queue alone. With pKept that makes six records out, and clearing
  // must return exactly five.
  for (unsigned int n = 0; n < 5; ++n) FE::Bind(&Screen::OnNumber, &m_Screen, n)->queueUp("Dropped", n);
  EXPECT_EQ(freeBefore - 6, m_pPool->GetFreeCount());
  Queue().Clear();
  EXPECT_TRUE(Queue().IsEmpty());
  EXPECT_EQ(freeBefore - 1, m_pPool->GetFreeCount());
  EXPECT_EQ(1, pKept->GetRefCount());
  Drain();
  EXPECT_TRUE(m_Screen.m_Calls.empty());
  // Clearing an empty queue and popping from it do nothing harmful.
  Queue().Clear();
  EXPECT_EQ(nullptr, Queue().PopFront().Get());
  // The queue must still work after being cleared. The single "press" also proves that the first
  // queueing of pKept never ran.
  pKept->queueUp("Kept", 0);
  Drain();
  EXPECT_EQ(std::vector<std::string>{"press"}, m_Screen.m_Calls);
}

TEST_F(CallbackTest, WithoutTheFrontEndManagerQueueingDropsTheCallback) {
  m_pManager = nullptr;
  ASSERT_EQ(nullptr, FrontendMan::c_pTheInstance);
  ZymPtr<FrontEndCallback> p = FE::Bind(&Screen::OnId, &m_Screen);
  StdoutCapture log;
  p->queueUp("Orphan", 1);
  EXPECT_NE(std::string::npos, log.Take().find("No front-end manager: the callback of Orphan is dropped"));
  EXPECT_EQ(1, p->GetRefCount());
  // The identifier is stamped even though the callback is then dropped, and the reference count
  // stays at the caller's one.
  EXPECT_STREQ("Orphan", p->GetIdentifier().c_str());
}

}  // namespace
