/*
 * Simulates a rope as a stack of straight segments and draws it. LogicUpdate runs the flight,
 * tests the hold and draws; the swing is stepped by outside calls, which need the order
 * HandleInput, CalculateRopePosition, SetRopeEndPosition where the hand must be moved, then
 * CheckForLandscapeIntersection. These pass m_EndMove and m_LengthChange on to each other within a
 * step. m_SwingLength and m_SwingAngle describe just the last segment, from the lowest fixed node
 * to the hand, while m_RopeLength is the whole. Swing velocity is in units per 16 ms step, and an
 * angle of minus half pi hangs straight down.
 */
#include "battle/NinjaRope.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "ai/api/IRopePlanner.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "profile/UserProfileMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(NinjaRope, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6C1D3E52, 0x8B47,
                      0x4F29, 0xA3D1, 0x57E0B92C4A16);
ZYM_INTERFACE_MAP(NinjaRope, ZYM_INTERFACE(IXSerializable));

bool g_bApplyRopeTweaks = true;

namespace {

constexpr float kRopePiValue = 3.14159265f;
constexpr float kRopeHalfPi = 1.57079633f;
// The values before the scheme's factor, by RopeTweakEnum.
constexpr float kRopeTweakBase[NinjaRope::kNumTweaks] = {0.2f,        9.6f,  1.5f,    4.5f, 0.0f,
                                                         0.31415927f, -0.1f, 0.9925f, 0.6f, 200.0f};
// The change of a length below which a pending change counts as none.
constexpr float kRopeTinyChange = 0.00001f;
// Units per second to units per 16 ms step.
constexpr float kRopeStepSeconds = 0.016f;

BaseLandscape* RopesLandscape() {
  LandscapeService* pMan = LandscapeService::Running();
  return pMan ? pMan->GetLandscape() : nullptr;
}

float RopeClamp(float v, float limit) {
  if (v < -limit) return -limit;
  if (v > limit) return limit;
  return v;
}

// Whether the creature on this rope cannot be seen by whoever watches.
bool RopeHiddenFromViewer(const Plob* pPlob) {
  return pPlob && (pPlob->m_uFlags2 & Plob::kFlag2Invisible) && !pPlob->m_bVisible;
}

}  // namespace

NinjaRope::NinjaRope() = default;

NinjaRope::~NinjaRope() {
  m_pSections = nullptr;
  m_pHook = nullptr;
}

float NinjaRope::GetRopeTweak(RopeTweakEnum tweak) {
  if (tweak >= kNumTweaks) return 0.0f;
  const float base = kRopeTweakBase[tweak];
  if (!g_bApplyRopeTweaks) return base;
  const uint8_t b =
      UserProfileMan::GetPatchTweak(CommonGameData::GetScheme(), kFirstTweakEntry + tweak / 2, (tweak & 1) != 0);
  // A byte of 100 keeps the base value, 0 leaves a tenth of it and 255 gives about 2.4 times. A
  // maximum length of 200 with a byte of 50 becomes 200 * 0.55 = 110.
  const float factor = (float)b / 100.0f * 0.9f + 0.1f;
  return base * factor;
}

// Mirrors the rope's angle about the vertical, folds it into the lower half plane and clamps it
// around straight down. A rope at -0.785 mirrors to -2.356; with the base range of 0.314 the lower
// limit is -1.885, and that is returned.
float NinjaRope::CalculateTarzanAngle(float angle) {
  const float t = std::atan2(-std::fabs(std::sin(angle)), -std::cos(angle));
  const float range = GetRopeTweak(kTweakReleaseRange);
  const float low = -kRopeHalfPi - range;
  const float high = -kRopeHalfPi + range;
  if (t < low) return low;
  if (t > high) return high;
  return t;
}

// ---- Life -------------------------------------------------------------------------

