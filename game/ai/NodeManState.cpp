// NodeMan: its state in the computer player manager's snapshot record, and
// the remaking of an input test that a restore found running.

#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/NodeMan.h"
#include "ai/PlannerStateIO.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "creatures/PlobMan.h"

namespace {

uint32_t NodeStatePutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}

uint32_t NodeStateGetVector(SnapshotReader& in, XVector3& v) {
  return PlannerStateIO::GetFinite(in, v.x) + PlannerStateIO::GetFinite(in, v.y) + PlannerStateIO::GetFinite(in, v.z);
}

}  // namespace

uint32_t NodeMan::WriteState(SnapshotWriter& out) const {
  uint32_t n = out.PutU32(m_uNumNodes);
  for (const Node& node : m_Nodes) {
    n += out.PutFloat(node.m_fX) + out.PutFloat(node.m_fY) + out.PutS32(node.m_iParent) + out.PutU32(node.m_uMove);
    n += out.PutU8(node.m_bNeedsParachute) + out.PutU32(node.m_uResult) + out.PutU32(node.m_uFlags);
    n += out.PutS32(node.m_iAdjacentPlob) + out.PutU32(node.m_uBlockedWalks) + out.PutFloat(node.m_fTotal);
    for (uint32_t i = 0; i < NodeScore::kNumSlots; ++i) n += out.PutFloat(node.m_Score[i]);
  }
  for (const Queue* q : {&m_Walks, &m_Jumps, &m_Flips}) {
    for (uint32_t word : q->m_Entries) n += out.PutU32(word);
    n += out.PutU32(q->m_uHead) + out.PutU32(q->m_uCount);
  }
  n += out.PutS32(m_iTestNode) + out.PutS32(m_iTest) + out.PutU32(m_uBudget) + out.PutU32(m_uStepsUsed);
  n += out.PutU32(m_uStillCount) + out.PutU8(m_bFlee);
  n += NodeStatePutVector(out, m_Sim.m_vStartPosition) + NodeStatePutVector(out, m_Sim.m_vEndPosition);
  n += out.PutU8(m_Sim.m_bFallen) + out.PutU8(m_Sim.m_bParachuteOpened) + out.PutU32(m_Sim.m_uState);
  n += out.PutU8(m_Sim.m_uCrateKinds);
  n += out.PutU32(m_uTestSteps);
  return n;
}

