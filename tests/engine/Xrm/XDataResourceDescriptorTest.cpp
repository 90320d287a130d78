// The data resource descriptors and their details and bank classes: class
// identities and archived fields, the descriptors' own reference counting,
// kind names, equality rules of SetData, hooks and edits.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "DrmTestFixture.h"
#include "XCtr/XContainerClass.h"
#include "XS/XTransform.h"
#include "Xrm/XDataBank.h"
#include "Xrm/XDataResourceDescriptor.h"

namespace {

// Parses the usual text form of a GUID. It is read in eleven pieces because the last two groups
// are taken byte by byte, and the EXPECT catches a text that does not match the pattern.
_GUID FromText(const char* pText) {
  unsigned a, b, c, d0, d1, rest[6];
  EXPECT_EQ(11, std::sscanf(pText, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &a, &b, &c, &d0, &d1, &rest[0], &rest[1],
                            &rest[2], &rest[3], &rest[4], &rest[5]));
  uint64_t tail = 0;
  // Packs the last six bytes into one number, first byte highest: "006CE2577244" becomes
  // 0x006CE2577244. The two bytes of the fourth group are joined in the same way below, so 85 and
  // 63 give 0x8563.
  for (unsigned r : rest) tail = tail << 8 | r;
  return ZYM_GUID(a, b, c, (d0 << 8) | d1, tail);
}

// Lists the fields a class declares itself, without those of its base: the int details yield just
// "Value", although "Name" and "Flags" are inherited from XResourceDetails.
std::vector<std::string> OwnFields(const XContainerClass& c) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < c.GetFieldCount(); ++i) names.push_back(c.GetFieldDescriptor(i)->GetName());
  return names;
}

TEST(DataResourceClassesTest, ClassesHaveTheirIdentitiesBasesAndFields) {
  struct Case {
    const XContainerClass* pClass;
    const _GUID* pGuid;
    const char* pText;
    const ZymClass* pBase;
    std::vector<std::string> fields;
  } cases[] = {
      {&XResourceDetails::c_class,
       &CLSID_XResourceDetails,
       "E77556F2-A495-491A-8563-006CE2577244",
       &XContainer::c_class,
       {"Name", "Flags"}},
      {&XIntResourceDetails::c_class,
       &CLSID_XIntResourceDetails,
       "7D889B8D-2C14-445E-961F-5E0E5520416A",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XUintResourceDetails::c_class,
       &CLSID_XUintResourceDetails,
       "93E5117C-8ADA-4AFB-B17A-668D0BDD15E6",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XStringResourceDetails::c_class,
       &CLSID_XStringResourceDetails,
       "7CDC5872-2CA3-4FCC-AE66-431071E5CE67",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XFloatResourceDetails::c_class,
       &CLSID_XFloatResourceDetails,
       "08889D5F-8039-4CEA-BA5B-9C059AC0570E",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XVectorResourceDetails::c_class,
       &CLSID_XVectorResourceDetails,
       "071F4563-8CB3-4996-B79F-B0F5CAEC9D99",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XContainerResourceDetails::c_class,
       &CLSID_XContainerResourceDetails,
       "E0B6BF20-F80B-4329-B6EB-1998ED8AEC1F",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XColorResourceDetails::c_class,
       &CLSID_XColorResourceDetails,
       "7804BA7B-C6FD-4E8E-AFFF-8E266B6A5544",
       &XResourceDetails::c_class,
       {"Value"}},
      {&XDataBank::c_class,
       &CLSID_XDataBank,
       "93E661AC-D941-442A-A18E-E99B795879DC",
       &XContainer::c_class,
       {"Section", "IntResources", "UintResources", "StringResources", "FloatResources", "VectorResources",
        "ContainerResources", "StringTableResources", "ColorResources"}},
  };
  // The GUID text is written out apart from the constant, so a changed identity, which would cut
  // off existing archives, shows up as a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pClass->GetName());
    EXPECT_EQ(FromText(c.pText), *c.pGuid);
    EXPECT_EQ(kCategory_Container, c.pClass->GetCategory());
    EXPECT_EQ(c.pBase, c.pClass->GetBase());
    EXPECT_EQ(c.fields, OwnFields(*c.pClass));
    // Creating by id shows that the class can be reached through the factory and is not merely
    // declared. The AddRef and Release pair then takes one reference and gives it back.
    IUnknown* p = ZymInternalCreateInstance(*c.pGuid);
    ASSERT_NE(nullptr, p);
    p->AddRef();
    p->Release();
  }
  EXPECT_EQ(FromText("8C6941F9-39DA-43B0-AE72-42B8ECE5403D"), CLSID_XDataResourceManager);
  EXPECT_EQ(FromText("C50C216E-F4D6-46A1-B616-F5C65320DDAC"), IID_IXDataResourceManager);
  // The manager is a singleton and not a container, which matters further down, where a container
  // resource must refuse to create one.
  EXPECT_EQ(kCategory_Singleton, XDataResourceManager::c_class.GetCategory());
}

