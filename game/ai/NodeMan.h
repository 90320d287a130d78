// NodeMan: the computer player's graph of standing positions. From the
// creature's place it replays walks, jumps and back-flips on the phantom
// creature; every place the phantom comes to rest becomes a node that
// remembers its parent and the move reaching it, so the creature can be
// walked there. Nodes are scored per computer character for safety and for
// what lies around them; golf asks whether the golfer can walk to its ball.
#pragma once

#include <cstdint>

#include "ai/NodeScore.h"
#include "creatures/PlobSimData.h"

class Plob;
class SnapshotReader;
class SnapshotWriter;
class Shot;

class NodeMan {
 public:
  static constexpr uint32_t kMaxNodes = 64;
  static constexpr uint32_t kQueueSize = 256;
  static constexpr uint32_t kNumCharacters = 3;
  // The half-size of a node's square, and the reach of the look around.
  static constexpr float kNodeHalfSize = 6.0f;
  static constexpr float kVicinityRadius = 12.0f;
  // Steps the golf walk to the ball may take.
  static constexpr uint32_t kMaxReachSteps = 312;
  // The most updates an input test that a restore makes again may have made.
  static constexpr uint32_t kMaxTestSteps = 20000;

  // Input tests (the move that reached a node).
  enum eMove : uint32_t {
    kWalkLeft = 0,
    kWalkRight = 1,
    kJumpLeft = 2,
    kJumpRight = 3,
    kBackflipFacingRight = 4,
    kBackflipFacingLeft = 5,
    kNumMoves = 6,
  };
  static constexpr uint32_t kNoMove = 0xFFFFFFFFu;

  // Node results.
  static constexpr uint32_t kResultWater = 1;
  static constexpr uint32_t kResultFell = 2;

  // Node flags.
  static constexpr uint32_t kFlagHealthCrate = 0x01;
  static constexpr uint32_t kFlagWeaponCrate = 0x02;
  static constexpr uint32_t kFlagUtilityCrate = 0x04;
  static constexpr uint32_t kFlagMine = 0x08;
  static constexpr uint32_t kFlagBarrel = 0x10;
  static constexpr uint32_t kFlagPlob = 0x20;
  static constexpr uint32_t kFlagMagnet = 0x40;
  static constexpr uint32_t kFlagSentryGun = 0x80;
  static constexpr uint32_t kFlagFlame = 0x100;
  static constexpr uint32_t kFlagTotem = 0x200;
  // Places with any of these get no node (the root aside).
  static constexpr uint32_t kFlagsRefused = kFlagMine | kFlagSentryGun | kFlagFlame;

  // Thoughts shown on the creature (indices of its thought animations).
  enum eThought : uint32_t {
    kThoughtNone = 0,
    kThoughtBewareCliff = 1,
    kThoughtBewareWater = 2,
    kThoughtBewareMine = 3,
    kThoughtBewareBarrel = 4,
    kThoughtSeeCrate = 5,
    kThoughtSeekCover = 7,
    kThoughtAlert = 15,
  };

  struct Node {
    float m_fX;
    float m_fY;
    int32_t m_iParent;
    uint32_t m_uMove;
    uint8_t m_bNeedsParachute;
    uint32_t m_uResult;
    uint32_t m_uFlags;
    int32_t m_iAdjacentPlob;
    uint32_t m_uBlockedWalks;
    float m_fTotal;
    NodeScore m_Score;
  };

  // A ring of (node, test) pairs.
  struct Queue {
    uint32_t m_Entries[kQueueSize];
    uint32_t m_uHead;
    uint32_t m_uCount;
    void Clear() { m_uHead = m_uCount = 0; }
    bool Push(uint32_t node, uint32_t test);
    bool Pop(uint32_t& node, uint32_t& test);
  };

  // Created on first use, never destroyed; the character weights are read
  // then.
  static NodeMan* GetInstance();
  static NodeMan* c_pTheInstance;

  // ---- The search ---------------------------------------------------------
  // A new graph rooted at (x, y); true when the first test could not start.
  bool StartSearch(float x, float y, uint32_t budget, bool bFlee);
  // Advances the search (bFirstCall on the first call of a logic step);
  // true when it is over.
  bool UpdateSearch(bool bFirstCall);
  // A graph of the one root node and no tests.
  void NoSearch(float x, float y);

  // ---- The graph ----------------------------------------------------------
  uint32_t GetNumNodes() const { return m_uNumNodes; }
  // Out-of-range nodes answer (0, 0), parent -1, no move, no parachute.
  void GetNodePosition(uint32_t node, float& x, float& y) const;
  int32_t GetParent(uint32_t node) const;
  uint32_t GetMove(uint32_t node) const;
  bool GetNodeNeedsParachute(uint32_t node) const;
  bool IsInsideThisNode(int32_t node, float x, float y) const;
  const Node* GetNode(uint32_t node) const { return node < m_uNumNodes ? &m_Nodes[node] : nullptr; }
  // The highest total, the first winning ties; 0 without nodes.
  uint32_t GetBestScoringNode() const;

