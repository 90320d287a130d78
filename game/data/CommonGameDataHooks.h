// CommonGameDataHooks: the links from the common game data's set-ups to the
// services that live outside the game data: the networked match, the input
// players, the score cards, the cosmetics store, the task manager's clocks,
// the golf catalogues (courses, challenges, shop utilities) with their
// unlock rules, and the survival bonus record. Each service fills its entry
// when it starts and clears it when it stops; an empty entry means the
// service is not running, and the set-ups then do what the comment beside
// the entry says. Texts are looked up through the profile store's text hook
// (ProfileHooks::GetText).
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class IUnknown;
class TeamData;

struct CommonGameDataHooks {
  // Whether a networked match is active (empty: none is).
  bool (*IsNetworkGameActive)() = nullptr;

  // The input players: drop every binding (empty: nothing happens), and
  // bind virtual player `slot` to a game slot with the input type of the
  // slot's control, giving it player id `slot`; the result is the player,
  // which the slot then holds (empty or null: the slot has no player).
  void (*ResetInputPlayers)() = nullptr;
  IUnknown* (*BindSlotPlayer)(uint32_t slot, uint32_t inputType) = nullptr;

  // The score cards by number (empty: there are no cards, so nothing is
  // reset, named or created and a card has no players).
  void (*ResetScoreCard)(uint32_t card, bool bClearNames) = nullptr;
  uint32_t (*GetNumPlayersInScoreCard)(uint32_t card) = nullptr;
  void (*SetScoreCardPlayerName)(uint32_t card, uint32_t player, const XString& name) = nullptr;
  void (*CreateCustomGameScoreCard)(uint32_t teams) = nullptr;

  // Renders a team's golfer picture into its flag (empty: the flag stays).
  void (*RenderTeamFlag)(TeamData* pTeam) = nullptr;

  // Sets the task manager's game clock and graphic clock to 0 (empty:
  // nothing happens).
  void (*ResetGameClocks)() = nullptr;

  // The golf catalogues. The folder of course 0 to 3 and the level of one
  // of its hole slots (empty: empty names).
  XString (*GetCourseFolder)(uint32_t course) = nullptr;
  XString (*GetHoleLevel)(uint32_t course, uint32_t hole) = nullptr;
  // Challenge record `index`: its type, course and hole and the course and
  // hole of its prerequisite; false when there is no such record (empty:
  // there are no records).
  bool (*GetChallenge)(uint32_t index, uint32_t& type, uint32_t& course, uint32_t& hole, uint32_t& prerequisiteCourse,
                       uint32_t& prerequisiteHole) = nullptr;
  // The unlock status (0 locked, 1 unlocked just now, 2 unlocked) of an
  // unlock code; bAcknowledge clears a "just now" mark (empty: 2).
  int32_t (*GetItemUnlockStatus)(uint32_t code, bool bAcknowledge) = nullptr;
  // The unlock code of golf utility 0 to 5 (its shop item's id; empty: the
  // code 10000, always unlocked).
  uint32_t (*GetUtilityUnlockCode)(uint32_t utility) = nullptr;

  // Clears the counters and flags of the survival bonus record (empty:
  // nothing happens).
  void (*ClearSurvivalBonus)() = nullptr;
};

extern CommonGameDataHooks g_CommonGameDataHooks;
