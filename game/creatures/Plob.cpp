/*
 * Steps one creature through a state machine: LogicUpdate runs the base update, then the handler
 * of m_eState, and for the current creature also HandleInput, which reads the pad. Handlers change
 * state through ChangePlobState, which does the leaving and entering work. CheckForPlobOnGround
 * decides between standing, walking and falling, and m_uFlags carries facts such as on ground,
 * fire held and clip playing from step to step. SnapshotTo and RestoreFrom must handle the same
 * fields in the same order. Initialize must run before the first step, since it makes the meshes
 * and reads the clip times.
 */
#include "creatures/Plob.h"

#include <cmath>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "Xrm/XMeshInstance.h"
#include "ai/api/IComputerPlayer.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "landscape/BaseLandscape.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "screens/api/IDebugTools.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(Plob, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C8E51A2, 0x6D04,
                      0x4B9F, 0xA1E7, 0x52C0D9F3B864);
ZYM_INTERFACE_MAP(Plob, ZYM_INTERFACE(IXSerializable));

// The clip numbers are shared by all creatures, which load the same mesh, and LookUpAnims writes
// them again for each creature initialised. The single numbers start as -1, no clip; the arrays
// start as zeros and mean nothing before the first LookUpAnims.
int32_t Plob::m_uBaseAnimIdx = -1;
int32_t Plob::m_uWalkAnimIdx[kNumWalkAnims];
int32_t Plob::m_uTurnAnimIdx = -1;
int32_t Plob::m_uRecoverAnimIdx = -1;
int32_t Plob::m_uDieAnimIdx = -1;
int32_t Plob::m_IdleAnimIdx[kNumIdleAnims];
int32_t Plob::m_OtherAnimIdx[kNumOtherAnims];
int32_t Plob::m_uUtilityFireSurrenderAnimIdx = -1;

// The order is part of WalkPlob's arithmetic, which computes the index from the slope: index 0 for
// the steepest way down, 6 (Walk) for level ground and 12 for the steepest way up.
const char* const Plob::kWalkAnimNames[kNumWalkAnims] = {"WalkD6", "WalkD5", "WalkD4", "WalkD3", "WalkD2",
                                                         "WalkD1", "Walk",   "WalkU1", "WalkU2", "WalkU3",
                                                         "WalkU4", "WalkU5", "WalkU6"};
// Clips are picked by position, so a new name must not shift the others: LogicUpdate plays index
// 21 (Taunt) as a computer player's gesture and 20 (Wave) as anyone else's.
const char* const Plob::kIdleAnimNames[kNumIdleAnims] = {
    "LookBackDown", "LookBackMid", "LookBackUp",   "LookFwdDown", "LookFwdUp", "Juggle",    "Moustache",
    "EatDirt",      "Dance",       "Daft",         "Bored",       "Sleep",     "Sneeze",    "ScratchHead",
    "LookPlayer",   "InflateHead", "CleanBrows",   "EyeThrob",    "Attention", "Quizzical", "Wave",
    "Taunt",        "SoreHead",    "SadShakeHead", "Doh",         "Breathe",   "LowHealth", "Cough",
    "LookAround",   "Cheer",       "ClubIdle1",    "ClubIdle2",   "ClubIdle3", "ClubIdle4"};
// The clip constants, such as kTurnJetpackClip (18) and kFall2Clip (5), are positions in this
// list, so names may be added at the end but not in between.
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
// The position in this table is the sound's slot in m_pSounds, which other methods use as a bare
// number: EndTurn stops slot 4, the skip-go sound, and PostRestoreSnapshot lets slots 0 to 2 play
// on only in OnJetPack.
constexpr SoundSpec kSounds[Plob::kNumSounds] = {{51, 18, false, true},  {50, 18, false, true},  {49, 18, true, true},
                                                 {52, 18, true, true},   {78, 18, false, true},  {16, 18, false, false},
                                                 {15, 18, false, false}, {143, 19, true, false}, {56, 16, true, true}};
// The index of "TurnJetpack" in the other clips.
constexpr uint32_t kTurnJetpackClip = 18;
// The turn logic's states from its turn in play to its weapon at work.
constexpr uint32_t kTurnInPlay = 5;
constexpr uint32_t kTurnApplyingWeapon = 9;
// The weapons whose hands-on use hides the hat of the creature holding
// them, and the modifier slot of the hat node.
constexpr uint32_t kWeaponFirePunch = 9;
constexpr uint32_t kWeaponDragonBall = 10;
constexpr uint32_t kWeaponKamikaze = 17;
constexpr unsigned kHatModifierSlot = 5;
// A state word holds exactly one of the 29 state bits.
constexpr uint32_t kAllStates = 0x1FFFFFFF;
// A single bit shares nothing with the number below it: 0x40 & 0x3F is 0, while 0x60 & 0x5F leaves
// 0x40. Zero would pass that test, so it is turned away first.
bool IsOneState(uint32_t state) { return state != 0 && (state & (state - 1)) == 0 && (state & ~kAllStates) == 0; }

// A distance in whole units; a distance beyond the counter's range stops at
// its top.
uint32_t WholeUnits(float distance) { return distance < 4294967040.0f ? (uint32_t)distance : 0xFFFFFF00u; }

// Gives whole milliseconds with the fraction cut off: a clip of 0.5 seconds gives 500. A missing
// clip or mesh gives 0, so a timer built from it has run out as soon as it is set.
uint32_t ClipMs(BaseMesh* pMesh, int32_t anim) {
  return anim >= 0 && pMesh ? (uint32_t)(pMesh->GetAnimLength((uint32_t)anim) * 1000.0f) : 0;
}

}  // namespace

// Sets the weapon and utility clip numbers to -1, none. m_uUtilityFireSurrenderAnimIdx is shared
// by all creatures, so initialising one creature clears it for the rest; Surrender looks it up
// anew before it plays the clip.
void Plob::ResetStaticAnimIDs() {
  for (int32_t* p : {&m_uDrawWeaponAnimIdx, &m_uHoldWeaponAnimIdx, &m_uDrawUtilityAnimIdx, &m_uHoldUtilityAnimIdx,
                     &m_uUtilityDrawAnimIdx, &m_uUtilityHoldAnimIdx, &m_uUtilityFireSurrenderAnimIdx,
                     &m_uUtilityTurnJetpackAnimIdx, &m_uUtilityJetpackBurnerAnimIdx, &m_uUtilityAimNinjaropeAnimIdx,
                     &m_uUtilityFireDrillAnimIdx, &m_uUtilityOpenParachuteAnimIdx, &m_uUtilityCloseParachuteAnimIdx,
                     &m_uUtilityCoastParachuteAnimIdx, &m_JetpackSmokeNodeId})
    *p = -1;
  for (uint32_t i = 0; i < kNumClubs; ++i) m_uAimWeaponAnimIdx[i] = m_uFireWeaponAnimIdx[i] = -1;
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

// Gives null when the class cannot be created, so the result has to be tested before use. With a
// null name the mesh stays empty, as m_pHeldMesh does until something such as Surrender names a
// model for it.
ZymPtr<BaseMesh> Plob::MakeMesh(const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh.Get());
  if (pName) pMesh->InitialiseMesh(pName);
  return pMesh;
}

// Needs the main mesh loaded, hence its place after MakeMesh in Initialize. Without a mesh each
// number becomes -1, the value that ClipMs and the walking and turning code test for before they
// play a clip.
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

void Plob::MakeGravestone() {
  // The gravestone is a course object: made by its class name when the
  // game has it, and put up through the course objects' service.
  if (!ZymClassManager::FindClass("Gravestone", false)) return;
  ZymPtr<TaskObject> pGrave;
  pGrave.Attach(ClassFactory::CreateTask("Gravestone"));
  if (!pGrave) return;
  pGrave->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pGrave.Get());
}

