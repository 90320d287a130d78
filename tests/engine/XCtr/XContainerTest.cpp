// Containers: counting, the "CTNR" record in binary and XML archives
// (exact bytes, field order, round trips of every field kind), the failures
// of broken records, cloning.
#include <gtest/gtest.h>
#include <string>

#include "XCtr/XFieldDescriptor.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtrTestSupport.h"

using namespace ctrtest;

namespace {

// Takes containers through creation, counting, archiving and cloning, and checks the exact bytes
// and the reloaded values. The usual path is to fill an object, turn it into an archive string
// with WriteBinary or WriteXml, read that string into a new object graph, and compare the two.
// RecordGraph and Fill build the source and ExpectLoaded states what a reload must yield. The
// failure tests instead patch or cut the string at ObjectDataOffset, where the first object's
// "CTNR" record starts, and expect the read to fail. The tests share the engine started once for
// the suite, the class objects and the setter call counter, so counts are taken relative to a
// start value or reset first.
class XContainerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(); }
};

// Serves as a non-null address for m_pfnCallback: an archive brings the field back as null, while
// Clone keeps the address.
void TestCallback(int) {}

// Edit sizes the array to the number of values and returns its storage, which the loop then fills.
// Callers name T where the braces hold plain ints: {0, 7, 255, 128} alone would deduce int, which
// conflicts with a ZymMF<uint8_t> field.
template <class T>
void FillArray(ZymMF<T>& field, std::initializer_list<T> values) {
  T* p = field.Edit((uint32_t)values.size());
  for (const T& v : values) *p++ = v;
}

// The counts are asserted first because memcmp reads a's count of elements from both arrays. A
// failed ASSERT leaves just this helper, so the calling test carries on with its next check.
// Elements are compared bit by bit, which suits plain values but not strings or object references.
template <class T>
void ExpectSameBytes(const ZymMF<T>& a, const ZymMF<T>& b, const char* pName) {
  ASSERT_EQ(a.GetCount(), b.GetCount()) << pName;
  EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), a.GetCount() * sizeof(T)), 0) << pName;
}

