// The binary archive reader: round trips of graphs with shared references
// and cycles, every value kind, the reader's operations, and archives that
// are truncated or lie about their counts, sizes, offsets and numbers.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTypeConverter.h"

namespace {

// Runs archives through the reader and checks that a refused one leaves no trace. A successful
// load gives the caller a reference on the root, which the test must release; objects that hold
// each other in a cycle need BreakCycles first, since the counts alone would never reach zero.
class BinaryReaderTest : public ArchiveSuite {
 protected:
  // Reads bytes with output captured; returns the status, the root in
  // *ppRoot and the captured text in *pLog.
  ZRESULT Load(const std::string& bytes, IXSerializable** ppRoot, std::string* pLog = nullptr) {
    StdoutCapture out;
    ZRESULT r = ReadArchiveBytes(bytes, ppRoot);
    std::string text = out.Take();
    if (pLog) *pLog = text;
    return r;
  }
  // Loads bytes that must fail: a negative status, no root, nothing left
  // alive.
  void ExpectFails(const std::string& bytes, const std::string& what) {
    uint32_t nodes = TestArchiveNode::c_class.GetLiveCount();
    uint32_t values = TestArchiveValues::c_class.GetLiveCount();
    uint32_t probes = TestArchiveProbe::c_class.GetLiveCount();
    // Starts as a pointer that is neither null nor a real object, so the null check below proves
    // that the reader cleared it. It must not be followed, which is why the release further down
    // also asks for r >= 0.
    IXSerializable* pRoot = reinterpret_cast<IXSerializable*>(&nodes);
    ZRESULT r = Load(bytes, &pRoot);
    EXPECT_LT(r, 0) << what;
    EXPECT_EQ(nullptr, pRoot) << what;
    if (pRoot && r >= 0) {
      BreakCycles(pRoot);
      pRoot->Release();
    }
    // Objects are made before their fields are read, so a late failure has some to give back;
    // equal counts show that they were released.
    EXPECT_EQ(nodes, TestArchiveNode::c_class.GetLiveCount()) << what;
    EXPECT_EQ(values, TestArchiveValues::c_class.GetLiveCount()) << what;
    EXPECT_EQ(probes, TestArchiveProbe::c_class.GetLiveCount()) << what;
  }
};

// root -> a, b, null, a; a -> c; b -> c, and with cycles also b -> root
// and c -> c.
ZymPtr<TestArchiveNode> BuildGraph(bool bCycles = true) {
  // Four objects carry the cases the format must keep: a repeated child, a null child, one label
  // used twice, an empty label, a negative value and the largest signed 32-bit value.
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root", "top", -7));
  TestArchiveNode* a = ZymCreate<TestArchiveNode>("a", "shared label", 1);
  TestArchiveNode* b = ZymCreate<TestArchiveNode>("b", "shared label", 2);
  TestArchiveNode* c = ZymCreate<TestArchiveNode>("c", "", 0x7FFFFFFF);
  pRoot->Add(a);
  pRoot->Add(b);
  pRoot->Add(nullptr);
  pRoot->Add(a);
  a->Add(c);
  b->Add(c);
  if (bCycles) {
    b->Add(pRoot);
    c->Add(c);
  }
  return pRoot;
}

TEST_F(BinaryReaderTest, GraphWithSharedReferencesAndCyclesReadsBackEqual) {
  ZymPtr<TestArchiveNode> pOriginal = BuildGraph();
  ZRESULT r;
  std::string archive = WriteArchive(pOriginal, &r);
  ASSERT_EQ(ZYM_OK, r);
  ASSERT_GE(archive.size(), 8u);
  // Four bytes of magic and the version 0x02000000, low byte first. The length 8 is given because
  // the text would otherwise end at the first zero.
  EXPECT_EQ(std::string("MOIK\x00\x00\x00\x02", 8), archive.substr(0, 8));

  uint32_t before = TestArchiveNode::c_class.GetLiveCount();
  IXSerializable* pRead = nullptr;
  ASSERT_EQ(ZYM_OK, Load(archive, &pRead));
  TestArchiveNode* pCopy = AsNode(pRead);
  ASSERT_NE(nullptr, pCopy);
  EXPECT_NE(pOriginal.Get(), pCopy);
  std::string why;
  EXPECT_TRUE(SameGraph(pOriginal, pCopy, &why)) << why;
  // Exactly one new object per original object.
  EXPECT_EQ(before + 4, TestArchiveNode::c_class.GetLiveCount());
  // Counts: each reference held plus the caller's root reference.
  EXPECT_EQ(2u, pCopy->GetRefCount());                      // b's link and the caller
  EXPECT_EQ(2u, pCopy->Child(0)->GetRefCount());            // a: twice from root
  EXPECT_EQ(3u, pCopy->Child(0)->Child(0)->GetRefCount());  // c: a, b, itself
  // b holds the root and c holds itself, so Release alone would leave the copies alive and the
  // count below would not return to its start.
  BreakCycles(pRead);
  pRead->Release();
  EXPECT_EQ(before, TestArchiveNode::c_class.GetLiveCount());
  BreakCycles(pOriginal);
}

TEST_F(BinaryReaderTest, EveryValueKindReadsBackIdentically) {
  for (int seed : {0, 1, 5}) {
    ZymPtr<TestArchiveValues> pOriginal(ZymCreate<TestArchiveValues>(seed));
    ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("holder"));
    // m_children holds plain pointers, so the reference the parent will own is added by hand.
    pRoot->m_children.push_back(pOriginal);
    pOriginal->AddRef();
    std::string archive = WriteArchive(pRoot);
    IXSerializable* pRead = nullptr;
    ASSERT_EQ(ZYM_OK, Load(archive, &pRead));
    ASSERT_NE(nullptr, AsNode(pRead));
    ASSERT_EQ(1u, AsNode(pRead)->m_children.size());
    TestArchiveValues* pValues = AsValues(AsNode(pRead)->m_children[0]);
    ASSERT_NE(nullptr, pValues);
    EXPECT_TRUE(*pOriginal == *pValues) << seed;
    pRead->Release();
  }
}

