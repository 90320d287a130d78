// The creature's looks: its meshes following the body, the idle clips and
// the victory dance, the skin and hand colours, and its speech.
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XSAnim/IXPaperClipInstance.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/INinjaRope.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobNameGenerator.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"

namespace {

// The turn logic's state in which the end of a hole shows its dances.
constexpr uint32_t kTurnStateWaitReactions = 12;
// The HUD component whose being on stops the game-over test (the aiming
// reticle).
constexpr uint32_t kHudReticle = 3;
// Game kinds in which nobody dances.
constexpr uint32_t kNoDanceRuvaGameType = 2;
constexpr uint32_t kNoDanceLogicType = 3;
constexpr uint32_t kNoDanceModes[2] = {2, 7};
// Victory speech: with creatures lost, and without.
constexpr uint32_t kSpeechVictoryWithLosses = 49;
constexpr uint32_t kSpeechVictory = 15;
// The mesh scale on every axis before the creature's own scale.
constexpr float kMeshScale = 1.5f;
// The lowered draw while the walking fall test found no land.
constexpr float kLoweredDraw = 0.75f;
// The held item sits this far above the draw position.
constexpr float kHeldRaise = 1.5f;
constexpr float kDummyRoundScale = 2.0f;
// The hands' paper nodes and the modifier slot each takes.
constexpr const char* kHandNodes[2] = {"Hand1", "Hand2"};

void PlaceInstance(XMeshInstance* pInstance, const XVector3& position, const XVector3& orientation, float scale) {
  pInstance->SetPosition(position, true);
  pInstance->SetOrientation(orientation, true);
  pInstance->SetScale(XVector3{scale, scale, scale}, true);
}

}  // namespace

int32_t Plob::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  XVector3 position = GetPosition();
  if (m_uFlags2 & kFlag2Lowered) position.y -= kLoweredDraw;
  XVector3 orientation = GetOrientation();
  // Rope, jet pack and parachute: the jet pack wobbles; on the rope the
  // creature hangs along the rope's last segment.
  if (m_eState == OnJetPack) {
    float wx = 0.0f, wy = 0.0f;
    GetJetpackWobble(wx, wy);
    position.x += wx;
    position.y += wy;
  } else if (m_eState == OnNinjaRope) {
    PlobMan* pMan = PlobMan::c_pTheInstance;
    const float angle = g_NinjaRope->GetLastAngle(pMan ? pMan->GetNinjaRope() : nullptr);
    const float pi = 3.14159265f;
    orientation = m_eFacing == 1 ? XVector3{0.0f, pi, angle + pi} : XVector3{0.0f, 0.0f, angle};
    position.y += kRopeHang;
  }
  const bool bShown = (m_uFlags & kFlagVisible) && !IsPhantom() && m_bVisible;
  if (XMeshInstance* pInstance = m_pMesh ? m_pMesh->m_pMesh.Get() : nullptr) {
    PlaceInstance(pInstance, position, orientation, kMeshScale * m_fScale * kPlobScale);
    pInstance->SetVisibility(bShown);
  }
  if (m_eState == Walking && m_pMesh) {
    // A walking cycle that started again puts a foot down.
    const float t = m_pMesh->GetAnimTime();
    if (t < m_fLastWalkAnimTime && !IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Misc, kFootstepSound);
    m_fLastWalkAnimTime = t;
  } else {
    m_fLastWalkAnimTime = 1.0f;
  }
  if (XMeshInstance* pHeld = m_pHeldMesh ? m_pHeldMesh->m_pMesh.Get() : nullptr) {
    PlaceInstance(pHeld, XVector3{position.x, position.y + kHeldRaise, position.z}, orientation, kMeshScale * m_fScale);
    if (!(m_uFlags & kFlagRopeFired)) pHeld->SetVisibility(bShown);
  }
  if (XMeshInstance* pBall = m_pDummyRoundMesh ? m_pDummyRoundMesh->m_pMesh.Get() : nullptr) {
    pBall->SetPosition(position, true);
    pBall->SetScale(XVector3{kDummyRoundScale, kDummyRoundScale, kDummyRoundScale}, true);
  }
  return 0;
}

