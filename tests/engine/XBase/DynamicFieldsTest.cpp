// Dynamic fields: allocation by name, per-object data blocks, the typed
// accessors, the release of references when an object dies and the reuse
// of container ids.
#include <gtest/gtest.h>
#include <string>

#include "TypeEngineSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XDxDescriptorImpl.h"
#include "XBase/XDxFieldManager.h"
#include "XBase/ZymPtr.h"

// A counted engine object that only carries dynamic fields.
ZYM_DECLARE_CLASS(DxTestObject);
class DxTestObject : public IUnknown, public ZymObjectBase {
  ZYM_CLASS(DxTestObject);

 public:
  ~DxTestObject() override { ++s_destroyed; }
  static int s_destroyed;
};
int DxTestObject::s_destroyed = 0;

ZYM_DEFINE_CLASS(DxTestObject, DxTestObject, XBase, kCategory_Object, 0x4C2A9E71, 0x0D3B, 0x4F8E, 0x9A61,
                 0x7B5C3D2E1F01);
ZYM_INTERFACE_MAP(DxTestObject, ZYM_INTERFACE(IUnknown));

namespace {

// A new object holding one reference (released by the ZymPtr).
ZymPtr<DxTestObject> NewObject() { return ZymPtr<DxTestObject>(ZymCreate<DxTestObject>()); }

class DynamicFieldsTest : public TypeEngineSuite {
 protected:
  void SetUp() override {
    m_pManager = ZymGetSingleton<XDxFieldManager>();
    ASSERT_NE(m_pManager, nullptr);
  }

  // Fields live as long as the manager: tests look theirs up first.
  template <class I>
  I* Field(const char* pName, I* (IXDxFieldManager::*alloc)(const char*)) {
    if (IXDxFieldDescriptor* p = m_pManager->FindDescriptorByName(pName)) return static_cast<I*>(p);
    return (m_pManager->*alloc)(pName);
  }
  IXDxBoolDescriptor* BoolField(const char* pName) { return Field(pName, &IXDxFieldManager::AllocBool); }
  IXDxInt32Descriptor* Int32Field(const char* pName) { return Field(pName, &IXDxFieldManager::AllocInt32); }
  IXDxUint32Descriptor* Uint32Field(const char* pName) { return Field(pName, &IXDxFieldManager::AllocUint32); }
  IXDxRefDescriptor* RefField(const char* pName) { return Field(pName, &IXDxFieldManager::AllocRef); }

