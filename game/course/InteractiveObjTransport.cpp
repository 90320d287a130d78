/*
 * Runs a car as a state machine that LogicUpdate steps: travelling, captured, carrying, dropping,
 * cooling down, then travelling again. Activate begins the cycle, the end of the capture clip
 * makes the action button count, and a press starts the delay that ends in the drop. The movement
 * round the waypoints goes on whatever the state, and comes before the state switch in each step.
 * One object timer serves both the eject delay and the cool-down, which works because the two
 * states never overlap.
 */
#include "course/InteractiveObjTransport.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjRecord.h"
#include "golf/Round.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "online/api/INetwork.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObjTransport, XEntityClass, InteractiveObj, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xC4F1385A, 0x0E96, 0x4B27, 0xA4D8, 0x7B20E5F1C93D);
ZYM_INTERFACE_MAP(InteractiveObjTransport, ZYM_INTERFACE(IXSerializable));

InteractiveObjTransport::InteractiveObjTransport() = default;

InteractiveObjTransport::~InteractiveObjTransport() = default;

void InteractiveObjTransport::Initialize() {
  InteractiveObj::Initialize();
  DisableCollisions(kCarMaskOff);
  m_uCarState = kState_Travelling;
  m_uCurrentWaypoint = 0;
  m_bTravelStarted = false;
  // Looked up after the object's start, because the clip number comes from the mesh. Without a
  // mesh it stays kNone.
  m_uDeactivateClip = m_pMesh ? (uint32_t)m_pMesh->GetAnimID("Deactivate") : kNone;
}

void InteractiveObjTransport::CleanUp() { InteractiveObj::CleanUp(); }

// A click on the HUD element answers at once, and the manager is asked only without one. With no
// manager running, the button counts as not held.
bool InteractiveObjTransport::IsActionPressed() {
  if (HudService::Instance().IsBallControlClicked()) return true;
  const InteractiveObjMan* pMan = InteractiveObjMan::c_pTheInstance;
  return pMan && pMan->IsActionHeld();
}

// ---- Capture and release ----------------------------------------------------------

void InteractiveObjTransport::Activate(Round* pRound) {
  // A second ball is ignored until the whole cycle is over, the cool-down included.
  if (m_uCarState != kState_Travelling) return;
  InteractiveObj::Activate(pRound);
  // The box stays off through carrying, dropping and cooling down. LogicUpdate switches it on
  // again when the cool-down ends, so any new way out of the cycle must do the same or the car can
  // no longer be entered.
  SetCollisionVolumeActive(false);
  m_uCarState = kState_Captured;
  HudService::Instance().EnableHudComponent(HudMan2::kComponent_BallControl, true);
  g_Network->AwardAchievement(kAchievementUtilizer);
}

void InteractiveObjTransport::Deactivate() {
  InteractiveObj::Deactivate();
  HudService& hud = HudService::Instance();
  if (!hud.IsBallControlKeptOn()) hud.EnableHudComponent(HudMan2::kComponent_BallControl, false);
}

// ---- Logic step -------------------------------------------------------------------

void InteractiveObjTransport::Travel(uint32_t time) {
  // Fewer than two distinct waypoints or no positive speed: no travel is
  // defined, and the car stays where the manager placed it (the manager
  // says so at set-up).
  if (!HasValidMovement()) return;
  const uint32_t count = m_uWaypointCount;
  // The first leg is set up here and not in Initialize. The car starts from its initial waypoint,
  // or from waypoint 0 if that index is out of range, and aims at the next one. With 4 waypoints
  // and initial waypoint 3, it leaves 3 and aims at (3 + 1) % 4 = 0.
  if (!m_bTravelStarted) {
    m_uCurrentWaypoint = m_uInitialWaypoint < count ? m_uInitialWaypoint : 0;
    const XVector3 from = GetWaypoint(m_uCurrentWaypoint);
    m_uCurrentWaypoint = (m_uCurrentWaypoint + 1) % count;
    SetMoveTarget(m_uCurrentTime, from, GetWaypoint(m_uCurrentWaypoint));
    m_bTravelStarted = true;
  }
  const XVector3 p = GetMovePosition(time);
  // On arrival the next leg starts from p, the position just worked out, and not from the waypoint
  // itself, so the car does not jump between legs. At most one waypoint is passed in a step.
  if (ReachedMoveTarget(time)) {
    m_uCurrentWaypoint = (m_uCurrentWaypoint + 1) % count;
    SetMoveTarget(m_uCurrentTime, p, GetWaypoint(m_uCurrentWaypoint));
  }
  SetPosition(p, true);
}

