// The game set-ups of the common game data: scripted missions, the online
// set-up, survival, the golf games of the career, the tournament and the
// challenges, hot-seat golf, and the completion before a game loads.
#include <cstring>
#include <string>

#include "CommonGameDataTestSupport.h"
#include "RuvaCatalogueTestSupport.h"
#include "XApp/SSRandom.h"
#include "XBase/XRandom.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"

namespace {

using cgdtest::g_services;
using cgdtest::GameDataFixture;
using cgdtest::NewTeam;

using ruvatest::Str;

// Fixture that writes the script files the set-ups load before a test body runs, and holds two
// golfers a test can hand to the golf set-ups. Tests then call a set-up through Data() and read
// the outcome back through the accessors, the Game() fields and the records in g_services.
class CommonGameDataSetupTest : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    // Three teams and a few crates; theme value 3 is theme index 2.
    WriteScript("Mission.obj", ":WeaponCrate\r\nPosition = (1, 2)\r\nSpawnTurn = 4\r\n:Mine\r\nPosition = (3, 4)\r\n");
    // The values are chosen to show how the reader converts them: Theme = 3 is read back as 2, and
    // RetryTipString2 as tip index 1, while RoundTimeType and HumanTeamDeathType come back
    // unchanged.
    WriteScript("Mission.mss",
                "NumTeams = 3\r\nTheme = 3\r\nRoundTimeType = 2\r\nHumanTeamDeathType = 1\r\n"
                "ConvertLandscapeFile = 1\r\nBriefingText = Go\r\nRetryTipString2 = Tip\r\n"
                "ObjectFile = Mission.obj\r\nRoundsToWin = 5\r\n");
    // Each survival script carries its own file name as the briefing text, so a test can tell from
    // GetBriefingText() which script a set-up loaded. They share Theme = 2, which reads back as
    // theme index 1.
    const char* const survival[] = {"SurvivalManhattan.mss",    "SurvivalMedieval.mss", "SurvivalSport.mss",
                                    "SurvivalConstruction.mss", "SurvivalCheese.mss",   "SurvivalRandom.mss"};
    for (const char* pName : survival)
      WriteScript(pName, std::string("NumTeams = 1\r\nTheme = 2\r\nBriefingText = ") + pName);
    // The script that the completion falls back on when no slot has been filled; its two teams and
    // the text "Quick" identify it.
    WriteScript("QuickGame.mss", "NumTeams = 2\r\nBriefingText = Quick\r\n");
  }

  // Two golfers of the caller's: a computer one (control 3) and a player.
  void MakeGolfers() {
    // Each call makes new team objects. Set-ups write bags, creature counts and artillery mode
    // into the teams they are given, so a loop that calls this per case starts from untouched
    // ones.
    m_golfers[0] = NewTeam("Cpu", 3);
    m_golfers[1] = NewTeam("Human", 0);
  }

  // These references keep the golfers alive for the whole test, so their addresses can be compared
  // with what the slots hold.
  ZymPtr<TeamData> m_golfers[2];
};

TEST_F(CommonGameDataSetupTest, ScriptGameReadsTheMission) {
  Data().SetupScriptGame("Mission.mss");
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 3u);
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 2u) << "the last slot, so that slot 0 plays first";
  EXPECT_EQ(CommonGameData::GetTheme(), 2u);
  EXPECT_EQ(Game().m_nRoundTimeType, 2u);
  EXPECT_EQ(CommonGameData::GetHumanTeamDeathType(), 1u);
  EXPECT_EQ(CommonGameData::GetConvertLandscape(), 1u);
  EXPECT_EQ(Str(CommonGameData::GetBriefingText()), "Go");
  EXPECT_EQ(Str(CommonGameData::GetTipString(1)), "Tip");
  EXPECT_EQ(CommonGameData::GetScheme()->GetRoundsToWin(), 5);
  // The crate and the mine both count as placements, but the mine is not a crate, so the drop list
  // checked next has a single entry.
  EXPECT_EQ(CommonGameData::GetNumObjectPlacements(), 2u);
  ASSERT_EQ(CommonGameData::GetNumCrateDrops(), 1u);
  EXPECT_EQ(CommonGameData::GetCrateDrop(0)->m_nSpawnTurn, 4u);
  // The set-up also makes the mission's scheme the selected one of the current profile; the two
  // are tied by ident.
  EXPECT_EQ(UserProfileMan::GetCurrent()->GetSelectedSchemeIdent(), CommonGameData::GetScheme()->GetIdent());
}

