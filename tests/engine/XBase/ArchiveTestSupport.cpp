/*
 * Gives the archive tests their serialisable classes, engine start-up and byte builders. A test
 * either writes an object graph to a string with WriteArchive and loads it with ReadArchiveBytes,
 * or lays out the bytes by hand with HandArchive and loads those. TestArchiveNode forms graphs,
 * TestArchiveValues carries scalars, strings, enums and arrays, and TestArchiveProbe runs the
 * steps a test puts in its static scripts. ArchiveSuite registers the classes, starts the engine
 * if needed and checks after each test that live object counts are back where they began, so a
 * graph with cycles has to go through BreakCycles first.
 */
#include "ArchiveTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"

ZYM_DEFINE_ABSTRACT_CLASS(TestArchiveBase, TestArchiveBase, XBase, kCategory_Object, 0xE1910459, 0xAD6C, 0x4D37, 0x8A81,
                          0x0242D0FDFBD3);
ZYM_INTERFACE_MAP(TestArchiveBase, ZYM_INTERFACE(IXSerializable));
// Version 7, so that TYPE records show a version byte other than 0.
ZYM_DEFINE_CLASS_FULL(TestArchiveNode, ZymClass, TestArchiveBase, XBase, kCategory_Object, 7, nullptr, 0x4D613698,
                      0x0AFE, 0x4204, 0x9BDF, 0xF3E9AA494F4E);
