/*
 * Turns a ball's hit on the switch into a request to flip the hole's power, and shows the power
 * state it is told to show. The hit does not touch the shown state itself: CollisionEvent asks
 * PowerSwitchMan to toggle, and the manager calls PowerOn or PowerOff back on the switches it
 * holds. Repeated hits are held off by a latch, timed against the step time LogicUpdate keeps, and
 * by a turn statistic that the switches share. Initialize has to run first, since it makes the
 * mesh, effect and sound and leaves the switch parked for the manager to place.
 */
#include "course/PowerSwitch.h"

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "course/PowerSwitchMan.h"
#include "golf/Round.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(PowerSwitch, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7233DE10,
                      0x5DB3, 0x4A44, 0x9187, 0x5B50806B99C0);
ZYM_INTERFACE_MAP(PowerSwitch, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kParkedAt = -999.0f;
constexpr float kRestitution = 0.7f;

// A negative id means the mesh has no clip of that name; it becomes kNoClip, the one value
// PlayClip tests for before it plays.
uint32_t ClipOf(BaseMesh& mesh, const char* pName) {
  const int32_t anim = mesh.GetAnimID(pName);
  return anim >= 0 ? (uint32_t)anim : PowerSwitch::kNoClip;
}

}  // namespace

PowerSwitch::PowerSwitch() = default;

// The members are released in the reverse of the order in which Initialize made them.
PowerSwitch::~PowerSwitch() {
  m_pSound = nullptr;
  m_pEffect = nullptr;
  m_pMesh = nullptr;
}

void PowerSwitch::Initialize() {
  CollidableEntity::Initialize();
  TaskMan* pTasks = TaskMan::c_pTheInstance;

  // A failed creation leaves m_pMesh null and both clips at kNoClip. The switch then still
  // collides and toggles the power but has nothing to draw, which is why later uses test the
  // pointer.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  m_uOnClip = m_uOffClip = kNoClip;
  if (m_pMesh) {
    m_pMesh->Initialize();
    if (pTasks) pTasks->AddChild(this, m_pMesh.Get());
    m_pMesh->InitialiseMesh("Switch");
    m_pMesh->CreateMesh(BaseMesh::kOwnScene);
    m_uOnClip = ClipOf(*m_pMesh, "On");
    m_uOffClip = ClipOf(*m_pMesh, "Off");
  }

  pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  m_pEffect =
      ZymPtr<BaseParticleEffect>(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (m_pEffect) {
    m_pEffect->Initialize();
    if (pTasks) pTasks->AddChild(this, m_pEffect.Get());
    m_pEffect->InitialiseEffect("Idol");
  }

  m_pSound = BaseSound::Create(kHitSound, kHitSoundBank, false, this);
  if (m_pSound) m_pSound->m_uTrackedObject = m_Trackable.GetID();

  CollisionVolume volume;
  // The centre is raised by the half height so that the box stands on the switch's position: a
  // switch at (50, 100) covers x 44.5 to 55.5 and y 100 to 106.
  volume.m_vOffset = XVector3{0.0f, kHalfHeight, 0.0f};
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_uClass = kCollisionClass;
  volume.m_uFlags = 0;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);
  m_uPhysicsFlags |= kSubclassOwn;

  m_uLastStepTime = 0;
  m_bLatched = 0;
  m_uLatchEnd = 0;
  m_bPowered = 0;
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 0.0f;
  m_fRestitution = kRestitution;
  SetPosition(kParkedAt, kParkedAt, true);
  SetAtRest(true);
}

int32_t PowerSwitch::LogicUpdate(uint32_t time) {
  CollidableEntity::LogicUpdate(time);
  // CollisionEvent is given no time, so this value is its clock. A hit that arrives before this
  // line has run is stamped with the previous step's time.
  m_uLastStepTime = time;
  // The end time itself already opens the latch: a hit at 1600 sets the end to 2400, so a step at
  // 2399 keeps it shut and one at 2400 opens it.
  if (m_bLatched && time >= m_uLatchEnd) m_bLatched = 0;
  return 16;
}

int32_t PowerSwitch::GraphicUpdate(uint32_t time) {
  TaskObject::GraphicUpdate(time);
  // The outer m_pMesh is the task that owns the mesh and the inner one is the drawn instance, so
  // both must exist before the instance can be moved.
  if (m_pMesh && m_pMesh->m_pMesh) {
    XMeshInstance* pInstance = m_pMesh->m_pMesh.Get();
    pInstance->SetPosition(GetPosition(), true);
    pInstance->SetOrientation(GetOrientation(), true);
    pInstance->SetScale(XVector3{kMeshScale, kMeshScale, kMeshScale}, true);
  }
  return 0;
}

