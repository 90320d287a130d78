// MultiHoleScreen: the hot-seat hole choice of one course: a single hole, a
// random hole, the front or back nine, all eighteen or a run of three. The
// choice under the cursor is described in a rolling text block and its
// holes' pictures are shown in turn every 3 seconds. Choosing writes the
// course and code into the hot-seat set-up and goes straight back to it.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/MultiLineText.h"
#include "screens/career/HoleNumbersEnum.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class MenuBox;
class XBitmapInstance;

ZYM_DECLARE_CLASS(MultiHoleScreen);

class MultiHoleScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(MultiHoleScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;
  static constexpr uint32_t kPictureInterval = 3000;

  // The course whose holes are offered, and the grid position that had the
  // cursor when the screen last closed, per course.
  static uint32_t c_ChosenCourse;
  static uint32_t c_LastItem[kNumCourses];

  MultiHoleScreen();
  ~MultiHoleScreen() override;

  // Keeps the course (0 to 3; any other is taken as 0, logged) and pushes
  // the screen.
  static void ScreenStackPush(uint32_t course);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnHole(uint32_t code);
  void UpdateHoleInfo(uint32_t code);
  void DisplayNewImage();
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  uint32_t GetHoleCode() const { return m_uCode; }
  uint32_t GetFirstHole() const { return m_uFirst; }
  uint32_t GetLastHole() const { return m_uLast; }
  uint32_t GetShownHole() const { return m_uShownHole; }
  const XString& GetShownImage() const { return m_ShownImage; }
  uint32_t GetImageLoads() const { return m_uImageLoads; }
  const XString& GetInfoText() const { return m_InfoText; }

 private:
  ZymPtr<MenuBox> m_pMenuBox;
  ZymPtr<XBitmapInstance> m_pPreview;
  XString m_ShownImage;
  XString m_PreviewPath;
  XString m_InfoText;
  uint32_t m_uImageLoads = 0;
  uint32_t m_uNextChange = 0;
  uint32_t m_uShownHole = 0xFFFFFFFFu;
  MultiLineText m_Info;
  uint32_t m_uCode = kHoleNumbers_Random;
  uint32_t m_uFirst = 0;
  uint32_t m_uLast = 0;
};
