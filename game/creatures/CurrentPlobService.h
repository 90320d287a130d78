// CurrentPlobService: the creature manager's answers about its current
// creature to the held weapon, the weapon manager and the rounds
// (ICurrentPlob): the running manager's current creature's state, weapon,
// selected weapon or utility, utility and aim target, its aim and fuse
// setting set, its spin power and shot offset, its size, flags,
// visibility, control and main mesh, and the skin colour of the hands of
// the mesh it holds. Without a current creature it answers as the
// fallback's values say, without its log line. The program's composition
// registers Instance() in g_CurrentPlob.
#pragma once

#include "creatures/api/CurrentPlobFallback.h"

class CurrentPlobService final : public CurrentPlobFallback {
 public:
  // The program's one service.
  static CurrentPlobService& Instance();

  // The current creature's m_eState, m_uWeapon and m_uUtility (-1 for
  // none); 0, -1 and -1 without a current creature.
  uint32_t GetCurrentPlobState() override;
  int32_t GetCurrentPlobWeapon() override;
  int32_t GetCurrentPlobUtility() override;
  // PlobMan::GetCurrentWeaponUtilityID; -1 without a current creature.
  int32_t GetCurrentWeaponUtilityID() override;
  // The current creature's m_fAimAngleTarget; 0 without one.
  float GetCurrentPlobAimAngleTarget() override;
  // Sets the current creature's m_fAimAngle; nothing without one.
  void SetCurrentPlobAimAngle(float degrees) override;
  // Sets the current creature's fuse setting; nothing without one.
  void SetCurrentPlobFuseSetting(uint32_t seconds) override;
  // Plob::GetSpinPower and Plob::GetShotOffset of the current creature; 0
  // and 0 without one.
  float GetCurrentPlobSpinPower() override;
  float GetCurrentPlobShotOffset() override;
  // The current creature's kPlobScale times m_fScale, m_uFlags, whether it
  // is invisible and not shown, whether a human controls it and its main
  // mesh; 1, 0, false, false and null without a current creature.
  float GetCurrentPlobScale() override;
  uint32_t GetCurrentPlobFlags() override;
  bool IsCurrentPlobHidden() override;
  bool IsCurrentPlobHuman() override;
  BaseMesh* GetCurrentPlobMesh() override;
  // Plob::ColourHands on the mesh's instance; nothing without a current
  // creature, a mesh or an instance.
  void ColourHeldMeshHands(BaseMesh* pMesh) override;
};
