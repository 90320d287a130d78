/*
 * Runs a placed gun that watches for moving creatures outside its allied group, aims at the
 * nearest one it can see and shoots until the target is lost or the ammunition is gone. Initialize
 * leaves the gun parked and inactive; Reset puts it into play, and SetAlliedGroupIndex has to
 * follow because Reset clears the group. From then on LogicUpdate drives a state machine:
 * returning, idle, alerted, tracking, and out of ammunition until a later turn refills it. The
 * states share the target index, the barrel and goal angles and the muzzle point. Running out of
 * hit points or sinking below the water makes the gun explode and go back to its parked state.
 */
#include "course/SentryGun.h"

#include <cmath>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XSAnim/IXPaperClipInstance.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "creatures/CreaturesService.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/ExplosionData.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(SentryGun, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C9E51A7,
                      0x8B24, 0x4D6F, 0x9E03, 0x71A4C2D85B19);
ZYM_INTERFACE_MAP(SentryGun, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegrees = 0.017453292f;
constexpr float kIdleSweepFactor = 0.33f;
constexpr float kOutOfAmmoFactor = 1.5f;
// This is compared with a squared distance, so it stands for a movement of 0.00001 units.
constexpr float kMovedEpsilon = 1e-10f;

// The mesh is named but gets no drawn instance yet; CreateInstance adds that when the gun is
// placed, and Deactivate takes it away again.
ZymPtr<BaseMesh> MakeMesh(TaskObject* pParent, const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pParent, pMesh.Get());
  pMesh->InitialiseMesh(pName);
  return pMesh;
}

bool HasInstance(const ZymPtr<BaseMesh>& pMesh) { return pMesh && pMesh->m_pMesh; }

// An instance that already exists is kept, so placing a gun that is still in play does not build a
// second one.
void CreateInstance(const ZymPtr<BaseMesh>& pMesh) {
  if (pMesh && !pMesh->m_pMesh && (pMesh->GetMeshState() & BaseMesh::kMeshNamed))
    pMesh->CreateMesh(BaseMesh::kOwnScene);
}

// Brings an angle difference into the range from -pi to pi, so the barrel turns the shorter way:
// 240 degrees becomes -120. The angle has to be finite, as an infinite one would not leave the
// loops.
float WrapAngle(float a) {
  while (a > SentryGun::kPi) a -= kTwoPi;
  while (a < -SentryGun::kPi) a += kTwoPi;
  return a;
}

// The square is returned without a root, so callers compare it with the range multiplied by
// itself.
float DistanceSq(const XVector3& a, const XVector3& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz;
}

XVector3 AimPoint(const Plob& plob) {
  const XVector3& p = plob.GetPosition();
  return XVector3{p.x, p.y + plob.GetShotOffset(), p.z};
}

void StopIfPlaying(BaseSound* pSound) {
  if (pSound && pSound->IsPlaying()) pSound->Stop();
}

// Tracking asks for the fire sound with each shot; the test lets a sound that is already running
// go on without starting again.
void PlayUnlessPlaying(BaseSound* pSound) {
  if (pSound && !pSound->IsPlaying()) pSound->Play(false);
}

}  // namespace

// The running weapons service's options come first and the game options stand in without it.
// Nothing is cached, so a changed option counts from the next call.
SentryGun::Tunables SentryGun::GetTunables() {
  Tunables t;
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    const IWeapons::BattleOptions& o = pWeapons->GetOptions();
    t.m_fMaxRange = o.m_fSentryGunMaxRange;
    t.m_fFiringError = o.m_fSentryGunFiringError;
    t.m_iDamage = o.m_iSentryGunDamage;
    t.m_fPush = o.m_fSentryGunPush;
    t.m_fTrackingSpeed = o.m_fSentryGunTrackingSpeed;
    t.m_fExplosionRadius = o.m_fSentryGunExplosionRadius;
    t.m_iExplosionDamage = o.m_iSentryGunExplosionDamage;
    t.m_fExplosionPush = o.m_fSentryGunExplosionPush;
    t.m_iInitialHealth = o.m_iSentryGunInitialHealth;
    t.m_iInitialAmmo = o.m_iSentryGunInitialAmmo;
    return t;
  }
  t.m_fMaxRange = GameOptions::GetSentryGunMaxRange();
  t.m_fFiringError = GameOptions::GetSentryGunFiringError();
  t.m_iDamage = (int32_t)GameOptions::GetSentryGunDamage();
  t.m_fPush = GameOptions::GetSentryGunPush();
  t.m_fTrackingSpeed = GameOptions::GetSentryGunTrackingSpeed();
  t.m_fExplosionRadius = GameOptions::GetSentryGunExplosionRadius();
  t.m_iExplosionDamage = (int32_t)GameOptions::GetSentryGunExplosionDamage();
  t.m_fExplosionPush = GameOptions::GetSentryGunExplosionPush();
  t.m_iInitialHealth = (int32_t)GameOptions::GetSentryGunInitialHealth();
  t.m_iInitialAmmo = (int32_t)GameOptions::GetSentryGunInitialAmmo();
  return t;
}

