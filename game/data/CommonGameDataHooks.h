// CommonGameDataHooks: the links from the common game data's set-ups to the
// services that live outside the game data: the networked match, the input
// players, the score cards, the cosmetics store and the task manager's
// clocks. (The golf catalogues, their unlock rules and the survival bonus
// state are parts of the common game data itself.) Each service fills its
// entry when it starts and clears it when it stops; an empty entry means
// the service is not running, and the set-ups then do what the comment
// beside the entry says. Texts are looked up through the profile store's text hook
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
};

extern CommonGameDataHooks g_CommonGameDataHooks;
