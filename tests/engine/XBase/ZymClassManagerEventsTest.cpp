// Class events: observers registered with the class manager and receivers of
// its signal learn of each class that finishes its initialisation.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/IZymClassObserver.h"
#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymClassManagerEvents.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

namespace {

// Every notification in arrival order: "<who>:<kind>:<class name>".
std::vector<std::string> g_events;
// FailHook reads this at each call, so one class can fail first and succeed on a second try.
bool g_failHook = true;

ZRESULT NoopHook(ZymClass*) { return ZYM_OK; }
ZRESULT FailHook(ZymClass*) { return g_failHook ? ZYM_E_FAIL : ZYM_OK; }

}  // namespace

ZYM_DECLARE_CLASS(EvObserver);
// Records both callbacks in g_events under m_name, which lets a test tell two observers apart and
// check the order in which they were called.
class EvObserver : public IZymClassObserver, public ZymObjectBase {
  ZYM_CLASS(EvObserver);

 public:
  void UpdateNewClass(const ZymClass* pClass) override { g_events.push_back(m_name + ":new:" + pClass->GetName()); }
  void UpdateRemoveClass(const ZymClass* pClass) override {
    g_events.push_back(m_name + ":remove:" + pClass->GetName());
  }
  std::string m_name = "obs";
};
ZYM_DEFINE_CLASS(EvObserver, EvObserver, XBase, kCategory_Object, 0x4FC22141, 0x949D, 0x4955, 0x91A5, 0xFEB5BA9F89F5);
ZYM_INTERFACE_MAP(EvObserver, ZYM_INTERFACE(IZymClassObserver));

// Plain classes to initialise, one set per test; EvDerived derives from
// EvBase.
#define EV_TEST_CLASS(Name, Base, Hook, ...)                                                  \
  ZYM_DECLARE_CLASS(Name);                                                                    \
  class Name : public IUnknown, public ZymObjectBase {                                        \
    ZYM_CLASS(Name);                                                                          \
  };                                                                                          \
  ZYM_DEFINE_CLASS_FULL(Name, ZymClass, Base, XBase, kCategory_Object, 0, Hook, __VA_ARGS__); \
  ZYM_INTERFACE_MAP(Name, ZYM_INTERFACE(IUnknown))

// A class that is already initialised raises no further event, so a class shared between tests
// would make their results depend on the order they run in.
EV_TEST_CLASS(EvTwiceA, EvTwiceA, &NoopHook, 0x1EDE07AE, 0x91D9, 0x47F6, 0xB0AF, 0x267946422C12);
EV_TEST_CLASS(EvTwiceB, EvTwiceB, &NoopHook, 0x521DFB26, 0x3EE1, 0x4475, 0xA2CE, 0x7C62DB80B770);
EV_TEST_CLASS(EvFailing, EvFailing, &FailHook, 0x3215BA90, 0x3C6D, 0x4FB4, 0x9739, 0xD92F25C9F95A);
// Has no hook, and must be announced all the same.
EV_TEST_CLASS(EvBase, EvBase, nullptr, 0x5D6A5413, 0x39DD, 0x4040, 0x8CC5, 0xCD964D6642E3);
EV_TEST_CLASS(EvDerived, EvBase, &NoopHook, 0xFB10373A, 0xB3E4, 0x43CB, 0xA515, 0x086D8F2ABC0F);
EV_TEST_CLASS(EvLater, EvLater, nullptr, 0x3FACBC51, 0x8CA6, 0x4718, 0xB0BE, 0x8D2762F3C5FC);
EV_TEST_CLASS(EvDispatch, EvDispatch, nullptr, 0x300E94E1, 0x4754, 0x4F44, 0xBF72, 0x04ED5BE9E59C);

