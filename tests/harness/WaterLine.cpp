/*
 * Checks that the land stands clear of the water. Measure takes the water level, the highest front
 * wave crest and the lowest land top from the running game; Fault then compares them and words the
 * problem, so it is meaningful only after Measure has returned true.
 */
#include "WaterLine.h"

#include <algorithm>
#include <cstdio>

#include "XS/XCoord3fSet.h"
#include "XS/XTriangleStripSet.h"
#include "backdrop/BaseWater.h"
#include "backdrop/WaterMan.h"
#include "landscape/LandscapeMan.h"

bool WaterLine::Measure() {
  const BaseWater* pWater = BaseWater::c_pTheInstance;
  const WaterMan* pLevel = WaterMan::c_pTheInstance;
  LandscapeMan* pLandscapes = LandscapeMan::c_pTheInstance;
  if (!pWater || !pLevel || !pLandscapes) return false;
  const BaseLandscape& land = pLandscapes->GetLandscape();
  const float width = land.GetWorldWidth(), height = land.GetWorldHeight();
  const int32_t columns = land.GetImageWidth();
  // Also guards the division by columns below.
  if (columns <= 0 || width <= 0.0f) return false;
  m_fLevel = pLevel->GetWaterLevel();
  // The crests over the level: every vertex of the front strips that lies
  // above the level's width.
  bool bCrest = false;
  for (uint32_t i = 0; i < BaseWater::kNumFrontStrips; ++i) {
    XTriangleStripSet* pSet = pWater->GetWaveSet(i);
    if (!pSet || !pSet->GetCoordSet()) return false;
    const ZymMF<XCoord3f>& coords = static_cast<XCoord3fSet*>(pSet->GetCoordSet())->GetCoord();
    for (uint32_t v = 0; v < coords.GetCount(); ++v) {
      const XCoord3f& c = coords.GetData()[v];
      // Vertices beyond the sides of the world are left out, so a wave there cannot raise the
      // crest.
      if (c.x < 0.0f || c.x > width) continue;
      // The first vertex replaces whatever an earlier measurement left; later ones can only raise
      // it.
      m_fCrest = bCrest ? std::max(m_fCrest, c.y) : c.y;
      bCrest = true;
    }
  }
  if (!bCrest) return false;
  // The top of the land in each column, cast down from the level's top
  // (a column's world x rounds to the column).
  const float across = width / float(columns);
  m_fLowestGround = height;
  for (int32_t px = 0; px < columns; ++px) {
    // With a width of 1000 and 500 columns the casts fall at x 0, 2, 4 and so on up to 998.
    const float x = float(px) * across;
    // A result below zero counts as ground at height 0.
    const float top = std::max(0.0f, land.GetYCastDown(x, height, height));
    if (top < m_fLowestGround) {
      m_fLowestGround = top;
      m_fLowestGroundX = x;
    }
  }
  return true;
}

std::string WaterLine::Fault() const {
  char text[256];
  // Land exactly level with the crest is reported too, and this test comes before the wading one.
  if (m_fLowestGround <= m_fCrest) {
    std::snprintf(text, sizeof text, "the front waves crest at %.1f, over the land's top at %.1f (x %.1f, water %.1f)",
                  double(m_fCrest), double(m_fLowestGround), double(m_fLowestGroundX), double(m_fLevel));
    return text;
  }
  if (m_fLowestGround - m_fLevel <= kWadingDepth) {
    std::snprintf(text, sizeof text,
                  "the land's top at %.1f (x %.1f) is within %.0f of the water at %.1f: creatures wade",
                  double(m_fLowestGround), double(m_fLowestGroundX), double(kWadingDepth), double(m_fLevel));
    return text;
  }
  // An empty text means that neither limit is broken.
  return "";
}
