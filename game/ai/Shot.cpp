#include "ai/Shot.h"

uint32_t Shot::c_uNextId = 0;

void Shot::Reset() {
  m_uId = 0;
  m_iWeapon = -1;
  m_uNode = 0;
  m_uFacing = 0;
  m_fAim = 0.0f;
  m_fPower = 0.0f;
  m_fOriginX = m_fOriginY = 0.0f;
  m_fTargetX = m_fTargetY = 0.0f;
  m_pTarget = nullptr;
  m_iFuse = 0;
  m_bBlastTest = 0;
  m_uSeed = 0;
  m_uStrikeDirection = 0;
  m_uMagnetMode = 0;
  m_fLaunchVelocityX = m_fLaunchVelocityY = 0.0f;
  m_fEndX = m_fEndY = m_fEndZ = 0.0f;
  m_uDetonationTime = 0;
  m_fTravel = 0.0f;
  m_uResult = 0;
  m_fScore = 0.0f;
  m_uCharacter = 0;
  m_ShotScore.Reset();
  m_NodeScore.Reset();
  m_uFlags = 0;
  m_uPlannerSteps = 0;
  m_uThought = 0;
}

void Shot::Id() { m_uId = c_uNextId++; }
