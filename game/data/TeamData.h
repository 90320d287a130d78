// A team: a named group of creatures with its appearance, its golf kit,
// its control and alliance in a game, its own weapon settings and its
// statistics. Profiles keep their teams; each game slot holds a clone of
// the team that plays in it, which shares the source's title and flag
// picture until one of them is replaced.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "data/DataSource.h"
#include "data/FlagData.h"
#include "data/StringName.h"
#include "data/WeaponSchemeData.h"

ZYM_DECLARE_CLASS(TeamData);
ZYM_DECLARE_SUBTYPE(TeamData);

class TeamData : public XContainer {
  ZYM_CONTAINER(TeamData);

 public:
  explicit TeamData(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~TeamData() override;

  StringName* GetTitle() const { return m_pTitle; }
  void SetTitle(StringName* value) { ZymSet(m_pTitle, value); }
  unsigned int GetIdent() const { return m_nIdent; }
  void SetIdent(unsigned int value) { m_nIdent = value; }
  const XString& GetWarzoneTitle() const { return m_WarzoneTitle; }
  void SetWarzoneTitle(const XString& value) { m_WarzoneTitle = value; }
  DataSource GetDataSource() const { return m_eDataSource; }
  void SetDataSource(DataSource value) { m_eDataSource = value; }
  int GetGameSlot() const { return m_nGameSlot; }
  void SetGameSlot(int value) { m_nGameSlot = value; }
  unsigned char GetNumPlobs() const { return m_nNumPlobs; }
  void SetNumPlobs(unsigned char value) { m_nNumPlobs = value; }
  unsigned char GetGraveStone() const { return m_nGraveStone; }
  void SetGraveStone(unsigned char value) { m_nGraveStone = value; }
  unsigned char GetSpeechBank() const { return m_nSpeechBank; }
  void SetSpeechBank(unsigned char value) { m_nSpeechBank = value; }
  unsigned char GetControl() const { return m_nControl; }
  void SetControl(unsigned char value) { m_nControl = value; }
  unsigned char GetAlliedGroup() const { return m_nAlliedGroup; }
  void SetAlliedGroup(unsigned char value) { m_nAlliedGroup = value; }
  unsigned char GetFlag() const { return m_nFlag; }
  void SetFlag(unsigned char value) { m_nFlag = value; }
  unsigned char GetHelmet() const { return m_nHelmet; }
  void SetHelmet(unsigned char value) { m_nHelmet = value; }
  unsigned char GetSkin() const { return m_nSkin; }
  void SetSkin(unsigned char value) { m_nSkin = value; }
  unsigned char GetHealthBar() const { return m_nHealthBar; }
  void SetHealthBar(unsigned char value) { m_nHealthBar = value; }
  unsigned char GetArtilleryMode() const { return m_nArtilleryMode; }
  void SetArtilleryMode(unsigned char value) { m_nArtilleryMode = value; }
  unsigned char GetDummyTeam() const { return m_nDummyTeam; }
  void SetDummyTeam(unsigned char value) { m_nDummyTeam = value; }
  bool GetbRuvaTeamControlTapTap() const { return m_bRuvaTeamControlTapTap; }
  void SetbRuvaTeamControlTapTap(bool value) { m_bRuvaTeamControlTapTap = value; }
  unsigned char GetCurrentChallenge() const { return m_nCurrentChallenge; }
  void SetCurrentChallenge(unsigned char value) { m_nCurrentChallenge = value; }
  unsigned char GetVictoryDance() const { return m_nVictoryDance; }
  void SetVictoryDance(unsigned char value) { m_nVictoryDance = value; }
  unsigned char GetFort() const { return m_nFort; }
  void SetFort(unsigned char value) { m_nFort = value; }
  unsigned char GetCustomHud() const { return m_nCustomHud; }
  void SetCustomHud(unsigned char value) { m_nCustomHud = value; }
  unsigned char GetTeamWeaponOverride() const { return m_nTeamWeaponOverride; }
  void SetTeamWeaponOverride(unsigned char value) { m_nTeamWeaponOverride = value; }
  FlagData* GetFlagData() const { return m_pFlagData; }
  void SetFlagData(FlagData* value) { ZymSet(m_pFlagData, value); }
  unsigned char GetAffiliation() const { return m_nAffiliation; }
  void SetAffiliation(unsigned char value) { m_nAffiliation = value; }
  bool GetIsGrandMaster() const { return m_bIsGrandMaster; }
  void SetIsGrandMaster(bool value) { m_bIsGrandMaster = value; }
  bool GetGolfer() const { return m_bGolfer; }
  void SetGolfer(bool value) { m_bGolfer = value; }
  unsigned char GetPinBadge() const { return m_nPinBadge; }
  void SetPinBadge(unsigned char value) { m_nPinBadge = value; }
  unsigned char GetTees() const { return m_nTees; }
  void SetTees(unsigned char value) { m_nTees = value; }
  unsigned char GetBalls() const { return m_nBalls; }
  void SetBalls(unsigned char value) { m_nBalls = value; }
  unsigned char GetWatches() const { return m_nWatches; }
  void SetWatches(unsigned char value) { m_nWatches = value; }
  unsigned char GetDriver() const { return m_nDriver; }
  void SetDriver(unsigned char value) { m_nDriver = value; }
  unsigned char GetWedge() const { return m_nWedge; }
  void SetWedge(unsigned char value) { m_nWedge = value; }
  unsigned char GetIron() const { return m_nIron; }
  void SetIron(unsigned char value) { m_nIron = value; }
  unsigned char GetPutter() const { return m_nPutter; }
  void SetPutter(unsigned char value) { m_nPutter = value; }
  unsigned char GetCurrentUtility() const { return m_nCurrentUtility; }
  void SetCurrentUtility(unsigned char value) { m_nCurrentUtility = value; }
  unsigned int GetGamesPlayed() const { return m_nGamesPlayed; }
  void SetGamesPlayed(unsigned int value) { m_nGamesPlayed = value; }
  unsigned int GetGamesWon() const { return m_nGamesWon; }
  void SetGamesWon(unsigned int value) { m_nGamesWon = value; }
  unsigned int GetPlobsKilled() const { return m_nPlobsKilled; }
  void SetPlobsKilled(unsigned int value) { m_nPlobsKilled = value; }
  unsigned int GetGamesDrawn() const { return m_nGamesDrawn; }
  void SetGamesDrawn(unsigned int value) { m_nGamesDrawn = value; }
  unsigned int GetGamesLost() const { return m_nGamesLost; }
  void SetGamesLost(unsigned int value) { m_nGamesLost = value; }
  unsigned int GetPlobsLost() const { return m_nPlobsLost; }
  void SetPlobsLost(unsigned int value) { m_nPlobsLost = value; }
  unsigned int GetDamageDealt() const { return m_nDamageDealt; }
  void SetDamageDealt(unsigned int value) { m_nDamageDealt = value; }
  unsigned int GetDamageTaken() const { return m_nDamageTaken; }
  void SetDamageTaken(unsigned int value) { m_nDamageTaken = value; }

  // The array fields: read directly, edited copy-on-write (ZymMF).
  // One name per creature; text keys in a built-in team.
  ZymMF<XString> m_PlobNames;
  // The team's own weapon settings, indexed by weapon id.
  ZymMF<WeaponSchemeData*> m_WeaponDataOverride;
  // The golf utilities in the bag, one per slot; 7 is none.
  ZymMF<unsigned char> m_UtilitySlots;

 private:
  StringName* m_pTitle = nullptr;
  // Unique among the teams of all profiles; 0 until the profile store gives one.
  unsigned int m_nIdent = 0;
  XString m_WarzoneTitle;
  DataSource m_eDataSource = kDataSource_Default;
  // Game slot number; -1 for no slot.
  int m_nGameSlot = 0;
  unsigned char m_nNumPlobs = 4;
  unsigned char m_nGraveStone = 0;
  unsigned char m_nSpeechBank = 0;
  // Who controls the team.
  unsigned char m_nControl = 0;
  // Alliance group in a game.
  unsigned char m_nAlliedGroup = 0;
  // Stock flag, 0 to 9.
  unsigned char m_nFlag = 0;
  unsigned char m_nHelmet = 0;
  unsigned char m_nSkin = 0;
  unsigned char m_nHealthBar = 0;
  unsigned char m_nArtilleryMode = 0;
  unsigned char m_nDummyTeam = 0;
  // Golf control item: the tap-tap swing control.
  bool m_bRuvaTeamControlTapTap = false;
  unsigned char m_nCurrentChallenge = 0;
  // 255: none chosen.
  unsigned char m_nVictoryDance = 255;
  unsigned char m_nFort = 0;
  unsigned char m_nCustomHud = 0;
  // Non-zero: the team's own weapon settings apply.
  unsigned char m_nTeamWeaponOverride = 0;
  FlagData* m_pFlagData = nullptr;
  unsigned char m_nAffiliation = 0;
  bool m_bIsGrandMaster = false;
  bool m_bGolfer = false;
  unsigned char m_nPinBadge = 0;
  unsigned char m_nTees = 0;
  unsigned char m_nBalls = 0;
  unsigned char m_nWatches = 0;
  unsigned char m_nDriver = 0;
  unsigned char m_nWedge = 0;
  unsigned char m_nIron = 0;
  unsigned char m_nPutter = 0;
  // The golf utility chosen for the next shot; 7 is none.
  unsigned char m_nCurrentUtility = 0;
  unsigned int m_nGamesPlayed = 0;
  unsigned int m_nGamesWon = 0;
  unsigned int m_nPlobsKilled = 0;
  unsigned int m_nGamesDrawn = 0;
  unsigned int m_nGamesLost = 0;
  unsigned int m_nPlobsLost = 0;
  unsigned int m_nDamageDealt = 0;
  unsigned int m_nDamageTaken = 0;
};
