/*
 * Takes the golf ball out of play when it reaches the object's enter point, and gives it back
 * later. LogicUpdate watches the mesh for movement, reads the enter and exit points from two
 * locator nodes hung on it, and then tests the ball for capture. A captured real ball goes through
 * Activate to HoldRound, and Deactivate ends the hold through ReleaseRound; a simulated ball just
 * ends its flight. Code that drives the object between those two calls can use the timed movement
 * and GetExitVelocity. Names, sounds and collision sizes must be set before Initialize, while
 * waypoints and movement values must come after it, because it resets them. The snapshot pair
 * records this state field by field in one fixed order.
 */
#include "course/InteractiveObj.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XMath/XColor4f.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/RuvaCamera.h"
#include "course/HazardsMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObj, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2C6B0E91, 0x47D3, 0x4F18, 0xA2B5, 0x8D03E61C4F7A);
ZYM_INTERFACE_MAP(InteractiveObj, ZYM_INTERFACE(IXSerializable));

const char* const InteractiveObj::ms_sEnterLocatorName = "Enter";
const char* const InteractiveObj::ms_sExitLocatorName = "Exit";
const char* const InteractiveObj::ms_sActivateAnimName = "Activate";
const char* const InteractiveObj::ms_sIdleAnimName = "Idle";
const char* const InteractiveObj::ms_sIdleLoopAnimName = "IdleLoop";
const char* const InteractiveObj::ms_sArrowResourceName = "PaperArrow";
const char* const InteractiveObj::ms_sArrowAnimName = "PlayArrow";
const char* const InteractiveObj::ms_sLocatorResourceName = "Null";

namespace {

constexpr float kObjTwoPi = 6.2831855f;
// The arrow's scene, clip rate and colour.
constexpr unsigned char kObjArrowScene = 11;
constexpr float kObjArrowRate = 0.8f;
// The match statistics' per-turn count of objects that took the ball.
constexpr uint32_t kObjStatObjectsUsed = 18;
// A simulated ball that the objects leave alone.
constexpr uint32_t kObjRoundIgnoresObjects = 0x200;
// The wobble counts below this amplitude as none.
constexpr float kObjMinAmplitude = 0.00001f;
// One full wobble per this much of a movement's length, plus one.
constexpr float kObjWobbleLength = 100.0f;

bool ObjFinite(float v) { return std::isfinite(v); }
// One NaN or infinite component is enough to reject the vector.
bool ObjFinite(const XVector3& v) { return ObjFinite(v.x) && ObjFinite(v.y) && ObjFinite(v.z); }

// A negative id from the mesh becomes kNone, so the clip fields can stay unsigned and code that
// plays a clip needs just one test for a missing one.
uint32_t ObjClipOf(BaseMesh& mesh, const char* pName) {
  const int32_t anim = mesh.GetAnimID(pName);
  return anim >= 0 ? (uint32_t)anim : InteractiveObj::kNone;
}

// Returns null when the object can't be created, so callers must test the result. The mesh becomes
// a child task of pParent when a task manager runs; without one it is still returned, but not
// added to the task tree.
ZymPtr<BaseMesh> ObjMakeMesh(TaskObject* pParent) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (pMesh) {
    pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pParent, pMesh.Get());
  }
  return pMesh;
}

// Writes x, y, z in the order ObjGetVector reads them, and returns the sum of the writer's own
// counts so that callers can add it to their total.
uint32_t ObjPutVector(SnapshotWriter& out, const XVector3& v) {
  uint32_t n = out.PutFloat(v.x);
  n += out.PutFloat(v.y);
  return n + out.PutFloat(v.z);
}

uint32_t ObjGetVector(SnapshotReader& in, XVector3& v) {
  uint32_t n = in.GetFloat(v.x);
  n += in.GetFloat(v.y);
  return n + in.GetFloat(v.z);
}

// The game's clock: the next collision-sound time is in the object's
// record and decides a draw from the logic random stream, so it must be a
// time every peer of a match shares.
uint32_t ObjLogicTime() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

}  // namespace

InteractiveObj::InteractiveObj() = default;

// The locator nodes are let go before the mesh they were appended to; the explicit order doesn't
// depend on how the members are declared.
InteractiveObj::~InteractiveObj() {
  m_pExitLocator = nullptr;
  m_pEnterLocator = nullptr;
  m_pArrow = nullptr;
  m_pInputSound = nullptr;
  m_pActionSound = nullptr;
  m_pEffect = nullptr;
  m_pMesh = nullptr;
  m_pHeldRound = nullptr;
}

// ---- Set-up -------------------------------------------------------------------

void InteractiveObj::SetNames(const XString& resource, const XString& particle, const XString& gameEvent) {
  // Initialize reads the first two names, so this call must come before it. An empty particle name
  // means the object has no effect. The event name is read later, at each Activate.
  m_sResourceName = resource;
  m_sParticleName = particle;
  m_sGameEventName = gameEvent;
}

// An index out of range is ignored. The action and input entries must be set before Initialize,
// which creates their sound objects; the entries played through PlayTableSound are looked up when
// they are played.
void InteractiveObj::SetSound(eSound which, uint32_t bank, uint32_t sound) {
  if (which >= kNumSounds) return;
  m_Sounds[which].m_uBank = bank;
  m_Sounds[which].m_uSound = sound;
}

// An index out of range falls back to the activate entry, so the returned reference is valid for
// any argument.
const InteractiveObj::SoundRef& InteractiveObj::GetSound(eSound which) const {
  return m_Sounds[which < kNumSounds ? which : kSound_Activate];
}

