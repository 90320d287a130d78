/*
 * Turns the current creature's fire button into rounds in flight, and shows the club or weapon in
 * its hands. ResetWeapon arms it with an id and that id's record; LogicUpdate then steps the state
 * from Ready through PoweringUp and Firing to BetweenBursts or Finished, and at last to Idle. In
 * Firing a round is taken from WeaponMan, placed, and given a velocity. Launches raise
 * m_iRoundsInFlight and RoundDeactivated lowers it; BetweenBursts and Finished wait for it to
 * reach 0. The held mesh is updated after the state and reads it to choose a clip. Snapshots carry
 * the firing state, but the record pointer is looked up again after a restore.
 */
#include "golf/Weapon.h"

#include <cmath>
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix43.h"
#include "ai/api/IShotPlanner.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/api/ICreatures.h"
#include "creatures/api/ICurrentPlob.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "hud/api/IHud.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"

ZYM_DEFINE_CLASS_FULL(Weapon, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4B17E2C9, 0x3D58,
                      0x4A61, 0x9E07, 0xC2F4815B6A3D);
ZYM_INTERFACE_MAP(Weapon, ZYM_INTERFACE(IXSerializable));

// The row is the club slot and the column the grade found by GetShotFeedback. In the first row a
// mishit (grade 0) plays sound 4, a normal shot 6 and an overdriven one 5.
const uint32_t Weapon::kClubSounds[kNumClubSlots][3] = {
    {4, 6, 5},
    {7, 0, 8},
    {7, 0, 8},
    {1, 1, 1},
};

namespace {

constexpr float kWDegToRad = 0.017453292f;
constexpr float kWPi = 3.14159265f;
// Banks and sounds.
constexpr uint32_t kWHeldSoundBank = 16;
constexpr uint32_t kWPowerUpSound = 9;
// The HUD component of the aiming reticle.
constexpr uint32_t kWHudReticle = 3;
constexpr uint32_t kWStrikeSound = 24;
constexpr uint32_t kWWeaponSoundBank = 18;
// The order must match the sound slots from kSoundWeapon4 on, because Initialize fills slot
// kSoundWeapon4 + i from entry i.
constexpr uint32_t kWWeaponSounds[4] = {4, 28, 27, 46};
constexpr uint32_t kWMarkedSound = 66;
constexpr uint32_t kWFerretSound = 5;
constexpr uint32_t kWGasPumpSound = 8;
constexpr uint32_t kWTotemSound = 35;
constexpr uint32_t kWRoughLieSound = 170;
constexpr uint32_t kWSandLieSound = 171;
constexpr uint32_t kWAltFireSpeech = 50;
// Statistics counters.
constexpr uint32_t kWStatShotsFired = 2;
constexpr uint32_t kWStatPutts = 23;
constexpr uint32_t kWStatRough = 24;
constexpr uint32_t kWStatSand = 25;
// Surface kinds.
constexpr uint32_t kWLieRough = 2;
constexpr uint32_t kWLieSand = 3;
// Doubles as "no lie known": FireWeapon starts from this value, which fails the range check on the
// lie scalers and so leaves the scaler at 1.
constexpr uint32_t kWNumLies = 5;
// Creature bits and ids.
constexpr uint32_t kWPlobWeaponPose = 0x800;
constexpr int32_t kWRopeUtility = 38;
constexpr int32_t kWJetPackUtility = 40;
// Turn logic main states.
constexpr uint32_t kWTurnHotSeat = 4;
constexpr uint32_t kWTurnInTurn = 5;
// First of a range: ShowReticle hides the reticle in the states from here to kWTurnPostTurn, both
// included.
constexpr uint32_t kWTurnEndingTurn = 10;
constexpr uint32_t kWTurnPostTurn = 19;
constexpr uint32_t kWTurnEndEvents = 25;
// Strikes.
constexpr float kWStrikeSpeed = 50.0f;
// Used both to centre the row of rounds on the target and to place each round in it, so the two
// must share this value.
constexpr float kWStrikeSpacing = 15.0f;
// Least height of a release point above the top of the landscape.
constexpr float kWStrikeClearance = 100.0f;
constexpr float kWNearRadius = 12.0f;
// The release search gives up after this many half seconds (a gravity that
// does not pull down never lifts the release point).
constexpr uint32_t kWMaxReleaseSteps = 10000;
// A restored count of rounds in flight above this is refused.
constexpr int32_t kWMaxRoundsInFlight = 1024;
// Largest change of m_fAimPosition in one update. From level (0.5) to straight up (1.0) takes four
// updates: 0.66, 0.82, 0.98, 1.0.
constexpr float kWMaxAimStep = 0.16f;
constexpr float kWStrikeTime = 0.5f;
constexpr const char* kWSwingClips[4] = {"AimClub", "AimPutter", "Overdrive", "Fluff"};

bool WIn(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t i : ids)
    if (i == id) return true;
  return false;
}

// The ids launched through FireStrikeRound as a row of rounds from above. They also share the
// camera change made there and undone in the Finished state.
bool WIsStrike(int32_t id) { return id == 6 || id == 25 || id == 36; }

// The sign gives the direction: a reversed strike flies towards negative x.
float WStrikeSpeed(uint32_t bReversed) { return bReversed ? -kWStrikeSpeed : kWStrikeSpeed; }

// Without a running landscape service the top counts as 0, so release heights are then measured
// from y = 0.
float WLandscapeTop() {
  LandscapeService* pLand = LandscapeService::Running();
  return pLand ? pLand->GetLandscape()->GetWorldHeight() : 0.0f;
}

XVector3 WGravity() { return CollisionsService::Instance().GetGravity(); }

// May return null; FireWeapon takes that as no club in hand.
ClubRecord* WCurrentClubRecord() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetClubs().GetCurrentClubRecord() : nullptr;
}

uint32_t WPutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t WGetVector(SnapshotReader& in, XVector3& v) { return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z); }
bool WFinite(const XVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The game slot's alliance (its allied group, which the sentry guns and
// totems compare) and its team's worship side (1 dark, 2 light); 0 for a
// slot the game does not have.
uint32_t SlotAlliance(uint32_t slot) {
  return CommonGameData::c_pTheInstance && slot < CommonGameData::GetGameSlotCount()
             ? CommonGameData::GetGameSlotAlliedGroup(slot)
             : 0;
}
uint32_t SlotWorship(uint32_t slot) {
  if (!CommonGameData::c_pTheInstance || slot >= CommonGameData::GetGameSlotCount()) return 0;
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(slot);
  return pTeam ? pTeam->GetAffiliation() : 0;
}

}  // namespace

// The starting values, the mesh and the sounds are set up in Initialize, not here.
Weapon::Weapon() {}

Weapon::~Weapon() {
  for (ZymPtr<BaseSound>& p : m_pSounds) p = nullptr;
  m_pMesh = nullptr;
}

// A lucky shot wins over its quality. Otherwise quality 0 or 2 is a good shot, 1 overdriven and 3
// a mishit; other values leave both results at -1, which means no trail and no sound. Example:
// club 1 with quality 1 gets the overdriven trail and column 2 of its row, sound 8.
void Weapon::GetShotFeedback(uint32_t club, uint32_t quality, bool bLucky, int32_t& trail, int32_t& sound) {
  // Grades as columns of the club sounds: mishit, normal, overdrive.
  int32_t grade = -1;
  trail = -1;
  if (bLucky) {
    trail = Round::kTrailSuper;
    grade = 1;
  } else if (quality == 0 || quality == 2) {
    trail = Round::kTrailGood;
    grade = 1;
  } else if (quality == 1) {
    trail = Round::kTrailOverDriven;
    grade = 2;
  } else if (quality == 3) {
    trail = Round::kTrailFluff;
    grade = 0;
  }
  // Only the four clubs have a row of sounds: a shot with no club in hand
  // plays none.
  sound = grade >= 0 && club < kNumClubSlots ? (int32_t)kClubSounds[club][grade] : -1;
}

// Rotates the vector (-speed, 0, 0) about z, so theta 0 flies to the left and theta pi to the
// right. FireWeapon builds its theta to suit this base direction.
XVector3 Weapon::LaunchVelocity(float speed, float theta) {
  XMatrix3 m;
  m.SetIdentity();
  m.PostRotateZ(theta);
  const float x = -speed;
  return XVector3{x * m.m11 + 0.0f * m.m21 + 0.0f * m.m31, x * m.m12 + 0.0f * m.m22 + 0.0f * m.m32,
                  x * m.m13 + 0.0f * m.m23 + 0.0f * m.m33};
}

