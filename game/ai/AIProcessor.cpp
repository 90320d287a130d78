#include "ai/AIProcessor.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/AIRopeMan.h"
#include "ai/AStarMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "ai/WeaponPriorityList.h"
#include "base/PlobsVAZUnit.h"
#include "course/CourseObjectsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "input/GameInputService.h"
#include "tasks/ActivityMan.h"
#include "turns/GameKind.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

namespace {

// The think loop's own bound on the commands it runs in one step, beside
// the manager's work budget: a THINK command that neither pops nor counts
// work cannot hold the step forever.
constexpr uint32_t kProcMaxThinkCommands = 4096;
// The same bound on the planner updates one search or weapon test makes in
// a step (the planners count their simulated steps and node expansions
// with the manager, which ends the step long before).
constexpr uint32_t kProcMaxPlannerCalls = 4096;
// A search's budget per second of the scheme's turn and retreat times.
constexpr uint32_t kProcSearchStepsPerSecond = 20;
constexpr uint32_t kProcRetreatStepsPerSecond = 12;
constexpr uint32_t kProcShortSearchBudget = 200;
// The creature's state bits the waits read.
constexpr uint32_t kProcStateSettled = Plob::Idle | Plob::Targeting;
// A target's aim point above its position while a gun follows it.
constexpr float kProcAdjustAimRaise = 3.0f;
// Weapon ids the shot sequences name.
struct ProcWeapon {
  enum : int32_t {
    kBazooka = 0,
    kHomingMissile = 1,
    kGrenade = 2,
    kClusterBomb = 3,
    kBananaBomb = 4,
    kDynamite = 5,
    kAirStrike = 6,
    kShotgun = 7,
    kUzi = 8,
    kFirePunch = 9,
    kDragonBall = 10,
    kProd = 11,
    kBlowTorch = 14,
    kMine = 15,
    kSheep = 16,
    kKamikaze = 17,
    kConcreteDonkey = 18,
    kBunkerBuster = 19,
    kHolyHandGrenade = 20,
    kSuperBunkerBuster = 24,
    kGasStrike = 25,
    kSentryGun = 30,
    kBaseballBat = 31,
    kSuperSheep = 32,
    kPetrolBomb = 33,
    kBuffalo = 34,
    kArmageddon = 35,
    kNapalmStrike = 36,
    kElectromagnet = 37,
    kRope = 38,
    kGirder = 39,
    kJetPack = 40,
    kTeleport = 41,
    kSkipGo = 42,
    kPneumaticDrill = 44,
    kLightningStrike = 46,
  };
};

AIMan* ProcMan() { return AIMan::c_pTheInstance; }

Plob* ProcPlob() {
  if (AIMan* pMan = ProcMan()) return pMan->GetAIPlob();
  return CreaturesService::Instance().GetRealPlob();
}

uint32_t ProcTurnState() { return TurnsService::Instance().GetTurnState(); }

bool ProcArtilleryMode(const Plob* pPlob) {
  if (!pPlob || !CommonGameData::c_pTheInstance) return false;
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(pPlob->m_uTeam);
  return pTeam && pTeam->GetArtilleryMode() != 0;
}

uint32_t ProcTurnTime() { return GameKind::Scheme() ? GameKind::Scheme()->GetTurnTime() : 0; }
uint32_t ProcRetreatTime() { return GameKind::Scheme() ? GameKind::Scheme()->GetRetreatTime() : 0; }

// The rope planner's replay, which presses the creature's pad itself while
// its own stack holds commands.
bool ProcRopeBusy() { return AIRopeMan::GetInstance().IsBusy(); }
void ProcRopeStartReplay() { AIRopeMan::GetInstance().StartReplay(); }
bool ProcRopeUpdateReplay() { return AIRopeMan::GetInstance().UpdateReplay(); }
void ProcRopeAbortPlan() { AIRopeMan::GetInstance().AbortPlan(); }

}  // namespace

AIProcessor::AIProcessor() {
  m_Pad.m_nSource = VPadStatus::kSource_Computer;
  m_Pad.m_nPlayerId = 0;
}

void AIProcessor::ClearPad() {
  const uint8_t source = m_Pad.m_nSource;
  m_Pad = VPadStatus();
  m_Pad.m_nSource = source;
}

void AIProcessor::Push(uint32_t id, const char* pName) { m_Stack.push(id, pName); }

void AIProcessor::ForwardPad() { GameInputService::Instance()->ForwardInput(-1, &m_Pad); }

void AIProcessor::SetPadButton(uint32_t bit, bool bDown) {
  if (bDown)
    m_Pad.m_uButtons |= bit;
  else
    m_Pad.m_uButtons &= ~bit;
}

// ---- Turns --------------------------------------------------------------------

