// ScoreCardMan: the one access point to every golf score card. It owns the
// card of a custom (hot-seat) game, reaches the campaign and tournament
// cards of the current profile through the profile store, resolves the
// card of the game being played from the golf game type, fills in the
// computer opponents' strokes from fixed probabilities and rates a hole's
// strokes against its par.
//
// A plain object: one global instance for the process, reached through
// ScoreCardMan::c_pTheInstance. A card, player or hole index that names no
// entry makes a read answer 0 or the empty string and a write do nothing.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "data/GameScoreData.h"

class ScoreCardMan {
 public:
  // Cards by number.
  enum eScoreCard : uint32_t {
    // 0 to 4: the profile's campaign card of course 0 to 4.
    kScoreCard_Campaign = 0,
    // 5 to 9: the profile's tournament card of course 0 to 4.
    kScoreCard_Tournament = 5,
    // The custom game card this object owns.
    kScoreCard_CustomGame = 10,
    // The card of the game being played, chosen by the golf game type.
    kScoreCard_CurrentGame = 11,
    // This and above: no card.
    kScoreCard_None = 12,
  };
  static constexpr uint32_t kNumCourseCards = 5;
  // Holes on a card this object builds.
  static constexpr uint32_t kNumHoles = 18;
  // Players a custom card holds at most: one per game slot.
  static constexpr uint32_t kMaxCustomPlayers = 4;

  // A hole's outcome against its par, tried in the order of GetParResult.
  enum eParResult : uint32_t {
    kPar_None = 0,
    kPar_HoleInOne = 1,
    kPar_FiveOrMoreUnder = 2,
    kPar_FourUnder = 3,
    kPar_Albatross = 4,
    kPar_Eagle = 5,
    kPar_Birdie = 6,
    kPar_Par = 7,
    kPar_Bogey = 8,
    kPar_DoubleBogey = 9,
    kPar_TripleBogey = 10,
    kPar_FourOrMoreOver = 11,
  };

  // Computer opponents' stroke probabilities: row (player - 1) mod 3, entry
  // k the chance of par - 2 + k strokes. Row 0 is the easy opponent, row 2
  // the hard one.
  static constexpr uint32_t kNumAIRows = 3;
  static constexpr uint32_t kNumAIEntries = 5;
  static const float ms_fStrokeProbsAI[kNumAIRows][kNumAIEntries];

  static ScoreCardMan* c_pTheInstance;

  ScoreCardMan();
  ~ScoreCardMan();
  ScoreCardMan(const ScoreCardMan&) = delete;
  ScoreCardMan& operator=(const ScoreCardMan&) = delete;

  // The card of a number, or null.
  GameScoreData* GetScoreCard(uint32_t card) const;
  // Entries in the card's player list; 0 without a card.
  uint32_t GetNumPlayersInScoreCard(uint32_t card) const;
  // Replaces the custom card by one with a player per team (at most
  // kMaxCustomPlayers), each with kNumHoles empty holes and an empty name.
  void CreateCustomGameScoreCard(uint32_t teams);
  // Zeroes strokes, time and damage of every hole of every player, and the
  // names too when asked; players and holes stay.
  void ResetScoreCard(uint32_t card, bool bClearNames);
  XString GetPlayerName(uint32_t card, uint32_t player) const;
  void SetPlayerName(uint32_t card, uint32_t player, const XString& name);
  void SetTime(uint32_t card, uint32_t player, uint32_t hole, uint32_t time);
  uint32_t GetStrokes(uint32_t card, uint32_t player, uint32_t hole) const;
  void SetStrokes(uint32_t card, uint32_t player, uint32_t hole, uint32_t strokes);
  // Draws the strokes of every computer player (players 1 and up) on a
  // hole from the logic random stream, one draw per player in player order.
  void CalculateAIStats(uint32_t card, uint32_t hole, uint32_t par);

  // The strokes a computer player scores on a hole of a par for a draw in
  // [0, 1): the first entry of its row whose running sum reaches the draw,
  // par when none does. Never below 1: a hole played takes a stroke.
  static uint32_t GetAIStrokes(uint32_t player, uint32_t par, float draw);
  // The par result of strokes on a hole of a par (eParResult); kPar_None
  // is only ever the value of a hole not rated yet.
  static uint32_t GetParResult(uint32_t strokes, uint32_t par);

 private:
  HoleScoreData* GetHole(uint32_t card, uint32_t player, uint32_t hole) const;
  PlayerScoreData* GetPlayer(uint32_t card, uint32_t player) const;

  ZymPtr<GameScoreData> m_pCustomGameScoreCard;
};

// The process's one score-card manager.
extern ScoreCardMan m_ScoreCardMan;