// The playback rate falls in a straight line as the swing starts later in its clip: 2.0 at
// position 0, 1.2 at 0.5 and 0.4 at 1.
float Weapon::SwingSpeed(float position) { return (float)(1.6 * (0.5 - position) + 1.2); }

// Rounds to the nearest multiple of 45 degrees, with halves going away from zero. For 30:
// fmod(52.5, 45) is 7.5, less 22.5 is -15, and 30 + 15 gives 45. Negative angles need their own
// branch because fmod keeps the sign of its first argument: -30 gives -45.
float Weapon::SnapAimTo45(float a) {
  if (a >= 0.0f) return a - (std::fmod(a + 22.5f, 45.0f) - 22.5f);
  return a - (std::fmod(a - 22.5f, 45.0f) + 22.5f);
}

uint32_t Weapon::CurrentClub() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentClub() : WeaponMan::kClubNone;
}

// Null for a slot out of range or one whose sound was not created, so callers test the result.
BaseSound* Weapon::GetSound(uint32_t slot) const { return slot < kNumSounds ? m_pSounds[slot].Get() : nullptr; }

void Weapon::StopSound(uint32_t slot) {
  BaseSound* p = GetSound(slot);
  if (p && p->IsPlaying()) p->Stop();
}

// ---- Life cycle -------------------------------------------------------------------

void Weapon::Initialize() {
  BaseEntity::Initialize();
  m_iWeapon = -1;
  m_pWeaponData = nullptr;
  m_vPosition = XVector3{0.0f, 0.0f, 0.0f};
  m_fAimAngle = 0.0f;
  m_uFacing = 0;
  m_bFireHeld = m_bFired = m_bDrawn = m_bFiringFromUtility = m_bFiringFromJump = 0;
  m_uNextFireTime = 0;
  m_fChargedPower = m_fPowerLevel = m_fChargeRate = 0.0f;
  m_iBurstsLeft = m_iShotsLeft = m_iRoundsInFlight = 0;
  m_vReleasePoint = XVector3{0.0f, 0.0f, 0.0f};
  // 0.5 is the position of a level aim: (90 + 0) / 180, as worked out in UpdateWeaponMesh.
  m_fAimPosition = 0.5f;
  m_uSavedCameraMode = kNoSavedCameraMode;
  m_iCurrentIdle = -1;

  m_pMesh = nullptr;
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  // If the mesh could not be created the weapon still works: the methods that use m_pMesh test it
  // first.
  if (pMesh) {
    pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh.Get());
    m_pMesh = pMesh;
  }
  ClearAnims();

  m_pSounds[kSoundPowerUp] = BaseSound::Create(kWPowerUpSound, kWHeldSoundBank, false, this);
  m_pSounds[kSoundStrike] = BaseSound::Create(kWStrikeSound, kWHeldSoundBank, false, this);
  for (uint32_t i = 0; i < 4; ++i)
    m_pSounds[kSoundWeapon4 + i] = BaseSound::Create(kWWeaponSounds[i], kWWeaponSoundBank, false, this);
  // Idle does nothing in UpdateWeaponState; ResetWeapon moves on to Ready.
  m_eState = Idle;
}

void Weapon::CleanUp() {}

int32_t Weapon::GraphicUpdate(uint32_t) { return 0; }

int32_t Weapon::LogicUpdate(uint32_t time) {
  // The state goes first, so the mesh shows the state of this same update, and a round launched
  // now is already counted when the sounds are checked below.
  UpdateWeaponState(time);
  UpdateWeaponMesh();
  // The four weapon sounds last as long as some round is in flight; the first update that finds
  // none stops them.
  if (m_iRoundsInFlight == 0)
    for (uint32_t slot = kSoundWeapon4; slot <= kSoundWeapon46; ++slot) StopSound(slot);
  return 16;
}

// ---- Arming and aiming ---------------------------------------------------------------

void Weapon::ResetWeapon(int32_t id) {
  m_iWeapon = id;
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // An id outside the record table is allowed and gives no record. The burst and shot counts then
  // become 0 and SetupWeaponMesh removes the held mesh.
  m_pWeaponData = pMan && id >= 0 && (uint32_t)id < kNumWeaponRecords ? pMan->GetWeaponData(id) : nullptr;
  // CurrentClub answers kClubNone when there is no manager, so a putter in hand also proves that
  // pMan is not null.
  if (CurrentClub() == WeaponMan::kClubPutter) {
    const ClubRecord& putter = pMan->GetClubs().GetClub(WeaponMan::kClubPutter);
    if (m_fAimAngle < putter.m_fMinAimAngle) m_fAimAngle = putter.m_fMinAimAngle;
    if (m_fAimAngle > putter.m_fMaxAimAngle) m_fAimAngle = putter.m_fMaxAimAngle;
  } else {
    // Written as a negated test so that a NaN angle becomes 0 as well.
    if (!(m_fAimAngle > 0.0f)) m_fAimAngle = 0.0f;
    if (m_fAimAngle >= 90.0f) m_fAimAngle = 90.0f;
  }
  m_uFacing = 0;
  m_uNextFireTime = 0;
  m_fChargedPower = 0.0f;
  m_fPowerLevel = 0.0f;
  m_fChargeRate = 0.0f;
  m_bFired = 0;
  m_iBurstsLeft = m_pWeaponData ? (int32_t)m_pWeaponData->m_burstCount : 0;
  m_iShotsLeft = m_pWeaponData ? (int32_t)m_pWeaponData->m_shotsPerBurst : 0;
  // Rounds still flying from the previous weapon are no longer counted. When they end later,
  // RoundDeactivated keeps the count from going below 0.
  m_iRoundsInFlight = 0;
  m_vReleasePoint = XVector3{0.0f, 0.0f, 0.0f};
  m_bFireHeld = 0;
  g_Hud->EnableHudComponent(kWHudReticle, false);
  // Needs m_iWeapon and m_pWeaponData as set above, since it takes the mesh and clip names from
  // the record.
  SetupWeaponMesh();
  m_eState = Ready;
}

// Returns the angle after clamping, which may differ from the one passed in: without a putter in
// hand 120 becomes 90. The putter uses the limits of its own club record instead of 0 to 90.
float Weapon::SetAimAngle(float degrees) {
  m_fAimAngle = degrees;
  if (CurrentClub() == WeaponMan::kClubPutter) {
    const ClubRecord& putter = WeaponMan::c_pTheInstance->GetClubs().GetClub(WeaponMan::kClubPutter);
    if (m_fAimAngle < putter.m_fMinAimAngle) m_fAimAngle = putter.m_fMinAimAngle;
    if (m_fAimAngle > putter.m_fMaxAimAngle) m_fAimAngle = putter.m_fMaxAimAngle;
  } else {
    if (!(m_fAimAngle > 0.0f)) m_fAimAngle = 0.0f;
    if (m_fAimAngle >= 90.0f) m_fAimAngle = 90.0f;
  }
  return m_fAimAngle;
}

// Launches nothing itself: it records the button, and UpdateWeaponState reads m_bFireHeld on its
// next step. Letting go during PoweringUp therefore ends the charge there.
void Weapon::HandleFireButton(bool bDown) {
  m_bFireHeld = bDown ? 1 : 0;
  if (!bDown) {
    StopSound(kSoundPowerUp);
    return;
  }
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) {
    // A press also reaches the round already in flight. Weapons 16 and 32 have it passed on to
    // their round, and a round of weapon 24 explodes at once.
    if (Round* pActive = pMan->GetCurrentActiveRound()) {
      const int32_t active = pActive->GetWeaponId();
      if (active == 16 || active == 32) g_BattleObjects->PassFireButtonToRound(pActive, true);
      if (active == 24) pActive->Explode();
    }
  }
  // The charging sound belongs to the start of a charge, so it plays in Ready alone and just for
  // these weapons. Letting go or firing stops it.
  if (m_eState == Ready && WIn(m_iWeapon, {0, 1, 2, 3, 4, 20, 33}))
    if (BaseSound* p = GetSound(kSoundPowerUp)) p->Play(false);
}

