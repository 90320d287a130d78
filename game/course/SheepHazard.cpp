/*
 * Runs a sheep that idles, wanders, chases a round that comes into range, eats it and loses wool
 * as it is hit. LogicUpdate drives the states: idle and wandering alternate, a round in range
 * starts a chase, reaching the round starts the meal, and the meal ends in idle or in the
 * explosion. Hard collisions and a swallowed mine both go through LoseALife, which swaps the mesh
 * to suit the lives left or calls SetExplode at zero. The chase and the explosion take the
 * activity handle, and LogicUpdate gives it back when they are over. Snapshots hold state, timers
 * and lives, so PostRestoreSnapshot must bring the meshes back in line.
 */
#include "course/SheepHazard.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/HazardsMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(SheepHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4C27E8B3, 0x0A19,
                      0x4E62, 0xB7D4, 0x5F31A08C2E97);
ZYM_INTERFACE_MAP(SheepHazard, ZYM_INTERFACE(IXSerializable));

namespace sheep {

// Yields an empty pointer when the object cannot be created, and the mesh instance inside may be
// missing too, so users of the result test both.
ZymPtr<BaseMesh> MakeMesh(TaskObject* pOwner, const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, pMesh.Get());
  pMesh->InitialiseMesh(pName);
  pMesh->CreateMesh(BaseMesh::kOwnScene);
  return pMesh;
}

void Hide(BaseMesh* pMesh) {
  if (pMesh && pMesh->m_pMesh) pMesh->m_pMesh->SetVisibility(false);
}

// A mesh without the clip gives a negative id. The test comes before the cast, which would turn -1
// into a huge index.
void PlayGo(BaseMesh& mesh, float speed) {
  const int32_t clip = mesh.GetAnimID("Go");
  if (clip >= 0) mesh.PlayAnim((uint32_t)clip, speed, false, false, 0.0f, false);
}

void Play(BaseSound* pSound) {
  if (pSound) pSound->Play(false);
}

void AddStat(uint32_t counter) { StatsService::Instance().AddTurnStat(counter, 1); }

// Every count other than 1 or 2 gets the full fleece, zero included, so callers deal with a dead
// sheep themselves.
const char* MeshForLives(uint32_t lives) {
  if (lives == 1) return "SheepNoWool";
  if (lives == 2) return "SheepHalfWool";
  return "SheepHazard";
}

}  // namespace sheep

SheepHazard::SheepHazard() = default;