// Every field of a record set to values that differ from the defaults.
void Fill(TestRecord* r, TestLeaf* pRef, TestLeaf* pChild1, TestLeaf* pChild2) {
  r->m_bBool = false;
  // The integers lie where a wrong width or sign changes them: 200 read as a signed byte would be
  // -56, and 60000 read as a signed 16-bit value would be -5536.
  r->m_s8 = -100;
  r->m_u8 = 200;
  r->m_s16 = -30000;
  r->m_u16 = 60000;
  r->m_s32 = -2000000000;
  r->m_u32 = 4000000000u;
  // The floating-point values used here are exact in binary, so equality can be demanded even
  // after a trip through the text of an XML archive.
  r->m_f32 = -1.25f;
  r->m_eMode = kTestModeIgnore;
  r->m_Name = "Record name";
  r->SetRef(pRef);
  r->m_pfnCallback = &TestCallback;
  // Sets the highest and the lowest bit, so losing either 32-bit half would show.
  r->m_nBits = 0x8000000000000001ull;
  r->m_nHandle = 99;
  r->m_Vector2 = {1.5f, -2.5f};
  r->m_Vector3 = {1, 2, 3};
  r->m_Coord3 = {-4, -5, -6};
  r->m_Vector4 = {0.5f, 0.25f, 0.125f, 8};
  r->m_Coord4 = {9, 10, 11, 12};
  r->m_Color = {0.25f, 0.5f, 0.75f, 1};
  r->m_Color4ub = {1, 2, 254, 255};
  r->m_Rotation = {0, 0, 1, 0.5f};
  r->m_Bounds = {1, 2, 3, 4.5f};
  r->m_Box = {-1, -2, -3, 1, 2, 3};
  // Treats the matrix as nine consecutive floats. Each element gets its own value, from 0.5 to
  // 4.5, so swapped rows or columns are noticed.
  float* m3 = reinterpret_cast<float*>(&r->m_Matrix3);
  for (int i = 0; i < 9; ++i) m3[i] = 0.5f * (float)(i + 1);
  float* m43 = reinterpret_cast<float*>(&r->m_Matrix43);
  for (int i = 0; i < 12; ++i) m43[i] = -0.25f * (float)(i + 1);
  float* m4 = reinterpret_cast<float*>(&r->m_Matrix4);
  for (int i = 0; i < 16; ++i) m4[i] = (float)(i * 3);
  FillArray(r->m_Flags, {true, false, true});
  FillArray<uint8_t>(r->m_Bytes, {0, 7, 255, 128});
  FillArray<int16_t>(r->m_Shorts, {-32768, 0, 32767});
  FillArray<uint16_t>(r->m_UShorts, {65535, 1});
  FillArray<int32_t>(r->m_Ints, {-7, 2147483647});
  FillArray<uint32_t>(r->m_UInts, {0xFFFFFFFFu, 3});
  FillArray<float>(r->m_Floats, {0.5f, -1024.0f, 3.0f});
  // Includes an empty string and a repeat of m_Name's text, as strings are archived by their index
  // in a shared string table.
  FillArray<XString>(r->m_Names, {XString("alpha"), XString(), XString("Record name")});
  r->m_Children.Append(pChild1);
  r->m_Children.Append(pChild2);
  // The first child is added a second time so that a reload has to restore one shared object, not
  // two equal ones.
  r->m_Children.Append(pChild1);
  FillArray<void*>(r->m_Pointers, {&r->m_u8, nullptr});
  FillArray<XVector2f>(r->m_Vectors2, {{1, 2}, {3, 4}});
  FillArray<XVector3>(r->m_Vectors3, {{5, 6, 7}});
  FillArray<XCoord2f>(r->m_Coords2, {{-1, -2}});
  FillArray<XCoord3f>(r->m_Coords3, {{0.5f, 1.5f, 2.5f}, {3, 2, 1}});
  FillArray<XCoord4f>(r->m_Coords4, {{1, 2, 3, 4}});
  FillArray<Short2>(r->m_Coords2s, {{-1, 1}, {300, -300}});
  FillArray<XVector3s>(r->m_Coords3s, {{1, 2, 3}});
  FillArray<Short4>(r->m_Coords4s, {{4, 5, 6, 7}});
  FillArray<XVector3>(r->m_Normals3f, {{0, 1, 0}});
  FillArray<XVector4>(r->m_Normals4f, {{0, 0, 1, 0}});
  FillArray<Byte3>(r->m_Normals3b, {{-128, 0, 127}});
  FillArray<Byte4>(r->m_Normals4b, {{1, -1, 2, -2}});
  FillArray<XVector3s>(r->m_Normals3s, {{-5, 5, 0}});
  FillArray<XColor4f>(r->m_Colors4f, {{1, 0, 0, 1}, {0, 1, 0, 0.5f}});
  FillArray<XColor4ub>(r->m_Colors4ub, {{10, 20, 30, 40}});
  FillArray<Packed4444>(r->m_Colors4444, {{0xF0F0}, {0x1234}});
  XMatrix4 m = r->m_Matrix4;
  FillArray<XMatrix4>(r->m_Matrices, {m, m});
  // Combines the changed bit 0x02, which is not archived, with the bits 0x0D, which are.
  r->SetContainerFlags(0x0F);
}

