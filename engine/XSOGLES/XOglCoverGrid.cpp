#include "XSOGLES/XOglCoverGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "XS/XCoord3fSet.h"
#include "XS/XDisplayList.h"
#include "XS/XGeoSet.h"
#include "XS/XMatrixEntry.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XSOGLES/XOglCoveredRows.h"

namespace {

// How far (in pixels) a pixel's centre must lie inside the opaque cells'
// outer edges to be taken as covered: the renderer's edges may fall a
// fraction of a pixel from where these sums put them.
constexpr double kMargin = 1.0;
// How far (in pixels) the corners of one edge of the grid may lie apart
// for the edge to be taken as square to the window.
constexpr double kGridSquareTolerance = 0.01;

// A list of hidden runs of rows [first, end), bottom up, disjoint.
struct Runs {
  static constexpr uint32_t kMax = XOglCoveredRows::kMaxCovers + XOglCoverGrid::kMaxRuns;
  uint32_t n = 0;
  int32_t first[kMax];
  int32_t end[kMax];

  bool operator==(const Runs& o) const {
    if (n != o.n) return false;
    for (uint32_t i = 0; i < n; ++i)
      if (first[i] != o.first[i] || end[i] != o.end[i]) return false;
    return true;
  }
  // Adds [a, b) (within the list's room), joining the runs it touches.
  void Add(int32_t a, int32_t b) {
    if (a >= b) return;
    Runs out;
    bool placed = false;
    for (uint32_t i = 0; i < n; ++i) {
      if (end[i] < a) {
        out.Push(first[i], end[i]);
      } else if (first[i] > b) {
        if (!placed) out.Push(a, b), placed = true;
        out.Push(first[i], end[i]);
      } else {
        a = std::min(a, first[i]);
        b = std::max(b, end[i]);
      }
    }
    if (!placed) out.Push(a, b);
    *this = out;
  }
  void Push(int32_t a, int32_t b) {
    if (n < kMax) {
      first[n] = a;
      end[n] = b;
      ++n;
    }
  }
  // The rows hidden in both lists.
  Runs Intersect(const Runs& o) const {
    Runs out;
    uint32_t i = 0, j = 0;
    while (i < n && j < o.n) {
      const int32_t a = std::max(first[i], o.first[j]);
      const int32_t b = std::min(end[i], o.end[j]);
      if (a < b) out.Push(a, b);
      if (end[i] < o.end[j])
        ++i;
      else
        ++j;
    }
    return out;
  }
  // The number of runs of rows of [low, high) the list leaves.
  uint32_t Gaps(int32_t low, int32_t high) const {
    uint32_t gaps = 0;
    int32_t row = low;
    for (uint32_t i = 0; i < n; ++i) {
      if (first[i] > row) ++gaps;
      row = std::max(row, end[i]);
    }
    return gaps + (row < high ? 1 : 0);
  }
};

// Window columns [x0, x1) that hide the same rows.
struct Band {
  int32_t x0, x1;
  Runs runs;
};

// The covered runs of one grid column, bottom up.
struct ColumnRuns {
  uint32_t n = 0;
  int32_t first[XOglCoverGrid::kMaxRuns];
  int32_t end[XOglCoverGrid::kMaxRuns];
};

struct State {
  XOglCoverGrid::Grid grid = {};
  ZymPtr<XContainer> pSource;
  XOglCoverGrid::OpaqueCell pfnOpaque = nullptr;
  void* pUser = nullptr;
  ZymPtr<XGeoSet> apCovered[XOglCoverGrid::kMaxSets];
  // The list being walked: the source's matrices, whether it is still
  // ahead, and the columns worked out for the viewport.
  float modelView[16] = {};
  float projection[16] = {};
  bool bActive = false;
  bool bWorkedOut = false;
  bool bAnyCovered = false;
  int32_t viewport[4] = {};
  uint8_t counts[XOglCoverGrid::kMaxWidth] = {};
  int32_t runs[XOglCoverGrid::kMaxWidth * XOglCoverGrid::kMaxRuns * 2] = {};
  std::vector<ColumnRuns> columns;
  std::vector<double> edgesX, edgesY;
  Band bands[XOglCoverGrid::kMaxWidth];
};

// Never destroyed: a landscape that outlives the program's statics (one held
// by a static of its own) still clears its source here on its way out.
State& S() {
  static State* s = new State;
  return *s;
}

bool FiniteValue(float f) { return std::isfinite(f); }

// The runs of pixel rows whose centres lie kMargin inside [lo, hi], within
// [low, high).
bool InsideRows(double lo, double hi, int32_t low, int32_t high, int32_t& first, int32_t& end) {
  const double a = std::ceil(lo + kMargin - 0.5);
  const double b = std::floor(hi - kMargin - 0.5) + 1.0;
  first = (int32_t)std::max(a, (double)low);
  end = (int32_t)std::min(b, (double)high);
  return first < end;
}

// The covered runs of a grid column: runs of opaque cells whose window rows
// reach into the viewport, the tallest kMaxRuns of them.
ColumnRuns ColumnCover(State& s, uint32_t column, int32_t low, int32_t high) {
  ColumnRuns out;
  const uint32_t rows = s.grid.rows;
  uint32_t r = 0;
  struct Found {
    int32_t first, end;
  } found[XOglCoverGrid::kMaxRuns + 1];
  uint32_t n = 0;
  // Whether the cell of the row is asked about (its rows reach into the
  // viewport) and opaque.
  const auto opaque = [&](uint32_t row) {
    const double a = std::min(s.edgesY[row], s.edgesY[row + 1]);
    const double b = std::max(s.edgesY[row], s.edgesY[row + 1]);
    return b >= low - 1.0 && a <= high + 1.0 && s.pfnOpaque(s.pUser, column, row);
  };
  while (r < rows) {
    if (!opaque(r)) {
      ++r;
      continue;
    }
    const uint32_t top = r;
    while (++r < rows && opaque(r)) {
    }
    const double lo = std::min(s.edgesY[top], s.edgesY[r]);
    const double hi = std::max(s.edgesY[top], s.edgesY[r]);
    int32_t first = 0, end = 0;
    if (!InsideRows(lo, hi, low, high, first, end)) continue;
    found[n++] = {first, end};
    if (n > XOglCoverGrid::kMaxRuns) {
      // Keep the tallest.
      auto shortest = std::min_element(
          found, found + n, [](const Found& a, const Found& b) { return a.end - a.first < b.end - b.first; });
      std::copy(shortest + 1, found + n, shortest);
      --n;
    }
  }
  // In window order (a handful of runs: an insertion sort).
  for (uint32_t i = 1; i < n; ++i)
    for (uint32_t j = i; j > 0 && found[j].first < found[j - 1].first; --j) std::swap(found[j], found[j - 1]);
  for (uint32_t i = 0; i < n; ++i) {
    out.first[i] = found[i].first;
    out.end[i] = found[i].end;
  }
  out.n = n;
  return out;
}

Runs AsRuns(const ColumnRuns& c) {
  Runs out;
  for (uint32_t i = 0; i < c.n; ++i) out.Push(c.first[i], c.end[i]);
  return out;
}

// The window box of the set's coordinates (three floats each), a pixel
// wider each side, within the viewport; false when the set has no such
// coordinates or a corner cannot be placed (the viewport is then the box).
bool WindowBounds(const XGeoSet* pSet, const float* pModelView, const float* pProjection, const int32_t* pViewport,
                  int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
  XCoordSet* pCoordSet = pSet->GetCoordSet();
  if (!pCoordSet || pCoordSet->GetClass() != &XCoord3fSet::c_class) return false;
  const ZymMF<XCoord3f>& coords = static_cast<const XCoord3fSet*>(pCoordSet)->GetCoord();
  const uint32_t n = coords.GetCount();
  if (n == 0) return false;
  const XCoord3f* p = coords.GetData();
  float lo[3] = {p[0].x, p[0].y, p[0].z}, hi[3] = {p[0].x, p[0].y, p[0].z};
  for (uint32_t i = 1; i < n; ++i) {
    const float v[3] = {p[i].x, p[i].y, p[i].z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], v[k]);
      hi[k] = std::max(hi[k], v[k]);
    }
  }
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int corner = 0; corner < 8; ++corner) {
    double wx = 0, wy = 0;
    if (!XOglCoveredRows::WindowPoint((corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1],
                                      (corner & 4) ? hi[2] : lo[2], pModelView, pProjection, pViewport, wx, wy))
      return false;
    minX = corner ? std::min(minX, wx) : wx;
    maxX = corner ? std::max(maxX, wx) : wx;
    minY = corner ? std::min(minY, wy) : wy;
    maxY = corner ? std::max(maxY, wy) : wy;
  }
  const double vx0 = pViewport[0], vy0 = pViewport[1];
  const double vx1 = vx0 + pViewport[2], vy1 = vy0 + pViewport[3];
  x0 = (int32_t)std::max(std::floor(minX) - 1.0, vx0);
  y0 = (int32_t)std::max(std::floor(minY) - 1.0, vy0);
  x1 = (int32_t)std::min(std::ceil(maxX) + 1.0, vx1);
  y1 = (int32_t)std::min(std::ceil(maxY) + 1.0, vy1);
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  return true;
}