SheepHazard::~SheepHazard() {
  m_pChompSound = nullptr;
  m_pEatSound = nullptr;
  m_pMuffledSound = nullptr;
  m_pArmedSound = nullptr;
  m_pExplodeSound = nullptr;
  m_pPanicSound = nullptr;
  m_pBaaSound = nullptr;
  m_pBounceSound = nullptr;
  m_pChopsMesh = nullptr;
  m_pDeadMesh = nullptr;
  m_pChompMesh = nullptr;
  m_pStruckEffect = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void SheepHazard::Initialize() {
  Hazard::Initialize();
  SetTracksPathDots(true);
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->InitialiseMesh("SheepHazard");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    // The clip ids are looked up once, on this mesh, and stay in use after SwitchMesh has put
    // another in its place. All the wool meshes therefore have to number their clips alike.
    m_iIdleClip = pMesh->GetAnimID("Idle1");
    m_iEatClip = pMesh->GetAnimID("Eat");
    m_iWalkClip = pMesh->GetAnimID("Walk");
  }
  if (BaseParticleEffect* pEffect = m_pEffect.Get()) pEffect->InitialiseEffect("SheepExplode");
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  m_pStruckEffect =
      ZymPtr<BaseParticleEffect>(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (m_pStruckEffect) {
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pStruckEffect.Get());
    m_pStruckEffect->Initialize();
    m_pStruckEffect->InitialiseEffect("SheepStruck");
  }

  m_pChompMesh = sheep::MakeMesh(this, "SheepChomp");
  m_pDeadMesh = sheep::MakeMesh(this, "DeadSheep");
  m_pChopsMesh = sheep::MakeMesh(this, "Lambchops");
  // Nothing of these shows before it is wanted.
  sheep::Hide(m_pChompMesh.Get());
  sheep::Hide(m_pDeadMesh.Get());
  sheep::Hide(m_pChopsMesh.Get());

  // One bank for each of the three variations; the array length goes with the count of 3 passed to
  // both random sounds.
  const uint32_t banks[3] = {SoundMan::kBank_RuvaGame, SoundMan::kBank_RuvaGame, SoundMan::kBank_RuvaGame};
  m_pBounceSound = RandomSound::Create(3, kSoundBounce, banks, false, this);
  m_pBaaSound = RandomSound::Create(3, kSoundBaa, banks, false, this);
  m_pPanicSound = BaseSound::Create(kSoundPanic, SoundMan::kBank_RuvaGame, false, this);
  m_pExplodeSound = BaseSound::Create(kSoundExplode, SoundMan::kBank_RuvaGame, false, this);
  m_pArmedSound = BaseSound::Create(kSoundArmed, SoundMan::kBank_RuvaGame, true, this);
  m_pMuffledSound = BaseSound::Create(kSoundMuffled, SoundMan::kBank_RuvaGame, false, this);
  m_pEatSound = BaseSound::Create(kSoundEat, SoundMan::kBank_RuvaGame, false, this);
  m_pChompSound = BaseSound::Create(kSoundChomp, SoundMan::kBank_RuvaGame, false, this);

  CollisionVolume volume;
  volume.m_vOffset = XVector3{0.0f, kVolumeLift, 0.0f};
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);

  // Neither wind nor gravity moves the sheep. LogicUpdate walks it along x and sets its height
  // with PlaceOnGround.
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 0.0f;
  m_fRestitution = 1.0f;

  m_uEatEnd = 0;
  m_uNow = 0;
  m_uHitCooldownEnd = 0;
  m_bHitCooldown = 0;
  m_uFlags &= ~kFlagAteMine;
  m_bHitThisShot = 0;
  m_fScale = kScale;
  SetFacingDirection(kFacingLeft);
  // Needs m_uLives, which picks the mesh. The clip is stopped afterwards because SwitchMesh
  // resumes whatever was playing.
  SwitchMesh(false);
  if (m_pMesh) m_pMesh->StopAnim(false);
  // With the flag at 0 the first idle step skips the idle clip and goes straight to wandering.
  m_bIdleFirst = 0;
  m_uState = kIdle;
}

void SheepHazard::CleanUp() { Hazard::CleanUp(); }

// ---- Helpers ------------------------------------------------------------------

void SheepHazard::PlayClip(int32_t clip, bool bLoop) {
  if (m_pMesh && clip >= 0) m_pMesh->PlayAnim((uint32_t)clip, 1.0f, bLoop, false, 0.0f, false);
}

void SheepHazard::SetCameraZoom(uint32_t level) {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetZoomLevelIndex(level);
}

void SheepHazard::ShakeCamera() {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->ApplyShake(kShake);
}

// Emitters still running from an earlier hit are destroyed first, so the burst starts afresh at
// the sheep's present position.
void SheepHazard::RestartStruckEffect() {
  BaseParticleEffect* pEffect = m_pStruckEffect.Get();
  if (!pEffect) return;
  if (pEffect->AnyEmittersActive()) pEffect->DestroyEmitters(true, true);
  pEffect->SetPosition(GetPosition());
  pEffect->CreateEmitters(true, false);
}

// Rebuilds the mesh for the current number of lives without a visible jump: placement, scale and
// the running clip are carried over. With bRestoring the mesh first runs its own restore, so the
// values carried over are the restored ones.
void SheepHazard::SwitchMesh(bool bRestoring) {
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh || !pMesh->m_pMesh) return;
  if (bRestoring) pMesh->PostRestoreSnapshot();
  if (!pMesh->m_pMesh) return;
  // All of this has to be read before DestroyMesh, which takes away the instance that holds it.
  const XVector3 position = pMesh->m_pMesh->GetPosition();
  const XVector3 orientation = pMesh->m_pMesh->GetOrientation();
  const XVector3 scale = pMesh->m_pMesh->GetScale();
  const int32_t clip = pMesh->GetCurrentAnim();
  const float time = pMesh->GetAnimTime();
  const bool bLoop = (pMesh->GetAnimFlags() & BaseMesh::kAnimLoop) != 0;
  pMesh->DestroyMesh();
  pMesh->InitialiseMesh(sheep::MeshForLives(m_uLives));
  pMesh->CreateMesh(BaseMesh::kOwnScene);
  if (!pMesh->m_pMesh) return;
  pMesh->m_pMesh->SetPosition(position, true);
  pMesh->m_pMesh->SetOrientation(orientation, true);
  pMesh->m_pMesh->SetScale(scale, true);
  // The clip goes on from the time it had reached, at normal speed. If none was playing, the new
  // mesh stays still.
  if (clip != BaseMesh::kNoAnim) pMesh->PlayAnim((uint32_t)clip, 1.0f, bLoop, false, time, false);
}

