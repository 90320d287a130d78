/*
 * Keeps the table of collision volumes and answers the height, sphere and ray queries over it.
 * Adding, removing, suspending and enabling a volume all shift records so that the live ones stay
 * in front, and every shift is reported through TellOwner so that the body learns its new index.
 * Records name their bodies by owner index, which stays fixed while record indices change. The
 * height and ray queries ask the landscape first and then let each record improve on that result.
 * Snapshots hold the volume table but not the owner table, so a restored record finds its body
 * only through owner indices handed out before.
 */
#include "physics/CollisionMan.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "course/api/IHazards.h"
#include "creatures/api/ICreatures.h"
#include "golf/api/IWeapons.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollidableEntity.h"
#include "physics/PhysicsVector.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(CollisionMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8E2D4F67,
                      0x19A3, 0x4C5B, 0xB7E0, 0x2F91C6D83A4E);
ZYM_INTERFACE_MAP(CollisionMan, ZYM_INTERFACE(IXSerializable));

CollisionMan* CollisionMan::c_pTheInstance = nullptr;

// The operations that trust a record index check it in debug builds; only a
// body's own index reaches them.
#ifdef NDEBUG
#define COLLISION_INDEX_CHECK(i) ((void)0)
#else
#define COLLISION_INDEX_CHECK(i) ZYM_ASSERT((i) < m_uNumVolumes)
#endif

using namespace PhysicsVector;

CollisionMan::CollisionMan() { c_pTheInstance = this; }

CollisionMan::~CollisionMan() {
  // The pointer is cleared only while it still names this object, so a manager destroyed late does
  // not wipe out the entry of a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void CollisionMan::Initialize() {
  BaseManager::Initialize();
  // The records keep their old contents. A count of 0 puts them out of reach of the queries,
  // though SnapshotTo still writes them.
  m_uNumVolumes = 0;
  m_iLastActive = -1;
  m_uNumOwners = 0;
  m_iIgnoredOwner = -1;
  m_vGravity = XVector3{0.0f, kDefaultGravity, 0.0f};
  for (CollidableEntity*& p : m_Owners) p = nullptr;
}

int32_t CollisionMan::LogicUpdate(uint32_t) { return 16; }
void CollisionMan::CleanUp() {}
void CollisionMan::CustomSnapshot() {}
void CollisionMan::CustomRestore() {}
void CollisionMan::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  TaskObject::CompareSnaps(pFirst, pSecond);
}

BaseLandscape* CollisionMan::GetLand() { return LandscapeService::Instance().GetLandscape(); }

CollidableEntity* CollisionMan::GetOwner(int32_t owner) const {
  // Owner -1 gives null, and so does an entry that ForgetBody has cleared, so callers must expect
  // null for a record that is still in use.
  return owner >= 0 && (uint32_t)owner < m_uNumOwners ? m_Owners[owner] : nullptr;
}

// ---- Table -----------------------------------------------------------------

int32_t CollisionMan::TakeOwnerIndex(CollidableEntity* pBody) {
  // Indices are not reused after ForgetBody, so the limit counts registrations since Initialize
  // and not the bodies present at once.
  if (m_uNumOwners >= kMaxVolumes) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CollisionMan: all %u owner indices of the game are used\n",
                                           (unsigned)kMaxVolumes);
    return -1;
  }
  m_Owners[m_uNumOwners] = pBody;
  return (int32_t)m_uNumOwners++;
}