TEST_F(CommonGameDataSetupTest, WifiStartsWithNoTeams) {
  // The mission leaves three slots and two placements behind, so the zeros below show that the
  // online set-up clears them.
  Data().SetupScriptGame("Mission.mss");
  Data().SetupWifi();
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 0u);
  EXPECT_EQ(Data().GetReturnScreen(), 2u);
  EXPECT_EQ(CommonGameData::GetNumObjectPlacements(), 0u);
}

TEST_F(CommonGameDataSetupTest, SurvivalLoadsTheThemesScript) {
  const char* const scripts[] = {"SurvivalManhattan.mss", "SurvivalMedieval.mss", "SurvivalSport.mss",
                                 "SurvivalConstruction.mss", "SurvivalCheese.mss"};
  // Themes 0 to 4 have a script of their own; 5, 6 and 7 stand for the numbers beyond them, which
  // share SurvivalRandom.mss.
  for (uint32_t theme = 0; theme < 8; ++theme) {
    // Bonus state of an earlier game.
    Data().m_nSpeedKillPoints = 40;
    Data().m_nKillTimer = 900;
    Data().m_nCratesCollected = 2;
    Data().m_bBonus[CommonGameData::kBonus_Castaway] = true;
    // The announcement goes to standard output. GoogleTest allows one capture at a time, so it is
    // ended right after the set-up, before the next pass starts another.
    testing::internal::CaptureStdout();
    Data().SetupSurvivalGame(theme);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "\n\n*************** SURVIVAL!!!! ******* \n";
    ASSERT_NE(out.find(line), std::string::npos);
    // The second search begins one character after the first hit, so finding nothing means the
    // line was printed once.
    EXPECT_EQ(out.find(line, out.find(line) + 1), std::string::npos) << "announced once";
    EXPECT_EQ(Data().m_nSpeedKillPoints, 0u);
    EXPECT_EQ(Data().m_nKillTimer, 0u);
    EXPECT_EQ(Data().GetBonusScore(CommonGameData::kBonus_Castaway), 0u);
    // The points, timer and bonus set above would otherwise count towards the new game's score.
    EXPECT_EQ(Data().GetCurrentSurvivalScore(true, nullptr, nullptr, nullptr), 0u);
    const char* pExpected = theme < 5 ? scripts[theme] : "SurvivalRandom.mss";
    EXPECT_EQ(Str(CommonGameData::GetBriefingText()), pExpected);
    // The survival theme keeps the caller's number even when the landscape theme differs: asked
    // for 3, it reads 3 while GetTheme() gives the script's 1.
    EXPECT_EQ(Data().GetSurvivalTheme(), theme);
    // The script's theme for the fixed ones; a clock pick of 0 to 4 else.
    if (theme < 5)
      EXPECT_EQ(CommonGameData::GetTheme(), 1u);
    else
      EXPECT_LT(CommonGameData::GetTheme(), 5u);
    EXPECT_EQ(Data().GetSinglePlayerMode(), 3u);
    EXPECT_EQ(CommonGameData::GetLogicType(), 3u);
    EXPECT_EQ(Data().GetReturnScreen(), 14u);
  }
}

