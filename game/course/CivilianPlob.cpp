/*
 * Runs a course spectator who stays on one spot, follows the ball with its eyes, fills quiet time
 * with random clips and can be nudged, launched, drowned or blown up. LogicUpdate acts on the
 * single state in m_eState, while contacts and blasts change that state through the Start methods
 * and BlastCivilian. SetState stops the running clip and stamps the start time, so the clip of a
 * new state has to be played after it. The activity handle taken by a blast or a recovery is held
 * through any drowning or death that follows and released when the sequence ends.
 */
#include "course/CivilianPlob.h"

#include <cmath>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "course/HazardsMan.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"
#include "visuals/EntityVisualsService.h"

ZYM_DEFINE_CLASS_FULL(CivilianPlob, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1F6A92C4, 0x5B0E,
                      0x4D31, 0x8A7F, 0x93E2C15B6D08);
ZYM_INTERFACE_MAP(CivilianPlob, ZYM_INTERFACE(IXSerializable));

namespace civilian {

constexpr float kPi = 3.1415927f;

// A clip's position here is its index in m_AnimIds. Random choices add an offset to a first index,
// so neighbours matter: Cheer plus 0 to 3 must stay Cheer, NodPlayer, ThumbsUp, Clap.
const char* const kAnimNames[CivilianPlob::kNumAnims] = {
    "LookAround", "Breathe", "Blastflight", "Fall1",    "Drown",     "Die",      "Recover",  "RecoverBack", "Attention",
    "Scared",     "Scared2", "Rake",        "Scissors", "RainCheck", "EatDirt",  "EatGrass", "CleanBrows",  "Moustache",
    "LookPlayer", "Sneeze",  "Sleep",       "Cough",    "Juggle",    "Bored",    "Doh",      "Tantrum",     "Tantrum2",
    "Cry",        "Noooo",   "DoubleTake",  "Cheer",    "NodPlayer", "ThumbsUp", "Clap"};

// The position of a folder is the hat number handed to DressPlob.
const char* const kHatFolders[CivilianPlob::kNumHats] = {"England", "Graveyard", "PirateCave", "Funfair"};

// The surface kinds the spectator trims or rakes.
constexpr uint32_t kSurfaceFairway = 0;
constexpr uint32_t kSurfaceGreen = 1;
constexpr uint32_t kSurfaceRough = 2;
constexpr uint32_t kSurfaceSand = 3;

// State values are single bits that the code combines into masks, so a snapshot value is matched
// one by one; a range test would let through a mix of two states.
bool IsKnownState(uint32_t state) {
  switch (state) {
    case CivilianPlob::kIdle:
    case CivilianPlob::kBlasted:
    case CivilianPlob::kRecovering:
    case CivilianPlob::kDrowning:
    case CivilianPlob::kDying:
    case CivilianPlob::kApplauding:
    case CivilianPlob::kDisappointed:
      return true;
    default:
      return false;
  }
}

// A mesh task hung under the owner, not yet named.
ZymPtr<BaseMesh> MakeMesh(TaskObject* pOwner) {
  // Returns null when the object cannot be created, and callers must allow for that. The mesh is
  // initialized before it is hung under the owner.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, pMesh.Get());
  return pMesh;
}

void AddStat(uint32_t counter) { StatsService::Instance().AddTurnStat(counter, 1); }

}  // namespace civilian

CivilianPlob::CivilianPlob() {
  // -1 marks a clip that is not available; PlayAnim and IsPlaying both test for it before using
  // the id.
  for (int32_t& id : m_AnimIds) id = -1;
}