// The fields of a record read back from an archive: everything but the
// pointers (archived as 0) and the transient handle.
void ExpectLoaded(const TestRecord& a, const TestRecord& b, bool bXml = false) {
  EXPECT_EQ(a.m_bBool, b.m_bBool);
  EXPECT_EQ(a.m_s8, b.m_s8);
  EXPECT_EQ(a.m_u8, b.m_u8);
  EXPECT_EQ(a.m_s16, b.m_s16);
  EXPECT_EQ(a.m_u16, b.m_u16);
  EXPECT_EQ(a.m_s32, b.m_s32);
  EXPECT_EQ(a.m_u32, b.m_u32);
  EXPECT_EQ(a.m_f32, b.m_f32);
  EXPECT_EQ(a.m_eMode, b.m_eMode);
  EXPECT_STREQ(a.m_Name.c_str(), b.m_Name.c_str());
  // Guards the dereferences that follow. It returns from this function alone, and a must have a
  // reference set as well.
  ASSERT_NE(b.m_pRef, nullptr);
  EXPECT_EQ(b.m_pRef->m_nValue, a.m_pRef->m_nValue);
  EXPECT_STREQ(b.m_pRef->m_Label.c_str(), a.m_pRef->m_Label.c_str());
  EXPECT_EQ(b.m_pfnCallback, nullptr);
  // XML archives have no form for 64-bit values: the field keeps its value.
  EXPECT_EQ(b.m_nBits, bXml ? 0u : a.m_nBits);
  EXPECT_EQ(b.m_nHandle, 0u);
#define CTRTEST_SAME_STRUCT(m) EXPECT_EQ(std::memcmp(&a.m, &b.m, sizeof(a.m)), 0) << #m
  // Compares the raw bytes of both members, so any padding would count too; the macro prints the
  // member's name on failure.
  CTRTEST_SAME_STRUCT(m_Vector2);
  CTRTEST_SAME_STRUCT(m_Vector3);
  CTRTEST_SAME_STRUCT(m_Coord3);
  CTRTEST_SAME_STRUCT(m_Vector4);
  CTRTEST_SAME_STRUCT(m_Coord4);
  CTRTEST_SAME_STRUCT(m_Color);
  CTRTEST_SAME_STRUCT(m_Color4ub);
  CTRTEST_SAME_STRUCT(m_Rotation);
  CTRTEST_SAME_STRUCT(m_Bounds);
  CTRTEST_SAME_STRUCT(m_Box);
  CTRTEST_SAME_STRUCT(m_Matrix3);
  CTRTEST_SAME_STRUCT(m_Matrix43);
  CTRTEST_SAME_STRUCT(m_Matrix4);
#undef CTRTEST_SAME_STRUCT
  ExpectSameBytes(a.m_Flags, b.m_Flags, "Flags");
  ExpectSameBytes(a.m_Bytes, b.m_Bytes, "Bytes");
  ExpectSameBytes(a.m_Shorts, b.m_Shorts, "Shorts");
  ExpectSameBytes(a.m_UShorts, b.m_UShorts, "UShorts");
  ExpectSameBytes(a.m_Ints, b.m_Ints, "Ints");
  ExpectSameBytes(a.m_UInts, b.m_UInts, "UInts");
  ExpectSameBytes(a.m_Floats, b.m_Floats, "Floats");
  ASSERT_EQ(b.m_Names.GetCount(), a.m_Names.GetCount());
  // Compared as text, so the two string objects need not be identical in memory.
  for (uint32_t i = 0; i < a.m_Names.GetCount(); ++i) EXPECT_STREQ(b.m_Names[i].c_str(), a.m_Names[i].c_str());
  // The children: shared references stay shared.
  ASSERT_EQ(b.m_Children.GetCount(), 3u);
  EXPECT_EQ(b.m_Children[0]->m_nValue, a.m_Children[0]->m_nValue);
  EXPECT_EQ(b.m_Children[1]->m_nValue, a.m_Children[1]->m_nValue);
  EXPECT_EQ(b.m_Children[0], b.m_Children[2]);
  EXPECT_NE(b.m_Children[0], b.m_Children[1]);
  ASSERT_EQ(b.m_Pointers.GetCount(), 2u);
  // This element held the address of m_u8 when it was written. The array keeps its count of two,
  // but the address is stored as 0.
  EXPECT_EQ(b.m_Pointers[0], nullptr);
  EXPECT_EQ(b.m_Pointers[1], nullptr);
  ExpectSameBytes(a.m_Vectors2, b.m_Vectors2, "Vectors2");
  ExpectSameBytes(a.m_Vectors3, b.m_Vectors3, "Vectors3");
  ExpectSameBytes(a.m_Coords2, b.m_Coords2, "Coords2");
  ExpectSameBytes(a.m_Coords3, b.m_Coords3, "Coords3");
  ExpectSameBytes(a.m_Coords4, b.m_Coords4, "Coords4");
  ExpectSameBytes(a.m_Coords2s, b.m_Coords2s, "Coords2s");
  ExpectSameBytes(a.m_Coords3s, b.m_Coords3s, "Coords3s");
  ExpectSameBytes(a.m_Coords4s, b.m_Coords4s, "Coords4s");
  ExpectSameBytes(a.m_Normals3f, b.m_Normals3f, "Normals3f");
  ExpectSameBytes(a.m_Normals4f, b.m_Normals4f, "Normals4f");
  ExpectSameBytes(a.m_Normals3b, b.m_Normals3b, "Normals3b");
  ExpectSameBytes(a.m_Normals4b, b.m_Normals4b, "Normals4b");
  ExpectSameBytes(a.m_Normals3s, b.m_Normals3s, "Normals3s");
  ExpectSameBytes(a.m_Colors4f, b.m_Colors4f, "Colors4f");
  ExpectSameBytes(a.m_Colors4ub, b.m_Colors4ub, "Colors4ub");
  ExpectSameBytes(a.m_Colors4444, b.m_Colors4444, "Colors4444");
  ExpectSameBytes(a.m_Matrices, b.m_Matrices, "Matrices");
  // The persistent flags travel, the changed bit is the new object's.
  EXPECT_EQ(b.GetContainerFlags(), 0x0F);
}

