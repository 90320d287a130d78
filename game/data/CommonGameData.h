// CommonGameData: the game's common data object, held by the start-up
// service for the life of the process and reached through c_pTheInstance.
// It holds the set-up of the current game, or of the next one while the
// front end prepares it (GameData: the four game slots, the scheme and
// landscape reference, the golf course and holes, the objects placed by a
// mission and the crates dropped in later turns), the set-ups that fill it
// for each kind of game, its network form that a networked match sends to
// the peers, and the catalogues read from the text data at start: the
// golf courses and holes, the shop items, the golf challenges and the club
// tweaks (with the unlock rules and score computations built on them, in
// the base classes), the mission mappings that turn a mission's menu
// position into its script number, and the badges and watches of the golf
// shop. Game thread only.
#pragma once

#include <cstdint>

#include "XBase/IUnknown.h"
#include "XBase/XString.h"
#include "XBase/ZymBase.h"
#include "XBase/ZymPtr.h"
#include "data/ClubTweakCatalogue.h"
#include "data/LandRefData.h"
#include "data/RuvaScores.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"

class StringName;

class CommonGameData : public RuvaScores, public ClubTweakCatalogue {
 public:
  // ---- The game data -------------------------------------------------
  static constexpr uint32_t kNumGameSlots = 4;
  static constexpr uint32_t kMaxObjectPlacements = 52;
  static constexpr uint32_t kMaxCrateDrops = 32;
  static constexpr uint32_t kNumTipStrings = 3;
  // The score card of the game being played.
  static constexpr uint32_t kCurrentGameScoreCard = 11;
  // Bytes of the network set-up buffer before its two archives.
  static constexpr uint32_t kNetworkFixedSize = 2618;
  // The hole slots of a course; golf utilities 0 to 5, 7 for none.
  static constexpr uint32_t kNumHoleSlots = 23;
  static constexpr uint32_t kNumGolfUtilities = 6;
  static constexpr uint8_t kNoUtility = 7;
  // Golf weapons a creature starts with.
  static constexpr uint32_t kWeaponGolfMine = 12;
  static constexpr uint32_t kWeaponGolfBall = 13;

  // Rule set of the game logic.
  enum LogicType : uint32_t {
    kLogicType_Default = 0,
    kLogicType_Tutorial = 1,
    // Campaign, war zone, puzzle, time attack and training.
    kLogicType_SinglePlayer = 2,
    kLogicType_Survival = 3,
    kLogicType_Golf = 4,
  };

  // Kind of golf game.
  enum eRuvaGameType : uint32_t {
    kRuvaGameType_Career = 0,
    kRuvaGameType_Tournament = 1,
    kRuvaGameType_HotSeat = 2,
    kRuvaGameType_SkillShot = 3,
    kRuvaGameType_TimeAttack = 4,
    kRuvaGameType_ChipIn = 5,
    kRuvaGameType_Targets = 6,
    kRuvaGameType_KeepieUppies = 7,
  };

  // One object placed on the landscape by a mission's object script; 44
  // bytes, copied whole.
  struct ObjectPlacement {
    static constexpr uint32_t kNameSize = 16;
    // 0 creature, 1 weapon crate, 2 health crate, 3 mine, 4 barrel, 5 fire,
    // 6 electromagnet, 7 sentry gun, 8 target, 9 exit point, 10 trigger.
    uint32_t m_nKind = 0;
    // -1 when not given.
    float m_fX = -1.0f;
    float m_fY = -1.0f;
    // By kind (a crate's third is its spawn turn); -1 when not given.
    int32_t m_nParam[4] = {-1, -1, -1, -1};
    // NUL-terminated; creatures only.
    char m_Name[kNameSize] = {};
  };

  // A crate placed at the pre-turn whose turn count is spawn turn + 1.
  struct CrateDrop {
    uint32_t m_nPlacement = 0;
    uint32_t m_nSpawnTurn = 0;
  };

