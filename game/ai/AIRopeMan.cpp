/*
 * Plans and steers a rope trip as a stack of commands that press the pad of the current creature.
 * StartSearch stores the two points, lets QuickTest pick a swing height and starts the sequence.
 * UpdateSearch then runs it on the phantoms one step at a time. SavePath keeps a plan that worked,
 * and StartReplay and UpdateReplay run the same commands on the real creature. Trial and replay
 * share m_Stack, m_Plan and the timers, so only one can run at a time.
 */
#include "ai/AIRopeMan.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "ai/PlannerStateIO.h"
#include "base/PlobsVAZUnit.h"
#include "battle/NinjaRope.h"
#include "battle/NinjaRopeService.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"

namespace {

// Added to the swing angle, so that a rope hanging straight down, at minus half pi, gives zero.
constexpr float kRopeTripHalfPi = 1.57079633f;
// The swing heights tried, as shares of the clearance, in order.
constexpr float kRopeTripHeights[3] = {0.5f, 0.618f, 0.382f};
// The swing is damped to 0.9 of its speed a step until the rope hangs
// within this angle of straight down.
constexpr float kRopeTripDamping = 0.9f;
constexpr float kRopeTripStraightDown = 0.01f;
// Across distances of the swing: the anchor over the target, the end
// near enough for the planned anchor.
constexpr float kRopeTripOverTarget = 1.0f;
constexpr float kRopeTripNearTarget = 10.0f;
// Across speed, in either direction, above which the swing lets go and fires again.
constexpr float kRopeTripFastSwing = 10.0f;
// Across speed towards the target below which a slowing swing counts as turning back.
constexpr float kRopeTripSlowSwing = 1.0f;

// Looked up afresh on each call, so a trial and a replay each get the rope that is active at that
// moment.
NinjaRope* ActiveRope() {
  CreaturesService* pMan = CreaturesService::Running();
  return pMan ? NinjaRopeService::AsRope(pMan->GetNinjaRope()) : nullptr;
}

}  // namespace

AIRopeMan& AIRopeMan::GetInstance() {
  static AIRopeMan* s_pInstance = new AIRopeMan();
  return *s_pInstance;
}

// Leaves both plans alone, so StartReplay can restore m_Plan before StartRoping comes through
// here.
void AIRopeMan::ClearState() {
  m_Stack.clear();
  m_iPrevCommand = kNoCommand;
  m_iSpare = kNoCommand;
  m_uElapsed = 0;
  m_uStepTimer = 0;
  m_fPrevSpeedX = 0.0f;
  m_uSpareWord = 0;
}

void AIRopeMan::AbortPlan() { ClearState(); }

void AIRopeMan::StartRoping() {
  ClearState();
  // Run from the top: select, aim, fire, wait for the hook, reel in,
  // swing, reel out, let go.
  for (uint32_t command :
       {ROPE_CANCEL, ROPE_REEL_OUT, ROPE_SWING, ROPE_REEL_IN, ROPE_EXTEND, ROPE_FIRE, ROPE_AIM, ROPE_SELECT})
    m_Stack.push(command, "rope");
}

bool AIRopeMan::QuickTest() {
  LandscapeService* pMan = LandscapeService::Running();
  if (!pMan) return false;
  const BaseLandscape& land = *pMan->GetLandscape();
  const float reach = NinjaRope::GetMaxRopeLength() * land.GetPixelsPerWorldUnitDown();
  // Converts the rope's reach to whole pixels, clamped first because converting a float outside
  // the integer's range is undefined.
  const uint32_t limit = reach > 0.0f ? (reach < 4294967295.0f ? (uint32_t)reach : 0xFFFFFFFFu) : 0;
  const Plan& p = m_Plan;
  const int32_t roofFrom = land.GetCaveRoof(land.WorldToPixelX(p.m_fFromX), land.WorldToPixelRow(p.m_fFromY), limit);
  const int32_t roofTo = land.GetCaveRoof(land.WorldToPixelX(p.m_fToX), land.WorldToPixelRow(p.m_fToY), limit);
  // A negative row means no roof was found within the rope's reach, so there is nothing to hook on
  // to.
  if (roofFrom < 0 || roofTo < 0) return false;
  const float roofFromY = land.PixelToWorldY(roofFrom);
  const float roofToY = land.PixelToWorldY(roofTo);
  m_Plan.m_fRoofHeight = roofToY;
  // Measures the clearance from the higher point to the lower roof, so the swing height suits both
  // ends. With points at 10 and 50 and roofs at 150 and 130, the clearance is 130 - 50 = 80 and
  // the heights tried are 90, 99.44 and 80.56.
  const float higher = p.m_fFromY > p.m_fToY ? p.m_fFromY : p.m_fToY;
  const float lowerRoof = roofFromY < roofToY ? roofFromY : roofToY;
  const float clearance = lowerRoof - higher;
  // Written as a negated comparison so that a clearance that is not a number is refused too.
  if (!(clearance >= kMinClearance)) return false;
  for (float share : kRopeTripHeights) {
    const float height = higher + share * clearance;
    XVector3 to{p.m_fToX, height, 0.0f};
    // The first height with an unblocked level line between the two columns wins.
    if (!land.RayCheck(XVector3{p.m_fFromX, height, 0.0f}, to)) {
      m_Plan.m_fSwingHeight = height;
      return true;
    }
  }
  return false;
}

