// The common game data's state: the reset to defaults, the filling of game
// slots, the crate drops, the accessors and the derived queries.
#include <cstring>
#include <string>

#include "CommonGameDataTestSupport.h"
#include "RuvaCatalogueTestSupport.h"
#include "profile/UserProfileMan.h"

namespace {

using cgdtest::g_services;
using cgdtest::GameDataFixture;
using cgdtest::NewTeam;

using ruvatest::Str;

// The current profile's built-in teams in list order.
std::vector<TeamData*> DefaultTeams() {
  // Walks the profile's team list until the iterator returns null and keeps the built-in teams.
  // The pointers refer to the profile's own objects, so changing one through them changes the
  // profile.
  std::vector<TeamData*> out;
  UserProfileMan::TeamIter iter(UserProfileMan::kDataAccess_Current);
  while (TeamData* p = iter.Next())
    if (p->GetDataSource() == kDataSource_Default) out.push_back(p);
  return out;
}

using CommonGameDataStateTest = GameDataFixture;

// After a reset the slots hold teams for the attract game while the slot count is 0, so code that
// goes by the count sees no teams. The test also checks that the changes made for the attract game
// stay on the clones.
TEST_F(CommonGameDataStateTest, ResetFillsAttractSlotsWithClonesButCountsNone) {
  std::vector<TeamData*> defaults = DefaultTeams();
  ASSERT_EQ(defaults.size(), 2u);  // fewer than four: slots 2 and 3 stay empty
  // Gives the first built-in team no control, to see the clone raised to 1 further down while this
  // original keeps 0.
  defaults[0]->SetControl(0);
  Data().ResetAllData();

  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 0u);
  for (uint32_t i = 0; i < 2; ++i) {
    TeamData* pTeam = CommonGameData::GetGameSlotTeam(i);
    ASSERT_NE(pTeam, nullptr);
    EXPECT_NE(pTeam, defaults[i]) << "a slot holds a clone, never the profile's team";
    EXPECT_EQ(Str(pTeam->GetTitle()->GetName()), Str(defaults[i]->GetTitle()->GetName()));
    // The slot has a control value of its own, 2 here, apart from the one stored on the team it
    // holds.
    EXPECT_EQ(CommonGameData::GetGameSlotControl(i), 2u);
    EXPECT_EQ(CommonGameData::GetGameSlotAlliedGroup(i), i);
    EXPECT_EQ(Str(CommonGameData::GetGameSlotTitle(i)), Str(defaults[i]->GetTitle()->GetName()));
    // Built-in names are shown through the text tables, on the clone only.
    ASSERT_EQ(pTeam->m_PlobNames.GetCount(), defaults[i]->m_PlobNames.GetCount());
    // In these tests a text that went through the text tables comes back in angle brackets, so the
    // brackets tell a translated name from a raw one.
    EXPECT_EQ(Str(pTeam->m_PlobNames[0]), "<" + Str(defaults[i]->m_PlobNames[0]) + ">");
    EXPECT_EQ(Str(defaults[i]->m_PlobNames[0]).find('<'), std::string::npos);
  }
  // A team without control plays as control 1 in the attract game.
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(0)->GetControl(), 1);
  EXPECT_EQ(defaults[0]->GetControl(), 0);
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(2), nullptr);
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(3), nullptr);

  // Scheme and landscape reference are copies of the profile's.
  SchemeData* pBeginner = UserProfileMan::GetBeginnerScheme();
  ASSERT_NE(pBeginner, nullptr);
  ASSERT_NE(CommonGameData::GetScheme(), nullptr);
  // The scheme must be a different object, so that rule changes for one game do not reach the
  // profile. The title below is compared by identity: the copy still shares it.
  EXPECT_NE(CommonGameData::GetScheme(), pBeginner);
  EXPECT_EQ(CommonGameData::GetScheme()->GetTitle(), pBeginner->GetTitle());
  ASSERT_NE(CommonGameData::GetLandRefData(), nullptr);
  EXPECT_NE(CommonGameData::GetLandRefData(), UserProfileMan::GetSelectedLandRef());
}