// The order matters: the main mesh comes before LookUpAnims, which asks it for clip numbers, and
// those come before the ClipMs calls further down, which turn them into times. ResetStaticAnimIDs
// may follow LookUpAnims because the two write different numbers.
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
    // The dummy round is made now but stays hidden; after a restore it is shown only in
    // RuvaPowerBar, while the stroke is being powered.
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
  MakeGravestone();
  LookUpAnims();
  m_fGroundSlope = m_fGroundSlopeSmoothed = 0.0f;
  TeamData* pTeam = CommonGameData::GetGameSlotTeam(0);
  m_eRuvaUtility = pTeam ? pTeam->GetCurrentUtility() : 7;
  ResetStaticAnimIDs();
  m_uSpeechBank = kNoSpeechBank;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // Without a manager fixed values replace the tweaks. The 1.5 appears again in
  // PostRestoreSnapshot, which sets the scale anew, so both places must change together.
  const float meshScale = pMan ? pMan->GetTweaks().m_fPlobScale : 1.5f;
  if (m_pMesh) m_pMesh->SetOverallScale(meshScale);

  // A creature initialised a second time keeps only the bits in kFlagsKeptByInitialize. With
  // kFlagOnGround set, MeasureOutside and the sum of falling speeds leave out the creature that
  // has not been placed yet.
  m_uFlags = (m_uFlags & kFlagsKeptByInitialize) | kFlagVisible | kFlagOnGround;
  m_uFlags2 &= ~(kFlag2Poisoned | kFlag2Invisible | 0x8u);
  m_iDamageToShow = 0;
  m_bDamageOption1 = m_bDamageOption2 = 0;
  m_bGestureRequest = 0;
  m_bVisible = 1;
  // No gravity acts until SetActive(true) sets the factor to 1, so the creature stays where it is
  // parked, at y -20 below the world's floor.
  m_fGravityFactor = 0.0f;

  SetPosition(0.0f, -20.0f, false);
  SetOrientation(0.0f, 0.0f, 0.0f, false);
  SetVelocity(0.0f, 0.0f, false);
  // Starting in Falling means that a creature put into play finds its footing through the ordinary
  // landing code in UpdateState_FT_Common, with no special case for the first step.
  m_eState = Falling;
  m_ePrevState = Idle;
  m_uStateStep = 0;
  m_eFacing = 0;
  m_fAimAngle = 45.0f;
  m_fWalkSpeed = 0.0f;
  m_uTime = m_uTimer = 0;
  m_fFallTopY = 0.0f;
  m_uOutsideX = m_uAboveTop = 0;
  m_vTargetPos = XVector3{0.0f, 0.0f, 0.0f};
  m_iWalkAnim = -1;
  m_bTurnHalfway = 0;
  ForgetShotPreview();
  m_fTailConformFactor = 1.0f;
  m_fAimAngleTarget = 45.0f;
  m_uFallSpeedSum = 0;
  m_vStrikePos = m_vCloudPos = XVector3{0.0f, 0.0f, 0.0f};
  m_fBoltWidth = 0.0f;
  m_iCloudActivityId = -1;
  m_uPendingWeapon = kNone;
  m_fRopeAimTime = 1.0f;
  m_fAimAngleShown = 45.0f;
  m_fFingerPowerLevel = m_fPowerBarLevel = m_fPowerBarSpeed = 0.0f;
  m_fPowerBarDirection = m_fPowerBarAccel = 1.0f;
  m_bTapTapControl = 0;
  m_fSpin = m_fAftertouch = 0.0f;
  m_uAftertouchTime = 0;
  m_vSlideLastPos = XVector3{0.0f, 0.0f, 0.0f};
  m_uSlideSteps = m_uSlideStepsSinceBounce = m_uSlideBounces = m_uSlideFaceCountdown = 0;
  m_bSlideHit = 0;
  m_uMarkedForDeath = 0;
  m_uDrowned = 0;
  m_fAftertouchDecay = kAftertouchDecay;
  m_fMouseDragPrev = 0.0f;
  m_iMouseXPrev = 0;
  for (uint32_t& left : m_uRuvaUtilityLeft) left = 0;
  m_uRuvaUtilityStatus = kUtilityStatusNone;
  m_uRuvaUtilityStartTime = 0;
  m_uIdleState = kIdleNone;
  m_iIdleActivityId = -1;
  m_iRopeShotsLeft = 0;
  m_fJetThrustX = m_fJetThrustY = 0.0f;
  m_iJetFuel = SchemeJetFuel();
  m_fJetWobble = 1.0f;
  m_fLastWalkAnimTime = 1.0f;
  m_iActivityId = -1;
  m_uWeapon = m_uSelected = CommonGameData::GetStartingWeapon();
  m_uUtility = 0xFFFFFFFFu;
  m_uFuseSetting = 0;
  m_Pad.Clear();
  m_fScale = 1.0f;
  m_iHitPoints = 100;
  m_uLastInputTime = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;

  m_fWalkSpeedScale = pMan ? pMan->GetTweaks().m_fWalkSpeed : 10.0f;
  // HandleInput_Walking plays the turn clip at speed 20, so the turn takes a twentieth of the
  // clip's length: a clip of 2000 ms turns the creature in 100 ms. The two numbers belong
  // together.
  m_uTurnTime = ClipMs(m_pMesh.Get(), m_uTurnAnimIdx) / 20;
  m_uJetPackTurnTime = ClipMs(m_pMesh.Get(), m_OtherAnimIdx[kTurnJetpackClip]);
  m_uRecoverTime = ClipMs(m_pMesh.Get(), m_uRecoverAnimIdx);

  CollisionVolume volume;
  // The offset equals the half height, so the box stands on the creature's position: at scale 1 it
  // is 4 wide and reaches from the feet to 5 units above them. The ground probes count on the
  // position being at the feet.
  volume.m_vOffset = XVector3{0.0f, 2.5f * m_fScale, 0.0f};
  volume.m_fHalfWidth = 2.0f * m_fScale;
  volume.m_fHalfHeight = 2.5f * m_fScale;
  volume.m_uClass = CollisionMan::kClassPlob;
  if (AddCollisionVolume(volume) >= 0) EnableCollisions(kMask);
  const float w = volume.m_fHalfWidth, h = volume.m_fHalfHeight;
  // The radius is measured from the feet, not from the middle of the box, so the offset is added
  // to the half diagonal: at scale 1 that is 2.5 + sqrt(4 + 6.25), about 5.7, enough to enclose
  // the whole box.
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
  SetSpeechBank(kNoSpeechBank);
  if (m_iIdleActivityId >= 0 && ActivityMan::c_pTheInstance)
    ActivityMan::c_pTheInstance->Unregister((uint32_t)m_iIdleActivityId);
  // Set back to -1 so that a second CleanUp does not unregister an id that may by then belong to
  // another activity.
  m_iIdleActivityId = -1;
  CollidableEntity::CleanUp();
}

// Takes the kMaskDropped classes out of any mask, so a state handler that asks for more cannot
// switch them on through this call.
void Plob::EnableCollisions(uint32_t mask) { CollidableEntity::EnableCollisions(mask & ~kMaskDropped); }

// Facing 1 is a half turn about y; any other value is no turn. Returns false when nothing had to
// change, while bForce writes the orientation again even for the same facing.
bool Plob::SetFacing(uint32_t facing, bool bForce) {
  if (!bForce && facing == m_eFacing) return false;
  XVector3 o = GetOrientation();
  SetOrientation(o.x, facing == 1 ? 3.14159265f : 0.0f, o.z, true);
  m_eFacing = facing;
  return true;
}

bool Plob::IsAI() const { return g_Turns->IsAITeam(m_uTeam); }

// Without game data the answer is false, so HandleInput treats the game as golf and starts the
// stroke on fire. LogicUpdate's own golf test is false in that case too, so the two are not exact
// opposites.
bool Plob::IsBattleGame() {
  return CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() != CommonGameData::kLogicType_Golf;
}

// Notes the current creature as the last one to hurt this one. A creature that hurts itself, as by
// its own fall, is not noted, and neither is anyone outside turn states 5 to 9. With no turn logic
// the state test is passed over and the note is made.
void Plob::AddPendingDamage(int32_t amount, bool, bool) {
  if (amount <= 0 || IsPhantom()) return;
  // Between turns (damage steps, poison, totems, sudden death) nobody's
  // action hurts.
  uint32_t state = 0;
  if (g_Turns->GetTurnLogicState(state) && (state < kTurnInPlay || state > kTurnApplyingWeapon)) return;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  Plob* pBy = pMan ? pMan->GetRealPlob() : nullptr;
  if (!pBy || pBy == this || pBy->IsPhantom()) return;
  const int32_t index = pMan->GetPlobIndex(pBy);
  if (index >= 0) m_iLastHurtBy = index;
}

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
  // Returns the state that was left. Asking for the state already held leaves m_ePrevState alone
  // but still sets m_uStateStep back to 0, so it restarts the state's steps.
  const uint32_t old = m_eState;
  // Runs before m_eState moves on, so the clean-up still sees InShot; LeaveRuvaStroke below runs
  // when the new state is already set.
  if (old == InShot && state != InShot) CleanUpInShotState();
  if (state != old) {
    m_eState = state;
    m_ePrevState = old;
    // A teleport that is broken off part way must not leave the creature hidden, so leaving either
    // kind makes it visible, whatever step it had reached.
    if (old == Teleporting || old == EmergencyTeleport) m_uFlags |= kFlagVisible;
    if (state == Idle) IdleAnimReset();
  }
  if (state == Dying || state == Drowning) SetMarkedForDeath(0);
  if ((state == Idle || state == Blasted) &&
      (old == Teleporting || old == EmergencyTeleport || old == UsingLightningStrike) && m_pHeldMesh)
    m_pHeldMesh->DestroyMesh();
  if (old == RuvaPowerBar) LeaveRuvaStroke();
  if (state == Turning) m_bTurnHalfway = 0;
  m_uStateStep = 0;
  return old;
}

void Plob::LeaveFallAnim() {
  // The flag covers walk clips as well as falls, since WalkPlob sets it too. Without it nothing is
  // touched, so an idle look keeps playing.
  if (!(m_uFlags & kFlagFallAnim) || IsPhantom()) return;
  m_uFlags &= ~kFlagFallAnim;
  m_iWalkAnim = -1;
  // The check is forced, so a creature at rest is settled again too. When it finds ground it also
  // zeroes the velocity, so a caller that still needs the speed of the fall has to read it first,
  // as UpdateState_FT_Common does.
  CheckForPlobOnGround(true, false, false, true, false);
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
      // A gesture lasts as long as its clip. With no mesh or no clip playing it ends at the next
      // step instead of holding the creature for good.
      if (!m_pMesh || m_pMesh->GetCurrentAnim() < 0) ChangePlobState(Idle);
      return;
    case Jumping:
      return;
    case Idle:
      UpdateState_Idle();
      // The handler may have left Idle, for instance by starting a fall, so the state is tested
      // again before the game-over looks are considered; InShot does the same.
      if (m_eState == Idle) UpdateGameOverIdle();
      return;
    case Walking:
      UpdateState_Walking();
      return;
    case Turning:
      UpdateState_Turning();
      return;
    case Falling:
    case RopeFalling:
      UpdateState_FT_Common();
      return;
    case Recovering:
      UpdateState_Recovering();
      return;
    case Blasted:
      UpdateState_Blasted();
      return;
    case Dying:
      UpdateState_Dying();
      return;
    case Drowning:
      UpdateState_Drowning();
      return;
    case Surrendering:
      UpdateState_Surrendering();
      return;
    case SkippingGo:
      UpdateState_SkippingGo();
      return;
    case Sliding:
      UpdateState_Sliding();
      return;
    case Teleporting:
      UpdateState_Teleporting();
      return;
    case EmergencyTeleport:
      UpdateState_EmergencyTeleport();
      return;
    case UsingLightningStrike:
      UpdateState_UsingLightningStrike();
      return;
    case RuvaPowerBar:
      UpdateState_RuvaPowerBar(time);
      return;
    case FiringWeapon:
      UpdateState_FiringWeapon();
      return;
    case InShot:
      UpdateState_InShot(time);
      if (m_eState == InShot) UpdateGameOverIdle();
      return;
    case UsingGirder:
      UpdateState_UsingGirder();
      return;
    case UsingDrill:
      UpdateState_UsingDrill();
      return;
    case BlowTorching:
      UpdateState_BlowTorching();
      return;
    case FirePunching:
      UpdateState_FirePunching();
      return;
    case DoingKamikaze:
      UpdateState_DoingKamikaze();
      return;
    // Rope, jet pack and parachute.
    case OnNinjaRope:
      UpdateState_OnNinjaRope();
      return;
    case OnJetPack:
      UpdateState_OnJetPack();
      return;
    case OnParachute:
      UpdateState_OnParachute();
      return;
    default:
      // Any other value is no state: nothing runs.
      return;
  }
}

bool Plob::HandleInput_FireButton() {
  // While the creature walks by itself to a target, fire is ignored.
  if (m_uFlags2 & (kFlag2WalkLeft | kFlag2WalkRight)) return false;
  const bool bFire = (m_Pad.m_uHeld & kPadFire) != 0;
  // Only a change of the button goes on, both press and release. kFlagFireHeld still holds the
  // last step's value here, because HandleInput brings it up to date after the state's handler has
  // run.
  if (bFire == ((m_uFlags & kFlagFireHeld) != 0)) return false;
  if (bFire) m_uFlags |= kFlagFirePressed;
  if (m_uFlags & kFlagTurnOver) return false;
  // A utility in use comes before the weapon, so with both set the fire button works the utility.
  if (m_uUtility != kNone) return HandleInput_FireButton_Utility();
  if (m_uWeapon != kNone) return HandleInput_FireButton_Weapon();
  return false;
}

