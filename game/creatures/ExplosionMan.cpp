/*
 * Carries an explosion from request to end. Explosion() takes a record slot, shakes the camera,
 * cuts the crater where the game type allows it, applies damage and pushes, then shows a mesh.
 * LogicUpdate supplies the clock that end times and sound spacing are measured with, and retires
 * expired records. Mesh clips start later, in GraphicUpdate, through a bit mask that ShowMesh
 * fills, which keeps logic and presentation apart. Initialize has to run first, since it makes the
 * meshes and the sound. Snapshots hold the records and counters but neither meshes nor pending
 * clips.
 */
#include "creatures/ExplosionMan.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "battle/api/INinjaRope.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/api/ICourseObjects.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/WeaponsService.h"
#include "landscape/BaseLandscape.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionVolume.h"
#include "physics/CollisionsService.h"
#include "sound/RandomSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"

ZYM_DEFINE_CLASS_FULL(ExplosionMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3E7A1C94,
                      0x52D8, 0x4F1B, 0xA6C3, 0x9D20B57E41F6);
ZYM_INTERFACE_MAP(ExplosionMan, ZYM_INTERFACE(IXSerializable));

ExplosionMan* ExplosionMan::c_pTheInstance = nullptr;
const uint32_t ExplosionMan::kSounds[kNumSounds] = {167, 168, 169};

namespace {

// The collision classes the explosion treats on their own.
constexpr uint32_t kExplClassPlob = 0x2;
constexpr uint32_t kExplClassBarrel = 0x10;
constexpr uint32_t kExplClassPhantom = 0x40;
constexpr uint32_t kExplClassFlame = 0x800;
constexpr uint32_t kExplClassSheep = 0x10000;
constexpr uint32_t kExplClassCivilian = 0x20000;
constexpr uint32_t kExplClassMineHazard = 0x80000;
constexpr uint32_t kExplClassOldWoman = 0x200000;
// The damage a barrel takes from any push.
constexpr int32_t kExplBarrelDamage = 5;
// Lengths at or below this are no direction.
constexpr float kExplTiny = 0.00001f;

// floor(v + 0.5) as a pixel index, held within the range an image index can
// take so that hostile sizes cannot overflow the arithmetic.
int64_t ExplNearest(float v) {
  // Halves go up: 2.5 gives 3 and -2.5 gives -2. The negated comparison below also catches a
  // non-number, which comes out as the lower bound instead of reaching the cast, where it would be
  // undefined.
  const float r = std::floor(v + 0.5f);
  if (!(r > -1.0e9f)) return -1000000000;
  if (!(r < 1.0e9f)) return 1000000000;
  return (int64_t)r;
}

// trunc(v) of a size, 0 for a negative or non-number value, held at a
// bound no landscape reaches.
int64_t ExplSize(float v) {
  if (!(v > 0.0f)) return 0;
  if (!(v < 1.0e9f)) return 1000000000;
  return (int64_t)v;
}

// The value of the fall-off between the inner radius r and the outer R at
// the distance d: min + (max - min) x f.
float ExplFallOff(float d, float outer, float inner, float maxValue, float minValue) {
  // Linear between the radii: with inner 10, outer 30, maximum 50 and minimum 10, a distance of 20
  // gives f = 0.5 and a value of 30. Callers have already rejected d > outer, so when d is beyond
  // inner, outer is larger than inner and the division cannot be by zero.
  const float f = d <= inner ? 1.0f : 1.0f - (d - inner) / (outer - inner);
  return minValue + (maxValue - minValue) * f;
}

// The creature of the creature manager (its phantom included) that is the
// body; null when the body is none of them.
Plob* ExplFindPlob(CollidableEntity* pBody) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || !pBody) return nullptr;
  // Matching by pointer yields a Plob without casting the body on the strength of its collision
  // class. The current creature is tested separately because it can be one the indexed list does
  // not hold.
  for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i)
    if (pMan->GetPlob(i) == pBody) return pMan->GetPlob(i);
  if (pMan->GetCurrentPlob() == pBody) return pMan->GetCurrentPlob();
  return nullptr;
}

}  // namespace