// Stores the values for Initialize, which builds the collision volume from them. A call after that
// changes these fields but not the volume already handed over.
void InteractiveObj::SetCollisionAttributes(float halfWidth, float halfHeight, XVector3 offset) {
  m_fHalfWidth = halfWidth;
  m_fHalfHeight = halfHeight;
  m_vCollisionOffset = offset;
}

// Points beyond kMaxWaypoints are dropped without notice. Initialize sets the count back to 0, so
// points added before it are lost.
void InteractiveObj::AddWaypoint(XVector3 point) {
  if (m_uWaypointCount >= kMaxWaypoints) return;
  m_Waypoints[m_uWaypointCount++] = point;
}

// An index out of range gives the origin, which a caller can't tell from a real waypoint there;
// compare with the count first. The second test bounds the array access even if the count were too
// large.
XVector3 InteractiveObj::GetWaypoint(uint32_t index) const {
  if (index >= m_uWaypointCount || index >= kMaxWaypoints) return XVector3{0.0f, 0.0f, 0.0f};
  return m_Waypoints[index];
}

// ---- Life cycle -------------------------------------------------------------

void InteractiveObj::Initialize() {
  CollidableEntity::Initialize();

  m_pMesh = ObjMakeMesh(this);
  // Both clips start as none, so if the mesh can't be made the play and is-playing methods simply
  // do nothing or answer false.
  m_uActivateClip = m_uIdleClip = kNone;
  if (m_pMesh) {
    m_pMesh->InitialiseMesh(m_sResourceName.c_str());
    m_pMesh->CreateMesh(BaseMesh::kOwnScene);
    m_uActivateClip = ObjClipOf(*m_pMesh, ms_sActivateAnimName);
    m_uIdleClip = ObjClipOf(*m_pMesh, ms_sIdleAnimName);
    if (XMeshInstance* pInstance = m_pMesh->m_pMesh.Get()) {
      unsigned int index = 0, id = 0;
      // This loop is started on the mesh instance itself and its index isn't kept, so neither
      // m_uIdleClip nor IsIdleAnimationPlaying refers to it.
      if (ZYM_SUCCEEDED(pInstance->GetAnimIndex(ms_sIdleLoopAnimName, index)))
        pInstance->PlayAnim(index, id, 1.0f, 0.0f, 0.0f, true, false);
    }
  }

  m_pEffect = nullptr;
  // Without a name no effect object exists, and SpawnParticleEffect returns at once.
  if (!m_sParticleName.IsEmpty()) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
    m_pEffect =
        ZymPtr<BaseParticleEffect>(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
    if (m_pEffect) {
      m_pEffect->Initialize();
      if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pEffect.Get());
      m_pEffect->InitialiseEffect(m_sParticleName.c_str());
    }
  }

  m_pArrow = ObjMakeMesh(this);
  if (m_pArrow) {
    m_pArrow->InitialiseMesh(ms_sArrowResourceName);
    m_pArrow->CreateMesh(kObjArrowScene);
    const uint32_t clip = ObjClipOf(*m_pArrow, ms_sArrowAnimName);
    // The clip loops from here on; GraphicUpdate shows or hides the arrow instead of stopping it.
    if (clip != kNone) m_pArrow->PlayAnim(clip, kObjArrowRate, true, false, 0.0f, false);
    // Only a mesh made to be tinted takes a colour; another keeps its own.
    XMeshInstance* pInstance = m_pArrow->m_pMesh.Get();
    if (pInstance && pInstance->GetColorSet()) {
      const XColor4f red = {1.0f, 0.0f, 0.0f, 1.0f};
      pInstance->SetColor(&red);
    } else if (pInstance) {
      g_PlobsVAZ_LogContext.Warning().PrintF("InteractiveObj: the \"%s\" mesh takes no colour; it keeps its own\n",
                                             ms_sArrowResourceName);
    }
  }

  m_pActionSound = nullptr;
  m_pInputSound = nullptr;
  // A bank of kNone means no sound, and the pointer stays null. The action and input sounds are
  // kept as objects that carry this object's trackable id, unlike the one-shot sounds of
  // PlayTableSound.
  const SoundRef& action = m_Sounds[kSound_Action];
  if (action.m_uBank != kNone) {
    m_pActionSound = BaseSound::Create(action.m_uSound, action.m_uBank, false, this);
    if (m_pActionSound) m_pActionSound->m_uTrackedObject = m_Trackable.GetID();
  }
  const SoundRef& input = m_Sounds[kSound_Input];
  if (input.m_uBank != kNone) {
    m_pInputSound = BaseSound::Create(input.m_uSound, input.m_uBank, false, this);
    if (m_pInputSound) m_pInputSound->m_uTrackedObject = m_Trackable.GetID();
  }

  CollisionVolume volume;
  volume.m_vOffset = m_vCollisionOffset;
  volume.m_fHalfWidth = m_fHalfWidth;
  volume.m_fHalfHeight = m_fHalfHeight;
  volume.m_uClass = kCollisionClass;
  volume.m_uFlags = 0;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);
  m_uPhysicsFlags |= kSubclassOwn;

  // With eject type 1 the exit speed is a factor on the entry speed, so these defaults send the
  // ball out as fast as it came in, at angle 0 along +x.
  m_fExitSpeed = 1.0f;
  m_uEjectType = 1;
  m_uEjectDelay = 0;
  m_fExitAngle = 0.0f;
  m_bFlipped = false;
  m_uCurrentTime = 0;
  m_uTimerDeadline = 0;
  // kNone, not 0, stands for no handle; RestoreFrom refuses a record whose handle is 0.
  m_uActivityHandle = kNone;
  m_fScale = 1.0f;
  m_vEnterPoint = m_vExitPoint = m_vEntryVelocity = XVector3{0.0f, 0.0f, 0.0f};
  m_fMoveSpeed = 0.0f;
  m_fMoveAmplitude = 0.0f;
  m_vMoveStart = m_vMoveTarget = m_vMoveDelta = m_vWobbleAxis = XVector3{0.0f, 0.0f, 0.0f};
  m_fMoveDuration = 0.0f;
  m_uWobbleCycles = 0;
  m_uMoveStartTime = 0;
  m_vLastMeshPosition = m_vLastMeshOrientation = XVector3{0.0f, 0.0f, 0.0f};
  // Differs from the scale of 1 on purpose of the first step: LogicUpdate compares 1 with 0, sees
  // a change and reads the locators even if the mesh still stands at the origin with no rotation.
  m_fLastScale = 0.0f;
  m_fCaptureRadius = 1.0f;
  // From here the waypoint list is empty, so the points must be added after Initialize.
  m_uWaypointCount = 0;
  m_uInitialWaypoint = 0;
  for (XVector3& w : m_Waypoints) w = XVector3{0.0f, 0.0f, 0.0f};
  m_uFlags = 0;
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 1.0f;
  m_fRestitution = 0.5f;

  // The object waits at the parked position, at rest, until it is given a place.
  SetPosition(kParkedXY, kParkedXY, true);
  m_fScale = 1.0f;
  SetAtRest(true);
  m_pHeldRound = nullptr;
  // With 0, the first collision at any game clock above 0 is heard.
  m_uNextCollisionSoundTime = 0;
  m_bSimulating = false;
  m_uRefreshSteps = 0;

  // The locators hang on the mesh, so they can be made only once the mesh exists; CreateLocator
  // returns null without one.
  m_pEnterLocator = CreateLocator(ms_sEnterLocatorName);
  m_pExitLocator = CreateLocator(ms_sExitLocatorName);
}