TEST_F(BinaryReaderTest, HeaderVersionsAndMagic) {
  HandArchive a = HandArchive::Probe("");
  // An old archive without a GUID block.
  a.m_nVersion = 0x01000000;
  IXSerializable* pRoot = nullptr;
  // Without the GUID block the class has to be found from its TYPE record alone.
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  EXPECT_EQ(&TestArchiveProbe::c_class, pRoot->GetClass());
  pRoot->Release();

  // A newer version is refused.
  a.m_nVersion = 0x02000001;
  std::string log;
  pRoot = nullptr;
  EXPECT_EQ(ZYM_E_FAIL, Load(a.Build(), &pRoot, &log));
  EXPECT_EQ(nullptr, pRoot);
  EXPECT_NE(std::string::npos, log.find("Bad version!\n")) << log;
  EXPECT_NE(std::string::npos, log.find("Bad archive header!\n")) << log;

  std::string bad = HandArchive::Probe("").Build();
  bad[3] = 'X';
  EXPECT_EQ(ZYM_E_FAIL, Load(bad, &pRoot, &log));
  EXPECT_NE(std::string::npos, log.find("Bad magic!\n")) << log;
  EXPECT_NE(std::string::npos, log.find("Bad archive header!\n")) << log;
  // The magic is checked first and ends the header check, so no word about the version follows.
  EXPECT_EQ(std::string::npos, log.find("Bad version!")) << log;
}

TEST_F(BinaryReaderTest, UnknownClassesFailWithTheirName) {
  HandArchive a;
  a.m_types.push_back({"TestArchiveOrphan", CLSID_TestArchiveOrphan, 1});
  std::string log;
  IXSerializable* pRoot = nullptr;
  EXPECT_EQ(ZYM_E_FAIL, Load(a.Build(), &pRoot, &log));
  EXPECT_EQ(nullptr, pRoot);
  EXPECT_NE(std::string::npos, log.find("Unable to resolve class!\n")) << log;
  EXPECT_NE(std::string::npos, log.find("Unable to find class: TestArchiveOrphan\r\n")) << log;

  // Classes the object manager knows but that cannot come from a file: an
  // abstract class (no factory), a singleton manager, a class whose objects
  // are not serialisable.
  struct Case {
    const char* name;
    _GUID guid;
  } cases[] = {{"TestArchiveBase", CLSID_TestArchiveBase},
               {"XTypeConverter", CLSID_XTypeConverter},
               {"XBinaryObjectOut", CLSID_XBinaryObjectOut}};
  // Looking up XTypeConverter could create the singleton itself; the count taken here must be the
  // same after the refusals.
  uint32_t singletons = static_cast<Vezed*>(ZymGetVezed())->GetSingletonCount();
  for (const Case& c : cases) {
    HandArchive h;
    h.m_types.push_back({c.name, c.guid, 2});
    // A byte for the reference to the second object.
    h.m_data = std::string(1, '\0');
    EXPECT_EQ(ZYM_E_FAIL, Load(h.Build(), &pRoot, &log)) << c.name;
    EXPECT_NE(std::string::npos, log.find(std::string("Unable to find class: ") + c.name)) << log;
  }
  EXPECT_EQ(singletons, static_cast<Vezed*>(ZymGetVezed())->GetSingletonCount());
}

TEST_F(BinaryReaderTest, BaseClassRecordsTakeNoNumbers) {
  // An unknown class with count 0 is never looked up; the probe is object 1.
  HandArchive a = HandArchive::Probe("");
  // Placed first, so that a number wrongly given to this record would shift the probe away from 1,
  // the number of the root.
  a.m_types.insert(a.m_types.begin(), {"TestArchiveOrphan", CLSID_TestArchiveOrphan, 0});
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  EXPECT_EQ(&TestArchiveProbe::c_class, pRoot->GetClass());
  pRoot->Release();
}