ExplosionMan::ExplosionMan() { c_pTheInstance = this; }

ExplosionMan::~ExplosionMan() {
  m_pSound = nullptr;
  // The decrement sits in the condition so that the unsigned index runs from 35 down to 0 and
  // stops without wrapping.
  for (uint32_t i = kMaxExplosions; i-- > 0;) m_pMeshes[i] = nullptr;
  // A newer instance may have taken the pointer over in its constructor; that one must stay
  // reachable.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void ExplosionMan::Initialize() {
  BaseManager::Initialize();
  for (Record& r : m_Records) {
    r.m_fRadius = 0.0f;
    r.m_vCentre = XVector3{0.0f, 0.0f, 0.0f};
    r.m_uNoGraphics = 0;
    r.m_iActivity = -1;
    r.m_uEndTime = 0;
  }
  for (ZymPtr<BaseMesh>& pMesh : m_pMeshes) {
    // The slot is emptied first and filled last, so a failed creation leaves null, which the
    // update loops and ShowMesh test for.
    pMesh = nullptr;
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
    ZymPtr<BaseMesh> p(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
    if (!p) continue;
    p->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, p.Get());
    p->InitialiseMesh("Explosions");
    pMesh = p;
  }
  m_uNumExplosions = 0;
  m_uMeshRing = 0;
  m_uLastSoundTime = 0;
  m_uPendingBursts = 0;
  const uint32_t banks[kNumSounds] = {kSoundBank, kSoundBank, kSoundBank};
  m_pSound = RandomSound::Create(kNumSounds, kSounds, banks, false, this);
}

// Meshes and sound are not released here; they stay until the destructor or the next Initialize
// replaces them.
void ExplosionMan::CleanUp() {}
void ExplosionMan::CustomSnapshot() {}
void ExplosionMan::CustomRestore() {}

int32_t ExplosionMan::LogicUpdate(uint32_t time) {
  // Explosion() and PlaySound() read this stored time, so it is set before anything else.
  m_uCurrentTime = time;
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  for (uint32_t i = 0; i < m_uNumExplosions; ++i) {
    Record& r = m_Records[i];
    if (m_uCurrentTime < r.m_uEndTime) continue;
    if (pActivities && r.m_iActivity != -1) pActivities->Unregister((uint32_t)r.m_iActivity);
    // Removal fills the gap with the last record, which keeps live records packed at the front.
    // With three live records and slot 0 expired, slot 2 is copied into slot 0, slot 2 is cleared
    // and the count becomes 2. The order of records therefore changes. The record moved in is
    // first tested on the next update, because the loop index goes on.
    Record& last = m_Records[m_uNumExplosions - 1];
    r.m_fRadius = last.m_fRadius;
    r.m_vCentre = last.m_vCentre;
    r.m_uNoGraphics = last.m_uNoGraphics;
    r.m_iActivity = last.m_iActivity;
    r.m_uEndTime = last.m_uEndTime;
    // The trackable is not copied, since its id belongs to the slot; its position is refreshed
    // instead.
    r.m_Trackable.m_Position = r.m_vCentre;
    // The moved activity still refers to the trackable of its old slot, so it is pointed at the
    // new one. When the expired record is itself the last, the copy was onto itself and its
    // activity has just been unregistered, hence the test against last.
    if (pActivities && &r != &last && r.m_iActivity != -1)
      pActivities->Reregister((uint32_t)r.m_iActivity, r.m_Trackable.GetID());
    --m_uNumExplosions;
    last.m_fRadius = 0.0f;
    last.m_vCentre = XVector3{0.0f, 0.0f, 0.0f};
    last.m_uNoGraphics = 0;
    last.m_iActivity = -1;
    last.m_uEndTime = 0;
  }
  for (uint32_t i = 0; i < kMaxExplosions; ++i) {
    BaseMesh* pMesh = m_pMeshes[i].Get();
    // A mesh whose burst is pending has not had its clip started and may still report no clip.
    // Without the bit test it could be destroyed before it was ever drawn.
    if (pMesh && pMesh->m_pMesh && !(m_uPendingBursts >> i & 1) && pMesh->GetCurrentAnim() == BaseMesh::kNoAnim)
      pMesh->DestroyMesh();
  }
  return 16;
}