CivilianPlob::~CivilianPlob() {
  m_pPlungerMesh = nullptr;
  m_pPropMesh = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void CivilianPlob::Initialize() {
  Hazard::Initialize();
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    // The mesh has to exist before the next two calls: clip ids are looked up in it, and SetHat
    // returns at once without it.
    pMesh->InitialiseMesh("flimzo");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    LoadAnims();
    SetHat();
  }
  if (BaseParticleEffect* pEffect = m_pEffect.Get()) pEffect->InitialiseEffect("Explosion");

  // The prop mesh stays unnamed because CreateUtility names it for each prop. The plunger is named
  // once below, but its mesh is only created when a death starts.
  m_pPropMesh = civilian::MakeMesh(this);
  m_pPlungerMesh = civilian::MakeMesh(this);
  if (m_pPlungerMesh) m_pPlungerMesh->InitialiseMesh("DeathPlunger");

  CollisionVolume volume;
  // Raising the volume by its own half-height puts its lower edge at the entity's position, which
  // therefore marks the feet.
  volume.m_vOffset = XVector3{0.0f, kHalfHeight, 0.0f};
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);

  m_fGravityFactor = 1.0f;
  m_fWindFactor = 0.0f;
  m_fMass = kMass;
  m_fRestitution = kRestitution;
  m_fFriction = kFriction;

  m_uCurrentAnim = kNoAnim;
  m_uNow = 0;
  m_uStateStart = 0;
  m_eState = kIdle;
  m_iGravestone = -1;
  m_bBlastedByExplosion = 0;
  // No reaction to a ball is available until TurnStarted grants one.
  m_uReactionsLeft = 0;
  m_bOutOfPlay = 0;
  m_fScale = kScale;
  SetFacingDirection(kFacingRight);
}

void CivilianPlob::CleanUp() { Hazard::CleanUp(); }

void CivilianPlob::LoadAnims() {
  for (uint32_t i = 0; i < kNumAnims; ++i) m_AnimIds[i] = m_pMesh ? m_pMesh->GetAnimID(civilian::kAnimNames[i]) : -1;
}

// Compares the folder name exactly, including case. A null or unlisted folder gives 0, the same
// hat as "England".
uint32_t CivilianPlob::HatForCourseFolder(const char* pFolder) {
  if (!pFolder) return 0;
  for (uint32_t hat = 0; hat < kNumHats; ++hat)
    if (std::strcmp(pFolder, civilian::kHatFolders[hat]) == 0) return hat;
  return 0;
}

void CivilianPlob::SetHat() {
  // Needs a created mesh, so it is called after CreateMesh and again after a snapshot is restored.
  // Without game data or a valid course the hat stays 0.
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  uint32_t hat = 0;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    const uint32_t course = CommonGameData::GetCurrentCourse();
    if (course < RuvaCourseCatalogue::kNumCourses)
      hat = HatForCourseFolder(pData->GetCourseInfo(course)->m_CourseFolder.c_str());
  }
  EntityVisualsService::Instance().DressPlob((unsigned char)hat, 0, 4, m_pMesh.Get(), false, true);
}

// ---- Clips --------------------------------------------------------------------

bool CivilianPlob::IsClipPlaying() const { return m_pMesh && m_pMesh->GetCurrentAnim() != BaseMesh::kNoAnim; }

// The test for a negative id keeps a clip the mesh lacks from being taken for the current one.
bool CivilianPlob::IsPlaying(uint32_t index) const {
  return m_pMesh && index < kNumAnims && m_AnimIds[index] >= 0 && m_pMesh->GetCurrentAnim() == m_AnimIds[index];
}

void CivilianPlob::StopClip() {
  if (m_pMesh) m_pMesh->StopAnim(false);
}

// Also keeps the hand prop in step with the clip: Rake and Scissors bring theirs, and any other
// clip removes it. StopClip leaves the prop alone, so it lasts until the next call here. The index
// is recorded even when the mesh lacks the clip.
void CivilianPlob::PlayAnim(uint32_t index, bool bLoop) {
  if (index >= kNumAnims) return;
  if (m_pMesh && m_AnimIds[index] >= 0) m_pMesh->PlayAnim((uint32_t)m_AnimIds[index], 1.0f, bLoop, false, 0.0f, false);
  if (index == kAnim_Rake)
    CreateUtility("Rake", "Rake");
  else if (index == kAnim_Scissors)
    CreateUtility("Scissors", "Scissors");
  else
    RemoveUtility();
  m_uCurrentAnim = index;
}

