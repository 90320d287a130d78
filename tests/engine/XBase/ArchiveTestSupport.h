// Serialisable test classes and engine start-up for the binary archive
// tests.
//
// TestArchiveNode (base class TestArchiveBase, which has no objects of its
// own) carries an id, a label, a number and child references, so graphs
// with shared references and cycles can be built. TestArchiveValues writes
// one value of every kind the object streams offer. TestArchiveProbe runs a
// scripted list of reader calls, to drive the reader's checks from archive
// bytes built by hand. TestArchiveOrphan is a serialisable class that is
// never registered with the object manager.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(TestArchiveBase);
ZYM_DECLARE_CLASS(TestArchiveNode);
ZYM_DECLARE_CLASS(TestArchiveValues);
ZYM_DECLARE_CLASS(TestArchiveProbe);
ZYM_DECLARE_CLASS(TestArchiveOrphan);

class TestArchiveBase : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestArchiveBase);

 public:
  XString m_id;
};

class TestArchiveNode : public TestArchiveBase {
  ZYM_CLASS(TestArchiveNode);

 public:
  TestArchiveNode() = default;
  explicit TestArchiveNode(const char* pId, const char* pLabel = "", int32_t value = 0) {
    m_id = pId;
    m_label = pLabel;
    m_nValue = value;
  }
  ~TestArchiveNode() override { Unlink(); }

  // "NODE" tag, Id, Label, Value, child count, children.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  // Adds a child with a reference.
  void Add(TestArchiveNode* pChild);
  // Drops every child reference (breaks cycles before release).
  void Unlink();
  TestArchiveNode* Child(size_t i) const;

  XString m_label;
  int32_t m_nValue = 0;
  std::vector<IXSerializable*> m_children;
};

class TestArchiveValues : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestArchiveValues);

 public:
  TestArchiveValues() = default;
  // Fills every field with values derived from seed.
  explicit TestArchiveValues(int seed);

  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;
  bool operator==(const TestArchiveValues& o) const;

  XString m_id;
  bool m_bFlag = false;
  int8_t m_s8 = 0;
  uint8_t m_u8 = 0;
  int16_t m_s16 = 0;
  uint16_t m_u16 = 0;
  int32_t m_s32 = 0;
  uint32_t m_u32 = 0;
  int64_t m_s64 = 0;
  uint64_t m_u64 = 0;
  float m_f32 = 0;
  double m_f64 = 0;
  _GUID m_guid = {};
  uint32_t m_enum = 0;
  // Written as an array size of their own, then the elements.
  std::vector<int16_t> m_shorts;
  std::vector<uint8_t> m_bytes;
  // Fixed-size arrays, written without a count.
  bool m_flags[3] = {};
  XString m_names[2];
  _GUID m_guids[2] = {};
  double m_doubles[2] = {};
  uint64_t m_wide[2] = {};
  uint32_t m_enums[2] = {};
  float m_floats[2] = {};
};

// Replays a script of reader calls; each step reads one thing and may
// check or record it. The script is global to the test that sets it.
class TestArchiveProbe : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestArchiveProbe);

 public:
  typedef std::function<ZRESULT(TestArchiveProbe*, IXObjectInputStream*)> Step;
  static std::vector<Step> s_readScript;
  static std::vector<std::function<ZRESULT(TestArchiveProbe*, IXObjectOutputStream*)>> s_writeScript;
  // Statuses of the steps the last Read ran.
  static std::vector<ZRESULT> s_results;

  ~TestArchiveProbe() override;
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  std::vector<IXSerializable*> m_refs;
};

class TestArchiveOrphan : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestArchiveOrphan);

 public:
  ZRESULT Write(IXObjectOutputStream*) override { return ZYM_OK; }
  ZRESULT Read(IXObjectInputStream*) override { return ZYM_OK; }
};

// Starts the engine (base unit and the registered test classes) for a
// suite and shuts it down again.
class ArchiveSuite : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The live instances of the test classes at SetUp.
  uint32_t m_nNodesAtStart = 0;
  uint32_t m_nValuesAtStart = 0;
  uint32_t m_nProbesAtStart = 0;

 private:
  static inline bool s_bStarted = false;
};

// Archives root with a binary writer into memory; the writer's status in
// *pStatus.
std::string WriteArchive(IXSerializable* pRoot, ZRESULT* pStatus = nullptr);
// Reads one archive from the bytes with a fresh reader over a memory
// stream.
ZRESULT ReadArchiveBytes(const std::string& bytes, IXSerializable** ppRoot);

// The node behind an IXSerializable (null for anything else).
TestArchiveNode* AsNode(IXSerializable* p);
TestArchiveValues* AsValues(IXSerializable* p);

// Every node reachable from root (root included).
std::vector<TestArchiveNode*> Reachable(TestArchiveNode* pRoot);
// Drops the child links of every node reachable from root, so that a graph
// with cycles can be released.
void BreakCycles(IXSerializable* pRoot);
// Whether two graphs have the same shape: ids, labels, values, the same
// sharing and the same cycles. Explains the first difference in *pWhy.
bool SameGraph(TestArchiveNode* pA, TestArchiveNode* pB, std::string* pWhy);

// The GUID in its text form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
std::string GuidText(const _GUID& g);

// Little-endian byte builders for archives made by hand.
struct Bytes {
  std::string m_s;
  Bytes& U8(uint32_t v) {
    m_s.push_back((char)v);
    return *this;
  }
  Bytes& U16(uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Bytes& Str(const std::string& s) {
    m_s += s;
    return *this;
  }
  Bytes& Zeros(size_t n) {
    m_s.append(n, '\0');
    return *this;
  }
  Bytes& Guid(const _GUID& g);
  Bytes& Varint(uint32_t v);
};

// A binary archive built by hand, field by field, so that readers can be
// fed archives no writer would make.
struct HandArchive {
  struct Type {
    std::string m_name;
    _GUID m_guid;
    uint32_t m_nCount;
    uint8_t m_nVersion = 0;
  };
  uint32_t m_nVersion = 0x02000000;
  std::vector<Type> m_types;
  uint32_t m_nRoot = 1;
  // The header's object count; by default the sum of the TYPE counts.
  int64_t m_nObjectCount = -1;
  uint32_t m_nGuidCount = 0;
  std::string m_schema;
  // By string number; the character data is laid out in byte order.
  std::vector<std::string> m_strings = {""};
  std::string m_data;

  std::string Build() const;
  // One object of class TestArchiveProbe as the root.
  static HandArchive Probe(const std::string& data, std::vector<std::string> strings = {""});
};