  struct GameSlot {
    uint32_t m_nIndex = 0;
    // Alliance group, also the slot's colour in kTeamColours (0 to 3).
    uint32_t m_nAlliedGroup = 0;
    XString m_Title;
    ZymPtr<TeamData> m_pTeam;
    // The input player bound to the slot.
    ZymPtr<IUnknown> m_pPlayer;
    // 0 a local player, 2 the computer.
    uint32_t m_nControl = 0;
  };

  struct GameData {
    uint32_t m_nNumTeams = 0;
    GameSlot m_Slots[kNumGameSlots];
    uint32_t m_nNumPlobs = 0;
    uint32_t m_nRandomSeed = 0;
    // A private copy, never a profile's record.
    ZymPtr<SchemeData> m_pScheme;
    uint32_t m_nTheme = 0;
    uint32_t m_nReserved1 = 0;
    uint32_t m_nRoundTimeType = 0;
    uint32_t m_nConvertLandscape = 0;
    uint32_t m_nReserved2 = 0;
    uint32_t m_nHumanTeamDeathType = 0;
    // A private copy, never a profile's record.
    ZymPtr<LandRefData> m_pLandRef;
    uint32_t m_nLogicType = kLogicType_Default;
    // 1 quick game, 2 puzzle, 3 campaign and survival, 4 war zone, 5 time
    // attack, 6 tutorial, 7 training, 8 golf.
    uint32_t m_nSinglePlayerMode = 0;
    uint8_t m_bSinglePlayerWon = 0;
    uint32_t m_nCurrentTeam = 0;
    uint8_t m_bFortsModeAlliancesSet = 0;
    uint32_t m_nRuvaGameType = kRuvaGameType_Career;
    uint32_t m_nCurrentCourse = 0;
    uint32_t m_nCurrentHole = 0;
    uint32_t m_nLastHole = 0;
    uint32_t m_nFirstHole = 0;
    ObjectPlacement m_Placements[kMaxObjectPlacements];
    uint32_t m_nNumPlacements = 0;
    CrateDrop m_CrateDrops[kMaxCrateDrops];
    uint32_t m_nNumCrateDrops = 0;
    XString m_IntroText;
    XString m_BriefingText;
    XString m_RetryTips[kNumTipStrings];
  };

  // Red, green, blue, alpha by allied group.
  static const uint8_t kTeamColours[kNumGameSlots][4];

  static CommonGameData* c_pTheInstance;

  // Sets c_pTheInstance to this object.
  CommonGameData();
  // When this object is the instance: clears c_pTheInstance.
  ~CommonGameData();
  CommonGameData(const CommonGameData&) = delete;
  CommonGameData& operator=(const CommonGameData&) = delete;

  // Resets the game data with the theme and builds the catalogues: mission
  // mappings, courses (three passes), badges, watches, shop items, golf
  // challenges and club tweaks, in that order.
  void Initialise(uint32_t theme);
  // Number of teams, creatures, seed and the rule fields 0, a copy of the
  // profile's beginner scheme and selected landscape reference, empty
  // texts, the attract teams in the slots (but counted as none) and the
  // tunables read again. Theme, placements and slots are kept.
  void ResetAllData();
  void ClearGameTeams() { m_GameData.m_nNumTeams = 0; }
  // Fills the next slot with the team (a reference is taken). A fifth slot
  // is refused (false, nothing changes).
  bool AppendGameSlot(TeamData* pTeam, uint32_t control, const XString& title);
  // The looks of a profile team onto slot 0's team.
  void CopyTeamAppearance(const TeamData* pSource);
  // Clones of the current profile's built-in teams, at most count.
  void SetupAttractTeams(uint32_t count);
  // Appends the crates of the placements that drop in a later turn; stops
  // at kMaxCrateDrops.
  void SetupCrateDropList() { BuildCrateDropList(m_GameData); }
  static void BuildCrateDropList(GameData& data);
  // Reads a mission script into the game data.
  void LoadScript(const char* pName, bool bWithScheme);

