// FerretRound: the ferret (weapon 23). Let go at the creature's aim origin
// it falls to the land and then crawls along the land's surface pixel by
// pixel over the collision mask, in the direction the creature faced: up
// walls, under ledges and along cave roofs, now and then hopping across a
// gap to a ceiling above it. It explodes within 3 units of a creature other
// than the current one, a barrel or a totem, when it is walled in, when it
// runs out into empty space after moving, and when its fuse runs out; it
// collects crates on its way. The weapon manager keeps a pool of three.
//
// Snapshot record (237 bytes, little-endian): state, direction, crawl
// direction, animation index, start point, heading, shown heading, hop
// chance, ferret flags (eleven words), then the round base's 193 bytes.
#pragma once

#include <cstdint>

#include "golf/Round.h"

ZYM_DECLARE_CLASS(FerretRound);

class FerretRound : public Round {
  ZYM_CLASS_EX(FerretRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 23;

  enum eFerretState : int32_t {
    kStateIdle = 0,
    kStateCrawling = 1,
    kStateFalling = 2,
    kStateDrowning = 3,
    kStateLast = kStateDrowning,
  };

  // m_uFerretFlags.
  static constexpr uint32_t kNearStart = 0x4;

  static constexpr uint32_t kRecordSize = 44;
  static constexpr uint32_t kNumAnims = 13;
  static constexpr int32_t kRunAnimIndex = 5;
  static constexpr int32_t kLastRunAnimIndex = 10;
  static constexpr uint32_t kSinkAnim = 11;
  static constexpr uint32_t kSinkEndAnim = 12;
  // Every class but the two the round base leaves out: the ferret's body
  // meets nothing, it finds the land through the mask itself.
  static constexpr uint32_t kNoCollisions = 0x3FF9FFF;
  // Creatures, barrels and totems set it off.
  static constexpr uint32_t kTriggerClasses = 0x2 | 0x10 | 0x1000;
  static constexpr uint32_t kCrateClass = 0x8;
  static constexpr float kTriggerReach = 3.0f;
  static constexpr float kNearStartReach = 5.5f;
  static constexpr float kMinHopChance = -0.05f;
  static constexpr float kMaxHopChance = 0.1f;
  static constexpr float kHopChanceStep = 0.005f;
  static constexpr float kHopProbe = 3.0f;
  static constexpr float kHopReach = 8.0f;
  static constexpr float kPi = 3.14159265f;
  static constexpr float kTwoPi = 6.2831855f;
  static constexpr uint32_t kDrownTime = 3000;
  static constexpr uint32_t kFlameCount = 4;

  // Pixel steps (dx, dy, rows counted down) of the eight crawl directions;
  // index + 1 turns clockwise. Diagonal steps cost 3, straight ones 2.
  static const int32_t nScurryDir[8][2];
  static const int32_t nScurryCost[8];
  static const char* const kAnimNames[kNumAnims];

  FerretRound();
  ~FerretRound() override;

  // ---- Task operations -------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 237.
  uint32_t GetDataSize() override;
  // Only crates matter: they are collected for the current creature.
  void CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                      const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) override;
  // Ignored.
  void ApplyImpulse(const XVector3& impulse) override;

  // ---- Round slots ---------------------------------------------------------
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  void DeactivateRound(eShotResult result) override;
  // The splash, then the ferret drowns out of sight.
  void HitWater() override;
  bool RunSimulation(uint32_t time) override;
  void TimerExpired(uint32_t time) override;

  // ---- The ferret's own operations -------------------------------------------
  void DetonateFerret(bool bWithFlames);
  // Crates within reach are collected (a barrel sets the ferret off); a
  // creature other than the current one, a barrel or a totem sets it off.
  void HitPlobs();
  void UpdateFerretState(uint32_t time);
  void UpdateStateScurry();
  void UpdateStateFall();

  // Eases the angle toward the target (both reduced by whole turns, the
  // target taken the short way round), by at most maxStep; the change.
  static float TurnTowards(float target, float& current, float blend, float maxStep);

  // ---- Fields (record order first) -------------------------------------------
  int32_t m_iState = kStateIdle;
  uint32_t m_uDirection = 0;
  int32_t m_iCrawlDirection = 0;
  int32_t m_iAnimIndex = kRunAnimIndex;
  XVector3 m_vStartPoint = {0.0f, 0.0f, 0.0f};
  float m_fHeading = 0.0f;
  float m_fShownHeading = 0.0f;
  float m_fHopChance = kMinHopChance;
  uint32_t m_uFerretFlags = 0;
  uint32_t m_Anims[kNumAnims] = {};
  float m_fAnimPhase = 0.0f;
};
