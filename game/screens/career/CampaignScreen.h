// CampaignScreen: starts a golf game on a course and hole picked by number:
// one centred list with a course choice, a hole choice and a start entry.
// The game keeps the teams the common game data already holds.
#pragma once

#include <cstdint>

#include "screens/career/CourseHoleChoice.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(CampaignScreen);

class CampaignScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(CampaignScreen, XEntityClass);

 public:
  static constexpr uint32_t kReturnScreen = 16;
  static constexpr uint32_t kLoadGameRequest = 2;
  static constexpr uint32_t kRefusedSound = 2;

  CampaignScreen();
  ~CampaignScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void StartCampaign();
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  uint32_t GetCourse() const { return m_Choice.GetCourse(); }
  uint32_t GetHole() const { return m_Choice.GetHole(); }
  void SetChoice(uint32_t course, uint32_t hole) { m_Choice.Set(course, hole); }
  ListBox* GetListBox() const { return m_Choice.GetListBox(); }
  static constexpr uint32_t kCampaignType = 0;

 private:
  CourseHoleChoice m_Choice;
};