// Creates an empty node and appends it to the mesh at the named locator, so that the node's
// accumulated matrix follows the mesh and gives the locator's place. Null on any failure;
// RefreshLocators then leaves the matching point at its last value, which is the origin after
// Initialize.
ZymPtr<IXResourceInstance> InteractiveObj::CreateLocator(const char* pLocator) {
  ZymPtr<IXResourceInstance> pNode;
  if (!m_pMesh || !m_pMesh->m_pMesh) return pNode;
  const char* pName = ms_sLocatorResourceName;
  if (GRM::CreateInstance(pName, pNode, BaseMesh::kOwnScene, false) < 0 || !pNode) {
    g_PlobsVAZ_LogContext.Warning().PrintF("InteractiveObj: no \"%s\" node for the locator \"%s\" of \"%s\"\n", pName,
                                           pLocator, m_sResourceName.c_str());
    return ZymPtr<IXResourceInstance>();
  }
  // A node that couldn't be attached is dropped, not returned: its matrix would not follow the
  // mesh, and the enter or exit point read from it would be wrong.
  if (ZYM_FAILED(m_pMesh->m_pMesh->AppendChild(pNode.Get(), pLocator))) {
    g_PlobsVAZ_LogContext.Warning().PrintF("InteractiveObj: the mesh \"%s\" has no locator \"%s\"\n",
                                           m_sResourceName.c_str(), pLocator);
    return ZymPtr<IXResourceInstance>();
  }
  return pNode;
}

void InteractiveObj::CleanUp() { CollidableEntity::CleanUp(); }

// ---- Steps ------------------------------------------------------------------

int32_t InteractiveObj::LogicUpdate(uint32_t time) {
  CollidableEntity::LogicUpdate(time);

  // A current clip of -1 means nothing is playing, as when the activate clip has run out. The idle
  // clip then starts and loops.
  if (m_pMesh && m_pMesh->GetCurrentAnim() == -1 && m_uIdleClip != kNone)
    m_pMesh->PlayAnim(m_uIdleClip, 1.0f, true, false, 0.0f, false);

  // Whether the mesh moved since the locators were last read.
  bool bMoved = false;
  // Starting from the last known values makes a missing mesh count as one that hasn't moved.
  XVector3 meshPosition = m_vLastMeshPosition, meshOrientation = m_vLastMeshOrientation;
  if (m_pMesh && m_pMesh->m_pMesh) {
    XMeshInstance* pInstance = m_pMesh->m_pMesh.Get();
    meshPosition = pInstance->GetPosition();
    meshOrientation = pInstance->GetOrientation();
    // The comparison is exact, so the smallest change counts. The mesh gets its transform in
    // GraphicUpdate, so a move of the object shows up here after the next graphic step.
    bMoved = meshPosition.x != m_vLastMeshPosition.x || meshPosition.y != m_vLastMeshPosition.y ||
             meshPosition.z != m_vLastMeshPosition.z || meshOrientation.x != m_vLastMeshOrientation.x ||
             meshOrientation.y != m_vLastMeshOrientation.y || meshOrientation.z != m_vLastMeshOrientation.z;
  }
  // The scale is compared from the object's own field, because the mesh's scale isn't read back
  // above.
  if (m_fScale != m_fLastScale) bMoved = true;
  if (bMoved)
    m_uFlags |= kFlag_MeshMoved;
  else
    m_uFlags &= ~kFlag_MeshMoved;
  // After a restore the flag is forced on for a number of steps, even when the mesh equals the
  // recorded transform. A count of 2 forces this step and the next.
  if (m_uRefreshSteps > 0) {
    m_uFlags |= kFlag_MeshMoved;
    --m_uRefreshSteps;
  }
  // When the flag is off the current values equal the stored ones, so there is nothing to store.
  if (m_uFlags & kFlag_MeshMoved) {
    m_vLastMeshPosition = meshPosition;
    m_vLastMeshOrientation = meshOrientation;
    m_fLastScale = m_fScale;
  }

  Round* pBall = WeaponsService::Instance().GetRuvaRound();
  m_uCurrentTime = time;

  // With a real ball on the course the points are read at every step; with a simulated ball or
  // none, only when the mesh moved, so the steps of a simulated flight reuse the points. This must
  // come before TestCapture, which measures from m_vEnterPoint.
  if (m_pMesh && ((pBall && !pBall->IsSimulation()) || (m_uFlags & kFlag_MeshMoved))) RefreshLocators();

  // An object that already holds a ball doesn't look for another.
  if (pBall && !IsActive()) TestCapture(time);
  return 16;
}

