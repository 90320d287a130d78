// The collision manager's sweep of a moving body through the land and the
// other bodies, its box tests and the bounce.
#include <cmath>

#include "creatures/api/ICreatures.h"
#include "golf/api/IWeapons.h"
#include "landscape/BaseLandscape.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "physics/PhysicsVector.h"

using namespace PhysicsVector;

namespace {

// ceil(length / step) as a sub-step count; 0 for a zero or undefined
// length, and for one of more than 65536 sub-steps (no body moves that far
// in a step; only damaged values do), which tests nothing.
uint32_t SubSteps(float length, float step) {
  const float q = length / step;
  // A length of 25 with step 10 gives 2.5 and so 3 sub-steps. The negated comparison catches 0/0,
  // and a step of 0 under a real length gives infinity, which the upper limit catches.
  if (!(q > 0.0f) || q > 65536.0f) return 0;
  return (uint32_t)std::ceil(q);
}

// Edges count as inside, so a point that has just been clipped onto an edge ends the clipping in
// FindBoxEdgeCrossedByRay.
bool InsideXY(const XVector3& p, const XVector3& lo, const XVector3& hi) {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace

bool CollisionMan::CheckForLandscapeCollision(const CollisionVolume& V, const XVector3& M, XVector3& landPoint,
                                              XVector3& contact) {
  BaseLandscape* pLand = GetLand();
  if (!pLand) return false;
  float lx = 0.0f, ly = 0.0f;
  const float r = V.m_fRadius;
  // A creature that moves farther than its radius could jump over thin land, so its path is tested
  // in sub-steps; the others are tested only where they end up.
  if ((V.m_uClass & (kClassPlob | kClassPhantomPlob)) && LengthSquared(M) > r * r) {
    // The centre has already been moved, so the start is found by taking the move off again. With
    // a move of 25 and radius 10 the path is tested at 3 places, about 8.3 apart.
    const XVector3 S = Sub(V.m_vCentre, M);
    const uint32_t n = SubSteps(std::sqrt(LengthSquared(M)), r);
    for (uint32_t k = 1; k <= n; ++k) {
      const XVector3 P = {S.x + (float)k * M.x / (float)n, S.y + (float)k * M.y / (float)n,
                          S.z + (float)k * M.z / (float)n};
      if (!pLand->IsBoxEmpty(P.x, P.y, V.m_fHalfWidth, V.m_fHalfHeight, &lx, &ly)) {
        // This is the first place where the box meets land, so it still overlaps;
        // CheckForCollisions pushes it out.
        contact = P;
        landPoint = XVector3{lx, ly, 0.0f};
        return true;
      }
    }
    return false;
  }
  // contact is not written on this path, so the caller has to preset it to the volume's centre.
  if (pLand->IsBoxEmpty(V.m_vCentre.x, V.m_vCentre.y, V.m_fHalfWidth, V.m_fHalfHeight, &lx, &ly)) return false;
  landPoint = XVector3{lx, ly, 0.0f};
  return true;
}

bool CollisionMan::FindBoxEdgeCrossedByRay(const XVector3& lo, const XVector3& hi, XVector3& P, const XVector3& T,
                                           XVector3& normal) {
  normal = XVector3{0.0f, 0.0f, 0.0f};
  if (InsideXY(P, lo, hi)) return false;
  int side = 0;
  // Each pass clips P to one edge line and may leave it outside in the other direction. For a box
  // of -10 to 10, P (30, 20) and target (0, 0), the first pass gives (15, 10) on the top line and
  // the second (10, 6.67) on the right side. The last side clipped supplies the normal.
  for (int i = 0; i < 3 && !InsideXY(P, lo, hi); ++i) {
    // The target must lie in the box: then P.y > hi.y implies that d.y is not 0, and likewise for
    // the other sides, so no division is by zero.
    const XVector3 d = Sub(T, P);
    if (P.y > hi.y) {
      P.x += (hi.y - P.y) / d.y * d.x;
      P.y = hi.y;
      side = 1;
    } else if (P.y < lo.y) {
      P.x += (lo.y - P.y) / d.y * d.x;
      P.y = lo.y;
      side = 2;
    } else if (P.x > hi.x) {
      P.y += (hi.x - P.x) / d.x * d.y;
      P.x = hi.x;
      side = 3;
    } else {
      P.y += (lo.x - P.x) / d.x * d.y;
      P.x = lo.x;
      side = 4;
    }
  }
  static const XVector3 kNormals[5] = {
      {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
  normal = kNormals[side];
  return side != 0;
}

bool CollisionMan::CheckVolumesForCollision(const CollisionVolume& A, const CollisionVolume& B, const XVector3& M,
                                            XVector3& normal) {
  const float gw = B.m_fHalfWidth + A.m_fHalfWidth, gh = B.m_fHalfHeight + A.m_fHalfHeight;
  const XVector3 lo = {B.m_vCentre.x - gw, B.m_vCentre.y - gh, B.m_vCentre.z};
  const XVector3 hi = {B.m_vCentre.x + gw, B.m_vCentre.y + gh, B.m_vCentre.z};
  const XVector3& c = A.m_vCentre;
  // A centre exactly on the edge is no hit, so a body that has been pushed out to the edge does
  // not collide again from there.
  if (!(c.x > lo.x && c.x < hi.x && c.y > lo.y && c.y < hi.y)) return false;
  // To learn the side of entry, a point back along the move is clipped onto the box. Twice the
  // move usually lies outside; for a short move deep in the box the sum of the radii is tried
  // instead.
  XVector3 E = Sub(c, Scale(M, 2.0f));
  const float m2 = LengthSquared(M);
  if (InsideXY(E, lo, hi) && m2 > 1e-10f) E = Sub(c, Scale(M, (A.m_fRadius + B.m_fRadius) / std::sqrt(m2)));
  // If the point is still inside, or there was no move, the normal stays 0. The hit counts all the
  // same, and CheckForCollisions treats a zero normal as a case of its own.
  FindBoxEdgeCrossedByRay(lo, hi, E, c, normal);
  return true;
}

// Expects the body and its volume to have moved already; S is the centre at the start of the step.
// Land comes first and may change M, so bodies are tested along what remains. V is the table's own
// record, whose centre changes during the sweep, while the body gets its position only at the end.
// On false pOther is not written.
bool CollisionMan::CheckForCollisions(CollidableEntity* pBody, CollidableEntity*& pOther, XVector3& normal) {
  const int32_t id = pBody->GetCollisionVolumeId();
  if (m_uNumVolumes == 0 || id < 0 || (uint32_t)id >= m_uNumVolumes) return false;
  CollisionVolume& V = m_Volumes[id];
  if (!(V.m_uFlags & CollisionVolume::kEnabled)) return false;

  XVector3 M = Sub(pBody->GetPosition(), pBody->GetPrevPosition());
  const XVector3 S = Sub(V.m_vCentre, M);
  bool bCollided = false;
  bool bStop = false;
  // -1 makes GetOwner return null at the end, which stands for land. A body hit after a land
  // contact replaces it, so the body is then what gets reported.
  int32_t reported = -1;

  if (V.m_uMask & kClassLandscape) {
    XVector3 contact = V.m_vCentre;
    XVector3 landPoint = {0.0f, 0.0f, 0.0f};
    if (BaseLandscape* pLand = GetLand(); pLand && CheckForLandscapeCollision(V, M, landPoint, contact)) {
      V.m_vCentre = contact;
      M = Sub(contact, S);
      const float m2 = LengthSquared(M);
      XVector3 dir = {0.0f, 0.0f, 0.0f};
      if (m2 > 1e-10f) dir = Scale(M, 1.0f / std::sqrt(m2));
      bool bFailed = false;
      XVector3 n = {0.0f, 1.0f, 0.0f};
      if (!(pBody->m_uPhysicsFlags & CollidableEntity::kFlatGround))
        n = pLand->GetLandNormalAt(landPoint.x, landPoint.y, dir.x, dir.y, &bFailed);
      bool bAccepted = false;
      if (!bFailed) {
        normal = n;
        const float sx = n.x * pLand->GetWorldUnitsPerPixelAcross();
        const float sy = n.y * pLand->GetWorldUnitsPerPixelDown();
        XVector3 p = contact;
        // Pushes the box out along the normal, one pixel at a time, at most 31 times. A place is
        // accepted when the box is clear of land or when the push has become as long as the move
        // itself, so a body that did not move is accepted after one push.
        for (int k = 0; k < 31 && !bAccepted; ++k) {
          p.x += sx;
          p.y += sy;
          const float px = p.x - contact.x, py = p.y - contact.y;
          bAccepted =
              px * px + py * py >= m2 || pLand->IsBoxEmpty(p.x, p.y, V.m_fHalfWidth, V.m_fHalfHeight, nullptr, nullptr);
        }
        if (bAccepted) {
          contact = p;
          V.m_vCentre = contact;
          M = Sub(contact, S);
        }
      }
      bCollided = true;
      // With no usable normal or no accepted place the body goes back to its start. Its move is
      // then 0, so the other bodies are not tested.
      if (!bAccepted) {
        V.m_vCentre = S;
        M = XVector3{0.0f, 0.0f, 0.0f};
        bStop = true;
      }
    }
  }

  if (!bStop && (V.m_uMask & kMaskAllBodies)) {
    const float w = V.m_fHalfWidth, h = V.m_fHalfHeight, r = V.m_fRadius;
    const float R = w > h ? w : h;
    bool bSwept = false;
    float dist = 0.0f, SR = 0.0f;
    XVector3 dir = {0.0f, 0.0f, 0.0f}, SC = S;
    // Puts one circle around the whole path for a quick rejection: a move of 40 with radius 5
    // gives a circle of radius 25 around the midpoint. It has to run again whenever M changes, or
    // the path tested would be the old one.
    auto sweepFrom = [&] {
      bSwept = LengthSquared(M) > R * R;
      if (!bSwept) return;
      dist = std::sqrt(LengthSquared(M));
      dir = Scale(M, 1.0f / dist);
      SC = Add(S, Scale(M, 0.5f));
      SR = dist / 2.0f + r;
    };
    sweepFrom();
    CollidableEntity* pMover = GetOwner(V.m_iOwner);
    for (int32_t i = 0; i <= m_iLastActive; ++i) {
      const CollisionVolume& B = m_Volumes[i];
      // Both masks must accept the other's class. While no body is ignored m_iIgnoredOwner is -1,
      // so records without an owner are passed over as well.
      if (!(V.m_uMask & B.m_uClass) || !(B.m_uMask & V.m_uClass) || B.m_iOwner == m_iIgnoredOwner || i == id) continue;
      bool bHit = false;
      XVector3 bn = {0.0f, 0.0f, 0.0f};
      const float reach = r + B.m_fRadius;
      if (!bSwept) {
        if (reach * reach >= LengthSquared(Sub(B.m_vCentre, V.m_vCentre))) bHit = CheckVolumesForCollision(V, B, M, bn);
      } else {
        const float sreach = SR + B.m_fRadius;
        if (sreach * sreach >= LengthSquared(Sub(B.m_vCentre, SC))) {
          // Walks the volume from its start towards the end of the move. When no sub-step hits,
          // the last one leaves the centre at that end again, apart from rounding.
          V.m_vCentre = S;
          // Steps no longer than the smaller half size keep a fast body from passing over another
          // between two tests.
          const uint32_t n = SubSteps(dist, w < h ? w : h);
          const XVector3 stepMove = Scale(dir, dist / (float)n);
          for (uint32_t k = 1; k <= n && !bHit; ++k) {
            V.m_vCentre = Add(V.m_vCentre, stepMove);
            if (reach * reach >= LengthSquared(Sub(B.m_vCentre, V.m_vCentre)))
              bHit = CheckVolumesForCollision(V, B, M, bn);
          }
        }
      }
      if (bHit) {
        normal = bn;
        bCollided = true;
        reported = B.m_iOwner;
        // A creature that meets a mine round is reported as colliding but is not pushed out, so
        // its move is not shortened here.
        if (!(g_Creatures->IsPlob(pMover) && g_Weapons->IsMineRound(GetOwner(B.m_iOwner)))) {
          const float gw = B.m_fHalfWidth + w, gh = B.m_fHalfHeight + h;
          const XVector3 lo = {B.m_vCentre.x - gw, B.m_vCentre.y - gh, B.m_vCentre.z};
          const XVector3 hi = {B.m_vCentre.x + gw, B.m_vCentre.y + gh, B.m_vCentre.z};
          const XVector3 P0 = V.m_vCentre;
          // P0 is inside the grown box, and twice the sum of the radii is at least the box's
          // diagonal, so Q is outside for any unit normal. Clipping back towards P0 then sets the
          // centre on the edge of the side entered.
          XVector3 Q = Add(P0, Scale(bn, 2.0f * (r + B.m_fRadius)));
          XVector3 edge;
          // A zero normal leaves Q at P0, inside the box. With no direction to push in, the body
          // returns to its start.
          if (!FindBoxEdgeCrossedByRay(lo, hi, Q, P0, edge)) {
            V.m_vCentre = S;
            M = XVector3{0.0f, 0.0f, 0.0f};
            break;
          }
          V.m_vCentre = Q;
          M = Sub(Q, S);
          // The remaining records are tested against the changed path; those already passed are
          // not looked at again.
          sweepFrom();
        }
      }
      if (bCollided && LengthSquared(M) <= 1e-10f) break;
    }
  }

  if (!bCollided) return false;
  // The changed move is applied to the old position instead of copying the volume's centre,
  // because the two may lie an offset apart.
  pBody->SetPosition(Add(pBody->GetPrevPosition(), M), true);
  pOther = GetOwner(reported);
  return true;
}

const CollisionMan::CollisionTypes* CollisionMan::BounceCollidableEntities(CollidableEntity* pA, CollidableEntity* pB,
                                                                           const XVector3& n) {
  ICreatures& creatures = g_Creatures.Get();
  const uint32_t classA = pA->GetCollisionClass();
  const XVector3 vA = pA->GetVelocity();
  bool bCushion = false;
  if (pB) {
    const uint32_t classB = pB->GetCollisionClass();
    // The pair is not symmetric: a mine bouncing off a creature is cushioned, while a creature
    // meeting a mine keeps its velocity and gets no surface type.
    if (classA == kClassMine && classB == kClassPlob) bCushion = true;
    if (classA == kClassPlob && classB == kClassMine) return nullptr;
    // Velocities are exchanged only when the other body is moving and this one has the flag.
    // Otherwise pB acts as a fixed obstacle and only pA changes.
    if (!pB->IsAtRest() && (pA->m_uPhysicsFlags & CollidableEntity::kTwoBodyBounce)) {
      const XVector3 vB = pB->GetVelocity();
      const float mA = pA->m_fMass, mB = pB->m_fMass;
      // Elastic exchange along the normal, leaving the sideways parts alone. With both masses 1
      // and speeds of -10 and 0 along n, k is -10, so A ends at 0 and B at -10. Damping then
      // scales the whole velocities.
      const float k = 2.0f * (Dot(vA, n) - Dot(vB, n)) / (mA + mB);
      const XVector3 vA2 = Sub(vA, Scale(n, mB * k));
      const XVector3 vB2 = Add(vB, Scale(n, mA * k));
      float damping = pA->m_fRestitution * pB->m_fRestitution;
      if (classA == kClassPlob && classB == kClassPlob && creatures.IsBlasted(pA) && creatures.IsBlasted(pB))
        damping = 0.7f;
      pA->SetVelocity(Scale(vA2, damping), false);
      pB->SetVelocity(Scale(vB2, damping), false);
      return nullptr;
    }
  }
  float e, f;
  const CollisionTypes* pType = nullptr;
  if (pB) {
    e = pA->m_fRestitution * pB->m_fRestitution;
    f = pB->m_fFriction + pA->m_fFriction;
    // The exact comparison works because the box normals are constants: only a hit on the
    // creature's top takes the mine's own restitution.
    if (bCushion && n.y == 1.0f) e = pA->m_fRestitution;
  } else {
    // While utility 5 is active the first stone type replaces the surface under the body. Without
    // a stone type the usual lookup follows.
    if (m_pCourseInfo && creatures.IsRuvaUtilityActive(5)) {
      const uint32_t types = m_pCourseInfo->m_NumCollisionTypes < RuvaCourseCatalogue::kMaxCollisionTypes
                                 ? m_pCourseInfo->m_NumCollisionTypes
                                 : RuvaCourseCatalogue::kMaxCollisionTypes;
      for (uint32_t k = 0; k < types && !pType; ++k)
        if (m_pCourseInfo->m_CollisionTypes[k].m_LandscapeType == kStone) pType = &m_pCourseInfo->m_CollisionTypes[k];
    }
    if (!pType) pType = GetCollisionType(pA->GetPosition(), 0.0f);
    BaseLandscape* pLand = GetLand();
    float eL = pLand ? pLand->GetSurfaceRestitution() : 1.0f;
    float fL = pLand ? pLand->GetSurfaceFriction() : 0.02f;
    // The type scales the land's values only for bodies with this flag, but it is returned to the
    // caller either way.
    if (pType && (pA->m_uPhysicsFlags & CollidableEntity::kSurfaceTypes)) {
      eL = eL * pType->m_CollisionRestitution;
      fL = fL * pType->m_CollisionFriction;
    }
    e = eL * pA->m_fRestitution;
    f = fL + pA->m_fFriction;
  }
  // A friction sum above 1 would turn the sideways motion round, and one below 0 would speed it
  // up.
  f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
  const float d = Dot(vA, n);
  // The part along the normal is reversed and scaled by e, the rest by 1 - f. A velocity of (10,
  // -20) on flat ground with e = 0.5 and f = 0.1 becomes (9, 10).
  XVector3 v = Add(Scale(n, -d * e), Scale(Sub(vA, Scale(n, d)), 1.0f - f));
  if (creatures.IsPlob(pA)) creatures.AdjustPlobBounce(pA, v);
  if (bCushion) v = Scale(v, creatures.GetPlobCushionMineCoef());
  pA->SetVelocity(v, false);
  return pType;
}
