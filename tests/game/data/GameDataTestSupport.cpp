/*
 * Starts the engine for the game data tests, holds the expected layout of each record class as a
 * table, and turns records into archive bytes and back. StartGameData must run before classes are
 * looked up or created by name, and a global test environment calls it. WriteBinary produces the
 * bytes that TypeRecords, ObjectDataOffset and DecodeRecord pick apart without the engine's own
 * loader, while ReadBinary goes through that loader. DecodeRecord is driven by the field tables,
 * so their row order is part of the format. Most checks are non-fatal, so the helpers go on with a
 * fallback value after reporting a failure.
 */
#include "GameDataTestSupport.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XCtrUnit.h"
#include "base/PlobsVAZUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "shell/PlobsVAZStartup.h"

namespace gamedatatest {

namespace {

// Filled once by StartGameData, in the order of registration; empty until then.
std::vector<std::string> l_startupNames;
// Becomes true only after ZymInitialize has returned ZYM_OK, so TearDown cleans up nothing that
// failed to start.
bool l_bStartedHere = false;

// Ties engine start and cleanup to the whole test program, not to one suite, so all suites share
// one running engine.
class GameDataEnvironment : public testing::Environment {
 public:
  void SetUp() override { StartGameData(); }
  void TearDown() override {
    if (!l_bStartedHere) return;
    l_bStartedHere = false;
    // Declared before the cleanup call so that it is still alive, and capturing stdout, while the
    // engine shuts down.
    StdoutCapture quiet;
    ZymCleanup();
  }
};
// The initializer runs during static initialization, which registers the environment before the
// tests run. The test framework takes ownership of the object and deletes it, so this pointer must
// not be deleted.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new GameDataEnvironment);

}  // namespace

// Can be called repeatedly: only the first call does the work. The flag is set before the work, so
// a failed start is not tried again and later calls return without reporting anything.
void StartGameData() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  // Remembers the head of the class list so that the walk below stops at the classes that were
  // there before PlobsVAZStartup. If that call registers A, B, C, the list reads C, B, A, then
  // pBefore; inserting each name at the front restores A, B, C.
  ZymClass* pBefore = ZymClassManager::GetFirstClass();
  PlobsVAZStartup();
  // The class list grows at its front: the last registered comes first.
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c && c != pBefore; c = c->GetNext())
    l_startupNames.insert(l_startupNames.begin(), c->GetName());
  StdoutCapture quiet;
  // On failure ASSERT_EQ returns from this function, so l_bStartedHere stays false and
  // InitAllClasses is not reached.
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  l_bStartedHere = true;
  ZymClassManager::InitAllClasses();
}

const std::vector<std::string>& StartupClassNames() { return l_startupNames; }

// Relies on the order of Kind: the array kinds must sit at or after kBoolArray and the
// single-value kinds before it. A kind added on the wrong side would make DecodeRecord read or
// skip a count by mistake.
bool IsArray(Kind kind) { return kind >= kBoolArray; }

// ---- The record tables

