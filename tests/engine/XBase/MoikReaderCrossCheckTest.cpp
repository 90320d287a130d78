// Cross-check of the binary archive writer against an independent decoder:
// archives written here are decoded by tests/tools/moik_reader.py (written
// from the format description alone), and its dump must say exactly what
// the test wrote: the header, the TYPE records with their GUIDs, the string
// table in number order, and every object's values with references.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "ArchiveTestSupport.h"
#include "StorageTestSupport.h"

namespace {

// Runs the decoder as a child process and compares its text dump with text built here from the
// live objects. Decode writes the archive and this layout to disk, and the dump comes back as
// lines that With picks by their first word. ExpectedValues renders an object in the same
// notation, so the item order here, the order in ExpectedValues and the order in which the classes
// write must agree. Object numbers are read from the dump first, because references are printed as
// numbers.
const char* const kLayout =
    "TestArchiveNode: tag:NODE str str s32 arr:ref\n"
    "TestArchiveValues: str bool s8 u8 s16 u16 s32 u32 s64 u64 f32 f64 guid enum arr:s16 arr:u8 bool*3 str*2 "
    "guid*2 f64*2 u64*2 enum*2 f32*2\n"
    "TestArchiveProbe: num num num num num\n";

// Goes from this source file's folder up two levels to the tests folder, so a relative __FILE__
// works only when the test runs from a matching working directory.
std::string ScriptPath() {
  return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "tools" / "moik_reader.py").string();
}

struct Decoded {
  int m_nExit = -1;
  std::vector<std::string> m_lines;
  // Lines starting with the given word, without it.
  std::vector<std::string> With(const std::string& word) const {
    // The space after the word is part of the match: "type" does not pick up a line starting with
    // "types", and a line holding the word alone is skipped. Dump order is kept, which the string
    // table check relies on.
    std::vector<std::string> out;
    for (const std::string& l : m_lines)
      if (l.compare(0, word.size() + 1, word + " ") == 0) out.push_back(l.substr(word.size() + 1));
    return out;
  }
};

Decoded Decode(const TempDir& dir, const std::string& archive, const std::string& name) {
  WriteFile(dir.Path(name + ".moik"), archive);
  WriteFile(dir.Path("layout.txt"), kLayout);
  // Error output goes into the same file as the dump, so a Python failure shows up in m_lines and
  // in the assertion messages.
  std::string command = "python3 '" + ScriptPath() + "' '" + dir.Path(name + ".moik") + "' '" + dir.Path("layout.txt") +
                        "' > '" + dir.Path(name + ".txt") + "' 2>&1";
  Decoded d;
  int status = std::system(command.c_str());
  // A decoder ended by a signal, or a shell that could not be started, gives -1, distinct from the
  // exit codes 0 and 1 the tests expect.
  d.m_nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(ReadFile(dir.Path(name + ".txt")));
  for (std::string line; std::getline(in, line);) d.m_lines.push_back(line);
  return d;
}

// Adds the quotes but escapes nothing inside them.
std::string Q(const XString& s) { return std::string("\"") + s.c_str() + "\""; }
// Nine significant digits tell any two floats apart, and F64 needs 17 for doubles. 0.1f becomes
// "0.100000001".
std::string F32(float f) {
  char t[64];
  std::snprintf(t, sizeof(t), "%.9g", (double)f);
  return t;
}
std::string F64(double f) {
  char t[64];
  std::snprintf(t, sizeof(t), "%.17g", f);
  return t;
}
// Items are joined by a comma without a space, and n = 0 gives "[]". f must return a std::string,
// since the separator before it is a plain character pointer.
template <class T, class F>
std::string List(const T* p, size_t n, F f) {
  std::string s = "[";
  for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + f(p[i]);
  return s + "]";
}
std::string Num(long long v) { return std::to_string(v); }
// Keeps large unsigned values positive: a u64 with all bits set would print as -1 through Num.
std::string UNum(unsigned long long v) { return std::to_string(v); }

