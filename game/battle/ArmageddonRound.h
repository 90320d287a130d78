// ArmageddonRound: one meteor of Armageddon, dropped at random by the
// weapon manager's meteor shower. The meteor spins through its looping
// animation with a meteor trail and explodes where it hits, always with
// the plain explosion picture.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(ArmageddonRound);

class ArmageddonRound : public ProjectileRound {
  ZYM_CLASS_EX(ArmageddonRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 35;
  static constexpr uint32_t kNoAnim = 0xFFFFFFFFu;

  ArmageddonRound();
  ~ArmageddonRound() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // Also looks the meteor's animation up on a briefly made instance of
  // the meteor mesh.
  void Initialize() override;
  void CleanUp() override;
  // The projectile's reset, then the meteor's animation, looping.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;

  // The clip of "meteors" on the meteor mesh (kNoAnim when it has none).
  uint32_t GetMeteorAnim() const { return m_uMeteorAnim; }

 private:
  uint32_t m_uMeteorAnim = kNoAnim;
};
