/*
 * Computes wind-driven waves and writes them into triangle strips for the water. On each graphic
 * update GraphicUpdate derives a time step, computes layer 0, copies it shifted into the other
 * layers and rebuilds the strips of layers 2 to 4. The body strip is not part of that path: it is
 * rebuilt through UpdateBodyGeometry, for instance after a snapshot is restored. Current, noise
 * position and phases are static and shared by all water objects. Geometry creation, god rays and
 * both render passes are empty hooks here, with Draw choosing the pass by the node's user number.
 */
#include "backdrop/BaseWater.h"

#include <cmath>

#include "XMath/FastTrig.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleStripSet.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "turns/GameLogic.h"

ZYM_DEFINE_CLASS_FULL(BaseWater, XEntityClass, CustomDraw, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F84C0D7, 0x61E3,
                      0x4A9B, 0x8D52, 0x17F0B3A9C6E4);
ZYM_INTERFACE_MAP(BaseWater, ZYM_INTERFACE(IXSerializable));

BaseWater* BaseWater::c_pTheInstance = nullptr;
BaseWater::WaveState BaseWater::s_Wave = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

// Brings a phase back into [0, 2 pi].
float WrapPhase(float f) {
  while (f > kTwoPi) f -= kTwoPi;
  while (f < 0.0f) f += kTwoPi;
  return f;
}

// The lattice value of an integer, in (-1, 1]; 32-bit integer arithmetic.
float Lattice(int32_t n) {
  // Unsigned arithmetic makes the overflow of these products well defined, and the mask keeps 31
  // bits, so the quotient lies between 0 and 2. For n = 0 only the last constant remains: 1 -
  // 1376312589 / 1073741824, about -0.28.
  uint32_t m = (uint32_t)n;
  m = m ^ (m << 13);
  const uint32_t v = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  return 1.0f - (float)v / 1073741824.0f;
}

// Writable coordinate and texture-coordinate arrays of the set holding the
// count; the set's own arrays are kept when it alone holds them and their
// size is right.
struct StripArrays {
  XCoord3f* pCoords = nullptr;
  XCoord2f* pTexCoords = nullptr;
};

// Both pointers stay null if the set is missing or holds other classes, so callers must test them
// before writing.
StripArrays EditStrip(XTriangleStripSet* pSet, uint32_t count) {
  StripArrays out;
  if (!pSet) return out;
  XCoordSet* pCoordSet = pSet->GetCoordSet();
  XTexCoordSet* pTexSet = pSet->GetTexCoordSet();
  if (!pCoordSet || pCoordSet->GetClass() != &XCoord3fSet::c_class || !pTexSet ||
      pTexSet->GetClass() != &XTexCoord2fSet::c_class)
    return out;
  out.pCoords = static_cast<XCoord3fSet*>(pCoordSet)->GetCoord().Edit(count);
  out.pTexCoords = static_cast<XTexCoord2fSet*>(pTexSet)->GetTexCoord().Edit(count);
  pCoordSet->SetContainerFlags(pCoordSet->GetContainerFlags() | kContainerFlag_Changed);
  pTexSet->SetContainerFlags(pTexSet->GetContainerFlags() | kContainerFlag_Changed);
  return out;
}

}  // namespace

BaseWater::BaseWater() { c_pTheInstance = this; }