void NinjaRope::Initialize() {
  BaseEntity::Initialize();
  m_State = kIdle;
  m_AnchorNode = kNoNode;
  m_EndNode = kNoNode;
  m_RopeLength = m_SwingLength = m_LengthChange = 0.0f;
  m_Reserved[0] = m_Reserved[1] = 0;
  m_EndMove = XVector3{0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < kNumNodes; ++i) {
    m_aNodes[i] = Node{0.0f, 0.0f};
    m_aNodeSide[i] = kSideNone;
  }
  m_SwingVelocity[0] = m_SwingVelocity[1] = 0.0f;
  m_SwingAngle = -kRopeHalfPi;
  m_bKicked = false;
  m_TarzanAngle = -kRopeHalfPi;
  m_TestTime = 0;
  m_pSections = nullptr;
  m_pHook = nullptr;
  // The phantom rope stops here with both graphics pointers null, so SetPhantom has to come before
  // Initialize to spare it the hook and the sections.
  if (m_bPhantom) return;
  ZymPtr<IXResourceInstance> pHook;
  if (ZYM_SUCCEEDED(GRM::CreateInstance("NinjaropeHook", pHook, kHookScene, false)) && pHook) {
    m_pHook = pHook;
    m_pHook->SetVisibility(false);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("NinjaRope: no instance of \"NinjaropeHook\"\n");
  }
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance("RopeSection", pInstance, kSectionScene, false);
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSections = static_cast<XSpriteSetInstance*>(pInstance.Get());
    m_pSections->SetNumSprites(kNumSections);
    for (uint32_t i = 0; i < kNumSections; ++i) {
      m_pSections->EditSpriteVisibilities()[i] = 0;
      m_pSections->EditSpriteFrames()[i] = 0;
      m_pSections->EditSpriteSizes()[i] = XVector2f{0.75f, 0.75f};
      m_pSections->EditSpriteColors()[i] = XColor4ub{255, 255, 255, 255};
    }
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("NinjaRope: no sprite-set instance of \"RopeSection\"\n");
  }
}

// Besides the state this proves at least one segment, which lets the other methods use m_EndNode +
// 1 and m_AnchorNode - 1 as indices.
bool NinjaRope::InUse() const { return m_State != kIdle && m_AnchorNode < kNumNodes && m_EndNode < m_AnchorNode; }

// Both ends start on the same point with a nominal length of 5, to which FlyOut adds on later
// updates. The angle points from the tip back to the hand, so the line flies the opposite way:
// -1.57 shoots straight up. The swing velocity is set later, in Hook.
void NinjaRope::ResetRope(const XVector3& start, float angle) {
  for (uint32_t i = 0; i < kNumNodes; ++i) {
    m_aNodes[i] = Node{0.0f, 0.0f};
    m_aNodeSide[i] = kSideNone;
  }
  m_AnchorNode = kAnchorIndex;
  m_EndNode = kFirstEndIndex;
  m_aNodes[kAnchorIndex] = Node{start.x, start.y};
  m_aNodes[kFirstEndIndex] = Node{start.x, start.y};
  m_RopeLength = kMinLength;
  m_SwingLength = kMinLength;
  m_LengthChange = 0.0f;
  m_SwingAngle = angle;
  m_EndMove = XVector3{0.0f, 0.0f, 0.0f};
  m_State = kFlying;
}

void NinjaRope::HideGraphics() {
  if (m_pHook) m_pHook->SetVisibility(false);
  if (XSpriteSetInstance* p = m_pSections.Get()) {
    const uint32_t n = p->GetNumSprites() < kNumSections ? p->GetNumSprites() : kNumSections;
    for (uint32_t i = 0; i < n; ++i) p->EditSpriteVisibilities()[i] = 0;
  }
}

// Only a hooked rope has a swing to take a release direction from; one cancelled in flight keeps
// the earlier m_TarzanAngle. The node indices stay, so the position queries still answer with the
// last points.
void NinjaRope::CancelRope() {
  if (m_State == kHooked) m_TarzanAngle = CalculateTarzanAngle(m_SwingAngle);
  m_State = kIdle;
  HideGraphics();
}

void NinjaRope::LetGo() {
  m_TarzanAngle = CalculateTarzanAngle(m_SwingAngle);
  m_State = kIdle;
  HideGraphics();
}

void NinjaRope::PostRestoreSnapshot() {
  BaseEntity::PostRestoreSnapshot();
  // Visibility is not part of the record. A rope restored as idle is not drawn again, so without
  // this the sections shown before the restore would stay visible.
  HideGraphics();
}

// ---- The step -----------------------------------------------------------------------

