// IGameLogic: what areas below the game itself ask of it: the in-game root
// and its turn, team and round state, the creatures, the score cards and
// golf scoring, hole progress and the banners.
//
// Reached through g_InGame; each method says what a caller gets while the
// in-game areas are not registered. A registered area outside a game
// answers the same.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "base/GameInterfaceSlot.h"

class TaskObject;

class IGameLogic {
 public:
  // ---- In-game root and turn ---------------------------------------------
  // The in-game root task GameLogic and its turn logic. Unregistered: null,
  // none exists.
  virtual TaskObject* GetGameLogic() = 0;
  virtual TaskObject* GetTurnLogic() = 0;
  // No game logic, or the game logic still choosing its landscape.
  // Unregistered: true.
  virtual bool IsOutsidePlay() = 0;
  // A word of a game slot's tally of the match's rounds (GameLogic::
  // kTally_Won and the others); 0 for a slot or word outside the table.
  // Unregistered: 0.
  virtual uint32_t GetTally(uint32_t slot, uint32_t word) = 0;
  // The game logic's slow motion: true and its time scale while it is on.
  // Unregistered: off.
  virtual bool GetSlowMotion(float* pScale) = 0;
  // GameLogic::GetWindSpeed, -1.0 (left) to 1.0 (right): the practice
  // range's, the turn logic's or the lesson's wind. Unregistered: 0, no
  // wind.
  virtual float GetWindSpeed() = 0;
  // The game slot of the side whose turn it is; false when there is no turn
  // logic. Unregistered: false.
  virtual bool GetTurnSlot(int32_t& slot) = 0;
  // The turn's remaining time in seconds plus one. Unregistered: 1, no time
  // left.
  virtual int32_t GetCurrentTimer() = 0;
  // The current team's clock. Unregistered: 0.
  virtual float GetCurrentTeamTime() = 0;
  // The kills of a side's creatures and the turns a side has had.
  // Unregistered: 0.
  virtual uint32_t GetTeamKills(uint32_t side) = 0;
  virtual uint32_t GetNumTurns(uint32_t side) = 0;
  // Whether a turn logic exists and its sudden death is on. Unregistered: no.
  virtual bool HasTurnLogic() = 0;
  virtual bool IsSuddenDeath() = 0;
  // The restart of the turn logic: DisenpushifyHudState,
  // HudMan2::Enable(true), RestartPlobNames and ResetTrueCurrentRoundTime.
  // Unregistered: nothing.
  virtual void RestartTurnLogic() = 0;
  // The turn logic's briefing box: active and visible, or visible.
  // Unregistered: no briefing box.
  virtual bool IsBriefingActiveAndVisible() = 0;
  virtual bool IsBriefingVisible() = 0;
  // GameLogic::SetSlowMo: the game at the slow-motion speed, or back to
  // normal (the replay's speed while a replay plays back). Unregistered:
  // nothing, the game keeps its speed.
  virtual void SetSlowMo(bool bOn) = 0;

  // ---- Creatures ---------------------------------------------------------
  // PlobMan::ResetPlobAnims and SetPlobAddons. Unregistered: nothing.
  virtual void ResetPlobAnims() = 0;
  virtual void SetPlobAddons() = 0;
  // A random creature name. Unregistered: an empty name.
  virtual XString GetRandomPlobName() = 0;

  // ---- Scores and progress -----------------------------------------------
  // The score cards by number: reset one (its names too when asked), its
  // number of players, a player's name, the card of a custom game.
  // Unregistered: there are no cards, so nothing is reset, named or created
  // and a card has no players.
  virtual void ResetScoreCard(uint32_t card, bool bClearNames) = 0;
  virtual uint32_t GetNumPlayersInScoreCard(uint32_t card) = 0;
  virtual void SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) = 0;
  virtual void CreateCustomGameScoreCard(uint32_t teams) = 0;
  // Strokes of a player on a hole of a score card. Unregistered: 0.
  virtual uint32_t GetStrokes(uint32_t card, uint32_t slot, uint32_t hole) = 0;
  // The points on the hole of the current creature's team. Unregistered: 0.
  virtual uint32_t GetTeamHolePoints() = 0;
  // The hole-progress service: a hole's "bHolePlayed"; the same with its
  // pending mark "bHolePlayedDirty" (cleared when acknowledged); a progress
  // objective of a hole (type 0: par). Unregistered: no hole counts as
  // finished or within par.
  virtual bool IsHoleFinished(uint32_t course, uint32_t hole) = 0;
  virtual bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) = 0;
  virtual bool IsUnlocked(uint32_t type, uint32_t course, uint32_t hole) = 0;
  // The hole-progress service's stored score of a kind for a hole (kind 0:
  // the best stroke count, 0 while the hole is not finished). Unregistered:
  // 0, no score yet.
  virtual uint32_t GetProgressScore(uint32_t kind, uint32_t course, uint32_t hole) = 0;

  // ---- Banners -----------------------------------------------------------
  // The shot-event banner is visible. Unregistered: it is not.
  virtual bool IsShotBannerVisible() = 0;
  // EventsSFX::EndCurrentEventNow. Unregistered: nothing.
  virtual void EndCurrentEvent() = 0;

 protected:
  ~IGameLogic() = default;
};

extern GameInterfaceSlot<IGameLogic> g_InGame;