// The mark is set on press and release alike. Ready reads it to let weapon 10 skip the charge, and
// Firing clears it.
void Weapon::FireFromJump(bool bDown) {
  m_bFiringFromJump = 1;
  HandleFireButton(bDown);
}

namespace {
// The weapons that may be fired while hanging from a parachute, jet pack or rope; a press with
// another weapon is ignored.
bool WFiresFromUtility(int32_t id) { return WIn(id, {0, 2, 3, 4, 5, 15, 16, 20, 30, 32, 33, 37}); }
}  // namespace

// Levels the aim and, on a press, marks the shot so that FireWeapon gives the round the creature's
// own velocity in place of one from power. The mark stays through the release of the button until
// Firing clears it.
void Weapon::FireFromParachute(bool bDown) {
  if (!WFiresFromUtility(m_iWeapon)) return;
  if (bDown) m_bFiringFromUtility = 1;
  m_fAimAngle = 0.0f;
  HandleFireButton(bDown);
}

void Weapon::FireFromJetpack(bool bDown) { FireFromParachute(bDown); }

void Weapon::FireFromNinjaRope(bool bDown) {
  if (m_eState == Idle || m_iWeapon >= kWRopeUtility) return;
  FireFromParachute(bDown);
}

// Only the state changes. Rounds in flight stay counted, and the shot counters keep their values
// until ResetWeapon.
void Weapon::CancelFiring() { m_eState = Idle; }

// Sets the state with none of the steps UpdateWeaponState takes on a change, and returns the old
// state so that the caller can put it back.
Weapon::WeaponState_t Weapon::ChangeState(WeaponState_t state) {
  const WeaponState_t previous = m_eState;
  m_eState = state;
  return previous;
}

// Weapon 7 can still have bursts left when the turn ends. Its id is then dropped to -1, so
// although the state is Ready, the test for a negative id refuses to fire until ResetWeapon arms
// it again.
void Weapon::TurnEnded() {
  if (m_iWeapon == 7 && m_iBurstsLeft > 0) {
    m_iBurstsLeft = 0;
    m_iWeapon = -1;
    m_pWeaponData = nullptr;
    m_eState = Ready;
  }
}

// Counts bursts, not rounds: a weapon with 2 bursts of 3 rounds answers 2.
uint32_t Weapon::GetNumShots() const { return m_pWeaponData ? m_pWeaponData->m_burstCount : 0; }

void Weapon::GetAimOrigin(XVector3& origin) {
  // Cleared first, so each early return below leaves a zero origin.
  origin = XVector3{0.0f, 0.0f, 0.0f};
  XMeshInstance* pInstance = m_pMesh ? m_pMesh->m_pMesh.Get() : nullptr;
  if (!pInstance) return;
  const int node = pInstance->GetPaperNodeID("Hand1");
  if (node < 0) return;
  XMatrix43 m;
  if (ZYM_FAILED(pInstance->GetPaperNodeMatrix((unsigned)node, m))) return;
  origin = m.GetTranslation();
  // A weapon facing right is turned by pi about y in UpdateWeaponMesh, so the hand's x changes
  // sign.
  if (m_uFacing != 0) origin.x = -origin.x;
}

// ---- Held mesh ------------------------------------------------------------------------

void Weapon::HideWeapon() {
  if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->StopAnim(false);
  g_Hud->EnableHudComponent(kWHudReticle, false);
  // The mesh itself disappears at the next UpdateWeaponMesh, which reads this flag.
  m_bDrawn = 0;
}

// Without a mesh instance nothing happens and m_bDrawn keeps its value. The aim position starts
// again from level, so the held mesh swings up to the real aim over the next updates.
void Weapon::DrawWeapon() {
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  m_pMesh->StopAnim(false);
  if (m_iDrawAnim >= 0) m_pMesh->PlayAnim((uint32_t)m_iDrawAnim, 1.0f, false, false, 0.0f, false);
  m_fAimPosition = 0.5f;
  m_bDrawn = 1;
}

// Works out the answer afresh on each call. First come the reasons to show the reticle, then the
// turn states and the open weapons panel, which overrule them; keep that order when adding a case.
void Weapon::ShowReticle() {
  const bool bPlob = g_Creatures->GetCurrentPlob() != nullptr;
  const bool bHuman = bPlob && g_CurrentPlob->IsCurrentPlobHuman();
  bool bWanted = false;
  // On the rope the weapon pose is enough, even if m_bDrawn is not set.
  if (bHuman && g_CurrentPlob->GetCurrentPlobUtility() == kWRopeUtility &&
      (g_CurrentPlob->GetCurrentPlobFlags() & kWPlobWeaponPose)) {
    bWanted = true;
  } else if (m_bDrawn && (!bPlob || bHuman)) {
    // With no creature at all a drawn weapon may still show the reticle, but a creature that is
    // not human hides it.
    bWanted = m_iWeapon >= 0 && WeaponUtilitySetting((uint32_t)m_iWeapon, kWeaponInfo_Reticle);
    // Weapon 1 also shows the reticle once a target has been set, whatever its own setting says.
    if (m_iWeapon == 1 && WeaponMan::c_pTheInstance && WeaponMan::c_pTheInstance->IsTargetPositionValid())
      bWanted = true;
  }
  const uint32_t state = g_Turns->GetTurnState();
  if (state == kWTurnHotSeat || (state >= kWTurnEndingTurn && state <= kWTurnPostTurn) || state == kWTurnEndEvents)
    bWanted = false;
  if (g_Turns->IsWeaponsPanelOpen()) bWanted = false;
  g_Hud->EnableHudComponent(kWHudReticle, bWanted);
}

// Starts the same clip at the same time and speed on the held mesh and on the creature, which
// keeps the hands and the club together. Each mesh is asked for its own clip id, since the ids
// belong to the mesh; one that lacks the clip is passed over.
void Weapon::PlayOnClubAndCreature(const char* pName, float speed, float time, bool bLoop) {
  if (m_pMesh && m_pMesh->m_pMesh) {
    const int32_t anim = m_pMesh->GetAnimID(pName);
    if (anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, speed, bLoop, false, time, false);
  }
  if (BaseMesh* pPlob = g_CurrentPlob->GetCurrentPlobMesh(); pPlob && pPlob->m_pMesh) {
    pPlob->StopAnim(false);
    const int32_t anim = pPlob->GetAnimID(pName);
    if (anim >= 0) pPlob->PlayAnim((uint32_t)anim, speed, bLoop, false, time, false);
  }
}

// Poses the swing at a given clip time: the clip is started there and its time then set outright
// on both meshes.
void Weapon::SetSwingPosition(float position) {
  const char* pName = CurrentClub() == WeaponMan::kClubPutter ? "AimPutter" : "AimClub";
  PlayOnClubAndCreature(pName, 1.0f, position, false);
  if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->SetAnimTime(position, false);
  if (BaseMesh* pPlob = g_CurrentPlob->GetCurrentPlobMesh(); pPlob && pPlob->m_pMesh)
    pPlob->SetAnimTime(position, false);
}

// Plays the rest of the swing from the given position. The shot quality must already be in the
// statistics, since it chooses the overdriven or the mishit clip; the putter has one clip for all
// qualities.
void Weapon::PlaySwingAnimation(float position) {
  const char* pName = "AimClub";
  if (CurrentClub() == WeaponMan::kClubPutter) {
    pName = "AimPutter";
  } else {
    const uint32_t team = WeaponMan::GetCurrentPlobTeam();
    const uint32_t quality = StatsService::Instance().GetShotQuality(team);
    if (quality == 1) pName = "Overdrive";
    if (quality == 3) pName = "Fluff";
  }
  PlayOnClubAndCreature(pName, SwingSpeed(position), position, false);
}

void Weapon::PlayRandomIdle() {
  if (m_pMesh && m_pMesh->m_pMesh) {
    const int32_t current = m_pMesh->GetCurrentAnim();
    // An idle clip with time left is allowed to finish, and no random number is drawn in that
    // case.
    for (int32_t idle : m_iIdleAnims)
      if (idle >= 0 && current == idle && m_pMesh->GetAnimTimeLeft() > 0.0f) return;
  }
  // The low two bits give 0 to 3; the clip names count from 1. A draw of 7 gives 3, so "ClubIdle4"
  // plays and its id is read from index 3.
  const uint32_t pick = (XApp::SSRLogicalRand() & 3) + 1;
  char name[16];
  std::snprintf(name, sizeof(name), "ClubIdle%u", (unsigned)pick);
  PlayOnClubAndCreature(name, 1.0f, 0.0f, false);
  m_iCurrentIdle = m_iIdleAnims[pick - 1];
}

