// Classes, objects and interfaces: creation through class objects and by
// GUID, interface maps, 16-bit reference counts, lazy class initialisation,
// the object manager and its singletons.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymSingletonClass.h"

namespace {

// The implementers below return 1 from A, 2 from B and 3 from C, so a pointer adjusted to the
// wrong base shows up as a wrong number when it is called.
class ITestA : public IUnknown {
 public:
  virtual int A() = 0;
};
class ITestB : public IUnknown {
 public:
  virtual int B() = 0;
};
class ITestC : public IUnknown {
 public:
  virtual int C() = 0;
};

}  // namespace

ZYM_DEFINE_GUID(IID_ITestA, 0x11111111, 0x2222, 0x3333, 0x4444, 0x555555555501);
ZYM_DEFINE_GUID(IID_ITestB, 0x11111111, 0x2222, 0x3333, 0x4444, 0x555555555502);
ZYM_DEFINE_GUID(IID_ITestC, 0x11111111, 0x2222, 0x3333, 0x4444, 0x555555555503);
// No class here implements this id and no map entry names it, so a query for it on TestDerived has
// to walk the whole map and end in ZYM_E_NOINTERFACE.
ZYM_DEFINE_GUID(IID_ITestBlind, 0x11111111, 0x2222, 0x3333, 0x4444, 0x555555555504);

namespace {

// Class names in the order their init hooks ran. Creating objects in other tests can add to it, so
// a test that checks it clears it first.
std::vector<std::string> g_initOrder;
// Read by FailingInit on each call, so a test can switch the hook between failing and succeeding
// without defining the class again.
int g_failObjectHook = 0;

ZRESULT RecordInit(ZymClass* pClass) {
  g_initOrder.push_back(pClass->GetName());
  return ZYM_OK;
}
// The name is recorded before the status is chosen, so failed attempts count in g_initOrder as
// well.
ZRESULT FailingInit(ZymClass* pClass) {
  g_initOrder.push_back(pClass->GetName());
  return g_failObjectHook ? ZYM_E_FAIL : ZYM_OK;
}

}  // namespace

// A root class with two interfaces; its map lists B first, so B is also
// what IID_IUnknown answers.
ZYM_DECLARE_CLASS(TestObject);
// ITestA comes first in the base list while the map starts with ITestB. The two orders differ on
// purpose of the lookup test: the pointer answered for IID_IUnknown must follow the map and not
// the object layout.
class TestObject : public ITestA, public ITestB, public ZymObjectBase {
  ZYM_CLASS(TestObject);

 public:
  ~TestObject() override { ++s_destroyed; }
  int A() override { return 1; }
  int B() override { return 2; }
  // Grows with each destroyed object, derived ones included, so tests compare it with a value
  // saved beforehand.
  static int s_destroyed;
};
int TestObject::s_destroyed = 0;
// A root class names itself as its base, which is what GetBase then returns. The 3 is the version
// that ClassObjectsCarryTheirRegistration reads back.
ZYM_DEFINE_CLASS_FULL(TestObject, ZymClass, TestObject, XBase, kCategory_Object, 3, &RecordInit, 0xA0000001, 0x0001,
                      0x0001, 0x0001, 0x000000000001);
ZYM_INTERFACE_MAP(TestObject, ZYM_INTERFACE(ITestB), ZYM_INTERFACE(ITestA));

// A derived class whose map chains to its base's map and adds function
// entries: a blind one that always fails and a matching one for ITestC.
ZYM_DECLARE_CLASS(TestDerived);
class TestDerived : public TestObject, public ITestC {
  ZYM_CLASS(TestDerived);

 public:
  int C() override { return 3; }
  // Takes no notice of the requested id and leaves the output pointer alone. The counter shows
  // whether a lookup got as far as this entry.
  static ZRESULT Blind(void*, const _GUID&, void**, uintptr_t) {
    ++s_blindCalls;
    return ZYM_E_FAIL;
  }
  // The data value of the map entry picks the outcome: 0 hands out ITestC, 1 gives a negative
  // status and 2 a positive one. The cast is valid only for a TestDerived, so entries in another
  // class's map must use 1 or 2, which return before it.
  static ZRESULT Matching(void* pObject, const _GUID&, void** ppv, uintptr_t data) {
    if (data == 1) return ZYM_E_INVALIDARG;
    if (data == 2) return 1;
    ITestC* p = static_cast<TestDerived*>(pObject);
    // The caller receives a counted reference and has to release it, just as with an offset entry.
    p->AddRef();
    *ppv = p;
    return ZYM_OK;
  }
  static int s_blindCalls;
};
int TestDerived::s_blindCalls = 0;
ZYM_DEFINE_CLASS_FULL(TestDerived, ZymClass, TestObject, XBase, kCategory_Object, 0, &RecordInit, 0xA0000002, 0x0001,
                      0x0001, 0x0001, 0x000000000002);