// Keeps one counted reference to each object beside those the record takes, so tests can still
// inspect the children and their counts. The referenced objects must exist before Fill is called.
struct RecordGraph {
  RecordGraph() {
    m_pRecord = ZymCreate<TestRecord>();
    m_pRef = ZymCreate<TestLeaf>();
    // The values 41, 1 and 2 differ, so a reload that mixes up the three objects is caught.
    m_pRef->m_nValue = 41;
    m_pRef->m_Label = "referenced";
    // A TestDerived among the leaves, so the archive has to record each object's own class and not
    // the field's declared one.
    m_pChild1 = ZymCreate<TestDerived>();
    m_pChild1->m_nValue = 1;
    m_pChild2 = ZymCreate<TestLeaf>();
    m_pChild2->m_nValue = 2;
    Fill(m_pRecord, m_pRef, m_pChild1, m_pChild2);
  }
  ZymPtr<TestRecord> m_pRecord;
  ZymPtr<TestLeaf> m_pRef;
  ZymPtr<TestDerived> m_pChild1;
  ZymPtr<TestLeaf> m_pChild2;
};

// Returns null for a null pointer or for any class other than TestRecord itself, derived ones
// included. The cast goes through XContainer, the class that links the interface to the record.
// The result is not counted, so the caller's root must outlive it.
TestRecord* AsRecord(IXSerializable* p) {
  if (!p || p->GetClass() != &TestRecord::c_class) return nullptr;
  return static_cast<TestRecord*>(static_cast<XContainer*>(p));
}