void CivilianPlob::CreateUtility(const char* pName, const char* pAnim) {
  BaseMesh* pProp = m_pPropMesh.Get();
  if (!pProp) return;
  // One mesh object serves both props, so the old mesh is destroyed before the new name is set.
  RemoveUtility();
  pProp->InitialiseMesh(pName);
  pProp->CreateMesh(BaseMesh::kOwnScene);
  if (!pProp->m_pMesh) return;
  pProp->m_pMesh->SetPosition(GetPosition(), true);
  pProp->m_pMesh->SetOrientation(GetOrientation(), true);
  pProp->m_pMesh->SetScale(XVector3{kScale, kScale, kScale}, true);
  // The prop has a clip of its own, started together with the body's and likewise played once.
  const int32_t clip = pProp->GetAnimID(pAnim);
  if (clip >= 0) pProp->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
}

void CivilianPlob::RemoveUtility() {
  if (m_pPropMesh && m_pPropMesh->m_pMesh) m_pPropMesh->DestroyMesh();
}

// Clears only the z component, which stands the spectator upright after a flight and leaves x and
// y as they were.
void CivilianPlob::ZeroTurn() {
  const XVector3& o = GetOrientation();
  SetOrientation(XVector3{o.x, o.y, 0.0f}, true, true);
}

// ---- States -------------------------------------------------------------------

Round* CivilianPlob::LiveActiveRound() {
  // A simulated round counts as no round, so the spectator neither watches it nor lets it block a
  // request in SetState.
  WeaponsService* pWeapons = WeaponsService::Running();
  Round* pRound = pWeapons ? pWeapons->GetCurrentActiveRound() : nullptr;
  return pRound && !pRound->IsSimulation() ? pRound : nullptr;
}

// Only applause and disappointment can be refused: while the spectator is blasted, recovering,
// drowning or dying, or while a live ball is within kRequestGuard. The distance is compared
// squared, which avoids a root. Other states are taken unconditionally.
void CivilianPlob::SetState(CivilianPlobStates_t state) {
  if (state == kApplauding || state == kDisappointed) {
    if (m_eState & (kBlasted | kRecovering | kDrowning | kDying)) return;
    if (const Round* pRound = LiveActiveRound()) {
      const XVector3& a = pRound->GetPosition();
      const XVector3& b = GetPosition();
      const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
      if (dx * dx + dy * dy + dz * dz <= kRequestGuard * kRequestGuard) return;
    }
  }
  // Asking for the current state again changes nothing, so its clip and its start time run on.
  if (state == m_eState) return;
  StopClip();
  m_eState = state;
  m_uStateStart = m_uNow;
}

// Sets the allowance to one instead of adding to it, so an unused reaction does not carry over to
// the next turn.
void CivilianPlob::TurnStarted() { m_uReactionsLeft = 1; }

int32_t CivilianPlob::LogicUpdate(uint32_t time) {
  const XVector3 before = GetPosition();
  Hazard::LogicUpdate(time);
  // A spectator only ever moves up and down.
  SetPosition(XVector3{before.x, GetPosition().y, before.z}, true);
  // Set before the switch so that a state entered below is stamped with this update's time.
  m_uNow = time;
  const bool bMultiplayer = CommonGameData::IsMultiplayerRuvaGame();
  switch (m_eState) {
    case kIdle:
      UpdateState_Idle();
      break;
    case kBlasted:
      // Water is tested before rest, so a spectator lying still below the surface drowns instead
      // of starting the death sequence. The two tests share one flight, and whichever holds first
      // ends it.
      if (float water = 0.0f; BackdropService::Instance().GetWaterLevel(water) && water >= GetPosition().y) {
        StopClip();
        ZeroTurn();
        StartDrownSequence();
      } else if (IsAtRest()) {
        StopClip();
        ZeroTurn();
        // In a multiplayer game the spectator survives and goes back to idling; otherwise landing
        // leads to its death.
        if (bMultiplayer) {
          RemoveActivityHandle();
          SetState(kIdle);
        } else {
          StartDeathSequence();
        }
      }
      break;
    case kRecovering:
      // The end of the clip is the only timer here. Outside multiplayer even a light nudge ends in
      // the death sequence once this clip is over.
      if (IsClipPlaying()) break;
      if (bMultiplayer) {
        RemoveActivityHandle();
        SetState(kIdle);
      } else {
        StartDeathSequence();
      }
      break;
    case kDrowning:
      // Ends on time or on depth, whichever comes first. The state returns to idle, so
      // m_bOutOfPlay is what records that the spectator is gone.
      if (m_uNow - m_uStateStart >= kDrownTime || GetPosition().y <= kDrownedY) {
        Deactivate();
        RemoveActivityHandle();
        SetState(kIdle);
        m_bOutOfPlay = 1;
      }
      break;
    case kDying:
      UpdateState_Dying();
      break;
    case kApplauding:
      if (IsClipPlaying()) break;
      // A new clip is drawn each time one ends until kReactTime has passed. The last one plays
      // out, so the state can outlast that time.
      if (m_uNow - m_uStateStart < kReactTime)
        PlayAnim(kAnim_Cheer + (XApp::SSRLogicalRand() & 3), false);
      else
        SetState(kIdle);
      break;
    case kDisappointed:
      if (IsClipPlaying()) break;
      // Works like the applause, drawing from the six clips Doh to DoubleTake.
      if (m_uNow - m_uStateStart < kReactTime)
        PlayAnim(kAnim_Doh + XApp::SSRLogicalRand() % 6, false);
      else
        SetState(kIdle);
      break;
    default:
      break;
  }
  return 16;
}

