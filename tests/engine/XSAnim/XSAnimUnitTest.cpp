/*
 * Pins the identities of the animation unit's classes and interfaces, written out as text so that
 * a changed GUID shows up in the failure message. Both tests walk a table: each row's class is
 * looked up through its class object, its GUID is compared with the literal, and an instance is
 * created from that GUID. The first test adds category, base class and the two item GUIDs; the
 * second asks each new object for its own interface.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "AnimTestSupport.h"
#include "XBase/Vezed.h"
#include "XCtr/XContainer.h"
#include "XSAnim/XAnimChannel.h"
#include "XSAnim/XAnimClip.h"
#include "XSAnim/XAnimClipLibraryData.h"
#include "XSAnim/XAnimInfo.h"
#include "XSAnim/XAnimInstance.h"
#include "XSAnim/XAnimScheduler.h"
#include "XSAnim/XAttributeMap.h"
#include "XSAnim/XExpandedAnimInfo.h"
#include "XSAnim/XPaperClipInstance.h"
#include "XSAnim/XSAnimUnit.h"

namespace {

// Writes the GUID in its usual grouped form with upper-case digits, so literals must use upper
// case as well. The text has 36 characters and a closing zero, which fits the 40.
std::string Text(const _GUID& g) {
  char text[40];
  std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

// Archives name the classes by these identities; mesh resources find their
// animation data by the two item GUIDs.
TEST(XSAnimUnitTest, ClassIdentities) {
  InitAllClasses();
  struct Row {
    ZymClass* pClass;
    const char* pGuid;
    ZymClass* pBase;
    ComponentCategoryEnum category;
  };
  // A null base means that the base class is not compared for that row, not that the class has
  // none.
  const Row rows[] = {
      {&XAnimClipLibrary::c_class, "FFC0E26A-719A-4819-9779-47CCF9BEF3B2", nullptr, kCategory_Object},
      {&XAnimInstance::c_class, "D2049281-6CDC-4A5D-B381-00FBFAE67494", nullptr, kCategory_Object},
      {&XAnimScheduler::c_class, "FC69321E-4514-4E4C-8FD9-5A20E9AED62F", nullptr, kCategory_Object},
      {&XPaperClipInstance::c_class, "990D9754-DEC7-4EE5-9AE6-025F8D709ECA", nullptr, kCategory_Object},
      {&XAnimClipLibraryData::c_class, "253EAF0A-F501-4453-88E3-643BF0B79745", &XContainer::c_class,
       kCategory_Container},
      {&XAnimClip::c_class, "8DD2E4F6-99E2-4C1E-9070-4498B8F57723", &XContainer::c_class, kCategory_Container},
      {&XAnimChannel::c_class, "A30A4D28-1B58-4E94-BA56-116B8FE56C60", &XContainer::c_class, kCategory_Container},
      {&XAttributeMap::c_class, "4CF6F042-9E52-4010-91BF-13B82E02E802", &XContainer::c_class, kCategory_Container},
      {&XAnimInfo::c_class, "14624473-D780-41E2-A511-FFB1086D7520", &XContainer::c_class, kCategory_Container},
      {&XExpandedAnimInfo::c_class, "2D480BE2-E5E7-4B69-B028-607F5A52C870", &XContainer::c_class, kCategory_Container},
      {&XPaperClipLibrary::c_class, "1E293883-450C-4F3E-8C72-3EB56238D357", &XNode::c_class, kCategory_Container},
      {&XPaperClip::c_class, "C5BD3A28-4209-4E63-9103-B1AD7BA14FE0", &XContainer::c_class, kCategory_Container},
      {&XPaperNode::c_class, "EE4439B8-E0AA-435E-A44A-D2767E6C9354", &XContainer::c_class, kCategory_Container},
  };
  for (const Row& r : rows) {
    // Stops the test on a missing GUID, because the next lines read through the pointer.
    ASSERT_NE(r.pClass->GetGuid(), nullptr) << r.pGuid;
    EXPECT_EQ(Text(*r.pClass->GetGuid()), r.pGuid);
    EXPECT_EQ(r.pClass->GetCategory(), r.category) << r.pGuid;
    if (r.pBase) {
      EXPECT_EQ(r.pClass->GetBase(), r.pBase) << r.pGuid;
    }
    // Each is created by its class identity.
    IUnknown* p = ZymInternalCreateInstance(*r.pClass->GetGuid());
    ASSERT_NE(p, nullptr) << r.pGuid;
    // The first reference is taken and dropped again, which lets the new object go.
    p->AddRef();
    p->Release();
  }
  EXPECT_EQ(Text(GUID_AnimClipLibrary), "39BDE95C-E122-4F19-A266-D72A21D73D62");
  EXPECT_EQ(Text(GUID_PaperClipLibrary), "598307F6-0657-4054-95D5-0E187DB1BA94");
}

TEST(XSAnimUnitTest, InterfaceIdentities) {
  struct Row {
    ZymClass* pClass;
    const _GUID* pIid;
    const char* pGuid;
  };
  const Row rows[] = {
      {&XAnimClipLibrary::c_class, &IID_IXAnimClipLibrary, "1F9DAEF1-54B4-4B89-9C32-3201689FC0C9"},
      {&XAnimInstance::c_class, &IID_IXAnimInstance, "714D905E-BDB7-4C0D-B7DE-D1E9E46292BA"},
      {&XAnimScheduler::c_class, &IID_IXAnimScheduler, "970AD78B-F0B3-43EF-9219-B51079AA856C"},
      {&XPaperClipInstance::c_class, &IID_IXPaperClipInstance, "91F4F400-CE40-4A1E-9D30-6AE623263EE3"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Text(*r.pIid), r.pGuid);
    IUnknown* p = ZymInternalCreateInstance(*r.pClass->GetGuid());
    ASSERT_NE(p, nullptr);
    p->AddRef();
    void* pv = nullptr;
    // A successful query hands out a reference of its own, so it is released separately from the
    // one taken on p.
    EXPECT_GE(p->QueryInterface(*r.pIid, &pv), 0) << r.pGuid;
    if (pv) static_cast<IUnknown*>(pv)->Release();
    // The animation objects answer as typed objects of their class too.
    if (r.pClass != &XAnimClipLibrary::c_class) {
      void* pTyped = nullptr;
      // Must succeed before going on, since the answer is used as an object at once. GetClass is
      // compared for the exact class, so an instance that reports its base class fails.
      ASSERT_GE(p->QueryInterface(IID_IXTypedObject, &pTyped), 0) << r.pGuid;
      EXPECT_EQ(static_cast<IXTypedObject*>(pTyped)->GetClass(), r.pClass);
      static_cast<IXTypedObject*>(pTyped)->Release();
    }
    p->Release();
  }
}

}  // namespace