void InteractiveObj::RefreshLocators() {
  // The position is the matrix's translation row. Its z is replaced by 0, which puts both points
  // in the plane z = 0. The matrix is reset before each read, and a point whose node is missing or
  // can't be read keeps its old value.
  XMatrix43 m = XMatrix43::Identity;
  if (m_pEnterLocator && ZYM_SUCCEEDED(m_pEnterLocator->GetAccumulatedMatrix(m)))
    m_vEnterPoint = XVector3{m.m41, m.m42, 0.0f};
  m = XMatrix43::Identity;
  if (m_pExitLocator && ZYM_SUCCEEDED(m_pExitLocator->GetAccumulatedMatrix(m)))
    m_vExitPoint = XVector3{m.m41, m.m42, 0.0f};
}

void InteractiveObj::TestCapture(uint32_t now) {
  Round* pBall = WeaponsService::Instance().GetRuvaRound();
  // Only a ball in flight can be taken. HoldRound sets kInCourseObject, so a second object can't
  // take a ball that one already holds.
  if (!pBall || !(pBall->m_uRoundFlags & Round::kInFlight) || (pBall->m_uRoundFlags & Round::kInCourseObject)) return;
  const XVector3& ball = pBall->GetPosition();
  const float dx = ball.x - m_vEnterPoint.x, dy = ball.y - m_vEnterPoint.y, dz = ball.z - m_vEnterPoint.z;
  // Squares are compared, which needs no root, and the edge counts as inside: with a radius of 5,
  // a ball 3 across and 4 up gives 25 against 25 and is taken.
  if (dx * dx + dy * dy + dz * dz > m_fCaptureRadius * m_fCaptureRadius) return;
  // A real ball is taken only while the turn is in its EndingTurn state. In another state, or
  // without a running turn logic, it flies on and the object stays as it is.
  if (!pBall->IsSimulation()) {
    TurnsService* pTurn = TurnsService::Running();
    if (pTurn && pTurn->GetTurnState() == TurnLogic::EndingTurn) Activate(pBall);
    return;
  }
  // A simulated flight ends here and leaves its last dot; the object does
  // not change, so planning a shot leaves no trace.
  if (pBall->m_uRoundFlags & kObjRoundIgnoresObjects) return;
  // Position and velocity are read for the dot before DeactivateRound ends the flight.
  CamerasService::Instance().AddPathDot(pBall->GetPosition(), pBall->GetVelocity(), kSimulatedDotSize, true, now);
  pBall->DeactivateRound(Round::kResultCourseObject);
}

int32_t InteractiveObj::GraphicUpdate(uint32_t time) {
  TaskObject::GraphicUpdate(time);
  if (m_pMesh && m_pMesh->m_pMesh) {
    XMeshInstance* pInstance = m_pMesh->m_pMesh.Get();
    // LogicUpdate reads this transform back from the mesh to find out whether the locators moved.
    pInstance->SetPosition(GetPosition(), true);
    pInstance->SetOrientation(GetOrientation(), true);
    pInstance->SetScale(XVector3{m_fScale, m_fScale, m_fScale}, true);
  }
  if (m_pArrow && m_pArrow->m_pMesh) {
    XMeshInstance* pArrow = m_pArrow->m_pMesh.Get();
    if (IsActive()) {
      pArrow->SetVisibility(false);
    } else {
      // The arrow's height grows with the capture radius: at radius 2 it stands 2 * kArrowHeight
      // above the enter point. Its size and orientation are fixed and don't follow the object's
      // scale or rotation.
      const XVector3 at = {m_vEnterPoint.x, m_vEnterPoint.y + kArrowHeight * m_fCaptureRadius, m_vEnterPoint.z};
      pArrow->SetPosition(at, true);
      pArrow->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
      pArrow->SetScale(XVector3{kArrowScale, kArrowScale, kArrowScale}, true);
      pArrow->SetVisibility(true);
    }
  }
  return 0;
}

// ---- Capture and release ------------------------------------------------------

void InteractiveObj::SetActiveFlag(bool bActive) {
  // The flag is part of m_uFlags, so the active state travels with the snapshot.
  if (bActive)
    m_uFlags |= kFlag_Active;
  else
    m_uFlags &= ~kFlag_Active;
}

void InteractiveObj::HoldRound(Round* pRound) {
  // A null round clears the hold and leaves everything else alone.
  m_pHeldRound = pRound;
  if (!pRound) return;
  // Read before the ball is suspended, because GetExitVelocity bases the exit speed on it for
  // eject type 1.
  m_vEntryVelocity = pRound->GetVelocity();
  pRound->SetVisibility(false);
  pRound->Suspend();
  pRound->StopAllTrailEffects(0);
  // The mark keeps other objects from taking the ball and lets RecoverHeldRound find it again
  // after a restore.
  pRound->m_uRoundFlags |= Round::kInCourseObject;
}

// Undoes HoldRound, but neither places nor launches the ball; that is up to the caller. The entry
// velocity is cleared here, so GetExitVelocity must be called before the release, or eject type 1
// falls to the minimum speed. With no ball held, only the fields are reset.
void InteractiveObj::ReleaseRound() {
  if (Round* pRound = m_pHeldRound) {
    pRound->SetVisibility(true);
    pRound->Activate();
    pRound->m_uRoundFlags &= ~Round::kInCourseObject;
  }
  m_pHeldRound = nullptr;
  m_vEntryVelocity = XVector3{0.0f, 0.0f, 0.0f};
}