void Plob::HandleInput() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pMan->IsCurrentPlob(this)) return;
  const bool bFire = (m_Pad.m_uHeld & kPadFire) != 0;
  switch (m_eState) {
    case Idle: {
      // The cases leave with break, not return, so that the held flag at the end of the method is
      // brought up to date even when a walk begins.
      if (HandleInput_WalkButtons()) break;
      TakeClubUpAgain();
      HandleInput_AimButtons();
      // A battle weapon or utility is fired through its own handler, which
      // powers the weapon up while fire is held; only a golf game swings.
      const bool bBattle = IsBattleGame();
      // Without one nothing fires: a battle game has no club to swing.
      if (bBattle && (m_uWeapon != kNone || m_uUtility != kNone))
        HandleInput_FireButton();
      else if (!bBattle && ((m_Pad.m_uPressed & kPadFire) || IsBallControlHeld()))
        StartRuvaStroke();
      break;
    }
    case Targeting:
      if (HandleInput_WalkButtons()) break;
      HandleInput_AimButtons();
      HandleInput_FireButton();
      break;
    case Falling:
      // A rope or parachute can still be fired during a short fall; once the fall counts as long,
      // the button no longer helps.
      if ((m_uUtility == kUtilityRope || m_uUtility == kUtilityParachute) && !(m_uFlags & kFlagLongFall))
        HandleInput_FireButton();
      break;
    case BlowTorching:
      HandleInput_AimButtons();
      // A fresh press is asked for: the press that lit the torch is still held in the steps after
      // it and would put the torch out at once. A phantom ends its torch too but asks for no end
      // of turn.
      if (bFire && !(m_uFlags & kFlagFireHeld)) {
        EndBlowTorchSequence();
        if (!IsPhantom()) m_uFlags |= kFlagEndTurnRequest;
      }
      break;
    case SkippingGo:
    case Surrendering:
      HandleInput_WalkButtons();
      break;
    case FiringWeapon:
    case RopeFalling:
      HandleInput_FireButton();
      break;
    case UsingDrill:
      if (m_uStateStep == 1) HandleInput_WalkButtons();
      HandleInput_FireButton();
      break;
    case Walking:
      HandleInput_Walking();
      break;
    case InShot:
      HandleInput_InShot();
      break;
    case UsingGirder:
      HandleInput_UsingGirder();
      break;
    // Rope, jet pack and parachute.
    case OnNinjaRope:
      HandleInput_OnNinjaRope();
      break;
    case OnJetPack:
      HandleInput_OnJetPack();
      break;
    case OnParachute:
      HandleInput_OnParachute();
      break;
    case RuvaPowerBar:
      HandleInput_AimButtons();
      break;
    default:
      break;
  }
  // Written last on purpose: the handlers above compare the button with this flag to find a press
  // or a release, and would see no change if it were set before them. In UsingGirder a second pad
  // bit counts as held as well.
  const bool bHeld = bFire || (m_eState == UsingGirder && (m_Pad.m_uHeld & 0x10000));
  if (bHeld)
    m_uFlags |= kFlagFireHeld;
  else
    m_uFlags &= ~kFlagFireHeld;
}

int32_t Plob::LogicUpdate(uint32_t time) {
  if (g_Tutorials->IsBaseLessonRunning()) {
    if (g_Tutorials->IsDrowningPlobHack()) m_uFlags |= kFlagActive;
    m_uFlags &= ~(kFlagTurnOver | 0x80000000u);
  }
  // An inactive creature does nothing but end its activity, so nothing goes on waiting for it.
  if (!IsActive()) {
    EndActivity(m_iActivityId);
    return 16;
  }
  // The amount is cleared once it has been announced, so one hurt shows one number however many
  // steps follow.
  if (m_iDamageToShow != 0) {
    PlayEvents::Damage(GetPosition(), m_iDamageToShow, m_bDamageOption1 != 0, m_bDamageOption2 != 0);
    m_iDamageToShow = 0;
  }
  if (m_eState != Drowning) m_fAirResistance = 0.0001f;
  PreUpdate_NinjaRope();
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const bool bCurrent = pMan && pMan->IsCurrentPlob(this);
  if (bCurrent)
    if (CollidableEntity* pRound = WeaponsService::Instance().GetCurrentActiveRound())
      CollisionsService::Instance().IgnoreEntity(pRound);
  DisableCollisions(0x1210042);
  CollidableEntity::LogicUpdate(time);
  m_uTime = time;
  // The current creature at rest needs no landscape collision, as the probes of
  // CheckForPlobOnGround keep its footing. Every other creature has it switched on, and state
  // handlers such as UpdateState_Idle may switch it on again later in the step.
  if (bCurrent && IsAtRest()) {
    DisableCollisions(CollisionMan::kClassLandscape);
  } else {
    EnableCollisions(CollisionMan::kClassLandscape);
    if (m_eState == Sliding) MovePlob();
  }
  ProdNeighbours();
  if (m_eState != DoingKamikaze && m_eState != Blasted) {
    XVector3 o = GetOrientation();
    if (o.z > 0.00001f) SetOrientation(o.x, o.y, 0.0f, false);
  }
  UpdateState(time);
  if ((m_uFlags & kFlagContention) && m_eState != Sliding) CheckForPlobContention();
  // Asked again because the state handler may have taken the creature out of play. Input is read
  // after the state's update, so a button pressed now changes the state whose handler runs in the
  // next step.
  if (IsActive() && bCurrent) {
    HandleInput();
    if (m_eState == Walking || m_eState == Sliding) MovePlob();
    UpdateWeapon();
    PostUpdate_NinjaRope();
    if (!IsPhantom()) g_DebugTools->FubaromatonTest(this);
  }
  if ((m_uFlags & kFlagTrail) && m_pBlastedTrail) m_pBlastedTrail->SetPosition(GetPosition());
  float water = 0.0f;
  if (IsActive() && g_Backdrop->GetWaterLevel(water) && GetPosition().y <= water && !g_Tutorials->IsDrowningPlobHack())
    DrownPlob();
  // The time moves on in every state but Idle and while anything is held, so the gap between it
  // and m_uTime measures how long the creature has stood with no input.
  if (!(m_eState == Idle && m_Pad.m_uHeld == 0)) m_uLastInputTime = m_uTime;
  PostUpdate_Thinks(time);
  if (!(m_uFlags & kFlagOnGround)) MeasureOutside();
  ShowHat(
      !(bCurrent && (m_uWeapon == kWeaponFirePunch || m_uWeapon == kWeaponDragonBall || m_uWeapon == kWeaponKamikaze)));
  const bool bGolf =
      CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == CommonGameData::kLogicType_Golf;
  // An invisible creature is still drawn where its own team plays: in a battle game it is shown
  // for a local team and hidden for a remote one. In golf invisible means hidden from everyone.
  m_bVisible = !(m_uFlags2 & kFlag2Invisible) || (!bGolf && g_Turns->IsTeamLocal(m_uTeam)) ? 1 : 0;
  if (m_bGestureRequest) {
    // Cleared before the clip starts, so one request gives one gesture.
    m_bGestureRequest = 0;
    ChangePlobState(Gesturing);
    const int32_t anim = IsAI() ? m_IdleAnimIdx[21] : m_IdleAnimIdx[20];
    if (m_pMesh && anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
    PlaySound(kSpeechGesture, kNoSpeechBank, false);
  }
  if (m_uFlags2 & kFlag2Invisible) {
    // The effects are moved far below the world rather than stopped, so they do not give an
    // invisible creature away. UpdateState puts the magnet effect back on the creature each step,
    // so this has to come after it.
    const XVector3 away = {0.0f, -10000.0f, 0.0f};
    if (m_pMagnetEffect) m_pMagnetEffect->SetPosition(away);
    if (m_pTeleportEffect) m_pTeleportEffect->SetPosition(away);
  }
  UpdateShotPreview();
  uint32_t turnState = 0;
  if (bCurrent && g_Turns->GetTurnLogicState(turnState) && turnState == kTurnStatePreTurn)
    m_fSpin = m_fAftertouch = 0.0f;
  return 16;
}

CollisionVolume* Plob::FindPlobVolume() const {
  CollisionsService* pCollisions = CollisionsService::Running();
  const int32_t id = GetCollisionVolumeId();
  // The id is checked against the current number of volumes before use, so callers get null for a
  // creature without a volume and while no collision manager runs.
  if (!pCollisions || id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) return nullptr;
  return pCollisions->GetCollisionVolume((uint32_t)id);
}

void Plob::ProdNeighbours() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // Idle and surrendering creatures prod nobody, so a crowd that simply stands does not keep
  // waking itself step after step.
  if (!pMan || m_eState == Idle || m_eState == Surrendering) return;
  ProdPlobsAround();
}

void Plob::ProdPlobsAround() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  const CollisionVolume* pVolume = FindPlobVolume();
  if (!pMan || !pVolume) return;
  // The current creature is spared while the turn is being played.
  uint32_t state = 0;
  // The range is 5 to 10 here, one state longer than the 5 to 9 of AddPendingDamage. With no turn
  // logic the current creature is spared as well.
  const bool bSpare = !g_Turns->GetTurnLogicState(state) || (state >= 5 && state <= 10);
  pMan->ProdNearbyPlobs(pVolume->m_vCentre, 2.0f * pVolume->m_fRadius, this, bSpare);
}

// Counts whole units, so x at -3.7 gives 3. Neither counter is set back when the creature is
// inside, so each keeps its last reading; LogicUpdate calls this only while the creature is off
// the ground.
void Plob::MeasureOutside() {
  LandscapeService* pLandMan = LandscapeService::Running();
  if (!pLandMan) return;
  const BaseLandscape& land = *pLandMan->GetLandscape();
  const XVector3& v = GetPosition();
  if (v.x < 0.0f)
    m_uOutsideX = WholeUnits(-v.x);
  else if (v.x > land.GetWorldWidth())
    m_uOutsideX = WholeUnits(v.x - land.GetWorldWidth());
  if (v.y > land.GetWorldHeight()) m_uAboveTop = WholeUnits(v.y - land.GetWorldHeight());
}

// The factor is 2 up to 20 units, then grows by 0.02 a unit until it reaches 5 at 170: a distance
// of 70 gives 3. WalkDistanceFactor repeats this arithmetic for the pace of the walk clip, so a
// change here belongs there too, or the feet no longer match the speed.
float Plob::AutoWalkFactor(float distance) {
  if (distance < 20.0f) return 2.0f;
  if (distance - 20.0f > 150.0f) return 5.0f;
  return 2.0f + 0.02f * (distance - 20.0f);
}