// Stopping the clip matters, as the idle state does nothing while one is playing. The sheep then
// plays its idle clip once before it wanders off.
void SheepHazard::GoIdle() {
  m_uFlags &= ~kFlagAteMine;
  if (m_pMesh) m_pMesh->StopAnim(false);
  m_bIdleFirst = 1;
  m_uState = kIdle;
}

// Like GoIdle, but the caller chooses: false leaves out the idle clip and leads directly to
// wandering.
void SheepHazard::SetIdle(bool bIdleFirst) {
  m_uFlags &= ~kFlagAteMine;
  if (m_pMesh) m_pMesh->StopAnim(false);
  m_bIdleFirst = bIdleFirst ? 1 : 0;
  m_uState = kIdle;
}

void SheepHazard::DoSpawnInEffect() {
  if (!m_pStruckEffect) return;
  RestartStruckEffect();
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundAppear);
  ShakeCamera();
}

// Measures from the sheep's home, not from where it stands now, so the answer does not change as
// it walks. With a range of 50, a point 30 across and 40 up is exactly 50 away and gives false;
// the walk test skips the distance.
bool SheepHazard::IsRoundSafeHere(XVector3 point, bool bWalkTest) {
  if (bWalkTest) return true;
  const float dx = point.x - m_vHome.x, dy = point.y - m_vHome.y, dz = point.z - m_vHome.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) > m_fTotalRange;
}

// ---- Steps ----------------------------------------------------------------------

int32_t SheepHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  ProcessDebugSprites();
  m_uNow = time;
  // Runs before the states, and CollisionEvent relies on it: hits count again from the first step
  // at or past the end time.
  if (m_uNow >= m_uHitCooldownEnd) m_bHitCooldown = 0;

  // Checked ahead of the switch so that the chase moves in this same step. A sheep already chasing
  // is left out, or its walk clip would restart each step, and an exploded one must not come back
  // to life.
  if (m_uState != kExploded && m_uState != kChasing && IsRuvaRoundInRange(nullptr, false)) {
    ObtainActivityHandle();
    PlayClip(m_iWalkClip, true);
    m_uState = kChasing;
    SetCameraZoom(kZoomClose);
  }

  switch (m_uState) {
    case kIdle:
      // The idle clip does not loop, so its end is the signal to move on.
      if (m_pMesh && m_pMesh->GetCurrentAnim() != BaseMesh::kNoAnim) break;
      if (m_bIdleFirst) {
        PlayClip(m_iIdleClip, false);
        m_bIdleFirst = 0;
      } else {
        SetWandering();
      }
      break;
    case kWandering:
      if (MoveToTargetX(kWalkStep)) GoIdle();
      break;
    case kChasing: {
      Round* pBall = nullptr;
      if (IsRuvaRoundInRange(&pBall, false)) {
        SetTargetX(pBall->GetPosition().x);
        // Height is looked at only once the sheep stands at the round's x; until then it just
        // keeps walking.
        if (!MoveToTargetX(kWalkStep)) break;
        if (std::fabs(pBall->GetPosition().y - GetPosition().y) <= kEatReach) {
          SetEatRuvaRound(pBall);
          break;
        }
        g_PlobsVAZ_LogContext.Message().PrintF("\n**** Sheep - Not eating round as its too high/low ****");
        const XVector3& v = pBall->GetVelocity();
        // A round out of reach may still drop, so the sheep waits beneath it. Once the round is
        // slower than kStuckSpeed it is eaten anyway, otherwise the chase could go on without end.
        if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) < kStuckSpeed) {
          g_PlobsVAZ_LogContext.Message().PrintF(
              "\n**** Sheep - Force eat as round appears to have stopped and is therefore stuck ****");
          SetEatRuvaRound(pBall);
        }
      } else {
        GoIdle();
        RemoveActivityHandle();
        SetCameraZoom(kZoomNormal);
      }
      break;
    }
    case kEating:
      if (m_uNow < m_uEatEnd) break;
      // The mine goes off only when the meal is over. LoseALife can move the state to kExploded
      // through SetExplode, which is why the state is read again below.
      if (m_uFlags & kFlagAteMine) {
        LoseALife();
        if (m_pArmedSound) m_pArmedSound->Stop();
        sheep::Play(m_pMuffledSound.Get());
      }
      if (m_uState == kExploded) {
        // The swallowed mine took the last life: the sheep stays blown up,
        // holding the turn until its remains have played.
        m_uFlags &= ~kFlagAteMine;
      } else {
        GoIdle();
        RemoveActivityHandle();
      }
      HazardTriggered(true);
      SetCameraZoom(kZoomNormal);
      break;
    case kExploded:
      // The remains set the pace: the sheep is deactivated and the handle given back only when the
      // dead mesh has finished its clip.
      if (m_pDeadMesh && m_pDeadMesh->GetCurrentAnim() != BaseMesh::kNoAnim) break;
      sheep::Hide(m_pDeadMesh.Get());
      sheep::Hide(m_pChopsMesh.Get());
      Deactivate();
      RemoveActivityHandle();
      SetCameraZoom(kZoomNormal);
      break;
    default:
      break;
  }

  // Clears any velocity picked up in a collision, so that the sheep does not drift.
  SetVelocity(0.0f, 0.0f, false);
  if (m_uState != kExploded) PlaceOnGround(kGroundHalfWidth, kGroundHeight);
  return 16;
}