bool NinjaRope::IsRopeState(const Plob* pCurrent) const {
  if (!pCurrent) return false;
  return pCurrent->m_eState == Plob::OnNinjaRope || (pCurrent->m_uFlags & Plob::kFlagRopeFired) != 0;
}

// The time passed in is ignored: each call is one fixed step. A shot that hooks in FlyOut goes on
// to the hold test and the drawing in the same call.
int32_t NinjaRope::LogicUpdate(uint32_t) {
  if (m_State == kIdle || !InUse()) return 16;
  Plob* pCurrent = PlobMan::GetRunningCurrentPlob();
  // The rope moves only while the current creature is using it.
  if (!IsRopeState(pCurrent)) return 16;
  if (m_State == kFlying) {
    FlyOut(pCurrent);
    if (m_State == kIdle) return 16;
  }
  if (m_State == kHooked) {
    BaseLandscape* pLand = RopesLandscape();
    const Node& anchor = m_aNodes[m_AnchorNode];
    // Hook tries to set the anchor in open space just off the surface, so a box is tested here;
    // the point alone could seem to have lost its hold at once.
    if (pLand && pLand->IsBoxEmpty(anchor.x, anchor.y, 1.0f, 1.0f, nullptr, nullptr)) {
      // The land holding the hook is gone.
      LetGo();
      return 16;
    }
  }
  Draw(pCurrent);
  return 16;
}

// Lengthens the line by one step and traces it whole from hand to tip. With base values and a hand
// at rest the length runs 14.6, 24.2 and so on to 197 on the twentieth step; the next, 206.6, is
// past 200 and ends the shot.
void NinjaRope::FlyOut(Plob* pCurrent) {
  m_RopeLength += GetRopeTweak(kTweakShotStep);
  if (!(m_RopeLength < GetMaxRopeLength())) {
    // Nothing met within reach: the shot fails.
    m_State = kIdle;
    HideGraphics();
    return;
  }
  const Node origin = m_aNodes[m_EndNode];
  float ax = 0.0f, ay = 0.0f;
  if (pCurrent && pCurrent->IsAI() && g_RopePlanner->GetRopeAnchor(ax, ay))
    m_SwingAngle = std::atan2(origin.y - ay, origin.x - ax);
  const XVector3 from{origin.x, origin.y, 0.0f};
  XVector3 tip{origin.x - m_RopeLength * std::cos(m_SwingAngle), origin.y - m_RopeLength * std::sin(m_SwingAngle),
               0.0f};
  BaseLandscape* pLand = RopesLandscape();
  const bool bHit = pLand && pLand->RayCheck(from, tip);
  m_aNodes[m_AnchorNode] = Node{tip.x, tip.y};
  if (bHit) Hook(origin, tip, pCurrent);
}

void NinjaRope::Hook(const Node& origin, const XVector3& hit, Plob* pCurrent) {
  BaseLandscape* pLand = RopesLandscape();
  if (!pLand) return;
  const float across = pLand->GetWorldUnitsPerPixelAcross();
  const float down = pLand->GetWorldUnitsPerPixelDown();
  // One and a half times the larger pixel side is more than a pixel's diagonal, which is at most
  // 1.41 times that side, so the step leaves the pixel that was hit.
  const float g = 1.5f * (across > down ? across : down);
  const float c = std::cos(m_SwingAngle);
  const float s = std::sin(m_SwingAngle);
  Node anchor{hit.x, hit.y};
  if (pLand->GetLandAt(hit.x, hit.y)) {
    // Inside land: back towards the creature, or out along the normal.
    anchor = Node{hit.x + g * c, hit.y + g * s};
    if (pLand->GetLandAt(anchor.x, anchor.y)) {
      bool bFailed = false;
      // The normal is tried only when stepping back along the rope still ends in land. If no
      // normal is found either, the stepped-back point is kept.
      const XVector3 normal = pLand->GetLandNormalAt(hit.x, hit.y, -c, -s, &bFailed);
      if (!bFailed) anchor = Node{hit.x + g * normal.x, hit.y + g * normal.y};
    }
  }
  m_aNodes[m_AnchorNode] = anchor;
  const float dx = anchor.x - origin.x;
  const float dy = anchor.y - origin.y;
  m_RopeLength = std::sqrt(dx * dx + dy * dy);
  m_SwingLength = m_RopeLength;
  if (pCurrent) {
    const XVector3& v = pCurrent->GetVelocity();
    // Velocity per second becomes velocity per step, so the creature's motion carries into the
    // swing: 100 units a second is 1.6 a step.
    m_SwingVelocity[0] = v.x * kRopeStepSeconds;
    m_SwingVelocity[1] = v.y * kRopeStepSeconds;
  } else {
    m_SwingVelocity[0] = m_SwingVelocity[1] = 0.0f;
  }
  m_State = kHooked;
}

