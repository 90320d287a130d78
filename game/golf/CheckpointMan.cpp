/*
 * Turns a hole's checkpoint pixels into world positions and works out from the flight of a round
 * which of them a turn ends at. Each turn runs in a fixed order: TurnStarted empties the stack,
 * LogicUpdate pushes crossed indices and keeps the round's position, TurnEnded unwinds the stack
 * into m_iActiveCheckpoint, and GetCheckpointGroundPosition then reads that index. Only x decides
 * a crossing; y matters for explosions and the ground search. World y grows upwards while image
 * rows grow downwards, so conversions between them subtract from the image height.
 */
#include "golf/CheckpointMan.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseCatalogue.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(CheckpointMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C1E83A2,
                      0x7D40, 0x4B96, 0x9F3C, 0x61A8E2D47B05);
ZYM_INTERFACE_MAP(CheckpointMan, ZYM_INTERFACE(IXSerializable));

CheckpointMan* CheckpointMan::c_pTheInstance = nullptr;

namespace {

BaseLandscape* GetLand() { return LandscapeService::Instance().GetLandscape(); }

// floor(v + 0.5) as a pixel index; false when it is not a number or lies
// beyond any landscape.
bool RoundToPixel(float v, int32_t& out) {
  const float r = std::floor(v + 0.5f);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // bound of 1e9 fits in an int32_t, which keeps the cast below defined.
  if (!(r >= -1.0e9f && r <= 1.0e9f)) return false;
  out = (int32_t)r;
  return true;
}

// Whether x lies strictly between a and b, in either order.
bool StrictlyBetween(float x, float a, float b) { return (a < x && x < b) || (b < x && x < a); }

}  // namespace

CheckpointMan::CheckpointMan() { c_pTheInstance = this; }

CheckpointMan::~CheckpointMan() {
  // Cleared only while it still points here, so destroying an older manager after a newer one was
  // constructed leaves the newer one registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void CheckpointMan::Initialize() {
  BaseManager::Initialize();
  // Everything is reset before the checks below, so each early return leaves a hole with no
  // checkpoints instead of those of the previous hole.
  m_iActiveCheckpoint = -1;
  m_vRoundPosition = XVector3{0.0f, 0.0f, 0.0f};
  m_uNumCheckpoints = 0;
  for (Checkpoint& c : m_Checkpoints) c = Checkpoint();
  m_Crossed.clear();

  if (!CommonGameData::c_pTheInstance) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CheckpointMan: no game data; no checkpoints\n");
    return;
  }
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t hole = CommonGameData::GetCurrentHole();
  const BaseLandscape* pLand = GetLand();
  if (course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots || !pLand) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CheckpointMan: no course %u hole %u or no landscape; no checkpoints\n",
                                           (unsigned)course, (unsigned)hole);
    return;
  }
  const RuvaCourseCatalogue::CourseInfo* pCourse = CommonGameData::c_pTheInstance->GetCourseInfo(course);
  uint32_t count = pCourse->m_NumCheckpoints[hole];
  if (count > kMaxCheckpoints) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CheckpointMan: hole %u gives %u checkpoints; %u are kept\n", (unsigned)hole,
                                           (unsigned)count, (unsigned)kMaxCheckpoints);
    // The catalogue's count is cut to the array size, because the loop below writes
    // m_Checkpoints[i] for every i below it.
    count = kMaxCheckpoints;
  }
  const float ux = pLand->GetWorldUnitsPerPixelAcross(), uy = pLand->GetWorldUnitsPerPixelDown();
  const int64_t height = pLand->GetImageHeight();
  for (uint32_t i = 0; i < count; ++i) {
    const RuvaCourseCatalogue::HolePoint& p = pCourse->m_Checkpoints[hole][i];
    // The row is flipped to make y grow upwards: with an image height of 1000, row 300 becomes 700
    // pixels above the bottom, times uy. The subtraction is done in 64 bits before the conversion
    // to float.
    m_Checkpoints[i].m_vPosition = XVector3{(float)p.m_nX * ux, (float)(height - (int64_t)p.m_nY) * uy, 0.0f};
    m_Checkpoints[i].m_bValid = true;
  }
  m_uNumCheckpoints = count;
}