TEST_F(CommonGameDataStateTest, ResetClearsTheRulesButKeepsThemeAndPlacements) {
  // A challenge set-up fills the pre-challenge fields.
  Data().SetupRuvaChallenge(0);  // no records: refused, nothing changes
  EXPECT_EQ(CommonGameData::GetPreChallengeCourse(), -1);
  CommonGameData::RuvaChallengeInfo* pChallenge = Data().GetRuvaChallengeInfo(0);
  pChallenge->m_ChallengeType = CommonGameData::kChallenge_SkillShot;
  pChallenge->m_ChallengeCourse = 2;
  pChallenge->m_ChallengeHole = 3;
  pChallenge->m_PrerequisiteCourse = 0;
  pChallenge->m_PrerequisiteHole = 0;
  // With record 0 filled in, the same call is accepted and the pre-challenge course leaves -1.
  // Without this step the -1 expected after the reset would prove nothing.
  Data().SetupRuvaChallenge(0);
  EXPECT_NE(CommonGameData::GetPreChallengeCourse(), -1);

  CommonGameData::GameData& d = Game();
  // Fields that a reset must bring to 0. They are set to 3 through these pointers and read back
  // through them, which works because the reset changes the game data in place.
  uint32_t* const zeroed[] = {
      &d.m_nNumPlobs,         &d.m_nRandomSeed,    &d.m_nLogicType,        &d.m_nCurrentTeam, &d.m_nNumPlacements,
      &d.m_nNumCrateDrops,    &d.m_nRoundTimeType, &d.m_nConvertLandscape, &d.m_nReserved2,   &d.m_nHumanTeamDeathType,
      &d.m_nSinglePlayerMode, &d.m_nRuvaGameType,  &d.m_nCurrentCourse,    &d.m_nCurrentHole, &d.m_nLastHole,
      &d.m_nFirstHole,        &d.m_nNumTeams};
  for (uint32_t* p : zeroed) *p = 3;
  d.m_bSinglePlayerWon = 1;
  d.m_bFortsModeAlliancesSet = 1;
  d.m_nTheme = 9;
  d.m_Placements[0].m_nKind = 7;
  d.m_IntroText = "intro";
  d.m_BriefingText = "brief";
  for (XString& tip : d.m_RetryTips) tip = "tip";

  Data().ResetAllData();
  for (size_t i = 0; i < std::size(zeroed); ++i) EXPECT_EQ(*zeroed[i], 0u) << "field " << i;
  EXPECT_FALSE(Data().GetSinglePlayerWon());
  EXPECT_FALSE(CommonGameData::GetFortsModeAlliancesSet());
  EXPECT_EQ(CommonGameData::GetPreChallengeCourse(), -1);
  EXPECT_EQ(CommonGameData::GetPreChallengeHole(), -1);
  EXPECT_TRUE(CommonGameData::GetIntroText().IsEmpty());
  EXPECT_TRUE(CommonGameData::GetBriefingText().IsEmpty());
  for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(CommonGameData::GetTipString(i).IsEmpty());
  EXPECT_EQ(CommonGameData::GetTheme(), 9u);
  // The placement count was reset to 0, yet the record itself is still there: a reset drops the
  // count, not the contents. The theme likewise keeps its 9.
  EXPECT_EQ(CommonGameData::GetObjectPlacement(0)->m_nKind, 7u);
}

TEST_F(CommonGameDataStateTest, InitialiseSetsThemeAndClearsScreenState) {
  // Auto-play, return screen and the reserved field get values other than their defaults first, so
  // the checks show that Initialise() clears them; its argument becomes the theme.
  Data().SetAutoPlay(true);
  Data().SetReturnScreen(5);
  Game().m_nReserved1 = 4;
  Data().Initialise(13);
  EXPECT_FALSE(Data().GetAutoPlay());
  EXPECT_EQ(Data().GetReturnScreen(), 0u);
  EXPECT_EQ(CommonGameData::GetTheme(), 13u);
  EXPECT_EQ(Game().m_nReserved1, 0u);
}