// Also measures the rope: the sum of the segments goes into m_RopeLength, on which the climbing
// limits and the next flight step rest. It therefore has to run for the phantom rope and for a
// hidden creature too, and only the graphics are skipped or hidden for them.
void NinjaRope::Draw(Plob* pCurrent) {
  const bool bShown = !RopeHiddenFromViewer(pCurrent);
  XSpriteSetInstance* pSections = m_bPhantom ? nullptr : m_pSections.Get();
  const uint32_t sprites =
      pSections ? (pSections->GetNumSprites() < kNumSections ? pSections->GetNumSprites() : kNumSections) : 0;
  for (uint32_t i = 0; i < sprites; ++i) pSections->EditSpriteVisibilities()[i] = 0;
  uint32_t sprite = 0;
  float total = 0.0f;
  for (uint32_t k = m_AnchorNode; k > m_EndNode; --k) {
    const Node& upper = m_aNodes[k];
    const Node& lower = m_aNodes[k - 1];
    const float dx = lower.x - upper.x;
    const float dy = lower.y - upper.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    total += length;
    if (sprites == 0 || !(length > 0.0f)) continue;
    const float ux = dx / length;
    const float uy = dy / length;
    // One section a unit along the segment, from its upper node; the
    // numbers run on from segment to segment and wrap round.
    for (float d = 0.0f; d < length; d += 1.0f) {
      pSections->EditSpritePositions()[sprite] = XCoord3f{upper.x + d * ux, upper.y + d * uy, 0.0f};
      pSections->EditSpriteVisibilities()[sprite] = bShown ? 1 : 0;
      // When a rope needs more than 220 sections the index returns to 0, and the sections first
      // placed at the anchor are moved on to the rest of the rope.
      sprite = sprite + 1 < sprites ? sprite + 1 : 0;
    }
  }
  if (m_pHook && !m_bPhantom) {
    const Node& anchor = m_aNodes[m_AnchorNode];
    const Node& next = m_aNodes[m_AnchorNode - 1];
    const float dx = next.x - anchor.x;
    const float dy = next.y - anchor.y;
    m_pHook->SetPosition(XVector3{anchor.x, anchor.y, 0.0f}, false);
    m_pHook->SetScale(XVector3{2.0f, 2.0f, 2.0f}, false);
    m_pHook->SetOrientation(XVector3{0.0f, 0.0f, std::atan2(dy, -dx) + kRopePiValue}, false);
    m_pHook->SetVisibility(bShown);
  }
  m_RopeLength = total;
}

// ---- Input and the pendulum ---------------------------------------------------------

void NinjaRope::HandleInput(uint32_t input) {
  const float kick = 0.5f * GetRopeTweak(kTweakKick);
  const float climb = GetRopeTweak(kTweakClimbStep);
  switch (input) {
    case 0:
      m_SwingVelocity[0] += -kick;
      m_SwingVelocity[1] += -kick;
      m_bKicked = true;
      break;
    case 1:
      m_SwingVelocity[0] += kick;
      m_SwingVelocity[1] += -kick;
      m_bKicked = true;
      break;
    case 2:
      if (m_RopeLength + climb <= GetMaxRopeLength()) {
        m_SwingLength += climb;
        m_LengthChange = climb;
      }
      break;
    case 3:
      // The last segment, too, stays at 5 or more: behind a kink the
      // whole rope is longer than it.
      if (m_SwingLength > kMinLength && m_SwingLength - climb >= kMinLength && m_RopeLength - climb >= kMinLength) {
        m_SwingLength -= climb;
        m_LengthChange = -climb;
      }
      break;
    default:
      break;
  }
}

