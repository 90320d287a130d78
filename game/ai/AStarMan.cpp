/*
 * Plans flights over a grid of landscape chunks. StartSearch sizes the table and seeds the heap
 * with the start chunk, repeated UpdateSearch calls expand one chunk each until the goal is popped
 * or the heap runs dry, and SavePath then follows the parent links into the path stack. Cost
 * counts turns and the heuristic counts chunk steps, so heap keys mix the two. The node table,
 * heap and goal are shared by these steps, which must therefore run in that order.
 */
#include "ai/AStarMan.h"

#include <cstdlib>

#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/PlannerStateIO.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/PCLandscape.h"

AStarMan* AStarMan::GetInstance() {
  static AStarMan* s_pInstance = new AStarMan();
  return s_pInstance;
}

const BaseLandscape* AStarMan::Landscape() const {
  if (m_pLandscape) return m_pLandscape;
  return LandscapeService::Instance().GetLandscape();
}

// Landscape chunks are numbered row by row and the sky row follows them: with 10 across and 4
// rows, column 3 of row 2 is 23 and column 3 of the sky is 43.
int32_t AStarMan::GetChunkIndex(int32_t column, int32_t row) const {
  if (column < 0 || row < -1 || column >= (int32_t)m_uChunksAcross || row >= (int32_t)m_uChunkRows) return -1;
  if (row < 0) return (int32_t)m_uLandChunks + column;
  return column + row * (int32_t)m_uChunksAcross;
}

void AStarMan::GetChunkColumnRow(uint32_t chunk, int32_t& column, int32_t& row) const {
  if (chunk >= m_uLandChunks) {
    column = (int32_t)(chunk - m_uLandChunks);
    row = -1;
    return;
  }
  column = m_uChunksAcross ? (int32_t)(chunk % m_uChunksAcross) : 0;
  row = m_uChunksAcross ? (int32_t)(chunk / m_uChunksAcross) : 0;
}

int32_t AStarMan::ChunkOfPoint(float x, float y) const {
  const BaseLandscape* pLand = Landscape();
  if (!pLand) return -1;
  const int32_t px = pLand->WorldToPixelX(x);
  const int32_t py = pLand->WorldToPixelRow(y);
  // Refused before the division, which truncates toward zero and would put a pixel just left of
  // the landscape into column 0.
  if (px < 0) return -1;
  const int32_t column = px / BaseLandscape::kChunkWidth;
  const int32_t row = py < 0 ? -1 : py / BaseLandscape::kChunkHeight;
  return GetChunkIndex(column, row);
}

void AStarMan::ResetTable() {
  for (Node& n : m_Nodes) n = Node{kUnseen, -1, 0, 0};
  m_Heap.clear();
}

bool AStarMan::PrepareTable() {
  const BaseLandscape* pLand = Landscape();
  if (!pLand || pLand->GetChunksAcross() == 0 || pLand->GetChunkRows() == 0) {
    m_uChunksAcross = m_uChunkRows = m_uLandChunks = 0;
    m_Nodes.clear();
    m_Heap.clear();
    return false;
  }
  m_uChunksAcross = pLand->GetChunksAcross();
  m_uChunkRows = pLand->GetChunkRows();
  m_uLandChunks = m_uChunksAcross * m_uChunkRows;
  // Made for the first landscape searched, and again for a larger one.
  const size_t needed = (size_t)m_uLandChunks + m_uChunksAcross;
  // The table only grows here; after a smaller landscape the surplus nodes go unused, because
  // GetChunkIndex checks against the current geometry.
  if (m_Nodes.size() < needed) m_Nodes.resize(needed);
  ResetTable();
  return true;
}

uint32_t AStarMan::Manhattan(int32_t column, int32_t row) const {
  int32_t goalColumn = 0, goalRow = 0;
  GetChunkColumnRow((uint32_t)m_iGoalNode, goalColumn, goalRow);
  return (uint32_t)(std::abs(column - goalColumn) + std::abs(row - goalRow));
}

bool AStarMan::StartSearch(float fromX, float fromY, float toX, float toY) {
  // Cleared first, so that a search without a landscape leaves no goal for SavePath to trace.
  m_iGoalNode = -1;
  if (!PrepareTable()) return false;
  m_iGoalNode = ChunkOfPoint(toX, toY);
  m_fGoalX = toX;
  m_fGoalY = toY;
  const int32_t start = ChunkOfPoint(fromX, fromY);
  // Without a goal or a start inside the grid the heap stays empty: the
  // search finds nothing.
  if (m_iGoalNode < 0 || start < 0) return false;
  int32_t column = 0, row = 0;
  GetChunkColumnRow((uint32_t)start, column, row);
  Node& n = m_Nodes[(size_t)start];
  // Parent -1 marks the start: it ends SavePath's walk and makes the first step free of a turn
  // cost.
  n = Node{kOpen, -1, 0, Manhattan(column, row)};
  m_Heap.push((uint32_t)start, n.m_uHeuristic);
  return false;
}