// Runs the same course and hole through the eight golf types. Types 1 and 3 to 7 put their own win
// condition over the script's, types 0 and 2 leave it alone, and the remaining results do not
// depend on the type.
TEST_F(CommonGameDataSetupTest, RuvaGameByType) {
  struct Case {
    uint32_t type;
    int winCondition;  // -1: the script's own
    uint32_t teams;
  };
  const Case cases[] = {{0, -1, 2}, {1, 7, 2}, {2, -1, 2}, {3, 10, 2}, {4, 9, 2}, {5, 11, 2}, {6, 12, 2}, {7, 13, 2}};
  // Career and hot-seat keep the win condition the script gives.
  Data().SetupScriptGame("RuvaGame.mss");
  // Taken from the script itself before any golf set-up runs, so the expectation for types 0 and 2
  // follows the script instead of a number fixed here.
  uint8_t scriptWin = CommonGameData::GetScheme()->GetWinCondition();
  for (const Case& c : cases) {
    MakeGolfers();
    Data().SetupRuvaGame(c.type, 1, 4, m_golfers, 2);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(CommonGameData::GetRuvaGameType(), c.type);
    EXPECT_EQ(CommonGameData::GetScheme()->GetWinCondition(), c.winCondition < 0 ? scriptWin : c.winCondition);
    EXPECT_EQ(CommonGameData::GetGameSlotCount(), c.teams);
    EXPECT_EQ(CommonGameData::GetLogicType(), 4u);
    EXPECT_EQ(CommonGameData::GetGameType(), 5u);
    EXPECT_EQ(Data().GetSinglePlayerMode(), 8u);
    EXPECT_EQ(CommonGameData::GetCurrentCourse(), 1u);
    EXPECT_EQ(CommonGameData::GetCurrentHole(), 4u);
    // A game set up this way covers one hole, so first, last and current hole agree; the hot-seat
    // set-up is the one that takes a range.
    EXPECT_EQ(CommonGameData::GetFirstHole(), 4u);
    EXPECT_EQ(CommonGameData::GetLastHole(), 4u);
    EXPECT_EQ(CommonGameData::GetTheme(), 14u) << "course folder Funfair";
    // The path is the course's folder and the hole number as passed, counted from 0 and not
    // shifted: hole 4 gives H4.lev.
    EXPECT_EQ(Str(CommonGameData::GetLandRefData()->GetLandscapeFile()), "Funfair/H4.lev");
  }
}

TEST_F(CommonGameDataSetupTest, RuvaGameSlotsHoldTheCallersTeams) {
  MakeGolfers();
  // Utility 0 is free, 1 locked, 2 not for sale, 3 opened by a hole played
  // (course 1, hole 2), 4 by a gift collected just now on course 2, hole 5
  // (its first hazard), 5 by a hole not played.
  CommonGameData::CourseInfo* pCourse = Data().GetCourseInfo(2);
  pCourse->m_NumHazards[5] = 1;
  pCourse->m_Hazards[5][0].m_HazardType = CommonGameData::kHazardType_Pickup;
  pCourse->m_Hazards[5][0].m_HazardSubType = CommonGameData::kPickupSubType_Gift;
  // The unlock rule needs two things to agree: the catalogue, where hole 5 of course 2 has a gift
  // as hazard 0, and this profile record, which says that the pickup was collected. The id set
  // below ties the record to that pickup.
  PickupDataPick* pPick = UserProfileMan::GetPickupData()->m_Courses[2]->m_Holes[5]->m_Picks[0];
  pPick->Setid(CommonGameData::GetPickupId(2, 5, 0));
  pPick->SetStatus(kRecentlyCollected);
  // The faked progress service reports course 1, hole 2 as finished, which opens utility 3.
  g_services.m_finished.insert({1, 2});
  // An unlock code above 1 packs course, hole and hazard, each counted from 1, as course * 10000 +
  // hole * 100 + hazard, with hazard 0 for the hole itself. So 20300 is course 1, hole 2; 30601 is
  // course 2, hole 5, hazard 0; 40400 is course 3, hole 3. Utility 2 has no entry.
  LoadUtilities({{0, 0}, {1, 1}, {3, 20300}, {4, 30601}, {5, 40400}});
  Data().SetupRuvaGame(0, 0, 3, m_golfers, 2);
  ASSERT_EQ(CommonGameData::GetGameSlotCount(), 2u);
  EXPECT_EQ(pPick->GetStatus(), kRecentlyCollected) << "a bag does not acknowledge";
  // An open utility appears as its own index, and 7 fills the place of one that is not available.
  // Here 1 is locked, 2 is not for sale and the hole for 5 was not played, which leaves 0, 3 and
  // 4.
  const uint8_t bag[] = {0, 7, 7, 3, 4, 7};
  for (uint32_t i = 0; i < 2; ++i) {
    TeamData* pTeam = CommonGameData::GetGameSlotTeam(i);
    // The slot refers to the caller's team and not to a copy, so the bag, the creature count and
    // the artillery mode are written into m_golfers.
    EXPECT_EQ(pTeam, m_golfers[i].Get());
    EXPECT_EQ(pTeam->GetNumPlobs(), 1);
    EXPECT_EQ(pTeam->GetArtilleryMode(), 1);
    ASSERT_EQ(pTeam->m_UtilitySlots.GetCount(), 6u);
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(pTeam->m_UtilitySlots[k], bag[k]) << k;
  }
  EXPECT_EQ(CommonGameData::GetGameSlotControl(0), 2u) << "control 3 enters as the computer";
  EXPECT_EQ(CommonGameData::GetGameSlotControl(1), 0u);
  EXPECT_EQ(Str(CommonGameData::GetGameSlotTitle(0)), "Cpu");
}

