// LandscapeMan's random placements and drops. Both draw from the logic
// random stream, the same numbers on every peer, so the number and order of
// draws below is part of the behaviour.
#include <algorithm>
#include <cmath>

#include "XApp/SSRandom.h"
#include "backdrop/api/IBackdrop.h"
#include "course/api/IHazards.h"
#include "creatures/api/ICreatures.h"
#include "golf/api/IWeapons.h"
#include "landscape/LandscapeMan.h"
#include "online/api/INetwork.h"
#include "physics/api/ICollisions.h"
#include "turns/api/ITurns.h"

namespace {

// Sizes the arrays FindBodies fills and is also passed as its limit, so the two must stay equal.
constexpr uint32_t kMaxBodies = 64;
constexpr uint32_t kMaxObstacles = 256;
// Attempts from this one on skip the box test; attempts from kLastAttempt on
// end the search once a candidate passes the box and water tests.
constexpr uint32_t kBoxTestAttempts = 750;
constexpr uint32_t kLastAttempt = 500;
constexpr uint32_t kDropPasses = 100;
// Collision classes a crate may land beside: crate, barrel, mine.
constexpr uint32_t kLandBesideClasses = 0x98;

}  // namespace

// Draws a point, slides it along its pixel column to a land edge, then tests it against the box,
// the water and, if asked, the bodies. Both draws come before any test, so a rejected attempt uses
// as many numbers as an accepted one.
bool LandscapeMan::GetRandomPlacement(float radius, bool bCheckObjects, XVector3& position, uint32_t minX,
                                      uint32_t maxX, uint32_t tries) {
  const BaseLandscape& land = m_Landscape;
  const int32_t height = land.GetImageHeight();
  float water = 0.0f;
  const bool bWater = g_Backdrop->GetWaterLevel(water);
  for (uint32_t k = 0;; ++k) {
    g_Network->NetUpdate();
    float x;
    if (minX == 0 && maxX == 0) {
      // Keeps 16 world units off both sides: a world 614.4 wide gives x from 16 to 598.4.
      x = XApp::SSRLogicalRandFloat() * (land.GetWorldWidth() - 32.0f) + 16.0f;
    } else {
      const float left = (float)minX * land.GetWorldUnitsPerPixelAcross();
      x = left + XApp::SSRLogicalRandFloat() * ((float)maxX * land.GetWorldUnitsPerPixelAcross() - left);
    }
    float y = XApp::SSRLogicalRandFloat() * land.GetWorldHeight();

    bool bFound = false;
    const int32_t c = land.WorldToPixelX(x);
    int32_t r = land.WorldToPixelRow(y);
    bool bSurface = true;
    // Rows count downwards. A point buried in the upper half of a cavern moves down to the first
    // open pixel, because climbing through a roof that reaches row 0 would find no surface.
    if (land.IsCavern() && y > land.GetWorldHeight() * 0.5f && land.GetLandAt(x, y)) {
      while (r < height && land.GetLandAt(c, r)) ++r;
      if (r >= height)
        bSurface = false;
      else
        y = land.PixelToWorldY(r);
    } else if (!land.GetLandAt(x, y)) {
      while (r < height && !land.GetLandAt(c, r)) ++r;
      // r stops on the first land row, so r - 1 is the open pixel resting on it. Without land
      // below, r ends at the image height and the bottom row is used.
      y = land.PixelToWorldY(r - 1);
    } else {
      while (bSurface && land.GetLandAt(c, r)) {
        if (r <= 0)
          bSurface = false;
        else
          --r;
      }
      // An open row 0 is refused as well: land starting at row 3 gives row 2, land starting at row
      // 1 gives no surface.
      if (bSurface && r == 0) bSurface = false;
      if (bSurface) y = land.PixelToWorldY(r);
    }
    if (bSurface) {
      float hitX = 0.0f, hitY = 0.0f;
      const bool bBox =
          k >= kBoxTestAttempts || land.IsBoxEmpty(x, y + radius, radius * 0.5f, radius * 0.5f, &hitX, &hitY);
      // The surface must lie more than radius above the water: with radius 5 and water at 20, a y
      // of 25 is refused.
      if (!(bWater && radius + water >= y) && bBox) {
        if (k >= kLastAttempt) return false;
        bFound = true;
        if (bCheckObjects) {
          const XVector3 point = {x, y, 0.0f};
          float xs[kMaxBodies];
          uint32_t classes[kMaxBodies];
          if (g_Turns->IsWithinExitPoint(point) ||
              g_Collisions->FindBodies(point, radius, xs, classes, kMaxBodies) != 0)
            bFound = false;
        }
      }
    }
    if (k + 1 > tries) return false;
    if (bFound) {
      position = {x, y, 0.0f};
      return true;
    }
  }
}

