// NodeMan: growing the graph of standing positions by input tests on the
// phantom creature, and scoring its nodes.

#include "ai/NodeMan.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/Shot.h"
#include "ai/ShotMan.h"
#include "ai/WeaponPriorityList.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "battle/ElectromagnetRound.h"
#include "core/ParserMan.h"
#include "course/HazardsService.h"
#include "course/SentryGun.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "landscape/BaseLandscape.h"
#include "landscape/LandscapeService.h"
#include "landscape/PCLandscape.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

namespace {

// Collision classes met by the look around a place.
constexpr uint32_t kNodeClassBarrel = 0x10;
// LookAround compares these values for equality with a body's collision class, not as a bit mask.
constexpr uint32_t kNodeClassSentryGun = 0x200;
constexpr uint32_t kNodeClassFlame = 0x800;
constexpr uint32_t kNodeClassTotem = 0x1000;
constexpr uint32_t kNumSentryGuns = 8;
constexpr uint32_t kParachute = 45;
// Steps in a row without movement after which a walk, or below a jump or flip, counts as ended.
constexpr uint32_t kStillStepsWalk = 2;
constexpr uint32_t kStillStepsJump = 8;
// Text files "CPUCharacter1.txt" to "CPUCharacter3.txt".
constexpr int32_t kNodeFirstCharacterFile = 5;
// How fast the flood is taken to rise in sudden death (units per second):
// the risk is 1 at the water line and 0 once 15 units above it.
constexpr float kSuddenDeathRiseRate = 1.0f;

struct NodeWeightToken {
  const char* m_pName;
  float m_fDefault;
};
// Kept in the order of NodeScore's slots: ParseTweakFiles pairs entry i with weight i, so a moved
// line would give its weight to another slot. Negative defaults are penalties.
constexpr NodeWeightToken kNodeWeights[NodeScore::kNumSlots] = {
    {"SuddenDeathRiskScore", -50.0f}, {"OverheadCoverScore", 1.0f},        {"DangerOfDrowningScore", -10.0f},
    {"DangerOfFallingScore", -5.0f},  {"CloseToBarrelScore", -10.0f},      {"CloseToMineScore", -1000.0f},
    {"CloseToFlameScore", -1000.0f},  {"CloseToSentryGunScore", -1000.0f}, {"CloseToMagnetScore", -50.0f},
    {"CloseToTeammateScore", -5.0f},  {"ExplosionRiskScore", -1000.0f},    {"HealthCrateScore", 20.0f},
    {"WeaponCrateScore", 20.0f},      {"UtilityCrateScore", 20.0f},        {"LowAmmoPenalty", -20.0f},
    {"NewVisibleTargetScore", 1.0f},  {"DarksidingScore", 0.0f},           {"ArmageddonScore", 150.0f},
};

// Thoughts are ranked by their number: the highest one raised during scoring is the one shown.
void Raise(uint32_t& thought, uint32_t n) {
  if (thought < n) thought = n;
}

bool WaterAbove(float y) {
  float water = 0.0f;
  return WaterMan::GetRunningLevel(water) && water > y;
}

uint32_t TurnState() { return TurnsService::Instance().GetTurnState(); }

}  // namespace

NodeMan* NodeMan::c_pTheInstance = nullptr;

// Without a computer player the draw is 0, which makes AddNode queue the right-hand tests first.
float NodeMan::Draw() { return AIMan::c_pTheInstance ? AIMan::c_pTheInstance->Draw() : 0.0f; }

uint32_t NodeMan::GetCharacterId() { return AIMan::c_pTheInstance ? AIMan::c_pTheInstance->GetCPUCharacterId() : 0u; }

Plob* NodeMan::AIPlob() { return CreaturesService::Instance().GetRealPlob(); }

// A ring of word pairs: m_uHead counts words, m_uCount counts pairs. With head 4 and count 3 the
// new pair goes to words 10 and 11, taken modulo kQueueSize. False when no room for a pair is
// left, and the test is then dropped.
bool NodeMan::Queue::Push(uint32_t node, uint32_t test) {
  if (m_uCount * 2 + 2 > kQueueSize) return false;
  const uint32_t at = (m_uHead + m_uCount * 2) % kQueueSize;
  m_Entries[at] = node;
  m_Entries[(at + 1) % kQueueSize] = test;
  ++m_uCount;
  return true;
}

// Pairs leave in the order they came, so within one queue earlier nodes are tried first. On false,
// node and test are untouched.
bool NodeMan::Queue::Pop(uint32_t& node, uint32_t& test) {
  if (m_uCount == 0) return false;
  node = m_Entries[m_uHead];
  test = m_Entries[(m_uHead + 1) % kQueueSize];
  m_uHead = (m_uHead + 2) % kQueueSize;
  --m_uCount;
  return true;
}

