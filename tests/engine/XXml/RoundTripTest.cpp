// Writer and reader together, and the writer's documents checked by tools
// nobody here wrote: xmllint and Python's XML, Base64 and struct modules.
#include <gtest/gtest.h>
#include <random>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// Holds the characters XML reserves, a CR LF pair, a tab and UTF-8 characters of two and three
// bytes. XML parsers turn a plain CR LF into LF, so the CR comes back only if the writer emits it
// as a character reference.
const char l_awkwardText[] = "Fish & chips <hot> \"quoted\" 'single' \r\n\ttab \xC3\xBC\xE2\x82\xAC end";

// The standard fixes the sequence of mt19937 for a given seed, so the same arguments give the same
// bytes in every run.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = (uint8_t)(random() & 0xFF);
  return bytes;
}

// An object with a value in every field, none of them a default.
ZymPtr<XmlTestAll> MakeFullObject() {
  ZymPtr<XmlTestAll> all(ZymCreate<XmlTestAll>());
  all->m_bFlag = true;
  // The integers sit at the ends of their ranges, where a conversion through too narrow or wrongly
  // signed a type would change them.
  all->m_s8 = -128;
  all->m_u8 = 255;
  all->m_s16 = -32768;
  all->m_u16 = 65535;
  all->m_s32 = INT32_MIN;
  all->m_u32 = 0xFFFFFFFFu;
  // The floating-point values have at most six significant digits, the precision the writer keeps,
  // so they can be compared exactly after a round trip.
  all->m_f = -3.14159f;
  all->m_d = 6.02214e23;
  all->m_str = l_awkwardText;
  all->m_guid = ZYM_GUID(0xDEADBEEF, 0x0102, 0xF0E0, 0x8899, 0xAABBCCDDEEFF);
  all->m_nMode = 1;
  all->m_color = {0.25f, 0.5f, 1.0f, -2.0f};
  all->m_mixed = {-7, 1e-5f};
  all->m_bools[0] = false;
  all->m_bools[1] = true;
  all->m_bools[2] = false;
  all->m_s8s = {-1, 0, 127};
  all->m_u8s = {0, 1, 254};
  all->m_s16s = {-300, 300};
  all->m_u16s = {0, 40000};
  all->m_s32s = {INT32_MAX, -5, 0};
  all->m_u32s = {3000000000u, 7};
  all->m_fs = {0.1f, 1e+30f, -0.0f};
  all->m_ds = {1e-300, 123456.0, -0.5};
  all->m_strs = {XString("one"), XString(), XString("a&b<c>"), XString("  spaced  ")};
  all->m_guids = {ZYM_GUID(0, 0, 0, 0, 0), ZYM_GUID(0x12345678, 0x9ABC, 0xDEF0, 0x1122, 0x334455667788)};
  all->m_modes = {2, 0, 1, 2};
  all->m_colors = {{1, 2, 3, 4}, {-1, -2, -3, -4}, {0, 0, 0, 0}};
  // PythonReadsTheWritersValues expects exactly this count of 1000 in its script, so the two
  // change together.
  all->m_blob = RandomBytes(1000, 99);
  return all;
}

// Compares field by field, so a field added to XmlTestAll has to be added here and in
// MakeFullObject to be covered. The m_pChild pointer is left out; GraphsKeepTheirSharingAndCycles
// checks it on its own.
void ExpectSameValues(const XmlTestAll& a, const XmlTestAll& b) {
  EXPECT_EQ(a.m_bFlag, b.m_bFlag);
  EXPECT_EQ(a.m_s8, b.m_s8);
  EXPECT_EQ(a.m_u8, b.m_u8);
  EXPECT_EQ(a.m_s16, b.m_s16);
  EXPECT_EQ(a.m_u16, b.m_u16);
  EXPECT_EQ(a.m_s32, b.m_s32);
  EXPECT_EQ(a.m_u32, b.m_u32);
  EXPECT_EQ(a.m_f, b.m_f);
  EXPECT_EQ(a.m_d, b.m_d);
  EXPECT_STREQ(a.m_str.c_str(), b.m_str.c_str());
  EXPECT_EQ(a.m_guid, b.m_guid);
  EXPECT_EQ(a.m_nMode, b.m_nMode);
  EXPECT_EQ(a.m_color, b.m_color);
  EXPECT_EQ(a.m_mixed, b.m_mixed);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.m_bools[i], b.m_bools[i]) << i;
  EXPECT_EQ(a.m_s8s, b.m_s8s);
  EXPECT_EQ(a.m_u8s, b.m_u8s);
  EXPECT_EQ(a.m_s16s, b.m_s16s);
  EXPECT_EQ(a.m_u16s, b.m_u16s);
  EXPECT_EQ(a.m_s32s, b.m_s32s);
  EXPECT_EQ(a.m_u32s, b.m_u32s);
  EXPECT_EQ(a.m_fs, b.m_fs);
  EXPECT_EQ(a.m_ds, b.m_ds);
  // The loop below indexes both arrays, so unequal sizes must stop it. A failed ASSERT returns
  // from this helper only; the calling test goes on.
  ASSERT_EQ(a.m_strs.size(), b.m_strs.size());
  for (size_t i = 0; i < a.m_strs.size(); ++i) EXPECT_STREQ(a.m_strs[i].c_str(), b.m_strs[i].c_str()) << i;
  ASSERT_EQ(a.m_guids.size(), b.m_guids.size());
  for (size_t i = 0; i < a.m_guids.size(); ++i) EXPECT_EQ(a.m_guids[i], b.m_guids[i]) << i;
  EXPECT_EQ(a.m_modes, b.m_modes);
  EXPECT_EQ(a.m_colors, b.m_colors);
  EXPECT_EQ(a.m_blob, b.m_blob);
}

