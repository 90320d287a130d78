// AStarMan: the A* path planner of the computer player's jet-pack flights.
// It searches the landscape's collision chunks, with a row of sky chunks
// above the landscape, one node expansion per update, for a path through
// open air that turns as little as possible; a usable path is kept as a
// stack of chunk ids (the first chunk to fly to on top) that the
// creature's jet-pack steering follows and pops.
//
// The node table is made for the landscape searched and made again when a
// later landscape has more chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/AIHeap.h"
#include "ai/AIPathPlanner.h"
#include "golf/AIStack.h"

class BaseLandscape;
class SnapshotReader;
class SnapshotWriter;

class AStarMan : public AIPathPlanner {
 public:
  // The path lengths SavePath accepts, in chunks, both ends included.
  static constexpr uint32_t kMinPathChunks = 6;
  static constexpr uint32_t kMaxPathChunks = 40;
  // Chunks lower than this far above the water line are never entered.
  static constexpr float kWaterClearance = 5.0f;
  // Node states.
  enum : uint8_t { kUnseen = 0, kOpen = 1, kClosed = 2 };

  // The one planner, made on first use and kept for the process.
  static AStarMan* GetInstance();

  // ---- AIPathPlanner ---------------------------------------------------------
  // Always false: a search is always made (one without a landscape finds
  // nothing).
  bool StartSearch(float fromX, float fromY, float toX, float toY) override;
  bool UpdateSearch(bool& bFound) override;
  bool SavePath() override;

  // The goal point for the goal chunk, else the centre of the chunk (sky
  // chunks one row above the landscape).
  void GetChunkPosition(uint32_t chunk, float& x, float& y) const;
  // Resets the table and heap and empties the path.
  void AbortPlan();

  // ---- The computer player's snapshot --------------------------------------
  // The goal chunk and point and the path stack, field by field, in the
  // computer player manager's record (a search that was running is made
  // again by the shot planner).
  static constexpr uint32_t kChunkLimit = 1u << 24;
  static constexpr uint32_t kStateSize = 12 + 4 * AIStack::kCapacity + 4;
  uint32_t WriteState(SnapshotWriter& out) const;
  // A goal or chunk at or beyond kChunkLimit, a path top outside the stack
  // or a point that is not finite fails the reader (logged).
  uint32_t ReadState(SnapshotReader& in);

  // The path the creature follows.
  AIStack& GetPathStack() { return m_PathStack; }
  // The chunk index of a column and row (row -1 the sky); -1 outside.
  int32_t GetChunkIndex(int32_t column, int32_t row) const;
  // The column and row of a chunk index.
  void GetChunkColumnRow(uint32_t chunk, int32_t& column, int32_t& row) const;
  uint32_t GetNodeCount() const { return (uint32_t)m_Nodes.size(); }
  int32_t GetGoalNode() const { return m_iGoalNode; }
  // The landscape the planner works on; the landscape manager's when null.
  void SetLandscape(const BaseLandscape* pLandscape) { m_pLandscape = pLandscape; }

 private:
  struct Node {
    uint8_t m_uState;
    int32_t m_iParent;
    uint32_t m_uCost;
    uint32_t m_uHeuristic;
  };
  const BaseLandscape* Landscape() const;
  // Sizes the table for the landscape (again when it has grown) and resets
  // every node; false without a landscape.
  bool PrepareTable();
  void ResetTable();
  uint32_t Manhattan(int32_t column, int32_t row) const;
  void AddChunk(uint32_t from, int32_t column, int32_t row);
  // The chunk of a world point (row -1 above the landscape); -1 outside.
  int32_t ChunkOfPoint(float x, float y) const;

  std::vector<Node> m_Nodes;
  AIHeap m_Heap;
  int32_t m_iGoalNode = -1;
  float m_fGoalX = 0.0f;
  float m_fGoalY = 0.0f;
  AIStack m_PathStack;
  // The geometry the table was made for.
  uint32_t m_uChunksAcross = 0;
  uint32_t m_uChunkRows = 0;
  uint32_t m_uLandChunks = 0;
  const BaseLandscape* m_pLandscape = nullptr;
};