// Turns the ball's direction into a time in the LookAround clip, where a full circle spans 2. A
// ball straight above is at 90 degrees, giving 0.5 for either facing. A ball straight below gives
// -0.5, wrapped to 1.5. Facing left mirrors the angle, so a ball dead ahead is 0 both ways: at 180
// degrees t is 1, and 1 - 1 = 0.
float CivilianPlob::LookAroundTime(float dx, float dy, eFacingDirection facing) {
  const float degrees = std::atan2(dy, dx) * (180.0f / civilian::kPi);
  float t = std::fmod(2.0f * degrees / 360.0f, 2.0f);
  if (facing == kFacingLeft) t = 1.0f - t;
  if (t < 0.0f) t = t + 2.0f;
  return t;
}

void CivilianPlob::UpdateState_Idle() {
  if (!m_pMesh) return;
  // A nearby mine comes first, then watching the ball, and only without either does a random clip
  // start.
  if (Round* pRound = LiveActiveRound()) {
    const XVector3& ball = pRound->GetPosition();
    const XVector3& at = GetPosition();
    SetFacingDirection(ball.x > at.x ? kFacingRight : kFacingLeft);
    const float dx = ball.x - at.x, dy = ball.y - at.y, dz = ball.z - at.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    if (d2 <= kScaredSq && pRound->GetWeaponId() == kGolfMineWeapon) {
      // The watching clip would count as playing and hold back the scream, so it is stopped first.
      // A scare clip already running is left to finish, which also keeps the sound from repeating
      // every update.
      if (IsPlaying(kAnim_LookAround)) StopClip();
      if (!IsClipPlaying()) {
        PlayAnim(kAnim_Attention + XApp::SSRLogicalRand() % 3, false);
        SoundMan::PlaySound(SoundMan::kBank_Game, kSoundScream);
      }
      return;
    }
    if (d2 <= kWatchSq) {
      if (!IsPlaying(kAnim_LookAround)) PlayAnim(kAnim_LookAround, false);
      // Asked again because PlayAnim starts nothing when the clip is missing. The clip is posed by
      // the ball's direction, not by elapsed time.
      if (IsPlaying(kAnim_LookAround)) m_pMesh->SetAnimTime(LookAroundTime(dx, dy, m_eFacing), true);
      return;
    }
  }
  // The ball is out of range or gone, so the posed clip is stopped; left running, it would block
  // the random clips below.
  if (IsPlaying(kAnim_LookAround)) StopClip();
  if (IsClipPlaying()) return;
  // One draw in five picks from the eight clips CleanBrows to Bored. Of the other four fifths, two
  // thirds look at the ground: 1/5, 8/15 and 4/15 of all draws for the three branches.
  if (XApp::SSRLogicalRand() % 5 == 0) {
    PlayAnim(kAnim_CleanBrows + (XApp::SSRLogicalRand() & 7), false);
    return;
  }
  if (XApp::SSRLogicalRand() % 3 != 0) {
    uint32_t kind = 0;
    if (CollisionsService::Instance().GetSurfaceKindAt(GetPosition(), kind)) {
      if (kind == civilian::kSurfaceFairway || kind == civilian::kSurfaceGreen || kind == civilian::kSurfaceRough) {
        PlayAnim(kAnim_Scissors, false);
        return;
      }
      if (kind == civilian::kSurfaceSand) {
        PlayAnim(kAnim_Rake, false);
        return;
      }
    }
  }
  // Reached by the remaining draws, and also when the surface is unknown or of a kind with no
  // gardening clip.
  PlayAnim(kAnim_RainCheck + XApp::SSRLogicalRand() % 3, false);
}