  GameData& GetGameData() { return m_GameData; }
  const GameData& GetGameData() const { return m_GameData; }

  // ---- Plain accessors (slot, placement, crate drop and tip indices are
  // checked: an index out of range stops at an assertion) --------------
  static uint32_t GetGameSlotCount();
  static TeamData* GetGameSlotTeam(uint32_t i);
  static uint32_t GetGameSlotControl(uint32_t i);
  static uint32_t GetGameSlotAlliedGroup(uint32_t i);
  static const uint8_t* GetGameSlotColour(uint32_t i);
  static const uint8_t (*GetTeamColours())[4] { return kTeamColours; }
  static IUnknown* GetGameSlotZubPlayer(uint32_t i);
  static XString GetGameSlotTitle(uint32_t i);
  static uint8_t GetGameSlotHudSkin(uint32_t i);
  static void SetGameSlotTeamCPUCharacter(uint32_t i, uint8_t value);
  static uint32_t GetTotalPlobs();
  static void SetRandomSeed(uint32_t seed);
  static SchemeData* GetScheme();
  // A copy of the scheme; in a networked match its "RoundsToWin" is 1.
  static void SetScheme(const SchemeData* pScheme);
  // 6 when there is no scheme.
  static uint32_t GetGameType();
  static void SetGameType(uint8_t type);
  // "Ammo" of the scheme's 50 weapons into out[0..49].
  void GetCurrentSchemeAmmo(uint8_t* pOut, uint32_t unused) const;
  static uint32_t GetTheme();
  static void SetTheme(uint32_t theme);
  static uint32_t GetConvertLandscape();
  static uint32_t GetHumanTeamDeathType();
  static LandRefData* GetLandRefData();
  static ZymPtr<LandRefData> GetLandRefDataZymPtr();
  // A copy of the reference.
  static void SetLandRefData(const LandRefData* pLandRef);
  static uint32_t GetLandscapeSeed();
  static void SetLandscapeSeed(uint32_t seed);
  static void SetLandscapeType(LandRefType type);
  static float GetWaterLevel();
  static uint8_t GetLandRefNumPlacedObjects();
  static void SetLandRefNumPlacedObjects(uint8_t count);
  static bool IsLandscapeRandom();
  static bool IsLandscapeAMask();
  static uint32_t GetLogicType();
  static void SetLogicType(uint32_t type);
  uint32_t GetSinglePlayerMode() const { return m_GameData.m_nSinglePlayerMode; }
  void SetSinglePlayerMode(uint32_t mode) { m_GameData.m_nSinglePlayerMode = mode; }
  bool GetSinglePlayerWon() const { return m_GameData.m_bSinglePlayerWon != 0; }
  void SetSinglePlayerWon(bool bWon) { m_GameData.m_bSinglePlayerWon = bWon ? 1 : 0; }
  static uint32_t GetCurrentTeam();
  static void SetCurrentTeam(uint32_t team);
  static bool GetFortsModeAlliancesSet();
  static void SetFortsModeAlliances(bool bSet);
  static uint32_t GetRuvaGameType();
  static uint32_t GetCurrentCourse();
  static uint32_t GetCurrentHole();
  // The par of the current course's current hole from the course
  // catalogue; 0 without the common game data or when the current course
  // or hole is none of the catalogue's.
  static uint32_t GetCurrentHolePar();
  static uint32_t GetFirstHole();
  static uint32_t GetLastHole();
  static int32_t GetPreChallengeCourse();
  static int32_t GetPreChallengeHole();
  static ObjectPlacement* GetObjectPlacement(uint32_t i);
  // Copies all 44 bytes.
  static void SetObjectPlacement(uint32_t i, const ObjectPlacement* pPlacement);
  static uint32_t GetNumObjectPlacements();
  // Above kMaxObjectPlacements stops at an assertion.
  static void SetNumObjectPlacements(uint32_t count);
  static const CrateDrop* GetCrateDrop(uint32_t i);
  static uint32_t GetNumCrateDrops();
  static XString GetIntroText();
  static XString GetBriefingText();
  static XString GetTipString(uint32_t i);
  uint32_t GetReturnScreen() const { return m_nReturnScreen; }
  void SetReturnScreen(uint32_t screen) { m_nReturnScreen = screen; }
  // The return screen of the running custom golf match: its set-up records
  // it once, and every following hole or replay of the match (set up again
  // after the return has reset the return screen) goes back to it. A new
  // match starts with the hot-seat screens'; the local match set-up makes
  // it its own.
  uint32_t GetMatchReturnScreen() const { return m_nMatchReturnScreen; }
  void SetMatchReturnScreen(uint32_t screen) { m_nReturnScreen = m_nMatchReturnScreen = screen; }
  // The golf challenge the next-hole screen offers after a game; -1 none.
  int32_t GetNextChallenge() const { return m_nNextChallenge; }
  void SetNextChallenge(int32_t challenge) { m_nNextChallenge = challenge; }
  void ClearNextChallenge() { m_nNextChallenge = -1; }
  bool GetAutoPlay() const { return m_bAutoPlay != 0; }
  void SetAutoPlay(bool bOn) { m_bAutoPlay = bOn ? 1 : 0; }
  // Set when the player abandons the running game: its end then shows no
  // result screen. Each game set up for loading starts with it clear.
  bool IsGameQuit() const { return m_bGameQuit != 0; }
  void SetGameQuit(bool bQuit) { m_bGameQuit = bQuit ? 1 : 0; }
  uint32_t GetSurvivalTheme() const { return m_nSurvivalTheme; }
  // Test access: the survival theme a survival set-up leaves, without its
  // script.
  void SetSurvivalThemeForTest(uint32_t theme) { m_nSurvivalTheme = theme; }
  // The survival kill counter: a person's fire punch that can kill counts
  // one.
  uint32_t GetSurvivalKills() const { return m_nSurvivalKills; }
  void AddSurvivalKill() { ++m_nSurvivalKills; }

