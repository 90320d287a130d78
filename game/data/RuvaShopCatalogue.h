// RuvaShopCatalogue: the golf shop's items, part of the common game data.
// Every club, ball, hat, golf utility, speech bank and other item a golfer
// can own or buy, with its price, unlock prerequisite, texts and images,
// read once at start from "ShopItems.txt" and constant afterwards; and the
// table that finds the item of each golf utility.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class RuvaShopCatalogue {
 public:
  static constexpr uint32_t kNumShopItems = 100;
  static constexpr uint32_t kNumRuvaUtilities = 6;
  static constexpr int32_t kShopItemsFileId = 244;
  // The global id answered when no item has the type and type id.
  static constexpr uint32_t kNoShopItem = 0xFFFFFFFF;

  enum eShopItemType : uint32_t {
    kShopItem_Driver = 0,
    kShopItem_Iron = 1,
    kShopItem_Wedge = 2,
    kShopItem_Putter = 3,
    kShopItem_Badge = 4,
    kShopItem_Watch = 5,
    kShopItem_Ball = 6,
    kShopItem_Tee = 7,
    kShopItem_Hat = 8,
    kShopItem_RuvaUtility = 9,
    kShopItem_SpeechBank = 10,
    kShopItem_Control = 11,
    kNumShopItemTypes = 12,
    kShopItem_None = 0xFFFFFFFF,
  };

  struct ShopItemInfo {
    // The item's identity; 0 marks an empty slot.
    uint32_t m_GlobalItemID = 0;
    uint32_t m_ItemType = kShopItem_None;
    // The item's number within its type (club number, golf utility).
    uint32_t m_ItemTypeID = 0;
    uint32_t m_Cost = 0;
    // Unlock code evaluated by the unlock rules.
    uint32_t m_UnlockPrerequisite = 0;
    XString m_ItemName;
    XString m_ItemDesc;
    XString m_SmallImage;
    XString m_LargeImage;
    float m_ImageCenterY = 0.5f;
    float m_ScaleAdjuster = 1.0f;
  };

  // Reads "ShopItems.txt": the lines of each token fill slots 0, 1, 2 ...;
  // slots the file does not reach keep the defaults. Writes a trace of each
  // filled item to standard output.
  void SetupShopInfo();

  // index 0 to 99 (an invariant).
  ShopItemInfo* GetShopItemInfo(uint32_t index);
  const ShopItemInfo* GetShopItemInfo(uint32_t index) const;
  // The first item with the global id; the last slot when none has it.
  const ShopItemInfo* GetShopItemFromID(uint32_t id) const;
  // The global id of the first item of the type and type id, or
  // kNoShopItem.
  uint32_t GetShopItemGlobalID(uint32_t type, uint32_t typeId) const;
  // The item of golf utility u (0 to 5), or null.
  const ShopItemInfo* GetRuvaUtilityItem(uint32_t utility) const;
  // The localised gallery title of an item type; empty for a type above 11.
  static XString GetItemTypeTitles(uint32_t type);

 protected:
  ShopItemInfo m_ShopItemInfo[kNumShopItems];
  // Indexes of the golf utilities' items into m_ShopItemInfo, -1 for none.
  int32_t m_RuvaUtilityItem[kNumRuvaUtilities] = {-1, -1, -1, -1, -1, -1};
};
