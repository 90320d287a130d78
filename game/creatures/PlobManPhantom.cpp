// PlobMan: the phantom creature trials of the computer player. The phantom
// runs the real creature code in the live world while the creature it
// copies is suspended, and is taken out again before anything else runs,
// so the task manager never updates both in one pass and the real creature
// is left exactly as it was. The collision table keeps its live records
// first, so suspending the creature moves its record (and the one it
// trades places with); the swap out trades them back.

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/INinjaRope.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"

namespace {

// The phantom's collisions with rounds and mine rounds.
constexpr uint32_t kTrialRoundMask = CollisionMan::kClassRound | CollisionMan::kClassMine;
// What a walking trial never bumps into: creatures, phantoms, sheep, the
// old woman and the mole transporters.
constexpr uint32_t kInputTestIgnored = 0x1210042;

}  // namespace

void PlobMan::StartPhantomPlobTest(Plob* pBase, bool bCollide) {
  Plob* pPhantom = m_pPhantom;
  if (!pPhantom || !pBase || pBase == pPhantom) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobMan: a phantom trial without a phantom or a creature to copy\n");
    return;
  }
  m_pPhantomBase = pBase;
  SuspendPhantomBase();
  pPhantom->Activate();
  pPhantom->SetActive(true);
  pPhantom->SetAsCurrentPlob(true);
  pPhantom->m_uTeam = pBase->m_uTeam;
  pPhantom->m_iHitPoints = pBase->m_iHitPoints;
  // The spin power is the spin figure times the club meter both share.
  pPhantom->m_fSpin = pBase->m_fSpin;
  pPhantom->m_vTargetPos = pBase->m_vTargetPos;
  // The creature's own EnableCollisions never sets these bits.
  if (bCollide)
    pPhantom->CollidableEntity::EnableCollisions(kTrialRoundMask);
  else
    pPhantom->DisableCollisions(kTrialRoundMask);
  SuspendPhantomPlob();
}

void PlobMan::SuspendPhantomBase() {
  Plob* pBase = m_pPhantomBase;
  if (!pBase || pBase->IsSuspended()) return;
  m_iPhantomBaseVolume = pBase->GetCollisionVolumeId();
  pBase->Suspend();
}

void PlobMan::ActivatePhantomBase() {
  Plob* pBase = m_pPhantomBase;
  if (!pBase || !pBase->IsSuspended()) return;
  pBase->Activate();
  CollisionsService* pColl = CollisionsService::Running();
  const int32_t now = pBase->GetCollisionVolumeId(), was = m_iPhantomBaseVolume;
  m_iPhantomBaseVolume = -1;
  if (!pColl || now < 0 || was < 0 || now == was) return;
  if ((uint32_t)now >= pColl->GetNumVolumes() || (uint32_t)was >= pColl->GetNumVolumes()) return;
  pColl->SwapCollisionVolumes((uint32_t)now, (uint32_t)was);
}

void PlobMan::ActivatePhantomPlob() {
  if (!m_pPhantom) return;
  SuspendPhantomBase();
  m_pPhantom->Activate();
}

void PlobMan::SuspendPhantomPlob() {
  if (!m_pPhantom) return;
  m_pPhantom->Suspend();
  ActivatePhantomBase();
}

void PlobMan::EndPhantomPlobTest() {
  if (!m_pPhantom) return;
  m_pPhantom->SetAsCurrentPlob(false);
  m_pPhantom->SetActive(false);
  SuspendPhantomPlob();
}

uint32_t PlobMan::StartPlobInputTest(uint32_t mode, PlobSimData* pSim) {
  // The computer player's creature is the current one while it plans.
  Plob* pBase = GetRealPlob();
  if (!m_pPhantom || !pBase) return 1;
  StartPhantomPlobTest(pBase, false);
  ActivatePhantomPlob();
  const uint32_t result = m_pPhantom->StartPlobInputTest(mode, pSim);
  SuspendPhantomPlob();
  return result;
}