// Gravity and velocity are cleared to hold the spectator still while it gets up; BlastCivilian
// sets gravity back to 1. SetState comes before PlayAnim because it would stop the new clip.
void CivilianPlob::StartRecoverSequence(uint32_t anim) {
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  SetState(kRecovering);
  ObtainActivityHandle();
  ZeroTurn();
  PlayAnim(anim, false);
  if (anim == kAnim_Recover) {
    SoundMan::PlaySound(SoundMan::kBank_Game, kSoundHitLand);
    SoundMan::PlaySound(SoundMan::kBank_Game, kSoundRecover);
  }
}

// Gravity is left as it was and only the drag changes, so the spectator sinks slowly until
// LogicUpdate sees the time or depth limit.
void CivilianPlob::StartDrownSequence() {
  m_fAirResistance = kDrownDrag;
  SetState(kDrowning);
  PlayAnim(kAnim_Drown, false);
  const XVector3& at = GetPosition();
  BackdropService::Instance().AddWaterSplash(XVector3{at.x, at.y - kSplashBelow, at.z});
  const bool bSplish = (XApp::SSRLogicalRand() & 1) != 0;
  SoundMan::PlaySound(SoundMan::kBank_Misc, bSplish ? kSoundSplish : kSoundSplash);
}

// Takes no activity handle itself: it is entered from a blast or a recovery, which already hold
// one, and UpdateState_Dying releases it.
void CivilianPlob::StartDeathSequence() {
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  SetState(kDying);
  PlayAnim(kAnim_Die, false);
  if (BaseMesh* pPlunger = m_pPlungerMesh.Get()) {
    // A plunger left from an earlier death is removed before a new one is created. It is placed
    // once, since the spectator no longer moves.
    if (pPlunger->m_pMesh) pPlunger->DestroyMesh();
    pPlunger->CreateMesh(BaseMesh::kOwnScene);
    if (pPlunger->m_pMesh) {
      pPlunger->m_pMesh->SetPosition(GetPosition(), true);
      pPlunger->m_pMesh->SetOrientation(GetOrientation(), true);
      pPlunger->m_pMesh->SetScale(XVector3{kScale, kScale, kScale}, true);
      const int32_t clip = pPlunger->GetAnimID("Die");
      if (clip >= 0) pPlunger->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
    }
  }
  SoundMan::PlaySound(SoundMan::kBank_Game, kSoundPlunger);
  const uint32_t farewell = kFarewellSpeech[XApp::SSRLogicalRandUInt(2)];
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->PlayPlobSpeech(kSpeechBank, farewell, false);
  // The flag set by BlastCivilian decides which counter the death adds to.
  civilian::AddStat(m_bBlastedByExplosion ? kStatMajorEvents : kStatMinorEvents);
}

// Waits for kDeathTime, then clears the plunger, leaves a gravestone if one is assigned, and
// explodes. Gravestone and explosion come before Deactivate, while the spectator is still in
// place.
void CivilianPlob::UpdateState_Dying() {
  if (m_uNow - m_uStateStart < kDeathTime) return;
  if (m_pPlungerMesh && m_pPlungerMesh->m_pMesh) m_pPlungerMesh->DestroyMesh();
  if (m_iGravestone != -1)
    if (HazardsMan* pMan = HazardsMan::c_pTheInstance) pMan->CreateGravestone((uint32_t)m_iGravestone, GetPosition());
  Explode(true, kExplosionNormal);
  Deactivate();
  RemoveActivityHandle();
  // The kill is credited to the team of the plob whose turn it is; with no current plob nobody is
  // credited.
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (pPlob) StatsService::Instance().SetBlewUpCivilian(pPlob->m_uTeam);
  SetState(kIdle);
  m_bOutOfPlay = 1;
}