void SheepHazard::SetWandering() {
  const float room = m_fTotalRange - m_fScanRange;
  // With enough room the sheep paces from end to end, aiming at the side of home it is not on.
  // With home at 100 and a range of 40, from x 80 it heads for 140, and from 140 it heads for 60.
  // Otherwise it picks a random spot.
  if (room > kPaceRoom)
    SetTargetX(m_vHome.x > GetPosition().x ? m_vHome.x + m_fTotalRange : m_vHome.x - m_fTotalRange);
  else
    SetRandomTargetX();
  PlayClip(m_iWalkClip, true);
  m_uState = kWandering;
}

// Retires the round and starts the eating clip and timer. A null round is accepted and plays the
// same meal without a mine.
void SheepHazard::SetEatRuvaRound(Round* pRound) {
  if (HazardsMan* pMan = HazardsMan::c_pTheInstance) pMan->TriggerCivilianDisappointment();
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob(); pPlob && pPlob->IsUsingRuvaUtility())
    pPlob->SetRuvaUtilityActivity(false, true);
  if (pRound) {
    pRound->DeactivateRound(Round::kResultEatenBySheep);
    if (pRound->GetCollisionClass() == kClassMine) {
      // Only marks the mine as swallowed; the life is lost when LogicUpdate finds the eating time
      // over.
      m_uFlags |= kFlagAteMine;
      sheep::Play(m_pArmedSound.Get());
    }
  }
  PlayClip(m_iEatClip, false);
  sheep::Play(m_pEatSound.Get());
  if (BaseMesh* pChomp = m_pChompMesh.Get(); pChomp && pChomp->m_pMesh) {
    sheep::Play(m_pChompSound.Get());
    const XVector3& at = GetPosition();
    pChomp->m_pMesh->SetPosition(XVector3{at.x, at.y - kChompBelow, at.z}, true);
    pChomp->m_pMesh->SetScale(XVector3{kChompScale, kChompScale, kChompScale}, true);
    pChomp->m_pMesh->SetVisibility(true);
    sheep::PlayGo(*pChomp, kChompSpeed);
  }
  const XVector3 at = GetPosition();
  StatsService::Instance().PushScoreNotification(RuvaScoringMan::kEventSheepEatBall, &at);
  // Counts from m_uNow, the time LogicUpdate stored at the start of its step.
  m_uEatEnd = m_uNow + kEatTime;
  m_uState = kEating;
}

// ---- Hits -----------------------------------------------------------------------

