#include "creatures/Plob.h"

#include <cmath>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/IPlobNeighbours.h"
#include "creatures/IPlobStates.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "physics/CollisionMan.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(Plob, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C8E51A2, 0x6D04,
                      0x4B9F, 0xA1E7, 0x52C0D9F3B864);
ZYM_INTERFACE_MAP(Plob, ZYM_INTERFACE(IXSerializable));

int32_t Plob::m_uBaseAnimIdx = -1;
int32_t Plob::m_uWalkAnimIdx[kNumWalkAnims];
int32_t Plob::m_uTurnAnimIdx = -1;
int32_t Plob::m_uRecoverAnimIdx = -1;
int32_t Plob::m_uDieAnimIdx = -1;
int32_t Plob::m_IdleAnimIdx[kNumIdleAnims];
int32_t Plob::m_OtherAnimIdx[kNumOtherAnims];
int32_t Plob::m_WeaponAnimIdx[kNumWeaponAnims];
int32_t Plob::m_uUtilityFireSurrenderAnimIdx = -1;

const char* const Plob::kWalkAnimNames[kNumWalkAnims] = {"WalkD6", "WalkD5", "WalkD4", "WalkD3", "WalkD2",
                                                         "WalkD1", "Walk",   "WalkU1", "WalkU2", "WalkU3",
                                                         "WalkU4", "WalkU5", "WalkU6"};
const char* const Plob::kIdleAnimNames[kNumIdleAnims] = {
    "LookBackDown", "LookBackMid", "LookBackUp",   "LookFwdDown", "LookFwdUp", "Juggle",    "Moustache",
    "EatDirt",      "Dance",       "Daft",         "Bored",       "Sleep",     "Sneeze",    "ScratchHead",
    "LookPlayer",   "InflateHead", "CleanBrows",   "EyeThrob",    "Attention", "Quizzical", "Wave",
    "Taunt",        "SoreHead",    "SadShakeHead", "Doh",         "Breathe",   "LowHealth", "Cough",
    "LookAround",   "Cheer",       "ClubIdle1",    "ClubIdle2",   "ClubIdle3", "ClubIdle4"};
const char* const Plob::kOtherAnimNames[kNumOtherAnims] = {"WalkShallow",
                                                           "JumpStart",
                                                           "Jump",
                                                           "Backflip",
                                                           "Fall1",
                                                           "Fall2",
                                                           "Fall3",
                                                           "Fall4",
                                                           "RecoverFront",
                                                           "RecoverBack",
                                                           "Blastflight",
                                                           "Skid",
                                                           "Win",
                                                           "KamikazeStart",
                                                           "KamikazeFly",
                                                           "Drown",
                                                           "Sink",
                                                           "FireJetpack",
                                                           "TurnJetpack",
                                                           "FireSurrender",
                                                           "SwingNinjarope",
                                                           "FireDrill",
                                                           "FireParachuteStart",
                                                           "FireParachuteLoop",
                                                           "FireParachuteEnd",
                                                           "Base",
                                                           "Turn"};

namespace {

// The nine sounds: id, bank, looping, tracked.
struct SoundSpec {
  uint32_t id, bank;
  bool bLoops, bTracked;
};
constexpr SoundSpec kSounds[Plob::kNumSounds] = {{51, 18, false, true},  {50, 18, false, true},  {49, 18, true, true},
                                                 {52, 18, true, true},   {78, 18, false, true},  {16, 18, false, false},
                                                 {15, 18, false, false}, {143, 19, true, false}, {56, 16, true, true}};
// The index of "TurnJetpack" in the other clips.
constexpr uint32_t kTurnJetpackClip = 18;
// A state word holds exactly one of the 29 state bits.
constexpr uint32_t kAllStates = 0x1FFFFFFF;
bool IsOneState(uint32_t state) { return state != 0 && (state & (state - 1)) == 0 && (state & ~kAllStates) == 0; }

uint32_t ClipMs(BaseMesh* pMesh, int32_t anim) {
  return anim >= 0 && pMesh ? (uint32_t)(pMesh->GetAnimLength((uint32_t)anim) * 1000.0f) : 0;
}

}  // namespace