// The dump lines "value N i TEXT" an object must produce, given the numbers
// of the objects it references.
std::vector<std::string> ExpectedValues(IXSerializable* p, uint32_t number,
                                        const std::map<IXSerializable*, uint32_t>& numbers) {
  std::vector<std::string> v;
  if (TestArchiveNode* n = AsNode(p)) {
    // A null child prints as #0, so r's four children read like [#2,#3,#2,#0]. A child that is not
    // in numbers makes at() throw.
    std::string refs = "[";
    for (size_t i = 0; i < n->m_children.size(); ++i)
      refs += (i ? ",#" : "#") + std::to_string(n->m_children[i] ? numbers.at(n->m_children[i]) : 0);
    v = {"\"NODE\"", Q(n->m_id), Q(n->m_label), Num(n->m_nValue), refs + "]"};
  } else if (TestArchiveValues* x = AsValues(p)) {
    v = {Q(x->m_id),
         x->m_bFlag ? "true" : "false",
         Num(x->m_s8),
         Num(x->m_u8),
         Num(x->m_s16),
         Num(x->m_u16),
         Num(x->m_s32),
         UNum(x->m_u32),
         Num(x->m_s64),
         UNum(x->m_u64),
         F32(x->m_f32),
         F64(x->m_f64),
         GuidText(x->m_guid),
         UNum(x->m_enum),
         List(x->m_shorts.data(), x->m_shorts.size(), [](int16_t a) { return Num(a); }),
         List(x->m_bytes.data(), x->m_bytes.size(), [](uint8_t a) { return Num(a); }),
         List(x->m_flags, 3, [](bool a) { return std::string(a ? "true" : "false"); }),
         List(x->m_names, 2, [](const XString& a) { return Q(a); }),
         List(x->m_guids, 2, [](const _GUID& a) { return GuidText(a); }),
         List(x->m_doubles, 2, [](double a) { return F64(a); }),
         List(x->m_wide, 2, [](uint64_t a) { return UNum(a); }),
         List(x->m_enums, 2, [](uint32_t a) { return UNum(a); }),
         List(x->m_floats, 2, [](float a) { return F32(a); })};
  }
  // An object of neither class leaves v empty and yields no lines.
  std::vector<std::string> lines;
  for (size_t i = 0; i < v.size(); ++i) lines.push_back(std::to_string(number) + " " + std::to_string(i) + " " + v[i]);
  return lines;
}

class MoikReaderCrossCheck : public ArchiveSuite {
 protected:
  TempDir m_dir;
};

TEST_F(MoikReaderCrossCheck, DecoderAgreesWithWhatWasWritten) {
  // r -> n1, v1, n1, null; n1 -> n2; n2 -> r; v2 shares the string
  // "shared" with v1 and hangs off n2.
  ZymPtr<TestArchiveNode> r(ZymCreate<TestArchiveNode>("r", "L", 5));
  // Raw pointers from here on: the child lists hold these objects, so they are used only before
  // BreakCycles.
  TestArchiveNode* n1 = ZymCreate<TestArchiveNode>("n1", "L", -1);
  TestArchiveNode* n2 = ZymCreate<TestArchiveNode>("n2", "x y", 0x12345678);
  TestArchiveValues* v1 = ZymCreate<TestArchiveValues>(2);
  // The arguments 2 and 3 show up in the ids "values2" and "values3". v2 is reached through n1 and
  // n2 before r's second child v1, so the strings of v2 come first in the table.
  TestArchiveValues* v2 = ZymCreate<TestArchiveValues>(3);
  r->Add(n1);
  r->m_children.push_back(v1);
  // The child was put into the list directly, so its reference is taken by hand.
  v1->AddRef();
  r->Add(n1);
  r->Add(nullptr);
  n1->Add(n2);
  n2->Add(r);
  n2->m_children.push_back(v2);
  v2->AddRef();
  ZRESULT status;
  std::string archive = WriteArchive(r, &status);
  ASSERT_EQ(ZYM_OK, status);

  Decoded d = Decode(m_dir, archive, "graph");
  ASSERT_EQ(0, d.m_nExit) << ::testing::PrintToString(d.m_lines);
  EXPECT_EQ((std::vector<std::string>{"MOIK"}), d.With("magic"));
  EXPECT_EQ((std::vector<std::string>{"0x02000000"}), d.With("version"));
  EXPECT_EQ((std::vector<std::string>{"OK"}), d.With("reserved"));
  // Five although n1 is listed twice and r is also a child of n2: a repeated reference adds no
  // object.
  EXPECT_EQ((std::vector<std::string>{"5"}), d.With("objects"));
  EXPECT_EQ((std::vector<std::string>{"0"}), d.With("guids"));
  EXPECT_EQ((std::vector<std::string>{"version=1 entries=0 bytes=0"}), d.With("schema"));

  // TYPE records: the two classes with objects and the node's base class.
  std::map<std::string, std::string> types;
  for (const std::string& t : d.With("type")) {
    std::string rest = t.substr(t.find("name=") + 5);
    // Keyed by class name, with the text after the name as the value.
    types[rest.substr(0, rest.find(' '))] = rest.substr(rest.find(' ') + 1);
  }
  ASSERT_EQ(3u, types.size()) << ::testing::PrintToString(d.m_lines);
  auto typeLine = [](int version, int count, const _GUID& g) {
    return "version=" + std::to_string(version) + " count=" + std::to_string(count) + " guid=" + GuidText(g);
  };
  // Compared as a prefix because the line goes on with a "first=" field. The base class has no
  // objects, so its line can be checked whole.
  EXPECT_EQ(0u, types["TestArchiveNode"].find(typeLine(7, 3, CLSID_TestArchiveNode)));
  EXPECT_EQ(0u, types["TestArchiveValues"].find(typeLine(0, 2, CLSID_TestArchiveValues)));
  EXPECT_EQ(typeLine(0, 0, CLSID_TestArchiveBase) + " first=-", types["TestArchiveBase"]);

  // Strings in the order of first use, depth first along the references.
  EXPECT_EQ((std::vector<std::string>{"0 \"\"", "1 \"r\"", "2 \"L\"", "3 \"n1\"", "4 \"n2\"", "5 \"x y\"",
                                      "6 \"values3\"", "7 \"shared\"", "8 \"name3\"", "9 \"values2\"", "10 \"name2\""}),
            d.With("string"));

  // Objects: find each original by its id, then compare every value.
  std::map<std::string, uint32_t> numberOfId;
  std::map<uint32_t, std::string> classOf;
  for (const std::string& o : d.With("object")) {
    // stoul stops at the space, leaving the class name for the next line. classOf must be complete
    // before the value loop uses it.
    uint32_t n = (uint32_t)std::stoul(o);
    classOf[n] = o.substr(o.find(' ') + 1);
  }
  std::vector<std::string> values = d.With("value");
  for (const std::string& v : values) {
    // The id is item 1 of a node and item 0 of a values object.
    uint32_t n = (uint32_t)std::stoul(v);
    // For `2 1 "n1"` this gives object 2, item 1 and text "n1" in quotes. Cutting at the first
    // space keeps spaces inside the text, as in "x y".
    std::string rest = v.substr(v.find(' ') + 1);
    int item = std::stoi(rest);
    std::string text = rest.substr(rest.find(' ') + 1);
    if ((classOf[n] == "TestArchiveNode" && item == 1) || (classOf[n] == "TestArchiveValues" && item == 0))
      numberOfId[text.substr(1, text.size() - 2)] = n;
  }
  // An id missing from the dump is inserted with number 0, so the size check below catches surplus
  // ids, while a missing one shows up in the value comparison.
  std::map<IXSerializable*, uint32_t> numbers = {{r.Get(), numberOfId["r"]},
                                                 {n1, numberOfId["n1"]},
                                                 {n2, numberOfId["n2"]},
                                                 {v1, numberOfId["values2"]},
                                                 {v2, numberOfId["values3"]}};
  ASSERT_EQ(5u, numberOfId.size());
  EXPECT_EQ((std::vector<std::string>{std::to_string(numbers[r.Get()])}), d.With("root"));
  std::vector<std::string> expected;
  for (auto& [p, n] : numbers) {
    std::vector<std::string> lines = ExpectedValues(p, n, numbers);
    expected.insert(expected.end(), lines.begin(), lines.end());
  }
  // The map is ordered by address, which varies between runs, so both sides are sorted as text
  // before comparing.
  std::sort(expected.begin(), expected.end());
  std::sort(values.begin(), values.end());
  EXPECT_EQ(expected, values);
  EXPECT_EQ((std::vector<std::string>{std::to_string(archive.size()) + " " + std::to_string(archive.size())}),
            d.With("end"));
  // r, n1 and n2 refer to each other in a ring, so releasing r alone would not bring their counts
  // to zero.
  BreakCycles(r);
}