// The probe reads references: 0 is null, 2 the node, 1 itself.
TEST_F(BinaryReaderTest, ReferencesResolveByNumber) {
  HandArchive a = HandArchive::Probe(
      std::string("\x00\x02\x01\x02", 4) + "NODE" + std::string("\x01\x00\x00\x00\x00\x00\x00", 7), {"", "n"});
  // Numbers follow the TYPE records, so this node is object 2 and its fields come after the
  // probe's: the tag NODE, string number 1 for "n", five zero bytes for the label and value, and a
  // child count of 0.
  a.m_types.push_back({"TestArchiveNode", CLSID_TestArchiveNode, 1});
  TestArchiveProbe::s_readScript = {[](TestArchiveProbe* p, IXObjectInputStream* s) {
    p->m_refs.assign(4, nullptr);
    return s->ReadObjects(p->m_refs.data(), 4, "Refs");
  }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  TestArchiveProbe* pProbe = static_cast<TestArchiveProbe*>(pRoot);
  EXPECT_EQ(nullptr, pProbe->m_refs[0]);
  ASSERT_NE(nullptr, AsNode(pProbe->m_refs[1]));
  EXPECT_STREQ("n", AsNode(pProbe->m_refs[1])->m_id.c_str());
  EXPECT_EQ(pRoot, pProbe->m_refs[2]);
  EXPECT_EQ(pProbe->m_refs[1], pProbe->m_refs[3]);
  // The probe holds itself: drop that link before the last release.
  pProbe->m_refs[2] = nullptr;
  // Two references remain on the probe: the one its self-link had, which setting the slot to null
  // did not release, and the caller's.
  pRoot->Release();
  pRoot->Release();

  // Number 3 is beyond the two objects.
  HandArchive bad = HandArchive::Probe(std::string("\x03", 1));
  TestArchiveProbe::s_readScript = {[](TestArchiveProbe* p, IXObjectInputStream* s) {
    p->m_refs.assign(1, nullptr);
    return s->ReadObject(&p->m_refs[0], "Ref");
  }};
  ExpectFails(bad.Build(), "reference out of range");
  EXPECT_EQ((std::vector<ZRESULT>{ZYM_E_FAIL}), TestArchiveProbe::s_results);
}

TEST_F(BinaryReaderTest, NullDestinationsSkipExactlyWhatWasWritten) {
  ZymPtr<TestArchiveValues> pValues(ZymCreate<TestArchiveValues>(2));
  // Writes fields of many kinds with a marker behind them. The marker is the proof: if a skipping
  // read below took a byte too many or too few, it would come out wrong or fail.
  TestArchiveProbe::s_writeScript = {[&](TestArchiveProbe*, IXObjectOutputStream* s) {
    s->Write(pValues->m_shorts.data(), (uint32_t)pValues->m_shorts.size(), "a");
    s->Write(pValues->m_flags, 3, "b");
    s->Write(pValues->m_names, 2, "c");
    s->Write(pValues->m_guids, 2, "d");
    s->Write(pValues->m_doubles, 2, "e");
    s->WriteBytes(pValues->m_bytes.data(), (uint32_t)pValues->m_bytes.size(), "f");
    s->WriteEnums(pValues->m_enums, 2, nullptr, "g");
    s->WriteObject(pValues, "h");
    s->Write((uint32_t)0xC0FFEE, "marker", false);
    return ZYM_OK;
  }};
  ZymPtr<TestArchiveProbe> pProbe(ZymCreate<TestArchiveProbe>());
  std::string archive = WriteArchive(pProbe);
  uint32_t marker = 0;
  TestArchiveProbe::s_readScript = {[&](TestArchiveProbe*, IXObjectInputStream* s) {
    // The cast chooses the overload, as a bare nullptr would fit several; the count still has to
    // match what was written, since the element type and count are what tell the reader how far to
    // move.
    ZRESULT r = s->Read(static_cast<int16_t*>(nullptr), (uint32_t)pValues->m_shorts.size(), "a");
    if (r >= 0) r = s->Read(static_cast<bool*>(nullptr), 3, "b");
    if (r >= 0) r = s->Read(static_cast<XString*>(nullptr), 2, "c");
    if (r >= 0) r = s->Read(static_cast<_GUID*>(nullptr), 2, "d");
    if (r >= 0) r = s->Read(static_cast<double*>(nullptr), 2, "e");
    if (r >= 0) r = s->ReadBytes(nullptr, (uint32_t)pValues->m_bytes.size(), "f");
    if (r >= 0) r = s->ReadEnum(static_cast<uint32_t*>(nullptr), 2, nullptr, "g");
    // Skips the reference, not the object: pValues is still in the archive as an object of its
    // own, with its fields after the probe's.
    if (r >= 0) r = s->ReadObject(static_cast<IXSerializable**>(nullptr), "h");
    if (r >= 0) r = s->Read(marker, "marker");
    return r;
  }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(archive, &pRoot));
  EXPECT_EQ(0xC0FFEEu, marker);
  pRoot->Release();
}

TEST_F(BinaryReaderTest, ValidationsRunByPriorityAfterAllObjectsAreRead) {
  // Static because the callbacks are plain functions and cannot capture; it outlives the test
  // body, hence the clear.
  static std::vector<std::string> s_order;
  s_order.clear();
  struct Cb {
    static int A(IUnknown*, IXObjectInputStream*) { return s_order.push_back("1"), 0; }
    static int B(IUnknown*, IXObjectInputStream*) { return s_order.push_back("5a"), 0; }
    static int C(IUnknown*, IXObjectInputStream*) { return s_order.push_back("5b"), 0; }
    static int D(IUnknown* p, IXObjectInputStream* s) {
      s_order.push_back("0");
      // References cannot be read any more.
      IXSerializable* pSlot = nullptr;
      if (s->ReadObject(&pSlot, "x") == ZYM_E_FAIL) s_order.push_back("no refs");
      // Nor can the archive be replaced.
      if (s->AttachStream(nullptr) == ZYM_E_FAIL) s_order.push_back("no attach");
      return p ? 0 : -1;
    }
  };
  // Registered as 1, 5, 5, 0 and run as 5a, 5b, 1, 0: higher priority first, equal ones in order
  // of registration. "read" comes ahead of them, so nothing runs at registration.
  TestArchiveProbe::s_readScript = {[](TestArchiveProbe* p, IXObjectInputStream* s) {
    s->RegisterValidation(p->GetUnknown(), &Cb::A, 1);
    s->RegisterValidation(p->GetUnknown(), &Cb::B, 5);
    s->RegisterValidation(p->GetUnknown(), &Cb::C, 5);
    s->RegisterValidation(p->GetUnknown(), &Cb::D, 0);
    s_order.push_back("read");
    return ZYM_OK;
  }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(HandArchive::Probe("").Build(), &pRoot));
  EXPECT_EQ((std::vector<std::string>{"read", "5a", "5b", "1", "0", "no refs", "no attach"}), s_order);
  pRoot->Release();
}

TEST_F(BinaryReaderTest, SingleValueDetails) {
  // A bool byte of 2 is true; GetTypeVersion gives the TYPE record's byte
  // for classes in the archive and the class's own version otherwise.
  HandArchive a = HandArchive::Probe(std::string("\x02\x00", 2));
  a.m_types[0].m_nVersion = 9;
  // Each starts as the opposite of what the archive holds, so a read that stores nothing is
  // noticed.
  bool values[2] = {false, true};
  uint8_t versions[2] = {};
  TestArchiveProbe::s_readScript = {[&](TestArchiveProbe*, IXObjectInputStream* s) {
    versions[0] = s->GetTypeVersion(&TestArchiveProbe::c_class);
    // The archive has no record for the node class, so this gives that class's own version, 7; the
    // probe gives the 9 patched in above.
    versions[1] = s->GetTypeVersion(&TestArchiveNode::c_class);
    EXPECT_FALSE(s->IsTagged());
    ZRESULT r = s->Read(values[0], "a");
    return r < 0 ? r : s->Read(values[1], "b");
  }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  EXPECT_TRUE(values[0]);
  EXPECT_FALSE(values[1]);
  EXPECT_EQ(9, versions[0]);
  EXPECT_EQ(7, versions[1]);
  pRoot->Release();
}

TEST_F(BinaryReaderTest, HookSeesEveryObjectInNumberOrder) {
  struct Hook : IXObjectInputHook {
    std::vector<std::pair<uint32_t, IXSerializable*>> m_seen;
    ZRESULT RecordInstance(uint32_t n, IXSerializable* p) override {
      m_seen.push_back({n, p});
      return ZYM_OK;
    }
    ZRESULT RecordReference(uint32_t, uint32_t) override { return ZYM_OK; }
    ZRESULT HandleUnknownFieldEvent(IXSerializable*, const char*, const char*) override { return ZYM_OK; }
    ZRESULT HandleMissingFieldEvent(IXSerializable*, const char*) override { return ZYM_OK; }
  } hook;
  ZymPtr<TestArchiveNode> pOriginal = BuildGraph();
  std::string archive = WriteArchive(pOriginal);
  ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(archive.data()), (uint32_t)archive.size()));
  // Set up by hand instead of through Load because the hook has to be installed between attaching
  // the stream and reading.
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  pReader->AttachStream(pMemory);
  pReader->SetHook(&hook);
  IXSerializable* pRoot = nullptr;
  {
    StdoutCapture quiet;
    ASSERT_EQ(ZYM_OK, pReader->ReadObject(&pRoot, nullptr));
  }
  ASSERT_EQ(4u, hook.m_seen.size());
  std::set<IXSerializable*> distinct;
  for (uint32_t i = 0; i < 4; ++i) {
    // Numbering starts at 1, as 0 stands for a null reference.
    EXPECT_EQ(i + 1, hook.m_seen[i].first);
    distinct.insert(hook.m_seen[i].second);
  }
  EXPECT_EQ(4u, distinct.size());
  EXPECT_EQ(1u, distinct.count(pRoot));
  BreakCycles(pRoot);
  pRoot->Release();
  BreakCycles(pOriginal);
}

