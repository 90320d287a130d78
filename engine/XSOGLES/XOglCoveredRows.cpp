/*
 * Keeps a small fixed table of geometry sets with their cover rectangles and turns it into the
 * window rows a draw may leave out. Set, Clear, Has and GetCount manage the static table through
 * Find. At draw time VisibleRuns asks HiddenRuns for the set's hidden rows, which projects each
 * cover with HiddenRows and WindowPoint, and then returns the gaps between them. Nothing projected
 * is stored, so the answer follows the matrices and viewport passed with each call.
 */
#include "XSOGLES/XOglCoveredRows.h"

#include <algorithm>
#include <cmath>

#include "XS/XGeoSet.h"

XOglCoveredRows::Entry XOglCoveredRows::c_Entries[kMaxSets];

namespace {

// How far (in pixels) the corners of one edge may lie apart for the edge
// to be taken as square to the window.
constexpr double kSquareTolerance = 0.01;

bool Finite(float f) { return std::isfinite(f); }

// The point (x, y, z, 1) through a column-major matrix.
void Transform(const float* m, const double* v, double* out) {
  // Element (row r, column c) sits at m[4 * c + r], so m[12 + r] holds the translation.
  for (int r = 0; r < 4; ++r) out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

}  // namespace

bool XOglCoveredRows::WindowPoint(double x, double y, double z, const float* pModelView, const float* pProjection,
                                  const int32_t* pViewport, double& wx, double& wy) {
  const double v[4] = {x, y, z, 1.0};
  double eye[4], clip[4];
  Transform(pModelView, v, eye);
  Transform(pProjection, eye, clip);
  const double w = clip[3];
  // The tests are negated so that a NaN fails them as well. x and y are not tested against w: a
  // cover wider than the window has its corners outside, and HiddenRows needs those positions.
  if (!(w > 0.0) || !(clip[2] >= -w && clip[2] <= w)) return false;
  // Maps -1..1 onto the viewport: with x = 0 and width = 640, a clip[0] / w of 0.5 gives 1.5 * 0.5
  // * 640 = 480.
  wx = pViewport[0] + (clip[0] / w + 1.0) * 0.5 * pViewport[2];
  wy = pViewport[1] + (clip[1] / w + 1.0) * 0.5 * pViewport[3];
  return std::isfinite(wx) && std::isfinite(wy);
}

XOglCoveredRows::Entry* XOglCoveredRows::Find(const XGeoSet* pSet) {
  if (!pSet) return nullptr;
  for (Entry& e : c_Entries)
    if (e.m_pSet.Get() == pSet) return &e;
  return nullptr;
}

bool XOglCoveredRows::Set(XGeoSet* pSet, const Cover* pCovers, uint32_t count) {
  if (!pSet || !pCovers || count == 0 || count > kMaxCovers) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const Cover& c = pCovers[i];
    // Every rectangle is checked before the table is touched, so a bad one late in the array
    // cannot leave an entry half replaced.
    if (!Finite(c.x0) || !Finite(c.y0) || !Finite(c.x1) || !Finite(c.y1) || !Finite(c.z) || !(c.x0 < c.x1) ||
        !(c.y0 < c.y1))
      return false;
  }
  // An entry the set already has is reused first, so a set has at most one entry and can be given
  // new covers even when the table is full.
  Entry* pEntry = Find(pSet);
  if (!pEntry) {
    for (Entry& e : c_Entries)
      if (!e.m_pSet) {
        pEntry = &e;
        break;
      }
  }
  if (!pEntry) return false;
  pEntry->m_pSet = pSet;
  std::copy(pCovers, pCovers + count, pEntry->m_Covers);
  pEntry->m_uCount = count;
  return true;
}

void XOglCoveredRows::Clear(const XGeoSet* pSet) {
  if (Entry* pEntry = Find(pSet)) {
    // Dropping the reference is what frees the slot, since Set looks for an entry without a set.
    pEntry->m_pSet = nullptr;
    pEntry->m_uCount = 0;
  }
}

bool XOglCoveredRows::Has(const XGeoSet* pSet) {
  const Entry* pEntry = pSet ? Find(pSet) : nullptr;
  return pEntry != nullptr;
}

