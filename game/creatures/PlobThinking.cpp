// Plob: the thought bubble of a computer creature while its turn is
// planned, and the input tests the computer player runs on the phantom copy
// of its creature: the copy is put at a start, stepped through its own
// logic update on a private clock, and each step's outcome is written to
// the test's record.

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/TaskMan.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"

namespace {

// A new bubble waits this long after the last one; a bubble still thinking
// after the longer time shows again.
constexpr uint32_t kThinkRepeatMin = 200;
constexpr uint32_t kThinkAgain = 5000;
constexpr float kBubbleScale = 5.0f;
constexpr float kThinkPi = 3.14159265f;

// Without a task manager the clock reads 0.
uint32_t ThinkTaskTime() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

void PlaceThoughtMesh(BaseMesh* pMesh, const XVector3& position, float scale) {
  if (!pMesh || !pMesh->m_pMesh) return;
  pMesh->m_pMesh->SetPosition(position, true);
  pMesh->m_pMesh->SetScale(XVector3{scale, scale, scale}, true);
}

// The offset grows with the creature: at scale 2 the bubble offset of 2.5 and 7 becomes 5 and 14.
XVector3 ThoughtOffset(const XVector3& base, const XVector3& offset, float scale) {
  return XVector3{base.x + scale * offset.x, base.y + scale * offset.y, base.z + scale * offset.z};
}

}  // namespace

// The names and kNumThoughtIcons must change together: too many names do not compile, and too few
// leave null pointers at the end.
const char* const Plob::ThoughtAnimName[Plob::kNumThoughtIcons] = {
    "QuestionMark", "BewareCliff", "BewareWater", "BewareMine",  "BewareBarrel", "SeeCrate", "DestroyLand", "SeekCover",
    "ShowOff",      "Revenge",     "HitBarrel",   "KnockOnMine", "KillEnemy",    "Drown",    "Multikill",   "Alert"};
const XVector3 Plob::kThoughtBubbleOffsetVec = {2.5f, 7.0f, 0.0f};
const XVector3 Plob::kThoughtIconOffsetVec = {0.0f, 0.0f, 0.0f};

// ---- Thought bubble -----------------------------------------------------------

void Plob::HaveAThink(uint32_t icon) {
  // The icon is stored even when the call is turned down below as too early. Once a bubble is
  // shown it is set back to 0.
  m_uThoughtIcon = icon;
  const uint32_t now = ThinkTaskTime();
  // The unsigned difference stays right when the clock wraps: from 4294967286 to 5 it gives 15.
  if (now - m_uLastThinkTime < kThinkRepeatMin) return;
  m_uLastThinkTime = now;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  BaseMesh* pBubble = pMan ? pMan->GetThoughtBubble() : nullptr;
  if (pBubble) {
    const int32_t think = pBubble->GetAnimID("Think");
    if (think >= 0) pBubble->PlayAnim((uint32_t)think, 1.0f, false, false, 0.0f, false);
  }
  m_uThoughtIcon = 0;
  const XVector3 bubble = ThoughtOffset(GetPosition(), kThoughtBubbleOffsetVec, m_fScale);
  if (pBubble) PlaceThoughtMesh(pBubble, bubble, kBubbleScale * m_fScale);
  // The flags are set and the draw below is made even when there is no bubble mesh, so the logic
  // stream does not depend on what is loaded.
  m_uFlags |= kFlagBubbleShown | kFlagThinking;
  // The draw keeps every peer's logic stream in step; its value is unused.
  (void)XApp::SSRLogicalRandUInt(2);
}

void Plob::PostUpdate_Thinks(uint32_t time) {
  if (!(m_uFlags & kFlagBubbleShown)) return;
  // Repeated on every update while the creature thinks, so a weapon or utility brought out in the
  // meantime is put away again.
  if (m_uFlags & kFlagThinking) {
    HideWeapon();
    CancelCurrentUtility(kNone);
  }
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (BaseMesh* pBubble = pMan ? pMan->GetThoughtBubble() : nullptr)
    PlaceThoughtMesh(pBubble, ThoughtOffset(GetPosition(), kThoughtBubbleOffsetVec, m_fScale), kBubbleScale * m_fScale);
  // The time must come from the same clock as ThinkTaskTime, which set m_uLastThinkTime.
  // HaveAThink stamps it anew, so the bubble repeats once more than 5000 has passed.
  if ((m_uFlags & kFlagThinking) && time - m_uLastThinkTime > kThinkAgain) HaveAThink(m_uThoughtIcon);
}