ZYM_INTERFACE_MAP(TestArchiveNode, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS(TestArchiveValues, TestArchiveValues, XBase, kCategory_Object, 0x32B650CF, 0xD1F7, 0x4A5A, 0x99BB,
                 0xEFCB44045BF7);
ZYM_INTERFACE_MAP(TestArchiveValues, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS(TestArchiveProbe, TestArchiveProbe, XBase, kCategory_Object, 0x8C7B2EB7, 0xBC6B, 0x42EF, 0x9D29,
                 0x3253078DA415);
ZYM_INTERFACE_MAP(TestArchiveProbe, ZYM_INTERFACE(IXSerializable));
// Unlike the four classes above, this one is not in the list that SetUpTestSuite registers.
ZYM_DEFINE_CLASS(TestArchiveOrphan, TestArchiveOrphan, XBase, kCategory_Object, 0x07766193, 0x5998, 0x474F, 0x9821,
                 0x4294322081A2);
ZYM_INTERFACE_MAP(TestArchiveOrphan, ZYM_INTERFACE(IXSerializable));

// ---- TestArchiveNode

ZRESULT TestArchiveNode::Write(IXObjectOutputStream* pStream) {
  // Read checks for the same four bytes and then takes the fields in this order, so the two
  // methods have to change together.
  pStream->WriteObjectTag(reinterpret_cast<const uint8_t*>("NODE"), 4, "Tag");
  pStream->Write(m_id, "Id", false);
  pStream->Write(m_label, "Label", false);
  pStream->Write(m_nValue, "Value", false);
  // The count goes before the objects because Read needs it to size m_children.
  pStream->WriteArraySize((uint32_t)m_children.size(), "Children");
  pStream->WriteObjects(m_children.data(), (uint32_t)m_children.size(), "Children");
  return ZYM_OK;
}

ZRESULT TestArchiveNode::Read(IXObjectInputStream* pStream) {
  ZRESULT r = pStream->ReadObjectTag(reinterpret_cast<const uint8_t*>("NODE"), 4, "Tag");
  // After a failure the later reads are skipped and the first failing code is returned; fields
  // already read keep their new values.
  if (r >= 0) r = pStream->Read(m_id, "Id");
  if (r >= 0) r = pStream->Read(m_label, "Label");
  if (r >= 0) r = pStream->Read(m_nValue, "Value");
  uint32_t count = 0;
  if (r >= 0) r = pStream->ReadArraySize(count, "Children");
  if (r < 0) return r;
  // The old children are kept until the new count has been read. The slots start as null, which
  // Unlink skips, so any that ReadObjects leaves unfilled do no harm.
  Unlink();
  m_children.assign(count, nullptr);
  return pStream->ReadObjects(m_children.data(), count, "Children");
}

void TestArchiveNode::Add(TestArchiveNode* pChild) {
  // The list owns one reference to each child, given back in Unlink. A null child is allowed and
  // keeps its place as an empty slot.
  if (pChild) pChild->AddRef();
  m_children.push_back(pChild);
}

void TestArchiveNode::Unlink() {
  std::vector<IXSerializable*> children;
  // The list is emptied before the first Release, which may destroy nodes and lead back here
  // through a cycle; this node then has no children left to release twice.
  children.swap(m_children);
  for (IXSerializable* p : children)
    if (p) p->Release();
}

TestArchiveNode* TestArchiveNode::Child(size_t i) const {
  // Gives null for an index past the end, an empty slot, or a child whose class is not exactly
  // TestArchiveNode.
  return i < m_children.size() ? AsNode(m_children[i]) : nullptr;
}

// ---- TestArchiveValues

TestArchiveValues::TestArchiveValues(int seed) {
  char text[32];
  std::snprintf(text, sizeof(text), "values%d", seed);
  m_id = text;
  m_bFlag = seed % 2 == 1;
  // The integers start near the ends of their ranges, where a lost sign or a dropped byte changes
  // the value. Seeds should stay small: m_u32 wraps when the seed passes 15 and m_u8 when it
  // passes 55.
  m_s8 = (int8_t)(-100 + seed);
  m_u8 = (uint8_t)(200 + seed);
  m_s16 = (int16_t)(-30000 + seed);
  m_u16 = (uint16_t)(60000 + seed);
  m_s32 = -2000000000 + seed;
  m_u32 = 0xFFFFFFF0u + (uint32_t)seed;
  m_s64 = -9000000000000000000LL + seed;
  m_u64 = 0xFFFFFFFFFFFFFF00ull + (uint64_t)seed;
  m_f32 = 1.5f + (float)seed * 0.25f;
  m_f64 = -2.0 / 3.0 + seed;
  m_guid = ZYM_GUID(0x01234567, 0x89AB, 0xCDEF, 0x0011, 0x223344556600 + seed);
  m_enum = 3u + (uint32_t)seed;
  // The length depends on the seed: 0 gives -1500, -500, 500, and 2 adds 1500 and 2500.
  for (int i = 0; i < 3 + seed; ++i) m_shorts.push_back((int16_t)(i * 1000 - 1500));
  // The values wrap at 256: with seed 0, index 37 holds 259 - 256 = 3.
  for (int i = 0; i < 130; ++i) m_bytes.push_back((uint8_t)(i * 7 + seed));
  m_flags[0] = true;
  m_flags[1] = false;
  m_flags[2] = seed % 2 == 0;
  // This name is the same for every seed and the next one is not, so an archive of several objects
  // has both repeated and distinct strings.
  m_names[0] = "shared";
  std::snprintf(text, sizeof(text), "name%d", seed);
  m_names[1] = text;
  m_guids[0] = ZYM_GUID(0xFEDCBA98, 0x7654, 0x3210, 0xFFEE, 0xDDCCBBAA9988);
  m_guids[1] = ZYM_GUID(0, 0, 0, 0, seed);
  m_doubles[0] = 1e300;
  m_doubles[1] = -0.1 * seed;
  // Both the top and the bottom bit are set, a value that a double cannot hold exactly.
  m_wide[0] = 0x8000000000000001ull;
  m_wide[1] = (uint64_t)seed;
  m_enums[0] = 0;
  m_enums[1] = 0xDEADBEEF;
  m_floats[0] = 3.25f;
  m_floats[1] = -1e-3f * (float)seed;
}

ZRESULT TestArchiveValues::Write(IXObjectOutputStream* s) {
  // The null ends the table, which is passed without a length. It has three names, while m_enum is
  // 3 + seed and m_enums[1] is 0xDEADBEEF, so values without a name are written too.
  static const char* const kNames[] = {"A", "B", "C", nullptr};
  s->Write(m_id, "Id", false);
  s->BeginSection("Scalars", 0);
  s->Write(m_bFlag, "Flag", false);
  s->Write(m_s8, "S8", false);
  s->Write(m_u8, "U8", false);
  s->Write(m_s16, "S16", false);
  s->Write(m_u16, "U16", false);
  s->Write(m_s32, "S32", false);
  s->Write(m_u32, "U32", false);
  s->Write(m_s64, "S64", false);
  s->Write(m_u64, "U64", false);
  s->Write(m_f32, "F32", false);
  s->Write(m_f64, "F64", false);
  s->Write(m_guid, "Guid", false);
  s->WriteEnum(m_enum, kNames, "Enum", false);
  s->EndSection("Scalars");
  // The two vectors are preceded by their counts. The fixed arrays further down are not, so their
  // lengths of 2 and 3 must be the same in Read.
  s->WriteArraySize((uint32_t)m_shorts.size(), "Shorts");
  s->Write(m_shorts.data(), (uint32_t)m_shorts.size(), "Shorts");
  s->WriteArraySize((uint32_t)m_bytes.size(), "Bytes");
  s->WriteBytes(m_bytes.data(), (uint32_t)m_bytes.size(), "Bytes");
  s->Write(m_flags, 3, "Flags");
  s->Write(m_names, 2, "Names");
  s->Write(m_guids, 2, "Guids");
  s->Write(m_doubles, 2, "Doubles");
  s->Write(m_wide, 2, "Wide");
  s->WriteEnums(m_enums, 2, kNames, "Enums");
  s->Write(m_floats, 2, "Floats");
  return ZYM_OK;
}

ZRESULT TestArchiveValues::Read(IXObjectInputStream* s) {
  static const char* const kNames[] = {"A", "B", "C", nullptr};
  ZRESULT r = s->Read(m_id, "Id");
  if (r >= 0) r = s->BeginSection("Scalars", 0);
  if (r >= 0) r = s->Read(m_bFlag, "Flag");
  if (r >= 0) r = s->Read(m_s8, "S8");
  if (r >= 0) r = s->Read(m_u8, "U8");
  if (r >= 0) r = s->Read(m_s16, "S16");
  if (r >= 0) r = s->Read(m_u16, "U16");
  if (r >= 0) r = s->Read(m_s32, "S32");
  if (r >= 0) r = s->Read(m_u32, "U32");
  if (r >= 0) r = s->Read(m_s64, "S64");
  if (r >= 0) r = s->Read(m_u64, "U64");
  if (r >= 0) r = s->Read(m_f32, "F32");
  if (r >= 0) r = s->Read(m_f64, "F64");
  if (r >= 0) r = s->Read(m_guid, "Guid");
  if (r >= 0) r = s->ReadEnum(m_enum, kNames, "Enum");
  if (r >= 0) r = s->EndSection("Scalars");
  uint32_t n = 0;
  if (r >= 0) r = s->ReadArraySize(n, "Shorts");
  if (r < 0) return r;
  // The vector is sized first because the read fills existing elements; hence the early return
  // above when the count could not be read.
  m_shorts.resize(n);
  r = s->Read(m_shorts.data(), n, "Shorts");
  if (r >= 0) r = s->ReadArraySize(n, "Bytes");
  if (r < 0) return r;
  m_bytes.resize(n);
  r = s->ReadBytes(m_bytes.data(), n, "Bytes");
  if (r >= 0) r = s->Read(m_flags, 3, "Flags");
  if (r >= 0) r = s->Read(m_names, 2, "Names");
  if (r >= 0) r = s->Read(m_guids, 2, "Guids");
  if (r >= 0) r = s->Read(m_doubles, 2, "Doubles");
  if (r >= 0) r = s->Read(m_wide, 2, "Wide");
  if (r >= 0) r = s->ReadEnum(m_enums, 2, kNames, "Enums");
  if (r >= 0) r = s->Read(m_floats, 2, "Floats");
  return r;
}

bool TestArchiveValues::operator==(const TestArchiveValues& o) const {
  for (int i = 0; i < 2; ++i)
    if (m_names[i] != o.m_names[i] || m_guids[i] != o.m_guids[i] || m_doubles[i] != o.m_doubles[i] ||
        m_wide[i] != o.m_wide[i] || m_enums[i] != o.m_enums[i] || m_floats[i] != o.m_floats[i])
      return false;
  for (int i = 0; i < 3; ++i)
    if (m_flags[i] != o.m_flags[i]) return false;
  // Floating-point fields are compared without a tolerance, as a round trip through an archive
  // must not change them.
  return m_id == o.m_id && m_bFlag == o.m_bFlag && m_s8 == o.m_s8 && m_u8 == o.m_u8 && m_s16 == o.m_s16 &&
         m_u16 == o.m_u16 && m_s32 == o.m_s32 && m_u32 == o.m_u32 && m_s64 == o.m_s64 && m_u64 == o.m_u64 &&
         m_f32 == o.m_f32 && m_f64 == o.m_f64 && m_guid == o.m_guid && m_enum == o.m_enum && m_shorts == o.m_shorts &&
         m_bytes == o.m_bytes;
}

// ---- TestArchiveProbe

std::vector<TestArchiveProbe::Step> TestArchiveProbe::s_readScript;
// The scripts are static because the reader creates the probe itself, leaving a test no object to
// set up beforehand.
std::vector<std::function<ZRESULT(TestArchiveProbe*, IXObjectOutputStream*)>> TestArchiveProbe::s_writeScript;
std::vector<ZRESULT> TestArchiveProbe::s_results;

TestArchiveProbe::~TestArchiveProbe() {
  // Each non-null entry of m_refs stands for one reference owned by the probe.
  for (IXSerializable* p : m_refs)
    if (p) p->Release();
}

ZRESULT TestArchiveProbe::Write(IXObjectOutputStream* pStream) {
  // The results of the steps are dropped and every step runs, whereas Read stops at the first
  // failure.
  for (auto& step : s_writeScript) step(this, pStream);
  return ZYM_OK;
}

ZRESULT TestArchiveProbe::Read(IXObjectInputStream* pStream) {
  s_results.clear();
  for (auto& step : s_readScript) {
    ZRESULT r = step(this, pStream);
    // The result is stored before the check, so a failing code is the last entry and the size
    // shows how far the script got. Each Read starts the list afresh.
    s_results.push_back(r);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

// ---- engine start-up

namespace {

bool OnList(ZymClass* pHead, const ZymClass* c) {
  for (ZymClass* p = pHead; p; p = p->GetNext())
    if (p == c) return true;
  return false;
}

bool IsListed(const ZymClass* c) {
  // A class may be on any of the manager's three lists, and missing it on one would lead to a
  // second registration.
  return OnList(ZymClassManager::GetFirstClass(), c) || OnList(ZymClassManager::GetFirstUninitClass(), c) ||
         OnList(ZymClassManager::GetFirstInitClass(), c);
}

}  // namespace

void ArchiveSuite::SetUpTestSuite() {
  ZymClass* testClasses[] = {&TestArchiveBase::c_class, &TestArchiveNode::c_class, &TestArchiveValues::c_class,
                             &TestArchiveProbe::c_class};
  for (ZymClass* c : testClasses)
    if (!IsListed(c)) ZymClassManager::RegisterClass(c);
  // One class stands for the whole unit here: if it is listed, XBaseStartup is taken to have run.
  if (!IsListed(&XBinaryObjectIn::c_class)) XBaseStartup();
  StdoutCapture quiet;
  // When the engine is already running, only the classes just registered need initialising.
  // s_bStarted stays false, so TearDownTestSuite leaves the engine up.
  if (ZymIsInitialized()) {
    ASSERT_EQ(ZYM_OK, ZymClassManager::InitClasses());
    return;
  }
  ASSERT_EQ(ZYM_OK, ZymInitialize(0));
  // Reached only after a successful start, since ASSERT_EQ returns from the function on failure.
  s_bStarted = true;
}

void ArchiveSuite::TearDownTestSuite() {
  if (!s_bStarted) return;
  s_bStarted = false;
  StdoutCapture quiet;
  ZymCleanup();
}

void ArchiveSuite::SetUp() {
  // Counting from a baseline instead of zero keeps objects that were alive before the test from
  // failing it.
  m_nNodesAtStart = TestArchiveNode::c_class.GetLiveCount();
  m_nValuesAtStart = TestArchiveValues::c_class.GetLiveCount();
  m_nProbesAtStart = TestArchiveProbe::c_class.GetLiveCount();
  TestArchiveProbe::s_readScript.clear();
  TestArchiveProbe::s_writeScript.clear();
  TestArchiveProbe::s_results.clear();
}

void ArchiveSuite::TearDown() {
  // Every test leaves no objects behind.
  EXPECT_EQ(m_nNodesAtStart, TestArchiveNode::c_class.GetLiveCount());
  EXPECT_EQ(m_nValuesAtStart, TestArchiveValues::c_class.GetLiveCount());
  EXPECT_EQ(m_nProbesAtStart, TestArchiveProbe::c_class.GetLiveCount());
  // Scripts can capture locals of the test that has just ended, so they are dropped before another
  // probe could run them.
  TestArchiveProbe::s_readScript.clear();
  TestArchiveProbe::s_writeScript.clear();
}

// ---- helpers

std::string WriteArchive(IXSerializable* pRoot, ZRESULT* pStatus) {
  ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  ZRESULT r = pWriter ? pWriter->AttachStream(pMemory) : ZYM_E_FAIL;
  if (r >= 0) {
    StdoutCapture quiet;
    r = pWriter->WriteObject(pRoot, nullptr);
  }
  // The bytes are returned even when writing failed, so a caller that cares about the outcome has
  // to pass pStatus.
  if (pStatus) *pStatus = r;
  XStreamStats stats = {};
  pMemory->Stat(&stats);
  std::string bytes(stats.m_nSize, '\0');
  // Writing has moved the stream position, so it goes back to the start before the bytes are read.
  pMemory->Seek(0, kXSeekSet, nullptr);
  uint32_t done = 0;
  if (stats.m_nSize) pMemory->Read(bytes.data(), stats.m_nSize, &done);
  return bytes;
}

ZRESULT ReadArchiveBytes(const std::string& bytes, IXSerializable** ppRoot) {
  ZymPtr<IXStream> pMemory(
      ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())), (uint32_t)bytes.size()));
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XBinaryObjectIn));
  if (!pMemory || !pReader) return ZYM_E_FAIL;
  pReader->AttachStream(pMemory);
  return pReader->ReadObject(ppRoot, nullptr);
}