TEST_F(CommonGameDataSetupTest, UtilitySlotsAreMadeSixLongWithoutTouchingSharedArrays) {
  MakeGolfers();
  // Nine entries, three more than a bag holds, so the set-up has to shorten the array and not
  // merely overwrite it.
  uint8_t* pBag = m_golfers[0]->m_UtilitySlots.Edit(9);
  for (uint32_t k = 0; k < 9; ++k) pBag[k] = 1;
  // A clone shares the array until one of them changes it.
  ZymPtr<TeamData> pClone(static_cast<TeamData*>(m_golfers[0]->CreateClone()));
  Data().SetupRuvaGame(0, 0, 3, m_golfers, 1);
  EXPECT_EQ(m_golfers[0]->m_UtilitySlots.GetCount(), 6u);
  // The golfer's array went from nine entries to six, but the clone must still see nine ones.
  // Resizing or writing the shared array in place would change the clone's bag as well.
  EXPECT_EQ(pClone->m_UtilitySlots.GetCount(), 9u);
  EXPECT_EQ(pClone->m_UtilitySlots[0], 1);
}

TEST_F(CommonGameDataSetupTest, NextHoleWithoutTeamsKeepsTheSlots) {
  MakeGolfers();
  Data().SetupRuvaGame(1, 2, 0, m_golfers, 2);
  // A null team list with count 0 means "go on with the teams already there". The first call
  // filled two slots; this one cuts the count to one but leaves the golfer in slot 0.
  Data().SetupRuvaGame(1, 2, 1, nullptr, 0);
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 1u) << "a tournament plays one team";
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(0), m_golfers[0].Get());
  EXPECT_EQ(CommonGameData::GetCurrentHole(), 1u);
  EXPECT_EQ(CommonGameData::GetTheme(), 15u) << "course folder Graveyard";
}

TEST_F(CommonGameDataSetupTest, AnUnknownCourseFolderKeepsTheTheme) {
  MakeGolfers();
  // Course 3 lies in the folder Moon, which matches no theme. The landscape path is still built
  // from the folder; just the theme keeps the value the script gave.
  Data().SetupRuvaGame(0, 3, 2, m_golfers, 2);
  EXPECT_EQ(CommonGameData::GetTheme(), 13u) << "the script's theme";
  EXPECT_EQ(Str(CommonGameData::GetLandRefData()->GetLandscapeFile()), "Moon/H2.lev");
}