void Plob::StopThinking() {
  m_uFlags &= ~kFlagThinking;
  // Once the turn is over the weapon stays away; only the thinking flag is cleared.
  if (m_uFlags & kFlagTurnOver) return;
  m_uFlags &= ~kFlagWeaponPose;
  m_uFlags |= kFlagWeaponOut;
  SelectWeaponUtility(m_uSelected);
}

// ---- Input tests ----------------------------------------------------------------

void Plob::MarkSimulationFallen() {
  // Outside an input test there is no record and the call does nothing.
  if (m_pSimData) m_pSimData->m_bFallen = 1;
}

namespace {

// The common start of every test: the copy still, upright in gravity, at
// the point, with its fall forgotten and the private clock at 0.
void PrepareTestCopy(Plob& p, const XVector3& start) {
  p.SetPosition(start, true);
  // The previous position is moved along, so the jump to the start does not look like movement in
  // the first step.
  p.m_vPrevPosition = start;
  p.ChangePlobState(Plob::Idle);
  // Velocity, gravity and the fall are set after the change to Idle, so they hold whatever that
  // change does to them.
  p.SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  p.m_fGravityFactor = 1.0f;
  p.m_fFallTopY = 0.0f;
  p.m_uFlags &= ~Plob::kFlagLongFall;
  p.m_uTestClock = 0;
  p.EnableCollisions(CollisionMan::kClassCrate);
}

}  // namespace

// Returns 1 when the test cannot run, for want of a record or because the start is blocked, and 0
// otherwise, even for an unknown type. The first logic step is taken here at clock 0.
uint32_t Plob::StartPlobInputTest(uint32_t type, PlobSimData* pSim) {
  m_pSimData = pSim;
  if (!pSim) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Plob: an input test without a record\n");
    return 1;
  }
  PrepareTestCopy(*this, pSim->m_vStartPosition);
  m_fWindFactor = 0.0f;
  // With none left, m_uUtility keeps the value it had.
  if (g_Turns->GetTeamAmmo(PlobMan::GetRunningCurrentTeam(), kUtilityParachute) > 0) m_uUtility = kUtilityParachute;
  if (CollisionsService* pColl = CollisionsService::Running()) {
    uint32_t count = 0;
    // Anything but a creature touching the copy's sphere at the start rules the test out.
    pColl->SphereCheck(GetPosition(), m_fCollisionRadius, this, count, ~CollisionMan::kClassPlob);
    if (count != 0) return 1;
  }
  switch (type) {
    case kTestWalkLeft:
    case kTestWalkRight: {
      const bool bRight = type == kTestWalkRight;
      // The walk button stays held over all the steps until StopPlobInputTest releases it.
      m_Pad.m_uHeld |= bRight ? kPadRight : kPadLeft;
      m_eFacing = bRight ? 1 : 0;
      SetOrientation(0.0f, bRight ? kThinkPi : 0.0f, 0.0f, true);
      m_fWalkSpeed = bRight ? m_fWalkSpeedScale : -m_fWalkSpeedScale;
      LogicUpdate(m_uTestClock);
      break;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
      // Types 3 and 4 face right, 2 and 5 face left.
      const bool bRight = type == 3 || type == 4;
      m_eFacing = bRight ? 1 : 0;
      SetOrientation(0.0f, bRight ? kThinkPi : 0.0f, 0.0f, true);
      m_Pad.m_uHeld |= kPadJump;
      LogicUpdate(m_uTestClock);
      // Jump is held for a single logic update, so the later steps do not press it again.
      m_Pad.m_uHeld &= ~kPadJump;
      if (type >= 4) m_uStateStep = 4;
      break;
    }
    default:
      g_PlobsVAZ_LogContext.Warning().PrintF("Plob: unknown input test %u\n", (unsigned)type);
      break;
  }
  return 0;
}

// Each call makes the record describe one step of 16 on the private clock: the start is
// overwritten with the present position, and MarkSimulationFallen may set the fallen flag during
// the update.
void Plob::UpdatePlobInputTest() {
  if (!m_pSimData) return;
  m_pSimData->m_vStartPosition = GetPosition();
  m_pSimData->m_bFallen = 0;
  m_uTestClock += 16;
  LogicUpdate(m_uTestClock);
  // The record is tested again because the logic update may have let go of it.
  if (!m_pSimData) return;
  m_pSimData->m_vEndPosition = GetPosition();
  m_pSimData->m_uState = m_eState;
  // Keeps the copy from settling, so that the next step still moves it.
  SetAtRest(false);
}