  // ---- Scoring ------------------------------------------------------------
  void ScoreLaunchSite();
  void ScoreCrateWalk();
  void ScoreFullRetreat();
  // A utility candidate of the shot planner scored into the shot.
  void ScoreUtility(Shot& shot);
  // Risks from 0 to 1.
  float CalcSuddenDeathRisk(float height) const;
  float CalcExplosionRisk(float x, float y) const;

  // ---- Golf -----------------------------------------------------------------
  // Whether the current golfer can walk to its ball.
  bool CanPlobReachBall(Plob* pPlob = nullptr);

  // ---- Character weights -----------------------------------------------------
  const NodeScore& GetWeights(uint32_t character) const {
    return m_Weights[character < kNumCharacters ? character : 0];
  }
  // Defaults, then the character files over them.
  void ParseTweakFiles();
  bool IsFleeing() const { return m_bFlee != 0; }
  int32_t GetCurrentTestNode() const { return m_iTestNode; }
  int32_t GetCurrentTest() const { return m_iTest; }
  // Updates the current input test has made.
  uint32_t GetTestSteps() const { return m_uTestSteps; }

  // The vicinity flags of a place (and the adjacent creature's index, -1
  // when none): what the look around a node finds.
  uint32_t LookAround(float x, float y, int32_t& adjacent) const;

  // ---- The computer player's snapshot --------------------------------------
  // The graph, the three test queues, the current test and the steps it
  // has made, the search's budget and counters and the phantom record,
  // field by field, in the computer player manager's record.
  static constexpr uint32_t kNodeStateSize = 9 * 4 + 1 + NodeScore::kNumSlots * 4;
  static constexpr uint32_t kQueueStateSize = (kQueueSize + 2) * 4;
  static constexpr uint32_t kStateSize = 4 + kMaxNodes * kNodeStateSize + 3 * kQueueStateSize + 5 * 4 + 1 + 31 + 4;
  uint32_t WriteState(SnapshotWriter& out) const;
  // Reads the state, checking the node count, parents, moves, creatures,
  // the queues' heads, counts and pairs and the current test; bad data
  // fails the reader (logged). Applied only in the applying pass. An input
  // test that was running is made again on the search's next update, from
  // its start up to where the snapshot found it, before it goes on.
  uint32_t ReadState(SnapshotReader& in);

 private:
  NodeMan();
  // The computer player's stream (a draw of 0 without a computer player),
  // its character (0 without one) and creature.
  static float Draw();
  static uint32_t GetCharacterId();
  static Plob* AIPlob();
  // Appends a node unless its place is refused; its six tests queued.
  void AddNode(float x, float y, int32_t parent, uint32_t move, uint32_t flags, bool bParachute);
  // The next (node, test) pair into the current test; false when none.
  bool NextTest();
  // The phantom record prepared at the test node, the test started; true
  // when it cannot start.
  bool BeginTest();
  // One step of the current input test; true when it has finished.
  bool UpdateInputTest();
  void EmptyQueues();
  // Adds the basic parts to a score; the thought raised through pThought.
  void AddBasicScore(float& total, NodeScore& score, const NodeScore& w, uint32_t result, uint32_t flags,
                     int32_t adjacent, float x, uint32_t& thought) const;
  // The overhead cover at a place, 0 to 1.
  float CalcOverheadCover(float x, float y) const;
  // The crate parts of a node's flags; the thought raised.
  void AddCrateScore(float& total, NodeScore& score, const NodeScore& w, uint32_t flags, uint32_t& thought) const;
  void ShowThought(uint32_t thought) const;
  const NodeScore& CurrentWeights() const;

  uint32_t m_uNumNodes = 0;
  Node m_Nodes[kMaxNodes] = {};
  Queue m_Walks = {};
  Queue m_Jumps = {};
  Queue m_Flips = {};
  int32_t m_iTestNode = -1;
  int32_t m_iTest = -1;
  uint32_t m_uBudget = 0;
  uint32_t m_uStepsUsed = 0;
  uint32_t m_uStillCount = 0;
  NodeScore m_Weights[kNumCharacters];
  uint8_t m_bFlee = 0;
  PlobSimData m_Sim = {};
  // Updates the current input test has made since it began.
  uint32_t m_uTestSteps = 0;
  // Set by a restore that found an input test running.
  uint8_t m_bResumeTest = 0;
  // The current input test made again up to where the snapshot found it.
  void ResumeTest();
};