SentryGun::SentryGun() = default;

SentryGun::~SentryGun() {
  m_pServoSound = nullptr;
  m_pPlaceSound = nullptr;
  m_pFireSound = nullptr;
  m_pBeepSound = nullptr;
  m_pTopMesh = nullptr;
  m_pBaseMesh = nullptr;
}

// ---- Task operations ---------------------------------------------------------

void SentryGun::Initialize() {
  CollidableEntity::Initialize();
  m_pBaseMesh = MakeMesh(this, "SentryGunBase");
  m_pTopMesh = MakeMesh(this, "SentryGunTop");
  m_iActiveAnim = -1;
  // The clip id is looked up through a short-lived instance, which is destroyed again because a
  // parked gun shows nothing. If the mesh has no name the id stays -1, and the places that play or
  // stop the clip test for that.
  if (m_pTopMesh && (m_pTopMesh->GetMeshState() & BaseMesh::kMeshNamed)) {
    m_pTopMesh->CreateMesh(BaseMesh::kOwnScene);
    m_iActiveAnim = m_pTopMesh->GetAnimID("SGActive");
    m_pTopMesh->DestroyMesh();
  }

  m_pBeepSound = BaseSound::Create(kSoundBeep, SoundMan::kBank_Game, false, this);
  m_pFireSound = BaseSound::Create(kSoundFire, SoundMan::kBank_Game, true, this);
  m_pPlaceSound = BaseSound::Create(kSoundPlace, SoundMan::kBank_Game, false, this);
  m_pServoSound = BaseSound::Create(kSoundServo, SoundMan::kBank_Game, false, this);
  for (BaseSound* pSound : {m_pBeepSound.Get(), m_pFireSound.Get(), m_pPlaceSound.Get(), m_pServoSound.Get()})
    if (pSound) pSound->m_uTrackedObject = m_Trackable.GetID();

  CollisionVolume volume;
  // The box is centred 4 above the gun's position and reaches 3 each way, so it spans heights 1 to
  // 7 and a width of 3.
  volume.m_vOffset = XVector3{0.0f, 4.0f, 0.0f};
  volume.m_fHalfWidth = 1.5f;
  volume.m_fHalfHeight = 3.0f;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, 0, kCollisionMask);
  // A parked gun must not be hit, so its volume stays off until Reset turns it on. A negative id
  // means the gun has no volume to switch.
  if (CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0) SetCollisionVolumeActive(false);

  m_fRestitution = 0.0f;
  SetPosition(kParkedAt, kParkedAt, true);
  SetAtRest(true);
  m_uState = kStateInactive;
  m_uPlacementTime = 0;
  m_uAlertEndTime = 0;
  m_fBarrelAngle = m_fGoalAngle = 0.0f;
  m_iTarget = -1;
  m_iAlliedGroup = -1;
  m_vMuzzle = XVector3{0.0f, 0.0f, 0.0f};
  m_iAmmo = 0;
  m_uAmmoTurn = 0;
  m_iActivityHandle = -1;
  m_uGunFlags = 0;
  m_vAimOffset = XVector3{0.0f, Plob::kShotOffset, 0.0f};
  m_uColour = kGrey;
}

void SentryGun::CleanUp() {
  CollidableEntity::CleanUp();
  StopFiringEffects();
}

void SentryGun::Activate() {
  if (m_pPlaceSound) m_pPlaceSound->Play(false);
  CollidableEntity::Activate();
}

