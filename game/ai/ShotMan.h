// ShotMan: the computer player's shot planner. For one weapon at a time it
// generates candidate shots, runs each through the real weapon physics on
// the phantom creature, scores what it did with the playing character's
// weights and keeps the best shot, which the command processor then plays
// with pad presses. It also holds the three characters' shot weights.
#pragma once

#include <cstdint>

#include "XBase/XRandom.h"
#include "XMath/XVector3.h"
#include "ai/Shot.h"
#include "ai/ShotScore.h"
#include "golf/Round.h"
#include "golf/SimulationData.h"
#include "tasks/LogicRecordGuard.h"

class AIPathPlanner;
class CollidableEntity;
class Plob;
class SnapshotReader;
class SnapshotWriter;

class ShotMan {
 public:
  static constexpr uint32_t kMaxTargets = 26;
  // The most steps a simulation or a relocation search that a restore
  // makes again may have made (a replayed golf shot stops at 19999).
  static constexpr uint32_t kMaxSimulationSteps = 20000;
  static constexpr uint32_t kNumCharacters = 3;
  // Tries of one projectile candidate before the generator gives up.
  static constexpr uint32_t kProjectileTries = 51;
  // A target's aim point above the creature.
  static constexpr float kTargetRaise = 5.0f;

  struct Target {
    Plob* m_pPlob;
    float m_fX;
    float m_fY;
  };

  // Created on first use, never destroyed; the character weights are read
  // then.
  static ShotMan* GetInstance();
  static ShotMan* c_pTheInstance;

  // ---- Best shot -------------------------------------------------------------
  Shot& GetBestShot() { return m_BestShot; }
  void ResetBestShot() { m_BestShot.Reset(); }
  // 0 without a best shot; else its score over the character's skill.
  float GetBestShotProbability() const;
  // The current character's "TimeOut" weight (seconds).
  float GetTimeOut() const;

  // ---- Targets ---------------------------------------------------------------
  // The enemies of the creature in play, alive and not drowning, in
  // creature order, 26 at most; whether there is any.
  bool FindTargets(Plob* pPlob);
  uint32_t GetNumTargets() const { return m_uNumTargets; }
  const Target& GetTarget(uint32_t i) const { return m_Targets[i < kMaxTargets ? i : 0]; }
  // The first target unobstructed from (x, y), with its distance.
  bool FindVisibleTarget(float x, float y, float& distance) const;

  // ---- Weapon tests ------------------------------------------------------------
  // True when there is nothing to test for the weapon.
  bool StartFirstTest(int32_t weapon);
  // The next candidate; true when there is none.
  bool StartNextTest(int32_t weapon);
  // Advances the running test; true when every candidate is done.
  bool UpdateTest(int32_t weapon);
  void StartWeaponSimulation();
  // True when the test shot has been simulated and scored.
  bool UpdateWeaponSimulation();
  // Ends a running phantom test and simulation (the turn ends).
  void AbortTest();
  uint32_t GetTestsRun() const { return m_uTestsRun; }
  const Shot& GetTestShot() const { return m_TestShot; }
  // The candidate under test, for the tools that set one up by hand.
  Shot& EditTestShot() { return m_TestShot; }
  // The creature of the last blast test, and where it came to rest (null
  // when the candidate ran none).
  Plob* GetBlastTestPlob() const { return m_pBlastPlob; }
  const XVector3& GetBlastTestEnd() const { return m_vBlastEnd; }

  // ---- Aiming ------------------------------------------------------------------
  void AddAimError(Shot& shot);
  // Aims a straight shot at its target; whether the angle is in range.
  bool TargetGun(Shot& shot) const;
  // Solves the launch speed of a shot for its drawn aim (the test shot's
  // by default), turning its facing and aim to the solution's; whether a
  // solution lies within the weapon's launch speeds.
  bool TargetProjectile() { return TargetProjectile(m_TestShot); }
  bool TargetProjectile(Shot& s);
  // An aim over the range, mostly above 10 degrees.
  float GetRandomAimAngle(float min, float max);

  // ---- Scoring -------------------------------------------------------------------
  void ParseTweakFiles();
  // Scores the test shot and keeps it when it is the best.
  void ScoreWeapon();
  // Scores a utility candidate at once.
  void ScoreUtility();
  float GetModifiedScore(float x, bool bFriendly, Plob* pPlob, Plob* pFirstEnemy);
  uint32_t CalculateLandVolume() const;
  const ShotScore& GetWeights(uint32_t character) const {
    return m_Weights[character < kNumCharacters ? character : 0];
  }