void AIProcessor::StartTurn() {
  ClearPad();
  ShotMan* pShots = ShotMan::GetInstance();
  pShots->ResetBestShot();
  float budget = (float)ProcTurnTime() - pShots->GetTimeOut();
  // Never below the minimum, also when the character's time-out is not a
  // number.
  if (!(budget >= kMinThinkBudget)) budget = kMinThinkBudget;
  m_fThinkBudget = budget;
  Push(SHOT_TAKE_SHOT, "SHOT_TAKE_SHOT");
  Push(PAD_CANCEL_HOTSEAT, "PAD_CANCEL_HOTSEAT");
  Push(THINK_FIND_BEST_SHOT, "THINK_FIND_BEST_SHOT");
  Push(THINK_CRATE_SEARCH, "THINK_CRATE_SEARCH");
}

void AIProcessor::StartRuvaTurn() {
  // What the last turn left (the machine its ball might meet) goes.
  m_Stack.clear();
  m_iPreviousCommand = -1;
  ClearPad();
  ShotMan::GetInstance()->StartRuvaShotSearch();
  // The search waits for the creature to stand: a golfer placed at its tee
  // or its ball may still be dropping onto the ground.
  PushSequence({WAIT_PLOB_IDLE, THINK_RUVA_SHOT_SEARCH, PAD_CANCEL_HOTSEAT, SHOT_RUVA_STROKE, SHOT_RUVA_WORK_MACHINE});
}

void AIProcessor::EndTurn() {
  AbortPlan();
  // A golf turn ends once the ball is struck, but the ball may still meet
  // a cannon on its way, whose button is the golfer's to press: the
  // machine is worked until another creature comes into play.
  if (GameKind::SchemeGameType() == GameKind::kGolfSchemeType) Push(SHOT_RUVA_WORK_MACHINE, "SHOT_RUVA_WORK_MACHINE");
}

void AIProcessor::AbortPlan() {
  m_Stack.clear();
  // An abandoned command is not continued: the next command, even of the
  // same id, starts afresh.
  m_iPreviousCommand = -1;
  ClearPad();
  ForwardPad();
  Plob* pPlob = ProcPlob();
  if (pPlob) pPlob->m_Pad.Clear();
  if (CreaturesService* pPlobs = CreaturesService::Running()) {
    pPlobs->EndPhantomPlobTest();
    pPlobs->EndPlobRopeTest();
  }
  if (ShotMan::c_pTheInstance) ShotMan::c_pTheInstance->AbortTest();
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->AbortSimulation();
  if (pPlob) pPlob->StopThinking();
  AStarMan::GetInstance()->AbortPlan();
  ProcRopeAbortPlan();
}

// ---- The step -------------------------------------------------------------------

void AIProcessor::Update() {
  if (m_Stack.empty()) return;
  m_bSearchStepStarted = false;
  AIMan* pMan = ProcMan();
  for (uint32_t run = 0; run < kProcMaxThinkCommands; ++run) {
    m_iCurrentCommand = (int32_t)m_Stack.top();
    const uint32_t group = AICommandGroupOf((uint32_t)m_iCurrentCommand);
    switch (group) {
      case kAIGroupThink:
        DoThink();
        break;
      case kAIGroupWait:
        DoWait();
        break;
      case kAIGroupMove:
        DoMove();
        break;
      case kAIGroupPad:
        DoPad();
        break;
      case kAIGroupShot:
        DoShot();
        break;
      default:
        break;
    }
    m_iPreviousCommand = m_iCurrentCommand;
    if (m_Stack.HasOverflowed()) {
      // A plan that does not fit the stack is not run in part.
      g_PlobsVAZ_LogContext.Error().PrintF(
          "AIProcessor: the plan outgrew the %u-entry stack at command 0x%x; abandoned\n", AIStack::kCapacity,
          (unsigned)m_iCurrentCommand);
      AbortPlan();
      break;
    }
    if (group != kAIGroupThink || m_Stack.empty()) break;
    if (pMan && pMan->CheckTimeout(AIMan::kTimeoutLimit)) break;
  }
  if (!ProcRopeBusy()) {
    const bool bReplay = GameInputService::Instance()->IsReplaying();
    m_Pad.m_nSource = bReplay ? VPadStatus::kSource_Replay : VPadStatus::kSource_Computer;
    ForwardPad();
  }
}

bool AIProcessor::Search(uint32_t budget, bool bFlee) {
  NodeMan* pNodes = NodeMan::GetInstance();
  AIMan* pMan = ProcMan();
  if (IsFirstStep()) {
    const Plob* pPlob = ProcPlob();
    const XVector3 at = pPlob ? pPlob->GetPosition() : XVector3{0.0f, 0.0f, 0.0f};
    pNodes->StartSearch(at.x, at.y, budget, bFlee);
  }
  for (uint32_t call = 0; call < kProcMaxPlannerCalls; ++call) {
    if (pMan && pMan->CheckTimeout(AIMan::kTimeoutLimit)) return false;
    const bool bFirstCall = !m_bSearchStepStarted;
    m_bSearchStepStarted = true;
    const uint32_t work = pMan ? pMan->GetStepWork() : 0;
    const bool bDone = pNodes->UpdateSearch(bFirstCall);
    if (pMan && pMan->GetStepWork() == work) pMan->AddIdleUpdate();
    if (bDone) {
      m_Stack.pop();
      return true;
    }
    if (!pMan) return false;
  }
  return false;
}