// The order matters. A query for ITestA is answered before Blind is reached, while ITestC and
// ITestB pass through Blind first because its null id matches whatever is asked. The chain stands
// last and is the one way to ITestB. The first entry must be an offset entry, so neither function
// entry could lead the map.
ZYM_INTERFACE_MAP(TestDerived, ZYM_INTERFACE_VIA(ITestA, TestObject),
                  ZYM_INTERFACE_FUNC(nullptr, &TestDerived::Blind, 0),
                  ZYM_INTERFACE_FUNC(&IID_ITestC, &TestDerived::Matching, 0), ZYM_INTERFACE_CHAIN(TestObject));

// Function entries that fail in the two ways: a matching entry with a
// negative status ends the lookup, one with a positive status moves on.
ZYM_DECLARE_CLASS(TestFunctionMap);
class TestFunctionMap : public ITestA, public ITestC, public ZymObjectBase {
  ZYM_CLASS(TestFunctionMap);

 public:
  int A() override { return 1; }
  int C() override { return 3; }
};
ZYM_DEFINE_CLASS(TestFunctionMap, TestFunctionMap, XBase, kCategory_Object, 0xA0000003, 0x0001, 0x0001, 0x0001,
                 0x000000000003);
// ITestB is not implemented by this class, so its entry can only produce the error. ITestC is
// listed twice: the function entry returns 1, and the lookup then has to find the offset entry
// after it.
ZYM_INTERFACE_MAP(TestFunctionMap, ZYM_INTERFACE(ITestA), ZYM_INTERFACE_FUNC(&IID_ITestB, &TestDerived::Matching, 1),
                  ZYM_INTERFACE_FUNC(&IID_ITestC, &TestDerived::Matching, 2), ZYM_INTERFACE(ITestC));

// A base and a derived class used only to watch lazy initialisation.
ZYM_DECLARE_CLASS(TestLazyBase);
class TestLazyBase : public ITestA, public ZymObjectBase {
  ZYM_CLASS(TestLazyBase);

 public:
  int A() override { return 1; }
};
// Base and derived class share RecordInit, so g_initOrder shows which was initialised first.
// Neither may be created outside the lazy initialisation test, which expects both to be
// uninitialised when it starts.
ZYM_DEFINE_CLASS_FULL(TestLazyBase, ZymClass, TestLazyBase, XBase, kCategory_Object, 0, &RecordInit, 0xA0000009, 0x0001,
                      0x0001, 0x0001, 0x000000000009);
ZYM_INTERFACE_MAP(TestLazyBase, ZYM_INTERFACE(ITestA));

ZYM_DECLARE_CLASS(TestLazyDerived);
class TestLazyDerived : public TestLazyBase {
  ZYM_CLASS(TestLazyDerived);
};
ZYM_DEFINE_CLASS_FULL(TestLazyDerived, ZymClass, TestLazyBase, XBase, kCategory_Object, 0, &RecordInit, 0xA000000A,
                      0x0001, 0x0001, 0x0001, 0x00000000000A);
// Names ITestA directly instead of chaining to the base's map, so the lookup needs nothing from
// TestLazyBase's entries.
ZYM_INTERFACE_MAP(TestLazyDerived, ZYM_INTERFACE(ITestA));

// A class whose init hook can be made to fail.
ZYM_DECLARE_CLASS(TestHooked);
class TestHooked : public ITestA, public ZymObjectBase {
  ZYM_CLASS(TestHooked);

 public:
  int A() override { return 1; }
};
ZYM_DEFINE_CLASS_FULL(TestHooked, ZymClass, TestHooked, XBase, kCategory_Entity, 0, &FailingInit, 0xA0000004, 0x0001,
                      0x0001, 0x0001, 0x000000000004);
ZYM_INTERFACE_MAP(TestHooked, ZYM_INTERFACE(ITestA));

