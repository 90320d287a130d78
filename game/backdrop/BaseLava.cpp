/*
 * Animates a lava surface by rewriting two triangle strips, a wavy band and the filled body below
 * it, on each graphic update. GraphicUpdate turns the graphic time into a step, moves the texture
 * scroll and fills the wave samples before the band is built from them; the body depends on the
 * level alone. Noise position, phase and last time are static, so a new object continues the
 * motion, while its scroll starts at 0. CreateGeometry is an empty hook here, and the geometry
 * steps return early as long as their strip set is null.
 */
#include "backdrop/BaseLava.h"

#include <cmath>

#include "XMath/FastTrig.h"
#include "XS/XCoord3fSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleStripSet.h"
#include "backdrop/BaseWater.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BaseLava, XEntityClass, CustomDraw, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C7A2E91, 0xD3B6,
                      0x4F14, 0x86AD, 0x9E03C1B57F28);
ZYM_INTERFACE_MAP(BaseLava, ZYM_INTERFACE(IXSerializable));

BaseLava* BaseLava::c_pTheInstance = nullptr;
// With m_bTimed false the first update takes its own time as the last one, so it starts with a
// step of 0 instead of the whole time elapsed so far.
BaseLava::WaveState BaseLava::s_Wave = {0.0f, 0.0f, 0.0f, false};

namespace {

constexpr float kLavaTwoPi = 6.28318530718f;

// The set's writable coordinate and texture-coordinate arrays of the count
// (kept in place when the set alone holds them at that size); null when the
// set has no such arrays.
bool EditArrays(XTriangleStripSet* pSet, uint32_t count, XCoord3f*& pCoords, XCoord2f*& pTexCoords) {
  if (!pSet) return false;
  XCoordSet* pCoordSet = pSet->GetCoordSet();
  XTexCoordSet* pTexSet = pSet->GetTexCoordSet();
  // The classes are compared for identity, since the casts below rely on the exact type.
  if (!pCoordSet || pCoordSet->GetClass() != &XCoord3fSet::c_class || !pTexSet ||
      pTexSet->GetClass() != &XTexCoord2fSet::c_class)
    return false;
  pCoords = static_cast<XCoord3fSet*>(pCoordSet)->GetCoord().Edit(count);
  pTexCoords = static_cast<XTexCoord2fSet*>(pTexSet)->GetTexCoord().Edit(count);
  // The callers write straight into the arrays, so both sets are marked as changed here; their
  // other flags stay as they are.
  pCoordSet->SetContainerFlags(pCoordSet->GetContainerFlags() | kContainerFlag_Changed);
  pTexSet->SetContainerFlags(pTexSet->GetContainerFlags() | kContainerFlag_Changed);
  return true;
}

}  // namespace

BaseLava::BaseLava() { c_pTheInstance = this; }

BaseLava::~BaseLava() {
  // A newer surface may have registered itself in the meantime, and destroying the older one must
  // not unregister it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void BaseLava::Initialize() {
  CustomDraw::Initialize();
  m_pNode = AddCustomDraw(m_pInstance, kSceneLava, kUserId);
  CreateGeometry();
  m_fScroll = 0.0f;
}

void BaseLava::CleanUp() {
  RemoveCustomDraw(m_pNode);
  CustomDraw::CleanUp();
}

int32_t BaseLava::GetUpdateType() { return 4; }

void BaseLava::CreateGeometry() {}

int32_t BaseLava::GraphicUpdate(uint32_t time) {
  const float now = (float)time / 1000.0f;
  if (!s_Wave.m_bTimed) {
    s_Wave.m_fLastTime = now;
    s_Wave.m_bTimed = true;
  }
  // When time runs backwards the scroll keeps its value and the waves get a step of 0, but the
  // last time still follows, so the next frame measures from the new time.
  float dt = now - s_Wave.m_fLastTime;
  s_Wave.m_fLastTime = now;
  // One full texture turn takes 20 seconds. A scroll of 0.01 after one second becomes -0.04 and is
  // wrapped to 0.96.
  if (dt >= 0.0f) m_fScroll -= 0.05f * dt;
  while (m_fScroll > 1.0f) m_fScroll -= 1.0f;
  while (m_fScroll < 0.0f) m_fScroll += 1.0f;
  if (dt < 0.0f) dt = 0.0f;
  UpdateWaveHeight(dt);
  UpdateWaveGeometry();
  UpdateBodyGeometry();
  return 0;
}

