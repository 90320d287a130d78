// ExplosionData: the explosion a round asks for, filled from the damage
// block of its weapon record and handed to the explosion manager (or, for a
// simulation copy, weighed against the bodies in reach without touching
// them).
#pragma once

#include <cstdint>

struct ExplosionData {
  float m_fOuterDamageRadius = 0.0f;
  float m_fInnerDamageRadius = 0.0f;
  float m_fMaxDamage = 0.0f;
  float m_fMinDamage = 0.0f;
  float m_fOuterPushRadius = 0.0f;
  float m_fInnerPushRadius = 0.0f;
  float m_fMaxPush = 0.0f;
  float m_fMinPush = 0.0f;
  float m_fCentreX = 0.0f;
  float m_fCentreY = 0.0f;
  float m_fLandscapeCutRadius = 0.0f;
  // 0: no limit.
  float m_fPushSpeedLimit = 0.0f;
  // 0: no limit.
  int32_t m_iDamageLimit = 0;
  // 1: the explosion manager shows no explosion mesh of its own (the round
  // shows it).
  uint32_t m_uGraphicsFlag = 0;
  // Damage range and critical hits.
  float m_fDamageRangeMin = 0.0f;
  float m_fDamageRangeMax = 0.0f;
  float m_fBaseCritChance = 0.0f;
  float m_fCritMultiplier = 0.0f;
  uint32_t m_uLethalCrits = 0;
  uint32_t m_uCritOneCritAll = 0;
  uint32_t m_uCritAnyCritAll = 0;
};