TestArchiveNode* AsNode(IXSerializable* p) {
  // The exact class is compared, so an object of a derived class gives null as well.
  return p && p->GetClass() == &TestArchiveNode::c_class ? static_cast<TestArchiveNode*>(p) : nullptr;
}

TestArchiveValues* AsValues(IXSerializable* p) {
  return p && p->GetClass() == &TestArchiveValues::c_class ? static_cast<TestArchiveValues*>(p) : nullptr;
}

std::vector<TestArchiveNode*> Reachable(TestArchiveNode* pRoot) {
  std::vector<TestArchiveNode*> out;
  std::set<TestArchiveNode*> seen;
  std::vector<TestArchiveNode*> todo = {pRoot};
  while (!todo.empty()) {
    TestArchiveNode* p = todo.back();
    todo.pop_back();
    // Drops the nulls that Child returns for empty slots and other classes, and ends cycles by
    // taking each node once.
    if (!p || !seen.insert(p).second) continue;
    out.push_back(p);
    // The last child pushed is the first one visited: a root with children A and B gives root, B,
    // A.
    for (size_t i = 0; i < p->m_children.size(); ++i) todo.push_back(p->Child(i));
  }
  return out;
}

void BreakCycles(IXSerializable* pRoot) {
  TestArchiveNode* pNode = AsNode(pRoot);
  if (!pNode) return;
  // The nodes are collected before any link is cut, because afterwards they could no longer be
  // reached from the root.
  std::vector<TestArchiveNode*> nodes = Reachable(pNode);
  // Hold every node while the links go, then let them go together.
  for (TestArchiveNode* p : nodes) p->AddRef();
  for (TestArchiveNode* p : nodes) p->Unlink();
  // This balances only the AddRef above; the caller still has to release its own reference to the
  // root.
  for (TestArchiveNode* p : nodes) p->Release();
}