int32_t SentryGun::LogicUpdate(uint32_t time) {
  CollidableEntity::LogicUpdate(time);
  if (!IsActive()) {
    if (!IsSuspended()) Suspend();
    return 16;
  }
  const XVector3& position = GetPosition();
  // The muzzle is worked out before UpdateState, because the range tests, sight lines and shots of
  // this step all start from it.
  m_vMuzzle = XVector3{position.x, position.y + kMuzzleHeight, position.z};
  const uint32_t turn = CurrentTurn();
  // Ammunition is refilled once per turn. A gun that runs dry in turn 7 stays empty for the rest
  // of that turn; the first step of turn 8 refills it, and UpdateState in that same step sends it
  // back to returning.
  if (turn > m_uAmmoTurn) {
    m_iAmmo = GetTunables().m_iInitialAmmo;
    m_uAmmoTurn = turn;
  }
  UpdateState(time);
  // Reset sets this flag for a newly placed gun; it is dropped once the gun has come to rest.
  if (IsAtRest()) m_uPhysicsFlags &= ~kFlatGround;
  UpdateGraphics();
  // Damage is taken after the state update, so a gun destroyed in this step has still had its last
  // action.
  ApplyPendingDamage();
  bool bEnd = m_iHitPoints <= 0;
  // A gun whose position is below the water level ends here whatever hit points it has left.
  if (float water = 0.0f; !bEnd && IsActive() && BackdropService::Instance().GetWaterLevel(water))
    bEnd = GetPosition().y < water;
  if (bEnd) {
    // Explode reads the gun's position, so it must come before Deactivate, which moves the gun to
    // the parking place.
    Explode();
    StopFiringEffects();
    Deactivate();
  }
  return 16;
}

// ---- Placement -----------------------------------------------------------------

void SentryGun::Reset(uint32_t placementTime, const XVector3& aimOrigin, uint32_t facing) {
  const bool bRight = facing != 0;
  // The origin passed in is at a creature's shot height, so that offset is taken off to find the
  // foot. The gun is set one side step away in the direction it faces.
  SetPosition(aimOrigin.x + (bRight ? kSideStep : -kSideStep), aimOrigin.y - Plob::kShotOffset, true);
  SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true, true);
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  // Angles run from straight down at 0 through left at pi/2 and up at pi to right at 3pi/2, so
  // these two values are level right and level left. As goal and barrel are equal, the first step
  // already counts as arrived.
  m_fBarrelAngle = m_fGoalAngle = bRight ? 3.0f * kPi / 2.0f : kPi / 2.0f;
  m_uGunFlags |= kFlagActive;
  ChangeState(kStateReturning);
  m_uPlacementTime = placementTime;
  m_iTarget = -1;
  m_iAlliedGroup = -1;
  const Tunables t = GetTunables();
  m_iAmmo = t.m_iInitialAmmo;
  m_uAmmoTurn = CurrentTurn();
  m_uGunFlags |= kFlagSweepUp;
  m_uPhysicsFlags |= kFlatGround;
  CreateInstance(m_pBaseMesh);
  CreateInstance(m_pTopMesh);
  if (CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0) SetCollisionVolumeActive(true);
  SetAtRest(false);
  // Damage still pending from earlier is dropped, or it would be taken off the fresh hit points in
  // the first step.
  m_iPendingDamage = 0;
  m_iHitPoints = t.m_iInitialHealth;
  EnableCollisions(kCollisionMask);
  // This comes second so that the creature classes end up off even if the mask enabled above
  // contains them.
  DisableCollisions(kCreatureClasses);
}

void SentryGun::Deactivate() {
  m_uGunFlags &= ~kFlagActive;
  // The state is set directly and the activity handle given back here, so calling this on a gun
  // that is already inactive does no harm to its bookkeeping.
  if (m_uState != kStateInactive) {
    m_uState = kStateInactive;
    RemoveActivityHandle();
  }
  StopFiringEffects();
  if (m_pBaseMesh) m_pBaseMesh->DestroyMesh();
  if (m_pTopMesh) m_pTopMesh->DestroyMesh();
  if (CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0) SetCollisionVolumeActive(false);
  SetAtRest(true);
  SetPosition(kParkedAt, kParkedAt, true);
}

// Darkens the weaker colour channels and leaves the fourth byte alone: a channel of 128 becomes 64
// while 129 stays. The bytes 200, 100, 40, 255 turn into 200, 50, 20, 255 and are packed lowest
// byte first as 0xFF1432C8. A group outside the game slots gets grey.
uint32_t SentryGun::ColourOf(int32_t group) {
  if (group < 0 || group >= (int32_t)CommonGameData::kNumGameSlots) return kGrey;
  const uint8_t* pRgba = CommonGameData::kTeamColours[group];
  uint8_t bytes[4] = {pRgba[0], pRgba[1], pRgba[2], pRgba[3]};
  for (unsigned i = 0; i < 3; ++i)
    if (bytes[i] <= 128) bytes[i] = (uint8_t)(bytes[i] / 2);
  return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
}