namespace {

const char kStringName[] = "StringName";

// A row gives field name, kind, a number and, for container and enum kinds, the name of the class
// or enum it refers to; other kinds have nullptr there. Those names resolve through SpecOf and
// EnumNames. Rows must stand in the order in which the fields are stored, because DecodeRecord
// finds no field names in a record and goes by position alone.
std::vector<RecordSpec> MakeSpecs() {
  std::vector<RecordSpec> specs;
  // As the first entry, this is also what SpecOf returns for an unknown class.
  specs.push_back({"StringName",
                   "{38543578-9EE1-42C9-8453-855F32CBFE4C}",
                   0,
                   {
                       {"Name", kStr, 0, nullptr},
                       {"Translatable", kBool, 0, nullptr},
                   }});
  specs.push_back({"RankData",
                   "{B16339C8-7061-4961-B5B3-95DC4FF3878C}",
                   0,
                   {
                       {"RankPoints", kU32, 0, nullptr},
                       {"GamesPlayed", kU32, 0, nullptr},
                       {"GamesWon", kU32, 0, nullptr},
                       {"GamesDrawn", kU32, 0, nullptr},
                       {"PlobsKilled", kU32, 0, nullptr},
                       {"PlobsLost", kU32, 0, nullptr},
                   }});
  // A small layout to trace: with three bytes in Data, DecodeRecord reads 7 header bytes, 1 for
  // Type, 1 for the count, 3 for the data and 1 for Uploaded, 13 in all.
  specs.push_back({"FlagData",
                   "{4BB80D15-BB24-498F-B984-A4B626FE6986}",
                   0,
                   {
                       {"Type", kU8, 0, nullptr},
                       {"Data", kU8Array, 0, nullptr},
                       {"Uploaded", kU8, 0, nullptr},
                   }});
  specs.push_back({"GamerData",
                   "{AD000CAF-D4AF-45FE-AA25-C3FFEF5931EA}",
                   0,
                   {
                       {"Name", kStr, 0, nullptr},
                   }});
  // The one entry whose third value is 1 and not 0. With so many rows, one that is missing,
  // swapped or of the wrong width shifts the decoding of everything after it, so a wrong value
  // late in the record can come from a mistake much earlier.
  specs.push_back({"UserProfileData",
                   "{51969059-4F0F-4FBE-ABBE-5287D9AFF533}",
                   1,
                   {
                       {"Revision", kU32, 0, nullptr},
                       {"NeedsSaved", kBool, 0, nullptr},
                       {"Title", kCtr, 0, kStringName},
                       {"Ident", kU32, 0, nullptr},
                       {"IsGuest", kBool, 0, nullptr},
                       {"IsAutoSave", kBool, 0, nullptr},
                       {"IsOnlineProfile", kBool, 0, nullptr},
                       {"ClanName", kStr, 0, nullptr},
                       {"FlagData", kCtr, 0, "FlagData"},
                       {"Longitude", kF32, 0, nullptr},
                       {"Latitude", kF32, 0, nullptr},
                       {"LandRefShare", kBool, 0, nullptr},
                       {"LandRefList", kCtrArray, 0, "LandRefData"},
                       {"SelectedLandRefIdent", kI32, 0, nullptr},
                       {"LandRefMruShare", kBool, 0, nullptr},
                       {"LandRefMruList", kCtrArray, 0, "LandRefData"},
                       {"TeamShare", kBool, 0, nullptr},
                       {"TeamList", kCtrArray, 0, "TeamData"},
                       {"SelectedTeamIdent", kI32, 0, nullptr},
                       {"SchemeShare", kBool, 0, nullptr},
                       {"SchemeList", kCtrArray, 0, "SchemeData"},
                       {"SelectedSchemeIdent", kI32, 0, nullptr},
                       {"GamerList", kCtrArray, 0, "GamerData"},
                       {"CampaignScoreCards", kCtrArray, 0, "GameScoreData"},
                       {"TournamentScoreCards", kCtrArray, 0, "GameScoreData"},
                       {"pickupData", kCtrArray, 0, "PickupDataCon"},
                       {"ShopItemsBought", kU16Array, 0, nullptr},
                       {"SfxVolume", kF32, 1.0, nullptr},
                       {"MusicVolume", kF32, 1.0, nullptr},
                       {"RuvaTrophiesAwarded", kU32, 0, nullptr},
                       {"PlobGolferNameTrophyAward", kStrArray, 0, nullptr},
                       {"RuvaDateTrophyAward", kStrArray, 0, nullptr},
                       {"ActualCourseTrophyAward", kU32Array, 0, nullptr},
                       {"ActualHoleTrophyAward", kU32Array, 0, nullptr},
                       {"RuvaScoreTrophyAward", kI32Array, 0, nullptr},
                       {"ChipInDistTrophyAward", kU32, 0, nullptr},
                       {"LanguageId", kU32, 0, nullptr},
                       {"CurrentPuzzle", kU8, 0, nullptr},
                       {"CurrentTutorial", kU8, 0, nullptr},
                       {"CurrentCampaign", kU8, 0, nullptr},
                       {"CurrentWarZoneMission", kU8, 0, nullptr},
                       {"CurrentTimeAttack", kU8, 0, nullptr},
                       {"CompletedPuzzles", kU32, 0, nullptr},
                       {"CompletedTutorials", kU8, 0, nullptr},
                       {"CompletedCampaigns", kU32, 0, nullptr},
                       {"CompletedWarZoneMissions", kU32, 0, nullptr},
                       {"CompletedUnlockCampaigns", kU8, 0, nullptr},
                       {"CompletedTimeAttacks", kU16, 0, nullptr},
                       {"CompletedOnlineGames", kU8, 0, nullptr},
                       {"OnlineWinsSinceLoss", kU8, 0, nullptr},
                       {"OnlineWins", kU8, 0, nullptr},
                       {"OutstandingBravery", kU8, 0, nullptr},
                       {"Annihilation", kU8, 0, nullptr},
                       {"KillsInRound", kU8, 0, nullptr},
                       {"ShopIntroHasRun", kU8, 0, nullptr},
                       {"SkinColourMode", kU8, 0, nullptr},
                       {"TimeAttackRecords", kF32Array, 0, nullptr},
                       {"AwardedMedals", kU16, 0, nullptr},
                       {"UnlockableList", kU32Array, 0, nullptr},
                       {"CreditsAvailable", kU32, 0, nullptr},
                       {"CampaignMoviesPlayed", kU32, 0, nullptr},
                       {"CurrentRetries", kU8Array, 0, nullptr},
                       {"ChatStrings", kCtrArray, 0, kStringName},
                       {"DataSource", kEnum, 0, "DataSource"},
                       {"PassMode", kU8, 0, nullptr},
                       {"PassWord", kStr, 0, nullptr},
                       {"BonusHatDate", kU32, 0, nullptr},
                       {"DisableVoice", kBool, 0, nullptr},
                       {"PushToTalk", kBool, 0, nullptr},
                       {"BoostMicGain", kBool, 0, nullptr},
                       {"VoiceActivationLevel", kF32, 1.0, nullptr},
                       {"VoiceVolumeTransmision", kF32, 1.0, nullptr},
                       {"VoiceVolumeRecieved", kF32, 1.0, nullptr},
                       {"TimeAttackCurrentTime", kF32Array, 0, nullptr},
                       {"TimeAttackBestTime", kF32Array, 0, nullptr},
                       {"KeepUpCurrentTime", kF32Array, 0, nullptr},
                       {"KeepUpBestTime", kF32Array, 0, nullptr},
                       {"SkillShotCurrentTime", kF32Array, 0, nullptr},
                       {"SkillShotBestTime", kF32Array, 0, nullptr},
                       {"ChipInCurrentTime", kF32Array, 0, nullptr},
                       {"ChipInBestTime", kF32Array, 0, nullptr},
                       {"TargetCurrentTime", kF32Array, 0, nullptr},
                       {"TargetBestTime", kF32Array, 0, nullptr},
                       {"TimeAttackScores", kU32Array, 0, nullptr},
                       {"KeepUpScores", kU32Array, 0, nullptr},
                       {"SkillShotScores", kU32Array, 0, nullptr},
                       {"ChipInScores", kU32Array, 0, nullptr},
                       {"TargetScores", kU32Array, 0, nullptr},
                       {"ScoreMods", kU32, 0, nullptr},
                       {"RuvaCourseProgressionData", kCtrArray, 0, "RuvaCourseProgressionDataContainer"},
                   }});
  specs.push_back({"UserProfileDataSet",
                   "{5392F0A9-0212-48B1-BA27-6647A55EEA20}",
                   0,
                   {
                       {"UserProfileList", kCtrArray, 0, "UserProfileData"},
                   }});
  specs.push_back({"RuvaCourseProgressionDataContainer",
                   "{A6AEB2BC-F11F-4A54-86E5-CCF9E8BBAEE3}",
                   0,
                   {
                       {"uCurrentPar", kU32Array, 0, nullptr},
                       {"uCurrentCoins", kU32Array, 0, nullptr},
                       {"uCurrentGifts", kU32Array, 0, nullptr},
                       {"uCurrentScore", kU32Array, 0, nullptr},
                       {"bHolePlayed", kBoolArray, 0, nullptr},
                       {"bHolePlayedDirty", kBoolArray, 0, nullptr},
                   }});
  // Start of a chain of four classes, each holding an array of the next, down to PickupDataPick.
  // Their GUIDs differ only in the second group, 6666 to 6669, and GameScoreData shares the other
  // groups too, so a GUID must be compared whole. The spelling PickupDataCource has to match its
  // own entry, since lookups compare the text exactly.
  specs.push_back({"PickupDataCon",
                   "{EB6B39CC-6666-45EF-8B95-E10446D3E29E}",
                   0,
                   {
                       {"courses", kCtrArray, 0, "PickupDataCource"},
                   }});
  specs.push_back({"PickupDataCource",
                   "{EB6B39CC-6667-45EF-8B95-E10446D3E29E}",
                   0,
                   {
                       {"holes", kCtrArray, 0, "PickupDataHole"},
                   }});
  specs.push_back({"PickupDataHole",
                   "{EB6B39CC-6668-45EF-8B95-E10446D3E29E}",
                   0,
                   {
                       {"picks", kCtrArray, 0, "PickupDataPick"},
                   }});
  // Both fields take four bytes, so a record of this class has a fixed size: 7 header bytes plus
  // 8, which is 15.
  specs.push_back({"PickupDataPick",
                   "{EB6B39CC-6669-45EF-8B95-E10446D3E29E}",
                   0,
                   {
                       {"id", kU32, 0, nullptr},
                       {"Status", kEnum, 0, "PickupCollectedStatus"},
                   }});
  specs.push_back({"TeamData",
                   "{DBFC4646-0D67-4838-B4DC-5E67624B5D7B}",
                   0,
                   {
                       {"Title", kCtr, 0, kStringName},
                       {"Ident", kU32, 0, nullptr},
                       {"WarzoneTitle", kStr, 0, nullptr},
                       {"PlobNames", kStrArray, 0, nullptr},
                       {"DataSource", kEnum, 0, "DataSource"},
                       {"GameSlot", kI32, 0, nullptr},
                       {"NumPlobs", kU8, 4, nullptr},
                       {"GraveStone", kU8, 0, nullptr},
                       {"SpeechBank", kU8, 0, nullptr},
                       {"Control", kU8, 0, nullptr},
                       {"AlliedGroup", kU8, 0, nullptr},
                       {"Flag", kU8, 0, nullptr},
                       {"Helmet", kU8, 0, nullptr},
                       {"Skin", kU8, 0, nullptr},
                       {"HealthBar", kU8, 0, nullptr},
                       {"ArtilleryMode", kU8, 0, nullptr},
                       {"DummyTeam", kU8, 0, nullptr},
                       {"bRuvaTeamControlTapTap", kBool, 0, nullptr},
                       {"CurrentChallenge", kU8, 0, nullptr},
                       {"VictoryDance", kU8, 255, nullptr},
                       {"Fort", kU8, 0, nullptr},
                       {"CustomHud", kU8, 0, nullptr},
                       {"TeamWeaponOverride", kU8, 0, nullptr},
                       {"WeaponDataOverride", kCtrArray, 0, "WeaponSchemeData"},
                       {"FlagData", kCtr, 0, "FlagData"},
                       {"Affiliation", kU8, 0, nullptr},
                       {"IsGrandMaster", kBool, 0, nullptr},
                       {"Golfer", kBool, 0, nullptr},
                       {"PinBadge", kU8, 0, nullptr},
                       {"Tees", kU8, 0, nullptr},
                       {"Balls", kU8, 0, nullptr},
                       {"Watches", kU8, 0, nullptr},
                       {"Driver", kU8, 0, nullptr},
                       {"Wedge", kU8, 0, nullptr},
                       {"Iron", kU8, 0, nullptr},
                       {"Putter", kU8, 0, nullptr},
                       {"UtilitySlots", kU8Array, 0, nullptr},
                       {"CurrentUtility", kU8, 0, nullptr},
                       {"GamesPlayed", kU32, 0, nullptr},
                       {"GamesWon", kU32, 0, nullptr},
                       {"PlobsKilled", kU32, 0, nullptr},
                       {"GamesDrawn", kU32, 0, nullptr},
                       {"GamesLost", kU32, 0, nullptr},
                       {"PlobsLost", kU32, 0, nullptr},
                       {"DamageDealt", kU32, 0, nullptr},
                       {"DamageTaken", kU32, 0, nullptr},
                   }});
  specs.push_back({"SchemeData",
                   "{3E550A07-7756-4A35-B47D-DF9380513BB5}",
                   0,
                   {
                       {"Title", kCtr, 0, kStringName},
                       {"Ident", kU32, 0, nullptr},
                       {"DataSource", kEnum, 0, "DataSource"},
                       {"WeaponData", kCtrArray, 0, "WeaponSchemeData"},
                       {"HotSeatTime", kU8, 5, nullptr},
                       {"RoundTime", kU8, 10, nullptr},
                       {"TurnTime", kU8, 30, nullptr},
                       {"RetreatTime", kU8, 5, nullptr},
                       {"DarkWeaponData", kCtrArray, 0, "WeaponSchemeData"},
                       {"RoundsToWin", kU8, 3, nullptr},
                       {"LightWeaponData", kCtrArray, 0, "WeaponSchemeData"},
                       {"WinCondition", kU8, 0, nullptr},
                       {"WindSpeed", kU8, 0, nullptr},
                       {"WindDirection", kU8, 0, nullptr},
                       {"LandscapeIndestructible", kU8, 0, nullptr},
                       {"MineFuseTime", kU8, 3, nullptr},
                       {"MineRandomFuseTime", kBool, 0, nullptr},
                       {"DisableMineDuds", kBool, 0, nullptr},
                       {"RopeRetreatTime", kU8, 5, nullptr},
                       {"SuddenDeathType", kU8, 0, nullptr},
                       {"JetPackFuel", kU8, 200, nullptr},
                       {"FallDamage", kU8, 1, nullptr},
                       {"DisableSpecialEvents", kU8, 0, nullptr},
                       {"DisableElectroMagnets", kU8, 1, nullptr},
                       {"DisableSentryGuns", kU8, 1, nullptr},
                       {"DisableMines", kU8, 0, nullptr},
                       {"DisableOilDrums", kU8, 0, nullptr},
                       {"DisableCrates", kU8, 0, nullptr},
                       {"DisableFires", kU8, 1, nullptr},
                       {"HealthInCrates", kU8, 25, nullptr},
                       {"NumMines", kU8, 3, nullptr},
                       {"NumBarrels", kU8, 4, nullptr},
                       {"CratesPerTurn", kU8, 1, nullptr},
                       {"GameType", kU8, 0, nullptr},
                       {"PlobHealth", kU8, 100, nullptr},
                       {"WeaponCrateChancePC", kU8, 50, nullptr},
                       {"HealthCrateChancePC", kU8, 50, nullptr},
                       {"UtilityCrateChancePC", kU8, 50, nullptr},
                       {"ArtilleryMode", kU8, 0, nullptr},
                       {"PlobSelect", kU8, 0, nullptr},
                   }});
  specs.push_back({"WeaponSchemeData",
                   "{D21D467F-3AC9-4146-8F55-4C4A39608902}",
                   0,
                   {
                       {"Ammo", kU8, 0, nullptr},
                       {"TurnDelay", kU8, 0, nullptr},
                   }});
  // WaterLevel is the only signed 16-bit field in the tables. DecodeRecord widens it without sign,
  // so stored bytes FF FF give 65535 in m_nNumber; passing m_bytes to I16 gives -1.
  specs.push_back({"LandRefData",
                   "{D5729946-A30A-414A-B870-AA8AE296FD4E}",
                   0,
                   {
                       {"Title", kCtr, 0, kStringName},
                       {"Ident", kU32, 0, nullptr},
                       {"DataSource", kEnum, 0, "DataSource"},
                       {"LandscapeType", kEnum, 0, "LandRefType"},
                       {"LandscapeSeed", kU32, 0, nullptr},
                       {"LandscapeFile", kStr, 0, nullptr},
                       {"LandscapeFile2", kStr, 0, nullptr},
                       {"NumPlacedObjects", kU8, 10, nullptr},
                       {"DisableFringes", kU8, 0, nullptr},
                       {"CavernLandscape", kU8, 0, nullptr},
                       {"WaterLevel", kI16, 25, nullptr},
                   }});
  specs.push_back({"HoleScoreData",
                   "{B92D50FD-E7B9-47CD-B0FC-C1C4867C5119}",
                   0,
                   {
                       {"Strokes", kU32, 0, nullptr},
                       {"Time", kU32, 0, nullptr},
                       {"Damage", kU32, 0, nullptr},
                   }});
  specs.push_back({"PlayerScoreData",
                   "{3AB136A6-BB5A-48A9-968B-FBF74A6A071F}",
                   0,
                   {
                       {"Name", kStr, 0, nullptr},
                       {"HoleData", kCtrArray, 0, "HoleScoreData"},
                   }});
  // Nests like the pickup classes: a game holds players, and a player holds HoleScoreData records.
  specs.push_back({"GameScoreData",
                   "{EB6B39CC-500E-45EF-8B95-E10446D3E29E}",
                   0,
                   {
                       {"PlayerData", kCtrArray, 0, "PlayerScoreData"},
                   }});
  return specs;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to a spec stay valid, and
// code that runs during static initialization can use the tables too.
const std::vector<RecordSpec>& RecordSpecs() {
  static const std::vector<RecordSpec> s_specs = MakeSpecs();
  return s_specs;
}

// Compares the names as text, so pClass need not be a pointer taken from the tables, but it must
// not be null.
const RecordSpec& SpecOf(const char* pClass) {
  for (const RecordSpec& s : RecordSpecs())
    if (std::strcmp(s.m_pClass, pClass) == 0) return s;
  ADD_FAILURE() << "no record table for " << pClass;
  // The return type is a reference, so something must be returned; the failure above marks the
  // test, and the first table merely keeps it running.
  return RecordSpecs().front();
}

// Unlike SpecOf, an unknown name gives an empty list and no failure. pEnum must not be null,
// because it is turned into a std::string for the lookup; the table rows of other kinds do hold
// nullptr there.
const std::vector<std::string>& EnumNames(const char* pEnum) {
  static const std::map<std::string, std::vector<std::string>> s_enums = {
      {"DataSource", {"kDataSource_Default", "kDataSource_Shared", "kDataSource_Profile", "kDataSource_Network"}},
      {"LandRefType",
       {"kLandRefType_ElectRand", "kLandRefType_QuickRand", "kLandRefType_FixedRand", "kLandRefType_ImageMask",
        "kLandRefType_ImageFull", "kLandRefType_MaskChooseTheme", "kLandRefType_Fortified", "kLandRefType_ZippedQap"}},
      {"PickupCollectedStatus", {"kNotCollected", "kRecentlyCollected", "kCollected"}},
  };
  // Static, so that the reference returned for an unknown name does not dangle.
  static const std::vector<std::string> s_none;
  auto it = s_enums.find(pEnum);
  return it == s_enums.end() ? s_none : it->second;
}

// Gives the bytes in the order of a GUID in little-endian memory. For
// {38543578-9EE1-42C9-8453-855F32CBFE4C} the result is 78 35 54 38, E1 9E, C9 42, then 84 53 85 5F
// 32 CB FE 4C unchanged.
std::array<uint8_t, 16> GuidTextBytes(const char* pText) {
  // Hex digits of the text, groups 8-4-4-4-12.
  std::string hex;
  // Keeping only hex digits drops braces and dashes, so the fixed digit positions used below hold
  // with or without them.
  for (const char* p = pText; *p; ++p)
    if (std::isxdigit((unsigned char)*p)) hex += *p;
  // Does not stop the function: a text with too few digits is reported here and can then make
  // substr or stoul throw.
  EXPECT_EQ(hex.size(), 32u) << pText;
  auto byteAt = [&hex](size_t digit) { return (uint8_t)std::stoul(hex.substr(digit, 2), nullptr, 16); };
  std::array<uint8_t, 16> out = {};
  // Data1: 4 bytes reversed; Data2 and Data3: 2 bytes reversed each.
  for (int i = 0; i < 4; ++i) out[i] = byteAt(2 * (3 - i));
  // Data2 starts at digit 8. For i = 0 this reads digits 10 and 11, the low byte, and for i = 1
  // digits 8 and 9. Data3 follows the same way from digit 12.
  for (int i = 0; i < 2; ++i) out[4 + i] = byteAt(8 + 2 * (1 - i));
  for (int i = 0; i < 2; ++i) out[6 + i] = byteAt(12 + 2 * (1 - i));
  // The last eight bytes are stored as written, so their digits are read straight on from digit
  // 16.
  for (int i = 0; i < 8; ++i) out[8 + i] = byteAt(16 + 2 * i);
  return out;
}

// Searches linearly by index and returns the first class with this name, or null without a test
// failure, which leaves the caller to decide whether absence is an error.
ZymClass* FindClassByName(const char* pName) {
  IVezed* pVezed = ZymGetVezed();
  for (uint32_t i = 0; i < pVezed->GetClassCount(); ++i) {
    ZymClass* c = pVezed->GetClassAtIndex(i);
    // An index may yield null, so the pointer is tested before its name is read.
    if (c && std::strcmp(c->GetName(), pName) == 0) return c;
  }
  return nullptr;
}

// Goes from the name to the class's GUID and creates the object through that. An unknown name is
// reported and gives null. The new object is handed out as a raw pointer and is not released here.
XContainer* CreateByName(const char* pName) {
  ZymClass* pClass = FindClassByName(pName);
  EXPECT_NE(pClass, nullptr) << pName;
  if (!pClass) return nullptr;
  IUnknown* pUnknown = ZymInternalCreateInstance(*pClass->GetGuid());
  EXPECT_NE(pUnknown, nullptr) << pName;
  return ZymFromPrimaryInterface<XContainer>(pUnknown);
}

// ---- Archives

std::string WriteBinary(IXSerializable* pRoot) {
  // Declared outside the inner block, so the stream outlives the writer attached to it and can
  // still be read afterwards.
  ZymPtr<XMemoryStream> stream(ZymCreate<XMemoryStream>());
  {
    // The block ends the writer's life before the stream is measured and mapped, so the bytes are
    // taken once the writer is done with them.
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> writer(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    EXPECT_TRUE(writer);
    // EXPECT_TRUE only records the failure; without this return the next line would use a null
    // writer. Callers then get an empty string.
    if (!writer) return std::string();
    EXPECT_EQ(writer->AttachStream(stream), ZYM_OK);
    StdoutCapture quiet;
    EXPECT_EQ(writer->WriteObject(pRoot, nullptr), ZYM_OK);
  }
  XStreamStats stats = {};
  stream->Stat(&stats);
  XMemoryMappedFileData map = {};
  stream->GetMapData(&map);
  // Copies the bytes while the stream still exists. The length is passed explicitly because an
  // archive contains zero bytes, which would cut short a string built from the pointer alone.
  return std::string(static_cast<const char*>(map.m_pData), stats.m_nSize);
}

ZRESULT ReadBinary(const std::string& bytes, IXSerializable** ppRoot) {
  // The loader takes a non-const pointer, so it works on a private copy and the caller's bytes
  // stay as they were. The result code is returned unchecked, which lets a test pass in damaged
  // bytes and expect an error.
  std::string copy = bytes;
  StdoutCapture quiet;
  return ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)copy.size(), ppRoot);
}

// Writes the record and loads it back as a new object. The result is empty when loading yields no
// root, so callers should test it before use.
ZymPtr<XContainer> RoundTrip(XContainer* pRecord) {
  std::string archive = WriteBinary(pRecord);
  IXSerializable* pRoot = nullptr;
  EXPECT_EQ(ReadBinary(archive, &pRoot), ZYM_OK);
  ZymPtr<XContainer> out;
  // Attach takes over the reference that came with the load and adds none of its own. The
  // static_cast checks nothing at run time: it holds because the archive was written from an
  // XContainer.
  if (pRoot) out.Attach(static_cast<XContainer*>(pRoot));
  return out;
}

namespace {

// Reads past the end are reported and give 0, so a count taken from a truncated archive becomes
// zero and the loops that depend on it do not run.
uint32_t U32At(const std::string& s, size_t offset) {
  EXPECT_LE(offset + 4, s.size());
  if (offset + 4 > s.size()) return 0;
  return U32(s.substr(offset, 4));
}

}  // namespace

// Reads little-endian from the last byte down, and accepts fewer than four bytes: 01 02 gives
// 0x0201, which is 513. Bytes after the fourth are ignored and empty input gives 0. The cast to
// uint8_t keeps bytes of 0x80 and above from being sign-extended into the higher bits.
uint32_t U32(const std::string& bytes) {
  uint32_t v = 0;
  for (size_t i = bytes.size() < 4 ? bytes.size() : 4; i-- > 0;) v = (v << 8) | (uint8_t)bytes[i];
  return v;
}

// Little-endian and signed: FE FF gives -2. Input shorter than two bytes gives 0.
int16_t I16(const std::string& bytes) {
  if (bytes.size() < 2) return 0;
  return (int16_t)(uint16_t)((uint8_t)bytes[0] | ((uint8_t)bytes[1] << 8));
}

// Reads the type table, which follows a 64-byte header holding the record count at offset 24.
// Records are 64 bytes long, so the first is at 64 and the second at 128.
std::vector<TypeRecord> TypeRecords(const std::string& archive) {
  std::vector<TypeRecord> out;
  uint32_t count = U32At(archive, 24);
  for (uint32_t i = 0; i < count; ++i) {
    size_t at = 64 + 64 * (size_t)i;
    // The count comes from the archive itself, so each record is checked to fit before it is read.
    // Breaking off here keeps the records already read and avoids one failure per remaining record
    // when the count is far too large.
    if (at + 64 > archive.size()) {
      ADD_FAILURE() << "TYPE record " << i << " past the end";
      break;
    }
    EXPECT_EQ(archive.substr(at, 4), "TYPE");
    TypeRecord r;
    r.m_nVersion = (uint8_t)archive[at + 4];
    r.m_nCount = U32At(archive, at + 8);
    for (int b = 0; b < 16; ++b) r.m_guid[b] = (uint8_t)archive[at + 16 + b];
    // The name field is 32 bytes and a name that fills it has no terminating zero, so strnlen
    // limits the search to the field.
    r.m_name = std::string(archive.data() + at + 32, strnlen(archive.data() + at + 32, 32));
    r.m_nOffset = at;
    out.push_back(r);
  }
  return out;
}

// Steps over the sections ahead of the object data. With 2 types, 1 GUID, an SCHM size of 0 and 3
// strings taking 20 bytes, GUID is at 192, SCHM at 224, STRS at 240 and the data at 284. The tag
// checks show which step went wrong; an offset beyond the end of the archive makes substr throw.
size_t ObjectDataOffset(const std::string& archive) {
  size_t offset = 64 + 64 * (size_t)U32At(archive, 24);
  EXPECT_EQ(archive.substr(offset, 4), "GUID");
  offset += 16 + 16 * (size_t)U32At(archive, offset + 4);
  EXPECT_EQ(archive.substr(offset, 4), "SCHM");
  // SCHM gives its length in bytes at +8, whereas the GUID section gives an entry count at +4 that
  // has to be multiplied by 16.
  offset += 16 + (size_t)U32At(archive, offset + 8);
  EXPECT_EQ(archive.substr(offset, 4), "STRS");
  uint32_t strings = U32At(archive, offset + 4);
  uint32_t bytes = U32At(archive, offset + 8);
  // The STRS header is 12 bytes, not 16 as in the two sections before it. After it come four bytes
  // per string and then the string bytes.
  return offset + 12 + 4 * (size_t)strings + bytes;
}

// ---- Record decoder

namespace {

// A cursor over the archive whose failure flag stays set: once a read has failed, Ok remains false
// even if later reads succeed. DecodeRecord can therefore read all fields and check once at the
// end.
class Reader {
 public:
  Reader(const std::string& s, size_t at) : m_s(s), m_at(at) {}
  bool Ok() const { return m_bOk; }
  size_t At() const { return m_at; }
  std::string Bytes(size_t n) {
    if (m_at + n > m_s.size()) {
      m_bOk = false;
      // A failed read leaves the position alone and still returns n bytes, all zero, so callers
      // get the width they asked for.
      return std::string(n, '\0');
    }
    std::string out = m_s.substr(m_at, n);
    m_at += n;
    return out;
  }
  // Unsigned LEB128.
  uint64_t Varint() {
    uint64_t v = 0;
    // Allows at most five bytes, the most a 32-bit value needs. Each adds seven bits, lowest
    // first: AC 02 gives 44 + (2 << 7) = 300.
    for (int shift = 0; shift < 35; shift += 7) {
      if (m_at >= m_s.size()) {
        m_bOk = false;
        return 0;
      }
      uint8_t b = (uint8_t)m_s[m_at++];
      v |= (uint64_t)(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    // Reached when the fifth byte still has its continuation bit set, which counts as a damaged
    // value.
    m_bOk = false;
    return v;
  }

 private:
  // A reference, not a copy, so the archive must outlive the reader.
  const std::string& m_s;
  size_t m_at;
  bool m_bOk = true;
};

// For array kinds this is the width of one element, not of the array. A kind that is added to the
// enum but not here falls to the default and is read as a varint.
size_t FixedWidth(Kind kind) {
  switch (kind) {
    case kBool:
    case kU8:
    case kBoolArray:
    case kU8Array:
      return 1;
    case kI16:
    case kU16:
    case kU16Array:
      return 2;
    case kI32:
    case kU32:
    case kF32:
    case kEnum:
    case kI32Array:
    case kU32Array:
    case kF32Array:
      return 4;
    default:
      return 0;  // varint-coded
  }
}

}  // namespace

// Decodes one record, given the offset of its CTNR tag. Strings and containers are stored as
// varints, which are returned as plain numbers: neither the text nor the nested record is
// followed, so the caller has to do that with the number.
std::vector<DecodedField> DecodeRecord(const std::string& archive, size_t offset, const RecordSpec& spec,
                                       size_t* pEnd) {
  Reader r(archive, offset);
  std::vector<DecodedField> out;
  EXPECT_EQ(r.Bytes(4), "CTNR") << spec.m_pClass;
  r.Bytes(3);  // internal flags, user flags, dynamic field count
  for (const FieldSpec& f : spec.m_fields) {
    DecodedField d;
    size_t width = FixedWidth(f.m_kind);
    if (!IsArray(f.m_kind)) {
      if (width) {
        d.m_bytes = r.Bytes(width);
        // This is the raw bit pattern. A kF32 field holding 1.0 gives 0x3F800000, or 1065353216,
        // so floats have to be rebuilt from m_bytes or these bits.
        d.m_nNumber = U32(d.m_bytes);
      } else {
        d.m_nNumber = r.Varint();
      }
    } else {
      d.m_nCount = (uint32_t)r.Varint();
      // Testing Ok here ends the loop soon after the data runs out, even if a damaged count is in
      // the billions. m_nCount keeps the stored count, so after a failure it can differ from the
      // number of elements.
      for (uint32_t i = 0; i < d.m_nCount && r.Ok(); ++i) {
        if (width) {
          std::string b = r.Bytes(width);
          d.m_bytes += b;
          d.m_elements.push_back(U32(b));
        } else {
          d.m_elements.push_back(r.Varint());
        }
      }
    }
    // Done for every field even after a failed read, so entry i of the result always belongs to
    // spec.m_fields[i].
    out.push_back(d);
  }
  EXPECT_TRUE(r.Ok()) << spec.m_pClass << ": record runs past the archive";
  // Gives the offset just past the last field read, which is where a record stored directly behind
  // this one would start. Callers that don't need it pass null.
  if (pEnd) *pEnd = r.At();
  return out;
}

}  // namespace gamedatatest
