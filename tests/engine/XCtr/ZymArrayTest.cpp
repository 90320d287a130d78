// Array fields: copy-on-write editing and its flags, the shared empty
// arrays, container-reference arrays, string arrays and the array field
// descriptors.
#include <gtest/gtest.h>
#include <string>

#include "XBase/XStringStream.h"
#include "XBase/XTextStream.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtrTestSupport.h"
#include "engine/XBase/TypeObjectStreamFakes.h"

using namespace ctrtest;

namespace {

class ZymArrayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(); }
  void SetUp() override { m_record = ZymCreate<TestRecord>(); }

  static const XMFDescriptor* Array(const char* pName) {
    const XContainerClass& c = TestRecord::c_class;
    for (uint32_t i = 0; i < c.GetEnumFieldCount(); ++i)
      if (std::strcmp(c.GetEnumField(i)->GetName(), pName) == 0)
        return static_cast<const XMFDescriptor*>(c.GetEnumField(i));
    ADD_FAILURE() << "no field " << pName;
    return nullptr;
  }
  uint32_t IntsOffset() const { return Array("Ints")->GetOffset(); }

  static ZymPtr<TestLeaf> Leaf(int32_t value) {
    ZymPtr<TestLeaf> p(ZymCreate<TestLeaf>());
    p->m_nValue = value;
    return p;
  }
  static std::vector<int32_t> Values(const ZymMF<TestLeaf*>& a) {
    std::vector<int32_t> v;
    for (uint32_t i = 0; i < a.GetCount(); ++i) v.push_back(a[i] ? a[i]->m_nValue : -1);
    return v;
  }

  ZymPtr<TestRecord> m_record;
};

TEST_F(ZymArrayTest, NewFieldsShareTheEmptyArrayOfTheirKind) {
  ZymArray* pPlain = ZymGetEmptyArray(kZymArrayKind_Plain);
  ZymArray* pMem2 = ZymGetEmptyArray(kZymArrayKind_Plain, kZymMem_Mem2);
  EXPECT_EQ(m_record->m_Ints.GetArray(), pPlain);
  EXPECT_EQ(m_record->m_Floats.GetArray(), pPlain);
  EXPECT_EQ(m_record->m_Coords4.GetArray(), pMem2);
  EXPECT_EQ(m_record->m_Names.GetArray(), ZymGetEmptyArray(kZymArrayKind_String));
  EXPECT_EQ(m_record->m_Children.GetArray(), ZymGetEmptyArray(kZymArrayKind_Container));
  EXPECT_NE(pPlain, pMem2);
  EXPECT_EQ(pMem2->GetMemoryKind(), kZymMem_Mem2);
  EXPECT_EQ(pPlain->GetCapacity(), 0u);
  EXPECT_EQ(pPlain->GetCount(), 0u);
  // Each of the eight exists, apart from the others.
  EXPECT_NE(ZymGetEmptyArray(kZymArrayKind_Interface), ZymGetEmptyArray(kZymArrayKind_Interface, kZymMem_Mem2));
  // Arrays offer no interfaces.
  void* pv = &pv;
  EXPECT_EQ(pPlain->QueryInterface(IID_IUnknown, &pv), ZYM_E_NOTIMPL);
  EXPECT_EQ(pv, nullptr);
}

TEST_F(ZymArrayTest, EditingAnEmptyFieldAllocatesExactlyTheCount) {
  ZymArray* pEmpty = ZymGetEmptyArray(kZymArrayKind_Plain);
  uint32_t shared = pEmpty->GetRefCount();
  uint32_t previous = 99;
  int32_t* p = static_cast<int32_t*>(ZymEditMF(m_record, IntsOffset(), 31, 4, 5, 0, &previous));
  EXPECT_EQ(previous, 0u);
  ZymArray* a = m_record->m_Ints.GetArray();
  EXPECT_NE(a, pEmpty);
  EXPECT_EQ(pEmpty->GetRefCount(), shared - 1);
  EXPECT_EQ(a->GetCount(), 5u);
  EXPECT_EQ(a->GetCapacity(), 5u * 4);
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(p, a->GetData());
  // New elements start as zero.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i], 0);
  // Memory kind 2 fields keep their kind in new storage.
  m_record->m_Coords4.Edit(3);
  EXPECT_EQ(m_record->m_Coords4.GetArray()->GetMemoryKind(), kZymMem_Mem2);
}