TEST_F(BinaryReaderTest, TypedReferences) {
  // References 2 (a node), 0 (null), 2 again for an interface it lacks.
  HandArchive a =
      HandArchive::Probe(std::string("\x02\x00\x02", 3) + "NODE" + std::string("\x00\x00\x00\x00\x00\x00\x00", 7));
  a.m_types.push_back({"TestArchiveNode", CLSID_TestArchiveNode, 1});
  void* pTyped = nullptr;
  // The steps run in turn on the one probe. The typed read asks the object for the given
  // interface, and the pointer it stores carries a reference the test must release.
  TestArchiveProbe::s_readScript = {
      [&](TestArchiveProbe*, IXObjectInputStream* s) { return s->ReadObject(&pTyped, IID_IXSerializable, "t"); },
      [&](TestArchiveProbe*, IXObjectInputStream* s) {
        void* p = nullptr;
        // A null reference is an error here, as there is no object to ask for the interface, while
        // the untyped ReadObjects accepts 0 and stores null.
        EXPECT_EQ(ZYM_E_FAIL, s->ReadObject(&p, IID_IXSerializable, "null"));
        EXPECT_EQ(nullptr, p);
        EXPECT_EQ(ZYM_E_NOINTERFACE, s->ReadObject(&p, IID_IXObjectInputStream, "wrong"));
        EXPECT_EQ(nullptr, p);
        return ZYM_OK;
      }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  ASSERT_NE(nullptr, pTyped);
  TestArchiveNode* pNode = AsNode(static_cast<IXSerializable*>(pTyped));
  ASSERT_NE(nullptr, pNode);
  // Held only by the typed slot now that the reader is done.
  EXPECT_EQ(1u, pNode->GetRefCount());
  pNode->Release();
  pRoot->Release();
}

TEST_F(BinaryReaderTest, ObjectTags) {
  // The last character differs from the rest, so a read that is off by one byte near the end of
  // the tag does not match by accident.
  std::string longTag(100, 'T');
  longTag[99] = 'Z';
  HandArchive a = HandArchive::Probe("CTNR" + longTag + "ABCD");
  std::vector<ZRESULT> results;
  TestArchiveProbe::s_readScript = {[&](TestArchiveProbe*, IXObjectInputStream* s) {
    results.push_back(s->ReadObjectTag(reinterpret_cast<const uint8_t*>("CTNR"), 4, "tag"));
    results.push_back(s->ReadObjectTag(reinterpret_cast<const uint8_t*>(longTag.data()), 100, "long"));
    // A tag that does not match is still used up: "ABCD" is the last of the data, so the next read
    // meets the end.
    results.push_back(s->ReadObjectTag(reinterpret_cast<const uint8_t*>("ABCE"), 4, "wrong"));
    // Nothing left for a tag.
    results.push_back(s->ReadObjectTag(reinterpret_cast<const uint8_t*>("X"), 1, "past the end"));
    return ZYM_OK;
  }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  EXPECT_EQ((std::vector<ZRESULT>{ZYM_OK, ZYM_OK, ZYM_E_FAIL, ZYM_E_ENDOFSTREAM}), results);
  pRoot->Release();
}

TEST_F(BinaryReaderTest, TwoArchivesInTurnFromOneStream) {
  ZymPtr<TestArchiveNode> pFirst(ZymCreate<TestArchiveNode>("first"));
  ZymPtr<TestArchiveValues> pSecond(ZymCreate<TestArchiveValues>(4));
  // Each archive has its own header, string table and object numbers from 1, so the reader must
  // forget the first archive and stand exactly at the header of the second.
  std::string both = WriteArchive(pFirst) + WriteArchive(pSecond);
  ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(both.data()), (uint32_t)both.size()));
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  pReader->AttachStream(pMemory);
  IXSerializable* pA = nullptr;
  IXSerializable* pB = nullptr;
  StdoutCapture quiet;
  ASSERT_EQ(ZYM_OK, pReader->ReadObject(&pA, nullptr));
  ASSERT_EQ(ZYM_OK, pReader->ReadObject(&pB, nullptr));
  ASSERT_NE(nullptr, AsNode(pA));
  EXPECT_STREQ("first", AsNode(pA)->m_id.c_str());
  ASSERT_NE(nullptr, AsValues(pB));
  EXPECT_TRUE(*pSecond == *AsValues(pB));
  // The stream is used up: a third read fails.
  IXSerializable* pC = nullptr;
  EXPECT_LT(pReader->ReadObject(&pC, nullptr), 0);
  EXPECT_EQ(nullptr, pC);
  pA->Release();
  pB->Release();
}

// Without cycles: objects that a failed archive leaves linked in a cycle
// would keep each other alive.
TEST_F(BinaryReaderTest, EveryTruncationFailsCleanly) {
  ZymPtr<TestArchiveNode> pOriginal = BuildGraph(false);
  ZymPtr<TestArchiveValues> pValues(ZymCreate<TestArchiveValues>(3));
  pOriginal->m_children.push_back(pValues);
  pValues->AddRef();
  std::string archive = WriteArchive(pOriginal);
  // Cuts after every byte, from the empty archive to one byte short. The whole archive reads
  // below, so the missing bytes alone cause the failures.
  for (size_t n = 0; n < archive.size(); ++n) ExpectFails(archive.substr(0, n), "prefix " + std::to_string(n));
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(archive, &pRoot));
  BreakCycles(pRoot);
  pRoot->Release();
  BreakCycles(pOriginal);
}

// Patches the u32 at a position of an archive.
std::string PatchU32(std::string s, size_t at, uint32_t v) {
  // Low byte first, whatever the machine: 3 becomes 03 00 00 00. The archive comes in by value, so
  // the caller's good copy can be patched again.
  for (int i = 0; i < 4; ++i) s[at + i] = (char)(v >> (8 * i));
  return s;
}