NodeMan* NodeMan::GetInstance() {
  if (!c_pTheInstance) c_pTheInstance = new NodeMan();
  return c_pTheInstance;
}

NodeMan::NodeMan() {
  EmptyQueues();
  ParseTweakFiles();
}

void NodeMan::ParseTweakFiles() {
  for (uint32_t c = 0; c < kNumCharacters; ++c) {
    NodeScore& w = m_Weights[c];
    // Defaults go in before the file is parsed, so they stand when there is no parser or the file
    // cannot be loaded.
    for (uint32_t i = 0; i < NodeScore::kNumSlots; ++i) w[i] = kNodeWeights[i].m_fDefault;
    ParserMan* pParser = ParserMan::c_pTheInstance;
    if (!pParser) continue;
    // The parser is given the address of this character's weights, so the tokens must be set again
    // before each character's file is parsed.
    for (uint32_t i = 0; i < NodeScore::kNumSlots; ++i) pParser->SetTokenFloat(kNodeWeights[i].m_pName, &w[i], 1);
    if (!pParser->ParseFile(kNodeFirstCharacterFile + (int32_t)c))
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "NodeMan: \"CPUCharacter%u.txt\" is not loaded; character %u keeps the default position weights\n",
          (unsigned)(c + 1), (unsigned)(c + 1));
  }
}

void NodeMan::EmptyQueues() {
  m_Walks.Clear();
  m_Jumps.Clear();
  m_Flips.Clear();
}

// ---- The search --------------------------------------------------------------

bool NodeMan::StartSearch(float x, float y, uint32_t budget, bool bFlee) {
  // Starts a new graph whose node 0 is the given place. True means there is nothing to update: no
  // test was queued, or the first one did not begin.
  m_uNumNodes = 0;
  m_uBudget = budget;
  m_uStepsUsed = 0;
  m_Sim = PlobSimData{};
  m_bFlee = bFlee ? 1 : 0;
  EmptyQueues();
  m_iTestNode = m_iTest = -1;
  // AddNode queues the root's tests, so the queues have to be emptied before this call and not
  // after it.
  AddNode(x, y, -1, kNoMove, 0, false);
  if (!NextTest()) return true;
  return BeginTest();
}

void NodeMan::NoSearch(float x, float y) {
  // Leaves a graph of one node, so that scoring and GetBestScoringNode still have the current
  // place to work on.
  m_uNumNodes = 0;
  m_uBudget = m_uStepsUsed = 0;
  m_Sim = PlobSimData{};
  m_bFlee = 0;
  EmptyQueues();
  m_iTestNode = m_iTest = -1;
  // The root gets no tests: the queues are emptied after it is added.
  AddNode(x, y, -1, kNoMove, 0, false);
  EmptyQueues();
}

bool NodeMan::NextTest() {
  // Queues are drained by kind, not by node: the walks of a newly found node come before the jumps
  // of older ones. Fleeing puts jumps ahead of walks, and backflips stay last.
  Queue* order[3] = {&m_Walks, &m_Jumps, &m_Flips};
  if (m_bFlee) {
    order[0] = &m_Jumps;
    order[1] = &m_Walks;
  }
  for (Queue* q : order) {
    uint32_t node = 0, test = 0;
    if (q->Pop(node, test)) {
      m_iTestNode = (int32_t)node;
      m_iTest = (int32_t)test;
      return true;
    }
  }
  m_iTestNode = m_iTest = -1;
  return false;
}

// True means the test did not start, which is the sense UpdateSearch's loop relies on.
bool NodeMan::BeginTest() {
  CreaturesService* pMan = CreaturesService::Running();
  if (!pMan || m_iTestNode < 0 || (uint32_t)m_iTestNode >= m_uNumNodes) return true;
  const Node& n = m_Nodes[m_iTestNode];
  m_Sim = PlobSimData{};
  m_Sim.m_vStartPosition = XVector3{n.m_fX, n.m_fY, 0.0f};
  // UpdateInputTest reads the two positions as the previous and current place of a step, so both
  // begin at the node.
  m_Sim.m_vEndPosition = m_Sim.m_vStartPosition;
  m_uStillCount = 0;
  m_uTestSteps = 0;
  return pMan->StartPlobInputTest((uint32_t)m_iTest, &m_Sim) != 0;
}