const Round* CheckpointMan::WatchedRound() {
  WeaponMan* pWeapons = WeaponMan::c_pTheInstance;
  if (!pWeapons) return nullptr;
  // Simulation copies are left out so that a simulated flight neither records crossings nor moves
  // the round position. The ball is asked first and wins when both rounds are in flight.
  const auto watched = [](const Round* p) { return p && p->IsInFlight() && !p->IsSimulation(); };
  if (const Round* pBall = pWeapons->GetRuvaBallRound(); watched(pBall)) return pBall;
  if (const Round* pMine = pWeapons->GetRuvaMineRound(); watched(pMine)) return pMine;
  return nullptr;
}

int32_t CheckpointMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  const Round* pRound = WatchedRound();
  // Without a watched round m_vRoundPosition keeps its last value, which TurnEnded needs once the
  // round is no longer in flight.
  if (!pRound) return 16;
  m_vRoundPosition = pRound->GetPosition();
  const float previousX = pRound->GetPrevPosition().x;
  const float currentX = m_vRoundPosition.x;
  for (uint32_t i = 0; i < m_uNumCheckpoints; ++i) {
    if (!m_Checkpoints[i].m_bValid) continue;
    // A ball going back and forth over the checkpoint on top of the stack
    // is not recorded again.
    if (!m_Crossed.empty() && m_Crossed.top() == i) continue;
    // The step's previous and current x are compared in either order, so flights to the left and
    // to the right both count. With a checkpoint at 50, a step from 48 to 53 records it, and so
    // does one from 53 to 48.
    if (StrictlyBetween(m_Checkpoints[i].m_vPosition.x, previousX, currentX)) {
      m_Crossed.push(i, "checkpoint");
      break;
    }
  }
  return 16;
}

void CheckpointMan::CleanUp() {}
void CheckpointMan::CustomSnapshot() {}
void CheckpointMan::CustomRestore() {}

void CheckpointMan::TurnStarted() {
  m_Crossed.clear();
  m_iActiveCheckpoint = -1;
}

void CheckpointMan::TurnEnded() {
  // Reset first, so that no checkpoint is active when the creature's place is unknown or the stack
  // runs out.
  m_iActiveCheckpoint = -1;
  XVector3 golfer = {0.0f, 0.0f, 0.0f};
  uint32_t team = 0;
  if (!g_Creatures->GetCurrentPlobPlace(golfer, team)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CheckpointMan: no current creature at the end of the turn\n");
    return;
  }
  const float golferX = golfer.x;
  const float ballX = m_vRoundPosition.x;
  // The latest crossing is tried first. With the golfer at 10, the ball last at 50 and checkpoints
  // at 20 and 60 crossed in that order, 60 is popped and dropped as it lies beyond the ball, then
  // 20 is chosen. Checkpoints invalidated since their crossing are skipped. Entries below the
  // chosen one stay until TurnStarted clears them.
  while (!m_Crossed.empty()) {
    const uint32_t i = m_Crossed.top();
    m_Crossed.pop(1);
    if (i < m_uNumCheckpoints && m_Checkpoints[i].m_bValid &&
        StrictlyBetween(m_Checkpoints[i].m_vPosition.x, golferX, ballX)) {
      m_iActiveCheckpoint = (int32_t)i;
      return;
    }
  }
}

void CheckpointMan::InvalidateRegion(float x, float y, float radius) {
  const float r2 = radius * radius;
  for (uint32_t i = 0; i < m_uNumCheckpoints; ++i) {
    const float dx = m_Checkpoints[i].m_vPosition.x - x, dy = m_Checkpoints[i].m_vPosition.y - y;
    // Squared distances are compared, which spares the square root. The entry keeps its index, so
    // indices already on the crossed stack still name the same checkpoints.
    if (dx * dx + dy * dy <= r2) m_Checkpoints[i].m_bValid = false;
  }
}

