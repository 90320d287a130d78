/*
 * Runs a HUD element as a state machine whose scale drives one scene node. Initialize makes the
 * node, SetupSprites hangs the sprite set under it, and the panel and overlay builders then fill
 * that set. Show, Hide, SetActive and DoPulseEffect set m_uState and call OnTransitionBegin, which
 * picks the target scale where one is needed; LogicUpdate then moves m_fScale and calls
 * OnTransitionComplete while the outgoing state is still in place. ProcessMouseInput keeps presses
 * and clicks in the slot's record, which LogicUpdate, IsBeingPressed and IsClicked read.
 */
#include "golfhud/BaseRuvaHudElement.h"

#include <cmath>

#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "hud/HudElementData.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudSpriteSets.h"
#include "input/GameInputService.h"
#include "scoring/StatsService.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

namespace {

// Steps of the pop at which the target changes and the pop completes.
constexpr uint8_t kPopGrowStage = 1;
constexpr uint8_t kPopSettleStage = 2;
// The pop snaps to its target closer than this.
constexpr float kPopSnap = 0.05f;
constexpr float kPopRate = 0.25f;
// Pulses and activation move by this share of the distance per step and
// end within the tolerance.
constexpr float kPulseRate = 0.35f;
// Each step leaves 0.65 of the gap, so a pulse from 1.0 to 1.35 comes within the tolerance on its
// ninth step.
constexpr float kPulseTolerance = 0.01f;
// The disappearance shrinks by this much a step.
constexpr float kShrinkStep = 0.1f;

XSpriteSetInstance* EditSet(unsigned set) {
  // kNone is not an index, so it becomes null here, and the sprite writers below return early on
  // null.
  if (set == BaseRuvaHudElement::kNone) return nullptr;
  return HudService::Instance().EditHudSprites(set);
}

// The frame rectangle k of the golf sheet, in sheet pixels.
float FrameWidth(uint32_t k) { return (float)HudSpriteSets::kFrameTableA[k][2]; }
float FrameHeight(uint32_t k) { return (float)HudSpriteSets::kFrameTableA[k][3]; }

}  // namespace

BaseRuvaHudElement::BaseRuvaHudElement() = default;

BaseRuvaHudElement::~BaseRuvaHudElement() { m_pNode = nullptr; }

// ---- Set-up -------------------------------------------------------------------

void BaseRuvaHudElement::Initialize() {
  m_pNode = nullptr;
  // The node has to exist before SetupSprites, which attaches the sprite set to it and places it.
  GRM::CreateInstance("Null", m_pNode, kScene, false);
  m_fScaleFactorX = 1.0f;
  m_fScaleFactorY = 1.0f;
  m_uState = kHidden;
  m_fScale = 0.0f;
  m_fAppliedScale = 0.0f;
  m_uAppearDelay = 0;
  m_fSpareFactor = 9.0f;
  SetupSprites();
  BuildBackingPanelSprites();
  BuildOverlaySprites();
}

void BaseRuvaHudElement::CleanUp() { m_pNode = nullptr; }

// Allocates only while the index is kNone; later calls keep the set and just place the node again.
// Without a HUD manager the index stays kNone, so a later call can try again.
void BaseRuvaHudElement::SetupSprites() {
  if (m_uSpriteCount == 0) {
    m_uSpriteSet = kNone;
  } else if (m_uSpriteSet == kNone) {
    HudService& hud = HudService::Instance();
    if (hud.HasHudMan()) {
      m_uSpriteSet = hud.AllocHudSprites(m_uSpriteCount, HudSpriteSets::kHUDSpriteSet_RuvaHud1, kScene, true);
      XSpriteSetInstance* pSet = hud.EditHudSprites(m_uSpriteSet);
      if (pSet && m_pNode) m_pNode->AppendChild(pSet, nullptr);
    }
  }
  if (!m_pNode) return;
  m_pNode->SetPosition(XVector3{m_vAnchor.x, m_vAnchor.y, 0.0f}, false);
  m_pNode->SetScale(XVector3{m_fScale * m_fScaleFactorX, m_fScale * m_fScaleFactorY, 1.0f}, false);
}

// ---- Sprites --------------------------------------------------------------------

