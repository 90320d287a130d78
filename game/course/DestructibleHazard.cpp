/*
 * Runs a rock block that goes from intact to exploding to gone. Two triggers can break an intact
 * block: a contact reported to CollisionEvent, and the distance test in LogicUpdate for a ball
 * whose mask leaves out the block's class. Both end in SetExploding, after which LogicUpdate waits
 * for the clip to finish and takes the block out of play. The state decides which of these paths
 * may act, and it leads the snapshot record.
 */
#include "course/DestructibleHazard.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(DestructibleHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x962171B9,
                      0xAAC2, 0x406A, 0xBD1D, 0x148B1D17D54B);
ZYM_INTERFACE_MAP(DestructibleHazard, ZYM_INTERFACE(IXSerializable));

DestructibleHazard::DestructibleHazard() = default;

DestructibleHazard::~DestructibleHazard() = default;

void DestructibleHazard::Initialize() {
  // The base start must come first: it creates the mesh and effect used below, and it resets the
  // scale to 1 and the ranges to 0, which would wipe the values set here.
  Hazard::Initialize();
  BaseMesh* pMesh = m_pMesh.Get();
  if (pMesh) {
    pMesh->InitialiseMesh("Block");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
  }
  m_fScale = kScale;
  // Without a mesh both clip ids stay at -1, and the places that play them test for that.
  m_iIdleAnim = pMesh ? pMesh->GetAnimID("Idle") : -1;
  m_iExplodeAnim = pMesh ? pMesh->GetAnimID("Explode") : -1;
  if (m_pEffect) m_pEffect->InitialiseEffect("Explosion");

  CollisionVolume volume;
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);
  m_uPhysicsFlags |= kSubclassOwn;

  // 14 / 0.7071 is about 19.8, enough to take in the corners of the box, which lie about 19.1 from
  // its centre (13 across, 14 up).
  m_fScanRange = kHalfHeight / 0.7071f;
  m_fTotalRange = 0.0f;

  // The first stone surface of the course gives the block its response.
  m_fRestitution = 1.0f;
  // These two values stand when there is no game data, the course index is outside the catalogue
  // or the course lists no stone surface.
  m_fFriction = 0.0f;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    const uint32_t course = CommonGameData::GetCurrentCourse();
    if (course < RuvaCourseCatalogue::kNumCourses) {
      if (const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course)) {
        for (const RuvaCourseCatalogue::CollisionTypes& type : pCourse->m_CollisionTypes) {
          if (type.m_LandscapeType != kStoneSurface) continue;
          m_fFriction = type.m_CollisionFriction;
          m_fRestitution = type.m_CollisionRestitution;
          break;
        }
      }
    }
  }

  m_fWindFactor = 0.0f;
  m_fGravityFactor = 0.0f;
  SetFacingDirection(kFacingLeft);
  if (pMesh && m_iIdleAnim >= 0) pMesh->PlayAnim((uint32_t)m_iIdleAnim, 1.0f, false, false, 0.0f, false);
  m_uState = kIntact;
}

// Does not test the state itself. Both callers do so first, since a second call would restart the
// clip and push the score notification again.
void DestructibleHazard::SetExploding() {
  if (BaseMesh* pMesh = m_pMesh.Get(); pMesh && m_iExplodeAnim >= 0)
    pMesh->PlayAnim((uint32_t)m_iExplodeAnim, 1.0f, false, false, 0.0f, false);
  // Adds 0, 1 or 2 to 155, so one of the three rock sounds is picked at random.
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundRockExplode + XApp::SSRLogicalRandUInt(3));
  SetOwnVolumeActive(false);
  m_uPhysicsFlags &= ~kSubclassOwn;
  m_fScanRange = 0.0f;
  m_uState = kExploding;
  const XVector3 at = GetPosition();
  StatsService::Instance().PushScoreNotification(RuvaScoringMan::kDestructibleBoulder, &at);
}

void DestructibleHazard::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore,
                                        const XVector3& normal,
                                        const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Hazard::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // The state test lets a block break once, however many contacts follow. The class test must
  // precede the cast to Round.
  if (m_uState != kIntact || !pOther || !pOther->GetClass()->IsA(&Round::c_class)) return;
  const Round* pRound = static_cast<const Round*>(pOther);
  const uint32_t roundClass = pRound->GetCollisionClass();
  // A simulated round leaves the block whole and silent.
  if (pRound->IsSimulation() || (roundClass != kRoundClass && roundClass != kMineRoundClass)) return;
  SoundMan::PlaySound(SoundMan::kBank_Game, kSoundHit);
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  // Tested after the hit sound, so a rubber ball that bounces off is still heard.
  if (pPlob && pPlob->IsRuvaUtilityActive(Plob::RubberBall)) return;
  SetExploding();
}

int32_t DestructibleHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  ProcessDebugSprites();
  if (m_uState == kIntact) {
    WeaponsService* pWeapons = WeaponsService::Running();
    const Round* pBall = pWeapons ? pWeapons->GetRuvaRound() : nullptr;
    // A ball that meets the block's class is left to the collision.
    if (pBall && !pBall->IsSimulation() && !(pBall->GetCollisionMask() & kCollisionClass)) {
      const XVector3& ball = pBall->GetPosition();
      const XVector3& at = GetPosition();
      const float dx = ball.x - at.x, dy = ball.y - at.y, dz = ball.z - at.z;
      // Measures between the two positions and ignores the ball's size. A ball 12 across and 12 up
      // is about 17.0 away and breaks the block; one 14 across and 15 up is about 20.5 away and
      // does not.
      if (std::sqrt(dx * dx + dy * dy + dz * dz) <= m_fScanRange) {
        SoundMan::PlaySound(SoundMan::kBank_Game, kSoundHit);
        SetExploding();
      }
    }
  } else if (m_uState == kExploding) {
    const BaseMesh* pMesh = m_pMesh.Get();
    // The end of the clip shows as no current animation. A block without a mesh has nothing to
    // wait for and goes on the first step after it breaks.
    if (!pMesh || pMesh->GetCurrentAnim() == BaseMesh::kNoAnim) {
      Deactivate();
      m_uState = kGone;
    }
  }
  return 16;
}

uint32_t DestructibleHazard::SnapshotTo(SnapshotWriter& out) {
  // The state goes ahead of the base record, and RestoreFrom must read in the same order.
  uint32_t n = out.PutU32(m_uState);
  return n + Hazard::SnapshotTo(out);
}

uint32_t DestructibleHazard::RestoreFrom(SnapshotReader& in) {
  uint32_t state = 0;
  uint32_t n = in.GetU32(state);
  if (!in.IsFailed() && state != kIntact && state != kExploding && state != kGone) {
    g_PlobsVAZ_LogContext.Error().PrintF("DestructibleHazard: snapshot refused (state %u)\n", (unsigned)state);
    in.Fail();
  }
  // Written just when the reader is applying and nothing has failed so far, so a refused state
  // never reaches the field.
  if (in.IsApplying() && !in.IsFailed()) m_uState = state;
  return n + Hazard::RestoreFrom(in);
}

void DestructibleHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  BaseMesh* pMesh = m_pMesh.Get();
  if (m_uState != kIntact || !pMesh) return;
  // The idle clip's pose comes back from the mesh's own record; playing it
  // again would make the restored game differ from the saved one.
  pMesh->PostRestoreSnapshot();
}