// ---- THINK ------------------------------------------------------------------------

void AIProcessor::DoThink() {
  const uint32_t id = (uint32_t)m_iCurrentCommand;
  Plob* pPlob = ProcPlob();
  AIMan* pMan = ProcMan();
  switch (id) {
    case THINK_RESET: {
      m_Stack.pop();
      ShotMan* pShots = ShotMan::GetInstance();
      if (pShots->FindTargets(pPlob)) {
        pShots->ResetBestShot();
        WeaponPriorityList::GetInstance()->Reset();
      } else {
        m_Stack.clear();
      }
      break;
    }
    case THINK_SEARCH:
    case THINK_2ND_SHOT_SEARCH:
      if (ProcArtilleryMode(pPlob)) {
        m_Stack.pop();
        Push(THINK_NO_SEARCH, "THINK_NO_SEARCH");
      } else {
        const uint32_t budget =
            id == THINK_SEARCH ? ProcTurnTime() * kProcSearchStepsPerSecond : kProcShortSearchBudget;
        if (Search(budget, false)) NodeMan::GetInstance()->ScoreLaunchSite();
      }
      break;
    case THINK_NO_SEARCH: {
      m_Stack.pop();
      const XVector3 at = pPlob ? pPlob->GetPosition() : XVector3{0.0f, 0.0f, 0.0f};
      NodeMan::GetInstance()->NoSearch(at.x, at.y);
      NodeMan::GetInstance()->ScoreLaunchSite();
      break;
    }
    case THINK_PICK_WEAPON: {
      bool bStop = ProcTurnState() == TurnLogic::InTurn && TurnsService::Instance().HasTurnLogic() &&
                   m_fThinkBudget > TurnsService::Instance().GetCountdownTimeLeft();
      if (!bStop) bStop = pMan && pMan->Draw() < ShotMan::GetInstance()->GetBestShotProbability();
      uint32_t weapon = 0;
      if (!bStop) bStop = WeaponPriorityList::GetInstance()->PickNextWeapon(weapon);
      if (bStop) {
        m_Stack.pop();
      } else {
        Push(weapon, "uWeaponId");
        Push(THINK_TEST_WEAPON, "THINK_TEST_WEAPON");
      }
      break;
    }
    case THINK_TEST_SKIP_GO:
      m_Stack.pop();
      Push(ProcWeapon::kSkipGo, "ProcWeapon::kSkipGo");
      Push(THINK_TEST_WEAPON, "THINK_TEST_WEAPON");
      break;
    case THINK_TEST_WEAPON: {
      const int32_t weapon = (int32_t)m_Stack.top(-1);
      ShotMan* pShots = ShotMan::GetInstance();
      if (IsFirstStep() && pShots->StartFirstTest(weapon)) {
        m_Stack.pop(2);
        break;
      }
      for (uint32_t call = 0; call < kProcMaxPlannerCalls; ++call) {
        if (pMan && pMan->CheckTimeout(AIMan::kTimeoutLimit)) break;
        const uint32_t work = pMan ? pMan->GetStepWork() : 0;
        const bool bDone = pShots->UpdateTest(weapon);
        if (pMan && pMan->GetStepWork() == work) pMan->AddIdleUpdate();
        if (bDone) {
          m_Stack.pop(2);
          break;
        }
        if (!pMan) break;
      }
      break;
    }
    case THINK_FORBID_UTILTIES: {
      m_Stack.pop();
      WeaponPriorityList* pList = WeaponPriorityList::GetInstance();
      pList->ForbidWeapon(ProcWeapon::kJetPack);
      pList->ForbidWeapon(ProcWeapon::kTeleport);
      pList->ForbidWeapon(ProcWeapon::kRope);
      break;
    }
    case THINK_FIND_BEST_SHOT:
    case THINK_FIND_BEST_2ND_SHOT:
      m_Stack.pop();
      Push(THINK_TEST_SKIP_GO, "THINK_TEST_SKIP_GO");
      Push(THINK_PICK_WEAPON, "THINK_PICK_WEAPON");
      if (id == THINK_FIND_BEST_SHOT)
        Push(THINK_SEARCH, "THINK_SEARCH");
      else
        Push(THINK_2ND_SHOT_SEARCH, "THINK_2ND_SHOT_SEARCH");
      Push(THINK_RESET, "THINK_RESET");
      Push(THINK_START, "THINK_START");
      break;
    case THINK_CRATE_SEARCH:
      if (ProcArtilleryMode(pPlob)) {
        m_Stack.pop();
      } else if (Search(kProcShortSearchBudget, false)) {
        NodeMan::GetInstance()->ScoreCrateWalk();
        Push(MOVE_CRATE_WALK, "MOVE_CRATE_WALK");
      }
      break;
    case THINK_START:
      m_Stack.pop();
      if (pPlob) pPlob->HaveAThink(0);
      break;
    case THINK_RUVA_SHOT_SEARCH:
      // A candidate's flight runs whole in the call and counts its steps as
      // work: candidates fly while the step's work allows.
      if (!pPlob) {
        m_Stack.pop();
        break;
      }
      if (ShotMan::GetInstance()->UpdateRuvaShotSearch(pPlob->GetPosition().x, pPlob->GetPosition().y, pPlob->m_eFacing,
                                                       pPlob->m_fAimAngle))
        m_Stack.pop();
      break;
    case THINK_RETREAT_FULL:
      if (ProcArtilleryMode(pPlob)) {
        m_Stack.pop();
      } else if (Search(ProcRetreatTime() * kProcRetreatStepsPerSecond, true)) {
        NodeMan::GetInstance()->ScoreFullRetreat();
        Push(MOVE_RETREAT_WALK, "MOVE_RETREAT_WALK");
      }
      break;
    default:
      break;
  }
}