void InteractiveObj::Activate(Round* pRound) {
  SetActiveFlag(true);
  // A transport holds no activity handle; ObtainActivityHandle refuses that type as well.
  if (GetType() != kType_Transport) ObtainActivityHandle();

  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) {
    pCamera->SetInteractiveObjectActivated(m_bFlipped ? 0 : 1, GetType() == kType_Transport);
    pCamera->SetTarget(GetPosition());
    pCamera->SetAnchor(GetPosition());
  }

  uint32_t handle = 0;
  PlayAnimation(m_uActivateClip, handle, false);
  PlayTableSound(kSound_Activate);

  StatsService* pStats = StatsService::Running();
  // Counted before the total is read further down, so the turn's first capture reads as 1.
  if (pStats) pStats->AddTurnStat(kObjStatObjectsUsed, 1);
  if (HazardsMan* pHazards = HazardsMan::c_pTheInstance) pHazards->TriggerCivilianApplause();

  // A null pRound is allowed: the object then becomes active without holding a ball.
  HoldRound(pRound);

  Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (pPlob) {
    if (StatsService* pEvents = StatsService::Events()) {
      pEvents->ObjectHit(pPlob->m_uTeam, true);
      pEvents->SetGameEventName(pPlob->m_uTeam, m_sGameEventName.c_str());
    }
  }

  CamerasService::Instance().ClearTurnsPathDots();
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_InteractiveObject);
  PlayEvents::PowerLevel(0.0f);
  if (pPlob) pPlob->SetRuvaUtilityActivity(false, true);

  const uint32_t used = pStats ? pStats->GetTurnStat(kObjStatObjectsUsed) : 0;
  // The first capture of a turn (used = 1) pushes the gold notification itself, the second the one
  // after it, and so on up to kScoredCapturesPerTurn; later ones score nothing. Without a
  // statistics service used is 0, and the lower bound keeps used - 1 from wrapping round.
  if (used >= 1 && used <= kScoredCapturesPerTurn) {
    const XVector3 at = GetPosition();
    StatsService::Instance().PushScoreNotification(RuvaScoringMan::kInteractiveObjActivateGold + (used - 1), &at);
  }
}

// Counterpart of Activate. The last steps clear the entry velocity and the ball's mark, so take
// the exit velocity first. With the active flag off, LogicUpdate tests for capture again from its
// next run, so a ball still in flight within the capture radius could be taken once more.
void InteractiveObj::Deactivate() {
  SetActiveFlag(false);
  RemoveActivityHandle();
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetInteractiveObjectDeactivated();
  PlayTableSound(kSound_Deactivate);
  ReleaseRound();
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
}

// ---- Clips, sounds, activity, effect ---------------------------------------------

void InteractiveObj::PlayAnimation(uint32_t clip, uint32_t&, bool bLooping) {
  // A clip of kNone plays nothing, so callers can pass a clip field without testing it.
  if (m_pMesh && clip != kNone) m_pMesh->PlayAnim(clip, 1.0f, bLooping, false, 0.0f, false);
}

// False when the mesh has no activate clip, so code that waits for the clip to end doesn't wait at
// all.
bool InteractiveObj::IsActivateAnimationPlaying() const {
  return m_pMesh && m_uActivateClip != kNone && m_pMesh->GetCurrentAnim() == (int32_t)m_uActivateClip;
}

bool InteractiveObj::IsIdleAnimationPlaying() const {
  return m_pMesh && m_uIdleClip != kNone && m_pMesh->GetCurrentAnim() == (int32_t)m_uIdleClip;
}

void InteractiveObj::PlayTableSound(eSound which) {
  const SoundRef& sound = GetSound(which);
  // An entry that isn't set stays silent.
  if (sound.IsSet()) SoundMan::PlaySound((SoundMan::BankID)sound.m_uBank, sound.m_uSound);
}

void InteractiveObj::ObtainActivityHandle() {
  // One handle at a time: a second registration would overwrite the first handle, which could then
  // no longer be unregistered.
  if (GetType() == kType_Transport || m_uActivityHandle != kNone) return;
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  if (!pActivities) return;
  const int32_t handle = pActivities->Register(kActivityName, kActivityKind, &m_Trackable);
  // A negative result means the registration failed. The field stays kNone, so a later call can
  // try again.
  if (handle >= 0) m_uActivityHandle = (uint32_t)handle;
}

// Does nothing without a handle, so Deactivate can call it for a transport too. The handle is
// forgotten even when no activity manager runs any more.
void InteractiveObj::RemoveActivityHandle() {
  if (m_uActivityHandle == kNone) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister(m_uActivityHandle);
  m_uActivityHandle = kNone;
}

void InteractiveObj::SpawnParticleEffect(XVector3 position, float angle) {
  if (!m_pEffect) return;
  // Emitters left from an earlier call are destroyed first, so the effect restarts at the new
  // place and doesn't run in two places. The angle turns it about the z axis.
  if (m_pEffect->AnyEmittersActive()) m_pEffect->DestroyEmitters(true, true);
  m_pEffect->SetPosition(position);
  m_pEffect->SetOrientation(XVector3{0.0f, 0.0f, angle});
  m_pEffect->CreateEmitters(true, false);
}