// Returning true means the search is already over without a trip; false means UpdateSearch must
// now be called each step.
bool AIRopeMan::StartSearch(float fromX, float fromY, float toX, float toY) {
  m_Plan.m_fFromX = fromX;
  m_Plan.m_fFromY = fromY;
  m_Plan.m_fToX = toX;
  m_Plan.m_fToY = toY;
  if (!QuickTest()) return true;
  CreaturesService* pMan = CreaturesService::Running();
  if (!pMan || !pMan->GetPhantomPlob()) return true;
  pMan->StartPlobRopeTest(XVector3{fromX, fromY, 0.0f});
  pMan->GetPhantomPlob()->m_Pad.Clear();
  StartRoping();
  return false;
}

void AIRopeMan::EndTrial() {
  if (CreaturesService* pMan = CreaturesService::Running()) {
    pMan->EndPlobRopeTest();
    if (Plob* pPhantom = pMan->GetPhantomPlob()) pPhantom->m_Pad.Clear();
  }
  // An empty stack makes IsBusy false, so the rope is no longer given a planned anchor. The timers
  // keep their values until the next ClearState.
  m_Stack.clear();
}

bool AIRopeMan::UpdateSearch(bool& bFound) {
  bFound = false;
  CreaturesService* pMan = CreaturesService::Running();
  // Counts 16 a step, so 1875 steps reach exactly 30000 and the next one ends the trial.
  m_uElapsed += 16;
  bool bOver = !pMan || m_uElapsed > kTrialLimit;
  if (!bOver) {
    // UpdateRoping looks up the current creature and rope by itself, so the phantoms must be in
    // place around that call and be put away afterwards, in reverse order.
    pMan->ActivatePhantomPlob();
    pMan->ActivatePhantomRope();
    const bool bEnded = UpdateRoping();
    pMan->SuspendPhantomRope();
    pMan->SuspendPhantomPlob();
    if (bEnded) {
      // Only a sequence that ran to its end found the way; one whose rope
      // never hooked stops with commands left.
      bFound = m_Stack.empty();
      bOver = true;
    } else {
      // Moves the phantoms on with the pad just set. The last command's pop is noticed only on the
      // following step, so its pad state still takes effect here.
      pMan->UpdatePlobRopeTest();
      const Plob* pPhantom = pMan->GetPhantomPlob();
      bOver = !pPhantom || pPhantom->m_eState == Plob::Drowning || (pPhantom->m_uFlags & Plob::kFlagRopeHitMark);
    }
  }
  if (bOver) EndTrial();
  return bOver;
}

bool AIRopeMan::SavePath() {
  // A copy is needed because the next StartSearch overwrites m_Plan.
  m_Saved = m_Plan;
  return true;
}

void AIRopeMan::StartReplay() {
  m_Plan = m_Saved;
  StartRoping();
}

bool AIRopeMan::UpdateReplay() {
  if (!UpdateRoping()) return false;
  // A rope that never hooked leaves commands behind: they are dropped, or
  // the creature would ignore its own pad until the turn ends.
  m_Stack.clear();
  return true;
}

// Writes x and y even when it returns false. With the rope's end at 100 and the target at 130, an
// anchor at 120 gives false (30 against 20) and one at 140 gives true (30 against 40).
bool AIRopeMan::GetRopeAnchor(float& x, float& y) const {
  x = m_Plan.m_fToX;
  y = m_Plan.m_fRoofHeight;
  const NinjaRope* pRope = ActiveRope();
  if (!pRope) return false;
  float endX = 0.0f, endY = 0.0f, anchorX = 0.0f, anchorY = 0.0f;
  pRope->GetRopeEndPosition(endX, endY);
  pRope->GetRopeAnchorPosition(anchorX, anchorY);
  const float toTarget = std::fabs(m_Plan.m_fToX - endX);
  return toTarget < kRopeTripNearTarget || toTarget < std::fabs(anchorX - endX);
}