// The top mesh is rebuilt so that the colour goes onto a fresh instance. During a restore the new
// instance also needs the mesh's own post-restore step, to bring back what its record holds.
// Without an instance the group and colour are kept but nothing is tinted.
void SentryGun::SetAlliedGroupIndex(int32_t group, bool bRestoring) {
  m_iAlliedGroup = group;
  m_uColour = ColourOf(group);
  if (HasInstance(m_pTopMesh)) {
    m_pTopMesh->DestroyMesh();
    m_pTopMesh->CreateMesh(BaseMesh::kOwnScene);
    if (bRestoring) m_pTopMesh->PostRestoreSnapshot();
  }
  if (!HasInstance(m_pTopMesh)) return;
  XMeshInstance* pInstance = m_pTopMesh->m_pMesh.Get();
  IXPaperClipInstance* pClip = pInstance->GetPaperClipInstance();
  const int node = pInstance->GetPaperNodeID("colour2");
  if (pClip && node >= 0) pClip->SetNodeModifier(node, 0, 0.0f, 0.0f, 0.0f, m_uColour);
}

// ---- States --------------------------------------------------------------------

uint32_t SentryGun::CurrentTurn() {
  TurnsService* pTurns = TurnsService::Running();
  return pTurns ? pTurns->GetTurnCounter() : 0;
}

void SentryGun::ObtainActivityHandle() {
  // A handle already held is kept, so going from alerted to tracking does not register the gun
  // twice.
  if (m_iActivityHandle != -1) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance)
    m_iActivityHandle = pActivities->Register("SentryGun", kActivityLevel, &m_Trackable);
}

void SentryGun::RemoveActivityHandle() {
  if (m_iActivityHandle == -1) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister((uint32_t)m_iActivityHandle);
  m_iActivityHandle = -1;
}

void SentryGun::ChangeState(uint32_t state) {
  if (state == m_uState) return;
  m_uState = state;
  // Setting the toggle on a change of state lets a gun that starts tracking fire on its first step
  // on target, without waiting a step.
  m_uGunFlags |= kFlagFireToggle;
  if (state == kStateAlerted || state == kStateTracking)
    ObtainActivityHandle();
  else
    RemoveActivityHandle();
}

// Moves the barrel at most one step and returns true on arrival. From 90 degrees towards 100 with
// a step of 4 it goes to 94, then 98, and the third call lands exactly on 100. The limit is
// reported when a step had to be cut short at the end of the barrel's range; direction is the sign
// of the turn and stays 0 on arrival.
bool SentryGun::TurnTowardsGoal(float step, bool& bHitLimit, int32_t& direction) {
  bHitLimit = false;
  direction = 0;
  const float diff = WrapAngle(m_fGoalAngle - m_fBarrelAngle);
  if (std::fabs(diff) <= step) {
    m_fBarrelAngle = m_fGoalAngle;
    return true;
  }
  direction = diff > 0.0f ? 1 : -1;
  float a = m_fBarrelAngle + (direction > 0 ? step : -step);
  if (a > kMaxAngle) {
    a = kMaxAngle;
    bHitLimit = true;
  } else if (a < kMinAngle) {
    a = kMinAngle;
    bHitLimit = true;
  }
  m_fBarrelAngle = a;
  return false;
}

// Picks the level position on the side the barrel already points to, so the gun does not swing
// across the top.
void SentryGun::ReturnGoal() { m_fGoalAngle = m_fBarrelAngle > kPi ? 270.0f * kDegrees : 90.0f * kDegrees; }

void SentryGun::StopActiveAnim() {
  if (m_pTopMesh && m_iActiveAnim >= 0 && m_pTopMesh->GetCurrentAnim() == m_iActiveAnim) m_pTopMesh->StopAnim(false);
}