class RoundTripTest : public XmlSuite {};

TEST_F(RoundTripTest, EveryKindOfFieldReadsBackAsWritten) {
  ZymPtr<XmlTestAll> source = MakeFullObject();
  std::string document = WriteArchive(source);
  IXSerializable* pRoot = nullptr;
  ReadResult result = ReadArchive(document, &pRoot);
  ASSERT_EQ(result.m_status, ZYM_OK) << result.m_log << document;
  ZymPtr<IXSerializable> root;
  // The loaded root arrives with a reference that belongs to the caller. Attach takes it over
  // without counting again.
  root.Attach(pRoot);
  XmlTestAll* pBack = As<XmlTestAll>(root);
  ASSERT_NE(pBack, nullptr);
  EXPECT_EQ(pBack->m_nReadStatus, ZYM_OK);
  ExpectSameValues(*source, *pBack);
  // Writing what was read gives the same document again.
  EXPECT_EQ(WriteArchive(pBack), document);
}

TEST_F(RoundTripTest, DefaultsLeftOutReadBackAsDefaults) {
  ZymPtr<XmlTestAll> source(ZymCreate<XmlTestAll>());
  std::string suppressed = WriteArchive(source, "Root", true);
  std::string full = WriteArchive(source, "Root", false);
  // The closing bracket in the search text keeps it from matching the S32s array elements. With
  // suppression on, the zero field is left out; with it off, the zero is written, and both
  // documents must load to the same values.
  EXPECT_EQ(suppressed.find("<S32>"), std::string::npos);
  EXPECT_NE(full.find("<S32>0</S32>"), std::string::npos);
  for (const std::string& document : {suppressed, full}) {
    IXSerializable* pRoot = nullptr;
    ReadResult result = ReadArchive(document, &pRoot);
    ASSERT_EQ(result.m_status, ZYM_OK) << result.m_log;
    ZymPtr<IXSerializable> root;
    root.Attach(pRoot);
    ASSERT_NE(As<XmlTestAll>(root), nullptr);
    ExpectSameValues(*source, *As<XmlTestAll>(root));
  }
}

TEST_F(RoundTripTest, FloatsKeepSixSignificantDigits) {
  ZymPtr<XmlTestAll> source(ZymCreate<XmlTestAll>());
  source->m_f = 1.2345678f;
  source->m_d = 3.14159265358979;
  IXSerializable* pRoot = nullptr;
  ReadResult result = ReadArchive(WriteArchive(source), &pRoot);
  ASSERT_EQ(result.m_status, ZYM_OK);
  ZymPtr<IXSerializable> root;
  root.Attach(pRoot);
  // 1.2345678 is written as 1.23457 and 3.14159265358979 as 3.14159. The limit is the same for
  // double, so wider values do not survive an archive unchanged.
  EXPECT_EQ(As<XmlTestAll>(root)->m_f, 1.23457f);
  EXPECT_EQ(As<XmlTestAll>(root)->m_d, 3.14159);
}

