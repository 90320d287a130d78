// BattleRoundLooks: what the battle rounds share about how they look. The
// explosion picture of a round follows the side (dark, light or neither)
// of the team whose turn it is, read from that team's record; a round with
// a trail starts the trail in flight and carries it along.
#pragma once

#include <cstdint>

class BaseMesh;
class Round;

class BattleRoundLooks {
 public:
  // The team sides whose explosions have their own pictures.
  static constexpr uint8_t kDarkSide = 1;
  static constexpr uint8_t kLightSide = 2;

  // The side of the current team's record (0 without a record).
  static uint8_t CurrentSide();
  // The name of the side's picture among the three given.
  static const char* PickBySide(uint8_t side, const char* pNeutral, const char* pDark, const char* pLight);
  // Replaces the mesh's picture with the current side's one: an existing
  // instance is destroyed first. Nothing without a mesh.
  static void InitialiseBySide(BaseMesh* pMesh, const char* pNeutral, const char* pDark, const char* pLight);
  // The usual explosion pictures: "Explosions", "ExplosionsDark" and
  // "ExplosionsLight".
  static void InitialiseSideExplosion(BaseMesh* pMesh);

  // Binds the weapon manager's record of the weapon to the round and
  // names the flight mesh (and, with bSubRoundMesh, the sub-round's flight
  // mesh) after it. Without a manager the round stays without a record.
  static void BindWeapon(Round& round, int32_t weapon, bool bSubRoundMesh);
  // Names the round's trail effect and sets the trail flag.
  static void InitialiseTrail(Round& round, const char* pName);
  // The round's trail (its particle effect, with the trail flag set) in a
  // frame: it starts emitting when the round flies and follows it; the
  // round base stops it when the flight ends. Nothing for a simulation
  // copy or a parked round.
  static void UpdateTrail(Round& round);
};