void Plob::ProcessInput(uint32_t, uint32_t pad, uint32_t frame) {
  // While rope plans are queued the pad of a computer player is left as it is, so real input does
  // not overwrite what the plan needs.
  if (g_ComputerPlayer->IsAIRopePlannerBusy() && IsAI()) return;
  const uint32_t walk = m_uFlags2 & (kFlag2WalkLeft | kFlag2WalkRight);
  if (!walk) {
    m_Pad.GetVirtualInput(pad, frame, nullptr);
    // A button already down when a player's golfer began to listen (the key
    // that answered the hot-seat banner or closed a card) is not held for it
    // until it is let go: only what is pressed while it listens counts.
    if (!IsBattleGame() && !IsAI()) m_Pad.m_uHeld &= m_Pad.m_uLatched;
  } else {
    const float distance = std::fabs(m_vTargetPos.x - GetPosition().x);
    // The walk slows down as it nears the target: with a base speed of 10 the creature moves at 30
    // from 70 units away and at 20 within the last 20.
    const float speed = AutoWalkFactor(distance) * m_fWalkSpeedScale;
    if (walk & kFlag2WalkLeft) {
      // The walk button is held on the creature's behalf, so the ordinary walking code does the
      // rest; HandleInput_Walking lets both buttons go on arrival.
      m_Pad.m_uHeld |= kPadLeft;
      m_fWalkSpeed = -speed;
    } else {
      m_Pad.m_uHeld |= kPadRight;
      m_fWalkSpeed = speed;
    }
  }
  // Masking comes last, so a lesson can also drop the buttons the automatic walk has just put in.
  if (g_Tutorials->IsBaseLessonRunning()) g_Tutorials->MaskTutorialInput(m_Pad);
}

void Plob::SetActive(bool bActive) {
  if (bActive == IsActive()) return;
  if (bActive) {
    m_fGravityFactor = 1.0f;
    SetCollisionVolumeActive(true);
    m_uFlags |= kFlagVisible;
  } else {
    HideWeapon();
    // With gravity off, at rest and without a collision volume, an inactive creature stays where
    // it is and nothing hits it until SetActive(true).
    m_fGravityFactor = 0.0f;
    SetAtRest(true);
    SetCollisionVolumeActive(false);
    m_uFlags &= ~kFlagVisible;
  }
  // Comes after both branches because activation has just set the visible flag; a phantom must
  // stay hidden even while active.
  if (IsPhantom()) m_uFlags &= ~kFlagVisible;
  if (bActive)
    m_uFlags |= kFlagActive;
  else
    m_uFlags &= ~kFlagActive;
  m_uFlags &= ~(kFlagTurnOver | 0x80000000u);
}

void Plob::SetAsCurrentPlob(bool bCurrent) {
  if (bCurrent) {
    // The bits include the surrendered flag (0x2000) and the one that keeps the parachute shut
    // (0x40000000), so neither is carried into a new turn. They are cleared before TidyUpPlob
    // runs, because that method reads 0x2000.
    m_uFlags &= ~(0x100u | 0x200u | 0x1000u | 0x2000u | 0x40000000u);
    m_fAimAngleShown = m_fAimAngle;
    SetAtRest(false);
    IdleAnimReset();
    m_uLastInputTime = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
  }
  TidyUpPlob();
}

// Brings the creature back to a plain standing look. It runs both when a creature becomes current
// and when it stops being so, so it has to be harmless when there is nothing to put away.
void Plob::TidyUpPlob() {
  CancelCurrentUtility(kNone);
  HideWeapon();
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->InvalidateTarget();
  m_Pad.Clear();
  LeaveFallAnim();
  if (m_pMesh) m_pMesh->StopAnim(false);
  if (m_pBlastedTrail && m_pBlastedTrail->AnyEmittersActive()) m_pBlastedTrail->StopParticles();
  for (ZymPtr<BaseMesh>& p : m_pArrowMeshes)
    if (p) p->DestroyMesh();
  // Bit 0x2000 marks a surrendered creature, whose held mesh is what Surrender put in its hands,
  // so it is kept.
  if (m_pHeldMesh && !(m_uFlags & 0x2000)) m_pHeldMesh->DestroyMesh();
  if (PlobMan* pMan = PlobMan::c_pTheInstance) pMan->PlaceDeathMesh(this, false);
  m_uFlags &= ~(kFlagTrail | kFlagTurnOver | 0x80000u | 0x80000000u);
  m_bSlideHit = 0;
  m_uDrowned = 0;
}

void Plob::EndTurn() {
  // A rope, girder, jet pack or bridge kit in use is put away; so is a
  // parachute, and then the fall that follows does not open it again.
  switch (m_uUtility) {
    case kUtilityRope:
    case kUtilityGirder:
    case kUtilityJetPack:
    case kUtilityBridgeKit:
      CancelCurrentUtility(kNone);
      break;
    case kUtilityParachute:
      CancelCurrentUtility(kNone);
      m_uFlags |= kFlagParachuteManual;
      break;
    default:
      if (m_eState == UsingGirder) CancelCurrentUtility(kNone);
      break;
  }
  // A teleport or lightning strike is called off only in its step 1; in any other step it runs on
  // to its own end.
  if (m_eState == RuvaPowerBar || m_eState == Surrendering || m_eState == SkippingGo ||
      ((m_eState == Teleporting || m_eState == UsingLightningStrike) && m_uStateStep == 1))
    ChangePlobState(Idle);
  if (!IsPhantom()) {
    // The activity stands for a creature that still has to come to rest after its time ran out;
    // UpdateState_Idle ends it once it does. An id already held is kept, so no second one is
    // registered over it and lost. A phantom takes no part in this.
    if (m_iActivityId < 0 && ActivityMan::c_pTheInstance)
      m_iActivityId = ActivityMan::c_pTheInstance->Register("plob timed out", 3, &m_Trackable);
    m_uFlags |= kFlagTurnOver;
  }
  // No spin or power is carried into the next turn.
  m_fSpin = 0.0f;
  m_fPowerBarLevel = 0.0f;
  // The next turn previews its aim afresh.
  m_ShotPreview.m_fAim = kNoPreviewAim;
  // The skip-go sound stops.
  if (m_pSounds[4] && m_pSounds[4]->IsPlaying()) m_pSounds[4]->Stop();
}

// ---- Snapshot -------------------------------------------------------------

uint32_t Plob::SnapshotTo(SnapshotWriter& out) {
  // n counts the bytes written, and the block is filled with zeros up to kBlockSize, so the base
  // class's data starts at the same place however many fields there are. A new field goes after
  // the last one, with a matching read at the same place in RestoreFrom.
  uint32_t n = 0;
  for (uint32_t s : m_Stats) n += out.PutU32(s);
  // The order is previous state, state, step, facing. RestoreFrom checks these words by position,
  // so changing it here alone would test the wrong values.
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
  // Each group of fields has its own Snapshot, Read and Apply methods. These calls and the Read
  // calls in RestoreFrom must stay in the same order, as the stream carries no field names.
  n += SnapshotFooting(out);
  n += SnapshotLightning(out);
  n += SnapshotStroke(out);
  n += SnapshotSlides(out);
  n += SnapshotInShot(out);
  n += SnapshotLooks(out);
  // Thinking and the input tests.
  n += out.PutU32(m_uThoughtIcon);
  n += out.PutU32(m_uLastThinkTime);
  n += out.PutU32(m_uTestClock);
  n += SnapshotGirder(out);
  n += SnapshotFlight(out);
  // The creature that last hurt this one, as its index + 1 (0: none, so
  // that the block's zero filling reads as none).
  n += out.PutU32((uint32_t)(m_iLastHurtBy + 1));
  n += SnapshotShotPreview(out);
  n += out.PutU32(m_uFuseSetting);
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
  FootingFields footing;
  n += ReadFooting(in, footing);
  LightningFields lightning;
  n += ReadLightning(in, lightning);
  StrokeFields stroke;
  n += ReadStroke(in, stroke);
  SlideFields slides;
  n += ReadSlides(in, slides);
  InShotFields inShot;
  n += ReadInShot(in, inShot);
  LooksFields looks;
  n += ReadLooks(in, looks);
  uint32_t thoughtIcon = 0, lastThink = 0, testClock = 0;
  n += in.GetU32(thoughtIcon);
  n += in.GetU32(lastThink);
  n += in.GetU32(testClock);
  GirderFields girder;
  n += ReadGirder(in, girder);
  FlightFields flight;
  n += ReadFlight(in, flight);
  uint32_t hurtBy = 0;
  n += in.GetU32(hurtBy);
  ShotPreviewCache preview;
  n += ReadShotPreview(in, preview);
  uint32_t fuse = 0;
  n += in.GetU32(fuse);
  // The stored value is the index plus one, so 0 means nobody and kMaxPlobs still names the last
  // creature; only larger values are refused. The range is checked before the one is taken off
  // again.
  if (hurtBy > PlobMan::kMaxPlobs) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (last hurt by creature %u)\n", (unsigned)hurtBy - 1);
    // Failing the reader does not leave the method: the rest is still read, but the applying
    // blocks below are passed over, so the creature keeps its old values.
    in.Fail();
  }
  if (thoughtIcon >= kNumThoughtIcons) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (thought icon %u)\n", (unsigned)thoughtIcon);
    in.Fail();
  }
  // Steps over the zero filling, whose bytes are read but not checked, so that the base class
  // reads from the place where SnapshotTo wrote.
  while (n < kBlockSize && !in.IsFailed()) {
    uint8_t zero;
    n += in.GetU8(zero);
  }
  // A word with two state bits or none would match no case in UpdateState and leave the creature
  // stuck. Facing indexes no table, but 0 and 1 are the two values the turning code flips between.
  if (!IsOneState(words[1]) || !IsOneState(words[0]) || words[3] > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (state 0x%x, previous 0x%x, facing %u)\n",
                                         (unsigned)words[1], (unsigned)words[0], (unsigned)words[3]);
    in.Fail();
  }
  // A reader that only tests the data never gets in here, so the creature stays untouched until a
  // pass that applies, and then only if no check above has failed.
  if (in.IsApplying() && !in.IsFailed()) {
    std::memcpy(m_Stats, stats, sizeof(stats));
    m_ePrevState = words[0];
    m_eState = words[1];
    m_uStateStep = words[2];
    m_eFacing = words[3];
    m_uThoughtIcon = thoughtIcon;
    m_iLastHurtBy = (int32_t)hurtBy - 1;
    m_uLastThinkTime = lastThink;
    m_uTestClock = testClock;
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
    // pPad lists the members in the order of the pad array in SnapshotTo; the two lists must be
    // changed together, or buttons come back in the wrong fields.
    for (uint32_t i = 0; i < 11; ++i) *pPad[i] = pad[i];
    for (uint32_t i = 0; i < VPadStatus::kNumAxes; ++i) m_Pad.m_Axes[i] = (int8_t)axes[i];
    m_Pad.m_nMouseX = mouseX;
    m_Pad.m_nMouseY = mouseY;
    m_Pad.m_nMouseDX = (int8_t)mouseDX;
    m_Pad.m_nMouseDY = (int8_t)mouseDY;
  }
  if (in.IsApplying() && !in.IsFailed()) {
    ApplyFooting(footing);
    ApplyLightning(lightning);
    ApplyStroke(stroke);
    ApplySlides(slides);
    ApplyInShot(inShot);
    ApplyLooks(looks);
    ApplyGirder(girder);
    ApplyFlight(flight);
    m_ShotPreview = preview;
    m_uFuseSetting = fuse;
  }
  // The base class reads its part even when nothing is applied or the reader has failed, so its
  // own checks run in a testing pass too.
  return n + CollidableEntity::RestoreFrom(in);
}