void SentryGun::UpdateState(uint32_t time) {
  const float s = GetTunables().m_fTrackingSpeed;
  switch (m_uState) {
    case kStateReturning: {
      bool bLimit = false;
      int32_t direction = 0;
      if (TurnTowardsGoal(s, bLimit, direction)) {
        ChangeState(kStateIdle);
      } else if (!bLimit) {
        // The direction of the turn is remembered, so the idle sweep carries on the way the barrel
        // was already moving.
        if (direction > 0)
          m_uGunFlags |= kFlagSweepUp;
        else
          m_uGunFlags &= ~kFlagSweepUp;
      }
      // This is tested even when the gun has just become idle above. A target found here leads
      // straight to tracking, without the beep and delay that the idle state gives.
      if (CheckForTargets()) ChangeState(kStateTracking);
      break;
    }
    case kStateIdle:
      UpdateStateIdle(time);
      break;
    case kStateAlerted:
      // The delay ends without a sight test, because tracking makes that test at the start of its
      // own update.
      if (time >= m_uAlertEndTime) {
        ChangeState(kStateTracking);
      } else if (!HasLineOfFire()) {
        m_iTarget = -1;
        ChangeState(kStateIdle);
      }
      break;
    case kStateTracking:
      UpdateStateTracking(time);
      break;
    case kStateOutOfAmmo: {
      bool bLimit = false;
      int32_t direction = 0;
      TurnTowardsGoal(kOutOfAmmoFactor * s, bLimit, direction);
      // The refill comes from LogicUpdate at a later turn; until then the barrel just moves to its
      // lowered position and stays there.
      if (m_iAmmo > 0) {
        ReturnGoal();
        ChangeState(kStateReturning);
      }
      break;
    }
    default:
      break;
  }
}

void SentryGun::UpdateStateIdle(uint32_t time) {
  if (CheckForTargets()) {
    if (m_pBeepSound) m_pBeepSound->Play(false);
    PlayUnlessPlaying(m_pServoSound.Get());
    m_uAlertEndTime = time + kAlertTime;
    ChangeState(kStateAlerted);
    return;
  }
  StopIfPlaying(m_pServoSound.Get());
  const float step = kIdleSweepFactor * GetTunables().m_fTrackingSpeed;
  const bool bRight = m_fBarrelAngle > kPi;
  // The sweep covers 15 degrees either side of level, from 75 to 105 on the left and from 255 to
  // 285 on the right. The flag means that the angle grows, which raises a barrel on the left but
  // lowers one on the right. Reaching an end flips it.
  if (m_uGunFlags & kFlagSweepUp)
    m_fGoalAngle = (bRight ? 285.0f : 105.0f) * kDegrees;
  else
    m_fGoalAngle = (bRight ? 255.0f : 75.0f) * kDegrees;
  bool bLimit = false;
  int32_t direction = 0;
  if (TurnTowardsGoal(step, bLimit, direction)) m_uGunFlags ^= kFlagSweepUp;
}

void SentryGun::UpdateStateTracking(uint32_t) {
  bool bLose = !HasLineOfFire();
  if (!bLose) {
    // The pointer needs no test of its own, since HasLineOfFire has just returned true and it
    // fails when there is no target.
    const Plob* pTarget = TargetPlob();
    const XVector3 aim = AimPoint(*pTarget);
    const float dx = aim.x - m_vMuzzle.x;
    const float dy = aim.y - m_vMuzzle.y;
    // Adding pi converts to the gun's own angles. A target level to the right has atan2(1, 0), or
    // pi/2, which gives 3pi/2; one straight above has 0, which gives pi.
    m_fGoalAngle = std::atan2(dx, dy) + kPi;
    const float s = GetTunables().m_fTrackingSpeed;
    bool bLimit = false;
    int32_t direction = 0;
    if (TurnTowardsGoal(s, bLimit, direction)) {
      if (m_iAmmo <= 0) {
        StopActiveAnim();
        StopFiringEffects();
        // The empty barrel is lowered to 30 degrees from straight down, on the side it points to.
        m_fGoalAngle = m_fBarrelAngle > kPi ? 330.0f * kDegrees : 30.0f * kDegrees;
        // Recording the current turn makes the refill wait for a later one.
        m_uAmmoTurn = CurrentTurn();
        ChangeState(kStateOutOfAmmo);
      } else if (m_uGunFlags & kFlagFireToggle) {
        m_uGunFlags &= ~kFlagFireToggle;
        if (m_pTopMesh && m_iActiveAnim >= 0 && m_pTopMesh->GetCurrentAnim() != m_iActiveAnim)
          m_pTopMesh->PlayAnim((uint32_t)m_iActiveAnim, 1.0f, true, false, 0.0f, false);
        FireSentryGun();
        --m_iAmmo;
        PlayUnlessPlaying(m_pFireSound.Get());
      } else {
        m_uGunFlags |= kFlagFireToggle;
      }
    } else {
      StopActiveAnim();
      StopFiringEffects();
      // A barrel stopped by its limit cannot reach this target, so the target is given up. A
      // barrel that is merely still turning keeps it.
      bLose = bLimit;
    }
  }
  if (bLose) {
    m_iTarget = -1;
    ReturnGoal();
    StopFiringEffects();
    StopActiveAnim();
    ChangeState(kStateReturning);
  }
}

