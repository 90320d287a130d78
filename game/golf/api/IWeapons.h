// IWeapons: what the other areas ask of golf play: the weapon manager's
// club in hand and its rounds (the one in play, the golf ball, the golf
// mine), its electromagnets' pull and the battle objects it wakes near a
// point, and the hole's flag with its ball-in-hole mark and its step. The
// physics, the cameras, the aiming path dots, golf scoring and the shot
// events ask it, and the golf ball's simulated flight steps the flag
// through it. The areas above golf play (the creatures, the battle
// objects, the course objects, the computer player, the turns, the lessons
// and the huds) drive the weapon manager through it too: the held weapon,
// its selection, ammunition and firing, the target, fuse and strike
// settings, the rounds and pools, the clubs, the battle options, the
// computer player's simulated shots and the turn's start and end; and the
// course's checkpoints and the score cards.
//
// Reached through g_Weapons; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
class Round;
class RuvaClubs;
class Weapon;
class WeaponData;
struct SimulationData;

class IWeapons {
 public:
  // What is read of a golf round (the weapon manager's round in play, its
  // golf ball or its golf mine).
  struct RoundState {
    XVector3 position;
    // Where the round was launched from.
    XVector3 launchPosition;
    uint32_t numBounces = 0;
    // An interactive course object has taken the round in.
    bool enteredInteractiveObject = false;
    bool atRest = false;
    // The round belongs to a computer player's simulation.
    bool simulation = false;
  };
  enum eShotRound : uint32_t { kShotRound_Active = 0, kShotRound_GolfBall = 1, kShotRound_GolfMine = 2 };
  // The game options the battle objects read, which the weapon manager
  // copies at its initialisation.
  struct BattleOptions {
    float m_fElectromagnetMaxRange = 0.0f;
    float m_fElectromagnetForceAtMaxRange = 0.0f;
    int32_t m_iElectromagnetInitialHealth = 0;
    float m_fBunkerBusterBurrowingSpeed = 0.0f;
    uint32_t m_uBunkerBusterTimeLimit = 0;
    int32_t m_iPneumaticDrillDuration = 0;
    int32_t m_iPneumaticDrillSpeed = 0;
    int32_t m_iPneumaticDrillObjectDamage = 0;
    float m_fPneumaticDrillHoleRadius = 0.0f;
    float m_fSentryGunMaxRange = 0.0f;
    float m_fSentryGunFiringError = 0.0f;
    int32_t m_iSentryGunDamage = 0;
    float m_fSentryGunPush = 0.0f;
    float m_fSentryGunTrackingSpeed = 0.0f;
    float m_fSentryGunExplosionRadius = 0.0f;
    int32_t m_iSentryGunExplosionDamage = 0;
    float m_fSentryGunExplosionPush = 0.0f;
    int32_t m_iSentryGunInitialHealth = 0;
    int32_t m_iSentryGunInitialAmmo = 0;
    float m_fBoomerangSwirlyWindRadius = 0.0f;
  };
  // What a simulated shot writes in the weapon manager: the fuse, the
  // target and its validity, the simulated weapon and round, and the
  // current active round (a launched round makes itself the active one).
  // Work that must leave the manager as it found it (the aim preview) takes
  // them before its shot and puts them back after it.
  struct SimulationFields {
    uint32_t m_uFuseTime = 0;
    XVector3 m_vTargetPosition = {0.0f, 0.0f, 0.0f};
    uint8_t m_bTargetValid = 0;
    int32_t m_iSimulatedWeapon = -1;
    Round* m_pSimulatedRound = nullptr;
    int32_t m_iActiveWeapon = -1;
    int32_t m_iActiveIndex = -1;
  };

