// The descriptor base class: its starting state, its archive form, the
// live-instance count its CreateInstance and DeleteInstance keep, the pool
// scheme a descriptor class builds on it, and the operations that a
// descriptor class must supply and that abort when they reach the base.
#include <cmath>
#include <gtest/gtest.h>

#include "XBase/Vezed.h"
#include "XBase/ZymLoadObject.h"
#include "Xrm/XResourceTable.h"
#include "XrmTestSupport.h"

namespace {

// Pins the defaults of a fresh base descriptor, which a derived class inherits unless it replaces
// them.
TEST(XBaseResourceDescriptorTest, StartsEmptyAndAnswersItsInterfaces) {
  ZymPtr<XBaseResourceDescriptor> p(ZymCreate<XBaseResourceDescriptor>());
  EXPECT_STREQ("", p->GetResourceID());
  EXPECT_STREQ("", p->GetName());
  EXPECT_EQ(0, p->GetSectionID());
  EXPECT_EQ(0, p->GetSceneIndex());
  EXPECT_FALSE(p->IsLoaded());
  EXPECT_EQ(0, p->GetInstanceCount());
  EXPECT_EQ(kResourceDescriptorType_Base, p->GetType());
  // Checks the number as well as the name, so renumbering the enum shows up here.
  EXPECT_EQ(7u, (unsigned)p->GetType());
  EXPECT_STREQ("Base Class", p->GetTypeName());
  EXPECT_EQ(ZYM_OK, p->PostLoad());
  EXPECT_EQ(0, p->GetFirstInstance());
  for (const _GUID* iid : {&IID_IXBaseResourceDescriptor, &IID_IXSerializable}) {
    void* pv = nullptr;
    ASSERT_EQ(ZYM_OK, p->QueryInterface(*iid, &pv));
    // A successful QueryInterface adds a reference, which must be given back or p would not be the
    // last owner.
    static_cast<IUnknown*>(pv)->Release();
  }
  // The class is made by its GUID, as the archive reader makes it.
  IUnknown* pMade = ZymInternalCreateInstance(CLSID_XBaseResourceDescriptor);
  ASSERT_NE(nullptr, pMade);
  // No ZymPtr holds this object, so the test takes a reference and drops it by hand.
  pMade->AddRef();
  pMade->Release();
}

// The base keeps a count and makes no instance: out stays null after two successful creations, and
// DeleteInstance is given null.
TEST(XBaseResourceDescriptorTest, CountsInstancesInFifteenBits) {
  ZymPtr<XBaseResourceDescriptor> p(ZymCreate<XBaseResourceDescriptor>());
  ZymPtr<IXResourceInstance> out;
  EXPECT_EQ(ZYM_OK, p->CreateInstance(out, 3, false));
  EXPECT_EQ(ZYM_OK, p->CreateInstance(out, 3, false));
  EXPECT_EQ(2, p->GetInstanceCount());
  EXPECT_EQ(nullptr, out.Get());
  p->DeleteInstance(nullptr);
  p->DeleteInstance(nullptr);
  EXPECT_EQ(0, p->GetInstanceCount());
  p->DeleteInstance(nullptr);
  // Counting down from 0 wraps to 0x7FFF (32767), the largest 15-bit value, and the next creation
  // wraps it back to 0.
  EXPECT_EQ(0x7FFF, p->GetInstanceCount());
  p->CreateInstance(out, 3, false);
  EXPECT_EQ(0, p->GetInstanceCount());
}

TEST(XBaseResourceDescriptorTest, ArchivesNameAndSectionBeforeTheDerivedFields) {
  ZymPtr<TestDescriptor> p(ZymCreate<TestDescriptor>("Tee_Box.2", 17, 4, kResourceDescriptorType_Mesh));
  std::string bytes = XrmTest::Archive(p);
  ZymPtr<IXSerializable> pRoot;
  testing::internal::CaptureStdout();
  ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot);
  // The capture ends before the status is checked, since an ASSERT that returned first would leave
  // it open and gtest allows one stdout capture at a time.
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ZYM_OK, r);
  // This identity check is what makes the static_cast on the next line valid.
  ASSERT_EQ(&TestDescriptor::c_class, pRoot->GetClass());
  TestDescriptor* pRead = static_cast<TestDescriptor*>(pRoot.Get());
  EXPECT_STREQ("Tee_Box.2", pRead->GetResourceID());
  EXPECT_EQ(17, pRead->GetSectionID());
  EXPECT_EQ(4, pRead->GetSceneIndex());
  EXPECT_EQ(kResourceDescriptorType_Mesh, pRead->GetType());
  EXPECT_FALSE(pRead->IsLoaded());

  // The base alone writes exactly its two fields: a base object read back
  // from a base archive keeps them, and a cut archive fails.
  ZymPtr<XBaseResourceDescriptor> pBase(ZymCreate<XBaseResourceDescriptor>());
  pBase->SetResourceId("flag");
  // 199 is the highest section expected to survive reading; together with the 200 tried later it
  // fixes both sides of the limit.
  pBase->SetSectionId(199);
  std::string baseBytes = XrmTest::Archive(pBase);
  ZymPtr<IXSerializable> pBaseRoot;
  testing::internal::CaptureStdout();
  r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(baseBytes.data()), (uint32_t)baseBytes.size(), &pBaseRoot);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ZYM_OK, r);
  XBaseResourceDescriptor* pBaseRead = static_cast<XBaseResourceDescriptor*>(pBaseRoot.Get());
  EXPECT_STREQ("flag", pBaseRead->GetResourceID());
  EXPECT_EQ(199, pBaseRead->GetSectionID());

  // Section 200 is past the section table: the archive is refused.
  pBase->SetSectionId(200);
  std::string pastBytes = XrmTest::Archive(pBase);
  ZymPtr<IXSerializable> pPast;
  testing::internal::CaptureStdout();
  r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(pastBytes.data()), (uint32_t)pastBytes.size(), &pPast);
  testing::internal::GetCapturedStdout();
  EXPECT_LT(r, 0);
  EXPECT_EQ(nullptr, pPast.Get());
  // Cuts at 1, 4, 7 and so on stay below the full length, so each part lacks at least one byte; a
  // step of 3 samples the positions without trying every one.
  for (size_t cut = 1; cut < baseBytes.size(); cut += 3) {
    std::string part = baseBytes.substr(0, cut);
    ZymPtr<IXSerializable> pPart;
    testing::internal::CaptureStdout();
    r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(part.data()), (uint32_t)part.size(), &pPart);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(r, 0) << cut;
    EXPECT_EQ(nullptr, pPart.Get()) << cut;
  }
}