void BaseRuvaHudElement::BuildBackingPanelSprites() {
  XVector2f position{0.0f, 0.0f};
  // Sprite positions are relative to the node, so the origin centres the panel on m_vAnchor.
  _BuildBackingPanelSprites(m_uSpriteSet, 0, position, m_vPanelSize, 1.0f, true);
}

void BaseRuvaHudElement::BuildOverlaySprites() {
  if (m_uOverlayFrame == kNoOverlay) return;
  // With a count of 1 the step is multiplied by 0, so its value has no effect here.
  XVector2f step = m_vOverlayPosition;
  _BuildOverlaySprites(m_uSpriteSet, kOverlaySprite, m_uOverlayFrame, m_vOverlayPosition, m_vOverlaySize, step, 1,
                       true);
}

void BaseRuvaHudElement::_BuildOverlaySprites(unsigned set, unsigned first, unsigned char frame, XVector2f& position,
                                              XVector2f& size, XVector2f& step, unsigned count, bool bVisible) {
  XSpriteSetInstance* pSet = EditSet(set);
  if (!pSet || count == 0) return;
  const uint32_t n = pSet->GetNumSprites();
  if (first >= n) return;
  // The subtraction cannot wrap because first < n here, whereas first + count could. With 12
  // sprites, first 9 and count 5, three are written.
  if (count > n - first) count = n - first;
  uint8_t* pFrames = pSet->EditSpriteFrames();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  XColor4ub* pColours = pSet->EditSpriteColors();
  for (unsigned i = 0; i < count; ++i) {
    const unsigned s = first + i;
    pFrames[s] = frame;
    pVisible[s] = bVisible ? 1 : 0;
    pPositions[s] = XCoord3f{position.x + (float)i * step.x, position.y + (float)i * step.y, 0.0f};
    pSizes[s] = size;
    pColours[s] = kOpaqueWhite;
  }
}

void BaseRuvaHudElement::_BuildBackingPanelSprites(unsigned set, unsigned first, XVector2f& position, XVector2f& size,
                                                   float scale, bool bVisible) {
  XSpriteSetInstance* pSet = EditSet(set);
  // The nine slices must fit as a whole; otherwise nothing is written and the sprites keep what
  // they had.
  if (!pSet || first + 9 > pSet->GetNumSprites()) return;
  const float s = scale * m_fPanelScale;
  // Distance from the centre to the outer columns, so that edges meet: with a 16-pixel corner, an
  // inner width of 100 and s = 0.3, dx is 17.4, and the corner's half width 2.4 leaves 15, the
  // centre's half width. Frame 0 alone sets the offsets, so the other outer frames have to match
  // its dimensions to join without gaps.
  const float dx = (FrameWidth(0) + size.x) * 0.5f * s;
  const float dy = (FrameHeight(0) + size.y) * 0.5f * s;
  const float x = position.x, y = position.y;
  // Position and unscaled size of each slice, upper row first; the right
  // column is mirrored by its negative width.
  const XVector2f at[9] = {
      {x - dx, y + dy}, {x, y + dy},      {x + dx, y + dy}, {x - dx, y},      {x, y},
      {x + dx, y},      {x - dx, y - dy}, {x, y - dy},      {x + dx, y - dy},
  };
  // These are half extents, in the order of the positions above; index k is also the sheet frame
  // of the slice.
  const XVector2f half[9] = {
      {FrameWidth(0) / 2.0f, FrameHeight(0) / 2.0f},
      {size.x / 2.0f, FrameHeight(1) / 2.0f},
      {-FrameWidth(2) / 2.0f, FrameHeight(2) / 2.0f},
      {FrameWidth(3) / 2.0f, size.y / 2.0f},
      {size.x / 2.0f, size.y / 2.0f},
      {-FrameWidth(5) / 2.0f, size.y / 2.0f},
      {FrameWidth(6) / 2.0f, FrameHeight(6) / 2.0f},
      {size.x / 2.0f, FrameHeight(7) / 2.0f},
      {-FrameWidth(8) / 2.0f, FrameHeight(8) / 2.0f},
  };
  uint8_t* pFrames = pSet->EditSpriteFrames();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  XColor4ub* pColours = pSet->EditSpriteColors();
  for (unsigned k = 0; k < 9; ++k) {
    const unsigned i = first + k;
    pFrames[i] = (uint8_t)k;
    pVisible[i] = bVisible ? 1 : 0;
    pColours[i] = kOpaqueWhite;
    pPositions[i] = XCoord3f{at[k].x, at[k].y, 0.0f};
    pSizes[i] = XVector2f{half[k].x * s, half[k].y * s};
  }
}