// Noise position and phase advance inside the loop, once per sample, so a second moves them by 256
// steps: about -2.05 and 0.77. Changing kNumSamples therefore changes the speed of the waves too.
void BaseLava::UpdateWaveHeight(float dt) {
  for (uint32_t i = 0; i < kNumSamples; ++i) {
    s_Wave.m_fNoise += -0.008f * dt;
    // Noise expects a value that is not negative, while the position drifts downwards.
    const float p = std::fabs(s_Wave.m_fNoise + (float)i);
    float height = BaseWater::Noise(0.2f * p) + 0.5f * BaseWater::Noise(0.4f * p);
    s_Wave.m_fPhase += 0.003f * dt;
    while (s_Wave.m_fPhase > kLavaTwoPi) s_Wave.m_fPhase -= kLavaTwoPi;
    float sine, cosine;
    FastTrig::SinCos0(s_Wave.m_fPhase + 0.203125f * (float)i, sine, cosine);
    height += cosine;
    m_afWaveHeight[i] = height;
    // Height follows the cosine and the sideways shift the negated sine, which draws points
    // towards the crests and makes them narrower than the troughs.
    m_afWaveOffset[i] = -sine;
  }
}

// Writes 3 vertices for the first column, 2 for each of the other 255 and 1 to close, exactly
// kBandVertices. The first column ignores the sideways shift, so the left edge stays at x -200.
void BaseLava::UpdateWaveGeometry() {
  XCoord3f* pC = nullptr;
  XCoord2f* pT = nullptr;
  if (!EditArrays(m_pWaveSet.Get(), kBandVertices, pC, pT)) return;
  const float level = WaterMan::GetCurrentLevel();
  float x = -200.0f;
  float u = 0.0f;
  pC[0] = {-200.0f, level, 0.0f};
  pT[0] = {0.0f, 0.0f};
  pC[1] = pC[0];
  pT[1] = pT[0];
  pC[2] = {-200.0f, level + 4.0f + m_afWaveHeight[0], 0.0f};
  pT[2] = {0.0f, 1.0f};
  uint32_t v = 3;
  for (uint32_t c = 1; c < kNumSamples; ++c) {
    x += 1040.0f / 255.0f;
    u += 2.0f / 255.0f;
    pC[v] = {x + m_afWaveOffset[c], level, 0.0f};
    pT[v++] = {u, 0.0f};
    pC[v] = {x + m_afWaveOffset[c], level + 4.0f + m_afWaveHeight[c], 0.0f};
    pT[v++] = {u, 1.0f};
  }
  pC[v] = pC[v - 1];
  pT[v] = pT[v - 1];
}

// Each row writes 3 + 31 * 2 + 1 = 66 vertices, and eight rows make kBodyVertices. The doubled
// first and last vertices join the rows through triangles without area, and the even count keeps
// the winding equal in every row. At level 100 a row is 50 high.
void BaseLava::UpdateBodyGeometry() {
  XCoord3f* pC = nullptr;
  XCoord2f* pT = nullptr;
  if (!EditArrays(m_pBodySet.Get(), kBodyVertices, pC, pT)) return;
  const float level = WaterMan::GetCurrentLevel();
  const float rowHeight = 0.125f * (300.0f + level);
  float yb = -300.0f;
  float vb = 0.0f;
  uint32_t v = 0;
  for (uint32_t row = 0; row < 8; ++row) {
    const float yt = yb + rowHeight;
    const float vt = vb + 0.125f;
    pC[v] = {-200.0f, yb, 0.0f};
    pT[v++] = {0.0f, vb};
    pC[v] = {-200.0f, yb, 0.0f};
    pT[v++] = {0.0f, vb};
    pC[v] = {-200.0f, yt, 0.0f};
    pT[v++] = {0.0f, vt};
    float x = -200.0f;
    float u = 0.0f;
    for (uint32_t c = 1; c <= 31; ++c) {
      x += 1040.0f / 31.0f;
      u += 2.0f / 31.0f;
      pC[v] = {x, yb, 0.0f};
      pT[v++] = {u, vb};
      pC[v] = {x, yt, 0.0f};
      pT[v++] = {u, vt};
    }
    pC[v] = pC[v - 1];
    pT[v] = pT[v - 1];
    ++v;
    yb = yt;
    vb = vt;
  }
}