bool AIRopeMan::UpdateRoping() {
  if (m_Stack.empty()) return true;
  Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pPlob) return true;
  NinjaRope* pRope = ActiveRope();
  const uint32_t command = m_Stack.top();
  // The timer restarts when the top command changes, so each handler sees 0 on its first step.
  if ((int32_t)command != m_iPrevCommand) m_uStepTimer = 0;
  const bool bEnded = RunCommand(command, *pPlob, pRope);
  m_uStepTimer += 16;
  m_iPrevCommand = (int32_t)command;
  float vx = 0.0f, vy = 0.0f;
  if (pRope) pRope->GetRopeVelocity(vx, vy);
  // Stored after the command has run, so that Swing can compare the next step's speed with it.
  m_fPrevSpeedX = vx;
  return bEnded;
}

bool AIRopeMan::RunCommand(uint32_t command, Plob& plob, NinjaRope* pRope) {
  uint32_t& held = plob.m_Pad.m_uHeld;
  float endX = 0.0f, endY = 0.0f;
  if (pRope) pRope->GetRopeEndPosition(endX, endY);
  switch (command) {
    case ROPE_CANCEL:
    case ROPE_FIRE:
      // One press and release of cross.
      m_Stack.pop();
      // The stack runs from the top, so the release goes in first and the press runs before it.
      // Fire is thus down for one step.
      m_Stack.push(ROPE_RELEASE_CROSS, "ROPE_RELEASE_CROSS");
      m_Stack.push(ROPE_PRESS_CROSS, "ROPE_PRESS_CROSS");
      break;
    case ROPE_REEL_OUT:
      held |= Plob::kPadDown;
      // Pays out rope until its end is level with the target or below it.
      if (m_Plan.m_fToY >= endY) {
        held &= ~Plob::kPadDown;
        m_Stack.pop();
      }
      break;
    case ROPE_SWING:
      Swing(plob, pRope);
      break;
    case ROPE_REEL_IN:
      held |= Plob::kPadUp;
      // Shortens the rope until its end has risen to the height QuickTest found clear.
      if (endY >= m_Plan.m_fSwingHeight) {
        held &= ~Plob::kPadUp;
        m_Stack.pop();
      }
      break;
    case ROPE_SELECT:
      m_Stack.pop();
      if (CreaturesService* pMan = CreaturesService::Running()) {
        pMan->SetPendingWeaponUtility(kRopeWeapon);
        pMan->ApplyPendingWeaponUtility();
      }
      break;
    case ROPE_AIM:
      held |= Plob::kPadUp;
      // The angle may step past 90, so it is set to exactly 90 for a shot straight up.
      if (plob.m_fAimAngleTarget >= 90.0f) {
        plob.SetAimAngleTarget(90.0f);
        held &= ~Plob::kPadUp;
        m_Stack.pop();
      }
      break;
    case ROPE_PRESS_CROSS:
      held |= Plob::kPadFire;
      m_Stack.pop();
      break;
    case ROPE_RELEASE_CROSS:
      held &= ~Plob::kPadFire;
      m_Stack.pop();
      break;
    case ROPE_EXTEND:
      if (pRope && pRope->m_State == NinjaRope::kHooked) {
        m_Stack.pop();
      } else if (m_uStepTimer > kAttachLimit) {
        // The one place that reports an end with commands left, which is how UpdateSearch tells
        // failure from success. It comes at timer 1008, the 64th step.
        return true;
      }
      break;
    case ROPE_FALL:
      // The timer reads 0, 16, 32, 48, 64, so the fall ends on the fifth step.
      if (m_uStepTimer > kFallTime) m_Stack.pop();
      break;
    case ROPE_TARZAN:
      // Let go, fall a moment, fire again, wait for the hook, swing on.
      m_Stack.pop();
      for (uint32_t next : {ROPE_SWING, ROPE_EXTEND, ROPE_FIRE, ROPE_FALL, ROPE_CANCEL}) m_Stack.push(next, "rope");
      break;
    default:
      // Drops an unknown command, which would otherwise stay on top and stall the sequence.
      m_Stack.pop();
      break;
  }
  return false;
}