void SheepHazard::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                 const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Hazard::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  if (!pOther) return;
  // Simulated rounds must not cost a life or mark the shot.
  if (pOther->GetClass()->IsA(&Round::c_class) && static_cast<Round*>(pOther)->IsSimulation()) return;
  const uint32_t cls = pOther->GetCollisionClass();
  if ((cls == kClassBall || cls == kClassMine) && !m_bHitCooldown) {
    // The cooldown starts before the speed is tested, so even a soft touch opens it, and a hard
    // hit within it costs nothing. One contact reported several times thus takes at most one life.
    m_bHitCooldown = 1;
    m_uHitCooldownEnd = m_uNow + kHitCooldown;
    const XVector3& v = pOther->GetVelocity();
    if (std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) >= kHardHitSpeed) {
      LoseALife();
      if (m_pBounceSound) m_pBounceSound->Play(false);
    }
  }
  // Set by a ball at any speed, even during the cooldown, but not by a mine.
  if (cls == kClassBall) m_bHitThisShot = 1;
}

// Takes one life and does all that follows from it: mesh, effects, statistics and score. A sheep
// with no lives left is ignored, so it cannot explode or score twice.
void SheepHazard::LoseALife() {
  if (m_uLives == 0) return;
  --m_uLives;
  // In a multiplayer game the last life is never lost: the count goes from 1 to 0 and back to 1,
  // so the hit takes the surviving branch and still scores.
  if (m_uLives == 0 && CommonGameData::IsMultiplayerRuvaGame()) m_uLives = 1;
  g_PlobsVAZ_LogContext.Message().PrintF("\n\n!!! Sheep now has %d lives left !!!\n\n", (int)m_uLives);
  if (m_uLives > 0) {
    if (m_pBaaSound) m_pBaaSound->Play(false);
    SwitchMesh(false);
    RestartStruckEffect();
    ShakeCamera();
    sheep::AddStat(kStatMinorEvents);
  } else {
    sheep::Play(m_pPanicSound.Get());
    SetExplode();
    sheep::AddStat(kStatKilledSheep);
    StatsService* pStats = StatsService::Running();
    // This kill has already been added, so it counts towards the comparison.
    const bool bNotable = pStats && pStats->GetTurnStat(kStatKilledSheep) > kMinorKills;
    sheep::AddStat(bNotable ? kStatMajorEvents : kStatMinorEvents);
  }
  sheep::AddStat(kStatSheepHits);
  // Read after the hit was added: the first hit of the turn reads 1 and gives bronze, the second
  // silver, and the third and later ones gold.
  const uint32_t hits = StatsService::Instance().GetTurnStat(kStatSheepHits);
  const uint32_t kind = hits == 1   ? RuvaScoringMan::kEventSheepBatBronze
                        : hits == 2 ? RuvaScoringMan::kEventSheepBatSilver
                                    : RuvaScoringMan::kEventSheepBatGold;
  const XVector3 at = GetPosition();
  StatsService::Instance().PushScoreNotification(kind, &at);
}

// Swaps the living sheep for its remains and switches off its collision volume, so that nothing
// more hits it. The kExploded state then waits for the dead mesh's clip.
void SheepHazard::SetExplode() {
  Explode(false, kExplosionNormal);
  sheep::Play(m_pExplodeSound.Get());
  sheep::Hide(m_pMesh.Get());
  SetOwnVolumeActive(false);
  sheep::Hide(m_pChompMesh.Get());
  const XVector3& at = GetPosition();
  if (BaseMesh* pDead = m_pDeadMesh.Get(); pDead && pDead->m_pMesh) {
    sheep::PlayGo(*pDead, 1.0f);
    pDead->m_pMesh->SetPosition(at, true);
    pDead->m_pMesh->SetScale(XVector3{kScale, kScale, kScale}, true);
    pDead->m_pMesh->SetVisibility(true);
  }
  if (BaseMesh* pChops = m_pChopsMesh.Get(); pChops && pChops->m_pMesh) {
    pChops->m_pMesh->SetPosition(XVector3{at.x, at.y + kChopsAbove, at.z}, true);
    pChops->m_pMesh->SetScale(XVector3{kChopsScale, kChopsScale, kChopsScale}, true);
    pChops->m_pMesh->SetVisibility(true);
    sheep::PlayGo(*pChops, 1.0f);
  }
  // A sheep killed by a direct hit may not have been chasing, so the handle is taken here to hold
  // the turn while the remains play.
  ObtainActivityHandle();
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (pPlob) StatsService::Instance().SetBlewUpSheep(pPlob->m_uTeam);
  m_uState = kExploded;
}