// Launches the spectator, unless it is already drowning or dying. A second blast in mid-flight
// adds its impulse, but SetState then does nothing, so the flight keeps its start time and its
// falling clip.
void CivilianPlob::BlastCivilian(const XVector3& impulse, bool bByExplosion) {
  if (m_eState == kDrowning || m_eState == kDying) return;
  if (LandscapeService* pLand = LandscapeService::Running()) pLand->GetLandscape()->Update();
  SetState(kBlasted);
  m_fGravityFactor = 1.0f;
  ApplyImpulse(impulse);
  ObtainActivityHandle();
  // A nearly vertical impulse keeps the present facing; the upward launch by a ball, with x at 0,
  // is such a case.
  if (impulse.x > 0.00001f)
    SetFacingDirection(kFacingRight);
  else if (impulse.x < -0.00001f)
    SetFacingDirection(kFacingLeft);
  // Looped because the length of the flight is not known; landing or water stops it.
  if (!IsPlaying(kAnim_Fall1)) PlayAnim(kAnim_Fall1, true);
  m_bBlastedByExplosion = bByExplosion ? 1 : 0;
  if (!bByExplosion) {
    // Disabling comes first so that land contact stays on even if kMaskOff includes it. The flight
    // needs that contact to end in a recovery.
    DisableCollisions(kMaskOff);
    EnableCollisions(kMaskLand);
  }
}

// ---- Contacts -----------------------------------------------------------------

void CivilianPlob::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                  const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Hazard::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  if (m_eState == kBlasted) {
    // Only a landing on the land, from above, ends the flight.
    if (pOther || normal.y < 0.0f) return;
    StartRecoverSequence(kAnim_Recover);
    return;
  }
  // A spectator that is recovering, drowning or dying ignores balls.
  if (!(m_eState & (kIdle | kApplauding | kDisappointed))) return;
  // The class test must precede the cast below; other entities and the land, which has no entity,
  // end here.
  if (!pOther || !pOther->GetClass()->IsA(&Round::c_class)) return;
  const Round* pRound = static_cast<const Round*>(pOther);
  const uint32_t cls = pOther->GetCollisionClass();
  if (pRound->IsSimulation() || (cls != 4 && cls != 128) || m_uReactionsLeft == 0) return;
  // Spent only after every test has passed, so a contact that does not count leaves the turn's
  // reaction available.
  --m_uReactionsLeft;
  const XVector3& v = pOther->GetVelocity();
  const float speedSq = v.x * v.x + v.y * v.y + v.z * v.z;
  const float speed = std::sqrt(speedSq);
  // The upward share of the ball's direction, from -1 to 1. A velocity of (3, 4, 0) has speed 5
  // and gives 0.8. A ball at rest gives 0, avoiding a division by zero.
  const float uy = speed > 0.0f ? v.y / speed : 0.0f;
  if (uy > kHeadHit) {
    g_PlobsVAZ_LogContext.Message().PrintF("\n\nCivilian hit on head by golf round\n");
    StartRecoverSequence(kAnim_Recover);
  } else if (speedSq < kSlowHitSq || CommonGameData::IsMultiplayerRuvaGame()) {
    g_PlobsVAZ_LogContext.Message().PrintF("\n\nCivilian nudged by golf round\n");
    StartRecoverSequence(kAnim_RecoverBack);
  } else {
    g_PlobsVAZ_LogContext.Message().PrintF("\n\nCivilian hit at pace by golf round\n");
    BlastCivilian(XVector3{0.0f, kBallBlastUp, 0.0f}, false);
    // These replace the values from Initialize for the flight and are set only for a launch by a
    // ball, not by BlastCivilian itself.
    m_fRestitution = kBlastedRestitution;
    m_fFriction = kBlastedFriction;
  }
  // Speech, impact sound and score notice follow all three outcomes.
  const uint32_t pain = kPainSpeech[XApp::SSRLogicalRandUInt(6)];
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->PlayPlobSpeech(kSpeechBank, pain, false);
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundImpact);
  const XVector3 at = GetPosition();
  StatsService::Instance().PushScoreNotification(RuvaScoringMan::kTargetGold, &at);
}

