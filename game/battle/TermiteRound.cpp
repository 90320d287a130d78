/*
 * Plans and digs tunnels for a round that stays at its start point, driven by a small state
 * machine in LogicUpdate. FindRoutes does not store paths: it keeps a start point, a start
 * heading, a length and one turn per arc for each route. PlayRoutes then repeats the same
 * arithmetic, using up the stored heading and position as it goes, so both must turn and move in
 * the same order. m_Step counts planning steps first and restarts at zero as the digging index.
 * The snapshot carries the plan and its progress, while the meshes are treated as optional
 * throughout.
 */
#include "battle/TermiteRound.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "core/GameOptions.h"
#include "creatures/ExplosionsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(TermiteRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4A9E2D17,
                      0x6C03, 0x4B8F, 0xA15D, 0x3E7B02C9F461);
ZYM_INTERFACE_MAP(TermiteRound, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kTermitePi = 3.14159265f;
constexpr float kTermiteScale = 2.0f;
constexpr unsigned char kTermiteScene = 255;

uint32_t TermitePutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t TermiteGetVector(SnapshotReader& in, XVector3& v) {
  return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z);
}

// Arcs per route as the tunable gives them, within the arrays.
uint32_t ArcCount() {
  // Limits the tunable so that loops over arcs stay inside the kMaxArcs entries of the turn
  // arrays.
  const uint32_t n = GameOptions::GetTermiteArcCount();
  return n > TermiteRound::kMaxArcs ? TermiteRound::kMaxArcs : n;
}

}  // namespace

TermiteRound::TermiteRound() = default;

TermiteRound::~TermiteRound() {
  for (ZymPtr<BaseMesh>& p : m_apTermiteMesh) p = nullptr;
}

// Zero when no landscape service runs; otherwise the pixel size scaled by the landscape's
// horizontal resolution.
float TermiteRound::BodySize() {
  LandscapeService* pLand = LandscapeService::Running();
  return kBodyPixels * (pLand ? pLand->GetLandscape()->GetWorldUnitsPerPixelAcross() : 0.0f);
}

// Without a landscape service every point counts as outside the land, so no start direction is
// found and a route would end at once.
bool TermiteRound::IsFull(float x, float y) {
  LandscapeService* pLand = LandscapeService::Running();
  const float h = BodySize();
  return pLand && pLand->GetLandscape()->IsBoxFull(x, y, h, h);
}

// Uses the same ring of points as FindRoutes, and the two must stay in step or a round could be
// fired that finds no start. For k = 9 the angle is about 1.571, which tests a point 10 units
// along y from p.
bool TermiteRound::CanFireHere(const XVector3& p) {
  for (uint32_t k = 0; k < kNumDirections; ++k) {
    const float theta = (float)k * kDirectionStep;
    if (IsFull(p.x + kStartDistance * std::cos(theta), p.y + kStartDistance * std::sin(theta))) return true;
  }
  return false;
}

void TermiteRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  if (ArcCount() != GameOptions::GetTermiteArcCount())
    g_PlobsVAZ_LogContext.Warning().PrintF("TermiteRound: TermiteArcCount %u limited to %u arcs\n",
                                           (unsigned)GameOptions::GetTermiteArcCount(), (unsigned)kMaxArcs);
  for (ZymPtr<BaseMesh>& p : m_apTermiteMesh) {
    p = MakeMesh();
    if (p) p->InitialiseMesh("Termite");
  }
  m_RunAnim = m_SniffAnim = 0xFFFFFFFFu;
  // The first mesh gets an instance just long enough to look up the clip ids, since the lookup is
  // made only with an instance present. If none is created, both ids stay 0xFFFFFFFF. ResetRound
  // creates the instances that are shown.
  if (BaseMesh* pFirst = m_apTermiteMesh[0].Get()) {
    pFirst->CreateMesh(kTermiteScene);
    if (pFirst->m_pMesh) {
      m_SniffAnim = (uint32_t)pFirst->GetAnimID("Sniff");
      m_RunAnim = (uint32_t)pFirst->GetAnimID("Run");
    }
    pFirst->DestroyMesh();
  }
  m_State = kPlanning;
  m_Step = 0;
}