uint32_t CountRects(const Band* pBands, uint32_t n, int32_t low, int32_t high) {
  uint32_t total = 0;
  for (uint32_t i = 0; i < n; ++i) total += pBands[i].runs.Gaps(low, high);
  return total;
}

// Joins band i + 1 into band i: the rows hidden in both.
void Join(Band* pBands, uint32_t& n, uint32_t i) {
  pBands[i].runs = pBands[i].runs.Intersect(pBands[i + 1].runs);
  pBands[i].x1 = pBands[i + 1].x1;
  std::copy(pBands + i + 2, pBands + n, pBands + i + 1);
  --n;
}

// Joins neighbouring bands that hide the same rows.
void JoinEqual(Band* pBands, uint32_t& n) {
  uint32_t out = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (out > 0 && pBands[out - 1].runs == pBands[i].runs) {
      pBands[out - 1].x1 = pBands[i].x1;
    } else {
      pBands[out++] = pBands[i];
    }
  }
  n = out;
}

}  // namespace

bool XOglCoverGrid::SetSource(XContainer* pSource, const Grid& grid, OpaqueCell pfnOpaque, void* pUser) {
  State& s = S();
  if (!pSource || !pfnOpaque || grid.columns == 0 || grid.rows == 0 || !FiniteValue(grid.left) ||
      !FiniteValue(grid.top) || !FiniteValue(grid.cellWidth) || !FiniteValue(grid.cellHeight) ||
      !(grid.cellWidth > 0.0f) || !(grid.cellHeight > 0.0f) || grid.columns > kMaxWidth || grid.rows > kMaxHeight)
    return false;
  s.pSource = pSource;
  s.grid = grid;
  s.pfnOpaque = pfnOpaque;
  s.pUser = pUser;
  s.bActive = false;
  s.bWorkedOut = false;
  return true;
}