// Runs one step of the current test and moves on to the next when it ends; true when the search is
// over. Only calls with bFirstCall are charged to the budget.
bool NodeMan::UpdateSearch(bool bFirstCall) {
  CreaturesService* pMan = CreaturesService::Running();
  if (m_iTest < 0 || !pMan) return true;
  if (m_bResumeTest) ResumeTest();
  if (bFirstCall) {
    // The check comes before the charge: with a budget of 100, 101 charged calls run and the next
    // one ends the search. Nodes found so far are kept.
    if (m_uStepsUsed > m_uBudget) {
      pMan->EndPlobInputTest((uint32_t)m_iTest);
      m_iTestNode = m_iTest = -1;
      return true;
    }
    ++m_uStepsUsed;
  }
  if (!UpdateInputTest()) return false;
  pMan->EndPlobInputTest((uint32_t)m_iTest);
  // Leaves with false as soon as a test has begun, to be stepped by the next call, and with true
  // once the three queues are empty.
  for (;;) {
    if (!NextTest()) return true;
    if (!BeginTest()) return false;
    // A test that cannot start is skipped for the next one.
    pMan->EndPlobInputTest((uint32_t)m_iTest);
  }
}

// Steps the phantom once and judges where it is; true when the test has ended. Dangers are
// recorded on the node the test set out from, since that is the place they lie next to, and a
// later test's danger overwrites an earlier one.
bool NodeMan::UpdateInputTest() {
  CreaturesService* pMan = CreaturesService::Running();
  pMan->UpdatePlobInputTest();
  ++m_uTestSteps;
  if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->AddSimulationStep();
  Node& n = m_Nodes[m_iTestNode];
  const XVector3& cur = m_Sim.m_vEndPosition;
  const bool bInside = std::fabs(cur.x - n.m_fX) < kNodeHalfSize && std::fabs(cur.y - n.m_fY) < kNodeHalfSize;
  const XVector3& prev = m_Sim.m_vStartPosition;
  // An exact comparison: the slightest movement starts the count again.
  if (prev.x == cur.x && prev.y == cur.y)
    ++m_uStillCount;
  else
    m_uStillCount = 0;

  if (WaterAbove(cur.y) || (m_Sim.m_uState & Plob::Drowning)) {
    n.m_uResult = kResultWater;
    return true;
  }
  const uint32_t test = (uint32_t)m_iTest;
  const bool bWalk = test == kWalkLeft || test == kWalkRight;
  if (m_Sim.m_bFallen) {
    n.m_uResult = kResultFell;
    bool bParachutes = false;
    if (Plob* pPlob = AIPlob(); pPlob && TurnsService::Teams())
      bParachutes = TurnsService::Instance().GetTeamAmmo(pPlob->m_uTeam, kParachute) > 0;
    // A fall ends a walk at once. A jump or flip goes on only when the team has a parachute left
    // and it is not retreat time; otherwise it ends here without a new node.
    if (bWalk || !bParachutes || TurnState() == TurnLogic::RetreatTime) return true;
  }
  if (!bWalk) {
    // A jump has to rest for eight steps, and one that comes down inside its own node has found
    // nothing new.
    if (m_uStillCount < kStillStepsJump) return false;
    if (bInside) return true;
  } else if (bInside) {
    if (m_uStillCount < kStillStepsWalk) return false;
    // The walk came to rest without leaving the node, so its direction is marked as blocked, one
    // bit per test number.
    n.m_uBlockedWalks |= 1u << test;
    return true;
  } else {
    // Once outside the node the walk input is stopped, and the test goes on until the creature has
    // come to rest, so that the new node is a place where it can stand.
    pMan->StopPlobInputTest(test);
    if (m_uStillCount < kStillStepsWalk) return false;
  }

  // Ended outside its node: a new node unless one is already there.
  for (uint32_t i = 0; i < m_uNumNodes; ++i)
    if (IsInsideThisNode((int32_t)i, cur.x, cur.y)) return true;
  // Parent and move record how the place was reached; the crates met on the way become the new
  // node's flags.
  AddNode(cur.x, cur.y, m_iTestNode, test, m_Sim.m_uCrateKinds, m_Sim.m_bParachuteOpened != 0);
  // With the table full further tests could add nothing, and empty queues make NextTest end the
  // search.
  if (m_uNumNodes >= kMaxNodes) EmptyQueues();
  return true;
}