TEST_F(CommonGameDataStateTest, AppendGameSlotFillsTheNextSlot) {
  struct Case {
    DataSource source;
    bool bLocalised;
  };
  // The source of the team decides whether its creature names are translated: those of a built-in
  // team are looked up, while names from a profile or from the network are taken literally.
  const Case cases[] = {{kDataSource_Default, true}, {kDataSource_Profile, false}, {kDataSource_Network, false}};
  for (const Case& c : cases) {
    Data().ClearGameTeams();
    // Appending copies the scheme's artillery mode to the team, so the scheme has to be in place
    // beforehand; 3 is expected on the team below.
    CommonGameData::GetScheme()->SetArtilleryMode(3);
    ZymPtr<TeamData> pFirst = NewTeam("First");
    // Occupies slot 0, so that the team under test lands in slot 1 and the slot number can be told
    // from a default of 0, as in the allied group.
    ASSERT_TRUE(Data().AppendGameSlot(pFirst, 0, "One"));
    ZymPtr<TeamData> pTeam = NewTeam("Second");
    pTeam->SetDataSource(c.source);
    ASSERT_TRUE(Data().AppendGameSlot(pTeam, 2, "Two"));
    EXPECT_EQ(CommonGameData::GetGameSlotCount(), 2u);
    EXPECT_EQ(CommonGameData::GetGameSlotTeam(1), pTeam.Get());
    EXPECT_EQ(Str(CommonGameData::GetGameSlotTitle(1)), "Two");
    EXPECT_EQ(CommonGameData::GetGameSlotControl(1), 2u);
    EXPECT_EQ(CommonGameData::GetGameSlotAlliedGroup(1), 1u);
    // An appended slot has no player yet; binding players is left to the completion before the
    // game loads.
    EXPECT_EQ(CommonGameData::GetGameSlotZubPlayer(1), nullptr);
    EXPECT_EQ(pTeam->GetArtilleryMode(), 3);
    EXPECT_EQ(Str(pTeam->m_PlobNames[1]), c.bLocalised ? "<Bob>" : "Bob") << c.source;
  }
}

TEST_F(CommonGameDataStateTest, AFifthGameSlotIsRefused) {
  Data().ClearGameTeams();
  std::vector<ZymPtr<TeamData>> teams;
  // The vector holds a reference to each team, so the address compared at the end is still that of
  // a living object.
  for (int i = 0; i < 5; ++i) teams.push_back(NewTeam(("T" + std::to_string(i)).c_str()));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Data().AppendGameSlot(teams[i], 0, "t"));
  // A refused append reports false and changes nothing: the count stays 4 and the last slot keeps
  // the fourth team.
  EXPECT_FALSE(Data().AppendGameSlot(teams[4], 0, "fifth"));
  EXPECT_EQ(CommonGameData::GetGameSlotCount(), 4u);
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(3), teams[3].Get());
}

TEST_F(CommonGameDataStateTest, CrateDropsListTheCratesThatDropLater) {
  struct Placement {
    uint32_t kind;
    int32_t spawnTurn;
  };
  // Listed: crates (kinds 1 and 2) whose spawn turn is not 0; a crate
  // without "SpawnTurn" keeps -1 and drops at turn count 0.
  const Placement placements[] = {{1, -1}, {2, 0}, {2, 5}, {3, 7}, {0, 4}, {1, 0}, {1, 9}};
  CommonGameData::GameData& d = Game();
  d.m_nNumPlacements = uint32_t(std::size(placements));
  for (size_t i = 0; i < std::size(placements); ++i) {
    d.m_Placements[i] = CommonGameData::ObjectPlacement();
    d.m_Placements[i].m_nKind = placements[i].kind;
    // For a crate the third parameter is the spawn turn; the builder reads it from there.
    d.m_Placements[i].m_nParam[2] = placements[i].spawnTurn;
  }
  Data().SetupCrateDropList();
  ASSERT_EQ(CommonGameData::GetNumCrateDrops(), 3u);
  // Pairs of placement index and spawn turn, in placement order. The turn is stored unsigned, so
  // the -1 of a crate without a spawn turn appears as 0xFFFFFFFF.
  const uint32_t expected[][2] = {{0, 0xFFFFFFFFu}, {2, 5}, {6, 9}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(CommonGameData::GetCrateDrop(i)->m_nPlacement, expected[i][0]);
    EXPECT_EQ(CommonGameData::GetCrateDrop(i)->m_nSpawnTurn, expected[i][1]);
  }
  // The list is not cleared by a second build: it grows, up to 32.
  for (int k = 0; k < 20; ++k) Data().SetupCrateDropList();
  EXPECT_EQ(CommonGameData::GetNumCrateDrops(), CommonGameData::kMaxCrateDrops);
}

