// UserProfileMan: the static store of the player profiles. It owns the
// profile set and a counted reference to the current profile (always the
// first of the set after Init, SelectProfile and SetRaw) and is the only
// code that adds, replaces, removes, selects and copies profiles, teams,
// schemes and gamer records. Every other part of the game reads and changes
// the current profile through its accessors: the records of new profiles,
// teams and schemes; the golf challenge records, trophies, credits, shop
// purchases and unlock bits; the progress through the single-player modes,
// the options a profile carries and the online statistics. Setters that
// change saved data mark the profile as needing a save ("NeedsSaved") where
// the data is saved by the storage task afterwards; a few progress setters
// leave the mark to their callers.
//
// The store has no instance. Game thread only; nothing is locked.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "core/GameOptionFlags.h"
#include "data/GameScoreData.h"
#include "data/GamerData.h"
#include "data/LandRefData.h"
#include "data/PickupDataCon.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"

class UserProfileMan {
 public:
  // Which teams, schemes and landscape references a walk over the whole
  // set yields; an item of profile i (0 = first) is yielded:
  enum DataAccess : uint32_t {
    // always;
    kDataAccess_All = 0,
    // when i is 0, or when the profile shares its teams ("TeamShare") and
    // the item was not built into the profile (DataSource not Default);
    kDataAccess_Shared = 1,
    // when i is 0.
    kDataAccess_Current = 2,
  };

  static constexpr uint32_t kMaxTeams = 16;
  static constexpr uint32_t kMaxGamers = 20;
  static constexpr uint32_t kBackUpSize = 0xA5000;  // 675,840 bytes
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoleSlots = 23;
  static constexpr uint32_t kNumTrophies = 10;
  static constexpr uint32_t kNumShopSlots = 100;
  static constexpr uint32_t kNumUnlockWords = 347;
  static constexpr uint32_t kNumTimeAttackRecords = 30;
  static constexpr uint32_t kNumRetrySlots = 30;
  static constexpr uint32_t kNumChatStrings = 8;
  static constexpr uint32_t kPicksPerHole = 40;

  // ---- Life cycle ----------------------------------------------------
  // A set holding one default profile (CreateProfile), current and first.
  static void Init();
  // Drops the set and the current profile.
  static void Kill();

  // The profile set and the current profile (null before Init and after
  // Kill). The save blob and the storage task read them here.
  static UserProfileDataSet* GetList();
  static UserProfileData* GetCurrent();

  // ---- Iterators (plain values; Next returns null at the end) --------
  class ProfileIter {
   public:
    ProfileIter() = default;
    UserProfileData* Next();

   private:
    uint32_t m_nIndex = 0;
  };

  // The current profile's gamer list in order.
  class GamerIter {
   public:
    GamerIter() { Init(); }
    void Init() { m_nIndex = 0; }
    GamerData* Next();

   private:
    uint32_t m_nIndex = 0;
  };

  // The team lists of every profile under the access kind.
  class TeamIter {
   public:
    explicit TeamIter(DataAccess access) { Init(access); }
    void Init(DataAccess access);
    TeamData* Next();

   private:
    DataAccess m_eAccess = kDataAccess_All;
    uint32_t m_nProfile = 0;
    uint32_t m_nItem = 0;
    bool m_bEnded = false;
  };

  // The scheme lists of every profile under the access kind.
  class SchemeIter {
   public:
    explicit SchemeIter(DataAccess access);
    SchemeData* Next();

   private:
    DataAccess m_eAccess = kDataAccess_All;
    uint32_t m_nProfile = 0;
    uint32_t m_nItem = 0;
    bool m_bEnded = false;
  };

  // ---- Queries -------------------------------------------------------
  static TeamData* GetTeam(DataAccess access, uint32_t ident);
  static uint32_t GetTeamCount(DataAccess access);
  static uint32_t GetSchemeCount(DataAccess access);
  // The current profile's first built-in scheme with this title name.
  static SchemeData* GetSchemeFromName(const char* pName);
  static SchemeData* GetBeginnerScheme();
  static LandRefData* GetSelectedLandRef();
  static uint32_t GetProfileCount();
  static StringName* GetTitle();
  // The title name, looked up in the text tables when translatable.
  static XString GetDisplayName();
  // Letter case ignored.
  static bool IsProfileTitleInUse(const char* pTitle);
  // Keeps only '0'-'9', 'A'-'Z', 'a'-'z' in the title (in place); true when
  // nothing was dropped from a title of 1 to 20 bytes and 6 to 12 remain.
  static bool IsProfileTitleValid(XString& title);
  static bool IsProfileModified();
  static void SetProfileModified(bool bModified);
  static bool GetIsGuest();
  static bool GetIsAutoSave();