// Hole 0 is what triggers the reset and renaming of the card. The set-ups differ in course, hole
// and teams, and the counters in g_services show which of them touched the card.
TEST_F(CommonGameDataSetupTest, FirstHoleOfACourseRenamesTheScoreCard) {
  g_services.m_nCardPlayers = 4;
  MakeGolfers();
  Data().SetupRuvaGame(0, 1, 0, m_golfers, 2);
  EXPECT_EQ(g_services.m_nCardResets, 1u);
  // The order is that of the card's rows: the player first, then the three computer opponents by
  // rising strength.
  const char* const names[] = {"Text.Player", "Text.Easy", "Text.Medium", "Text.Hard"};
  ASSERT_EQ(g_services.m_cardNames.size(), 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(g_services.m_cardNames[i], names[i]);
  Data().SetupRuvaGame(0, 1, 1, nullptr, 0);
  EXPECT_EQ(g_services.m_nCardResets, 1u) << "a later hole leaves the card";
  // A card of more players than names gets four names.
  g_services.m_nCardPlayers = 6;
  Data().SetupRuvaGame(0, 2, 0, nullptr, 0);
  EXPECT_EQ(g_services.m_cardNames.size(), 4u);
}

// The unlock rules acknowledge a hole code through the hole-progress
// service as the hole it names; a challenge hole's code names the
// challenge's prerequisite hole.
TEST_F(CommonGameDataSetupTest, RuvaGameAcknowledgesTheChosenAndThePreviousHole) {
  // Record 0 makes hole 19 of course 2 a challenge hole whose prerequisite is course 1, hole 6.
  // The three cases on course 2 below depend on it.
  CommonGameData::RuvaChallengeInfo* pChallenge = Data().GetRuvaChallengeInfo(0);
  pChallenge->m_ChallengeType = CommonGameData::kChallenge_SkillShot;
  pChallenge->m_ChallengeCourse = 2;
  pChallenge->m_ChallengeHole = 19;
  pChallenge->m_PrerequisiteCourse = 1;
  pChallenge->m_PrerequisiteHole = 6;
  using Hole = std::pair<uint32_t, uint32_t>;
  // The list is compared in order: the chosen hole's acknowledgement comes first, then that of the
  // hole before it.
  struct Case {
    uint32_t course, hole;
    std::vector<Hole> acknowledged;
  };
  // The first hole of the first course acknowledges nothing. Hole 0 of a later course looks back
  // to hole 17, the last regular one of the course before: 1/0 gives 1/0, then 0/17. Where the
  // chosen or the previous hole is challenge hole 2/19, its prerequisite 1/6 appears instead.
  const Case cases[] = {
      {0, 0, {}},
      {1, 0, {{1, 0}, {0, 17}}},
      {0, 5, {{0, 5}, {0, 4}}},
      {3, 17, {{3, 17}, {3, 16}}},
      {2, 19, {{1, 6}, {1, 6}}},    // a challenge hole: its prerequisite
      {2, 21, {{2, 21}, {2, 20}}},  // a hole that is no challenge's
      {2, 20, {{2, 20}, {1, 6}}},   // after it the challenge hole
  };
  for (const Case& c : cases) {
    // The service collects calls across set-ups, so the list is emptied to leave those of the
    // present case.
    g_services.m_acknowledged.clear();
    Data().SetupRuvaGame(0, c.course, c.hole, nullptr, 0);
    EXPECT_EQ(g_services.m_acknowledged, c.acknowledged) << c.course << "/" << c.hole;
  }
}

TEST_F(CommonGameDataSetupTest, ChallengeRemembersWhereTheTournamentWas) {
  MakeGolfers();
  // The tournament stands at course 1, hole 5 with one golfer; the checks after the two refused
  // calls expect exactly this state.
  Data().SetupRuvaGame(1, 1, 5, m_golfers, 1);
  // Record 0 stays empty.
  CommonGameData::RuvaChallengeInfo* pChallenge = Data().GetRuvaChallengeInfo(1);
  pChallenge->m_ChallengeType = CommonGameData::kChallenge_ChipIn;
  pChallenge->m_ChallengeCourse = 2;
  pChallenge->m_ChallengeHole = 18;
  pChallenge->m_PrerequisiteCourse = 1;
  pChallenge->m_PrerequisiteHole = 5;
  // The record number is the low 8 bits of the argument: 0x100 gives 0 and 0x114 gives 20. Both
  // are refused before anything is changed, so the pre-challenge course stays -1 and the
  // tournament goes on.
  Data().SetupRuvaChallenge(0x100);  // low 8 bits: the empty record 0
  Data().SetupRuvaChallenge(0x114);  // record 20 is beyond the catalogue
  EXPECT_EQ(CommonGameData::GetPreChallengeCourse(), -1);
  EXPECT_EQ(CommonGameData::GetRuvaGameType(), 1u);
  EXPECT_EQ(CommonGameData::GetCurrentHole(), 5u);
  Data().SetupRuvaChallenge(1);
  EXPECT_EQ(CommonGameData::GetRuvaGameType(), 5u);
  EXPECT_EQ(CommonGameData::GetCurrentCourse(), 2u);
  EXPECT_EQ(CommonGameData::GetCurrentHole(), 18u);
  EXPECT_EQ(CommonGameData::GetScheme()->GetWinCondition(), 11);
  // The place to go back to reads 1/5, while the current course and hole are already the
  // challenge's 2/18. No teams are passed for a challenge, so the tournament's golfer stays in
  // slot 0.
  EXPECT_EQ(CommonGameData::GetPreChallengeCourse(), 1);
  EXPECT_EQ(CommonGameData::GetPreChallengeHole(), 5);
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(0), m_golfers[0].Get());
}