TEST_F(BinaryReaderTest, LyingCountsSizesOffsetsAndNumbersFail) {
  // A probe root, one node, strings "", "abc", "n"; the probe reads the
  // node reference, a string, an array size and that many bytes.
  HandArchive base = HandArchive::Probe(
      std::string("\x02\x01\x03xyz", 6) + "NODE" + std::string("\x02\x00\x00\x00\x00\x00\x00", 7), {"", "abc", "n"});
  // The probe's data: 02 is the node, 01 the string "abc", 03 the array size and xyz its bytes, 6
  // bytes together. The node follows with its tag and 7 bytes, the first of them 02 for "n" and
  // the last its child count.
  base.m_types.push_back({"TestArchiveNode", CLSID_TestArchiveNode, 1});
  TestArchiveProbe::s_readScript = {[](TestArchiveProbe* p, IXObjectInputStream* s) {
    p->m_refs.assign(1, nullptr);
    ZRESULT r = s->ReadObject(&p->m_refs[0], "ref");
    XString text;
    if (r >= 0) r = s->Read(text, "text");
    uint32_t n = 0;
    if (r >= 0) r = s->ReadArraySize(n, "n");
    if (r < 0) return r;
    // n comes from the archive. The size 0xFFFFFFFF in the cases below would ask for 4 GiB here if
    // ReadArraySize let it through.
    std::vector<uint8_t> bytes(n);
    return s->ReadBytes(bytes.data(), n, "bytes");
  }};
  const std::string good = base.Build();
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(good, &pRoot)) << "the unaltered archive reads";
  pRoot->Release();

  // Offsets of the sections in the good archive.
  const size_t types = 64, guid = types + 128, schema = guid + 16, strs = schema + 16;
  // With two 64-byte TYPE records from 64, the GUID block is at 192, SCHM at 208, STRS at 224, the
  // three offsets at 236, the characters at 248 and the data at 255. The characters take 7 bytes:
  // one NUL, then "abc" and "n" each with theirs.
  const size_t offsets = strs + 12, chars = offsets + 12, data = chars + 7;
  // 17 bytes of data end the archive at 272. If the layout changes this stops the test, as the
  // patches below would otherwise hit other fields and still fail for the wrong reason.
  ASSERT_EQ(data + 6 + 11, good.size());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"type count too large", PatchU32(good, 24, 3)},
      {"type count huge", PatchU32(good, 24, 0x7FFFFFFF)},
      {"object count above the records", PatchU32(good, 28, 3)},
      {"object count below the records", PatchU32(good, 28, 1)},
      {"object count huge", PatchU32(good, 28, 0xFFFFFFFF)},
      {"root 0", PatchU32(good, 32, 0)},
      {"root past the objects", PatchU32(good, 32, 3)},
      {"records add up past 32 bits",
       PatchU32(PatchU32(PatchU32(good, 28, 1), types + 8, 0xFFFFFFFF), types + 64 + 8, 2)},
      {"many objects, few bytes", PatchU32(PatchU32(good, 28, 100001), types + 64 + 8, 100000)},
      {"GUID tag", PatchU32(good, guid, 0x44495547 + 1)},
      {"GUID count huge", PatchU32(good, guid + 4, 0x10000000)},
      {"SCHM tag", PatchU32(good, schema, 0)},
      {"SCHM size huge", PatchU32(good, schema + 8, 0xFFFFFFF0)},
      {"STRS tag", PatchU32(good, strs, 0)},
      {"string count huge", PatchU32(good, strs + 4, 0x40000000)},
      {"character size huge", PatchU32(good, strs + 8, 0xFFFFFFFF)},
      {"offset past the data", PatchU32(good, offsets + 4, 7)},
      {"offset inside a string", PatchU32(good, offsets + 4, 2)},
      {"character data without a final NUL", PatchU32(good, strs + 8, 6)},
      {"string number past the table", good.substr(0, data + 1) + "\x03" + good.substr(data + 2)},
      {"object number past the table", good.substr(0, data) + "\x03" + good.substr(data + 1)},
      {"six-byte number", good.substr(0, data) + "\x82\x80\x80\x80\x80\x00" + good.substr(data + 1)},
      {"five-byte number above 32 bits", good.substr(0, data) + "\x82\x80\x80\x80\x10" + good.substr(data + 1)},
      {"array size past the end", good.substr(0, data + 2) + "\x40" + good.substr(data + 3)},
      {"array size huge", good.substr(0, data + 2) + "\xFF\xFF\xFF\xFF\x0F" + good.substr(data + 3)},
      {"node tag", good.substr(0, data + 6) + "EDON" + good.substr(data + 10)},
      {"node children past the end", good.substr(0, data + 16) + "\x05"},
  };
  // Some cases turn on one number. Record counts 0xFFFFFFFF and 2 wrap to 1 in 32 bits and would
  // match the patched object count 1. Offset 7 is the first past the 7 characters, and offset 2 is
  // the b of "abc", which starts at 1. 82 80 80 80 10 has a bit worth 2^32 in its fifth byte, and
  // the six-byte form means a plain 2, which would be a valid reference if its length were let
  // pass.
  for (const Case& c : cases) ExpectFails(c.bytes, c.what);

  // A string longer than a string can be.
  HandArchive longString = base;
  longString.m_strings[1] = std::string(70000, 'x');
  ExpectFails(longString.Build(), "string of 70000 characters");
}

// A stream over bytes that claims to be far larger than it is.
class BoastingStream : public IXStream {
 public:
  explicit BoastingStream(std::string bytes) : m_bytes(std::move(bytes)) {}
  // No other interface is offered, so the reader cannot get at the bytes in memory and has to go
  // through Read.
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  // Fixed counts: the stream lives in the test's scope and must not delete itself. It is declared
  // before the reader, which therefore goes first, while the stream still exists.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZRESULT Read(void* p, uint32_t n, uint32_t* pDone) override {
    // Seek may move past the end; the comparison keeps the subtraction from wrapping to a huge
    // count.
    uint32_t left = m_nPos < m_bytes.size() ? (uint32_t)m_bytes.size() - m_nPos : 0;
    uint32_t m = n < left ? n : left;
    memcpy(p, m_bytes.data() + m_nPos, m);
    m_nPos += m;
    if (pDone) *pDone = m;
    // Running out is not an error: a short or zero count in *pDone is the one sign of it.
    return ZYM_OK;
  }
  ZRESULT Write(const void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override {
    if (pPrevious) *pPrevious = m_nPos;
    // A negative offset works through unsigned wrap-around: adding (uint32_t)-4 moves back by 4.
    if (origin == kXSeekCur) m_nPos += (uint32_t)offset;
    if (origin == kXSeekSet) m_nPos = (uint32_t)offset;
    return origin == kXSeekEnd ? ZYM_E_SEEKORIGIN : ZYM_OK;
  }
  ZRESULT SetSize(uint32_t) override { return ZYM_E_NOTIMPL; }
  ZRESULT Stat(XStreamStats* pStats) override {
    // 1 GiB, so a check of a count against the stream's size lets the inflated counts through.
    pStats->m_nSize = 0x40000000;
    return ZYM_OK;
  }
  std::string m_bytes;
  uint32_t m_nPos = 0;
};

