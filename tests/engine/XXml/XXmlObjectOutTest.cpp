/*
 * Tests the XML object writer by comparing its text, status codes and phases with exact
 * expectations. Whole documents go through WriteArchive, which makes a new writer for the root it
 * is given; single values go through EmittingWriter, whose writer has already finished a null
 * archive and so puts out a value as its own line. Both end in a TestStream, an in-memory string
 * that the tests read back. The static count of XmlTestNode writes, cleared before a test starts,
 * shows how many walks the writer makes over the objects. The last test breaks the writer's
 * contract in child processes, since a failed assertion ends the program.
 */
#include <climits>
#include <functional>
#include <gtest/gtest.h>

#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"
#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// A writer that has written an archive of a null root, so it stays in its
// emitting phase: the writes made through it show their own lines.
struct EmittingWriter {
  EmittingWriter() {
    m_writer = ZymCreate<XXmlObjectOut>();
    m_writer->AttachStream(&m_stream);
    m_writer->WriteObject(nullptr, "Root");
    // Drops the frame of the null archive, so that the first Take in a test returns only the lines
    // of that test.
    Take();
  }
  ~EmittingWriter() { m_writer = nullptr; }
  // Returns the text written since the last call. The position has to go back to 0 together with
  // the clearing: left at 40, it would make the next stream write grow the string to 40 + count
  // and put 40 zero bytes in front of the text.
  std::string Take() {
    std::string text = m_stream.m_data;
    m_stream.m_data.clear();
    m_stream.m_nPosition = 0;
    return text;
  }
  XXmlObjectOut* operator->() { return m_writer; }

  // Declared before m_writer, so it is destroyed after it and the writer does not outlive the
  // stream attached to it.
  TestStream m_stream{""};
  ZymPtr<XXmlObjectOut> m_writer;
};

// Left and Right stay null and the item list empty; tests link the nodes themselves.
ZymPtr<XmlTestNode> MakeNode(const char* pName, int32_t value) {
  ZymPtr<XmlTestNode> node(ZymCreate<XmlTestNode>());
  node->m_name = pName;
  node->m_nValue = value;
  return node;
}

// Overlapping hits count too, as the search goes on one character after the last hit: "aaa" holds
// "aa" twice.
size_t CountOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The inherited SetUp clears the node counters; without it, writes from earlier tests would add to
// the exact s_nWrites values expected here.
class XXmlObjectOutTest : public XmlSuite {};

// Comparing the whole text pins indentation, quotes and line ends as well. A null reference is
// still written, as href='Null', while an empty item list leaves no trace.
TEST_F(XXmlObjectOutTest, RootWithoutReferencesWritesTheExactDocument) {
  ZymPtr<XmlTestNode> root = MakeNode("Tee", 7);
  EXPECT_EQ(WriteArchive(root),
            "<?xml version='1.0' ?>\n"
            "<zymArchive>\n"
            "  <zymObjects>\n"
            "    <XmlTestNode id='id-0'>\n"
            "      <Name>Tee</Name>\n"
            "      <Value>7</Value>\n"
            "      <Left href='Null'/>\n"
            "      <Right href='Null'/>\n"
            "    </XmlTestNode>\n"
            "  </zymObjects>\n"
            "</zymArchive>\n");
  // One Write in each walk.
  EXPECT_EQ(XmlTestNode::s_nWrites, 2);
}

TEST_F(XXmlObjectOutTest, NullRootWritesOnlyTheFrame) {
  EXPECT_EQ(WriteArchive(nullptr),
            "<?xml version='1.0' ?>\n<zymArchive>\n  <zymObjects>\n  </zymObjects>\n</zymArchive>\n");
}

