// ShotMan: the candidate generators of each weapon, the test budgets and
// the simulation run of a candidate on the phantom creature.

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "ai/AIClock.h"
#include "ai/AIMan.h"
#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "battle/ConcreteDonkeyRound.h"
#include "core/GameOptions.h"
#include "course/CourseObjectsService.h"
#include "course/Gravestone.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeService.h"
#include "landscape/PCLandscape.h"
#include "physics/CollisionMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"

namespace {

// The concrete donkey flattens the land this far either side of its target.

bool IsInstantWeapon(int32_t weapon) {
  // These weapons are scored the moment their candidate is made, so UpdateTest moves straight on
  // to the next one. A weapon listed here whose generator starts a simulation would never have
  // that simulation stepped.
  switch (weapon) {
    case 14:
    case 18:
    case 30:
    case 35:
    case 37:
    case 39:
    case 41:
    case 42:
    case 44:
    case 46:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint32_t ShotMan::NowMs() const { return AIClock::GetMilliseconds(); }

// Clears the instant flag along with the old candidate, so a generator that scores at once has to
// set m_bInstant after this call.
void ShotMan::NewTestShot(int32_t weapon) {
  m_TestShot.Reset();
  m_TestShot.Id();
  m_TestShot.m_iWeapon = weapon;
  m_bInstant = 0;
}

// True once either limit is reached. The clock limit in milliseconds is the turn time times 50
// times the factor: a turn time of 60 with factor 3.0 allows 9000 ms, with 0.3 only 900 ms.
// Without a scheme the limit is 0, so the budget is spent as soon as the clock has moved on from
// the start.
bool ShotMan::BudgetSpent(uint32_t maxTests, float timeFactor) const {
  if (m_uTestsRun >= maxTests) return true;
  const SchemeData* pScheme = CommonGameData::GetScheme();
  const float turnTime = pScheme ? (float)pScheme->GetTurnTime() : 0.0f;
  const float limit = turnTime * 50.0f * timeFactor;
  return (float)((uint64_t)NowMs() - m_uStartTime) > limit;
}

uint32_t ShotMan::DrawNode(float& x, float& y) {
  NodeMan* pNodes = NodeMan::GetInstance();
  // The cast truncates, so 64 nodes and a draw of 0.5 give node 32. The index stays in range only
  // while Draw() stays below 1.
  const uint32_t node = (uint32_t)(Draw() * (float)pNodes->GetNumNodes());
  pNodes->GetNodePosition(node, x, y);
  return node;
}

// Puts the candidate on a node. With bRaise the origin is lifted by the own creature's shot
// offset; if there is no own creature it stays at the height of the node.
void ShotMan::SetOriginFromNode(uint32_t node, bool bRaise) {
  float x = 0.0f, y = 0.0f;
  NodeMan::GetInstance()->GetNodePosition(node, x, y);
  m_TestShot.m_uNode = node;
  m_TestShot.m_fOriginX = x;
  m_TestShot.m_fOriginY = y;
  if (bRaise)
    if (Plob* pSelf = AIPlob()) m_TestShot.m_fOriginY += pSelf->GetShotOffset();
}

bool ShotMan::StartFirstTest(int32_t weapon) {
  // The generators add one to this cursor before they use it, so -1 makes the first candidate
  // number 0. m_uNodeIndex is read before it is advanced and therefore starts at 0.
  m_iTestIndex = -1;
  m_uStrikeFlag = 0;
  m_uNodeIndex = 0;
  m_uTestsRun = 0;
  m_uStartTime = NowMs();
  return StartNextTest(weapon);
}

// Returns false when a candidate has been made, either scored already or waiting for UpdateTest to
// step it, and true when the weapon has no more. The cursors keep the place between calls;
// generators that draw at random instead rely on BudgetSpent to end.
bool ShotMan::StartNextTest(int32_t weapon) {
  NodeMan* pNodes = NodeMan::GetInstance();
  const uint32_t numNodes = pNodes->GetNumNodes();
  WeaponsService* pWeapons = WeaponsService::Running();
  // Weapons numbered 38 and up get no data here, so their cases below must not read pData.
  const WeaponData* pData = pWeapons && weapon >= 0 && weapon < 38 ? pWeapons->GetWeaponData(weapon) : nullptr;
  switch (weapon) {
    case 0:
    case 33: {
      if (!pData || m_uNumTargets == 0 || BudgetSpent(301, 3.0f)) return true;
      // A draw that TargetProjectile cannot solve is thrown away and a new one made. If all the
      // tries fail, the search for this weapon ends, even with budget left.
      for (uint32_t tries = 0; tries < kProjectileTries; ++tries) {
        NewTestShot(weapon);
        float x = 0.0f, y = 0.0f;
        const uint32_t node = DrawNode(x, y);
        const Target& t = m_Targets[(uint32_t)(Draw() * (float)m_uNumTargets)];
        SetOriginFromNode(node, true);
        m_TestShot.m_fTargetX = t.m_fX;
        m_TestShot.m_fTargetY = t.m_fY;
        m_TestShot.m_pTarget = t.m_pPlob;
        m_TestShot.m_uFacing = (uint32_t)(Draw() * 2.0f);
        m_TestShot.m_fAim = GetRandomAimAngle(pData->m_fMinAimAngle, pData->m_fMaxAimAngle);
        if (TargetProjectile()) {
          StartWeaponSimulation();
          return false;
        }
      }
      return true;
    }
    case 1: {
      if (!pData || m_uNumTargets == 0 || BudgetSpent(31, 0.3f)) return true;
      NewTestShot(weapon);
      float x = 0.0f, y = 0.0f;
      const uint32_t node = DrawNode(x, y);
      const Target& t = m_Targets[(uint32_t)(Draw() * (float)m_uNumTargets)];
      SetOriginFromNode(node, true);
      m_TestShot.m_fTargetX = t.m_fX;
      m_TestShot.m_fTargetY = t.m_fY;
      m_TestShot.m_pTarget = t.m_pPlob;
      m_TestShot.m_uFacing = (uint32_t)(Draw() * 2.0f);
      // The aim is spread from 60 up to the weapon's maximum: with a maximum of 90, a draw of 0.5
      // gives 75. Aim and power are both plain draws here, with no solving for the target.
      m_TestShot.m_fAim = Draw() * (pData->m_fMaxAimAngle - 60.0f) + 60.0f;
      m_TestShot.m_fPower = Draw();
      StartWeaponSimulation();
      return false;
    }
    case 2:
    case 3:
    case 4:
    case 12:
    case 20: {
      // No target is needed: place, facing, aim, fuse and power are all drawn, and the simulation
      // shows what the shot hits.
      if (!pData || BudgetSpent(151, 1.5f)) return true;
      NewTestShot(weapon);
      float x = 0.0f, y = 0.0f;
      const uint32_t node = DrawNode(x, y);
      m_TestShot.m_uFacing = (uint32_t)(Draw() * 2.0f);
      m_TestShot.m_fAim = GetRandomAimAngle(pData->m_fMinAimAngle, pData->m_fMaxAimAngle);
      // Gives 1 to 5: a draw of 0.99 makes 4.95, cut to 4, plus 1. It must stay above 0, since
      // StartWeaponSimulation puts its default of 3 in place of anything lower.
      m_TestShot.m_iFuse = (int32_t)(Draw() * 5.0f) + 1;
      m_TestShot.m_fPower = Draw() * 0.7f;
      SetOriginFromNode(node, true);
      StartWeaponSimulation();
      return false;
    }
    case 5:
    case 15: {
      while (m_uNodeIndex < numNodes) {
        // The cursor moves on before the node is checked, so a skipped node is not looked at
        // again.
        const uint32_t node = m_uNodeIndex++;
        const NodeMan::Node* pNode = pNodes->GetNode(node);
        if (!pNode || !(pNode->m_uFlags & NodeMan::kFlagPlob)) continue;
        NewTestShot(weapon);
        m_TestShot.m_uFacing = (uint32_t)(Draw() * 2.0f);
        SetOriginFromNode(node, true);
        // Makes StepSimulation go on after the explosion and follow the first creature it pushed
        // until that creature rests.
        m_TestShot.m_bBlastTest = 1;
        StartWeaponSimulation();
        return false;
      }
      return true;
    }
    case 6:
    case 25:
    case 36:
    case 19:
    case 24:
    case 32: {
      // One candidate per target (two for the two-direction strikes).
      const bool bTwoWay = weapon == 6 || weapon == 25 || weapon == 36;
      // The flag is 1 while the current target still has its second direction to come. From the
      // start (index -1, flag 0) the calls give target 0 direction 0, target 0 direction 1, target
      // 1 direction 0, and so on. One-way strikes leave the flag at 0 and take a new target each
      // time.
      if (bTwoWay && m_uStrikeFlag == 1 && m_iTestIndex >= 0) {
        m_uStrikeFlag = 0;
      } else {
        ++m_iTestIndex;
        if (bTwoWay) m_uStrikeFlag = 1;
      }
      if (m_iTestIndex < 0 || (uint32_t)m_iTestIndex >= m_uNumTargets) return true;
      const Target& t = m_Targets[m_iTestIndex];
      NewTestShot(weapon);
      if (weapon == 32) m_TestShot.m_uFacing = (uint32_t)(Draw() * 2.0f);
      m_TestShot.m_fTargetX = t.m_fX;
      m_TestShot.m_fTargetY = t.m_fY;
      m_TestShot.m_pTarget = t.m_pPlob;
      m_TestShot.m_uStrikeDirection = bTwoWay ? 1 - m_uStrikeFlag : 0;
      // The candidates differ by target and not by place, so node 0 serves as the origin for all
      // of them. Only weapon 32 also gets a facing and a raised origin.
      SetOriginFromNode(0, weapon == 32);
      StartWeaponSimulation();
      return false;
    }
    case 7:
    case 8: {
      // The check for no targets has to come first, because the index is divided by their number
      // below.
      if (m_uNumTargets == 0 || BudgetSpent(41, 0.4f)) return true;
      ++m_iTestIndex;
      // Every target is tried from one node before the next node: with 3 targets, index 7 is node
      // 2 and target 1.
      const uint32_t node = (uint32_t)m_iTestIndex / m_uNumTargets;
      const uint32_t target = (uint32_t)m_iTestIndex % m_uNumTargets;
      if (node >= numNodes) return true;
      NewTestShot(weapon);
      SetOriginFromNode(node, true);
      m_TestShot.m_fTargetX = m_Targets[target].m_fX;
      m_TestShot.m_fTargetY = m_Targets[target].m_fY;
      m_TestShot.m_pTarget = m_Targets[target].m_pPlob;
      TargetGun(m_TestShot);
      StartWeaponSimulation();
      return false;
    }
    case 9:
    case 11:
    case 31:
    case 10:
    case 17:
    case 16:
    case 34: {
      // (node, facing) pairs, facing 0 then 1 per node.
      const uint32_t stride = (weapon == 16 || weapon == 34) ? 3 : 1;
      for (;;) {
        ++m_iTestIndex;
        // Index 5 is pair 2 with facing 1, which is node 2 at stride 1 and node 6 at stride 3. The
        // larger stride tries only every third node.
        const uint32_t node = ((uint32_t)m_iTestIndex / 2) * stride;
        const uint32_t facing = (uint32_t)m_iTestIndex & 1;
        if (node >= numNodes) return true;
        const NodeMan::Node* pNode = pNodes->GetNode(node);
        if (weapon == 9 || weapon == 11 || weapon == 31) {
          // The adjacent creature's index is read only after this flag has shown that the node has
          // one.
          if (!(pNode->m_uFlags & NodeMan::kFlagPlob)) continue;
          Plob* pOther = CreaturesService::Instance().GetPlob((uint32_t)pNode->m_iAdjacentPlob);
          Plob* pSelf = AIPlob();
          // The creature next to the node must be more than two of the own creature's collision
          // widths away from it horizontally; otherwise the pair is passed over.
          if (!pOther || !pSelf ||
              !(std::fabs(pOther->GetPosition().x - pNode->m_fX) > 2.0f * pSelf->GetCollisionWidth()))
            continue;
        } else if (weapon == 10 || weapon == 17) {
          // Keeps a pair only if some target lies on the faced side at nearly the same height.
          // Facing 0 looks towards smaller x. For a node at height 100, a target at 109 counts and
          // one at 110 does not.
          bool bAny = false;
          for (uint32_t i = 0; i < m_uNumTargets && !bAny; ++i) {
            const Target& t = m_Targets[i];
            if (!(std::fabs(t.m_fY - pNode->m_fY) < 10.0f)) continue;
            bAny = facing == 0 ? t.m_fX < pNode->m_fX : t.m_fX > pNode->m_fX;
          }
          if (!bAny) continue;
        }
        NewTestShot(weapon);
        m_TestShot.m_uFacing = facing;
        if (weapon == 16 || weapon == 34) {
          // The seed is kept in the shot, and StartWeaponSimulation copies it from there into the
          // simulation data.
          m_TestShot.m_uSeed = DrawRaw();
          m_TestShot.m_fAim = 0.0f;
          m_TestShot.m_fPower = 0.0f;
          m_TestShot.m_iFuse = 5;
        }
        SetOriginFromNode(node, true);
        // Weapon 17 shares the target check with weapon 10 but is scored straight after its
        // flight, with no blast test.
        m_TestShot.m_bBlastTest = (weapon == 9 || weapon == 11 || weapon == 31 || weapon == 10) ? 1 : 0;
        StartWeaponSimulation();
        return false;
      }
    }
    case 18: {
      ++m_iTestIndex;
      if ((uint32_t)m_iTestIndex >= m_uNumTargets) return true;
      SimulateDonkey((uint32_t)m_iTestIndex);
      return false;
    }
    case 30:
    case 37: {
      while (m_uNodeIndex < numNodes) {
        const uint32_t node = m_uNodeIndex++;
        const NodeMan::Node* pNode = pNodes->GetNode(node);
        // Weapon 30 takes only nodes without flags, while weapon 37 tries every node.
        if (weapon == 30 && pNode->m_uFlags != 0) continue;
        NewTestShot(weapon);
        SetOriginFromNode(node, false);
        // No simulation runs for this candidate, so the results of an earlier one must not still
        // be in m_Sim when it is scored.
        m_Sim = SimulationData{};
        m_bInstant = 1;
        ScoreWeapon();
        return false;
      }
      return true;
    }
    case 35:
    case 42: {
      if (m_uNodeIndex >= numNodes) return true;
      const uint32_t node = m_uNodeIndex++;
      const NodeMan::Node* pNode = pNodes->GetNode(node);
      NewTestShot(weapon);
      m_TestShot.m_uFlags = pNode->m_uFlags;
      m_TestShot.m_uNode = node;
      // The roles are swround here: the own creature's place is the origin and the node is the
      // target.
      if (Plob* pSelf = AIPlob()) {
        m_TestShot.m_fOriginX = pSelf->GetPosition().x;
        m_TestShot.m_fOriginY = pSelf->GetPosition().y;
      }
      m_TestShot.m_fTargetX = pNode->m_fX;
      m_TestShot.m_fTargetY = pNode->m_fY;
      m_bInstant = 1;
      ScoreUtility();
      return false;
    }
    case 41: {
      // The budget is asked first, so that a spent one neither uses up a crate slot nor draws
      // another place.
      if (BudgetSpent(61, 0.6f) || !NextRelocationTarget(weapon)) return true;
      m_TestShot.m_fTargetY += 3.0f;
      m_bInstant = 1;
      ScoreUtility();
      return false;
    }
    case 14: {
      // Each node in turn, facing 0 then 1.
      for (;;) {
        ++m_iTestIndex;
        const uint32_t node = (uint32_t)m_iTestIndex / 2;
        if (node >= numNodes) return true;
        // False means the node and facing were ruled out and nothing was scored, so the loop goes
        // on to the next pair. The growing index ends it at the last node.
        if (SimulateBlowtorch(node, (uint32_t)m_iTestIndex & 1)) return false;
      }
    }
    case 39: {
      Plob* pSelf = AIPlob();
      while (pSelf && m_uNodeIndex < numNodes) {
        const uint32_t node = m_uNodeIndex++;
        const NodeMan::Node* pNode = pNodes->GetNode(node);
        float outX = 0.0f, outY = 0.0f;
        // Zero is the answer that accepts the place. It is tried 10 above the node, but the
        // candidate itself keeps the node's own position.
        if (pSelf->CanPlaceGirder(pNode->m_fX, pNode->m_fY + 10.0f, 0, outX, outY) != 0) continue;
        NewTestShot(weapon);
        m_TestShot.m_uNode = node;
        m_TestShot.m_fOriginX = m_TestShot.m_fTargetX = pNode->m_fX;
        m_TestShot.m_fOriginY = m_TestShot.m_fTargetY = pNode->m_fY;
        m_bInstant = 1;
        ScoreUtility();
        return false;
      }
      return true;
    }
    case 44: {
      while (m_uNodeIndex < numNodes) {
        const uint32_t node = m_uNodeIndex++;
        const NodeMan::Node* pNode = pNodes->GetNode(node);
        float x = 0.0f, y = 0.0f;
        if (pNode->m_uFlags != 0 || !FindDrillTarget(pNode->m_fX, pNode->m_fY, x, y)) continue;
        NewTestShot(weapon);
        m_TestShot.m_uNode = node;
        m_TestShot.m_fOriginX = pNode->m_fX;
        m_TestShot.m_fOriginY = pNode->m_fY;
        m_TestShot.m_fTargetX = x;
        m_TestShot.m_fTargetY = y;
        m_bInstant = 1;
        ScoreUtility();
        return false;
      }
      return true;
    }
    case 38:
    case 40: {
      if (BudgetSpent(61, 0.6f) || !NextRelocationTarget(weapon)) return true;
      if (weapon == 38) {
        // The rope swings up and towards the target.
        m_TestShot.m_fAim = 90.0f;
        m_TestShot.m_uFacing = m_TestShot.m_fTargetX > m_TestShot.m_fOriginX ? 1 : 0;
        m_TestShot.m_fTargetY += 10.0f;
      } else {
        m_TestShot.m_fOriginY += 10.0f;
      }
      // The next UpdatePathPlanner then treats this candidate as new: it scores it and starts a
      // search instead of stepping the previous one.
      m_bPlannerStarted = 0;
      return false;
    }
    case 46: {
      // Each creature in index order, strike direction 0 then 1: a friend's
      // (or the own creature's) gravestone that the bolt would strike.
      CreaturesService* pMan = CreaturesService::Running();
      Plob* pSelf = AIPlob();
      while (pMan && pSelf) {
        ++m_iTestIndex;
        // Index 5 is creature 2 with direction 1.
        const uint32_t index = (uint32_t)m_iTestIndex / 2, direction = (uint32_t)m_iTestIndex & 1;
        if (index >= pMan->GetNumPlobs()) return true;
        Plob* p = pMan->GetPlob(index);
        if (!p || TurnsService::Instance().AreEnemies(pSelf, p)) continue;
        Gravestone* pGrave = Gravestone::FindChildOf(p);
        if (!pGrave || !pGrave->IsCreated()) continue;
        XVector3 at = pGrave->GetPosition();
        // The simulated bolt must come back with this very gravestone; if it strikes anything
        // else, the direction is no use.
        if (pSelf->SimulateLightningStrike(at, direction != 0) != pGrave) continue;
        NewTestShot(weapon);
        SetOriginFromNode(0, false);
        m_TestShot.m_uStrikeDirection = direction;
        m_TestShot.m_fTargetX = pGrave->GetPosition().x;
        m_TestShot.m_fTargetY = pGrave->GetPosition().y;
        m_Sim = SimulationData{};
        m_bInstant = 1;
        ScoreWeapon();
        return false;
      }
      return true;
    }
    case 13:
      return StartNextRuvaBallTest();
    default:
      // Weapons whose rounds, tools or path planners are not part of this
      // game have no candidates.
      return true;
  }
}

// Each crate slot is offered at most once. After that every call draws a random place, so this
// never runs out by itself and the callers need their budget check. False means that no random
// place was found.
bool ShotMan::NextRelocationTarget(int32_t weapon) {
  // The valid crates of kinds 0, 1 and 2 in turn, then random places.
  static constexpr uint32_t kKindFlags[3] = {NodeMan::kFlagWeaponCrate, NodeMan::kFlagUtilityCrate,
                                             NodeMan::kFlagHealthCrate};
  NewTestShot(weapon);
  bool bFound = false;
  while (m_uNodeIndex < 3 * 32 && !bFound) {
    // The cursor packs kind and slot: 37 is kind 1, slot 5. ReadState refuses a cursor above 96,
    // so more kinds or slots need that limit raised as well.
    const uint32_t kind = m_uNodeIndex / 32, slot = m_uNodeIndex % 32;
    ++m_uNodeIndex;
    if (!IsCrateValid(kind, slot)) continue;
    XVector3 crate = {0.0f, 0.0f, 0.0f};
    if (CourseObjectsService::Instance().GetLiveCratePosition(kind, slot, crate)) {
      m_TestShot.m_fTargetX = crate.x;
      m_TestShot.m_fTargetY = crate.y + 5.0f;
      m_TestShot.m_uFlags = kKindFlags[kind];
      bFound = true;
    }
  }
  if (!bFound) {
    float x = 0.0f, y = 0.0f;
    if (!GetRandomPosition(x, y)) return false;
    m_TestShot.m_fTargetX = x;
    m_TestShot.m_fTargetY = y;
  }
  if (Plob* pSelf = AIPlob()) {
    m_TestShot.m_fOriginX = pSelf->GetPosition().x;
    m_TestShot.m_fOriginY = pSelf->GetPosition().y;
  }
  m_TestShot.m_uNode = 0;
  return true;
}

// Probes straight down in steps of 10 for a hollow within the drill's reach. A duration of 3200,
// speed 1 and hole radius 10 give 3200 / 16 / 2 = 100, times 10 times 0.3 = 300, so 30 probes.
// Hollows thinner than a step can fall between two probes.
bool ShotMan::FindDrillTarget(float x, float y, float& outX, float& outY) const {
  PCLandscape* pLand = LandscapeService::Instance().GetLandscape();
  if (!pLand) return false;
  const uint32_t speed = GameOptions::GetPneumaticDrillSpeed();
  const float reach = (float)(GameOptions::GetPneumaticDrillDuration() / 16u / (speed + 1u)) *
                      GameOptions::GetPneumaticDrillHoleRadius() * 0.3f;
  for (float depth = 10.0f; depth <= reach; depth += 10.0f) {
    const float at = y - depth;
    if (pLand->GetLandAt(x, at)) continue;
    // An empty place under the land: usable when there is ground below it
    // above the water.
    const float ground = pLand->GetYCastDown(x, at, at + 1.0f);
    float water = 0.0f;
    // The first hollow decides: with no ground below it, or ground under the water, the search
    // fails and does not look deeper. When no water level is to be had, only the ground counts.
    if (ground < 0.0f || (WaterMan::GetRunningLevel(water) && ground < water)) return false;
    outX = x;
    outY = at;
    return true;
  }
  return false;
}

// Rules the pair out before touching m_TestShot, so a false return leaves the previous candidate
// as it was. True means a new one has been made and scored.
bool ShotMan::SimulateBlowtorch(uint32_t node, uint32_t facing) {
  const NodeMan::Node* pNode = NodeMan::GetInstance()->GetNode(node);
  PCLandscape* pLand = LandscapeService::Instance().GetLandscape();
  WeaponsService* pWeapons = WeaponsService::Running();
  const WeaponData* pData = pWeapons ? pWeapons->GetWeaponData(14) : nullptr;
  if (!pNode || !pLand || !pData) return false;
  if (pNode->m_uFlags & (NodeMan::kFlagBarrel | NodeMan::kFlagPlob)) return false;
  // One bit per facing, 1 for facing 0 and 2 for facing 1. The torch is considered only where
  // walking that way is blocked.
  if (!(pNode->m_uBlockedWalks & (1u << facing))) return false;
  const float theta = pData->m_fMaxAimAngle;
  const float rad = theta * 0.017453292f;
  // The end lies 45 along the aim, which is in degrees, and 12 higher. At 30 degrees that is about
  // 39 to the side and 34.5 up.
  const float endX = facing == 0 ? pNode->m_fX - 45.0f * std::cos(rad) : pNode->m_fX + 45.0f * std::cos(rad);
  const float endY = pNode->m_fY + 45.0f * std::sin(rad) + 12.0f;
  const int32_t px = pLand->WorldToPixelX(endX);
  const int32_t py = pLand->WorldToPixelRow(endY);
  // The torch must cut through solid land: no free row just above its end
  // and a full row of land above that.
  if (pLand->GetYCastUp(px, py, 30) >= 0) return false;
  // Checks 40 columns, for px 100 those from 80 to 119. A column or row outside the image counts
  // as no land and rejects the pair.
  for (int32_t x = px - 20; x < px + 20; ++x)
    if (x < 0 || x >= pLand->GetImageWidth() || py - 10 < 0 || py - 10 >= pLand->GetImageHeight() ||
        !pLand->GetLandAt(x, py - 10))
      return false;
  NewTestShot(14);
  m_TestShot.m_uNode = node;
  m_TestShot.m_uFacing = facing;
  m_TestShot.m_fAim = theta;
  m_TestShot.m_fOriginX = pNode->m_fX;
  m_TestShot.m_fOriginY = pNode->m_fY;
  m_TestShot.m_fTargetX = endX;
  m_TestShot.m_fTargetY = endY;
  m_bInstant = 1;
  ScoreUtility();
  return true;
}

// Runs one step of a candidate's search and returns true when the candidate is finished, whether
// or not a path was found.
bool ShotMan::UpdatePathPlanner(AIPathPlanner* pPlanner) {
  Shot& T = m_TestShot;
  if (!pPlanner) return true;
  // Must come before the count goes up: ResumePlanner repeats m_uPlannerSteps updates, and
  // counting first would make it repeat one too many.
  if (m_bResumePlanner) ResumePlanner(pPlanner);
  ++T.m_uPlannerSteps;
  if (!m_bPlannerStarted) {
    m_bPlannerStarted = 1;
    NodeMan::GetInstance()->ScoreUtility(T);
    // A candidate that does not score above the best so far is dropped before any search is spent
    // on it.
    if (m_BestShot.m_fScore >= T.m_fScore) return true;
    if (pPlanner->StartSearch(T.m_fOriginX, T.m_fOriginY, T.m_fTargetX, T.m_fTargetY)) return true;
  }
  bool bFound = false;
  const bool bOver = pPlanner->UpdateSearch(bFound);
  // The best shot changes only once its path has been saved, so a failed save keeps the earlier
  // best.
  if (bFound && pPlanner->SavePath()) m_BestShot = T;
  return bOver;
}

// Moves the current candidate on by one step; when it is finished, counts it and starts the next.
// Returns true when the weapon has no candidates left. The count goes up before StartNextTest
// because BudgetSpent reads it there.
bool ShotMan::UpdateTest(int32_t weapon) {
  if (IsInstantWeapon(weapon) || m_bInstant) {
    ++m_uTestsRun;
    return StartNextTest(weapon);
  }
  if (weapon == 38 || weapon == 40) {
    AIPathPlanner* pPlanner = weapon == 38 ? static_cast<AIPathPlanner*>(&AIRopeMan::GetInstance())
                                           : static_cast<AIPathPlanner*>(AStarMan::GetInstance());
    if (!UpdatePathPlanner(pPlanner)) return false;
  } else if (!UpdateWeaponSimulation()) {
    return false;
  }
  ++m_uTestsRun;
  return StartNextTest(weapon);
}

// ---- Simulation ---------------------------------------------------------------------

void ShotMan::StartWeaponSimulation() {
  // Has to run before the phantom test is started below, since after a restore it ends whatever
  // phantom test is on and would end the new one.
  DropStaleSimulation();
  const Shot& s = m_TestShot;
  m_Sim = SimulationData{};
  m_Sim.m_uFacing = 1;
  m_Sim.m_uFuse = 3;
  m_Sim.m_iWeapon = -1;
  m_Sim.m_iWeapon = s.m_iWeapon;
  m_Sim.m_vStartPosition = XVector3{s.m_fOriginX, s.m_fOriginY, 0.0f};
  m_Sim.m_uFacing = s.m_uFacing;
  m_Sim.m_fAimAngle = s.m_fAim;
  m_Sim.m_fPower = s.m_fPower;
  if (s.m_iFuse > 0) m_Sim.m_uFuse = (uint32_t)s.m_iFuse;
  m_Sim.m_vTargetPosition = XVector3{s.m_fTargetX, s.m_fTargetY, 0.0f};
  m_Sim.m_uRandomSeed = s.m_uSeed;
  m_Sim.m_uStrikeDirection = s.m_uStrikeDirection;
  m_Sim.m_pShotUnderTest = nullptr;
  m_pBlastPlob = nullptr;
  m_vBlastEnd = XVector3{0.0f, 0.0f, 0.0f};
  m_iSimPhase = 0;
  m_uFlightSteps = m_uBlastSteps = 0;
  // Taken before the first step, so that ResumeSimulation can put the stream back here and have
  // the flight draw the same numbers again.
  m_LogicRandomAtStart = XApp::SSRGetLogicalState();
  CreaturesService* pMan = CreaturesService::Running();
  Plob* pSelf = AIPlob();
  if (!pMan || !pSelf) return;
  pMan->StartPhantomPlobTest(pSelf, true);
  m_bPhantomTest = 1;
  if (Plob* pPhantom = pMan->GetPhantomPlob()) {
    // The phantom is placed where the own creature stands; the candidate's origin goes to the
    // simulation separately, as its start position.
    pPhantom->SetPosition(pSelf->GetPosition(), true);
    pPhantom->SetFacing(s.m_uFacing, false);
  }
}

bool ShotMan::UpdateWeaponSimulation() {
  // After a restore the recorded steps are first made again, so the step below is the one that
  // would have followed the snapshot.
  if (m_bResumeSimulation) ResumeSimulation();
  return StepSimulation();
}

// Phase 0 is the weapon's flight, phase 1 the pushed creature's movement, and -1 means nothing is
// running. Each call makes one step and returns true when the candidate has been scored or
// aborted.
bool ShotMan::StepSimulation() {
  CreaturesService* pMan = CreaturesService::Running();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pMan || !pWeapons || m_iSimPhase < 0) {
    AbortTest();
    return true;
  }
  if (m_iSimPhase == 0) {
    // The phantom is active only for the length of this step and is suspended again before
    // anything is returned.
    pMan->ActivatePhantomPlob();
    const bool bEnded = pWeapons->SimulateWeapon(&m_Sim, false);
    // ResumeSimulation repeats exactly as many steps as the two counters hold, so each step must
    // be counted once.
    ++m_uFlightSteps;
    if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->AddSimulationStep();
    pMan->SuspendPhantomPlob();
    if (!bEnded) return false;
    pMan->EndPhantomPlobTest();
    m_bPhantomTest = 0;
    m_TestShot.m_fEndX = m_Sim.m_vEndPosition.x;
    m_TestShot.m_fEndY = m_Sim.m_vEndPosition.y;
    m_TestShot.m_fEndZ = m_Sim.m_vEndPosition.z;
    m_TestShot.m_uDetonationTime = m_Sim.m_uTime;
    m_TestShot.m_fTravel = m_Sim.m_fDistanceTravelled;
    m_TestShot.m_uResult = m_Sim.m_uNumBounces;
    if (m_TestShot.m_bBlastTest && m_Sim.m_pExplosionBodies[0]) {
      // Follows only the first creature in the list, with the push of the same slot; bodies of
      // other classes are passed over. If none is a creature, the candidate is scored on the
      // flight alone.
      for (uint32_t i = 0; i < SimulationData::kMaxExplosionBodies && m_Sim.m_pExplosionBodies[i]; ++i) {
        CollidableEntity* pBody = m_Sim.m_pExplosionBodies[i];
        const uint32_t cls = pBody->GetCollisionClass();
        if (cls != CollisionMan::kClassPlob && cls != CollisionMan::kClassPhantomPlob) continue;
        m_pBlastPlob = static_cast<Plob*>(pBody);
        pMan->StartPlobBlastTest(m_pBlastPlob, m_Sim.m_vExplosionPushes[i]);
        m_bPhantomTest = 1;
        m_iSimPhase = 1;
        return false;
      }
    }
  } else {
    XVector3 at{0.0f, 0.0f, 0.0f};
    const bool bRested = pMan->UpdatePlobBlastTest(at);
    ++m_uBlastSteps;
    if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->AddSimulationStep();
    // Written at every step, so it holds the resting place by the time the candidate is scored.
    m_vBlastEnd = at;
    if (!bRested) return false;
    pMan->EndPhantomPlobTest();
    m_bPhantomTest = 0;
  }
  m_iSimPhase = -1;
  ScoreWeapon();
  return true;
}

void ShotMan::AbortTest() {
  // Without this, the next update would bring back the very work that is being given up.
  m_bResumeSimulation = m_bResumePlanner = 0;
  DropStaleSimulation();
  CreaturesService* pMan = CreaturesService::Running();
  if (m_bPhantomTest && pMan) pMan->EndPhantomPlobTest();
  m_bPhantomTest = 0;
  // The weapons service is told to stop only while a phase is running; with nothing under way
  // there is nothing of the planner's to end.
  if (m_iSimPhase >= 0)
    if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->AbortSimulation();
  m_iSimPhase = -1;
}

void ShotMan::SimulateDonkey(uint32_t target) {
  NewTestShot(18);
  SetOriginFromNode(0, false);
  const Target& t = m_Targets[target < kMaxTargets ? target : 0];
  m_TestShot.m_fTargetX = t.m_fX;
  m_TestShot.m_fTargetY = t.m_fY;
  m_TestShot.m_pTarget = t.m_pPlob;
  // Used only to fill m_Sim and set up the phantom. No step follows: the bodies hit are entered by
  // hand below, and the phase is closed here as well.
  StartWeaponSimulation();
  CreaturesService* pMan = CreaturesService::Running();
  WeaponsService* pWeapons = WeaponsService::Running();
  const WeaponData* pData = pWeapons ? pWeapons->GetWeaponData(18) : nullptr;
  const float damage = pData ? pData->m_round.fMaxDamage : 0.0f;
  // The crater the weapon manager's donkey digs; without one nobody is hit.
  Round* pRound = pWeapons ? pWeapons->GetSingleRound(18) : nullptr;
  const float radius = pRound && pRound->GetClass()->IsA(&ConcreteDonkeyRound::c_class)
                           ? static_cast<ConcreteDonkeyRound*>(pRound)->GetDestroyLandRadius()
                           : 0.0f;
  uint32_t hits = 0;
  auto enter = [&](Plob* p) {
    if (!p || hits >= SimulationData::kMaxExplosionBodies) return;
    // Only the horizontal distance counts, whatever the height: with a radius of 50, a creature 49
    // away is hit and one exactly 50 away is not.
    if (!(std::fabs(p->GetPosition().x - t.m_fX) < radius)) return;
    m_Sim.m_pExplosionBodies[hits] = p;
    m_Sim.m_vExplosionPushes[hits] = XVector3{0.0f, 0.0f, 0.0f};
    m_Sim.m_fExplosionDamages[hits] = damage;
    ++hits;
  };
  if (pMan) {
    // The phantom goes in first, so a full list cannot leave it out, and its test is ended only
    // after its position has been read.
    enter(pMan->GetPhantomPlob());
    for (uint32_t i = 0; i < pMan->GetNumPlobs(); ++i) enter(pMan->GetPlob(i));
    if (m_bPhantomTest) pMan->EndPhantomPlobTest();
  }
  m_bPhantomTest = 0;
  m_iSimPhase = -1;
  m_bInstant = 1;
  ScoreWeapon();
}