TEST_F(BinaryReaderTest, AStreamThatClaimsMoreThanItHoldsFailsCleanly) {
  HandArchive manyObjects = HandArchive::Probe("");
  manyObjects.m_types[0].m_nCount = 1000000;
  HandArchive manyTypes = HandArchive::Probe("");
  std::string types = PatchU32(manyTypes.Build(), 24, 5000000);
  HandArchive manyStrings = HandArchive::Probe("");
  std::string strings = manyStrings.Build();
  // The archive ends with the STRS head of 12 bytes, one 4-byte offset and one NUL, 17 bytes in
  // all; 13 from the end is therefore the string count, 4 bytes into the head. Its 50,000,000
  // offsets would take 200 MB.
  strings = PatchU32(strings, strings.size() - 13, 50000000);
  for (const std::string& bytes : {manyObjects.Build(), types, strings}) {
    BoastingStream stream(bytes);
    ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
    pReader->AttachStream(&stream);
    IXSerializable* pRoot = nullptr;
    StdoutCapture quiet;
    // The status is the end of the stream and not a format error: the counts pass against the
    // claimed size and the reader finds out when the bytes run out.
    EXPECT_EQ(ZYM_E_ENDOFSTREAM, pReader->ReadObject(&pRoot, nullptr));
    EXPECT_EQ(nullptr, pRoot);
  }
}