// A class never handed to the class manager.
ZYM_DECLARE_CLASS(TestUnregistered);
// Left out of the list in SetUpTestSuite, so creating it by GUID must fail although its class
// object exists. Adding it there would break CreationByGuid.
class TestUnregistered : public ITestA, public ZymObjectBase {
  ZYM_CLASS(TestUnregistered);

 public:
  int A() override { return 1; }
};
ZYM_DEFINE_CLASS(TestUnregistered, TestUnregistered, XBase, kCategory_Object, 0xA0000005, 0x0001, 0x0001, 0x0001,
                 0x000000000005);
ZYM_INTERFACE_MAP(TestUnregistered, ZYM_INTERFACE(ITestA));

// An abstract class: no factory.
ZYM_DECLARE_CLASS(TestAbstract);
class TestAbstract : public ITestA, public ZymObjectBase {
  ZYM_CLASS(TestAbstract);

 public:
  int A() override { return 1; }
};
ZYM_DEFINE_ABSTRACT_CLASS(TestAbstract, TestAbstract, XBase, kCategory_Object, 0xA0000006, 0x0001, 0x0001, 0x0001,
                          0x000000000006);
ZYM_INTERFACE_MAP(TestAbstract, ZYM_INTERFACE(ITestA));

// Singletons that hold each other: the chain's head holds the next one.
ZYM_DECLARE_CLASS(TestSingletonA);
ZYM_DECLARE_CLASS(TestSingletonB);
class TestSingletonB : public ITestB, public ZymObjectBase {
  ZYM_CLASS_EX(TestSingletonB, ZymSingletonClass);

 public:
  ~TestSingletonB() override { ++s_destroyed; }
  int B() override { return 2; }
  static int s_destroyed;
};
int TestSingletonB::s_destroyed = 0;
ZYM_DEFINE_SINGLETON_CLASS(TestSingletonB, TestSingletonB, XBase, kCategory_Singleton, 0xA0000007, 0x0001, 0x0001,
                           0x0001, 0x000000000007);
ZYM_INTERFACE_MAP(TestSingletonB, ZYM_INTERFACE(ITestB));

class TestSingletonA : public ITestA, public ZymObjectBase {
  ZYM_CLASS_EX(TestSingletonA, ZymSingletonClass);

 public:
  ~TestSingletonA() override { ++s_destroyed; }
  int A() override { return 1; }
  // ZymGetSingleton returns a pointer without adding a reference; the assignment to m_pB adds one.
  // B's count thus goes from 1 to 2 and a flush has to keep it.
  void HoldB() { m_pB = ZymGetSingleton<TestSingletonB>(); }
  static int s_destroyed;

 private:
  // Given back when A is destroyed, which leaves B with the one reference of its registration, so
  // a later flush pass can release it.
  ZymPtr<TestSingletonB> m_pB;
};
int TestSingletonA::s_destroyed = 0;
// B's GUID sorts first, so a flush pass probes B while A still holds it.
ZYM_DEFINE_SINGLETON_CLASS(TestSingletonA, TestSingletonA, XBase, kCategory_Singleton, 0xA0000008, 0x0001, 0x0001,
                           0x0001, 0x000000000008);
ZYM_INTERFACE_MAP(TestSingletonA, ZYM_INTERFACE(ITestA));

