/*
 * Checks the reward tables of WarZoneRewardsProgress in three stages: turning prize and weapon
 * names into ids, filling the tables from two script files, and clearing the reward pop-up. The
 * fixture maps a temporary folder as the script location, so a test writes its scripts first, then
 * calls Initialise and reads the tables back through the getters. The tables, the initialised flag
 * and the pop-up flag are static and outlive a test, which is why the fixture resets them on both
 * sides. Some tests skip the files and pass a local table straight to ResetTable and ResolveTable.
 * The last test runs the same path on the project's real scripts.
 */
#include <filesystem>
#include <string>

#include "RuvaCatalogueTestSupport.h"
#include "TestDataPaths.h"
#include "core/GameOptions.h"
#include "data/ScriptMan.h"
#include "data/WarZoneRewardsProgress.h"
#include "game/core/CoreTestSupport.h"

using coretest::CommonMapping;
using coretest::ParserFixture;

// Sets the pop-up flag directly, so a test can begin with the pop-up on screen without completing
// a reward first.
struct WarZoneRewardsProgressTestAccess {
  static void RaisePopUp() { WarZoneRewardsProgress::m_bRewardPopUpOnScreen = true; }
};

namespace {

using ruvatest::Str;

// A parser and a script reader with "common:/Scripts/" mapped onto a fresh
// folder; the reward tables are forgotten before and after each test.
class RewardsFixture : public ParserFixture {
 protected:
  // The folder has to exist before Write puts files in it, and the mapping has to be in place
  // before Initialise looks for them. The reset comes last, so each test begins with tables that
  // count as not yet read.
  void SetUp() override {
    ParserFixture::SetUp();
    m_pScripts = ZymCreate<ScriptMan>();
    std::filesystem::create_directories(m_dir.Path("Scripts"));
    m_pMapping = std::make_unique<CommonMapping>(m_dir.Path());
    WarZoneRewardsProgress::ResetForTests();
  }
  // Undoes SetUp in reverse, with the mapping and the script reader released before the parser
  // they were built on. The alert handlers are removed too, because they are held statically and
  // would otherwise still be called in a later test.
  void TearDown() override {
    WarZoneRewardsProgress::ResetForTests();
    WarZoneRewardsProgress::SetAlertStack(nullptr, nullptr);
    m_pMapping.reset();
    m_pScripts = nullptr;
    ParserFixture::TearDown();
  }
  // Has to be called before the first Initialise of a test, since a file written afterwards is not
  // picked up.
  void Write(const std::string& name, const std::string& text) { WriteFile(m_dir.Path("Scripts/" + name), text); }