// Builds again what a snapshot does not hold, such as meshes, sounds and the drawn path, from the
// state just restored, so it has to follow RestoreFrom.
void Plob::PostRestoreSnapshot() {
  // The remembered preview came back with the game, the drawn path did
  // not: the next step flies the same preview again for its dots.
  m_bShotPreviewStale = 1;
  // The sounds a restored step must not carry on.
  for (uint32_t i : {3u, 4u, 7u, 8u})
    if (m_pSounds[i]) m_pSounds[i]->Stop();
  if (m_eState != OnJetPack)
    for (uint32_t i : {0u, 1u, 2u})
      if (m_pSounds[i]) m_pSounds[i]->Stop();
  if (m_pDummyRoundMesh && (m_eState == RuvaPowerBar || m_eState == InShot)) {
    m_pDummyRoundMesh->CreateMesh(9);
    // The round is made for both states but seen only while the stroke is powered; in InShot it
    // waits hidden.
    if (m_pDummyRoundMesh->m_pMesh) m_pDummyRoundMesh->m_pMesh->SetVisibility(m_eState == RuvaPowerBar);
  }
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (pMan) pMan->HideNumberSprites();
  if (m_pMesh) {
    m_pMesh->CreateMesh(BaseMesh::kOwnScene);
    m_pMesh->SetOverallScale(pMan ? pMan->GetTweaks().m_fPlobScale : 1.5f);
  }
  if (pMan) pMan->PlaceDeathMesh(this, m_eState == Dying);
  // Rope, jet pack and parachute: the held item as the state shows it.
  if (m_eState & (OnJetPack | OnParachute | OnNinjaRope)) RestoreFlightHeldMesh();
}

// ---- Footing: ground contact, walking, turning and falling ---------------

namespace {

// m_uFlags bits of the footing.
constexpr uint32_t kFlagWalkInput = Plob::kFlagWalked;
constexpr uint32_t kFlagSurrendered = 0x2000;
constexpr uint32_t kFlagRopeFiring = 0x4000;
constexpr uint32_t kFlagNoAutoParachute = 0x40000000;
// m_uFlags2 bits: cleared on landing; no land at the walking fall-test
// point.
constexpr uint32_t kFlag2Landing = Plob::kFlag2Jumped;
constexpr uint32_t kFlag2NoLandAhead = 0x8;
// The utilities a walk cancels.
// Beyond this aim angle (degrees) the creature aims behind itself.
constexpr float kAimBehind = 95.0f;
// What the ground probes pass through: creatures, phantoms, rounds,
// crates, gravestones, mines, sentry guns, flames, totems and the moving
// course objects; a sliding creature lands on crates. The hole's flag is
// no ground either: its box stands over the cup, where a computer's golfer
// starts and a golfer comes to a ball resting beside the hole, and a
// golfer there stands on the green, not on top of the pole.
constexpr uint32_t kGroundExcluded = 0x1211AEE | CollisionMan::kClassFlag;
constexpr uint32_t kGroundExcludedSliding = 0x1211AE6 | CollisionMan::kClassFlag;
// Lacks bit 0x1000, which both ground masks carry, so the rays of ValidateGroundRays can be
// stopped by a class of body that the height probes pass through.
constexpr uint32_t kValidateExcluded = 0x1210AEE | CollisionMan::kClassFlag;
// The index of "WalkShallow", "Fall2" and "Fall3" in the other clips.
constexpr uint32_t kWalkShallowClip = 0;
constexpr uint32_t kFall2Clip = 5;
constexpr uint32_t kFall3Clip = 6;
constexpr uint32_t kRecoverFrontClip = 8;
constexpr uint32_t kRecoverBackClip = 9;
// The pain sounds of a speech bank.
constexpr uint32_t kPainSounds[6] = {33, 34, 35, 39, 40, 41};
constexpr float kPi = 3.14159265f;
constexpr float kRadiansToDegrees = 57.2957795f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Max(float a, float b) { return a > b ? a : b; }

// The distance factor of the automatic walk for a horizontal distance to
// the walk target.
float WalkDistanceFactor(float d) {
  if (d < 20.0f) return 2.0f;
  if (d - 20.0f > 150.0f) return 5.0f;
  return 2.0f + 0.02f * (d - 20.0f);
}

const PlobMan::Tweaks* Tweaks() { return PlobMan::c_pTheInstance ? &PlobMan::c_pTheInstance->GetTweaks() : nullptr; }

// The fall height scaled for low gravity.
float FallHeight(float top, float y) {
  // The same scaling serves the start of a long fall and the damage at its end, so in low gravity
  // both limits shift together.
  float h = top - y;
  if (CollisionsService::Instance().IsLowGravity()) h *= CollisionMan::kLowGravityFactor;
  return h;
}

}  // namespace

uint32_t Plob::GetGroundExclusions() const {
  if (m_eState != Sliding) return kGroundExcluded;
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  // The current creature slides through crates as long as no damage is pending for it. Any other
  // sliding creature, or a hurt one, comes to lie on them.
  if (pMan && pMan->IsCurrentPlob(this) && m_iPendingDamage <= 0) return kGroundExcluded;
  return kGroundExcludedSliding;
}

// Tells whether the creature stands on something and, unless bTestOnly is set, puts it there and
// stops it. Three height probes start above the feet and look down; -1 means no ground. bForce
// checks even a creature at rest, bLowProbe keeps the lower start while walking, bKeepDepth keeps
// the usual reach in every state, and bValidate undoes the move if something then stands in the
// body.
bool Plob::CheckForPlobOnGround(bool bForce, bool bLowProbe, bool bKeepDepth, bool bValidate, bool bTestOnly) {
  if (!bForce && IsAtRest() && (m_uFlags & kFlagOnGround)) return true;
  const XVector3 p = GetPosition();
  // The bottom of the world counts as ground, even for a test that moves nothing.
  if (p.y < 0.0f) {
    if (!bTestOnly) {
      SetPosition(p.x, 0.0f, true);
      SetVelocity(0.0f, 0.0f, false);
    }
    return true;
  }
  if (p.y <= 0.00001f) return false;
  CollisionsService* pMan = CollisionsService::Running();
  if (!pMan) return false;

  const float s = m_fScale;
  const float top = (m_eState == Walking && !bLowProbe) ? 5.26f * s : 5.0f * s;
  // The reach below the feet is depth minus top: at scale 1 it is 7 - 5 = 2 units normally, 1 in
  // the air, so that a falling creature does not snap down early, and 4 on the jet pack.
  float depth = top + 2.0f * s;
  if (!bKeepDepth) {
    if (m_eState & (Jumping | Falling | Blasted | FirePunching))
      depth = top + s;
    else if (m_eState == OnJetPack)
      depth = top + 4.0f * s;
  }
  const uint32_t excluded = GetGroundExclusions();
  // The probes stand at the middle and at both edges of the box, which is 2 units wide to each
  // side at scale 1.
  const float xs[3] = {p.x - 2.0f * s, p.x, p.x + 2.0f * s};
  float h[3];
  bool bBody = false;
  for (uint32_t i = 0; i < 3; ++i) {
    CollidableEntity* pFound = nullptr;
    h[i] = pMan->HeightCheck(XVector3{xs[i], p.y + top, 0.0f}, depth, this, excluded, false, &pFound);
    if (pFound) bBody = true;
  }
  // No probe has a height although a body was in the way, so there is nothing to stand on and the
  // landscape test below is not tried.
  if (h[0] == -1.0f && h[1] == -1.0f && h[2] == -1.0f && bBody) return false;
  if (!bBody) {
    // Land (or nothing) under every probe: the land must touch a box
    // reaching down the probe depth.
    CollisionVolume volume;
    // The box spans just what the probes covered: for a falling creature at scale 1 they reach
    // from 5 above the feet to 1 below, so the centre is 2 above them and the half height 3.
    volume.m_vCentre = XVector3{p.x, p.y + top - depth * 0.5f, 0.0f};
    volume.m_fHalfWidth = 2.0f;
    volume.m_fHalfHeight = depth * 0.5f;
    volume.m_fRadius = std::sqrt(volume.m_fHalfHeight * volume.m_fHalfHeight + 4.0f);
    volume.m_uClass = GetCollisionClass();
    XVector3 land = {0.0f, 0.0f, 0.0f}, contact = {0.0f, 0.0f, 0.0f};
    if (!pMan->CheckForLandscapeCollision(volume, XVector3{0.0f, 0.0f, 0.0f}, land, contact)) return false;
    // The point of contact replaces the height of the probe it lies closest to, so a thin spike or
    // ledge between two probes still holds the creature up.
    if (land.x < p.x - s)
      h[0] = land.y;
    else if (land.x > p.x + s)
      h[2] = land.y;
    else
      h[1] = land.y;
  }
  // On the jet pack a touch is all that is asked for; position, velocity and rest stay as they
  // are, so the flight is not pulled to the ground.
  if (m_eState == OnJetPack) return true;

  const BaseLandscape* pLand = CollisionMan::GetLand();
  const float u = pLand ? pLand->GetWorldUnitsPerPixelDown() : 0.0f;
  // The highest probe wins, so the creature stands on the peak and not in it. The feet go a little
  // more than one landscape pixel above it, clear of the land itself.
  const float y = Max(Max(h[0], h[1]), h[2]) + 1.001f * u;
  if (!bTestOnly) {
    SetPosition(p.x, y, true);
    // When the new place would put something inside the body the old position comes back, but the
    // creature still counts as standing and is stopped below.
    if (bValidate && !ValidateGroundRays()) SetPosition(p, true);
  }

  if (!IsPhantom()) {
    // The tail follows the ground behind the creature.
    const bool bFacingRight = m_eFacing == 1;
    const uint32_t rear = bFacingRight ? 0 : 2;
    const float fourthX = bFacingRight ? xs[0] - 1.4f : xs[2] + 1.4f;
    float fourth = pMan->HeightCheck(XVector3{fourthX, p.y + top, 0.0f}, depth + 1.8f, this, excluded, false, nullptr);
    if (h[rear] > -1.0f) h[rear] += 1.001f * u;
    if (fourth > -1.0f) fourth += 1.001f * u;
    const float floor = y - 2.0f * s;
    // A probe over an edge would drag the mean far down, so no height counts as lower than 2 units
    // under the feet: with y at 10, heights of 10, 10 and -1 give (10 + 10 + 8) / 3, about 9.33.
    const float mean = (Max(h[0], floor) + Max(h[1], floor) + Max(h[2], floor)) / 3.0f;
    ConformTailToLandscape(mean, h[rear], fourth);
  }

  if (bTestOnly) return true;
  SetVelocity(0.0f, 0.0f, false);
  // Walking, BlowTorching and Sliding are the states MovePlob moves, so a creature in them is kept
  // awake.
  if (!(m_eState & (Walking | BlowTorching | Sliding))) SetAtRest(true);
  return true;
}