void CollisionMan::ForgetBody(CollidableEntity* pBody) {
  if (!pBody) return;
  // The records have to go before the owner entries are cleared, because GetOwner could no longer
  // match them afterwards. During this loop a body with several records can still be told of a
  // move, so it must be intact when this is called.
  for (uint32_t i = m_uNumVolumes; i-- > 0;) {
    // A removal moves a later record into i; that one is looked at again.
    while (i < m_uNumVolumes && GetOwner(m_Volumes[i].m_iOwner) == pBody) RemoveCollisionVolume(i);
  }
  // The search runs to the end because a body that took several owner indices is listed once for
  // each.
  for (uint32_t owner = 0; owner < m_uNumOwners; ++owner) {
    if (m_Owners[owner] != pBody) continue;
    m_Owners[owner] = nullptr;
    if (m_iIgnoredOwner == (int32_t)owner) m_iIgnoredOwner = -1;
  }
}

void CollisionMan::TellOwner(uint32_t index) {
  if (CollidableEntity* pOwner = GetOwner(m_Volumes[index].m_iOwner)) pOwner->ReplaceCollisionVolumeId((int32_t)index);
}

void CollisionMan::MoveRecord(uint32_t from, uint32_t to) {
  // Record `from` keeps its contents, so the caller has to overwrite it or drop it from the count;
  // otherwise two records would name the same owner.
  m_Volumes[to] = m_Volumes[from];
  TellOwner(to);
}

// The new index is only returned, not reported through TellOwner, so the caller has to hand it to
// the body. Later moves are reported.
int32_t CollisionMan::AddCollisionVolume(const CollisionVolume& volume) {
  if (m_uNumVolumes >= kMaxVolumes) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CollisionMan: the volume table is full\n");
    return -1;
  }
  uint32_t index = m_uNumVolumes;
  if (volume.IsLive()) {
    // Makes room directly behind the live records. With 5 records and live ones in 0 to 2, record
    // 3 moves to slot 5, the new volume takes slot 3 and m_iLastActive becomes 3. The cast comes
    // before the subtraction, so an empty table compares -1 with -1 and moves nothing.
    if (m_iLastActive < (int32_t)m_uNumVolumes - 1) MoveRecord((uint32_t)(m_iLastActive + 1), m_uNumVolumes);
    ++m_iLastActive;
    index = (uint32_t)m_iLastActive;
  }
  m_Volumes[index] = volume;
  // The radius is derived here whatever the caller put in: half sizes 3 and 4 give 5. The circle
  // thus encloses the box, which lets the cheap circle tests run ahead of the box tests.
  const double w = volume.m_fHalfWidth, h = volume.m_fHalfHeight;
  m_Volumes[index].m_fRadius = (float)std::sqrt(w * w + h * h);
  ++m_uNumVolumes;
  return (int32_t)index;
}

uint32_t CollisionMan::RemoveCollisionVolume(uint32_t index) {
  if (m_uNumVolumes == 0 || index >= m_uNumVolumes) return 0x80004005u;
  const uint32_t last = m_uNumVolumes - 1;
  if ((int32_t)index <= m_iLastActive) {
    const uint32_t lastLive = (uint32_t)m_iLastActive;
    // Removing a live record can take two moves, so that neither part of the table is left with a
    // gap. With 5 records, live ones in 0 to 2 and index 1 removed, record 2 fills slot 1, record
    // 4 fills slot 2, m_iLastActive becomes 1 and the count 4.
    if (index < lastLive) MoveRecord(lastLive, index);
    if (lastLive < last) MoveRecord(last, lastLive);
    --m_iLastActive;
  } else if (index < last) {
    MoveRecord(last, index);
  }
  --m_uNumVolumes;
  return 0;
}

void CollisionMan::SwapCollisionVolumes(uint32_t a, uint32_t b) {
  COLLISION_INDEX_CHECK(a);
  COLLISION_INDEX_CHECK(b);
  const CollisionVolume t = m_Volumes[a];
  m_Volumes[a] = m_Volumes[b];
  m_Volumes[b] = t;
  // The owners are told only when both records are in place, so a body that looks up its new index
  // at once finds its own record there.
  TellOwner(a);
  TellOwner(b);
}