// ---- Snapshots ------------------------------------------------------------------

uint32_t SheepHazard::SnapshotTo(SnapshotWriter& out) {
  // Writes 32 bytes ahead of the base's part: four words, two flag bytes with two of padding, the
  // lives, one flag byte with three of padding, and the flags. RestoreFrom must read in the same
  // order.
  uint32_t n = out.PutU32(m_uEatEnd);
  n += out.PutU32(m_uNow);
  n += out.PutU32(m_uHitCooldownEnd);
  n += out.PutU32(m_uState);
  n += out.PutU8(m_bHitCooldown);
  n += out.PutU8(m_bIdleFirst);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU32(m_uLives);
  n += out.PutU8(m_bHitThisShot);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU32(m_uFlags);
  return n + Hazard::SnapshotTo(out);
}

// Reads into locals first, so a refused snapshot leaves this class's own fields as they were.
uint32_t SheepHazard::RestoreFrom(SnapshotReader& in) {
  uint32_t eatEnd = 0, now = 0, coolEnd = 0, state = 0, lives = 0, flags = 0;
  uint8_t cool = 0, idleFirst = 0, hit = 0, pad[5] = {0, 0, 0, 0, 0};
  uint32_t n = in.GetU32(eatEnd);
  n += in.GetU32(now);
  n += in.GetU32(coolEnd);
  n += in.GetU32(state);
  n += in.GetU8(cool);
  n += in.GetU8(idleFirst);
  n += in.GetU8(pad[0]);
  n += in.GetU8(pad[1]);
  n += in.GetU32(lives);
  n += in.GetU8(hit);
  n += in.GetU8(pad[2]);
  n += in.GetU8(pad[3]);
  n += in.GetU8(pad[4]);
  n += in.GetU32(flags);
  if (!in.IsFailed()) {
    const bool bState =
        state == kIdle || state == kWandering || state == kChasing || state == kEating || state == kExploded;
    // A blown-up sheep has no lives left, and only a blown-up one has none.
    const bool bLives = (state == kExploded) == (lives == 0);
    // Flag bytes must be 0 or 1, padding must be zero and no unknown flag bit may be set. An idle
    // sheep with 0 lives is refused, and so is an exploded one with 1.
    if (!bState || !bLives || cool > 1 || idleFirst > 1 || hit > 1 || (pad[0] | pad[1] | pad[2] | pad[3] | pad[4]) ||
        (flags & ~kFlagAteMine) != 0) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "SheepHazard: snapshot refused (state %u, lives %u, flags %u, bytes %u %u %u)\n", (unsigned)state,
          (unsigned)lives, (unsigned)flags, (unsigned)cool, (unsigned)idleFirst, (unsigned)hit);
      in.Fail();
    }
  }
  // A reader that is not applying still runs the checks above but changes nothing here.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uEatEnd = eatEnd;
    m_uNow = now;
    m_uHitCooldownEnd = coolEnd;
    m_uState = state;
    m_bHitCooldown = cool;
    m_bIdleFirst = idleFirst;
    m_uLives = lives;
    m_bHitThisShot = hit;
    m_uFlags = flags;
  }
  return n + Hazard::RestoreFrom(in);
}

// The mesh in place may belong to another number of lives than the restored one, so a living sheep
// has it rebuilt.
void SheepHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  if (m_uLives > 0) {
    SwitchMesh(true);
  } else if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->PostRestoreSnapshot();
    // The body of a blown-up sheep stays hidden, as SetExplode left it.
    sheep::Hide(pMesh);
  }
  for (BaseMesh* pMesh : {m_pChompMesh.Get(), m_pDeadMesh.Get(), m_pChopsMesh.Get()}) {
    if (!pMesh) continue;
    pMesh->PostRestoreSnapshot();
    // Hidden even if the snapshot was taken while one of them was showing.
    sheep::Hide(pMesh);
  }
}
