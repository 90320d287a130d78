// The binary archive writer: the exact bytes of the sections, object
// numbering, the string table, variable-length numbers, the pass rules and
// failures of the destination stream.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"

ZYM_DECLARE_CLASS(TestArchiveClassNameOfFortyCharacters012);

// A class whose name has 40 characters; never registered.
class TestArchiveClassNameOfFortyCharacters012 : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestArchiveClassNameOfFortyCharacters012);

 public:
  ZRESULT Write(IXObjectOutputStream*) override { return ZYM_OK; }
  ZRESULT Read(IXObjectInputStream*) override { return ZYM_OK; }
};
ZYM_DEFINE_CLASS(TestArchiveClassNameOfFortyCharacters012, TestArchiveClassNameOfFortyCharacters012, XBase,
                 kCategory_Object, 0xDD7941A6, 0x2AEE, 0x42E7, 0xBCBE, 0x3717F08A18DC);
ZYM_INTERFACE_MAP(TestArchiveClassNameOfFortyCharacters012, ZYM_INTERFACE(IXSerializable));

namespace {

// A destination that accepts a number of bytes, then fails every write
// (with a status, or by writing less than asked). Not an engine object.
class LimitedStream : public IXStream {
 public:
  LimitedStream(size_t limit, bool bShortWrite) : m_nLimit(limit), m_bShortWrite(bShortWrite) {}
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Read(void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Write(const void* p, uint32_t n, uint32_t* pDone) override {
    size_t room = m_bytes.size() < m_nLimit ? m_nLimit - m_bytes.size() : 0;
    uint32_t m = n < room ? n : (uint32_t)room;
    if (m < n && !m_bShortWrite) {
      ++m_nFailures;
      if (pDone) *pDone = 0;
      return ZYM_E_ENDOFSTREAM;
    }
    if (m < n) ++m_nFailures;
    m_bytes.append(static_cast<const char*>(p), m);
    if (pDone) *pDone = m;
    return ZYM_OK;
  }
  ZRESULT Seek(int32_t, int32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT SetSize(uint32_t) override { return ZYM_E_NOTIMPL; }
  ZRESULT Stat(XStreamStats*) override { return ZYM_E_NOTIMPL; }

  std::string m_bytes;
  size_t m_nLimit;
  bool m_bShortWrite;
  int m_nFailures = 0;
  uint32_t m_nRefs = 0;
};

ZymPtr<XBinaryObjectOut> NewWriter() {
  return ZymPtr<XBinaryObjectOut>(
      ZymFromPrimaryInterface<XBinaryObjectOut>(ZymInternalCreateInstance(CLSID_XBinaryObjectOut)));
}

uint32_t U32At(const std::string& s, size_t at) {
  return (uint8_t)s[at] | ((uint8_t)s[at + 1] << 8) | ((uint8_t)s[at + 2] << 16) | ((uint32_t)(uint8_t)s[at + 3] << 24);
}

// Where the sections of a binary archive begin.
struct Layout {
  size_t m_nTypes = 64, m_nGuid, m_nSchema, m_nStrings, m_nObjects;
  uint32_t m_nStringCount, m_nCharBytes;
  explicit Layout(const std::string& a) {
    m_nGuid = m_nTypes + 64 * (size_t)U32At(a, 24);
    m_nSchema = m_nGuid + 16 + 16 * (size_t)U32At(a, m_nGuid + 4);
    m_nStrings = m_nSchema + 16 + U32At(a, m_nSchema + 8);
    m_nStringCount = U32At(a, m_nStrings + 4);
    m_nCharBytes = U32At(a, m_nStrings + 8);
    m_nObjects = m_nStrings + 12 + 4 * (size_t)m_nStringCount + m_nCharBytes;
  }
  // The strings in string-number order.
  std::vector<std::string> Strings(const std::string& a) const {
    std::vector<std::string> out;
    size_t chars = m_nStrings + 12 + 4 * (size_t)m_nStringCount;
    for (uint32_t i = 0; i < m_nStringCount; ++i) out.push_back(a.c_str() + chars + U32At(a, m_nStrings + 12 + 4 * i));
    return out;
  }
};

class BinaryWriterTest : public ArchiveSuite {};

TEST_F(BinaryWriterTest, ASingleObjectArchiveByteForByte) {
  ZymPtr<TestArchiveOrphan> pRoot(ZymCreate<TestArchiveOrphan>());
  ZRESULT r;
  std::string archive = WriteArchive(pRoot, &r);
  ASSERT_EQ(ZYM_OK, r);

  Bytes expected;
  // Header: magic, version 0x02000000 (bytes 00 00 00 02), reserved words,
  // one TYPE record, one object, root number 1.
  expected.Str("MOIK").U8(0).U8(0).U8(0).U8(2).Zeros(16).U32(1).U32(1).U32(1).Zeros(28);
  // TYPE: version 0, count 1, the class GUID
  // {07766193-5998-474F-9821-4294322081A2} in memory order, the name.
  expected.Str("TYPE").Zeros(4).U32(1).U32(0);
  expected.Str("\x93\x61\x76\x07\x98\x59\x4F\x47\x98\x21\x42\x94\x32\x20\x81\xA2");
  expected.Str("TestArchiveOrphan").Zeros(32 - 17);
  expected.Str("GUID").Zeros(12);
  expected.Str("SCHM").U16(1).U16(0).U32(0).U32(0);
  // Only the empty string: S = 1, B = 1, offset 0, one NUL.
  expected.Str("STRS").U32(1).U32(1).U32(0).U8(0);
  EXPECT_EQ(expected.m_s, archive);
  EXPECT_EQ(177u, archive.size());
}

TEST_F(BinaryWriterTest, LongClassNamesAreCutToThirtyOneCharacters) {
  ZymPtr<TestArchiveClassNameOfFortyCharacters012> pRoot(ZymCreate<TestArchiveClassNameOfFortyCharacters012>());
  ASSERT_EQ(40u, strlen(TestArchiveClassNameOfFortyCharacters012::c_class.GetName()));
  std::string archive = WriteArchive(pRoot);
  ASSERT_GE(archive.size(), 128u);
  EXPECT_EQ(std::string("TestArchiveClassNameOfFortyChar") + std::string(1, '\0'), archive.substr(96, 32));
}

TEST_F(BinaryWriterTest, NumbersObjectsByTypeRecordAndSharesReferences) {
  // root -> a, b, a (twice), and b -> root (a cycle); the base class has a
  // record of its own with no objects.
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root"));
  TestArchiveNode* pA = ZymCreate<TestArchiveNode>("a");
  TestArchiveNode* pB = ZymCreate<TestArchiveNode>("b");
  pRoot->Add(pA);
  pRoot->Add(pB);
  pRoot->Add(pA);
  pB->Add(pRoot);
  ZRESULT r;
  std::string archive = WriteArchive(pRoot, &r);
  ASSERT_EQ(ZYM_OK, r);

  // Three TYPE records: the node class, its base and nothing else.
  ASSERT_EQ(2u, U32At(archive, 24));
  EXPECT_EQ(3u, U32At(archive, 28));
  uint32_t first = 1;
  std::map<std::string, std::pair<uint32_t, uint32_t>> records;  // name -> first, count
  for (int i = 0; i < 2; ++i) {
    size_t at = 64 + 64 * (size_t)i;
    EXPECT_EQ("TYPE", archive.substr(at, 4));
    uint32_t count = U32At(archive, at + 8);
    records[archive.c_str() + at + 32] = {first, count};
    first += count;
    if (std::string(archive.c_str() + at + 32) == "TestArchiveNode") {
      EXPECT_EQ(7, archive[at + 4]);
    }
  }
  ASSERT_EQ(1u, records.count("TestArchiveBase"));
  EXPECT_EQ(0u, records["TestArchiveBase"].second);
  EXPECT_EQ(3u, records["TestArchiveNode"].second);

  // Objects are numbered within the class in the order the depth-first
  // counting pass met them (not by address, so the bytes do not depend on
  // where the objects live).
  std::vector<TestArchiveNode*> inOrder = {pRoot.Get(), pA, pB};
  std::map<TestArchiveNode*, uint32_t> number;
  for (uint32_t i = 0; i < 3; ++i) number[inOrder[i]] = records["TestArchiveNode"].first + i;
  EXPECT_EQ(number[pRoot.Get()], U32At(archive, 32));

  // Object data: "NODE", Id, Label, Value, child count and child numbers.
  Layout layout(archive);
  std::vector<std::string> strings = layout.Strings(archive);
  std::string data = archive.substr(layout.m_nObjects);
  Bytes expect;
  for (TestArchiveNode* p : inOrder) {
    uint32_t id = (uint32_t)(std::find(strings.begin(), strings.end(), p->m_id.c_str()) - strings.begin());
    expect.Str("NODE").Varint(id).Varint(0).U32(0).Varint((uint32_t)p->m_children.size());
    for (IXSerializable* c : p->m_children) expect.Varint(number[AsNode(c)]);
  }
  EXPECT_EQ(expect.m_s, data);
  BreakCycles(pRoot);
}

TEST_F(BinaryWriterTest, SameGraphGivesTheSameBytesWhereverItsObjectsLive) {
  // Two graphs of the same shape, their nodes created in opposite orders.
  auto build = [](bool bReverse) {
    std::vector<TestArchiveNode*> nodes(6);
    for (int i = 0; i < 6; ++i) {
      int k = bReverse ? 5 - i : i;
      nodes[k] = ZymCreate<TestArchiveNode>(("n" + std::to_string(k)).c_str());
    }
    ZymPtr<TestArchiveNode> pRoot(nodes[0]);
    for (int i = 1; i < 6; ++i) nodes[(i - 1) / 2]->Add(nodes[i]);
    nodes[5]->Add(nodes[1]);
    return pRoot;
  };
  ZymPtr<TestArchiveNode> pFirst = build(false);
  ZymPtr<TestArchiveNode> pSecond = build(true);
  std::string first = WriteArchive(pFirst);
  std::string second = WriteArchive(pSecond);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  BreakCycles(pFirst);
  BreakCycles(pSecond);
}

TEST_F(BinaryWriterTest, TypeRecordsPutWhatAnObjectRefersToBeforeIt) {
  // A node whose children are a values object and a probe, in either
  // order: a class's record comes once the first object of the class has
  // been written, so the classes of what it refers to come first (and a
  // class's base right after it), whichever class object lies lower in
  // memory. The reader reads objects in number order: a referrer finds
  // what it refers to read.
  auto names = [](bool bProbeFirst) {
    ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root"));
    IXSerializable* pValues = ZymCreate<TestArchiveValues>(3);
    IXSerializable* pProbe = ZymCreate<TestArchiveProbe>();
    for (IXSerializable* p : bProbeFirst ? std::vector{pProbe, pValues} : std::vector{pValues, pProbe}) {
      p->AddRef();
      pRoot->m_children.push_back(p);
    }
    ZRESULT r;
    std::string archive = WriteArchive(pRoot, &r);
    EXPECT_EQ(ZYM_OK, r);
    std::vector<std::string> order;
    for (uint32_t i = 0; i < U32At(archive, 24) && 64 + 64 * (size_t)i + 64 <= archive.size(); ++i)
      order.push_back(archive.c_str() + 64 + 64 * (size_t)i + 32);
    return order;
  };
  EXPECT_EQ((std::vector<std::string>{"TestArchiveValues", "TestArchiveProbe", "TestArchiveNode", "TestArchiveBase"}),
            names(false));
  EXPECT_EQ((std::vector<std::string>{"TestArchiveProbe", "TestArchiveValues", "TestArchiveNode", "TestArchiveBase"}),
            names(true));
}

TEST_F(BinaryWriterTest, StringTableKeepsFirstUseOrderAndSortsTheCharacters) {
  // Depth-first order of first use: root "r", label "zeta"; child c1 "c1",
  // label "alpha"; c2 "c2", label "zeta" again; then c3 with "Zed".
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("r", "zeta"));
  TestArchiveNode* c1 = ZymCreate<TestArchiveNode>("c1", "alpha");
  TestArchiveNode* c2 = ZymCreate<TestArchiveNode>("c2", "zeta");
  TestArchiveNode* c3 = ZymCreate<TestArchiveNode>("c3", "Zed");
  c1->Add(c2);
  pRoot->Add(c1);
  pRoot->Add(c3);
  std::string archive = WriteArchive(pRoot);
  Layout layout(archive);
  EXPECT_EQ((std::vector<std::string>{"", "r", "zeta", "c1", "alpha", "c2", "c3", "Zed"}), layout.Strings(archive));
  // Character data: every string once with its NUL, in strcmp order.
  std::string chars = archive.substr(layout.m_nStrings + 12 + 4 * 8, layout.m_nCharBytes);
  EXPECT_EQ(std::string("\0Zed\0alpha\0c1\0c2\0c3\0r\0zeta\0", 27), chars);
  EXPECT_EQ(27u, layout.m_nCharBytes);
}

TEST_F(BinaryWriterTest, VariableLengthNumbers) {
  struct Case {
    uint32_t value;
    std::string bytes;
  } cases[] = {{0, "\x00"},
               {127, "\x7F"},
               {128, "\x80\x01"},
               {300, "\xAC\x02"},
               {16383, "\xFF\x7F"},
               {16384, "\x80\x80\x01"},
               {0xFFFFFFFF, "\xFF\xFF\xFF\xFF\x0F"}};
  for (const Case& c : cases) {
    std::string expected = c.value == 0 ? std::string(1, '\0') : c.bytes;
    TestArchiveProbe::s_writeScript = {
        [&](TestArchiveProbe*, IXObjectOutputStream* s) { return s->WriteArraySize(c.value, "Size"); }};
    ZymPtr<TestArchiveProbe> pRoot(ZymCreate<TestArchiveProbe>());
    std::string archive = WriteArchive(pRoot);
    EXPECT_EQ(expected, archive.substr(Layout(archive).m_nObjects)) << c.value;
  }
}

TEST_F(BinaryWriterTest, ValuesAreLittleEndianFieldByField) {
  TestArchiveProbe::s_writeScript = {[](TestArchiveProbe*, IXObjectOutputStream* s) {
    s->Write(true, "b", false);
    s->Write((int16_t)-2, "s16", false);
    s->Write((uint32_t)0x11223344, "u32", false);
    s->Write((int64_t)-3, "s64", false);
    s->Write(1.0f, "f32", false);
    s->Write(-2.0, "f64", false);
    const uint16_t shorts[2] = {0x0102, 0xA0B0};
    s->Write(shorts, 2, "shorts");
    const bool flags[3] = {true, false, true};
    s->Write(flags, 3, "flags");
    s->WriteEnum(0x0A0B0C0D, nullptr, "enum", false);
    s->Write(ZYM_GUID(0x00112233, 0x4455, 0x6677, 0x8899, 0xAABBCCDDEEFF), "guid", false);
    s->WriteBytes(reinterpret_cast<const uint8_t*>("xyz"), 3, "bytes");
    s->BeginSection("s", 0);
    s->EndSection("s");
    return ZYM_OK;
  }};
  ZymPtr<TestArchiveProbe> pRoot(ZymCreate<TestArchiveProbe>());
  std::string archive = WriteArchive(pRoot);
  std::string expected = std::string(
      "\x01"
      "\xFE\xFF"
      "\x44\x33\x22\x11"
      "\xFD\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
      "\x00\x00\x80\x3F"
      "\x00\x00\x00\x00\x00\x00\x00\xC0"
      "\x02\x01\xB0\xA0"
      "\x01\x00\x01"
      "\x0D\x0C\x0B\x0A"
      "\x33\x22\x11\x00\x55\x44\x77\x66\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF"
      "xyz",
      57);
  EXPECT_EQ(expected, archive.substr(Layout(archive).m_nObjects));
}

TEST_F(BinaryWriterTest, LogsTheClassCountsAndTheTotal) {
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root"));
  pRoot->Add(ZymCreate<TestArchiveNode>("x"));
  ZymPtr<XBinaryObjectOut> pWriter = NewWriter();
  ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(false));
  pWriter->AttachStream(pMemory);
  StdoutCapture out;
  ASSERT_EQ(ZYM_OK, pWriter->WriteObject(pRoot, nullptr));
  std::string text = out.Take();
  EXPECT_NE(std::string::npos, text.find("TestArchiveNode : 2 instances\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("TestArchiveBase : 0 instances\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("2 objects total\r\n")) << text;
}

TEST_F(BinaryWriterTest, PassRulesAndStates) {
  ZymPtr<XBinaryObjectOut> pWriter = NewWriter();
  ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(false));
  // Values written while idle fail; so does archiving without a stream or
  // without a root.
  EXPECT_EQ(ZYM_E_FAIL, pWriter->Write((uint32_t)1, "x", false));
  EXPECT_EQ(ZYM_E_FAIL, pWriter->WriteData("x", 1));
  EXPECT_EQ(ZYM_E_FAIL, pWriter->WriteArraySize(1, "x"));
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root"));
  EXPECT_EQ(ZYM_E_POINTER, pWriter->WriteObject(pRoot, nullptr));
  ASSERT_EQ(ZYM_OK, pWriter->AttachStream(pMemory));
  EXPECT_EQ(ZYM_E_POINTER, pWriter->WriteObject(nullptr, nullptr));
  EXPECT_EQ(ZYM_E_NOTIMPL, pWriter->WriteMfieldBlock());