// Container and string table resources are different kinds but share XContainerResourceDetails, so
// the details class alone does not tell them apart.
TEST(DataResourceDescriptorTest, CountsAreItsOwnAndTheKindsNameThemselves) {
  struct Case {
    XDataResourceDescriptor* p;
    DataResourceTypeEnum kind;
    const char* pName;
    const ZymClass* pDetails;
  } cases[] = {
      {new XIntResource, kDataResourceType_Int32, "Int32", &XIntResourceDetails::c_class},
      {new XUintResource, kDataResourceType_Uint32, "Uint32", &XUintResourceDetails::c_class},
      {new XFloatResource, kDataResourceType_Float32, "Float32", &XFloatResourceDetails::c_class},
      {new XVectorResource, kDataResourceType_Vector, "Vector", &XVectorResourceDetails::c_class},
      {new XStringResource, kDataResourceType_String, "String", &XStringResourceDetails::c_class},
      {new XContainerResource, kDataResourceType_Container, "Container", &XContainerResourceDetails::c_class},
      {new XStringTableResource, kDataResourceType_StringTable, "StringTable", &XContainerResourceDetails::c_class},
      {new XColorResource, kDataResourceType_Color, "Color", &XColorResourceDetails::c_class},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    EXPECT_EQ(c.kind, c.p->GetResourceType());
    EXPECT_STREQ(c.pName, c.p->GetResourceTypeName());
    EXPECT_EQ(c.pDetails, c.p->GetResourceDetails()->GetClass());
    EXPECT_EQ(0, c.p->GetSection());
    EXPECT_EQ(0u, c.p->GetFlags());
    EXPECT_STREQ("", c.p->GetResourceID());
    // Name and flags set on the descriptor are read back from its details object, the part that
    // ends up in a bank.
    c.p->SetResourceID("name");
    c.p->SetFlags(0x42);
    EXPECT_STREQ("name", c.p->GetResourceDetails()->GetName().c_str());
    EXPECT_EQ(0x42u, c.p->GetResourceDetails()->GetFlags());
    // pv points to itself so that it starts non-null; the failing QueryInterface has to clear it.
    void* pv = &pv;
    EXPECT_EQ(ZYM_E_FAIL, c.p->QueryInterface(IID_IUnknown, &pv));
    EXPECT_EQ(nullptr, pv);
    // A new descriptor starts at a count of zero, so the first AddRef returns 1. After the last
    // Release returns 0 the pointer must not be used again.
    EXPECT_EQ(1u, c.p->AddRef());
    EXPECT_EQ(2u, c.p->AddRef());
    EXPECT_EQ(1u, c.p->Release());
    EXPECT_EQ(0u, c.p->Release());
  }
  EXPECT_STREQ("Undefined", DataResourceTypeName(kDataResourceType_Undefined));
  // A number outside the enumeration gets the same name as the undefined kind instead of reading
  // beyond the names.
  EXPECT_STREQ("Undefined", DataResourceTypeName(1000));
  // The comparison actions went with the last container kinds.
  EXPECT_EQ(nullptr, XContainerResource::c_pCompareAction);
  EXPECT_EQ(nullptr, XStringTableResource::c_pCompareAction);
}

// The user data is a pair of ints: the first counts the calls, the second is the value the hook
// returns. Tests set the second to see what SetData does with a hook's result.
int CountCall(IXDataResourceDescriptor*, void* pUser) {
  int* p = static_cast<int*>(pUser);
  ++p[0];
  return p[1];
}

