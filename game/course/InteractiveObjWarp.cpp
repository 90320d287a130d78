/*
 * Moves a caught ball from an entrance mesh, which the base object owns, to a separate destination
 * mesh kept as a child task. Activate starts the sequence and LogicUpdate carries it on: it waits
 * for the entrance's clip, puts the ball at the destination, waits for the eject delay, then
 * throws the ball and releases it. The warp state and the base object's active flag have to agree,
 * idle meaning inactive, and RestoreFrom refuses a record where they do not.
 */
#include "course/InteractiveObjWarp.h"

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "course/InteractiveObjRecord.h"
#include "golf/Round.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObjWarp, XEntityClass, InteractiveObj, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x91D4E6B0, 0x57A2, 0x4E38, 0x8D1C, 0x3A6F92B0E715);
ZYM_INTERFACE_MAP(InteractiveObjWarp, ZYM_INTERFACE(IXSerializable));

const char* const InteractiveObjWarp::ms_sEntrancePrefix = "Enter";
const char* const InteractiveObjWarp::ms_sDestinationPrefix = "Exit";

InteractiveObjWarp::InteractiveObjWarp() = default;

InteractiveObjWarp::~InteractiveObjWarp() { m_pDestinationMesh = nullptr; }

void InteractiveObjWarp::Initialize() {
  // The object's start builds the entrance; its locators give the enter
  // and exit points. The resource name itself stays the placement's.
  const XString resource = m_sResourceName;
  // The base start builds its mesh from m_sResourceName, so the prefix is lent to it for that call
  // only. The plain name must be back before CreateDetinationMesh adds its own prefix: "Castle"
  // gives "EnterCastle" and "ExitCastle", but without the reset the second would be
  // "ExitEnterCastle".
  m_sResourceName = XString(ms_sEntrancePrefix) + resource;
  InteractiveObj::Initialize();
  m_sResourceName = resource;
  CreateDetinationMesh();
  m_uWarpState = kState_Idle;
}

void InteractiveObjWarp::CleanUp() { InteractiveObj::CleanUp(); }

void InteractiveObjWarp::CreateDetinationMesh() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pDestinationMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  BaseMesh* pMesh = m_pDestinationMesh.Get();
  // Without a mesh the warp still runs: both clip fields stay kNone and GetDestinationExit gives
  // the origin.
  if (!pMesh) return;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh);
  const XString name = XString(ms_sDestinationPrefix) + m_sResourceName;
  pMesh->InitialiseMesh(name.c_str());
  pMesh->CreateMesh(BaseMesh::kOwnScene);
  // The position goes to the inner mesh, which may be missing even after CreateMesh, hence the
  // test.
  if (pMesh->m_pMesh) pMesh->m_pMesh->SetPosition(m_vEndPosition, false);
  // The clip numbers are looked up only once the mesh has been created.
  m_uDestinationActivateClip = (uint32_t)pMesh->GetAnimID(ms_sActivateAnimName);
  m_uDestinationIdleClip = (uint32_t)pMesh->GetAnimID(ms_sIdleAnimName);
  pMesh->PlayAnim(m_uDestinationIdleClip, 1.0f, true, false, 0.0f, false);
}

// The locator is read from the mesh at each call and not cached, so the result follows the mesh if
// it moves.
XVector3 InteractiveObjWarp::GetDestinationExit() {
  if (!m_pDestinationMesh) return XVector3{0.0f, 0.0f, 0.0f};
  return m_pDestinationMesh->GetLocatorPosition(XString(ms_sExitLocatorName));
}

// ---- Capture and release ----------------------------------------------------------

void InteractiveObjWarp::Activate(Round* pRound) {
  InteractiveObj::Activate(pRound);
  m_uWarpState = kState_Entering;
}

void InteractiveObjWarp::Deactivate() { InteractiveObj::Deactivate(); }

// ---- Logic step -------------------------------------------------------------------

int32_t InteractiveObjWarp::LogicUpdate(uint32_t time) {
  InteractiveObj::LogicUpdate(time);
  BaseMesh* pDestination = m_pDestinationMesh.Get();
  // The destination's activate clip is played without looping. When it has run out no clip is
  // current, and this puts the looping idle clip back.
  if (pDestination && pDestination->GetCurrentAnim() == BaseMesh::kNoAnim)
    pDestination->PlayAnim(m_uDestinationIdleClip, 1.0f, true, false, 0.0f, false);
  switch (m_uWarpState) {
    case kState_Entering: {
      // The ball stays at the entrance until the entrance's own clip has ended.
      if (IsActivateAnimationPlaying()) break;
      const XVector3 d = GetDestinationExit();
      // The activity registry and the tied sounds follow the ball there.
      m_Trackable.m_Position = d;
      if (Round* pRound = m_pHeldRound) pRound->SetPosition(d, true);
      // The delay counts from the ball's arrival at the destination, not from its capture, so the
      // whole warp lasts the entrance clip plus the eject delay.
      SetTimer(m_uEjectDelay);
      if (pDestination) pDestination->PlayAnim(m_uDestinationActivateClip, 1.0f, false, false, 0.0f, false);
      m_uWarpState = kState_AtDestination;
      break;
    }
    case kState_AtDestination:
      if (!HasTimerElapsed()) break;
      // The exit is read afresh, and the ball is placed and given its velocity before Deactivate,
      // while m_pHeldRound still refers to it.
      if (Round* pRound = m_pHeldRound) {
        pRound->SetPosition(GetDestinationExit(), true);
        pRound->SetVelocity(GetExitVelocity(), true);
      }
      Deactivate();
      // The warp has no cool-down state and is idle again in the step of the throw.
      m_uWarpState = kState_Idle;
      break;
    default:
      break;
  }
  return 16;
}

// ---- Snapshots --------------------------------------------------------------------

uint32_t InteractiveObjWarp::SnapshotTo(SnapshotWriter& out) {
  const uint32_t n = out.PutU32(m_uWarpState);
  return n + InteractiveObj::SnapshotTo(out);
}

uint32_t InteractiveObjWarp::RestoreFrom(SnapshotReader& in) {
  uint32_t state = 0;
  const uint32_t n = in.GetU32(state);
  if (!in.IsFailed()) {
    // The active flag is peeked from the object's record that follows. State 1 or 2 without the
    // flag is refused, as is state 0 with it; state 3 is refused either way.
    const bool bHolding = state != kState_Idle;
    const bool bActive = (InteractiveObjRecord::PeekFlags(in) & kFlag_Active) != 0;
    if (state > kState_Last || bHolding != bActive) {
      g_PlobsVAZ_LogContext.Error().PrintF("InteractiveObjWarp: snapshot refused (state %u, active %u)\n",
                                           (unsigned)state, bActive ? 1u : 0u);
      in.Fail();
    }
  }
  // The state is stored only by an applying reader that has not failed. The object's record is
  // read in both cases, and its size is part of the returned count.
  if (in.IsApplying() && !in.IsFailed()) m_uWarpState = state;
  return n + InteractiveObj::RestoreFrom(in);
}