// A stream over bytes that counts the reads reaching it and delivers at
// most a given number of bytes per read.
class ReadCountingStream : public IXStream {
 public:
  ReadCountingStream(std::string bytes, uint32_t readLimit) : m_bytes(std::move(bytes)), m_nReadLimit(readLimit) {}
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZRESULT Read(void* p, uint32_t n, uint32_t* pDone) override {
    ++m_nReads;
    uint32_t left = m_nPos < m_bytes.size() ? (uint32_t)m_bytes.size() - m_nPos : 0;
    // A count below n does not mean the end: with the limit 7 a 64-byte record takes ten reads,
    // and the reader has to go on asking.
    uint32_t m = std::min({n, left, m_nReadLimit});
    memcpy(p, m_bytes.data() + m_nPos, m);
    m_nPos += m;
    if (pDone) *pDone = m;
    return ZYM_OK;
  }
  ZRESULT Write(const void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override {
    if (pPrevious) *pPrevious = m_nPos;
    if (origin == kXSeekCur) m_nPos += (uint32_t)offset;
    if (origin == kXSeekSet) m_nPos = (uint32_t)offset;
    return origin == kXSeekEnd ? ZYM_E_SEEKORIGIN : ZYM_OK;
  }
  ZRESULT SetSize(uint32_t) override { return ZYM_E_NOTIMPL; }
  ZRESULT Stat(XStreamStats* pStats) override {
    pStats->m_nSize = (uint32_t)m_bytes.size();
    return ZYM_OK;
  }
  std::string m_bytes;
  uint32_t m_nReadLimit;
  uint32_t m_nPos = 0;
  uint32_t m_nReads = 0;
};

// The reader takes the stream in blocks, not value by value, copes with a
// stream that delivers less than asked, and leaves the stream right after
// the archive, whether it was read or failed.
TEST_F(BinaryReaderTest, TheStreamIsReadInBlocksAndLeftAfterTheArchive) {
  ZymPtr<TestArchiveNode> pOriginal(ZymCreate<TestArchiveNode>("root", "big", 1));
  // Long names, so that the archive spans several of the reader's blocks.
  const std::string padding(100, 'x');
  for (int i = 0; i < 30000; ++i) {
    // Each id is different, so none can share a place in the string table; at 105 characters or
    // more each, 30000 of them exceed 3,000,000 bytes.
    std::string id = "node" + std::to_string(i) + padding;
    pOriginal->Add(ZymCreate<TestArchiveNode>(id.c_str(), i % 3 ? "odd" : "even", i));
  }
  std::string archive = WriteArchive(pOriginal);
  ASSERT_GT(archive.size(), 3u * XBinaryObjectIn::kInputBlockSize);
  struct Case {
    uint32_t m_nReadLimit;
    uint32_t m_nMostReads;
  };
  // A read per block, and a few more: the look-ahead check before the
  // objects are made, and the pieces of the string table, which go
  // straight into place.
  const uint32_t blocks = (uint32_t)(archive.size() / XBinaryObjectIn::kInputBlockSize) + 1;
  // The second case hands out at most 1000 bytes at a time, so the bound is the archive's size
  // over 1000 plus a few; reading value by value would go far past either bound.
  for (Case c : {Case{0xFFFFFFFFu, blocks + 4}, Case{1000, (uint32_t)archive.size() / 1000 + 8}}) {
    // TAIL plays the part of whatever follows the archive. A block read may take it in, and the
    // position check below shows that the reader gave it back.
    ReadCountingStream stream(archive + "TAIL", c.m_nReadLimit);
    ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
    pReader->AttachStream(&stream);
    IXSerializable* pRoot = nullptr;
    {
      StdoutCapture quiet;
      ASSERT_EQ(ZYM_OK, pReader->ReadObject(&pRoot, nullptr)) << c.m_nReadLimit;
    }
    std::string why;
    EXPECT_TRUE(SameGraph(pOriginal, AsNode(pRoot), &why)) << why;
    pRoot->Release();
    EXPECT_LE(stream.m_nReads, c.m_nMostReads) << c.m_nReadLimit;
    EXPECT_EQ(archive.size(), stream.m_nPos) << c.m_nReadLimit;
  }

  // A failed archive leaves the stream after the bytes it used: here the
  // header and the TYPE records of an archive whose magic is right and
  // whose string block is not.
  std::string broken = archive;
  size_t strs = broken.find("STRS");
  ASSERT_NE(std::string::npos, strs);
  broken[strs] = 'X';
  ReadCountingStream stream(broken, 0xFFFFFFFFu);
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  pReader->AttachStream(&stream);
  IXSerializable* pRoot = nullptr;
  ZRESULT r;
  {
    StdoutCapture quiet;
    r = pReader->ReadObject(&pRoot, nullptr);
  }
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(nullptr, pRoot);
  // The head is read as a whole before its tag is looked at, so the stream stands behind the head
  // and not at the bad byte.
  EXPECT_EQ(strs + BinaryObjectStream::kStringHeadSize, stream.m_nPos);
}

// What one read of an archive gave: the status, the root and where the
// stream was left.
struct ReadOutcome {
  ZRESULT m_status = ZYM_OK;
  // Carries the caller's reference; whoever takes the outcome has to release it.
  IXSerializable* m_pRoot = nullptr;
  uint32_t m_nEnd = 0;
};

ReadOutcome ReadThrough(IXStream* pStream) {
  ReadOutcome out;
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  pReader->AttachStream(pStream);
  StdoutCapture quiet;
  out.m_status = pReader->ReadObject(&out.m_pRoot, nullptr);
  // A move by 0 changes nothing and reports the position. The reader is still attached, so it must
  // have put the stream back by the time ReadObject returned.
  pStream->Seek(0, kXSeekCur, &out.m_nEnd);
  return out;
}

// The strings a probe root read (see the string cases below).
std::vector<std::string> s_probeStrings;

// A memory stream's archive is read where it lies, any other stream's
// through the reader's blocks: both give the same status, the same objects
// with the same fields, and leave the stream at the
// same place, for whole archives, every prefix of one, archives whose
// counts and sizes lie, large archives with three-byte numbers, and string
// tables with runs of characters at and beyond the longest string.
TEST_F(BinaryReaderTest, ArchivesInMemoryReadLikeArchivesFromAnyStream) {
  struct Case {
    std::string m_name;
    std::string m_bytes;
    // For the string tables: whether the archive reads (else any result
    // of the two reads, as long as they agree), and the table.
    int m_nExpect = -1;
    std::vector<std::string> m_table;
  };
  std::vector<Case> cases;
  ZymPtr<TestArchiveNode> pGraph = BuildGraph(false);
  ZymPtr<TestArchiveValues> pValues(ZymCreate<TestArchiveValues>(3));
  pGraph->m_children.push_back(pValues);
  pValues->AddRef();
  std::string small = WriteArchive(pGraph);
  cases.push_back({"graph", small + "TAIL", -1, {}});
  cases.push_back({"values", WriteArchive(pValues), -1, {}});
  for (size_t n = 0; n < small.size(); ++n)
    cases.push_back({"prefix " + std::to_string(n), small.substr(0, n), -1, {}});
  size_t strs = small.find("STRS");
  ASSERT_NE(std::string::npos, strs);
  // The positions hold the type count, object count, root number, string count and character size.
  // Six values at each of the five give 30 cases, and whether one reads matters less than that
  // both routes agree.
  for (size_t at : {(size_t)24, (size_t)28, (size_t)32, strs + 4, strs + 8})
    for (uint32_t v : {0u, 1u, 2u, 7u, 0x10000u, 0xFFFFFFFFu})
      cases.push_back(
          {"u32 at " + std::to_string(at) + " = " + std::to_string(v), PatchU32(small, at, v) + "TAIL", -1, {}});
  ZymPtr<TestArchiveNode> pLarge(ZymCreate<TestArchiveNode>("root", "large", 1));
  // A number needs a third byte from 16384, 2 to the 14th, so the later of the 20000 nodes have
  // three-byte references.
  for (int i = 0; i < 20000; ++i) {
    std::string id = "node" + std::to_string(i);
    pLarge->Add(ZymCreate<TestArchiveNode>(id.c_str(), i % 3 ? "odd" : "even", i));
  }
  cases.push_back({"large graph", WriteArchive(pLarge) + "TAIL", -1, {}});
  // Probes that read every string of their table.
  auto strings = [&](const char* pName, std::vector<std::string> table, bool bReads) {
    std::string data;
    // Starts at 1, as entry 0 is the empty string that each table opens with; the probe's data is
    // just the numbers in turn.
    for (uint32_t i = 1; i < table.size(); ++i) {
      uint8_t bytes[BinaryObjectStream::kMaxVarintBytes];
      data.append(reinterpret_cast<char*>(bytes), BinaryObjectStream::PutVarint(bytes, i));
    }
    cases.push_back({pName, HandArchive::Probe(data, table).Build(), bReads ? 1 : 0, table});
  };
  const std::string longest(XString::kMaxLength, 'a');
  strings("longest string", {"", longest}, true);
  strings("string beyond the longest", {"", longest + "a"}, false);
  // No single string is too long, but together they are far beyond the limit, so the length has to
  // be counted anew after each NUL.
  strings("runs across the scan's stretches",
          {"", "x", std::string(40000, 'b'), longest, std::string(30000, 'd'), "", longest}, true);
  // The opposite: the last string is one character over, and the shorter ones ahead of it must not
  // hide that.
  strings("a long run after shorter ones", {"", std::string(30000, 'e'), "f", longest + "g"}, false);
  std::vector<std::string> many = {""};
  for (int i = 0; i < 20000; ++i) many.push_back("s" + std::to_string(i));
  strings("many strings", many, true);
  TestArchiveProbe::s_readScript = {[](TestArchiveProbe*, IXObjectInputStream* s) {
    s_probeStrings.clear();
    for (;;) {
      XString text;
      // The reads stop at the end of the archive.
      if (s->Read(text, "text") < 0) return ZYM_OK;
      s_probeStrings.push_back(text.c_str());
    }
  }};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(const_cast<char*>(c.m_bytes.data())),
                                                   (uint32_t)c.m_bytes.size()));
    ReadOutcome inPlace = ReadThrough(pMemory);
    // Copied because the next read may replace the list. For cases without a probe it can be left
    // over from an earlier one, which does not matter: the lists are compared for the string
    // tables alone.
    std::vector<std::string> inPlaceStrings = s_probeStrings;
    // A stream without the memory interface, in whole blocks and in
    // pieces of a few bytes.
    for (uint32_t limit : {0xFFFFFFFFu, 7u}) {
      // With 7 bytes at a time even the header and the records arrive in pieces. A new stream per
      // limit starts both reads at position 0.
      ReadCountingStream stream(c.m_bytes, limit);
      ReadOutcome blocks = ReadThrough(&stream);
      EXPECT_EQ(inPlace.m_status, blocks.m_status) << limit;
      EXPECT_EQ(inPlace.m_nEnd, blocks.m_nEnd) << limit;
      EXPECT_EQ(inPlace.m_pRoot == nullptr, blocks.m_pRoot == nullptr) << limit;
      if (inPlace.m_pRoot && blocks.m_pRoot) {
        EXPECT_EQ(inPlace.m_pRoot->GetClass(), blocks.m_pRoot->GetClass());
        std::string why;
        if (AsNode(inPlace.m_pRoot) && AsNode(blocks.m_pRoot)) {
          EXPECT_TRUE(SameGraph(AsNode(inPlace.m_pRoot), AsNode(blocks.m_pRoot), &why)) << why;
        }
        if (AsValues(inPlace.m_pRoot) && AsValues(blocks.m_pRoot)) {
          EXPECT_TRUE(*AsValues(inPlace.m_pRoot) == *AsValues(blocks.m_pRoot));
        }
        if (c.m_nExpect >= 0) {
          EXPECT_EQ(inPlaceStrings, s_probeStrings) << limit;
        }
      }
      if (blocks.m_pRoot) blocks.m_pRoot->Release();
    }
    if (c.m_nExpect >= 0) {
      // Agreement alone would also pass if both routes were wrong, so the string tables have a
      // known answer too.
      EXPECT_EQ(c.m_nExpect == 1, inPlace.m_status >= 0);
      if (c.m_nExpect == 1) {
        EXPECT_EQ(std::vector<std::string>(c.m_table.begin() + 1, c.m_table.end()), inPlaceStrings);
      }
    }
    if (inPlace.m_pRoot) inPlace.m_pRoot->Release();
  }
  TestArchiveProbe::s_readScript.clear();
  s_probeStrings.clear();
  BreakCycles(pGraph);
  BreakCycles(pLarge);
}

