// CustomiseGridItem: the cell of the golfer customisation grid. It shows the
// picture of one shop item through one of sixteen shared picture
// placeholders ("ItemPlaceHolder0" to "ItemPlaceHolder15") while it is
// visible, and maps the item's unlock, bought and equipped states onto the
// status flags and the price label.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/XBitmapInstance.h"
#include "data/RuvaShopCatalogue.h"
#include "widgets/BaseGridItem.h"

ZYM_DECLARE_CLASS(CustomiseGridItem);

class CustomiseGridItem : public BaseGridItem {
  ZYM_CLASS_EX(CustomiseGridItem, XEntityClass);

 public:
  static constexpr uint32_t kNumPlaceHolders = 16;
  static constexpr int32_t kNoSlot = -1;
  static constexpr uint32_t kNoItem = 0xFFFFFFFFu;
  // The item type whose picture is the large image.
  static constexpr uint32_t kLargeImageType = RuvaShopCatalogue::kShopItem_Hat;

  // The placeholders in use, one per "ItemPlaceHolder%d".
  static bool c_bPlaceHolderInUse[kNumPlaceHolders];

  CustomiseGridItem();
  ~CustomiseGridItem() override;

  // A cell made by class with the identifier and shop item, owned by the
  // grid and added to it as a child window. Null (logged) without a parent
  // or when the class cannot make one.
  static ZymPtr<CustomiseGridItem> Create(const char* pIdentifier, uint32_t itemId, BaseWindow* pParent);

  void Initialize() override;
  void CleanUp() override;
  void UpdateVisibility() override;
  void UpdateSize() override;
  void UpdateFocus() override;
  void UpdateScale() override;
  // The unlock, new, for-sale and equipped flags and the price from the
  // item's state; acknowledging clears the profile's new mark.
  virtual void UpdateItemStatus(bool bAcknowledge);

  void SetEquippedStatus(bool bEquipped);
  bool IsEquipped() const { return m_bEquipped; }
  uint32_t GetItemId() const { return m_uItemId; }
  int32_t GetPlaceHolderSlot() const { return m_iSlot; }
  XBitmapInstance* GetPicture() const { return m_pPicture.Get(); }

 private:
  void CreateTheGraphic();
  // Lets the picture go and gives its slot back.
  void ReleaseTheGraphic();
  void PlacePicture();

  uint32_t m_uItemId = kNoItem;
  int32_t m_iSlot = kNoSlot;
  bool m_bEquipped = false;
  ZymPtr<XBitmapInstance> m_pPicture;
  const RuvaShopCatalogue::ShopItemInfo* m_pShopItem = nullptr;
};
