// MultiGameTypeScreen: the hot-seat course choice. A list offers a quick
// game (a random hole of a random course) or one of the four courses;
// picking a course goes on to that course's hole choice. A panel beside the
// list shows the highlighted course's emblem, its description and a slide
// show of its holes' pictures.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/MultiLineText.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class MenuBox;
class XBitmapInstance;

ZYM_DECLARE_CLASS(MultiGameTypeScreen);

class MultiGameTypeScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(MultiGameTypeScreen, XEntityClass);

 public:
  static constexpr uint32_t kQuickGame = 0xFFFFFFFFu;
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;
  static constexpr uint32_t kPictureInterval = 2000;

  // The list position that had the cursor when the screen last closed: 0
  // the quick game, 1 to 4 courses 0 to 3.
  static uint32_t c_LastItem;

  MultiGameTypeScreen();
  ~MultiGameTypeScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnType(uint32_t course);
  void CourseInfoRequired(uint32_t course);
  void UpdateCourseInfo();
  void DisplayNewImage();
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  uint32_t GetInfoIndex() const { return m_uInfoIndex; }
  uint32_t GetLastPicture() const { return m_uLastPicture; }
  const XString& GetEmblemPath() const { return m_EmblemPath; }
  const XString& GetPicturePath() const { return m_PicturePath; }
  const XString& GetDescriptionKey() const { return m_DescriptionKey; }

 private:
  ZymPtr<MenuBox> m_pPanel;
  ZymPtr<XBitmapInstance> m_pEmblem;
  ZymPtr<XBitmapInstance> m_pPicture;
  MultiLineText m_Description;
  uint32_t m_uInfoIndex = 0;
  uint32_t m_uLastPicture = 0;
  uint32_t m_uNextChange = 0;
  XString m_EmblemPath;
  XString m_PicturePath;
  XString m_DescriptionKey;
};