namespace {

// Registers the test classes once for the whole program.
class ZymObjectTest : public ::testing::Test {
 protected:
  // The static flag matters when the suite is set up more than once in a process, as with a
  // repeated googletest run. The casts give the list one element type, since the singleton classes
  // use ZymSingletonClass for their class objects.
  static void SetUpTestSuite() {
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    for (ZymClass* c :
         {(ZymClass*)&TestObject::c_class, (ZymClass*)&TestDerived::c_class, (ZymClass*)&TestFunctionMap::c_class,
          (ZymClass*)&TestHooked::c_class, (ZymClass*)&TestAbstract::c_class, (ZymClass*)&TestSingletonA::c_class,
          (ZymClass*)&TestSingletonB::c_class, (ZymClass*)&TestLazyBase::c_class, (ZymClass*)&TestLazyDerived::c_class})
      ZymClassManager::RegisterClass(c);
    ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  }
};

// Handing a class over again, before or after the registration pass, leaves
// each list as it was: listed once, and every list still ends.
TEST_F(ZymObjectTest, RegisteringAClassTwiceChangesNothing) {
  // Counts how often a class appears on one list. The step limit turns a list that loops back on
  // itself into a test failure instead of an endless walk.
  auto count = [](ZymClass* pHead, ZymClass* pClass) {
    int n = 0, steps = 0;
    for (ZymClass* c = pHead; c && steps < 100000; c = c->GetNext(), ++steps)
      if (c == pClass) ++n;
    EXPECT_LT(steps, 100000) << "the list does not end";
    return n;
  };
  // Adds up the three lists, so the result is 1 whichever list the class is on at this point. A
  // total of 2 would mean it was linked again, and 0 that it was lost.
  auto listed = [&](ZymClass* pClass) {
    return count(ZymClassManager::GetFirstClass(), pClass) + count(ZymClassManager::GetFirstUninitClass(), pClass) +
           count(ZymClassManager::GetFirstInitClass(), pClass);
  };
  ZymClass* pClass = &TestObject::c_class;
  ASSERT_EQ(1, listed(pClass));
  ZymClassManager::RegisterClass(pClass);
  EXPECT_EQ(1, listed(pClass));
  EXPECT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  EXPECT_EQ(1, listed(pClass));
  EXPECT_EQ(ZymClassManager::FindClass("TestObject", false), pClass);
}

TEST_F(ZymObjectTest, ClassObjectsCarryTheirRegistration) {
  EXPECT_STREQ(TestObject::c_class.GetName(), "TestObject");
  EXPECT_EQ(TestObject::c_class.GetSize(), sizeof(TestObject));
  EXPECT_EQ(TestObject::c_class.GetVersion(), 3u);
  EXPECT_EQ(*TestObject::c_class.GetGuid(), CLSID_TestObject);
  EXPECT_EQ(TestObject_GetRegistrationClass(), &TestObject::c_class);
  // A root class is its own base, so code that walks up the bases must stop when GetBase returns
  // the class itself, not when it returns null.
  EXPECT_EQ(TestObject::c_class.GetBase(), &TestObject::c_class);
  EXPECT_EQ(TestDerived::c_class.GetBase(), &TestObject::c_class);
  EXPECT_EQ(TestHooked::c_class.GetCategory(), kCategory_Entity);
  EXPECT_EQ(ZymClass::c_class.GetCategory(), kCategory_ClassObject);
  EXPECT_EQ(ZymClass::c_class.GetBase(), &ZymClass::c_class);
  EXPECT_TRUE(TestDerived::c_class.IsA(&TestObject::c_class));
  EXPECT_FALSE(TestObject::c_class.IsA(&TestDerived::c_class));
  EXPECT_TRUE(TestObject::c_class.IsRegistered());
  // Type ids are distinct and never 0.
  EXPECT_NE(TestObject::c_class.GetTypeId(), 0);
  EXPECT_NE(TestObject::c_class.GetTypeId(), TestDerived::c_class.GetTypeId());
  // Class objects are not counted.
  EXPECT_EQ(TestObject::c_class.AddRef(), 1u);
  // Both calls report 1 and change nothing, unlike an instance, where the first AddRef reports 0.
  EXPECT_EQ(TestObject::c_class.Release(), 1u);
  EXPECT_EQ(TestObject::c_class.GetClass(), &ZymClass::c_class);
}

TEST_F(ZymObjectTest, CountsAreSixteenBitAndLastReleaseDestroys) {
  // Saved first so that the checks below compare differences and do not depend on objects left by
  // other tests.
  uint16_t live = TestObject::c_class.GetLiveCount();
  int destroyed = TestObject::s_destroyed;
  IUnknown* p = TestObject::c_class._CreateInstance();
  ASSERT_NE(p, nullptr);
  // Creation returns an interface pointer. It has to be converted back to the object before
  // GetRefCount can be read or the address compared with the instance list.
  TestObject* pObject = ZymFromPrimaryInterface<TestObject>(p);
  EXPECT_EQ(pObject->GetRefCount(), 0);
  // The object is counted and listed from creation on, while its reference count is still 0.
  EXPECT_EQ(TestObject::c_class.GetLiveCount(), live + 1);
  EXPECT_EQ(TestObject::c_class.GetFirstInstance(), pObject);
  // AddRef returns the count before the change and Release the count after it. Here AddRef takes 0
  // to 1 and returns 0, then 1 to 2 and returns 1; Release takes 2 to 1 and returns 1, then 1 to
  // 0, returns 0 and destroys the object.
  EXPECT_EQ(p->AddRef(), 0u);
  EXPECT_EQ(pObject->GetRefCount(), 1);
  EXPECT_EQ(p->AddRef(), 1u);
  EXPECT_EQ(p->Release(), 1u);
  EXPECT_EQ(TestObject::s_destroyed, destroyed);
  EXPECT_EQ(p->Release(), 0u);
  EXPECT_EQ(TestObject::s_destroyed, destroyed + 1);
  EXPECT_EQ(TestObject::c_class.GetLiveCount(), live);
  // The object is gone by now, so pObject serves as an address to compare and must not be
  // dereferenced.
  for (Zym_IdObjectRootBase* r = TestObject::c_class.GetFirstInstance(); r; r = ZymClass::GetNextInstance(r))
    EXPECT_NE(r, static_cast<Zym_IdObjectRootBase*>(pObject));
}

TEST_F(ZymObjectTest, LiveInstancesAreListedNewestFirst) {
  ZymPtr<TestObject> a = ZymCreate<TestObject>();
  ZymPtr<TestObject> b = ZymCreate<TestObject>();
  ZymPtr<TestObject> c = ZymCreate<TestObject>();
  std::vector<Zym_IdObjectRootBase*> seen;
  for (Zym_IdObjectRootBase* r = TestObject::c_class.GetFirstInstance(); r; r = ZymClass::GetNextInstance(r))
    seen.push_back(r);
  // At least three, since instances from elsewhere may follow these on the list. The order is c,
  // b, a, with the last one created at the head.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], c.Get());
  EXPECT_EQ(seen[1], b.Get());
  EXPECT_EQ(seen[2], a.Get());
  // Removing the middle one keeps the others linked.
  b = nullptr;
  seen.clear();
  for (Zym_IdObjectRootBase* r = TestObject::c_class.GetFirstInstance(); r; r = ZymClass::GetNextInstance(r))
    seen.push_back(r);
  EXPECT_EQ(seen[0], c.Get());
  EXPECT_EQ(seen[1], a.Get());
}

TEST_F(ZymObjectTest, UnknownIsTheFirstMapEntry) {
  ZymPtr<TestObject> p = ZymCreate<TestObject>();
  void* pv = nullptr;
  // IUnknown has no entry of its own in the map. The pointer comparison shows that the answer is
  // the ITestB part of the object and not the ITestA part that comes first in the base list.
  ASSERT_EQ(p->QueryInterface(IID_IUnknown, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<ITestB*>(p.Get()));
  static_cast<IUnknown*>(pv)->Release();
  ASSERT_EQ(p->QueryInterface(IID_ITestA, &pv), ZYM_OK);
  EXPECT_EQ(static_cast<ITestA*>(pv)->A(), 1);
  // One reference belongs to p and one to the interface pointer just returned.
  EXPECT_EQ(p->GetRefCount(), 2);
  static_cast<IUnknown*>(pv)->Release();
  // Filled with a non-null value so the check below proves that a failed lookup clears the output.
  pv = &pv;
  EXPECT_EQ(p->QueryInterface(IID_ITestC, &pv), ZYM_E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(p->QueryInterface(IID_ITestA, nullptr), ZYM_E_POINTER);
}

TEST_F(ZymObjectTest, FunctionAndChainEntries) {
  ZymPtr<TestDerived> p = ZymCreate<TestDerived>();
  int blind = TestDerived::s_blindCalls;
  void* pv = nullptr;
  // The blind entry fails and the lookup goes on to the matching entry.
  ASSERT_EQ(p->QueryInterface(IID_ITestC, &pv), ZYM_OK);
  EXPECT_EQ(static_cast<ITestC*>(pv)->C(), 3);
  static_cast<IUnknown*>(pv)->Release();
  // Exactly one more call: the ITestC query passed the blind entry once and was then answered by
  // the next entry.
  EXPECT_EQ(TestDerived::s_blindCalls, blind + 1);
  // ITestB is reached only through the chain to the base class's map.
  ASSERT_EQ(p->QueryInterface(IID_ITestB, &pv), ZYM_OK);
  EXPECT_EQ(static_cast<ITestB*>(pv)->B(), 2);
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(p->QueryInterface(IID_ITestBlind, &pv), ZYM_E_NOINTERFACE);
  // The two successful queries were released and the failed one must not have added a reference,
  // so just p's own remains.
  EXPECT_EQ(p->GetRefCount(), 1);

  ZymPtr<TestFunctionMap> q = ZymCreate<TestFunctionMap>();
  // A matching entry's negative status ends the lookup.
  EXPECT_EQ(q->QueryInterface(IID_ITestB, &pv), ZYM_E_INVALIDARG);
  // A positive status moves on to the offset entry behind it.
  ASSERT_EQ(q->QueryInterface(IID_ITestC, &pv), ZYM_OK);
  EXPECT_EQ(static_cast<ITestC*>(pv)->C(), 3);
  static_cast<IUnknown*>(pv)->Release();
}

TEST_F(ZymObjectTest, ZymPtrAssignment) {
  ZymPtr<TestObject> a = ZymCreate<TestObject>();
  EXPECT_EQ(a->GetRefCount(), 1);
  // Assigning the held pointer to itself must not drop the count to 0 on the way. Releasing the
  // old pointer before adding the new reference would destroy the object here.
  a = a.Get();
  EXPECT_EQ(a->GetRefCount(), 1);
  ZymPtr<TestObject> b = a;
  EXPECT_EQ(a->GetRefCount(), 2);
  int destroyed = TestObject::s_destroyed;
  // The first object falls from 2 to 1 and stays alive through a. The next assignment to a takes
  // it to 0 and destroys it, while the second object rises to 2.
  b = ZymCreate<TestObject>();
  EXPECT_EQ(a->GetRefCount(), 1);
  a = b;
  EXPECT_EQ(TestObject::s_destroyed, destroyed + 1);
  EXPECT_EQ(b->GetRefCount(), 2);

  ZymIfPtr<ITestA, &IID_ITestA> pa;
  // Attach asks the object for the interface and adds a reference; it does not take over the
  // caller's. The count of 3 is made up of a, b and pa.
  pa.Attach(b->GetUnknown());
  ASSERT_NE(pa.Get(), nullptr);
  EXPECT_EQ(pa->A(), 1);
  EXPECT_EQ(b->GetRefCount(), 3);
  // The object has no ITestC, so the pointer stays empty and holds no reference. The final count
  // of 2 confirms it.
  ZymIfPtr<ITestC, &IID_ITestC> pc(b->GetUnknown());
  EXPECT_EQ(pc.Get(), nullptr);
  pa.Attach(nullptr);
  EXPECT_EQ(pa.Get(), nullptr);
  EXPECT_EQ(b->GetRefCount(), 2);
}

TEST_F(ZymObjectTest, LazyInitialisationRunsBaseFirstAndOnce) {
  g_initOrder.clear();
  // With true, only initialised classes are found; with false, registration is enough. The same
  // name therefore gives null here and the class on the next line.
  EXPECT_EQ(ZymClassManager::FindClass("TestLazyDerived", true), nullptr);
  EXPECT_EQ(ZymClassManager::FindClass("TestLazyDerived", false), &TestLazyDerived::c_class);
  EXPECT_EQ(ZymClassManager::FindClass("TestNoSuchClass", false), nullptr);
  // Names are compared with regard to case.
  EXPECT_EQ(ZymClassManager::FindClass("testlazyderived", false), nullptr);
  {
    // The first creation initialises the base and then the derived class. The second finds both
    // done, so two names are recorded and not four.
    ZymPtr<IUnknown> p = TestLazyDerived::c_class._CreateInstance();
    ZymPtr<IUnknown> q = TestLazyDerived::c_class._CreateInstance();
  }
  ASSERT_EQ(g_initOrder.size(), 2u);
  EXPECT_EQ(g_initOrder[0], "TestLazyBase");
  EXPECT_EQ(g_initOrder[1], "TestLazyDerived");
  EXPECT_TRUE(TestLazyDerived::c_class.IsInitialized());
  EXPECT_EQ(ZymClassManager::FindClass("TestLazyDerived", true), &TestLazyDerived::c_class);
}

TEST_F(ZymObjectTest, FailingInitHookIsRetried) {
  g_initOrder.clear();
  g_failObjectHook = 1;
  // The failure is passed to the caller and the class stays uninitialised, which is what lets a
  // later call try again.
  EXPECT_EQ(ZymClassManager::InitClass(&TestHooked::c_class), ZYM_E_FAIL);
  EXPECT_FALSE(TestHooked::c_class.IsInitialized());
  // Creation still goes ahead; the hook runs again.
  {
    ZymPtr<IUnknown> p = TestHooked::c_class._CreateInstance();
    EXPECT_NE(p.Get(), nullptr);
  }
  // One entry from the explicit InitClass call and one from the creation, which ran the failing
  // hook again.
  EXPECT_EQ(g_initOrder.size(), 2u);
  g_failObjectHook = 0;
  EXPECT_EQ(ZymClassManager::InitClass(&TestHooked::c_class), ZYM_OK);
  EXPECT_TRUE(TestHooked::c_class.IsInitialized());
  // The class sits on the initialised list exactly once.
  int n = 0;
  for (ZymClass* c = ZymClassManager::GetFirstInitClass(); c; c = c->GetNext()) n += (c == &TestHooked::c_class);
  EXPECT_EQ(n, 1);
  // An initialised class returns ZYM_OK without running the hook, so the record stays at 3: two
  // failures and one success.
  EXPECT_EQ(ZymClassManager::InitClass(&TestHooked::c_class), ZYM_OK);
  EXPECT_EQ(g_initOrder.size(), 3u);
}

TEST_F(ZymObjectTest, CreationByGuid) {
  IUnknown* p = ZymInternalCreateInstance(CLSID_TestObject);
  ASSERT_NE(p, nullptr);
  // A new object has count 0, so it needs an AddRef before the Release that destroys it.
  p->AddRef();
  p->Release();
  EXPECT_EQ(ZymInternalCreateInstance(CLSID_TestUnregistered), nullptr);

  // When the requested interface is missing, the live count must be unchanged afterwards, so no
  // object may be left behind by the failed call.
  uint16_t live = TestObject::c_class.GetLiveCount();
  void* pv = &pv;
  EXPECT_EQ(ZymGetVezed()->CreateInstance(CLSID_TestObject, IID_ITestC, &pv), ZYM_E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(TestObject::c_class.GetLiveCount(), live);
  ASSERT_EQ(ZymGetVezed()->CreateInstance(CLSID_TestObject, IID_ITestA, &pv), ZYM_OK);
  EXPECT_EQ(static_cast<ITestA*>(pv)->A(), 1);
  // CreateInstance hands out the sole reference, so one Release destroys the object.
  EXPECT_EQ(static_cast<ITestA*>(pv)->Release(), 0u);
  EXPECT_EQ(ZymGetVezed()->CreateInstance(CLSID_TestUnregistered, IID_ITestA, &pv), ZYM_E_FAIL);

  EXPECT_EQ(ZymGetVezed()->ResolveType(CLSID_TestDerived), &TestDerived::c_class);
  EXPECT_EQ(ZymGetVezed()->FindType(CLSID_TestDerived), static_cast<TypeInfo*>(&TestDerived::c_class));
  EXPECT_EQ(ZymGetVezed()->ResolveType("TestHooked"), &TestHooked::c_class);
  // The maps walk in byte-wise GUID order.
  IVezed* v = ZymGetVezed();
  // Compares neighbours, hence the start at 1. The strict comparison also rules out two classes
  // with the same GUID.
  for (uint32_t i = 1; i < v->GetClassCount(); ++i)
    EXPECT_LT(*v->GetClassAtIndex(i - 1)->GetGuid(), *v->GetClassAtIndex(i)->GetGuid());
}

TEST_F(ZymObjectTest, AbstractClassesHaveNoFactory) {
  EXPECT_EQ(TestAbstract::c_class.GetFactory(), nullptr);
  // The death check runs the statement in a child process, so the test program itself carries on.
  EXPECT_DEATH(TestAbstract::c_class._CreateInstance(), "");
}

TEST_F(ZymObjectTest, SingletonsAndFlushing) {
  IVezed* v = ZymGetVezed();
  TestSingletonB* b1 = ZymGetSingleton<TestSingletonB>();
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(ZymGetSingleton<TestSingletonB>(), b1);
  // The one reference belongs to the registration. Asking twice added none, so callers that keep
  // the pointer must add their own.
  EXPECT_EQ(b1->GetRefCount(), 1);
  EXPECT_EQ(TestSingletonB::c_class.GetLiveCount(), 1);
  // Creating through the class object also gives the existing instance, not a second one.
  EXPECT_EQ(TestSingletonB::c_class._CreateInstance(), b1->GetUnknown());

  // Held elsewhere: the flush leaves it registered.
  b1->AddRef();
  // The count is 2 here. The flush returns 1, which is neither ZYM_OK nor an error, and the same
  // instance is still handed out afterwards.
  EXPECT_EQ(v->FlushSingleton(CLSID_TestSingletonB), 1);
  EXPECT_EQ(ZymGetSingleton<TestSingletonB>(), b1);
  int destroyed = TestSingletonB::s_destroyed;
  b1->Release();
  EXPECT_EQ(v->FlushSingleton(CLSID_TestSingletonB), ZYM_OK);
  EXPECT_EQ(TestSingletonB::s_destroyed, destroyed + 1);
  // Nothing is registered any more, so flushing again is an error. The next request builds a new
  // instance.
  EXPECT_EQ(v->FlushSingleton(CLSID_TestSingletonB), ZYM_E_FAIL);
  TestSingletonB* b2 = ZymGetSingleton<TestSingletonB>();
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(TestSingletonB::c_class.GetLiveCount(), 1);

  // A holds B's only outside reference: the first pass keeps B (probed
  // first) and releases A, the second releases B, the third finds nothing.
  TestSingletonA* a = ZymGetSingleton<TestSingletonA>();
  a->HoldB();
  EXPECT_EQ(b2->GetRefCount(), 2);
  int destroyedA = TestSingletonA::s_destroyed;
  destroyed = TestSingletonB::s_destroyed;
  EXPECT_EQ(v->FlushAllSingletons(), ZYM_OK);
  EXPECT_EQ(TestSingletonA::s_destroyed, destroyedA + 1);
  EXPECT_EQ(TestSingletonB::s_destroyed, destroyed + 1);
  EXPECT_EQ(TestSingletonA::c_class.GetLiveCount(), 0);
  EXPECT_EQ(TestSingletonB::c_class.GetLiveCount(), 0);
  EXPECT_EQ(TestSingletonA::c_class.GetTheInstance(), nullptr);

  // A plain class asked for as a singleton gives an ordinary new object.
  IUnknown* p = v->GetSingleton(CLSID_TestObject);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(v->FlushSingleton(CLSID_TestObject), ZYM_E_FAIL);
  p->AddRef();
  p->Release();
}

TEST_F(ZymObjectTest, InvariantViolationsStop) {
  EXPECT_DEATH(ZymClassManager::RegisterClass(nullptr), "");
  EXPECT_DEATH(
      {
        // A fresh object has count 0: releasing it is a broken invariant.
        TestObject* p = ZymCreate<TestObject>();
        p->Release();
      },
      "");
  // The loop makes 65535 calls and brings the count to 0xFFFF. One more must stop the program,
  // since a 16-bit count would wrap to 0 while references are still out.
  EXPECT_DEATH(
      {
        TestObject* p = ZymCreate<TestObject>();
        for (int i = 0; i < 0xFFFF; ++i) p->AddRef();
        p->AddRef();
      },
      "");
  // A map whose first entry is not an offset entry is malformed.
  static const _ZYM_INTMAP_ENTRY bad[] = {ZYM_INTERFACE_FUNC(&IID_ITestA, &TestDerived::Blind, 0), {nullptr, 0, 0}};
  // Neither the object nor the output matters here: dummy just supplies an address, and the check
  // on the first entry has to stop the call.
  EXPECT_DEATH(
      {
        void* pv;
        int dummy;
        ZymInternalQueryInterface(&dummy, bad, IID_ITestA, &pv);
      },
      "");
}

TEST_F(ZymObjectTest, CountReachesMaximum) {
  ZymPtr<TestObject> p = ZymCreate<TestObject>();
  // Starts at 1 because p already holds a reference: 65534 further calls give 65535, the largest
  // count that is allowed. The same number of releases returns to 1 and leaves p's own reference
  // for its destructor.
  for (int i = 1; i < 0xFFFF; ++i) p->AddRef();
  EXPECT_EQ(p->GetRefCount(), 0xFFFF);
  for (int i = 1; i < 0xFFFF; ++i) p->Release();
  EXPECT_EQ(p->GetRefCount(), 1);
}

}  // namespace
