// The compact validating archive: the run-length coding of the class
// counts, the exact bytes of the compact sections, classes missing from the
// mapping table, the limits of the compact fields, and the reader, which
// cannot read a compact archive to its end and must fail cleanly.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XValidatingObjectInputStream.h"
#include "XBase/XValidatingObjectOutputStream.h"
#include "XBase/ZymLogging.h"

namespace {

class CompactArchiveTest : public ArchiveSuite {
 protected:
  // Writes root as a compact archive with the mapping table; the status in
  // *pStatus.
  std::string WriteCompact(IXSerializable* pRoot, const ClassMappingEntry* pTable, ZRESULT* pStatus) {
    ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(
        ZymInternalCreateInstance(CLSID_XValidatingObjectOutputStream));
    ZymIfPtr<IXValidationMap, &IID_IXValidationMap> pMap(pWriter.Get());
    EXPECT_TRUE(pMap);
    EXPECT_EQ(ZYM_OK, pMap->SetClassMappingTable(pTable));
    pWriter->AttachStream(pMemory);
    {
      StdoutCapture quiet;
      *pStatus = pWriter->WriteObject(pRoot, nullptr);
    }
    uint32_t size = 0;
    pMemory->Seek(0, kXSeekCur, &size);
    XMemoryMappedFileData map;
    pMemory->GetMapData(&map);
    return std::string(static_cast<const char*>(map.m_pData), size);
  }
};

std::vector<uint8_t> Codes(std::vector<uint32_t> counts, bool* pFits = nullptr) {
  std::vector<uint8_t> out;
  bool fits = XValidatingObjectOutputStream::EncodeClassCounts(counts.data(), (uint32_t)counts.size(), &out);
  if (pFits) *pFits = fits;
  return out;
}

TEST(CompactClassCounts, RunLengthCoding) {
  struct Case {
    std::vector<uint32_t> counts;
    std::vector<uint8_t> codes;
  } cases[] = {
      {{0, 3, 0, 0, 2, 1}, {1, 1, 3, 2, 2, 2, 1}},
      {{5, 0, 0}, {0, 1, 5}},
      {{}, {}},
      {{0, 0, 0}, {}},
      {{1, 2, 3}, {0, 3, 1, 2, 3}},
      {{0, 255}, {1, 1, 255}},
  };
  for (const Case& c : cases) {
    bool fits = false;
    EXPECT_EQ(c.codes, Codes(c.counts, &fits));
    EXPECT_TRUE(fits);
  }
  // A gap of 255 entries fits, one of 256 does not; nor does a count of 256.
  std::vector<uint32_t> gap(255, 0);
  gap.push_back(4);
  bool fits = false;
  EXPECT_EQ((std::vector<uint8_t>{255, 1, 4}), Codes(gap, &fits));
  EXPECT_TRUE(fits);
  gap.insert(gap.begin(), 0);
  Codes(gap, &fits);
  EXPECT_FALSE(fits);
  Codes({256}, &fits);
  EXPECT_FALSE(fits);
  // 85 groups of three bytes fit in 255 bytes; 86 do not.
  std::vector<uint32_t> alternating;
  for (int i = 0; i < 85; ++i) alternating.insert(alternating.end(), {0, 1});
  EXPECT_EQ(255u, Codes(alternating, &fits).size());
  EXPECT_TRUE(fits);
  alternating.insert(alternating.end(), {0, 1});
  Codes(alternating, &fits);
  EXPECT_FALSE(fits);
}

TEST_F(CompactArchiveTest, SectionsOfACompactArchive) {
  // Two values objects, both of the class at table index 0.
  const ClassMappingEntry table[] = {&CLSID_TestArchiveValues, &CLSID_TestArchiveNode, nullptr};
  ZymPtr<TestArchiveValues> pValues(ZymCreate<TestArchiveValues>(1));
  ZRESULT r;
  std::string compact = WriteCompact(pValues, table, &r);
  ASSERT_EQ(ZYM_OK, r);
  // Header D1 00; L = 3: no gap, a run of one count, the count 1.
  EXPECT_EQ(std::string("\xD1\x00\x03\x00\x01\x01", 6), compact.substr(0, 6));
  // The string table with 16-bit fields: strings "", "values1", "shared",
  // "name1" in order of first use; characters in byte order.
  std::string chars("\0name1\0shared\0values1\0", 22);
  Bytes strings;
  strings.U16(4).U16(22).U16(0).U16(14).U16(7).U16(1).Str(chars);
  EXPECT_EQ(strings.m_s, compact.substr(6, strings.m_s.size()));
  // The object data is that of the binary archive.
  std::string binary = WriteArchive(pValues);
  std::string data = compact.substr(6 + strings.m_s.size());
  ASSERT_LT(data.size(), binary.size());
  EXPECT_EQ(binary.substr(binary.size() - data.size()), data);
}

TEST_F(CompactArchiveTest, CountsFollowTheTableOrder) {
  // Nodes at index 2, values at index 4; the node base class has no entry
  // and needs none.
  const ClassMappingEntry table[] = {&CLSID_TestArchiveProbe, &CLSID_TestArchiveOrphan, &CLSID_TestArchiveNode,
                                     &CLSID_XBinaryObjectIn,  &CLSID_TestArchiveValues, nullptr};
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root"));
  pRoot->Add(ZymCreate<TestArchiveNode>("x"));
  pRoot->Add(ZymCreate<TestArchiveNode>("y"));
  pRoot->m_children.push_back(ZymCreate<TestArchiveValues>(0));
  pRoot->m_children.back()->AddRef();
  ZRESULT r;
  std::string compact = WriteCompact(pRoot, table, &r);
  ASSERT_EQ(ZYM_OK, r);
  // Counts 0, 0, 3, 0, 1: a gap of two and a run of one (3), a gap of one
  // and a run of one (1).
  EXPECT_EQ(std::string("\xD1\x00\x06\x02\x01\x03\x01\x01\x01", 9), compact.substr(0, 9));
}

TEST_F(CompactArchiveTest, AClassMissingFromTheTableIsFatal) {
  const ClassMappingEntry table[] = {&CLSID_TestArchiveValues, nullptr};
  ZymPtr<TestArchiveNode> pRoot(ZymCreate<TestArchiveNode>("root"));
  ZRESULT r;
  // Without a handler the fatal error stops the program.
  EXPECT_DEATH(WriteCompact(pRoot, table, &r), "fatal error");

  static std::string s_message;
  ZymFatalErrorHandler pOld = ZymSetFatalErrorHandler([](ZymErrorDetails* p) -> ZRESULT {
    s_message = p->m_pMessage;
    return ZYM_OK;
  });
  WriteCompact(pRoot, table, &r);
  ZymSetFatalErrorHandler(pOld);
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ("Class 'TestArchiveNode' not in mapping table", s_message);
}

TEST_F(CompactArchiveTest, ArchivesBeyondTheCompactFieldsFail) {
  const ClassMappingEntry table[] = {&CLSID_TestArchiveNode, nullptr};
  // 256 nodes of one class.
  ZymPtr<TestArchiveNode> pMany(ZymCreate<TestArchiveNode>("root"));
  for (int i = 0; i < 255; ++i) pMany->Add(ZymCreate<TestArchiveNode>("n"));
  ZRESULT r;
  std::string out = WriteCompact(pMany, table, &r);
  EXPECT_EQ(ZYM_E_FAIL, r);
  // Nothing after the failing section.
  EXPECT_EQ(2u, out.size());
  pMany->Unlink();
  for (int i = 0; i < 254; ++i) pMany->Add(ZymCreate<TestArchiveNode>("n"));
  WriteCompact(pMany, table, &r);
  EXPECT_EQ(ZYM_OK, r);

  // More than 65535 bytes of characters.
  ZymPtr<TestArchiveNode> pLong(ZymCreate<TestArchiveNode>(std::string(40000, 'a').c_str()));
  pLong->m_label = std::string(40000, 'b').c_str();
  WriteCompact(pLong, table, &r);
  EXPECT_EQ(ZYM_E_FAIL, r);
  pLong->m_label = "b";
  WriteCompact(pLong, table, &r);
  EXPECT_EQ(ZYM_OK, r);
}

TEST_F(CompactArchiveTest, TheReaderChecksTheHeaderAndCannotFinishACompactArchive) {
  const ClassMappingEntry table[] = {&CLSID_TestArchiveValues, &CLSID_TestArchiveOrphan, nullptr};
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(
      ZymInternalCreateInstance(CLSID_XValidatingObjectInputStream));
  ZymIfPtr<IXValidationMap, &IID_IXValidationMap> pMap(pReader.Get());
  ASSERT_TRUE(pMap);
  // The table is resolved through the type resolver, which must be set.
  EXPECT_EQ(ZYM_E_POINTER, pMap->SetClassMappingTable(table));
  ZymIfPtr<IXTypeResolver, &IID_IXTypeResolver> pResolver(ZymGetVezed());
  ASSERT_EQ(ZYM_OK, pReader->SetResolver(pResolver));
  ASSERT_EQ(ZYM_OK, pMap->SetClassMappingTable(table));
  XValidatingObjectInputStream* pRaw = ZymFromPrimaryInterface<XValidatingObjectInputStream>(pReader.Get());
  EXPECT_EQ((std::vector<ZymClass*>{&TestArchiveValues::c_class, nullptr}), pRaw->GetResolvedClasses());

  ZymPtr<TestArchiveValues> pValues(ZymCreate<TestArchiveValues>(1));
  ZRESULT r;
  std::string compact = WriteCompact(pValues, table, &r);
  ASSERT_EQ(ZYM_OK, r);
  for (bool bBadHeader : {false, true}) {
    std::string bytes = compact;
    if (bBadHeader) bytes[0] = '\xD2';
    ZymPtr<IXStream> pMemory(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()));
    ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pFresh(
        ZymInternalCreateInstance(CLSID_XValidatingObjectInputStream));
    pFresh->SetResolver(pResolver);
    ZymIfPtr<IXValidationMap, &IID_IXValidationMap>(pFresh.Get())->SetClassMappingTable(table);
    pFresh->AttachStream(pMemory);
    IXSerializable* pRoot = reinterpret_cast<IXSerializable*>(this);
    StdoutCapture out;
    EXPECT_EQ(ZYM_E_FAIL, pFresh->ReadObject(&pRoot, nullptr));
    EXPECT_EQ(nullptr, pRoot);
    std::string text = out.Take();
    EXPECT_EQ(bBadHeader, text.find("Bad archive header!\n") != std::string::npos) << text;
  }
}

}  // namespace
