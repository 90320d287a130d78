// SelectItemScreen: the item gallery of one category for the golfer being
// customised: every shop item of the category as a 3 x 3 grid of item
// cells, the available ones first, then the locked ones. The cell under the
// cursor is previewed (name and description; for clubs the ratings of the
// focused club against the equipped one; for voices a spoken sample).
// Choosing an owned item equips it; an affordable unowned one is bought
// after a confirmation; a locked or unaffordable one is refused with front-
// end sound 9. Every equip writes the golfer record into the profile at
// once; the customisation screen requests the save when it is left.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/MultiLineText.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class EditMenuItem;
class ListBox;
class MenuBox;
class SoundInstance;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(SelectItemScreen);

class SelectItemScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(SelectItemScreen, XEntityClass);

 public:
  static constexpr uint32_t kNoItem = 0xFFFFFFFFu;
  static constexpr const char* kBuyAlert = "bi";
  static constexpr uint32_t kEquipSound = 0;
  static constexpr uint32_t kSameItemSound = 1;
  static constexpr uint32_t kRefusedSound = 9;
  static constexpr uint32_t kBoughtSound = 10;
  // The achievement a purchase earns (RETAIL_THERAPY).
  static constexpr uint32_t kPurchaseAchievement = 2;
  static constexpr uint32_t kNumSamples = 10;
  static const uint32_t kSamples[kNumSamples];
  static constexpr uint32_t kFocusSample = 18;
  static constexpr uint32_t kNumBars = 3;
  static constexpr uint32_t kPipsPerBar = 10;
  static constexpr float kPipsPerSecond = 40.0f;
  static const XColor4ub kBothPip;
  static const XColor4ub kGainedPip;
  static const XColor4ub kLostPip;
  static const XColor4ub kEmptyPip;

  // One pip of a bar comparing the focused club with the equipped one.
  struct Pip {
    bool m_bVisible;
    XColor4ub m_Colour;
  };
  // The ten pips for the equipped and focused values: white where both
  // reach, green where only the focused club does, dimmed red where only
  // the equipped one does, a partial last pip faded, empty pips faint.
  static std::array<Pip, kPipsPerBar> ComparePips(float equipped, float focused);

  // The category shown, the golfer (its index among the current profile's
  // teams) and the global id of the item it has equipped in the category.
  static uint32_t c_uItemType;
  static uint32_t c_uTeamIndex;
  static uint32_t c_uGlobalID;
  // The cell last reported under the cursor, kept across screens.
  static uint32_t c_uLastFocused;

  SelectItemScreen();
  ~SelectItemScreen() override;

  static void ScreenStackPush(uint32_t type, uint32_t team, uint32_t globalId);
  // Whether a category's equip writes a field of the golfer record.
  static bool IsClubCategory(uint32_t type) { return type < 4; }

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Callbacks ---------------------------------------------------------
  void OnItemSelected(uint32_t globalId);
  void OnItemFocused(uint32_t globalId);
  void PopScreen();

  void AddAllTheItems();
  void EquipCurrentItem();
  void BuyCurrentItem();
  void PlaySpeechSample(bool bFixed);
  void InitialisePowerBars();
  // Moves the shown values by the elapsed milliseconds and redraws the
  // bars that changed.
  void UpdatePowerBars(uint32_t elapsed);

  // ---- State read by tests -----------------------------------------------
  uint32_t GetFocusedID() const { return m_uFocusedID; }
  bool IsFocusTracking() const { return m_bFocusTracking; }
  const XString& GetShownName() const { return m_ShownName; }
  float GetEquippedTarget(uint32_t bar) const { return bar < 3 ? m_fEquipped[bar] : 0.0f; }
  float GetFocusedTarget(uint32_t bar) const { return bar < 3 ? m_fFocused[bar] : 0.0f; }
  uint32_t GetPreviewCount() const { return m_uPreviews; }
  int32_t GetLastSample() const { return m_nLastSample; }
  float GetEquippedShown(uint32_t bar) const { return bar < 3 ? m_fEquippedShown[bar] : 0.0f; }
  float GetFocusedShown(uint32_t bar) const { return bar < 3 ? m_fFocusedShown[bar] : 0.0f; }
  XSpriteSetInstance* GetPips() const { return m_pPips.Get(); }
  ListBox* GetInfoList() const { return m_pInfoList.Get(); }
  EditMenuItem* GetDifficultyRow() const { return m_pDifficulty; }

 private:
  void Preview(uint32_t globalId);
  void ClubTargets(uint32_t globalId, float (&targets)[3]) const;

  ZymPtr<MenuBox> m_pPanel;
  ZymPtr<LimitedSizeText> m_pName;
  MultiLineText m_Description;
  ZymPtr<SoundInstance> m_pSample;
  float m_fEquipped[3] = {0.0f, 0.0f, 0.0f};
  float m_fFocused[3] = {0.0f, 0.0f, 0.0f};
  float m_fEquippedShown[3] = {0.01f, 0.01f, 0.01f};
  float m_fFocusedShown[3] = {0.01f, 0.01f, 0.01f};
  ZymPtr<XSpriteSetInstance> m_pPips;
  // The club ratings' rows, made by the first club preview.
  ZymPtr<ListBox> m_pInfoList;
  EditMenuItem* m_pDifficulty = nullptr;
  uint32_t m_uFocusedID = kNoItem;
  int32_t m_nLoadedBank = -1;
  int32_t m_nLastSample = -1;
  bool m_bFocusTracking = true;
  XString m_ShownName;
  uint32_t m_uPreviews = 0;
};