void Plob::IdleAnimReset() {
  m_uIdleState = kIdleNone;
  if (m_iIdleActivityId >= 0) {
    if (ActivityMan::c_pTheInstance) ActivityMan::c_pTheInstance->Unregister((uint32_t)m_iIdleActivityId);
    m_iIdleActivityId = -1;
  }
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const bool bCurrent = pMan && pMan->IsCurrentPlob(this);
  const bool bLowHealth = m_iHitPoints < kLowHealth || (m_uFlags2 & kFlag2Poisoned);
  if (bCurrent && IsAI()) {
    if (!(m_uFlags2 & kFlag2CheerDue)) return;
    IdleAnimPlay(kIdleCheer, false, false, false);
    if (ActivityMan::c_pTheInstance)
      m_iIdleActivityId = ActivityMan::c_pTheInstance->Register("IdleAnim", 3, &m_Trackable);
    m_uFlags2 &= ~kFlag2CheerDue;
    return;
  }
  if (bCurrent) {
    if (bLowHealth) IdleAnimPlay(kIdleLowHealth, false, false, true);
    return;
  }
  IdleAnimPlay(bLowHealth ? kIdleLowHealth : kIdleBreathe, false, false, true);
}

void Plob::IdleAnimPlay(uint32_t index, bool bMark, bool, bool bLoop) {
  if (index >= kNumIdleAnims) return;
  const int32_t anim = m_IdleAnimIdx[index];
  if (m_pMesh && anim >= 0 && m_pMesh->GetCurrentAnim() != anim)
    m_pMesh->PlayAnim((uint32_t)anim, 1.0f, bLoop, false, 0.0f, false);
  if (bMark) m_uIdleState = kIdleMarked;
}

bool Plob::IdleAnimTestGameOver() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return false;
  if (CommonGameData::GetRuvaGameType() == kNoDanceRuvaGameType || CommonGameData::GetLogicType() == kNoDanceLogicType)
    return false;
  for (uint32_t mode : kNoDanceModes)
    if (pData->GetSinglePlayerMode() == mode) return false;
  uint32_t state = 0;
  if (!g_Turns->GetTurnLogicState(state) || state != kTurnStateWaitReactions) return false;
  uint32_t dance = 0, deadPlobs = 0, numTeams = 0;
  if (!g_Turns->GetVictoryDance(m_uTeam, dance, deadPlobs, numTeams)) return false;
  HideWeapon();
  if (!WeaponsService::Instance().IsFlagBallInHole()) return false;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const int32_t anim = pMan ? pMan->GetVictoryDanceAnimId(dance) : -1;
  // The test runs every step: a dance under way is neither restarted nor
  // cheered again.
  if (m_uIdleState == kIdleVictoryDance && (!m_pMesh || anim < 0 || m_pMesh->GetCurrentAnim() == anim)) return true;
  if (numTeams > 1 && !IsPhantom())
    PlaySound(deadPlobs > 0 ? kSpeechVictoryWithLosses : kSpeechVictory, kNoSpeechBank, false);
  if (m_pMesh && anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
  m_uIdleState = kIdleVictoryDance;
  return true;
}

void Plob::UpdateGameOverIdle() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const bool bCurrent = pMan && pMan->IsCurrentPlob(this);
  bool bDue = false;
  if (bCurrent) {
    uint32_t state = 0;
    bDue = g_Turns->GetTurnLogicState(state) && state == kTurnStateWaitReactions;
  } else {
    bDue = !CommonGameData::c_pTheInstance || CommonGameData::GetLogicType() != CommonGameData::kLogicType_Golf;
  }
  if (bDue && !g_Hud->IsHudComponentEnabled(kHudReticle)) IdleAnimTestGameOver();
}

void Plob::UpdateSkinColour() {
  if (!m_pMesh) return;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  TeamData* pTeam = CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotTeam(m_uTeam) : nullptr;
  const uint32_t helmet = pTeam ? pTeam->GetHelmet() : 0;
  const uint32_t skin = PlobMan::GetSlotSkinIndex(m_uTeam);
  const int32_t index = pMan ? pMan->GetPlobIndex(this) : -1;
  // The store puts the new shader on the mesh as its paper shader.
  EntityVisualsService::Instance().DressPlob((unsigned char)helmet, (unsigned char)skin,
                                             index < 0 ? 0u : (uint32_t)index, m_pMesh.Get(), false, false);
}