uint32_t NodeMan::ReadState(SnapshotReader& in) {
  using PlannerStateIO::GetFinite;
  const bool bWasFailed = in.IsFailed();
  uint32_t numNodes = 0;
  uint32_t n = in.GetU32(numNodes);
  const bool bCount = numNodes <= kMaxNodes;
  // Read into the manager's own layout, stored only when all is well.
  Node nodes[kMaxNodes] = {};
  bool bNodes = true;
  for (uint32_t i = 0; i < kMaxNodes; ++i) {
    Node& node = nodes[i];
    n += GetFinite(in, node.m_fX) + GetFinite(in, node.m_fY) + in.GetS32(node.m_iParent) + in.GetU32(node.m_uMove);
    n += in.GetU8(node.m_bNeedsParachute) + in.GetU32(node.m_uResult) + in.GetU32(node.m_uFlags);
    n += in.GetS32(node.m_iAdjacentPlob) + in.GetU32(node.m_uBlockedWalks) + GetFinite(in, node.m_fTotal);
    for (uint32_t s = 0; s < NodeScore::kNumSlots; ++s) n += GetFinite(in, node.m_Score[s]);
    if (i >= numNodes) continue;
    // The root has no parent and no move; every other node was reached
    // from an earlier one by one of the six tests (a walk back along the
    // parents then always ends at the root).
    const bool bRoot = i == 0;
    const bool bParent = bRoot ? node.m_iParent == -1 : node.m_iParent >= 0 && node.m_iParent < (int32_t)i;
    const bool bMove = bRoot ? node.m_uMove == kNoMove : node.m_uMove <= kBackflipFacingLeft;
    // The creature beside it goes by its index: a graph may outlive its
    // game, and the creature manager answers none for an empty index.
    const bool bAdjacent = node.m_iAdjacentPlob >= -1 && node.m_iAdjacentPlob < (int32_t)PlobMan::kMaxPlobs;
    if (!bParent || !bMove || !bAdjacent || node.m_uResult > kResultFell || node.m_uBlockedWalks > 3 ||
        node.m_bNeedsParachute > 1)
      bNodes = false;
  }
  Queue queues[3] = {};
  bool bQueues = true;
  for (Queue& q : queues) {
    for (uint32_t& word : q.m_Entries) n += in.GetU32(word);
    n += in.GetU32(q.m_uHead) + in.GetU32(q.m_uCount);
    // Pairs start at even words; a queue holds at most half its words.
    if (q.m_uHead >= kQueueSize || (q.m_uHead & 1) || q.m_uCount > kQueueSize / 2) {
      bQueues = false;
      continue;
    }
    for (uint32_t k = 0; k < q.m_uCount; ++k) {
      const uint32_t at = (q.m_uHead + 2 * k) % kQueueSize;
      if (q.m_Entries[at] >= numNodes || q.m_Entries[at + 1] > kBackflipFacingLeft) bQueues = false;
    }
  }
  int32_t testNode = -1, test = -1;
  uint32_t budget = 0, stepsUsed = 0, still = 0, testSteps = 0;
  uint8_t flee = 0;
  PlobSimData sim = {};
  n += in.GetS32(testNode) + in.GetS32(test) + in.GetU32(budget) + in.GetU32(stepsUsed);
  n += in.GetU32(still) + in.GetU8(flee);
  n += NodeStateGetVector(in, sim.m_vStartPosition) + NodeStateGetVector(in, sim.m_vEndPosition);
  n += in.GetU8(sim.m_bFallen) + in.GetU8(sim.m_bParachuteOpened) + in.GetU32(sim.m_uState);
  n += in.GetU8(sim.m_uCrateKinds);
  n += in.GetU32(testSteps);
  // No test, or a test of a node of the graph; an input test made again
  // runs at most as long as any search may.
  const bool bTest = (testNode == -1 && test == -1) || (testNode >= 0 && (uint32_t)testNode < numNodes && test >= 0 &&
                                                        (uint32_t)test <= kBackflipFacingLeft);
  const bool bCounters = flee <= 1 && testSteps <= kMaxTestSteps && stepsUsed <= budget + 1;
  if (!in.IsFailed() && (!bCount || !bNodes || !bQueues || !bTest || !bCounters)) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "NodeMan: snapshot refused (%u nodes%s%s, test %d of node %d after %u steps, %u of %u search steps)\n",
        (unsigned)numNodes, bNodes ? "" : ", a node with a parent, move or creature out of range",
        bQueues ? "" : ", a test queue out of range", (int)test, (int)testNode, (unsigned)testSteps,
        (unsigned)stepsUsed, (unsigned)budget);
    in.Fail();
  } else if (in.IsFailed() && !bWasFailed) {
    g_PlobsVAZ_LogContext.Error().PrintF("NodeMan: snapshot refused (a value that is not a finite number)\n");
  }
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uNumNodes = numNodes;
  for (uint32_t i = 0; i < kMaxNodes; ++i) m_Nodes[i] = nodes[i];
  m_Walks = queues[0];
  m_Jumps = queues[1];
  m_Flips = queues[2];
  m_iTestNode = testNode;
  m_iTest = test;
  m_uBudget = budget;
  m_uStepsUsed = stepsUsed;
  m_uStillCount = still;
  m_bFlee = flee;
  m_Sim = sim;
  m_uTestSteps = testSteps;
  m_bResumeTest = test >= 0 ? 1 : 0;
  return n;
}

void NodeMan::ResumeTest() {
  m_bResumeTest = 0;
  CreaturesService* pMan = CreaturesService::Running();
  if (!pMan || m_iTest < 0) return;
  const uint32_t steps = m_uTestSteps;
  const uint32_t still = m_uStillCount;
  // The node's result and blocked walks are the test's to set: as it set
  // them before the snapshot, it sets them again.
  if (BeginTest()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("NodeMan: the restored input test %d could not start again\n", (int)m_iTest);
    return;
  }
  if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->SetReplaying(true);
  bool bEnded = false;
  for (uint32_t i = 0; i < steps && !bEnded; ++i) bEnded = UpdateInputTest();
  if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->SetReplaying(false);
  if (bEnded || m_uStillCount != still)
    g_PlobsVAZ_LogContext.Warning().PrintF("NodeMan: the restored input test %d came out otherwise\n", (int)m_iTest);
}