void BaseRuvaHudElement::_SetSpritesVisibility(unsigned set, unsigned first, bool bVisible, unsigned count) {
  XSpriteSetInstance* pSet = EditSet(set);
  if (!pSet) return;
  const uint32_t n = pSet->GetNumSprites();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  // Comparing i - first with count avoids the sum first + count, so an oversized count stops at
  // the end of the set instead of wrapping.
  for (unsigned i = first; i < n && i - first < count; ++i) pVisible[i] = bVisible ? 1 : 0;
}

void BaseRuvaHudElement::SetSpritesVisibility(bool bVisible) {
  _SetSpritesVisibility(m_uSpriteSet, 0, bVisible, m_uSpriteCount);
}

void BaseRuvaHudElement::SetSpritesColour(unsigned set, unsigned count, XColor4ub colour) {
  XSpriteSetInstance* pSet = EditSet(set);
  if (!pSet) return;
  const uint32_t n = pSet->GetNumSprites();
  if (count > n) count = n;
  XColor4ub* pColours = pSet->EditSpriteColors();
  for (unsigned i = 0; i < count; ++i) pColours[i] = colour;
}

// ---- Transitions ----------------------------------------------------------------

void BaseRuvaHudElement::LogicUpdate() {
  switch (m_uState) {
    case kAppearing:
      // Until the letterbox is idle neither the delay nor the pop advances; the scale holds where
      // it is.
      if (!IsLetterboxIdle()) break;
      if (m_uPopStage == 0) {
        if (m_uAppearDelay != 0) {
          --m_uAppearDelay;
        } else {
          m_fTargetScale = kPopScale;
          m_uPopStage = kPopGrowStage;
        }
      } else {
        const float d = m_fTargetScale - m_fScale;
        m_fScale += d * kPopRate;
        // d is the distance before this step's move. Stage 1 changes the target to 1.0 ahead of
        // the assignment below, so the scale goes straight to 1.0; the next step finds d = 0 and
        // completes in stage 2.
        if (std::fabs(d) < kPopSnap) {
          if (m_uPopStage == kPopGrowStage) {
            m_fTargetScale = 1.0f;
          } else if (m_uPopStage == kPopSettleStage) {
            // Called before the state changes, so an override still sees kAppearing.
            OnTransitionComplete();
            m_uState = kShown;
          }
          m_fScale = m_fTargetScale;
          ++m_uPopStage;
        }
      }
      break;
    case kActivating:
    case kDeactivating:
      // With kFlagNoGrow the base neither scales nor advances these two states.
      if (m_uFlags & kFlagNoGrow) break;
      [[fallthrough]];
    case kPulseOut:
    case kPulseBack:
      m_fScale -= (m_fScale - m_fTargetScale) * kPulseRate;
      if (std::fabs(m_fScale - m_fTargetScale) <= kPulseTolerance) {
        // Completion must see the old state: leaving kDeactivating is what clears kFlagActive. The
        // scale is not snapped, so it can rest up to 0.01 from its target.
        OnTransitionComplete();
        if (m_uState == kActivating)
          m_uState = kActive;
        else if (m_uState == kPulseOut)
          m_uState = kPulseBack;
        else
          m_uState = kShown;
        // Begin must see the new state: entering kPulseBack is what sets the target back to 1.0.
        OnTransitionBegin();
      }
      break;
    case kDisappearing:
      // Shrinks linearly, in about ten steps from 1.0. The sprites stay visible until the scale
      // reaches zero.
      m_fScale -= kShrinkStep;
      if (m_fScale <= 0.0f) {
        SetSpritesVisibility(false);
        OnTransitionComplete();
        m_uState = kHidden;
      }
      break;
    default:
      break;
  }

  if (m_fScale != m_fAppliedScale) {
    m_fAppliedScale = m_fScale;
    if (m_pNode) m_pNode->SetScale(XVector3{m_fScale, m_fScale, 1.0f}, false);
  }
  // The slot is unknown until ProcessMouseInput has run, so there is no press feedback before
  // then.
  const HudElementData* pRecord = m_uElementId != kNone ? GetRecord(m_uElementId) : nullptr;
  const bool bPressed = pRecord && m_bClickable && IsUsableNow() && pRecord->m_uPressedArea == kZoneMain;
  if (bPressed) {
    SetSpritesColour(m_uSpriteSet, m_uSpriteCount, kPressedColour);
    // The press factor is applied to the node and not to m_fScale, so it does not disturb a
    // running transition: an active element at 1.2 is drawn at 1.08.
    if (m_pNode) m_pNode->SetScale(XVector3{kPressedScale * m_fScale, kPressedScale * m_fScale, 1.0f}, false);
  } else {
    // The first m_uSpriteCount sprites are recoloured on each step, so another tint written to
    // them lasts only until the next LogicUpdate.
    SetSpritesColour(m_uSpriteSet, m_uSpriteCount, kOpaqueWhite);
    if (m_pNode) m_pNode->SetScale(XVector3{m_fScale, m_fScale, 1.0f}, false);
  }
}