XVector3 InteractiveObj::GetExitVelocity() const {
  // For eject type 1 m_fExitSpeed multiplies the entry speed; for other types it is the speed
  // itself. An entry velocity of (300, 400, 0) has speed 500, so a factor of 0.5 gives 250, unless
  // kMinExitSpeed is higher.
  float s = m_fExitSpeed;
  if (m_uEjectType == 1) {
    const XVector3& v = m_vEntryVelocity;
    s = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * m_fExitSpeed;
  }
  // Written as a negated comparison so that a NaN speed also becomes the minimum.
  if (!(s >= kMinExitSpeed)) s = kMinExitSpeed;
  // The angle is in degrees from +x towards +y: 0 sends the ball along +x, 90 straight along +y.
  const float a = m_fExitAngle * kDegToRad;
  return XVector3{s * std::cos(a), s * std::sin(a), 0.0f};
}

// ---- Timed movement -------------------------------------------------------------

void InteractiveObj::SetMoveTarget(uint32_t now, XVector3 from, XVector3 to) {
  m_vMoveStart = from;
  m_uMoveStartTime = now;
  // Distance is measured in x and y; a difference in z adds nothing to it.
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // The negated comparisons also catch NaN, so the divisions by speed and distance below get
  // finite values above zero.
  if (!(m_fMoveSpeed > 0.0f) || !ObjFinite(m_fMoveSpeed) || !(d > 0.0f) || !ObjFinite(d)) {
    // No speed or no distance: the movement holds at its start.
    m_vMoveTarget = from;
    m_vMoveDelta = XVector3{0.0f, 0.0f, 0.0f};
    m_vWobbleAxis = XVector3{0.0f, 0.0f, 0.0f};
    // With a duration of 0 ReachedMoveTarget is true at once, and GetMovePosition returns the
    // start.
    m_fMoveDuration = 0.0f;
    m_uWobbleCycles = 0;
    return;
  }
  // The movement keeps the z it starts with, whatever the target's z is.
  m_vMoveTarget = XVector3{to.x, to.y, from.z};
  m_vMoveDelta = XVector3{m_vMoveTarget.x - from.x, m_vMoveTarget.y - from.y, 0.0f};
  // A distance of 250 at speed 50 takes 5 seconds, so 5000 ms.
  const float ms = d / m_fMoveSpeed * 1000.0f;
  // The limit is the largest float below 2^32, which keeps the conversion to uint32_t in range.
  // The conversion also cuts the duration to whole milliseconds.
  m_fMoveDuration = ms >= 4294967040.0f ? 4294967040.0f : (float)(uint32_t)ms;
  // Always a whole number of at least 1: a distance of 250 gives 1 + 2 = 3 wobbles.
  m_uWobbleCycles = 1 + (uint32_t)(d / kObjWobbleLength);
  // A unit vector at right angles to the movement, to the right of its direction: a delta of (30,
  // 40) with length 50 gives (0.8, -0.6).
  m_vWobbleAxis = XVector3{m_vMoveDelta.y / d, -m_vMoveDelta.x / d, 0.0f};
}

XVector3 InteractiveObj::GetMovePosition(uint32_t now) const {
  // Unsigned subtraction stays right when the clock wraps round. A time before the start becomes a
  // huge elapsed time, so the movement normally counts as finished.
  const uint32_t elapsed = now - m_uMoveStartTime;
  float f = 1.0f;
  // f stays 1 once the time is up. A duration of 0 never gets into this branch, so there is no
  // division by zero.
  if ((float)elapsed < m_fMoveDuration) {
    f = (float)elapsed / m_fMoveDuration;
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
  }
  XVector3 p = {m_vMoveStart.x + f * m_vMoveDelta.x, m_vMoveStart.y + f * m_vMoveDelta.y,
                m_vMoveStart.z + f * m_vMoveDelta.z};
  if (std::fabs(m_fMoveAmplitude) > kObjMinAmplitude) {
    // Because the number of wobbles is whole, the sine is 0 at both ends and the path still meets
    // start and target. With 3 wobbles, f = 1/12 gives a quarter turn and the full amplitude to
    // the side.
    const float w = m_fMoveAmplitude * std::sin((float)m_uWobbleCycles * kObjTwoPi * f);
    p.x += w * m_vWobbleAxis.x;
    p.y += w * m_vWobbleAxis.y;
    p.z += w * m_vWobbleAxis.z;
  }
  return p;
}

bool InteractiveObj::ReachedMoveTarget(uint32_t now) const {
  // The exact opposite of the test in GetMovePosition, so once this is true that method gives the
  // end of the path.
  return (float)(now - m_uMoveStartTime) >= m_fMoveDuration;
}

bool InteractiveObj::HasValidMovement() const {
  if (!(m_fMoveSpeed > 0.0f) || !ObjFinite(m_fMoveSpeed)) return false;
  // At least one waypoint must differ from the first in x or y. Points that differ only in z don't
  // count, since SetMoveTarget ignores z as well. With no waypoint or a single one the answer is
  // false.
  for (uint32_t i = 1; i < m_uWaypointCount && i < kMaxWaypoints; ++i)
    if (m_Waypoints[i].x != m_Waypoints[0].x || m_Waypoints[i].y != m_Waypoints[0].y) return true;
  return false;
}

// ---- Collisions -------------------------------------------------------------------

void InteractiveObj::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                    const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  // The class is tested before the cast, since pOther may be another kind of entity. A simulated
  // ball makes no sound and, more important, neither draws from the logic random stream nor moves
  // the next sound time; planning a shot would otherwise put peers out of step.
  const bool bSimulated =
      pOther && pOther->GetClass()->IsA(&Round::c_class) && static_cast<const Round*>(pOther)->IsSimulation();
  if (pOther && !bSimulated) {
    const uint32_t now = ObjLogicTime();
    // Collisions up to and including the stored time are silent, and they draw no random number
    // either.
    if (now > m_uNextCollisionSoundTime) {
      PlayTableSound(kSound_Collision);
      m_uNextCollisionSoundTime = now + kCollisionSoundGap + XApp::SSRLogicalRandUInt(kCollisionSoundSpread);
    }
  }
  // The base class hears of every collision, simulated ones included.
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

