// CareerScreen: the first step of the golf career: a column of the four
// course buttons on the left (a course with a hole opened since it was
// last seen carries the new mark) and, on the right, a panel about the
// course under the cursor: its picture, its description and a table of the
// player's progress on it. Choosing a course pushes its hole choice.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/MultiLineText.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class MenuBox;
class XBitmapInstance;

ZYM_DECLARE_CLASS(CareerScreen);

class CareerScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(CareerScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;
  static constexpr uint32_t kNumObjectiveKinds = 4;
  static constexpr float kButtonTextSize = 18.0f;
  static constexpr float kDescriptionWidth = 138.0f;
  static constexpr float kRowTextSize = 12.0f;
  static constexpr float kRowLabelShare = 0.7f;
  static constexpr const char* kPictureFormat = "common:/RuvaScreens/%s.tga";

  // The grid position that had the cursor when the screen was last left.
  static uint32_t c_LastItem;

  // The current-par value: "(<level par>) T" when D is 0, "(D) T" when it
  // is negative, "(+D) T" otherwise.
  static XString FormatCurrentPar(int32_t difference, uint32_t total, const XString& levelPar);

  CareerScreen();
  ~CareerScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCareer(uint32_t course);
  void CourseInfoRequired(uint32_t course);
  void UpdateCourseInfo();
  void PopScreen();

  uint32_t GetShownCourse() const { return m_uShownCourse; }
  MenuBox* GetInfoPanel() const { return m_pInfoPanel.Get(); }
  ListBox* GetInfoList() const { return m_pInfoList.Get(); }
  XBitmapInstance* GetCoursePicture() const { return m_pCoursePicture.Get(); }
  const XString& GetLoadedPicture() const { return m_LoadedPicture; }

 private:
  ZymPtr<MenuBox> m_pInfoPanel;
  ZymPtr<XBitmapInstance> m_pCoursePicture;
  ZymPtr<ListBox> m_pInfoList;
  uint32_t m_uShownCourse = 0;
  MultiLineText m_Description;
  float m_fDescriptionWidth = kDescriptionWidth;
  XString m_LoadedPicture;
};
