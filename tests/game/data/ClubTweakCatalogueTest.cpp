/*
 * Checks how the text of the club file becomes the catalogue's 20 tweak records. Each test hands a
 * text to the packed text data with Load, calls LoadRuvaTweaksModifiers and then looks at the
 * records; the order matters because the catalogue reads whatever Load supplied last. Records are
 * reached by flat index or by kind and club number, with flat index = kind x 5 + club, so (1, 0)
 * is record 5 and (3, 4) is record 19.
 */
#include <memory>
#include <string>

#include "RuvaCatalogueTestSupport.h"
#include "data/ClubTweakCatalogue.h"

namespace {

using ruvatest::Str;

class ClubTweakCatalogueTest : public ruvatest::RuvaTest {
 protected:
  std::unique_ptr<ClubTweakCatalogue> m_pClubs = std::make_unique<ClubTweakCatalogue>();
};

TEST_F(ClubTweakCatalogueTest, RecordsFollowFileOrderWithBytesTruncated) {
  EXPECT_STREQ(kTxtFilenames[ClubTweakCatalogue::kClubsFileId], "Clubs.txt");
  std::string text;
  // Most values depend on i, so a record stored in the wrong place shows up: club 5 gets max power
  // 1 + 5 followed by ".5", which is 6.5, and club 19 gets overdrive 19 and fluff 20.
  for (uint32_t i = 0; i < 20; ++i) {
    // Club types deliberately wrong: the kind follows from the position.
    text += "ClubType = 3\r\nName = Club" + std::to_string(i) + "\r\nModMaxPower = " + std::to_string(1 + i) +
            ".5\r\nModPowerUpRate = 0.75\r\nModPowerUpRateAccel = 1.25\r\nModHUDRange = 2.5\r\nModShotOverdrive = " +
            std::to_string(i) + "\r\nModShotFluff = " + std::to_string(i + 1) +
            "\r\nStatMaxPower = " + std::to_string(i == 5 ? 300 : i) +
            "\r\nStatPowerUpRate = 7\r\nStatShotDifficulty = 9\r\n";
  }
  Load({{ClubTweakCatalogue::kClubsFileId, text}});
  m_pClubs->LoadRuvaTweaksModifiers();
  // The sixth club is iron 0; its max power rating 300 keeps its low byte.
  const ClubTweakCatalogue::ClubTweakModifiers& iron0 = m_pClubs->GetClubTweakModifiers(1, 0);
  EXPECT_EQ(&iron0, &m_pClubs->m_ClubTweakModifiers[5]);
  EXPECT_EQ(Str(iron0.m_Name), "Club5");
  // 300 is 0x12C, and its low byte 0x2C is 44.
  EXPECT_EQ(iron0.m_StatMaxPower, 44);
  EXPECT_FLOAT_EQ(iron0.m_ModMaxPower, 6.5f);
  const ClubTweakCatalogue::ClubTweakModifiers& putter4 = m_pClubs->GetClubTweakModifiers(3, 4);
  EXPECT_EQ(Str(putter4.m_Name), "Club19");
  EXPECT_FLOAT_EQ(putter4.m_ModPowerUpRate, 0.75f);
  EXPECT_FLOAT_EQ(putter4.m_ModPowerUpRateAccel, 1.25f);
  EXPECT_FLOAT_EQ(putter4.m_ModHUDRange, 2.5f);
  EXPECT_EQ(putter4.m_ModShotOverdrive, 19);
  EXPECT_EQ(putter4.m_ModShotFluff, 20);
  EXPECT_EQ(putter4.m_StatPowerUpRate, 7);
  EXPECT_EQ(putter4.m_StatShotDifficulty, 9);
  EXPECT_DEATH(m_pClubs->GetClubTweakModifiers(4, 0), "");
  // Club 5 of kind 0 would be flat index 5, still inside the array, so the club number needs its
  // own bound besides the one on the kind.
  EXPECT_DEATH(m_pClubs->GetClubTweakModifiers(0, 5), "");
}

TEST_F(ClubTweakCatalogueTest, MissingFileOrShortFileKeepsRecords) {
  // No ClubType line parts the two records; the second Name alone has to move on to record 1.
  Load({{ClubTweakCatalogue::kClubsFileId, "Name = D0\r\nModMaxPower = 2\r\nName = D1\r\n"}});
  m_pClubs->LoadRuvaTweaksModifiers();
  EXPECT_EQ(Str(m_pClubs->m_ClubTweakModifiers[0].m_Name), "D0");
  EXPECT_FLOAT_EQ(m_pClubs->m_ClubTweakModifiers[0].m_ModMaxPower, 2.0f);
  EXPECT_EQ(Str(m_pClubs->m_ClubTweakModifiers[1].m_Name), "D1");
  // Record 1 has no max power line and record 2 no line at all: neutral.
  EXPECT_FLOAT_EQ(m_pClubs->m_ClubTweakModifiers[1].m_ModMaxPower, 1.0f);
  EXPECT_TRUE(m_pClubs->m_ClubTweakModifiers[2].m_Name.IsEmpty());
  EXPECT_EQ(m_pClubs->m_ClubTweakModifiers[2].m_StatMaxPower, 0);
  // Without the file the records keep what the last read gave.
  Load({});
  // The same catalogue object reads again, so clearing the records before finding the file would
  // lose D0 and its 2.0.
  m_pClubs->LoadRuvaTweaksModifiers();
  EXPECT_EQ(Str(m_pClubs->m_ClubTweakModifiers[0].m_Name), "D0");
  EXPECT_FLOAT_EQ(m_pClubs->m_ClubTweakModifiers[0].m_ModMaxPower, 2.0f);
}

// The project's file: CR LF lines, all 20 clubs named, ratings 0 to 10,
// positive modifiers.
TEST_F(ClubTweakCatalogueTest, ProjectClubFileFillsEveryClub) {
  std::string text = ruvatest::ReadText("Clubs.txt");
  ASSERT_TRUE(ruvatest::AllLinesCrLf(text));
  Load({{ClubTweakCatalogue::kClubsFileId, text}});
  m_pClubs->LoadRuvaTweaksModifiers();
  // The index printed on failure gives the club: 13 is kind 2, club 3.
  for (uint32_t i = 0; i < ClubTweakCatalogue::kNumClubTweaks; ++i) {
    const ClubTweakCatalogue::ClubTweakModifiers& c = m_pClubs->m_ClubTweakModifiers[i];
    EXPECT_FALSE(c.m_Name.IsEmpty()) << i;
    EXPECT_GT(c.m_ModMaxPower, 0.0f) << i;
    EXPECT_GT(c.m_ModPowerUpRate, 0.0f) << i;
    EXPECT_GT(c.m_ModHUDRange, 0.0f) << i;
    EXPECT_LE(c.m_StatMaxPower, 10) << i;
    EXPECT_LE(c.m_StatPowerUpRate, 10) << i;
    EXPECT_LE(c.m_StatShotDifficulty, 10) << i;
  }
}

}  // namespace