// ---- Targets ---------------------------------------------------------------------

Plob* SentryGun::TargetPlob() const {
  CreaturesService* pPlobs = CreaturesService::Running();
  if (!pPlobs || m_iTarget < 0) return nullptr;
  return pPlobs->GetPlob((uint32_t)m_iTarget);
}

// The skipped creature does not count as an obstacle, so a ray may end at the target itself. With
// no collision service the way counts as clear.
bool SentryGun::RayClear(const XVector3& from, const XVector3& to, const Plob* pSkip, uint32_t mask) {
  CollisionsService* pCollisions = CollisionsService::Running();
  if (!pCollisions) return true;
  XVector3 end = to;
  CollidableEntity* pFound = nullptr;
  return !pCollisions->RayCheck(from, end, const_cast<Plob*>(pSkip), mask, &pFound);
}

bool SentryGun::HasLineOfFire() {
  const Plob* pTarget = TargetPlob();
  // Pending damage is counted as already taken: a target with 30 hit points and 30 pending is
  // treated as dead, so no more shots are spent on it.
  if (!pTarget || !pTarget->IsActive() || pTarget->m_iHitPoints - pTarget->m_iPendingDamage <= 0) return false;
  const XVector3 aim = AimPoint(*pTarget);
  const float range = GetTunables().m_fMaxRange;
  if (DistanceSq(m_vMuzzle, aim) > range * range) return false;
  return RayClear(m_vMuzzle, aim, pTarget, kMaskLineOfFire);
}

bool SentryGun::CheckForTargets() {
  TurnsService* pTurns = TurnsService::Running();
  if (pTurns && pTurns->GetTurnState() == TurnLogic::BeginGame) return false;
  m_iTarget = -1;
  CreaturesService* pPlobs = CreaturesService::Running();
  if (!pPlobs) return false;
  const float range = GetTunables().m_fMaxRange;
  const uint32_t slots = CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotCount() : 0;
  CollisionsService* pCollisions = CollisionsService::Running();
  float best = 0.0f;
  for (uint32_t i = 0; i < pPlobs->GetNumPlobs() && i < PlobMan::kMaxPlobs; ++i) {
    const Plob* p = pPlobs->GetPlob(i);
    if (!p || !p->IsActive() || (p->m_uFlags2 & Plob::kFlag2Invisible)) continue;
    const int32_t group = p->m_uTeam < slots ? (int32_t)CommonGameData::GetGameSlotAlliedGroup(p->m_uTeam) : -1;
    // A gun without a group has -1 and so passes over just those creatures that have no group
    // either.
    if (group == m_iAlliedGroup) continue;
    // A creature that has not moved since its previous position is ignored, so standing still
    // keeps it from being picked. The test applies to choosing a target, not to keeping one.
    if (DistanceSq(p->GetPosition(), p->GetPrevPosition()) <= kMovedEpsilon) continue;
    const XVector3 aim = AimPoint(*p);
    const float d = DistanceSq(m_vMuzzle, aim);
    if (d > range * range) continue;
    if (pCollisions) {
      XVector3 end = aim;
      CollidableEntity* pFound = nullptr;
      // The first thing met may be the candidate itself, which still counts as seen; anything else
      // in the way hides it.
      if (pCollisions->RayCheck(m_vMuzzle, end, this, kMaskSearch, &pFound) && pFound != p) continue;
    }
    // The nearest candidate wins and a tie keeps the lower index: squared distances of 400, 225
    // and 225 at indices 0, 1 and 2 choose index 1.
    if (m_iTarget < 0 || d < best) {
      m_iTarget = (int32_t)i;
      best = d;
    }
  }
  return m_iTarget >= 0;
}

// Answers for a gun that would stand at the given position, so it works out its own muzzle and
// leaves the gun's state alone. Ammunition and the barrel's limits are not considered.
bool SentryGun::TestFireFromPosition(const XVector3& position, const Plob* pPlob) {
  if (!pPlob) return false;
  const XVector3 muzzle{position.x, position.y + kMuzzleHeight, position.z};
  const XVector3 aim = AimPoint(*pPlob);
  const float range = GetTunables().m_fMaxRange;
  if (DistanceSq(muzzle, aim) > range * range) return false;
  return RayClear(muzzle, aim, pPlob, kMaskLineOfFire);
}