TEST_F(CommonGameDataSetupTest, HotSeatNewGameAndFollowingHole) {
  MakeGolfers();
  LoadUtilities({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}});
  // The arguments are course, first hole, last hole, whether a new match starts, and the teams
  // with their count. A new match records the range 2 to 8 and fills both the slots and the custom
  // score card.
  Data().SetupCustomRuvaGame(1, 2, 8, true, m_golfers, 2);
  EXPECT_EQ(CommonGameData::GetRuvaGameType(), 2u);
  EXPECT_EQ(CommonGameData::GetFirstHole(), 2u);
  EXPECT_EQ(CommonGameData::GetLastHole(), 8u);
  EXPECT_EQ(CommonGameData::GetScheme()->GetWinCondition(), 8);
  EXPECT_EQ(CommonGameData::GetLandRefData()->GetLandscapeType(), kLandRefType_ImageFull);
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 2u);
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 0u);
  EXPECT_EQ(CommonGameData::GetLogicType(), 4u);
  EXPECT_EQ(CommonGameData::GetGameType(), 5u);
  EXPECT_EQ(Data().GetReturnScreen(), 22u);
  // Utility 5 has code 1, locked, so the last place of the bag holds the filler 7. The second
  // golfer is checked to show that the set-up treats more than the first team.
  EXPECT_EQ(m_golfers[1]->m_UtilitySlots[5], 7);
  EXPECT_EQ(m_golfers[1]->GetNumPlobs(), 1);
  EXPECT_EQ(g_services.m_nCustomCardTeams, 2u);
  EXPECT_EQ(g_services.m_cardNames[0], "<Cpu>");
  EXPECT_EQ(g_services.m_cardNames[1], "<Human>");
  EXPECT_TRUE(CommonGameData::IsMultiplayerRuvaGame());
  uint32_t seed = Game().m_nRandomSeed;

  // Stands for the return from the first hole, which has reset the screen. With the current team
  // moved to 1 as well, the values 22 and 0 below must come from the second set-up.
  Data().SetReturnScreen(0);
  CommonGameData::SetCurrentTeam(1);
  // Without the new-match flag the hole argument moves just the current hole. The 0 passed as last
  // hole is ignored: the range stays 2 to 8, and seed and teams are kept too.
  Data().SetupCustomRuvaGame(1, 3, 0, false, nullptr, 0);
  EXPECT_EQ(CommonGameData::GetCurrentHole(), 3u);
  EXPECT_EQ(CommonGameData::GetFirstHole(), 2u);
  EXPECT_EQ(CommonGameData::GetLastHole(), 8u);
  EXPECT_EQ(Game().m_nRandomSeed, seed);
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 2u);
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(1), m_golfers[1].Get());
  EXPECT_EQ(CommonGameData::GetCurrentTeam(), 0u);
  EXPECT_EQ(Data().GetReturnScreen(), 22u);
  EXPECT_EQ(Str(CommonGameData::GetLandRefData()->GetLandscapeFile()), "Funfair/H3.lev");
}

