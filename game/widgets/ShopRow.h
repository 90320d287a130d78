// ShopRow: one item for sale in the shop box's list: the item's icon, its
// name, a coin, its price and, once bought, an owned mark. The three
// pictures are sprites of the "ShopItems" set the box shares between its
// rows (three per row, from three times the row index); the two texts exist
// only while the row is visible. Owned items and items dearer than the
// profile's credits are drawn grey.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BaseMenuItem.h"

ZYM_DECLARE_CLASS(ShopRow);

class ShopRow : public BaseMenuItem {
  ZYM_CLASS_EX(ShopRow, XEntityClass);

 public:
  static constexpr uint32_t c_kuIconsPerRow = 3;
  static const XColor4ub c_DisabledColour;
  static constexpr XColor4ub kYellow = {255, 255, 0, 255};
  static constexpr XColor4ub kBlack = {0, 0, 0, 255};
  // The offset of the item's picture from the row's left end.
  static constexpr XVector3 kvImageOffset = {4.0f, 0.0f, 0.0f};
  static constexpr float kWidth = 300.0f;
  static constexpr float kHeight = 15.0f;
  static constexpr float kNameWidth = 200.0f;
  static constexpr float kPriceWidth = 50.0f;
  static constexpr float kLeft = -130.0f;
  // The frames of the coin and the owned mark in "ShopItems".
  static constexpr uint8_t kCoinFrame = 25;
  static constexpr uint8_t kOwnedFrame = 24;

  ShopRow();
  ~ShopRow() override;

  // A row made by class under the identifier "ShopRow<index>", its values
  // stored, added to the parent menu (which initialises it). Null, logged,
  // without a parent or when the class cannot be made.
  static ZymPtr<ShopRow> Create(const char* pTextKey, uint8_t category, uint8_t iconFrame, uint32_t unlockId,
                                uint32_t price, bool bOwned, uint32_t rowIndex,
                                const ZymPtr<XSpriteSetInstance>& pItemIcons, unsigned char layer, BaseWindow* pParent);

  // The base item's update, then both texts take the row's colour; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Places the pictures and texts from the left end and colours the texts
  // by state (disabled, under the cursor, otherwise); 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 6; }
  // Item height 15, width 300, then the look for the visibility.
  void Initialize() override;
  // Releases both texts, then the base item's clean-up.
  void CleanUp() override;
  // On a change: the base item's visibility, then the look.
  void SetVisible(bool bVisible) override;
  float GetWidth() const override { return kWidth; }

  // A visible row writes its three sprites, makes its texts when missing and
  // takes its colour from the owned mark and the profile's credits; a hidden
  // row drops its texts and hides its sprites.
  void UpdateVisibility();

  const XString& GetTextKey() const { return m_strTextKey; }
  uint32_t GetUnlockId() const { return m_uUnlockId; }
  uint32_t GetPrice() const { return m_uPrice; }
  bool IsOwned() const { return m_bOwned; }
  uint32_t GetRowIndex() const { return m_uRowIndex; }
  uint8_t GetIconFrame() const { return m_uIconFrame; }
  LimitedSizeText* GetNameText() const { return m_pNameText.Get(); }
  LimitedSizeText* GetPriceText() const { return m_pPriceText.Get(); }

 private:
  // Drops a text task: hidden, killed and released.
  void DropText(ZymPtr<LimitedSizeText>& pText);
  // A left-justified text hung under the row; null, logged, when it cannot
  // be made.
  ZymPtr<LimitedSizeText> MakeText(const char* pText, float maxWidth);
  bool IsDisabledLook() const;
  // The current profile's credits; none without a profile.
  static uint32_t Credits();

  XString m_strTextKey;
  uint8_t m_uCategory = 0;
  uint8_t m_uIconFrame = 0;
  uint32_t m_uUnlockId = 0;
  uint32_t m_uPrice = 0;
  bool m_bOwned = false;
  uint32_t m_uRowIndex = 0;
  ZymPtr<XSpriteSetInstance> m_pItemIcons;
  ZymPtr<LimitedSizeText> m_pNameText;
  ZymPtr<LimitedSizeText> m_pPriceText;
};