int32_t InteractiveObjTransport::LogicUpdate(uint32_t time) {
  InteractiveObj::LogicUpdate(time);
  // The state is tested first, so the button is not even asked about unless a ball is being
  // carried. A click in any other state is therefore not taken here.
  const bool bPressed = m_uCarState == kState_Carrying && IsActionPressed();
  // A simulated step (the computer player's planning) leaves the car
  // where it is.
  if (!m_bSimulating) {
    Travel(time);
    // The range test relies on captured, carrying and dropping having consecutive values; a state
    // added between them would also draw the camera to the car.
    if (m_uCarState >= kState_Captured && m_uCarState <= kState_Dropping)
      if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetTarget(GetPosition());
  }
  uint32_t handle = kNone;
  switch (m_uCarState) {
    case kState_Captured:
      // A press counts from the step after this one at the earliest, since bPressed was read while
      // the state was still captured.
      if (!IsActivateAnimationPlaying()) m_uCarState = kState_Carrying;
      break;
    case kState_Carrying:
      if (!bPressed) break;
      PlayAnimation(m_uDeactivateClip, handle, false);
      // The ball stays in the car while the clip plays and this delay runs.
      SetTimer(m_uEjectDelay);
      m_uCarState = kState_Dropping;
      break;
    case kState_Dropping:
      if (!HasTimerElapsed()) break;
      // The ball gets its exit position and velocity before Deactivate, while the car still holds
      // it.
      if (Round* pRound = m_pHeldRound) {
        pRound->SetPosition(m_vExitPoint, true);
        pRound->SetVelocity(GetExitVelocity(), true);
      }
      Deactivate();
      SetTimer(kCoolDownMs);
      m_uCarState = kState_CoolingDown;
      break;
    case kState_CoolingDown:
      if (!HasTimerElapsed()) break;
      SetCollisionVolumeActive(true);
      m_uCarState = kState_Travelling;
      return 16;
    default:
      break;
  }
  // Puts a ball that is still held back at the enter point in every step of the cycle. In the drop
  // step this runs after Deactivate, so the exit position lasts only because the release has let
  // go of the round.
  if (m_uCarState != kState_Travelling)
    if (Round* pRound = m_pHeldRound) pRound->SetPosition(m_vEnterPoint, true);
  return 16;
}

// ---- Snapshots --------------------------------------------------------------------

uint32_t InteractiveObjTransport::SnapshotTo(SnapshotWriter& out) {
  // Four, four, one, one and two bytes make the 12 of kOwnSize. RestoreFrom reads them in the same
  // order.
  uint32_t n = out.PutU32(m_uCarState);
  n += out.PutU32(m_uCurrentWaypoint);
  n += out.PutU8(m_bTravelStarted ? 1 : 0);
  n += out.PutU8(0);
  n += out.PutU16(0);
  return n + InteractiveObj::SnapshotTo(out);
}

uint32_t InteractiveObjTransport::RestoreFrom(SnapshotReader& in) {
  uint32_t state = 0, waypoint = 0;
  uint8_t started = 0, pad8 = 0;
  uint16_t pad16 = 0;
  uint32_t n = in.GetU32(state);
  n += in.GetU32(waypoint);
  n += in.GetU8(started);
  n += in.GetU8(pad8);
  n += in.GetU16(pad16);
  if (!in.IsFailed()) {
    // The count and the flags belong to the object's record, which follows and has not been read
    // yet. Peeking lets the car's fields be checked against them before anything is applied.
    const uint32_t count = InteractiveObjRecord::PeekWaypointCount(in);
    const bool bHolding = state >= kState_Captured && state <= kState_Dropping;
    const bool bActive = (InteractiveObjRecord::PeekFlags(in) & kFlag_Active) != 0;
    // With 4 waypoints, 3 is accepted and 4 is refused; with none, only 0 passes.
    const bool bWaypointOk = count == 0 ? waypoint == 0 : waypoint < count;
    if (state > kState_Last || !bWaypointOk || started > 1 || pad8 != 0 || pad16 != 0 || bHolding != bActive) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "InteractiveObjTransport: snapshot refused (state %u, waypoint %u of %u, started %u, padding %u %u, "
          "active %u)\n",
          (unsigned)state, (unsigned)waypoint, (unsigned)count, (unsigned)started, (unsigned)pad8, (unsigned)pad16,
          bActive ? 1u : 0u);
      in.Fail();
    }
  }
  // A reader that is not applying goes through the same checks and leaves the car unchanged.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uCarState = state;
    m_uCurrentWaypoint = waypoint;
    m_bTravelStarted = started != 0;
  }
  return n + InteractiveObj::RestoreFrom(in);
}

void InteractiveObjTransport::PostRestoreSnapshot() {
  // The object's post-restore step without its forced locator refreshes.
  RecoverHeldRound();
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  pMesh->PostRestoreSnapshot();
  // Held on its first frame; a car still waiting for the clip's end after
  // a capture keeps it running, or it would wait for ever.
  if (pMesh->m_pMesh && m_uCarState != kState_Captured)
    pMesh->PlayAnim(m_uActivateClip, 0.0f, false, false, 0.0f, false);
}
