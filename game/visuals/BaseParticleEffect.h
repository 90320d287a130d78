// BaseParticleEffect: a named particle effect played by a game object. A
// task (hung under its owner) that binds one effect of the particle manager
// and creates one engine emitter per emitter slot of the effect, switches
// each on once its start delay has passed, keeps them placed (each slot 0.1
// further in depth), turned by angles or a matrix, blown by the wind and
// sized by per-slot overrides, and lets them go when everything has burnt
// out (while the release flag is set).
//
// It takes part in replay snapshots only (kind 1): record of 201 bytes,
// start times (10 x 4), current time, position (3 x 4), angles (3 x 4),
// matrix (9 x 4, row by row), wind (3 x 4), end size factor overrides and
// initial size overrides (10 x 4 each), flags (4), then the task's byte.
// A restore rebuilds the emitters; live particles are not brought back.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XMatrix3.h"
#include "XMath/XVector3.h"
#include "XSPx/XEmitterEntity.h"
#include "tasks/BaseEntity.h"
#include "visuals/EffectData.h"

ZYM_DECLARE_CLASS(BaseParticleEffect);

class BaseParticleEffect : public BaseEntity {
  ZYM_CLASS_EX(BaseParticleEffect, XEntityClass);

 public:
  static constexpr uint32_t kSlots = EffectData::kMaxEmitters;
  static constexpr uint32_t kOwnDataSize = 200;
  static constexpr uint32_t kDataSize = 201;
  // Flag bits: effect bound, emitters created, started, release the
  // emitters when all have finished, set by Initialize, matrix in use.
  enum : uint32_t {
    kFlagBound = 0x01,
    kFlagCreated = 0x02,
    kFlagStarted = 0x04,
    kFlagReleaseWhenDone = 0x08,
    kFlagInitialised = 0x10,
    kFlagMatrix = 0x20,
  };
  // Overrides at or below this have no effect.
  static constexpr float kOverrideThreshold = 0.00001f;
  // Depth between the emitters of successive slots.
  static constexpr float kSlotDepth = 0.1f;

  // No flags, no emitters, no effect; kept out of kind-2 snapshots.
  BaseParticleEffect();
  ~BaseParticleEffect() override;

  // Binds the effect of the name (none when the particle manager does not
  // know it) and sets the bound flag. Creates nothing.
  void InitialiseEffect(const char* pName);
  // Unless they exist (and bRebuild is false): an emitter per slot of the
  // effect while a custom resource instance is free, switched off; with
  // bStart also starts the effect.
  void CreateEmitters(bool bStart, bool bRebuild);
  // Start time of each slot with an emitter = current time + its delay.
  void StartParticles();
  // Switches every emitter off and forgets the pending starts.
  void StopParticles();
  // Lets the emitters go: at once with their particles, or after the live
  // particles have run out.
  void DestroyEmitters(bool bImmediately, bool bAlways);
  // Some emitter emits or has live particles (pending starts do not count).
  bool AnyEmittersActive();
  void SetPosition(const XVector3& position) { m_Position = position; }
  // Angles; the matrix goes out of use.
  void SetOrientation(const XVector3& angles);
  void SetOrientationMatrix(const XMatrix3& matrix);
  // Given at once to every existing emitter.
  void SetWindVector(const XVector3& wind);
  void SetInitialSizeOverride(uint32_t slot, float size);
  void SetEndSizeFactorOverride(uint32_t slot, float factor);

  uint32_t GetFlags() const { return m_uFlags; }
  // kFlagReleaseWhenDone is the only flag owners change.
  void SetReleaseWhenDone(bool bRelease);
  const EffectData* GetEffectData() const { return m_pEffectData; }
  XEmitterEntity* GetEmitter(uint32_t slot) const { return slot < kSlots ? m_Emitters[slot].Get() : nullptr; }
  uint32_t GetStartTime(uint32_t slot) const { return slot < kSlots ? m_StartTimes[slot] : 0; }
  uint32_t GetCurrentTime() const { return m_uCurrentTime; }
  const XVector3& GetPosition() const { return m_Position; }

  // Task operations.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  // Forgets the effect and lets every emitter go at once.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  // Makes fresh emitters for the restored state and places them.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // The scene the emitters draw in (255: the resource's own); owners set it
  // after Initialize, before the emitters are made.
  uint8_t m_nScene = 255;

 private:
  // A new emitter for the slot, switched off, or null when the slot has no
  // definition or no custom resource instance is free.
  ZymPtr<XEmitterEntity> MakeEmitter(uint32_t slot);
  // Marks every emitter for removal and lets it go.
  void KillEmitters();
  // Places, sizes and turns the emitters.
  void UpdateEmitterPositions();

  uint32_t m_StartTimes[kSlots] = {};
  uint32_t m_uCurrentTime = 1;
  XVector3 m_Position = {0.0f, 0.0f, 0.0f};
  XVector3 m_Orientation = {0.0f, 0.0f, 0.0f};
  XMatrix3 m_OrientationMatrix = XMatrix3::Identity;
  XVector3 m_Wind = {0.0f, 0.0f, 0.0f};
  float m_EndSizeFactorOverrides[kSlots] = {};
  float m_InitialSizeOverrides[kSlots] = {};
  uint32_t m_uFlags = 0;
  ZymPtr<XEmitterEntity> m_Emitters[kSlots];
  EffectData* m_pEffectData = nullptr;
};
