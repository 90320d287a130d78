// CurrentPlobService: the creature manager's answers about its current
// creature to the held weapon, the weapon manager and the rounds
// (ICurrentPlob): the running manager's current creature's state, weapon,
// utility and aim target, its aim set, its size, flags, visibility,
// control and main mesh. Without a current creature it answers as the
// fallback does. The creature's selected weapon, fuse setting, spin, shot
// offset and hands are not reached from here: for them the service answers
// as the fallback does. The program's composition registers Instance() in
// g_CurrentPlob.
#pragma once

#include "golf/CurrentPlobFallback.h"

class CurrentPlobService final : public CurrentPlobFallback {
 public:
  // The program's one service.
  static CurrentPlobService& Instance();

  // The current creature's m_eState, m_uWeapon and m_uUtility (-1 for
  // none); 0, -1 and -1 without a current creature.
  uint32_t GetCurrentPlobState() override;
  int32_t GetCurrentPlobWeapon() override;
  int32_t GetCurrentPlobUtility() override;
  // The current creature's m_fAimAngleTarget; 0 without one.
  float GetCurrentPlobAimAngleTarget() override;
  // Sets the current creature's m_fAimAngle; nothing without one.
  void SetCurrentPlobAimAngle(float degrees) override;
  // The current creature's kPlobScale times m_fScale, m_uFlags, whether it
  // is invisible and not shown, whether a human controls it and its main
  // mesh; 1, 0, false, false and null without a current creature.
  float GetCurrentPlobScale() override;
  uint32_t GetCurrentPlobFlags() override;
  bool IsCurrentPlobHidden() override;
  bool IsCurrentPlobHuman() override;
  BaseMesh* GetCurrentPlobMesh() override;
};