void Plob::ResetStaticAnimIDs() {
  for (int32_t& id : m_WeaponAnimIdx) id = -1;
}

Plob::Plob() { m_Pad.Clear(); }

Plob::~Plob() {
  // Handles go in reverse order of their declaration.
  for (int32_t i = kNumSounds - 1; i >= 0; --i) m_pSounds[i] = nullptr;
  m_pTeleportEffect = nullptr;
  m_pMagnetEffect = nullptr;
  m_pBlastedTrail = nullptr;
  m_pDummyRoundMesh = nullptr;
  for (int32_t i = 3; i >= 0; --i) m_pArrowMeshes[i] = nullptr;
  m_pHeldMesh = nullptr;
  m_pMesh = nullptr;
}

ZymPtr<BaseMesh> Plob::MakeMesh(const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh.Get());
  if (pName) pMesh->InitialiseMesh(pName);
  return pMesh;
}

void Plob::LookUpAnims() {
  BaseMesh* p = m_pMesh.Get();
  auto id = [p](const char* pName) { return p ? p->GetAnimID(pName) : -1; };
  m_uBaseAnimIdx = id("Base");
  for (uint32_t i = 0; i < kNumWalkAnims; ++i) m_uWalkAnimIdx[i] = id(kWalkAnimNames[i]);
  m_uTurnAnimIdx = id("Turn");
  m_uRecoverAnimIdx = id("Recover");
  m_uDieAnimIdx = id("Die");
  for (uint32_t i = 0; i < kNumIdleAnims; ++i) m_IdleAnimIdx[i] = id(kIdleAnimNames[i]);
  for (uint32_t i = 0; i < kNumOtherAnims; ++i) m_OtherAnimIdx[i] = id(kOtherAnimNames[i]);
}