int32_t ExplosionMan::GraphicUpdate(uint32_t) {
  for (uint32_t i = 0; i < kMaxExplosions && m_uPendingBursts; ++i) {
    if (!(m_uPendingBursts >> i & 1)) continue;
    // The 64-bit constant is needed because slots go up to 35. The bit is cleared before the mesh
    // is checked, so a mesh that has gone cannot leave its request pending.
    m_uPendingBursts &= ~(1ull << i);
    BaseMesh* pMesh = m_pMeshes[i].Get();
    if (pMesh && pMesh->m_pMesh)
      pMesh->PlayAnim(XApp::SSRGraphicalRandUInt(kNumMeshAnims), kMeshAnimSpeed, false, false, 0.0f, false);
  }
  return 0;
}

// ---- Damage and pushes ---------------------------------------------------------

bool ExplosionMan::CalcExplosionDamage(const XVector3& point, const ExplosionData* pData, float& damage, uint32_t) {
  // Distance is measured in the x-y plane; the point's z plays no part.
  const float dx = point.x - pData->m_fCentreX;
  const float dy = point.y - pData->m_fCentreY;
  const float d2 = dx * dx + dy * dy;
  const float outer = pData->m_fOuterDamageRadius;
  // Comparing squares saves the root for points out of reach. The edge counts as inside: with a
  // radius of 50, a point 30 across and 40 up is hit for the minimum damage. The negated form also
  // rejects a non-number, and on false the caller's damage is left untouched.
  if (!(d2 <= outer * outer)) return false;
  damage = ExplFallOff(std::sqrt(d2), outer, pData->m_fInnerDamageRadius, pData->m_fMaxDamage, pData->m_fMinDamage);
  return true;
}

bool ExplosionMan::CalcExplosionPush(const XVector3& point, const ExplosionData* pData, XVector3& push) {
  const float dx = point.x - pData->m_fCentreX;
  const float dy = point.y - pData->m_fCentreY;
  const float d2 = dx * dx + dy * dy;
  const float outer = pData->m_fOuterPushRadius;
  if (!(d2 <= outer * outer)) return false;
  const float g = ExplFallOff(std::sqrt(d2), outer, pData->m_fInnerPushRadius, pData->m_fMaxPush, pData->m_fMinPush);
  // The lift changes the direction alone; the strength g was taken from the true distance. A point
  // 24 to the right at the centre's height has length 25 and is pushed along (0.96, 0.28) instead
  // of flat sideways.
  const float ly = dy + kPushLift;
  const float len = std::sqrt(dx * dx + ly * ly);
  // Straight up is the fallback for a point 7 below the centre, where the lifted offset has no
  // length to divide by.
  XVector3 dir = {0.0f, 1.0f, 0.0f};
  if (len > kExplTiny) dir = XVector3{dx / len, ly / len, 0.0f};
  push = XVector3{dir.x * g, dir.y * g, dir.z * g};
  return true;
}