// Gathers flags for what lies within kVicinityRadius of a place. With several creatures near,
// adjacent keeps the last one met; with none it is -1.
uint32_t NodeMan::LookAround(float x, float y, int32_t& adjacent) const {
  uint32_t flags = 0;
  adjacent = -1;
  Plob* pSelf = AIPlob();
  CreaturesService* pMan = CreaturesService::Running();
  if (CollisionsService* pColl = CollisionsService::Running()) {
    uint32_t count = 0;
    CollidableEntity** ppBodies = pColl->SphereCheck(XVector3{x, y, 0.0f}, kVicinityRadius, pSelf, count, 0);
    for (uint32_t i = 0; ppBodies && i < count; ++i) {
      CollidableEntity* pBody = ppBodies[i];
      if (!pBody) continue;
      switch (pBody->GetCollisionClass()) {
        case CollisionMan::kClassPlob: {
          const int32_t index = pMan ? pMan->GetPlobIndex(static_cast<Plob*>(pBody)) : -1;
          if (pBody != pSelf && index >= 0) {
            flags |= kFlagPlob;
            adjacent = index;
          }
          break;
        }
        case kNodeClassBarrel:
          flags |= kFlagBarrel;
          break;
        case CollisionMan::kClassMine:
          flags |= kFlagMine;
          break;
        case CollisionMan::kClassRound:
          // Of the rounds, only an electromagnet marks the place.
          if (pBody->GetClass()->IsA(&ElectromagnetRound::c_class)) flags |= kFlagMagnet;
          break;
        case kNodeClassFlame:
          flags |= kFlagFlame;
          break;
        case kNodeClassTotem:
          flags |= kFlagTotem;
          break;
        default:
          break;
      }
    }
  }
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    for (uint32_t i = 0; i < kNumSentryGuns; ++i) {
      CollidableEntity* pBody = pWeapons->GetSentryGun(i);
      // The slot's collision class is checked first, because the static_cast below checks nothing
      // itself.
      if (!pBody || pBody->GetCollisionClass() != kNodeClassSentryGun) continue;
      SentryGun* pGun = static_cast<SentryGun*>(pBody);
      if (pGun->IsActive() && pGun->TestFireAtPosition(XVector3{x, y, 0.0f}, pSelf)) flags |= kFlagSentryGun;
    }
  }
  return flags;
}

void NodeMan::AddNode(float x, float y, int32_t parent, uint32_t move, uint32_t flags, bool bParachute) {
  if (m_uNumNodes >= kMaxNodes) return;
  int32_t adjacent = -1;
  flags |= LookAround(x, y, adjacent);
  // The root is accepted whatever lies around it, as the creature is already there and the graph
  // needs a node 0. Other places with a refused flag get no node and hence no tests.
  if (m_uNumNodes != 0 && (flags & kFlagsRefused)) {
    if (flags & kFlagMine)
      if (Plob* pPlob = AIPlob()) pPlob->HaveAThink(kThoughtBewareMine);
    return;
  }
  const uint32_t index = m_uNumNodes++;
  Node& n = m_Nodes[index];
  n.m_fX = x;
  n.m_fY = y;
  n.m_iParent = parent;
  n.m_uMove = move;
  n.m_bNeedsParachute = bParachute ? 1 : 0;
  n.m_uResult = 0;
  n.m_uFlags = flags;
  n.m_iAdjacentPlob = adjacent;
  n.m_uBlockedWalks = 0;
  n.m_fTotal = 0.0f;
  n.m_Score.Reset();
  // One draw settles both orders. For a draw from 0 to below 1, t runs from 0 to 7: walks go right
  // first for 0 and 4, jumps for even values. A draw of 0.3 gives 2, so walks start left and jumps
  // right.
  const uint32_t t = (uint32_t)(Draw() * 8.0f);
  if ((t & 3) == 0) {
    m_Walks.Push(index, kWalkRight);
    m_Walks.Push(index, kWalkLeft);
  } else {
    m_Walks.Push(index, kWalkLeft);
    m_Walks.Push(index, kWalkRight);
  }
  if ((t & 1) == 0) {
    m_Jumps.Push(index, kJumpRight);
    m_Jumps.Push(index, kJumpLeft);
  } else {
    m_Jumps.Push(index, kJumpLeft);
    m_Jumps.Push(index, kJumpRight);
  }
  m_Flips.Push(index, kBackflipFacingRight);
  m_Flips.Push(index, kBackflipFacingLeft);
}

// ---- The graph ------------------------------------------------------------------

void NodeMan::GetNodePosition(uint32_t node, float& x, float& y) const {
  // An index outside the graph gives the origin instead of a stale node's place.
  if (node >= m_uNumNodes) {
    x = y = 0.0f;
    return;
  }
  x = m_Nodes[node].m_fX;
  y = m_Nodes[node].m_fY;
}