// ---- Frames -------------------------------------------------------------------

int32_t CivilianPlob::GraphicUpdate(uint32_t time) {
  Hazard::GraphicUpdate(time);
  // The prop is a separate mesh, so it has to be moved to the body's place each frame.
  if (m_pPropMesh && m_pPropMesh->m_pMesh) {
    m_pPropMesh->m_pMesh->SetPosition(GetPosition(), true);
    m_pPropMesh->m_pMesh->SetOrientation(GetOrientation(), true);
  }
  return 0;
}

// ---- Snapshots ----------------------------------------------------------------

uint32_t CivilianPlob::SnapshotTo(SnapshotWriter& out) {
  // The field order and widths must match RestoreFrom: five 32-bit values, two flags, two zero
  // bytes that fill the group to four, and the reactions, 28 bytes in all. The base class data
  // follows.
  uint32_t n = out.PutU32(m_uCurrentAnim);
  n += out.PutU32(m_uNow);
  n += out.PutU32(m_uStateStart);
  n += out.PutU32((uint32_t)m_eState);
  n += out.PutS32(m_iGravestone);
  n += out.PutU8(m_bBlastedByExplosion);
  n += out.PutU8(m_bOutOfPlay);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU32(m_uReactionsLeft);
  return n + Hazard::SnapshotTo(out);
}

uint32_t CivilianPlob::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so refused data leaves the fields of this class
  // unchanged.
  uint32_t anim = 0, now = 0, start = 0, state = 0, reactions = 0;
  int32_t grave = -1;
  uint8_t blasted = 0, out = 0, pad[2] = {0, 0};
  uint32_t n = in.GetU32(anim);
  n += in.GetU32(now);
  n += in.GetU32(start);
  n += in.GetU32(state);
  n += in.GetS32(grave);
  n += in.GetU8(blasted);
  n += in.GetU8(out);
  n += in.GetU8(pad[0]);
  n += in.GetU8(pad[1]);
  n += in.GetU32(reactions);
  // Checked even when the reader is not applying, so a trial pass also rejects bad values. Clip
  // and gravestone numbers are bounded here because they are used later as indices.
  if (!in.IsFailed()) {
    const bool bAnim = anim == kNoAnim || anim < kNumAnims;
    const bool bGrave = grave == -1 || (grave >= 0 && (uint32_t)grave < HazardsMan::kMaxGravestones);
    if (!civilian::IsKnownState(state) || !bAnim || !bGrave || blasted > 1 || out > 1 || (pad[0] | pad[1]) != 0 ||
        reactions > 1) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "CivilianPlob: snapshot refused (state %u, clip %u, gravestone %d, flags %u %u, padding %u %u, "
          "reactions %u)\n",
          (unsigned)state, (unsigned)anim, (int)grave, (unsigned)blasted, (unsigned)out, (unsigned)pad[0],
          (unsigned)pad[1], (unsigned)reactions);
      in.Fail();
    }
  }
  // Fields change only on an applying pass with no failure so far.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uCurrentAnim = anim;
    m_uNow = now;
    m_uStateStart = start;
    m_eState = (CivilianPlobStates_t)state;
    m_iGravestone = grave;
    m_bBlastedByExplosion = blasted;
    m_bOutOfPlay = out;
    m_uReactionsLeft = reactions;
  }
  return n + Hazard::RestoreFrom(in);
}

// The hat is not written by SnapshotTo, so it is worked out again from the course. That has to
// follow the mesh's own restore step, and it is skipped if there is no mesh.
void CivilianPlob::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->PostRestoreSnapshot();
    if (pMesh->m_pMesh) SetHat();
  }
}