BaseWater::~BaseWater() {
  // Only the object currently registered clears the pointer, so an older one going away leaves a
  // newer one in place.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// Blends the two lattice values around q with a cosine weight. For q = 3.25, c is about 0.708 and
// t about 0.146, so the result is some 85 percent Lattice(3) and 15 percent Lattice(4).
float BaseWater::Noise(float q) {
  // The cast cuts towards zero, which is the floor only for values that are not negative; the wave
  // code passes absolute values for this reason.
  const int32_t l = (int32_t)q;
  const float m = q - (float)l;
  float c;
  if (m < 0.5f) {
    const float pm = kPi * m;
    const float u = pm * pm;
    c = 1.0f + u * (0.03705f * u - 0.4967f);
  } else {
    // The polynomial is used only for angles up to a quarter turn. The second half mirrors the
    // angle and flips the sign, and both halves meet near 0 at m = 0.5.
    const float pm = kPi * (1.0f - m);
    const float u = pm * pm;
    c = -(1.0f + u * (0.03705f * u - 0.4967f));
  }
  const float t = (1.0f - c) / 2.0f;
  return Lattice(l) * (1.0f - t) + Lattice(l + 1) * t;
}

void BaseWater::Initialize() {
  CustomDraw::Initialize();
  m_pFrontNode = AddCustomDraw(m_pFrontInstance, kSceneWaterFront, kFrontUserId);
  m_pBackNode = AddCustomDraw(m_pBackInstance, kSceneWaterBack, kBackUserId);
  CreateGeometry();
}

void BaseWater::CleanUp() {
  RemoveCustomDraw(m_pFrontNode);
  RemoveCustomDraw(m_pBackNode);
  CustomDraw::CleanUp();
}

int32_t BaseWater::GraphicUpdate(uint32_t time) {
  const float now = (float)time / 1000.0f;
  if (!s_Wave.m_bTimed) {
    s_Wave.m_fLastTime = now;
    s_Wave.m_bTimed = true;
  }
  float dt = now - s_Wave.m_fLastTime;
  // A clock that jumps back gives a step of 0, and the last time is still taken over below so that
  // the next frame measures from it.
  if (dt < 0.0f) dt = 0.0f;
  s_Wave.m_fLastTime = now;
  UpdateWaveHeight(dt);
  UpdateWaveGeometry();
  UpdateGodrayGeometry(dt);
  return 0;
}

int32_t BaseWater::GetUpdateType() { return 4; }

void BaseWater::PostRestoreSnapshot() {
  CustomDraw::PostRestoreSnapshot();
  // GraphicUpdate does not touch the body, so it would keep its old height after a restore. The
  // base class goes first.
  UpdateBodyGeometry();
}

void BaseWater::Draw(XActionBase* pAction, XCustomDraw* pNode) {
  if (pNode && pNode->GetUserId() == kFrontUserId)
    RenderWaterFront(pAction);
  else
    RenderWaterBack(pAction);
}

void BaseWater::UpdateBodyGeometry() { UpdateBodyGeometry(m_pBodySet.Get(), 0.0f); }

void BaseWater::UpdateGodrayGeometry(float) {}

void BaseWater::RenderWaterFront(XActionBase*) {}

void BaseWater::RenderWaterBack(XActionBase*) {}

void BaseWater::CreateGeometry() {}

void BaseWater::UpdateWaveGeometry() {
  // Each layer lies further down: -12 times 1.6 to the layer's power, as
  // repeated single-precision products.
  float d = -12.0f;
  d *= 1.6f;
  for (uint32_t layer = 2; layer <= 4; ++layer) {
    // Together with the lift of 5 per layer, the strips' lower edges lie about 60.7, 74.2 and 98.6
    // below the level for layers 2, 3 and 4.
    d *= 1.6f;
    UpdateWaveGeometry(m_apWaveSet[layer - 2].Get(), 5.0f * (float)layer, 0, layer, d);
  }
}

// The current steps once per call, whatever dt is, so the number of calls sets how fast it follows
// the wind. dt only scales how far noise and phases travel.
void BaseWater::UpdateWaveHeight(float dt) {
  const float w = GameLogic::GetWindSpeed();
  float k;
  // The current settles at k / 0.005, which is the wind speed itself: wind 1 leads to 1. Weaker
  // wind is treated as 0.4 in its own direction, so the water does not come to rest.
  if (std::fabs(w) >= 0.4f)
    k = 0.005f * w;
  else
    k = w < 0.0f ? -0.002f : 0.002f;
  s_Wave.m_fCurrentSpeed = 0.995f * s_Wave.m_fCurrentSpeed + k;
  const float s = s_Wave.m_fCurrentSpeed;
  const float a = std::fabs(s);
  // The sign of the current sets the direction of travel. Its size a scales the heights and
  // offsets, so the waves flatten while the current passes through zero.
  const float x = -0.5f * dt * s;
  float* pHeight = m_afWaveHeight[0];
  float* pOffset = m_afWaveOffset[0];
  for (uint32_t i = 0; i < kNumSamples; ++i) {
    // Noise and phases move once per sample, so a call advances them by 256 of these small steps.
    // At current 1 the noise position moves 12.8 per second.
    s_Wave.m_fNoise += 0.1f * x;
    const float p = std::fabs(s_Wave.m_fNoise + (float)i);
    float height = 0.8f * a * Noise(0.3f * p) + 0.4f * a * Noise(0.6f * p);
    const float d = 2080.0f * (float)i / 256.0f;
    float sine, cosine;
    s_Wave.m_fPhase1 = WrapPhase(s_Wave.m_fPhase1 + 0.05f * x);
    FastTrig::SinCos0(0.1f * d + s_Wave.m_fPhase1, sine, cosine);
    height += a * cosine;
    float offset = -a * sine;
    s_Wave.m_fPhase2 = WrapPhase(s_Wave.m_fPhase2 + 0.02f * x);
    FastTrig::SinCos0(0.14f * d + s_Wave.m_fPhase2, sine, cosine);
    height += a * cosine;
    offset += -a * sine;
    pHeight[i] = height;
    pOffset[i] = offset;
  }
  // Each layer behind is the layer in front shifted by 70 samples, copied in
  // place: sources later in this order still hold the previous call's values.
  for (uint32_t j = 0; j < kNumSamples; ++j)
    for (uint32_t k2 = 0; k2 < kNumLayers - 1; ++k2) {
      // Layer 1 reads values already computed in this call. Layer 2 at sample 0 reads sample 70 of
      // layer 1, which is not rewritten until j reaches 70; from j = 186 the index wraps to
      // samples already renewed. Swapping the two loops would change the result.
      m_afWaveHeight[k2 + 1][j] = m_afWaveHeight[k2][(j + 70) % kNumSamples];
      m_afWaveOffset[k2 + 1][j] = m_afWaveOffset[k2][(j + 70) % kNumSamples];
    }
}

// Fills one strip with 3 + 255 * 2 + 1 = 514 vertices, the doubled ends included. Each column runs
// from a flat lower edge to 72 units plus the wave height above it.
void BaseWater::UpdateWaveGeometry(XTriangleStripSet* pSet, float a, uint32_t b, uint32_t layer, float d) {
  if (layer >= kNumLayers) return;
  const StripArrays arrays = EditStrip(pSet, kStripVertices);
  if (!arrays.pCoords || !arrays.pTexCoords) return;
  XCoord3f* pC = arrays.pCoords;
  XCoord2f* pT = arrays.pTexCoords;
  const float* pHeight = m_afWaveHeight[layer];
  const float* pOffset = m_afWaveOffset[layer];
  const float level = WaterMan::GetCurrentLevel();
  float x = -200.0f;
  const float y0 = level + a + d - 40.0f;
  const float h0 = pHeight[0];
  pC[0] = {x, y0, 0.0f};
  // The lower texture coordinate follows the wave, so a taller column shows more of the texture: a
  // height of 3.2 lowers it from 0.5 to 0.45.
  pT[0] = {0.0f, 0.5f - h0 / 64.0f};
  pC[1] = pC[0];
  pT[1] = pT[0];
  pC[2] = {x, y0 + 72.0f + h0, 0.0f};
  pT[2] = {0.0f, 1.0f};
  float u = 0.0f;
  uint32_t v = 3;
  for (uint32_t i = 1; i < kNumSamples; ++i) {
    x += 2080.0f / 255.0f;
    u += 1.0f / 255.0f;
    // Once the shifted index would pass the last sample, the shift is dropped for the rest of the
    // strip, which keeps the index within the array.
    if (i + b >= kNumSamples) b = 0;
    const float h = pHeight[i + b];
    const float o = pOffset[i];
    pC[v] = {x + o, y0, 0.0f};
    pT[v] = {u, 0.5f - h / 64.0f};
    ++v;
    pC[v] = {x + o, y0 + 72.0f + h, 0.0f};
    pT[v] = {u, 1.0f};
    ++v;
  }
  pC[v] = pC[v - 1];
  pT[v] = pT[v - 1];
}

// Each of the eight rows writes 3 + 7 * 2 + 1 = 18 vertices, which makes kBodyVertices. The
// doubled end vertices link the rows into one strip, and the even count keeps their winding equal.
// With level 20 and e 0 a row is 40 high and the last one ends at 20.
void BaseWater::UpdateBodyGeometry(XTriangleStripSet* pSet, float e) {
  const StripArrays arrays = EditStrip(pSet, kBodyVertices);
  if (!arrays.pCoords || !arrays.pTexCoords) return;
  XCoord3f* pC = arrays.pCoords;
  XCoord2f* pT = arrays.pTexCoords;
  const float level = WaterMan::GetCurrentLevel();
  const float rowHeight = 0.125f * (e + level + 300.0f);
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
    for (uint32_t c = 1; c <= 7; ++c) {
      x += 2080.0f / 7.0f;
      // Taken from the column number instead of a running sum, so the last column gets exactly 1,
      // as the closing vertex does.
      const float u = (float)c / 7.0f;
      pC[v] = {x, yb, 0.0f};
      pT[v++] = {u, vb};
      pC[v] = {x, yt, 0.0f};
      pT[v++] = {u, vt};
    }
    pC[v] = {x, yt, 0.0f};
    pT[v++] = {1.0f, vt};
    yb = yt;
    vb = vt;
  }
}