void CollisionMan::SuspendCollisionVolume(uint32_t i) {
  COLLISION_INDEX_CHECK(i);
  CollisionVolume& v = m_Volumes[i];
  if (v.m_uFlags & CollisionVolume::kSuspended) return;
  v.m_uFlags |= CollisionVolume::kSuspended;
  // A volume that is not enabled already lies behind the live ones, so only its flag changes;
  // lowering m_iLastActive here would cut off a live record.
  if (!(v.m_uFlags & CollisionVolume::kEnabled)) return;
  // Swapping with the last live record and then lowering the boundary takes out just this one:
  // with live records 0 to 3 and i = 1, records 1 and 3 change places and m_iLastActive becomes 2.
  // After the swap v refers to the other record, so the flags must be settled before it.
  if ((int32_t)i < m_iLastActive) SwapCollisionVolumes(i, (uint32_t)m_iLastActive);
  --m_iLastActive;
}

void CollisionMan::ActivateCollisionVolume(uint32_t i) {
  COLLISION_INDEX_CHECK(i);
  CollisionVolume& v = m_Volumes[i];
  if (!(v.m_uFlags & CollisionVolume::kSuspended)) return;
  v.m_uFlags &= ~CollisionVolume::kSuspended;
  if (!(v.m_uFlags & CollisionVolume::kEnabled)) return;
  // The record becoming live trades places with the first one behind the boundary. With live
  // records 0 to 2 and i = 5, it swaps with record 3, which then is the last live one; a record
  // already at 3 needs no swap.
  if ((int32_t)i > m_iLastActive + 1) SwapCollisionVolumes(i, (uint32_t)(m_iLastActive + 1));
  ++m_iLastActive;
}

void CollisionMan::SetCollisionVolumeActive(uint32_t i, bool bActive) {
  COLLISION_INDEX_CHECK(i);
  CollisionVolume& v = m_Volumes[i];
  if (((v.m_uFlags & CollisionVolume::kEnabled) != 0) == bActive) return;
  if (bActive)
    v.m_uFlags |= CollisionVolume::kEnabled;
  else
    v.m_uFlags &= ~CollisionVolume::kEnabled;
  // Enabled and suspended are separate flags and a volume is live only with the first set and the
  // second clear. A suspended volume therefore stays where it is, and ActivateCollisionVolume
  // reads the enabled flag later to decide whether to move it.
  if (v.m_uFlags & CollisionVolume::kSuspended) return;
  if (bActive) {
    if ((int32_t)i > m_iLastActive + 1) SwapCollisionVolumes(i, (uint32_t)(m_iLastActive + 1));
    ++m_iLastActive;
  } else {
    if ((int32_t)i < m_iLastActive) SwapCollisionVolumes(i, (uint32_t)m_iLastActive);
    --m_iLastActive;
  }
}

CollisionVolume* CollisionMan::GetCollisionVolume(uint32_t index) {
  COLLISION_INDEX_CHECK(index);
  // The pointer names a slot, not a body: after an add, a removal or a change of state the slot
  // may hold another record. Flags changed through it bypass the ordering of live records, and new
  // half sizes do not renew m_fRadius.
  return &m_Volumes[index];
}

void CollisionMan::IgnoreEntity(CollidableEntity* pBody) {
  m_iIgnoredOwner = -1;
  if (!pBody) return;
  const int32_t id = pBody->GetCollisionVolumeId();
  // The owner index is stored because the record may move to another index before a sweep compares
  // it. A body without a valid volume leaves nothing ignored.
  if (id >= 0 && (uint32_t)id < m_uNumVolumes) m_iIgnoredOwner = m_Volumes[id].m_iOwner;
}

// ---- Queries ---------------------------------------------------------------

bool CollisionMan::CheckVolumeBoundsForCollision(const CollisionVolume& a, const CollisionVolume& b) {
  const float r = a.m_fRadius + b.m_fRadius;
  // Squared lengths are compared to save the root; circles that just touch count as overlapping.
  return r * r >= LengthSquared(Sub(b.m_vCentre, a.m_vCentre));
}