void Plob::Initialize() {
  CollidableEntity::Initialize();
  m_sPlobName.Set("");
  m_pMesh = MakeMesh("flimzo");
  if (m_pMesh) m_pMesh->CreateMesh(BaseMesh::kOwnScene);
  m_pHeldMesh = MakeMesh(nullptr);
  const char* const kArrows[4] = {"BallFlightArrow", "SwingArrow", "BallFlightArrow", "SwingArrow"};
  for (uint32_t i = 0; i < 4; ++i) m_pArrowMeshes[i] = MakeMesh(kArrows[i]);
  m_pDummyRoundMesh = MakeMesh(CommonGameData::GetRuvaGameType() != 0 ? "RuvaBall" : "LandMine");
  if (m_pDummyRoundMesh) {
    m_pDummyRoundMesh->CreateMesh(9);
    if (m_pDummyRoundMesh->m_pMesh) m_pDummyRoundMesh->m_pMesh->SetVisibility(false);
  }
  auto makeEffect = [this](const char* pName) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
    ZymPtr<BaseParticleEffect> pEffect(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
    if (!pEffect) return pEffect;
    pEffect->Initialize();
    // Effects are presentation: kept out of kind-2 snapshots.
    pEffect->SetSnapshotMask(pEffect->GetSnapshotMask() & ~TaskObject::kSnapshotKind2);
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pEffect.Get());
    pEffect->InitialiseEffect(pName);
    return pEffect;
  };
  m_pBlastedTrail = makeEffect("PlobBlastedTrail");
  m_pMagnetEffect = makeEffect("mag_attract");
  m_pTeleportEffect = makeEffect("Teleport");
  LookUpAnims();
  m_fGroundSlope = m_fGroundSlopeSmoothed = 0.0f;
  TeamData* pTeam = CommonGameData::GetGameSlotTeam(0);
  m_eRuvaUtility = pTeam ? pTeam->GetCurrentUtility() : 7;
  ResetStaticAnimIDs();
  m_uSpeechBank = 0xFFFFFFFFu;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const float meshScale = pMan ? pMan->GetTweaks().m_fPlobScale : 1.5f;
  if (m_pMesh) m_pMesh->SetOverallScale(meshScale);

  m_uFlags = (m_uFlags & kFlagsKeptByInitialize) | kFlagVisible | kFlagOnGround;
  m_uFlags2 &= ~(kFlag2Poisoned | kFlag2Invisible | 0x8u);
  m_iDamageToShow = 0;
  m_bDamageOption1 = m_bDamageOption2 = 0;
  m_bGestureRequest = 0;
  m_bVisible = 1;
  m_fGravityFactor = 0.0f;

  SetPosition(0.0f, -20.0f, false);
  SetOrientation(0.0f, 0.0f, 0.0f, false);
  SetVelocity(0.0f, 0.0f, false);
  m_eState = Falling;
  m_ePrevState = Idle;
  m_uStateStep = 0;
  m_eFacing = 0;
  m_fAimAngle = 45.0f;
  m_fWalkSpeed = 0.0f;
  m_uTime = m_uTimer = 0;
  m_fFallTopY = 0.0f;
  m_uOutsideX = m_uAboveTop = 0;
  m_iActivityId = -1;
  m_uWeapon = m_uSelected = CommonGameData::GetStartingWeapon();
  m_uUtility = 0xFFFFFFFFu;
  m_Pad.Clear();
  m_fScale = 1.0f;
  m_iHitPoints = 100;
  m_uLastInputTime = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;

  m_fWalkSpeedScale = pMan ? pMan->GetTweaks().m_fWalkSpeed : 10.0f;
  m_uTurnTime = ClipMs(m_pMesh.Get(), m_uTurnAnimIdx) / 20;
  m_uJetPackTurnTime = ClipMs(m_pMesh.Get(), m_OtherAnimIdx[kTurnJetpackClip]);
  m_uRecoverTime = ClipMs(m_pMesh.Get(), m_uRecoverAnimIdx);

  CollisionVolume volume;
  volume.m_vOffset = XVector3{0.0f, 2.5f * m_fScale, 0.0f};
  volume.m_fHalfWidth = 2.0f * m_fScale;
  volume.m_fHalfHeight = 2.5f * m_fScale;
  volume.m_uClass = CollisionMan::kClassPlob;
  if (AddCollisionVolume(volume) >= 0) EnableCollisions(kMask);
  const float w = volume.m_fHalfWidth, h = volume.m_fHalfHeight;
  m_fCollisionRadius = 2.5f * m_fScale + std::sqrt(w * w + h * h);
  m_fMass = 5.0f;
  m_fRestitution = pMan ? pMan->GetTweaks().m_fPlobRestitution : 0.5f;
  std::memset(m_Stats, 0, sizeof(m_Stats));

  for (uint32_t i = 0; i < kNumSounds; ++i) {
    m_pSounds[i] = BaseSound::Create(kSounds[i].id, kSounds[i].bank, kSounds[i].bLoops, this);
    if (m_pSounds[i] && kSounds[i].bTracked) m_pSounds[i]->m_uTrackedObject = m_Trackable.GetID();
  }
}

void Plob::CleanUp() {
  // Speech banks are never loaded on this platform; nothing to free.
  m_uSpeechBank = 0xFFFFFFFFu;
  CollidableEntity::CleanUp();
}

void Plob::EnableCollisions(uint32_t mask) { CollidableEntity::EnableCollisions(mask & ~kMaskDropped); }

bool Plob::SetFacing(uint32_t facing, bool bForce) {
  if (!bForce && facing == m_eFacing) return false;
  XVector3 o = GetOrientation();
  SetOrientation(o.x, facing == 1 ? 3.14159265f : 0.0f, o.z, true);
  m_eFacing = facing;
  return true;
}

bool Plob::IsAI() const { return g_PlobNeighbours->IsAITeam(m_uTeam); }

void Plob::SetPhantomPlob(bool bPhantom) {
  if (bPhantom)
    m_uFlags |= kFlagPhantom;
  else
    m_uFlags &= ~kFlagPhantom;
  SetCollisionClass(CollisionMan::kClassPhantomPlob);
}