// Treats the last segment as a rigid pendulum about the node above the hand. d is the velocity
// across the segment, positive when the angle falls; the part along the rope is dropped. From rest
// at angle 0 and length 10 with base values, vy is -0.1 * 0.9925 = -0.09925, so d is 0.09925 and
// the angle becomes about -0.0099.
void NinjaRope::CalculateRopePosition() {
  if (m_State != kHooked || !InUse()) return;
  const float length = m_SwingLength;
  // A rope without a last segment cannot swing (only a damaged record
  // gives one).
  if (!(length > kRopeTinyChange)) return;
  const float maxSpeed = GetRopeTweak(kTweakMaxSpeed);
  float vx = m_SwingVelocity[0];
  float vy = m_SwingVelocity[1];
  vy += GetRopeTweak(kTweakGravity);
  const float damping = GetRopeTweak(kTweakDamping);
  vx *= damping;
  vy *= damping;
  float a = m_SwingAngle;
  const float d = vx * std::sin(a) - vy * std::cos(a);
  a -= d / length;
  m_SwingAngle = a;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const Node& pivot = m_aNodes[m_EndNode + 1];
  const Node old = m_aNodes[m_EndNode];
  const Node end{pivot.x + length * c, pivot.y + length * s};
  m_aNodes[m_EndNode] = end;
  // The climb is taken out of the move, which leaves only the swing. The wrap test then starts
  // from the old hand position already shifted along the rope, and climbing adds nothing to the
  // sweep.
  m_EndMove = XVector3{end.x - m_LengthChange * c - old.x, end.y - m_LengthChange * s - old.y, 0.0f};
  // The limit holds for each axis by itself, so a diagonal speed can reach 1.41 times it.
  m_SwingVelocity[0] = RopeClamp(d * s, maxSpeed);
  m_SwingVelocity[1] = RopeClamp(d * -c, maxSpeed);
}

// In flight this only moves the point the line is traced from. Once hooked, the angle follows the
// new position but m_SwingLength does not, so without a bounce the next pendulum step puts the
// hand back at that distance from the pivot.
void NinjaRope::SetRopeEndPosition(const XVector3& position, bool bBounce) {
  if (!InUse()) return;
  m_aNodes[m_EndNode] = Node{position.x, position.y};
  if (m_State == kHooked) {
    const Node& pivot = m_aNodes[m_EndNode + 1];
    m_SwingAngle = std::atan2(position.y - pivot.y, position.x - pivot.x);
  }
  if (!bBounce) return;
  const float bounce = GetRopeTweak(kTweakBounce);
  float vx = -m_SwingVelocity[0] * bounce;
  float vy = -m_SwingVelocity[1] * bounce;
  if (m_bKicked) {
    vx *= 2.0f;
    vy *= 2.0f;
    const float l2 = vx * vx + vy * vy;
    if (l2 > 1e-10f && l2 < 2.0f) {
      const float scale = 2.0f / std::sqrt(l2);
      vx *= scale;
      vy *= scale;
    }
    m_bKicked = false;
  }
  const float maxSpeed = GetRopeTweak(kTweakMaxSpeed);
  m_SwingVelocity[0] = RopeClamp(vx, maxSpeed);
  m_SwingVelocity[1] = RopeClamp(vy, maxSpeed);
  m_EndMove = XVector3{0.0f, 0.0f, 0.0f};
  // The climb of this step is undone with the bounce and then cleared, so a second bounce cannot
  // take it off twice. This works only before CheckForLandscapeIntersection, which clears
  // m_LengthChange itself.
  if (std::fabs(m_LengthChange) > kRopeTinyChange) {
    m_SwingLength -= m_LengthChange;
    m_LengthChange = 0.0f;
  }
}

// ---- Wrapping round the land ----------------------------------------------------------

