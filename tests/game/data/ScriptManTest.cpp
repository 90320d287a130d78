/*
 * Checks that script text on disk ends up as the right values in scheme, team, mission and reward
 * records. The fixture maps the script root onto a temporary folder; a test writes small scripts
 * there, has ScriptMan load them and compares the filled objects. Mission loads go further and
 * pull in the team and object files the mission names. Much of the checking is about limits: a
 * full buffer, numbers too big for their field and counts beyond the arrays. The last test
 * replaces the temporary scripts with the project's own.
 */
#include <filesystem>
#include <functional>

#include "TestDataPaths.h"
#include "data/ScriptMan.h"
#include "data/StringName.h"
#include "game/core/CoreTestSupport.h"

using coretest::CommonMapping;
using coretest::ParserFixture;

namespace {

// A parser and a script reader, with "common:/Scripts/" mapped onto a fresh
// folder the test writes its scripts into.
class ScriptFixture : public ParserFixture {
 protected:
  // A failed ASSERT here makes googletest skip the test body, so no test runs without a registered
  // reader; TearDown is still called.
  void SetUp() override {
    ParserFixture::SetUp();
    m_pScripts = ZymCreate<ScriptMan>();
    ASSERT_EQ(ScriptMan::c_pTheInstance, m_pScripts.Get());
    std::filesystem::create_directories(m_dir.Path("Scripts"));
    m_pMapping = std::make_unique<CommonMapping>(m_dir.Path());
  }
  // The fixture holds the reader's last reference, so clearing it must also clear the global
  // instance. That is checked before the base class takes its own objects down.
  void TearDown() override {
    m_pMapping.reset();
    m_pScripts = nullptr;
    EXPECT_EQ(ScriptMan::c_pTheInstance, nullptr);
    ParserFixture::TearDown();
  }
  void Write(const std::string& name, const std::string& text) { WriteFile(m_dir.Path("Scripts/" + name), text); }