// The root and an index outside the graph both give -1, so a walk up the parents ends at either.
int32_t NodeMan::GetParent(uint32_t node) const { return node < m_uNumNodes ? m_Nodes[node].m_iParent : -1; }

uint32_t NodeMan::GetMove(uint32_t node) const { return node < m_uNumNodes ? m_Nodes[node].m_uMove : kNoMove; }

bool NodeMan::GetNodeNeedsParachute(uint32_t node) const {
  return node < m_uNumNodes && m_Nodes[node].m_bNeedsParachute != 0;
}

bool NodeMan::IsInsideThisNode(int32_t node, float x, float y) const {
  if (node < 0 || (uint32_t)node >= m_uNumNodes) return false;
  const Node& n = m_Nodes[node];
  // A square test with open edges: a point exactly kNodeHalfSize away on one axis is outside and
  // may become a node of its own.
  return std::fabs(n.m_fX - x) < kNodeHalfSize && std::fabs(n.m_fY - y) < kNodeHalfSize;
}

uint32_t NodeMan::GetBestScoringNode() const {
  uint32_t best = 0;
  for (uint32_t i = 1; i < m_uNumNodes; ++i)
    if (m_Nodes[i].m_fTotal > m_Nodes[best].m_fTotal) best = i;
  return best;
}

// ---- Scoring ------------------------------------------------------------------------

const NodeScore& NodeMan::CurrentWeights() const { return GetWeights(GetCharacterId()); }

void NodeMan::ShowThought(uint32_t thought) const {
  if (thought == kThoughtNone) return;
  if (Plob* pPlob = AIPlob()) pPlob->HaveAThink(thought);
}

// Adds the penalties for hazards at one place. The parameter x is the caller's factor for sudden
// death; 0 leaves that slot out.
void NodeMan::AddBasicScore(float& total, NodeScore& score, const NodeScore& w, uint32_t result, uint32_t flags,
                            int32_t adjacent, float x, uint32_t& thought) const {
  auto add = [&](uint32_t slot) {
    // The slot records the reason and the total the sum, so both are changed together.
    score[slot] = w[slot];
    total += w[slot];
  };
  score[NodeScore::kSuddenDeathRisk] = x * w[NodeScore::kSuddenDeathRisk];
  total += score[NodeScore::kSuddenDeathRisk];
  if (result == kResultWater) {
    add(NodeScore::kDangerOfDrowning);
    Raise(thought, kThoughtBewareWater);
  } else if (result == kResultFell) {
    add(NodeScore::kDangerOfFalling);
    Raise(thought, kThoughtBewareCliff);
  }
  if (flags & kFlagBarrel) {
    add(NodeScore::kCloseToBarrel);
    Raise(thought, kThoughtBewareBarrel);
  }
  if (flags & kFlagMine) {
    add(NodeScore::kCloseToMine);
    Raise(thought, kThoughtBewareMine);
  }
  if (flags & kFlagFlame) add(NodeScore::kCloseToFlame);
  if (flags & kFlagMagnet) add(NodeScore::kCloseToMagnet);
  if (flags & kFlagSentryGun) add(NodeScore::kCloseToSentryGun);
  if ((flags & kFlagPlob) && CreaturesService::Running() && adjacent >= 0) {
    Plob* pOther = CreaturesService::Instance().GetPlob((uint32_t)adjacent);
    Plob* pSelf = AIPlob();
    if (pOther && pOther->IsActive()) {
      // Without a creature of its own to compare, the neighbour is not taken for an enemy and the
      // teammate penalty applies.
      const bool bEnemy = pSelf && TurnsService::Instance().AreEnemies(pSelf, pOther);
      if (!bEnemy) add(NodeScore::kCloseToTeammate);
      // A neighbour whose pending damage equals its hit points counts as an explosion risk,
      // whether friend or enemy.
      if (pOther->m_iPendingDamage == pOther->m_iHitPoints) {
        score[NodeScore::kExplosionRisk] += w[NodeScore::kExplosionRisk];
        total += w[NodeScore::kExplosionRisk];
      }
    }
  }
}