  // ---- Derived queries -----------------------------------------------
  // The golf ball, or the golf mine in a career game; 0 outside golf.
  static uint32_t GetStartingWeapon();
  static bool IsMultiplayerRuvaGame();
  // Position of slot i's team among the current profile's teams, matched
  // by title among the golfers; 0 without a match.
  static uint32_t GetGameSlotPortraitID(uint32_t i);
  // "CurrentUtility" of the profile's team of the current slot (7, none,
  // when there is no such team).
  static uint8_t GetCurrentTeamUtility();
  static void SetCurrentTeamUtility(uint8_t utility);

  // ---- Game set-ups --------------------------------------------------
  void SetupScriptGame(const char* pName);
  void SetupWifi();
  void SetupSurvivalGame(uint32_t theme);
  // With count 0 the slots of the running game stay (the next hole).
  void SetupRuvaGame(uint32_t type, uint32_t course, uint32_t hole, const ZymPtr<TeamData>* pTeams, uint32_t count);
  // Challenge index (low 8 bits) of a filled record; an empty record or an
  // index beyond the catalogue sets nothing up.
  void SetupRuvaChallenge(uint32_t index);
  void SetupCustomRuvaGame(uint32_t course, uint32_t hole, uint32_t lastHole, bool bNewGame,
                           const ZymPtr<TeamData>* pTeams, uint32_t count);
  // Makes the team one golfer with its golf bag, as the golf set-ups do
  // for the teams they take: a network game's own team, handed over in the
  // lobby, goes into the game so.
  void SetupGolfTeam(TeamData* pTeam);
  // Binds the slots to their input players and seeds the logical random
  // state; the last step before a game loads.
  void CompleteFrontendToGameData();

