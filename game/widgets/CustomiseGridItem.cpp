/*
 * Ties a grid cell to one shop item and lends it a picture from a small pool that the cells share.
 * Becoming visible claims a free slot in c_bPlaceHolderInUse and loads the item's image into that
 * placeholder; hiding, clean-up or destruction gives the slot back. Separately, UpdateItemStatus
 * turns the item's unlock and purchase state into flags and a price, first at Initialize and again
 * whenever the focus is updated. The item id must be set before Initialize, which looks up the
 * catalogue entry used for image and placement.
 */
#include "widgets/CustomiseGridItem.h"

#include <algorithm>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "profile/UserProfileMan.h"

ZYM_DEFINE_CLASS_FULL(CustomiseGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A41C3DA,
                      0x5C38, 0x47E9, 0x9A0B, 0x6E21D58F3C47);
ZYM_INTERFACE_MAP(CustomiseGridItem, ZYM_INTERFACE(IXSerializable));

bool CustomiseGridItem::c_bPlaceHolderInUse[CustomiseGridItem::kNumPlaceHolders] = {};

namespace {

// The scene layer of the item pictures.
constexpr unsigned char kPictureScene = 24;

}  // namespace

CustomiseGridItem::CustomiseGridItem() = default;

// Gives the slot back even if CleanUp never ran; after CleanUp this second release finds nothing
// to do.
CustomiseGridItem::~CustomiseGridItem() { ReleaseTheGraphic(); }

ZymPtr<CustomiseGridItem> CustomiseGridItem::Create(const char* pIdentifier, uint32_t itemId, BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("CustomiseGridItem: %s has no grid and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_CustomiseGridItem);
  ZymPtr<CustomiseGridItem> pCell(pObject ? ZymFromPrimaryInterface<CustomiseGridItem>(pObject.Get()) : nullptr);
  if (!pCell) {
    g_PlobsVAZ_LogContext.Error().PrintF("CustomiseGridItem: the class cannot be made\n");
    return nullptr;
  }
  pCell->SetIdentifier(pIdentifier ? pIdentifier : "");
  // The id and the owner grid are set before the cell is added to its parent, because Initialize
  // depends on the id.
  pCell->m_uItemId = itemId;
  pCell->SetOwnerGrid(pParent);
  pParent->AddChildWindow(pCell.Get());
  return pCell;
}

void CustomiseGridItem::Initialize() {
  BaseGridItem::Initialize();
  m_pShopItem = nullptr;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    const RuvaShopCatalogue::ShopItemInfo* p = pData->GetShopItemFromID(m_uItemId);
    // The catalogue answers its last slot for an unknown id.
    if (p && p->m_GlobalItemID == m_uItemId) m_pShopItem = p;
  }
  if (!m_pShopItem)
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseGridItem: %s shows unknown shop item %u\n",
                                           GetIdentifier().c_str(), m_uItemId);
  // Not acknowledged here, so merely building the grid leaves a newly unlocked item marked as new
  // until UpdateFocus runs.
  UpdateItemStatus(false);
}

void CustomiseGridItem::CleanUp() {
  // Goes before the base clean-up because detaching the picture still needs m_pFrame.
  ReleaseTheGraphic();
  BaseGridItem::CleanUp();
}

void CustomiseGridItem::UpdateItemStatus(bool bAcknowledge) {
  // Without game data these defaults stand, and the item shows as locked with price 0.
  uint32_t price = 0;
  int32_t status = RuvaUnlockRules::kUnlock_Locked;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance)
    status = pData->GetItemUnlockStatus(m_uItemId, price, bAcknowledge);
  switch (status) {
    case RuvaUnlockRules::kUnlock_Locked:
      SetStatus(eStatusLocked);
      break;
    case RuvaUnlockRules::kUnlock_JustUnlocked:
      UnsetStatus(eStatusLocked);
      // The first, unacknowledged pass sets the new flag; a later pass from UpdateFocus
      // acknowledges the item and removes it.
      if (bAcknowledge)
        UnsetStatus(eStatusNew);
      else
        SetStatus(eStatusNew);
      break;
    default:
      UnsetStatus(eStatusLocked);
      UnsetStatus(eStatusNew);
      break;
  }
  // The range test comes before the cast to 16 bits, which would cut id 0x10005 to 5 and ask about
  // another item. Larger ids, or no current profile, count as not bought.
  if (m_uItemId <= 0xFFFFu && UserProfileMan::GetCurrent() &&
      UserProfileMan::IsRuvaShopItemBought(static_cast<uint16_t>(m_uItemId))) {
    UnsetStatus(eStatusForSale);
    SetPurchaseValue(0);
  } else {
    SetStatus(eStatusForSale);
    SetPurchaseValue(price);
  }
  if (m_bEquipped)
    SetStatus(eStatusTicked);
  else
    UnsetStatus(eStatusTicked);
}