  // ---- Weapon manager ----------------------------------------------------
  // The weapon manager's current club: 0 driver, 1 iron, 2 sand wedge,
  // 3 putter, 4 none. Unregistered: 4.
  virtual uint32_t GetCurrentClub() = 0;
  // The trackable id of the weapon manager's golf ball, or -1 without one.
  // Unregistered: -1.
  virtual int32_t GetGolfBallTrackableId() = 0;
  // Reads the given round of the weapon manager; false without a weapon
  // manager or when the round does not exist. Unregistered: false.
  virtual bool GetShotRound(eShotRound which, RoundState& state) = 0;
  // WeaponMan::GetCombinedElectromagneticForceAtPoint; (0, 0, 0) without a
  // weapon manager. Unregistered: (0, 0, 0), no electromagnets.
  virtual XVector3 GetElectromagneticForce(const XVector3& point) = 0;
  // The weapon manager's wake-ups near a point: ProdNearbyMines,
  // ProdNearbyTotems, ProdNearbyElectromagnets, ProdNearbySentryGuns and
  // ProdNearbyWeaponTargets; nothing without a weapon manager.
  // Unregistered: nothing, no such bodies exist.
  virtual void ProdNearbyMines(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyTotems(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyElectromagnets(const XVector3& point, float radius) = 0;
  virtual void ProdNearbySentryGuns(const XVector3& point, float radius) = 0;
  virtual void ProdNearbyWeaponTargets(const XVector3& point, float radius) = 0;
  // Whether the body is a battle mine (MineRound or derived), which a
  // creature's sweep does not slide out of. Unregistered: false, which the
  // fallback says once in the log.
  virtual bool IsMineRound(CollidableEntity* pBody) = 0;
  // The x positions of the weapon manager's flames in use, which a dropped
  // crate keeps clear of; at most `max`; their count. Unregistered: 0,
  // which the fallback says once in the log.
  virtual uint32_t GetDropObstacleFlames(float* pX, uint32_t max) = 0;

  // ---- The weapon manager, for the areas above golf play ------------------
  // Each is the running weapon manager's method of the same name (see
  // WeaponMan). Unregistered, and without a weapon manager: no weapon, no
  // round, no record and no clubs (null), nothing fires, is selected, held
  // or targeted (false, 0, an invalid target), the options and simulation
  // fields at their defaults, and the calls that change something do
  // nothing.
  // The held weapon, a weapon's record, and the weapon (or utility)
  // selected, deselected, allowed and paid for.
  virtual Weapon* GetWeapon() = 0;
  virtual WeaponData* GetWeaponData(int32_t id) = 0;
  virtual void SelectWeapon(uint32_t id) = 0;
  virtual void DeselectWeapon() = 0;
  virtual bool CurrentPlobCanFire(uint32_t id) = 0;
  virtual void ReduceAmmo(uint32_t id) = 0;
  // The firing: whether the turn's weapon has fired, is still firing, the
  // fire feedback bits, the power and aim in use, and the fired mark.
  virtual bool GetWeaponHasFired() = 0;
  virtual bool IsWeaponStillFiring() = 0;
  virtual uint32_t GetWeaponFeedback() = 0;
  virtual float GetCurrentPower() = 0;
  virtual float GetCurrentAimAngle() = 0;
  virtual void SetWeaponFired(bool bFired) = 0;
  // The target, its strike direction, the fuse and the magnets' mode.
  // GetTargetPosition leaves `position` alone without a weapon manager.
  virtual void SetTargetPosition(const XVector3& position) = 0;
  virtual void GetTargetPosition(XVector3& position) = 0;
  virtual bool IsTargetPositionValid() = 0;
  virtual void InvalidateTarget() = 0;
  virtual uint32_t GetStrikeDirection() = 0;
  virtual void ToggleStrikeDirection() = 0;
  virtual void SetFuseTime(uint32_t seconds) = 0;
  virtual uint32_t GetMagnetMode() = 0;
  virtual bool CycleFuseTimeOrMagnetMode() = 0;
  virtual void ResetMagnetAndAirstrikeSettings() = 0;
  // The rounds: the active one (set by a mine or totem that goes off or
  // ends), the golf ball, the golf mine, either of them in play, a weapon's
  // single round, the computer player's simulated round, entry i of the
  // totem and mine pools, the first free cluster and banana fragments, and
  // sentry gun i.
  virtual Round* GetCurrentActiveRound() = 0;
  virtual void SetCurrentActiveRound(Round* pRound) = 0;
  virtual Round* GetRuvaBallRound() = 0;
  virtual Round* GetRuvaMineRound() = 0;
  virtual Round* GetRuvaRound() = 0;
  virtual Round* GetSingleRound(int32_t weapon) = 0;
  virtual Round* GetSimulatedRound() = 0;
  virtual Round* GetTotemRound(uint8_t i) = 0;
  virtual Round* GetMineRound(uint32_t i) = 0;
  virtual Round* GetClusterRound() = 0;
  virtual Round* GetBananaRound() = 0;
  virtual CollidableEntity* GetSentryGun(uint32_t i) = 0;
  // The battle objects placed, counted and removed, the flames spawned and
  // the course's mines laid at the hole's start.
  virtual uint32_t GetNumActiveWeaponTargets() = 0;
  virtual void RemoveAllTargets() = 0;
  virtual void PlaceMine(XVector3& position, uint32_t dud, bool bFlag) = 0;
  virtual void PlaceTarget(XVector3& position) = 0;
  virtual void SpawnFlames(uint32_t count, const XVector3& position, const XVector3& velocity, int32_t kind) = 0;
  virtual void PlaceLandscapeWeapons(uint32_t mines) = 0;
  // The options the battle objects read (defaults without a manager).
  virtual const BattleOptions& GetOptions() = 0;
  // The clubs: the bag, the club chosen (a club above 4 is ignored) and a
  // team's modifiers applied to it.
  virtual RuvaClubs* GetClubs() = 0;
  virtual void SetCurrentClub(uint32_t club, bool bAnnounce) = 0;
  virtual void ApplyRuvaTeamModifiers(uint32_t slot) = 0;
  // The computer player's simulated shots: a step (true once it ended; true
  // without a weapon manager, so a caller's loop ends), its end, its
  // abandonment, and the fields a simulation writes, taken and put back.
  virtual bool SimulateWeapon(SimulationData* pData, bool bBestPower) = 0;
  virtual void EndSimulation() = 0;
  virtual void AbortSimulation() = 0;
  virtual SimulationFields GetSimulationFields() = 0;
  virtual void PutSimulationFields(const SimulationFields& fields) = 0;
  // The turn's start and end and its input step.
  virtual void TurnStarted() = 0;
  virtual void TurnEnded() = 0;
  virtual void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) = 0;

  // ---- The hole's flag ---------------------------------------------------
  // The running flag's position; false without a flag. Unregistered: false.
  virtual bool GetFlagPosition(XVector3& position) = 0;
  // RuvaFlag::IsBallInHole; false without a flag. Unregistered: false.
  virtual bool IsFlagBallInHole() = 0;
  // RuvaFlag::SetBallInHole; dropped without a flag. Unregistered: nothing.
  virtual void SetFlagBallInHole(bool inHole) = 0;
  // The flag takes a LogicUpdate at the time (the hole test) beside each
  // step of a simulated golf ball's flight. Unregistered: nothing, which
  // the fallback says once in the log.
  virtual void UpdateFlag(uint32_t time) = 0;

  // ---- The checkpoints, for the areas above golf play ---------------------
  // The running checkpoint manager's turn start and end, a region an
  // explosion cut (its checkpoints there are dropped), and the ground under
  // the active checkpoint (false without one). Unregistered, and without a
  // checkpoint manager: nothing, false.
  virtual void CheckpointsTurnStarted() = 0;
  virtual void CheckpointsTurnEnded() = 0;
  virtual void InvalidateCheckpointRegion(float x, float y, float radius) = 0;
  virtual bool GetCheckpointGroundPosition(XVector3* pOut) = 0;

  // ---- The score cards, for the areas above golf play ---------------------
  // The running score card manager's cards: the players on a card, their
  // names, a hole's strokes and time, a card reset, the custom game's card
  // made for a number of teams, and the computer players' strokes of a hole
  // drawn for its par (see ScoreCardMan). Unregistered, and without a score
  // card manager: no players, an empty name, 0 strokes, and nothing done.
  virtual uint32_t GetNumPlayersInScoreCard(uint32_t card) = 0;
  virtual XString GetScoreCardPlayerName(uint32_t card, uint32_t player) = 0;
  virtual void SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) = 0;
  virtual uint32_t GetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole) = 0;
  virtual void SetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole, uint32_t strokes) = 0;
  virtual void SetScoreCardTime(uint32_t card, uint32_t player, uint32_t hole, uint32_t time) = 0;
  virtual void ResetScoreCard(uint32_t card, bool bClearNames) = 0;
  virtual void CreateCustomGameScoreCard(uint32_t teams) = 0;
  virtual void CalculateScoreCardAIStats(uint32_t card, uint32_t hole, uint32_t par) = 0;

 protected:
  ~IWeapons() = default;
};

extern GameInterfaceSlot<IWeapons> g_Weapons;
