// Shot: the computer player's record of one shot, shared by its planners:
// the weapon, where it is taken from and how (facing, aim, power, fuse,
// seed, strike direction, magnet mode), what the simulated shot did (end
// point, detonation time, travel) and how it scored for a character.
#pragma once

#include <cstdint>

#include "ai/NodeScore.h"
#include "ai/ShotScore.h"

class CollidableEntity;
class SnapshotReader;
class SnapshotWriter;

class Shot {
 public:
  Shot() { Reset(); }
  // Every field zeroed, weapon -1, seed 0, both score blocks cleared.
  void Reset();
  // Takes the next serial number of the class-wide counter.
  void Id();

  static uint32_t c_uNextId;

  // The record in a snapshot, field by field (little-endian): the target
  // goes out as its creature index (-1 for none).
  static constexpr uint32_t kStateSize = 28 * 4 + 1 + 4 * (ShotScore::kNumSlots + NodeScore::kNumSlots);
  uint32_t WriteTo(SnapshotWriter& out) const;
  // Reads the record into this one. A weapon beyond the table, a facing
  // other than 0 or 1, a node beyond the graph, a character or thought
  // beyond their tables, a target that is no creature of the game or a
  // float that is not a finite number fail the reader.
  uint32_t ReadFrom(SnapshotReader& in);

  uint32_t m_uId;
  int32_t m_iWeapon;
  uint32_t m_uNode;
  uint32_t m_uFacing;
  float m_fAim;
  float m_fPower;
  float m_fOriginX;
  float m_fOriginY;
  float m_fTargetX;
  float m_fTargetY;
  CollidableEntity* m_pTarget;
  int32_t m_iFuse;
  uint8_t m_bBlastTest;
  uint32_t m_uSeed;
  uint32_t m_uStrikeDirection;
  uint32_t m_uMagnetMode;
  float m_fLaunchVelocityX;
  float m_fLaunchVelocityY;
  float m_fEndX;
  float m_fEndY;
  float m_fEndZ;
  uint32_t m_uDetonationTime;
  float m_fTravel;
  uint32_t m_uResult;
  float m_fScore;
  uint32_t m_uCharacter;
  ShotScore m_ShotScore;
  NodeScore m_NodeScore;
  uint32_t m_uFlags;
  uint32_t m_uPlannerSteps;
  uint32_t m_uThought;
};