void CustomiseGridItem::SetEquippedStatus(bool bEquipped) {
  if (bEquipped == m_bEquipped) return;
  m_bEquipped = bEquipped;
  if (bEquipped)
    SetStatus(eStatusTicked);
  else
    UnsetStatus(eStatusTicked);
}

void CustomiseGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  UpdateItemStatus(true);
  UpdateScale();
}

void CustomiseGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  // Invisible cells hold no slot, which lets a grid have more cells than there are placeholders.
  if (IsVisible())
    CreateTheGraphic();
  else
    ReleaseTheGraphic();
}

void CustomiseGridItem::UpdateSize() {
  BaseGridItem::UpdateSize();
  PlacePicture();
}

void CustomiseGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  if (m_pPicture) m_pPicture->SetColor(icon);
  if (m_pFrame) m_pFrame->SetColour(border);
}

void CustomiseGridItem::PlacePicture() {
  if (!m_pPicture) return;
  const float w = GetSize().x;
  const float h = GetSize().y;
  const float centreY = m_pShopItem ? m_pShopItem->m_ImageCenterY : 0.5f;
  const float adjust = m_pShopItem ? m_pShopItem->m_ScaleAdjuster : 1.0f;
  // The scale is half the shorter side, times the item's adjuster: a 200 by 100 cell with adjuster
  // 1 gives 50. For the same cell an image centre of 0.5 puts the picture at y 0, and 0.25 puts it
  // at 50 - 25 = 25.
  const float m = 0.5f * std::min(w, h) * adjust;
  m_pPicture->SetPosition(XVector3{0.0f, 0.5f * h - h * centreY, 0.0f}, true);
  m_pPicture->SetScale(XVector3{m, m, 1.0f}, true);
}

void CustomiseGridItem::CreateTheGraphic() {
  // A cell that already has a picture keeps it, so repeated visibility updates do not take a
  // second slot.
  if (m_pPicture) return;
  int32_t slot = kNoSlot;
  // The lowest free slot wins: with 0 and 1 taken, the cell uses "ItemPlaceHolder2".
  for (uint32_t i = 0; i < kNumPlaceHolders; ++i) {
    if (c_bPlaceHolderInUse[i]) continue;
    slot = static_cast<int32_t>(i);
    break;
  }
  // With every placeholder taken the cell shows no picture until one is
  // given back.
  if (slot == kNoSlot) return;
  char name[32];
  std::snprintf(name, sizeof name, "ItemPlaceHolder%d", slot);
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(name, pInstance, kPictureScene, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseGridItem: %s has no \"%s\"\n", GetIdentifier().c_str(), name);
    return;
  }
  // Marked only once the instance exists, so the failed return above leaves the slot free for
  // others.
  c_bPlaceHolderInUse[slot] = true;
  m_iSlot = slot;
  m_pPicture = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pInstance.Get()));
  if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(m_pPicture.Get());
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  m_pPicture->SetColor(icon);
  PlacePicture();
  m_pPicture->SetVisibility(IsVisible());
  if (!m_pShopItem) return;
  const XString& image =
      m_pShopItem->m_ItemType == kLargeImageType ? m_pShopItem->m_LargeImage : m_pShopItem->m_SmallImage;
  char path[256];
  const int written = std::snprintf(path, sizeof path, "common:/%s", image.c_str());
  // snprintf returns the length it needed, so 256 or more means the path was cut. The prefix takes
  // 8 characters and the terminator one, which leaves 247 for the image name.
  if (written <= 0 || static_cast<size_t>(written) >= sizeof path) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CustomiseGridItem: %s has an image name too long\n",
                                           GetIdentifier().c_str());
    return;
  }
  // The image goes into the placeholder's descriptor, not the instance, so two cells must not hold
  // the same slot at once.
  IXBaseResourceDescriptor* pDescriptor = m_pPicture->GetDescriptor();
  if (pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Bitmap)
    static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path);
}

void CustomiseGridItem::ReleaseTheGraphic() {
  if (m_pPicture) {
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->RemoveChild(m_pPicture.Get());
    m_pPicture = nullptr;
  }
  // The range test keeps kNoSlot, which is -1, from indexing the array. Resetting m_iSlot
  // afterwards stops a second release from freeing a slot another cell has since claimed.
  if (m_iSlot >= 0 && m_iSlot < static_cast<int32_t>(kNumPlaceHolders)) c_bPlaceHolderInUse[m_iSlot] = false;
  m_iSlot = kNoSlot;
}