  // ---- Changes -------------------------------------------------------
  // Store a copy (XContainer::CreateClone) and return the stored copy.
  // Teams, schemes and gamers go into the current profile. InsertTeam
  // returns null when 16 teams are stored and none has the team's ident.
  static UserProfileData* InsertProfile(const UserProfileData* pProfile);
  static TeamData* InsertTeam(const TeamData* pTeam);
  static SchemeData* InsertScheme(const SchemeData* pScheme);
  static GamerData* InsertGamer(const GamerData* pGamer);
  // By title (profiles) or ident (teams, schemes); absent targets change
  // nothing.
  static void RemoveProfile(const UserProfileData* pProfile);
  static void RemoveTeam(const TeamData* pTeam);
  static void RemoveScheme(const SchemeData* pScheme);
  // Makes the set's profile with the same title current and first.
  static void SelectProfile(const UserProfileData* pProfile);
  // Does not mark the profile modified.
  static void SetSelectedScheme(const SchemeData* pScheme);
  // Deep copies; the profile copy has "NeedsSaved" cleared.
  static ZymPtr<UserProfileData> CloneProfile();
  static ZymPtr<TeamData> CloneTeam(TeamData* pTeam);
  // The archive of the current profile in the fixed back-up buffer. A
  // profile whose archive does not fit is refused (false) and the previous
  // back-up stays.
  static bool CreateBackUp();
  // Reads the back-up back, inserts and selects it; false (nothing
  // changed) when the buffer holds no profile.
  static bool RestoreBackUp();

  // ---- The save blob (defined with the blob's own code) ---------------
  // Writes the blob of the set into the buffer; returns its size field.
  static uint32_t GetRaw(uint8_t* pBuffer, uint32_t capacity);
  // Checks a blob and, when it passes, replaces the set.
  static void SetRaw(const uint8_t* pBuffer, uint32_t length);

  // ---- New records ---------------------------------------------------
  // These draw from the logic random stream and set the task manager's
  // update type to 2 first (it is not set back).
  static ZymPtr<UserProfileData> CreateProfile();
  static ZymPtr<TeamData> CreateGolferTeam();
  static ZymPtr<TeamData> CreateTeam();
  static ZymPtr<SchemeData> CreateScheme();
  static ZymPtr<LandRefData> CreateLandRef();
  static void AddPickupDataToProfile(UserProfileData* pProfile);
  // Writes the rope tweaks into weapon entries 52 to 56 (grown as needed).
  static SchemeData* Entweakify(SchemeData* pScheme);
  // "Ammo" (bAmmo) or "TurnDelay" of a weapon entry; 0 beyond the array.
  static uint8_t GetPatchTweak(const SchemeData* pScheme, uint32_t entry, bool bAmmo);
  // Grows the array to entry + 1 entries, then sets the field.
  static void SetPatchTweak(SchemeData* pScheme, uint32_t entry, bool bAmmo, uint8_t value);

  // ---- Golf challenge records (course 0 to 3) ------------------------
  // Store a higher score; true (and a leaderboard upload) when it is.
  static bool SkillShotScore(uint32_t course, uint32_t score);
  static bool TargetScore(uint32_t course, uint32_t score);
  static bool ChipInScore(uint32_t course, uint32_t score);
  static bool KeepUpsScore(uint32_t course, uint32_t score);
  static bool TimeAttackScore(uint32_t course, uint32_t score);
  // Store the last time; true when it is the new best time.
  static bool SkillShotTime(uint32_t course, float time);
  static bool TargetTime(uint32_t course, float time);
  static bool ChipInTime(uint32_t course, float time);
  static bool KeepUpsTime(uint32_t course, float time);
  static bool TimeAttackTime(uint32_t course, float time);
  static uint32_t SkillShotGetScore(uint32_t course);
  static uint32_t TargetGetScore(uint32_t course);
  static uint32_t ChipInGetScore(uint32_t course);
  static uint32_t KeepUpsGetScore(uint32_t course);
  static uint32_t TimeAttackGetScore(uint32_t course);
  static void SkillShotGetTimes(uint32_t course, float& current, float& best);
  static void TargetGetTimes(uint32_t course, float& current, float& best);
  static void ChipInGetTimes(uint32_t course, float& current, float& best);
  static void KeepUpsGetTimes(uint32_t course, float& current, float& best);
  static void TimeAttackGetTimes(uint32_t course, float& current, float& best);

  // ---- Trophies, score cards, progression ----------------------------
  static uint32_t GetRuvaTrophiesAwarded();
  static void SetRuvaTrophiesAwarded(uint32_t mask, uint32_t trophy);
  static int32_t GetRuvaTrophyScore(uint32_t trophy);
  static XString GetRuvaTrophyDate(uint32_t trophy);
  static XString GetRuvaTrophyGolferName(uint32_t trophy);
  static GameScoreData* GetCampaignScoreCard(uint32_t i);
  static GameScoreData* GetTournamentScoreCard(uint32_t i);
  // The four progression records, indexed by course.
  static RuvaCourseProgressionDataContainer** GetRuvaCourseProgressionData();
  static PickupDataCon* GetPickupData();
  static void IncrementScoreMods();