void ExplosionMan::ApplyExplosion(const ExplosionData* pData, const CollidableEntity* pSource) {
  CollisionsService* pColl = CollisionsService::Running();
  if (pColl && pData) {
    // One query with the larger radius collects candidates for both effects; damage and push then
    // test their own radii, so a body can receive one without the other.
    const float reach = pData->m_fOuterDamageRadius > pData->m_fOuterPushRadius ? pData->m_fOuterDamageRadius
                                                                                : pData->m_fOuterPushRadius;
    uint32_t count = 0;
    CollidableEntity** ppBodies = pColl->SphereCheck(XVector3{pData->m_fCentreX, pData->m_fCentreY, 0.0f}, reach,
                                                     const_cast<CollidableEntity*>(pSource), count, 0);
    for (uint32_t i = 0; ppBodies && i < count; ++i) {
      CollidableEntity* pBody = ppBodies[i];
      if (!pBody || pBody->IsSuspended()) continue;
      // Distances are taken from the collision volume's offset position where the body has a
      // volume, otherwise from the body's own position.
      XVector3 p = pBody->GetPosition();
      if (pBody->GetCollisionVolumeId() >= 0)
        if (const CollisionVolume* pVolume = pBody->GetCollisionVolume()) {
          p.x += pVolume->m_vOffset.x;
          p.y += pVolume->m_vOffset.y;
          p.z += pVolume->m_vOffset.z;
        }

      float damage = 0.0f;
      if (CalcExplosionDamage(p, pData, damage, 0)) {
        // The limit covers the body's total pending damage, not this hit alone. With a limit of
        // 100, 80 pending and a damage of 35.7, the whole part 35 would reach 115, so the hit
        // becomes 20. A body already at the limit gets 0, and a limit of 0 or less turns the check
        // off.
        const int32_t cap = pData->m_iDamageLimit;
        const int32_t pending = pBody->m_iPendingDamage;
        const float whole = std::trunc(damage);
        if (cap > 0 && (float)cap < whole + (float)pending) damage = cap - pending > 0 ? (float)(cap - pending) : 0.0f;
        const float amount = damage > 0.0f ? std::trunc(damage) : 0.0f;
        // A damage beyond any hit-point count is held at the largest one.
        const int32_t hit = amount < 2.0e9f ? (int32_t)amount : 2000000000;
        // The last argument compares the damage after capping, so a hit the limit has lowered
        // falls short of a positive maximum and passes false.
        pBody->AddPendingDamage(hit, false, damage == pData->m_fMaxDamage);
      }

      XVector3 push = {0.0f, 0.0f, 0.0f};
      if (!CalcExplosionPush(p, pData, push)) continue;
      // A body already at or above the speed limit is not accelerated further. Its push becomes
      // zero rather than the body being skipped, so the class cases below still run and a barrel
      // still takes its extra damage. A limit of about zero or less disables this.
      if (pData->m_fPushSpeedLimit > kExplTiny) {
        const XVector3& v = pBody->GetVelocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (speed >= pData->m_fPushSpeedLimit) push = XVector3{0.0f, 0.0f, 0.0f};
      }
      // Classes are compared for equality, not tested as bits, so a body takes exactly one of
      // these branches.
      const uint32_t cls = pBody->GetCollisionClass();
      if (cls == kExplClassPlob || cls == kExplClassPhantom) {
        // The creature's blast leaves its velocity to the caller: the push
        // throws it.
        if (Plob* pPlob = ExplFindPlob(pBody); pPlob && pPlob->IsActive()) {
          pPlob->SetVelocity(push, true);
          pPlob->BlastPlob(push, true);
        }
      } else if (cls == kExplClassBarrel) {
        // This comes on top of the blast damage and is not held to the damage limit.
        pBody->AddPendingDamage(kExplBarrelDamage, false, false);
        // A resting barrel is woken so that it can react.
        pBody->SetAtRest(false);
      } else if (cls == kExplClassFlame) {
        g_BattleObjects->BlastFlame(pBody, push);
      } else if (cls == kExplClassCivilian) {
        g_CourseObjects->BlastCivilian(pBody);
      } else if (cls == kExplClassSheep || cls == kExplClassOldWoman || cls == kExplClassMineHazard) {
        // These hazards take no push.
      } else {
        pBody->ApplyImpulse(push);
      }
    }
  }
  // The rope test stands outside the block above, so it also happens when no collision service is
  // running.
  if (PlobMan* pPlobs = PlobMan::c_pTheInstance; pPlobs && pData) {
    const float reach = pData->m_fOuterDamageRadius > pData->m_fOuterPushRadius ? pData->m_fOuterDamageRadius
                                                                                : pData->m_fOuterPushRadius;
    g_NinjaRope->CheckForRopeCut(pPlobs->GetNinjaRope(), XVector3{pData->m_fCentreX, pData->m_fCentreY, 0.0f}, reach);
  }
}

// ---- The whole explosion ---------------------------------------------------------