  XDxFieldManager* m_pManager = nullptr;
};

// A field's offset in the data blocks.
uint32_t OffsetOf(IXDxBoolDescriptor* p) { return static_cast<XDxBoolDescriptor*>(p)->GetOffset(); }
uint32_t OffsetOf(IXDxInt32Descriptor* p) { return static_cast<XDxInt32Descriptor*>(p)->GetOffset(); }
uint32_t OffsetOf(IXDxUint32Descriptor* p) { return static_cast<XDxUint32Descriptor*>(p)->GetOffset(); }
uint32_t OffsetOf(IXDxRefDescriptor* p) { return static_cast<XDxRefDescriptor*>(p)->GetOffset(); }

TEST_F(DynamicFieldsTest, ManagerIsASingletonOfTheBaseUnit) {
  EXPECT_EQ(XDxFieldManager::c_class.GetCategory(), kCategory_Singleton);
  EXPECT_EQ(ZymGetVezed()->FindClass(CLSID_XDxFieldManager), &XDxFieldManager::c_class);
  EXPECT_EQ(XDxFieldManager::c_pInstance, m_pManager);
  EXPECT_EQ(ZymGetSingleton<XDxFieldManager>(), m_pManager);
  EXPECT_EQ(m_pManager->RemoveDescriptorByName("anything"), ZYM_E_NOTIMPL);
  // Entry 0 of the container table is there from the start.
  EXPECT_GE(m_pManager->GetContainerTableSize(), 1u);
}

TEST_F(DynamicFieldsTest, AllocationAlignsEachFieldAfterTheLastOne) {
  uint32_t count = m_pManager->GetDxFieldCount();
  uint32_t size = m_pManager->GetBlockSize();

  IXDxBoolDescriptor* flag = m_pManager->AllocBool("Alloc.Flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetIndex(), count);
  EXPECT_EQ(OffsetOf(flag), size);
  EXPECT_EQ(flag->GetSize(), 1u);
  EXPECT_EQ(flag->GetType(), &XBase::BooleanTypeInfo::c_class);
  EXPECT_STREQ(flag->GetName(), "Alloc.Flag");
  EXPECT_EQ(m_pManager->GetBlockSize(), size + 1);

  // The next field starts at the next multiple of its alignment.
  IXDxUint32Descriptor* number = m_pManager->AllocUint32("Alloc.Number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetIndex(), count + 1);
  EXPECT_EQ(OffsetOf(number), (size + 1 + 3) / 4 * 4);
  EXPECT_EQ(number->GetType(), &XBase::Uint32TypeInfo::c_class);
  EXPECT_EQ(m_pManager->GetBlockSize(), OffsetOf(number) + 4);

  IXDxRefDescriptor* ref = m_pManager->AllocRef("Alloc.Ref");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetSize(), sizeof(IUnknown*));
  EXPECT_EQ(OffsetOf(ref) % alignof(IUnknown*), 0u);
  EXPECT_GE(OffsetOf(ref), OffsetOf(number) + 4);
  EXPECT_EQ(ref->GetType(), &XBase::InterfaceTypeInfo::c_class);

  IXDxInt32Descriptor* signedNumber = m_pManager->AllocInt32("Alloc.Signed");
  ASSERT_NE(signedNumber, nullptr);
  EXPECT_EQ(signedNumber->GetType(), &XBase::Int32TypeInfo::c_class);
  EXPECT_EQ(m_pManager->GetDxFieldCount(), count + 4);
  EXPECT_EQ(m_pManager->GetDescriptorAtIndex(count + 1), number);

  // Names are unique regardless of letter case.
  EXPECT_EQ(m_pManager->AllocUint32("ALLOC.FLAG"), nullptr);
  EXPECT_EQ(m_pManager->AllocBool("Alloc.Flag"), nullptr);
  EXPECT_EQ(m_pManager->GetDxFieldCount(), count + 4);
  EXPECT_EQ(m_pManager->FindDescriptorByName("alloc.number"), number);
  EXPECT_EQ(m_pManager->FindDescriptorByName("Alloc.Missing"), nullptr);

  // Interface lookup on a descriptor.
  void* pv = nullptr;
  ASSERT_EQ(ref->QueryInterface(IID_IXDxFieldDescriptor, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<IXDxFieldDescriptor*>(ref));
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(ref->QueryInterface(IID_IXDxBoolDescriptor, &pv), ZYM_E_NOINTERFACE);
}

TEST_F(DynamicFieldsTest, ReadingAFieldNeverGivesTheObjectABlock) {
  IXDxBoolDescriptor* flag = BoolField("Read.Flag");
  IXDxUint32Descriptor* number = Uint32Field("Read.Number");
  IXDxRefDescriptor* ref = RefField("Read.Ref");
  ZymPtr<DxTestObject> a = NewObject(), b = NewObject();
  EXPECT_FALSE(flag->Get(a));
  EXPECT_EQ(number->Get(a), 0u);
  EXPECT_EQ(ref->Get(a), nullptr);
  EXPECT_TRUE(number->IsDefault(a));
  EXPECT_TRUE(number->Compare(a, b));
  EXPECT_EQ(a->GetDynamicFieldId(), 0u);
  EXPECT_EQ(a->GetFlagsByte(), 2);
}

TEST_F(DynamicFieldsTest, SettingAFieldFurtherOutGrowsTheBlockAndKeepsTheRest) {
  IXDxUint32Descriptor* first = Uint32Field("Grow.First");
  IXDxInt32Descriptor* middle = Int32Field("Grow.Middle");
  IXDxBoolDescriptor* last = BoolField("Grow.Last");
  ASSERT_LT(OffsetOf(first), OffsetOf(middle));
  ASSERT_LT(OffsetOf(middle), OffsetOf(last));

  ZymPtr<DxTestObject> a = NewObject();
  first->Set(a, 0xCAFEF00Du);
  uint32_t id = XDxFieldManager::GetContainerId(a);
  EXPECT_NE(id, 0u);
  // The kind byte is left as it was.
  EXPECT_EQ(a->GetFlagsByte(), 2);
  EXPECT_FALSE(first->IsDefault(a));
  // The block ends right after the field that was set.
  EXPECT_TRUE(middle->IsDefault(a));
  EXPECT_TRUE(last->IsDefault(a));

  last->Set(a, true);
  EXPECT_EQ(XDxFieldManager::GetContainerId(a), id);
  EXPECT_EQ(first->Get(a), 0xCAFEF00Du);
  EXPECT_TRUE(last->Get(a));
  // The bytes in between read as zero; a stored zero is not default.
  EXPECT_FALSE(middle->IsDefault(a));
  EXPECT_EQ(middle->Get(a), 0);
  middle->Set(a, -5);
  EXPECT_EQ(middle->Get(a), -5);
  EXPECT_EQ(first->Get(a), 0xCAFEF00Du);

  // Another object's values are its own.
  ZymPtr<DxTestObject> b = NewObject();
  EXPECT_FALSE(first->Compare(a, b));
  EXPECT_EQ(first->CopyField(b, a, first), ZYM_OK);
  EXPECT_EQ(first->Get(b), 0xCAFEF00Du);
  EXPECT_TRUE(first->Compare(a, b));
  EXPECT_NE(XDxFieldManager::GetContainerId(b), id);
  first->Set(b, 1);
  EXPECT_EQ(first->Get(a), 0xCAFEF00Du);
}

TEST_F(DynamicFieldsTest, ReferenceFieldsHoldOneReference) {
  IXDxRefDescriptor* ref = RefField("Ref.Held");
  ZymPtr<DxTestObject> holder = NewObject(), other = NewObject();
  ZymPtr<DxTestObject> held = NewObject();
  IUnknown* pHeld = held->GetUnknown();
  EXPECT_EQ(held->GetRefCount(), 1);

  ref->Set(holder, pHeld);
  EXPECT_EQ(held->GetRefCount(), 2);
  EXPECT_EQ(ref->Get(holder), pHeld);
  // Storing the value already held keeps one reference.
  ref->Set(holder, pHeld);
  EXPECT_EQ(held->GetRefCount(), 2);
  // Copying gives the other object its own reference.
  ref->CopyField(other, holder, ref);
  EXPECT_EQ(held->GetRefCount(), 3);
  EXPECT_TRUE(ref->Compare(holder, other));
  ref->Set(other, nullptr);
  EXPECT_EQ(held->GetRefCount(), 2);
  EXPECT_FALSE(ref->IsDefault(other));
  EXPECT_EQ(ref->Get(other), nullptr);

  // The field may hold the last reference: setting the same object again
  // must not destroy it on the way.
  int destroyed = DxTestObject::s_destroyed;
  held = nullptr;
  EXPECT_EQ(DxTestObject::s_destroyed, destroyed);
  ref->Set(holder, pHeld);
  EXPECT_EQ(DxTestObject::s_destroyed, destroyed);
  EXPECT_EQ(ZymFromPrimaryInterface<DxTestObject>(pHeld)->GetRefCount(), 1);
  ref->Set(holder, nullptr);
  EXPECT_EQ(DxTestObject::s_destroyed, destroyed + 1);
}

TEST_F(DynamicFieldsTest, DestroyingAnObjectReleasesItsReferencesAndRecyclesItsId) {
  IXDxRefDescriptor* ref = RefField("Destroy.Ref");
  IXDxUint32Descriptor* number = Uint32Field("Destroy.Number");
  IXDxBoolDescriptor* flag = BoolField("Destroy.Flag");
  ZymPtr<DxTestObject> held = NewObject();
  DxTestObject* pHolder = ZymCreate<DxTestObject>();
  pHolder->AddRef();
  ref->Set(pHolder, held->GetUnknown());
  number->Set(pHolder, 9);
  flag->Set(pHolder, true);
  uint32_t id = XDxFieldManager::GetContainerId(pHolder);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(held->GetRefCount(), 2);

  int destroyed = DxTestObject::s_destroyed;
  pHolder->Release();
  EXPECT_EQ(DxTestObject::s_destroyed, destroyed + 1);
  EXPECT_EQ(held->GetRefCount(), 1);

  // The released id is the next one handed out, with a fresh block.
  ZymPtr<DxTestObject> next = NewObject();
  number->Set(next, 1);
  EXPECT_EQ(XDxFieldManager::GetContainerId(next), id);
  EXPECT_EQ(ref->Get(next), nullptr);
  EXPECT_TRUE(flag->IsDefault(next));

  // Ids are handed out last released first.
  ZymPtr<DxTestObject> x = NewObject(), y = NewObject();
  number->Set(x, 1);
  number->Set(y, 1);
  uint32_t idX = XDxFieldManager::GetContainerId(x), idY = XDxFieldManager::GetContainerId(y);
  x = nullptr;
  y = nullptr;
  ZymPtr<DxTestObject> z = NewObject();
  number->Set(z, 1);
  EXPECT_EQ(XDxFieldManager::GetContainerId(z), idY);
  ZymPtr<DxTestObject> w = NewObject();
  number->Set(w, 1);
  EXPECT_EQ(XDxFieldManager::GetContainerId(w), idX);
}

TEST_F(DynamicFieldsTest, ReleasingAReferenceMayDestroyObjectsWithBlocksOfTheirOwn) {
  // holder -> middle -> leaf, each link a reference field.
  IXDxRefDescriptor* ref = RefField("Chain.Ref");
  DxTestObject* pHolder = ZymCreate<DxTestObject>();
  pHolder->AddRef();
  {
    ZymPtr<DxTestObject> middle = NewObject(), leaf = NewObject();
    ref->Set(middle, leaf->GetUnknown());
    ref->Set(pHolder, middle->GetUnknown());
  }
  int destroyed = DxTestObject::s_destroyed;
  pHolder->Release();
  EXPECT_EQ(DxTestObject::s_destroyed, destroyed + 3);
}

TEST_F(DynamicFieldsTest, InvariantViolations) {
  ZymPtr<DxTestObject> a = NewObject();
  EXPECT_DEATH(m_pManager->GetDescriptorAtIndex(m_pManager->GetDxFieldCount()), "");
  EXPECT_DEATH(m_pManager->InternalDestroyContainer(a), "");
  // An id beyond the table.
  a->SetDynamicFieldId(m_pManager->GetContainerTableSize());
  EXPECT_DEATH(m_pManager->ReadCtrDxFieldData(a, 1), "");
  EXPECT_DEATH(m_pManager->EditCtrDxFieldData(a, 1), "");
  a->SetDynamicFieldId(0);
}

TEST_F(DynamicFieldsTest, NoMoreBlocksThanTheSixteenBitIdCanName) {
  IXDxBoolDescriptor* flag = BoolField("Many.Flag");
  EXPECT_DEATH(
      {
        for (uint32_t i = 0; i <= XDxFieldManager::kMaxContainerId; ++i) {
          DxTestObject* p = ZymCreate<DxTestObject>();
          p->AddRef();
          flag->Set(p, true);
        }
      },
      "");
}

// Runs last: takes the manager down and builds a new one.
TEST_F(DynamicFieldsTest, ObjectsOutlivingTheManagerAreLeftWithoutABlock) {
  IXDxUint32Descriptor* number = Uint32Field("Outlive.Number");
  ZymPtr<DxTestObject> a = NewObject();
  number->Set(a, 3);
  ASSERT_NE(a->GetDynamicFieldId(), 0u);
  // Only the object manager holds the manager: flushing destroys it.
  ASSERT_EQ(ZymGetVezed()->FlushSingleton(CLSID_XDxFieldManager), ZYM_OK);
  EXPECT_EQ(XDxFieldManager::c_pInstance, nullptr);
  EXPECT_EQ(a->GetDynamicFieldId(), 0u);
  EXPECT_EQ(a->GetFlagsByte(), 2);

  // With no manager, the root's clean-up of an object that claims a block
  // does nothing.
  DxTestObject* pOrphan = ZymCreate<DxTestObject>();
  pOrphan->AddRef();
  pOrphan->SetDynamicFieldId(5);
  int destroyed = DxTestObject::s_destroyed;
  pOrphan->Release();
  EXPECT_EQ(DxTestObject::s_destroyed, destroyed + 1);

  // A new manager starts empty and knows nothing of the old blocks.
  XDxFieldManager* pNew = ZymGetSingleton<XDxFieldManager>();
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->GetDxFieldCount(), 0u);
  EXPECT_EQ(pNew->GetBlockSize(), 0u);
  EXPECT_EQ(pNew->GetContainerTableSize(), 1u);
  IXDxUint32Descriptor* again = pNew->AllocUint32("Outlive.Number");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Get(a), 0u);
  again->Set(a, 4);
  EXPECT_EQ(XDxFieldManager::GetContainerId(a), 1u);
}

}  // namespace
