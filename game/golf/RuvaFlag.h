// RuvaFlag: the flag on the hole of a golf hole. A body at rest carrying
// the waving flag mesh ("EnglandFlag") and the cup sound; each logic step
// it tests the golf ball near it against the hole: a slow ball drops in, a
// fast one passes over, and one in between that has rolled past the cup
// hops back out (the lip-out). A holed ball is reported to the shot events
// and golf scoring and its flight ends; a simulation copy only ends its
// flight.
//
// Snapshot block (141 bytes, little-endian): the flag word (bit 0 the ball
// is in the hole), the body's 136 bytes, then TaskObject's byte. The mesh
// and the sound are never saved.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"

ZYM_DECLARE_CLASS(RuvaFlag);

class BaseMesh;
class RandomSound;
class Round;

class RuvaFlag : public CollidableEntity {
  ZYM_CLASS_EX(RuvaFlag, XEntityClass);

 public:
  // m_uFlags.
  static constexpr uint32_t kBallInHole = 0x1;
  static constexpr uint32_t kDataSize = 141;
  // The hole test's answers.
  enum eHoleResult : uint32_t { kHoleNothing = 0, kHoleLipOut = 1, kHoleIn = 2 };
  // Within this distance of the flag the ball is tested.
  static constexpr float kHoleRange = 4.0f;
  // Horizontal speeds: at or above this the ball passes over; below the
  // drop speed it drops in.
  static constexpr float kPassOverSpeed = 380.0f;
  static constexpr float kDropSpeed = 30.0f;
  // How far past the hole a ball in between must be to hop out.
  static constexpr double kLipOutDistance = 2.0;
  // The collision volume: a box 3 wide and 11 high each side of a centre
  // 12 above the flag's foot; it collides with the landscape only.
  static constexpr uint32_t kCollisionClass = CollisionMan::kClassFlag;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr float kMeshScale = 6.0f;
  static constexpr unsigned char kMeshScene = 7;
  // The statistics counter of notable moments.
  static constexpr uint32_t kStatNotableMoments = 28;
  // The wind animations.
  static const char* const kWindAnims[5];

  RuvaFlag();
  ~RuvaFlag() override;

  // ---- Task operations -------------------------------------------------
  // The body's step, then the hole test on the golf ball; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The mesh follows the flag; returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // The body's start; the mesh playing "Flag01", the collision volume, the
  // flag parked at (-999, -999) at rest until its manager places it, the
  // ball-in-hole bit clear and the cup sound.
  void Initialize() override;
  // The body's clean-up; the cup sound goes.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A flag word with bits beyond the ball-in-hole bit fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }
  void CollisionEvent(CollidableEntity*, const XVector3&, const XVector3&,
                      const RuvaCourseCatalogue::CollisionTypes*) override {}

  // ---- The hole ----------------------------------------------------------
  bool IsBallInHole() const { return (m_uFlags & kBallInHole) != 0; }
  void SetBallInHole(bool bInHole);
  // The flag waves by the wind: "Flag01" in calm air, else "Flag02" and
  // "Flag04" to the right, "Flag03" and "Flag05" to the left, the second
  // of each pair above three quarters of full strength.
  void UpdateWindAnim();
  // The animation name UpdateWindAnim plays for the wind (-1 to 1).
  static const char* WindAnimFor(float wind);
  // The hole test of a ball at the position moving at the velocity; with
  // bCheckDistance a ball beyond kHoleRange of the flag gives kHoleNothing.
  eHoleResult CheckGoingInHole(const XVector3& position, const XVector3& velocity, bool bCheckDistance) const;

  BaseMesh* GetMesh() const { return m_pMesh.Get(); }
  uint32_t m_uFlags = 0;

 private:
  // The ball dropped in: the reports, the ball stopped and its flight ended.
  void BallHoled(Round* pBall, uint32_t time);
  void PlayAnim(const char* pName);

  ZymPtr<BaseMesh> m_pMesh;
  ZymPtr<RandomSound> m_pCupSound;
};