TEST_F(BinaryReaderTest, ManyReferencesToOneObjectStopBeforeItsCountOverflows) {
  for (uint32_t n : {XBinaryObjectIn::kMaxReferences - 1, XBinaryObjectIn::kMaxReferences}) {
    // Each 02 is one reference to the node, object 2. Its 11 bytes follow: the tag, then zeros for
    // an empty id and label, value 0 and no children.
    HandArchive a = HandArchive::Probe(std::string(n, '\x02') + "NODE" + std::string(7, '\0'));
    a.m_types.push_back({"TestArchiveNode", CLSID_TestArchiveNode, 1});
    TestArchiveProbe::s_readScript = {[n](TestArchiveProbe* p, IXObjectInputStream* s) {
      p->m_refs.assign(n, nullptr);
      return s->ReadObjects(p->m_refs.data(), n, "refs");
    }};
    IXSerializable* pRoot = nullptr;
    ZRESULT r = Load(a.Build(), &pRoot);
    if (n < XBinaryObjectIn::kMaxReferences) {
      ASSERT_EQ(ZYM_OK, r);
      // The reader's own hold is gone after the load, so the count is exactly the n slots of the
      // probe.
      EXPECT_EQ(n, AsNode(static_cast<TestArchiveProbe*>(pRoot)->m_refs[0])->GetRefCount());
      pRoot->Release();
    } else {
      EXPECT_EQ(ZYM_E_FAIL, r);
      EXPECT_EQ(nullptr, pRoot);
    }
  }
}

TEST_F(BinaryReaderTest, AStringReadVeryOftenDoesNotOverflowItsBuffer) {
  // 70000 reads of "word" and 70000 of the empty string: more than one
  // text buffer can count.
  static constexpr uint32_t n = 70000;
  std::string data;
  // Each round is 01 for "word" and 00 for the empty string; the length 2 is given because of the
  // zero byte.
  for (uint32_t i = 0; i < n; ++i) data.append("\x01\x00", 2);
  HandArchive a = HandArchive::Probe(data, {"", "word"});
  static std::vector<XString> s_words, s_empties;
  TestArchiveProbe::s_readScript = {[](TestArchiveProbe*, IXObjectInputStream* s) {
    for (uint32_t i = 0; i < n; ++i) {
      XString word, empty;
      ZRESULT r = s->Read(word, "w");
      if (r >= 0) r = s->Read(empty, "e");
      if (r < 0) return r;
      // The copies stay alive together, so the references to the text add up over all rounds;
      // dropped at the end of a round they would never pile up.
      s_words.push_back(word);
      s_empties.push_back(empty);
    }
    return ZYM_OK;
  }};
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(a.Build(), &pRoot));
  ASSERT_EQ(n, s_words.size());
  for (uint32_t i = 0; i < n; ++i) {
    ASSERT_STREQ("word", s_words[i].c_str());
    ASSERT_TRUE(s_empties[i].IsEmpty());
  }
  s_words.clear();
  s_empties.clear();
  pRoot->Release();
}

TEST_F(BinaryReaderTest, ReaderStates) {
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  // The state and ReadMfieldBlock are reached through the class, so the test goes from the
  // interface pointer to the object behind it.
  XBinaryObjectIn* pRaw = ZymFromPrimaryInterface<XBinaryObjectIn>(pReader.Get());
  EXPECT_EQ(ZYM_E_NOTIMPL, pRaw->ReadMfieldBlock());
  IXSerializable* pRoot = nullptr;
  // No stream attached.
  EXPECT_EQ(ZYM_E_POINTER, pReader->ReadObject(&pRoot, nullptr));
  EXPECT_EQ(nullptr, pRoot);

  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pFresh(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  std::string archive = HandArchive::Probe("").Build();
  ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(archive.data()), (uint32_t)archive.size()));
  ASSERT_EQ(ZYM_OK, pFresh->AttachStream(pMemory));
  // Neither start value is the expected one, so the checks also prove that the script ran.
  int32_t state = -1;
  ZRESULT attach = ZYM_OK;
  TestArchiveProbe::s_readScript = {[&](TestArchiveProbe*, IXObjectInputStream* s) {
    // The reading state lasts just for the read, so it has to be looked at from inside a script.
    state = ZymFromPrimaryInterface<XBinaryObjectIn>(reinterpret_cast<IUnknown*>(s))->GetState();
    attach = s->AttachStream(nullptr);
    return ZYM_OK;
  }};
  StdoutCapture quiet;
  ASSERT_EQ(ZYM_OK, pFresh->ReadObject(&pRoot, nullptr));
  EXPECT_EQ(XBinaryObjectIn::kStateReading, state);
  EXPECT_EQ(ZYM_E_FAIL, attach);
  // Back to idle after the read, which fits one reader taking several archives in turn.
  EXPECT_EQ(XBinaryObjectIn::kStateIdle, ZymFromPrimaryInterface<XBinaryObjectIn>(pFresh.Get())->GetState());
  pRoot->Release();
}

}  // namespace