CollidableEntity** CollisionMan::SphereCheck(const XVector3& centre, float radius, CollidableEntity* pSkip,
                                             uint32_t& count, uint32_t excludedClasses) {
  count = 0;
  for (uint32_t i = 0; i < m_uNumVolumes && count < kMaxSphereHits; ++i) {
    const CollisionVolume& v = m_Volumes[i];
    if ((v.m_uFlags & CollisionVolume::kSuspended) || (v.m_uClass & excludedClasses)) continue;
    CollidableEntity* pOwner = GetOwner(v.m_iOwner);
    // A null pSkip also passes over records whose owner is -1 or forgotten, since GetOwner gives
    // null for them.
    if (pOwner == pSkip || !(v.m_uFlags & CollisionVolume::kEnabled)) continue;
    const float r = radius + v.m_fRadius;
    // The negated comparison also rejects a distance that is not a number.
    if (!(r * r >= LengthSquared(Sub(centre, v.m_vCentre)))) continue;
    bool bListed = false;
    // A body may own several records, so the list is searched before it is added; the limit on
    // hits therefore counts bodies.
    for (uint32_t k = 0; k < count && !bListed; ++k) bListed = m_SphereHits[k] == pOwner;
    if (!bListed) m_SphereHits[count++] = pOwner;
  }
  return count ? m_SphereHits : nullptr;
}

float CollisionMan::HeightCheck(const XVector3& P, float range, CollidableEntity* pSkip, uint32_t excludedClasses,
                                bool bRoundCreatures, CollidableEntity** ppFound) {
  BaseLandscape* pLand = GetLand();
  const float y = pLand ? pLand->GetYCastDown(P.x, P.y, range) : -1.0f;
  // g is the drop from P to the best surface so far, and S below is that surface's height. For a
  // point at 100, range 50 and land at 70, g is 30; a box with its top at 80 then makes g 20 and
  // the result 80.
  float g = range;
  if (y > 1e-5f) {
    g = P.y - y;
    if (ppFound) *ppFound = nullptr;
  }
  for (uint32_t i = 0; i < m_uNumVolumes; ++i) {
    const CollisionVolume& v = m_Volumes[i];
    if (!v.IsLive() || (v.m_uClass & excludedClasses)) continue;
    CollidableEntity* pOwner = GetOwner(v.m_iOwner);
    if (pOwner == pSkip) continue;
    const float S = P.y - g;
    const XVector3& c = v.m_vCentre;
    const float h = v.m_fHalfHeight;
    const float dx = P.x - c.x;
    float T, B;
    if (bRoundCreatures && (v.m_uClass == kClassPlob || v.m_uClass == kClassPhantomPlob)) {
      // The box around the circle is tested first, which also keeps the root's argument positive.
      // The surface is then the circle at this x: with h = 5 and dx = 3 the half chord is 4, so
      // the top lies at c.y + 4, not c.y + 5.
      if (!(h > std::fabs(dx) && c.y + h > S && P.y > c.y - h)) continue;
      const float d = std::sqrt(h * h - dx * dx);
      T = c.y + d;
      B = c.y - d;
      if (S > T || B > P.y) continue;
    } else {
      T = c.y + h;
      B = c.y - h;
      if (!(v.m_fHalfWidth > std::fabs(dx) && T > S && P.y > B)) continue;
    }
    if (ppFound) *ppFound = pOwner;
    // The point is inside the shape, whose underside is above the surface found so far. The drop
    // is then 0 and the height returned is the point's own.
    if (T > P.y && B > S) {
      g = 0.0f;
    } else if (P.y > T && S != B) {
      g = P.y - T;
    } else {
      g = 0.0f;
      break;
    }
  }
  // An unchanged g means nothing was found, so a surface at the very end of the range also reads
  // as none. In that case *ppFound may not have been written, so the return value has to be tested
  // first.
  return std::fabs(range - g) > 1e-5f ? P.y - g : -1.0f;
}

