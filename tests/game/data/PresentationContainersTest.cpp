// The presentation containers: the two water shapes and the custom-draw
// shape as the object model sees them (identity, base, start-up order,
// fields), the custom-draw shape's task reference, and their archive round
// trips.
#include <algorithm>
#include <cstring>

#include "GameDataTestSupport.h"
#include "XBase/Vezed.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XSFDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "data/XCustomDraw.h"
#include "data/XWaterBack.h"
#include "data/XWaterFront.h"
#include "tasks/TaskObject.h"

using namespace gamedatatest;

namespace {

// Checks three shape classes first through their class objects and the start-up name list, then
// through live records made by the object manager. The class tests settle base, ids and field
// counts, which the casts in the later tests lean on. The live tests follow reference counts step
// by step and write records to an archive and back. Each test calls StartGameData first, because
// the classes are registered only once the units have started.
TEST(PresentationContainers, IdentityBaseAndUnit) {
  StartGameData();
  struct Case {
    const char* pName;
    const char* pGuid;
    uint32_t ownFields;
  } cases[] = {{"XWaterFront", "418718E8-6D81-42DF-A1D4-510F162F8ECE", 0},
               {"XWaterBack", "D059FC24-C54F-4DCB-B702-A632A69CA0C1", 0},
               {"XCustomDraw", "E0E43DB5-6A34-4732-907A-AE07AE8C08BC", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    ZymClass* pClass = FindClassByName(c.pName);
    ASSERT_NE(pClass, nullptr);
    std::array<uint8_t, 16> expected = GuidTextBytes(c.pGuid);
    // The GUID is compared as stored bytes, not as text. For XWaterFront the first group 418718E8
    // becomes E8 18 87 41, while the last eight bytes keep their written order.
    EXPECT_EQ(std::memcmp(pClass->GetGuid(), expected.data(), 16), 0);
    EXPECT_EQ(ZymGetVezed()->FindClass(*pClass->GetGuid()), pClass);
    EXPECT_EQ(pClass->GetInfoData()->m_nVersion, 0);
    EXPECT_EQ(pClass->GetInfoData()->m_pUnit, &g_PlobsVAZUnit);
    EXPECT_EQ(pClass->GetBase(), &XShape::c_class);
    EXPECT_EQ(pClass->GetCategory(), kCategory_Container);
    const XContainerClass* pContainerClass = static_cast<const XContainerClass*>(pClass);
    EXPECT_EQ(pContainerClass->GetFieldCount(), c.ownFields);
    // This count includes inherited fields, unlike GetFieldCount. With the eight of XShape, the
    // water shapes come to 8 and XCustomDraw to 8 + 2 = 10.
    EXPECT_EQ(pContainerClass->GetEnumFieldCount(), XShape::c_class.GetEnumFieldCount() + c.ownFields);
  }
  EXPECT_EQ(XShape::c_class.GetEnumFieldCount(), 8u);
}

TEST(PresentationContainers, StartupRegistersThemAfterTheScoresAndBeforeTheProfileWizard) {
  StartGameData();
  const std::vector<std::string>& names = StartupClassNames();
  auto at = [&](const char* pName) { return std::find(names.begin(), names.end(), pName) - names.begin(); };
  // A name that is not found yields names.size(). Without this check, a missing XCustomDraw would
  // pass the next line if PlayerScoreData were the last name.
  ASSERT_LT(at("XCustomDraw"), (long)names.size());
  EXPECT_EQ(at("XCustomDraw"), at("PlayerScoreData") + 1);
  EXPECT_EQ(at("XWaterBack"), at("XCustomDraw") + 1);
  EXPECT_EQ(at("XWaterFront"), at("XWaterBack") + 1);
  EXPECT_EQ(at("UserProfileWiz"), at("XWaterFront") + 1);
}

TEST(PresentationContainers, CustomDrawAddsTaskAndUserIdAtEightAndNine) {
  StartGameData();
  const XContainerClass& c = XCustomDraw::c_class;
  // The index counts the class's own fields from 0, while ids carry on after the eight inherited
  // ones, so index 0 has id 8.
  const XFieldDescriptor* pTask = c.GetFieldDescriptor(0);
  const XFieldDescriptor* pUser = c.GetFieldDescriptor(1);
  ASSERT_NE(pTask, nullptr);
  ASSERT_NE(pUser, nullptr);
  EXPECT_STREQ(pTask->GetName(), "Task");
  EXPECT_EQ(pTask->GetId(), 8u);
  EXPECT_EQ(pTask->GetType(), &XCtr::ContainerTypeInfo::c_class);
  ASSERT_NE(pTask->GetSubType(), nullptr);
  EXPECT_STREQ(pTask->GetSubType()->m_pName, "TaskObject");
  EXPECT_STREQ(pUser->GetName(), "UserId");
  EXPECT_EQ(pUser->GetId(), 9u);
  EXPECT_EQ(static_cast<const XSFUint32Descriptor*>(pUser)->GetDefault(), 0u);

  ZymPtr<XCustomDraw> p = Create<XCustomDraw>();
  ASSERT_NE(p.Get(), nullptr);
  EXPECT_EQ(p->GetTask(), nullptr);
  EXPECT_EQ(p->GetUserId(), 0u);
}

TEST(PresentationContainers, CustomDrawHoldsItsTaskUntilRemovedOrReleased) {
  StartGameData();
  ZymPtr<TaskObject> pTask(ZymCreate<TaskObject>());
  // Taken while pTask already holds the object, so the checks below count only the references that
  // shapes add.
  const uint16_t base = pTask->GetRefCount();
  {
    // The shape lives in an inner scope so that its destruction can be observed while the test
    // still holds the task.
    ZymPtr<XCustomDraw> p = Create<XCustomDraw>();
    p->SetTask(pTask.Get());
    EXPECT_EQ(p->GetTask(), pTask.Get());
    EXPECT_EQ(pTask->GetRefCount(), base + 1);
    // Setting the same task again keeps one reference.
    p->SetTask(pTask.Get());
    EXPECT_EQ(pTask->GetRefCount(), base + 1);
    // A clone refers to the same task with a reference of its own.
    ZymPtr<XCustomDraw> pClone(static_cast<XCustomDraw*>(p->CreateClone()));
    EXPECT_EQ(pClone->GetTask(), pTask.Get());
    EXPECT_EQ(pTask->GetRefCount(), base + 2);
    // Dropping the clone brings the count from base + 2 back to base + 1, so that clearing the
    // task below must land exactly on base.
    pClone = nullptr;
    // Tasks are not records: an archive of a shape that names one does not
    // read back.
    {
      std::string bytes = WriteBinary(p.Get());
      IXSerializable* pRoot = nullptr;
      EXPECT_LT(ReadBinary(bytes, &pRoot), 0);
      EXPECT_EQ(pRoot, nullptr);
      // An EXPECT does not stop the test, so a root that was read after all is released here
      // instead of leaking.
      if (pRoot) pRoot->Release();
    }
    p->SetTask(nullptr);
    EXPECT_EQ(pTask->GetRefCount(), base);
    // The task is set once more so that the destructor has a reference to give up; otherwise the
    // final count would prove nothing.
    p->SetTask(pTask.Get());
  }
  // Releasing the shape released the task.
  EXPECT_EQ(pTask->GetRefCount(), base);
}

TEST(PresentationContainers, ArchiveRoundTripsKeepClassAndFields) {
  StartGameData();
  ZymPtr<XCustomDraw> pDraw = Create<XCustomDraw>();
  pDraw->SetUserId(7);
  pDraw->SetSortKey(0x1234);
  pDraw->SetFlags(0x4);
  ZymPtr<XContainer> pBack = RoundTrip(pDraw.Get());
  ASSERT_NE(pBack.Get(), nullptr);
  // Must hold before the cast below, which does not check the class itself.
  ASSERT_EQ(pBack->GetClass(), &XCustomDraw::c_class);
  const XCustomDraw* pRead = static_cast<const XCustomDraw*>(pBack.Get());
  EXPECT_EQ(pRead->GetUserId(), 7u);
  EXPECT_EQ(pRead->GetTask(), nullptr);
  EXPECT_EQ(pRead->GetSortKey(), 0x1234u);
  EXPECT_EQ(pRead->GetFlags(), 0x4u);

  for (ZymClass* pClass :
       {static_cast<ZymClass*>(&XWaterFront::c_class), static_cast<ZymClass*>(&XWaterBack::c_class)}) {
    SCOPED_TRACE(pClass->GetName());
    // The cast is valid because both water classes have XShape as their base. They add no fields
    // of their own, so the class and an inherited field are what the round trip has to keep.
    ZymPtr<XShape> pShape(static_cast<XShape*>(CreateByName(pClass->GetName())));
    pShape->SetSortKey(99);
    ZymPtr<XContainer> pCopy = RoundTrip(pShape.Get());
    ASSERT_NE(pCopy.Get(), nullptr);
    EXPECT_EQ(pCopy->GetClass(), pClass);
    EXPECT_EQ(static_cast<XShape*>(pCopy.Get())->GetSortKey(), 99u);
  }
}

}  // namespace