  // ---- Relocation targets ----------------------------------------------------------
  bool IsCrateValid(uint32_t kind, uint32_t slot) const;
  bool GetRandomPosition(float& x, float& y) const;

  SimulationData& GetSimulationData() { return m_Sim; }

  // ---- The golf aim preview and recorded golf shots (ShotManPreview.cpp) ----
  // The preview's flight runs whole within one call, at most this many
  // 16 ms steps (the round's lifetime): a fixed budget, whatever the path
  // dots show.
  static constexpr uint32_t kPreviewStepBudget = Round::kLifetime / 16;
  static constexpr uint32_t kMaxRecordedShots = 30;
  static constexpr uint32_t kReplayStepLimit = 19999;
  // The golf-ball generator stops after this many candidates.
  static constexpr uint32_t kMaxRuvaBallTests = 31;
  // The shot result of a recorded shot that ends the replays.
  static constexpr uint32_t kReplayStopResult = 2;
  // A recorded golf shot: what to play (weapon 12 golf mine or 13 golf
  // ball, facing, aim, power, from x, y) and, once replayed, where and how
  // it ended (written by the golf round through the simulation record).
  struct RecordedShot {
    uint32_t m_uWeapon;
    uint32_t m_uFacing;
    float m_fAim;
    float m_fPower;
    float m_fX;
    float m_fY;
    uint32_t m_uShotResult;
    uint32_t m_uOutcome;
    uint32_t m_uSurfaceKind;
    uint32_t m_uAreaKind;
    float m_fDistanceToFlag;
    float m_fEndX;
    float m_fEndY;
    float m_fEndZ;
    uint32_t m_uUnused;
  };
  // The aim path of a golf ball (13) or golf mine (12) from the creature's
  // place: its simulated flight lays the path dots and leaves the game's
  // logic state as it found it (its own simulation record, the weapon
  // manager's simulation fields put back, and every task record, the
  // logical random state and the activity handles kept by a
  // LogicRecordGuard). Nothing flies while the computer player's
  // simulation holds the rounds. Other weapons only clear the power-bar
  // mark and set the camera's aim.
  void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power);
  // The same aim's path flown again for its dots (the hazards moved near
  // them, or a restore left them out of date): a golf ball's or mine's
  // flight as PreviewWeapon's, but no new aim for the camera and no
  // power-bar mark cleared. Other weapons have no path.
  void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power);
  // The preview's flights can be switched off (the hole driver compares
  // runs with and without them); on by default.
  static void SetPreviewFlightsEnabled(bool bEnabled) { c_bPreviewFlights = bEnabled; }
  static bool ArePreviewFlightsEnabled() { return c_bPreviewFlights; }
  // The preview's own simulation record: the last preview's flight.
  const SimulationData& GetPreviewData() const { return m_PreviewSim; }
  // Task records read back after the last preview's flight (-1: the guard
  // failed; see the log).
  int32_t GetPreviewRecordsPutBack() const { return m_iPreviewPutBack; }
  // Preview flights run since the planner was made.
  uint32_t GetPreviewFlights() const { return m_uPreviewFlights; }
  // The test shot set to the golf ball or mine from (x, y + shot offset)
  // and its simulation started.
  void StartPreviewRuvaBallTest(float x, float y, uint32_t facing, float aim, float power);
  void StartPreviewRuvaMineTest(float x, float y, uint32_t facing, float aim, float power);
  // The golf-ball candidates (StartNextTest(13)); true when none is left.
  bool StartNextRuvaBallTest();
  // Replays the next recorded shot; true when none is left or the replayed
  // shot's result is kReplayStopResult.
  bool UpdateShot();
  // ---- The computer golfer's shot search (ShotManPreview.cpp) ---------------
  // Candidates spread over the club's range per turn, then candidates that
  // vary the best so far, the least power drawn among the first and the
  // power of the swing when no candidate stayed on the course.
  static constexpr uint32_t kRuvaShotCandidates = 31;
  static constexpr uint32_t kRuvaShotRefinements = 40;
  static constexpr float kRuvaShotMinPower = 0.05f;
  static constexpr float kRuvaShotFallbackPower = 0.5f;
  // The widest variation of a refinement's aim (degrees) and power; it
  // narrows evenly to a refinement's share of it at the last.
  static constexpr float kRuvaRefineAim = 8.0f;
  static constexpr float kRuvaRefinePower = 0.15f;
  // How much further from the flag a rest in a bunker counts: the next
  // stroke is then the sand wedge's, too short to carry a hazard that
  // guards the way on (a sheep grazing beyond the bunker), so a rest on
  // the fairway a little short of the bunker is the better place.
  static constexpr float kRuvaSandPenalty = 60.0f;
  // Clears the best shot and the candidate count.
  void StartRuvaShotSearch();
  // Flies the next golf-ball candidate from the creature's place (x, y),
  // to where it stops, with everything it changes in the game put back as
  // for the aim preview. The first kRuvaShotCandidates: the facing drawn
  // (mostly towards the flag), the aim over the current club's range, the
  // power over kRuvaShotMinPower..1; the rest vary the best shot's aim and
  // power by less and less. Each power is the power bar's level the stroke
  // lets go at (PowerBarRise::LevelReaching). A ball that is holed, or
  // comes to rest where no hazard's danger zone reaches (the landing's
  // outcome is not lost), nearer the flag than the best so far becomes the
  // best shot (its distance in m_fScore, 0 holed; a rest in sand counts
  // kRuvaSandPenalty further). True once every candidate has flown:
  // then a best shot is always set (at the creature's own facing and aim,
  // facing and aimNow, when no candidate stayed on the course).
  bool UpdateRuvaShotSearch(float x, float y, uint32_t facing, float aimNow);
  // Appends a shot to the recorded golf shots; false when the table is full.
  bool AddRecordedShot(uint32_t weapon, uint32_t facing, float aim, float power, float x, float y);
  uint32_t GetNumRecordedShots() const { return m_uNumRecordedShots; }
  const RecordedShot& GetRecordedShot(uint32_t i) const { return m_RecordedShots[i < kMaxRecordedShots ? i : 0]; }
  bool IsRecordedShotSimulating() const { return m_bRecordedShotSimulating != 0; }
  // A candidate shot is being simulated (its flight or its blast test).
  bool IsSimulating() const { return m_iSimPhase >= 0; }
  // The lucky-shot flag the held weapon reads for its trail: cleared when
  // the planner is made, and no rule of the planner sets it.
  bool IsLuckyShot() const { return m_bLuckyShot != 0; }
  // Set when the power bar is released, cleared when a preview starts.
  uint8_t m_bPowerBarReleased = 0;

  // ---- The computer player's snapshot --------------------------------------
  // The planner's state in the computer player manager's record, field by
  // field: the targets (creatures by index), the generators' cursors, the
  // best and the test shot, the test counts and start time, the running
  // simulation's phase and the steps it has made, the logic stream as the
  // simulation began, and the shot serial counter.
  static constexpr uint32_t kStateSize =
      4 + kMaxTargets * 12 + 12 + 2 * Shot::kStateSize + 12 + 8 + 4 + 12 + 8 + 20 + 4;
  uint32_t WriteState(SnapshotWriter& out) const;
  // Reads the state, checking every count, index and creature; bad data
  // fails the reader (logged). Applied only in the reader's applying pass.
  // A simulation or a relocation search that was running is made again on
  // its next update, step by step from its start up to where the snapshot
  // found it, before it goes on: it then continues exactly as the
  // uninterrupted one did.
  uint32_t ReadState(SnapshotReader& in);
  // The running simulation's phase (0 flight, 1 blast test, -1 none) and
  // the steps its flight has made.
  int32_t GetSimulationPhase() const { return m_iSimPhase; }
  uint32_t GetFlightSteps() const { return m_uFlightSteps; }

 private:
  ShotMan();
  // The computer player's stream (draws of 0 without a computer player),
  // its character (0 without one) and creature.
  static float Draw();
  static uint32_t DrawRaw();
  static uint32_t GetCharacterId();
  static Plob* AIPlob();
  // The test shot reset for the weapon with a fresh id.
  void NewTestShot(int32_t weapon);
  // Whether the randomised generator's count or time is spent.
  bool BudgetSpent(uint32_t maxTests, float timeFactor) const;
  // A node drawn over the standing positions; its position.
  uint32_t DrawNode(float& x, float& y);
  // Sets the origin from a node (raised by the shot offset when bRaise).
  void SetOriginFromNode(uint32_t node, bool bRaise);
  // The shot test of the concrete donkey: no physics, the creatures under
  // it entered as hits.
  void SimulateDonkey(uint32_t target);
  // The blow torch from a node in a direction; whether a candidate stood.
  bool SimulateBlowtorch(uint32_t node, uint32_t facing);
  // Where the drill from a standing place would break into a hollow with
  // ground under it; false when it would not within its reach.
  bool FindDrillTarget(float x, float y, float& outX, float& outY) const;
  // The next crate (or else a random place) as the test shot's target of a
  // relocation from the creature's place; false when there is none.
  bool NextRelocationTarget(int32_t weapon);
  // One update of a path-planned relocation candidate; true when done.
  bool UpdatePathPlanner(AIPathPlanner* pPlanner);
  void RaiseThought(uint32_t thought);
  uint32_t CurrentCharacter() const;
  uint32_t NowMs() const;

  uint32_t m_uNumTargets = 0;
  Target m_Targets[kMaxTargets] = {};
  int32_t m_iTestIndex = -1;
  uint32_t m_uNodeIndex = 0;
  uint32_t m_uStrikeFlag = 0;
  Shot m_BestShot;
  ShotScore m_Weights[kNumCharacters];
  SimulationData m_Sim;
  Shot m_TestShot;
  uint32_t m_uTestsRun = 0;
  uint64_t m_uStartTime = 0;
  // Phase of the running simulation: 0 flight, 1 blast test; -1 none.
  int32_t m_iSimPhase = -1;
  // A phantom test is open.
  uint8_t m_bPhantomTest = 0;
  uint8_t m_bLuckyShot = 0;
  // The running test needs no physics (scored at once).
  uint8_t m_bInstant = 0;
  // The relocation candidate's planner search has started.
  uint8_t m_bPlannerStarted = 0;
  // The creature of the blast test and where it came to rest.
  Plob* m_pBlastPlob = nullptr;
  XVector3 m_vBlastEnd = {0.0f, 0.0f, 0.0f};
  // Steps the running simulation has made in its flight and in its blast
  // test, and the logic stream as its flight began (a round may draw from
  // it).
  uint32_t m_uFlightSteps = 0;
  uint32_t m_uBlastSteps = 0;
  XRandom::State_t m_LogicRandomAtStart = {};
  // Set by a restore: the running simulation or relocation search is made
  // again before its next step; any simulation the world held before the
  // restore is dropped first.
  uint8_t m_bResumeSimulation = 0;
  uint8_t m_bResumePlanner = 0;
  uint8_t m_bRestored = 0;
  // One step of the running simulation; true when it has finished (and
  // the candidate is scored).
  bool StepSimulation();
  // The running simulation made again up to where the snapshot found it.
  void ResumeSimulation();
  // The relocation search made again up to where the snapshot found it.
  void ResumePlanner(AIPathPlanner* pPlanner);
  // Drops a simulation the world held before a restore.
  void DropStaleSimulation();

  // ---- The golf aim preview and recorded golf shots ------------------------
  // The test shot set to a golf weapon and its simulation started.
  void StartPreviewTest(int32_t weapon, float x, float y, uint32_t facing, float aim, float power);
  // The preview's flight on the golf ball or mine; whether it ended
  // within the budget.
  bool RunPreviewFlight(int32_t weapon, float x, float y, uint32_t facing, float aim, float power);
  // A golf weapon's flight on the simulation record, the game's logic put
  // back after it; where it ended goes to pResult when given. Whether it
  // ended within the budget and was wholly undone.
  bool FlyPutBack(SimulationData& sim, int32_t weapon, float x, float y, uint32_t facing, float aim, float power,
                  SimulationData::ShotRecord* pResult, bool bPreview);
  // Ends the search, giving a best shot when none was found.
  bool FinishRuvaShotSearch(uint32_t facing, float aimNow);
  // Makes the best shot a fresh golf-ball stroke of the facing, aim and
  // power, its landing and score left for the caller.
  void SetRuvaBestShot(uint32_t facing, float aim, float power);
  // The record the golf shot search's candidates fly on.
  SimulationData m_CandidateSim;
  static bool c_bPreviewFlights;
  SimulationData m_PreviewSim;
  int32_t m_iPreviewPutBack = 0;
  // Keeps the game's records across each preview flight; one guard for all
  // of them, whose buffers keep their room from flight to flight.
  LogicRecordGuard m_PreviewGuard;
  uint32_t m_uPreviewFlights = 0;
  uint8_t m_bRecordedShotSimulating = 0;
  RecordedShot m_RecordedShots[kMaxRecordedShots] = {};
  uint32_t m_uNumRecordedShots = 0;
  // The record last replayed (-1 before the first).
  int32_t m_iRecordedShotCursor = -1;
  // What the golf round writes when a replayed shot comes to rest.
  SimulationData::ShotRecord m_ReplayResult;
};