bool CollisionMan::RayCheck(const XVector3& P, XVector3& Q, CollidableEntity* pSkip, uint32_t excludedClasses,
                            CollidableEntity** ppFound) {
  if (ppFound) *ppFound = nullptr;
  bool bHit = false;
  if (!(excludedClasses & kClassLandscape))
    if (BaseLandscape* pLand = GetLand()) bHit = pLand->RayCheck(P, Q);
  // Both masks have all the bits above kClassLandscape set, so no body's class could pass and the
  // table need not be scanned.
  if (excludedClasses == 0xFFFFFFFEu || excludedClasses == 0xFFFFFFFFu) return bHit;
  XVector3 d = Sub(Q, P);
  const float len2 = LengthSquared(d);
  // A ray of no length meets no circle: only the land at the point counts.
  if (!(len2 > 0.0f)) return bHit;
  // Hits shorten the segment but do not turn it, so the unit direction stays valid through the
  // loop while d is renewed.
  const XVector3 u = Scale(d, 1.0f / std::sqrt(len2));
  for (uint32_t i = 0; i < m_uNumVolumes; ++i) {
    const CollisionVolume& v = m_Volumes[i];
    if (v.m_uFlags & CollisionVolume::kSuspended) continue;
    CollidableEntity* pOwner = GetOwner(v.m_iOwner);
    if (pOwner == pSkip || !(v.m_uFlags & CollisionVolume::kEnabled) || (v.m_uClass & excludedClasses)) continue;
    const XVector3 cp = Sub(v.m_vCentre, P);
    const float R = v.m_fRadius;
    const float proj = Dot(u, cp);
    const float cp2 = LengthSquared(cp);
    // By Pythagoras the difference is the squared distance from the centre to the ray's line; a
    // line passing outside the circle is dropped before the quadratic is set up.
    if (R * R < cp2 - proj * proj) continue;
    // Solves |P + t*d - centre| = R for t, the fraction of the segment. With P at the origin, d =
    // (10, 0, 0), the centre at x = 5 and R = 2, b is -100, a is 100 and disc is 1600, so t0 is
    // 0.3 and the hit lies at x = 3.
    const float b = -2.0f * Dot(d, cp);
    const float a = LengthSquared(d);
    const float disc = b * b - 4.0f * a * (cp2 - R * R);
    if (disc < -1e-5f) continue;
    float t;
    if (disc > -1e-5f && disc < 1e-5f) {
      t = -b / (2.0f * a);
      // After a hit at the start itself d is 0, so disc is 0 and t becomes 0/0. The negated range
      // test rejects that value and the earlier hit stands.
      if (!(t >= 0.0f && t <= 1.0f)) continue;
    } else {
      const float root = std::sqrt(disc);
      const float t0 = (-b - root) / (2.0f * a);
      const float t1 = (-b + root) / (2.0f * a);
      // t0 is where the ray enters the circle. When the start is already inside, t0 is negative
      // and the exit at t1 is taken.
      if (t0 >= 0.0f && t0 <= 1.0f)
        t = t0;
      else if (t1 >= 0.0f && t1 <= 1.0f)
        t = t1;
      else
        continue;
    }
    Q = Add(P, Scale(d, t));
    if (ppFound) *ppFound = pOwner;
    bHit = true;
    // Later records are solved against the shortened segment, so only a hit no farther than this
    // one can replace it. That gives the nearest hit without sorting.
    d = Sub(Q, P);
  }
  return bHit;
}