void XOglCoverGrid::ClearSource(const XContainer* pSource) {
  State& s = S();
  if (!pSource || s.pSource.Get() != pSource) return;
  s.pSource = nullptr;
  s.pfnOpaque = nullptr;
  s.pUser = nullptr;
  s.bActive = false;
  s.bWorkedOut = false;
}

bool XOglCoverGrid::HasSource() { return S().pSource != nullptr; }

bool XOglCoverGrid::Cover(XGeoSet* pSet) {
  if (!pSet) return false;
  State& s = S();
  if (IsCovered(pSet)) return true;
  for (ZymPtr<XGeoSet>& p : s.apCovered)
    if (!p) {
      p = pSet;
      return true;
    }
  return false;
}

void XOglCoverGrid::Uncover(const XGeoSet* pSet) {
  if (!pSet) return;
  for (ZymPtr<XGeoSet>& p : S().apCovered)
    if (p.Get() == pSet) p = nullptr;
}

bool XOglCoverGrid::IsCovered(const XGeoSet* pSet) {
  if (!pSet) return false;
  for (const ZymPtr<XGeoSet>& p : S().apCovered)
    if (p.Get() == pSet) return true;
  return false;
}

uint32_t XOglCoverGrid::GetCoveredCount() {
  uint32_t n = 0;
  for (const ZymPtr<XGeoSet>& p : S().apCovered) n += p ? 1 : 0;
  return n;
}