  // Declared first and so destroyed last, after the mapping that points into it.
  TempDir m_dir;
  std::unique_ptr<CommonMapping> m_pMapping;
  ZymPtr<ScriptMan> m_pScripts;
};

TEST(WarZoneRewardNames, PrizeNamesGiveTheirShopItems) {
  // Covers both ends of the numbered ranges and the first number past them: titles 1 to 40 give
  // 296 to 335, and HUDs 0 to 6 follow on directly as 336 to 342. The last three rows show that
  // the match is exact: wrong case, a trailing space and an empty name all give -1.
  struct {
    const char* name;
    int32_t id;
  } cases[] = {{"kShopItem_Title1", 296},
               {"kShopItem_Title40", 335},
               {"kShopItem_Title41", -1},
               {"kShopItem_HatDarkDevilHorns", 53},
               {"kShopItem_HatDarkGladiator", 57},
               {"kShopItem_HatDarkPredator", 69},
               {"kShopItem_HatDarkTurkCrusader", 79},
               {"kShopItem_HatDarkWizard", 81},
               {"kShopItem_HatLightCrusader", 51},
               {"kShopItem_HatLightHalo", 59},
               {"kShopItem_HatLightRomanSoldier", 71},
               {"kShopItem_HatLightSciFiCaptain", 73},
               {"kShopItem_HatLightWizard", 83},
               {"kShopItem_HatGrandMaster", 85},
               {"kShopItem_CustomHud0", 336},
               {"kShopItem_CustomHud6", 342},
               {"kShopItem_CustomHud7", -1},
               {"kShopItem_SpeechCourtroom", 139},
               {"kShopItem_SpeechNewsReader", 168},
               {"kShopItem_SpeechL33t", 165},
               {"kShopItem_SpeechAdvertising", 126},
               {"kShopItem_SpeechPoorRapper", 171},
               {"kShopItem_SpeechSurferBabe", 186},
               {"kShopItem_SpeechCricket", 140},
               {"kShopItem_SpeechSpaceMonk", 181},
               {"kShopItem_SpeechLightside", 166},
               {"kShopItem_SpeechDarkside", 143},
               {"kshopitem_title1", -1},
               {"kShopItem_Title1 ", -1},
               {"", -1}};
  for (auto& c : cases) EXPECT_EQ(WarZoneRewardsProgress::FindPrizeId(XString(c.name)), c.id) << c.name;
  // Walks the whole title range, so a gap inside it would show as well: title n is 295 + n, for
  // example title 3 is 298.
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(WarZoneRewardsProgress::FindPrizeId(XString(("kShopItem_Title" + std::to_string(n)).c_str())), 295 + n);
  for (int n = 0; n <= 6; ++n)
    EXPECT_EQ(WarZoneRewardsProgress::FindPrizeId(XString(("kShopItem_CustomHud" + std::to_string(n)).c_str())),
              336 + n);
}

TEST(WarZoneRewardNames, WeaponNamesGiveTheWeaponTableIds) {
  // The position in this list is not the weapon id: kNinjaRope is entry 34 here, counted from 0,
  // but has id 38.
  const char* names[] = {"kBazooka",
                         "kHomingMissile",
                         "kGrenade",
                         "kClusterBomb",
                         "kBananaBomb",
                         "kDynamite",
                         "kAirStrike",
                         "kShotgun",
                         "kUzi",
                         "kFirePunch",
                         "kDragonBall",
                         "kProd",
                         "kBlowTorch",
                         "kMine",
                         "kSheep",
                         "kKamikaze",
                         "kConcreteDonkey",
                         "kBunkerBuster",
                         "kHolyHandGrenade",
                         "kGasPump",
                         "kTermite",
                         "kFerret",
                         "kSuperBunkerBuster",
                         "kGasStrike",
                         "kTotem",
                         "kMarkedForDeath",
                         "kSentryGun",
                         "kBaseballBat",
                         "kSuperSheep",
                         "kPetrolBomb",
                         "kBuffaloOfLies",
                         "kArmageddon",
                         "kNapalmStrike",
                         "kElectromagnet",
                         "kNinjaRope",
                         "kGirder",
                         "kJetPack",
                         "kTeleport",
                         "kSkipGo",
                         "kSurrender",
                         "kPneumaticDrill",
                         "kParachute",
                         "kLightningStrike",
                         "kBridgeKit",
                         "kEmergencyTeleport",
                         "kEarthquake",
                         "kInvisibility",
                         "kSteal"};
  // Stops the build when a name is added to or removed from the class without this list being
  // changed to match.
  static_assert(sizeof(names) / sizeof(names[0]) == WarZoneRewardsProgress::kNumWeaponNames);
  std::vector<int> used(GameOptions::kNumWeapons, 0);
  for (const char* name : names) {
    int32_t id = WarZoneRewardsProgress::FindWeaponId(XString(name));
    // These two are ASSERTs because id indexes the vector just below; going on with -1 or a too
    // large id would write outside it.
    ASSERT_GE(id, 0) << name;
    ASSERT_LT(id, int32_t(GameOptions::kNumWeapons)) << name;
    ++used[id];
    // Checks the id backwards: the weapon table's own name for that id, with a k in front, has to
    // give the script name again. The rope is the one exception, as the table calls it Rope while
    // scripts say kNinjaRope.
    std::string expected = std::string("k") + GameOptions::c_WeaponNames[id];
    if (expected == "kRope") expected = "kNinjaRope";
    EXPECT_EQ(expected, name);
  }
  // Every weapon once, except the golf mine and golf ball.
  for (uint32_t id = 0; id < GameOptions::kNumWeapons; ++id) EXPECT_EQ(used[id], (id == 12 || id == 13) ? 0 : 1) << id;
  // Names that look right but are not script names: the table's spelling of the rope, the two
  // weapons left out above, a missing prefix, wrong case and an empty string.
  for (const char* name : {"kRope", "kRuvaMine", "kRuvaBall", "Bazooka", "kbazooka", ""})
    EXPECT_EQ(WarZoneRewardsProgress::FindWeaponId(XString(name)), -1) << name;
}

TEST_F(RewardsFixture, InitialiseReadsAndResolvesBothTables) {
  // P0 has an unknown prize between two known ones, to show whether later prizes keep their slots.
  // Its first requirement names a weapon although its type is 2, and P1 has no prize at all.
  Write("PvpRewards.txt",
        ":Reward\r\nName = P0\r\nPrize = kShopItem_Title3\r\nPrize = Nonsense\r\nPrize = kShopItem_CustomHud2\r\n"
        ":Requirement\r\nType = 2\r\nSubset = kBazooka\r\nAmount = 5\r\n"
        ":Requirement\r\nType = 3\r\nAmount = 7\r\n"
        ":Reward\r\nName = P1\r\n:Requirement\r\nType = 4\r\nAmount = 1\r\n");
  // All three requirements are of type 1, so their subsets are looked up as weapons. The middle
  // one uses a name the lookup does not know.
  Write("WeaponRewards.txt",
        ":Reward\r\nName = W0\r\nPrize = kShopItem_SpeechL33t\r\n"
        ":Requirement\r\nType = 1\r\nSubset = kNinjaRope\r\nAmount = 3\r\n"
        ":Requirement\r\nType = 1\r\nSubset = kRope\r\nAmount = 3\r\n"
        ":Requirement\r\nType = 1\r\nSubset = kSteal\r\nAmount = 9\r\n");
  WarZoneRewardsProgress::Initialise();
  EXPECT_TRUE(WarZoneRewardsProgress::IsInitialised());

  const REWARD_REQUIREMENT* pvp = WarZoneRewardsProgress::GetPvpRewards();
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetPvpRewardName(0)), "P0");
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetPvpRewardName(1)), "P1");
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetPvpRewardName(2)), "");
  // A prize id stays in the slot of its name: title 3 gives 295 + 3 = 298 in slot 0, the unknown
  // name leaves slot 1 at -1, and HUD 2 gives 336 + 2 = 338 in slot 2. Slot 3 had no name and
  // keeps the reset value -1.
  EXPECT_EQ(pvp[0].m_nPrizeIds[0], 298);
  EXPECT_EQ(pvp[0].m_nPrizeIds[1], -1);
  EXPECT_EQ(pvp[0].m_nPrizeIds[2], 338);
  EXPECT_EQ(pvp[0].m_nPrizeIds[3], -1);
  EXPECT_EQ(pvp[0].m_nRequirementCount, 2u);
  // Only type 1 names a weapon.
  EXPECT_EQ(pvp[0].m_Requirements[0].m_nSubsetId, 0u);
  EXPECT_EQ(pvp[0].m_Requirements[1].m_nAmount, 7u);
  EXPECT_EQ(pvp[1].m_nRequirementCount, 1u);
  EXPECT_EQ(pvp[2].m_nRequirementCount, 0u);

  const REWARD_REQUIREMENT* weapons = WarZoneRewardsProgress::GetWeaponRewards();
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetWeaponRewardName(0)), "W0");
  EXPECT_EQ(weapons[0].m_nPrizeIds[0], 165);
  // The count goes by the requirement's type, so the one whose weapon name is unknown is counted
  // too.
  EXPECT_EQ(weapons[0].m_nRequirementCount, 3u);
  EXPECT_EQ(weapons[0].m_Requirements[0].m_nSubsetId, 38u);
  EXPECT_EQ(weapons[0].m_Requirements[1].m_nSubsetId, 0u);  // unknown name: left as it was
  EXPECT_EQ(weapons[0].m_Requirements[2].m_nSubsetId, 29u);

  // Progress is never advanced here; indexes outside the tables answer
  // empty.
  EXPECT_EQ(WarZoneRewardsProgress::GetPvpRewardProgress(0), 0.0f);
  EXPECT_EQ(WarZoneRewardsProgress::GetWeaponRewardProgress(0), 0.0f);
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetPvpRewardName(32)), "");
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetWeaponRewardName(1000)), "");
  EXPECT_EQ(WarZoneRewardsProgress::GetPvpRewardProgress(32), 0.0f);
  EXPECT_EQ(WarZoneRewardsProgress::GetWeaponRewardProgress(32), 0.0f);

  // Later calls do not read again.
  Write("PvpRewards.txt", ":Reward\r\nName = Changed\r\n:Requirement\r\nType = 2\r\n");
  // The first call has set the initialised flag, so this one leaves the tables alone and the name
  // is still P0, not Changed. Reading again takes a ResetForTests first.
  WarZoneRewardsProgress::Initialise();
  EXPECT_EQ(Str(WarZoneRewardsProgress::GetPvpRewardName(0)), "P0");
}