// Looks from head height straight down to the feet at the middle and both edges of the body; a hit
// on any of the three means that something fills the space. With no collision manager there is
// nothing to hit and the answer is true.
bool Plob::ValidateGroundRays() {
  CollisionsService* pMan = CollisionsService::Running();
  if (!pMan) return true;
  const XVector3 p = GetPosition();
  const float s = m_fScale;
  const float top = m_eState == Walking ? 5.26f * s : 5.0f;
  for (float x : {p.x - 2.0f * s, p.x, p.x + 2.0f * s}) {
    XVector3 end = {x, p.y, 0.0f};
    if (pMan->RayCheck(XVector3{x, p.y + top, 0.0f}, end, this, kValidateExcluded, nullptr)) return false;
  }
  return true;
}

void Plob::ShowHat(bool bShow) {
  XMeshInstance* pInstance = m_pMesh ? m_pMesh->m_pMesh.Get() : nullptr;
  IXPaperClipInstance* pClip = pInstance ? pInstance->GetPaperClipInstance() : nullptr;
  if (!pClip) return;
  // The hat's modifier slot: colour 0 hides the node, all bits show it.
  const int hat = pInstance->GetPaperNodeID("Hat1");
  if (hat >= 0) pClip->SetNodeModifier(hat, kHatModifierSlot, 0.0f, 0.0f, 0.0f, bShow ? 0xFFFFFFFFu : 0u);
}

void Plob::SetTailNodes(float y3, float r2, float r3) {
  XMeshInstance* pInstance = m_pMesh ? m_pMesh->m_pMesh.Get() : nullptr;
  IXPaperClipInstance* pClip = pInstance ? pInstance->GetPaperClipInstance() : nullptr;
  if (!pClip) return;
  // Node colours are not changed: the modifiers carry the neutral colour.
  const float offsets[kNumTailNodes] = {0.0f, 0.0f, y3, y3};
  const float angles[kNumTailNodes] = {r2, r2, r3, r3};
  for (uint32_t i = 0; i < kNumTailNodes; ++i) {
    const int node = pInstance->GetPaperNodeID(kTailNodeNames[i]);
    // Each tail node gets a modifier slot of its own, counted from 1, below the hat's slot 5, so
    // posing the tail does not undo a hidden hat.
    if (node >= 0) pClip->SetNodeModifier(node, i + 1, 0.0f, offsets[i], angles[i], 0xFFFFFFFFu);
  }
}

void Plob::ConformTailToLandscape(float mean, float behind, float further) {
  if (IsPhantom()) return;
  // Missing ground behind is taken as one unit lower, and missing ground further back as one lower
  // again, so the tail hangs over an edge in a gentle curve. The -1 must be replaced before any
  // difference is taken.
  if (behind == -1.0f) behind = mean - 1.0f;
  if (further == -1.0f) further = behind - 1.0f;
  // Ground that is lower behind gives a positive slope, a climb: a mean of 10 with 9 behind gives
  // 0.8. It is stored before the returns below because WalkPlob chooses its clip by it even when
  // the tail is not posed.
  m_fGroundSlope = (behind - mean) * -0.8f;
  const float r1 = Clamp(m_fGroundSlope, -1.2f, 1.2f);
  if (XMeshInstance* pInstance = m_pMesh ? m_pMesh->m_pMesh.Get() : nullptr) {
    const int data = pInstance->GetPaperNodeID("DataLocator");
    XMatrix43 m;
    // The clip itself decides whether the tail may bend: if the DataLocator node reads anything
    // but 1, or cannot be read, the tail goes back to neutral. A mesh without that node bends at
    // all times.
    if (data >= 0 && (ZYM_FAILED(pInstance->GetPaperNodeMatrix((unsigned)data, m)) || m.m41 != 1.0f)) {
      SetTailNodes(0.0f, 0.0f, 0.0f);
      return;
    }
  }
  // While walking, the clip chosen by WalkPlob carries the slope, so the tail nodes are left as
  // they are.
  if (m_eState == Walking) return;
  SetTailNodes(Clamp(behind - mean, -1.0f, 1.0f), r1 * m_fTailConformFactor,
               Clamp((further - behind) * -0.5f, -0.75f, 0.75f) * m_fTailConformFactor);
}

// Both walk buttons together count as none. An aim of more than 95 degrees to either side counts
// as a walk, as the creature has to turn round to aim there. When a walk starts the result is that
// of HandleInput_Walking: true for a turn, otherwise whatever the fire button did.
bool Plob::HandleInput_WalkButtons() {
  const uint32_t lr = m_Pad.m_uHeld & (kPadLeft | kPadRight);
  const bool bOne = lr == kPadLeft || lr == kPadRight;
  const bool bBehind = m_fAimAngle > kAimBehind || m_fAimAngle < -kAimBehind;
  if (!bOne && !bBehind) return false;
  m_uFlags |= kFlagWalkInput | kFlagFirePressed;
  if (m_uUtility == kUtilitySkipGo || (m_uUtility == kUtilitySurrender && !(m_uFlags & kFlagSurrendered)))
    CancelCurrentUtility(kNone);
  // A golfer puts its club away to turn; it takes it up again once it
  // stands (TakeClubUpAgain).
  if ((m_uFlags & kFlagWeaponPose) && !IsPhantom() && !IsBattleGame()) m_uFlags2 |= kFlag2ClubPutAway;
  HideWeapon();
  ChangePlobState(Walking);
  return HandleInput_Walking();
}

bool Plob::HandleInput_Walking() {
  const bool bAuto = (m_uFlags2 & (kFlag2WalkLeft | kFlag2WalkRight)) != 0;
  if (bAuto && !IsPhantom()) {
    const XVector3& p = GetPosition();
    // Within 2 units in both directions counts as arrived. The held buttons go as well, otherwise
    // the pad would carry on the walk that the flags have just ended.
    if (std::fabs(p.x - m_vTargetPos.x) <= 2.0f && std::fabs(p.y - m_vTargetPos.y) <= 2.0f) {
      m_uFlags2 &= ~(kFlag2WalkLeft | kFlag2WalkRight);
      m_Pad.m_uHeld &= ~(kPadLeft | kPadRight);
    }
  }
  const uint32_t lr = m_Pad.m_uHeld & (kPadLeft | kPadRight);
  const bool bLeft = lr == kPadLeft, bRight = lr == kPadRight;
  const bool bBehind = m_fAimAngle > kAimBehind || m_fAimAngle < -kAimBehind;
  if (bLeft || (bBehind && m_eFacing == 1))
    m_uFlags |= kFlagWalkInput | kFlagFirePressed;
  else if (bRight || bBehind)
    m_uFlags |= kFlagWalkInput;
  // Facing 1 is right. A turn is due when the button points away from the facing, or when the aim
  // has gone behind the back.
  const bool bTurn = m_eFacing == 1 ? (bLeft || bBehind) : ((bRight || bBehind) && !bLeft);
  if (bTurn) {
    LeaveFallAnim();
    m_fWalkSpeed = 0.0f;
    // UpdateState_Turning compares the clock with this moment. Gravity is off for the turn and
    // comes back there when it is done.
    m_uTimer = m_uTime + m_uTurnTime;
    if (m_pMesh && m_uTurnAnimIdx >= 0) m_pMesh->PlayAnim((uint32_t)m_uTurnAnimIdx, 20.0f, false, false, 0.0f, false);
    m_fGravityFactor = 0.0f;
    ChangePlobState(Turning);
    // The angle is mirrored because the creature will face the other way: 120 behind the back
    // becomes 60 in front, and -120 becomes -60. The target angle gets the same treatment, or the
    // aim would drift back over the shoulder.
    if (m_fAimAngle > kAimBehind)
      m_fAimAngle = 180.0f - m_fAimAngle;
    else if (m_fAimAngle < -kAimBehind)
      m_fAimAngle = -180.0f - m_fAimAngle;
    if (m_fAimAngleTarget > kAimBehind)
      m_fAimAngleTarget = 180.0f - m_fAimAngleTarget;
    else if (m_fAimAngleTarget < -kAimBehind)
      m_fAimAngleTarget = -180.0f - m_fAimAngleTarget;
    return true;
  }
  if (bLeft || bRight) {
    const TeamData* pTeam = CommonGameData::GetGameSlotTeam(m_uTeam);
    // In artillery mode a walk button may turn the creature, as the turn has already returned
    // above, but not move it. An automatic walk is not held back by this.
    if (!bAuto && pTeam && pTeam->GetArtilleryMode()) {
      ChangePlobState(Idle);
    } else if (!bAuto && !IsPhantom() && (IsAI() || IsBattleGame())) {
      // In a golf game a button gives a player's creature no speed of its
      // own: it walks only to its ball. In a battle game (lessons included,
      // whose tasks wait for the creature at a marker) the button walks it
      // at the base walking speed. The computer player plans its walks on
      // the phantom copy, whose walking test moves it at that speed; its
      // creature walks at that speed too, or no planned walk would ever
      // leave its place.
      m_fWalkSpeed = bRight ? m_fWalkSpeedScale : -m_fWalkSpeedScale;
    }
    return HandleInput_FireButton();
  }
  m_fWalkSpeed = 0.0f;
  return HandleInput_FireButton();
}