void TermiteRound::CleanUp() {
  for (ZymPtr<BaseMesh>& p : m_apTermiteMesh)
    if (p) p->DestroyMesh();
  DirectFireRound::CleanUp();
}

void TermiteRound::PlayOnAll(uint32_t anim) {
  for (ZymPtr<BaseMesh>& p : m_apTermiteMesh)
    if (p && p->m_pMesh) p->PlayAnim(anim, 1.0f, true, false, 0.0f, false);
}

void TermiteRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  m_State = kPlanning;
  m_Step = 0;
  // A simulated round leaves here with its state reset but no meshes created; the later steps test
  // for an instance before touching one.
  if (IsSimulation()) return;
  for (ZymPtr<BaseMesh>& p : m_apTermiteMesh) {
    if (!p) continue;
    p->CreateMesh(kTermiteScene);
    if (!p->m_pMesh) continue;
    p->m_pMesh->SetPosition(start, true);
    p->m_pMesh->SetScale(XVector3{kTermiteScale, kTermiteScale, kTermiteScale}, true);
  }
  PlayOnAll(m_SniffAnim);
}

void TermiteRound::PostRestoreSnapshot() {
  DirectFireRound::PostRestoreSnapshot();
  for (ZymPtr<BaseMesh>& p : m_apTermiteMesh)
    if (p && p->m_pMesh) p->DestroyMesh();
}

// ---- Planning ---------------------------------------------------------------------

void TermiteRound::FindRoutes() {
  const XVector3 p = GetPosition();
  float directions[kNumDirections];
  uint32_t count = 0;
  for (uint32_t k = 0; k < kNumDirections; ++k) {
    const float theta = (float)k * kDirectionStep;
    if (IsFull(p.x + kStartDistance * std::cos(theta), p.y + kStartDistance * std::sin(theta)))
      directions[count++] = theta;
  }
  // Ends the round when no direction starts in solid land, which also keeps the modulo by count
  // below from dividing by zero. LogicUpdate deactivates the round on its next step.
  if (count == 0) {
    m_State = kFinished;
    return;
  }
  // Cleared on the first planning step only, so that the best routes accumulate over all the
  // steps.
  if (m_Step == 0)
    for (int32_t& length : m_aRouteLength) length = 0;
  const uint32_t arcs = ArcCount();
  const uint32_t arcLength = GameOptions::GetTermiteArcLength();
  const float stepDistance = GameOptions::GetTermiteStepDistance();
  const float turnRate = GameOptions::GetTermiteTurnRate();
  for (uint32_t attempt = 0; attempt < kTriesPerStep; ++attempt) {
    const float theta = directions[XApp::SSRLogicalRand() % count];
    const XVector3 start = {p.x + kStartDistance * std::cos(theta), p.y + kStartDistance * std::sin(theta), p.z};
    float turns[kMaxArcs] = {};
    float h = theta;
    XVector3 at = start;
    int32_t length = 0;
    bool bOut = false;
    for (uint32_t a = 0; a < arcs && !bOut; ++a) {
      const float r = XApp::SSRLogicalRandFloat();
      // One turn holds for a whole arc and is added at each of its steps. With r = 0.75 and a turn
      // rate of 0.2 the heading changes by 0.05 radians per step; r = 0.5 gives a straight arc.
      turns[a] = (r - 0.5f) * turnRate;
      for (uint32_t s = 0; s < arcLength; ++s) {
        h += turns[a];
        at.x += stepDistance * std::cos(h);
        at.y += stepDistance * std::sin(h);
        // The step that leaves the land is not counted, so the length is the number of steps that
        // stayed inside. With arcs of 10 steps, leaving on the fourth step of the third arc gives
        // 23.
        if (!IsFull(at.x, at.y)) {
          bOut = true;
          break;
        }
        ++length;
      }
    }
    // The last entry is the shortest kept route. A tie with it is dropped, and so is a route of
    // length zero, because the lengths start at zero.
    if (length <= m_aRouteLength[kNumTermites - 1]) continue;
    // After every kept route at least as long, shifting the shorter down.
    uint32_t slot = 0;
    while (slot < kNumTermites && m_aRouteLength[slot] >= length) ++slot;
    // Moves entries from the bottom up so that none is overwritten before it is copied. With 50,
    // 30, 20 kept, a route of 40 takes slot 1 and leaves 50, 40, 30.
    for (uint32_t k = kNumTermites - 1; k > slot; --k) {
      m_aRouteLength[k] = m_aRouteLength[k - 1];
      m_aHeading[k] = m_aHeading[k - 1];
      m_aRoutePos[k] = m_aRoutePos[k - 1];
      for (uint32_t a = 0; a < kMaxArcs; ++a) m_aArcTurns[k][a] = m_aArcTurns[k - 1][a];
    }
    m_aRouteLength[slot] = length;
    m_aHeading[slot] = theta;
    m_aRoutePos[slot] = start;
    for (uint32_t a = 0; a < kMaxArcs; ++a) m_aArcTurns[slot][a] = turns[a];
  }
  ++m_Step;
  if (m_Step >= kPlanningSteps) {
    m_State = kDigging;
    m_Step = 0;
    PlayOnAll(m_RunAnim);
  }
}