// ---- Snapshots ------------------------------------------------------------------

uint32_t InteractiveObj::SnapshotTo(SnapshotWriter& out) {
  // The names never change after creation and are not recorded: their
  // words are 0, so two peers' records of one object are equal.
  uint32_t n = out.PutU32(0);
  n += out.PutU32(0);
  n += out.PutU32(0);
  // From here to the end the order and width of the fields are the record's format. RestoreFrom
  // reads the same sequence, so a field added or moved here must be added or moved there too.
  for (const SoundRef& sound : m_Sounds) {
    n += out.PutU32(sound.m_uBank);
    n += out.PutU32(sound.m_uSound);
  }
  n += ObjPutVector(out, m_vStartPosition);
  n += ObjPutVector(out, m_vEndPosition);
  n += out.PutU32(m_uCurrentTime);
  n += out.PutU32(m_uTimerDeadline);
  n += out.PutU32(m_uActivityHandle);
  n += out.PutFloat(m_fScale);
  n += ObjPutVector(out, m_vEnterPoint);
  n += out.PutFloat(m_fCaptureRadius);
  n += ObjPutVector(out, m_vExitPoint);
  n += ObjPutVector(out, m_vEntryVelocity);
  n += out.PutFloat(m_fMoveSpeed);
  n += out.PutFloat(m_fMoveAmplitude);
  // The flag takes one byte, and three zero bytes fill it up to four. RestoreFrom refuses a flag
  // above 1 or a filler that isn't 0.
  n += out.PutU8(m_bFlipped ? 1 : 0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutFloat(m_fHalfWidth);
  n += out.PutFloat(m_fHalfHeight);
  n += ObjPutVector(out, m_vCollisionOffset);
  n += out.PutFloat(m_fExitSpeed);
  n += out.PutU32(m_uEjectType);
  n += out.PutU32(m_uEjectDelay);
  n += out.PutFloat(m_fExitAngle);
  n += ObjPutVector(out, m_vMoveStart);
  n += ObjPutVector(out, m_vMoveTarget);
  n += ObjPutVector(out, m_vMoveDelta);
  n += ObjPutVector(out, m_vWobbleAxis);
  n += out.PutFloat(m_fMoveDuration);
  n += out.PutU32(m_uWobbleCycles);
  n += out.PutU32(m_uMoveStartTime);
  n += ObjPutVector(out, m_vLastMeshPosition);
  n += ObjPutVector(out, m_vLastMeshOrientation);
  n += out.PutFloat(m_fLastScale);
  n += out.PutU32(m_uWaypointCount);
  n += out.PutU32(m_uInitialWaypoint);
  // All slots are written, not just those in use, so the record's length doesn't depend on the
  // waypoint count.
  for (const XVector3& w : m_Waypoints) n += ObjPutVector(out, w);
  n += out.PutU32(m_uFlags);
  n += out.PutU32(m_uNextCollisionSoundTime);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t InteractiveObj::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a refused record leaves this class's fields as they
  // were.
  uint32_t names[3] = {0, 0, 0};
  SoundRef sounds[kNumSounds];
  XVector3 start, end, enter, exitPoint, entry, offset, moveStart, moveTarget, moveDelta, wobble, lastPosition,
      lastOrientation;
  XVector3 waypoints[kMaxWaypoints];
  uint32_t currentTime = 0, deadline = 0, activity = 0, ejectType = 0, ejectDelay = 0, cycles = 0, moveStartTime = 0,
           waypointCount = 0, initialWaypoint = 0, flags = 0, nextSound = 0;
  float scale = 0.0f, radius = 0.0f, moveSpeed = 0.0f, amplitude = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f,
        exitSpeed = 0.0f, exitAngle = 0.0f, duration = 0.0f, lastScale = 0.0f;
  uint8_t flipped = 0, pad[3] = {0, 0, 0};

  // The three name words are read to keep the place in the record; their values aren't used.
  uint32_t n = in.GetU32(names[0]);
  n += in.GetU32(names[1]);
  n += in.GetU32(names[2]);
  for (SoundRef& sound : sounds) {
    n += in.GetU32(sound.m_uBank);
    n += in.GetU32(sound.m_uSound);
  }
  n += ObjGetVector(in, start);
  n += ObjGetVector(in, end);
  n += in.GetU32(currentTime);
  n += in.GetU32(deadline);
  n += in.GetU32(activity);
  n += in.GetFloat(scale);
  n += ObjGetVector(in, enter);
  n += in.GetFloat(radius);
  n += ObjGetVector(in, exitPoint);
  n += ObjGetVector(in, entry);
  n += in.GetFloat(moveSpeed);
  n += in.GetFloat(amplitude);
  n += in.GetU8(flipped);
  n += in.GetU8(pad[0]);
  n += in.GetU8(pad[1]);
  n += in.GetU8(pad[2]);
  n += in.GetFloat(halfWidth);
  n += in.GetFloat(halfHeight);
  n += ObjGetVector(in, offset);
  n += in.GetFloat(exitSpeed);
  n += in.GetU32(ejectType);
  n += in.GetU32(ejectDelay);
  n += in.GetFloat(exitAngle);
  n += ObjGetVector(in, moveStart);
  n += ObjGetVector(in, moveTarget);
  n += ObjGetVector(in, moveDelta);
  n += ObjGetVector(in, wobble);
  n += in.GetFloat(duration);
  n += in.GetU32(cycles);
  n += in.GetU32(moveStartTime);
  n += ObjGetVector(in, lastPosition);
  n += ObjGetVector(in, lastOrientation);
  n += in.GetFloat(lastScale);
  n += in.GetU32(waypointCount);
  n += in.GetU32(initialWaypoint);
  for (XVector3& w : waypoints) n += ObjGetVector(in, w);
  n += in.GetU32(flags);
  n += in.GetU32(nextSound);

  // The checks run whether or not the reader is applying, so a pass that only reads finds a bad
  // record too.
  if (!in.IsFailed()) {
    bool bFinite = ObjFinite(start) && ObjFinite(end) && ObjFinite(scale) && ObjFinite(enter) && ObjFinite(radius) &&
                   ObjFinite(exitPoint) && ObjFinite(entry) && ObjFinite(moveSpeed) && ObjFinite(amplitude) &&
                   ObjFinite(halfWidth) && ObjFinite(halfHeight) && ObjFinite(offset) && ObjFinite(exitSpeed) &&
                   ObjFinite(exitAngle) && ObjFinite(moveStart) && ObjFinite(moveTarget) && ObjFinite(moveDelta) &&
                   ObjFinite(wobble) && ObjFinite(duration) && ObjFinite(lastPosition) && ObjFinite(lastOrientation) &&
                   ObjFinite(lastScale);
    for (const XVector3& w : waypoints) bFinite = bFinite && ObjFinite(w);
    // The count must fit the array and the initial waypoint must lie within the count: 3 waypoints
    // allow 0 to 2, and an empty list allows only 0.
    const bool bWaypoints =
        waypointCount <= kMaxWaypoints && (waypointCount == 0 ? initialWaypoint == 0 : initialWaypoint < waypointCount);
    // Handle 0 is never given out by the activity registry.
    if (activity == 0 || (flags & ~kKnownFlags) != 0 || flipped > 1 || (pad[0] | pad[1] | pad[2]) != 0 || !bWaypoints ||
        !bFinite || duration < 0.0f) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "InteractiveObj: snapshot refused (activity %u, flags 0x%x, flipped %u, padding %u %u %u, waypoint %u of "
          "%u%s)\n",
          (unsigned)activity, (unsigned)flags, (unsigned)flipped, (unsigned)pad[0], (unsigned)pad[1], (unsigned)pad[2],
          (unsigned)initialWaypoint, (unsigned)waypointCount,
          bFinite && duration >= 0.0f ? "" : ", a value out of range");
      // Marks the whole reader as failed, which also keeps the block below from applying anything.
      in.Fail();
    }
  }
  if (in.IsApplying() && !in.IsFailed()) {
    for (uint32_t i = 0; i < kNumSounds; ++i) m_Sounds[i] = sounds[i];
    m_vStartPosition = start;
    m_vEndPosition = end;
    m_uCurrentTime = currentTime;
    m_uTimerDeadline = deadline;
    m_uActivityHandle = activity;
    m_fScale = scale;
    m_vEnterPoint = enter;
    m_fCaptureRadius = radius;
    m_vExitPoint = exitPoint;
    m_vEntryVelocity = entry;
    m_fMoveSpeed = moveSpeed;
    m_fMoveAmplitude = amplitude;
    m_bFlipped = flipped != 0;
    m_fHalfWidth = halfWidth;
    m_fHalfHeight = halfHeight;
    m_vCollisionOffset = offset;
    m_fExitSpeed = exitSpeed;
    m_uEjectType = ejectType;
    m_uEjectDelay = ejectDelay;
    m_fExitAngle = exitAngle;
    m_vMoveStart = moveStart;
    m_vMoveTarget = moveTarget;
    m_vMoveDelta = moveDelta;
    m_vWobbleAxis = wobble;
    m_fMoveDuration = duration;
    m_uWobbleCycles = cycles;
    m_uMoveStartTime = moveStartTime;
    m_vLastMeshPosition = lastPosition;
    m_vLastMeshOrientation = lastOrientation;
    m_fLastScale = lastScale;
    m_uWaypointCount = waypointCount;
    m_uInitialWaypoint = initialWaypoint;
    for (uint32_t i = 0; i < kMaxWaypoints; ++i) m_Waypoints[i] = waypoints[i];
    m_uFlags = flags;
    m_uNextCollisionSoundTime = nextSound;
  }
  // The base class's part follows in the record and is read in every case, mirroring the end of
  // SnapshotTo.
  return n + CollidableEntity::RestoreFrom(in);
}

