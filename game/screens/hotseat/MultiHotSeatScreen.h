// MultiHotSeatScreen: the hot-seat match set-up. Up to four golfers of the
// current profile play one match in turn at this machine: the screen shows
// the golfers in the match (in alliance order), the chosen course's picture
// and the chosen hole choice, and offers the roster, the course choice and
// the start of the match. The choices live in class-wide values because the
// screen is rebuilt every time it comes back to the top of the stack.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "screens/career/HoleNumbersEnum.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class GridList;
class LimitedSizeText;
class MenuBox;
class XBitmapInstance;

ZYM_DECLARE_CLASS(MultiHotSeatScreen);

class MultiHotSeatScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(MultiHotSeatScreen, XEntityClass);

 public:
  static constexpr uint32_t kRandomCourse = 0xFFFFFFFFu;
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;
  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kMaxProfileTeams = 16;
  static constexpr uint32_t kBlankTeam = 99;
  static constexpr uint32_t kRefusedSound = 2;
  static constexpr uint32_t kReturnScreen = 22;
  static constexpr uint32_t kLoadGameRequest = 2;
  enum Button : uint32_t { kButtonRoster = 0, kButtonGameType = 1, kButtonCreate = 2 };

  // The chosen course (index, or kRandomCourse), the chosen hole-choice
  // code and whether both were chosen.
  static uint32_t c_uCurrentCourse;
  static HoleNumbersEnum c_eHoleNumbers;
  static bool c_bCourseSet;

  MultiHotSeatScreen();
  ~MultiHotSeatScreen() override;

  // From the golf main menu: the choices reset, the common game data reset
  // and its game slots emptied, then the push.
  static void ScreenStackPushFromMenu();
  // On the rebuild after a hot-seat match: the choices reset, the game
  // slots kept, then the push.
  static void ScreenStackPush();

  // The holes a hole-choice code plays (0-based, first to last); false for
  // a code that plays no fixed range (the random hole, extra holes, unused
  // and none).
  static bool GetHoleRange(uint32_t code, uint32_t& first, uint32_t& last);
  // Loads the front-end picture "common:/RuvaScreens/<name>.tga" (a name
  // given with its ".tga" loses it) into the bitmap; the path is kept in
  // `path`. False when there is no bitmap or the name does not fit.
  static bool LoadScreenPicture(XBitmapInstance* pBitmap, const XString& name, XString& path);
  // Whether the logic random stream may be drawn now: only in the task
  // manager's logic phases. Screens are built outside them (the front end
  // builds its top screen in a safe area), so a screen that draws while it
  // is built waits for its next logic update.
  static bool CanDrawLogicStream();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnRuvaRoster();
  void OnGameType();
  void OnCreateGame();
  void PopScreen();

  void AddTeams();
  void DisplayHoleIcon();
  void DisplayCourseIcon();

  // ---- State read by tests -----------------------------------------------
  bool ArePlayersSet() const { return m_bPlayersSet; }
  bool IsHoleSet() const { return m_bHoleSet; }
  GridList* GetPlayersList() const { return m_pPlayersList.Get(); }
  GridList* GetHoleList() const { return m_pHoleList.Get(); }
  XBitmapInstance* GetCourseIcon() const { return m_pCourseIcon.Get(); }
  const XString& GetCourseIconPath() const { return m_CourseIconPath; }
  LimitedSizeText* GetRosterCaption() const { return m_pRosterCaption.Get(); }

 private:
  ZymPtr<MenuBox> m_pMenuBox;
  ZymPtr<GridList> m_pPlayersList;
  ZymPtr<GridList> m_pHoleList;
  ZymPtr<XBitmapInstance> m_pCourseIcon;
  ZymPtr<LimitedSizeText> m_pRosterCaption;
  XString m_CourseIconPath;
  bool m_bPlayersSet = false;
  bool m_bHoleSet = false;
};