TEST_F(ZymArrayTest, PrivateArraysGrowToPowersOfTwoAndKeepTheirElements) {
  int32_t* p = m_record->m_Ints.Edit(5);
  for (int i = 0; i < 5; ++i) p[i] = i + 1;
  ZymArray* a = m_record->m_Ints.GetArray();
  uint16_t edits = a->GetEditCounter();
  // Same count: same storage, one more edit.
  EXPECT_EQ(m_record->m_Ints.Edit(5), p);
  EXPECT_EQ(m_record->m_Ints.GetArray(), a);
  EXPECT_EQ(a->GetEditCounter(), edits + 1);
  // 5 to 6 elements: room for 8.
  p = m_record->m_Ints.Edit(6);
  a = m_record->m_Ints.GetArray();
  EXPECT_EQ(a->GetCapacity(), 8u * 4);
  EXPECT_EQ(a->GetCount(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i], i + 1);
  // Within the capacity the storage stays.
  EXPECT_EQ(m_record->m_Ints.Edit(8), p);
  // Shrinking keeps the storage.
  EXPECT_EQ(m_record->m_Ints.Edit(2), p);
  EXPECT_EQ(m_record->m_Ints.GetCount(), 2u);
}

TEST_F(ZymArrayTest, EditFlags) {
  int32_t* p = m_record->m_Ints.Edit(4);
  for (int i = 0; i < 4; ++i) p[i] = 10 + i;
  uint32_t previous = 0;
  // Relative: the count is added.
  p = m_record->m_Ints.Edit(2, kZymEditMF_Relative, &previous);
  EXPECT_EQ(previous, 4u);
  EXPECT_EQ(m_record->m_Ints.GetCount(), 6u);
  EXPECT_EQ(p[3], 13);
  // Never shrink.
  m_record->m_Ints.Edit(1, kZymEditMF_NoShrink);
  EXPECT_EQ(m_record->m_Ints.GetCount(), 6u);
  // Discard: new storage need not keep the elements (sharing forces it).
  ZymPtr<TestRecord> other(ZymCreate<TestRecord>());
  Array("Ints")->CopyField(other, m_record, Array("Ints"));
  p = other->m_Ints.Edit(6, kZymEditMF_Discard);
  EXPECT_EQ(p[3], 0);
  EXPECT_EQ(m_record->m_Ints.GetData()[3], 13);

  // Count 0 with flag 0x08 puts the shared empty array back.
  ZymArray* pEmpty = ZymGetEmptyArray(kZymArrayKind_Plain);
  uint32_t shared = pEmpty->GetRefCount();
  m_record->m_Ints.Edit(0, kZymEditMF_EmptyToShared);
  EXPECT_EQ(m_record->m_Ints.GetArray(), pEmpty);
  EXPECT_EQ(pEmpty->GetRefCount(), shared + 1);
  // On a private array that is already empty only the edit counter moves.
  m_record->m_Floats.Edit(3);
  m_record->m_Floats.Edit(0);
  ZymArray* a = m_record->m_Floats.GetArray();
  uint16_t edits = a->GetEditCounter();
  m_record->m_Floats.Edit(0, kZymEditMF_EmptyToShared);
  EXPECT_EQ(m_record->m_Floats.GetArray(), a);
  EXPECT_EQ(a->GetEditCounter(), edits + 1);
  // Memory kind 2 fields get their own kind's empty array back.
  m_record->m_Coords4.Edit(2);
  m_record->m_Coords4.Edit(0, kZymEditMF_EmptyToShared);
  EXPECT_EQ(m_record->m_Coords4.GetArray(), ZymGetEmptyArray(kZymArrayKind_Plain, kZymMem_Mem2));

  EXPECT_DEATH(ZymEditMF(static_cast<XContainer*>(nullptr), 0, 0, 4, 1, 0, nullptr), "");
}

TEST_F(ZymArrayTest, CopiedArraysAreSharedUntilEdited) {
  int32_t* p = m_record->m_Ints.Edit(3);
  p[0] = 1;
  p[1] = 2;
  p[2] = 3;
  ZymPtr<TestRecord> copy(ZymCreate<TestRecord>());
  Array("Ints")->CopyField(copy, m_record, Array("Ints"));
  ZymArray* shared = m_record->m_Ints.GetArray();
  EXPECT_EQ(copy->m_Ints.GetArray(), shared);
  EXPECT_EQ(shared->GetRefCount(), 2u);
  EXPECT_EQ(Array("Ints")->Compare(copy, m_record), 1);

  // Editing one side gives it a private copy; the other keeps the original.
  int32_t* q = copy->m_Ints.Edit(3);
  EXPECT_NE(copy->m_Ints.GetArray(), shared);
  EXPECT_EQ(shared->GetRefCount(), 1u);
  q[1] = 20;
  EXPECT_EQ(m_record->m_Ints.GetData()[1], 2);
  EXPECT_EQ(copy->m_Ints.GetData()[0], 1);
  EXPECT_EQ(Array("Ints")->Compare(copy, m_record), 0);
  // A shared array is copied exactly, without rounding.
  EXPECT_EQ(copy->m_Ints.GetArray()->GetCapacity(), 3u * 4);

  // Copying between array fields of different element types is refused.
  EXPECT_DEATH(Array("Ints")->CopyField(copy, m_record, Array("UInts")), "");
}

