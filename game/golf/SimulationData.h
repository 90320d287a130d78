// SimulationData: the shot planner's record of one simulated shot. The
// planner fills in the shot (weapon, start, facing, aim, power, fuse,
// target) and the weapon manager steps it; a simulation copy of a round
// writes where its flight ended and what its explosions would have done to
// the bodies in reach; the planner owns the record and reads it after the
// flight.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"

class CollidableEntity;

struct SimulationData {
  static constexpr uint32_t kMaxExplosionBodies = 5;

  // The record of the shot under test: filled once, while m_uResult is 0.
  struct ShotRecord {
    uint32_t m_uResult = 0;
    // 20 to 32, from the shot result and the landing place.
    uint32_t m_uOutcome = 0;
    // The outcome of a ball lost: at rest where a hazard's danger zone
    // reaches (a sheep's grazing ground, a mine's trigger radius), in the
    // water or eaten.
    static constexpr uint32_t kOutcomeLost = 22;
    uint32_t m_uLandscapeType = 0;
    uint32_t m_uLieValue = 0;
    float m_fDistanceToFlag = 0.0f;
    XVector3 m_vLandingPosition = {0.0f, 0.0f, 0.0f};
  };

  // The shot to simulate.
  XVector3 m_vStartPosition = {0.0f, 0.0f, 0.0f};
  // The target of targeted weapons and strikes.
  XVector3 m_vTargetPosition = {0.0f, 0.0f, 0.0f};
  int32_t m_iWeapon = -1;
  // Degrees.
  float m_fAimAngle = 0.0f;
  // 0 to 1: the bar level of a golf shot, the charged power of a weapon.
  float m_fPower = 0.0f;
  // 1 right, else left.
  uint32_t m_uFacing = 0;
  // Seconds.
  uint32_t m_uFuse = 0;
  // 1: strikes fly from right to left.
  uint32_t m_uStrikeDirection = 0;
  uint32_t m_uRandomSeed = 0;
  // Milliseconds since the launch: 0 at the launch, 16 more each step.
  uint32_t m_uTime = 0;
  // Simulated rounds that have finished.
  uint32_t m_uRoundsDone = 0;
  // May be null: a record whose time receives this one's before each step.
  SimulationData* m_pTimeSink = nullptr;
  // A golf ball's flight runs on past its first bounce until it rests, is
  // holed or leaves the course (the computer golfer measures where its
  // candidates stop); otherwise it ends at the first bounce (the aim
  // preview's path).
  bool m_bToRest = false;

  // Written when the simulated flight ends.
  XVector3 m_vEndPosition = {0.0f, 0.0f, 0.0f};
  // Bodies reached by simulated explosions (null: empty slot), with the
  // latest push and the summed damage of each.
  CollidableEntity* m_pExplosionBodies[kMaxExplosionBodies] = {};
  XVector3 m_vExplosionPushes[kMaxExplosionBodies] = {};
  float m_fExplosionDamages[kMaxExplosionBodies] = {};
  // May be null: then no landing report is written.
  ShotRecord* m_pShotUnderTest = nullptr;
  // The distance a simulated projectile has covered (|dx| + |dy| per
  // step) over the whole flight and since its last counted bounce, and the
  // bounces counted each time the second total passed 50.
  float m_fDistanceTravelled = 0.0f;
  float m_fDistanceSinceBounce = 0.0f;
  uint32_t m_uNumBounces = 0;
};