// The return screen a match's set-up records holds for the holes and
// replays that follow it (each set up after the return has reset it); a new
// match starts again with the hot-seat screens'.
TEST_F(CommonGameDataSetupTest, AMatchsReturnScreenHoldsForItsFollowingHolesUntilANewMatch) {
  MakeGolfers();
  LoadUtilities({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}});
  // The order of the cases matters: the third repeats the first after a match that recorded screen
  // 1, to show that the record does not leak into a new match.
  struct Case {
    const char* pName;
    uint32_t recorded;  // 0: the set-up's own
    uint32_t expect;
  } cases[] = {
      {"a hot-seat match", 0, 22},
      {"a local match", 1, 1},
      {"a hot-seat match after a local match", 0, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    Data().SetupCustomRuvaGame(1, 2, 8, true, m_golfers, 2);
    // Recorded after the set-up, since a new match's set-up begins with its own screen, 22, and
    // would replace an earlier record.
    if (c.recorded != 0) Data().SetMatchReturnScreen(c.recorded);
    EXPECT_EQ(Data().GetReturnScreen(), c.expect);
    // Hole 3 is the following hole and hole 2 a replay of the first; both must bring the recorded
    // screen back.
    for (uint32_t hole : {3u, 2u}) {
      Data().SetReturnScreen(0);
      Data().SetupCustomRuvaGame(1, hole, 0xFFFFFFFFu, false, nullptr, 0);
      EXPECT_EQ(Data().GetReturnScreen(), c.expect) << "hole " << hole;
    }
  }
}

TEST_F(CommonGameDataSetupTest, CompletionBindsSlotsAndCountsCreatures) {
  struct Case {
    uint8_t gameType;
    uint8_t alliedGroups[3];  // the teams' own, counted from 1 (0: none)
    uint32_t slotGroups[3];
    uint8_t teamGroupsAfter[3];
    uint32_t plobs;
  };
  // A team's own group counts from 1, a slot's from 0; a team without a valid one takes its slot
  // number. Type 1 folds groups into two sides by modulo 2 and writes them back to the teams: 4,
  // 3, 0 becomes slots 1, 0, 0 and teams 2, 1, 1. Type 2 counts one creature per team, 3 in place
  // of 9.
  const Case cases[] = {
      {0, {0, 0, 0}, {0, 1, 2}, {0, 0, 0}, 9},
      {0, {2, 0, 9}, {1, 1, 2}, {2, 0, 9}, 9},  // group 8 lies past the colours: none
      {1, {0, 0, 0}, {0, 1, 0}, {1, 2, 1}, 9},
      {1, {4, 3, 0}, {1, 0, 0}, {2, 1, 1}, 9},
      {2, {0, 0, 0}, {0, 1, 2}, {0, 0, 0}, 3},
  };
  // The task manager whose game and graphic clocks the completion restarts.
  ZymPtr<TaskMan> pTaskMan(ZymCreate<TaskMan>());
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.gameType));
    // Fresh service records for each case, so the expected single reset and three bindings belong
    // to this completion alone.
    g_services = cgdtest::Services();
    pTaskMan->m_uGameClock = 480;
    pTaskMan->m_uGraphicClock = 500;
    Data().SetupScriptGame("Mission.mss");
    ZymPtr<TeamData> teams[3];
    // The mission has filled three slots already; they are emptied so the test's own teams take
    // slots 0 to 2.
    Data().ClearGameTeams();
    for (uint32_t i = 0; i < 3; ++i) {
      teams[i] = NewTeam("T");
      teams[i]->SetAlliedGroup(c.alliedGroups[i]);
      teams[i]->SetNumPlobs(3);
      ASSERT_TRUE(Data().AppendGameSlot(teams[i], i == 1 ? 2 : 0, "T"));
    }
    CommonGameData::SetGameType(c.gameType);
    CommonGameData::SetRandomSeed(1234);
    Data().CompleteFrontendToGameData();

    EXPECT_EQ(g_services.m_nPlayerResets, 1u);
    ASSERT_EQ(g_services.m_boundPlayers.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(g_services.m_boundPlayers[i].first, i);
      EXPECT_EQ(g_services.m_boundPlayers[i].second, i == 1 ? 2u : 0u);
      EXPECT_EQ(CommonGameData::GetGameSlotZubPlayer(i), g_services.m_players[i].Get());
      EXPECT_EQ(teams[i]->GetGameSlot(), int(i));
      EXPECT_EQ(CommonGameData::GetGameSlotAlliedGroup(i), c.slotGroups[i]) << i;
      EXPECT_EQ(teams[i]->GetAlliedGroup(), c.teamGroupsAfter[i]) << i;
    }
    EXPECT_EQ(g_services.m_renderedFlags.size(), 3u);
    EXPECT_EQ(CommonGameData::GetTotalPlobs(), c.plobs);
    EXPECT_EQ(pTaskMan->m_uGameClock, 0u);
    EXPECT_EQ(pTaskMan->m_uGraphicClock, 0u);
  }
  // The logical random state comes from the seed.
  XRandom::State_t state = XApp::SSRGetLogicalState();
  // The state left by the completion was saved first, because this call overwrites it. Building it
  // again from the same seed, 1234, must give the same bytes.
  XApp::SSRCreateLogicalState(1234);
  XRandom::State_t expected = XApp::SSRGetLogicalState();
  EXPECT_EQ(std::memcmp(&state, &expected, sizeof(state)), 0);
}