uint32_t ExplosionMan::Duration(float radius) {
  // 100 ms per unit of radius plus 500, then clamped: radius 20 gives 2500, radius 10 gives 1500
  // and is raised to 2000, radius 40 gives 4500 and is cut to 4000. A negative or non-number
  // radius counts as 0 and lasts the minimum.
  const float t = radius * 100.0f;
  const int64_t ms = (t > 0.0f ? (t < 1.0e9f ? (int64_t)t : 1000000000) : 0) + 500;
  if (ms > kMaxExplosionTime) return kMaxExplosionTime;
  if (ms < kMinExplosionTime) return kMinExplosionTime;
  return (uint32_t)ms;
}

void ExplosionMan::Explosion(const ExplosionData* pData, const CollidableEntity* pSource) {
  if (!pData) return;
  const XVector3 centre = {pData->m_fCentreX, pData->m_fCentreY, 0.0f};
  bool bAdded = false;
  // With 36 explosions alive the new one gets no record, activity or mesh, but its shake, crater,
  // damage and pushes still take place.
  if (m_uNumExplosions < kMaxExplosions) {
    Record& r = m_Records[m_uNumExplosions++];
    r.m_fRadius = pData->m_fOuterDamageRadius;
    r.m_vCentre = centre;
    r.m_uNoGraphics = pData->m_uGraphicsFlag;
    r.m_Trackable.m_Position = centre;
    // The activity id is kept for LogicUpdate to unregister when the time is up; -1 marks a record
    // without one.
    r.m_iActivity = ActivityMan::c_pTheInstance
                        ? ActivityMan::c_pTheInstance->Register("Explosion:ExplosionMan::Explosion", 3, &r.m_Trackable)
                        : -1;
    r.m_uEndTime = m_uCurrentTime + Duration(pData->m_fOuterDamageRadius);
    bAdded = true;
  }

  if (RuvaCamera* pCamera = CameraMan::GetTheCamera())
    pCamera->ApplyShake(pData->m_fOuterDamageRadius * kShakePerRadius);

  // Without game data the type counts as 0, which lies outside the uncut range, so the land is
  // cut.
  const uint32_t gameType = CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0;
  if (gameType >= kFirstUncutGameType && gameType <= kLastUncutGameType) {
    ApplyExplosion(pData, pSource);
  } else {
    // Crater, voided checkpoints and sand go together: an uncut game type gets none of the three.
    // The land is changed before bodies are damaged and pushed.
    const float land = pData->m_fLandscapeCutRadius;
    ApplyExplosionMask(pData->m_fCentreX, pData->m_fCentreY, land, true);
    ApplyExplosion(pData, pSource);
    WeaponsService::Instance().InvalidateCheckpointRegion(pData->m_fCentreX, pData->m_fCentreY, land);
    // The sand reaches 2 units past the cut, so a crater of radius 20 plays as sand out to 22.
    CollisionsService::Instance().AddBunkerArea(centre, land + 2.0f, CollisionMan::kSand);
  }

  if (bAdded && pData->m_uGraphicsFlag == 0) ShowMesh(centre);
}

void ExplosionMan::ShowMesh(const XVector3& centre) {
  BaseMesh* pMesh = m_pMeshes[m_uMeshRing].Get();
  // A slot whose mesh still exists is not reused. This explosion then goes without a mesh and the
  // ring stays put, so the next one tries the same slot again.
  if (!pMesh || pMesh->m_pMesh) return;
  // Without a resource manager (a program without graphics) no instance is
  // made; the ring still moves on.
  if (ZymGetGrm()) pMesh->CreateMesh(kMeshScene);
  if (pMesh->m_pMesh) {
    pMesh->m_pMesh->SetPosition(centre, true);
    pMesh->m_pMesh->SetScale(XVector3{kMeshScale, kMeshScale, kMeshScale}, true);
    // The clip is not started here; the bit asks GraphicUpdate to do it and protects the mesh from
    // LogicUpdate until then.
    m_uPendingBursts |= 1ull << m_uMeshRing;
  }
  m_uMeshRing = (m_uMeshRing + 1) % kMaxExplosions;
}

void ExplosionMan::PlaySound() {
  // The comparison is strict: after a sound at 1000 the next can play at 1101, not at 1100.
  // Explosion() does not call this method, so the caller has to ask for the sound.
  if (m_uCurrentTime <= m_uLastSoundTime + kSoundSpacing) return;
  if (m_pSound) m_pSound->Play(true);
  m_uLastSoundTime = m_uCurrentTime;
}

