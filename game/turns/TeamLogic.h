// TeamLogic: the teams of a match. Which creatures each team has and whose
// go it is, the order of play between teams and between allied groups, the
// team strengths and the winner, ammunition and weapon delays per team,
// turns taken (in golf the strokes on the hole), team times, the counters
// kept for achievements and the exit-point race. A team is a game slot of
// the common game data: at most 4 teams of at most 4 creatures, in at most
// 4 allied groups. The turn logic creates the one instance at the start of
// a game and asks it for the next creature at each pre-turn.
//
// Snapshot block (829 bytes, little-endian): the 4 team records of 172
// bytes, the 4 group records of 20 bytes, the 15 match fields of 4 bytes,
// then TaskObject's byte.
#pragma once

#include <cstdint>

#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(TeamLogic);

class Plob;

class TeamLogic : public BaseEntity {
  ZYM_CLASS_EX(TeamLogic, XEntityClass);

 public:
  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kMaxTeamPlobs = 4;
  static constexpr uint32_t kMaxGroups = 4;
  static constexpr uint32_t kMaxGroupMembers = 3;
  static constexpr uint32_t kNumWeapons = 50;
  static constexpr uint8_t kUnlimitedAmmo = 255;
  static constexpr uint32_t kTeamRecordSize = 172;
  static constexpr uint32_t kGroupRecordSize = 20;
  static constexpr uint32_t kNumMatchFields = 15;
  static constexpr uint32_t kDataSize = 829;
  // Team states.
  static constexpr uint32_t kInPlay = 0;
  static constexpr uint32_t kDummy = 1;
  static constexpr uint32_t kOut = 2;
  // The exit result of two teams reaching the exit at the same time.
  static constexpr int32_t kExitTie = 5;
  // Group steps for 4 groups, by order pattern and order step.
  static const uint32_t u4PlayerRoutines[6][4];

  struct Team {
    int32_t m_PlobIds[kMaxTeamPlobs];
    uint32_t m_uNumPlobs;
    uint32_t m_uInitialNumPlobs;
    int32_t m_iPlobCursor;
    uint32_t m_uState;
    uint32_t m_uPlayerId;
    uint32_t m_uAlliedGroup;
    uint32_t m_uStrength;
    uint32_t m_uInitialStrength;
    uint32_t m_uEnemyStrength;
    uint32_t m_uTurnsTaken;
    uint8_t m_bComputer;
    uint8_t m_uReserved;
    uint8_t m_Ammo[kNumWeapons];
    uint8_t m_TurnDelay[kNumWeapons];
    uint8_t m_uVictoryDance;
    uint8_t m_ClubBytes[4];
    uint8_t m_uPadding;
    float m_fTeamTime;
    uint8_t m_uLowestStrengthTurns;
    uint8_t m_uKillsInRound;
    uint8_t m_bBallInPlay;
    uint8_t m_uShotsEndedAsForfeit;
  };

  struct Group {
    uint32_t m_uNumMembers;
    uint32_t m_Members[kMaxGroupMembers];
    uint32_t m_uCursor;
  };

  static TeamLogic* c_pTheInstance;

  // Sets the instance pointer; the destruction at the last release clears
  // it.
  TeamLogic();
  ~TeamLogic() override;

  // ---- Task operations -------------------------------------------------
  // UpdateTeams; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Current group 0, number of groups 0, order step 1, order pattern 0,
  // winner -1.
  void Initialize() override;
  void CleanUp() override {}
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Snapshots come from peers: a count, cursor, state, group or member
  // outside its range fails the reader (logged).
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Set-up and order of play ----------------------------------------
  void InitialiseTeams();
  // The id of the next creature to play (its team made current), or -1.
  int32_t GetNextPlob(bool bUnused);
  // Moves to the next team that may play; false when none may.
  bool IncrementAlliedGroup();
  // Recounts strengths, marks beaten teams, finds the winner.
  void UpdateTeams();

  // ---- Queries -----------------------------------------------------------
  uint32_t GetNumPlobs(uint32_t team) const;
  int32_t GetPlobIndex(uint32_t team, uint32_t i) const;
  uint32_t GetNumLivePlobs(uint32_t team) const;
  uint32_t GetNumDeadPlobs(uint32_t team) const;
  // The team's creatures with 0 hit points that drowned.
  uint32_t GetNumDrownedPlobs(uint32_t team) const;
  uint32_t GetTeamStrength(uint32_t team) const;
  uint32_t GetInitialTeamStrength(uint32_t team) const;
  uint32_t GetTotalEnemyStrength(uint32_t team) const;
  uint32_t GetNumTurns(uint32_t team) const;
  bool IsAITeam(uint32_t team) const;
  bool IsTeamLocal(uint32_t team) const;
  bool IsCurrentTeamLocal() const;
  int32_t GetCurrentPlayerID() const;
  bool AreEnemies(const Plob* pA, const Plob* pB) const;
  Plob* GetAnEnemy(const Plob* pPlob) const;
  bool IsPlobNextToPlayForTeam(const Plob* pPlob) const;
  void SurrenderTeam(uint32_t team);
  uint8_t GetAmmo(uint32_t team, uint32_t weapon) const;
  uint8_t GetTurnDelay(uint32_t team, uint32_t weapon) const;
  void ReduceAmmo(uint32_t team, uint32_t weapon);
  void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t n);
  uint8_t GetTeamVictoryDanceIndex(uint32_t team) const;
  bool GetBallInPlay(uint32_t team) const;
  void SetBallInPlay(uint32_t team, bool bInPlay);
  uint8_t GetNumShotsEndedAsForfeit(uint32_t team) const;
  void IncNumShotsEndedAsForfeit(uint32_t team);
  float GetTeamTime(uint32_t team) const;
  float GetCurrentTeamTime() const;
  void UpdateCurrentTeamTimer();
  void ResetTeamTimers();
  void ReachedExitPoint(uint32_t team);
  void GetTeamStats(uint32_t team, uint32_t& s1, uint32_t& s2, uint32_t& m1, uint32_t& m2) const;
  void UpdateMedalsPostTurn();
  void UpdateMedalsPostRound();

  // ---- Fields (snapshot order) -------------------------------------------
  Team m_Teams[kMaxTeams] = {};
  Group m_Groups[kMaxGroups] = {};
  uint32_t m_uNumTeams = 0;
  uint32_t m_uNumLiveGroups = 0;
  uint32_t m_uNumLiveHumanTeams = 0;
  uint32_t m_uCurrentGroup = 0;
  uint32_t m_uNumGroups = 0;
  uint32_t m_uNumSlots = 0;
  uint32_t m_uChangeFlag = 0;
  uint32_t m_uStrongestTeam = 0;
  int32_t m_iWinner = -1;
  uint32_t m_uHighestStrength = 0;
  int32_t m_iExitResult = -1;
  float m_fBestExitTime = 1.0e9f;
  uint32_t m_uOrderStep = 1;
  uint32_t m_uOrderPattern = 0;
  uint32_t m_uStartingTeam = 0;

 private:
  // One move of the current group and its cursor; true when it landed on a
  // team in play.
  bool StepAlliedGroup();
  // The member at the current group's cursor (0 for an empty group).
  uint32_t CurrentGroupTeam() const;
};
