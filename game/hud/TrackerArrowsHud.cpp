/*
 * Each logic step turns the HUD's safe rectangle into world coordinates, looks for tracked objects
 * outside it and updates one sprite per arrow. An arrow and its sprite share an index, and the
 * first m_iCount slots are the ones in use. LogicUpdate makes two passes: one marks or adds arrows
 * from the activities' list, the next fades, frees or places them. Until Initialize has allocated
 * the sprites, updates, Show and Hide do nothing. The size read by InitTweaks reaches the sprites
 * through DoneTweaks.
 */
#include "hud/TrackerArrowsHud.h"

#include <algorithm>
#include <cmath>

#include "core/ParserMan.h"
#include "hud/MetaSpriteMan.h"
#include "landscape/LandscapeService.h"
#include "shell/api/IApplication.h"
#include "tasks/ActivityMan.h"
#include "tasks/Trackable.h"

float TrackerArrowsHud::Quotient(float n, float d) { return d != 0.0f ? n / d : 0.0f; }

void TrackerArrowsHud::Initialize() {
  m_pSprites = MetaSpriteMan::Alloc(kMaxArrows);
  m_iCount = 0;
}

void TrackerArrowsHud::InitTweaks(ParserMan* pParser) {
  if (pParser) pParser->SetTokenVector2("TrackerArrowSize", &m_vArrowSize, 1);
}

void TrackerArrowsHud::DoneTweaks() { ResetArrows(); }

void TrackerArrowsHud::OnSnapshotRestore() { ResetArrows(); }

void TrackerArrowsHud::ResetArrows() {
  m_iCount = 0;
  // The list is emptied before the sprite check, so no object pointer outlives a reset even
  // without sprites.
  for (Arrow& arrow : m_Arrows) arrow = Arrow{0, nullptr};
  if (!m_pSprites) return;
  const XColor4ub colour = LandscapeService::Instance().GetThemeColour();
  for (MetaSprite* p = m_pSprites->m_pFirst; p != m_pSprites->m_pEnd; ++p) {
    p->m_uResource = kResource;
    p->m_uFrame = kFrame;
    p->m_bVisible = 0;
    p->m_fWidth = m_vArrowSize.x;
    p->m_fHeight = m_vArrowSize.y;
    p->m_Colour = colour;
  }
  MetaSpriteMan::SignalRebuild();
}

void TrackerArrowsHud::Show(TransitionMethodEnum) {
  if (m_pSprites) m_pSprites->m_bVisible = 1;
}

void TrackerArrowsHud::Hide(TransitionMethodEnum) {
  if (m_pSprites) m_pSprites->m_bVisible = 0;
}

void TrackerArrowsHud::LogicUpdate() {
  // While the set is invisible the fades stand still, as arrows keep their alpha and object.
  if (!m_pSprites || !m_pSprites->m_bVisible) return;
  // Without the HUD's bounds there is no edge to put an arrow on.
  const XFrustum* pFrustum = g_App->GetHUDFrustum();
  if (!pFrustum) return;
  MetaSprite* pSprites = m_pSprites->m_pFirst;

  // The safe rectangle: the frustum's bounds are left, right, bottom (its
  // Top) and top (its Bottom), y growing upwards.
  const float left = pFrustum->Left, right = pFrustum->Right;
  const float bottom = pFrustum->Top, top = pFrustum->Bottom;
  const float z = g_App->GetSafeZonePc();
  const float l = left + (right - left) * z;
  const float r = right - (right - left) * z;
  const float b = bottom + (top - bottom) * z;
  const float t = top - (top - bottom) * z;
  const float W = r - l;
  const float H = t - b;
  const float cx = W / 2.0f;
  const float cy = t / 2.0f;

  XVector2f corners[2] = {{l, b}, {r, t}};
  g_App->HUDToWorld(corners, 2);
  const float wl = corners[0].x, wb = corners[0].y, wr = corners[1].x, wt = corners[1].y;
  const float u = (wl + wr) / 2.0f;
  const float v = (wb + wt) / 2.0f;

  // Mark the arrows of the objects out of view (to the sides or above);
  // new ones come in at alpha 0 while fewer than eight are in use. Arrows
  // already in use are marked whatever the count, so eight arrows in use
  // keep following their objects.
  bool marked[kMaxArrows] = {};
  uint32_t count = 0;
  Trackable** ppObjects =
      ActivityMan::c_pTheInstance ? ActivityMan::c_pTheInstance->GetTrackableObjects(kTrackedLevel, count) : nullptr;
  for (uint32_t i = ppObjects ? count : 0; i-- > 0;) {
    Trackable* pObject = ppObjects[i];
    if (!pObject) continue;
    const XVector3& p = pObject->m_Position;
    if (!(p.x < wl || p.x > wr || p.y > wt)) continue;
    int32_t k = 0;
    while (k < m_iCount && m_Arrows[k].m_pObject != pObject) ++k;
    if (k < m_iCount) {
      marked[k] = true;
    } else if (m_iCount < kMaxArrows) {
      m_Arrows[m_iCount] = Arrow{0, pObject};
      marked[m_iCount] = true;
      ++m_iCount;
    }
  }

  for (int32_t k = m_iCount; k < kMaxArrows; ++k) pSprites[k].m_bVisible = 0;

  const float aw = m_vArrowSize.x, ah = m_vArrowSize.y;
  for (int32_t k = m_iCount - 1; k >= 0; --k) {
    Arrow& arrow = m_Arrows[k];
    MetaSprite& sprite = pSprites[k];
    if (!marked[k]) {
      // From 255 the alpha is 15 after eight unmarked steps, and the ninth takes it below zero and
      // frees the slot.
      arrow.m_iAlpha -= kFadeOut;
      if (arrow.m_iAlpha <= 0) {
        sprite.m_bVisible = 0;
        // The last arrow fills the gap. Because k runs downwards, that arrow has already had its
        // update in this step and is not faded twice.
        arrow = m_Arrows[m_iCount - 1];
        --m_iCount;
      } else {
        sprite.m_Colour.a = (uint8_t)arrow.m_iAlpha;
      }
      continue;
    }
    sprite.m_bVisible = 1;
    arrow.m_iAlpha = std::min(arrow.m_iAlpha + kFadeIn, 255);
    // The pointer is followed only for a marked arrow, whose object was in this step's list; an
    // unmarked one may point to something no longer tracked.
    const XVector3& p = arrow.m_pObject->m_Position;
    const float dx = p.x - u;
    const float dy = p.y - v;
    // Cross-multiplying compares the object's slope with the rectangle's diagonal without
    // dividing. With W 600, H 400, dx 300 and dy 100, 120000 exceeds 60000, so the arrow goes to
    // the right edge.
    if (dx > 0.0f && H * dx > W * dy) {
      sprite.m_fX = W - aw;
      sprite.m_fY = Quotient((W / 2.0f - aw) * dy, dx) + cy;
    } else if (dx <= 0.0f && -W * dy > H * dx) {
      sprite.m_fX = aw;
      sprite.m_fY = Quotient((W / 2.0f - aw) * dy, -dx) + cy;
    } else {
      sprite.m_fX = Quotient((cy - ah) * dx, dy) + cx;
      sprite.m_fY = t - ah;
    }
    // With dx as the first argument the angle is counted from straight up: an object directly
    // above gives 0 + pi, one directly to the right pi/2 + pi.
    sprite.m_fOrientation = std::atan2(dx, dy) + kPi;
    sprite.m_Colour.a = (uint8_t)arrow.m_iAlpha;
  }
}