TEST_F(RoundTripTest, GraphsKeepTheirSharingAndCycles) {
  ZymPtr<XmlTestNode> root(ZymCreate<XmlTestNode>());
  ZymPtr<XmlTestNode> shared(ZymCreate<XmlTestNode>());
  ZymPtr<XmlTestAll> payload = MakeFullObject();
  root->m_name = "root";
  shared->m_name = "shared";
  shared->m_nValue = -9;
  root->m_pLeft = shared.Get();
  root->m_pRight = payload.Get();
  // The null entry has to keep its slot, and the last entry points back at root itself. With the
  // link from shared to root, the graph holds cycles that reference counts alone cannot free.
  root->m_items = {shared.Get(), nullptr, payload.Get(), root.Get()};
  payload->m_pChild = shared.Get();
  shared->m_pRight = root.Get();

  std::string document = WriteArchive(root);
  // Break the source's cycles so that it can go.
  root->m_items.clear();
  shared->m_pRight = nullptr;

  IXSerializable* pLoaded = nullptr;
  ReadResult result = ReadArchive(document, &pLoaded);
  ASSERT_EQ(result.m_status, ZYM_OK) << result.m_log << document;
  XmlTestNode* pRoot = As<XmlTestNode>(pLoaded);
  ASSERT_NE(pRoot, nullptr);
  EXPECT_STREQ(pRoot->m_name.c_str(), "root");
  XmlTestNode* pShared = As<XmlTestNode>(pRoot->m_pLeft);
  ASSERT_NE(pShared, nullptr);
  EXPECT_STREQ(pShared->m_name.c_str(), "shared");
  EXPECT_EQ(pShared->m_nValue, -9);
  XmlTestAll* pPayload = As<XmlTestAll>(pRoot->m_pRight);
  ASSERT_NE(pPayload, nullptr);
  ExpectSameValues(*payload, *pPayload);
  EXPECT_EQ(pPayload->m_pChild.Get(), pShared);
  EXPECT_EQ(pShared->m_pRight.Get(), pLoaded);
  ASSERT_EQ(pRoot->m_items.size(), 4u);
  EXPECT_EQ(pRoot->m_items[0].Get(), pShared);
  EXPECT_EQ(pRoot->m_items[1].Get(), nullptr);
  EXPECT_EQ(pRoot->m_items[2].Get(), pPayload);
  EXPECT_EQ(pRoot->m_items[3].Get(), pLoaded);
  // The shared node is reachable by three links, left, first item and the payload's child, yet it
  // is read once. Root is the other read; the payload is of another class and does not count here.
  EXPECT_EQ(XmlTestNode::s_nReads, 2);

  // The loaded graph has the same cycles as the source. They are cut while pLoaded still keeps the
  // nodes alive; only then does the final Release free them.
  pRoot->m_items.clear();
  pShared->m_pRight = nullptr;
  pLoaded->Release();
}

// ---- Outside tools

class XmlToolsTest : public XmlSuite {
 protected:
  void SetUp() override {
    XmlSuite::SetUp();
    if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  }
};

TEST_F(XmlToolsTest, WriterOutputIsWellFormed) {
  ZymPtr<XmlTestNode> root(ZymCreate<XmlTestNode>());
  ZymPtr<XmlTestAll> payload = MakeFullObject();
  root->m_name = l_awkwardText;
  root->m_pLeft = payload.Get();
  root->m_items = {payload.Get(), nullptr};
  TempFile file(WriteArchive(root));
  std::string output;
  // Error output is folded into the captured text, so a failure shows the parser's own message.
  // The exit code decides the result, because an uncaught Python exception ends with a non-zero
  // one.
  EXPECT_EQ(RunCommand("python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1]); print(\"ok\")' " +
                           Quote(file.Path()) + " 2>&1",
                       &output),
            0)
      << output;
  if (HaveTool("xmllint")) {
    output.clear();
    EXPECT_EQ(RunCommand("xmllint --noout " + Quote(file.Path()) + " 2>&1", &output), 0) << output;
  }
}