TEST_F(MoikReaderCrossCheck, VariableLengthNumbersDecodeAlike) {
  // Edges of seven-bit groups: 127 is the largest value in 7 bits, 128 needs an eighth, 0x3FFF
  // fills 14, and the last is the largest u32. The probe's layout line has one "num" for each.
  const uint32_t values[] = {0, 127, 128, 0x3FFF, 0xFFFFFFFF};
  // The script captures the local array by reference, so it may run only while this test is
  // active.
  TestArchiveProbe::s_writeScript = {[&](TestArchiveProbe*, IXObjectOutputStream* s) {
    for (uint32_t v : values) s->WriteArraySize(v, "n");
    return ZYM_OK;
  }};
  ZymPtr<TestArchiveProbe> pProbe(ZymCreate<TestArchiveProbe>());
  Decoded d = Decode(m_dir, WriteArchive(pProbe), "numbers");
  ASSERT_EQ(0, d.m_nExit) << ::testing::PrintToString(d.m_lines);
  EXPECT_EQ((std::vector<std::string>{"1 0 0", "1 1 127", "1 2 128", "1 3 16383", "1 4 4294967295"}), d.With("value"));
}

TEST_F(MoikReaderCrossCheck, DecoderRejectsBrokenArchives) {
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root", "label"));
  std::string archive = WriteArchive(pRoot);
  // Decoding the unchanged archive first shows that the failures below come from the changes made
  // to it.
  Decoded whole = Decode(m_dir, archive, "whole");
  EXPECT_EQ(0, whole.m_nExit);
  // Cut short, a byte too many, and a string table out of order.
  std::string unsorted = archive;
  size_t chars = unsorted.find("label");
  ASSERT_NE(std::string::npos, chars);
  // The replacement has the same length, so no size or offset shifts. Only the order changes:
  // "label" sorts before "root", "zabel" after it.
  unsorted.replace(chars, 5, "zabel");
  for (const std::string& bad : {archive.substr(0, archive.size() - 1), archive + "x", unsorted}) {
    Decoded d = Decode(m_dir, bad, "bad");
    EXPECT_EQ(1, d.m_nExit);
    ASSERT_FALSE(d.m_lines.empty());
    // An uncaught Python exception also exits with 1, but its last line starts with the
    // exception's name, so this check tells a reported error from a crash.
    EXPECT_EQ(0u, d.m_lines.back().find("error ")) << d.m_lines.back();
  }
}

}  // namespace