bool SameGraph(TestArchiveNode* pA, TestArchiveNode* pB, std::string* pWhy) {
  // Two maps make the pairing one-to-one. With aToB alone, two separate nodes of the first graph
  // could both match one shared node of the second. pWhy must not be null; it is written only on a
  // mismatch.
  std::map<TestArchiveNode*, TestArchiveNode*> aToB, bToA;
  std::vector<std::pair<TestArchiveNode*, TestArchiveNode*>> todo = {{pA, pB}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    if (!a || !b) {
      if (a != b) {
        *pWhy = "null against non-null";
        return false;
      }
      continue;
    }
    auto ia = aToB.find(a);
    auto ib = bToA.find(b);
    if (ia != aToB.end() || ib != bToA.end()) {
      // Nodes met before must have been paired with each other. If so, their children are already
      // dealt with, which also ends cycles.
      if (ia == aToB.end() || ib == bToA.end() || ia->second != b || ib->second != a) {
        *pWhy = std::string("sharing differs at ") + a->m_id.c_str();
        return false;
      }
      continue;
    }
    aToB[a] = b;
    bToA[b] = a;
    if (a->m_id != b->m_id || a->m_label != b->m_label || a->m_nValue != b->m_nValue ||
        a->m_children.size() != b->m_children.size()) {
      *pWhy = std::string("node differs: ") + a->m_id.c_str() + " / " + b->m_id.c_str();
      return false;
    }
    for (size_t i = 0; i < a->m_children.size(); ++i) {
      // Child gives null for an object of another class too, so the raw pointers are compared to
      // tell that from an empty slot.
      if ((a->m_children[i] == nullptr) != (b->m_children[i] == nullptr)) {
        *pWhy = std::string("null child differs at ") + a->m_id.c_str();
        return false;
      }
      todo.push_back({a->Child(i), b->Child(i)});
    }
  }
  return true;
}