void PlobMan::UpdatePlobInputTest() {
  if (!m_pPhantom) return;
  ActivatePhantomPlob();
  m_pPhantom->DisableCollisions(kInputTestIgnored);
  m_pPhantom->UpdatePlobInputTest();
  SuspendPhantomPlob();
}

void PlobMan::StopPlobInputTest(uint32_t mode) {
  if (m_pPhantom) m_pPhantom->StopPlobInputTest(mode);
}

void PlobMan::EndPlobInputTest(uint32_t mode) {
  if (!m_pPhantom) return;
  ActivatePhantomPlob();
  m_pPhantom->EndPlobInputTest(mode);
  SuspendPhantomPlob();
  EndPhantomPlobTest();
}

void PlobMan::StartRuvaPlobInputTest(PlobSimData* pSim) {
  Plob* pBase = GetCurrentPlob();
  if (!m_pPhantom || !pBase) return;
  StartPhantomPlobTest(pBase == m_pPhantom ? m_pPhantomBase : pBase, false);
  ActivatePhantomPlob();
  m_pPhantom->StartRuvaPlobInputTest(pSim);
}

void PlobMan::UpdateRuvaPlobInputTest() {
  if (m_pPhantom) m_pPhantom->UpdateRuvaPlobInputTest();
}

void PlobMan::EndRuvaPlobInputTest() {
  if (!m_pPhantom) return;
  m_pPhantom->EndRuvaPlobInputTest();
  EndPhantomPlobTest();
}

void PlobMan::StartPlobBlastTest(Plob* pPlob, const XVector3& push) {
  if (!m_pPhantom || !pPlob) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobMan: a blast trial without a phantom or a creature\n");
    return;
  }
  // The phantom itself as the creature: it copies the creature it already
  // stands in for and is thrown from where it is.
  Plob* pBase = pPlob == m_pPhantom ? m_pPhantomBase : pPlob;
  if (!pBase) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobMan: a blast trial of the phantom before any trial\n");
    return;
  }
  StartPhantomPlobTest(pBase, false);
  ActivatePhantomPlob();
  m_pPhantom->StartPlobBlastTest(pPlob, push);
  SuspendPhantomPlob();
}

bool PlobMan::UpdatePlobBlastTest(XVector3& out) {
  if (!m_pPhantom) return true;
  ActivatePhantomPlob();
  const bool bOver = m_pPhantom->UpdatePlobBlastTest(out);
  SuspendPhantomPlob();
  if (bOver) EndPhantomPlobTest();
  return bOver;
}

void PlobMan::ActivatePhantomRope() {
  if (m_pRope) m_pRope->Suspend();
  if (m_pPhantomRope) m_pPhantomRope->Activate();
}

void PlobMan::SuspendPhantomRope() {
  if (m_pRope) m_pRope->Activate();
  if (m_pPhantomRope) m_pPhantomRope->Suspend();
}

void PlobMan::StartPlobRopeTest(const XVector3& point) {
  // The computer player's creature is the current one while it plans.
  Plob* pBase = GetRealPlob();
  if (!m_pPhantom || !pBase) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobMan: a rope trial without a phantom or a creature\n");
    return;
  }
  StartPhantomPlobTest(pBase, true);
  ActivatePhantomPlob();
  ActivatePhantomRope();
  m_pPhantom->StartPlobRopeTest(point);
  g_NinjaRope->StartPlobRopeTest(m_pPhantomRope);
  SuspendPhantomRope();
  SuspendPhantomPlob();
}

void PlobMan::UpdatePlobRopeTest() {
  if (!m_pPhantom) return;
  ActivatePhantomPlob();
  ActivatePhantomRope();
  m_pPhantom->UpdatePlobRopeTest();
  g_NinjaRope->UpdatePlobRopeTest(m_pPhantomRope);
  SuspendPhantomRope();
  SuspendPhantomPlob();
}

void PlobMan::EndPlobRopeTest() {
  SuspendPhantomRope();
  EndPhantomPlobTest();
}