// ---- Crater ------------------------------------------------------------------------

void ExplosionMan::ApplyExplosionMask(float x, float y, float radius, bool bBurn) {
  LandscapeService* pMan = LandscapeService::Running();
  if (!pMan) return;
  CraterImages images;
  if (!GetCraterImages(images)) return;
  CutCrater(*pMan->GetLandscape(), x, y, radius, bBurn, images);
}

bool ExplosionMan::GetCraterImages(CraterImages& images) {
  // Cleared first so that pictures left in the caller's struct cannot survive a failed lookup.
  images = CraterImages();
  // The theme's scorch picture burns the rim; without one the rim is not
  // burnt.
  if (!EntityVisualsService::Instance().GetCraterPictures(images.m_pMask, images.m_uMaskWidth, images.m_uMaskHeight,
                                                          images.m_pBurn, images.m_uBurnWidth, images.m_uBurnHeight))
    return false;
  // The mask decides the result; a missing burn picture still returns true, and BurnRim then does
  // nothing.
  return images.m_pMask && images.m_uMaskWidth > 0 && images.m_uMaskHeight > 0;
}

void ExplosionMan::CutCrater(BaseLandscape& land, float x, float y, float radius, bool bBurn,
                             const CraterImages& images) {
  if (land.IsNoCut()) return;
  if (!images.m_pMask || images.m_uMaskWidth == 0 || images.m_uMaskHeight == 0) return;
  // The negated tests turn away zero, negative and non-number radii as well as huge ones before
  // any pixel arithmetic.
  if (!(radius > 0.0f) || !(radius < 1.0e6f)) return;
  const float u = land.GetWorldUnitsPerPixelAcross();
  if (!(u > 0.0f)) return;
  // The stored square is half a radius larger on each side than the cut, because the scorched rim
  // reaches that far. With radius 20 and 0.5 units per pixel, g is 30 and n is 120 pixels.
  const float g = 1.5f * radius;
  const int64_t height = land.GetImageHeight();
  const int64_t n = ExplSize(2.0f * g / u + 0.5f);
  const int64_t cx = ExplNearest((x - g) * land.GetPixelsPerWorldUnitAcross());
  // World y grows upwards while image rows count down, so the top edge y + g is converted and
  // subtracted from the height. In an image 1000 high at 2 pixels per unit, y = 300 with g = 30
  // gives row 340.
  const int64_t cy = height - ExplNearest((y + g) * land.GetPixelsPerWorldUnitDown());
  // The region is stored before the first pixel changes; after the cut it would hold the crater
  // instead of the old land. The range test keeps the narrowing casts exact.
  if (cx >= INT32_MIN && cx <= INT32_MAX && cy >= INT32_MIN && cy <= INT32_MAX && n <= UINT32_MAX)
    land.StoreRegion((int32_t)cx, (int32_t)cy, (uint32_t)n, (uint32_t)n, BaseLandscape::kCurrentRegionSet);
  CutMask(land, x, y, radius, images);
  if (bBurn) {
    // The draw is made even when there is no burn picture, so the logic stream advances equally
    // whatever the theme supplies. Moving it into BurnRim behind the picture test would break
    // that.
    const uint32_t orientation = XApp::SSRLogicalRandUInt(3);
    BurnRim(land, x, y, radius, orientation, images);
  }
  // For radius 40 the second cut has radius sqrt(1600 - 256), about 36.7. The threshold also keeps
  // the value under the root positive. It follows the burn, so it works on land that has already
  // been scorched.
  if (radius > kSecondCutRadius) CutMask(land, x, y, std::sqrt(radius * radius - kSecondCutShrink), images);
}