bool NinjaRope::ScanSectorForLand(const Node& pivot, const Node& start, float moveX, float moveY, Sweep& out) const {
  BaseLandscape* pLand = RopesLandscape();
  if (!pLand) return false;
  const float across = pLand->GetWorldUnitsPerPixelAcross();
  const float down = pLand->GetWorldUnitsPerPixelDown();
  const float scale = across < down ? across : down;
  if (!(scale > 0.0f)) return false;
  const float q = std::sqrt(moveX * moveX + moveY * moveY) / scale;
  // A huge or broken move is swept in at most kMaxSweepSteps steps.
  const int32_t n = q >= 0.0f ? (q < (float)kMaxSweepSteps ? (int32_t)q : kMaxSweepSteps) : 0;
  const float ix = moveX / (float)(n + 1);
  const float iy = moveY / (float)(n + 1);
  for (int32_t k = 1; k <= n + 1; ++k) {
    const XVector3 from{start.x + (float)k * ix, start.y + (float)k * iy, 0.0f};
    XVector3 to{pivot.x, pivot.y, 0.0f};
    if (pLand->RayCheck(from, to)) {
      // Both points are set back by one increment: the contact, so that the kink lies on the side
      // the rope came from, and the hand, to its place before this trace, where the next sweep
      // starts.
      out.contact = Node{to.x - ix, to.y - iy};
      out.before = Node{from.x - ix, from.y - iy};
      return true;
    }
  }
  return false;
}

// Pushes a kink: the hand's slot takes the contact and the hand moves one index down, so the first
// kink lands in 62 and the hand in 61. The side comes from the sign of d, as in
// CalculateRopePosition, and RemoveKinks depends on it. The caller must renew the swing length and
// angle.
bool NinjaRope::AddKinkNode(const Node& contact) {
  // With the stack full no further kink is added.
  if (m_EndNode == 0) return false;
  const Node end = m_aNodes[m_EndNode];
  const float d = m_SwingVelocity[0] * std::sin(m_SwingAngle) - m_SwingVelocity[1] * std::cos(m_SwingAngle);
  m_aNodes[m_EndNode] = contact;
  m_aNodeSide[m_EndNode] = d > 0.0f ? kSideOne : kSideTwo;
  --m_EndNode;
  m_aNodes[m_EndNode] = end;
  return true;
}

// Drops kinks from the hand upwards and stops at the first that still holds. A straightened kink
// is also kept while land lies between its two neighbours.
void NinjaRope::RemoveKinks() {
  BaseLandscape* pLand = RopesLandscape();
  while (m_EndNode + 1 < m_AnchorNode) {
    const uint32_t kink = m_EndNode + 1;
    const Node& e = m_aNodes[m_EndNode];
    const Node& q = m_aNodes[kink];
    const Node& nNode = m_aNodes[kink + 1];
    // The sign of this cross product tells which way the rope bends at the kink. With the node
    // above at (0, 10), a side-one kink at (0, 0) and the hand at (-5, -5), c is 50 and the kink
    // holds; with the hand at (1, -5), c is -10 and it has been passed.
    const float c = (q.x - e.x) * (nNode.y - q.y) - (q.y - e.y) * (nNode.x - q.x);
    const uint8_t side = m_aNodeSide[kink];
    const bool bPassed = (side == kSideOne && c < kRopeTinyChange) || (side == kSideTwo && c > -kRopeTinyChange);
    if (!bPassed) return;
    XVector3 to{nNode.x, nNode.y, 0.0f};
    if (pLand && pLand->RayCheck(XVector3{e.x, e.y, 0.0f}, to)) return;
    m_aNodes[kink] = e;
    m_aNodeSide[kink] = kSideNone;
    m_EndNode = kink;
  }
}

void NinjaRope::CheckForLandscapeIntersection() {
  if (m_State != kHooked || !InUse()) return;
  m_LengthChange = 0.0f;
  const uint32_t endBefore = m_EndNode;
  // A copy, because AddKinkNode moves the hand to another slot while the sweep still needs its
  // position.
  const Node e = m_aNodes[m_EndNode];
  Node start{e.x - m_EndMove.x, e.y - m_EndMove.y};
  float moveX = m_EndMove.x;
  float moveY = m_EndMove.y;
  Sweep sweep{};
  bool bFound = ScanSectorForLand(m_aNodes[m_EndNode + 1], start, moveX, moveY, sweep);
  if (bFound) {
    // Each kink is followed by the sweep from just before its contact to
    // the end, round the new kink, while land is found.
    while (bFound && AddKinkNode(sweep.contact)) {
      start = sweep.before;
      moveX = e.x - start.x;
      moveY = e.y - start.y;
      bFound = ScanSectorForLand(m_aNodes[m_EndNode + 1], start, moveX, moveY, sweep);
    }
  } else {
    RemoveKinks();
  }
  // The swing velocity is left alone, so its part across the new segment carries on and a shorter
  // segment turns faster: with d = 1 a length of 50 turns 0.02 radians a step, a length of 10
  // turns 0.1.
  if (m_EndNode != endBefore) {
    const Node& pivot = m_aNodes[m_EndNode + 1];
    const Node& end = m_aNodes[m_EndNode];
    const float dx = end.x - pivot.x;
    const float dy = end.y - pivot.y;
    m_SwingLength = std::sqrt(dx * dx + dy * dy);
    m_SwingAngle = std::atan2(dy, dx);
  }
}

