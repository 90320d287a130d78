// TeamSelectScreen: the choice of one of the current profile's player teams
// before a single-player mode of the artillery front end. Square edits a
// copy of the chosen team, Triangle creates a new one, and Continue goes on
// to the screen the caller named (the campaign map or the war-zone
// missions). Its class-wide helpers hold the one rule by which the team
// lists of the game-mode screens are built and a shown name is turned back
// into a team.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "core/OptionNames.h"
#include "frontend/BaseScreen.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(TeamSelectScreen);

class TeamSelectScreen : public BaseScreen {
  ZYM_CLASS_EX(TeamSelectScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 92;
  static constexpr float kTextSize = 15.0f;
  // A profile holds at most this many teams; at the limit no new team is
  // offered.
  static constexpr uint32_t kMaxTeams = 16;
  enum eContinueTo : uint32_t { kContinueTo_Campaign = 0, kContinueTo_WarZoneMissions = 1, kContinueTo_Nowhere = 2 };

  static uint32_t m_uSelectedTeam;
  static eContinueTo m_eContinueToScreen;

  TeamSelectScreen();
  ~TeamSelectScreen() override;

  static void SetContinueToScreen(eContinueTo screen) { m_eContinueToScreen = screen; }
  // Pushes the descriptor "TeamSelectScreen".
  static void ScreenStackPush();

  // ---- Team lists shared by the single-player screens -----------------------
  // The title a team is shown by: translated when it is marked so.
  static XString ShownTitle(const TeamData* pTeam);
  // The current profile's teams played by a human (control 0), those made by
  // the player first, then the others, each group in profile order.
  static void PlayerTeamNames(OptionNames& names);
  // The first team of the current profile whose shown title equals the name
  // byte for byte; null when none does.
  static TeamData* FindTeamByShownName(const char* pName);
  // The first team of every profile with the identifier; null when none.
  static TeamData* FindTeamByIdent(uint32_t ident);
  // The team that m_uSelectedTeam stands for; null with no team listed.
  static TeamData* GetSelectedTeam();
  // The team editor over a copy of the team (null: a new team), with a
  // copy of the current profile. Nothing with no current profile.
  static void EditTeamCopy(const TeamData* pTeam);
  // The create-team hint, "FEText.EditSquare" and "FEText.Back" when the
  // profile can take one more team (true), else only the last two.
  static bool SetTeamHints(BaseWindow* pItem);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnEditNewTeam();
  void EditSelectedTeam();
  void OnContinue();

  ListBox* GetList() const { return m_pList; }
  const OptionNames& GetTeamNames() const { return m_TeamNames; }

 private:
  OptionNames m_TeamNames;
  ListBox* m_pList = nullptr;
};