  // ---- Network set-up buffer -----------------------------------------
  // Writes the match's part of the game data and returns the bytes
  // written; 0 (and nothing written) when it does not fit in size bytes.
  uint32_t Save(void* pBuffer, uint32_t size) const;
  // Reads a buffer written by Save. Every count, index and enumeration is
  // checked and both archives must hold records of the right class; a bad
  // buffer changes nothing and fails with ZYM_E_FAIL (ZYM_E_POINTER for a
  // null buffer).
  ZRESULT Load(const void* pBuffer, uint32_t size);

  // ---- Catalogues ----------------------------------------------------
  static constexpr uint32_t kNumBadges = 11;
  static constexpr uint32_t kNumWatches = 10;
  static constexpr uint32_t kMaxShotVariations = 30;
  static constexpr uint32_t kNumPuzzleMissions = 30;
  static constexpr uint32_t kNumCampaignMissions = 35;
  static constexpr uint32_t kNumTimeAttackMissions = 10;
  static constexpr uint32_t kNumWarZoneMissions = 31;
  // Text file ids of the catalogues.
  static constexpr int32_t kMissionMappingsFileId = 8;
  static constexpr int32_t kBadgesFileId = 242;
  static constexpr int32_t kWatchesFileId = 243;

  struct BadgeInfo {
    XString m_Name;
    XString m_Description;
    XString m_Resource;
    uint32_t m_nLuck = 0;
    uint32_t m_nShotVariations = 0;
  };

  struct WatchInfo {
    XString m_Name;
    XString m_Description;
    XString m_Resource;
    uint32_t m_nDuration = 0;
  };

  // Identity defaults, then "Scripts/MissionMappings.txt" over them.
  void SetupMissionMappings();
  // Reads "Badges.txt"; shot variations are capped at 30.
  void SetupBadgeInfo();
  // Reads "Watches.txt".
  void SetupWatchInfo();

  const BadgeInfo& GetBadgeInfo(uint32_t i) const;
  const WatchInfo& GetWatchInfo(uint32_t i) const;

  // Script numbers by menu position, read in place by the mission screens.
  uint8_t m_PuzzleMissionMapping[kNumPuzzleMissions] = {};
  uint8_t m_CampaignMissionMapping[kNumCampaignMissions] = {};
  uint8_t m_TimeAttackMissionMapping[kNumTimeAttackMissions] = {};
  uint8_t m_WarZoneMissionMapping[kNumWarZoneMissions] = {};

 private:
  static CommonGameData& Instance();
  static GameSlot& Slot(uint32_t i);
  // The theme of a golf course's folder and the landscape file of a hole
  // (course below 4 and hole below 23: an invariant).
  void SetCourseThemeAndLevel(uint32_t course, uint32_t hole);
  // The current profile's team at a position of its team list, or null.
  static TeamData* PortraitTeam(uint32_t position);
  // The localised text of a key; the key itself without a text service.
  static XString LocalText(const XString& key);
  // A title for display: looked up when translatable, else as it is.
  static XString DisplayTitle(const StringName* pTitle);

  BadgeInfo m_BadgeInfo[kNumBadges];
  WatchInfo m_WatchInfo[kNumWatches];

  // Set while the attract screen waits for a key.
  uint8_t m_bAutoPlay = 0;
  // The player quit the running game.
  uint8_t m_bGameQuit = 0;
  // The front-end screen to rebuild after the game.
  uint32_t m_nReturnScreen = 0;
  // The return screen every hole of the running custom match goes back to.
  uint32_t m_nMatchReturnScreen = 22;
  int32_t m_nNextChallenge = -1;
  GameData m_GameData;
  // Course and hole before a golf challenge was set up; -1 for none.
  int32_t m_nPreChallengeCourse = -1;
  int32_t m_nPreChallengeHole = -1;
  uint32_t m_nSurvivalTheme = 0;
  uint32_t m_nSurvivalKills = 0;
};
