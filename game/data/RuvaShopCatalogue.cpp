/*
 * Loads the shop items into a fixed table and answers lookups on it. SetupShopInfo has the parser
 * fill one array per token, then gathers slot k of every array into item k and indexes the golf
 * utilities on the way. The lookups scan or index that table and hand out pointers into it, so
 * these stay valid only as long as the catalogue does. Run SetupShopInfo before relying on any
 * lookup.
 */
#include "data/RuvaShopCatalogue.h"

#include "XBase/ZymBase.h"
#include "core/ParserMan.h"
#include "frontend/api/IFrontEnd.h"

namespace {

// Indexed by eShopItemType, so the order must match the enum.
const char* const kItemTypeTitleKeys[RuvaShopCatalogue::kNumShopItemTypes] = {
    "FEText.DriversGallery",
    "FEText.IronsGallery",
    "FEText.WedgeGallery",
    "FEText.PuttersGallery",
    "NO BADGES",
    "NO WATCHES",
    "FEText.BallsGallery",
    "NO TEES",
    "FEText.HatGallery",
    "FEText.UtilityGallery",
    "FEText.SpeechBankGallery",
    "FEText.Control",
};

}  // namespace

void RuvaShopCatalogue::SetupShopInfo() {
  constexpr uint32_t n = kNumShopItems;
  // Function-local arrays of the parse; static would keep strings alive.
  uint32_t globalIds[n], types[n], typeIds[n], costs[n], prerequisites[n];
  XString names[n], descriptions[n], smallImages[n], largeImages[n];
  float centres[n], scales[n];
  // Defaults go in before parsing, so slots that receive no value, or all of them when there is no
  // parser, still hold defined contents.
  for (uint32_t k = 0; k < n; ++k) {
    globalIds[k] = 0;
    types[k] = kShopItem_None;
    typeIds[k] = costs[k] = prerequisites[k] = 0;
    centres[k] = 0.5f;
    scales[k] = 1.0f;
  }

  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenUint("GlobalItemID", globalIds, n);
    pParser->SetTokenUint("ItemType", types, n);
    pParser->SetTokenUint("ItemTypeID", typeIds, n);
    pParser->SetTokenUint("Cost", costs, n);
    pParser->SetTokenUint("UnlockPrerequisite", prerequisites, n);
    pParser->SetTokenString("ItemName", names, n);
    pParser->SetTokenString("ItemDesc", descriptions, n);
    // The data files spell this token with one l.
    pParser->SetTokenString("SmalImage", smallImages, n);
    pParser->SetTokenString("LargeImage", largeImages, n);
    pParser->SetTokenFloat("ImageCenterY", centres, n);
    pParser->SetTokenFloat("ScaleAdjuster", scales, n);
    pParser->ParseFile(kShopItemsFileId);
  }

  // Clearing the index first stops entries from an earlier run surviving when setup is repeated.
  for (int32_t& u : m_RuvaUtilityItem) u = -1;
  for (uint32_t k = 0; k < n; ++k) {
    ShopItemInfo& item = m_ShopItemInfo[k];
    // Only the low 16 bits are kept, so 0x10005 is stored as 5 and no stored id can equal
    // kNoShopItem.
    item.m_GlobalItemID = globalIds[k] & 0xFFFF;
    item.m_ItemType = types[k];
    item.m_ItemTypeID = typeIds[k];
    item.m_Cost = costs[k];
    item.m_UnlockPrerequisite = prerequisites[k];
    item.m_ItemName = names[k];
    item.m_ItemDesc = descriptions[k];
    item.m_SmallImage = smallImages[k];
    item.m_LargeImage = largeImages[k];
    item.m_ImageCenterY = centres[k];
    item.m_ScaleAdjuster = scales[k];
    // The last utility item of a kind wins; kinds beyond the table have no
    // entry.
    if (item.m_ItemType == kShopItem_RuvaUtility && item.m_ItemTypeID < kNumRuvaUtilities)
      m_RuvaUtilityItem[item.m_ItemTypeID] = int32_t(k);
  }
}

RuvaShopCatalogue::ShopItemInfo* RuvaShopCatalogue::GetShopItemInfo(uint32_t index) {
  ZYM_ASSERT(index < kNumShopItems);
  return &m_ShopItemInfo[index];
}

const RuvaShopCatalogue::ShopItemInfo* RuvaShopCatalogue::GetShopItemInfo(uint32_t index) const {
  ZYM_ASSERT(index < kNumShopItems);
  return &m_ShopItemInfo[index];
}

// The result is never null, and GetItemUnlockStatus relies on that by reading the item without a
// test. A caller that must know whether the id was found has to compare m_GlobalItemID itself.
const RuvaShopCatalogue::ShopItemInfo* RuvaShopCatalogue::GetShopItemFromID(uint32_t id) const {
  for (const ShopItemInfo& item : m_ShopItemInfo)
    if (item.m_GlobalItemID == id) return &item;
  return &m_ShopItemInfo[kNumShopItems - 1];
}

// The first match wins here, whereas the utility index keeps the last, so duplicate utility
// entries can give different items by the two routes.
uint32_t RuvaShopCatalogue::GetShopItemGlobalID(uint32_t type, uint32_t typeId) const {
  for (const ShopItemInfo& item : m_ShopItemInfo)
    if (item.m_ItemType == type && item.m_ItemTypeID == typeId) return item.m_GlobalItemID;
  return kNoShopItem;
}

// The range test comes first because it guards the table read beside it; -1 marks a utility with
// no item.
const RuvaShopCatalogue::ShopItemInfo* RuvaShopCatalogue::GetRuvaUtilityItem(uint32_t utility) const {
  if (utility >= kNumRuvaUtilities || m_RuvaUtilityItem[utility] < 0) return nullptr;
  return &m_ShopItemInfo[m_RuvaUtilityItem[utility]];
}

XString RuvaShopCatalogue::GetItemTypeTitles(uint32_t type) {
  if (type >= kNumShopItemTypes) return XString();
  const char* pKey = kItemTypeTitleKeys[type];
  return g_FrontEnd->GetText(pKey);
}