TEST_F(ZymArrayTest, ContainerArraysCountTheirReferences) {
  ZymPtr<TestLeaf> a = Leaf(0), b = Leaf(1), c = Leaf(2), n0 = Leaf(10), n1 = Leaf(11);
  ZymMF<TestLeaf*>& children = m_record->m_Children;
  children.Append(a);
  children.Append(b);
  children.Append(c);
  EXPECT_EQ(a->GetRefCount(), 2);
  // Inserting two children at index 1 of three.
  TestLeaf* inserted[] = {n0, n1};
  children.Insert(inserted, 1, 2);
  EXPECT_EQ(Values(children), (std::vector<int32_t>{0, 10, 11, 1, 2}));
  EXPECT_EQ(n0->GetRefCount(), 2);
  // Replacing releases the old element.
  children.Set(4, n0);
  EXPECT_EQ(c->GetRefCount(), 1);
  EXPECT_EQ(n0->GetRefCount(), 3);
  // Removing releases and closes the gap.
  children.Remove(1, 2);
  EXPECT_EQ(Values(children), (std::vector<int32_t>{0, 1, 10}));
  EXPECT_EQ(n1->GetRefCount(), 1);
  EXPECT_EQ(n0->GetRefCount(), 2);
  children.Remove(0, 0);
  EXPECT_EQ(children.GetCount(), 3u);

  // The offset forms do the same on the field of a container.
  uint32_t offset = Array("Children")->GetOffset();
  ZymAppendMFCtr(m_record, offset, 35, n1);
  ZymSetMFCtr(m_record, offset, 35, nullptr, 0);
  ZymRemoveMFCtr(m_record, offset, 35, 2, 1);
  EXPECT_EQ(Values(children), (std::vector<int32_t>{-1, 1, 11}));
  EXPECT_EQ(a->GetRefCount(), 1);

  EXPECT_DEATH(ZymRemoveMFCtr(m_record, offset, 35, 3, 1), "");
  EXPECT_DEATH(ZymRemoveMFCtr(m_record, offset, 35, 2, 2), "");
  EXPECT_DEATH(ZymSetMFCtr(m_record, offset, 35, nullptr, 3), "");
  EXPECT_DEATH(ZymAppendMFCtr(m_record, offset, 35, nullptr), "");
  EXPECT_DEATH(children.Insert(inserted, 4, 1), "");

  // A shared array is made private before it changes.
  ZymPtr<TestRecord> copy(ZymCreate<TestRecord>());
  Array("Children")->CopyField(copy, m_record, Array("Children"));
  EXPECT_EQ(b->GetRefCount(), 2);
  copy->m_Children.Remove(1, 1);
  EXPECT_EQ(Values(children), (std::vector<int32_t>{-1, 1, 11}));
  EXPECT_EQ(Values(copy->m_Children), (std::vector<int32_t>{-1, 11}));
  EXPECT_EQ(b->GetRefCount(), 2);

  // Destroying the containers releases their children.
  m_record = nullptr;
  copy = nullptr;
  EXPECT_EQ(b->GetRefCount(), 1);
  EXPECT_EQ(n1->GetRefCount(), 1);
}