void XOglCoverGrid::StartList(const XDisplayList* pList) {
  State& s = S();
  s.bActive = false;
  s.bWorkedOut = false;
  if (!s.pSource || !pList) return;
  const ZymMF<void*>& entries = pList->GetChildren();
  const uint32_t count = entries.GetCount();
  const XMatrixEntry* pProjection = nullptr;
  const XMatrixEntry* pModelView = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    XContainer* p = static_cast<XContainer*>(entries[i]);
    if (!p) continue;
    if (p == s.pSource.Get()) {
      if (!pProjection || !pModelView) return;
      std::memcpy(s.projection, &pProjection->GetMatrix().m11, sizeof s.projection);
      std::memcpy(s.modelView, &pModelView->GetMatrix().m11, sizeof s.modelView);
      s.bActive = true;
      return;
    }
    if (p->GetClass() == &XProjectionMatrixEntry::c_class)
      pProjection = static_cast<const XMatrixEntry*>(p);
    else if (p->GetClass() == &XMatrixEntry::c_class)
      pModelView = static_cast<const XMatrixEntry*>(p);
  }
}

void XOglCoverGrid::Reach(const XContainer* pEntry) {
  State& s = S();
  if (s.bActive && pEntry == s.pSource.Get()) s.bActive = false;
}

void XOglCoverGrid::EndList() { S().bActive = false; }

bool XOglCoverGrid::IsActive() { return S().bActive; }