// The reverse question: whether this gun, where it stands, could hit the creature if it were at
// the given position. The creature's real position is not read, and it is skipped so that its own
// body does not block the ray.
bool SentryGun::TestFireAtPosition(const XVector3& position, const Plob* pPlob) {
  const XVector3 aim{position.x + m_vAimOffset.x, position.y + m_vAimOffset.y, position.z + m_vAimOffset.z};
  const float range = GetTunables().m_fMaxRange;
  if (DistanceSq(m_vMuzzle, aim) > range * range) return false;
  return RayClear(m_vMuzzle, aim, pPlob, kMaskLineOfFire);
}

// ---- Firing and the end ----------------------------------------------------------

void SentryGun::FireSentryGun() {
  const Tunables t = GetTunables();
  // The number is drawn from the logic stream before the collision service is looked up, so a shot
  // uses up exactly one number whatever it hits.
  const float r = XApp::SSRLogicalRandFloat();
  // Spreads the shot evenly about the barrel's angle: with an error of 0.1, r of 0 gives -0.1, 0.5
  // gives no error and 0.75 gives +0.05.
  const float a = m_fBarrelAngle + t.m_fFiringError * (2.0f * r - 1.0f);
  const XVector3 direction{-std::sin(a), -std::cos(a), 0.0f};
  XVector3 end{m_vMuzzle.x + t.m_fMaxRange * direction.x, m_vMuzzle.y + t.m_fMaxRange * direction.y, m_vMuzzle.z};
  CollisionsService* pCollisions = CollisionsService::Running();
  if (!pCollisions) return;
  CollidableEntity* pFound = nullptr;
  if (!pCollisions->RayCheck(m_vMuzzle, end, this, kMaskFire, &pFound)) return;
  // A ray can stop without finding a body; the shot then does no damage and just leaves its hole
  // below.
  if (pFound) {
    pFound->AddPendingDamage(t.m_iDamage, false, false);
    const XVector3 push{direction.x * t.m_fPush, direction.y * t.m_fPush, direction.z * t.m_fPush};
    // A creature is pushed through its own blast handling, while other bodies take a plain
    // impulse.
    Plob* pPlob = pFound->GetCollisionClass() == kClassCreature ? PlobMan::FindPlob(pFound) : nullptr;
    if (pPlob)
      pPlob->BlastPlob(push, true);
    else
      pFound->ApplyImpulse(push);
  }
  if (ExplosionsService* pExplosions = ExplosionsService::Running())
    pExplosions->ApplyExplosionMask(end.x, end.y, kMissHoleRadius, false);
}

void SentryGun::StopFiringEffects() {
  StopIfPlaying(m_pFireSound.Get());
  StopIfPlaying(m_pServoSound.Get());
  StopIfPlaying(m_pBeepSound.Get());
}

void SentryGun::Explode() {
  ExplosionsService* pExplosions = ExplosionsService::Running();
  if (!pExplosions) return;
  const Tunables t = GetTunables();
  ExplosionData data;
  data.m_fOuterDamageRadius = t.m_fExplosionRadius;
  // The inner radii for damage and push are half the outer ones: an explosion radius of 40 gives
  // an inner radius of 20.
  data.m_fInnerDamageRadius = t.m_fExplosionRadius * 0.5f;
  data.m_fMaxDamage = (float)t.m_iExplosionDamage;
  data.m_fMinDamage = 0.0f;
  data.m_fOuterPushRadius = t.m_fExplosionRadius;
  data.m_fInnerPushRadius = t.m_fExplosionRadius * 0.5f;
  data.m_fMaxPush = t.m_fExplosionPush;
  data.m_fMinPush = 0.0f;
  data.m_fCentreX = GetPosition().x;
  data.m_fCentreY = GetPosition().y;
  data.m_fLandscapeCutRadius = t.m_fExplosionRadius;
  data.m_fCritMultiplier = 1.0f;
  pExplosions->ObjectExplosion(data, this);
  pExplosions->PlayExplosionSound();
}

