// RuvaGolfHooks: the links from the golf catalogues' unlock rules and score
// computations to the services that live outside the game data: the
// current game's golf type and course, the profile's pickup records, the
// hole-progress service, the text service, the score cards, the golf
// scoring manager, the turn and team logic and the HUD. Each service fills
// its entry when it starts and clears it when it stops; an empty entry
// means the service is not running, and the rules then do what the comment
// beside the entry says.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class PickupDataCon;

struct RuvaGolfHooks {
  // The current game's golf game type and course (empty: 0, career play on
  // course 0).
  uint32_t (*GetRuvaGameType)() = nullptr;
  uint32_t (*GetCurrentCourse)() = nullptr;
  // The current profile's pickup records (empty: none).
  PickupDataCon* (*GetPickupData)() = nullptr;
  // The hole-progress service (empty: the service does not exist, and no
  // hole counts as finished or within par). IsHoleFinished reports the
  // hole's "bHolePlayed"; IsHoleFinishedPending does the same and stores
  // its pending mark "bHolePlayedDirty" in pending, clearing the mark when
  // acknowledge is set; IsUnlocked answers a progress objective of a hole
  // (type 0: par).
  bool (*IsHoleFinished)(uint32_t course, uint32_t hole) = nullptr;
  bool (*IsHoleFinishedPending)(uint32_t course, uint32_t hole, bool acknowledge, bool& pending) = nullptr;
  bool (*IsUnlocked)(uint32_t type, uint32_t course, uint32_t hole) = nullptr;
  // The localised text of a key (empty: the key itself).
  XString (*GetText)(const char* pKey) = nullptr;
  // Strokes of a player on a hole of a score card (empty: 0, no card).
  uint32_t (*GetStrokes)(uint32_t card, uint32_t slot, uint32_t hole) = nullptr;
  // The points on the hole of the current creature's team (empty: 0).
  uint32_t (*GetTeamHolePoints)() = nullptr;
  // The turn's remaining time in seconds plus one (empty: 1, no time left).
  int32_t (*GetCurrentTimer)() = nullptr;
  // The current team's clock (empty: 0).
  float (*GetCurrentTeamTime)() = nullptr;
  // The kills of a side's creatures and the turns a side has had (empty:
  // 0, no team logic outside a game).
  uint32_t (*GetTeamKills)(uint32_t side) = nullptr;
  uint32_t (*GetNumTurns)(uint32_t side) = nullptr;
  // Shows a commentary line on the HUD (empty: not shown).
  void (*ApplyCommentary)(const XString& text) = nullptr;
};

extern RuvaGolfHooks g_RuvaGolfHooks;