// ---- WAIT -------------------------------------------------------------------------

void AIProcessor::DoWait() {
  const uint32_t id = (uint32_t)m_iCurrentCommand;
  if (IsFirstStep()) m_uStepTimer = 0;
  const Plob* pPlob = ProcPlob();
  switch (id) {
    case WAIT_PLOB_IDLE: {
      const uint32_t state = pPlob ? pPlob->m_eState : Plob::Idle;
      if ((state & kProcStateSettled) != 0 || (m_uStepTimer > kIdleWaitLimitMs && (state & Plob::OnParachute) == 0))
        m_Stack.pop();
      else
        m_uStepTimer += kStepMs;
      break;
    }
    case WAIT_WEAPON_FIRED:
      if (!WeaponsService::Instance().IsWeaponStillFiring()) m_Stack.pop();
      break;
    case WAIT_DETONATION_TIME: {
      // A detonation sooner than 32 ms is waited for from the start (the
      // threshold does not wrap below 0).
      const uint32_t detonation = ShotMan::GetInstance()->GetBestShot().m_uDetonationTime;
      const uint32_t threshold = detonation >= 2 * kStepMs ? detonation - 2 * kStepMs : 0;
      if (m_uStepTimer >= threshold) m_Stack.pop();
      m_uStepTimer += kStepMs;
      break;
    }
    case WAIT_1_SEC:
      if (IsFirstStep()) {
        m_uStepTimer = kStepMs;
      } else if (m_uStepTimer >= kOneSecondMs) {
        m_Stack.pop();
      } else {
        m_uStepTimer += kStepMs;
      }
      break;
    case WAIT_SAFE:
      if (ActivityMan::c_pTheInstance && ActivityMan::c_pTheInstance->GetCount() != 0)
        m_uStepTimer = 0;
      else if (m_uStepTimer >= kOneSecondMs)
        m_Stack.pop();
      else
        m_uStepTimer += kStepMs;
      break;
    default:
      break;
  }
}

// ---- MOVE -------------------------------------------------------------------------

void AIProcessor::AbortAndReplan() {
  AbortPlan();
  if (ProcTurnState() == TurnLogic::InTurn) {
    m_fThinkBudget = 0.0f;
    Push(SHOT_TAKE_SHOT, "SHOT_TAKE_SHOT");
    Push(THINK_FIND_BEST_SHOT, "THINK_FIND_BEST_SHOT");
  }
}