void SentryGun::UpdateGraphics() {
  if (!HasInstance(m_pBaseMesh) || !HasInstance(m_pTopMesh)) return;
  const XVector3& p = GetPosition();
  XMeshInstance* pBase = m_pBaseMesh->m_pMesh.Get();
  pBase->SetPosition(p, true);
  pBase->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
  XMeshInstance* pTop = m_pTopMesh->m_pMesh.Get();
  pTop->SetPosition(XVector3{p.x, p.y + kMuzzleHeight, p.z}, true);
  // The top mesh points left when unrotated. A barrel level to the left, at pi/2, gives 0;
  // straight up gives -pi/2; level to the right gives -pi.
  pTop->SetOrientation(XVector3{0.0f, 0.0f, kPi / 2.0f - m_fBarrelAngle}, true);
}

// ---- Snapshot ------------------------------------------------------------------

uint32_t SentryGun::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uState);
  n += out.PutU32(m_uPlacementTime);
  n += out.PutU32(m_uAlertEndTime);
  n += out.PutFloat(m_fBarrelAngle);
  n += out.PutFloat(m_fGoalAngle);
  n += out.PutS32(m_iTarget);
  n += out.PutS32(m_iAlliedGroup);
  n += out.PutFloat(m_vMuzzle.x);
  n += out.PutFloat(m_vMuzzle.y);
  n += out.PutFloat(m_vMuzzle.z);
  n += out.PutS32(m_iAmmo);
  n += out.PutU32(m_uAmmoTurn);
  n += out.PutS32(m_iActivityHandle);
  n += out.PutU32(m_uGunFlags);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t SentryGun::RestoreFrom(SnapshotReader& in) {
  uint32_t state = 0, placement = 0, alertEnd = 0, ammoTurn = 0, flags = 0;
  float barrel = 0.0f, goal = 0.0f;
  int32_t target = 0, group = 0, ammo = 0, handle = 0;
  XVector3 muzzle{0.0f, 0.0f, 0.0f};
  uint32_t n = in.GetU32(state);
  n += in.GetU32(placement);
  n += in.GetU32(alertEnd);
  n += in.GetFloat(barrel);
  n += in.GetFloat(goal);
  n += in.GetS32(target);
  n += in.GetS32(group);
  n += in.GetFloat(muzzle.x);
  n += in.GetFloat(muzzle.y);
  n += in.GetFloat(muzzle.z);
  n += in.GetS32(ammo);
  n += in.GetU32(ammoTurn);
  n += in.GetS32(handle);
  n += in.GetU32(flags);
  // The target may be -1 or a valid creature index, the group -1 or a valid slot, and unknown flag
  // bits are refused. The angles and the muzzle have to be finite because the turning and range
  // sums depend on them.
  const bool bBad = state > kStateLast || target < -1 || target >= (int32_t)PlobMan::kMaxPlobs || group < -1 ||
                    group >= (int32_t)CommonGameData::kNumGameSlots || handle < -1 || (flags & ~kKnownFlags) != 0 ||
                    !std::isfinite(barrel) || !std::isfinite(goal) || !std::isfinite(muzzle.x) ||
                    !std::isfinite(muzzle.y) || !std::isfinite(muzzle.z);
  if (!in.IsFailed() && bBad) {
    g_PlobsVAZ_LogContext.Error().PrintF("SentryGun: snapshot refused (state %u, target %d, group %d, flags 0x%x)\n",
                                         (unsigned)state, (int)target, (int)group, (unsigned)flags);
    in.Fail();
  }
  // Nothing is stored unless the values passed the check and the reader is applying, so a checking
  // pass leaves the gun's own fields unchanged.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uState = state;
    m_uPlacementTime = placement;
    m_uAlertEndTime = alertEnd;
    m_fBarrelAngle = barrel;
    m_fGoalAngle = goal;
    m_iTarget = target;
    m_iAlliedGroup = group;
    m_vMuzzle = muzzle;
    m_iAmmo = ammo;
    m_uAmmoTurn = ammoTurn;
    m_iActivityHandle = handle;
    m_uGunFlags = flags;
  }
  return n + CollidableEntity::RestoreFrom(in);
}

void SentryGun::PostRestoreSnapshot() {
  CollidableEntity::PostRestoreSnapshot();
  // The record holds no sounds, so those still running from before the restore are stopped; a gun
  // that is tracking starts its fire sound again with its next shot.
  StopFiringEffects();
  StopIfPlaying(m_pPlaceSound.Get());
  // The group is already restored at this point; setting it again works out the colour and tints a
  // rebuilt top mesh.
  if (IsActive()) SetAlliedGroupIndex(m_iAlliedGroup, true);
}
