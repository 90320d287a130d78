/*
 * Shows a value as one or two digit sprites over a world point. Create sets up the sprite set and
 * leaves it hidden. The setters and Restore only change fields, and the sprites do not follow
 * until the next Update, which projects the point to the HUD, has LayoutDigits work out the
 * picture and copies it into the sprites.
 */
#include "visuals/HudNumber.h"

#include <cmath>

#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "shell/api/IApplication.h"

// Digit d has frame d + 1, since frame 0 is the dash; LayoutDigits counts on this order.
const uint16_t HudNumber::kFrames[kNumFrames][4] = {
    {0, 32, 22, 22}, {2, 53, 34, 44}, {42, 53, 20, 44}, {71, 53, 31, 44}, {107, 53, 32, 44}, {146, 53, 34, 44},
    {2, 1, 31, 44},  {42, 1, 33, 44}, {81, 1, 29, 44},  {118, 1, 33, 44}, {157, 1, 33, 44},  {39, 42, 22, 12}};

namespace {

constexpr float kDigitWidth = 2.975f;
constexpr float kDigitHeight = 3.85f;
constexpr float kTextureSize = 512.0f;
constexpr XColor4ub kLowColour = {255, 128, 128, 255};
constexpr XColor4ub kHighColour = {0, 255, 0, 255};
constexpr XColor4ub kWhite = {255, 255, 255, 255};

}  // namespace

void HudNumber::Create(const char* pOwner, uint8_t scene) {
  m_pSprites = nullptr;
  m_bShown = 0;
  m_uValue = 0;
  m_vPosition = XVector3{0.0f, 0.0f, 0.0f};
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = ZymGetGrm() ? GRM::CreateInstance("HUD3D", pInstance, scene, false) : ZYM_E_FAIL;
  // The type is checked before the static_cast below, and m_pSprites was cleared above, so a
  // failure here leaves Update with nothing to draw.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("%s: no sprite-set instance of \"HUD3D\"\n", pOwner);
    return;
  }
  m_pSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
  XSpriteSetInstance* p = m_pSprites.Get();
  p->SetNumSprites(2);
  p->SetNumFrames(kNumFrames);
  for (uint32_t i = 0; i < 2; ++i) {
    p->EditSpriteVisibilities()[i] = 0;
    p->EditSpriteColors()[i] = kWhite;
    p->EditSpriteFrames()[i] = 1;
    p->EditSpriteSizes()[i] = XVector2f{kDigitWidth, kDigitHeight};
  }
  for (uint32_t f = 0; f < kNumFrames; ++f) {
    const uint16_t* pFrame = kFrames[f];
    p->EditFramePositions()[f] = XCoord2f{pFrame[0] / kTextureSize, pFrame[1] / kTextureSize};
    p->EditFrameSizes()[f] = XVector2f{pFrame[2] / kTextureSize, pFrame[3] / kTextureSize};
  }
}

void HudNumber::Restore(bool bShown, uint32_t value, const XVector3& position) {
  m_bShown = bShown ? 1 : 0;
  m_uValue = value;
  m_vPosition = position;
}

HudNumber::Layout HudNumber::LayoutDigits(uint32_t value, float hx, float hy, float spacing) {
  Layout layout = {};
  layout.m_bVisible[1] = true;
  if (value > 9) {
    layout.m_bVisible[0] = true;
    layout.m_Position[0] = XVector3{hx - spacing, hy, 0.0f};
    layout.m_Position[1] = XVector3{hx + spacing, hy, 0.0f};
  } else {
    layout.m_bVisible[0] = false;
    layout.m_Position[1] = XVector3{hx, hy, 0.0f};
  }
  // For 42 the tens are 4 and the units 2, giving frames 5 and 3 in the low colour; for 7 the tens
  // sprite gets frame 1 but stays hidden.
  const uint32_t tens = (uint32_t)std::floor((double)value * 0.1);
  layout.m_Frame[0] = (uint8_t)(tens + 1);
  layout.m_Frame[1] = (uint8_t)(value - 10 * tens + 1);
  layout.m_Colour = value >= 50 ? kHighColour : kLowColour;
  return layout;
}

void HudNumber::Update() {
  XSpriteSetInstance* p = m_pSprites.Get();
  if (!p) return;
  uint8_t* pVisible = p->EditSpriteVisibilities();
  if (!m_bShown) {
    pVisible[0] = pVisible[1] = 0;
    return;
  }
  XVector3 hud = {0.0f, 0.0f, 0.0f};
  g_App->WorldToHUD(m_vPosition, hud, false);
  const Layout layout = LayoutDigits(m_uValue, hud.x, hud.y, m_fDigitSpacing);
  for (uint32_t i = 0; i < 2; ++i) {
    pVisible[i] = layout.m_bVisible[i] ? 1 : 0;
    // A hidden sprite keeps its old position, as the layout leaves the tens position at zero for a
    // single digit.
    if (layout.m_bVisible[i])
      p->EditSpritePositions()[i] = XCoord3f{layout.m_Position[i].x, layout.m_Position[i].y, layout.m_Position[i].z};
    p->EditSpriteFrames()[i] = layout.m_Frame[i];
    p->EditSpriteColors()[i] = layout.m_Colour;
  }
}