void BaseRuvaHudElement::Show(TransitionMethodEnum method) {
  // A disappearing element can be called back; its pop then starts from the current scale.
  if (m_uState != kHidden && m_uState != kDisappearing) return;
  SetSpritesVisibility(true);
  m_uState = kAppearing;
  if (method != kTransition_Immediate) {
    m_fTargetScale = kPopScale;
    // Cleared before OnTransitionBegin so that an override can set its own delay there.
    m_uAppearDelay = 0;
    m_uPopStage = 0;
    OnTransitionBegin();
  } else {
    OnTransitionBegin();
    m_fScale = 1.0f;
    // Cleared after OnTransitionBegin, which may have set a delay that an immediate show must not
    // keep.
    m_uAppearDelay = 0;
    OnTransitionComplete();
    m_uState = kShown;
  }
}

void BaseRuvaHudElement::Hide(TransitionMethodEnum method) {
  if (m_uState == kHidden || m_uState == kDisappearing) return;
  if (m_uState == kActivating || m_uState == kActive || m_uState == kDeactivating) {
    // Ends the activation first, so that overrides see a completed deactivation before the
    // disappearance begins.
    m_uState = kDeactivating;
    OnTransitionComplete();
  }
  m_uState = kDisappearing;
  OnTransitionBegin();
  if (method == kTransition_Immediate) {
    SetSpritesVisibility(false);
    // The state is still kDisappearing here, which is what lets the completion clear the flags.
    OnTransitionComplete();
    m_uState = kHidden;
  }
}

void BaseRuvaHudElement::SetActive(bool bActive, uint32_t) {
  if (bActive) {
    if (m_uState == kHidden || m_uState == kActivating || m_uState == kActive || m_uState == kDisappearing) return;
    // Activation cuts a running pop short: the scale jumps to 1.0 and the appearance is completed
    // before activating starts.
    if (m_uState == kAppearing) {
      m_fScale = 1.0f;
      OnTransitionComplete();
      m_uState = kShown;
    }
    m_uState = kActivating;
    OnTransitionBegin();
  } else if (m_uState == kActivating || m_uState == kActive || m_uState == kChosen) {
    m_uState = kDeactivating;
    OnTransitionBegin();
  }
}

void BaseRuvaHudElement::DoPulseEffect() {
  if (m_uState != kShown) return;
  m_uState = kPulseOut;
  OnTransitionBegin();
}

void BaseRuvaHudElement::OnTransitionBegin() {
  switch (m_uState) {
    case kAppearing:
      m_uFlags |= kFlagAppeared;
      break;
    case kActivating:
      // Without growth the target scale is left alone, but the element still counts as active
      // through its flag.
      if (!(m_uFlags & kFlagNoGrow)) m_fTargetScale = kActiveScale;
      m_uFlags |= kFlagActive;
      break;
    case kDeactivating:
    case kPulseBack:
      m_fTargetScale = 1.0f;
      break;
    case kPulseOut:
      m_fTargetScale = kPulseScale;
      break;
    default:
      break;
  }
}

// Acts on the state being left, so callers must change m_uState after this call, not before.
void BaseRuvaHudElement::OnTransitionComplete() {
  if (m_uState == kDeactivating)
    m_uFlags &= (uint8_t)~kFlagActive;
  else if (m_uState == kDisappearing)
    m_uFlags &= (uint8_t) ~(kFlagAppeared | kFlagActive);
}