// A descriptor held for one test, with one counting hook attached.
template <class Kind>
struct Watched {
  // The reference is taken by hand because a new descriptor has a count of zero. The hook is
  // attached directly to it, so no manager is needed.
  Watched() {
    p->AddRef();
    hook.m_pCallback = &CountCall;
    hook.m_pUserData = counts;
    p->AddUpdateHook(&hook);
  }
  // The hook goes first: releasing the last reference while a hook is still attached ends the
  // process, as the last test of this suite shows.
  ~Watched() {
    p->RemoveUpdateHook(&hook);
    p->Release();
  }
  Kind* p = new Kind;
  UpdateHookInfo hook;
  // The hook keeps the address of this array and the descriptor that of the hook, so a Watched
  // object must stay where it was built.
  int counts[2] = {0, 0};
};

// SetData returns 1 when the value is unchanged and otherwise the hook's result, here 0. Each
// block compares these returns with the number of hook calls.
TEST(DataResourceDescriptorTest, SetDataCallsHooksOnlyForChanges) {
  {
    Watched<XIntResource> w;
    // A new int resource already holds 0, so setting 0 is no change; the step from 0 to 5 is the
    // one counted call.
    EXPECT_EQ(1, w.p->SetData(0));
    EXPECT_EQ(0, w.p->SetData(5));
    EXPECT_EQ(1, w.p->SetData(5));
    EXPECT_EQ(5, w.p->GetData());
    EXPECT_EQ(1, w.counts[0]);
  }
  {
    // Floats compare as floats: a NaN never equals itself, and -0 equals 0.
    Watched<XFloatResource> w;
    EXPECT_EQ(1, w.p->SetData(-0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both calls count as changes, since a NaN is unequal even to the NaN just stored. That makes
    // two hook calls, while the -0 above made none.
    EXPECT_EQ(0, w.p->SetData(nan));
    EXPECT_EQ(0, w.p->SetData(nan));
    EXPECT_EQ(2, w.counts[0]);
  }
  {
    // Vectors compare as raw words: -0 differs from 0.
    Watched<XVectorResource> w;
    EXPECT_EQ(1, w.p->SetData(XVector3{0, 0, 0}));
    // The bits of -0 are 0x80000000 against 0x00000000 for 0, so this is a change. The same vector
    // again matches word for word.
    EXPECT_EQ(0, w.p->SetData(XVector3{0, -0.0f, 0}));
    EXPECT_EQ(1, w.p->SetData(XVector3{0, -0.0f, 0}));
    EXPECT_EQ(1, w.counts[0]);
  }
  {
    Watched<XColorResource> w;
    // A difference in the last of the four components is enough to count as a change.
    EXPECT_EQ(0, w.p->SetData(XColor4ub{0, 0, 0, 1}));
    EXPECT_EQ(1, w.p->SetData(XColor4ub{0, 0, 0, 1}));
    EXPECT_EQ(1, w.counts[0]);
  }
  {
    Watched<XStringResource> w;
    EXPECT_EQ(1, w.p->SetData(""));
    // Against an empty stored string a null pointer counts as the same value, so it neither fails
    // nor calls the hook.
    EXPECT_EQ(1, w.p->SetData(nullptr));
    EXPECT_EQ(0, w.p->SetData("abc"));
    // A separate buffer with equal text: strings are compared by content, not by address.
    std::string same = "abc";
    EXPECT_EQ(1, w.p->SetData(same.c_str()));
    EXPECT_STREQ("abc", w.p->GetData().c_str());
    EXPECT_EQ(1, w.counts[0]);
  }
}

TEST(DataResourceDescriptorTest, StringTablesAreComparedAndStoredAsClones) {
  Watched<XStringTableResource> w;
  ZymPtr<XStringTable> pFirst(ZymCreate<XStringTable>());
  pFirst->GetStringData().Edit(3)[0] = 'a';
  XStringTable* pGiven = pFirst.Get();
  EXPECT_EQ(0, w.p->SetData(pGiven));
  XStringTable* pStored = w.p->GetData();
  ASSERT_NE(nullptr, pStored);
  // The descriptor keeps a clone, so later edits to the caller's table cannot reach the stored
  // one.
  EXPECT_NE(pGiven, pStored);
  EXPECT_EQ(1, w.counts[0]);
  XStringTable* pSame = pStored;
  EXPECT_EQ(1, w.p->SetData(pSame));
  // An equal table changes nothing; a different one is cloned in.
  ZymPtr<XStringTable> pEqual(static_cast<XStringTable*>(pFirst->CreateClone()));
  XStringTable* pEqualRaw = pEqual.Get();
  EXPECT_EQ(1, w.p->SetData(pEqualRaw));
  EXPECT_EQ(pStored, w.p->GetData());
  // Changing the caller's table leaves the stored clone at 'a', so the next SetData sees a real
  // difference.
  pEqual->GetStringData().Edit(3)[0] = 'b';
  // The hook's -3 comes back as the result of SetData, yet the new table is stored all the same. A
  // negative return here does not mean that the value was refused.
  w.counts[1] = -3;
  EXPECT_EQ(-3, w.p->SetData(pEqualRaw));
  EXPECT_NE(pStored, w.p->GetData());
  EXPECT_EQ('b', w.p->GetData()->GetStringData()[0]);
  XStringTable* pNull = nullptr;
  w.counts[1] = 0;
  EXPECT_EQ(0, w.p->SetData(pNull));
  EXPECT_EQ(nullptr, w.p->GetData());
  // The three calls are the first table, the one with 'b' and the null; setting the stored table
  // or an equal one added none.
  EXPECT_EQ(3, w.counts[0]);
}

TEST(DataResourceDescriptorTest, ContainerKindCreatesSharesAndEdits) {
  Watched<XContainerResource> w;
  // The first id names a singleton class and the second an interface. Neither is a container
  // class, and both refusals leave the resource without data.
  EXPECT_EQ(ZYM_E_FAIL, w.p->Create(CLSID_XDataResourceManager));
  EXPECT_EQ(ZYM_E_FAIL, w.p->Create(IID_IXDataResourceManager));
  EXPECT_EQ(nullptr, w.p->GetData());
  EXPECT_EQ(ZYM_OK, w.p->Create(CLSID_XTransform));
  ASSERT_NE(nullptr, w.p->GetData());
  EXPECT_EQ(&XTransform::c_class, w.p->GetData()->GetClass());
  ZymPtr<XTransform> pOwn(ZymCreate<XTransform>());
  // SetContainer takes the object itself where AddResource without the share flag would copy it.
  // Neither this nor Create calls the hook.
  w.p->SetContainer(pOwn.Get());
  EXPECT_EQ(pOwn.Get(), w.p->GetData());
  EXPECT_EQ(0, w.counts[0]);
  {
    // The edit lasts as long as this object. The change is made at once, but the hook runs when
    // the object goes out of scope, which lets several changes end in a single call.
    DataAccessInfo edit;
    static_cast<XTransform*>(w.p->EditData(edit))->SetTranslate({1, 1, 1});
    EXPECT_EQ(0, w.counts[0]);
    // Moving to the same descriptor keeps the edit open.
    edit.SetDescriptor(w.p);
    EXPECT_EQ(0, w.counts[0]);
  }
  EXPECT_EQ(1, w.counts[0]);
  // Empties the resource, while the descriptor stays alive and can still be asked for its data.
  w.p->Delete();
  EXPECT_EQ(nullptr, w.p->GetData());
}

TEST(DataResourceDescriptorTest, MisusedHooksAndLiveDescriptorsAreCallerErrors) {
  // Removing a hook that was never added ends the process. The objects leaked here belong to the
  // child process of the death test.
  EXPECT_DEATH(
      {
        XIntResource* p = new XIntResource;
        UpdateHookInfo hook;
        p->RemoveUpdateHook(&hook);
      },
      "");
  // AddRef and Release bring the count back to zero while a hook is still attached. A hook has to
  // be removed before the last reference goes, the order ~Watched keeps.
  EXPECT_DEATH(
      {
        XIntResource* p = new XIntResource;
        UpdateHookInfo hook;
        p->AddUpdateHook(&hook);
        p->AddRef();
        p->Release();
      },
      "");
}

}  // namespace
