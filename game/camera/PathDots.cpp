/*
 * Builds the dotted aiming line and fades it along its length. ClearDots chooses a type and a
 * start point, AddDot then takes successive points of a trajectory and keeps those far enough
 * apart, and UpdateDots recolours and resizes the kept dots from the current club and camera
 * distance. Each type owns a block of kSpritesPerType sprites in one sprite set. ClearDots has to
 * come before the points of a new line, because the start, length and bounce count carry over
 * between AddDot calls.
 */
#include "camera/PathDots.h"

#include <algorithm>
#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "golf/api/IWeapons.h"
#include "input/GameInputService.h"

PathDots* PathDots::c_pTheInstance = nullptr;

namespace {
constexpr XColor4ub kFreshColour{255, 255, 255, 180};
constexpr float kMaxLength = 220.0f, kMaxPuttLength = 140.0f;
constexpr float kFadeStart = 160.0f, kPuttFadeStart = 80.0f;
constexpr float kFadeLength = 60.0f;
}  // namespace

PathDots::PathDots() {
  ZymPtr<IXResourceInstance> pInstance;
  const char* pName = "Dot";
  const ZRESULT r = GRM::CreateInstance(pName, pInstance, kScene, false);
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("PathDots: no sprite set \"Dot\"; the aiming line is not drawn\n");
  } else {
    // The cast itself checks nothing; it relies on the resource type tested above.
    m_pSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
    m_pSprites->SetNumSprites(kNumSprites);
    uint8_t* pFrames = m_pSprites->EditSpriteFrames();
    for (uint32_t i = 0; i < kNumSprites; ++i) pFrames[i] = 0;
  }
  Hide(0, kNumSprites);
  m_TypeColours[0] = XColor4ub{220, 255, 220, 160};
  m_TypeColours[1] = XColor4ub{255, 255, 255, 180};
  // The spare slots get colours of their own (presentation random).
  for (uint32_t t = 2; t < kNumTypes; ++t) {
    const uint8_t r = (uint8_t)(XApp::SSRGraphicalRand() % 255);
    const uint8_t g = (uint8_t)(XApp::SSRGraphicalRand() % 255);
    const uint8_t b = (uint8_t)(XApp::SSRGraphicalRand() % 255);
    m_TypeColours[t] = XColor4ub{r, g, b, 100};
  }
  c_pTheInstance = this;
}

PathDots::~PathDots() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pSprites = nullptr;
}

const PathDots::Dot& PathDots::GetDot(uint32_t type, uint32_t i) const {
  // An index out of range answers the very first dot, so the returned reference is valid in every
  // case.
  if (type >= kNumTypes || i >= kSpritesPerType) return m_Dots[0][0];
  return m_Dots[type][i];
}

bool PathDots::IsReplayPlaying() { return GameInputService::Instance()->IsReplaying(); }

void PathDots::SetLook(uint32_t sprite, const XColor4ub& colour, float size, bool bVisible) {
  Look& look = m_Looks[sprite];
  look.m_Colour = colour;
  look.m_fSize = size;
  look.m_bVisible = bVisible ? 1 : 0;
  // The look is recorded even when there is no sprite set to draw it with.
  if (!m_pSprites) return;
  m_pSprites->EditSpriteColors()[sprite] = colour;
  m_pSprites->EditSpriteSizes()[sprite] = XVector2f{size, size};
  m_pSprites->EditSpriteVisibilities()[sprite] = look.m_bVisible;
}

void PathDots::SetPosition(uint32_t sprite, const XVector3& position) {
  if (m_pSprites) m_pSprites->EditSpritePositions()[sprite] = XCoord3f{position.x, position.y, position.z};
}

void PathDots::Hide(uint32_t first, uint32_t count) {
  for (uint32_t i = first; i < first + count && i < kNumSprites; ++i) {
    m_Looks[i].m_bVisible = 0;
    if (m_pSprites) m_pSprites->EditSpriteVisibilities()[i] = 0;
  }
}

void PathDots::ClearDots(const XVector3& start, uint32_t type) {
  if (type >= kNumTypes) {
    g_PlobsVAZ_LogContext.Error().PrintF("PathDots: no shot type %u\n", (unsigned)type);
    return;
  }
  m_vStart = start;
  m_fTotalLength = 0.0f;
  m_uBounces = 0;
  m_bDotPlaced = 0;
  // A new preview after a line with dots wipes the sprites of both types. Switching to the shot
  // leaves the preview's count alone, so UpdateDots goes on drawing the aiming line.
  if (type == kShotType_Preview && m_uCounts[m_uCurrentType] != 0) {
    Hide(0, 2 * kSpritesPerType);
    m_uCounts[kShotType_Shot] = 0;
  }
  m_uCurrentType = type;
  m_uCounts[type] = 0;
  m_fPathLengths[type] = 0.0f;
}

void PathDots::ClearTurnsDots() {
  m_vStart = XVector3{0.0f, 0.0f, 0.0f};
  m_fTotalLength = 0.0f;
  m_uBounces = 0;
  m_bDotPlaced = 0;
  Hide(0, kSpritesPerType);
  for (uint32_t t = 0; t < 2; ++t) {
    m_uCounts[t] = 0;
    m_fPathLengths[t] = 0.0f;
  }
  m_uCurrentType = kShotType_Preview;
}