// No file is written here. Initialise still ends as initialised, and each record keeps its reset
// state: type 0, count 0, an empty name and -1 in every prize slot.
TEST_F(RewardsFixture, MissingScriptsLeaveTheTablesReset) {
  WarZoneRewardsProgress::Initialise();
  EXPECT_TRUE(WarZoneRewardsProgress::IsInitialised());
  for (const REWARD_REQUIREMENT* table :
       {WarZoneRewardsProgress::GetPvpRewards(), WarZoneRewardsProgress::GetWeaponRewards()}) {
    for (uint32_t r = 0; r < WarZoneRewardsProgress::kMaxRewards; ++r) {
      EXPECT_EQ(table[r].m_Requirements[0].m_nType, 0u);
      EXPECT_EQ(table[r].m_nRequirementCount, 0u);
      EXPECT_TRUE(table[r].m_Name.IsEmpty());
      for (uint32_t p = 0; p < REWARD_REQUIREMENT::kMaxPrizes; ++p) EXPECT_EQ(table[r].m_nPrizeIds[p], -1);
    }
  }
}

TEST_F(RewardsFixture, ResolvingStopsAtTheFirstEmptyRecordAndCountsAtMostTwelve) {
  REWARD_REQUIREMENT table[WarZoneRewardsProgress::kMaxRewards];
  // ResolveTable depends on this state: type 0 in the first requirement marks the end of the
  // table, and -1 marks a prize without an id.
  WarZoneRewardsProgress::ResetTable(table);
  table[0].m_Prizes[0] = XString("kShopItem_Title1");
  // With all twelve types set there is no zero to end the count, so it has to stop at the size of
  // the array.
  for (auto& req : table[0].m_Requirements) req.m_nType = 1;
  // Only the last slot gets a weapon name; its id 8 below shows that the pass reaches slot 11.
  table[0].m_Requirements[11].m_Subset = XString("kUzi");
  // Record 1 has no requirement: it and everything after are left alone.
  table[1].m_Prizes[0] = XString("kShopItem_Title2");
  table[2].m_Prizes[0] = XString("kShopItem_Title3");
  // Record 2 would be valid by itself. That it stays unresolved shows that the pass ends at the
  // empty record 1 instead of skipping over it.
  table[2].m_Requirements[0].m_nType = 2;
  WarZoneRewardsProgress::ResolveTable(table);
  EXPECT_EQ(table[0].m_nPrizeIds[0], 296);
  EXPECT_EQ(table[0].m_nRequirementCount, 12u);
  EXPECT_EQ(table[0].m_Requirements[11].m_nSubsetId, 8u);
  EXPECT_EQ(table[1].m_nPrizeIds[0], -1);
  EXPECT_EQ(table[2].m_nPrizeIds[0], -1);
  EXPECT_EQ(table[2].m_nRequirementCount, 0u);

  // A full table of 32 records resolves every record and nothing beyond.
  REWARD_REQUIREMENT full[WarZoneRewardsProgress::kMaxRewards];
  WarZoneRewardsProgress::ResetTable(full);
  // Every record has a requirement, so no end mark exists and the pass has to stop at kMaxRewards.
  // The prize sits in slot 3 behind three empty slots, which shows that an empty slot does not end
  // the search for prizes.
  for (auto& r : full) {
    r.m_Requirements[0].m_nType = 3;
    r.m_Prizes[3] = XString("kShopItem_HatGrandMaster");
  }
  WarZoneRewardsProgress::ResolveTable(full);
  for (auto& r : full) {
    EXPECT_EQ(r.m_nRequirementCount, 1u);
    EXPECT_EQ(r.m_nPrizeIds[3], 85);
  }
}