bool XOglCoverGrid::WorkOutColumns(const int32_t* pViewport) {
  State& s = S();
  s.bWorkedOut = true;
  s.bAnyCovered = false;
  std::copy(pViewport, pViewport + 4, s.viewport);
  const int32_t vx = pViewport[0], vy = pViewport[1], vw = pViewport[2], vh = pViewport[3];
  if (vw <= 0 || vh <= 0 || (uint32_t)vw > kMaxWidth || (uint32_t)vh > kMaxHeight) return false;
  const Grid& g = s.grid;
  const double right = (double)g.left + (double)g.cellWidth * g.columns;
  const double bottom = (double)g.top - (double)g.cellHeight * g.rows;
  double cx[4], cy[4];
  const double xs[4] = {g.left, right, g.left, right};
  const double ys[4] = {g.top, g.top, bottom, bottom};
  for (int i = 0; i < 4; ++i)
    if (!XOglCoveredRows::WindowPoint(xs[i], ys[i], 0.0, s.modelView, s.projection, pViewport, cx[i], cy[i]))
      return false;
  // Square to the window: the left and right edges upright, the top and
  // bottom ones level.
  if (std::fabs(cx[0] - cx[2]) > kGridSquareTolerance || std::fabs(cx[1] - cx[3]) > kGridSquareTolerance ||
      std::fabs(cy[0] - cy[1]) > kGridSquareTolerance || std::fabs(cy[2] - cy[3]) > kGridSquareTolerance)
    return false;
  s.edgesX.resize(g.columns + 1);
  s.edgesY.resize(g.rows + 1);
  for (uint32_t c = 0; c <= g.columns; ++c) {
    double wy = 0;
    if (!XOglCoveredRows::WindowPoint((double)g.left + (double)g.cellWidth * c, g.top, 0.0, s.modelView, s.projection,
                                      pViewport, s.edgesX[c], wy))
      return false;
  }
  for (uint32_t r = 0; r <= g.rows; ++r) {
    double wx = 0;
    if (!XOglCoveredRows::WindowPoint(g.left, (double)g.top - (double)g.cellHeight * r, 0.0, s.modelView, s.projection,
                                      pViewport, wx, s.edgesY[r]))
      return false;
  }
  const bool bRising = s.edgesX[g.columns] >= s.edgesX[0];
  for (uint32_t c = 0; c < g.columns; ++c)
    if ((s.edgesX[c + 1] >= s.edgesX[c]) != bRising) return false;
  for (uint32_t r = 0; r < g.rows; ++r)
    if ((s.edgesY[r + 1] <= s.edgesY[r]) != (s.edgesY[g.rows] <= s.edgesY[0])) return false;

  // The covers of the grid columns the viewport shows.
  s.columns.assign(g.columns, ColumnRuns{});
  for (uint32_t c = 0; c < g.columns; ++c) {
    const double a = std::min(s.edgesX[c], s.edgesX[c + 1]);
    const double b = std::max(s.edgesX[c], s.edgesX[c + 1]);
    if (b < vx - 1.0 || a > vx + vw + 1.0) continue;
    s.columns[c] = ColumnCover(s, c, vy, vy + vh);
  }
  // Each window column hides the rows that every grid column within the
  // margin of its centre hides; outside the grid, none.
  const double gridLow = std::min(s.edgesX[0], s.edgesX[g.columns]);
  const double gridHigh = std::max(s.edgesX[0], s.edgesX[g.columns]);
  for (int32_t i = 0; i < vw; ++i) {
    const double centre = vx + i + 0.5;
    const double lo = centre - kMargin, hi = centre + kMargin;
    s.counts[i] = 0;
    if (lo < gridLow || hi > gridHigh) continue;
    Runs hidden;
    bool bFirst = true;
    for (uint32_t c = 0; c < g.columns; ++c) {
      const double a = std::min(s.edgesX[c], s.edgesX[c + 1]);
      const double b = std::max(s.edgesX[c], s.edgesX[c + 1]);
      if (b < lo || a > hi) continue;
      const Runs own = AsRuns(s.columns[c]);
      hidden = bFirst ? own : hidden.Intersect(own);
      bFirst = false;
      if (hidden.n == 0) break;
    }
    const uint32_t n = std::min<uint32_t>(hidden.n, kMaxRuns);
    s.counts[i] = (uint8_t)n;
    for (uint32_t k = 0; k < n; ++k) {
      s.runs[(i * kMaxRuns + k) * 2] = hidden.first[k];
      s.runs[(i * kMaxRuns + k) * 2 + 1] = hidden.end[k];
    }
    s.bAnyCovered = s.bAnyCovered || n > 0;
  }
  return s.bAnyCovered;
}

bool XOglCoverGrid::CoveredColumns(const int32_t* pViewport, const uint8_t*& pCounts, const int32_t*& pRuns) {
  State& s = S();
  if (!s.bActive || !pViewport) return false;
  if (!s.bWorkedOut || !std::equal(pViewport, pViewport + 4, s.viewport)) WorkOutColumns(pViewport);
  if (!s.bAnyCovered) return false;
  pCounts = s.counts;
  pRuns = s.runs;
  return true;
}