TEST_F(XContainerTest, CountingFollowsTheObjectRules) {
  // Other leaves may be alive already, so later checks compare against this start value.
  uint32_t live = TestLeaf::c_class.GetLiveCount();
  TestLeaf* p = ZymCreate<TestLeaf>();
  EXPECT_EQ(p->GetRefCount(), 0);
  EXPECT_EQ(TestLeaf::c_class.GetLiveCount(), live + 1);
  // AddRef returns the count before the call and Release the count after it: two AddRefs give 0
  // and 1, two Releases give 1 and 0. The last one destroys the object, which the live count
  // confirms.
  EXPECT_EQ(p->AddRef(), 0u);
  EXPECT_EQ(p->AddRef(), 1u);
  EXPECT_EQ(p->Release(), 1u);
  EXPECT_EQ(p->Release(), 0u);
  EXPECT_EQ(TestLeaf::c_class.GetLiveCount(), live);

  ZymPtr<TestLeaf> held(ZymCreate<TestLeaf>());
  void* pv = nullptr;
  EXPECT_EQ(held->QueryInterface(IID_IXSerializable, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<IXSerializable*>(held.Get()));
  // QueryInterface added a reference, which has to be given back through the interface it
  // returned. With both queries balanced, only held's own reference is left below.
  static_cast<IXSerializable*>(pv)->Release();
  EXPECT_EQ(held->QueryInterface(IID_IXTypedObject, &pv), ZYM_OK);
  static_cast<IXTypedObject*>(pv)->Release();
  EXPECT_EQ(held->GetRefCount(), 1);
  // Releasing an object that was never counted must end the process, so this runs in the death
  // test's child process.
  EXPECT_DEATH(
      {
        TestLeaf* q = ZymCreate<TestLeaf>();
        q->Release();
      },
      "");
}

TEST_F(XContainerTest, AContainerWithoutFieldsWritesTheBareRecord) {
  ZymPtr<XContainer> plain(ZymFromPrimaryInterface<XContainer>(XContainer::c_class._CreateInstance()));
  ASSERT_EQ(plain->GetContainerFlags(), 0x02);
  std::string archive = WriteBinary(plain);
  // Header, one TYPE record, the GUID and SCHM heads, a string table with
  // the empty string only, then the record: "CTNR" and three zero bytes
  // (the changed bit is not stored).
  EXPECT_EQ(archive.size(), 64u + 64u + 16u + 16u + (12u + 4u + 1u) + 7u);
  // The length is given explicitly because the text contains zero bytes, at the first of which a
  // plain C string would end.
  EXPECT_EQ(archive.substr(ObjectDataOffset(archive)), std::string("CTNR\0\0\0", 7));

  plain->SetContainerFlags(0x0F);
  archive = WriteBinary(plain);
  // The flags byte is 0x0F without the changed bit 0x02, which leaves 0x0D.
  EXPECT_EQ(archive.substr(ObjectDataOffset(archive)), std::string("CTNR\x0D\0\0", 7));
}

TEST_F(XContainerTest, ReadingKeepsTheRunTimeFlagBits) {
  ZymPtr<XContainer> plain(ZymFromPrimaryInterface<XContainer>(XContainer::c_class._CreateInstance()));
  std::string archive = WriteBinary(plain);
  // The flags byte follows the four characters of the tag, hence offset 4.
  archive[ObjectDataOffset(archive) + 4] = (char)0xFF;
  ZymPtr<IXSerializable> root;
  ASSERT_EQ(ReadBinary(archive, &root), ZYM_OK);
  XContainer* pRead = static_cast<XContainer*>(root.Get());
  EXPECT_EQ(pRead->GetClass(), static_cast<ZymClass*>(&XContainer::c_class));
  // The upper four bits of the stored 0xFF are dropped. Bit 0x02 is no proof of reading, since a
  // new container has it set anyway.
  EXPECT_EQ(pRead->GetContainerFlags(), 0x0F);
}

TEST_F(XContainerTest, DerivedFieldsComeFirstEachClassInItsOwnOrder) {
  ZymPtr<TestDerived> p(ZymCreate<TestDerived>());
  p->m_nExtra = 0x1234;
  FillArray<int32_t>(p->m_Items, {7, -1});
  p->m_nValue = 0x01020304;
  p->m_Label = "L";
  std::string archive = WriteBinary(p);
  // Numbers are stored low byte first, so 0x1234 becomes 34 12. The parts add up to 7 + 2 + 9 + 4
  // + 1 = 23 bytes.
  const char expected[] =
      "CTNR\0\0\0"                      // tag, flags (0x02 is not stored), two zero bytes
      "\x34\x12"                        // TestDerived: Extra
      "\x02\x07\0\0\0\xFF\xFF\xFF\xFF"  // Items: count 2, then the elements
      "\x04\x03\x02\x01"                // TestLeaf: Value
      "\x01";                           // Label: string 1
  // sizeof counts the literal's closing zero, which is not part of the record, hence the minus
  // one.
  EXPECT_EQ(archive.substr(ObjectDataOffset(archive)), std::string(expected, sizeof(expected) - 1));
}

TEST_F(XContainerTest, EveryFieldKindRoundTripsThroughABinaryArchive) {
  RecordGraph graph;
  std::string archive = WriteBinary(graph.m_pRecord);
  ZymPtr<IXSerializable> root;
  ASSERT_EQ(ReadBinary(archive, &root), ZYM_OK);
  TestRecord* pLoaded = AsRecord(root);
  ASSERT_NE(pLoaded, nullptr);
  ExpectLoaded(*graph.m_pRecord, *pLoaded);
  // The child of class TestDerived comes back as one.
  EXPECT_EQ(pLoaded->m_Children[0]->GetClass(), static_cast<ZymClass*>(&TestDerived::c_class));
  // Loaded objects carry their classes' ids.
  EXPECT_EQ(pLoaded->GetContainerId(), TestRecord::c_class.GetId());
  EXPECT_EQ(pLoaded->m_pRef->GetContainerId(), TestLeaf::c_class.GetId());
}

TEST_F(XContainerTest, EveryFieldKindRoundTripsThroughAnXmlArchive) {
  RecordGraph graph;
  // The checks below search the whole text, so no other name or string in the graph may contain
  // "Bits".
  std::string text = WriteXml(graph.m_pRecord);
  ASSERT_FALSE(text.empty());
  // The fields appear under their names; the refused 64-bit field does not
  // cut the record short.
  EXPECT_EQ(text.find("Bits"), std::string::npos);
  EXPECT_NE(text.find("InternalFlags"), std::string::npos);
  EXPECT_NE(text.find("Matrix43"), std::string::npos);
  EXPECT_NE(text.find("Colors4444"), std::string::npos);
  ZymPtr<IXSerializable> root;
  std::string log;
  ASSERT_EQ(ReadXml(text, &root, &log), ZYM_OK) << log;
  TestRecord* pLoaded = AsRecord(root);
  ASSERT_NE(pLoaded, nullptr);
  ExpectLoaded(*graph.m_pRecord, *pLoaded, true);
}

TEST_F(XContainerTest, AWrongTagIsReportedAndNothingElseIsRead) {
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  leaf->m_nValue = 5;
  std::string archive = WriteBinary(leaf);
  // Turns the tag into "XTNR" and leaves the archive's length and all other bytes alone.
  archive[ObjectDataOffset(archive)] = 'X';
  ZymPtr<IXSerializable> root;
  std::string log;
  EXPECT_EQ(ReadBinary(archive, &root, &log), ZYM_E_FAIL);
  EXPECT_NE(log.find("*** Could not read container ****\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("The storage layout of the container has most likely been changed.\r\n"), std::string::npos);
  // The reader may or may not hand out the object after a failure. If it does, m_nValue must still
  // be 0 and not the archived 5.
  if (root) {
    EXPECT_EQ(static_cast<TestLeaf*>(static_cast<XContainer*>(root.Get()))->m_nValue, 0);
  }
}

TEST_F(XContainerTest, DynamicFieldsInARecordMakeItUnreadable) {
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  leaf->m_nValue = 5;
  std::string archive = WriteBinary(leaf);
  // Offset 6 is the second of the two zero bytes after the tag (4 bytes) and the flags (1 byte).
  archive[ObjectDataOffset(archive) + 6] = 1;
  ZymPtr<IXSerializable> root;
  // Failure codes are negative; the test asks for a failure without fixing which one.
  EXPECT_LT(ReadBinary(archive, &root), 0);
  if (root) {
    EXPECT_EQ(static_cast<TestLeaf*>(static_cast<XContainer*>(root.Get()))->m_nValue, 0);
  }
}

TEST_F(XContainerTest, ATruncatedRecordNeverLoads) {
  RecordGraph graph;
  std::string archive = WriteBinary(graph.m_pRecord);
  size_t start = ObjectDataOffset(archive);
  // Tries each length from no object data at all up to one byte short of the whole. The root is
  // declared inside the loop, so whatever a failed read leaves behind is released before the next
  // one.
  for (size_t size = start; size < archive.size(); ++size) {
    ZymPtr<IXSerializable> root;
    EXPECT_LT(ReadBinary(archive.substr(0, size), &root), 0) << "archive cut to " << size << " bytes";
  }
}

TEST_F(XContainerTest, AReferenceToAnObjectOfAnotherClassDoesNotLoad) {
  ZymPtr<TestRecord> record(ZymCreate<TestRecord>());
  ZymPtr<TestEnums> stranger(ZymCreate<TestEnums>());
  // Bypass the typed setter to write a reference of the wrong class.
  record->m_pRef = reinterpret_cast<TestLeaf*>(static_cast<XContainer*>(stranger.Get()));
  // The direct assignment counts nothing, so the reference that the record now holds is added by
  // hand.
  stranger->AddRef();
  std::string archive = WriteBinary(record);
  ZymPtr<IXSerializable> root;
  // Writing does not object to the wrong class; the mismatch comes out when the archive is read.
  EXPECT_EQ(ReadBinary(archive, &root), ZYM_E_FAIL);
  if (TestRecord* p = AsRecord(root)) {
    EXPECT_EQ(p->m_pRef, nullptr);
  }

  // The same for an element of a container array.
  ZymPtr<TestRecord> record2(ZymCreate<TestRecord>());
  // Edit gives access to the bare slot, so this assignment is not counted either and needs its own
  // AddRef.
  XContainer** pp = record2->m_Children.Edit(1);
  pp[0] = stranger;
  stranger->AddRef();
  archive = WriteBinary(record2);
  ZymPtr<IXSerializable> root2;
  EXPECT_EQ(ReadBinary(archive, &root2), ZYM_E_FAIL);
}

TEST_F(XContainerTest, AnArrayCountBeyondReasonFailsWithoutAllocating) {
  ZymPtr<TestDerived> p(ZymCreate<TestDerived>());
  FillArray<int32_t>(p->m_Items, {7});
  std::string archive = WriteBinary(p);
  // Skips the 7 bytes of tag, flags and zeros, then the 2 bytes of Extra, which precedes Items.
  // The check for the value 1 stops the test if that layout ever changes.
  size_t count = ObjectDataOffset(archive) + 7 + 2;
  ASSERT_EQ(archive[count], 1);
  // Count 0xFFFFFFFF as a variable-length number in place of the count 1.
  archive.replace(count, 1, "\xFF\xFF\xFF\xFF\x0F", 5);
  // The new count takes five bytes: four carry seven one bits each and the last carries four, 28 +
  // 4 = 32.
  ZymPtr<IXSerializable> root;
  EXPECT_LT(ReadBinary(archive, &root), 0);
}

TEST_F(XContainerTest, CloneCopiesFieldsAndPersistentFlags) {
  RecordGraph graph;
  ZymPtr<TestRecord> copy(ZymCreate<TestRecord>());
  // Gives the copy the upper four bits and the changed bit but none of the persistent ones, so the
  // source of each bit can be told after cloning.
  copy->SetContainerFlags(0xF2);
  // Reset after the graph is built, so that setter calls made while filling it are not counted.
  g_nSetterCalls = 0;
  copy->Clone(graph.m_pRecord);
  // One setter call per single-value field (53 minus the 27 arrays).
  EXPECT_EQ(g_nSetterCalls, 27);
  // Works out as 0x0D from the source joined with the copy's own 0xF2, which is 0xFF.
  EXPECT_EQ(copy->GetContainerFlags(), (0x0F & 0x0D) | 0xF2);
  // Everything is copied, transient fields and pointers too; references
  // and arrays are shared.
  EXPECT_EQ(copy->m_nHandle, 99u);
  EXPECT_EQ(copy->m_pfnCallback, &TestCallback);
  EXPECT_EQ(copy->m_pRef, graph.m_pRef.Get());
  // The three references are those of the graph, its record and the copy.
  EXPECT_EQ(graph.m_pRef->GetRefCount(), 3);
  // Compares the array objects themselves, not their contents: the source and the copy hold the
  // same one, hence its count of 2.
  EXPECT_EQ(copy->m_Ints.GetArray(), graph.m_pRecord->m_Ints.GetArray());
  EXPECT_EQ(copy->m_Ints.GetArray()->GetRefCount(), 2u);
  const XContainerClass& c = TestRecord::c_class;
  // Compare returns 1 for equal values. Walking the class's field list means a field added to
  // TestRecord is checked without a change here.
  for (uint32_t i = 0; i < c.GetEnumFieldCount(); ++i)
    EXPECT_EQ(c.GetEnumField(i)->Compare(copy, graph.m_pRecord), 1) << c.GetEnumField(i)->GetName();

  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  // A source of another class must end the process instead of being copied in part.
  EXPECT_DEATH(copy->Clone(leaf), "");
}

TEST_F(XContainerTest, CreateCloneMakesAnUncountedCopyOfTheSameClass) {
  ZymPtr<TestVersioned> source(ZymCreate<TestVersioned>());
  source->m_nA = 12;
  source->m_nAdded = 13;
  source->m_B = "bee";
  // Bit 0x04 is persistent and has to come from the source, while 0x02 is also set in any new
  // container.
  source->SetContainerFlags(0x06);
  // The clone arrives with a count of 0, so the caller has to take the first reference; the ZymPtr
  // below does so and later frees the object.
  XContainer* pClone = source->CreateClone();
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(pClone->GetRefCount(), 0);
  EXPECT_EQ(pClone->GetClass(), static_cast<ZymClass*>(&TestVersioned::c_class));
  ZymPtr<TestVersioned> clone(static_cast<TestVersioned*>(pClone));
  EXPECT_EQ(clone->m_nA, 12);
  EXPECT_EQ(clone->m_nAdded, 13);
  EXPECT_STREQ(clone->m_B.c_str(), "bee");
  EXPECT_EQ(clone->GetContainerFlags(), 0x06);
}

}  // namespace