void CollisionMan::ProdNearbyObjects(uint32_t classes, const XVector3& point, float radius, CollidableEntity* pPlob,
                                     bool bFlag) {
  // classes is a set of bits, so one call can reach several managers. pPlob and bFlag go to the
  // creatures only.
  if (classes & 0x2) g_Creatures->ProdNearbyPlobs(point, radius, pPlob, bFlag);
  if (classes & 0x20) g_Hazards->ProdNearbyGravestones(point, radius);
  if (classes & 0x80) g_Weapons->ProdNearbyMines(point, radius);
  if (classes & 0x1000) g_Weapons->ProdNearbyTotems(point, radius);
  if (classes & 0x4) g_Weapons->ProdNearbyElectromagnets(point, radius);
  if (classes & 0x8) g_Hazards->ProdNearbyCrates(point, radius);
  if (classes & 0x200) g_Weapons->ProdNearbySentryGuns(point, radius);
  if (classes & 0x400) g_Weapons->ProdNearbyWeaponTargets(point, radius);
}

// ---- Snapshot ----------------------------------------------------------------

namespace {

uint32_t PutManVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t GetManVector(SnapshotReader& in, XVector3& v) {
  return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z);
}

}  // namespace

uint32_t CollisionMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uNumVolumes);
  n += out.PutS32(m_iLastActive);
  n += PutManVector(out, m_vGravity);
  // Slots past the count are written too, which keeps the block the same size however many volumes
  // are in use. The fields must stay in step with RestoreFrom and kVolumeRecordSize.
  for (const CollisionVolume& v : m_Volumes) {
    n += out.PutS32(v.m_iOwner);
    n += out.PutU32(v.m_uClass);
    n += out.PutU32(v.m_uMask);
    n += PutManVector(out, v.m_vCentre);
    n += PutManVector(out, v.m_vOffset);
    n += out.PutFloat(v.m_fRadius);
    n += out.PutFloat(v.m_fHalfWidth);
    n += out.PutFloat(v.m_fHalfHeight);
    n += out.PutU32(v.m_uFlags);
  }
  return n + TaskObject::SnapshotTo(out);
}

uint32_t CollisionMan::RestoreFrom(SnapshotReader& in) {
  uint32_t count;
  int32_t lastActive;
  XVector3 gravity;
  uint32_t n = in.GetU32(count);
  n += in.GetS32(lastActive);
  n += GetManVector(in, gravity);
  // A count the table holds, and a live partition inside it.
  if (count > kMaxVolumes || lastActive < -1 || lastActive >= (int32_t)count) in.Fail();
  // Once the header has failed its checks no record is stored, but reading goes on to the end so
  // that the byte count covers the whole block.
  const bool bApply = in.IsApplying() && !in.IsFailed();
  for (uint32_t i = 0; i < kMaxVolumes; ++i) {
    CollisionVolume v;
    n += in.GetS32(v.m_iOwner);
    n += in.GetU32(v.m_uClass);
    n += in.GetU32(v.m_uMask);
    n += GetManVector(in, v.m_vCentre);
    n += GetManVector(in, v.m_vOffset);
    n += in.GetFloat(v.m_fRadius);
    n += in.GetFloat(v.m_fHalfWidth);
    n += in.GetFloat(v.m_fHalfHeight);
    n += in.GetU32(v.m_uFlags);
    // Owners are owner indices or none; records in use are live exactly up
    // to the last live index.
    if (v.m_iOwner < -1 || v.m_iOwner >= (int32_t)kMaxVolumes || (v.m_uFlags & ~0x7u)) in.Fail();
    if (i < count && v.IsLive() != ((int32_t)i <= lastActive)) in.Fail();
    if (bApply) m_Volumes[i] = v;
  }
  // No TellOwner runs here, so the restored records match their bodies only if the bodies' volume
  // ids belong to the same moment.
  if (bApply) {
    m_uNumVolumes = count;
    m_iLastActive = lastActive;
    m_vGravity = gravity;
  }
  return n + TaskObject::RestoreFrom(in);
}

uint32_t CollisionMan::GetDataSize() { return kRecordSize + TaskObject::GetDataSize(); }
