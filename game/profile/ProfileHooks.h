// ProfileHooks: the links from the profile store and its rule units to the
// services that live outside the game data: the application's volumes, the
// text service, the cosmetics store's stock flags, the creature name
// generator, the golf catalogues and the current game, the Steam
// leaderboards, achievements, sign-in and clock, and the game flow's pending
// movie. Each service fills its entry when it starts and clears it when it
// stops; an empty entry means the service is not running, and the store
// then does what the comment beside the entry says.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class FlagData;
class TeamData;

struct ProfileHooks {
  // The application's music and effect volumes (empty: not handed on).
  void (*SetZymVolumes)(float music, float sfx) = nullptr;
  // The text service's current language (empty: 14, the service's default)
  // and the lookup of a text key (empty: the key itself).
  uint32_t (*GetLanguage)() = nullptr;
  XString (*GetText)(const char* pKey) = nullptr;
  // The stock flag record of a flag index 0 to 9 (empty or null: the new
  // flag data has no picture bytes).
  const FlagData* (*GetFlag)(uint32_t flag) = nullptr;
  // A random creature name (empty: an empty name).
  XString (*GetRandomPlobName)() = nullptr;
  // Catalogue entry i of the golf shop: its id (-1 for none) and its price;
  // false when the catalogue has no entry i (empty: no entries).
  bool (*GetShopItemInfo)(uint32_t index, int32_t& id, uint32_t& price) = nullptr;
  // The current game (empty: course 0, hole 0, an empty golfer name, score
  // and par 0, single-player mode 0, no team in slot 0).
  XString (*GetCurrentGolferName)() = nullptr;
  uint32_t (*GetCurrentCourse)() = nullptr;
  uint32_t (*GetCurrentHole)() = nullptr;
  uint32_t (*GetProgressScore)(uint32_t type, uint32_t course, uint32_t hole) = nullptr;
  uint32_t (*GetHolePar)(uint32_t course, uint32_t hole) = nullptr;
  uint32_t (*GetSinglePlayerMode)() = nullptr;
  TeamData* (*GetGameSlotTeam)(uint32_t slot) = nullptr;
  // Steam (empty: not running, nothing uploaded or awarded, signed out).
  void (*UploadRuvaLeaderboardScore)(uint32_t board, uint32_t course, uint32_t score) = nullptr;
  void (*AwardAchievement)(uint32_t achievement) = nullptr;
  bool (*IsSteamUserLoggedOn)() = nullptr;
  // Seconds since 1970 from the Steam client (empty: the system clock).
  uint32_t (*GetSteamTime)() = nullptr;
  // The game flow's pending campaign movie (empty: not handed on).
  void (*SetPendingMovie)(uint32_t movie) = nullptr;
};

extern ProfileHooks g_ProfileHooks;