TEST_F(CommonGameDataStateTest, ScriptReaderBuildsTheCrateDrops) {
  WriteScript("Crates.obj",
              ":WeaponCrate\r\nPosition = (1, 2)\r\nSpawnTurn = 3\r\n:HealthCrate\r\nSpawnTurn = 0\r\n"
              ":HealthCrate\r\nPosition = (5, 6)\r\n");
  WriteScript("Crates.mss", "NumTeams = 1\r\nObjectFile = Crates.obj\r\n");
  // Loading a script with an object file also builds the drop list, with no separate call. The
  // second crate has turn 0 and is left out, so drop 1 refers to placement 2.
  Data().LoadScript("Crates.mss", false);
  EXPECT_EQ(CommonGameData::GetNumObjectPlacements(), 3u);
  ASSERT_EQ(CommonGameData::GetNumCrateDrops(), 2u);
  EXPECT_EQ(CommonGameData::GetCrateDrop(0)->m_nSpawnTurn, 3u);
  EXPECT_EQ(CommonGameData::GetCrateDrop(1)->m_nPlacement, 2u);
  EXPECT_EQ(CommonGameData::GetCrateDrop(1)->m_nSpawnTurn, 0xFFFFFFFFu);
}

TEST_F(CommonGameDataStateTest, CopyTeamAppearanceChangesSlotZeroOnly) {
  Data().ClearGameTeams();
  ZymPtr<TeamData> pSlot = NewTeam("Slot");
  ASSERT_TRUE(Data().AppendGameSlot(pSlot, 0, "Slot"));
  // The same slot is overwritten twice. The built-in source comes second, so its translated names
  // have to replace the literal ones of the first pass.
  for (DataSource source : {kDataSource_Profile, kDataSource_Default}) {
    ZymPtr<TeamData> pSource = NewTeam("Looks");
    pSource->SetDataSource(source);
    // The values from here to the affiliation all differ, so a field copied into the wrong place
    // would show up.
    pSource->SetSkin(3);
    pSource->SetHelmet(4);
    pSource->SetSpeechBank(5);
    pSource->SetFlag(6);
    pSource->SetGraveStone(7);
    pSource->SetHealthBar(8);
    pSource->SetVictoryDance(9);
    pSource->SetFort(10);
    pSource->SetWarzoneTitle("War");
    pSource->SetCustomHud(11);
    pSource->SetAffiliation(12);
    pSource->SetFlagData(ZymCreate<FlagData>());
    // Creature count and control are set away from what the slot's team has, 4 and 0, to prove
    // that the copy leaves them out.
    pSource->SetNumPlobs(2);
    pSource->SetControl(2);
    Data().CopyTeamAppearance(pSource);

    EXPECT_EQ(pSlot->GetSkin(), 3);
    EXPECT_EQ(pSlot->GetHelmet(), 4);
    EXPECT_EQ(pSlot->GetSpeechBank(), 5);
    EXPECT_EQ(pSlot->GetFlag(), 6);
    EXPECT_EQ(pSlot->GetGraveStone(), 7);
    EXPECT_EQ(pSlot->GetHealthBar(), 8);
    EXPECT_EQ(pSlot->GetVictoryDance(), 9);
    EXPECT_EQ(pSlot->GetFort(), 10);
    EXPECT_EQ(Str(pSlot->GetWarzoneTitle()), "War");
    EXPECT_EQ(pSlot->GetCustomHud(), 11);
    EXPECT_EQ(CommonGameData::GetGameSlotHudSkin(0), 11);
    EXPECT_EQ(pSlot->GetAffiliation(), 12);
    // Flag data and title are compared by identity: the slot's team shares the source's objects
    // and does not get copies of them.
    EXPECT_EQ(pSlot->GetFlagData(), pSource->GetFlagData());
    EXPECT_EQ(pSlot->GetTitle(), pSource->GetTitle());
    // Not part of the looks.
    EXPECT_EQ(pSlot->GetNumPlobs(), 4);
    EXPECT_EQ(pSlot->GetControl(), 0);
    bool bDefault = source == kDataSource_Default;
    // Names are translated for a built-in source alone, and on the slot's team; the source must
    // still read "Ann". The slot title, in contrast, is looked up for both sources.
    EXPECT_EQ(Str(pSlot->m_PlobNames[0]), bDefault ? "<Ann>" : "Ann");
    EXPECT_EQ(Str(pSource->m_PlobNames[0]), "Ann");
    EXPECT_EQ(Str(CommonGameData::GetGameSlotTitle(0)), "<Looks>");
  }
}

