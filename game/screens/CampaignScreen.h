// CampaignScreen: starts a golf game on a course and hole picked by number:
// one centred list with a course choice, a hole choice and a start entry.
// The game keeps the teams the common game data already holds.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "core/OptionNames.h"
#include "widgets/RuvaBaseScreen.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(CampaignScreen);

class CampaignScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(CampaignScreen, XEntityClass);

 public:
  // The course catalogue's four courses and a course's 18 holes.
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;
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
  uint32_t GetCourse() const { return m_uCourse; }
  uint32_t GetHole() const { return m_uHole; }
  void SetChoice(uint32_t course, uint32_t hole) {
    m_uCourse = course;
    m_uHole = hole;
  }
  ListBox* GetListBox() const { return m_pList.Get(); }
  static constexpr uint32_t kCampaignType = 0;

 private:
  ZymPtr<ListBox> m_pList;
  OptionNames m_CourseNames;
  OptionNames m_HoleNames;
  std::vector<const char*> m_CourseTexts;
  std::vector<const char*> m_HoleTexts;
  uint32_t m_uCourse = 0;
  uint32_t m_uHole = 0;
};