// Returns the clip that is running afterwards. An idle already recorded in m_iCurrentIdle wins
// over the one asked for, and -1 means that none could be started. The index counts from 0, unlike
// the clip names.
int32_t Weapon::StartAnIdleAnim(uint32_t index) {
  if (m_iCurrentIdle >= 0) return m_iCurrentIdle;
  if (index >= kNumIdleAnims || m_iIdleAnims[index] < 0 || !m_pMesh) return -1;
  m_pMesh->StopAnim(false);
  m_pMesh->PlayAnim((uint32_t)m_iIdleAnims[index], 1.0f, false, false, 0.0f, false);
  m_iCurrentIdle = m_iIdleAnims[index];
  return m_iCurrentIdle;
}

void Weapon::UpdateWeaponSkin() {
  const uint32_t club = CurrentClub();
  // No club in hand is past the club slots and leaves here, so the manager used below exists.
  if (club >= kNumClubSlots || !m_pMesh || !m_pMesh->m_pMesh) return;
  const uint32_t skin = WeaponMan::c_pTheInstance->GetClubs().GetClub(club).m_Meter.m_uSkin;
  EntityVisualsService::Instance().DressClub((unsigned char)skin, m_pMesh.Get());
}

// -1 stands for "no such clip" and is tested before the ids are played.
void Weapon::ClearAnims() {
  m_iDrawAnim = -1;
  m_iHoldAnim = -1;
  for (int32_t& a : m_iAimAnims) a = -1;
  for (int32_t& a : m_iFireAnims) a = -1;
  for (int32_t& a : m_iIdleAnims) a = -1;
  m_iCurrentIdle = -1;
}

// Replaces the held mesh by that of the current weapon and stores its clip ids, so that the update
// does not search by name. It must run again when the mesh changes, because the ids of one mesh
// mean nothing to another.
void Weapon::SetupWeaponMesh() {
  XString name;
  if (m_pWeaponData) name = m_pWeaponData->m_resources.names[WeaponData::kRes_HeldMesh];
  // The name follows the magnet mode, not the record: mode 1 is blue, other modes are red.
  if (m_iWeapon == 37 && WeaponMan::c_pTheInstance)
    name = WeaponMan::c_pTheInstance->GetMagnetMode() == 1 ? "BlueMagnetHeld" : "RedMagnetHeld";
  // Done before the early returns, so that no id of the old mesh outlives it.
  ClearAnims();
  if (!m_pMesh) return;
  if (name.IsEmpty() || !m_pWeaponData) {
    m_pMesh->DestroyMesh();
    return;
  }
  m_pMesh->InitialiseMesh(name.c_str());
  m_pMesh->CreateMesh(BaseMesh::kOwnScene);
  for (uint32_t i = 0; i < kNumIdleAnims; ++i) {
    char idle[16];
    std::snprintf(idle, sizeof(idle), "ClubIdle%u", (unsigned)(i + 1));
    m_iIdleAnims[i] = m_pMesh->GetAnimID(idle);
  }
  const XString* pNames = m_pWeaponData->m_resources.names;
  if (!pNames[WeaponData::kRes_DrawAnim].IsEmpty())
    m_iDrawAnim = m_pMesh->GetAnimID(pNames[WeaponData::kRes_DrawAnim].c_str());
  // A name in the aim slot marks the weapon as a club. The name itself is not played: the clip
  // depends on the club slot, one for the putter and one for the others.
  const bool bClub = !pNames[WeaponData::kRes_AimAnim].IsEmpty();
  if (bClub) {
    for (uint32_t c = 0; c < kNumClubSlots; ++c)
      m_iAimAnims[c] = m_pMesh->GetAnimID(c == WeaponMan::kClubPutter ? "AimPutter" : "AimClub");
  }
  if (!pNames[WeaponData::kRes_HoldAnim].IsEmpty())
    m_iHoldAnim = m_pMesh->GetAnimID(pNames[WeaponData::kRes_HoldAnim].c_str());
  // Here too the name only switches the clips on; they are the same swing clips as for aiming.
  if (!pNames[WeaponData::kRes_FireAnim].IsEmpty()) {
    for (uint32_t c = 0; c < kNumClubSlots; ++c)
      m_iFireAnims[c] = m_pMesh->GetAnimID(c == WeaponMan::kClubPutter ? "AimPutter" : "AimClub");
  }
  // Slots 4 and 5 lie past the four clubs and hold the firing clips of weapons 14 and 10, which
  // UpdateWeaponMesh starts.
  if (m_iWeapon == 14) m_iFireAnims[4] = m_pMesh->GetAnimID("FireBlowtorch");
  if (m_iWeapon == 10) m_iFireAnims[5] = m_pMesh->GetAnimID("FireDragonball");
  g_CurrentPlob->ColourHeldMeshHands(m_pMesh.Get());
  // The skin is put on the mesh instance, so it must follow CreateMesh.
  UpdateWeaponSkin();
  if (bClub) ReportSwingClips();
}

// Logs the problem and carries on; the clips are neither changed nor replaced.
void Weapon::ReportSwingClips() {
  // The creature strikes once its own clip passes 0.5 s: a swing clip that
  // ends sooner, or a mesh that cannot play one, would hold the turn for
  // ever.
  BaseMesh* meshes[2] = {m_pMesh.Get(), g_CurrentPlob->GetCurrentPlobMesh()};
  for (BaseMesh* pMesh : meshes) {
    if (!pMesh) continue;
    if (!pMesh->m_pMesh) {
      g_PlobsVAZ_LogContext.Error().PrintF("Weapon: the mesh \"%s\" has no instance to play the swing clip \"%s\"\n",
                                           pMesh->GetName(), kWSwingClips[0]);
      continue;
    }
    for (const char* pClip : kWSwingClips) {
      const int32_t anim = pMesh->GetAnimID(pClip);
      // A clip the mesh lacks counts as 0 seconds long and is reported in the same way as one that
      // is too short.
      const float length = anim >= 0 ? pMesh->GetAnimLength((uint32_t)anim) : 0.0f;
      if (length < kWStrikeTime)
        g_PlobsVAZ_LogContext.Error().PrintF(
            "Weapon: the swing clip \"%s\" of the mesh \"%s\" lasts %.3f s, less than the %.1f s of the strike\n",
            pClip, pMesh->GetName(), (double)length, (double)kWStrikeTime);
    }
  }
}

void Weapon::PlayCurrentFireAnim() {
  const uint32_t slot = CurrentClub();
  if (slot >= kNumFireAnims || m_iFireAnims[slot] < 0 || !m_pMesh || !m_pMesh->m_pMesh) return;
  m_pMesh->StopAnim(false);
  m_pMesh->PlayAnim((uint32_t)m_iFireAnims[slot], 1.0f, false, false, 0.0f, false);
}