void NodeMan::AddCrateScore(float& total, NodeScore& score, const NodeScore& w, uint32_t flags,
                            uint32_t& thought) const {
  if (flags & kFlagHealthCrate) {
    Plob* pSelf = AIPlob();
    const int32_t health = pSelf ? pSelf->m_iHitPoints : 100;
    // The less health is left, the more the crate is worth: with 35 hit points and the default
    // weight it scores 65 + 20 = 85, and from 100 hit points up just 20.
    score[NodeScore::kHealthCrate] = (health < 100 ? (float)(100 - health) : 0.0f) + w[NodeScore::kHealthCrate];
    total += score[NodeScore::kHealthCrate];
    Raise(thought, kThoughtSeeCrate);
  }
  if (flags & kFlagWeaponCrate) {
    score[NodeScore::kWeaponCrate] = w[NodeScore::kWeaponCrate];
    total += w[NodeScore::kWeaponCrate];
    Raise(thought, kThoughtSeeCrate);
  }
  if (flags & kFlagUtilityCrate) {
    score[NodeScore::kUtilityCrate] = w[NodeScore::kUtilityCrate];
    total += w[NodeScore::kUtilityCrate];
    Raise(thought, kThoughtSeeCrate);
  }
}

void NodeMan::ScoreLaunchSite() {
  const NodeScore& w = CurrentWeights();
  uint32_t thought = kThoughtNone;
  for (uint32_t i = 0; i < m_uNumNodes; ++i) {
    Node& n = m_Nodes[i];
    // Cleared before scoring, so that scoring the same graph again does not add to the earlier
    // result.
    n.m_fTotal = 0.0f;
    n.m_Score.Reset();
    // The factor 0 leaves the flood out of a launch site's score. The thought is shared by the
    // whole loop, so the highest one from all the nodes is shown once at the end.
    AddBasicScore(n.m_fTotal, n.m_Score, w, n.m_uResult, n.m_uFlags, n.m_iAdjacentPlob, 0.0f, thought);
  }
  ShowThought(thought);
}

void NodeMan::ScoreCrateWalk() {
  const NodeScore& w = CurrentWeights();
  uint32_t thought = kThoughtNone;
  for (uint32_t i = 0; i < m_uNumNodes; ++i) {
    Node& n = m_Nodes[i];
    n.m_fTotal = 0.0f;
    n.m_Score.Reset();
    // Only crates count here; hazards near a node do not lower its score.
    AddCrateScore(n.m_fTotal, n.m_Score, w, n.m_uFlags, thought);
  }
  ShowThought(thought);
}

// Averages 20 samples spaced 2 units apart from x - 19 to x + 19. If GetCaveHeight gives 25 at
// each of them, the result is about 0.26.
float NodeMan::CalcOverheadCover(float x, float y) const {
  PCLandscape* pLand = LandscapeService::Instance().GetLandscape();
  if (!pLand) return 0.0f;
  float sum = 0.0f;
  for (uint32_t k = 0; k < 20; ++k) {
    const float sx = x - 19.0f + 2.0f * (float)k;
    const float h = pLand->GetCaveHeight(sx, y + 5.5f, 50.0f);
    // Samples count for more near the middle, from about 0.95 one unit away down to 0.1 at the
    // ends, and for more the lower the ceiling. As h must exceed 5.5, the average stays below 0.5.
    if (h > 5.5f) sum += ((1.0f - std::fabs(x - sx) / 19.0f) * 0.9f + 0.1f) * (1.0f - h / 50.0f);
  }
  return sum / 20.0f;
}

void NodeMan::ScoreFullRetreat() {
  const NodeScore& w = CurrentWeights();
  uint32_t thought = kThoughtNone;
  Plob* pSelf = AIPlob();
  const float rHere = pSelf ? CalcSuddenDeathRisk(pSelf->GetPosition().y) : 0.0f;
  for (uint32_t i = 0; i < m_uNumNodes; ++i) {
    Node& n = m_Nodes[i];
    n.m_fTotal = 0.0f;
    n.m_Score.Reset();
    const float rNode = CalcSuddenDeathRisk(n.m_fY);
    // The change in risk is scaled by the cube of the greater risk, so it matters little while
    // both are small. Going from 0.8 to 0.2 gives -0.6 * 0.512 = -0.307, worth about +15 at the
    // default weight of -50; going from 0.1 to 0.2 costs only 0.04.
    const float m = rNode > rHere ? rNode : rHere;
    AddBasicScore(n.m_fTotal, n.m_Score, w, n.m_uResult, n.m_uFlags, n.m_iAdjacentPlob, (rNode - rHere) * m * m * m,
                  thought);
    const float cover = CalcOverheadCover(n.m_fX, n.m_fY);
    n.m_Score[NodeScore::kOverheadCover] = cover * w[NodeScore::kOverheadCover];
    n.m_fTotal += n.m_Score[NodeScore::kOverheadCover];
    if (cover > 0.0f) Raise(thought, kThoughtSeekCover);
    const float r = CalcExplosionRisk(n.m_fX, n.m_fY);
    if (r > 0.0f) {
      n.m_Score[NodeScore::kExplosionRisk] = r * w[NodeScore::kExplosionRisk];
      n.m_fTotal += n.m_Score[NodeScore::kExplosionRisk];
      Raise(thought, kThoughtAlert);
    }
    AddCrateScore(n.m_fTotal, n.m_Score, w, n.m_uFlags, thought);
  }
  ShowThought(thought);
}