// ---- Digging ------------------------------------------------------------------------

void TermiteRound::PlayRoutes() {
  ExplosionsService* pExplosions = ExplosionsService::Running();
  CollisionsService* pCollision = CollisionsService::Running();
  const float radius = BodySize();
  const XVector3 p = GetPosition();
  const int32_t b = m_Step;
  // The routes begin away from the weapon, so the first step opens the gap between them. For a
  // start 10 units off, the holes lie 10, 8, 6, 4 and 2 units from the weapon.
  if (b == 0 && pExplosions)
    for (const XVector3& s : m_aRoutePos)
      for (float f : {1.0f, 0.8f, 0.6f, 0.4f, 0.2f})
        pExplosions->ApplyExplosionMask(f * s.x + (1.0f - f) * p.x, f * s.y + (1.0f - f) * p.y, radius, false);
  const uint32_t arcLength = GameOptions::GetTermiteArcLength();
  bool bMoved = false;
  for (uint32_t k = 0; k < kNumTermites; ++k) {
    BaseMesh* pMesh = m_apTermiteMesh[k].Get();
    if (b < m_aRouteLength[k]) {
      // Finds the arc this step belongs to: with arcs of 10 steps, step 22 uses turn 2. The zero
      // test prevents a division by zero, and the clamp below keeps the index inside the turn
      // array.
      const uint32_t arc = arcLength ? (uint32_t)b / arcLength : 0;
      m_aHeading[k] += m_aArcTurns[k][arc < kMaxArcs ? arc : kMaxArcs - 1];
      const float step = GameOptions::GetTermiteStepDistance();
      m_aRoutePos[k].x += step * std::cos(m_aHeading[k]);
      m_aRoutePos[k].y += step * std::sin(m_aHeading[k]);
      // A restored round carries on without the termites' instances.
      if (pMesh && pMesh->m_pMesh) {
        pMesh->m_pMesh->SetPosition(m_aRoutePos[k], true);
        pMesh->m_pMesh->SetOrientation(XVector3{0.0f, 0.0f, kTermitePi + m_aHeading[k]}, true);
      }
      if (pExplosions) pExplosions->ApplyExplosionMask(m_aRoutePos[k].x, m_aRoutePos[k].y, radius, false);
      if (pCollision) pCollision->ProdNearbyObjects(kProdClasses, m_aRoutePos[k], kProdRadius, nullptr, false);
      bMoved = true;
    } else if (b == m_aRouteLength[k]) {
      // Reached once per route, as m_Step passes each length a single time; a simulation stays
      // silent.
      if (pExplosions && !IsSimulation()) pExplosions->PlayExplosionSound();
      if (pMesh && pMesh->m_pMesh) pMesh->DestroyMesh();
    }
  }
  ++m_Step;
  // True on the step where the longest route ends. Lengths 50, 30 and 20 end at steps 20, 30 and
  // 50, and step 50 moves nobody, so the wait starts there.
  if (!bMoved) {
    m_State = kWaiting;
    m_uFuseTime = m_uLastUpdateTime + kWaitAfterDigging;
  }
}