// Only the walks hold a button between steps; the jumps have already released theirs.
void Plob::StopPlobInputTest(uint32_t type) {
  if (type == kTestWalkLeft) m_Pad.m_uHeld &= ~kPadLeft;
  if (type == kTestWalkRight) m_Pad.m_uHeld &= ~kPadRight;
}

void Plob::EndPlobInputTest(uint32_t type) {
  StopPlobInputTest(type);
  m_fFallTopY = 0.0f;
  m_uFlags &= ~kFlagLongFall;
  // The record belongs to the caller and may go with the test.
  m_pSimData = nullptr;
}

// Walks the copy towards m_vTargetPos, which the caller must have set beforehand.
void Plob::StartRuvaPlobInputTest(PlobSimData* pSim) {
  m_pSimData = pSim;
  if (!pSim) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Plob: a walk test without a record\n");
    return;
  }
  PrepareTestCopy(*this, pSim->m_vStartPosition);
  m_fWindFactor = 0.0f;
  DisableCollisions(CollisionMan::kClassRound | CollisionMan::kClassMine);
  const float f = AutoWalkFactor(std::fabs(m_vTargetPos.x - pSim->m_vStartPosition.x));
  // From x = 10 to a target at 4 the copy walks left with a negative speed. Equal x counts as
  // right.
  const bool bLeft = pSim->m_vStartPosition.x > m_vTargetPos.x;
  m_uFlags2 |= bLeft ? kFlag2WalkLeft : kFlag2WalkRight;
  m_Pad.m_uHeld |= bLeft ? kPadLeft : kPadRight;
  m_eFacing = bLeft ? 0 : 1;
  SetOrientation(0.0f, bLeft ? 0.0f : kThinkPi, 0.0f, true);
  m_fWalkSpeed = bLeft ? -(f * m_fWalkSpeedScale) : f * m_fWalkSpeedScale;
  LogicUpdate(m_uTestClock);
}

void Plob::UpdateRuvaPlobInputTest() {
  if (!m_pSimData) return;
  m_pSimData->m_vStartPosition = GetPosition();
  m_pSimData->m_bFallen = 0;
  m_uTestClock += 16;
  const float f = AutoWalkFactor(std::fabs(m_vTargetPos.x - GetPosition().x));
  // The factor follows the distance still to go, but the direction comes from the sign of the
  // current speed, not from the side the target is on.
  m_fWalkSpeed = m_fWalkSpeed < 0.0f ? -(f * m_fWalkSpeedScale) : f * m_fWalkSpeedScale;
  LogicUpdate(m_uTestClock);
  if (!m_pSimData) return;
  m_pSimData->m_vEndPosition = GetPosition();
  m_pSimData->m_uState = m_eState;
  SetAtRest(false);
}

void Plob::EndRuvaPlobInputTest() {
  // Both buttons and both walk flags are cleared, since the direction is not passed in.
  m_Pad.m_uHeld &= ~(kPadLeft | kPadRight);
  m_fFallTopY = 0.0f;
  m_uFlags &= ~kFlagLongFall;
  m_uFlags2 &= ~(kFlag2WalkLeft | kFlag2WalkRight);
  m_pSimData = nullptr;
}

void Plob::StartPlobRopeTest(const XVector3& start) {
  PrepareTestCopy(*this, start);
  m_uFlags &= ~(0x8000u | 0x10000u);
}

// There is no record for this test; the caller reads the outcome from the copy itself.
void Plob::UpdatePlobRopeTest() {
  m_uTestClock += 16;
  LogicUpdate(m_uTestClock);
}

void Plob::StartPlobBlastTest(const Plob* pSource, const XVector3& push) {
  if (!pSource) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Plob: a blast test without a creature to start from\n");
    return;
  }
  PrepareTestCopy(*this, pSource->GetPosition());
  // The blast leaves the velocity to its caller: the push throws the copy.
  SetVelocity(push, true);
  BlastPlob(push, false);
}

bool Plob::UpdatePlobBlastTest(XVector3& out) {
  m_uTestClock += 16;
  LogicUpdate(m_uTestClock);
  out = GetPosition();
  // True ends the test: the copy has come to Idle, is drowning, or has used up the time limit,
  // which stops a copy that never settles. The position is written on every step, the last one
  // included.
  return m_eState == Idle || m_eState == Drowning || m_uTestClock > kBlastTestLimit;
}