  // Inside archival: AttachStream is refused in both passes, and the state
  // tells the passes apart.
  std::vector<int32_t> states;
  std::vector<ZRESULT> attach;
  XBinaryObjectOut* pRaw = pWriter.Get();
  TestArchiveProbe::s_writeScript = {[&](TestArchiveProbe*, IXObjectOutputStream* s) {
    states.push_back(pRaw->GetState());
    attach.push_back(s->AttachStream(nullptr));
    return ZYM_OK;
  }};
  ZymPtr<TestArchiveProbe> pProbe(ZymCreate<TestArchiveProbe>());
  {
    StdoutCapture quiet;
    EXPECT_EQ(ZYM_OK, pWriter->WriteObject(pProbe, nullptr));
  }
  EXPECT_EQ((std::vector<int32_t>{XBinaryObjectOut::kStateCounting, XBinaryObjectOut::kStateWriting}), states);
  EXPECT_EQ((std::vector<ZRESULT>{ZYM_E_FAIL, ZYM_E_FAIL}), attach);
  EXPECT_EQ(XBinaryObjectOut::kStateIdle, pWriter->GetState());
}

TEST_F(BinaryWriterTest, AReferenceTheCountingPassNeverSawFailsTheArchive) {
  // The probe references another node only in the writing pass.
  ZymPtr<TestArchiveNode> pLate(ZymCreate<TestArchiveNode>("late"));
  int calls = 0;
  TestArchiveProbe::s_writeScript = {[&](TestArchiveProbe*, IXObjectOutputStream* s) {
    return s->WriteObject(++calls == 2 ? pLate.Get() : nullptr, "Ref");
  }};
  ZymPtr<TestArchiveProbe> pRoot(ZymCreate<TestArchiveProbe>());
  ZRESULT r;
  WriteArchive(pRoot, &r);
  EXPECT_EQ(ZYM_E_FAIL, r);
}

TEST_F(BinaryWriterTest, ASecondArchiveCarriesTheStringsOfTheFirst) {
  ZymPtr<XBinaryObjectOut> pWriter = NewWriter();
  ZymPtr<TestArchiveNode> pFirst(ZymCreate<TestArchiveNode>("first", "one"));
  ZymPtr<TestArchiveNode> pSecond(ZymCreate<TestArchiveNode>("second"));
  std::string archives[2];
  TestArchiveNode* roots[2] = {pFirst.Get(), pSecond.Get()};
  for (int i = 0; i < 2; ++i) {
    ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
    pWriter->AttachStream(pMemory);
    StdoutCapture quiet;
    ASSERT_EQ(ZYM_OK, pWriter->WriteObject(roots[i], nullptr));
    XMemoryMappedFileData map;
    pMemory->GetMapData(&map);
    uint32_t size = 0;
    pMemory->Seek(0, kXSeekCur, &size);
    archives[i].assign(static_cast<const char*>(map.m_pData), size);
  }
  EXPECT_EQ((std::vector<std::string>{"", "first", "one"}), Layout(archives[0]).Strings(archives[0]));
  EXPECT_EQ((std::vector<std::string>{"", "first", "one", "second"}), Layout(archives[1]).Strings(archives[1]));
  // And the second archive still reads back.
  IXSerializable* pRead = nullptr;
  {
    StdoutCapture quiet;
    ASSERT_EQ(ZYM_OK, ReadArchiveBytes(archives[1], &pRead));
  }
  ASSERT_NE(nullptr, AsNode(pRead));
  EXPECT_STREQ("second", AsNode(pRead)->m_id.c_str());
  pRead->Release();
}

TEST_F(BinaryWriterTest, AFailingDestinationFailsTheArchiveWhereverItFails) {
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root", "label", 5));
  pRoot->Add(ZymCreate<TestArchiveNode>("child"));
  ZRESULT r;
  std::string full = WriteArchive(pRoot, &r);
  ASSERT_EQ(ZYM_OK, r);
  for (bool bShort : {false, true}) {
    for (size_t limit = 0; limit < full.size(); ++limit) {
      LimitedStream stream(limit, bShort);
      ZymPtr<XBinaryObjectOut> pWriter = NewWriter();
      pWriter->AttachStream(&stream);
      StdoutCapture quiet;
      r = pWriter->WriteObject(pRoot, nullptr);
      EXPECT_LT(r, 0) << "limit " << limit << (bShort ? " short" : " failing");
      if (!bShort) {
        EXPECT_EQ(ZYM_E_ENDOFSTREAM, r);
      }
      // Nothing is written after the first failure.
      EXPECT_EQ(1, stream.m_nFailures) << limit;
      EXPECT_EQ(full.substr(0, stream.m_bytes.size()), stream.m_bytes);
    }
    LimitedStream roomy(full.size(), bShort);
    ZymPtr<XBinaryObjectOut> pWriter = NewWriter();
    pWriter->AttachStream(&roomy);
    StdoutCapture quiet;
    EXPECT_EQ(ZYM_OK, pWriter->WriteObject(pRoot, nullptr));
    EXPECT_EQ(full, roomy.m_bytes);
  }
}

}  // namespace