void Weapon::UpdateWeaponMesh() {
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh || !pMesh->m_pMesh) return;
  XMeshInstance* pInstance = pMesh->m_pMesh.Get();
  if (!m_bDrawn) {
    pInstance->SetVisibility(false);
    return;
  }
  pInstance->SetVisibility(!g_CurrentPlob->IsCurrentPlobHidden());
  // Lowers a copy. m_vPosition itself must stay, since FireWeapon starts its rounds there.
  XVector3 place = m_vPosition;
  place.y -= g_CurrentPlob->GetCurrentPlobShotOffset();
  pInstance->SetPosition(place, false);
  const float scale = 1.5f * g_CurrentPlob->GetCurrentPlobScale();
  pInstance->SetScale(XVector3{scale, scale, scale}, false);
  XVector3 orientation = {0.0f, m_uFacing ? kWPi : 0.0f, 0.0f};
  // Ends the draw clip of weapon 10 as soon as it fires; the draw branch below would otherwise
  // hold back its firing clip.
  if (m_iWeapon == 10 && m_eState == Firing && m_iDrawAnim >= 0 && pMesh->GetCurrentAnim() == m_iDrawAnim)
    pMesh->StopAnim(false);
  // Forgets an idle that has run out or been replaced by another clip, so that StartAnIdleAnim can
  // start a new one.
  if (m_iCurrentIdle >= 0 && (pMesh->GetCurrentAnim() != m_iCurrentIdle || pMesh->GetAnimTimeLeft() <= 0.0f))
    m_iCurrentIdle = -1;

  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  Round* pTorch = pMan ? pMan->GetSingleRound(14) : nullptr;
  // While the round of weapon 14 is in flight its firing clip loops and the mesh is tilted by the
  // aim angle, before any other case is looked at. The tilt changes sign with the facing because
  // the mesh is also turned about y.
  if (pTorch && pTorch->IsInFlight()) {
    if (m_iFireAnims[4] >= 0 && pMesh->GetCurrentAnim() != m_iFireAnims[4])
      pMesh->PlayAnim((uint32_t)m_iFireAnims[4], 1.0f, true, false, 0.0f, false);
    const float roll = m_fAimAngle * kWDegToRad;
    orientation.z = m_uFacing ? roll : -roll;
  } else if (m_iDrawAnim >= 0 && pMesh->GetCurrentAnim() == m_iDrawAnim) {
    ShowReticle();
  } else {
    // Maps the aim from -90..90 degrees to 0..1: 0 gives 0.5 and 45 gives 0.75. The position
    // follows in limited steps, so the mesh does not jump when the aim does.
    const float target = (90.0f + m_fAimAngle) / 180.0f;
    float step = target - m_fAimPosition;
    if (step > kWMaxAimStep) step = kWMaxAimStep;
    if (step < -kWMaxAimStep) step = -kWMaxAimStep;
    m_fAimPosition += step;
    if (g_Turns->GetTurnState() == kWTurnInTurn) ShowReticle();
    if (m_iWeapon == 31) {
      // Turns the position back into radians: 1.0 gives half of pi. The tilt thus follows the
      // smoothed aim and equals the true angle once the steps have caught up.
      const float roll = (m_fAimPosition - 0.5f) * kWPi;
      orientation.z = m_uFacing ? roll : -roll;
    } else if (m_iWeapon == 10 && m_eState == Firing) {
      if (m_iFireAnims[5] >= 0 && pMesh->GetCurrentAnim() != m_iFireAnims[5])
        pMesh->PlayAnim((uint32_t)m_iFireAnims[5], 1.0f, false, false, 0.0f, false);
    } else if (m_eState == Ready && m_iHoldAnim >= 0) {
      const uint32_t slot = CurrentClub();
      const int32_t fire = slot < kNumFireAnims ? m_iFireAnims[slot] : -1;
      const int32_t current = pMesh->GetCurrentAnim();
      // The hold clip loops in Ready, but a firing clip of the current club that is still the
      // mesh's current clip is not cut off.
      if (current != m_iHoldAnim && (fire < 0 || current != fire))
        pMesh->PlayAnim((uint32_t)m_iHoldAnim, 1.0f, true, false, 0.0f, false);
    }
  }
  pInstance->SetOrientation(orientation, false);
}

// ---- Strikes -----------------------------------------------------------------------------

void Weapon::CalculateAirStrikeReleasePosition(const XVector3& target, const WeaponData* pData, XVector3& release,
                                               uint32_t bReversed) {
  // Works the fall backwards from the target. A round that leaves the release point with level
  // speed h and falls under the scaled gravity for t seconds ends at the target, so each axis
  // subtracts the way covered in t. Without a record the gravity factor is 1 and the strike has
  // one round.
  const float h = WStrikeSpeed(bReversed);
  const XVector3 g = WGravity();
  const float k = pData ? pData->m_fGravityFactor : 1.0f;
  const float floor = WLandscapeTop() + kWStrikeClearance;
  float t = 2.5f;
  // Lengthens the fall by half seconds until the release point clears the landscape. With a
  // gravity of -10, a target at y = 0 and a floor of 200, 6 s gives a height of 180 and 6.5 s
  // gives 211.25, so t is 6.5 and the release lies 325 before the target.
  for (uint32_t i = 0; i < kWMaxReleaseSteps && target.y - t * t * (k * g.y * 0.5f) < floor; ++i) t += 0.5f;
  release.x = target.x - (t * t * (k * g.x * 0.5f) + h * t);
  const uint32_t n = pData ? pData->m_shotsPerBurst : 1;
  // Moves the start back by half the width of the row, so that its middle falls on the target:
  // five rounds start at -30, -15, 0, 15 and 30 around it. The test on n also keeps n - 1 from
  // wrapping when the record says 0.
  if (n > 1) release.x -= (float)(n - 1) * 0.5f * kWStrikeSpacing;
  release.y = target.y - t * t * (k * g.y * 0.5f);
  release.z = target.z - t * t * (k * g.z * 0.5f);
}

// The round is released without speed, so the point lies straight above the target; the target's
// own height plays no part.
void Weapon::CalculateSimpleStrikeReleasePosition(const XVector3& target, XVector3& release) {
  release = target;
  release.y = WLandscapeTop() + kWStrikeClearance;
}

// The row grows towards positive x in both directions of flight. Reversing changes the sign of the
// speed only, which keeps the row centred as the release search assumes.
void Weapon::GetAirstrikeRoundInitialProperties(uint32_t index, uint32_t bReversed, const XVector3& release,
                                                XVector3& start, XVector3& velocity, XVector3& orientation) {
  start = release;
  start.x += kWStrikeSpacing * (float)index;
  velocity = XVector3{WStrikeSpeed(bReversed), 0.0f, 0.0f};
  orientation = XVector3{0.0f, kWPi * 0.5f, 0.0f};
}

void Weapon::FireStrikeRound(int32_t weapon, uint32_t now) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan) return;
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) {
    // A saved mode of 0 to 2 means that the camera has been switched already. Without this test
    // the second round would save mode 2, and the mode from before the strike would be lost.
    if (m_uSavedCameraMode > 2) {
      m_uSavedCameraMode = pCamera->m_uMode;
      pCamera->SetCameraMode(2);
    }
    pCamera->StopTracking();
  }
  Round* pRound = TakeRound(weapon);
  if (!pRound) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Weapon: no free round for weapon %d\n", (int)weapon);
    return;
  }
  XVector3 start, velocity, orientation;
  // The rounds in flight before this launch serve as the index: the first round of a strike gets 0
  // and stands on the release point itself. The count may be raised only after this call.
  GetAirstrikeRoundInitialProperties((uint32_t)m_iRoundsInFlight, pMan->GetStrikeDirection(), m_vReleasePoint, start,
                                     velocity, orientation);
  pRound->ResetRound(now, start, false, false);
  pRound->SetOrientation(orientation, true, false);
  pRound->SetVelocity(velocity, true);
  ++m_iRoundsInFlight;
  if (m_iRoundsInFlight == 5)
    if (BaseSound* p = GetSound(kSoundStrike)) p->Play(false);
}

void Weapon::FireAirStrike(uint32_t now) { FireStrikeRound(6, now); }
void Weapon::FireGasStrike(uint32_t now) { FireStrikeRound(25, now); }
void Weapon::FireNapalmStrike(uint32_t now) { FireStrikeRound(36, now); }

void Weapon::FireSentryGun(uint32_t) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan || !m_pWeaponData) return;
  CollisionsService* pCollision = CollisionsService::Running();
  if (pCollision) {
    uint32_t count = 0;
    // Only the number of bodies is wanted, so no list is passed. Anything within the gun's radius
    // means that it is not set up here.
    pCollision->SphereCheck(m_vPosition, m_pWeaponData->m_round.fCollisionRadius, nullptr, count, 0);
    if (count > 0) return;
  }
  // The first sentry gun of the pool that is not standing already.
  for (uint32_t i = 0; i < WeaponMan::kMaxPoolSize; ++i) {
    TaskObject* pGun = nullptr;
    for (uint32_t p = 0; p < WeaponMan::kNumPools; ++p)
      if (WeaponMan::kPools[p].m_iWeapon == 30 && i < WeaponMan::kPools[p].m_uCount) pGun = pMan->GetPoolObject(p, i);
    // A suspended gun is a free one.
    if (!pGun || !pGun->IsSuspended()) continue;
    g_BattleObjects->DeploySentryGun(pGun, m_vPosition, m_uFacing, SlotAlliance(WeaponMan::GetCurrentPlobTeam()));
    WeaponMan::PlayCurrentPlobSound((uint32_t)m_pWeaponData->m_fireSpeechSound);
    return;
  }
}