TEST_F(XXmlObjectOutTest, ObjectsFollowTheDepthFirstWalkAndSharedOnesAreWrittenOnce) {
  ZymPtr<XmlTestNode> root = MakeNode("root", 1);
  ZymPtr<XmlTestNode> a = MakeNode("a", 2);
  ZymPtr<XmlTestNode> b = MakeNode("b", 3);
  ZymPtr<XmlTestNode> c = MakeNode("c", 4);
  // root -> a (twice), then the items b and a; a -> c; c -> root (a cycle).
  root->m_pLeft = a.Get();
  root->m_pRight = a.Get();
  root->m_items = {b.Get(), a.Get()};
  a->m_pLeft = c.Get();
  c->m_pRight = root.Get();
  std::string text = WriteArchive(root);

  // Pre-order: root, a (met first through Left), c (a's Left), then b.
  size_t atRoot = text.find("<XmlTestNode id='id-0'>\n      <Name>root</Name>");
  size_t atA = text.find("<XmlTestNode id='id-1'>\n      <Name>a</Name>");
  size_t atC = text.find("<XmlTestNode id='id-2'>\n      <Name>c</Name>");
  size_t atB = text.find("<XmlTestNode id='id-3'>\n      <Name>b</Name>");
  ASSERT_NE(atRoot, std::string::npos) << text;
  ASSERT_NE(atA, std::string::npos) << text;
  ASSERT_NE(atC, std::string::npos) << text;
  ASSERT_NE(atB, std::string::npos) << text;
  EXPECT_LT(atRoot, atA);
  EXPECT_LT(atA, atC);
  EXPECT_LT(atC, atB);
  // Six non-null references point at four objects, so a writer that spelled out a shared node at
  // each mention would give more than four elements here.
  EXPECT_EQ(CountOf(text, "<XmlTestNode id="), 4u);
  // Every reference to a names the same id; the cycle ends at the root.
  EXPECT_EQ(CountOf(text, "href='id-1'"), 3u);
  EXPECT_EQ(CountOf(text, "<Right href='id-0'/>"), 1u);
  EXPECT_EQ(CountOf(text, "<Item href='id-3'/>"), 1u);
  EXPECT_EQ(CountOf(text, "<Item href='id-1'/>"), 1u);
  // Two walks, each object's Write once per walk.
  EXPECT_EQ(XmlTestNode::s_nWrites, 8);
}

