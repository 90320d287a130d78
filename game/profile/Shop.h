// Shop: the fixed tables of appearance and unlock items of the older front
// end (skins, hats, speech banks, weapons, landscapes, mission unlocks,
// forts, gravestones, health bars, victory dances, titles, HUD and particle
// styles; global ids 0 to 346), with look-up by id, the random choice of an
// available row for a new team, and the calendar windows of the seasonal
// hats.
#pragma once

#include <cstdint>

namespace Shop {

// Availability of an item.
enum Availability : uint32_t {
  kSold = 0,  // sold in the shop, owned once bought
  kAlwaysOwned = 1,
  kUnlockable = 2,  // owned once unlocked in the profile, not sold
  kSeasonal = 3,    // offered while the date lies in its window
  kExtra = 4,       // offered without purchase
};

struct ShopItem {
  const char* name;  // text key; null for the empty row
  uint32_t price;
  uint32_t globalId;
  uint32_t category;
  uint32_t availability;
  uint32_t shopIcon;
  uint8_t startDay, startMonth, endDay, endMonth;
};

// Table numbers as GetRandomUnlocked takes them (the item's category).
enum Table : uint8_t {
  kTable_Skins = 0,
  kTable_Hats = 1,
  kTable_Speech = 2,
  kTable_Puzzles = 3,
  kTable_Campaigns = 4,
  kTable_TimeAttack = 5,
  kTable_Landscapes = 6,
  kTable_Weapons = 7,
  kTable_Forts = 8,
  kTable_Gravestones = 9,
  kTable_Healthbars = 10,
  kTable_VictoryDances = 11,
  kTable_Titles = 12,
  kTable_CustomHud = 13,
  kTable_CustomParticles = 14,
  kNumTables = 15,
};

inline constexpr uint32_t kNumItemIds = 347;

// The tables, in global id order of their rows.
extern const ShopItem kSkinItems[10];
extern const ShopItem kHatItems[116];
extern const ShopItem kSpeechItems[71];
extern const ShopItem kWeaponItems[6];
extern const ShopItem kLandscapeItems[6];
extern const ShopItem kPuzzleItems[5];
extern const ShopItem kCampaignItems[5];
extern const ShopItem kTimeAttackItems[10];
extern const ShopItem kFortItems[26];
extern const ShopItem kGravestoneItems[28];
extern const ShopItem kHealthbarItems[5];
extern const ShopItem kVictoryDanceItems[8];
extern const ShopItem kTitleItems[40];
extern const ShopItem kCustomHudItems[7];
extern const ShopItem kCustomParticleItems[4];

// The rows of a table (null and 0 for an unknown table).
const ShopItem* GetTable(uint32_t table, uint32_t* pCount);

// The item with the global id, or null (ids 153, 343 and above 346 have
// none).
const ShopItem* FindItem(uint32_t globalId);
// The item's name key; "" for an id without an item.
const char* GetItemName(uint32_t globalId);
// True for an always-owned item.
bool GetIsHotelSoap(uint32_t globalId);
// A random available row index of the first count rows of a table; draws
// from the logic random stream.
uint8_t GetRandomUnlocked(uint8_t table, uint8_t count);
// Whether a seasonal item's window holds the local calendar date of the
// time (seconds since 1970).
bool IsAvailableOnDate(const ShopItem* pItem, uint32_t time);
// The seasonal hat available today, searching from the last hat; null when
// none is.
const ShopItem* IsSpecialDay();
// Seconds since 1970 from the Steam client; the system clock without it.
uint32_t GetSteamTime();

}  // namespace Shop