void InteractiveObj::PostRestoreSnapshot() {
  CollidableEntity::PostRestoreSnapshot();
  // The mesh takes the restored transform in GraphicUpdate, so a single reading of the locators
  // might come too early; the countdown makes LogicUpdate repeat it for several steps.
  m_uRefreshSteps = kRestoreRefreshSteps;
  // The record holds no pointer to the ball, so it is found again from the restored flags.
  RecoverHeldRound();
}

void InteractiveObj::RecoverHeldRound() {
  // Cleared first, so an object restored as inactive doesn't keep a ball from before the restore.
  m_pHeldRound = nullptr;
  if (!IsActive()) return;
  Round* pBall = WeaponsService::Instance().GetRuvaRound();
  // Relies on the ball's own flags being restored by now. Only the pointer is set again here; the
  // ball's visibility and suspension aren't touched.
  if (pBall && (pBall->m_uRoundFlags & Round::kInCourseObject)) {
    m_pHeldRound = pBall;
    return;
  }
  // The object stays active with a null ball. ReleaseRound accepts that, so a later Deactivate
  // still ends the activity and resets the camera.
  g_PlobsVAZ_LogContext.Warning().PrintF(
      "InteractiveObj: restored as active but the golf ball is not held; \"%s\" holds nothing\n",
      m_sResourceName.c_str());
}