namespace {

// A signal receiver that writes to the same list as the observers, so their relative order shows.
// The has_slots base breaks its connections on destruction.
struct EvReceiver : sigslot::has_slots<> {
  explicit EvReceiver(std::string name) : m_name(std::move(name)) {}
  void OnNewClass(const ZymClass* pClass) { g_events.push_back(m_name + ":signal:" + pClass->GetName()); }
  std::string m_name;
};

using Strings = std::vector<std::string>;

// Hands the test classes to the class manager once and empties the shared event list before each
// test. The manager and its signal outlive a test, so observers have to be removed again by the
// test that added them.
class ZymClassManagerEventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite set-up can run again in the same process, for instance when the tests are
    // repeated; the classes must not be registered a second time.
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    for (ZymClass* c : {&EvTwiceA::c_class, &EvTwiceB::c_class, &EvFailing::c_class, &EvBase::c_class,
                        &EvDerived::c_class, &EvLater::c_class, &EvDispatch::c_class})
      ZymClassManager::RegisterClass(c);
    // InitClasses leaves these classes uninitialised: the tests still get their events from the
    // InitClass calls that follow.
    ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  }
  void SetUp() override { g_events.clear(); }
};

}  // namespace

TEST_F(ZymClassManagerEventsTest, ObserverAddedTwiceIsNotifiedTwiceUntilRemoved) {
  ZymPtr<EvObserver> obs = ZymCreate<EvObserver>();
  ZymPtr<EvObserver> other = ZymCreate<EvObserver>();
  other->m_name = "other";
  ZymClassManager::AddObserver(obs);
  ZymClassManager::AddObserver(other);
  ZymClassManager::AddObserver(obs);
  // The manager holds one reference per entry: 1 for the local pointer and 2 for the two entries
  // make 3.
  EXPECT_EQ(obs->GetRefCount(), 3);

  ASSERT_EQ(ZymClassManager::InitClass(&EvTwiceA::c_class), ZYM_OK);
  // Notifications follow the order of the AddObserver calls, with "other" between the two entries
  // of "obs".
  EXPECT_EQ(g_events, (Strings{"obs:new:EvTwiceA", "other:new:EvTwiceA", "obs:new:EvTwiceA"}));

  // Removal drops both entries and their references, keeping the rest.
  ZymClassManager::RemoveObserver(obs);
  EXPECT_EQ(obs->GetRefCount(), 1);
  g_events.clear();
  ASSERT_EQ(ZymClassManager::InitClass(&EvTwiceB::c_class), ZYM_OK);
  EXPECT_EQ(g_events, (Strings{"other:new:EvTwiceB"}));
  // Without this the entry would stay in the manager and add events to later tests.
  ZymClassManager::RemoveObserver(other);
  EXPECT_EQ(other->GetRefCount(), 1);
}

TEST_F(ZymClassManagerEventsTest, FailingInitHookRaisesNoEvent) {
  ZymPtr<EvObserver> obs = ZymCreate<EvObserver>();
  EvReceiver r("r");
  ZymClassManager::AddObserver(obs);
  ZymClassManagerEvents::GetInstance().connect(&r, &EvReceiver::OnNewClass);

  g_failHook = true;
  // The hook's error is passed on to the caller, and the class stays open to another attempt.
  EXPECT_EQ(ZymClassManager::InitClass(&EvFailing::c_class), ZYM_E_FAIL);
  EXPECT_TRUE(g_events.empty());
  // Once the hook succeeds the event follows.
  g_failHook = false;
  EXPECT_EQ(ZymClassManager::InitClass(&EvFailing::c_class), ZYM_OK);
  // Observers are told before the receivers of the signal.
  EXPECT_EQ(g_events, (Strings{"obs:new:EvFailing", "r:signal:EvFailing"}));
  ZymClassManager::RemoveObserver(obs);
}

