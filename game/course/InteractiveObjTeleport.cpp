/*
 * Carries a ball between two paired teleports through a small state machine that LogicUpdate
 * steps. A capture makes one side sending; when its activation clip ends, it hands the ball
 * directly to its partner, which holds it for the eject delay and throws it out at its own exit.
 * Each side then cools down before it is idle and can catch again. Partners must be set after
 * Initialize, which clears them. A separate wind clip runs on castle models, and its index is
 * saved with the state.
 */
#include "course/InteractiveObjTeleport.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "course/InteractiveObjRecord.h"
#include "golf/Round.h"
#include "online/api/INetwork.h"
#include "sound/BaseSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/GameLogicService.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObjTeleport, XEntityClass, InteractiveObj, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2B9E47D3, 0x8C15, 0x4F60, 0xB3A7, 0x52E1C09D4A68);
ZYM_INTERFACE_MAP(InteractiveObjTeleport, ZYM_INTERFACE(IXSerializable));

const char* const InteractiveObjTeleport::ms_sWindClipNames[kWind_Last + 1] = {"NoWind", "WindLeft", "WindRight"};

InteractiveObjTeleport::InteractiveObjTeleport() = default;

InteractiveObjTeleport::~InteractiveObjTeleport() { m_pPartner = nullptr; }

void InteractiveObjTeleport::Initialize() {
  InteractiveObj::Initialize();
  m_uDeactivateClip = m_pMesh ? (uint32_t)m_pMesh->GetAnimID("Deactivate") : kNone;
  m_uTeleportState = kState_Idle;
  m_uWindClip = kNone;
  m_pPartner = nullptr;
}

void InteractiveObjTeleport::CleanUp() {
  InteractiveObj::CleanUp();
  // The pair holds each other: letting go here breaks the cycle.
  m_pPartner = nullptr;
}

void InteractiveObjTeleport::SetPartner(InteractiveObjTeleport* pPartner) {
  m_pPartner = ZymPtr<InteractiveObjTeleport>(pPartner);
}

// ---- Capture, hand-over and release -----------------------------------------------

void InteractiveObjTeleport::Activate(Round* pRound) {
  // Without a partner there is nowhere to send the ball, so it is not caught. Requiring the idle
  // state also stops the receiving side from catching the ball again as it throws it out, until
  // the cool-down ends.
  if (m_uTeleportState != kState_Idle || !m_pPartner) return;
  InteractiveObj::Activate(pRound);
  m_uTeleportState = kState_Sending;
  g_Network->AwardAchievement(kAchievementUtilizer);
}

// Takes the place of Activate on the receiving side: it sets the flag, handle, round and timer
// itself, so the idle check does not apply and the achievement is not awarded a second time.
void InteractiveObjTeleport::ActivateFromPartner(Round* pRound) {
  SetActiveFlag(true);
  ObtainActivityHandle();
  // The round stays hidden, suspended and marked as held; the entry
  // velocity is the one of this teleport's own last capture.
  m_pHeldRound = pRound;
  if (pRound) pRound->SetPosition(GetPosition(), true);
  uint32_t handle = kNone;
  PlayAnimation(m_uDeactivateClip, handle, false);
  if (m_pActionSound) m_pActionSound->Play(false);
  SetTimer(m_uEjectDelay);
  m_uTeleportState = kState_Receiving;
}

void InteractiveObjTeleport::Deactivate() { InteractiveObj::Deactivate(); }

// ---- Logic step -------------------------------------------------------------------