// Each pass takes one column through the obstacles, the water, the search for a free start, the
// ground and the landing spot; the first failure ends the pass.
XVector3 LandscapeMan::GetRandomDrop(float radius, float startHeight, bool bCheckLanding, bool bAvoidCreatures,
                                     bool bAvoidFlames, bool bAllCrates) {
  const BaseLandscape& land = m_Landscape;
  const float worldWidth = land.GetWorldWidth();
  const float worldHeight = land.GetWorldHeight();
  float phase = XApp::SSRLogicalRandFloat();
  float h = startHeight;
  // The negated range test also sends a NaN start height to the top.
  if (!(h >= 0.0f && h <= worldHeight)) h = worldHeight + (land.IsCavern() ? 0.0f : 32.0f);
  const float spacing = 2.0f * radius;
  float water = 0.0f;
  g_Backdrop->GetWaterLevel(water);
  float obstacles[kMaxObstacles];
  // The creatures, the flames in use and the crates, each answer clamped
  // to the room left.
  uint32_t nObstacles = 0;
  if (bAvoidCreatures)
    nObstacles += std::min(g_Creatures->GetDropObstacleCreatures(obstacles, kMaxObstacles), kMaxObstacles);
  if (bAvoidFlames)
    nObstacles += std::min(g_Weapons->GetDropObstacleFlames(obstacles + nObstacles, kMaxObstacles - nObstacles),
                           kMaxObstacles - nObstacles);
  nObstacles +=
      std::min(g_Hazards->GetDropObstacleCrates(bAllCrates, obstacles + nObstacles, kMaxObstacles - nObstacles),
               kMaxObstacles - nObstacles);

  float remembered = -1.0f;
  bool bNewX = true;
  float x = 0.0f;
  for (uint32_t pass = 0; pass < kDropPasses; ++pass) {
    if (bNewX) {
      // Draws add up and wrap: phase 0.7 plus a draw of 0.6 becomes 0.3, which is x = 190.72 in a
      // world 614.4 wide.
      phase += XApp::SSRLogicalRandFloat();
      while (phase > 1.0f) phase -= 1.0f;
      x = (worldWidth - 32.0f) * phase + 16.0f;
    }
    bNewX = true;
    bool bClear = true;
    for (uint32_t i = 0; i < nObstacles && bClear; ++i) bClear = !(std::fabs(x - obstacles[i]) < spacing);
    if (!bClear) continue;

    const int32_t c = land.WorldToPixelX(x);
    int32_t s = land.WorldToPixelRow(h);
    const int32_t w = land.WorldToPixelRow(radius + water);
    const int32_t m = land.WorldToPixelRow(0.5f * worldHeight);
    // Even columns start at the middle row when it is land, so the scan finds the gap beneath it
    // and crates also reach the lower half of a cavern. Without w > m no rows would be left above
    // the water.
    if (land.IsCavern() && c % 2 == 0 && w > m && land.GetLandAt(c, m)) s = m;
    // A world taller than wide does the same where the middle row is open.
    if (worldHeight > worldWidth && c % 2 == 0 && w > m && !land.GetLandAt(c, m)) s = m;
    if (w <= s) continue;
    // Rows below the image hold nothing a crate could start in.
    const int32_t end = std::min(w, land.GetImageHeight());
    bool bStart = false;
    float start = 0.0f;
    for (int32_t r = s; r < end && !bStart; ++r) {
      if (land.GetLandAt(c, r)) continue;
      const float y = land.PixelToWorldY(r) - 12.0f - 20.0f;
      float hitX = 0.0f, hitY = 0.0f;
      if (land.IsBoxEmpty(x, y, 12.0f, 12.0f, &hitX, &hitY)) {
        start = y;
        bStart = true;
      }
    }
    if (!bStart) continue;
    // Casts near both edges of the crate and keeps the higher ground: hits at 40 and 46 give 46.
    const float ground = std::max(land.GetYCastDown(x - 0.9f * radius, start, worldHeight),
                                  land.GetYCastDown(x + 0.9f * radius, start, worldHeight));
    if (radius + water >= ground) continue;
    if (bCheckLanding) {
      float xs[kMaxBodies];
      uint32_t classes[kMaxBodies];
      const uint32_t n = g_Collisions->FindBodies(XVector3{x, ground, 0.0f}, 1.5f * radius, xs, classes, kMaxBodies);
      if (n != 0) {
        bool bOther = false;
        for (uint32_t i = 0; i < n; ++i) bOther |= (classes[i] & kLandBesideClasses) == 0;
        if (bOther) continue;
        if (x != remembered) {
          const float d = std::fabs(x - xs[0]);
          if (d > 0.5f * radius) continue;
          // With radius 10, a first body 2 away is accepted at once and one 6 away costs the
          // column. At 4 away the column is remembered and run again without a draw; that pass
          // skips the distance test, but needs a pass to be left.
          if (d > 0.25f * radius) {
            remembered = x;
            bNewX = false;
            continue;
          }
        }
      }
    }
    return {x, ground, start};
  }
  return {-1.0f, -1.0f, -1.0f};
}
