/*
 * Feeds XML documents to the archive reader and checks the objects, hook events, log text and
 * status that come back. Many tests wrap object markup with Doc and pass it through Load to
 * ReadArchive; the Loaded holder keeps the root and releases it at the end of its scope. Others
 * build an XXmlObjectIn on a TestStream themselves, to look at its header units, object table or
 * state. The reader goes over the stream twice, first to create the objects and then to fill their
 * fields, so failures are provoked in both passes. A root that refers to itself must have that
 * link cut before its release.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "XBase/Vezed.h"
#include "XBase/XNullStream.h"
#include "XXml/XXmlObjectIn.h"
#include "XmlTestSupport.h"
#include "engine/XBase/LogTestSupport.h"

using namespace xmltest;

namespace {

// Callers pass whole object elements. The first of them in the document becomes the loaded root.
std::string Doc(const std::string& objects) {
  return "<?xml version='1.0' ?>\n<zymArchive>\n  <zymObjects>\n" + objects + "  </zymObjects>\n</zymArchive>\n";
}

// A loaded root, released with the object.
struct Loaded {
  // The root may be null, for instance when the document was refused before an object was made. A
  // failed load can also hand out a root, so the release does not depend on the status.
  ~Loaded() {
    if (m_pRoot) m_pRoot->Release();
  }
  // Must start as null, because a load releases what the slot held before when it stores a new
  // root.
  IXSerializable* m_pRoot = nullptr;
  ReadResult m_result;
};

void Load(Loaded* pLoaded, const std::string& document, IXObjectInputHook* pHook = nullptr) {
  pLoaded->m_result = ReadArchive(document, &pLoaded->m_pRoot, pHook);
}

class XXmlObjectInTest : public XmlSuite {};

TEST_F(XXmlObjectInTest, HandWrittenArchiveReadsBackExactly) {
  // Text with entity and character references, and a byte block of 13
  // bytes: the prefix 0D 00 00 00, then "Hello, world!", cut into lines.
  Loaded loaded;
  // Covers looser spellings: spaces before a number, mixed case in a GUID, a mode without its
  // common prefix, and attributes of Mixed in the opposite order to the struct, f before i.
  Load(&loaded, Doc("    <XmlTestAll id='all'>\n"
                    "      <Str>Fish &amp; chips &lt;hot&gt; &#65;&#x42; &quot;q&apos;</Str>\n"
                    "      <S32>-17</S32>\n"
                    "      <U32>4294967295</U32>\n"
                    "      <U8>  200</U8>\n"
                    "      <F>0.375</F>\n"
                    "      <D>-1e+100</D>\n"
                    "      <Flag>true</Flag>\n"
                    "      <Guid>{01234567-89ab-CDEF-0123-456789ABCDEF}</Guid>\n"
                    "      <Mode>Fast</Mode>\n"
                    "      <Color r='1' g='0.5' b='0.25' a='2'/>\n"
                    "      <Mixed f='1.5' i='-3'/>\n"
                    "      <Blob><![CDATA[\nDQAAAA==SGVsbG8s\nIHdvcmxkIQ==]]>\n      </Blob>\n"
                    "    </XmlTestAll>\n"));
  ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
  XmlTestAll* pAll = As<XmlTestAll>(loaded.m_pRoot);
  ASSERT_NE(pAll, nullptr);
  EXPECT_EQ(pAll->m_nReadStatus, ZYM_OK);
  EXPECT_STREQ(pAll->m_str.c_str(), "Fish & chips <hot> AB \"q'");
  EXPECT_EQ(pAll->m_s32, -17);
  EXPECT_EQ(pAll->m_u32, 4294967295u);
  EXPECT_EQ(pAll->m_u8, 200);
  EXPECT_EQ(pAll->m_f, 0.375f);
  EXPECT_EQ(pAll->m_d, -1e100);
  EXPECT_TRUE(pAll->m_bFlag);
  const _GUID expected = ZYM_GUID(0x01234567, 0x89AB, 0xCDEF, 0x0123, 0x456789ABCDEF);
  EXPECT_EQ(pAll->m_guid, expected);
  EXPECT_EQ(pAll->m_nMode, 2u);
  EXPECT_EQ(pAll->m_color, (Color{1.0f, 0.5f, 0.25f, 2.0f}));
  EXPECT_EQ(pAll->m_mixed, (Mixed{-3, 1.5f}));
  EXPECT_EQ(std::string(pAll->m_blob.begin(), pAll->m_blob.end()), "Hello, world!");
}

TEST_F(XXmlObjectInTest, ConversionsFollowTheTextRules) {
  Loaded loaded;
  Load(&loaded, Doc("    <XmlTestAll id='a'>\n"
                    // Truncated to the destination's width after a 32-bit conversion.
                    "      <S8>300</S8>\n"
                    "      <U16>-1</U16>\n"
                    "      <S16>12abc</S16>\n"
                    // Neither "true" nor "false": the value stays.
                    "      <Bools>false</Bools><Bools>yes</Bools><Bools>TRUE</Bools>\n"
                    // Whole names and names without the common prefix; no match leaves the value.
                    "      <Modes>kTestModeSlow</Modes><Modes>Fast</Modes><Modes>Medium</Modes>\n"
                    "    </XmlTestAll>\n"));
  ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
  XmlTestAll* pAll = As<XmlTestAll>(loaded.m_pRoot);
  ASSERT_NE(pAll, nullptr);
  // 300 is 0x12C, and its low byte 0x2C is 44. The -1 keeps its low 16 bits, 65535, and 12abc
  // converts up to the first character that is not a digit.
  EXPECT_EQ(pAll->m_s8, 44);
  EXPECT_EQ(pAll->m_u16, 65535);
  EXPECT_EQ(pAll->m_s16, 12);
  EXPECT_FALSE(pAll->m_bools[0]);
  // The text yes converts to nothing, so the true found here is the value the object held before
  // the load.
  EXPECT_TRUE(pAll->m_bools[1]);
  EXPECT_TRUE(pAll->m_bools[2]);
  // Medium matches no name, so its entry keeps its 0; the other two give 1 and 2.
  EXPECT_EQ(pAll->m_modes, (std::vector<uint32_t>{1, 2, 0}));
}

TEST_F(XXmlObjectInTest, ReferencesResolveByIdAndTheFirstObjectIsTheRoot) {
  Loaded loaded;
  // The shared node is referred to before its element appears. That works because the objects are
  // made in the first pass, before a field is read. Null and obj-0 both stand for the null
  // reference.
  Load(&loaded, Doc("    <XmlTestNode id='first'>\n"
                    "      <Left href='shared'/>\n"
                    "      <Right href='shared'/>\n"
                    "      <Item href='Null'/>\n"
                    "      <Item href='obj-0'/>\n"
                    "      <Item href='first'/>\n"
                    "    </XmlTestNode>\n"
                    "    <XmlTestNode id='shared'>\n"
                    "      <Name>leaf</Name>\n"
                    "    </XmlTestNode>\n"));
  ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
  XmlTestNode* pRoot = As<XmlTestNode>(loaded.m_pRoot);
  ASSERT_NE(pRoot, nullptr);
  ASSERT_NE(pRoot->m_pLeft.Get(), nullptr);
  EXPECT_EQ(pRoot->m_pLeft.Get(), pRoot->m_pRight.Get());
  EXPECT_STREQ(As<XmlTestNode>(pRoot->m_pLeft)->m_name.c_str(), "leaf");
  ASSERT_EQ(pRoot->m_items.size(), 3u);
  EXPECT_EQ(pRoot->m_items[0].Get(), nullptr);
  EXPECT_EQ(pRoot->m_items[1].Get(), nullptr);
  EXPECT_EQ(pRoot->m_items[2].Get(), loaded.m_pRoot);
  EXPECT_EQ(XmlTestNode::s_nReads, 2);
  // The self-reference of the root is a cycle: break it before release.
  pRoot->m_items.clear();
}

TEST_F(XXmlObjectInTest, HookHearsOfMissingAndUnknownFields) {
  RecordingHook hook;
  Loaded loaded;
  Load(&loaded,
       Doc("    <XmlTestNode id='n' Value='5' extra='attr'>\n"
           "      <Name>x &amp; y</Name>\n"
           "      <Colour>blue</Colour>\n"
           "    </XmlTestNode>\n"),
       &hook);
  ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
  XmlTestNode* pNode = As<XmlTestNode>(loaded.m_pRoot);
  ASSERT_NE(pNode, nullptr);
  // Values are found among the object's attributes too.
  EXPECT_EQ(pNode->m_nValue, 5);
  EXPECT_STREQ(pNode->m_name.c_str(), "x & y");
  // Child elements without a field come first, then leftover attributes in document order, the id
  // among them. Value was taken by a field and is not reported. Left, Right and Item are absent
  // too, yet give no missing event.
  EXPECT_EQ(hook.m_events, (std::vector<std::string>{"unknown Colour=blue", "unknown id=n", "unknown extra=attr"}));
  for (IXSerializable* p : hook.m_objects) EXPECT_EQ(p, loaded.m_pRoot);
  EXPECT_EQ(hook.m_nRecordCalls, 0);

  // An absent field keeps the object's own value and is reported.
  RecordingHook hook2;
  Loaded loaded2;
  Load(&loaded2, Doc("    <XmlTestWide id='w'>\n      <Before>3</Before>\n    </XmlTestWide>\n"), &hook2);
  ASSERT_EQ(loaded2.m_result.m_status, ZYM_OK) << loaded2.m_result.m_log;
  XmlTestWide* pWide = As<XmlTestWide>(loaded2.m_pRoot);
  ASSERT_NE(pWide, nullptr);
  EXPECT_EQ(pWide->m_nBefore, 3);
  EXPECT_EQ(pWide->m_nWide, 0);
  // Missing fields are reported in field order, and the leftovers follow after them.
  EXPECT_EQ(hook2.m_events, (std::vector<std::string>{"missing Wide", "missing After", "unknown id=w"}));
}

TEST_F(XXmlObjectInTest, SectionsReadTheirAttributesAndAbsentSectionsKeepValues) {
  RecordingHook hook;
  Loaded loaded;
  Load(&loaded,
       Doc("    <XmlTestAll id='a'>\n"
           "      <Colors r='1' g='2' b='3' a='4'/>\n"
           "      <Colors r='5' a='8'/>\n"
           "      <r>9</r>\n"
           "    </XmlTestAll>\n"),
       &hook);
  ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
  XmlTestAll* pAll = As<XmlTestAll>(loaded.m_pRoot);
  ASSERT_NE(pAll, nullptr);
  ASSERT_EQ(pAll->m_colors.size(), 2u);
  EXPECT_EQ(pAll->m_colors[0], (Color{1, 2, 3, 4}));
  // Each Colors element gives one array entry. The second lacks g and b, which read as 0 in the
  // new entry.
  EXPECT_EQ(pAll->m_colors[1], (Color{5, 0, 0, 8}));
  // The single "Color" section is absent: nothing changes, the section is
  // reported once and its values are not looked for elsewhere; missing
  // attributes of a present section are not reported.
  EXPECT_EQ(pAll->m_color, (Color{}));
  EXPECT_EQ(std::count(hook.m_events.begin(), hook.m_events.end(), "missing Color"), 1);
  for (const char* pEvent : {"missing r", "missing g", "missing b", "missing a"})
    EXPECT_EQ(std::count(hook.m_events.begin(), hook.m_events.end(), pEvent), 0) << pEvent;
  // An object field that shares a component's name stays unread.
  EXPECT_EQ(std::count(hook.m_events.begin(), hook.m_events.end(), "unknown r=9"), 1);
}

TEST_F(XXmlObjectInTest, ByteBlockSizeIsItsLengthInBytes) {
  // 61 bytes as the writer lays them out: a line of 80 and one of 12.
  std::vector<uint8_t> bytes(61);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (uint8_t)(255 - i * 3);
  ZymPtr<XmlTestAll> source(ZymCreate<XmlTestAll>());
  // In Base64 61 bytes fill 21 groups of four, 84 characters, and the length prefix adds 8. The 92
  // characters make the lines of 80 and 12.
  source->m_blob = bytes;
  std::string document = WriteArchive(source);

  Loaded loaded;
  Load(&loaded, document);
  ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
  XmlTestAll* pAll = As<XmlTestAll>(loaded.m_pRoot);
  ASSERT_NE(pAll, nullptr);
  EXPECT_EQ(pAll->m_blob, bytes);

  // A text element (no byte block) counts as one item; its bytes are its
  // text.
  Loaded loaded2;
  Load(&loaded2, Doc("    <XmlTestAll id='a'>\n      <Blob>xyz</Blob>\n    </XmlTestAll>\n"));
  ASSERT_EQ(loaded2.m_result.m_status, ZYM_OK) << loaded2.m_result.m_log;
  EXPECT_EQ(As<XmlTestAll>(loaded2.m_pRoot)->m_blob, (std::vector<uint8_t>{'x'}));
}

TEST_F(XXmlObjectInTest, HeaderEntriesAreRecorded) {
  std::string document =
      "<zymArchive>\n"
      "  <zymArchiveHeader>\n"
      "    <unit name='XXml' colour='red'>\n"
      "      <class name='XmlTestNode' instancecount='70000' baseid='12' size='3'/>\n"
      "      <class name='XmlTestAll'/>\n"
      "    </unit>\n"
      "    <unit name='Other'/>\n"
      "  </zymArchiveHeader>\n"
      "  <zymObjects>\n    <XmlTestNode id='n'/>\n  </zymObjects>\n"
      "</zymArchive>\n";
  // The reader holds a reference to this stack object, so the stream has to outlive it. The count
  // of 0 at the end shows that dropping the reader gave the reference back.
  TestStream stream(document);
  ZymPtr<XXmlObjectIn> reader(ZymCreate<XXmlObjectIn>());
  reader->AttachStream(&stream);
  IXSerializable* pRoot = nullptr;
  StdoutCapture capture;
  EXPECT_EQ(reader->ReadObject(&pRoot, nullptr), ZYM_OK);
  std::string log = capture.Take();
  ASSERT_NE(pRoot, nullptr);
  pRoot->Release();
  // Unknown attributes in the header are logged and passed over, while the hostile cases below
  // show that unknown elements there end the load.
  EXPECT_NE(log.find("Unknown unit attribute 'colour'!\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Unknown class attribute 'size'!\n"), std::string::npos) << log;
  const auto& units = reader->GetUnits();
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].m_name, "XXml");
  ASSERT_EQ(units[0].m_classes.size(), 2u);
  EXPECT_EQ(units[0].m_classes[0].m_name, "XmlTestNode");
  // The count is stored in 16 bits: 70000 - 65536 leaves 4464.
  EXPECT_EQ(units[0].m_classes[0].m_nInstanceCount, (uint16_t)70000);
  EXPECT_EQ(units[0].m_classes[0].m_nBaseId, 12);
  EXPECT_EQ(units[0].m_classes[1].m_name, "XmlTestAll");
  EXPECT_EQ(units[1].m_name, "Other");
  EXPECT_TRUE(units[1].m_classes.empty());
  EXPECT_EQ(reader->GetState(), XXmlObjectIn::kState_AfterRoot);
  // The document has one object but the table has two entries; the other is the Null id, which is
  // why an object named Null is refused as a duplicate.
  EXPECT_EQ(reader->GetObjectTableSize(), 2u);
  reader = nullptr;
  EXPECT_EQ(stream.m_nRefCount, 0u);
}

TEST_F(XXmlObjectInTest, DocumentWithoutObjectsLeavesTheSlotAlone) {
  ZymPtr<XmlTestNode> previous(ZymCreate<XmlTestNode>());
  IXSerializable* pSlot = previous.Get();
  // The slot needs a reference of its own, as a load may release what the slot holds while
  // previous still uses the object.
  pSlot->AddRef();
  ReadResult result = ReadArchive("<zymArchive><zymObjects/></zymArchive>", &pSlot);
  EXPECT_EQ(result.m_status, ZYM_OK);
  EXPECT_EQ(pSlot, previous.Get());
  pSlot->Release();

  // A loaded root replaces what the slot held, releasing it.
  IXSerializable* pHeld = previous.Get();
  pHeld->AddRef();
  // Taken after AddRef, so it includes the slot's reference. When the new root replaces the old
  // one that reference goes, and the count is one lower.
  uint16_t before = previous->GetRefCount();
  result = ReadArchive(Doc("    <XmlTestNode id='n'/>\n"), &pHeld);
  EXPECT_EQ(result.m_status, ZYM_OK);
  EXPECT_NE(pHeld, previous.Get());
  EXPECT_EQ(previous->GetRefCount(), before - 1);
  ASSERT_NE(pHeld, nullptr);
  pHeld->Release();
}

TEST_F(XXmlObjectInTest, SixtyFourBitFieldsAreRefusedWhenPresent) {
  Loaded loaded;
  // The refusal depends on the field being there: the hook test above loads the same class without
  // Wide and only gets a missing event.
  Load(&loaded, Doc("    <XmlTestWide id='w'>\n      <Wide>5</Wide>\n    </XmlTestWide>\n"));
  EXPECT_EQ(loaded.m_result.m_status, ZYM_E_FAIL);
  EXPECT_NE(loaded.m_result.m_log.find("Read failed on object 'XmlTestWide'"), std::string::npos)
      << loaded.m_result.m_log;
}

TEST_F(XXmlObjectInTest, StreamIsReadInBuffersTwiceAndItsFailuresAreReturned) {
  // A document larger than several read buffers.
  ZymPtr<XmlTestAll> source(ZymCreate<XmlTestAll>());
  // The array makes the document span more than three read buffers, so the parser has to carry on
  // across buffer boundaries.
  for (int i = 0; i < 5000; ++i) source->m_s32s.push_back(i * 7 - 3);
  std::string document = WriteArchive(source);
  ASSERT_GT(document.size(), 3 * XXmlObjectIn::kReadBufferSize);

  const struct {
    uint32_t m_nReadLimit;
    bool m_bEndWithData;
  } shapes[] = {{0, false}, {0, true}, {7, false}, {4099, true}};
  // However the stream portions out its bytes and signals the end, the values must be the same.
  // The single seek is the rewind between the two passes, and no request exceeds one read buffer.
  for (const auto& shape : shapes) {
    TestStream stream(document);
    stream.m_nReadLimit = shape.m_nReadLimit;
    stream.m_bEndWithData = shape.m_bEndWithData;
    Loaded loaded;
    loaded.m_result = ReadArchive(document, &loaded.m_pRoot, nullptr, &stream);
    ASSERT_EQ(loaded.m_result.m_status, ZYM_OK) << loaded.m_result.m_log;
    ASSERT_NE(As<XmlTestAll>(loaded.m_pRoot), nullptr);
    EXPECT_EQ(As<XmlTestAll>(loaded.m_pRoot)->m_s32s, source->m_s32s);
    EXPECT_EQ(stream.m_nSeeks, 1u);
    EXPECT_EQ(stream.m_nLargestRequest, XXmlObjectIn::kReadBufferSize);
  }

  // A failing read ends the load with the stream's own status, in either
  // pass; a failure in the second pass comes after the objects exist.
  const uint32_t passReads = (uint32_t)(document.size() / XXmlObjectIn::kReadBufferSize) + 2;
  // One pass takes a read for each full buffer, one for the remainder and one that finds the end.
  // With 3.5 buffers that is 3 + 2 = 5 reads, so passReads + 1, here the sixth, is the first read
  // of the second pass. The stream's own status must reach the caller instead of a general
  // failure.
  for (uint32_t failAt : {1u, 2u, passReads + 1}) {
    TestStream stream(document);
    stream.m_nFailAtRead = failAt;
    stream.m_failStatus = ZYM_E_FILENOTOPEN;
    Loaded loaded;
    loaded.m_result = ReadArchive(document, &loaded.m_pRoot, nullptr, &stream);
    EXPECT_EQ(loaded.m_result.m_status, ZYM_E_FILENOTOPEN) << failAt;
  }
}

// ---- Hostile documents

struct HostileCase {
  // Also becomes the test's name with all but letters and digits removed, so it must stay unique
  // in that reduced form.
  const char* m_pWhat;
  std::string m_document;
  // A piece of the log that must appear, and optionally a second one.
  const char* m_pLog;
  const char* m_pLog2 = nullptr;
};

class XXmlObjectInHostileTest : public XmlSuite, public testing::WithParamInterface<HostileCase> {};

TEST_P(XXmlObjectInHostileTest, FailsWithAStatusAndAMessage) {
  const HostileCase& c = GetParam();
  Loaded loaded;
  Load(&loaded, c.m_document);
  EXPECT_EQ(loaded.m_result.m_status, ZYM_E_FAIL) << c.m_pWhat;
  // The cases end in the same status, so only the log text tells which check refused the document.
  EXPECT_NE(loaded.m_result.m_log.find(c.m_pLog), std::string::npos) << c.m_pWhat << "\n" << loaded.m_result.m_log;
  if (c.m_pLog2) {
    EXPECT_NE(loaded.m_result.m_log.find(c.m_pLog2), std::string::npos) << c.m_pWhat << "\n" << loaded.m_result.m_log;
  }
}

std::string Node(const std::string& id, const std::string& fields) {
  return "    <XmlTestNode id='" + id + "'>\n" + fields + "    </XmlTestNode>\n";
}

// Builds the given number of nested elements inside one field. The expected message is the one
// given for a single nested element, so the reader has to stop at the first level whatever the
// depth.
std::string DeepNesting(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<a>";
    close += "</a>";
  }
  return Doc(Node("n", "      <Name>" + open + close + "</Name>\n"));
}

// The cases cover wrong structure, bad ids and references, bad byte blocks and field values,
// classes that cannot be loaded, and text that is not well-formed XML. Some lie just past or far
// past a limit: the long name exceeds kMaxLength by one, and one byte block declares 4 GiB less
// one byte but holds 3. The truncated document is cut after 80 characters, inside the indentation
// before Name, with its elements still open.
const HostileCase l_hostileCases[] = {
    {"not an archive", "<?xml version='1.0'?><other/>", "Parse Error: 'Not a ZYM archive'\n"},
    {"unknown class", Doc(Node("a", "") + "    <NoSuchClass id='b'/>\n"),
     "Parse Error: 'Unable to resolve type 'NoSuchClass''\n"},
    {"unknown root element", "<zymArchive><zymStuff/></zymArchive>", "Parse Error: 'Unknown zymArchive element!'"},
    {"unknown header element", "<zymArchive><zymArchiveHeader><thing/></zymArchiveHeader></zymArchive>",
     "Parse Error: 'Unknown header element'"},
    {"unknown unit element", "<zymArchive><zymArchiveHeader><unit><cls/></unit></zymArchiveHeader></zymArchive>",
     "Parse Error: 'Unknown unit element'"},
    {"element inside a field", Doc(Node("a", "      <Name><b/></Name>\n")),
     "Parse Error: 'Elements not allowed inside field elements\n"},
    {"deep nesting", DeepNesting(20000), "Parse Error: 'Elements not allowed inside field elements\n"},
    {"object without id", Doc("    <XmlTestNode/>\n"), "Parse Error: 'Object element without id'"},
    {"duplicate id", Doc(Node("a", "") + Node("a", "")), "Parse Error: 'Duplicate object id 'a''"},
    {"object named Null", Doc(Node("Null", "")), "Parse Error: 'Duplicate object id 'Null''"},
    {"unknown href", Doc(Node("a", "      <Left href='nowhere'/>\n")), "Parse Error: 'Unknown object id 'nowhere''"},
    {"reference without href", Doc(Node("a", "      <Left ref='a'/>\n")), "Parse Error: 'Reference without href'"},
    {"byte block shorter than its length",
     Doc("    <XmlTestAll id='a'>\n      <Blob><![CDATA[\n/////w==QUJD]]></Blob>\n    </XmlTestAll>\n"),
     "Parse Error: 'Bad byte block'"},
    {"byte block without a length",
     Doc("    <XmlTestAll id='a'>\n      <Blob><![CDATA[QUJD]]></Blob>\n"
         "    </XmlTestAll>\n"),
     "Parse Error: 'Bad byte block'"},
    {"byte blocks asked beyond their bytes",
     Doc("    <XmlTestAll id='a'>\n      <Blob><![CDATA[AwAAAA==QUJD]]></Blob>\n"
         "      <Blob><![CDATA[AgAAAA==QUI=]]></Blob>\n    </XmlTestAll>\n"),
     "Parse Error: 'Read failed on object 'XmlTestAll'"},
    {"malformed GUID", Doc("    <XmlTestAll id='a'>\n      <Guid>{0123}</Guid>\n    </XmlTestAll>\n"),
     "Parse Error: 'Read failed on object 'XmlTestAll'"},
    {"string too long", Doc(Node("a", "      <Name>" + std::string(XString::kMaxLength + 1, 's') + "</Name>\n")),
     "Parse Error: 'Read failed on object 'XmlTestNode'"},
    {"class that is not serialisable", Doc("    <XNullStream id='a'/>\n"),
     "Parse Error: 'Type 'XNullStream' is not serialisable'"},
    {"class that cannot be created", Doc("    <StaticNullStream id='a'/>\n"),
     "Parse Error: 'Type 'StaticNullStream' cannot be created'"},
    {"singleton class", Doc("    <XTypeConverter id='a'/>\n"),
     "Parse Error: 'Type 'XTypeConverter' cannot be created'"},
    {"class object class", Doc("    <ZymClass id='a'/>\n"), "Parse Error: 'Type 'ZymClass' cannot be created'"},
    {"truncated document", Doc(Node("a", "      <Name>x</Name>\n")).substr(0, 80), "XML parser error: '"},
    {"empty document", "", "XML parser error: 'no element found'\n", "error near line 1, column 0\n"},
    {"junk after the root", "<zymArchive/><zymArchive/>", "XML parser error: 'junk after document element'"},
    {"invalid byte", Doc(Node("a", "      <Name>\x01</Name>\n")), "XML parser error: 'not well-formed"},
};

INSTANTIATE_TEST_SUITE_P(Documents, XXmlObjectInHostileTest, testing::ValuesIn(l_hostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           // gtest accepts only letters, digits and underscores in these names and
                           // stops on duplicates. So "not an archive" becomes notanarchive.
                           std::string name;
                           for (const char* p = info.param.m_pWhat; *p; ++p)
                             if (std::isalnum((unsigned char)*p)) name += *p;
                           return name;
                         });

TEST_F(XXmlObjectInTest, FirstPassFailureRunsNoRead) {
  Loaded loaded;
  Load(&loaded, Doc(Node("a", "      <Name>first</Name>\n") + "    <NoSuchClass id='b'/>\n"));
  EXPECT_EQ(loaded.m_result.m_status, ZYM_E_FAIL);
  // The unknown class comes second and is found before the second pass, so not even the first
  // object has read its fields; its name below is still empty.
  EXPECT_EQ(XmlTestNode::s_nReads, 0);
  // The first pass made the first object: it is handed out all the same.
  ASSERT_NE(As<XmlTestNode>(loaded.m_pRoot), nullptr);
  EXPECT_TRUE(As<XmlTestNode>(loaded.m_pRoot)->m_name.IsEmpty());
}

TEST_F(XXmlObjectInTest, ObjectsOfRefusedClassesDoNotOutliveTheLoad) {
  // Counts are taken first and compared after both loads. In each round node a is made and handed
  // out as the root, so Loaded must leave its scope to release it before the comparison holds.
  uint16_t plain = XmlTestPlain::c_class.GetLiveCount();
  uint16_t nulls = XNullStream::c_class.GetLiveCount();
  uint16_t nodes = XmlTestNode::c_class.GetLiveCount();
  for (const char* pClass : {"XmlTestPlain", "XNullStream"}) {
    Loaded loaded;
    Load(&loaded, Doc(Node("a", "") + "    <" + pClass + " id='b'/>\n"));
    EXPECT_EQ(loaded.m_result.m_status, ZYM_E_FAIL);
    EXPECT_NE(loaded.m_result.m_log.find("is not serialisable"), std::string::npos) << loaded.m_result.m_log;
  }
  EXPECT_EQ(XmlTestPlain::c_class.GetLiveCount(), plain);
  EXPECT_EQ(XNullStream::c_class.GetLiveCount(), nulls);
  EXPECT_EQ(XmlTestNode::c_class.GetLiveCount(), nodes);
}

TEST_F(XXmlObjectInTest, ObjectCountIsBounded) {
  // The object table holds at most 65,535 entries, also for objects that
  // hold strings.
  const struct {
    const char* m_pClass;
    ZymClass* m_pClassObject;
  } cases[] = {{"XmlTestWide", &XmlTestWide::c_class}, {"XmlTestNode", &XmlTestNode::c_class}};
  for (const auto& c : cases) {
    std::string objects;
    // The inclusive bound writes one object more than kMaxObjects, so the load has to run into the
    // limit. Ids start at 1.
    for (uint32_t i = 0; i <= XXmlObjectIn::kMaxObjects; ++i)
      objects += std::string("<") + c.m_pClass + " id='" + std::to_string(i + 1) + "'/>";
    TestStream stream(Doc(objects));
    uint16_t live = c.m_pClassObject->GetLiveCount();
    {
      // The inner scope ends the reader, and with it the table's references, before the live count
      // is checked against the one taken earlier.
      ZymPtr<XXmlObjectIn> reader(ZymCreate<XXmlObjectIn>());
      reader->AttachStream(&stream);
      IXSerializable* pRoot = nullptr;
      StdoutCapture capture;
      EXPECT_EQ(reader->ReadObject(&pRoot, nullptr), ZYM_E_FAIL);
      EXPECT_NE(capture.Take().find("Parse Error: 'Too many objects'"), std::string::npos);
      ASSERT_NE(pRoot, nullptr);
      pRoot->Release();
      EXPECT_EQ(reader->GetObjectTableSize(), 0xFFFFu);
    }
    EXPECT_EQ(c.m_pClassObject->GetLiveCount(), live) << c.m_pClass;
  }
}

TEST_F(XXmlObjectInTest, OtherOperations) {
  ZymPtr<XXmlObjectIn> reader(ZymCreate<XXmlObjectIn>());
  EXPECT_TRUE(reader->IsTagged());
  EXPECT_EQ(reader->GetTypeVersion(&XmlTestNode::c_class), XmlTestNode::c_class.GetVersion());
  void* p = nullptr;
  EXPECT_EQ(reader->ReadObject(&p, IID_IXSerializable, "X"), ZYM_E_NOTIMPL);
  EXPECT_EQ(reader->ReadObjectTag(reinterpret_cast<const uint8_t*>("CTNR"), 4, "Tag"), ZYM_OK);
  EXPECT_EQ(reader->RegisterValidation(reader->GetUnknown(), nullptr, 3), ZYM_OK);
  ASSERT_EQ(reader->GetValidations().size(), 1u);
  EXPECT_EQ(reader->GetValidations()[0].m_nValue, 3);
  // Without a stream there is nothing to read.
  IXSerializable* pRoot = nullptr;
  EXPECT_EQ(reader->ReadObject(&pRoot, nullptr), ZYM_E_FAIL);
  // Without a resolver no class is known.
  TestStream stream(Doc(Node("a", "")));
  // The failed read without a stream did not use the reader up: a stream can still be attached,
  // and the next call gets as far as looking up the class.
  reader->AttachStream(&stream);
  reader->SetResolver(nullptr);
  StdoutCapture capture;
  EXPECT_EQ(reader->ReadObject(&pRoot, nullptr), ZYM_E_FAIL);
  EXPECT_NE(capture.Take().find("Unable to resolve type 'XmlTestNode'"), std::string::npos);
  // The refused class was the first one, so no object existed to hand out, unlike in
  // FirstPassFailureRunsNoRead.
  EXPECT_EQ(pRoot, nullptr);
  // A second top-level read is out of place.
  StdoutCapture capture2;
  EXPECT_EQ(reader->ReadObject(&pRoot, nullptr), ZYM_E_FAIL);
  capture2.Take();
  reader = nullptr;
  EXPECT_EQ(stream.m_nRefCount, 0u);
}

}  // namespace