void ExplosionMan::CutMask(BaseLandscape& land, float x, float y, float radius, const CraterImages& images) {
  const float u = land.GetWorldUnitsPerPixelAcross();
  // Radius 20 at 0.5 units per pixel gives a = 80 and a square of 81 pixels a side.
  const int64_t a = ExplSize(2.0f * radius / u + 0.5f);
  const int64_t side = a + 1;
  const int64_t c0 = ExplNearest((x - radius) * land.GetPixelsPerWorldUnitAcross());
  const int64_t r0 = (int64_t)land.GetImageHeight() - ExplNearest((y + radius) * land.GetPixelsPerWorldUnitDown());
  // Only the part of the square inside the image can change.
  const int64_t width = land.GetImageWidth(), height = land.GetImageHeight();
  // Loop bounds are clipped to the image: with c0 = -5 the loop starts at j = 5, which is column
  // 0. A square wholly outside gives an empty range.
  const int64_t jBegin = c0 < 0 ? -c0 : 0, jEnd = std::min<int64_t>(side, width - c0);
  const int64_t iBegin = r0 < 0 ? -r0 : 0, iEnd = std::min<int64_t>(side, height - r0);
  const float w = (float)images.m_uMaskWidth, h = (float)images.m_uMaskHeight;
  const float fSide = (float)side;
  for (int64_t i = iBegin; i < iEnd; ++i) {
    // Nearest-texel sampling at the pixel's centre: for a mask 64 high and a side of 81, i = 40
    // reads row 64 x 40.5 / 81 = 32. The check that follows guards against rounding up to one past
    // the last row.
    const uint32_t mr = (uint32_t)(h * ((float)i + 0.5f) / fSide);
    if (mr >= images.m_uMaskHeight) continue;
    const uint8_t* pRow = images.m_pMask + (size_t)mr * images.m_uMaskWidth;
    for (int64_t j = jBegin; j < jEnd; ++j) {
      const uint32_t mc = (uint32_t)(w * ((float)j + 0.5f) / fSide);
      // Land goes where the mask byte is 9 or more; a byte of 8 keeps it.
      if (mc < images.m_uMaskWidth && pRow[mc] > kMaskCut) land.RemovePixel((int32_t)(c0 + j), (int32_t)(r0 + i), 0);
    }
  }
}

void ExplosionMan::BurnRim(BaseLandscape& land, float x, float y, float radius, uint32_t orientation,
                           const CraterImages& images) {
  const uint32_t o = images.m_uBurnWidth;
  const uint32_t oh = images.m_uBurnHeight;
  if (!images.m_pBurn || o == 0 || oh == 0) return;
  const float u = land.GetWorldUnitsPerPixelAcross();
  const float g = 1.5f * radius;
  // Same square as the region CutCrater stored, so blended pixels stay within what was saved.
  // Change the 1.5 in both places together.
  const int64_t n = ExplSize(2.0f * g / u + 0.5f);
  const int64_t c0 = ExplNearest((x - g) * land.GetPixelsPerWorldUnitAcross());
  const int64_t r0 = (int64_t)land.GetImageHeight() - ExplNearest((y + g) * land.GetPixelsPerWorldUnitDown());
  const int64_t width = land.GetImageWidth(), height = land.GetImageHeight();
  const int64_t jBegin = c0 < 0 ? -c0 : 0, jEnd = std::min<int64_t>(n, width - c0);
  const int64_t iBegin = r0 < 0 ? -r0 : 0, iEnd = std::min<int64_t>(n, height - r0);
  const float fo = (float)o;
  const float fSide = (float)(n + 1);
  for (int64_t i = iBegin; i < iEnd; ++i) {
    // Rows are scaled by the picture's width, not its height, so that a and b share one range and
    // can be swapped when the picture is turned.
    const uint32_t a = (uint32_t)(fo * ((float)i + 0.5f) / fSide);
    for (int64_t j = jBegin; j < jEnd; ++j) {
      const uint32_t b = (uint32_t)(fo * (float)j / fSide);
      if (a >= o || b >= o) continue;
      // The turned orientations turn within the burn image's own width, so
      // every read stays inside it; rows past its height read nothing.
      uint32_t row = a, col = b;
      // Orientation 1 is a half turn; 2 mirrors across the other diagonal; any other value leaves
      // the picture as it is. With width 64, a = 10 and b = 20, orientation 1 reads row 53, column
      // 43 and orientation 2 reads row 43, column 53.
      if (orientation == 1) {
        row = o - 1 - a;
        col = o - 1 - b;
      } else if (orientation == 2) {
        row = o - 1 - b;
        col = o - 1 - a;
      }
      if (row >= oh) continue;
      const uint32_t texel = images.m_pBurn[(size_t)row * o + col];
      // A texel of 0 leaves the land pixel untouched.
      if (texel != 0) land.BlendPixel((int32_t)(c0 + j), (int32_t)(r0 + i), texel);
    }
  }
}