// The pool is static and outlives a test, so SetUp resets it along with the section counts.
// TearDown then expects every instance to be back, which means a test must have dropped its
// references by the time its body ends.
class PoolTest : public testing::Test {
 protected:
  void SetUp() override {
    TestDescriptor::ResetPool();
    XResourceTable::ClearSections();
  }
  void TearDown() override { EXPECT_EQ(TestDescriptor::kPoolSize, TestDescriptor::FreeInstances()); }
};

TEST_F(PoolTest, InstancesComeFromThePoolAndGoBackOnTheirLastRelease) {
  ZymPtr<TestDescriptor> pDesc(ZymCreate<TestDescriptor>("Flag", 5, 9));
  ZymPtr<IXResourceInstance> a, b, c;
  ASSERT_EQ(ZYM_OK, pDesc->CreateInstance(a, 255, false));
  ASSERT_EQ(ZYM_OK, pDesc->CreateInstance(b, 2, true));
  ASSERT_EQ(ZYM_OK, pDesc->CreateInstance(c, 2, false));
  // An untouched pool hands out its last instance first.
  EXPECT_EQ(3, a->GetInstanceIndex());
  EXPECT_EQ(2, b->GetInstanceIndex());
  EXPECT_EQ(1, c->GetInstanceIndex());
  EXPECT_EQ(9, a->GetSceneIndex());  // 255: the descriptor's own scene
  EXPECT_EQ(2, b->GetSceneIndex());
  EXPECT_TRUE(b->GetRealtime());
  EXPECT_FALSE(a->GetRealtime());
  EXPECT_EQ(3, pDesc->GetInstanceCount());
  // The table counts per section, here section 5 of the descriptor, and must move in step with the
  // descriptor's own count.
  EXPECT_EQ(3u, XResourceTable::c_uSectionInstanceCount[5]);
  EXPECT_EQ(static_cast<IXBaseResourceDescriptor*>(pDesc.Get()), a->GetDescriptor());

  // The live instances of the descriptor in pool order, then -1.
  int index = pDesc->GetFirstInstance();
  std::vector<int> order;
  while (index >= 0) {
    // GetNextInstance returns the instance at index and moves index on to the next live one. It
    // starts at 1 here because slot 0 has not been handed out.
    IXResourceInstance* p = pDesc->GetNextInstance(index);
    ASSERT_NE(nullptr, p);
    order.push_back(p->GetInstanceIndex());
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3}), order);
  EXPECT_EQ(nullptr, pDesc->GetNextInstance(index));

  // Refers to the pool slot itself, which stays valid after the release below, so its reset state
  // can be inspected.
  TestInstance& inst = TestDescriptor::PoolInstance(3);
  inst.SetPosition({1.0f, 2.0f, 3.0f}, false);
  inst.SetScale({2.0f, 2.0f, 2.0f}, false);
  // A count of 2 also shows that the walk above left no reference of its own on the instance.
  EXPECT_EQ(2u, a->AddRef());
  EXPECT_EQ(1u, a->Release());
  a = nullptr;  // the last reference
  EXPECT_FALSE(inst.IsUsed());
  // The reset puts position, scale and descriptor back to their defaults but keeps the index,
  // which belongs to the slot.
  EXPECT_EQ(3, inst.GetInstanceIndex());
  EXPECT_EQ(0.0f, inst.GetPosition().x);
  EXPECT_EQ(1.0f, inst.GetScale().y);
  EXPECT_EQ(nullptr, inst.GetDescriptor());
  EXPECT_EQ(2, pDesc->GetInstanceCount());
  EXPECT_EQ(2u, XResourceTable::c_uSectionInstanceCount[5]);

  // The instance given back last is the next one out.
  ZymPtr<IXResourceInstance> d;
  ASSERT_EQ(ZYM_OK, pDesc->CreateInstance(d, 1, false));
  EXPECT_EQ(3, d->GetInstanceIndex());
  ZymPtr<IXResourceInstance> e;
  // With b, c and d holding slots 2, 1 and 3, e takes the last free one of four, so the request
  // for f must fail.
  ASSERT_EQ(ZYM_OK, pDesc->CreateInstance(e, 1, false));
  ZymPtr<IXResourceInstance> f;
  EXPECT_EQ(ZYM_E_FAIL, pDesc->CreateInstance(f, 1, false));
  // Assigns from right to left, releasing e first and b last, which empties the descriptor and its
  // section count.
  b = c = d = e = nullptr;
  EXPECT_EQ(0, pDesc->GetInstanceCount());
  EXPECT_EQ(0u, XResourceTable::c_uSectionInstanceCount[5]);
  EXPECT_EQ(-1, pDesc->GetFirstInstance());
}

using XBaseResourceDescriptorDeathTest = PoolTest;

TEST_F(XBaseResourceDescriptorDeathTest, OperationsADescriptorClassMustSupplyAbort) {
  // In this style gtest runs the test binary afresh for each death check instead of carrying on in
  // a plain fork, so the code above a check runs again in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ZymPtr<XBaseResourceDescriptor> p(ZymCreate<XBaseResourceDescriptor>());
  // The text is matched against what the dying process writes to standard error, so the abort
  // message must name the operation.
  EXPECT_DEATH(p->Load(), "Load must be supplied");
  EXPECT_DEATH(p->UnLoad(), "UnLoad must be supplied");
  EXPECT_DEATH(p->Initialize(p), "Initialize must be supplied");
  // GetNextInstance takes its index by reference, so a variable is needed even though the call
  // never returns.
  int index = 0;
  EXPECT_DEATH(p->GetNextInstance(index), "GetNextInstance must be supplied");
}

}  // namespace
