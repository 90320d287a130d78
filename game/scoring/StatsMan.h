// StatsMan: the statistics of a match. It keeps 31 counters for the turn in
// progress, adds them to the current creature's totals when the turn ends,
// and from the creatures' totals works out the end-of-match awards for
// creatures and teams, ready as coloured text lines for the results screen.
// One per game, reached through c_pTheInstance.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(StatsMan);

class StatsMan : public BaseManager {
  ZYM_CLASS_EX(StatsMan, XEntityClass);

 public:
  static constexpr uint32_t kNumStats = 31;
  // Turn counters written by the creature.
  static constexpr uint32_t kStatSecondResult = 1;
  static constexpr uint32_t kStatStrategicMoves = 5;
  static constexpr uint32_t kStatIdle = 6;
  static constexpr uint32_t kStatWeaponsCollected = 8;
  static constexpr uint32_t kStatHealthCollected = 13;
  // Written by the sheep hazard: one per hit that costs a sheep a life or
  // blows it up.
  static constexpr uint32_t kStatSheepHits = 20;
  static constexpr uint32_t kNumPlobAwards = 17;
  static constexpr uint32_t kNumTeamAwards = 5;
  static constexpr uint32_t kNumAwards = kNumPlobAwards + kNumTeamAwards;
  static constexpr uint32_t kMaxPlobs = 16;
  static constexpr uint32_t kMaxTeams = 4;
  // What the result list keeps: creature lines, the separator, team lines.
  static constexpr uint32_t kMaxListedPlobAwards = 4;
  static constexpr uint32_t kMaxListedTeamAwards = 3;
  static constexpr uint32_t kMaxResults = 9;
  // The starting value of a lowest-is-best search, and its score.
  static constexpr uint32_t kLowestStart = 0xFFFFFFFE;
  static constexpr uint32_t kNoHolder = 0xFFFFFFFF;
  // Flag word bits.
  static constexpr uint32_t kFlagProcessed = 0x1;
  static constexpr uint32_t kFlagFirstResultSpoken = 0x2;
  // The speech bank that says nothing, and the first-result sound.
  static constexpr uint32_t kSilentSpeechBank = 12;
  static constexpr uint32_t kFirstResultSound = 14;

  enum ePlobAward : uint32_t {
    kPlob_Match = 0,
    kPlob_BestShot,
    kPlob_Boring,
    kPlob_Entertaining,
    kPlob_HappyShopper,
    kPlob_Strategic,
    kPlob_Useless,
    kPlob_Accurate,
    kPlob_LeastPopular,
    kPlob_Survivor,
    kPlob_Acrobat,
    kPlob_Lemming,
    kPlob_HighFlyer,
    kPlob_Coward,
    kPlob_Darkside,
    kPlob_Liability,
    kPlob_Zezudeva,
  };
  enum eTeamAward : uint32_t {
    kTeam_Boring = 0,
    kTeam_Exciting,
    kTeam_Strategic,
    kTeam_Useless,
    kTeam_Accurate,
  };

  // One award: who holds it and how well.
  struct Award {
    uint32_t m_uTeamFlag = 0;
    uint32_t m_uAwardId = kNoHolder;
    uint32_t m_uIndex = kNoHolder;
    int32_t m_iValue = 0;
    uint32_t m_uScore = 0;
  };
  // One line of the results screen.
  struct Stat {
    XString m_Text;
    XColor4ub m_Colour = {0, 0, 0, 0};
  };

  static const char* const gsPlobStatNames[kNumPlobAwards];
  static const char* const gsTeamStatNames[kNumTeamAwards];

  static StatsMan* c_pTheInstance;

  StatsMan();
  ~StatsMan() override;

  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Reads the turn counters back; short data fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // Works the awards out again from the restored creatures.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  void StartNewTurn();
  void EndCurrentTurn();
  void ProcessStats();
  // Processes the awards and builds the result list; the list stays owned
  // here.
  void GetStats(uint32_t& count, const Stat*& pList);

  void SetPreviousHighScore(int32_t score) { m_iPreviousHighScore = score; }
  int32_t GetPreviousHighScore() const { return m_iPreviousHighScore; }

  // The counters of the turn in progress; a counter out of range reads 0
  // and takes no write.
  uint32_t GetTurnStat(uint32_t counter) const { return counter < kNumStats ? m_TurnStats[counter] : 0; }
  void SetTurnStat(uint32_t counter, uint32_t value);
  void AddTurnStat(uint32_t counter, uint32_t amount);

  const Award& GetAward(uint32_t record) const { return m_Awards[record < kNumAwards ? record : 0]; }
  uint32_t GetNumSortedPlobAwards() const { return m_uNumSortedPlob; }
  uint32_t GetNumSortedTeamAwards() const { return m_uNumSortedTeam; }
  const Award& GetSortedPlobAward(uint32_t i) const { return m_SortedPlob[i < kNumPlobAwards ? i : 0]; }
  const Award& GetSortedTeamAward(uint32_t i) const { return m_SortedTeam[i < kNumTeamAwards ? i : 0]; }
  uint32_t GetFlags() const { return m_uFlags; }

  // The award values of one creature's totals (false: it takes no part)
  // and the score of a value.
  static bool PlobAwardValue(uint32_t award, const uint32_t* t, uint32_t& value);
  static uint32_t AwardScore(uint32_t teamFlag, uint32_t award, int32_t value);

 private:
  void ResetAwards();
  void ClearAward(Award& award);
  // Lets a candidate replace the holder by the award's rule.
  static void Offer(Award& award, bool bLowest, uint32_t index, uint32_t value);
  void ComputeTeamValues(uint32_t team, uint32_t values[kNumTeamAwards], bool bPart[kNumTeamAwards]);

  uint32_t m_TurnStats[kNumStats] = {};
  Award m_Awards[kNumAwards];
  Award m_SortedPlob[kNumPlobAwards];
  Award m_SortedTeam[kNumTeamAwards];
  uint32_t m_uNumSortedPlob = 0;
  uint32_t m_uNumSortedTeam = 0;
  Stat m_Results[kMaxResults];
  uint32_t m_uNumResults = 0;
  uint32_t m_uFlags = 0;
  int32_t m_iPreviousHighScore = 0;
};
