// LaserLightFantastic: a decorative effect of twenty thin reddish beams
// sliding along the water surface from left to right, each at its own
// speed, wrapping round past the right edge of the landscape. Nothing in
// the game makes one; it can be created by its class like any task object.
//
// Snapshot record (2 bytes): the flag byte, then TaskObject's byte. The
// beams' positions and speeds are not recorded.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(LaserLightFantastic);

class XSpriteSetInstance;

class LaserLightFantastic : public BaseEntity {
  ZYM_CLASS_EX(LaserLightFantastic, XEntityClass);

 public:
  static constexpr uint32_t kNumBeams = 20;
  static constexpr uint32_t kDataSize = 2;
  // A beam past the width plus this margin comes back from the left.
  static constexpr float kMargin = 60.0f;
  static constexpr float kBeamWidth = 60.0f;
  static constexpr float kBeamHeight = 1.0f;
  static constexpr float kMinSpeed = 10.0f;
  static constexpr float kSpeedRange = 100.0f;

  LaserLightFantastic();
  ~LaserLightFantastic() override;

  // The "Laser" sprite set, each beam's place and speed from the logic
  // stream, the sprites' look, then one step at time 0.
  void Initialize() override;
  void CleanUp() override {}
  // Every beam moves by its speed, wraps past the width plus 60 to
  // -(speed + 60), and its sprite sits at the water level. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }

  uint8_t m_uFlag = 0;
  float m_fBeamX[kNumBeams] = {};
  float m_fBeamSpeed[kNumBeams] = {};

 private:
  ZymPtr<XSpriteSetInstance> m_pSprites;
};