void Plob::UpdateState_Turning() {
  HideWeapon();
  EnableCollisions(CollisionMan::kClassLandscape);
  // 64-bit sums: a restored timer below half the turn must not wrap.
  if (!m_bTurnHalfway && (IsPhantom() || (uint64_t)m_uTime + m_uTurnTime / 2 >= (uint64_t)m_uTimer)) {
    // The facing flips half way through, when the clip has come round: with the timer at 1100 and
    // a turn of 100 that is from 1050 on. The flag keeps it from flipping back in the steps after;
    // a phantom flips and finishes in one step.
    m_eFacing = m_eFacing == 1 ? 0 : 1;
    m_bTurnHalfway = 1;
  }
  if (IsPhantom() || m_uTime >= m_uTimer) {
    m_uTimer = 0;
    const XVector3 o = GetOrientation();
    SetOrientation(o.x, m_eFacing == 1 ? kPi : 0.0f, o.z, true);
    if (m_pMesh) {
      m_pMesh->PlayBaseAnim();
      // The mesh is given the orientation at once, since the base clip shows the new side from
      // this step on.
      if (m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetOrientation(GetOrientation(), true);
    }
    m_fGravityFactor = 1.0f;
    ChangePlobState(Idle);
  }
  CheckForPlobOnGround(true, false, false, true, false);
}

void Plob::TakeClubUpAgain() {
  // Turning and walking put the held weapon away. A battle creature draws
  // it again with its next fire; a golfer, whose fire starts the stroke
  // straight away, takes its club up again as soon as it stands with no
  // walk button held, so that it aims with the club in hand and the reticle
  // shows where it aims.
  if (!(m_uFlags2 & kFlag2ClubPutAway)) return;
  m_uFlags2 &= ~kFlag2ClubPutAway;
  if (m_eState == Idle && (m_uFlags & kFlagWeaponOut) && !(m_uFlags & kFlagTurnOver)) DrawWeapon();
}

void Plob::UpdateState_Walking() {
  HideWeapon();
  m_fGravityFactor = 0.0f;
  if (std::fabs(m_fWalkSpeed) <= 0.00001f) {
    m_fWalkSpeed = 0.0f;
    StopPlobAnim();
    ChangePlobState(Idle);
    m_fGravityFactor = 1.0f;
  }
  m_uStationaryCount = 0;
  if (CheckForPlobOnGround(false, false, false, true, false)) {
    // A speed of zero has already put the creature in Idle above; the ground check still ran, but
    // no walk clip may start again.
    if (m_eState != Idle) WalkPlob();
  } else {
    StopPlobAnim();
    if (m_uSelected == kUtilityRope) {
      // Stepping off an edge with the rope selected makes the rope ready again, so the fire button
      // can still throw it during the short fall.
      SelectWeaponUtility(kUtilityRope);
      HideWeapon();
    }
    ChangePlobState(Falling);
    m_fGravityFactor = 1.0f;
    m_uFlags &= ~kFlagOnGround;
    EnableCollisions(CollisionMan::kClassLandscape);
  }
  SetAtRest(false);
  if (m_eState == Walking) CollectCratesInWay(XVector3{m_fWalkSpeed, 0.0f, 0.0f});
}

void Plob::MovePlob() {
  if (!(m_eState & (Walking | Sliding | BlowTorching))) return;
  // A creature that has not landed yet may not walk: it has to find ground first, and the old top
  // of its fall is then forgotten.
  if (!(m_uFlags & kFlagOnGround)) {
    if (!CheckForPlobOnGround(false, false, false, true, false)) return;
    m_uFlags |= kFlagOnGround;
    m_fFallTopY = 0.0f;
  }
  const BaseLandscape* pLand = CollisionMan::GetLand();
  const XVector3 p = GetPosition();
  // The probe reaches 2.2 units, just past the edge of the body at 2, to the side the creature is
  // heading for.
  const float step = m_fWalkSpeed < 0.0f ? -2.2f : 2.2f;
  bool bBlocked = false;
  if (pLand) {
    XVector3 low = {p.x + step, p.y + 1.5f, 0.0f};
    if (pLand->RayCheck(XVector3{p.x, p.y + 1.5f, 0.0f}, low)) {
      // The second ray starts 5 units higher and reaches twice as far. If only the lower one hits,
      // the obstacle is low enough to step on to.
      XVector3 high = {p.x + 2.0f * step, p.y + 6.5f, 0.0f};
      if (pLand->RayCheck(XVector3{p.x, p.y + 6.5f, 0.0f}, high)) {
        const float run = std::fabs(high.x - low.x);
        const PlobMan::Tweaks* pTweaks = Tweaks();
        const float maxSlope = pTweaks ? pTweaks->m_fMaxWalkableSlope : 5.6712818f;
        // The rays leave their hit points in low and high, so the slope is 5 up over the distance
        // between them. Against the default limit of about 5.67, a distance of 1 gives 5 and may
        // be climbed, while 0.8 gives 6.25 and blocks. A distance near zero is a wall, caught
        // before the division.
        bBlocked = run < 0.00001f || maxSlope < 5.0f / run;
      }
    }
  }
  if (!bBlocked) {
    // The step is fixed and does not depend on elapsed time: a speed of 10 moves 0.16 units a
    // call.
    SetPosition(p.x + 0.016f * m_fWalkSpeed, p.y, true);
    CheckForPlobOnGround(false, false, false, false, false);
    // The ground check may have lifted the creature on to something tall. A rise of more than 6.2
    // units in one step, or a body that does not fit, takes the whole move back.
    if (GetPosition().y - p.y > 6.2f * m_fScale || !ValidateGroundRays()) {
      SetPosition(p, true);
      bBlocked = true;
    }
  }
  if (m_fWalkSpeed != 0.0f && pLand) {
    const PlobMan::Tweaks* pTweaks = Tweaks();
    const XVector3 at = GetPosition();
    const float x = at.x + (pTweaks ? pTweaks->m_fFallTestX : -16.0f) + 0.016f * m_fWalkSpeed;
    XVector3 end = {x, at.y + (pTweaks ? pTweaks->m_fFallTestY : 0.0f), 0.0f};
    if (pLand->RayCheck(XVector3{x, at.y, 0.0f}, end))
      m_uFlags2 &= ~kFlag2NoLandAhead;
    else
      m_uFlags2 |= kFlag2NoLandAhead;
  }
  // A sliding creature bounces back off what stops it.
  if (m_eState == Sliding && bBlocked) {
    // Turning the speed round sends the slide back the way it came; a walking creature that is
    // blocked just stays in place.
    m_fWalkSpeed = -m_fWalkSpeed;
    CountSlideBounce();
  }
}

void Plob::WalkPlob() {
  if (IsPhantom()) return;
  // Takes 40 percent of the new slope and 60 of the old, so a bump does not switch the clip at
  // once: from 0, a slope of 0.5 gives 0.2 and then 0.32.
  m_fGroundSlopeSmoothed = 0.4f * m_fGroundSlope + 0.6f * m_fGroundSlopeSmoothed;
  float b = m_fGroundSlopeSmoothed * kRadiansToDegrees;
  b *= b >= 0.0f ? 1.15f : 0.85f;
  const float fi = (b + 5.0f + 90.0f - 22.5f) / 11.25f;
  // Each clip covers 11.25 degrees. Level ground gives 72.5 / 11.25, about 6.4, so index 6, Walk;
  // a b of 20 gives 8, WalkU2. Slopes beyond the table stay at its first or last clip.
  const uint32_t i = fi < 0.0f ? 0u : (fi >= 13.0f ? 12u : (uint32_t)fi);
  int32_t anim = m_uWalkAnimIdx[i];
  float water = 0.0f;
  // Near the water, up to 32 units above it, one shallow-water clip replaces the clips for all
  // slopes.
  if (g_Backdrop->GetWaterLevel(water) && GetPosition().y - water <= 32.0f) anim = m_OtherAnimIdx[kWalkShallowClip];
  const float pace =
      (1.0f + std::fabs(b + 5.0f) / 200.0f) * WalkDistanceFactor(std::fabs(GetPosition().x - m_vTargetPos.x));
  if (!m_pMesh || anim < 0) return;
  if (anim == m_iWalkAnim) {
    m_pMesh->SetAnimSpeed(pace);
    return;
  }
  // A change from one walk clip to another carries the playing time over, so the legs do not jump;
  // a fresh walk starts at 0.
  const float time = m_iWalkAnim >= 0 ? m_pMesh->GetAnimTime() : 0.0f;
  m_pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, time, false);
  m_pMesh->SetAnimSpeed(pace);
  m_iWalkAnim = anim;
  m_uFlags |= kFlagFallAnim;
}

void Plob::UpdateState_Idle() {
  EnableCollisions(CollisionMan::kClassLandscape);
  // Standing still is what the activity registered by EndTurn was waiting for, so it ends here.
  EndActivity(m_iActivityId);
  m_fTailConformFactor = 1.0f;
  // Only a playing fall or walk clip is left: the idle looks keep theirs.
  if (m_uFlags & kFlagFallAnim) StopPlobAnim();
  if (m_uFlags & kFlagTrail) {
    if (m_pBlastedTrail) m_pBlastedTrail->StopParticles();
    m_uFlags &= ~kFlagTrail;
  }
  RestOnGroundOrFall();
}

// With ground underfoot the creature rests; without it a fall begins, with gravity on and the
// weapon put away.
void Plob::RestOnGroundOrFall() {
  if (CheckForPlobOnGround(false, false, false, true, false)) {
    SetAtRest(true);
    m_uFlags |= kFlagOnGround;
    // The top of the next fall has to start afresh: UpdateState_FT_Common only ever raises it, so
    // an old peak left here would make a short drop count as a long one.
    m_fFallTopY = 0.0f;
  } else {
    SetAtRest(false);
    m_uFlags &= ~kFlagOnGround;
    ChangePlobState(Falling);
    m_fGravityFactor = 1.0f;
    HideWeapon();
  }
}