// A network golf game's card holds the teams every peer handed out, known
// only once the match has filled the slots; a golf game on one machine
// keeps the card its set-up made.
TEST_F(CommonGameDataSetupTest, ANetworkGolfGamesCardHoldsEveryPeersTeam) {
  for (const bool bNetwork : {false, true}) {
    SCOPED_TRACE(bNetwork ? "network" : "one machine");
    MakeGolfers();
    // Just the human golfer is passed, so the card starts with one team. The slots are then
    // refilled with two peers, which makes a stale card distinguishable from a rebuilt one.
    Data().SetupCustomRuvaGame(0, 0, 0, true, m_golfers + 1, 1);
    ASSERT_EQ(g_services.m_nCustomCardTeams, 1u);
    Data().ClearGameTeams();
    ZymPtr<TeamData> peers[2] = {NewTeam("Flimzo"), NewTeam("Wumble")};
    for (uint32_t i = 0; i < 2; ++i) ASSERT_TRUE(Data().AppendGameSlot(peers[i], i, "slot"));
    g_services.m_bNetworkActive = bNetwork;
    // Emptied after the set-up, so names found later were written by the completion; on one
    // machine the list must stay empty.
    g_services.m_cardNames.clear();
    Data().CompleteFrontendToGameData();
    g_services.m_bNetworkActive = false;
    if (bNetwork) {
      EXPECT_EQ(g_services.m_nCustomCardTeams, 2u);
      EXPECT_EQ(g_services.m_cardNames[0], "<Flimzo>");
      EXPECT_EQ(g_services.m_cardNames[1], "<Wumble>");
    } else {
      EXPECT_EQ(g_services.m_nCustomCardTeams, 1u);
      EXPECT_TRUE(g_services.m_cardNames.empty());
    }
  }
}

TEST_F(CommonGameDataSetupTest, CompletionWithoutTeamsStartsAQuickGame) {
  Data().SetReturnScreen(9);
  // With no slot filled, the completion loads QuickGame.mss and then goes on as usual: the
  // script's two teams are bound to players, and the return screen 9 is reset to 0.
  Data().CompleteFrontendToGameData();
  EXPECT_EQ(Str(CommonGameData::GetBriefingText()), "Quick");
  EXPECT_EQ(Data().GetSinglePlayerMode(), 1u);
  EXPECT_EQ(Data().GetReturnScreen(), 0u);
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 2u);
  EXPECT_EQ(g_services.m_boundPlayers.size(), 2u);
}

}  // namespace