// Scores using a utility at the shot's target place. Unlike the node scorers it clears nothing:
// its terms are added to the score the shot already carries.
void NodeMan::ScoreUtility(Shot& shot) {
  const NodeScore& w = CurrentWeights();
  shot.m_uCharacter = GetCharacterId();
  Plob* pSelf = AIPlob();
  int32_t adjacent = -1;
  const uint32_t flags = LookAround(shot.m_fTargetX, shot.m_fTargetY, adjacent);
  const float rHere = pSelf ? CalcSuddenDeathRisk(pSelf->GetPosition().y) : 0.0f;
  const float rTarget = CalcSuddenDeathRisk(shot.m_fTargetY);
  const float m = rTarget > rHere ? rTarget : rHere;
  // Result 0, as on a fresh node, adds no drowning or falling penalty. Hazards come from the look
  // around the target, crates from the shot's own flags.
  AddBasicScore(shot.m_fScore, shot.m_NodeScore, w, 0, flags, adjacent, (rTarget - rHere) * m * m * m, shot.m_uThought);
  AddCrateScore(shot.m_fScore, shot.m_NodeScore, w, shot.m_uFlags, shot.m_uThought);

  TurnsService* pTeams = TurnsService::Teams();
  const uint32_t team = pSelf ? pSelf->m_uTeam : 0;
  const uint32_t strength = pTeams ? pTeams->GetTeamStrength(team) : 0;
  const uint32_t enemies = pTeams ? pTeams->GetTotalEnemyStrength(team) : 0;
  if (shot.m_iWeapon >= 0) {
    // Without teams the ammunition and strengths are taken as 0.
    const uint32_t ammo = pTeams ? pTeams->GetTeamAmmo(team, (uint32_t)shot.m_iWeapon) : 0;
    shot.m_NodeScore[NodeScore::kLowAmmo] =
        w[NodeScore::kLowAmmo] * WeaponPriorityList::GetInstance()->GetLowAmmoPenalty(ammo, rTarget, strength, enemies);
    shot.m_fScore += shot.m_NodeScore[NodeScore::kLowAmmo];
  }

  if (ShotMan* pShots = ShotMan::c_pTheInstance) {
    float x = 0.0f, y = 0.0f, d = 0.0f;
    GetNodePosition(shot.m_uNode, x, y);
    // The bonus needs a launch node that sees no target and a target place that does, with the
    // reported d above 400.
    if (!pShots->FindVisibleTarget(x, y, d) && pShots->FindVisibleTarget(shot.m_fTargetX, shot.m_fTargetY, d) &&
        d > 400.0f) {
      shot.m_NodeScore[NodeScore::kNewVisibleTarget] = w[NodeScore::kNewVisibleTarget];
      shot.m_fScore += w[NodeScore::kNewVisibleTarget];
    }
  }

  switch (shot.m_iWeapon) {
    case 14:
    case 39:
    case 44: {
      const uint32_t initial = pTeams ? pTeams->GetInitialTeamStrength(team) : 0;
      // The share of the team's strength already lost: 150 left of 200 gives 0.25. With no initial
      // strength it is 0, which also avoids a division by zero.
      const float lost = initial > 0 ? 1.0f - (float)strength / (float)initial : 0.0f;
      shot.m_NodeScore[NodeScore::kDarksiding] = lost * w[NodeScore::kDarksiding];
      shot.m_fScore += shot.m_NodeScore[NodeScore::kDarksiding];
      if (shot.m_NodeScore[NodeScore::kDarksiding] > 0.0f) Raise(shot.m_uThought, kThoughtSeekCover);
      break;
    }
    case 35: {
      uint32_t friends = 0, covered = 0;
      CreaturesService* pMan = CreaturesService::Running();
      PCLandscape* pLand = LandscapeService::Instance().GetLandscape();
      for (uint32_t i = 0; pMan && pSelf && i < pMan->GetNumPlobs(); ++i) {
        Plob* p = pMan->GetPlob(i);
        if (!p || !p->IsActive() || (pTeams && pTeams->AreEnemies(pSelf, p))) continue;
        ++friends;
        if (pLand && pLand->GetCaveHeight(p->GetPosition().x, p->GetPosition().y, 50.0f) > 0.0f) ++covered;
      }
      float x = 0.0f;
      // Pays off when the enemies are stronger and friends are under cover: enemies 300 against
      // 100 with half the friends covered gives 3 * 0.5 = 1.5, or 225 at the default weight. With
      // no friend covered it is 0.
      if (friends > 0 && strength > 0) x = ((float)enemies / (float)strength) * ((float)covered / (float)friends);
      shot.m_NodeScore[NodeScore::kArmageddon] = x * w[NodeScore::kArmageddon];
      shot.m_fScore += shot.m_NodeScore[NodeScore::kArmageddon];
      break;
    }
    case 42: {
      // Cover is measured at the target place, not at the node the shot is made from.
      const float cover = CalcOverheadCover(shot.m_fTargetX, shot.m_fTargetY);
      shot.m_NodeScore[NodeScore::kOverheadCover] = cover * w[NodeScore::kOverheadCover];
      shot.m_fScore += shot.m_NodeScore[NodeScore::kOverheadCover];
      break;
    }
    default:
      break;
  }
}