// The last argument is the caller's word that the value is a default. Suppression is on in a new
// writer, which then returns 1 and writes nothing. Since 1 is not ZYM_OK but no failure either,
// callers have to test for a negative status, as XML_TEST_CHECK does.
TEST_F(XXmlObjectOutTest, SuppressedDefaultsWriteNothingAndReturnOne) {
  EmittingWriter w;
  EXPECT_EQ(w->Write((int32_t)0, "X", true), 1);
  EXPECT_EQ(w->Write(XString(), "S", true), 1);
  EXPECT_EQ(w.Take(), "");
  EXPECT_EQ(w->SetSuppressDefaults(false), ZYM_OK);
  EXPECT_EQ(w->Write((int32_t)0, "X", true), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <X>0</X>\n");
}

// Floating-point texts keep six significant digits, so 1234567 becomes 1.23457e+06. In element
// text the quotes stay as they are, but a carriage return is written as &#13;, because XML readers
// turn a plain CR LF pair into a single LF.
TEST_F(XXmlObjectOutTest, ValueTexts) {
  EmittingWriter w;
  const _GUID guid = ZYM_GUID(0x01234567, 0x89AB, 0xCDEF, 0x0123, 0x456789ABCDEF);
  // Enum texts lose the prefix shared by the names in the table: kFlagA and kFlagB shrink to A and
  // B. A table with one name has nothing to compare it with, so kOnly stays whole.
  const char* const oneName[] = {"kOnly", nullptr};
  const char* const twoNames[] = {"kFlagA", "kFlagB", nullptr};
  // A case holds a callable and not a result, so the write happens inside the loop, right before
  // the Take that fetches its line.
  struct Case {
    std::function<ZRESULT()> m_write;
    const char* m_pText;
  } cases[] = {
      {[&] { return w->Write(true, "V", false); }, "true"},
      {[&] { return w->Write(false, "V", false); }, "false"},
      {[&] { return w->Write((int8_t)-128, "V", false); }, "-128"},
      {[&] { return w->Write((uint8_t)255, "V", false); }, "255"},
      {[&] { return w->Write((int16_t)-32768, "V", false); }, "-32768"},
      {[&] { return w->Write((uint16_t)65535, "V", false); }, "65535"},
      {[&] { return w->Write((int32_t)INT32_MIN, "V", false); }, "-2147483648"},
      {[&] { return w->Write((uint32_t)UINT32_MAX, "V", false); }, "4294967295"},
      {[&] { return w->Write(0.1f, "V", false); }, "0.1"},
      {[&] { return w->Write(1234567.0f, "V", false); }, "1.23457e+06"},
      {[&] { return w->Write(-2.5, "V", false); }, "-2.5"},
      {[&] { return w->Write(1e-7, "V", false); }, "1e-07"},
      {[&] { return w->Write(XString("plain text"), "V", false); }, "plain text"},
      {[&] { return w->Write(XString("a<b>&c\"d'e"), "V", false); }, "a&lt;b&gt;&amp;c\"d'e"},
      {[&] { return w->Write(XString("line\r\nnext"), "V", false); }, "line&#13;\nnext"},
      {[&] { return w->Write(guid, "V", false); }, "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
      {[&] { return w->WriteEnum(2, g_ModeNames, "V", false); }, "Fast"},
      {[&] { return w->WriteEnum(0, oneName, "V", false); }, "kOnly"},
      {[&] { return w->WriteEnum(1, twoNames, "V", false); }, "B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.m_write(), ZYM_OK) << c.m_pText;
    EXPECT_EQ(w.Take(), std::string("      <V>") + c.m_pText + "</V>\n");
  }
}

TEST_F(XXmlObjectOutTest, ArraysRepeatTheElementWithoutACount) {
  EmittingWriter w;
  const int32_t values[] = {3, -1, 42};
  // Succeeds without adding text, so the document holds no count; the number of repeated elements
  // is the only trace of it.
  EXPECT_EQ(w->WriteArraySize(3, "N"), ZYM_OK);
  EXPECT_EQ(w->Write(values, 3, "N"), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <N>3</N>\n      <N>-1</N>\n      <N>42</N>\n");
  // The values are indexes into g_ModeNames: 1 is kTestModeSlow and 0 is kTestModeOff, both
  // without the shared kTestMode.
  const uint32_t modes[] = {1, 0};
  EXPECT_EQ(w->WriteEnums(modes, 2, g_ModeNames, "M"), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <M>Slow</M>\n      <M>Off</M>\n");
}

TEST_F(XXmlObjectOutTest, SectionsGatherAttributes) {
  EmittingWriter w;
  const Color color = {1.0f, 0.5f, 0.25f, 0.0f};
  // The struct comes out as one self-closed element with an attribute per field, in the order of
  // l_colorFields. a='0' is present although suppression is on, so a zero field is not treated as
  // a default here.
  EXPECT_EQ(g_ColorType.Write(w.m_writer.Get(), &color, "Tint", 1, nullptr), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <Tint r='1' g='0.5' b='0.25' a='0' />\n");
  // An attribute value cannot hold its own quote or the white space that
  // readers normalise.
  EXPECT_EQ(w->BeginSection("S", 0), ZYM_OK);
  // Escaping differs from element text: here the apostrophe is replaced and > stays, there it is
  // the other way round.
  EXPECT_EQ(w->Write(XString("it's <&>\t\n"), "v", false), ZYM_OK);
  EXPECT_EQ(w->EndSection("S"), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <S v='it&apos;s &lt;&amp;>&#9;&#10;' />\n");
}

TEST_F(XXmlObjectOutTest, ByteBlocksAreBase64LinesOfEightyCharacters) {
  EmittingWriter w;
  // A null pointer is accepted with a count of 0. The body is then just the encoded count, four
  // zero bytes, which is AAAAAA== in base64.
  EXPECT_EQ(w->WriteBytes(nullptr, 0, "B"), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <B><![CDATA[\nAAAAAA==]]>\n      </B>\n");

  // 61 bytes are 20 groups of three and one byte over, so they take 21 * 4 = 84 characters. The
  // count is encoded apart from them, 4 bytes in 8 characters, and the total of 92 passes the line
  // limit of 80.
  std::vector<uint8_t> bytes(61);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (uint8_t)(i * 37 + 11);
  EXPECT_EQ(w->WriteBytes(bytes.data(), (uint32_t)bytes.size(), "B"), ZYM_OK);
  std::string text = w.Take();
  const std::string head = "      <B><![CDATA[\n";
  const std::string tail = "]]>\n      </B>\n";
  ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
  // Relies on the head check above: a text that passed it has at least the 19 characters of head,
  // so subtracting the 15 of tail cannot wrap around.
  ASSERT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text;
  std::string body = text.substr(head.size(), text.size() - head.size() - tail.size());
  // 8 + 84 characters as one line of 80 and one of 12.
  ASSERT_EQ(body.size(), 80u + 1u + 12u);
  EXPECT_EQ(body[80], '\n');
  EXPECT_EQ(body.substr(0, 8), "PQAAAA==");  // 61 as four little-endian bytes
}

TEST_F(XXmlObjectOutTest, SixtyFourBitValuesAreRefusedWithoutALine) {
  EmittingWriter w;
  EXPECT_EQ(w->Write((int64_t)5, "W", false), ZYM_E_NOTIMPL);
  EXPECT_EQ(w->Write((uint64_t)5, "W", false), ZYM_E_NOTIMPL);
  const int64_t values[] = {1, 2};
  EXPECT_EQ(w->Write(values, 2, "W"), ZYM_E_NOTIMPL);
  // Suppression is decided before the type is refused, so a zero marked as default gives 1 and not
  // ZYM_E_NOTIMPL.
  EXPECT_EQ(w->Write((int64_t)0, "W", true), 1);
  EXPECT_EQ(w.Take(), "");

  // An object with such a field still makes a whole, readable document.
  ZymPtr<XmlTestWide> wide(ZymCreate<XmlTestWide>());
  wide->m_nBefore = 1;
  wide->m_nWide = 99;
  wide->m_nAfter = 2;
  // XmlTestWide::Write hands back the status of the refused field, yet WriteArchive expects ZYM_OK
  // from WriteObject: one object's failure does not fail the archive.
  std::string text = WriteArchive(wide);
  EXPECT_EQ(wide->m_nWriteStatus, ZYM_E_NOTIMPL);
  EXPECT_EQ(text.find("<Wide"), std::string::npos) << text;
  EXPECT_NE(text.find("<Before>1</Before>\n      <After>2</After>"), std::string::npos) << text;
}

TEST_F(XXmlObjectOutTest, LongValuesAreWrittenWhole) {
  EmittingWriter w;
  // Far beyond the text stream's formatting buffer.
  std::string value(XString::kMaxLength - 1, 'x');
  // The last character grows from one to five when escaped, so the text in the element has
  // kMaxLength + 3 characters and a cut at the string limit would show.
  value.back() = '&';
  EXPECT_EQ(w->Write(XString(value.c_str()), "L", false), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <L>" + value.substr(0, value.size() - 1) + "&amp;</L>\n");
}

TEST_F(XXmlObjectOutTest, OneWriterWritesOneArchive) {
  ZymPtr<XmlTestNode> root = MakeNode("r", 1);
  EmittingWriter w;
  // The phase stays at emitting: an object is written as a reference, and
  // one the collect walk never met as a reference to nothing.
  EXPECT_EQ(w->GetPhase(), XXmlObjectOut::kPhase_Emitting);
  EXPECT_EQ(w->WriteObject(root, "Again"), ZYM_OK);
  EXPECT_EQ(w.Take(), "      <Again href='Null'/>\n");
  // No walk runs for a second root, so the node's own Write is not called.
  EXPECT_EQ(XmlTestNode::s_nWrites, 0);
  EXPECT_EQ(w->WriteObjectTag(reinterpret_cast<const uint8_t*>("CTNR"), 4, "Tag"), ZYM_OK);
  EXPECT_EQ(w->WriteArraySize(12, "N"), ZYM_OK);
  EXPECT_EQ(w.Take(), "");
}

// A writer that has been given no root stays idle. Its calls return ZYM_OK, so the status alone
// does not tell a caller that nothing was written.
TEST_F(XXmlObjectOutTest, ValuesOutsideTheEmittingWalkAreIgnored) {
  TestStream stream("");
  {
    ZymPtr<XXmlObjectOut> writer(ZymCreate<XXmlObjectOut>());
    writer->AttachStream(&stream);
    EXPECT_EQ(writer->Write((int32_t)5, "X", false), ZYM_OK);
    EXPECT_EQ(writer->WriteBytes(reinterpret_cast<const uint8_t*>("ab"), 2, "B"), ZYM_OK);
    EXPECT_EQ(writer->BeginSection("S", 0), ZYM_OK);
    EXPECT_EQ(writer->EndSection("S"), ZYM_OK);
    EXPECT_EQ(writer->GetPhase(), XXmlObjectOut::kPhase_Idle);
  }
  // Checked after the writer is gone, so text held back until its destruction would show as well.
  EXPECT_EQ(stream.m_data, "");
}

TEST_F(XXmlObjectOutTest, ClassAndInterfaces) {
  ZymPtr<IUnknown> created(ZymInternalCreateInstance(CLSID_XXmlObjectOut));
  ASSERT_NE(created.Get(), nullptr);
  IXObjectOutputStream* pPlain = nullptr;
  EXPECT_EQ(created->QueryInterface(IID_IXObjectOutputStream, reinterpret_cast<void**>(&pPlain)), ZYM_OK);
  ASSERT_NE(pPlain, nullptr);
  // QueryInterface hands out a reference of its own, which has to be released here; created still
  // keeps the object alive.
  pPlain->Release();
  IXXmlObjectOutputStream* pXml = nullptr;
  EXPECT_EQ(created->QueryInterface(IID_IXXmlObjectOutputStream, reinterpret_cast<void**>(&pXml)), ZYM_OK);
  ASSERT_NE(pXml, nullptr);
  pXml->Release();
  EXPECT_STREQ(XXmlObjectOut::c_class.GetName(), "XXmlObjectOut");
  EXPECT_EQ(XXmlObjectOut::c_class.GetInfoData()->m_pUnit, &g_XXmlUnit);
}

using XXmlObjectOutDeathTest = XXmlObjectOutTest;

// EXPECT_DEATH runs its block in a child process and looks for the message in what that prints to
// stderr, so a block needs a writer of its own. GoogleTest runs suites whose names end in
// DeathTest before the others, hence the alias above.
TEST_F(XXmlObjectOutDeathTest, ContractLimitsStopTheProgram) {
  EXPECT_DEATH(
      {
        EmittingWriter w;
        w->Write((int32_t)1, nullptr, false);
      },
      "Assertion failed: pName != nullptr");
  // Sections do not nest: the first has to be ended before another begins.
  EXPECT_DEATH(
      {
        EmittingWriter w;
        w->BeginSection("A", 0);
        w->BeginSection("B", 0);
      },
      "Assertion failed: !m_bSectionOpen");
  // An open section gathers attributes, and a byte block is an element with lines of its own, so
  // it has no place there.
  EXPECT_DEATH(
      {
        EmittingWriter w;
        w->BeginSection("A", 0);
        w->WriteBytes(reinterpret_cast<const uint8_t*>("x"), 1, "B");
      },
      "Assertion failed: !m_bSectionOpen");
  // Three names cover the values 0 to 2, so 3 is the first value refused; the closing nullptr does
  // not count as a name.
  EXPECT_DEATH(
      {
        EmittingWriter w;
        w->WriteEnum(3, g_ModeNames, "M", false);
      },
      "Assertion failed: value < count");
}

}  // namespace