TEST_F(CommonGameDataStateTest, SchemeAccessors) {
  ZymPtr<SchemeData> pMine(ZymCreate<SchemeData>());
  pMine->SetRoundsToWin(3);
  for (bool bNetwork : {false, true}) {
    g_services.m_bNetworkActive = bNetwork;
    CommonGameData::SetScheme(pMine);
    ASSERT_NE(CommonGameData::GetScheme(), pMine.Get());
    // In a network game the scheme is stored with one round to win, whatever was asked for. The
    // change is made on the stored copy, so the caller's scheme keeps its 3.
    EXPECT_EQ(CommonGameData::GetScheme()->GetRoundsToWin(), bNetwork ? 1 : 3);
    EXPECT_EQ(pMine->GetRoundsToWin(), 3);
  }
  CommonGameData::SetGameType(4);
  EXPECT_EQ(CommonGameData::GetGameType(), 4u);
  Game().m_pScheme = nullptr;
  // Without a scheme there is no game type to read, and the accessor answers 6 instead of
  // following a null pointer.
  EXPECT_EQ(CommonGameData::GetGameType(), 6u);

  // Ammunition of the 50 weapons; a short list gives 0 for the rest.
  ZymPtr<SchemeData> pAmmo(ZymCreate<SchemeData>());
  // Forty weapons with ammunition 1 to 40, ten fewer than are asked for, so places 40 to 49 of the
  // output must be filled with 0.
  for (uint32_t i = 0; i < 40; ++i) {
    ZymPtr<WeaponSchemeData> pWeapon(ZymCreate<WeaponSchemeData>());
    pWeapon->SetAmmo(uint8_t(i + 1));
    pAmmo->m_WeaponData.Append(pWeapon);
  }
  CommonGameData::SetScheme(pAmmo);
  // One byte longer than the 50 weapons. The fill value 0xEE in the last byte must survive, which
  // shows that nothing is written past the fiftieth; it also tells a written 0 from an untouched
  // byte.
  uint8_t ammo[51];
  std::memset(ammo, 0xEE, sizeof(ammo));
  Data().GetCurrentSchemeAmmo(ammo, 0);
  EXPECT_EQ(ammo[0], 1);
  EXPECT_EQ(ammo[39], 40);
  EXPECT_EQ(ammo[40], 0);
  EXPECT_EQ(ammo[49], 0);
  EXPECT_EQ(ammo[50], 0xEE);
}