// ---- Firing -------------------------------------------------------------------------------

Round* Weapon::TakeRound(int32_t weapon) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan) return nullptr;
  // These two ids have rounds of their own and must be looked up before ids above 37 are turned
  // into 0.
  if (weapon == kWeaponId_RuvaBall) return pMan->GetRuvaBallRound();
  if (weapon == kWeaponId_RuvaMine) return pMan->GetRuvaMineRound();
  if (weapon > 37) weapon = 0;
  for (uint32_t p = 0; p < WeaponMan::kNumPools; ++p) {
    if (WeaponMan::kPools[p].m_iWeapon != weapon) continue;
    for (uint32_t i = 0; i < WeaponMan::kPools[p].m_uCount; ++i) {
      Round* pRound = pMan->GetRoundOfWeapon(weapon, (int32_t)i);
      // Hands out the first round of the pool that is not in flight. If all are flying the result
      // is null, and the search does not go on to the single rounds.
      if (pRound && !pRound->IsInFlight()) return pRound;
    }
    return nullptr;
  }
  // A weapon without a pool has one round, and it is returned whether or not it is in flight.
  return pMan->GetSingleRound(weapon);
}

void Weapon::FireWeapon(uint32_t now) {
  StopSound(kSoundPowerUp);
  Round* pRound = TakeRound(m_iWeapon);
  // Weapons 16 and 32 differ here by the flag alone: it is set for 32 and cleared for 16, so that
  // a value from an earlier shot cannot remain.
  if (pRound && (m_iWeapon == 16 || m_iWeapon == 32)) g_BattleObjects->SetRoundSuperFlag(pRound, m_iWeapon == 32);
  if (m_iWeapon == 21) SoundMan::PlaySound(SoundMan::BankID(kWWeaponSoundBank), kWGasPumpSound);
  if (m_iWeapon == 22) {
    for (uint32_t slot : {kSoundWeapon28, kSoundWeapon27})
      if (BaseSound* p = GetSound(slot); p && !p->IsPlaying()) p->Play(false);
  }
  if (m_iWeapon == 28)
    if (BaseSound* p = GetSound(kSoundWeapon46)) p->Play(false);
  if (m_iWeapon == 26) {
    SoundMan::PlaySound(SoundMan::BankID(kWWeaponSoundBank), kWTotemSound);
    if (pRound) g_BattleObjects->SetTotemAlliance(pRound, SlotAlliance(WeaponMan::GetCurrentPlobTeam()));
    const uint32_t worship = SlotWorship(WeaponMan::GetCurrentPlobTeam());
    if (worship == 2 || worship == 1)
      PlayEvents::Commentary(g_FrontEnd->GetText(worship == 2 ? "Com.Light.Worship.Fired" : "Com.Dark.Worship.Fired"));
  }
  // Set before the round is tested, so a shot that found no round still counts as fired.
  m_bFired = 1;
  if (!pRound) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Weapon: weapon %d has no round to fire\n", (int)m_iWeapon);
    return;
  }

  XVector3 start = m_vPosition;
  const float side = m_uFacing ? 1.0f : -1.0f;
  if (m_iWeapon == 5 || m_iWeapon == 15 || m_iWeapon == 37) start.x += side * 2.0f;
  if (m_iWeapon == 26) start.x += side * 4.5f;
  // From the jet pack weapon 15 starts 2 units below the creature, not to its side, which undoes
  // the shift made just above.
  if (m_iWeapon == 15 && g_CurrentPlob->GetCurrentPlobUtility() == kWJetPackUtility) {
    start.x = m_vPosition.x;
    start.y -= 2.0f;
  }
  ++m_iRoundsInFlight;
  pRound->ResetRound(now, start, true, false);

  // Matches LaunchVelocity, where 0 is left. An aim of 30 degrees gives -0.524 facing left and pi
  // + 0.524 = 3.665 facing right, which mirrors the shot.
  float theta = -(m_fAimAngle * kWDegToRad);
  if (m_uFacing) theta = kWPi - theta;
  pRound->SetOrientation(XVector3{0.0f, 0.0f, theta}, true, false);

  CollidableEntity* pPlob = g_Creatures->GetCurrentPlob();
  XVector3 velocity = {0.0f, 0.0f, 0.0f};
  // A shot from a parachute, jet pack or rope takes over the creature's motion; weapons 5 and 15
  // start from rest. Power, club, lie and the counters for putts and lies are left out.
  if (m_bFiringFromUtility) {
    if (pPlob && m_iWeapon != 5 && m_iWeapon != 15) velocity = pPlob->GetVelocity();
  } else {
    WeaponMan* pMan = WeaponMan::c_pTheInstance;
    StatsService* pStats = StatsService::Running();
    const uint32_t club = CurrentClub();
    if (club == WeaponMan::kClubPutter && pStats) pStats->AddTurnStat(kWStatPutts, 1);
    uint32_t lie = kWNumLies;
    XString particle;
    bool bParticle = false;
    if (pPlob) {
      CollisionsService::Instance().GetSurfaceKindAt(pPlob->GetPosition(), lie);
      bParticle = CollisionsService::Instance().GetSurfaceParticleAt(pPlob->GetPosition(), particle);
    }
    if (pStats && lie == kWLieRough) pStats->AddTurnStat(kWStatRough, 1);
    if (pStats && lie == kWLieSand) pStats->AddTurnStat(kWStatSand, 1);

    ClubRecord* pClub = WCurrentClubRecord();
    // A power-up time of 0 marks a weapon driven by the swing meter: its power comes from
    // m_fPowerLevel through the club's meter. Others use the charge built up in PoweringUp.
    const bool bMeter = m_pWeaponData && m_pWeaponData->m_fPowerUpTime == 0.0f;
    // Without a club in hand the meter, the scaler and the lie scaler are
    // left out: the level itself is the power.
    float P = m_fChargedPower;
    if (bMeter) P = pClub ? pClub->m_Meter.GetOutputPowerAngle(m_fPowerLevel, m_fAimAngle) : m_fPowerLevel;
    float S = pClub ? pClub->m_fShotPowerScaler : 1.0f;
    if (club == RuvaClubs::kClubDriver && pMan) {
      // Signed 64-bit values keep the difference from wrapping if there are more forfeits than
      // turns.
      const int64_t played = (int64_t)g_InGame->GetNumTurns(WeaponMan::GetCurrentPlobTeam()) -
                             (int64_t)g_Turns->GetTeamNumShotsEndedAsForfeit(WeaponMan::GetCurrentPlobTeam());
      const uint32_t type = CommonGameData::c_pTheInstance
                                ? CommonGameData::c_pTheInstance->GetGameData().m_nRuvaGameType
                                : (uint32_t)CommonGameData::kRuvaGameType_Career;
      const bool bChallenge = type == 3 || type == 4 || type == 6 || type == 7;
      // The driver is scaled from the second played shot on, that is, once it is off the tee. The
      // challenge game types and a switch in the manager leave it at full strength.
      if (!bChallenge && played > 1 && !pMan->IsDriverOffTeeSwitchedOff())
        S *= pMan->GetClubs().GetTunables().m_fDriverOffTee;
    }
    const float L = pClub && lie < kWNumLies ? pClub->m_Meter.m_fLieScalers[lie] : 1.0f;
    // The putter has no least speed, so a soft putt can be as slow as its power makes it.
    const float M = club == WeaponMan::kClubPutter || !m_pWeaponData ? 0.0f : m_pWeaponData->m_fMinShotPower;
    const float X = m_pWeaponData ? m_pWeaponData->m_fMaxShotPower : 0.0f;
    const float SL = S * L;
    const float SLP = SL * P;
    // The scaled power is added on top of the least speed. With M = 10, X = 60, S = 1, L = 0.5 and
    // P = 0.8 the speed is 10 + 0.4 * 60 = 34; full power on a perfect lie gives M + X, not X.
    const float V = M + SLP * X;

    if (g_CurrentPlob->GetCurrentPlobSpinPower() < -0.2f && bParticle && !particle.IsEmpty() && pMan && pPlob)
      pMan->CreateImpactEffect(particle, pPlob->GetPosition());
    if (lie == kWLieRough) SoundMan::PlaySound(SoundMan::BankID(kClubSoundBank), kWRoughLieSound);
    if (lie == kWLieSand) SoundMan::PlaySound(SoundMan::BankID(kClubSoundBank), kWSandLieSound);

    velocity = LaunchVelocity(V, theta);
  }
  pRound->SetVelocity(velocity, true);

  // Trail and club sound by the shot's grade.
  const uint32_t team = WeaponMan::GetCurrentPlobTeam();
  const uint32_t quality = StatsService::Instance().GetShotQuality(team);
  int32_t trail = -1, sound = -1;
  GetShotFeedback(CurrentClub(), quality, g_ShotPlanner->IsLuckyShot(), trail, sound);
  if (trail >= 0) pRound->StartTrailEffect((Round::TrailEffectEnum)trail, false, 0);
  if (sound >= 0) SoundMan::PlaySound(SoundMan::BankID(kClubSoundBank), (uint32_t)sound);

  uint32_t speech = m_pWeaponData ? (uint32_t)m_pWeaponData->m_fireSpeechSound : 0;
  // About one shot in four gets the other speech. The weapon test comes first, so weapons 9, 10
  // and 17 draw no number from the logic stream; swapping the two would shift all later draws.
  if (!WIn(m_iWeapon, {9, 10, 17}) && XApp::SSRLogicalRandUInt(4) == 0) speech = kWAltFireSpeech;
  WeaponMan::PlayCurrentPlobSound(speech);
  StatsService::Instance().AddTurnStat(kWStatShotsFired, 1);
}