void Plob::SetSceneIndex(uint8_t scene) {
  if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetSceneIndex(scene);
}

// ---- State machine --------------------------------------------------------

uint32_t Plob::ChangePlobState(uint32_t state) {
  const uint32_t old = m_eState;
  if (old == InShot && state != InShot) g_PlobStates->CleanUpInShotState(this);
  if (state != old) {
    m_eState = state;
    m_ePrevState = old;
    if (old == Teleporting || old == EmergencyTeleport) m_uFlags |= kFlagVisible;
    if (state == Idle) g_PlobStates->IdleAnimReset(this);
  }
  if (state == Dying || state == Drowning) g_PlobStates->ClearMarkedForDeath(this);
  if ((state == Idle || state == Blasted) &&
      (old == Teleporting || old == EmergencyTeleport || old == UsingLightningStrike) && m_pHeldMesh)
    m_pHeldMesh->DestroyMesh();
  if (old == RuvaPowerBar) g_PlobStates->LeaveRuvaStroke(this);
  m_uStateStep = 0;
  return old;
}

void Plob::LeaveFallAnim() {
  if (!(m_uFlags & kFlagFallAnim) || IsPhantom()) return;
  m_uFlags &= ~kFlagFallAnim;
  if (m_pMesh) m_pMesh->StopAnim(false);
}

void Plob::UpdateState(uint32_t time) {
  if (m_pMagnetEffect) m_pMagnetEffect->SetPosition(GetPosition());
  switch (m_eState) {
    case Targeting:
      EnableCollisions(CollisionMan::kClassLandscape);
      m_fWalkSpeed = 0.0f;
      LeaveFallAnim();
      if (m_uFlags & kFlagTurnOver) ChangePlobState(Idle);
      return;
    case Gesturing:
      if (!m_pMesh || m_pMesh->GetCurrentAnim() < 0) ChangePlobState(Idle);
      return;
    case Jumping:
      return;
    default:
      if (IsOneState(m_eState)) g_PlobStates->UpdateState(this, m_eState, time);
  }
}

bool Plob::HandleInput_FireButton() {
  if (m_uFlags2 & (kFlag2WalkLeft | kFlag2WalkRight)) return false;
  const bool bFire = (m_Pad.m_uHeld & kPadFire) != 0;
  if (bFire == ((m_uFlags & kFlagFireHeld) != 0)) return false;
  if (bFire) m_uFlags |= kFlagFirePressed;
  if (m_uFlags & kFlagTurnOver) return false;
  if (m_uUtility != 0xFFFFFFFFu) return g_PlobStates->HandleFireButtonUtility(this);
  if (m_uWeapon != 0xFFFFFFFFu) return g_PlobStates->HandleFireButtonWeapon(this);
  return false;
}

void Plob::HandleInput() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pMan->IsCurrentPlob(this)) return;
  const bool bFire = (m_Pad.m_uHeld & kPadFire) != 0;
  switch (m_eState) {
    case Idle:
      if (g_PlobStates->HandleWalkButtons(this)) break;
      g_PlobStates->HandleAimButtons(this);
      if (m_Pad.m_uPressed & kPadFire) g_PlobStates->StartRuvaStroke(this);
      break;
    case Targeting:
      if (g_PlobStates->HandleWalkButtons(this)) break;
      g_PlobStates->HandleAimButtons(this);
      HandleInput_FireButton();
      break;
    case Falling:
      if ((m_uUtility == kUtilityRope || m_uUtility == kUtilityParachute) && !(m_uFlags & kFlagLongFall))
        HandleInput_FireButton();
      break;
    case BlowTorching:
      g_PlobStates->HandleAimButtons(this);
      if (bFire && !(m_uFlags & kFlagFireHeld)) g_PlobStates->HandleStateInput(this, m_eState);
      break;
    case SkippingGo:
    case Surrendering:
      g_PlobStates->HandleWalkButtons(this);
      break;
    case FiringWeapon:
    case RopeFalling:
      HandleInput_FireButton();
      break;
    case UsingDrill:
      if (m_uStateStep == 1) g_PlobStates->HandleWalkButtons(this);
      HandleInput_FireButton();
      break;
    case Walking:
    case OnJetPack:
    case OnNinjaRope:
    case OnParachute:
    case UsingGirder:
    case InShot:
      g_PlobStates->HandleStateInput(this, m_eState);
      break;
    case RuvaPowerBar:
      g_PlobStates->HandleAimButtons(this);
      break;
    default:
      break;
  }
  const bool bHeld = bFire || (m_eState == UsingGirder && (m_Pad.m_uHeld & 0x10000));
  if (bHeld)
    m_uFlags |= kFlagFireHeld;
  else
    m_uFlags &= ~kFlagFireHeld;
}