  // ---- Credits -------------------------------------------------------
  static uint32_t GetCreditsAvailable();
  // Refuses (false) an award that would wrap the counter.
  static bool AwardCredits(uint32_t credits);
  // Refuses (false) to go below 0.
  static bool DeductCredits(uint32_t credits);
  static uint32_t GetLastCreditAward();

  // ---- Shop items and unlocks ----------------------------------------
  static bool IsRuvaShopItemBought(uint16_t id);
  static void SetRuvaShopItemBought(uint16_t id);
  // Records every free shop item as bought; null: the current profile.
  static void InitSoldShopItems(UserProfileData* pProfile);
  static bool GetIsUnlocked(uint32_t bit);
  static void SetIsUnlocked(uint32_t bit, bool bOn);

  // ---- Progress ------------------------------------------------------
  static uint8_t GetCurrentCampaign();
  static void SetCurrentCampaign(uint8_t value);
  static uint8_t GetCurrentPuzzle();
  static void SetCurrentPuzzle(uint8_t value);
  static uint8_t GetCurrentTutorial();
  static void SetCurrentTutorial(uint8_t value);
  static uint8_t GetCurrentWarZoneMission();
  static void SetCurrentWarZoneMission(uint8_t value);
  static uint8_t GetCurrentTimeAttack();
  static void SetCurrentTimeAttack(uint8_t value);
  static uint8_t GetCompletedTutorials();
  static void SetCompletedTutorials(uint8_t value);
  static uint8_t GetNumAttempts(uint32_t slot);
  static void SetNumAttempts(uint8_t count, uint32_t slot);

  static bool GetCampaignCompleted(uint8_t n);
  static void SetCampaignCompleted(uint8_t n);
  static bool GetPuzzleCompleted(uint8_t n);
  static void SetPuzzleCompleted(uint8_t n);
  static bool GetWarZoneMissionCompleted(uint8_t n);
  static void SetWarZoneMissionCompleted(uint8_t n);
  static bool GetTimeAttackCompleted(uint8_t n);
  static void SetTimeAttackCompleted(uint8_t n);
  // Reads profile p, or the current profile when p is null.
  static bool GetIsMedalAwarded(uint32_t n, UserProfileData* pProfile = nullptr);
  static void SetIsMedalAwarded(uint32_t n, bool bOn);
  static bool HasPlayedCampaignMovie(uint32_t n);
  static void SetCampaignMoviePlayed(uint32_t n, bool bOn);

  // Ten slots of three times, fastest first. True only for a new fastest.
  static bool SubmitFastTimeAttack(uint8_t slot, float time);
  static float RetrieveFastTimeAttack(uint8_t slot, uint32_t place);
  // Whether a campaign feature applies to the game being played.
  static bool CampaignFlagSet(uint32_t flags);

  // ---- Options -------------------------------------------------------
  static float GetSoundVolume();
  static void SetSoundVolume(float volume);
  static float GetMusicVolume();
  static void SetMusicVolume(float volume);
  static void SetLanguageId(uint32_t id);
  static bool GetPushToTalk();
  static void SetPushToTalk(bool bOn);
  static uint8_t GetPassMode();
  static void SetPassMode(uint8_t mode);
  static void SetPassWord(const XString& password);
  // Steam enabled and its user logged on (not the stored flag).
  static bool GetIsOnlineProfile();
  static void SetIsOnlineProfile(bool bOnline);
  static bool GetShopIntroHasRun();
  static void SetShopIntroHasRun(bool bRun);
  static uint32_t GetBonusHatDate();
  static void SetBonusHatDate(uint32_t date);
  static float GetLatitude();
  static float GetLongitude();
  static uint8_t GetSkinColourMode();
  // The tap-tap control flag of the team in game slot 0.
  static bool GetRuvaControlTapTap();

  // ---- Online statistics ---------------------------------------------
  static uint8_t GetKillsInRound();
  static void SetKillsInRound(uint8_t kills);
  static uint8_t GetOnlineWins();
  static uint8_t GetOnlineWinsSinceLoss();
  static uint8_t GetCompletedOnlineGames();
  static void WonOnlineGame();
  static void LostOnlineGame();
  static void CompletedOnlineGame();
  static bool GetAnnihilation();
  static void SetAnnihilation();
  static bool GetOutstandingBravery();
  static void SetOutstandingBravery();

 private:
  // Counted references (a new object is referenced before the old one is
  // released).
  static UserProfileDataSet* g_list;
  static UserProfileData* g_data;
  static uint8_t g_backup_array[kBackUpSize];
  static uint32_t g_last_credit_award;
};