// Swing and ROPE_TARZAN take turns, each new hook moving the anchor along, until the anchor is
// within 1 of the target's x and the swing has died down.
void AIRopeMan::Swing(Plob& plob, NinjaRope* pRope) {
  if (!pRope) {
    m_Stack.pop();
    return;
  }
  float anchorX = 0.0f, anchorY = 0.0f, endX = 0.0f, endY = 0.0f, vx = 0.0f, vy = 0.0f;
  pRope->GetRopeAnchorPosition(anchorX, anchorY);
  pRope->GetRopeEndPosition(endX, endY);
  pRope->GetRopeVelocity(vx, vy);
  uint32_t& held = plob.m_Pad.m_uHeld;
  if (std::fabs(anchorX - m_Plan.m_fToX) < kRopeTripOverTarget) {
    // Over the target: damp the swing until the rope hangs straight down.
    if (std::fabs(pRope->m_SwingAngle + kRopeTripHalfPi) < kRopeTripStraightDown) {
      // Straight down over the target: the swing stops there.
      pRope->m_SwingVelocity[0] = pRope->m_SwingVelocity[1] = 0.0f;
      plob.m_Pad.Clear();
      m_Stack.pop();
    } else {
      pRope->m_SwingVelocity[0] = kRopeTripDamping * vx;
      pRope->m_SwingVelocity[1] = kRopeTripDamping * vy;
    }
    return;
  }
  // The stored speed says something about this swing only if the previous step was a swing too.
  const bool bAfterFirst = m_iPrevCommand == (int32_t)ROPE_SWING;
  float ax = 0.0f, ay = 0.0f;
  const bool bNear = GetRopeAnchor(ax, ay);
  const bool bRight = m_Plan.m_fToX > endX;
  // Towards the right, a speed falling from 1.2 to 0.8 counts as turning, while one falling from 5
  // to 4 does not.
  const bool bTurning =
      bRight ? (vx < m_fPrevSpeedX && vx < kRopeTripSlowSwing) : (vx > m_fPrevSpeedX && vx > -kRopeTripSlowSwing);
  if ((bAfterFirst && bTurning) || std::fabs(vx) > kRopeTripFastSwing || bNear) {
    plob.m_Pad.Clear();
    m_Stack.pop();
    m_Stack.push(ROPE_TARZAN, "ROPE_TARZAN");
    return;
  }
  // Clears both directions before setting one, so left and right are not held together when the
  // target changes side.
  held = (held & ~(Plob::kPadLeft | Plob::kPadRight)) | (bRight ? Plob::kPadRight : Plob::kPadLeft);
}

// The field order must match ReadState exactly.
uint32_t AIRopeMan::WriteState(SnapshotWriter& out) const {
  uint32_t n = PlannerStateIO::WriteStack(out, m_Stack);
  n += out.PutS32(m_iPrevCommand) + out.PutS32(m_iSpare) + out.PutU32(m_uElapsed) + out.PutU32(m_uStepTimer);
  n += out.PutFloat(m_fPrevSpeedX) + out.PutU32(m_uSpareWord);
  for (const Plan* p : {&m_Plan, &m_Saved}) {
    n += out.PutFloat(p->m_fSwingHeight) + out.PutFloat(p->m_fRoofHeight);
    n += out.PutFloat(p->m_fFromX) + out.PutFloat(p->m_fFromY) + out.PutFloat(p->m_fToX) + out.PutFloat(p->m_fToY);
  }
  return n;
}

uint32_t AIRopeMan::ReadState(SnapshotReader& in) {
  using PlannerStateIO::GetFinite;
  // Remembered so that a failure from an earlier record is not logged as this one's.
  const bool bWasFailed = in.IsFailed();
  uint32_t entries[AIStack::kCapacity] = {};
  int32_t top = -1;
  uint32_t n = PlannerStateIO::ReadStack(in, entries, top, (uint32_t)ROPE_LAST + 1);
  int32_t prev = kNoCommand, spare = kNoCommand;
  uint32_t elapsed = 0, timer = 0, word = 0;
  float speed = 0.0f;
  n += in.GetS32(prev) + in.GetS32(spare) + in.GetU32(elapsed) + in.GetU32(timer);
  n += GetFinite(in, speed) + in.GetU32(word);
  Plan plans[2];
  for (Plan& p : plans) {
    n += GetFinite(in, p.m_fSwingHeight) + GetFinite(in, p.m_fRoofHeight);
    n += GetFinite(in, p.m_fFromX) + GetFinite(in, p.m_fFromY) + GetFinite(in, p.m_fToX) + GetFinite(in, p.m_fToY);
  }
  if (prev < kNoCommand || prev > (int32_t)ROPE_LAST) in.Fail();
  if (in.IsFailed() && !bWasFailed)
    g_PlobsVAZ_LogContext.Error().PrintF(
        "AIRopeMan: snapshot refused (stack top %d, previous command %d, or a command or value out of range)\n",
        (int)top, (int)prev);
  // Everything is read into locals first, so a refused or merely checked snapshot leaves the
  // planner unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_Stack.Set(entries, top);
  m_iPrevCommand = prev;
  m_iSpare = spare;
  m_uElapsed = elapsed;
  m_uStepTimer = timer;
  m_fPrevSpeedX = speed;
  m_uSpareWord = word;
  m_Plan = plans[0];
  m_Saved = plans[1];
  return n;
}
