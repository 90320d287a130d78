/*
 * Simulates bubbles on the logic clock and mirrors them into a sprite set. CreateBubble appends to
 * m_aBubbles, LogicUpdate raises the entries and drops those that reach the water level, and
 * UpdateSprites then copies bubble i to sprite i. Live bubbles stay packed in the first
 * m_uNumBubbles entries, which is what lets GetBubble tell from the index alone whether a sprite
 * is shown. Without a sprite set the bubbles still rise, undrawn.
 */
#include "backdrop/BubbleMan.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BubbleMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3D8A61F2, 0x5C04,
                      0x4B97, 0xA2E1, 0x0F6B93C47D28);
ZYM_INTERFACE_MAP(BubbleMan, ZYM_INTERFACE(IXSerializable));

BubbleMan* BubbleMan::c_pTheInstance = nullptr;

BubbleMan::BubbleMan() {
  c_pTheInstance = this;
  // Presentation only: replays and the networked match's comparisons leave
  // the bubbles out.
  SetSnapshotMask(0);
}

BubbleMan::~BubbleMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void BubbleMan::Initialize() {
  BaseManager::Initialize();
  m_uNumBubbles = 0;
  ZymPtr<IXResourceInstance> pInstance;
  if (ZYM_SUCCEEDED(GRM::CreateInstance(kSpriteSetName, pInstance, kScene, false)) && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSprites = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    m_pSprites->SetNumSprites(kMaxBubbles);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("BubbleMan: no sprite set \"%s\"; bubbles are not drawn\n", kSpriteSetName);
  }
  // With the count at 0 this hides the whole set, so no sprite shows before the first bubble.
  UpdateSprites();
}

void BubbleMan::CleanUp() {
  m_uNumBubbles = 0;
  m_pSprites = nullptr;
  BaseManager::CleanUp();
}

int32_t BubbleMan::GetUpdateType() { return 6; }

void BubbleMan::CreateBubble(float x, float y) {
  // A NaN height would fail the surface test in LogicUpdate at each step and hold its slot for
  // good, so such points are turned away here.
  if (m_uNumBubbles >= kMaxBubbles || !std::isfinite(x) || !std::isfinite(y)) return;
  Bubble& b = m_aBubbles[m_uNumBubbles++];
  b.m_fX = x;
  b.m_fY = y;
  b.m_fStartY = y;
  b.m_fPhase = XApp::SSRGraphicalRandFloat() * 6.2831853f;
}

bool BubbleMan::GetBubble(uint32_t i, float& x, float& y, float& halfSize) const {
  if (i >= m_uNumBubbles) return false;
  const Bubble& b = m_aBubbles[i];
  // The sway is added only on reading; m_fX stays the column the bubble was made in.
  x = b.m_fX + kWobble * std::sin(b.m_fPhase);
  y = b.m_fY;
  // A bubble risen 20 of the 40 units has grown 0.5 and gets 0.45 + 0.45 * 0.5 = 0.675; from 40
  // units on it stays at 0.9.
  const float grown = std::fmin((b.m_fY - b.m_fStartY) / kGrowHeight, 1.0f);
  halfSize = kStartHalfSize + (kEndHalfSize - kStartHalfSize) * std::fmax(grown, 0.0f);
  return true;
}

int32_t BubbleMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  const float surface = WaterMan::GetCurrentLevel();
  for (uint32_t i = 0; i < m_uNumBubbles;) {
    Bubble& b = m_aBubbles[i];
    b.m_fY += kRisePerStep;
    b.m_fPhase += kWobbleStep;
    // A bubble made at or above the surface goes in the next step, before a sprite has shown it.
    if (b.m_fY >= surface) {
      // The last bubble fills the gap and is raised in its place.
      b = m_aBubbles[--m_uNumBubbles];
      continue;
    }
    ++i;
  }
  UpdateSprites();
  return 16;
}

void BubbleMan::UpdateSprites() {
  XSpriteSetInstance* pSet = m_pSprites.Get();
  if (!pSet) return;
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  const uint32_t n = pSet->GetNumSprites();
  for (uint32_t i = 0; i < n; ++i) {
    float x = 0.0f, y = 0.0f, half = 0.0f;
    const bool bShown = GetBubble(i, x, y, half);
    if (pVisible) pVisible[i] = bShown ? 1 : 0;
    if (!bShown) continue;
    if (pPositions) pPositions[i] = XCoord3f{x, y, 0.0f};
    if (pSizes) pSizes[i] = XVector2f{half, half};
  }
}