TEST_F(ZymArrayTest, InterfaceArraysCountTheirReferences) {
  ZymPtr<TestLeaf> a = Leaf(0), b = Leaf(1);
  IUnknown* pa = a->GetUnknown();
  IUnknown* pb = b->GetUnknown();
  const uint32_t size = sizeof(IUnknown*);
  ZymArray* field = ZymGetEmptyArray(kZymArrayKind_Interface);
  field->AddRef();
  IUnknown** pp = static_cast<IUnknown**>(ZymEditMF(&field, size, 2, 0, nullptr));
  EXPECT_EQ(field->GetManager(), &g_MFIfaceDataManager);
  EXPECT_EQ(pp[0], nullptr);
  EXPECT_EQ(pp[1], nullptr);
  pp[0] = pa;
  pa->AddRef();
  pp[1] = pb;
  pb->AddRef();
  EXPECT_EQ(a->GetRefCount(), 2);

  // Editing a shared array copies the references into private storage.
  ZymArray* pShared = field;
  pShared->AddRef();
  pp = static_cast<IUnknown**>(ZymEditMF(&field, size, 3, 0, nullptr));
  EXPECT_NE(field, pShared);
  EXPECT_EQ(pp[0], pa);
  EXPECT_EQ(pp[2], nullptr);
  EXPECT_EQ(a->GetRefCount(), 3);
  pShared->Release();
  EXPECT_EQ(a->GetRefCount(), 2);

  // Growing the only owner hands the references over.
  pp = static_cast<IUnknown**>(ZymEditMF(&field, size, 8, 0, nullptr));
  EXPECT_EQ(pp[0], pa);
  EXPECT_EQ(pp[1], pb);
  EXPECT_EQ(pp[7], nullptr);
  EXPECT_EQ(a->GetRefCount(), 2);
  EXPECT_EQ(b->GetRefCount(), 2);

  // Shrinking releases the dropped elements, destroying the array the rest.
  ZymEditMF(&field, size, 1, 0, nullptr);
  EXPECT_EQ(b->GetRefCount(), 1);
  EXPECT_EQ(a->GetRefCount(), 2);
  field->Release();
  EXPECT_EQ(a->GetRefCount(), 1);
}

TEST_F(ZymArrayTest, ZymSetStoresACountedReference) {
  ZymPtr<TestLeaf> a = Leaf(1), b = Leaf(2);
  uint32_t offset = TestRecord::c_class.GetEnumField(10)->GetOffset();
  ZymSet<TestLeaf*, TestLeaf>(m_record, a.Get(), offset, 10);
  EXPECT_EQ(m_record->m_pRef, a.Get());
  EXPECT_EQ(a->GetRefCount(), 2);
  // The same object again: referenced before the old one is released.
  ZymSet<TestLeaf*, TestLeaf>(m_record, a.Get(), offset, 10);
  EXPECT_EQ(a->GetRefCount(), 2);
  ZymSet(m_record->m_pRef, b.Get());
  EXPECT_EQ(a->GetRefCount(), 1);
  EXPECT_EQ(b->GetRefCount(), 2);
  ZymSet<TestLeaf*, TestLeaf>(m_record, nullptr, offset, 10);
  EXPECT_EQ(m_record->m_pRef, nullptr);
  EXPECT_EQ(b->GetRefCount(), 1);
}

TEST_F(ZymArrayTest, FindingInstancesByClass) {
  ZymPtr<TestLeaf> leaf = Leaf(1);
  ZymPtr<TestDerived> derived(ZymCreate<TestDerived>());
  XContainer** pp = m_record->m_Children.Edit(3);
  pp[1] = leaf;
  leaf->AddRef();
  pp[2] = derived;
  derived->AddRef();
  const ZymContainerArray* a = static_cast<const ZymContainerArray*>(m_record->m_Children.GetArray());
  EXPECT_TRUE(a->ContainsInstanceOfType(&TestLeaf::c_class));
  EXPECT_EQ(a->FindInstanceOfType(&TestLeaf::c_class), static_cast<XContainer*>(leaf.Get()));
  EXPECT_EQ(a->FindInstanceOfType(&TestDerived::c_class), static_cast<XContainer*>(derived.Get()));
  EXPECT_EQ(a->FindInstanceOfType(&XContainer::c_class), static_cast<XContainer*>(leaf.Get()));
  EXPECT_FALSE(a->ContainsInstanceOfType(&TestRecord::c_class));
}

TEST_F(ZymArrayTest, StringArraysShareTheirStrings) {
  XString* p = m_record->m_Names.Edit(3);
  p[0] = "zero";
  p[1] = "one";
  p[2] = "two";
  XString one = p[1];
  EXPECT_EQ(one.GetRefCount(), 2u);
  // Shrinking empties the dropped strings.
  m_record->m_Names.Edit(1);
  EXPECT_EQ(one.GetRefCount(), 1u);
  // Growing within the capacity shows empty strings.
  p = m_record->m_Names.Edit(2);
  EXPECT_TRUE(p[1].IsEmpty());
  EXPECT_STREQ(p[0].c_str(), "zero");
  // A copy shares the strings of the original until it is edited.
  ZymPtr<TestRecord> copy(ZymCreate<TestRecord>());
  Array("Names")->CopyField(copy, m_record, Array("Names"));
  XString* q = copy->m_Names.Edit(4);
  EXPECT_STREQ(q[0].c_str(), "zero");
  EXPECT_EQ(q[0].GetRefCount(), 2u);
  EXPECT_TRUE(q[3].IsEmpty());
  // Growing past the capacity of an unshared array moves the strings.
  q = copy->m_Names.Edit(9);
  EXPECT_STREQ(q[0].c_str(), "zero");
  EXPECT_EQ(q[0].GetRefCount(), 2u);
}