// The alert handlers below capture nothing, so they take their answer from these globals and leave
// their traces in them.
int32_t g_answer = 0;
int g_hides = 0;
std::string g_lastId;

TEST_F(RewardsFixture, PopUpIsClearedOnlyByAnAnswerOfOneOrTwo) {
  // The first handler is asked for the player's answer, the second hides the alert. Both note the
  // id they were given.
  WarZoneRewardsProgress::SetAlertStack(
      [](const char* pId) {
        g_lastId = pId;
        return g_answer;
      },
      [](const char* pId) {
        g_lastId = pId;
        ++g_hides;
      });
  EXPECT_FALSE(WarZoneRewardsProgress::IsRewardPopUpDisplayed());
  // Only 1 and 2 count as answers. With 0, -1 or 3 the pop-up stays up and the hide handler is not
  // called.
  struct {
    int32_t answer;
    bool bCleared;
  } cases[] = {{0, false}, {-1, false}, {3, false}, {1, true}, {2, true}};
  for (auto& c : cases) {
    // The flag is raised again for each case because answers 1 and 2 clear it. The traces are
    // emptied as well, so the checks see only what this HandlePopUp did.
    WarZoneRewardsProgressTestAccess::RaisePopUp();
    g_answer = c.answer;
    g_hides = 0;
    g_lastId.clear();
    WarZoneRewardsProgress::HandlePopUp();
    EXPECT_EQ(g_lastId, "wzrp");
    EXPECT_EQ(WarZoneRewardsProgress::IsRewardPopUpDisplayed(), !c.bCleared) << c.answer;
    EXPECT_EQ(g_hides, c.bCleared ? 1 : 0) << c.answer;
  }
  // With no reward tables read, the check for completed rewards does not bring the pop-up back.
  WarZoneRewardsProgress::CheckForRewardsCompleted();
  EXPECT_FALSE(WarZoneRewardsProgress::IsRewardPopUpDisplayed());
}

