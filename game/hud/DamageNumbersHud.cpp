/*
 * Turns a damage amount into up to three digit sprites that follow a small simulated flight.
 * Initialize allocates the sprites; SpawnDamage then fills the next slot's position, speed, digit
 * layout and sprites, and LogicUpdate projects and moves the slots that are above the floor
 * height. Without a sprite set the flight is still simulated, but nothing is drawn.
 */
#include "hud/DamageNumbersHud.h"

#include "XApp/SSRandom.h"
#include "core/ParserMan.h"
#include "hud/MetaSpriteMan.h"
#include "shell/api/IApplication.h"

namespace {

// One digit sprite: size, colour, the digit's frame, visible.
void SetDigit(MetaSprite& sprite, const XVector2f& size, const XColor4ub& colour, uint32_t digit) {
  sprite.m_fWidth = size.x;
  sprite.m_fHeight = size.y;
  sprite.m_Colour = colour;
  sprite.m_uResource = DamageNumbersHud::kDigitResource;
  sprite.m_uFrame = (uint8_t)(digit + 1);
  sprite.m_bVisible = 1;
}

}  // namespace

// The slots start exactly at the floor height. IsActive needs more than that, so LogicUpdate skips
// them until SpawnDamage fills them.
DamageNumbersHud::DamageNumbersHud() {
  for (uint32_t i = 0; i < kNumSlots; ++i) {
    m_Positions[i] = XVector3{0.0f, kFloor, 0.0f};
    m_Speeds[i] = XVector3{0.0f, 0.0f, 0.0f};
    m_fDigitPitch[i] = 0.0f;
    m_fFirstDigitOffset[i] = 0.0f;
  }
}

DamageNumbersHud::~DamageNumbersHud() = default;

void DamageNumbersHud::Initialize() {
  m_pSpriteSet = MetaSpriteMan::Alloc((int)kNumSprites);
  m_pSprites = m_pSpriteSet ? m_pSpriteSet->m_pFirst : nullptr;
  if (m_pSpriteSet) {
    m_pSpriteSet->m_bVisible = 1;
    // The set stays visible while its digits are switched on one by one, so unused slots and
    // leading zeros draw nothing.
    for (MetaSprite* p = m_pSpriteSet->m_pFirst; p != m_pSpriteSet->m_pEnd; ++p) p->m_bVisible = 0;
  }
  m_iNextSlot = 0;
  for (uint32_t i = 0; i < kNumSlots; ++i) {
    m_Positions[i] = XVector3{0.0f, kFloor, 0.0f};
    m_Speeds[i] = XVector3{0.0f, 0.0f, 0.0f};
  }
}

void DamageNumbersHud::InitTweaks(ParserMan* pParser) {
  if (!pParser) return;
  pParser->SetTokenVector2("DamageNumbersSize", &m_NormalSize, 1);
  pParser->SetTokenVector2("DamageNumbersCritSize", &m_CritSize, 1);
  pParser->SetTokenVector2("DamageNumbersMaxedSize", &m_MaxedSize, 1);
  pParser->SetTokenFloat("DamageNumbersMinHeight", &m_fMinHeight, 1);
  pParser->SetTokenFloat("DamageNumbersHeightVar", &m_fHeightVar, 1);
  pParser->SetTokenFloat("DamageNumbersSpread", &m_fSpread, 1);
  pParser->SetTokenFloat("DamageNumbersGravity", &m_fGravity, 1);
  pParser->SetTokenFloat("DamageNumbersDrag", &m_fDrag, 1);
}

void DamageNumbersHud::SpawnDamage(const XVector3& position, int amount, bool bCritical, bool bMaxed) {
  const uint32_t s = (uint32_t)m_iNextSlot % kNumSlots;
  m_Positions[s] = position;
  const float r1 = XApp::SSRLogicalRandFloat();
  const float r2 = XApp::SSRLogicalRandFloat();
  // Subtracting 0.5 lets numbers drift to either side. With the default tweaks, r1 = 0.5 and r2 =
  // 0.75 give 0.5 * 0.2 + 0.3 = 0.4 upward and 0.25 * 0.3 = 0.075 sideways.
  m_Speeds[s] = XVector3{(r2 - 0.5f) * m_fSpread, r1 * m_fHeightVar + m_fMinHeight, 0.0f};

  const XVector2f size = bCritical ? m_CritSize : (bMaxed ? m_MaxedSize : m_NormalSize);
  XColor4ub colour = bCritical ? kCriticalColour : kNormalColour;
  // The size of the amount, in 64 bits so that the most negative amount has
  // one; three digit sprites show at most 999.
  int64_t magnitude = amount;
  if (magnitude < 0) {
    magnitude = -magnitude;
    colour = kNegativeColour;
  }
  const uint32_t shown = magnitude > (int64_t)kMaxShown ? kMaxShown : (uint32_t)magnitude;

  const float w = size.x;
  // Offset of the hundreds position from the projected point, with digits 2w apart. At width 7,
  // one digit leaves -28, which puts the units at -28 + 28 = 0; two digits give -21 and stand at
  // -7 and 7; three give -14 and stand at -14, 0 and 14.
  float offset = -4.0f * w;
  uint32_t n = shown;
  MetaSprite* pDigits = m_pSprites ? m_pSprites + s * kDigitsPerSlot : nullptr;
  if (n >= 100) {
    offset += w;
    if (pDigits) SetDigit(pDigits[0], size, colour, n / 100);
    n %= 100;
  } else if (pDigits) {
    // The slot's previous number may have left this digit visible.
    pDigits[0].m_bVisible = 0;
  }
  // Tests the whole number because n has already lost its hundreds: 105 leaves n at 5 but still
  // needs a 0 in the tens.
  if (shown >= 10) {
    offset += w;
    if (pDigits) SetDigit(pDigits[1], size, colour, n / 10);
    n %= 10;
  } else if (pDigits) {
    pDigits[1].m_bVisible = 0;
  }
  if (pDigits) {
    SetDigit(pDigits[2], size, colour, n);
    MetaSpriteMan::SignalRebuild();
  }
  m_fFirstDigitOffset[s] = offset;
  m_fDigitPitch[s] = 2.0f * w;
  m_iNextSlot = (int32_t)((s + 1) % kNumSlots);
}

void DamageNumbersHud::LogicUpdate() {
  for (uint32_t s = 0; s < kNumSlots; ++s) {
    if (!IsActive(s)) continue;
    XVector3 hud;
    // Projecting before the move makes a new number first appear at its spawn point.
    g_App->WorldToHUD(m_Positions[s], hud, false);
    if (m_pSprites) {
      MetaSprite* pDigits = m_pSprites + s * kDigitsPerSlot;
      const float x = hud.x + m_fFirstDigitOffset[s];
      for (uint32_t d = 0; d < kDigitsPerSlot; ++d) {
        pDigits[d].m_fX = x + (float)d * m_fDigitPitch[s];
        pDigits[d].m_fY = hud.y;
      }
    }
    XVector3& p = m_Positions[s];
    XVector3& v = m_Speeds[s];
    p.x = p.x + v.x;
    p.y = p.y + v.y;
    p.z = p.z + v.z;
    // The move above used the old speed; drag comes next, then gravity. With the defaults an
    // upward 0.4 becomes 0.4 * 0.98 - 0.02 = 0.372, and a falling number approaches -1 a step,
    // where the two balance.
    v.x = v.x * m_fDrag;
    v.y = v.y * m_fDrag;
    v.z = v.z * m_fDrag;
    v.y = v.y - m_fGravity;
  }
}