uint32_t XOglCoveredRows::GetCount() {
  uint32_t n = 0;
  for (const Entry& e : c_Entries) n += e.m_pSet ? 1 : 0;
  return n;
}

bool XOglCoveredRows::HiddenRows(const Cover& cover, const float* pModelView, const float* pProjection,
                                 const int32_t* pViewport, int32_t& first, int32_t& end) {
  if (!pModelView || !pProjection || !pViewport || pViewport[2] <= 0 || pViewport[3] <= 0) return false;
  // Corners: left bottom, right bottom, left top, right top.
  double wx[4], wy[4];
  const float xs[4] = {cover.x0, cover.x1, cover.x0, cover.x1};
  const float ys[4] = {cover.y0, cover.y0, cover.y1, cover.y1};
  for (int i = 0; i < 4; ++i)
    if (!WindowPoint(xs[i], ys[i], cover.z, pModelView, pProjection, pViewport, wx[i], wy[i])) return false;
  // Square to the window: each edge's two corners share their row or
  // column.
  if (std::fabs(wx[0] - wx[2]) > kSquareTolerance || std::fabs(wx[1] - wx[3]) > kSquareTolerance ||
      std::fabs(wy[0] - wy[1]) > kSquareTolerance || std::fabs(wy[2] - wy[3]) > kSquareTolerance)
    return false;
  const double left = std::min({wx[0], wx[1], wx[2], wx[3]});
  const double right = std::max({wx[0], wx[1], wx[2], wx[3]});
  const double bottom = std::min({wy[0], wy[1], wy[2], wy[3]});
  const double top = std::max({wy[0], wy[1], wy[2], wy[3]});
  // The whole width, with a pixel to spare each side.
  if (left > pViewport[0] - 1.0 || right < (double)pViewport[0] + pViewport[2] + 1.0) return false;
  // Whole rows whose pixel centres lie at least a pixel and a half inside
  // the cover's edges, within the viewport.
  const double lowest = std::max(std::ceil(bottom) + 1.0, (double)pViewport[1]);
  const double highest = std::min(std::floor(top) - 1.0, (double)pViewport[1] + pViewport[3]);
  if (!(lowest < highest)) return false;
  first = (int32_t)lowest;
  end = (int32_t)highest;
  return true;
}

uint32_t XOglCoveredRows::HiddenRuns(const XGeoSet* pSet, const float* pModelView, const float* pProjection,
                                     const int32_t* pViewport, Run* pHidden) {
  const Entry* pEntry = pSet ? Find(pSet) : nullptr;
  if (!pEntry || !pHidden) return 0;
  uint32_t n = 0;
  for (uint32_t i = 0; i < pEntry->m_uCount; ++i) {
    int32_t first = 0, end = 0;
    if (HiddenRows(pEntry->m_Covers[i], pModelView, pProjection, pViewport, first, end))
      pHidden[n++] = Run{first, end - first};
  }
  // VisibleRuns walks upwards once and relies on this order.
  std::sort(pHidden, pHidden + n, [](const Run& a, const Run& b) { return a.first < b.first; });
  return n;
}

int32_t XOglCoveredRows::VisibleRuns(const XGeoSet* pSet, const float* pModelView, const float* pProjection,
                                     const int32_t* pViewport, Run* pRuns) {
  if (!pRuns) return -1;
  Run hidden[kMaxCovers];
  const uint32_t n = HiddenRuns(pSet, pModelView, pProjection, pViewport, hidden);
  // This return also covers a null or empty viewport, for which HiddenRows fails, so pViewport can
  // be read below.
  if (n == 0) return -1;
  // The viewport's rows less the hidden runs, bottom up.
  int32_t row = pViewport[1];
  const int32_t top = pViewport[1] + pViewport[3];
  int32_t runs = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (hidden[i].first > row) pRuns[runs++] = Run{row, hidden[i].first - row};
    // The maximum keeps row from moving back when covers overlap. For rows 0 to 99 with [10, 30),
    // [20, 25) and [50, 100) hidden, the runs are {0, 10} and {30, 20}.
    row = std::max(row, hidden[i].first + hidden[i].count);
  }
  if (row < top) pRuns[runs++] = Run{row, top - row};
  return runs;
}