// The game's own reward scripts: CR LF lines, and every prize and weapon
// they name is known.
TEST_F(RewardsFixture, ProjectRewardScriptsResolveFully) {
  // The fixture's mapping is released before another one for the same name is made below.
  m_pMapping.reset();
  std::filesystem::create_directories(m_dir.Path("Data"));
  // The link makes the project's script folder appear as Scripts under the new root, so the real
  // files are read in place without copying.
  std::filesystem::create_directory_symlink(ZYM_SCRIPT_DATA_DIR, m_dir.Path("Data/Scripts"));
  CommonMapping mapping(m_dir.Path("Data"));
  // Looks at the raw text of both files before they are parsed. The truncation check matters
  // because the line end check covers only what is in the buffer.
  for (const char* name : {"PvpRewards.txt", "WeaponRewards.txt"}) {
    ASSERT_EQ(m_pScripts->LoadFile(name), ZYM_OK) << name;
    std::string text(m_pScripts->GetBuffer(), m_pScripts->GetLength());
    EXPECT_FALSE(m_pScripts->WasTruncated());
    for (size_t i = 0; i < text.size(); ++i) {
      // A line feed at the very start has nothing before it and fails as well; testing i first
      // also keeps the index from going below 0.
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name;
      }
    }
  }
  WarZoneRewardsProgress::Initialise();
  for (const REWARD_REQUIREMENT* table :
       {WarZoneRewardsProgress::GetPvpRewards(), WarZoneRewardsProgress::GetWeaponRewards()}) {
    // Without a first record the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_NE(table[0].m_Requirements[0].m_nType, 0u);
    for (uint32_t r = 0; r < WarZoneRewardsProgress::kMaxRewards && table[r].m_Requirements[0].m_nType; ++r) {
      SCOPED_TRACE(Str(table[r].m_Name));
      EXPECT_FALSE(table[r].m_Name.IsEmpty());
      EXPECT_GT(table[r].m_nRequirementCount, 0u);
      // Name and id have to agree in each slot: an empty name goes with -1, and a name that is
      // present has to have found its id.
      for (uint32_t p = 0; p < REWARD_REQUIREMENT::kMaxPrizes; ++p)
        EXPECT_EQ(table[r].m_Prizes[p].IsEmpty(), table[r].m_nPrizeIds[p] == -1) << p;
      for (uint32_t j = 0; j < table[r].m_nRequirementCount; ++j) {
        const REWARD_REQUIREMENT::Requirement& req = table[r].m_Requirements[j];
        EXPECT_GT(req.m_nAmount, 0u);
        // The name is looked up again instead of testing m_nSubsetId, because an unknown name
        // leaves that at 0, which is also the id of a real weapon.
        if (req.m_nType == 1) {
          EXPECT_GE(WarZoneRewardsProgress::FindWeaponId(req.m_Subset), 0) << Str(req.m_Subset);
        }
      }
    }
  }
  EXPECT_EQ(WarZoneRewardsProgress::GetWeaponRewards()[0].m_Requirements[0].m_nSubsetId, 0u);
  EXPECT_EQ(WarZoneRewardsProgress::GetWeaponRewards()[4].m_Requirements[0].m_nSubsetId, 38u);
}

}  // namespace