void AIProcessor::DoMove() {
  const uint32_t id = (uint32_t)m_iCurrentCommand;
  Plob* pPlob = ProcPlob();
  if (pPlob) {
    const XVector3& at = pPlob->GetPosition();
    const XVector3& before = pPlob->m_vPrevPosition;
    if (at.x == before.x && at.y == before.y)
      ++m_uStuckCounter;
    else
      m_uStuckCounter = 0;
  }
  NodeMan* pNodes = NodeMan::GetInstance();
  switch (id) {
    case MOVE_WALK_LEFT:
    case MOVE_WALK_RIGHT: {
      if (IsFirstStep()) m_uStuckCounter = 0;
      const bool bLeft = id == MOVE_WALK_LEFT;
      const uint32_t button = bLeft ? VPadStatus::kLeft : VPadStatus::kRight;
      const uint32_t node = m_Stack.top(-1);
      float nx = 0.0f, ny = 0.0f;
      pNodes->GetNodePosition(node, nx, ny);
      const XVector3 at = pPlob ? pPlob->GetPosition() : XVector3{nx, ny, 0.0f};
      SetPadButton(button, true);
      const bool bPassed = bLeft ? at.x < nx - kWalkOvershoot : at.x > nx + kWalkOvershoot;
      if (m_uStuckCounter > kWalkStuckLimit || bPassed) {
        AbortAndReplan();
        break;
      }
      if (pNodes->IsInsideThisNode(pNodes->GetParent(node), at.x, at.y)) break;
      SetPadButton(button, false);
      if (m_uStuckCounter > 1) {
        m_Stack.pop(2);
        if (m_Stack.top() != id && pPlob) pPlob->SetPosition(nx, ny, true);
      }
      break;
    }
    case MOVE_JUMP_LEFT:
    case MOVE_JUMP_RIGHT:
    case MOVE_BACKFLIP_FACING_LEFT:
    case MOVE_BACKFLIP_FACING_RIGHT: {
      m_Stack.pop(2);
      const uint32_t facing = (id == MOVE_JUMP_RIGHT || id == MOVE_BACKFLIP_FACING_RIGHT) ? 1u : 0u;
      const uint32_t presses = (id == MOVE_JUMP_LEFT || id == MOVE_JUMP_RIGHT) ? 1u : 2u;
      Push(WAIT_PLOB_IDLE, "WAIT_PLOB_IDLE");
      for (uint32_t i = 0; i < presses; ++i) {
        Push(PAD_RELEASE_SQUARE, "PAD_RELEASE_SQUARE");
        Push(PAD_PRESS_SQUARE, "PAD_PRESS_SQUARE");
      }
      if (pPlob && pPlob->m_eFacing != facing) {
        Push(WAIT_PLOB_IDLE, "WAIT_PLOB_IDLE");
        if (facing == 1) {
          Push(PAD_RELEASE_RIGHT, "PAD_RELEASE_RIGHT");
          Push(PAD_PRESS_RIGHT, "PAD_PRESS_RIGHT");
        } else {
          Push(PAD_RELEASE_LEFT, "PAD_RELEASE_LEFT");
          Push(PAD_PRESS_LEFT, "PAD_PRESS_LEFT");
        }
      }
      break;
    }
    case MOVE_JETPACK:
      if (IsFirstStep()) m_uStuckCounter = 0;
      if (AStarMan::GetInstance()->GetPathStack().empty()) {
        m_Stack.pop();
      } else if (m_uStuckCounter > kJetpackStuckLimit) {
        AbortAndReplan();
        Push(WAIT_PLOB_IDLE, "WAIT_PLOB_IDLE");
      }
      break;
    case MOVE_ROPE:
      if (IsFirstStep()) ProcRopeStartReplay();
      if (ProcRopeUpdateReplay()) m_Stack.pop();
      break;
    case MOVE_SHOT_WALK: {
      m_Stack.pop();
      const uint32_t node = ShotMan::GetInstance()->GetBestShot().m_uNode;
      if (node != 0) Walk(node);
      break;
    }
    case MOVE_RETREAT_WALK:
    case MOVE_CRATE_WALK: {
      m_Stack.pop();
      const uint32_t node = pNodes->GetBestScoringNode();
      if (node != 0) Walk(node);
      break;
    }
    default:
      break;
  }
}

void AIProcessor::Walk(uint32_t node) {
  NodeMan* pNodes = NodeMan::GetInstance();
  int32_t n = (int32_t)node;
  // The path from the node back to the root; a damaged parent chain stops
  // after as many nodes as the graph holds.
  for (uint32_t i = 0; n >= 0 && i <= NodeMan::kMaxNodes; ++i) {
    uint32_t command = 0;
    switch (pNodes->GetMove((uint32_t)n)) {
      case NodeMan::kWalkLeft:
        command = MOVE_WALK_LEFT;
        break;
      case NodeMan::kWalkRight:
        command = MOVE_WALK_RIGHT;
        break;
      case NodeMan::kJumpLeft:
        command = MOVE_JUMP_LEFT;
        break;
      case NodeMan::kJumpRight:
        command = MOVE_JUMP_RIGHT;
        break;
      case NodeMan::kBackflipFacingRight:
        command = MOVE_BACKFLIP_FACING_RIGHT;
        break;
      case NodeMan::kBackflipFacingLeft:
        command = MOVE_BACKFLIP_FACING_LEFT;
        break;
      default:
        break;
    }
    if (command != 0) {
      Push((uint32_t)n, "uNodeId");
      Push(command, "MOVE");
    }
    n = pNodes->GetParent((uint32_t)n);
  }
  if (pNodes->GetNodeNeedsParachute(node)) Push(SHOT_SELECT_PARACHUTE, "SHOT_SELECT_PARACHUTE");
  m_uStuckCounter = 0;
}

// ---- PAD --------------------------------------------------------------------------

void AIProcessor::DoPad() {
  const uint32_t id = (uint32_t)m_iCurrentCommand;
  switch (id) {
    case PAD_PRESS_LEFT:
    case PAD_RELEASE_LEFT:
      SetPadButton(VPadStatus::kLeft, id == PAD_PRESS_LEFT);
      break;
    case PAD_PRESS_RIGHT:
    case PAD_RELEASE_RIGHT:
      SetPadButton(VPadStatus::kRight, id == PAD_PRESS_RIGHT);
      break;
    case PAD_PRESS_SQUARE:
    case PAD_RELEASE_SQUARE:
      SetPadButton(VPadStatus::kSquare, id == PAD_PRESS_SQUARE);
      break;
    case PAD_PRESS_CROSS:
    case PAD_RELEASE_CROSS:
      SetPadButton(VPadStatus::kCross, id == PAD_PRESS_CROSS);
      break;
    case PAD_PRESS_TRIANGLE:
    case PAD_RELEASE_TRIANGLE:
      SetPadButton(VPadStatus::kTriangle, id == PAD_PRESS_TRIANGLE);
      break;
    case PAD_CANCEL_HOTSEAT:
      m_Stack.pop();
      if (ProcTurnState() == TurnLogic::HotSeat) {
        Push(PAD_RELEASE_CROSS, "PAD_RELEASE_CROSS");
        Push(PAD_PRESS_CROSS, "PAD_PRESS_CROSS");
      }
      return;
    default:
      return;
  }
  m_Stack.pop();
}