  // Declared before the mapping, so it is destroyed after it: members go in reverse order.
  TempDir m_dir;
  std::unique_ptr<CommonMapping> m_pMapping;
  ZymPtr<ScriptMan> m_pScripts;
};

// Gives a plain pointer so that callers can use -> on the element. It adds no range check of its
// own, so the index must be below the list's count, which several tests assert first.
WeaponSchemeData* At(const ZymMF<WeaponSchemeData*>& list, uint32_t i) { return list[i]; }

TEST_F(ScriptFixture, LoadFileIsBoundedByTheBufferAndReportsTruncation) {
  Write("Small.sch", "TurnTime = 5\r\n");
  EXPECT_EQ(m_pScripts->LoadFile("Small.sch"), ZYM_OK);
  EXPECT_EQ(m_pScripts->GetLength(), 14u);
  EXPECT_FALSE(m_pScripts->WasTruncated());

  // An oversized file is not an error: the load succeeds, the length stops at the buffer size and
  // the last 100 characters are dropped. Only WasTruncated tells the caller.
  std::string big(ScriptMan::kBufferSize + 100, 'x');
  Write("Big.sch", big);
  EXPECT_EQ(m_pScripts->LoadFile("Big.sch"), ZYM_OK);
  EXPECT_EQ(m_pScripts->GetLength(), ScriptMan::kBufferSize);
  EXPECT_TRUE(m_pScripts->WasTruncated());

  // A file that exactly fills the buffer has the same length as the cut one above, so the flag
  // alone tells them apart. It also has to fall back to false after the previous load set it.
  Write("Exact.sch", std::string(ScriptMan::kBufferSize, 'y'));
  EXPECT_EQ(m_pScripts->LoadFile("Exact.sch"), ZYM_OK);
  EXPECT_EQ(m_pScripts->GetLength(), ScriptMan::kBufferSize);
  EXPECT_FALSE(m_pScripts->WasTruncated());

  // A failed load must reset the length; otherwise the 'y' text of the load before would still
  // look current.
  EXPECT_EQ(m_pScripts->LoadFile("Missing.sch"), ZYM_E_FAIL);
  EXPECT_EQ(m_pScripts->GetLength(), 0u);
  // The script is written under the overlong name first, so a refusal can be put down to the name
  // being one character over the limit and not to a missing file.
  std::string longName(ScriptMan::kMaxScriptName + 1, 'a');
  Write(longName, "TurnTime = 5\r\n");
  EXPECT_EQ(m_pScripts->LoadFile(longName.c_str()), ZYM_E_FAIL);
  EXPECT_EQ(m_pScripts->GetLength(), 0u);
  EXPECT_EQ(m_pScripts->LoadFile(""), ZYM_E_FAIL);
}

TEST_F(ScriptFixture, SchemeScriptsFillFieldsWeaponListsAndTweaks) {
  // One script and the check of what it leaves in a scheme. The label is put into the failure
  // trace, since all cases run through the same loop.
  struct Case {
    const char* what;
    std::string text;
    std::function<void(SchemeData&)> check;
  };
  const Case cases[] = {
      {"only the bazooka with ammunition -1", "Bazooka = (-1, 0)",
       [](SchemeData& s) {
         // An ASSERT inside a lambda returns from the lambda only: it guards the indexing below
         // it, while the loop still goes on to the next case.
         ASSERT_EQ(s.m_WeaponData.GetCount(), 50u);
         ASSERT_EQ(s.m_DarkWeaponData.GetCount(), 50u);
         ASSERT_EQ(s.m_LightWeaponData.GetCount(), 50u);
         // Ammunition is kept as a byte, so -1 is stored as 255.
         EXPECT_EQ(At(s.m_WeaponData, 0)->GetAmmo(), 255);
         EXPECT_EQ(At(s.m_WeaponData, 0)->GetTurnDelay(), 0);
         for (uint32_t i = 0; i < 50; ++i) {
           // Entry 0 is the bazooka, the one weapon the script names. Weapons that are not named
           // must read 0, not be left out of the lists.
           if (i) {
             EXPECT_EQ(At(s.m_WeaponData, i)->GetAmmo(), 0) << i;
           }
           EXPECT_EQ(At(s.m_DarkWeaponData, i)->GetAmmo(), 0) << i;
           EXPECT_EQ(At(s.m_LightWeaponData, i)->GetTurnDelay(), 0) << i;
         }
       }},
      {"swing limit alone changes only the ammunition of entry 50", "SwingLimit = 3",
       [](SchemeData& s) {
         // The 50 weapons take entries 0 to 49, and a tweak is stored behind them as a further
         // entry, which makes 51.
         ASSERT_EQ(s.m_WeaponData.GetCount(), 51u);
         EXPECT_EQ(At(s.m_WeaponData, 50)->GetAmmo(), 3);
         EXPECT_EQ(At(s.m_WeaponData, 50)->GetTurnDelay(), 0);
       }},
      {"aimer and rhythm set the delays of entries 50 and 51", "ShotgunAimer = 2\r\nCrateRythmn = 4.7",
       [](SchemeData& s) {
         // CrateRythmn sits in entry 51, so 52 entries are needed. Its 4.7 loses the fraction and
         // is stored as 4.
         ASSERT_EQ(s.m_WeaponData.GetCount(), 52u);
         EXPECT_EQ(At(s.m_WeaponData, 50)->GetTurnDelay(), 2);
         EXPECT_EQ(At(s.m_WeaponData, 51)->GetTurnDelay(), 4);
       }},
      {"dark and light lists and scheme fields",
       "TurnTime = 45\r\nDisableMineDuds = 1\r\nDGrenade = (3, 2)\r\nLInvisibility = (7.9, -2)\r\nTitle = X",
       [](SchemeData& s) {
         EXPECT_EQ(s.GetTurnTime(), 45);
         EXPECT_TRUE(s.GetDisableMineDuds());
         EXPECT_EQ(s.GetTitle(), nullptr);
         // A leading D or L picks the dark or light list while the index stays that of the weapon:
         // Grenade is entry 2 in each, and the normal list keeps 0 there.
         EXPECT_EQ(At(s.m_DarkWeaponData, 2)->GetAmmo(), 3);
         EXPECT_EQ(At(s.m_DarkWeaponData, 2)->GetTurnDelay(), 2);
         EXPECT_EQ(At(s.m_WeaponData, 2)->GetAmmo(), 0);
         // Fractions are cut, not rounded, so 7.9 gives 7. The delay is a byte as well: -2 becomes
         // 256 - 2 = 254.
         EXPECT_EQ(At(s.m_LightWeaponData, 49)->GetAmmo(), 7);
         EXPECT_EQ(At(s.m_LightWeaponData, 49)->GetTurnDelay(), 254);
       }},
      {"huge numbers saturate instead of overflowing", "Bazooka = (1e30, -1e30)",
       [](SchemeData& s) {
         // Both results fit a clamp to a signed integer range before the low byte is kept: the
         // largest value ends in 0xFF, the smallest in 0x00. Clamping straight to 0..255 would not
         // fit the -1 and -2 cases, which give 255 and 254.
         EXPECT_EQ(At(s.m_WeaponData, 0)->GetAmmo(), 0xFF);
         EXPECT_EQ(At(s.m_WeaponData, 0)->GetTurnDelay(), 0x00);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Case.sch", c.text);
    // A new scheme for each case, because tweak entries outlast a load and would spoil the counts
    // of the next case.
    ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
    m_pScripts->LoadSchemeScript("Case.sch", pScheme.Get());
    c.check(*pScheme);
    // A load must leave no tokens behind in the shared parser, or they could leak into the next
    // script.
    EXPECT_EQ(m_pParser->GetTokenCount(), 0u);
  }
}

TEST_F(ScriptFixture, SchemeScriptReplacesExistingEntriesAndMissingScriptZeroesThem) {
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  Write("A.sch", "Uzi = (4, 1)\r\nSwingLimit = 9");
  m_pScripts->LoadSchemeScript("A.sch", pScheme.Get());
  ASSERT_EQ(pScheme->m_WeaponData.GetCount(), 51u);
  EXPECT_EQ(At(pScheme->m_WeaponData, 8)->GetAmmo(), 4);
  // A missing script still rewrites the weapon entries, as if it were empty: Uzi drops from 4 to
  // 0. The list is reused, so the count stays 51 instead of growing by another 50.
  m_pScripts->LoadSchemeScript("Missing.sch", pScheme.Get());
  EXPECT_EQ(pScheme->m_WeaponData.GetCount(), 51u);
  EXPECT_EQ(At(pScheme->m_WeaponData, 8)->GetAmmo(), 0);
  // The tweak not given keeps its byte.
  EXPECT_EQ(At(pScheme->m_WeaponData, 50)->GetAmmo(), 9);
}

// The counter is static and is not reset between cases, so no two calls in a run give the same
// name. Tests should compare names with each other, not with a fixed number.
XString NextName() {
  static int n = 0;
  XString s;
  s.PrintF("Name%d", n++);
  return s;
}

TEST_F(ScriptFixture, TeamScriptTitleHelmetOverridesAndNames) {
  struct Case {
    const char* what;
    std::string text;
    uint8_t helmetBefore;
    uint8_t overrideFlag;
    std::function<void(TeamData&)> check;
  };
  const Case cases[] = {
      {"helmet 255 stores 0", "Helmet = 255\r\nTitle = Team.Red", 0, 0,
       [](TeamData& t) {
         // The stored helmet is the script's value plus one, held in a byte: 255 + 1 = 256 wraps
         // to 0.
         EXPECT_EQ(t.GetHelmet(), 0);
         ASSERT_NE(t.GetTitle(), nullptr);
         EXPECT_STREQ(t.GetTitle()->GetName().c_str(), "Team.Red");
         EXPECT_TRUE(t.GetTitle()->GetTranslatable());
       }},
      {"helmet 2 stores 3, no title keeps the old one", "Helmet = 2\r\nControl = 1", 0, 0,
       [](TeamData& t) {
         EXPECT_EQ(t.GetHelmet(), 3);
         EXPECT_EQ(t.GetControl(), 1);
         ASSERT_NE(t.GetTitle(), nullptr);
         EXPECT_STREQ(t.GetTitle()->GetName().c_str(), "Old");
       }},
      {"weapon override appends 50 entries", "TeamWeaponOverride = 1\r\nGrenade = (2, 1)", 0, 0,
       [](TeamData& t) {
         // Unlike the scheme lists, the override list is appended to. The loop below puts in 3
         // entries first, so the total is 3 + 50 and Grenade, weapon 2, lands at 3 + 2 = 5.
         ASSERT_EQ(t.m_WeaponDataOverride.GetCount(), 53u);
         EXPECT_EQ(At(t.m_WeaponDataOverride, 3 + 2)->GetAmmo(), 2);
         EXPECT_EQ(At(t.m_WeaponDataOverride, 3 + 2)->GetTurnDelay(), 1);
       }},
      {"ignored fields are not read", "GameSlot = 3\r\nIdent = 9\r\nCurrentChallenge = 4", 5, 0,
       [](TeamData& t) {
         EXPECT_EQ(t.GetGameSlot(), 0);
         EXPECT_EQ(t.GetIdent(), 0u);
         EXPECT_EQ(t.GetCurrentChallenge(), 0);
         // The plus one applies without a Helmet line too: the value already in the team, 5, is
         // taken as the default and becomes 6. Loading a script twice into one team would
         // therefore raise it twice.
         EXPECT_EQ(t.GetHelmet(), 6);
       }},
  };
  m_pScripts->SetNameSource(&NextName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Case.tem", c.text);
    ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
    ZymPtr<StringName> pOld(ZymCreate<StringName>());
    pOld->SetName("Old");
    pTeam->SetTitle(pOld.Get());
    pTeam->SetHelmet(c.helmetBefore);
    for (int i = 0; i < 3; ++i) {
      ZymPtr<WeaponSchemeData> p(ZymCreate<WeaponSchemeData>());
      pTeam->m_WeaponDataOverride.Append(p.Get());
    }
    // Both names must be replaced and the count kept at 2; the load takes its names from the
    // source set above.
    XString* pNames = pTeam->m_PlobNames.Edit(2);
    pNames[0] = "a";
    pNames[1] = "b";
    m_pScripts->LoadTeamScript("Case.tem", pTeam.Get());
    c.check(*pTeam);
    ASSERT_EQ(pTeam->m_PlobNames.GetCount(), 2u);
    EXPECT_STRNE(pTeam->m_PlobNames[0].c_str(), "a");
    EXPECT_STRNE(pTeam->m_PlobNames[0].c_str(), pTeam->m_PlobNames[1].c_str());
  }
}

// Game data with its scheme, land reference and one team per slot already created, so that a
// mission load has objects to fill.
struct MissionSetup {
  CommonGameData::GameData data;
  MissionSetup() {
    data.m_pScheme = ZymCreate<SchemeData>();
    data.m_pLandRef = ZymCreate<LandRefData>();
    for (auto& slot : data.m_Slots) slot.m_pTeam = ZymCreate<TeamData>();
  }
};

// Stands in for the random choice, so that the result of theme 0 can be predicted.
uint32_t FixedTheme() { return 11; }

TEST_F(ScriptFixture, MissionThemeMapping) {
  // Theme 0 takes the chooser's value unchanged, 11. Other numbers count from 1 and are stored one
  // lower, as 8 gives 7, except that 6 and 7 fall together with 5 on theme 4.
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 11}, {1, 0}, {5, 4}, {6, 4}, {7, 4}, {8, 7}, {14, 13}};
  m_pScripts->SetRandomThemeChooser(&FixedTheme);
  for (auto [given, expected] : cases) {
    SCOPED_TRACE(given);
    Write("T.mss", "Theme = " + std::to_string(given));
    MissionSetup m;
    // A value no case expects, so a load that leaves the theme alone is noticed.
    m.data.m_nTheme = 99;
    m_pScripts->LoadMissionScript("T.mss", &m.data, false);
    EXPECT_EQ(m.data.m_nTheme, expected);
  }
}

TEST_F(ScriptFixture, MissionScriptFillsGameDataTeamsObjectsAndLandscape) {
  Write("Red.tem", "Title = Team.Red\r\nControl = 1\r\nHelmet = 4");
  Write("Blue.tem", "Title = Team.Blue");
  Write("Obj.obj",
        "// objects\r\n:Mine\r\nPosition = (100, 200)\r\nDud = 1\r\n:Plob\r\n\tHealth = 5\r\nHealth = 80\r\n"
        "Name = AVeryLongCreatureName\r\nPosition = (1.5,2.5)\r\n:Barrel\r\n");
  // NumTeams is 2, so Team3File lies outside the used slots and Blue.tem must not be read,
  // although the file exists.
  Write("M.mss",
        "NumTeams = 2\r\nTheme = 3\r\nRoundTimeType = 2\r\nHumanTeamDeathType = 1\r\nConvertLandscapeFile = 1\r\n"
        "LandscapeSeed = 1234\r\nCavernLandscape = 1\r\nLandscapeFile = Levels/A\r\nBriefingText = Go now\r\n"
        "ShowCommentary = Intro\r\nRetryTipString2 = Tip two\r\nTeam1File = Red.tem\r\nTeam3File = Blue.tem\r\n"
        "ObjectFile = Obj.obj\r\nTurnTime = 17\r\nBazooka = (5, 1)\r\nTitle = Ignored\r\n");
  MissionSetup m;
  // An old tip that must be emptied, because the script gives only the second one.
  m.data.m_RetryTips[0] = "old";
  m_pScripts->LoadMissionScript("M.mss", &m.data, true);
  EXPECT_EQ(m.data.m_nNumTeams, 2u);
  EXPECT_EQ(m.data.m_nTheme, 2u);
  EXPECT_EQ(m.data.m_nRoundTimeType, 2u);
  EXPECT_EQ(m.data.m_nHumanTeamDeathType, 1u);
  EXPECT_EQ(m.data.m_nConvertLandscape, 1u);
  EXPECT_STREQ(m.data.m_BriefingText.c_str(), "Go now");
  EXPECT_STREQ(m.data.m_IntroText.c_str(), "Intro");
  EXPECT_STREQ(m.data.m_RetryTips[0].c_str(), "");
  EXPECT_STREQ(m.data.m_RetryTips[1].c_str(), "Tip two");
  // Scheme with weapons.
  EXPECT_EQ(m.data.m_pScheme->GetTurnTime(), 17);
  ASSERT_EQ(m.data.m_pScheme->m_WeaponData.GetCount(), 50u);
  EXPECT_EQ(At(m.data.m_pScheme->m_WeaponData, 0)->GetAmmo(), 5);
  // Landscape reference; no "WaterLevel" gives 20.
  EXPECT_EQ(m.data.m_pLandRef->GetLandscapeSeed(), 1234u);
  EXPECT_EQ(m.data.m_pLandRef->GetCavernLandscape(), 1);
  EXPECT_STREQ(m.data.m_pLandRef->GetLandscapeFile().c_str(), "Levels/A");
  EXPECT_STREQ(m.data.m_pLandRef->GetLandscapeFile2().c_str(), "");
  EXPECT_EQ(m.data.m_pLandRef->GetWaterLevel(), 20);
  // Only slot 0 read: slot 2 is beyond the count.
  EXPECT_STREQ(m.data.m_Slots[0].m_Title.c_str(), "Team.Red");
  EXPECT_EQ(m.data.m_Slots[0].m_pTeam->GetHelmet(), 5);
  EXPECT_EQ(m.data.m_Slots[2].m_pTeam->GetTitle(), nullptr);
  // The slot's control is one above the script's: Control = 1 gives 2. Slot 1 is within the count
  // but has no team file, and keeps 0.
  EXPECT_EQ(m.data.m_Slots[0].m_nControl, 2u);
  EXPECT_EQ(m.data.m_Slots[1].m_nControl, 0u);
  // Objects.
  ASSERT_EQ(m.data.m_nNumPlacements, 3u);
  const CommonGameData::ObjectPlacement& mine = m.data.m_Placements[0];
  EXPECT_EQ(mine.m_nKind, 3u);
  EXPECT_EQ(mine.m_fX, 100.0f);
  EXPECT_EQ(mine.m_fY, 200.0f);
  EXPECT_EQ(mine.m_nParam[0], 1);
  // Parameters an object does not give read -1, which keeps them apart from a real 0.
  EXPECT_EQ(mine.m_nParam[1], -1);
  EXPECT_EQ(mine.m_nParam[2], -1);
  EXPECT_EQ(mine.m_nParam[3], -1);
  const CommonGameData::ObjectPlacement& plob = m.data.m_Placements[1];
  EXPECT_EQ(plob.m_nKind, 0u);
  EXPECT_EQ(plob.m_nParam[0], 80);  // the tabbed line matched nothing
  // The name is cut to its first 15 characters.
  EXPECT_STREQ(plob.m_Name, "AVeryLongCreatu");
  EXPECT_EQ(plob.m_fX, 1.5f);
  EXPECT_EQ(plob.m_fY, 2.5f);
  EXPECT_EQ(m.data.m_Placements[2].m_nKind, 4u);
  // A barrel without any fields still counts as a placement, with -1 as its position.
  EXPECT_EQ(m.data.m_Placements[2].m_fX, -1.0f);
}

TEST_F(ScriptFixture, MissionCountsAreBoundedBySlotsAndPlacements) {
  std::string objects;
  // More objects than there are placements; each X equals its index, so a shifted or overwritten
  // entry shows up.
  for (int i = 0; i < 60; ++i) objects += ":Target\r\nPosition = (" + std::to_string(i) + ", 1)\r\n";
  Write("Many.obj", objects);
  Write("T.tem", "Helmet = 1");
  Write("M.mss", "NumTeams = 4000\r\nTeam4File = T.tem\r\nObjectFile = Many.obj\r\nWaterLevel = 65537");
  MissionSetup m;
  m_pScripts->LoadMissionScript("M.mss", &m.data, false);
  // 4000 teams are cut to the four slots, and the fourth team file still reaches slot 3.
  EXPECT_EQ(m.data.m_nNumTeams, 4u);
  EXPECT_EQ(m.data.m_Slots[3].m_pTeam->GetHelmet(), 2);
  EXPECT_EQ(m.data.m_nNumPlacements, CommonGameData::kMaxObjectPlacements);
  EXPECT_EQ(m.data.m_Placements[51].m_fX, 51.0f);
  // The water level keeps only its low bits: 65537 = 65536 + 1 leaves 1.
  EXPECT_EQ(m.data.m_pLandRef->GetWaterLevel(), 1);
}

TEST_F(ScriptFixture, RewardScriptsFillRewardsAndRequirements) {
  // A section line opens a record, and the fields after it belong to that record. The slash in
  // front keeps the first line from opening a reward. Repeated Prize lines fill the next free
  // prize slot, and the requirement index starts at 0 again with each reward.
  std::string text =
      "/:Reward commented out\r\n:Reward\r\nName = First\r\nPrize = Hat\r\nPrize = Cap\r\nPrize = Wig\r\n"
      ":Requirement\r\nType = 2\r\nSubset = Course1\r\nAmount = 3\r\n:Requirement\r\nType = 5\r\nAmount = 7\r\n"
      ":Reward\r\nName = Second\r\n:Requirement\r\nType = 9\r\n";
  Write("R.rwd", text);
  REWARD_REQUIREMENT rewards[3];
  EXPECT_EQ(m_pScripts->LoadRewardScript("R.rwd", rewards, 3), 2u);
  EXPECT_STREQ(rewards[0].m_Name.c_str(), "First");
  EXPECT_STREQ(rewards[0].m_Prizes[0].c_str(), "Hat");
  EXPECT_STREQ(rewards[0].m_Prizes[2].c_str(), "Wig");
  EXPECT_STREQ(rewards[0].m_Prizes[3].c_str(), "");
  EXPECT_EQ(rewards[0].m_Requirements[0].m_nType, 2u);
  EXPECT_STREQ(rewards[0].m_Requirements[0].m_Subset.c_str(), "Course1");
  EXPECT_EQ(rewards[0].m_Requirements[0].m_nAmount, 3u);
  EXPECT_EQ(rewards[0].m_Requirements[1].m_nType, 5u);
  EXPECT_EQ(rewards[0].m_Requirements[1].m_nAmount, 7u);
  EXPECT_EQ(rewards[0].m_Requirements[2].m_nType, 0u);
  EXPECT_STREQ(rewards[1].m_Name.c_str(), "Second");
  EXPECT_EQ(rewards[1].m_Requirements[0].m_nType, 9u);
  // The return value counts the rewards found, not the room given, and the third record stays
  // untouched.
  EXPECT_STREQ(rewards[2].m_Name.c_str(), "");
}

TEST_F(ScriptFixture, RewardCountsAreBoundedByTheArrays) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += ":Reward\r\nName = R" + std::to_string(i) + "\r\n";
    for (int j = 0; j < 15; ++j) text += ":Requirement\r\nType = " + std::to_string(j + 1) + "\r\n";
  }
  // One record past the capacity watches for writes beyond it.
  std::vector<REWARD_REQUIREMENT> rewards(ScriptMan::kMaxRewards + 1);
  // The limit passed is 1000, far more than the vector holds, so the parser has to apply its own
  // maximum as well. Without that, the 40 rewards would be written past the end.
  EXPECT_EQ(m_pScripts->ParseRewardsBuffer(text.data(), uint32_t(text.size()), rewards.data(), 1000),
            ScriptMan::kMaxRewards);
  EXPECT_STREQ(rewards[31].m_Name.c_str(), "R31");
  // Entry 11 keeps type 12, so the three requirements that follow it must not overwrite it.
  EXPECT_EQ(rewards[31].m_Requirements[11].m_nType, 12u);
  EXPECT_STREQ(rewards[32].m_Name.c_str(), "");
  // Here the caller's limit is the smaller one and wins. The same text is parsed a second time, so
  // the first pass must leave it readable.
  REWARD_REQUIREMENT two[2];
  EXPECT_EQ(m_pScripts->ParseRewardsBuffer(text.data(), uint32_t(text.size()), two, 2), 2u);
}

