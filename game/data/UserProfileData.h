// A player profile: the title and flag, the options (volumes, language,
// voice chat), the teams, schemes and landscape references the player owns,
// the golf career and challenge progress, trophies, credits and bought shop
// items, and the records of the older battle modes. Every per-course array
// is indexed by course 0 to 3. The profile store fills a new profile and
// brings the arrays to the lengths it keeps.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/DataSource.h"
#include "data/FlagData.h"
#include "data/GameScoreData.h"
#include "data/GamerData.h"
#include "data/LandRefData.h"
#include "data/PickupDataCon.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"

ZYM_DECLARE_CLASS(UserProfileData);
ZYM_DECLARE_SUBTYPE(UserProfileData);

// Single values are private behind accessors, while the array fields are public and edited in
// place through ZymMF. The setters only store: none checks a range, and none marks the profile as
// changed, so code that edits a profile and wants it saved also calls SetNeedsSaved(true).
class UserProfileData : public XContainer {
  ZYM_CONTAINER(UserProfileData);

 public:
  // Gives none of the arrays a length. Code that indexes them by course or trophy has to work on a
  // profile that the profile store has already filled.
  explicit UserProfileData(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~UserProfileData() override;

  unsigned int GetRevision() const { return m_nRevision; }
  void SetRevision(unsigned int value) { m_nRevision = value; }
  bool GetNeedsSaved() const { return m_bNeedsSaved; }
  void SetNeedsSaved(bool value) { m_bNeedsSaved = value; }
  StringName* GetTitle() const { return m_pTitle; }
  // Uses ZymSet rather than a plain assignment because the title is a reference-counted object
  // that others may hold too. Storing the pointer directly would upset the count.
  void SetTitle(StringName* value) { ZymSet(m_pTitle, value); }
  unsigned int GetIdent() const { return m_nIdent; }
  void SetIdent(unsigned int value) { m_nIdent = value; }
  bool GetIsGuest() const { return m_bIsGuest; }
  void SetIsGuest(bool value) { m_bIsGuest = value; }
  bool GetIsAutoSave() const { return m_bIsAutoSave; }
  void SetIsAutoSave(bool value) { m_bIsAutoSave = value; }
  bool GetIsOnlineProfile() const { return m_bIsOnlineProfile; }
  void SetIsOnlineProfile(bool value) { m_bIsOnlineProfile = value; }
  // Returns a reference to the member, so the text seen through it changes with the next
  // SetClanName and must not be used after the profile is gone. Copy it to keep it.
  const XString& GetClanName() const { return m_ClanName; }
  void SetClanName(const XString& value) { m_ClanName = value; }
  FlagData* GetFlagData() const { return m_pFlagData; }
  void SetFlagData(FlagData* value) { ZymSet(m_pFlagData, value); }
  float GetLongitude() const { return m_fLongitude; }
  void SetLongitude(float value) { m_fLongitude = value; }
  float GetLatitude() const { return m_fLatitude; }
  void SetLatitude(float value) { m_fLatitude = value; }
  bool GetLandRefShare() const { return m_bLandRefShare; }
  void SetLandRefShare(bool value) { m_bLandRefShare = value; }
  int GetSelectedLandRefIdent() const { return m_nSelectedLandRefIdent; }
  void SetSelectedLandRefIdent(int value) { m_nSelectedLandRefIdent = value; }
  bool GetLandRefMruShare() const { return m_bLandRefMruShare; }
  void SetLandRefMruShare(bool value) { m_bLandRefMruShare = value; }
  bool GetTeamShare() const { return m_bTeamShare; }
  void SetTeamShare(bool value) { m_bTeamShare = value; }
  // This is the team's "Ident", not its position in m_TeamList, so the team has to be searched
  // for. It is signed here while TeamData::GetIdent() is unsigned; comparing the two converts this
  // one to unsigned, so -1 would match only 4294967295.
  int GetSelectedTeamIdent() const { return m_nSelectedTeamIdent; }
  void SetSelectedTeamIdent(int value) { m_nSelectedTeamIdent = value; }
  bool GetSchemeShare() const { return m_bSchemeShare; }
  void SetSchemeShare(bool value) { m_bSchemeShare = value; }
  int GetSelectedSchemeIdent() const { return m_nSelectedSchemeIdent; }
  void SetSelectedSchemeIdent(int value) { m_nSelectedSchemeIdent = value; }
  float GetSfxVolume() const { return m_fSfxVolume; }
  void SetSfxVolume(float value) { m_fSfxVolume = value; }
  float GetMusicVolume() const { return m_fMusicVolume; }
  void SetMusicVolume(float value) { m_fMusicVolume = value; }
  unsigned int GetRuvaTrophiesAwarded() const { return m_nRuvaTrophiesAwarded; }
  // Replaces the whole mask. To add one trophy, read the mask, set the bit and store the result:
  // with trophies 0 and 1 awarded the mask is 3, and adding trophy 5 (bit value 32) makes it 35.
  void SetRuvaTrophiesAwarded(unsigned int value) { m_nRuvaTrophiesAwarded = value; }
  unsigned int GetChipInDistTrophyAward() const { return m_nChipInDistTrophyAward; }
  void SetChipInDistTrophyAward(unsigned int value) { m_nChipInDistTrophyAward = value; }
  unsigned int GetLanguageId() const { return m_nLanguageId; }
  void SetLanguageId(unsigned int value) { m_nLanguageId = value; }
  unsigned char GetCurrentPuzzle() const { return m_nCurrentPuzzle; }
  void SetCurrentPuzzle(unsigned char value) { m_nCurrentPuzzle = value; }
  unsigned char GetCurrentTutorial() const { return m_nCurrentTutorial; }
  void SetCurrentTutorial(unsigned char value) { m_nCurrentTutorial = value; }
  unsigned char GetCurrentCampaign() const { return m_nCurrentCampaign; }
  void SetCurrentCampaign(unsigned char value) { m_nCurrentCampaign = value; }
  unsigned char GetCurrentWarZoneMission() const { return m_nCurrentWarZoneMission; }
  void SetCurrentWarZoneMission(unsigned char value) { m_nCurrentWarZoneMission = value; }
  unsigned char GetCurrentTimeAttack() const { return m_nCurrentTimeAttack; }
  void SetCurrentTimeAttack(unsigned char value) { m_nCurrentTimeAttack = value; }
  unsigned int GetCompletedPuzzles() const { return m_nCompletedPuzzles; }
  void SetCompletedPuzzles(unsigned int value) { m_nCompletedPuzzles = value; }
  unsigned char GetCompletedTutorials() const { return m_nCompletedTutorials; }
  void SetCompletedTutorials(unsigned char value) { m_nCompletedTutorials = value; }
  unsigned int GetCompletedCampaigns() const { return m_nCompletedCampaigns; }
  void SetCompletedCampaigns(unsigned int value) { m_nCompletedCampaigns = value; }
  unsigned int GetCompletedWarZoneMissions() const { return m_nCompletedWarZoneMissions; }
  void SetCompletedWarZoneMissions(unsigned int value) { m_nCompletedWarZoneMissions = value; }
  // Continues GetCompletedCampaigns(), which stops at campaign 29. Campaign 32 is bit 32 - 30 = 2
  // here, value 4. The eight bits reach campaign 37, so a test for a campaign has to pick the mask
  // by its number first.
  unsigned char GetCompletedUnlockCampaigns() const { return m_nCompletedUnlockCampaigns; }
  void SetCompletedUnlockCampaigns(unsigned char value) { m_nCompletedUnlockCampaigns = value; }
  unsigned short GetCompletedTimeAttacks() const { return m_nCompletedTimeAttacks; }
  void SetCompletedTimeAttacks(unsigned short value) { m_nCompletedTimeAttacks = value; }
  unsigned char GetCompletedOnlineGames() const { return m_nCompletedOnlineGames; }
  // The count is a single byte, here and in the online win counters below. A caller that adds one
  // to 255 would store 0, so it has to stop at 255 itself.
  void SetCompletedOnlineGames(unsigned char value) { m_nCompletedOnlineGames = value; }
  unsigned char GetOnlineWinsSinceLoss() const { return m_nOnlineWinsSinceLoss; }
  void SetOnlineWinsSinceLoss(unsigned char value) { m_nOnlineWinsSinceLoss = value; }
  unsigned char GetOnlineWins() const { return m_nOnlineWins; }
  void SetOnlineWins(unsigned char value) { m_nOnlineWins = value; }
  unsigned char GetOutstandingBravery() const { return m_nOutstandingBravery; }
  void SetOutstandingBravery(unsigned char value) { m_nOutstandingBravery = value; }
  unsigned char GetAnnihilation() const { return m_nAnnihilation; }
  void SetAnnihilation(unsigned char value) { m_nAnnihilation = value; }
  unsigned char GetKillsInRound() const { return m_nKillsInRound; }
  void SetKillsInRound(unsigned char value) { m_nKillsInRound = value; }
  unsigned char GetShopIntroHasRun() const { return m_nShopIntroHasRun; }
  void SetShopIntroHasRun(unsigned char value) { m_nShopIntroHasRun = value; }
  unsigned char GetSkinColourMode() const { return m_nSkinColourMode; }
  void SetSkinColourMode(unsigned char value) { m_nSkinColourMode = value; }
  unsigned short GetAwardedMedals() const { return m_nAwardedMedals; }
  void SetAwardedMedals(unsigned short value) { m_nAwardedMedals = value; }
  unsigned int GetCreditsAvailable() const { return m_nCreditsAvailable; }
  // Stores a new balance, not a change to it. The amount is unsigned, so compare price and balance
  // before subtracting: 100 - 150 would wrap to 4294967246 credits.
  void SetCreditsAvailable(unsigned int value) { m_nCreditsAvailable = value; }
  unsigned int GetCampaignMoviesPlayed() const { return m_nCampaignMoviesPlayed; }
  void SetCampaignMoviesPlayed(unsigned int value) { m_nCampaignMoviesPlayed = value; }
  DataSource GetDataSource() const { return m_eDataSource; }
  void SetDataSource(DataSource value) { m_eDataSource = value; }
  unsigned char GetPassMode() const { return m_nPassMode; }
  void SetPassMode(unsigned char value) { m_nPassMode = value; }
  const XString& GetPassWord() const { return m_PassWord; }
  void SetPassWord(const XString& value) { m_PassWord = value; }
  unsigned int GetBonusHatDate() const { return m_nBonusHatDate; }
  void SetBonusHatDate(unsigned int value) { m_nBonusHatDate = value; }
  bool GetDisableVoice() const { return m_bDisableVoice; }
  void SetDisableVoice(bool value) { m_bDisableVoice = value; }
  bool GetPushToTalk() const { return m_bPushToTalk; }
  void SetPushToTalk(bool value) { m_bPushToTalk = value; }
  bool GetBoostMicGain() const { return m_bBoostMicGain; }
  void SetBoostMicGain(bool value) { m_bBoostMicGain = value; }
  float GetVoiceActivationLevel() const { return m_fVoiceActivationLevel; }
  void SetVoiceActivationLevel(float value) { m_fVoiceActivationLevel = value; }
  float GetVoiceVolumeTransmision() const { return m_fVoiceVolumeTransmision; }
  void SetVoiceVolumeTransmision(float value) { m_fVoiceVolumeTransmision = value; }
  float GetVoiceVolumeRecieved() const { return m_fVoiceVolumeRecieved; }
  void SetVoiceVolumeRecieved(float value) { m_fVoiceVolumeRecieved = value; }
  unsigned int GetScoreMods() const { return m_nScoreMods; }
  void SetScoreMods(unsigned int value) { m_nScoreMods = value; }

  // The array fields: read directly, edited copy-on-write (ZymMF).
  // The profile's landscape references and the recently used ones.
  ZymMF<LandRefData*> m_LandRefList;
  ZymMF<LandRefData*> m_LandRefMruList;
  // The selected team is remembered by "Ident", so reordering this list or removing another team
  // does not change the selection.
  ZymMF<TeamData*> m_TeamList;
  // Looked up in the same way, through m_nSelectedSchemeIdent.
  ZymMF<SchemeData*> m_SchemeList;
  // Players met in online lobbies.
  ZymMF<GamerData*> m_GamerList;
  // One career and one tournament score card per course.
  ZymMF<GameScoreData*> m_CampaignScoreCards;
  ZymMF<GameScoreData*> m_TournamentScoreCards;
  // The root of the pickup records.
  ZymMF<PickupDataCon*> m_PickupData;
  // Identifiers of the shop items owned, each once; free entries hold 0.
  ZymMF<unsigned short> m_ShopItemsBought;
  // Per trophy: the golfer, the date ("%d-%d-%d", day, month, year), the course, the hole and the score it was won
  // with.
  ZymMF<XString> m_PlobGolferNameTrophyAward;
  // The five trophy arrays run in parallel: what belongs to one trophy stands at the same index in
  // each, so write and resize them together. The date's numbers are not padded with zeros, so
  // these texts do not sort by date.
  ZymMF<XString> m_RuvaDateTrophyAward;
  // Course 0 is a real course, so a 0 here does not mean that the trophy is missing;
  // m_nRuvaTrophiesAwarded tells that.
  ZymMF<unsigned int> m_ActualCourseTrophyAward;
  ZymMF<unsigned int> m_ActualHoleTrophyAward;
  // Signed, unlike the challenge scores below, so a score under zero can be kept.
  ZymMF<int> m_RuvaScoreTrophyAward;
  // Three best times per time attack, fastest first, at 3 * time attack + place.
  ZymMF<float> m_TimeAttackRecords;
  // Unlockable n is bit n % 32 of entry n / 32.
  ZymMF<unsigned int> m_UnlockableList;
  // Attempts made, per attempt counter.
  ZymMF<unsigned char> m_CurrentRetries;
  // The quick-chat phrases.
  ZymMF<StringName*> m_ChatStrings;
  // Golf challenges, per course: latest and best times, then best scores.
  ZymMF<float> m_TimeAttackCurrentTime;
  // One time per course, not to be confused with m_TimeAttackRecords, which keeps three per time
  // attack: there the second place (place 1) of time attack 2 is entry 3 * 2 + 1 = 7.
  ZymMF<float> m_TimeAttackBestTime;
  // Each challenge keeps its latest time apart from its best, so a new attempt can be recorded
  // without losing the record.
  ZymMF<float> m_KeepUpCurrentTime;
  ZymMF<float> m_KeepUpBestTime;
  ZymMF<float> m_SkillShotCurrentTime;
  ZymMF<float> m_SkillShotBestTime;
  ZymMF<float> m_ChipInCurrentTime;
  ZymMF<float> m_ChipInBestTime;
  ZymMF<float> m_TargetCurrentTime;
  ZymMF<float> m_TargetBestTime;
  // Best scores, indexed by course like the times, but whole numbers that cannot go below zero.
  ZymMF<unsigned int> m_TimeAttackScores;
  ZymMF<unsigned int> m_KeepUpScores;
  ZymMF<unsigned int> m_SkillShotScores;
  ZymMF<unsigned int> m_ChipInScores;
  ZymMF<unsigned int> m_TargetScores;
  // Golf career progress, one record per course.
  ZymMF<RuvaCourseProgressionDataContainer*> m_RuvaCourseProgressionData;

 private:
  unsigned int m_nRevision = 0;
  // The profile has changed since it was last saved.
  bool m_bNeedsSaved = false;
  // Null until a title is set, so GetTitle() can return null on a new profile.
  StringName* m_pTitle = nullptr;
  unsigned int m_nIdent = 0;
  bool m_bIsGuest = false;
  bool m_bIsAutoSave = false;
  bool m_bIsOnlineProfile = false;
  XString m_ClanName;
  // Null until a flag is set, as with the title.
  FlagData* m_pFlagData = nullptr;
  float m_fLongitude = 0.0f;
  // Longitude 0 and latitude 0 are a real place too, so these defaults alone do not show whether a
  // position was ever stored.
  float m_fLatitude = 0.0f;
  bool m_bLandRefShare = false;
  // "Ident" of the selected landscape reference; likewise for teams and schemes.
  int m_nSelectedLandRefIdent = 0;
  bool m_bLandRefMruShare = false;
  bool m_bTeamShare = false;
  // Starts at 0, which is also the "Ident" of a team that the profile store has not numbered yet,
  // so 0 does not single out a stored team.
  int m_nSelectedTeamIdent = 0;
  bool m_bSchemeShare = false;
  int m_nSelectedSchemeIdent = 0;
  // The volumes start at 1 rather than 0, so a profile whose options were never touched is not
  // silent.
  float m_fSfxVolume = 1.0f;
  float m_fMusicVolume = 1.0f;
  // Bit n: golf trophy n awarded.
  unsigned int m_nRuvaTrophiesAwarded = 0;
  unsigned int m_nChipInDistTrophyAward = 0;
  unsigned int m_nLanguageId = 0;
  unsigned char m_nCurrentPuzzle = 0;
  unsigned char m_nCurrentTutorial = 0;
  unsigned char m_nCurrentCampaign = 0;
  unsigned char m_nCurrentWarZoneMission = 0;
  unsigned char m_nCurrentTimeAttack = 0;
  // Bit n: puzzle n completed.
  unsigned int m_nCompletedPuzzles = 0;
  unsigned char m_nCompletedTutorials = 0;
  // Bit n: campaign n completed, for campaigns 0 to 29.
  unsigned int m_nCompletedCampaigns = 0;
  unsigned int m_nCompletedWarZoneMissions = 0;
  // Bit n: campaign 30 + n completed.
  unsigned char m_nCompletedUnlockCampaigns = 0;
  unsigned short m_nCompletedTimeAttacks = 0;
  unsigned char m_nCompletedOnlineGames = 0;
  unsigned char m_nOnlineWinsSinceLoss = 0;
  unsigned char m_nOnlineWins = 0;
  unsigned char m_nOutstandingBravery = 0;
  unsigned char m_nAnnihilation = 0;
  unsigned char m_nKillsInRound = 0;
  unsigned char m_nShopIntroHasRun = 0;
  unsigned char m_nSkinColourMode = 0;
  unsigned short m_nAwardedMedals = 0;
  unsigned int m_nCreditsAvailable = 0;
  unsigned int m_nCampaignMoviesPlayed = 0;
  DataSource m_eDataSource = kDataSource_Default;
  unsigned char m_nPassMode = 0;
  XString m_PassWord;
  unsigned int m_nBonusHatDate = 0;
  // Stored as a negative, so the default of false leaves voice chat on.
  bool m_bDisableVoice = false;
  bool m_bPushToTalk = false;
  bool m_bBoostMicGain = false;
  float m_fVoiceActivationLevel = 1.0f;
  float m_fVoiceVolumeTransmision = 1.0f;
  float m_fVoiceVolumeRecieved = 1.0f;
  unsigned int m_nScoreMods = 0;
};