void PathDots::AddDot(const XVector3& position, const XVector3& velocity, float size, bool bBounced, uint32_t time) {
  const uint32_t t = m_uCurrentType;
  if (t == kShotType_Shot || IsReplayPlaying()) return;
  m_bDotPlaced = 0;
  const uint32_t n = m_uCounts[t];
  if (n >= kMaxDots) return;
  const bool bPutter = g_Weapons->GetCurrentClub() == kPutter;
  // With any club but the putter the line ends at the first bounce: the point that reports it may
  // still become a dot, later ones are refused.
  if (m_uBounces != 0 && !bPutter) return;
  if (bBounced) ++m_uBounces;
  const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
  // Faster flight spreads the dots: a speed of 180 asks for 180 / 18 + 3 = 13 units, and a ball at
  // rest for 3.
  const float spacing = speed / 18.0f + 3.0f;
  // Measured from the last dot placed, not the last point offered, so close points are skipped
  // until the gap is wide enough.
  const XVector3& from = n == 0 ? m_vStart : m_Dots[t][n - 1].m_vPosition;
  const float dx = position.x - from.x, dy = position.y - from.y, dz = position.z - from.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  Dot& dot = m_Dots[t][n];
  dot.m_fDistance = d;
  if (spacing > d) return;
  m_fTotalLength += d;
  // The total has already grown here, so once over the limit it stays over and the line ends. With
  // 215 so far, a step of 8 makes 223, above 220, and the path length stays at 215.
  if (m_fTotalLength > (bPutter ? kMaxPuttLength : kMaxLength)) return;
  m_fPathLengths[t] += d;
  dot.m_uTime = time;
  dot.m_vPosition = position;
  dot.m_fSize = size;
  dot.m_bAfterBounce = m_uBounces != 0 ? 1 : 0;
  const uint32_t sprite = t * kSpritesPerType + n;
  SetPosition(sprite, position);
  SetLook(sprite, kFreshColour, size, true);
  m_bDotPlaced = 1;
  m_uCounts[t] = n + 1;
}

bool PathDots::DotJustPlaced() {
  const bool bPlaced = m_bDotPlaced != 0;
  // Reading the flag clears it, so a placed dot is reported once.
  m_bDotPlaced = 0;
  return bPlaced;
}

void PathDots::UpdateDots(uint32_t) {
  float scale = 1.0f;
  if (const Camera* pCamera = CameraMan::GetTheCamera()) {
    const float z0 = Camera::LevelDistance(0), z2 = Camera::LevelDistance(2);
    // Dots grow with the camera's distance to stay readable: scale 1 at level 0, 2 halfway and 3
    // at level 2. The test avoids a division by zero.
    if (z2 != z0) scale = 1.0f + 2.0f * (pCamera->GetCurrentPosition().z - z0) / (z2 - z0);
  }
  const bool bPutter = g_Weapons->GetCurrentClub() == kPutter;
  // Dots are still updated during a replay, only hidden.
  const bool bVisible = !IsReplayPlaying();
  for (uint32_t t = 0; t < 2; ++t) {
    const uint32_t count = m_uCounts[t];
    if (count == 0) continue;
    const float length = m_fPathLengths[t];
    float s = bPutter ? kPuttFadeStart : kFadeStart;
    const float lmax = bPutter ? kMaxPuttLength : kMaxLength;
    // A line shorter than s fades over its whole length; a longer one shifts the fade outwards by
    // o, at most 60 units. For a length of 200 without the putter, s is 160 and o is 40, so p =
    // 120 gives x = 80 and a fade of 0.5.
    float o = 0.0f;
    if (length < s)
      s = length;
    else if (length < lmax)
      o = length - s;
    else
      o = kFadeLength;
    float p = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
      if (i >= 2) p += m_Dots[t][i - 2].m_fDistance;
      float fade = 1.0f;
      if (i > 0) {
        const float x = p - o;
        // s is never zero here, because a placed dot adds at least 3 units to the path length.
        fade = x > s ? 0.0f : (s - x) / s;
      }
      XColor4ub colour = m_TypeColours[t];
      // The first part of a long line shows above the type's alpha; the
      // product saturates at full strength.
      const float alpha = std::min((float)colour.a * fade, 255.0f);
      colour.a = (uint8_t)std::max(alpha, 0.0f);
      SetLook(t * kSpritesPerType + i, colour, scale * m_Dots[t][i].m_fSize, bVisible);
    }
  }
}

bool PathDots::AreAnyDotsWithinRange(const XVector3& point, float range, XVector3& out) const {
  // Only the dots of type 0 are searched.
  const uint32_t count = std::min(m_uCounts[0], kSpritesPerType);
  for (uint32_t i = 0; i < count; ++i) {
    const XVector3& q = m_Dots[0][i].m_vPosition;
    const float dx = q.x - point.x, dy = q.y - point.y, dz = q.z - point.z;
    // The first match along the path wins, not the nearest; a dot exactly at range does not count,
    // and out is untouched when none matches.
    if (dx * dx + dy * dy + dz * dz < range * range) {
      out = q;
      return true;
    }
  }
  return false;
}