// ---- Mouse ------------------------------------------------------------------------

HudElementData* BaseRuvaHudElement::GetRecord(uint32_t slot) { return HudService::Instance().GetHudElementData(slot); }

bool BaseRuvaHudElement::IsReplayPlaying() { return GameInputService::Instance()->IsReplaying(); }

bool BaseRuvaHudElement::IsLetterboxIdle() { return StatsService::Instance().IsLetterboxOut(); }

bool BaseRuvaHudElement::IsUsableNow() const {
  if (m_bUsableWithBagOpen) return true;
  TurnsService* pTurn = TurnsService::Running();
  return !pTurn || !pTurn->IsWeaponsPanelOpen();
}

bool BaseRuvaHudElement::ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bReset) {
  m_uElementId = slot;
  HudElementData* pRecord = GetRecord(slot);
  if (!pRecord) return false;
  HudElementData& r = *pRecord;
  if (bReset) {
    // A button held through the reset must be let go before it can start a new press.
    r.m_bReleasePending = 1;
    r.m_uPressedArea = kZoneNone;
    r.m_uClickedArea = kZoneNone;
    return false;
  }
  if (!m_bClickable) return false;
  // During a replay the state test is skipped, so a hidden element goes on to the hit test too.
  // Otherwise a button held while hidden cannot turn into a press when the element appears.
  if (!IsReplayPlaying() && (m_uState == kHidden || m_uState == kDisappearing)) {
    if (bDown) r.m_bReleasePending = 1;
    return false;
  }

  // The boxes use the unscaled panel size. With the anchor at (240, 136) and a 100 x 20 panel, the
  // main zone spans x 190 to 290 and y 123 to 149, and the second zone x 290 to 390. The bounds
  // themselves are outside.
  const float w = m_vPanelSize.x, h = m_vPanelSize.y * kHitHeightFactor;
  const float ax = m_vAnchor.x, ay = m_vAnchor.y;
  const bool bInY = ay - h / 2.0f < y && y < ay + h / 2.0f;
  uint32_t zone = kZoneNone;
  if (m_bSecondZone && bInY && ax + w / 2.0f < x && x < ax + 3.0f * w / 2.0f)
    zone = kZoneSecond;
  else if (bInY && ax - w / 2.0f < x && x < ax + w / 2.0f)
    zone = kZoneMain;
  const bool bInside = zone != kZoneNone;

  if (r.m_bReleasePending) {
    if (!bDown) r.m_bReleasePending = 0;
    return bInside;
  }
  if (r.m_uPressedArea == kZoneNone) {
    if (zone == kZoneNone) {
      // A press begun outside must be released first, so dragging onto the button does not press
      // it.
      if (bDown) r.m_bReleasePending = 1;
      return false;
    }
    if (bDown) r.m_uPressedArea = zone;
    return true;
  }
  if (r.m_uPressedArea == zone) {
    if (bDown) return true;
    // A click is a release in the zone where the press began; it stays in the record until it is
    // consumed, reset or cancelled.
    r.m_uClickedArea = zone;
    r.m_uPressedArea = kZoneNone;
    return true;
  }
  // The press keeps the pointer captured after it leaves the zone; releasing there cancels it,
  // while returning first still allows the click.
  if (bDown) return true;
  r.m_uPressedArea = kZoneNone;
  r.m_uClickedArea = kZoneNone;
  return bInside;
}

bool BaseRuvaHudElement::IsClicked(uint32_t slot, uint32_t zone) {
  if (slot == kNone || !m_bClickable || !IsUsableNow()) return false;
  HudElementData* pRecord = GetRecord(slot);
  // A click in another zone is left in the record, so asking about one zone does not use up the
  // other's click.
  if (!pRecord || pRecord->m_uClickedArea != zone) return false;
  pRecord->ConsumeClick();
  return true;
}

bool BaseRuvaHudElement::IsBeingPressed(uint32_t slot, uint32_t zone) {
  if (slot == kNone || !m_bClickable || !IsUsableNow()) return false;
  const HudElementData* pRecord = GetRecord(slot);
  return pRecord && pRecord->m_uPressedArea == zone;
}
