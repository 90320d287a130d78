// BattleRoundLooks: what the battle rounds share about how they look. The
// explosion picture of a round follows the side (dark, light or neither)
// of the team whose turn it is, read from that team's record; a round with
// a trail starts the trail at its launch and carries it along in flight.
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

  // The round's trail (its particle effect with the trail flag set) starts
  // emitting at the round; nothing for a simulation copy.
  static void StartTrail(Round& round);
  // The emitting trail follows the round.
  static void FollowTrail(Round& round);
};