std::string GuidText(const _GUID& g) {
  // The text takes 38 characters and a terminator.
  char text[40];
  std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

Bytes& Bytes::Guid(const _GUID& g) {
  U32(g.Data1).U16(g.Data2).U16(g.Data3);
  for (uint8_t b : g.Data4) U8(b);
  return *this;
}

Bytes& Bytes::Varint(uint32_t v) {
  // Writes seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes
  // AC 02. The loop runs at least once, so 0 still takes one byte.
  do {
    uint32_t low = v & 0x7F;
    v >>= 7;
    U8(v ? (low | 0x80) : low);
  } while (v);
  return *this;
}

std::string HandArchive::Build() const {
  uint64_t sum = 0;
  for (const Type& t : m_types) sum += t.m_nCount;
  Bytes b;
  b.Str("MOIK").U32(m_nVersion).Zeros(16).U32((uint32_t)m_types.size());
  // A negative m_nObjectCount stands for the sum of the type counts. Any other value is written as
  // it is, which lets a test make the header disagree with the type records.
  b.U32(m_nObjectCount >= 0 ? (uint32_t)m_nObjectCount : (uint32_t)sum).U32(m_nRoot).Zeros(28);
  for (const Type& t : m_types) {
    b.Str("TYPE").U8(t.m_nVersion).Zeros(3).U32(t.m_nCount).U32(0).Guid(t.m_guid);
    // The name field is 32 bytes, and cutting at 31 leaves room for a zero: the 16 characters of
    // TestArchiveProbe are followed by 16 zeros.
    std::string name = t.m_name.substr(0, 31);
    b.Str(name).Zeros(32 - name.size());
  }
  // This block exists only from version 0x02000000 on; its entries are 16 zero bytes each.
  if (m_nVersion >= 0x02000000) b.Str("GUID").U32(m_nGuidCount).U32(0).U32(0).Zeros(16 * (size_t)m_nGuidCount);
  b.Str("SCHM").U16(1).U16(0).U32((uint32_t)m_schema.size()).U32(0).Str(m_schema);
  // Each distinct string is stored once, in sorted order, while the offsets follow m_strings with
  // its duplicates. For b, a, b the characters are a and b, each with a zero byte, and the offsets
  // are 2, 0, 2.
  std::vector<std::string> sorted = m_strings;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::string chars;
  std::map<std::string, uint32_t> offsets;
  for (const std::string& s : sorted) {
    offsets[s] = (uint32_t)chars.size();
    chars += s;
    chars.push_back('\0');
  }
  // The first number counts the duplicates and the second is the size of the characters in bytes:
  // 3 and 4 for b, a, b.
  b.Str("STRS").U32((uint32_t)m_strings.size()).U32((uint32_t)chars.size());
  for (const std::string& s : m_strings) b.U32(offsets[s]);
  b.Str(chars).Str(m_data);
  return b.m_s;
}

HandArchive HandArchive::Probe(const std::string& data, std::vector<std::string> strings) {
  HandArchive a;
  // The single type record announces one object, so the data should hold one probe; a test can
  // still change the fields before calling Build.
  a.m_types.push_back({"TestArchiveProbe", CLSID_TestArchiveProbe, 1});
  a.m_strings = std::move(strings);
  a.m_data = data;
  return a;
}