TEST_F(CommonGameDataStateTest, LandscapeAccessors) {
  ZymPtr<LandRefData> pMine(ZymCreate<LandRefData>());
  pMine->SetWaterLevel(-7);
  CommonGameData::SetLandRefData(pMine);
  EXPECT_NE(CommonGameData::GetLandRefData(), pMine.Get());
  EXPECT_EQ(CommonGameData::GetLandRefDataZymPtr().Get(), CommonGameData::GetLandRefData());
  EXPECT_EQ(CommonGameData::GetWaterLevel(), -7.0f);
  CommonGameData::SetLandscapeSeed(77);
  EXPECT_EQ(CommonGameData::GetLandscapeSeed(), 77u);
  // The seed went to the stored copy, so the caller's landscape reference still has 0.
  EXPECT_EQ(pMine->GetLandscapeSeed(), 0u);
  CommonGameData::SetLandRefNumPlacedObjects(12);
  EXPECT_EQ(CommonGameData::GetLandRefNumPlacedObjects(), 12);

  struct Case {
    LandRefType type;
    bool bRandom;
    bool bMask;
  };
  // The three random types are masks as well, so random implies mask but not the reverse:
  // ImageMask, MaskChooseTheme and Fortified are masks without being random, and ImageFull and
  // ZippedQap are neither.
  const Case cases[] = {
      {kLandRefType_ElectRand, true, true},   {kLandRefType_QuickRand, true, true},
      {kLandRefType_FixedRand, true, true},   {kLandRefType_ImageMask, false, true},
      {kLandRefType_ImageFull, false, false}, {kLandRefType_MaskChooseTheme, false, true},
      {kLandRefType_Fortified, false, true},  {kLandRefType_ZippedQap, false, false},
  };
  for (const Case& c : cases) {
    CommonGameData::SetLandscapeType(c.type);
    EXPECT_EQ(CommonGameData::IsLandscapeRandom(), c.bRandom) << c.type;
    EXPECT_EQ(CommonGameData::IsLandscapeAMask(), c.bMask) << c.type;
  }
}

TEST_F(CommonGameDataStateTest, TeamColoursByAlliedGroup) {
  // One row of four colour bytes per allied group. The fourth row ends in 0 where the others end
  // in 255, and the bytes are compared as they stand.
  const uint8_t expected[4][4] = {{255, 128, 128, 255}, {128, 128, 255, 255}, {255, 255, 128, 255}, {128, 255, 128, 0}};
  EXPECT_EQ(std::memcmp(CommonGameData::GetTeamColours(), expected, sizeof(expected)), 0);
  Data().ClearGameTeams();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Data().AppendGameSlot(NewTeam("T"), 0, "T"));
  // Moves slot 0 from its own group 0 to group 3. Its colour must follow the group and not the
  // slot number, while slot 2, still in group 2, keeps the third row.
  Game().m_Slots[0].m_nAlliedGroup = 3;
  EXPECT_EQ(std::memcmp(CommonGameData::GetGameSlotColour(0), expected[3], 4), 0);
  EXPECT_EQ(std::memcmp(CommonGameData::GetGameSlotColour(2), expected[2], 4), 0);
}

TEST_F(CommonGameDataStateTest, StartingWeaponAndMultiplayerGolf) {
  struct Case {
    uint32_t logic;
    uint32_t golfType;
    bool bNetwork;
    uint32_t weapon;
    bool bMultiplayer;
  };
  // Golf is logic type 4; with another logic type the starting weapon is 0 and the game is not
  // multiplayer golf, even on a network. Within golf, types 0 and 8 start with weapon 12 and the
  // other listed types with 13. It counts as multiplayer for type 2 or when the network is active.
  const Case cases[] = {
      {4, 0, false, 12, false}, {4, 1, false, 13, false}, {4, 2, false, 13, true}, {4, 3, false, 13, false},
      {4, 7, false, 13, false}, {4, 8, false, 12, false}, {4, 0, true, 12, true},  {2, 2, false, 0, false},
      {0, 1, true, 0, false},   {3, 2, true, 0, false},
  };
  for (const Case& c : cases) {
    CommonGameData::SetLogicType(c.logic);
    Game().m_nRuvaGameType = c.golfType;
    g_services.m_bNetworkActive = c.bNetwork;
    EXPECT_EQ(CommonGameData::GetStartingWeapon(), c.weapon) << c.logic << "/" << c.golfType;
    EXPECT_EQ(CommonGameData::IsMultiplayerRuvaGame(), c.bMultiplayer) << c.logic << "/" << c.golfType;
  }
}