int32_t Plob::LogicUpdate(uint32_t time) {
  if (!IsActive()) {
    if (m_iActivityId >= 0 && ActivityMan::c_pTheInstance)
      ActivityMan::c_pTheInstance->Unregister((uint32_t)m_iActivityId);
    m_iActivityId = -1;
    return 16;
  }
  if (m_eState != Drowning) m_fAirResistance = 0.0001f;
  DisableCollisions(0x1210042);
  CollidableEntity::LogicUpdate(time);
  m_uTime = time;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const bool bCurrent = pMan && pMan->IsCurrentPlob(this);
  if (bCurrent && IsAtRest())
    DisableCollisions(CollisionMan::kClassLandscape);
  else
    EnableCollisions(CollisionMan::kClassLandscape);
  if (m_eState != DoingKamikaze && m_eState != Blasted) {
    XVector3 o = GetOrientation();
    if (o.z > 0.00001f) SetOrientation(o.x, o.y, 0.0f, false);
  }
  UpdateState(time);
  if (bCurrent) {
    HandleInput();
    if (!IsPhantom()) g_PlobStates->FubaromatonTest(this);
  }
  if ((m_uFlags & kFlagTrail) && m_pBlastedTrail) m_pBlastedTrail->SetPosition(GetPosition());
  if (!(m_eState == Idle && m_Pad.m_uHeld == 0)) m_uLastInputTime = m_uTime;
  m_bVisible = (m_uFlags2 & kFlag2Invisible) == 0 ? 1 : 0;
  if (m_bGestureRequest) {
    m_bGestureRequest = 0;
    ChangePlobState(Gesturing);
    const int32_t anim = IsAI() ? m_IdleAnimIdx[21] : m_IdleAnimIdx[20];
    if (m_pMesh && anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
    if (!IsPhantom() && pMan) pMan->PlayPlobSpeech(m_uSpeechBank, 18, false);
  }
  if (m_uFlags2 & kFlag2Invisible) {
    const XVector3 away = {0.0f, -10000.0f, 0.0f};
    if (m_pMagnetEffect) m_pMagnetEffect->SetPosition(away);
    if (m_pTeleportEffect) m_pTeleportEffect->SetPosition(away);
  }
  return 16;
}

void Plob::ProcessInput(uint32_t, uint32_t pad, uint32_t frame) {
  if (m_uFlags2 & (kFlag2WalkLeft | kFlag2WalkRight)) return;
  m_Pad.GetVirtualInput(pad, frame, nullptr);
}

void Plob::SetActive(bool bActive) {
  if (bActive == IsActive()) return;
  if (bActive) {
    m_fGravityFactor = 1.0f;
    SetCollisionVolumeActive(true);
    m_uFlags |= kFlagVisible;
  } else {
    m_fGravityFactor = 0.0f;
    SetAtRest(true);
    SetCollisionVolumeActive(false);
    m_uFlags &= ~kFlagVisible;
  }
  if (IsPhantom()) m_uFlags &= ~kFlagVisible;
  if (bActive)
    m_uFlags |= kFlagActive;
  else
    m_uFlags &= ~kFlagActive;
  m_uFlags &= ~(kFlagTurnOver | 0x80000000u);
}

void Plob::SetAsCurrentPlob(bool bCurrent) {
  if (bCurrent) {
    m_uFlags &= ~(0x100u | 0x200u | 0x1000u | 0x2000u | 0x40000000u);
    SetAtRest(false);
    g_PlobStates->IdleAnimReset(this);
    m_uLastInputTime = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
  }
  TidyUpPlob();
}

void Plob::TidyUpPlob() {
  m_uUtility = 0xFFFFFFFFu;
  m_Pad.Clear();
  LeaveFallAnim();
  if (m_pMesh) m_pMesh->StopAnim(false);
  if (m_pBlastedTrail && m_pBlastedTrail->AnyEmittersActive()) m_pBlastedTrail->StopParticles();
  for (ZymPtr<BaseMesh>& p : m_pArrowMeshes)
    if (p) p->DestroyMesh();
  if (m_pHeldMesh && !(m_uFlags & 0x2000)) m_pHeldMesh->DestroyMesh();
  m_uFlags &= ~(kFlagTrail | kFlagTurnOver | 0x80000u | 0x80000000u);
}

void Plob::EndTurn() {
  if (m_eState == RuvaPowerBar || m_eState == Surrendering || m_eState == SkippingGo ||
      ((m_eState == Teleporting || m_eState == UsingLightningStrike) && m_uStateStep == 1))
    ChangePlobState(Idle);
  if (!IsPhantom()) {
    if (m_iActivityId < 0 && ActivityMan::c_pTheInstance)
      m_iActivityId = ActivityMan::c_pTheInstance->Register("plob timed out", 3, &m_Trackable);
    m_uFlags |= kFlagTurnOver;
  }
  // The skip-go sound stops.
  if (m_pSounds[4] && m_pSounds[4]->IsPlaying()) m_pSounds[4]->Stop();
}

// ---- Snapshot -------------------------------------------------------------

uint32_t Plob::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (uint32_t s : m_Stats) n += out.PutU32(s);
  const uint32_t words[] = {m_ePrevState, m_eState, m_uStateStep, m_eFacing};
  for (uint32_t w : words) n += out.PutU32(w);
  n += out.PutFloat(m_fWalkSpeed);
  n += out.PutFloat(m_fCollisionRadius);
  n += out.PutFloat(m_fAimAngle);
  n += out.PutU32(m_uTime);
  n += out.PutU32(m_uTimer);
  n += out.PutS32(m_iActivityId);
  n += out.PutU32(m_uTeam);
  n += out.PutU32(m_uWeapon);
  n += out.PutU32(m_uUtility);
  n += out.PutU32(m_uSelected);
  n += out.PutFloat(m_fFallTopY);
  n += out.PutS32(m_iDamageToShow);
  n += out.PutU8(m_bDamageOption1);
  n += out.PutU8(m_bDamageOption2);
  n += out.PutU8(m_bGestureRequest);
  n += out.PutU8(m_bVisible);
  n += out.PutU32(m_uFlags);
  n += out.PutU32(m_uFlags2);
  n += out.PutFloat(m_fScale);
  n += out.PutU32(m_uLastInputTime);
  n += out.PutU32(m_eRuvaUtility);
  n += out.PutFloat(m_fWalkSpeedScale);
  n += out.PutU32(m_uTurnTime);
  n += out.PutU32(m_uJetPackTurnTime);
  n += out.PutU32(m_uRecoverTime);
  n += out.PutFloat(m_fGroundSlope);
  n += out.PutFloat(m_fGroundSlopeSmoothed);
  n += out.PutU32(m_uOutsideX);
  n += out.PutU32(m_uAboveTop);
  const uint32_t pad[11] = {m_Pad.m_uLast,     m_Pad.m_uHeld,      m_Pad.m_uReleased, m_Pad.m_uPressed,
                            m_Pad.m_uLatched,  m_Pad.m_uLast2,     m_Pad.m_uHeld2,    m_Pad.m_uPressed2,
                            m_Pad.m_uLatched2, m_Pad.m_uReleased2, m_Pad.m_uStamp};
  for (uint32_t w : pad) n += out.PutU32(w);
  for (int8_t a : m_Pad.m_Axes) n += out.PutU8((uint8_t)a);
  n += out.PutS16(m_Pad.m_nMouseX);
  n += out.PutS16(m_Pad.m_nMouseY);
  n += out.PutU8((uint8_t)m_Pad.m_nMouseDX);
  n += out.PutU8((uint8_t)m_Pad.m_nMouseDY);
  while (n < kBlockSize && !out.IsOverflowed()) n += out.PutU8(0);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t Plob::RestoreFrom(SnapshotReader& in) {
  // Everything is read into a copy of the fields first; only the applying
  // pass of a reader that has not failed stores it.
  uint32_t stats[kNumStats];
  uint32_t n = 0;
  for (uint32_t& s : stats) n += in.GetU32(s);
  uint32_t words[4];
  for (uint32_t& w : words) n += in.GetU32(w);
  float walk, radius, aim, fallTop, scale, walkScale, slope, slopeSmoothed;
  uint32_t time, timer, team, weapon, utility, selected, flags, flags2, lastInput, ruvaUtility, turn, jetTurn, recover,
      outsideX, aboveTop;
  int32_t activity, damage;
  uint8_t bytes[4];
  n += in.GetFloat(walk);
  n += in.GetFloat(radius);
  n += in.GetFloat(aim);
  n += in.GetU32(time);
  n += in.GetU32(timer);
  n += in.GetS32(activity);
  n += in.GetU32(team);
  n += in.GetU32(weapon);
  n += in.GetU32(utility);
  n += in.GetU32(selected);
  n += in.GetFloat(fallTop);
  n += in.GetS32(damage);
  for (uint8_t& b : bytes) n += in.GetU8(b);
  n += in.GetU32(flags);
  n += in.GetU32(flags2);
  n += in.GetFloat(scale);
  n += in.GetU32(lastInput);
  n += in.GetU32(ruvaUtility);
  n += in.GetFloat(walkScale);
  n += in.GetU32(turn);
  n += in.GetU32(jetTurn);
  n += in.GetU32(recover);
  n += in.GetFloat(slope);
  n += in.GetFloat(slopeSmoothed);
  n += in.GetU32(outsideX);
  n += in.GetU32(aboveTop);
  uint32_t pad[11];
  for (uint32_t& w : pad) n += in.GetU32(w);
  uint8_t axes[VPadStatus::kNumAxes];
  for (uint8_t& a : axes) n += in.GetU8(a);
  int16_t mouseX, mouseY;
  uint8_t mouseDX, mouseDY;
  n += in.GetS16(mouseX);
  n += in.GetS16(mouseY);
  n += in.GetU8(mouseDX);
  n += in.GetU8(mouseDY);
  while (n < kBlockSize && !in.IsFailed()) {
    uint8_t zero;
    n += in.GetU8(zero);
  }
  if (!IsOneState(words[1]) || !IsOneState(words[0]) || words[3] > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (state 0x%x, previous 0x%x, facing %u)\n",
                                         (unsigned)words[1], (unsigned)words[0], (unsigned)words[3]);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    std::memcpy(m_Stats, stats, sizeof(stats));
    m_ePrevState = words[0];
    m_eState = words[1];
    m_uStateStep = words[2];
    m_eFacing = words[3];
    m_fWalkSpeed = walk;
    m_fCollisionRadius = radius;
    m_fAimAngle = aim;
    m_uTime = time;
    m_uTimer = timer;
    m_iActivityId = activity;
    m_uTeam = team;
    m_uWeapon = weapon;
    m_uUtility = utility;
    m_uSelected = selected;
    m_fFallTopY = fallTop;
    m_iDamageToShow = damage;
    m_bDamageOption1 = bytes[0];
    m_bDamageOption2 = bytes[1];
    m_bGestureRequest = bytes[2];
    m_bVisible = bytes[3];
    m_uFlags = flags;
    m_uFlags2 = flags2;
    m_fScale = scale;
    m_uLastInputTime = lastInput;
    m_eRuvaUtility = ruvaUtility;
    m_fWalkSpeedScale = walkScale;
    m_uTurnTime = turn;
    m_uJetPackTurnTime = jetTurn;
    m_uRecoverTime = recover;
    m_fGroundSlope = slope;
    m_fGroundSlopeSmoothed = slopeSmoothed;
    m_uOutsideX = outsideX;
    m_uAboveTop = aboveTop;
    uint32_t* pPad[11] = {&m_Pad.m_uLast,     &m_Pad.m_uHeld,      &m_Pad.m_uReleased, &m_Pad.m_uPressed,
                          &m_Pad.m_uLatched,  &m_Pad.m_uLast2,     &m_Pad.m_uHeld2,    &m_Pad.m_uPressed2,
                          &m_Pad.m_uLatched2, &m_Pad.m_uReleased2, &m_Pad.m_uStamp};
    for (uint32_t i = 0; i < 11; ++i) *pPad[i] = pad[i];
    for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i) m_Pad.m_Axes[i] = (int8_t)axes[i];
    m_Pad.m_nMouseX = mouseX;
    m_Pad.m_nMouseY = mouseY;
    m_Pad.m_nMouseDX = (int8_t)mouseDX;
    m_Pad.m_nMouseDY = (int8_t)mouseDY;
  }
  return n + CollidableEntity::RestoreFrom(in);
}

