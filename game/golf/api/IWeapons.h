// IWeapons: what the areas below golf play ask of it: the weapon manager's
// club in hand and its rounds (the one in play, the golf ball, the golf
// mine), its electromagnets' pull and the battle objects it wakes near a
// point, and the hole's flag with its ball-in-hole mark and its step. The
// physics, the cameras, the aiming path dots, golf scoring and the shot
// events ask it, and the golf ball's simulated flight steps the flag
// through it.
//
// Reached through g_Weapons; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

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

 protected:
  ~IWeapons() = default;
};

extern GameInterfaceSlot<IWeapons> g_Weapons;