int32_t InteractiveObjTeleport::LogicUpdate(uint32_t time) {
  InteractiveObj::LogicUpdate(time);
  UpdateWindAnimation();
  switch (m_uTeleportState) {
    case kState_Sending: {
      // Sending waits for the clip, not for a timer; the eject delay is spent on the partner's
      // side.
      if (IsActivateAnimationPlaying()) break;
      SetActiveFlag(false);
      RemoveActivityHandle();
      // The pointer is copied out first, because this side lets go of the round before the partner
      // takes it.
      Round* pRound = m_pHeldRound;
      DropHeldRound();
      if (InteractiveObjTeleport* pPartner = m_pPartner.Get()) pPartner->ActivateFromPartner(pRound);
      SetTimer(kCoolDownMs);
      m_uTeleportState = kState_CoolingDown;
      break;
    }
    case kState_Receiving:
      // The timer was started by ActivateFromPartner with this teleport's own eject delay.
      if (!HasTimerElapsed()) break;
      if (Round* pRound = m_pHeldRound) {
        pRound->SetPosition(m_vExitPoint, true);
        pRound->SetVelocity(GetExitVelocity(), true);
      }
      Deactivate();
      SetTimer(kCoolDownMs);
      m_uTeleportState = kState_CoolingDown;
      break;
    case kState_CoolingDown:
      if (HasTimerElapsed()) m_uTeleportState = kState_Idle;
      break;
    default:
      break;
  }
  return 16;
}

void InteractiveObjTeleport::UpdateWindAnimation() {
  if (m_sResourceName != XString("Castle") && m_sResourceName != XString("CastleFlipped")) return;
  GameLogicService& logic = GameLogicService::Instance();
  if (!logic.GetGameLogic()) return;
  const float wind = logic.GetWindSpeed();
  uint32_t index = kWind_None;
  // A speed of exactly kCalmWind keeps the NoWind clip; anything below it selects left and
  // anything above it right.
  if (wind < kCalmWind)
    index = kWind_Left;
  else if (wind > kCalmWind)
    index = kWind_Right;
  // The clip is started only on a change, so it is not restarted at each step. Initialize sets
  // kNone, which equals no index here, so the first pass always gets beyond this line.
  if (index == m_uWindClip) return;
  // The flags wave on the instance itself, beside the mesh's own clip.
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    if (XMeshInstance* pInstance = pMesh->m_pMesh.Get()) {
      unsigned int clip = 0, id = 0;
      if (ZYM_SUCCEEDED(pInstance->GetAnimIndex(ms_sWindClipNames[index], clip)))
        pInstance->PlayAnim(clip, id, 1.0f, 0.0f, 0.0f, true, false);
    }
  }
  m_uWindClip = index;
}

// ---- Snapshots --------------------------------------------------------------------

uint32_t InteractiveObjTeleport::SnapshotTo(SnapshotWriter& out) {
  // These two words must come before the base record, since RestoreFrom looks ahead into that
  // record from the point just after them.
  uint32_t n = out.PutU32(m_uTeleportState);
  n += out.PutU32(m_uWindClip);
  return n + InteractiveObj::SnapshotTo(out);
}

uint32_t InteractiveObjTeleport::RestoreFrom(SnapshotReader& in) {
  uint32_t state = 0, wind = 0;
  uint32_t n = in.GetU32(state);
  n += in.GetU32(wind);
  if (!in.IsFailed()) {
    // A teleport is active exactly while it sends or receives. A record that is cooling down but
    // flagged active, or receiving but not active, is therefore refused.
    const bool bHolding = state == kState_Sending || state == kState_Receiving;
    // Both words have been read by now, so the reader stands at the start of the base block, where
    // the peek's offsets begin.
    const bool bActive = (InteractiveObjRecord::PeekFlags(in) & kFlag_Active) != 0;
    if (state > kState_Last || (wind > kWind_Last && wind != kNone) || bHolding != bActive) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "InteractiveObjTeleport: snapshot refused (state %u, wind clip %u, active %u)\n", (unsigned)state,
          (unsigned)wind, bActive ? 1u : 0u);
      in.Fail();
    }
  }
  // Nothing is stored on a checking pass or after a refusal, so the current state survives a bad
  // record.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uTeleportState = state;
    m_uWindClip = wind;
  }
  return n + InteractiveObj::RestoreFrom(in);
}
