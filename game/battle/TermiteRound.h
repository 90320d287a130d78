// TermiteRound: three termites that tunnel through the land from the weapon
// (weapon 22). The round first plans: over 40 logic steps it tries 200
// random routes that start 10 units from the weapon where the land is
// solid, grow as chains of arcs of random curvature and end where they
// leave the land, and keeps the three longest. Then the termites dig their
// routes together, one step per logic step, cutting a tunnel and prodding
// the objects they pass, and each vanishes with a bang at its route's end.
// Two seconds after the last one the round ends. The weapon asks
// CanFireHere first so that a start direction exists.
//
// Snapshot record (621 bytes): state, headings, route lengths, the 3 x 30
// arc turns, the route positions, the step; then the round base's 193.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "battle/DirectFireRound.h"

ZYM_DECLARE_CLASS(TermiteRound);

class BaseMesh;

class TermiteRound : public DirectFireRound {
  ZYM_CLASS_EX(TermiteRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 22;
  enum State : int32_t { kPlanning = 0, kDigging = 1, kWaiting = 2, kFinished = 3, kLastState = kFinished };
  static constexpr uint32_t kNumTermites = 3;
  static constexpr uint32_t kMaxArcs = 30;
  static constexpr uint32_t kNumDirections = 36;
  static constexpr float kDirectionStep = 0.17453294f;
  static constexpr float kStartDistance = 10.0f;
  // The termite's half-side and tunnel radius in landscape pixels.
  static constexpr float kBodyPixels = 18.0f;
  static constexpr int32_t kPlanningSteps = 40;
  static constexpr uint32_t kTriesPerStep = 5;
  static constexpr float kProdRadius = 10.0f;
  static constexpr uint32_t kProdClasses = 0x3FF9FFE;
  static constexpr uint32_t kWaitAfterDigging = 2000;
  static constexpr uint32_t kOwnRecordSize = 428;

  TermiteRound();
  ~TermiteRound() override;

  // Neither base's step: the round stays at its start point and plans,
  // digs, waits or ends by its state; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // The base's; the three "Termite" meshes and the ids of their clips.
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // The termites' instances are destroyed; the routes carry on.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  // 621.
  uint32_t GetDataSize() override;
  // The base's; planning from step 0; the termites sniff at the start point.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // Whether a termite fits entirely in land 10 units from the point in one
  // of the 36 directions.
  static bool CanFireHere(const XVector3& p);
  // One planning step: five tries, the three longest routes kept.
  void FindRoutes();
  // One digging step of every route.
  void PlayRoutes();

  BaseMesh* GetTermiteMesh(uint32_t i) const { return i < kNumTermites ? m_apTermiteMesh[i].Get() : nullptr; }

  int32_t m_State = kPlanning;
  float m_aHeading[kNumTermites] = {};
  int32_t m_aRouteLength[kNumTermites] = {};
  float m_aArcTurns[kNumTermites][kMaxArcs] = {};
  XVector3 m_aRoutePos[kNumTermites] = {};
  int32_t m_Step = 0;
  uint32_t m_RunAnim = 0xFFFFFFFFu;
  uint32_t m_SniffAnim = 0xFFFFFFFFu;

 private:
  // The termite's half-side (and tunnel radius) in world units.
  static float BodySize();
  static bool IsFull(float x, float y);
  void PlayOnAll(uint32_t anim);

  ZymPtr<BaseMesh> m_apTermiteMesh[kNumTermites];
};
