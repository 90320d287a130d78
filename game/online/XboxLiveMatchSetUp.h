// XboxLiveMatchSetUp: the form every online match set-up shares: team,
// players, match type, scheme and search distance, then the Start,
// CreateLobby and ShowGames commands. It does no networking: Start and
// Create hand over to the derived screens, after the chosen values have
// been written to the hand-over values that a later set-up reads back.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;
class SchemeData;
class TeamData;

ZYM_DECLARE_CLASS(XboxLiveMatchSetUp);

// The hand-over values written just before Start, CreateLobby and
// ShowGames: the chosen team's ident, the chosen scheme, the match type and
// the players choice (0, then none: 0xFFFFFFFF).
extern uint32_t g_uTeamDataHack;
extern uint32_t g_uSchemeDataHack;
extern uint32_t g_uGameTypeHack;
extern uint32_t g_uPlayerHack;

class XboxLiveMatchSetUp : public BaseScreen {
  ZYM_CLASS_EX(XboxLiveMatchSetUp, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 57;
  static constexpr const char* kListName = "SteamMatchSetUp";
  static constexpr uint32_t kMaxSchemes = 140;
  static constexpr uint32_t kMaxTeams = 80;
  static constexpr uint32_t kProfileTeamLimit = 16;
  static constexpr float kItemWidth = 350.0f;
  static constexpr float kTextSize = 15.0f;
  static constexpr float kLabelShare = 0.5f;

  enum MatchType : uint32_t {
    kMatch_Ranked = 0,
    kMatch_Player = 1,
    kMatch_Private = 2,
    kMatch_WarZone = 3,
  };

  // The chosen scheme: an index into the schemes offered.
  static uint32_t m_as_select;

  XboxLiveMatchSetUp();
  ~XboxLiveMatchSetUp() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // What a derived set-up does on Start and CreateLobby; nothing here.
  virtual void Start();
  virtual void Create();
  // Cross on the team item; nothing here.
  virtual void OnTeamClicked();
  virtual void OnSchemeChanged();
  virtual void OnMatchTypeChanged();

  void FetchAvailableSchemes();
  void FetchAvailableTeams();
  void PopulateOptions();
  void OnFilterDistChange();
  void OnListTraverse();
  // Return or a click on the players row steps its choice on, as Right
  // does: the row takes the cursor like the others.
  void OnPlayersClicked();
  void StartCb();
  void CreateCb();
  void OnCurrentGamesScreen();
  void OnCreateTeam();
  void OnEditTeam();
  void Discard();

  // The lobby screens a set-up gives way to, and the local team's name the
  // lobby that follows is told (player lobby for Player and Private
  // matches, ranked lobby for Ranked and war-zone matches).
  static void PushPlayerLobby();
  static void PushRankedLobby();
  static void SetLobbyLocalTeam(uint32_t matchType, const char* pName);

  // The three alerts of the set-ups ("wfhsus", "cmsu", "wffgs") go.
  static void HideSetUpAlerts();
  // After a network error: the return screen cleared, the screen stack
  // emptied and the front end started again through the attract screen,
  // which with its skip flag set has the profile task rebuild the stack.
  // The calling screen is gone on return.
  static void RestartFrontEnd();

  // ---- Queries -----------------------------------------------------------
  uint32_t GetMatchType() const { return m_uMatchType; }
  void SetMatchType(uint32_t type) { m_uMatchType = type; }
  uint32_t GetPlayersChoice() const { return m_uPlayersChoice; }
  void SetPlayersChoice(uint32_t choice) { m_uPlayersChoice = choice; }
  uint32_t GetTeamChoice() const { return m_uTeamChoice; }
  void SetTeamChoice(uint32_t choice) { m_uTeamChoice = choice; }
  uint32_t GetDistanceChoice() const { return m_uDistanceChoice; }
  void SetDistanceChoice(uint32_t choice) { m_uDistanceChoice = choice; }
  bool IsQuickForm() const { return m_bQuickForm; }
  bool ArePlayersEnabled() const { return m_bPlayersEnabled; }
  uint32_t GetSchemeCount() const { return m_uSchemeCount; }
  SchemeData* GetScheme(uint32_t i) const { return i < m_uSchemeCount ? m_Schemes[i].Get() : nullptr; }
  const char* GetSchemeName(uint32_t i) const { return i < m_uSchemeCount ? m_SchemeNamePtrs[i] : ""; }
  uint32_t GetTeamCount() const { return m_uTeamCount; }
  TeamData* GetTeam(uint32_t i) const { return i < m_uTeamCount ? m_Teams[i].Get() : nullptr; }
  const char* GetTeamName(uint32_t i) const { return i < m_uTeamCount ? m_TeamNamePtrs[i] : ""; }
  uint32_t GetPlayersOptionCount() const { return m_uPlayersOptionCount; }
  const char* GetPlayersOption(uint32_t i) const { return i < m_uPlayersOptionCount ? m_PlayersOptions[i] : ""; }
  uint32_t GetMatchTypeOptionCount() const { return m_uMatchTypeOptionCount; }
  const char* GetMatchTypeOption(uint32_t i) const {
    return i < m_uMatchTypeOptionCount ? m_MatchTypeOptions[i].c_str() : "";
  }
  ListBox* GetList() const { return m_pList; }

 protected:
  void SetQuickForm(bool bQuick) { m_bQuickForm = bQuick; }
  // The hand-over values from the form's choices.
  virtual void WriteHandOver() const;
  // A team is listed at the team choice; without one Start and CreateLobby
  // do nothing (a lobby needs the local team), with a log line.
  bool HasChosenTeam() const;
  // The chosen team's name, empty with no team listed.
  const char* ChosenTeamName() const { return GetTeamName(m_uTeamChoice); }
  // Pops this screen to give way to a lobby; the update that called it
  // stops there (the caller holds a reference).
  void PopSetUp() {
    m_bPopped = true;
    PopScreen();
  }
  bool m_bPopped = false;

  uint32_t m_uPlayersChoice = 0;
  uint32_t m_uMatchType = kMatch_Ranked;

 private:
  ListBox* m_pList = nullptr;
  uint32_t m_uSchemeCount = 0;
  ZymPtr<SchemeData> m_Schemes[kMaxSchemes];
  XString m_SchemeNames[kMaxSchemes];
  const char* m_SchemeNamePtrs[kMaxSchemes] = {};
  uint32_t m_uTeamCount = 0;
  ZymPtr<TeamData> m_Teams[kMaxTeams];
  XString m_TeamNames[kMaxTeams];
  const char* m_TeamNamePtrs[kMaxTeams] = {};
  const char* m_PlayersOptions[4] = {};
  uint32_t m_uPlayersOptionCount = 0;
  XString m_MatchTypeOptions[3];
  const char* m_MatchTypeOptionPtrs[3] = {};
  uint32_t m_uMatchTypeOptionCount = 0;
  bool m_bPlayersEnabled = true;
  bool m_bQuickForm = false;
  uint32_t m_uTeamChoice = 0;
  uint32_t m_uDistanceChoice = 0;
};