void Plob::ColourHands(XMeshInstance* pInstance) {
  if (!pInstance) return;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const uint32_t skin = pMan ? pMan->GetPlobSkinIndex(this) : PlobMan::GetSlotSkinIndex(m_uTeam);
  const XColor4ub* pColour = PlobMan::GetPlobSkinColour(skin, (m_uFlags2 & kFlag2Poisoned) != 0);
  IXPaperClipInstance* pClip = pInstance->GetPaperClipInstance();
  if (!pColour || !pClip) return;
  // The vertex colour is the four bytes in memory order.
  uint32_t colour = 0;
  std::memcpy(&colour, pColour, sizeof(colour));
  for (unsigned slot = 0; slot < 2; ++slot) {
    const int node = pInstance->GetPaperNodeID(kHandNodes[slot]);
    if (node >= 0) pClip->SetNodeModifier(node, slot, 0.0f, 0.0f, 0.0f, colour);
  }
}

// ---- Speech ------------------------------------------------------------------

void Plob::SetSpeechBank(uint32_t bank) {
  if (bank == m_uSpeechBank) return;
  SoundService* pSound = SoundService::Running();
  if (bank == kNoSpeechBank) {
    if (pSound && m_uSpeechBank < SoundMan::kNumBanks) pSound->FreeBank(m_uSpeechBank);
  } else if (pSound && bank < SoundMan::kNumBanks) {
    pSound->LoadBank(bank, true, nullptr);
  }
  m_uSpeechBank = bank;
}

bool Plob::MaySpeak() const {
  if (IsPhantom()) return false;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan) return false;
  const Plob* pPhantom = pMan->GetPhantom();
  return !(pPhantom && pPhantom->IsActive());
}

void Plob::PlaySound(uint32_t sound, uint32_t bank, bool bForce) {
  if (bank == kNoSpeechBank) bank = m_uSpeechBank;
  if (!MaySpeak() || bank == kNoSpeechBank) return;
  PlobMan::c_pTheInstance->PlayPlobSpeech(bank, sound, bForce);
}

void Plob::PlaySoundEvent(uint32_t sound) {
  // Only the missing bank stops a sound event.
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (pMan && m_uSpeechBank != kNoSpeechBank) pMan->PlayPlobSpeech(m_uSpeechBank, sound, true);
}

void Plob::PlayRandomSound(const uint32_t* pSounds, uint32_t count, uint32_t bank, bool bForce) {
  if (!pSounds || count == 0) return;
  // Drawn before any rule is tested, so that every peer draws alike whether
  // or not this one can speak.
  const uint32_t pick = XApp::SSRLogicalRandUInt(count);
  PlaySound(pSounds[pick < count ? pick : 0], bank, bForce);
}

void Plob::GiveRandomName() { m_sPlobName = PlobNameGenerator::GetRandomName(); }

// ---- Snapshot ------------------------------------------------------------------

uint32_t Plob::SnapshotLooks(SnapshotWriter& out) {
  uint32_t n = out.PutS16(m_uIdleState);
  n += out.PutU16(0);
  n += out.PutS32(m_iIdleActivityId);
  return n;
}

uint32_t Plob::ReadLooks(SnapshotReader& in, LooksFields& f) {
  uint16_t pad = 0;
  uint32_t n = in.GetS16(f.m_uIdleState);
  n += in.GetU16(pad);
  n += in.GetS32(f.m_iIdleActivityId);
  const bool bStateOk =
      f.m_uIdleState == kIdleNone || f.m_uIdleState == kIdleMarked || f.m_uIdleState == kIdleVictoryDance;
  const bool bActivityOk = f.m_iIdleActivityId >= -1 && f.m_iIdleActivityId < (int32_t)ActivityMan::kMaxActivities;
  if (!bStateOk || !bActivityOk) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (idle state %d, idle activity %d)\n",
                                         (int)f.m_uIdleState, (int)f.m_iIdleActivityId);
    in.Fail();
  }
  return n;
}

void Plob::ApplyLooks(const LooksFields& f) {
  m_uIdleState = f.m_uIdleState;
  m_iIdleActivityId = f.m_iIdleActivityId;
}