int32_t TermiteRound::LogicUpdate(uint32_t time) {
  // Stored before the state is handled because PlayRoutes sets the fuse from it.
  m_uLastUpdateTime = time;
  if (!IsInFlight()) return 16;
  switch (m_State) {
    case kPlanning:
      FindRoutes();
      break;
    case kDigging:
      PlayRoutes();
      break;
    case kWaiting:
      // The comparison is strict: a fuse of 7000 passes at the first step later than 7000, and the
      // round is deactivated one step after that.
      if (time > m_uFuseTime) m_State = kFinished;
      break;
    default:
      DeactivateRound(kResultBattleEnded);
      break;
  }
  return 16;
}

int32_t TermiteRound::GraphicUpdate(uint32_t time) { return DirectFireRound::GraphicUpdate(time); }

// ---- Snapshot -------------------------------------------------------------------

uint32_t TermiteRound::GetDataSize() { return kOwnRecordSize + DirectFireRound::GetDataSize(); }

void TermiteRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void TermiteRound::CustomSnapshot() {}
void TermiteRound::CustomRestore() {}

// Writes all kMaxArcs turns whatever the tunable says, so the size is fixed: 4 + 12 + 12 + 360 +
// 36 + 4 = 428 bytes, which is kOwnRecordSize. RestoreFrom must read in the same order.
uint32_t TermiteRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_State);
  for (float h : m_aHeading) n += out.PutFloat(h);
  for (int32_t length : m_aRouteLength) n += out.PutS32(length);
  for (const auto& route : m_aArcTurns)
    for (float t : route) n += out.PutFloat(t);
  for (const XVector3& v : m_aRoutePos) n += TermitePutVector(out, v);
  n += out.PutS32(m_Step);
  return n + DirectFireRound::SnapshotTo(out);
}

// Reads into locals first, so a refused record leaves this class's fields as they were.
uint32_t TermiteRound::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0, step = 0;
  float headings[kNumTermites] = {};
  int32_t lengths[kNumTermites] = {};
  float turns[kNumTermites][kMaxArcs] = {};
  XVector3 positions[kNumTermites] = {};
  uint32_t n = in.GetS32(state);
  for (float& h : headings) n += in.GetFloat(h);
  for (int32_t& length : lengths) n += in.GetS32(length);
  for (auto& route : turns)
    for (float& t : route) n += in.GetFloat(t);
  for (XVector3& v : positions) n += TermiteGetVector(in, v);
  n += in.GetS32(step);
  if (!in.IsFailed()) {
    // Lengths in decreasing order, none negative, and a step within the
    // state's range.
    bool bBad = state < kPlanning || state > kLastState || step < 0;
    for (uint32_t k = 0; k < kNumTermites; ++k) {
      // The order matters because FindRoutes takes the last length as the shortest: 50, 30, 30
      // passes and 30, 50, 20 is refused. A value that is not finite would spread through the
      // running sums of heading and position.
      bBad = bBad || lengths[k] < 0 || (k > 0 && lengths[k] > lengths[k - 1]) || !std::isfinite(headings[k]) ||
             !std::isfinite(positions[k].x) || !std::isfinite(positions[k].y) || !std::isfinite(positions[k].z);
      for (float t : turns[k]) bBad = bBad || !std::isfinite(t);
    }
    if (state == kPlanning && step > kPlanningSteps) bBad = true;
    if (bBad) {
      g_PlobsVAZ_LogContext.Error().PrintF("TermiteRound: snapshot refused (state %d, step %d, lengths %d %d %d)\n",
                                           (int)state, (int)step, (int)lengths[0], (int)lengths[1], (int)lengths[2]);
      in.Fail();
    }
  }
  n += DirectFireRound::RestoreFrom(in);
  // Own fields are written only after the base has read its part without failure, and only by a
  // reader that is applying.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_State = state;
  m_Step = step;
  for (uint32_t k = 0; k < kNumTermites; ++k) {
    m_aHeading[k] = headings[k];
    m_aRouteLength[k] = lengths[k];
    m_aRoutePos[k] = positions[k];
    for (uint32_t a = 0; a < kMaxArcs; ++a) m_aArcTurns[k][a] = turns[k][a];
  }
  return n;
}