void Plob::PostRestoreSnapshot() {
  // The sounds a restored step must not carry on.
  for (uint32_t i : {3u, 4u, 7u, 8u})
    if (m_pSounds[i]) m_pSounds[i]->Stop();
  if (m_eState != OnJetPack)
    for (uint32_t i : {0u, 1u, 2u})
      if (m_pSounds[i]) m_pSounds[i]->Stop();
  if (m_pDummyRoundMesh && (m_eState == RuvaPowerBar || m_eState == InShot)) {
    m_pDummyRoundMesh->CreateMesh(9);
    if (m_pDummyRoundMesh->m_pMesh) m_pDummyRoundMesh->m_pMesh->SetVisibility(m_eState == RuvaPowerBar);
  }
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (pMan) pMan->HideNumberSprites();
  if (m_pMesh) {
    m_pMesh->CreateMesh(BaseMesh::kOwnScene);
    m_pMesh->SetOverallScale(pMan ? pMan->GetTweaks().m_fPlobScale : 1.5f);
  }
  if (pMan) pMan->PlaceDeathMesh(this, m_eState == Dying);
}

// ---- Team effects -------------------------------------------------------------

void Plob::Surrender() {
  m_uFlags |= 0x2000u;
  if (!m_pHeldMesh) return;
  m_pHeldMesh->DestroyMesh();
  m_pHeldMesh->PemblesExtraSpecialSecretInitialiseMesh("SurrenderHeld");
  m_pHeldMesh->CreateMesh(BaseMesh::kOwnScene);
  m_uUtilityFireSurrenderAnimIdx = m_pHeldMesh->GetAnimID("FireSurrender");
  m_pHeldMesh->PlayAnim((uint32_t)m_uUtilityFireSurrenderAnimIdx, 1.0f, true, false, 0.0f, false);
  if (m_pMesh) m_pMesh->PlayAnim((uint32_t)m_pMesh->GetAnimID("FireSurrender"), 1.0f, true, false, 0.0f, false);
}

void Plob::TriggerInvisibility() {
  if (m_iHitPoints > 0) m_uFlags2 |= kFlag2Invisible;
}

void Plob::LoseInvisibility() {
  if (m_pMagnetEffect && m_pMagnetEffect->AnyEmittersActive()) m_pMagnetEffect->StopParticles();
  if ((m_uFlags2 & kFlag2Invisible) && !IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Game, 14);
  m_uFlags2 &= ~kFlag2Invisible;
}
