/*
 * Carries a punch attack through the round machinery while leaving the blow itself to the current
 * creature. ResetRound arms m_bStarted, the first LogicUpdate in flight spends it by starting the
 * creature's sequence and the flames, and later steps just keep the flames at the round's
 * position. GraphicUpdate does the same for the mesh. The end comes from outside: EndFirePunch
 * must be called to deactivate a punch that is not simulated, as no timer is tested here.
 */
#include "battle/FirePunchRound.h"

#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(FirePunchRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x16DCBE5C,
                      0x4572, 0x4994, 0x8065, 0xA0E475FC0E4D);
ZYM_INTERFACE_MAP(FirePunchRound, ZYM_INTERFACE(IXSerializable));

const char* const FirePunchRound::kEffectName = "FirePunch";

FirePunchRound::FirePunchRound() = default;

FirePunchRound::~FirePunchRound() {
  m_pPunchEffect = nullptr;
  m_pHitSound = nullptr;
}

void FirePunchRound::Initialize() {
  DirectFireRound::Initialize();
  // Binding the record names the round mesh after it ("FirePunchRound").
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bStarted = 0;
  m_pPunchEffect = MakeEffect();
  if (m_pPunchEffect) m_pPunchEffect->InitialiseEffect(kEffectName);
  m_pHitSound = BaseSound::Create(kHitSound, SoundMan::kBank_Misc, false, this);
}

void FirePunchRound::CleanUp() { DirectFireRound::CleanUp(); }

void FirePunchRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  // Without this a reused round would count as already started, and its next punch would never
  // start the creature's sequence.
  m_bStarted = 0;
}

int32_t FirePunchRound::LogicUpdate(uint32_t time) {
  DirectFireRound::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  if (!m_bStarted) {
    // A simulated punch leaves before the flag is set, so neither the creature nor the flames are
    // touched.
    if (IsSimulation()) {
      DeactivateRound(kResultBattleEnded);
      return 16;
    }
    if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->StartFirePunchSequence();
    if (m_pPunchEffect) m_pPunchEffect->CreateEmitters(true, false);
    m_bStarted = 1;
  }
  // This also runs on the starting step, so new emitters are placed in the same step that creates
  // them.
  if (m_pPunchEffect) {
    const XVector3& p = GetPosition();
    m_pPunchEffect->SetPosition(XVector3{p.x, p.y, p.z - 1.0f});
  }
  return 16;
}

int32_t FirePunchRound::GraphicUpdate(uint32_t time) {
  DirectFireRound::GraphicUpdate(time);
  if (m_RoundMesh && m_RoundMesh->m_pMesh) {
    const XVector3& p = GetPosition();
    XMeshInstance* pMesh = m_RoundMesh->m_pMesh.Get();
    pMesh->SetPosition(XVector3{p.x, p.y, p.z - 1.0f}, false);
    pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
    pMesh->SetScale(XVector3{1.0f, 1.0f, 1.0f}, true);
  }
  return 0;
}

void FirePunchRound::EndFirePunch() {
  // Read before the round is deactivated, so the choice below cannot depend on what deactivation
  // changes.
  const bool bSim = IsSimulation();
  DeactivateRound(kResultBattleEnded);
  if (!bSim && m_pPunchEffect) m_pPunchEffect->DestroyEmitters(false, false);
}

void FirePunchRound::PlayHitSound() {
  if (IsSimulation() || !m_pHitSound) return;
  m_pHitSound->m_uTrackedObject = m_Trackable.m_uID;
  m_pHitSound->Play(false);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t FirePunchRound::GetDataSize() { return kRecordSize + DirectFireRound::GetDataSize(); }

void FirePunchRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void FirePunchRound::CustomSnapshot() {}
void FirePunchRound::CustomRestore() {}

uint32_t FirePunchRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU8(m_bStarted);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t FirePunchRound::RestoreFrom(SnapshotReader& in) {
  uint8_t started = 0;
  uint32_t n = in.GetU8(started);
  // The flag is a yes or no stored in a byte, so a value such as 2 marks a bad record and fails
  // the reader before the base reads its part.
  if (!in.IsFailed() && started > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("FirePunchRound: snapshot refused (started %u)\n", (unsigned)started);
    in.Fail();
  }
  n += DirectFireRound::RestoreFrom(in);
  // A pass that is not applying, or that has failed, leaves the flag as it was. A restored 1 keeps
  // LogicUpdate from starting the sequence a second time.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_bStarted = started;
  return n;
}