// Offers one neighbour to the search. Sky chunks skip the land and water tests, as nothing stands
// in their way there.
void AStarMan::AddChunk(uint32_t from, int32_t column, int32_t row) {
  const int32_t index = GetChunkIndex(column, row);
  if (index < 0) return;
  const BaseLandscape* pLand = Landscape();
  if (row >= 0) {
    if (index == m_iGoalNode) {
      float fx = m_fGoalX, fy = m_fGoalY;
      if ((int32_t)from != m_iGoalNode) GetChunkPosition(from, fx, fy);
      XVector3 to = {m_fGoalX, m_fGoalY, 0.0f};
      // The goal chunk may hold land, so it need not be empty; the straight line from the
      // neighbouring chunk to the goal point is tested instead.
      if (pLand->RayCheck(XVector3{fx, fy, 0.0f}, to)) return;
    } else if (pLand->GetChunkState((uint32_t)index) != BaseLandscape::kChunkEmpty) {
      return;
    }
    float water = 0.0f;
    if (WaterMan::GetRunningLevel(water) && pLand->GetChunkToLandY(row) < water + kWaterClearance) return;
  }
  const Node& f = m_Nodes[from];
  uint32_t cost = f.m_uCost;
  if (f.m_iParent >= 0) {
    int32_t parentColumn = 0, parentRow = 0;
    GetChunkColumnRow((uint32_t)f.m_iParent, parentColumn, parentRow);
    // A turn is a step whose chunk differs from the grandparent in both column and row: from (2,3)
    // through (3,3), going on to (4,3) is free and (3,4) costs 1.
    if (parentColumn != column && parentRow != row) ++cost;
  }
  Node& n = m_Nodes[(size_t)index];
  if (n.m_uState == kUnseen) {
    n = Node{kOpen, (int32_t)from, cost, Manhattan(column, row)};
    m_Heap.push((uint32_t)index, cost + n.m_uHeuristic);
  } else if (cost < n.m_uCost) {
    n.m_iParent = (int32_t)from;
    n.m_uCost = cost;
    // A cheaper way replaces the parent. An open node is moved within the heap, while a closed one
    // is no longer there and has to be pushed again. Equal cost keeps the first parent.
    if (n.m_uState == kOpen) {
      m_Heap.adjust((uint32_t)index, cost + n.m_uHeuristic);
    } else {
      n.m_uState = kOpen;
      m_Heap.push((uint32_t)index, cost + n.m_uHeuristic);
    }
  }
}

// True means the search has ended, and bFound tells how. The goal counts when popped, not when
// first seen, so a cheaper parent can still replace its first one.
bool AStarMan::UpdateSearch(bool& bFound) {
  bFound = false;
  if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->AddNodeExpansion();
  if (m_Heap.empty() || m_Nodes.empty()) return true;
  const uint32_t chunk = m_Heap.pop();
  if ((int32_t)chunk == m_iGoalNode) {
    bFound = true;
    return true;
  }
  int32_t column = 0, row = 0;
  GetChunkColumnRow(chunk, column, row);
  AddChunk(chunk, column + 1, row);
  AddChunk(chunk, column - 1, row);
  // From the sky row this asks for row -2, which GetChunkIndex refuses, so a path rises no higher
  // than one row above the landscape.
  AddChunk(chunk, column, row - 1);
  AddChunk(chunk, column, row + 1);
  m_Nodes[chunk].m_uState = kClosed;
  return false;
}

bool AStarMan::SavePath() {
  if (m_iGoalNode < 0 || (size_t)m_iGoalNode >= m_Nodes.size()) return false;
  uint32_t length = 0;
  // Counting stops at 41, so an overlong chain is not followed to its end. The length is settled
  // before the stack is cleared, and a refused path leaves the previous one in place.
  for (int32_t n = m_iGoalNode; n >= 0 && length <= kMaxPathChunks; n = m_Nodes[(size_t)n].m_iParent) ++length;
  if (length < kMinPathChunks || length > kMaxPathChunks) return false;
  m_PathStack.clear();
  // The walk runs from goal to start, which leaves the start chunk on top and the goal at the
  // bottom.
  for (int32_t n = m_iGoalNode; n >= 0; n = m_Nodes[(size_t)n].m_iParent) m_PathStack.push((uint32_t)n, "uChunkId");
  return true;
}

void AStarMan::GetChunkPosition(uint32_t chunk, float& x, float& y) const {
  if ((int32_t)chunk == m_iGoalNode) {
    x = m_fGoalX;
    y = m_fGoalY;
    return;
  }
  const BaseLandscape* pLand = Landscape();
  int32_t column = 0, row = 0;
  GetChunkColumnRow(chunk, column, row);
  x = pLand ? pLand->GetChunkToLandX(column) : 0.0f;
  y = pLand ? pLand->GetChunkToLandY(row) : 0.0f;
}

void AStarMan::AbortPlan() {
  // The goal stays set, but with the parents back at -1 SavePath would count one chunk and refuse.
  ResetTable();
  m_PathStack.clear();
}

// The field order must match ReadState.
uint32_t AStarMan::WriteState(SnapshotWriter& out) const {
  uint32_t n = out.PutS32(m_iGoalNode) + out.PutFloat(m_fGoalX) + out.PutFloat(m_fGoalY);
  return n + PlannerStateIO::WriteStack(out, m_PathStack);
}

uint32_t AStarMan::ReadState(SnapshotReader& in) {
  // Remembered so that a reader which had already failed is not reported as a fault of this
  // record.
  const bool bWasFailed = in.IsFailed();
  int32_t goal = -1;
  float x = 0.0f, y = 0.0f;
  uint32_t n = in.GetS32(goal) + PlannerStateIO::GetFinite(in, x) + PlannerStateIO::GetFinite(in, y);
  uint32_t entries[AIStack::kCapacity] = {};
  int32_t top = -1;
  n += PlannerStateIO::ReadStack(in, entries, top, kChunkLimit);
  if (goal < -1 || goal >= (int32_t)kChunkLimit) in.Fail();
  if (in.IsFailed() && !bWasFailed)
    g_PlobsVAZ_LogContext.Error().PrintF(
        "AStarMan: snapshot refused (goal chunk %d, path top %d, or a chunk or value out of range)\n", (int)goal,
        (int)top);
  // Everything was read into locals first, so a checking pass or a refused record leaves the
  // planner unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iGoalNode = goal;
  m_fGoalX = x;
  m_fGoalY = y;
  m_PathStack.Set(entries, top);
  return n;
}