void PowerSwitch::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                 const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // The class test has to come before the cast below, because other bodies can collide with the
  // switch and they have no Round part to read.
  if (!pOther || !pOther->GetClass()->IsA(&Round::c_class)) return;
  const Round* pRound = static_cast<const Round*>(pOther);
  if (pRound->IsSimulation()) return;
  const uint32_t otherClass = pOther->GetCollisionClass();
  if (otherClass != kClassGolfBall && otherClass != kClassGolfMine) return;
  if (m_bLatched) return;
  // The latch closes before the turn's statistic is tested, so a ball that goes on touching a
  // switch already used this turn is stopped at the latch for the next 800 ms.
  m_bLatched = 1;
  m_uLatchEnd = m_uLastStepTime + kLatchTime;
  // One toggle a turn, whichever switch the ball meets.
  StatsService* pStats = StatsService::Running();
  // With no statistics service running, the latch alone limits how often the power flips.
  if (pStats && pStats->GetTurnStat(kStatPowerSwitchUsed) != 0) return;
  if (pStats) pStats->SetTurnStat(kStatPowerSwitchUsed, 1);
  if (m_pSound) m_pSound->Play(false);
  if (PowerSwitchMan* pMan = PowerSwitchMan::c_pTheInstance) pMan->TogglePowerState(false);
}

void PowerSwitch::PlayClip(uint32_t clip) {
  if (m_pMesh && clip != kNoClip) m_pMesh->PlayAnim(clip, 1.0f, false, false, 0.0f, false);
}

// Emitters still alive are destroyed first, so being powered on twice does not pile up a second
// set. The effect is moved before its emitters are made because it was created while the switch
// was still parked.
void PowerSwitch::PowerOn() {
  PlayClip(m_uOnClip);
  if (m_pEffect) {
    if (m_pEffect->AnyEmittersActive()) m_pEffect->DestroyEmitters(false, false);
    m_pEffect->SetPosition(GetPosition());
    m_pEffect->CreateEmitters(true, false);
  }
  m_bPowered = 1;
}

void PowerSwitch::PowerOff() {
  PlayClip(m_uOffClip);
  if (m_pEffect && m_pEffect->AnyEmittersActive()) m_pEffect->DestroyEmitters(false, false);
  m_bPowered = 0;
}

// Twelve bytes are written ahead of the base record: two words, two flag bytes and two zero bytes
// that fill the third word. RestoreFrom has to read them in this same order.
uint32_t PowerSwitch::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uLastStepTime);
  n += out.PutU32(m_uLatchEnd);
  n += out.PutU8(m_bLatched);
  n += out.PutU8(m_bPowered);
  n += out.PutU8(0);
  n += out.PutU8(0);
  return n + CollidableEntity::SnapshotTo(out);
}

// The record is read into locals and checked before a field changes, so a refused record or a pass
// that is not applying leaves this class's fields as they were. The base part is read even after a
// failure.
uint32_t PowerSwitch::RestoreFrom(SnapshotReader& in) {
  uint32_t lastStep = 0, latchEnd = 0;
  uint8_t latched = 0, powered = 0, pad0 = 0, pad1 = 0;
  uint32_t n = in.GetU32(lastStep);
  n += in.GetU32(latchEnd);
  n += in.GetU8(latched);
  n += in.GetU8(powered);
  n += in.GetU8(pad0);
  n += in.GetU8(pad1);
  if (!in.IsFailed() && (latched > 1 || powered > 1 || pad0 != 0 || pad1 != 0)) {
    g_PlobsVAZ_LogContext.Error().PrintF("PowerSwitch: snapshot refused (latched %u, powered %u, padding %u %u)\n",
                                         (unsigned)latched, (unsigned)powered, (unsigned)pad0, (unsigned)pad1);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uLastStepTime = lastStep;
    m_uLatchEnd = latchEnd;
    m_bLatched = latched;
    m_bPowered = powered;
  }
  return n + CollidableEntity::RestoreFrom(in);
}

void PowerSwitch::PostRestoreSnapshot() {
  CollidableEntity::PostRestoreSnapshot();
  // The mesh's own record brings its clip back as it was saved; starting a
  // clip here would make a restored game differ from the one saved.
  if (m_pMesh) m_pMesh->PostRestoreSnapshot();
}