// ---- Cuts and queries ------------------------------------------------------------------

void NinjaRope::CheckForRopeCut(const XVector3& centre, float radius) {
  if (m_State != kHooked || !InUse()) return;
  for (uint32_t k = m_AnchorNode; k > m_EndNode; --k) {
    const Node& a = m_aNodes[k];
    const Node& b = m_aNodes[k - 1];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float l2 = dx * dx + dy * dy;
    if (!(l2 > kRopeTinyChange)) continue;
    // t is the nearest point as a fraction from a to b, held to 0 to 1 so that the line beyond the
    // ends does not count. For (0, 10) to (0, 0) and a centre at (2, -1), t of 1.1 becomes 1 and
    // the distance is 2.24.
    float t = ((centre.x - a.x) * dx + (centre.y - a.y) * dy) / l2;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float px = a.x + t * dx - centre.x;
    const float py = a.y + t * dy - centre.y;
    if (std::sqrt(px * px + py * py) < radius) {
      if (Plob* pCurrent = PlobMan::GetRunningCurrentPlob()) pCurrent->StopUsingNinjaRope();
      // The creature's let-go cancels the manager's active rope; this one
      // is cut whichever that is.
      if (m_State != kIdle) CancelRope();
      return;
    }
  }
}

void NinjaRope::GetRopeAnchorPosition(float& x, float& y) const {
  // Before the first shot the index is kNoNode and x and y are left untouched, so the caller must
  // set them first.
  if (m_AnchorNode >= kNumNodes) return;
  x = m_aNodes[m_AnchorNode].x;
  y = m_aNodes[m_AnchorNode].y;
}

void NinjaRope::GetRopeEndPosition(float& x, float& y) const {
  if (m_EndNode >= kNumNodes) return;
  x = m_aNodes[m_EndNode].x;
  y = m_aNodes[m_EndNode].y;
}

void NinjaRope::GetRopeVelocity(float& x, float& y) const {
  x = m_SwingVelocity[0];
  y = m_SwingVelocity[1];
}

// ---- The phantom rope's trials ----------------------------------------------------------

void NinjaRope::StartPlobRopeTest() {
  // Nodes and swing stay from the last trial until ResetRope and Hook set them again.
  m_State = kIdle;
  m_TestTime = 0;
}

void NinjaRope::UpdatePlobRopeTest() {
  m_TestTime += 16;
  LogicUpdate(m_TestTime);
}

// ---- Snapshots ------------------------------------------------------------------------

uint32_t NinjaRope::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_State);
  n += out.PutU32(m_AnchorNode);
  n += out.PutU32(m_EndNode);
  n += out.PutFloat(m_RopeLength);
  n += out.PutFloat(m_SwingLength);
  n += out.PutFloat(m_LengthChange);
  n += out.PutU32(m_Reserved[0]);
  n += out.PutU32(m_Reserved[1]);
  n += out.PutFloat(m_EndMove.x);
  n += out.PutFloat(m_EndMove.y);
  n += out.PutFloat(m_EndMove.z);
  for (const Node& node : m_aNodes) {
    n += out.PutFloat(node.x);
    n += out.PutFloat(node.y);
  }
  for (uint8_t side : m_aNodeSide) n += out.PutU8(side);
  n += out.PutFloat(m_SwingVelocity[0]);
  n += out.PutFloat(m_SwingVelocity[1]);
  n += out.PutFloat(m_SwingAngle);
  n += out.PutU8(m_bKicked ? 1 : 0);
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutFloat(m_TarzanAngle);
  n += out.PutU32(m_TestTime);
  n += out.PutU8(m_bPhantom ? 1 : 0);
  for (int i = 0; i < 3; ++i) n += out.PutU8(0);
  return n + BaseEntity::SnapshotTo(out);
}

