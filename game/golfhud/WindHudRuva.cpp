/*
 * Shows the wind as an arrow, a picture and a strength digit on a panel at the safe area's top
 * right. While the panel is shown, LogicUpdate polls the game's wind and touches the sprites and
 * text only when it differs from m_fShownWind. Initialize and the transitions put kNoWind there,
 * so the next check compares with that mark and not with the last wind drawn.
 */
#include "golfhud/WindHudRuva.h"

#include <cmath>

#include "Xrm/XSpriteSetInstance.h"
#include "golfhud/RuvaHudParts.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "turns/GameLogic.h"

namespace {

constexpr float kWindSpareFactor = 16.0f;
constexpr float kWindTextScale = 16.0f;
const XVector3 kWindTextPosition{8.0f, -6.0f, 0.0f};
constexpr uint32_t kWindAppearDelay = 5;
const XVector2f kWindArrowPosition{-5.0f, -4.0f};
const XVector2f kWindArrowSize{5.0f, 8.0f};
const XVector2f kWindPicturePosition{0.0f, 2.0f};
const XVector2f kWindPictureSize{22.0f, 23.0f};

}  // namespace

WindHudRuva::WindHudRuva() = default;

WindHudRuva::~WindHudRuva() { m_pStrengthText = nullptr; }

const char* WindHudRuva::GetStrengthText(float wind) {
  const float strength = std::fabs(wind);
  if (strength > 0.75f) return "4";
  if (strength > 0.5f) return "3";
  if (strength > 0.25f) return "2";
  if (strength > 0.0f) return "1";
  return "0";
}

void WindHudRuva::SetupSprites() {
  m_uSpriteCount = 11;
  const HudMan2::SafeRect rect = HudService::Instance().GetHudSafeRect();
  m_vAnchor = XVector2f{rect.m_fRight, rect.m_fTop - 20.0f};
  m_vPanelSize = XVector2f{40.0f, 40.0f};
  m_uOverlayFrame = kArrowFrame;
  m_vOverlayPosition = kWindArrowPosition;
  m_vOverlaySize = kWindArrowSize;
  m_fPanelScale = 0.3f;
  BaseRuvaHudElement::SetupSprites();
  if (m_pNode) m_pNode->SetOrientation(XVector3{0.0f, 0.0f, 0.08f}, false);
}

void WindHudRuva::BuildOverlaySprites() {
  XSpriteSetInstance* pSet = HudService::Instance().EditHudSprites(m_uSpriteSet);
  // Only the picture's index is checked against the set's size, so kArrowSprite has to stay below
  // kPictureSprite.
  if (!pSet || pSet->GetNumSprites() <= kPictureSprite) return;
  const XColor4ub white{255, 255, 255, 255};
  uint8_t* pFrames = pSet->EditSpriteFrames();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  XColor4ub* pColours = pSet->EditSpriteColors();
  pFrames[kArrowSprite] = kArrowFrame;
  pVisible[kArrowSprite] = 1;
  pPositions[kArrowSprite] = XCoord3f{kWindArrowPosition.x, kWindArrowPosition.y, 0.0f};
  pSizes[kArrowSprite] = kWindArrowSize;
  pColours[kArrowSprite] = white;
  pFrames[kPictureSprite] = kPictureFrame;
  pVisible[kPictureSprite] = 1;
  pPositions[kPictureSprite] = XCoord3f{kWindPicturePosition.x, kWindPicturePosition.y, 0.0f};
  pSizes[kPictureSprite] = kWindPictureSize;
  pColours[kPictureSprite] = white;
}

void WindHudRuva::Initialize() {
  BaseRuvaHudElement::Initialize();
  m_fSpareFactor = kWindSpareFactor;
  m_pStrengthText = RuvaHudParts::CreateText(kTextScene, 0, kWindTextPosition, kWindTextScale, "WindHudRuva");
  if (m_pStrengthText && m_pNode) m_pNode->AppendChild(m_pStrengthText.Get(), nullptr);
  m_fShownWind = kNoWind;
}

void WindHudRuva::CleanUp() {
  m_pStrengthText = nullptr;
  BaseRuvaHudElement::CleanUp();
}

void WindHudRuva::LogicUpdate() {
  BaseRuvaHudElement::LogicUpdate();
  // Tested after the base's step, so a state change made there already counts in this update.
  if (m_uState == kShown) UpdateWindIndicator();
}

void WindHudRuva::UpdateWindIndicator() {
  // Without a game there is no wind: the game logic then answers 0.
  const float wind = GameLogic::GetWindSpeed();
  if (wind == m_fShownWind) return;
  m_fShownWind = wind;
  if (XSpriteSetInstance* pSet = HudService::Instance().EditHudSprites(m_uSpriteSet)) {
    if (pSet->GetNumSprites() > kPictureSprite) {
      // A negative width mirrors a sprite: above the threshold the arrow's 5 becomes -5 and the
      // picture's 22 becomes -22. The sign is applied to the constants, not the current sizes, so
      // repeated calls don't flip the sprites back.
      const bool bRight = wind > kMirrorThreshold;
      XVector2f* pSizes = pSet->EditSpriteSizes();
      pSizes[kArrowSprite].x = bRight ? -kWindArrowSize.x : kWindArrowSize.x;
      pSizes[kPictureSprite].x = bRight ? -kWindPictureSize.x : kWindPictureSize.x;
      // In a dead calm only the arrow goes; the picture stays, with "0" as its text.
      pSet->EditSpriteVisibilities()[kArrowSprite] = wind != 0.0f ? 1 : 0;
    }
  }
  RuvaHudParts::SetText(m_pStrengthText.Get(), GetStrengthText(wind));
}

void WindHudRuva::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  m_uAppearDelay = kWindAppearDelay;
  if (m_uState == kAppearing) {
    // LogicUpdate doesn't poll until the state is kShown, so the indicator is refreshed here for
    // the panel to come in with the current wind.
    m_fShownWind = kNoWind;
    RuvaHudParts::SetVisible(m_pStrengthText.Get(), true);
    UpdateWindIndicator();
  } else if (m_uState == kDisappearing) {
    RuvaHudParts::SetVisible(m_pStrengthText.Get(), false);
  }
}

void WindHudRuva::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  // Makes the first poll after the transition compare with the mark again.
  m_fShownWind = kNoWind;
  if (m_uState == kAppearing) RuvaHudParts::SetVisible(m_pStrengthText.Get(), true);
}