float NodeMan::CalcSuddenDeathRisk(float height) const {
  // Only a flood in sudden death threatens a place: the risk falls from 1
  // at the water line to 0 some way above it.
  if (!TurnsService::Instance().HasTurnLogic() || !TurnsService::Instance().IsSuddenDeath()) return 0.0f;
  float water = 0.0f;
  if (!WaterMan::GetRunningLevel(water)) return 0.0f;
  // Scaled so that 15 units above the water give 300: a place 6 units up has 120 and a risk of
  // 0.6. Below the water line the value is negative, and the result is held at 1.
  const float value = (height - water) * 20.0f / kSuddenDeathRiseRate;
  if (value >= 300.0f) return 0.0f;
  const float risk = 1.0f - value / 300.0f;
  return risk > 1.0f ? 1.0f : risk;
}

float NodeMan::CalcExplosionRisk(float x, float y) const {
  ShotMan* pShots = ShotMan::c_pTheInstance;
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pShots || !pWeapons) return 0.0f;
  const Shot& best = pShots->GetBestShot();
  // Without a best shot, or with a weapon numbered 38 or higher, there is no blast to keep away
  // from.
  if (best.m_iWeapon < 0 || best.m_iWeapon >= 38) return 0.0f;
  const WeaponData* pData = pWeapons->GetWeaponData(best.m_iWeapon);
  if (!pData) return 0.0f;
  // The risk reaches out to twice the outer damage radius and falls off evenly: with a radius of
  // 20, a place 10 units from the shot's end has 1 - 10/40 = 0.75.
  const float r = 2.0f * pData->m_round.fOuterDamageRadius;
  if (r <= 0.0f) return 0.0f;
  // Nodes lie at z = 0, so the shot's end depth alone makes up dz.
  const float dx = x - best.m_fEndX, dy = y - best.m_fEndY, dz = -best.m_fEndZ;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return d < r ? 1.0f - d / r : 0.0f;
}

// ---- Golf -------------------------------------------------------------------------------

bool NodeMan::CanPlobReachBall(Plob* pPlob) {
  CreaturesService* pMan = CreaturesService::Running();
  if (!pPlob && pMan) pPlob = pMan->GetCurrentPlobOrPhantom();
  if (!pPlob || !pMan) return false;
  if (pPlob->IsPlobNearBall()) return true;
  // Reuses m_Sim, the record the node search steps, and replaces its contents.
  m_Sim = PlobSimData{};
  m_Sim.m_vStartPosition = pPlob->GetPosition();
  m_Sim.m_vEndPosition = m_Sim.m_vStartPosition;
  pMan->StartRuvaPlobInputTest(&m_Sim);
  Plob* pPhantom = pMan->GetPhantomPlob();
  bool bReached = false;
  // The step limit ends a walk that neither arrives nor meets a danger; it then counts as not
  // reached.
  for (uint32_t step = 0; pPhantom && step < kMaxReachSteps; ++step) {
    pMan->UpdateRuvaPlobInputTest();
    const XVector3& at = m_Sim.m_vEndPosition;
    // Dangers are checked before the ball, so a ball beside which the golfer would drown, fall or
    // stand in forbidden ground is not counted as reached.
    if (WaterAbove(at.y) || (m_Sim.m_uState & Plob::Drowning) || m_Sim.m_bFallen) break;
    if (!HazardsService::Instance().CanPlobWalkHere(at)) break;
    if (pPhantom->IsPlobNearBall()) {
      bReached = true;
      break;
    }
  }
  // The loop is left by break and not by return, so the test started above is ended on each way
  // out.
  pMan->EndRuvaPlobInputTest();
  return bReached;
}
