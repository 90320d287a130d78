// The string table: its registration and field list, a table of three
// strings through both archives, and finding string i from its offset and
// length entries.
#include <gtest/gtest.h>
#include <string>

#include "GeometryTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XS/XSUnit.h"
#include "XS/XStringTable.h"

namespace {

class StringTableTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { sgcore::StartEngine({&XStringTable::c_class}); }
};

// String i of the table as 8-bit text (the test strings are ASCII).
std::string StringAt(const XStringTable* p, uint32_t i) {
  std::string s;
  const uint32_t offset = p->GetStringOffset()[i];
  for (uint32_t k = 0; k < p->GetStringLength()[i]; ++k) s += (char)p->GetStringData()[offset + k];
  return s;
}

TEST_F(StringTableTest, RegistryMatchesTheClassTable) {
  geotest::CheckRegistration({&XStringTable::c_class,
                              "XStringTable",
                              "34CCA310-52F1-445A-9A88-86CCC2843140",
                              &XContainer::c_class,
                              0,
                              0,
                              {{"StringData", &XBase::Uint16TypeInfo::c_class, 0x09},
                               {"StringOffset", &XBase::Uint32TypeInfo::c_class, 0x09},
                               {"StringLength", &XBase::Uint16TypeInfo::c_class, 0x09}}});
}

TEST_F(StringTableTest, StringsSurviveBothArchivesAndAreFoundByIndex) {
  ZymPtr<XStringTable> table(ZymCreate<XStringTable>());
  // "Tee", "Green" and "Bunker" stored out of order: the offsets, not the
  // order of the characters, say where each starts.
  const std::u16string data = u"GreenTeeBunker\u00e9";
  uint16_t* pData = table->GetStringData().Edit((uint32_t)data.size());
  for (size_t i = 0; i < data.size(); ++i) pData[i] = (uint16_t)data[i];
  uint32_t* pOffsets = table->GetStringOffset().Edit(3);
  uint16_t* pLengths = table->GetStringLength().Edit(3);
  pOffsets[0] = 5;
  pLengths[0] = 3;
  pOffsets[1] = 0;
  pLengths[1] = 5;
  pOffsets[2] = 8;
  pLengths[2] = 6;
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "xml" : "binary");
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(table) : geotest::RoundTripBinary(table);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetClass(), &XStringTable::c_class);
    const XStringTable* p = static_cast<const XStringTable*>(read.Get());
    ASSERT_EQ(p->GetStringOffset().GetCount(), 3u);
    EXPECT_EQ(StringAt(p, 0), "Tee");
    EXPECT_EQ(StringAt(p, 1), "Green");
    EXPECT_EQ(StringAt(p, 2), "Bunker");
    ASSERT_EQ(p->GetStringData().GetCount(), 15u);
    EXPECT_EQ(p->GetStringData()[14], 0x00E9);
  }
}

}  // namespace