TEST_F(ScriptFixture, TheProjectsOwnScriptsParse) {
  // The fixture's mapping goes before a new one is made for the same root. The local mapping ends
  // with the test body, and TearDown then resets an already empty pointer.
  m_pMapping.reset();
  std::filesystem::create_directories(m_dir.Path("Data"));
  std::filesystem::create_directory_symlink(ZYM_SCRIPT_DATA_DIR, m_dir.Path("Data/Scripts"));
  CommonMapping mapping(m_dir.Path("Data"));
  const char* schemes[] = {"Ruva.sch",  "Beginner.sch", "Intermediate.sch", "Pro.sch",         "Racing.sch",
                           "Forts.sch", "Shopper.sch",  "BnG.sch",          "FullPlobage.sch", "Warzone1.sch"};
  for (const char* name : schemes) {
    SCOPED_TRACE(name);
    // Loaded on its own first, because LoadSchemeScript accepts a missing file and merely zeroes
    // the entries; the count of 50 below would not reveal it.
    ASSERT_EQ(m_pScripts->LoadFile(name), ZYM_OK);
    EXPECT_GT(m_pScripts->GetLength(), 0u);
    EXPECT_FALSE(m_pScripts->WasTruncated());
    ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
    m_pScripts->LoadSchemeScript(name, pScheme.Get());
    EXPECT_EQ(pScheme->m_DarkWeaponData.GetCount(), 50u);
  }
  ZymPtr<SchemeData> pBeginner(ZymCreate<SchemeData>());
  m_pScripts->LoadSchemeScript("Beginner.sch", pBeginner.Get());
  EXPECT_EQ(pBeginner->GetTurnTime(), 45);
  EXPECT_EQ(At(pBeginner->m_WeaponData, 0)->GetAmmo(), 255);
  // Entry 50 holds the delay that ShotgunAimer sets.
  EXPECT_EQ(At(pBeginner->m_WeaponData, 50)->GetTurnDelay(), 1);

  const std::pair<const char*, uint32_t> missions[] = {{"RuvaGame1P.mss", 1}, {"RuvaGame.mss", 2}};
  for (auto [name, teams] : missions) {
    SCOPED_TRACE(name);
    MissionSetup m;
    m_pScripts->LoadMissionScript(name, &m.data, true);
    EXPECT_GT(m_pScripts->GetLength(), 0u);
    EXPECT_EQ(m.data.m_nNumTeams, teams);
    // Stored one lower than written, so this stands for Theme = 14.
    EXPECT_EQ(m.data.m_nTheme, 13u);
    EXPECT_EQ(m.data.m_pLandRef->GetLandscapeType(), kLandRefType_ImageFull);
    // A script without WaterLevel would give 20, so 0 shows that the value was read.
    EXPECT_EQ(m.data.m_pLandRef->GetWaterLevel(), 0);
    EXPECT_EQ(m.data.m_pScheme->GetRoundsToWin(), 1);
  }
}

}  // namespace
