// AchievementRow: one row of the achievements list. A menu item showing an
// achievement's icon, display name, description and progress ("Complete"
// or "Incomplete"), all from the Steam service: the icon is fetched as
// 64 x 64 RGBA pixels, flipped to the engine's row order and framed with
// the "AvatarBox" bitmap (its magenta pixels let the icon show through).
// Steam may deliver an icon late, so the row tries again every 5 seconds
// until it has one. Hiding the row drops its texts and showing it makes
// them anew (the progress read again); the icon is only hidden and shown.
// Without the Steam service no row is made.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "widgets/BaseMenuItem.h"

class BitmapMenuItem;
class LimitedSizeText;
class XImage;

ZYM_DECLARE_CLASS(AchievementRow);

class AchievementRow : public BaseMenuItem {
  ZYM_CLASS_EX(AchievementRow, XEntityClass);

 public:
  // The achievements, by number: their Steam API names.
  static constexpr uint32_t kNumAchievements = 30;
  static const char* const kApiNames[kNumAchievements];
  // The icon's side in pixels and bytes, and the pause between fetches.
  static constexpr uint32_t kIconSide = 64;
  static constexpr uint32_t kIconBytes = kIconSide * kIconSide * 4;
  static constexpr uint32_t kRetryDelay = 5000;
  static constexpr const char* kFrameName = "AvatarBox";

  static constexpr XVector3 vPosition = {-130.0f, 0.0f, 0.0f};
  static constexpr XVector3 vNameOffset = {0.0f, 5.0f, 0.0f};
  static constexpr XVector3 vDescOffset = {0.0f, -5.0f, 0.0f};
  static constexpr XVector3 vProgressOffset = {220.0f, 0.0f, 0.0f};
  static constexpr XVector3 vIconPosition = {-165.0f, -2.0f, 0.0f};
  static const XColor4ub kcInactiveColour;
  static const XColor4ub kcClear;
  static const XColor4ub kcBlack;
  static const XColor4ub kcMaskColour;

  // The millisecond clock of the retries (the engine clock unless a test
  // replaces it); returns the previous one. Null restores the engine clock.
  typedef uint32_t (*ClockFn)();
  static ClockFn SetClock(ClockFn pClock);

  // The API name of an achievement number, or null beyond the table.
  static const char* GetApiName(uint32_t achievement);

  AchievementRow();
  ~AchievementRow() override;

  // A row of the achievement in the layer, its texts from Steam, added to
  // the parent (which initialises it). Null without the Steam service, for
  // a number beyond the table, or when the class makes no row.
  static ZymPtr<AchievementRow> Create(uint32_t achievement, unsigned char layer, BaseWindow* pParent);

  // ---- Task and window operations ----------------------------------------
  // Tries the icon again once the retry time has come while it is missing.
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Places the icon and the texts while visible. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // A change makes or drops the texts and shows or hides the icon.
  void SetVisible(bool bVisible) override;

  void InitializeIcon();
  void InitializeText();
  void UpdateVisibility();

  // ---- State -------------------------------------------------------------
  const XString& GetName() const { return m_strName; }
  const XString& GetDescription() const { return m_strDescription; }
  uint32_t GetAchievement() const { return m_uAchievement; }
  LimitedSizeText* GetNameText() const { return m_pNameText.Get(); }
  LimitedSizeText* GetDescriptionText() const { return m_pDescriptionText.Get(); }
  LimitedSizeText* GetProgressText() const { return m_pProgressText.Get(); }
  BitmapMenuItem* GetIcon() const { return m_pIcon.Get(); }
  int32_t GetIconHandle() const { return m_nIconHandle; }
  bool IsIconPending() const { return m_bIconPending; }
  float GetRetryTime() const { return m_fRetryTime; }

  // Lays the "AvatarBox" frame over a 64 x 64 picture's pixels (icons and
  // players' avatars): its magenta parts let the picture show.
  static void ApplyFrame(XImage* pIcon);

 private:
  static uint32_t Now();
  // The text of "FEText.Complete" or "FEText.Incomplete".
  XString GetProgress() const;

  static ClockFn c_pClock;

  XString m_strName;
  XString m_strDescription;
  uint32_t m_uAchievement = 0;
  ZymPtr<LimitedSizeText> m_pNameText;
  ZymPtr<LimitedSizeText> m_pDescriptionText;
  ZymPtr<LimitedSizeText> m_pProgressText;
  ZymPtr<BitmapMenuItem> m_pIcon;
  int32_t m_nIconHandle = 0;
  bool m_bIconPending = false;
  float m_fRetryTime = 0.0f;
  bool m_bShown = true;
};