// The test keeps the count at 0 for rounds that outlive a ResetWeapon, which has already cleared
// it.
void Weapon::RoundDeactivated() {
  if (m_iRoundsInFlight > 0) --m_iRoundsInFlight;
}

// One step of the state machine. Most branches return after a change of state, so the new state
// does its work in the next update.
void Weapon::UpdateWeaponState(uint32_t now) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  switch (m_eState) {
    case Idle:
      return;
    case Ready: {
      const bool bTarget = pMan && pMan->IsTargetPositionValid();
      XVector3 target = {0.0f, 0.0f, 0.0f};
      if (pMan) pMan->GetTargetPosition(target);
      // Weapon 27 acts on a target, not on the fire button. It launches no round, so it spends its
      // ammunition and reports the shot here, not in Firing.
      if (m_iWeapon == 27 && bTarget) {
        g_Creatures->MarkPlobForDeathNear(target, kWNearRadius);
        --m_iBurstsLeft;
        pMan->ReduceAmmo(27);
        pMan->InvalidateTarget();
        pMan->SetWeaponFired(true);
        m_uNextFireTime = 0;
        StatsService::Instance().AddTurnStat(kWStatShotsFired, 1);
        m_bFired = 1;
        m_eState = Finished;
      } else if (m_iWeapon == 29 && bTarget) {
        uint32_t team = 0;
        // Weapon 29 opens the weapons panel of the enemy team found near the target. If none is
        // found the target stays valid.
        if (g_Creatures->FindEnemyPlobTeamNear(target, kWNearRadius, team)) {
          SoundMan::PlaySound(SoundMan::BankID(kWWeaponSoundBank), kWMarkedSound);
          g_Turns->OpenWeaponsPanel(team);
          pMan->InvalidateTarget();
        }
      } else if (WIsStrike(m_iWeapon) && bTarget) {
        // Worked out once, when the target is chosen. All rounds of the strike start from this
        // stored point, so the target can be dropped after the first of them.
        CalculateAirStrikeReleasePosition(target, m_pWeaponData, m_vReleasePoint, pMan->GetStrikeDirection());
        m_eState = Firing;
        m_uNextFireTime = now + (uint32_t)(1000.0f * (m_pWeaponData ? m_pWeaponData->m_fFireDelay : 0.0f));
        return;
      } else if (WIn(m_iWeapon, {18, 19, 24}) && bTarget) {
        CalculateSimpleStrikeReleasePosition(target, m_vReleasePoint);
        m_eState = Firing;
        m_uNextFireTime = now + (uint32_t)(1000.0f * (m_pWeaponData ? m_pWeaponData->m_fFireDelay : 0.0f));
        return;
      }
      if (!m_bFireHeld || !pMan || m_iWeapon < 0 || !pMan->CurrentPlobCanFire((uint32_t)m_iWeapon)) return;
      if (m_iWeapon == 22) {
        Round* pTermite = pMan->GetSingleRound(22);
        if (pTermite && !g_BattleObjects->CanRoundFireAt(pTermite, m_vPosition)) return;
      }
      if (m_iWeapon == 26 && !pMan->GetTotemRound()) {
        // All four totems stand: nothing is fired and nothing is spent.
        g_PlobsVAZ_LogContext.Warning().PrintF("Weapon: all %u totems stand; the totem is not fired\n",
                                               (unsigned)WeaponMan::kPools[WeaponMan::kPoolTotems].m_uCount);
        // Forgets the press; otherwise the warning would be logged on each update while the button
        // is held.
        m_bFireHeld = 0;
        return;
      }
      if (m_iWeapon == 23 && !pMan->GetFerretRound()) {
        // All three ferrets are out: nothing is fired and nothing is spent.
        g_PlobsVAZ_LogContext.Warning().PrintF("Weapon: all %u ferrets are out; the ferret is not fired\n",
                                               (unsigned)WeaponMan::kPools[WeaponMan::kPoolFerrets].m_uCount);
        m_bFireHeld = 0;
        return;
      }
      // Fired from a jump, weapon 10 goes straight to Firing without a charge.
      if (m_iWeapon == 10 && m_bFiringFromJump) {
        m_eState = Firing;
        PlayCurrentFireAnim();
        return;
      }
      m_fChargedPower = 0.0f;
      // The part of a full charge added per update: a power-up time of 2 gives 1/108, full after
      // about 108 updates. A time of 0 gives infinity, which fills the charge on the first update
      // with the button held.
      m_fChargeRate = 1.0f / (54.0f * (m_pWeaponData ? m_pWeaponData->m_fPowerUpTime : 0.0f));
      m_eState = PoweringUp;
      return;
    }
    case PoweringUp:
      // Holding on adds charge until it is full, and then the shot goes off by itself. Letting go
      // fires with the charge reached so far.
      if (m_bFireHeld) {
        m_fChargedPower += m_fChargeRate;
        if (m_fChargedPower > 1.0f) m_fChargedPower = 1.0f;
        if (m_fChargedPower < 1.0f) return;
      }
      m_eState = Firing;
      m_uNextFireTime = now + (uint32_t)(1000.0f * (m_pWeaponData ? m_pWeaponData->m_fFireDelay : 0.0f));
      PlayCurrentFireAnim();
      return;
    case Firing: {
      // The next burst needs a new press, because Ready waits for this flag.
      m_bFireHeld = 0;
      g_Hud->EnableHudComponent(kWHudReticle, false);
      if (m_iWeapon == 6) {
        FireAirStrike(now);
        if (pMan) pMan->InvalidateTarget();
      } else if (m_iWeapon == 25) {
        FireGasStrike(now);
        if (pMan) pMan->InvalidateTarget();
      } else if (m_iWeapon == 36) {
        FireNapalmStrike(now);
        if (pMan) pMan->InvalidateTarget();
      } else if (WIn(m_iWeapon, {18, 19, 24})) {
        if (Round* pRound = TakeRound(m_iWeapon)) {
          // The flag tells weapon 24 from 19; for weapon 18 it is left alone.
          if (m_iWeapon != 18) g_BattleObjects->SetRoundSuperFlag(pRound, m_iWeapon == 24);
          XVector3 start = m_vReleasePoint;
          pRound->ResetRound(now, start, false, false);
          pRound->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
          ++m_iRoundsInFlight;
        }
        if (pMan) pMan->InvalidateTarget();
      } else if (m_iWeapon == 23) {
        if (Round* pRound = TakeRound(23)) {
          XVector3 start = m_vPosition;
          pRound->ResetRound(now, start, true, false);
          ++m_iRoundsInFlight;
          // The shots left still equal a full burst only for its first round, so the sounds start
          // once per burst.
          if (m_pWeaponData && m_iShotsLeft == (int32_t)m_pWeaponData->m_shotsPerBurst) {
            SoundMan::PlaySound(SoundMan::BankID(kWWeaponSoundBank), kWFerretSound);
            if (BaseSound* p = GetSound(kSoundWeapon4)) p->Play(false);
          }
        }
        if (pMan) pMan->InvalidateTarget();
      } else if (m_iWeapon == 30) {
        FireSentryGun(now);
      } else if (m_iWeapon == 35) {
        // The weapon manager drops the meteors.
        if (pMan) pMan->StartArmageddon(now);
      } else {
        FireWeapon(now);
      }
      // The marks last for one launch, so that a later shot from the ground gets its speed from
      // power again.
      m_bFiringFromUtility = 0;
      m_bFiringFromJump = 0;
      --m_iShotsLeft;
      // With rounds left in the burst the state stays Firing and the next update launches another
      // one.
      if (m_iShotsLeft > 0) {
        m_uNextFireTime = now + (uint32_t)(1000.0f * (m_pWeaponData ? m_pWeaponData->m_fTuningA : 0.0f));
        return;
      }
      m_uNextFireTime = 0;
      if (WIsStrike(m_iWeapon) && pMan) {
        XVector3 target;
        pMan->GetTargetPosition(target);
        // Chosen in the logic update, so from the logic stream (the other
        // stream may not be drawn from here).
        g_Creatures->PlayNearestPlobSound(target, XApp::SSRLogicalRandUInt(2) == 0 ? 22u : 46u);
      }
      --m_iBurstsLeft;
      const int32_t count = m_pWeaponData ? (int32_t)m_pWeaponData->m_burstCount : 0;
      // Ammunition is spent once per use, after the first burst. With 2 bursts the count left goes
      // from 2 to 1, which equals 2 - 1, and one is taken; at the second burst it is 0 and nothing
      // more is taken.
      if (m_iBurstsLeft == count - 1 && m_iShotsLeft <= 0 && pMan && m_iWeapon >= 0)
        pMan->ReduceAmmo((uint32_t)m_iWeapon);
      if (m_iBurstsLeft <= 0) {
        if (pMan) pMan->SetWeaponFired(true);
        m_eState = Finished;
      } else {
        m_iShotsLeft = m_pWeaponData ? (int32_t)m_pWeaponData->m_shotsPerBurst : 0;
        // The pause between bursts, turned from seconds into milliseconds: 1.5 becomes 1500.
        m_uNextFireTime = now + (uint32_t)(1000.0f * (m_pWeaponData ? m_pWeaponData->m_fTuningB : 0.0f));
        m_eState = BetweenBursts;
      }
      return;
    }
    case BetweenBursts:
      if (m_uNextFireTime != 0 && now >= m_uNextFireTime) m_uNextFireTime = 0;
      // Two conditions must hold: the pause is over (0 means no wait) and the last round of the
      // burst is gone.
      if (m_uNextFireTime == 0 && m_iRoundsInFlight == 0) m_eState = Ready;
      return;
    case Finished:
      if (m_iRoundsInFlight != 0) return;
      if (WIsStrike(m_iWeapon)) {
        if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) {
          // Puts back the camera mode from before the strike. The saved value is then cleared, so
          // that the next strike saves the mode again.
          if (m_uSavedCameraMode != kNoSavedCameraMode) pCamera->SetCameraMode(m_uSavedCameraMode);
          pCamera->StartTracking();
        }
        m_uSavedCameraMode = kNoSavedCameraMode;
      }
      m_eState = Idle;
      return;
  }
}

