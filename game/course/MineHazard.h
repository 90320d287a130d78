// MineHazard: a land mine on a golf hole. While the ball travels after a
// shot (the turn logic's ending-turn state) and comes within the scan range,
// the mine goes off, at once or when its fuse (the timer) has burnt, and
// blasts the ball with the strength as impulse, along the set direction or
// away from the mine. It goes off at most once a turn. Gone for the rest of
// the hole once its blast cloud has played, except in multiplayer golf
// games, where it arms again a second after going off. The scan range is
// its danger zone.
//
// Snapshot record (225 bytes, little-endian): fuse end, state; the
// re-arming byte and three zero bytes; re-arm time; the hit-this-shot byte
// and three zero bytes; shots left; then the hazard block and the body's
// record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(MineHazard);

class BaseMesh;
class Round;

class MineHazard : public Hazard {
  ZYM_CLASS_EX(MineHazard, XEntityClass);

 public:
  enum eState : uint32_t { kArmed = 0, kFuseBurning = 1, kDetonated = 2 };
  static constexpr uint32_t kOwnDataSize = 24;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // A re-arming mine is armed again this long after going off.
  static constexpr uint32_t kReArmTime = 1000;
  // The collision volume: a box 2.2 each side of the mine, meeting the land.
  static constexpr uint32_t kCollisionClass = 0x80000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 1;
  static constexpr float kHalfSize = 2.2f;
  static constexpr float kScale = 3.5f;
  // The blast cloud: 50 above the mine, at 20 times its size, turned by
  // -60 degrees about z on an odd draw.
  static constexpr float kBoomHeight = 50.0f;
  static constexpr float kBoomScale = 20.0f;
  static constexpr float kBoomTurn = -1.0471976f;
  // The match statistics' count of mine blasts that hit the ball; while it
  // is non-zero the ball gets no lift.
  static constexpr uint32_t kStatMineBlasts = 26;
  // The sounds: "Mine_Tick" and "Mine_Arm" of the golf-game bank when the
  // fuse is lit, "MINETICK" of the misc bank at each beat of the fuse.
  static constexpr uint32_t kSoundTick = 88;
  static constexpr uint32_t kSoundArm = 89;
  static constexpr uint32_t kSoundFuseBeat = 3;

  MineHazard();
  ~MineHazard() override;

  // ---- Task operations -------------------------------------------------
  // The hazard's step, then the mine's state (see the file comment).
  // Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's start, the mine and blast-cloud meshes, the collision
  // volume; armed, with no shot left until the first turn starts.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A state above kDetonated, flag bytes other than 0 or 1, padding other
  // than 0 or more than one shot left fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // The meshes shown or hidden as the state wants; their poses come back
  // from their own records.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Hazard hooks --------------------------------------------------------
  // Safe farther than the scan range from the mine, for both tests.
  bool IsRoundSafeHere(XVector3 point, bool bWalkTest) override;
  // One shot for the new turn.
  void TurnStarted() override;

  // ---- The mine --------------------------------------------------------------
  void ResetHits() { m_bHitThisShot = 0; }
  bool IsHitThisShot() const { return m_bHitThisShot != 0; }
  // The golf ball of the weapon manager while it travels after a shot (the
  // ending-turn state), is no simulation, is not held by a course object
  // and lies within the scan range (bound included); written through the
  // out-pointer (null otherwise) when one is given.
  bool IsRuvaRoundInRange(Round** ppBall);
  // The blast on the ball: stopped, then the impulse of the strength along
  // the set direction or away from the mine (straight up for a ball lying
  // exactly on the mine); it registers its movement and the turn's mine
  // blasts count one more.
  void BlastRuvaRound(Round* pBall);
  // The direction BlastRuvaRound pushes a ball at the position along (not
  // normalised); straight up when nothing else gives one.
  XVector3 BlastDirection(const XVector3& ballPosition) const;

  uint32_t GetState() const { return m_uState; }
  BaseMesh* GetBoomMesh() const { return m_pBoomMesh.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uFuseEnd = 0;
  uint32_t m_uState = kArmed;
  uint8_t m_bReArming = 0;
  uint32_t m_uReArmTime = 0;
  uint8_t m_bHitThisShot = 0;
  uint32_t m_uShotsLeft = 0;

 private:
  // Goes off: a shot used, the standard explosion with sound, the blast
  // cloud, the mine hidden (or the re-arm time set).
  void Detonate(uint32_t time);
  void PlayMineClip(const char* pName, float speed, bool bLoop);

  ZymPtr<BaseMesh> m_pBoomMesh;
};