TEST_F(ZymArrayTest, ReadingAStoredEmptyArrayLeavesTheFieldAlone) {
  int32_t* p = m_record->m_Ints.Edit(2);
  p[0] = 5;
  ZymArray* a = m_record->m_Ints.GetArray();
  FakeInputStream in;  // reports a count of 0
  EXPECT_EQ(Array("Ints")->DoRead(&in, m_record), ZYM_OK);
  EXPECT_EQ(m_record->m_Ints.GetArray(), a);
  EXPECT_EQ(m_record->m_Ints.GetCount(), 2u);
  ASSERT_EQ(in.m_calls.size(), 1u);
  EXPECT_EQ(in.m_calls[0].m_op, "ReadArraySize");
  EXPECT_EQ(in.m_calls[0].m_name, "Ints");
  // A failing count read is reported.
  FakeInputStream failing;
  failing.m_nFailAt = 0;
  EXPECT_EQ(Array("Ints")->DoRead(&failing, m_record), ZYM_E_ENDOFSTREAM);
}

TEST_F(ZymArrayTest, ArraysWriteTheirCountThenTheElements) {
  m_record->m_Bytes.Edit(3);
  m_record->m_Shorts.Edit(2);
  FakeOutputStream out;
  EXPECT_EQ(Array("Bytes")->DoWrite(&out, m_record), ZYM_OK);
  EXPECT_EQ(Array("Shorts")->DoWrite(&out, m_record), ZYM_OK);
  EXPECT_EQ(Array("Floats")->DoWrite(&out, m_record), ZYM_OK);
  ASSERT_EQ(out.m_calls.size(), 5u);
  // One-byte elements as one block; others with one array operation; an
  // empty array writes its count only.
  EXPECT_EQ(out.m_calls[0].m_op, "WriteArraySize");
  EXPECT_EQ(out.m_calls[0].m_nCount, 3u);
  EXPECT_EQ(out.m_calls[1].m_op, "WriteBytes");
  EXPECT_EQ(out.m_calls[1].m_pData, m_record->m_Bytes.GetData());
  EXPECT_EQ(out.m_calls[2].m_nCount, 2u);
  EXPECT_EQ(out.m_calls[3].m_op, "Write");
  EXPECT_EQ(out.m_calls[3].m_type, "s16");
  EXPECT_EQ(out.m_calls[3].m_nCount, 2u);
  EXPECT_EQ(out.m_calls[4].m_op, "WriteArraySize");
  EXPECT_EQ(out.m_calls[4].m_nCount, 0u);
  EXPECT_DEATH(Array("Ints")->SetFieldComponents(m_record, 1, nullptr), "");
  EXPECT_DEATH(Array("Ints")->ReadField(nullptr, nullptr), "");
}

TEST_F(ZymArrayTest, DescriptorAccessToTheElements) {
  int32_t* p = static_cast<int32_t*>(Array("Ints")->EditField(m_record, 2, 0, nullptr));
  p[0] = 7;
  p[1] = -1;
  uint32_t count = 0;
  EXPECT_EQ(Array("Ints")->ReadField(m_record, &count), p);
  EXPECT_EQ(count, 2u);
  XString text;
  XStringStream target(&text);
  XTextStream stream(&target);
  Array("Ints")->Write(stream, m_record);
  EXPECT_STREQ(text.c_str(), "Int32[2] { 7, -1 }");
  text = "";
  XStringStream target2(&text);
  XTextStream stream2(&target2);
  Array("Ints")->Write(stream2, nullptr);
  Array("Vectors2")->Write(stream2, m_record);
  m_record->m_Vectors2.Edit(1)[0] = {1, 2};
  Array("Vectors2")->Write(stream2, m_record);
  EXPECT_STREQ(text.c_str(), "Int32[0] { }Vector2f[0] {  }Vector2f[1] { (x = 1.000000, y = 2.000000) }");
}

}  // namespace