void Plob::UpdateState_FT_Common() {
  m_uFlags2 &= ~kFlag2NoLandAhead;
  EnableCollisions(CollisionMan::kClassLandscape);
  // Kept before any ground check, because landing zeroes the velocity, and the slide at the end of
  // a rope fall needs it.
  const XVector3 velocity = GetVelocity();
  const float y = GetPosition().y;
  m_fFallTopY = Max(m_fFallTopY, y);
  const PlobMan::Tweaks* pTweaks = Tweaks();
  // A fall becomes long once it is deep enough to hurt. The flag lets this happen once per fall: a
  // ready parachute opens, otherwise the falling clip starts.
  if (!(m_uFlags & kFlagLongFall) && pTweaks && FallHeight(m_fFallTopY, y) > pTweaks->m_fMinFallDamageHeight) {
    MarkSimulationFallen();
    if ((m_uUtility == kUtilityParachute || m_uSelected == kUtilityParachute) && !(m_uFlags & kFlagNoAutoParachute) &&
        OpenParachute())
      return;
    LeaveFallAnim();
    const int32_t fall = m_OtherAnimIdx[kFall3Clip];
    if (m_pMesh && fall >= 0) m_pMesh->PlayAnim((uint32_t)fall, 1.0f, true, false, 0.0f, false);
    m_uFlags |= kFlagLongFall | kFlagFallAnim;
  }
  bool bLanded = false;
  // A short fall ends as soon as the probes find ground. A long one skips them and goes on until
  // the body itself has come to rest.
  if (!(m_uFlags & kFlagLongFall)) {
    if (m_uFlags & kFlagRopeFiring) return;
    bLanded = CheckForPlobOnGround(false, false, false, true, false);
  }
  if (!bLanded) {
    if (!IsAtRest()) {
      if ((m_uFlags & kFlagLongFall) && pTweaks) {
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        // The faster the fall, the harder the creatures close by are set sliding.
        MakeNearbyPlobsSlide(speed * pTweaks->m_fSlideFallingSpeedCoef, pTweaks->m_fSlideFallingRange, false);
      }
      return;
    }
  }
  // Must come before m_fFallTopY is cleared, since the damage is worked out from it.
  ApplyFallDamage();
  m_uFlags |= kFlagOnGround;
  m_fFallTopY = 0.0f;
  m_uFlags &= ~kFlagNoAutoParachute;
  StopPlobAnim();
  m_uFlags2 &= ~kFlag2Landing;
  const float v2 = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
  // 2500 is a speed of 50 squared, which saves a root. Letting go of a swinging rope at that speed
  // or more makes the creature slide on.
  if (m_eState == RopeFalling && v2 >= 2500.0f) {
    StartSliding(velocity.x * (pTweaks ? pTweaks->m_fSlideTarzanSpeedCoef : 1.0f));
    // StartSliding may decline to slide, so the state is asked; if it did, the landing ends in
    // Idle like any other.
    if (m_eState == Sliding) return;
  }
  ChangePlobState(Idle);
  if (m_uUtility == kUtilityRope) SelectWeaponUtility(kUtilityRope);
}

void Plob::ApplyFallDamage() {
  const PlobMan::Tweaks* pTweaks = Tweaks();
  if (!pTweaks) return;
  const float h = FallHeight(m_fFallTopY, GetPosition().y);
  const float lo = pTweaks->m_fMinFallDamageHeight, hi = pTweaks->m_fMaxFallDamageHeight;
  if (h > lo) {
    // Equal heights make every fall harmless, with no division by zero.
    if (!(hi - lo > 0.00001f)) return;
    // The damage grows evenly between the two heights and then stays at its top: with limits of 50
    // and 150 and a top of 30, a fall of 100 gives 15 and one of 200 gives 30. The amount is
    // rounded up, so a fall just over the limit still costs 1.
    const float damage = std::fmin((h - lo) / (hi - lo), 1.0f) * pTweaks->m_fMaxFallDamageAmount;
    // A fall out of the creature's own FirePunching hurts nothing and does not end its turn; only
    // the cry of pain remains.
    if (m_ePrevState != FirePunching) {
      const SchemeData* pScheme = CommonGameData::GetScheme();
      if (pScheme && pScheme->GetFallDamage())
        AddPendingDamage(damage > 0.0f ? (int32_t)std::ceil(damage) : 0, false, false);
      if (IsPhantom()) {
        // A phantom forgets the fall here and goes no further, so a planned fall neither ends the
        // turn nor makes a sound.
        m_fFallTopY = 0.0f;
        m_uFlags &= ~kFlagLongFall;
        return;
      }
      // A hurtful fall ends the turn even when the scheme has fall damage switched off.
      m_uFlags |= kFlagTurnOver;
    }
    if (!IsPhantom()) PlayRandomSound(kPainSounds, 6, kNoSpeechBank, false);
  }
  m_fFallTopY = 0.0f;
  m_uFlags &= ~kFlagLongFall;
}

void Plob::ChoosePlobRecovery(const XVector3& v) {
  // 9 is a speed of 3 squared: a creature that moves no faster than that needs no getting up.
  if (v.x * v.x + v.y * v.y + v.z * v.z <= 9.0f) return;
  int32_t anim = m_uRecoverAnimIdx;
  if (m_pMesh && m_OtherAnimIdx[kFall2Clip] >= 0 && m_pMesh->GetCurrentAnim() == m_OtherAnimIdx[kFall2Clip]) {
    const float t = m_pMesh->GetAnimTime();
    // The falling clip tumbles, so its time tells which side the creature landed on: at 0.1 it
    // gets up from the front, at 0.5 from the back. Times in between, such as 0.3, keep the plain
    // Recover clip.
    if (t <= 0.166f || (t >= 0.633f && t < 0.933f)) anim = m_OtherAnimIdx[kRecoverFrontClip];
    if ((t >= 0.466f && t < 0.633f) || t >= 1.066f) anim = m_OtherAnimIdx[kRecoverBackClip];
  }
  // The time comes from the plain Recover clip, whichever of the three is played.
  m_uTimer = m_uTime + m_uRecoverTime;
  const XVector3 o = GetOrientation();
  SetOrientation(o.x, o.y, 0.0f, false);
  if (m_pMesh && anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
  ChangePlobState(Recovering);
  if (!IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Game, 34);
}

void Plob::UpdateState_Recovering() {
  DisableCollisions(CollisionMan::kClassLandscape);
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  if (IsPhantom() || m_uTime >= m_uTimer) {
    m_uTimer = 0;
    // The damage of the fall is dealt when the creature is up again, so m_fFallTopY has to survive
    // until then. A phantom does not wait for the timer.
    ApplyFallDamage();
    ChangePlobState(Idle);
  }
  CheckForPlobOnGround(false, false, false, true, false);
}

void Plob::StopPlobAnim() {
  LeaveFallAnim();
  if (m_pMesh) m_pMesh->StopAnim(false);
}

void Plob::SetAtRest(bool bRest) {
  const bool bWasAtRest = IsAtRest();
  CollidableEntity::SetAtRest(bRest);
  // Waking a resting creature wakes its neighbours.
  if (!bRest && bWasAtRest) ProdPlobsAround();
}

void Plob::UpdatePhysics(uint32_t time) {
  CollidableEntity::UpdatePhysics(time);
  // Written as not below zero, so that a velocity that is not a number is turned away too and
  // never reaches the conversion.
  if (m_eState == Jumping || (m_uFlags & kFlagOnGround) || !(m_vVelocity.y < 0.0f)) return;
  // Whole units of the downward speed; a speed beyond any fall counts as
  // the largest.
  const float down = std::fmin(-m_vVelocity.y, 1.0e6f);
  m_uFallSpeedSum += (uint32_t)down;
}

uint32_t Plob::SnapshotFooting(SnapshotWriter& out) {
  uint32_t n = 0;
  n += out.PutFloat(m_vTargetPos.x);
  n += out.PutFloat(m_vTargetPos.y);
  n += out.PutFloat(m_vTargetPos.z);
  n += out.PutS32(m_iWalkAnim);
  n += out.PutU8(m_bTurnHalfway);
  // Three zero bytes follow the one-byte flag and bring the block back to a multiple of four;
  // ReadFooting steps over the same three.
  for (uint32_t i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutFloat(m_fTailConformFactor);
  n += out.PutFloat(m_fAimAngleTarget);
  n += out.PutU32(m_uFallSpeedSum);
  return n;
}

// Fills only the caller's record, so a snapshot refused later on has changed nothing; ApplyFooting
// copies the record into the creature once all parts have been read and accepted.
uint32_t Plob::ReadFooting(SnapshotReader& in, FootingFields& f) {
  uint32_t n = 0;
  n += in.GetFloat(f.m_vTargetPos.x);
  n += in.GetFloat(f.m_vTargetPos.y);
  n += in.GetFloat(f.m_vTargetPos.z);
  n += in.GetS32(f.m_iWalkAnim);
  n += in.GetU8(f.m_bTurnHalfway);
  for (uint32_t i = 0; i < 3; ++i) {
    uint8_t pad;
    n += in.GetU8(pad);
  }
  n += in.GetFloat(f.m_fTailConformFactor);
  n += in.GetFloat(f.m_fAimAngleTarget);
  n += in.GetU32(f.m_uFallSpeedSum);
  // -1 is the lowest clip number, meaning none. A reader that has already failed is not checked,
  // as the fields may then hold nothing that was read.
  if (!in.IsFailed() && (f.m_bTurnHalfway > 1 || f.m_iWalkAnim < -1)) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (half-way flag %u, walk clip %d)\n",
                                         (unsigned)f.m_bTurnHalfway, (int)f.m_iWalkAnim);
    in.Fail();
  }
  return n;
}

void Plob::ApplyFooting(const FootingFields& f) {
  m_vTargetPos = f.m_vTargetPos;
  m_iWalkAnim = f.m_iWalkAnim;
  m_bTurnHalfway = f.m_bTurnHalfway;
  m_fTailConformFactor = f.m_fTailConformFactor;
  m_fAimAngleTarget = f.m_fAimAngleTarget;
  m_uFallSpeedSum = f.m_uFallSpeedSum;
}

// ---- Team effects -------------------------------------------------------------

void Plob::Surrender() {
  // Set first, so the creature counts as surrendered even without a mesh to show it. TidyUpPlob
  // keeps the held mesh while this flag stands.
  m_uFlags |= kFlagSurrendered;
  if (!m_pHeldMesh) return;
  // One mesh serves for whatever the creature holds, so the old item goes before the new model is
  // named.
  m_pHeldMesh->DestroyMesh();
  m_pHeldMesh->PemblesExtraSpecialSecretInitialiseMesh("SurrenderHeld");
  m_pHeldMesh->CreateMesh(BaseMesh::kOwnScene);
  ColourHands(m_pHeldMesh->m_pMesh.Get());
  // Looked up after the model is named, since the number belongs to this model. The creature's own
  // mesh has its own clip of the same name, and both start here together and loop, so hands and
  // body stay in step.
  m_uUtilityFireSurrenderAnimIdx = m_pHeldMesh->GetAnimID("FireSurrender");
  m_pHeldMesh->PlayAnim((uint32_t)m_uUtilityFireSurrenderAnimIdx, 1.0f, true, false, 0.0f, false);
  if (m_pMesh) m_pMesh->PlayAnim((uint32_t)m_pMesh->GetAnimID("FireSurrender"), 1.0f, true, false, 0.0f, false);
}

void Plob::TriggerInvisibility() {
  // A creature with no hit points left cannot turn invisible.
  if (m_iHitPoints > 0) m_uFlags2 |= kFlag2Invisible;
}

void Plob::LoseInvisibility() {
  if (m_pMagnetEffect && m_pMagnetEffect->AnyEmittersActive()) m_pMagnetEffect->StopParticles();
  // The sound tells of a real change, so it is played before the flag goes and only if the flag
  // was set; calling this on a visible creature is silent.
  if ((m_uFlags2 & kFlag2Invisible) && !IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Game, 14);
  m_uFlags2 &= ~kFlag2Invisible;
}
