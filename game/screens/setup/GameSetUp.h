// GameSetUp: the local match set-up. The players of one machine add up to
// four of the profile's teams, choose a rules scheme, may create or edit a
// team or a scheme, look at the standings and start a custom golf match on
// course 0, hole 0. The choice of teams and scheme lives in class-wide
// fields so that it is still there when the screen is built again after an
// editor, the standings or a game.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;
class SchemeData;
class TeamData;
class XTextInstance;

ZYM_DECLARE_CLASS(GameSetUp);

class GameSetUp : public BaseScreen {
  ZYM_CLASS_EX(GameSetUp, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 19;
  static constexpr uint32_t kMaxAddedTeams = 4;
  static constexpr uint32_t kMaxSchemes = 140;
  static constexpr uint32_t kMaxTeams = 80;
  // The profile limits past which the create entries offer nothing.
  static constexpr uint32_t kProfileTeamLimit = 16;
  static constexpr uint32_t kProfileSchemeLimit = 28;
  static constexpr uint32_t kLoadRequest = 2;
  static constexpr const char* kLeaveAlert = "tb";

  // Set at every game start.
  static bool c_bReturnedAfterGame;
  // Kept between visits.
  static bool c_bRememberTeams;
  static uint32_t c_ut_count;
  static uint32_t c_as_select;
  static uint32_t c_ut_idents[kMaxAddedTeams];
  static XString c_ut_names[kMaxAddedTeams];
  static uint32_t c_ut_alliances[kMaxAddedTeams];
  static uint32_t c_ut_sizes[kMaxAddedTeams];

  GameSetUp();
  ~GameSetUp() override;

  static void ScreenStackPush();
  // The class-wide set-up back to its values at start (tests and a new
  // run).
  static void ResetRemembered();
  // Copies of the added teams for the game, each with its alliance group
  // + 1 and its size; teams the profile no longer holds are left out.
  // Returns the number of copies.
  static uint32_t MakeCopies(ZymPtr<TeamData> (&copies)[kMaxAddedTeams]);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void SetToolTipText(uint32_t index);
  void Populate();
  void FetchAvailableSchemes();
  void FetchAvailableTeams();
  void PopulateOptions();
  void PopulateTeams();
  void AddTeam();
  void RemoveTeam(uint32_t index);
  void OnSchemeChanged();
  void OnListTraverse();
  void OnListWrap();
  void OnEditTeam();
  void OnCreateTeam();
  void OnEditScheme();
  void OnCreateScheme();
  void ViewStandings();
  void Start();
  void Discard();

  // ---- Queries (what the screen shows) ------------------------------------
  bool IsStartAllowed() const { return m_bStartAllowed; }
  bool HasChanged() const { return m_bChanged; }
  uint32_t GetSchemeCount() const { return m_uSchemeCount; }
  SchemeData* GetScheme(uint32_t i) const;
  const XString& GetSchemeTitle(uint32_t i) const;
  uint32_t GetTeamCount() const { return m_uTeamCount; }
  TeamData* GetTeam(uint32_t i) const;
  const XString& GetTeamName(uint32_t i) const;
  uint32_t GetTeamChoice() const { return m_uTeamChoice; }
  void SetTeamChoice(uint32_t choice) { m_uTeamChoice = choice; }
  ListBox* GetOptionsList() const { return m_pOptions; }
  ListBox* GetAddedTeamsList() const { return m_pAddedTeams; }
  const XString& GetToolTip(uint32_t i) const { return m_ToolTips[i < 2 ? i : 0]; }
  uint32_t GetShownToolTip() const { return m_uShownTip; }

 private:
  struct SchemeEntry {
    ZymPtr<SchemeData> m_pScheme;
    XString m_Title;
  };
  struct TeamEntry {
    ZymPtr<TeamData> m_pTeam;
    XString m_Name;
  };

  SchemeData* ChosenScheme() const;
  // Drops every remembered team the current profile no longer holds.
  static void DropMissingTeams();
  static void RemoveRemembered(uint32_t index);

  ListBox* m_pOptions = nullptr;
  ListBox* m_pAddedTeams = nullptr;
  BaseWindow* m_pTeamPanel = nullptr;
  bool m_bStartAllowed = false;
  bool m_bChanged = false;
  uint32_t m_uSchemeCount = 0;
  SchemeEntry m_Schemes[kMaxSchemes];
  uint32_t m_uTeamCount = 0;
  TeamEntry m_Teams[kMaxTeams];
  uint32_t m_uTeamChoice = 0;
  const char* m_SchemeNames[kMaxSchemes] = {};
  const char* m_TeamNames[kMaxTeams] = {};
  ZymPtr<XTextInstance> m_pToolTip;
  XString m_ToolTips[2];
  uint32_t m_uShownTip = 1;
};
