// SelectHoleScreen: the career hole choice of one course: a 3 x 3 window
// onto a grid of the course's 18 hole cells and, on a panel beside it, the
// picture of the hole under the cursor (darkened with a lock while the
// hole is locked), four objective icons with their ticks and a list of
// facts (par, coins, crates, skill score). Under the panel a locked hole
// says what opens it: the hole before it finished within its par. Choosing
// an open hole goes on to the golfer choice of a career game on it; a
// locked one is refused with front-end sound 2. The cursor's hole is
// remembered per course.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "screens/career/HolePreviewPanel.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class LimitedSizeText;
class XBitmapInstance;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(SelectHoleScreen);

class SelectHoleScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(SelectHoleScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumCourses = 4;
  static constexpr uint32_t kNumHoles = 18;
  static constexpr uint32_t kNumIcons = 5;
  static constexpr uint32_t kCareerGameType = 1;
  static constexpr uint32_t kReturnScreen = 20;
  static constexpr uint32_t kLockedSound = 2;
  static constexpr const XColor4ub& kWhite = HolePreviewPanel::kWhite;
  static constexpr const XColor4ub& kGrey = HolePreviewPanel::kGrey;
  static constexpr const XColor4ub& kLockedPicture = HolePreviewPanel::kLockedPicture;

  // The course whose holes are shown, and the cell that had the cursor
  // when the screen last closed, per course.
  static uint32_t c_ChosenCourse;
  static uint32_t c_LastItem[kNumCourses];

  SelectHoleScreen();
  ~SelectHoleScreen() override;

  // Keeps the course (0 to 3; any other is taken as 0, logged) and pushes
  // the screen.
  static void ScreenStackPush(uint32_t course);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnHole(uint32_t hole);
  void UpdateHoleInfo(uint32_t hole);
  void AddToInfoListBox(const XString& label, const XString& value, bool bSpacer, bool bGrey);
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  const XString& GetShownImage() const { return m_ShownImage; }
  uint32_t GetImageLoads() const { return m_uImageLoads; }
  XBitmapInstance* GetHolePicture() const { return m_Panel.GetPicture(); }
  IXResourceInstance* GetLockFrame() const { return m_Panel.GetLockFrame(); }
  XSpriteSetInstance* GetLockIcon() const { return m_Panel.GetLockIcon(); }
  XSpriteSetInstance* GetObjectiveIcons() const { return m_pIcons.Get(); }
  IXResourceInstance* GetTick(uint32_t i) const { return i < kNumIcons ? m_aTicks[i].Get() : nullptr; }
  ListBox* GetFactsList() const { return m_Panel.GetFacts(); }
  bool IsLockShown() const { return m_Panel.IsLockShown(); }
  bool IsTickShown(uint32_t i) const { return i < kNumIcons && m_abTickShown[i]; }
  LimitedSizeText* GetLockHint() const { return m_pLockHint.Get(); }

  // What opens a locked hole of the course: the hole before it (on the
  // previous course for a course's first hole) finished within its par.
  static XString LockHint(uint32_t course, uint32_t hole);

 private:
  // Colours objective sprite i and shows its tick when the objective is
  // met.
  void ShowObjective(uint32_t sprite, bool bMet);

  HolePreviewPanel m_Panel;
  XString m_ShownImage;
  uint32_t m_uImageLoads = 0;
  ZymPtr<XSpriteSetInstance> m_pIcons;
  std::array<ZymPtr<IXResourceInstance>, kNumIcons> m_aTicks;
  std::array<bool, kNumIcons> m_abTickShown = {};
  // Under the panel, shown while the hole under the cursor is locked.
  ZymPtr<LimitedSizeText> m_pLockHint;
};