// Everything is read into locals first, so a refused record, or a pass that only checks, leaves
// the rope's own fields as they were.
uint32_t NinjaRope::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0;
  uint32_t anchor = 0, end = 0, reserved[2] = {}, testTime = 0;
  float ropeLength = 0.0f, swingLength = 0.0f, change = 0.0f, move[3] = {}, velocity[2] = {}, angle = 0.0f,
        tarzan = 0.0f;
  Node nodes[kNumNodes] = {};
  uint8_t sides[kNumNodes] = {};
  uint8_t kicked = 0, phantom = 0, pad = 0;
  uint32_t n = in.GetS32(state);
  n += in.GetU32(anchor);
  n += in.GetU32(end);
  n += in.GetFloat(ropeLength);
  n += in.GetFloat(swingLength);
  n += in.GetFloat(change);
  n += in.GetU32(reserved[0]);
  n += in.GetU32(reserved[1]);
  for (float& m : move) n += in.GetFloat(m);
  for (Node& node : nodes) {
    n += in.GetFloat(node.x);
    n += in.GetFloat(node.y);
  }
  for (uint8_t& side : sides) n += in.GetU8(side);
  n += in.GetFloat(velocity[0]);
  n += in.GetFloat(velocity[1]);
  n += in.GetFloat(angle);
  n += in.GetU8(kicked);
  for (int i = 0; i < 3; ++i) n += in.GetU8(pad);
  n += in.GetFloat(tarzan);
  n += in.GetU32(testTime);
  n += in.GetU8(phantom);
  for (int i = 0; i < 3; ++i) n += in.GetU8(pad);

  bool bOk = state >= kIdle && state <= kLastState;
  bOk = bOk && (anchor == kNoNode || anchor < kNumNodes) && (end == kNoNode || end < kNumNodes);
  // A rope in use holds its nodes as a stack below the anchor.
  bOk = bOk && (state == kIdle || (anchor < kNumNodes && end < anchor));
  for (uint8_t side : sides) bOk = bOk && side <= kSideTwo;
  // The phantom flag is compared here and not restored below, because Initialize has already made
  // the graphics, or left them out, according to it.
  bOk = bOk && kicked <= 1 && phantom <= 1 && (phantom != 0) == m_bPhantom;
  bool bFinite = std::isfinite(ropeLength) && std::isfinite(swingLength) && std::isfinite(change) &&
                 std::isfinite(angle) && std::isfinite(tarzan) && std::isfinite(velocity[0]) &&
                 std::isfinite(velocity[1]);
  for (float m : move) bFinite = bFinite && std::isfinite(m);
  for (const Node& node : nodes) bFinite = bFinite && std::isfinite(node.x) && std::isfinite(node.y);
  if (!in.IsFailed() && !(bOk && bFinite)) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "NinjaRope: snapshot refused (state %d, anchor node %u, end node %u, kicked %u, phantom %u%s)\n", (int)state,
        anchor, end, (unsigned)kicked, (unsigned)phantom, bFinite ? "" : ", a value not finite");
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_State = state;
    m_AnchorNode = anchor;
    m_EndNode = end;
    m_RopeLength = ropeLength;
    m_SwingLength = swingLength;
    m_LengthChange = change;
    m_Reserved[0] = reserved[0];
    m_Reserved[1] = reserved[1];
    m_EndMove = XVector3{move[0], move[1], move[2]};
    for (uint32_t i = 0; i < kNumNodes; ++i) {
      m_aNodes[i] = nodes[i];
      m_aNodeSide[i] = sides[i];
    }
    m_SwingVelocity[0] = velocity[0];
    m_SwingVelocity[1] = velocity[1];
    m_SwingAngle = angle;
    m_bKicked = kicked != 0;
    m_TarzanAngle = tarzan;
    m_TestTime = testTime;
  }
  return n + BaseEntity::RestoreFrom(in);
}