TEST_F(CommonGameDataStateTest, PortraitIdIsThePositionOfTheGolferWithTheSlotsTitle) {
  // The profile's list: the built-in teams, then ours.
  uint32_t builtIn = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
  ZymPtr<TeamData> pBattle = NewTeam("Ace");
  pBattle->SetIdent(0);
  ZymPtr<TeamData> pGolfer = NewTeam("Ace");
  pGolfer->SetGolfer(true);
  pGolfer->SetCurrentUtility(4);
  ASSERT_NE(UserProfileMan::InsertTeam(pBattle), nullptr);
  // The profile returns the team it stores; the utility chosen later is checked on that object,
  // not on pGolfer.
  TeamData* pStored = UserProfileMan::InsertTeam(pGolfer);
  ASSERT_NE(pStored, nullptr);
  ASSERT_EQ(UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current), builtIn + 2);

  Data().ClearGameTeams();
  ASSERT_TRUE(Data().AppendGameSlot(NewTeam("Nobody"), 0, "x"));
  ASSERT_TRUE(Data().AppendGameSlot(NewTeam("Ace"), 0, "x"));
  // A non-golfer of the same title counts as a position but does not match.
  EXPECT_EQ(CommonGameData::GetGameSlotPortraitID(1), builtIn + 1);
  EXPECT_EQ(CommonGameData::GetGameSlotPortraitID(0), 0u);

  CommonGameData::SetCurrentTeam(1);
  // The team in slot 1 was never given utility 4. The value comes from the profile's golfer of the
  // same title, and the setter writes back to that golfer, so the choice outlasts the slot.
  EXPECT_EQ(CommonGameData::GetCurrentTeamUtility(), 4);
  CommonGameData::SetCurrentTeamUtility(2);
  EXPECT_EQ(pStored->GetCurrentUtility(), 2) << "the choice is kept on the profile's team";
}

TEST_F(CommonGameDataStateTest, PlainAccessorsReadAndWriteTheirFields) {
  CommonGameData::SetRandomSeed(99);
  EXPECT_EQ(Game().m_nRandomSeed, 99u);
  CommonGameData::SetTheme(15);
  EXPECT_EQ(CommonGameData::GetTheme(), 15u);
  CommonGameData::SetFortsModeAlliances(true);
  EXPECT_TRUE(CommonGameData::GetFortsModeAlliancesSet());
  Data().SetSinglePlayerMode(5);
  EXPECT_EQ(Data().GetSinglePlayerMode(), 5u);
  Data().SetSinglePlayerWon(true);
  EXPECT_TRUE(Data().GetSinglePlayerWon());
  Data().ClearGameTeams();
  ASSERT_TRUE(Data().AppendGameSlot(NewTeam("T"), 0, "T"));
  // The character is stored as the control value of the slot's team, which is where it is read
  // back.
  CommonGameData::SetGameSlotTeamCPUCharacter(0, 3);
  EXPECT_EQ(CommonGameData::GetGameSlotTeam(0)->GetControl(), 3);

  CommonGameData::ObjectPlacement p;
  p.m_nKind = 8;
  p.m_fX = 1.5f;
  p.m_nParam[3] = 42;
  std::strcpy(p.m_Name, "Zed");
  // Index 51 is the last of the 52 placements. The record is copied in whole, so the stored one
  // must match the local one byte for byte.
  CommonGameData::SetObjectPlacement(51, &p);
  EXPECT_EQ(std::memcmp(CommonGameData::GetObjectPlacement(51), &p, sizeof(p)), 0);
  EXPECT_EQ(sizeof(CommonGameData::ObjectPlacement), 44u);
  CommonGameData::SetNumObjectPlacements(52);
  EXPECT_EQ(CommonGameData::GetNumObjectPlacements(), 52u);
}

using CommonGameDataDeathTest = GameDataFixture;

// The indices are one past the end: 4 slots, 52 placements, 32 crate drops and 3 tips. A placement
// count of 52 is still accepted, as the test above shows, and 53 stops. The empty pattern accepts
// any message, and each statement runs in a child process, so the test itself carries on.
TEST_F(CommonGameDataDeathTest, IndicesOutOfRangeStop) {
  EXPECT_DEATH(CommonGameData::GetGameSlotTeam(4), "");
  EXPECT_DEATH(CommonGameData::GetObjectPlacement(52), "");
  EXPECT_DEATH(CommonGameData::GetCrateDrop(32), "");
  EXPECT_DEATH(CommonGameData::GetTipString(3), "");
  EXPECT_DEATH(CommonGameData::SetNumObjectPlacements(53), "");
}

}  // namespace