int32_t XOglCoverGrid::VisibleRects(const XGeoSet* pSet, const float* pModelView, const float* pProjection,
                                    const int32_t* pViewport, Rect* pRects) {
  if (!pSet || !pRects || !pModelView || !pProjection || !pViewport || pViewport[2] <= 0 || pViewport[3] <= 0 ||
      (uint32_t)pViewport[2] > kMaxWidth || (uint32_t)pViewport[3] > kMaxHeight)
    return -1;
  XOglCoveredRows::Run rows[XOglCoveredRows::kMaxCovers];
  const uint32_t hiddenRows = XOglCoveredRows::HiddenRuns(pSet, pModelView, pProjection, pViewport, rows);
  const uint8_t* pCounts = nullptr;
  const int32_t* pColumnRuns = nullptr;
  const bool bColumns = IsCovered(pSet) && CoveredColumns(pViewport, pCounts, pColumnRuns);
  if (hiddenRows == 0 && !bColumns) return -1;

  int32_t x0 = pViewport[0], y0 = pViewport[1];
  int32_t x1 = x0 + pViewport[2], y1 = y0 + pViewport[3];
  WindowBounds(pSet, pModelView, pProjection, pViewport, x0, y0, x1, y1);
  if (x0 >= x1 || y0 >= y1) return 0;

  // Bands of window columns that hide the same rows of the box.
  State& s = S();
  Band* pBands = s.bands;
  uint32_t n = 0;
  bool bHidden = false;
  for (int32_t x = x0; x < x1; ++x) {
    Band band{x, x + 1, Runs{}};
    for (uint32_t i = 0; i < hiddenRows; ++i)
      band.runs.Add(std::max(rows[i].first, y0), std::min(rows[i].first + rows[i].count, y1));
    if (bColumns) {
      const int32_t i = x - pViewport[0];
      for (uint32_t k = 0; k < pCounts[i]; ++k)
        band.runs.Add(std::max(pColumnRuns[(i * kMaxRuns + k) * 2], y0),
                      std::min(pColumnRuns[(i * kMaxRuns + k) * 2 + 1], y1));
    }
    bHidden = bHidden || band.runs.n > 0;
    if (n > 0 && pBands[n - 1].runs == band.runs)
      pBands[n - 1].x1 = band.x1;
    else
      pBands[n++] = band;
  }
  if (!bHidden) return -1;

  // Too many rectangles: join neighbours, keeping the rows both hide,
  // pairwise while there are many bands, then the narrowest first.
  while (CountRects(pBands, n, y0, y1) > kMaxRects) {
    if (n > 4 * kMaxRects) {
      uint32_t out = 0;
      for (uint32_t i = 0; i < n; i += 2) {
        Band joined = pBands[i];
        if (i + 1 < n) {
          joined.runs = joined.runs.Intersect(pBands[i + 1].runs);
          joined.x1 = pBands[i + 1].x1;
        }
        pBands[out++] = joined;
      }
      n = out;
    } else {
      uint32_t narrowest = 0;
      for (uint32_t i = 1; i < n; ++i)
        if (pBands[i].x1 - pBands[i].x0 < pBands[narrowest].x1 - pBands[narrowest].x0) narrowest = i;
      if (narrowest + 1 == n || (narrowest > 0 && pBands[narrowest - 1].x1 - pBands[narrowest - 1].x0 <
                                                      pBands[narrowest + 1].x1 - pBands[narrowest + 1].x0))
        --narrowest;
      Join(pBands, n, narrowest);
    }
    JoinEqual(pBands, n);
  }

  int32_t count = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Band& b = pBands[i];
    int32_t row = y0;
    for (uint32_t k = 0; k < b.runs.n; ++k) {
      if (b.runs.first[k] > row) pRects[count++] = Rect{b.x0, row, b.x1 - b.x0, b.runs.first[k] - row};
      row = std::max(row, b.runs.end[k]);
    }
    if (row < y1) pRects[count++] = Rect{b.x0, row, b.x1 - b.x0, y1 - row};
  }
  return count;
}
