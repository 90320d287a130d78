// TournamentScreen: sets up and starts a golf tournament on a course and hole
// picked with two option rows. The current profile's golfers take part
// (the first four, in profile order), alternating between two allied
// groups, one golfer each.
#pragma once

#include <cstdint>

#include "screens/career/CourseHoleChoice.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(TournamentScreen);

class TournamentScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(TournamentScreen, XEntityClass);

 public:
  static constexpr uint32_t kReturnScreen = 17;
  static constexpr uint32_t kLoadGameRequest = 2;

  TournamentScreen();
  ~TournamentScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void StartTournament();
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  uint32_t GetCourse() const { return m_Choice.GetCourse(); }
  uint32_t GetHole() const { return m_Choice.GetHole(); }
  void SetChoice(uint32_t course, uint32_t hole) { m_Choice.Set(course, hole); }
  ListBox* GetListBox() const { return m_Choice.GetListBox(); }
  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kTournamentType = 1;
  uint32_t GetTeamCount() const { return m_uNumTeams; }
  TeamData* GetTeam(uint32_t i) const { return i < m_uNumTeams ? m_apTeams[i] : nullptr; }

 private:
  CourseHoleChoice m_Choice;
  // The golfers taking part (the profile's, not owned) and their count.
  TeamData* m_apTeams[kMaxTeams] = {};
  uint32_t m_uNumTeams = 0;
};