// ---- SHOT -------------------------------------------------------------------------

void AIProcessor::DoShot() {
  const uint32_t id = (uint32_t)m_iCurrentCommand;
  Plob* pPlob = ProcPlob();
  ShotMan* pShots = ShotMan::GetInstance();
  Shot& best = pShots->GetBestShot();
  WeaponsService* pWeapons = WeaponsService::Running();
  CreaturesService* pPlobs = CreaturesService::Running();
  switch (id) {
    case SHOT_SELECT_WEAPON:
    case SHOT_SELECT_PARACHUTE:
      m_Stack.pop();
      if (pPlobs) {
        pPlobs->SetPendingWeaponUtility(id == SHOT_SELECT_WEAPON ? best.m_iWeapon : (int32_t)kWeaponParachute);
        pPlobs->ApplyPendingWeaponUtility();
      }
      break;
    case SHOT_TAKE_SHOT:
    case SHOT_TAKE_2ND_SHOT:
      m_Stack.pop();
      if (pPlob) {
        if (best.m_uThought != 0) pPlob->HaveAThink(best.m_uThought);
        pPlob->StopThinking();
      }
      TakeShot();
      break;
    case SHOT_AIM: {
      const float current = pWeapons ? pWeapons->GetCurrentAimAngle() : best.m_fAim;
      if (IsFirstStep()) {
        pShots->AddAimError(best);
        SetPadButton(VPadStatus::kUp, false);
        SetPadButton(VPadStatus::kDown, false);
        SetPadButton(best.m_fAim > current ? VPadStatus::kUp : VPadStatus::kDown, true);
      }
      const bool bUp = (m_Pad.m_uButtons & VPadStatus::kUp) != 0;
      if (bUp ? current >= best.m_fAim : current <= best.m_fAim) {
        SetPadButton(VPadStatus::kUp, false);
        SetPadButton(VPadStatus::kDown, false);
        if (pPlob) pPlob->SetAimAngle(best.m_fAim);
        m_Stack.pop();
      }
      break;
    }
    case SHOT_ADJUST_AIM:
      if (pWeapons && pWeapons->IsWeaponStillFiring()) {
        if (pPlob) {
          best.m_fOriginX = pPlob->GetPosition().x;
          best.m_fOriginY = pPlob->GetPosition().y + pPlob->GetShotOffset();
        }
        if (best.m_pTarget) {
          best.m_fTargetX = best.m_pTarget->GetPosition().x;
          best.m_fTargetY = best.m_pTarget->GetPosition().y + kProcAdjustAimRaise;
        }
        pShots->TargetGun(best);
        Push(SHOT_AIM, "SHOT_AIM");
      } else {
        m_Stack.pop();
      }
      break;
    case SHOT_POWERUP:
      if (IsFirstStep()) {
        SetPadButton(VPadStatus::kCross, true);
      } else if (!pWeapons || pWeapons->GetCurrentPower() >= best.m_fPower) {
        SetPadButton(VPadStatus::kCross, false);
        // A battle weapon fires with the power it charged; the planned one
        // is set exactly, as the planner's simulation had it.
        if (Weapon* pHeld = pWeapons ? pWeapons->GetWeapon() : nullptr) {
          pHeld->SetPowerLevel(best.m_fPower);
          pHeld->SetChargedPower(best.m_fPower);
        }
        m_Stack.pop();
      }
      break;
    case SHOT_FACE_SHOT_DIRECTION:
      m_Stack.pop();
      if (pPlob && pPlob->m_eFacing != best.m_uFacing) {
        Push(WAIT_PLOB_IDLE, "WAIT_PLOB_IDLE");
        if (best.m_uFacing == 1) {
          Push(PAD_RELEASE_RIGHT, "PAD_RELEASE_RIGHT");
          Push(PAD_PRESS_RIGHT, "PAD_PRESS_RIGHT");
        } else {
          Push(PAD_RELEASE_LEFT, "PAD_RELEASE_LEFT");
          Push(PAD_PRESS_LEFT, "PAD_PRESS_LEFT");
        }
      }
      break;
    case SHOT_TARGET:
      m_Stack.pop();
      if (pWeapons) pWeapons->SetTargetPosition(XVector3{best.m_fTargetX, best.m_fTargetY, 0.0f});
      break;
    case SHOT_SET_AIRSTRIKE_DIRECTION:
      m_Stack.pop();
      if (pWeapons && pWeapons->GetStrikeDirection() != best.m_uStrikeDirection) pWeapons->ToggleStrikeDirection();
      break;
    case SHOT_RUVA_STROKE: {
      // The stroke a player makes: the creature turned to the shot's facing
      // by a tap of left or right, then fire pressed while it stands idle in
      // its turn, held while the power bar rises to the planned power, then
      // let go; the creature swings and strikes by itself.
      if (IsFirstStep()) m_uStepTimer = 0;
      const bool bHeld = (m_Pad.m_uButtons & VPadStatus::kCross) != 0;
      const uint32_t state = pPlob ? pPlob->m_eState : Plob::Idle;
      if (!bHeld) {
        constexpr uint32_t kTurnButtons = VPadStatus::kLeft | VPadStatus::kRight;
        if (!pPlob || ProcTurnState() != TurnLogic::InTurn || state != Plob::Idle) {
          // A tap that turned the creature is let go while it turns: a
          // computer's creature held on would walk once it faced that way.
          m_Pad.m_uButtons &= ~kTurnButtons;
          break;
        }
        if (pPlob->m_eFacing != best.m_uFacing) {
          // Tapped: pressed for a step, let go the next; a tap the creature
          // missed is made again.
          const uint32_t button = best.m_uFacing == 1 ? VPadStatus::kRight : VPadStatus::kLeft;
          SetPadButton(button, (m_Pad.m_uButtons & button) == 0);
          break;
        }
        m_Pad.m_uButtons &= ~kTurnButtons;
        pPlob->SetAimAngle(best.m_fAim);
        SetPadButton(VPadStatus::kCross, true);
        m_uStepTimer = 0;
        break;
      }
      if (state == Plob::RuvaPowerBar && pPlob->m_fPowerBarLevel < best.m_fPower) break;
      // Fire held but the stroke not yet begun: the press may reach the
      // creature a step late; one that never does is let go and made again.
      if (state == Plob::Idle) {
        if (m_uStepTimer < kStrokeStartLimitMs)
          m_uStepTimer += kStepMs;
        else
          SetPadButton(VPadStatus::kCross, false);
        break;
      }
      SetPadButton(VPadStatus::kCross, false);
      m_Stack.pop();
      break;
    }
    case SHOT_RUVA_WORK_MACHINE: {
      // The ball caught by a cannon: once it is ready, fire is pressed and
      // held while the cannon charges, then let go at the planned power (a
      // cannon of a tap-tap team charges while fire is up: a press starts
      // it and the next fires it). The ball carried by a cable car: fire
      // is pressed until the car drops it (a car carries it round for
      // ever otherwise). Fire is up whenever no object waits.
      // The command stays while the computer's creature is the one in
      // play: its ball is the only one that flies then. Once another
      // golfer's turn has begun the ball in a cannon is that golfer's and
      // the command ends, its pad let go: the processor sends no more pads
      // until the computer's next turn. (During a replay of a person's
      // stroke every player takes the replay's pads, the computer's too,
      // so a pad still sent then would press for the person.)
      if (!pPlob || !pPlob->IsAI()) {
        SetPadButton(VPadStatus::kCross, false);
        m_Stack.pop();
        break;
      }
      MachineWait wait;
      wait.bCannon = CourseObjectsService::Instance().GetWaitingCannon(wait.bReady, wait.power, wait.bTapTap);
      wait.bCarried = !wait.bCannon && CourseObjectsService::Instance().IsBallCarried();
      SetPadButton(VPadStatus::kCross, MachineFire(wait));
      break;
    }
    case SHOT_SET_ELECTROMAGNET_MODE:
      m_Stack.pop();
      if (pWeapons && pWeapons->GetMagnetMode() != best.m_uMagnetMode) {
        Push(PAD_RELEASE_TRIANGLE, "PAD_RELEASE_TRIANGLE");
        Push(PAD_PRESS_TRIANGLE, "PAD_PRESS_TRIANGLE");
      }
      break;
    default:
      break;
  }
}

