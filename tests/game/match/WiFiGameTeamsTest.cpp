// The player data of a networked match: a team written as a binary object
// archive and read back on another peer, and archives that are not a team
// or are cut short refused.
#include <gtest/gtest.h>
#include <vector>

#include "MatchTestSupport.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "data/FlagData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "match/WiFiGame.h"

namespace {

class WiFiGameTeamsTest : public ::testing::Test {
 protected:
  void SetUp() override { matchtest::StartEngine(); }
};

TEST_F(WiFiGameTeamsTest, ATeamTravelsAsAnArchive) {
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  pTeam->SetIdent(4242);
  pTeam->SetNumPlobs(3);
  pTeam->SetAlliedGroup(2);
  pTeam->SetWarzoneTitle("Puttlers");
  std::vector<uint8_t> buffer(WiFiGame::kExchangeBuffer);
  const uint32_t size = WiFiGame::WriteTeam(pTeam.Get(), buffer.data(), (uint32_t)buffer.size());
  ASSERT_GT(size, 0u);
  ZymPtr<TeamData> pBack = WiFiGame::ReadTeam(buffer.data(), size);
  ASSERT_TRUE(pBack);
  EXPECT_NE(pTeam.Get(), pBack.Get());
  EXPECT_EQ(4242u, pBack->GetIdent());
  EXPECT_EQ(3, pBack->GetNumPlobs());
  EXPECT_EQ(2, pBack->GetAlliedGroup());
  EXPECT_STREQ("Puttlers", pBack->GetWarzoneTitle().c_str());

  // Too small a buffer: nothing is written.
  EXPECT_EQ(0u, WiFiGame::WriteTeam(pTeam.Get(), buffer.data(), size - 1));
  // Cut short anywhere: refused.
  for (uint32_t cut : {1u, size / 2, size - 1}) EXPECT_FALSE(WiFiGame::ReadTeam(buffer.data(), cut)) << cut;
  EXPECT_FALSE(WiFiGame::ReadTeam(buffer.data(), 0));
}

// A team with a stock flag of 32 x 32 pixels fits the exchange buffer and
// travels with its picture whole; with a rendered avatar of 64 x 64 pixels
// it would not fit at all.
TEST_F(WiFiGameTeamsTest, ATeamWithAStockFlagFitsThePlayerData) {
  struct Case {
    uint32_t m_uFlagBytes;
    bool m_bFits;
  };
  for (const Case& c : {Case{32 * 32 * 4, true}, Case{64 * 64 * 4, false}}) {
    ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
    ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
    pFlag->SetType(3);
    unsigned char* pBytes = pFlag->m_Data.Edit(c.m_uFlagBytes);
    for (uint32_t i = 0; i < c.m_uFlagBytes; ++i) pBytes[i] = (unsigned char)(i * 31 + 7);
    pTeam->SetFlagData(pFlag.Get());
    std::vector<uint8_t> buffer(WiFiGame::kExchangeBuffer);
    const uint32_t size = WiFiGame::WriteTeam(pTeam.Get(), buffer.data(), (uint32_t)buffer.size());
    EXPECT_EQ(c.m_bFits, size != 0) << c.m_uFlagBytes;
    if (!c.m_bFits || size == 0) continue;
    ZymPtr<TeamData> pBack = WiFiGame::ReadTeam(buffer.data(), size);
    ASSERT_TRUE(pBack && pBack->GetFlagData());
    const FlagData* pGot = pBack->GetFlagData();
    ASSERT_EQ(c.m_uFlagBytes, pGot->m_Data.GetCount());
    for (uint32_t i = 0; i < c.m_uFlagBytes; ++i) ASSERT_EQ(pBytes[i], pGot->m_Data[i]) << i;
  }
}

TEST_F(WiFiGameTeamsTest, AnArchiveOfAnotherRecordIsRefused) {
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  ASSERT_GE(pWriter->AttachStream(pStream), 0);
  ASSERT_GE(pWriter->WriteObject(pScheme.Get(), nullptr), 0);
  XStreamStats stats = {};
  XMemoryMappedFileData map = {};
  ASSERT_GE(pStream->Stat(&stats), 0);
  ASSERT_GE(pStream->GetMapData(&map), 0);
  const std::vector<uint8_t> bytes((const uint8_t*)map.m_pData, (const uint8_t*)map.m_pData + stats.m_nSize);
  EXPECT_FALSE(WiFiGame::ReadTeam(bytes.data(), (uint32_t)bytes.size()));
}

}  // namespace