TEST_F(ZymClassManagerEventsTest, ReceiversSeeLaterClassesOnlyWhileTheyLive) {
  EvReceiver r("r");
  ZymClassManagerEvents::GetInstance().connect(&r, &EvReceiver::OnNewClass);
  // Repeated calls must give the same object, since a receiver connected to another one would miss
  // the events.
  EXPECT_EQ(&ZymClassManagerEvents::GetInstance(), &ZymClassManagerEvents::GetInstance());

  // A derived class's base is initialised, and announced, first.
  ASSERT_EQ(ZymClassManager::InitClass(&EvDerived::c_class), ZYM_OK);
  EXPECT_EQ(g_events, (Strings{"r:signal:EvBase", "r:signal:EvDerived"}));

  // Already initialised: no second event.
  g_events.clear();
  ASSERT_EQ(ZymClassManager::InitClass(&EvDerived::c_class), ZYM_OK);
  EXPECT_TRUE(g_events.empty());

  auto gone = std::make_unique<EvReceiver>("gone");
  ZymClassManagerEvents::GetInstance().connect(gone.get(), &EvReceiver::OnNewClass);
  // Destroying the receiver must take it off the signal; otherwise the next event would call into
  // freed memory.
  gone.reset();
  ASSERT_EQ(ZymClassManager::InitClass(&EvLater::c_class), ZYM_OK);
  EXPECT_EQ(g_events, (Strings{"r:signal:EvLater"}));
}

TEST_F(ZymClassManagerEventsTest, NotifyDispatchesByEventAndAlwaysEmits) {
  ZymPtr<EvObserver> obs = ZymCreate<EvObserver>();
  EvReceiver r("r");
  ZymClassManager::AddObserver(obs);
  ZymClassManagerEvents::GetInstance().connect(&r, &EvReceiver::OnNewClass);
  // Event 0 calls UpdateNewClass, 1 calls UpdateRemoveClass and 2 calls neither, while the signal
  // goes out each time: 2 + 2 + 1 = 5 entries.
  ZymClassManager::NotifyObservers(0, &EvDispatch::c_class);
  ZymClassManager::NotifyObservers(1, &EvDispatch::c_class);
  ZymClassManager::NotifyObservers(2, &EvDispatch::c_class);
  EXPECT_EQ(g_events, (Strings{"obs:new:EvDispatch", "r:signal:EvDispatch", "obs:remove:EvDispatch",
                               "r:signal:EvDispatch", "r:signal:EvDispatch"}));
  ZymClassManager::RemoveObserver(obs);
}

TEST_F(ZymClassManagerEventsTest, CleanupDisconnectsEveryReceiver) {
  EvReceiver a("a"), b("b");
  ZymClassManagerEvents::GetInstance().connect(&a, &EvReceiver::OnNewClass);
  ZymClassManagerEvents::GetInstance().connect(&b, &EvReceiver::OnNewClass);
  ZymClassManagerEvents::Cleanup();
  // Both ends of the connection must be cleared. A sender left in the receiver would be used again
  // by its destructor.
  EXPECT_TRUE(a.senders().empty());
  EXPECT_TRUE(b.senders().empty());
  ZymClassManager::NotifyObservers(0, &EvDispatch::c_class);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(ZymClassManagerEventsTest, ClassManagerModuleReleasesObservers) {
  // The base unit's second "ZymClass" module has no init function; its
  // clean-up releases every observer.
  XAutoInit* pModule = nullptr;
  int found = 0;
  for (XAutoInit* m = g_XBaseUnit.m_pModules; m; m = m->m_pNext) {
    if (std::strcmp(m->m_pName, "ZymClass") == 0 && !m->m_pInit) {
      pModule = m;
      // The loop runs on after a match, so a second module that fits would show up in the count.
      ++found;
    }
  }
  // Also guards the lines below, which use pModule without a null check.
  ASSERT_EQ(found, 1);
  EXPECT_EQ(pModule->m_nPriority, 0);
  EXPECT_EQ(pModule->m_pUnit, &g_XBaseUnit);
  ASSERT_NE(pModule->m_pCleanup, nullptr);

  ZymPtr<EvObserver> obs = ZymCreate<EvObserver>();
  ZymClassManager::AddObserver(obs);
  ZymClassManager::AddObserver(obs);
  EXPECT_EQ(obs->GetRefCount(), 3);
  // Calls this one clean-up function directly, leaving the other modules of the base unit as they
  // are.
  EXPECT_EQ(pModule->m_pCleanup(), ZYM_OK);
  // Both entries gave up their reference, so the count drops from 3 to 1 and no RemoveObserver is
  // needed.
  EXPECT_EQ(obs->GetRefCount(), 1);
  ZymClassManager::NotifyObservers(0, &EvDispatch::c_class);
  EXPECT_TRUE(g_events.empty());
}