bool AIProcessor::MachineFire(const MachineWait& wait) {
  if (wait.bCannon) {
    if (wait.bReady) return true;
    const bool bCharged = wait.power >= kCannonPower;
    return wait.bTapTap ? bCharged : !bCharged;
  }
  return wait.bCarried;
}

void AIProcessor::PushSequence(std::initializer_list<uint32_t> commands) {
  // Listed in the order they run: pushed from the last.
  for (auto it = commands.end(); it != commands.begin();) {
    --it;
    Push(*it, "SEQUENCE");
  }
}

void AIProcessor::TakeShot() {
  Shot& best = ShotMan::GetInstance()->GetBestShot();
  WeaponsService* pWeapons = WeaponsService::Running();
  switch (best.m_iWeapon) {
    case ProcWeapon::kBazooka:
    case ProcWeapon::kGrenade:
    case ProcWeapon::kClusterBomb:
    case ProcWeapon::kBananaBomb:
    case ProcWeapon::kHolyHandGrenade:
    case ProcWeapon::kPetrolBomb:
      if (pWeapons) pWeapons->SetFuseTime((uint32_t)best.m_iFuse);
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, SHOT_POWERUP,
                    WAIT_WEAPON_FIRED, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kHomingMissile:
      PushSequence({MOVE_SHOT_WALK, SHOT_FACE_SHOT_DIRECTION, SHOT_SELECT_WEAPON, SHOT_TARGET, SHOT_AIM, SHOT_POWERUP,
                    WAIT_WEAPON_FIRED, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kDynamite:
    case ProcWeapon::kFirePunch:
    case ProcWeapon::kDragonBall:
    case ProcWeapon::kProd:
    case ProcWeapon::kMine:
    case ProcWeapon::kBaseballBat:
    case ProcWeapon::kSentryGun:
    case ProcWeapon::kBuffalo:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, PAD_PRESS_CROSS, PAD_RELEASE_CROSS,
                    WAIT_WEAPON_FIRED, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kAirStrike:
    case ProcWeapon::kConcreteDonkey:
    case ProcWeapon::kBunkerBuster:
    case ProcWeapon::kSuperBunkerBuster:
    case ProcWeapon::kGasStrike:
    case ProcWeapon::kNapalmStrike:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_SET_AIRSTRIKE_DIRECTION, SHOT_TARGET, PAD_PRESS_CROSS,
                    PAD_RELEASE_CROSS, WAIT_WEAPON_FIRED, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kLightningStrike:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_SET_AIRSTRIKE_DIRECTION, SHOT_TARGET, PAD_PRESS_CROSS,
                    PAD_RELEASE_CROSS});
      break;
    case ProcWeapon::kShotgun:
      if ((uint32_t)m_iCurrentCommand == SHOT_TAKE_2ND_SHOT) {
        PushSequence({MOVE_SHOT_WALK, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, PAD_PRESS_CROSS, PAD_RELEASE_CROSS,
                      WAIT_WEAPON_FIRED, THINK_RETREAT_FULL});
      } else {
        PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, PAD_PRESS_CROSS,
                      PAD_RELEASE_CROSS, WAIT_WEAPON_FIRED, WAIT_SAFE, THINK_FIND_BEST_2ND_SHOT, SHOT_TAKE_2ND_SHOT});
        m_fThinkBudget = 0.0f;
      }
      break;
    case ProcWeapon::kUzi:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, PAD_PRESS_CROSS,
                    PAD_RELEASE_CROSS, SHOT_ADJUST_AIM, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kBlowTorch:
    case ProcWeapon::kKamikaze:
      PushSequence(
          {MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_AIM, PAD_PRESS_CROSS, PAD_RELEASE_CROSS});
      break;
    case ProcWeapon::kSheep:
      GiveSheepSeed(best);
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, PAD_PRESS_CROSS, PAD_RELEASE_CROSS,
                    WAIT_DETONATION_TIME, PAD_PRESS_CROSS, PAD_RELEASE_CROSS, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kSuperSheep:
      GiveSheepSeed(best);
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_TARGET, PAD_PRESS_CROSS,
                    PAD_RELEASE_CROSS});
      break;
    case ProcWeapon::kArmageddon:
    case ProcWeapon::kSkipGo:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, WAIT_1_SEC, PAD_PRESS_CROSS, PAD_RELEASE_CROSS});
      break;
    case ProcWeapon::kElectromagnet:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, SHOT_FACE_SHOT_DIRECTION, SHOT_SET_ELECTROMAGNET_MODE,
                    PAD_PRESS_CROSS, PAD_RELEASE_CROSS, WAIT_WEAPON_FIRED, THINK_RETREAT_FULL});
      break;
    case ProcWeapon::kRope:
      PushSequence({SHOT_FACE_SHOT_DIRECTION, MOVE_ROPE, WAIT_PLOB_IDLE, THINK_START, THINK_RESET, THINK_NO_SEARCH,
                    THINK_FORBID_UTILTIES, THINK_PICK_WEAPON, THINK_TEST_SKIP_GO, SHOT_TAKE_SHOT});
      break;
    case ProcWeapon::kGirder:
    case ProcWeapon::kPneumaticDrill:
      PushSequence({MOVE_SHOT_WALK, SHOT_SELECT_WEAPON, PAD_PRESS_CROSS, PAD_RELEASE_CROSS});
      break;
    case ProcWeapon::kJetPack:
      PushSequence({SHOT_SELECT_WEAPON, PAD_PRESS_CROSS, PAD_RELEASE_CROSS, MOVE_JETPACK, PAD_PRESS_CROSS,
                    PAD_RELEASE_CROSS, WAIT_PLOB_IDLE, THINK_START, THINK_RESET, THINK_NO_SEARCH, THINK_FORBID_UTILTIES,
                    THINK_PICK_WEAPON, THINK_TEST_SKIP_GO, SHOT_TAKE_SHOT});
      break;
    case ProcWeapon::kTeleport:
      PushSequence({SHOT_SELECT_WEAPON, SHOT_TARGET, PAD_PRESS_CROSS, PAD_RELEASE_CROSS});
      break;
    default:
      break;
  }
}

void AIProcessor::GiveSheepSeed(const Shot& best) {
  WeaponsService* pWeapons = WeaponsService::Running();
  if (Round* pRound = pWeapons ? pWeapons->GetSingleRound(best.m_iWeapon) : nullptr) pRound->SetRandSeed(best.m_uSeed);
}