TEST_F(XmlToolsTest, PythonReadsTheWritersValues) {
  ZymPtr<XmlTestAll> source = MakeFullObject();
  TempFile file(WriteArchive(source));
  std::string blob(source->m_blob.begin(), source->m_blob.end());
  TempFile blobFile(blob, "blob.bin");
  TempFile textFile(l_awkwardText, "text.txt");
  // The script decodes the first 8 characters apart from the rest: they hold the four length bytes
  // and end in padding, which may not stand in the middle of one Base64 run. The split and join
  // remove the line breaks, and newline='' keeps Python from translating CR LF in the expected
  // text.
  TempFile script(
      "import sys, base64, struct, xml.etree.ElementTree as ET\n"
      "doc, blob, text = sys.argv[1:4]\n"
      "root = ET.parse(doc).getroot()\n"
      "assert root.tag == 'zymArchive', root.tag\n"
      "obj = root.find('zymObjects')[0]\n"
      "assert obj.tag == 'XmlTestAll' and obj.get('id') == 'id-0', obj.attrib\n"
      "b64 = ''.join(obj.find('Blob').text.split())\n"
      "n = struct.unpack('<I', base64.b64decode(b64[:8]))[0]\n"
      "data = base64.b64decode(b64[8:])\n"
      "assert n == len(data) == 1000, (n, len(data))\n"
      "assert data == open(blob, 'rb').read()\n"
      "assert obj.find('Str').text == open(text, encoding='utf-8', newline='').read(), obj.find('Str').text\n"
      "assert [e.text for e in obj.findall('S32s')] == ['2147483647', '-5', '0']\n"
      "c = obj.find('Color')\n"
      "assert [float(c.get(k)) for k in 'rgba'] == [0.25, 0.5, 1.0, -2.0], c.attrib\n"
      "assert obj.find('Guid').text == '{DEADBEEF-0102-F0E0-8899-AABBCCDDEEFF}'\n"
      "print('ok')\n",
      "check.py");
  std::string output;
  EXPECT_EQ(RunCommand("python3 " + Quote(script.Path()) + " " + Quote(file.Path()) + " " + Quote(blobFile.Path()) +
                           " " + Quote(textFile.Path()) + " 2>&1",
                       &output),
            0)
      << output;
  EXPECT_EQ(output, "ok\n");
}

TEST_F(XmlToolsTest, ArchivesMadeByPythonReadBackByteForByte) {
  // Python escapes the text, encodes the bytes with its own Base64 and
  // struct modules, lays the block out in lines of 60 with CR LF line ends
  // and writes the expected values beside the document.
  TempFile script(
      "import sys, base64, struct, random\n"
      "from xml.sax.saxutils import escape\n"
      "out = sys.argv[1]\n"
      "random.seed(7)\n"
      "blob = bytes(random.randrange(256) for _ in range(777))\n"
      "text = 'Fish & chips <hot> \"q\" \\'a\\' \\r\\n\\tt \\u00fc\\u20ac end'\n"
      "b64 = base64.b64encode(struct.pack('<I', len(blob))).decode() + base64.b64encode(blob).decode()\n"
      "lines = '\\r\\n'.join(b64[i:i + 60] for i in range(0, len(b64), 60))\n"
      "doc = (\"<?xml version='1.0' encoding='UTF-8'?>\\n<zymArchive><zymObjects><XmlTestAll id='x'>\"\n"
      "       + '<Str>' + escape(text, {'\\r': '&#13;', '\"': '&quot;'}) + '</Str>'\n"
      "       + '<Blob><![CDATA[\\r\\n' + lines + ']]>\\r\\n</Blob>'\n"
      "       + '</XmlTestAll></zymObjects></zymArchive>\\n')\n"
      "open(out + '/doc.xml', 'w', encoding='utf-8', newline='').write(doc)\n"
      "open(out + '/blob.bin', 'wb').write(blob)\n"
      "open(out + '/text.txt', 'w', encoding='utf-8', newline='').write(text)\n",
      "make.py");
  // The files are made next to the script: everything before the last slash of its path is passed
  // as the output directory.
  std::string dir = script.Path().substr(0, script.Path().rfind('/'));
  std::string output;
  ASSERT_EQ(RunCommand("python3 " + Quote(script.Path()) + " " + Quote(dir) + " 2>&1", &output), 0) << output;
  // Reads in binary mode, so CR LF stays as written. A file that cannot be opened gives an empty
  // string, which the size check on the blob catches below.
  auto readFile = [](const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
  };
  std::string document = readFile(dir + "/doc.xml");
  std::string blob = readFile(dir + "/blob.bin");
  std::string text = readFile(dir + "/text.txt");
  ASSERT_EQ(blob.size(), 777u);

  IXSerializable* pRoot = nullptr;
  ReadResult result = ReadArchive(document, &pRoot);
  ASSERT_EQ(result.m_status, ZYM_OK) << result.m_log << document;
  ZymPtr<IXSerializable> root;
  root.Attach(pRoot);
  XmlTestAll* pAll = As<XmlTestAll>(root);
  ASSERT_NE(pAll, nullptr);
  // The block must match although its lines end in CR LF and white space follows the CDATA section
  // within the element.
  EXPECT_EQ(std::string(pAll->m_blob.begin(), pAll->m_blob.end()), blob);
  // The script writes the CR as a numeric reference, since a parser would otherwise drop it from
  // CR LF.
  EXPECT_EQ(std::string(pAll->m_str.c_str(), pAll->m_str.GetLength()), text);
}

}  // namespace