bool CheckpointMan::GetCheckpointGroundPosition(XVector3* pOut) const {
  XVector3 out = {0.0f, 0.0f, 0.0f};
  bool bFound = false;
  const BaseLandscape* pLand = GetLand();
  if (m_iActiveCheckpoint >= 0 && (uint32_t)m_iActiveCheckpoint < m_uNumCheckpoints &&
      m_iActiveCheckpoint < (int32_t)kMaxCheckpoints && pLand) {
    const XVector3& c = m_Checkpoints[m_iActiveCheckpoint].m_vPosition;
    int32_t px = 0, py = 0;
    if (RoundToPixel(c.x * pLand->GetPixelsPerWorldUnitAcross(), px) &&
        RoundToPixel(c.y * pLand->GetPixelsPerWorldUnitDown(), py)) {
      const int64_t height = pLand->GetImageHeight();
      // World height becomes an image row again, the reverse of the flip in Initialize. The 64-bit
      // result is checked before it is narrowed for the ground search.
      const int64_t row = height - py;
      if (row >= INT32_MIN && row <= INT32_MAX) {
        const int32_t g = pLand->GetGroundLevel(px, (int32_t)row, kGroundSearchRange);
        // A result of -1 means no ground was found. Otherwise g is an image row and is flipped
        // back: with a height of 600, py 250 searches from row 350, and ground at row 380 gives
        // 220 pixels above the bottom.
        if (g != -1) {
          out = XVector3{(float)px * pLand->GetWorldUnitsPerPixelAcross(),
                         (float)(height - g) * pLand->GetWorldUnitsPerPixelDown(), 0.0f};
          bFound = true;
        }
      }
    }
  }
  // The output is optional: a caller may pass null to learn only whether there is a ground point.
  if (pOut) *pOut = out;
  return bFound;
}

uint32_t CheckpointMan::SnapshotTo(SnapshotWriter& out) {
  // Five values of four bytes make up kRecordSize. RestoreFrom reads them in this same order, so
  // the two methods and the constant must change together.
  uint32_t n = out.PutS32(m_iActiveCheckpoint);
  n += out.PutU32(m_uNumCheckpoints);
  n += out.PutFloat(m_vRoundPosition.x);
  n += out.PutFloat(m_vRoundPosition.y);
  n += out.PutFloat(m_vRoundPosition.z);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t CheckpointMan::RestoreFrom(SnapshotReader& in) {
  // Values are read into locals first, so a short or refused block leaves the members as they
  // were.
  int32_t active = -1;
  uint32_t count = 0;
  XVector3 position = {0.0f, 0.0f, 0.0f};
  uint32_t n = in.GetS32(active);
  n += in.GetU32(count);
  n += in.GetFloat(position.x);
  n += in.GetFloat(position.y);
  n += in.GetFloat(position.z);
  if (!in.IsFailed() && (count > kMaxCheckpoints || active < -1 || (active >= 0 && (uint32_t)active >= count))) {
    g_PlobsVAZ_LogContext.Error().PrintF("CheckpointMan: snapshot refused (active %d of %u checkpoints)\n", (int)active,
                                         (unsigned)count);
    in.Fail();
  }
  // Members change only when the reader is applying and has not failed; otherwise the values are
  // just read and checked. The base class reads its part in either case.
  if (in.IsApplying() && !in.IsFailed()) {
    m_iActiveCheckpoint = active;
    m_uNumCheckpoints = count;
    m_vRoundPosition = position;
  }
  return n + BaseManager::RestoreFrom(in);
}

uint32_t CheckpointMan::GetDataSize() { return kRecordSize + BaseManager::GetDataSize(); }
