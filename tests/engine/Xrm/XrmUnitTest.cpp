// The unit's classes as archives and the class manager see them: class
// GUIDs, bases and categories, the item GUIDs of bundle files, and the
// fields the bundle string tables add to the interior node, in archive
// order.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "XBase/Vezed.h"
#include "XCtr/XContainerClass.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XrmUnit.h"
#include "XrmTestSupport.h"

namespace {

// A GUID from its registry text form.
_GUID GuidFromText(const char* pText) {
  unsigned a, b, c, d0, d1, rest[6];
  EXPECT_EQ(11, std::sscanf(pText, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &a, &b, &c, &d0, &d1, &rest[0], &rest[1],
                            &rest[2], &rest[3], &rest[4], &rest[5]));
  uint64_t tail = 0;
  for (unsigned r : rest) tail = tail << 8 | r;
  return ZYM_GUID(a, b, c, (d0 << 8) | d1, tail);
}

TEST(XrmUnitTest, ClassesAndItemsHaveTheirFixedIdentities) {
  EXPECT_EQ(GuidFromText("4DCD7EFF-E238-4182-8828-CD940A39D137"), CLSID_XBaseResourceDescriptor);
  EXPECT_EQ(GuidFromText("4DBF3F94-6613-42E6-9D1E-D21ACB0C65AC"), CLSID_XBundleStringTables);
  EXPECT_EQ(GuidFromText("9360CF62-FA3D-4101-B7EA-018DC4A1BC27"), IID_IXBaseResourceDescriptor);
  EXPECT_EQ(GuidFromText("6E43CC99-BE6F-4BF5-85D2-BFCDF9AE4283"), GUID_GraphicalResource);
  EXPECT_EQ(GuidFromText("856168EF-D8F9-436E-8F6B-0B91F926A9A4"), GUID_BundleStringTables);
  EXPECT_EQ(GuidFromText("D0521620-6563-4ADE-A9E3-24B7E2495184"), GUID_Xrm);

  EXPECT_EQ(kCategory_Object, XBaseResourceDescriptor::c_class.GetCategory());
  EXPECT_EQ(kCategory_Container, XBundleStringTables::c_class.GetCategory());
  EXPECT_TRUE(XBundleStringTables::c_class.IsA(&XInteriorNode::c_class));
  EXPECT_STREQ("Xrm", g_XrmUnit.m_pName);
  EXPECT_EQ(&GUID_Xrm, g_XrmUnit.m_pGuid);

  // Both are made by their GUIDs, as archive readers make them.
  for (const _GUID* pClsid : {&CLSID_XBaseResourceDescriptor, &CLSID_XBundleStringTables}) {
    IUnknown* p = ZymInternalCreateInstance(*pClsid);
    ASSERT_NE(nullptr, p);
    p->AddRef();
    p->Release();
  }
}

TEST(XrmUnitTest, StringTablesAddFourStringArraysInOrder) {
  const XContainerClass& c = XBundleStringTables::c_class;
  ASSERT_EQ(4u, c.GetFieldCount());
  const char* names[] = {"BundleNames", "SceneNames", "CallbackFunctions", "CustomData"};
  uint32_t first = XInteriorNode::c_class.GetEnumFieldCount();
  EXPECT_EQ(first + 4, c.GetEnumFieldCount());
  for (uint32_t i = 0; i < 4; ++i) {
    const XFieldDescriptor* p = c.GetFieldDescriptor(i);
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ(names[i], p->GetName());
    EXPECT_TRUE(p->IsArray()) << names[i];
    EXPECT_EQ(first + i, p->GetId()) << names[i];
  }
  ZymPtr<XBundleStringTables> p(ZymCreate<XBundleStringTables>());
  EXPECT_EQ(0u, p->GetBundleNames().GetCount());
  EXPECT_EQ(0u, p->GetSceneNames().GetCount());
  EXPECT_EQ(0u, p->GetCallbackFunctions().GetCount());
  EXPECT_EQ(0u, p->GetCustomData().GetCount());
  EXPECT_EQ(0u, p->GetChildren().GetCount());
}

}  // namespace