// ---- Snapshot ------------------------------------------------------------------------------

uint32_t Weapon::GetDataSize() { return kOwnDataSize + BaseEntity::GetDataSize(); }

// The order and widths must match RestoreFrom field by field, with the base class last. The fields
// of this class take 76 bytes, which kOwnDataSize has to cover.
uint32_t Weapon::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iWeapon);
  n += out.PutU32((uint32_t)m_eState);
  n += WPutVector(out, m_vPosition);
  n += out.PutFloat(m_fAimAngle);
  n += out.PutU32(m_uFacing);
  n += out.PutU8(m_bFireHeld);
  n += out.PutU8(m_bFired);
  n += out.PutU8(m_bDrawn);
  n += out.PutU8(m_bFiringFromUtility);
  n += out.PutU8(m_bFiringFromJump);
  // Three zero bytes fill the five flags up to eight, so the next number lies on a multiple of
  // four. RestoreFrom reads them and ignores them.
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU32(m_uNextFireTime);
  n += out.PutFloat(m_fChargedPower);
  n += out.PutFloat(m_fPowerLevel);
  n += out.PutFloat(m_fChargeRate);
  n += out.PutS32(m_iBurstsLeft);
  n += out.PutS32(m_iShotsLeft);
  n += out.PutS32(m_iRoundsInFlight);
  n += WPutVector(out, m_vReleasePoint);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t Weapon::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first and reaches the members only after all checks, so a
  // refused snapshot leaves the fields of this class as they were.
  int32_t weapon, bursts, shots, rounds;
  uint32_t state, facing, fireTime;
  XVector3 position, release;
  float aim, charged, level, rate;
  uint8_t flags[5], pad[3];
  uint32_t n = in.GetS32(weapon);
  n += in.GetU32(state);
  n += WGetVector(in, position);
  n += in.GetFloat(aim);
  n += in.GetU32(facing);
  for (uint8_t& f : flags) n += in.GetU8(f);
  for (uint8_t& p : pad) n += in.GetU8(p);
  n += in.GetU32(fireTime);
  n += in.GetFloat(charged);
  n += in.GetFloat(level);
  n += in.GetFloat(rate);
  n += in.GetS32(bursts);
  n += in.GetS32(shots);
  n += in.GetS32(rounds);
  n += WGetVector(in, release);
  bool bFlagsOk = true;
  for (uint8_t f : flags) bFlagsOk = bFlagsOk && f <= 1;
  // A weapon id or none, a known state and facing, byte flags, a count of
  // rounds the pools can hold, and finite positions, aim and powers (the
  // charge rate of a weapon without a charge time is infinite).
  const bool bOk = weapon >= -1 && weapon < (int32_t)kNumWeaponIds && state <= Finished && facing <= 1 && bFlagsOk &&
                   rounds >= 0 && rounds <= kWMaxRoundsInFlight && WFinite(position) && WFinite(release) &&
                   std::isfinite(aim) && std::isfinite(charged) && std::isfinite(level) && !std::isnan(rate);
  // A reader that had already failed is not reported a second time.
  if (!bOk && !in.IsFailed()) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "Weapon: snapshot refused (weapon %d, state %u, facing %u, rounds in flight %d)\n", (int)weapon,
        (unsigned)state, (unsigned)facing, (int)rounds);
    in.Fail();
  }
  n += BaseEntity::RestoreFrom(in);
  // A reader that is not applying only checks the data: the count is returned and the members of
  // this class stay as they are.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iWeapon = weapon;
  m_eState = (WeaponState_t)state;
  m_vPosition = position;
  m_fAimAngle = aim;
  m_uFacing = facing;
  m_bFireHeld = flags[0];
  m_bFired = flags[1];
  m_bDrawn = flags[2];
  m_bFiringFromUtility = flags[3];
  m_bFiringFromJump = flags[4];
  m_uNextFireTime = fireTime;
  m_fChargedPower = charged;
  m_fPowerLevel = level;
  m_fChargeRate = rate;
  m_iBurstsLeft = bursts;
  m_iShotsLeft = shots;
  m_iRoundsInFlight = rounds;
  m_vReleasePoint = release;
  return n;
}

void Weapon::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) { BaseEntity::CompareSnaps(pFirst, pSecond); }
void Weapon::CustomSnapshot() {}
void Weapon::CustomRestore() {}

void Weapon::PostRestoreSnapshot() {
  BaseEntity::PostRestoreSnapshot();
  StopSound(kSoundWeapon4);
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // The pointer is not in the snapshot, so it is found again from the restored id, with the same
  // range test as in ResetWeapon.
  m_pWeaponData =
      pMan && m_iWeapon >= 0 && (uint32_t)m_iWeapon < kNumWeaponRecords ? pMan->GetWeaponData(m_iWeapon) : nullptr;
}