// ---- Snapshot ------------------------------------------------------------------------

uint32_t ExplosionMan::GetDataSize() { return kBlockSize + BaseManager::GetDataSize(); }

uint32_t ExplosionMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  // Unused slots are written too, which keeps the block at a fixed size: 36 x 32 + 16 = 1168 bytes
  // before the base class's part. The field order must match RestoreFrom.
  for (const Record& r : m_Records) {
    n += out.PutU32(r.m_Trackable.GetID());
    n += out.PutFloat(r.m_fRadius);
    n += out.PutFloat(r.m_vCentre.x);
    n += out.PutFloat(r.m_vCentre.y);
    n += out.PutFloat(r.m_vCentre.z);
    n += out.PutU32(r.m_uNoGraphics);
    n += out.PutS32(r.m_iActivity);
    n += out.PutU32(r.m_uEndTime);
  }
  n += out.PutU32(m_uNumExplosions);
  n += out.PutU32(m_uMeshRing);
  n += out.PutU32(m_uCurrentTime);
  n += out.PutU32(m_uLastSoundTime);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t ExplosionMan::RestoreFrom(SnapshotReader& in) {
  // Values land in this temporary first, so a failed or refused block leaves the live records as
  // they were.
  struct Read {
    float m_fRadius;
    XVector3 m_vCentre;
    uint32_t m_uNoGraphics;
    int32_t m_iActivity;
    uint32_t m_uEndTime;
  } read[kMaxExplosions];
  uint32_t n = 0;
  for (Read& r : read) {
    // The tracked id belongs to the slot, not to the saved game.
    uint32_t id = 0;
    // Read just to move past it; skipping the read would shift the fields that follow.
    n += in.GetU32(id);
    n += in.GetFloat(r.m_fRadius);
    n += in.GetFloat(r.m_vCentre.x);
    n += in.GetFloat(r.m_vCentre.y);
    n += in.GetFloat(r.m_vCentre.z);
    n += in.GetU32(r.m_uNoGraphics);
    n += in.GetS32(r.m_iActivity);
    n += in.GetU32(r.m_uEndTime);
  }
  uint32_t count = 0, ring = 0, now = 0, lastSound = 0;
  n += in.GetU32(count);
  n += in.GetU32(ring);
  n += in.GetU32(now);
  n += in.GetU32(lastSound);
  // A count of 36 means full and is accepted, whereas 36 as a ring index would lie past the last
  // mesh slot.
  if (!in.IsFailed() && (count > kMaxExplosions || ring >= kMaxExplosions)) {
    g_PlobsVAZ_LogContext.Error().PrintF("ExplosionMan: snapshot refused (%u explosions, mesh %u)\n", (unsigned)count,
                                         (unsigned)ring);
    in.Fail();
  }
  // A reader that is not applying still consumes and checks the block but changes nothing here.
  if (in.IsApplying() && !in.IsFailed()) {
    for (uint32_t i = 0; i < kMaxExplosions; ++i) {
      Record& r = m_Records[i];
      r.m_fRadius = read[i].m_fRadius;
      r.m_vCentre = read[i].m_vCentre;
      r.m_uNoGraphics = read[i].m_uNoGraphics;
      // The activity id is taken as saved; nothing is registered anew here.
      r.m_iActivity = read[i].m_iActivity;
      r.m_uEndTime = read[i].m_uEndTime;
      // The trackable's position is not in the block, so it is rebuilt from the centre.
      r.m_Trackable.m_Position = r.m_vCentre;
    }
    m_uNumExplosions = count;
    m_uMeshRing = ring;
    m_uCurrentTime = now;
    m_uLastSoundTime = lastSound;
  }
  return n + BaseManager::RestoreFrom(in);
}
