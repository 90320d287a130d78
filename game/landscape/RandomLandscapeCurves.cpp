// The random landscape's outlines: each template polygon is cut into knots,
// jittered, joined by cubic Bezier segments, cleared of crossings, drawn
// into the mask and flood-filled from a point inside.
#include <cmath>

#include "landscape/RandomLandscape.h"

namespace {

using Point2 = RandomLandscape::Point2;

// What Cross() hands back. Besides the verdict it carries the signed areas of P and Q against line
// A-B, from which FindFillPosition() works out how far along P-Q the crossing lies.
struct Crossing {
  bool bCrosses;
  float d3;
  float d4;
};

// Whether segment P-Q crosses segment A-B; touching, shared end points and
// collinear overlaps are not crossings.
Crossing Cross(const Point2& P, const Point2& Q, const Point2& A, const Point2& B) {
  // These are doubled signed areas: d1 and d2 place B and A against line P-Q, d3 places P against
  // A-B. The sum d2 + d3 - d1 equals Q's area against A-B, which saves computing it directly. For
  // P(0,0), Q(2,0), A(1,-1), B(1,1) they are 2, -2, 2, -2: both pairs differ in sign, so the
  // segments cross.
  const float d1 = (P.x - B.x) * (Q.y - B.y) - (P.y - B.y) * (Q.x - B.x);
  const float d2 = (P.x - A.x) * (Q.y - A.y) - (P.y - A.y) * (Q.x - A.x);
  const float d3 = (A.x - P.x) * (B.y - P.y) - (A.y - P.y) * (B.x - P.x);
  const float d4 = d2 + d3 - d1;
  // Neighbouring outline edges share an end point, which makes one area zero; the zero tests keep
  // such joints from counting as crossings.
  const bool bCrosses = d1 != 0.0f && d2 != 0.0f && d3 != 0.0f && d4 != 0.0f && d1 * d2 < 0.0f && d3 * d4 < 0.0f;
  return {bCrosses, d3, d4};
}

bool Same(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Turns one template polygon into edge records at full resolution and decides how many knots each
// edge gets. SetKnots() depends on these records, so this runs first for a shape.
void RandomLandscape::SetLineVectors(uint8_t shape) {
  m_uTotalKnots = 0;
  const uint32_t first = m_uShapeStart[shape];
  uint32_t n = m_uShapePoints[shape];
  if (n > kMaxShapePoints) n = kMaxShapePoints;
  if (first + n > kMaxTemplatePoints) n = first < kMaxTemplatePoints ? kMaxTemplatePoints - first : 0;
  for (uint32_t i = 0; i < n; ++i) {
    SegmentRecord& seg = m_Segments[i];
    const uint32_t a = first + i;
    // The last edge returns to the shape's own first point, not to point 0 of the table, which may
    // belong to the other shape.
    const uint32_t b = (i == n - 1) ? first : a + 1;
    seg.start[0] = 2.0f * (float)m_TemplatePoints[a][0];
    seg.start[1] = 2.0f * (float)m_TemplatePoints[a][1];
    seg.start[2] = 0.0f;
    seg.end[0] = 2.0f * (float)m_TemplatePoints[b][0];
    seg.end[1] = 2.0f * (float)m_TemplatePoints[b][1];
    seg.end[2] = 0.0f;
    seg.dx = seg.end[0] - seg.start[0];
    seg.dy = seg.end[1] - seg.start[1];
    seg.dz = seg.end[2] - seg.start[2];
    seg.length = (float)std::sqrt((double)seg.dx * seg.dx + (double)seg.dy * seg.dy + (double)seg.dz * seg.dz);
    // Rounding down and adding one gives even the shortest edge a knot: an edge 2.5 spacings long
    // gets 3.
    uint32_t knots = (uint32_t)std::floor(seg.length / (float)kKnotSpacing) + 1;
    // The knot arrays bound a shape's outline.
    if (m_uTotalKnots + knots > kMaxKnots) knots = kMaxKnots - m_uTotalKnots;
    seg.knots = (uint16_t)knots;
    m_uTotalKnots = (uint16_t)(m_uTotalKnots + knots);
  }
  // SetKnots() walks the whole array and skips records without knots, so edges left from a longer
  // previous shape must be cleared.
  for (uint32_t i = n; i < kMaxShapePoints; ++i) m_Segments[i] = SegmentRecord{};
}

// Places knots at even steps along the edges and shifts them at random, trying again when the new
// piece of outline crosses an earlier one. The result depends on the order of the Draw() calls.
void RandomLandscape::SetKnots(uint8_t shape) {
  m_uKnotsPlaced = 0;
  const int32_t J = m_nJitter[shape][0];
  const int32_t K = m_nJitter[shape][1];
  const float right = (float)(m_uMaskWidth - 1);
  const float top = (float)(m_uMaskHeight - 1);
  for (uint32_t i = 0; i < kMaxShapePoints; ++i) {
    const SegmentRecord& seg = m_Segments[i];
    if (seg.knots == 0) continue;
    const uint32_t n = (uint32_t)(uint16_t)seg.length / kKnotSpacing + 1;
    const float stepX = seg.dx / (float)n;
    const float stepY = seg.dy / (float)n;
    float offX = 0.0f;
    float offY = 0.0f;
    for (uint32_t j = 0; j < seg.knots && m_uKnotsPlaced < kMaxKnots; ++j) {
      const uint32_t k = m_uKnotsPlaced;
      Point2& knot = m_Knots[k];
      for (uint32_t tries = 0;;) {
        knot.x = seg.start[0] + offX;
        knot.y = seg.start[1] + offY;
        // An edge's first knot stays on the template corner, and knots on the mask's border stay
        // there, so a land outline keeps its flat base at y = 0.
        if (j > 0 && knot.x != 0.0f && knot.x != right && knot.y != 0.0f && knot.y != top) {
          const uint32_t r1 = Draw();
          // Folds 16 random bits into 0 to 1. With J = 340, low bits 0x0000 give 1 and a shift of
          // 340 - 170 = +170; 0x8000 gives 0 and a shift of -170.
          const float f1 = std::fabs(((float)(r1 & 0xFFFF) / 65536.0f - 0.5f) * 2.0f);
          const uint32_t r2 = Draw();
          const float f2 = std::fabs(((float)(r2 & 0xFFFF) / 65536.0f - 0.5f) * 2.0f);
          knot.x = (seg.start[0] + offX) + (float)(int32_t)((float)J * f1) - (float)(J / 2);
          knot.y = (seg.start[1] + offY) + (float)(int32_t)((float)K * f2) - (float)(K / 2);
        }
        if (knot.x < 0.0f) knot.x = 0.0f;
        if (knot.x > right) knot.x = right;
        if (knot.y < 0.0f) knot.y = 0.0f;
        if (knot.y > top) knot.y = top;
        bool bCrosses = false;
        for (uint32_t s = 0; k >= 2 && s + 2 <= k && !bCrosses; ++s)
          bCrosses = Cross(m_Knots[k - 1], knot, m_Knots[s], m_Knots[s + 1]).bCrosses;
        if (!bCrosses) break;
        // After kKnotTries the knot is kept even if it crosses; RemoveCurveCollisions() deals with
        // what remains.
        if (++tries >= kKnotTries) break;
      }
      ++m_uKnotsPlaced;
      // The offset advances without the jitter, so shifts do not add up along the edge.
      offX += stepX;
      offY += stepY;
    }
  }
}

// Builds four control points for each pair of neighbouring knots. The curve starts at the first
// knot and is then pulled towards the later ones without having to pass through them. Fewer than
// two knots give no curve.
void RandomLandscape::SetControlPoints() {
  const uint32_t K = m_uTotalKnots;
  if (K < 2) {
    m_uControlPoints = 0;
    return;
  }
  m_uControlPoints = (uint16_t)(4 * K - 4);
  // The last knot is moved onto the first, which closes the outline.
  m_Knots[K - 1] = m_Knots[0];
  for (uint32_t s = 0; s + 2 <= K; ++s) {
    const uint32_t b = 4 * s;
    const Point2& A = m_Knots[s];
    const Point2& B = m_Knots[s + 1];
    // Starting where the previous segment ended keeps the curve unbroken, so segments must be
    // built in ascending order.
    m_ControlPoints[b] = s == 0 ? m_Knots[0] : m_ControlPoints[b - 1];
    const float dx = B.x - A.x;
    const float dy = B.y - A.y;
    const float L = std::sqrt(dx * dx + dy * dy);
    if (L != 0.0f) {
      m_ControlPoints[b + 1] = Point2{A.x + dx / 3.0f, A.y + dy / 3.0f};
      m_ControlPoints[b + 2] = Point2{A.x + 2.0f * dx / 3.0f, A.y + 2.0f * dy / 3.0f};
    } else {
      m_ControlPoints[b + 1] = A;
      m_ControlPoints[b + 2] = A;
    }
    if (s == K - 2) {
      m_ControlPoints[b + 3] = m_Knots[K - 1];
      continue;
    }
    const Point2& C = m_Knots[s + 1];
    const Point2& D = m_Knots[s + 2];
    if (Same(C, D)) {
      m_ControlPoints[b + 3] = m_Knots[s];
      continue;
    }
    const Point2& c2 = m_ControlPoints[b + 2];
    // F runs from this segment's second handle to the next segment's first handle, and the joint
    // goes halfway. For knots (0,0), (300,0), (300,300) the handles are (200,0) and (300,100), so
    // the joint is (250,50). Lying midway between its handles, it has no kink.
    const Point2 F{C.x + (D.x - C.x) / 3.0f - c2.x, C.y + (D.y - C.y) / 3.0f - c2.y};
    if (F.x == 0.0f && F.y == 0.0f)
      m_ControlPoints[b + 3] = m_Knots[s];
    else
      m_ControlPoints[b + 3] = Point2{c2.x + F.x / 2.0f, c2.y + F.y / 2.0f};
  }
}

// Moves a knot one step left, right, up or down for directions 0 to 3. At 100 or more from the
// saved position, or when the step would leave the mask, it restores that coordinate and turns to
// the next direction instead of moving.
bool RandomLandscape::NudgeKnot(uint32_t knot, int32_t step) {
  Point2& p = m_Knots[knot];
  const float s = (float)step;
  const float right = (float)(m_uMaskWidth - 1);
  const float top = (float)(m_uMaskHeight - 1);
  bool bLimit = false;
  switch (m_uNudgeDirection) {
    case 0:
      bLimit = std::fabs(p.x - m_NudgeSaved.x) >= 100.0f || p.x < s;
      if (bLimit)
        p.x = m_NudgeSaved.x;
      else
        p.x -= s;
      break;
    case 1:
      bLimit = std::fabs(p.x - m_NudgeSaved.x) >= 100.0f || p.x > right - s;
      if (bLimit)
        p.x = m_NudgeSaved.x;
      else
        p.x += s;
      break;
    case 2:
      bLimit = std::fabs(p.y - m_NudgeSaved.y) >= 100.0f || p.y > top - s;
      if (bLimit)
        p.y = m_NudgeSaved.y;
      else
        p.y += s;
      break;
    default:
      bLimit = std::fabs(p.y - m_NudgeSaved.y) >= 100.0f || p.y < s;
      if (bLimit)
        p.y = m_NudgeSaved.y;
      else
        p.y -= s;
      break;
  }
  if (bLimit) {
    // RemoveCurveCollisions() starts at direction 2, so the round is 2, 3, 0, 1 and ends when
    // direction 1 runs out.
    if (m_uNudgeDirection == 1) m_bNudgeWrapped = true;
    m_uNudgeDirection = (uint16_t)((m_uNudgeDirection + 1) & 3);
  }
  return bLimit;
}

// Looks for crossings among the lines joining the control points, not on the curve itself, and
// nudges a knot until the found pair separates. Returns true after a full pass without a crossing;
// false tells SetupMask() to place new knots.
bool RandomLandscape::RemoveCurveCollisions() {
  m_uNudgeDirection = 2;
  m_uNudgeFirst = 0;
  m_bNudgeWrapped = false;
  uint32_t fixes = 0;
  for (;;) {
    uint32_t edges = m_uControlPoints > 0 ? (uint32_t)m_uControlPoints - 1 : 0;
    if (edges > kMaxEdges) edges = kMaxEdges;
    bool bFixed = false;
    for (uint32_t i = 0; i < edges && !bFixed; ++i) {
      for (uint32_t j = i + 1; j < edges && !bFixed; ++j) {
        // Four control points belong to each segment, so edge 9 belongs to the segment that starts
        // at knot 2.
        m_uNudgeFirst = (uint16_t)(i / 4);
        m_uNudgeSecond = (uint16_t)(j / 4);
        uint32_t moving = m_uNudgeFirst;
        m_NudgeSaved = m_Knots[moving];
        const Point2* cp = m_ControlPoints;
        if (!Cross(cp[i], cp[i + 1], cp[j], cp[j + 1]).bCrosses) continue;
        do {
          NudgeKnot(moving, 20);
          // The first edge's knot has run out of directions, so the second edge's knot is tried;
          // if that one runs out too, the outline is given up.
          if (m_bNudgeWrapped) {
            if (m_uNudgeSecond == moving) return false;
            m_bNudgeWrapped = false;
            moving = m_uNudgeSecond;
          }
          // The control points must follow the moved knot, since the loop condition reads them
          // again through cp.
          SetControlPoints();
        } while (Cross(cp[i], cp[i + 1], cp[j], cp[j + 1]).bCrosses);
        NudgeKnot(moving, 110);
        if (++fixes > 4) return false;
        // A moved knot can create a crossing among pairs already checked, so the scan starts over.
        bFixed = true;
      }
    }
    if (!bFixed) return true;
  }
}

// Samples each cubic segment in steps of 1/1280, marks the pixels with 255 and then fills the
// inside. The outline must be complete before the fill starts, or the fill would leak out.
void RandomLandscape::DrawMask(uint8_t shape) {
  const uint32_t K = m_uTotalKnots;
  uint32_t previous = 0;
  const float dt = 1.0f / 1280.0f;
  for (uint32_t s = 0; s + 2 <= K; ++s) {
    const Point2& P0 = m_ControlPoints[4 * s];
    const Point2& P1 = m_ControlPoints[4 * s + 1];
    const Point2& P2 = m_ControlPoints[4 * s + 2];
    const Point2& P3 = m_ControlPoints[4 * s + 3];
    for (float t = 0.0f; t <= 1.0f; t += dt) {
      const float b = 1.0f - t;
      float x = b * P0.x * b * b + 3.0f * P1.x * t * b * b + 3.0f * P2.x * t * t * b + t * P3.x * t * t;
      float y = b * P0.y * b * b + 3.0f * P1.y * t * b * b + 3.0f * P2.y * t * t * b + t * P3.y * t * t;
      // Converting a negative float to unsigned is undefined, so coordinates are clamped first.
      if (x < 0.0f) x = 0.0f;
      if (y < 0.0f) y = 0.0f;
      const uint32_t ux = (uint32_t)x;
      const uint32_t uy = (uint32_t)y;
      const uint32_t index = ux + uy * m_uMaskWidth;
      // Neighbouring samples often hit the same pixel; skipping repeats also keeps them out of the
      // bridge points.
      if (index == previous) continue;
      previous = index;
      if (ux >= m_uMaskWidth || uy >= m_uMaskHeight) continue;
      SetMaskByte(m_TemplateMask, (int32_t)ux, (int32_t)uy, 255);
      // With two shapes each also gets its own mask, so the other shape's outline cannot stop its
      // fill.
      if (m_uShapeCount == 2) SetMaskByte(m_ShapeMasks[shape], (int32_t)ux, (int32_t)uy, 255);
      // The bridge search reads at most this many outline points.
      if ((m_uTemplateFlags & kTemplateBridges) && m_uBridgePoints < kMaxBridgePoints) {
        m_BridgePoints[m_uBridgePoints] = IntPoint{(int32_t)ux, (int32_t)uy};
        ++m_uBridgePoints;
      }
    }
  }
  FloodFill(shape);
}

// Looks for points inside the outline: at joints that turn clockwise it takes the centre of the
// triangle formed with the joints on either side. Template polygons must therefore be listed
// clockwise, with y upwards.
void RandomLandscape::FindFillPosition(uint8_t) {
  uint32_t edges = m_uControlPoints > 0 ? (uint32_t)m_uControlPoints - 1 : 0;
  if (edges > kMaxEdges) edges = kMaxEdges;
  m_uCandidates = 0;
  const Point2* cp = m_ControlPoints;
  for (uint32_t i = 3; i + 4 < m_uControlPoints && m_uCandidates < kMaxCandidates; i += 4) {
    const Point2& P = cp[i];
    const Point2& Pp = cp[i - 3];
    const Point2& Pn = cp[i + 4];
    // Twice the triangle's signed area, negative for a clockwise turn.
    const float h = (Pp.x - Pn.x) * (P.y - Pn.y) - (P.x - Pn.x) * (Pp.y - Pn.y);
    if (!(h < 0.0f)) continue;
    bool bBlocked = false;
    // If the outline crosses the triangle's third side, its centre may lie outside, so the joint
    // is dropped.
    for (uint32_t e = 0; e < edges && !bBlocked; ++e) bBlocked = Cross(Pp, Pn, cp[e], cp[e + 1]).bCrosses;
    if (bBlocked) continue;
    const Point2 M{(Pp.x + Pn.x) / 2.0f, (Pp.y + Pn.y) / 2.0f};
    const Point2 R{(P.x + Pn.x) / 2.0f, (P.y + Pn.y) / 2.0f};
    // P-M and Pp-R are medians, which meet at the centroid. For Pp(0,0), P(0,300), Pn(300,0) the
    // areas are 45000 and -22500, f is 2/3 and the point is (100,100).
    const Crossing c = Cross(P, M, Pp, R);
    if (!c.bCrosses) continue;
    const float f = c.d3 / (c.d3 - c.d4);
    m_Candidates[m_uCandidates] = Point2{P.x + (M.x - P.x) * f, P.y + (M.y - P.y) * f};
    m_CandidateKeys[m_uCandidates] = h;
    ++m_uCandidates;
  }
  // Adjacent swaps until none: equal keys keep their order.
  for (bool bSwapped = true; bSwapped;) {
    bSwapped = false;
    for (uint32_t i = 0; i + 1 < m_uCandidates; ++i) {
      // Keys are negative, so ascending order puts the largest triangle first.
      if (m_CandidateKeys[i + 1] < m_CandidateKeys[i]) {
        std::swap(m_CandidateKeys[i], m_CandidateKeys[i + 1]);
        std::swap(m_Candidates[i], m_Candidates[i + 1]);
        bSwapped = true;
      }
    }
  }
  const Point2& first = m_Candidates[0];
  m_uFillSeedX = first.x < 0.0f ? 0u : (uint32_t)first.x;
  m_uFillSeedY = first.y < 0.0f ? 0u : (uint32_t)first.y;
}

// Appends to a ring buffer; when it is full the point is dropped rather than overwriting a waiting
// one.
void RandomLandscape::Enqueue(int32_t x, int32_t y) {
  if (m_uQueueCount >= kQueueSize) return;
  m_pQueue[(m_uQueueHead + m_uQueueCount) % kQueueSize] = IntPoint{x, y};
  ++m_uQueueCount;
}

// Fills the outline's inside row by row from a queue. It spreads sideways and straight up or down,
// so an outline whose pixels touch only at corners still holds it.
void RandomLandscape::FloodFill(uint8_t shape) {
  FindFillPosition(shape);
  if (GetTemplateMask((int32_t)m_uFillSeedX, (int32_t)m_uFillSeedY) == 255 && m_uCandidates > 0) {
    // The best seed lies on an outline pixel, so the first candidate off the outlines is taken, or
    // the last one untested.
    uint32_t i = 0;
    for (; i + 1 < m_uCandidates; ++i) {
      const Point2& c = m_Candidates[i];
      const int32_t x = c.x < 0.0f ? 0 : (int32_t)(uint32_t)c.x;
      const int32_t y = c.y < 0.0f ? 0 : (int32_t)(uint32_t)c.y;
      if (GetTemplateMask(x, y) != 255) break;
    }
    const Point2& c = m_Candidates[i];
    m_uFillSeedX = c.x < 0.0f ? 0u : (uint32_t)c.x;
    m_uFillSeedY = c.y < 0.0f ? 0u : (uint32_t)c.y;
  }
  // A seed off the mask fills nothing.
  if (m_uFillSeedX >= m_uMaskWidth || m_uFillSeedY >= m_uMaskHeight) return;
  m_uQueueHead = 0;
  m_uQueueCount = 0;
  BlockMask& target = m_uShapeCount == 2 ? m_ShapeMasks[shape] : m_TemplateMask;
  const int32_t sx = (int32_t)m_uFillSeedX;
  const int32_t sy = (int32_t)m_uFillSeedY;
  if (MaskByte(target, sx, sy) != 255) {
    SetMaskByte(target, sx, sy, 255);
    Enqueue(FillRow(sx, sy, target), sy);
  }
  while (m_uQueueCount > 0) {
    // Copied, because FillRow() may queue into the slot just released.
    const IntPoint e = m_pQueue[m_uQueueHead];
    m_uQueueHead = (m_uQueueHead + 1) % kQueueSize;
    --m_uQueueCount;
    // Several cells of a row, or two rows, can queue cells of the same run; those filled meanwhile
    // are skipped here.
    if (MaskByte(target, e.x, e.y) == 255) continue;
    SetMaskByte(target, e.x, e.y, 255);
    Enqueue(FillRow(e.x, e.y, target), e.y);
  }
}

// Widens a cell the caller has already set to 255 into a run, queues the open cells in the rows
// next to it and returns the run's left end.
int32_t RandomLandscape::FillRow(int32_t x, int32_t y, BlockMask& target) {
  const int32_t right = (int32_t)m_uMaskWidth - 1;
  // The row and the rows either side through pointers when each lies in
  // one block; otherwise byte by byte.
  const bool bBelow = y + 1 < (int32_t)m_uMaskHeight - 1;
  // Together with the test for y + 1 this keeps the fill from spreading into row 0 or the top row.
  const bool bAbove = y >= 2;
  uint8_t* pRow = nullptr;
  const uint8_t* pBelow = nullptr;
  const uint8_t* pAbove = nullptr;
  if (x >= 0 && x <= right && y >= 0 && (uint32_t)y < m_uMaskHeight) {
    pRow = BlockRun(target, (uint32_t)y * m_uMaskWidth, m_uMaskWidth);
    if (bBelow) pBelow = BlockRun(target, (uint32_t)(y + 1) * m_uMaskWidth, m_uMaskWidth);
    if (bAbove) pAbove = BlockRun(target, (uint32_t)(y - 1) * m_uMaskWidth, m_uMaskWidth);
  }
  if (pRow && (!bBelow || pBelow) && (!bAbove || pAbove)) {
    int32_t L = x - 1 > 0 ? x - 1 : 0;
    while (L >= 0 && pRow[L] == 0) {
      pRow[L] = 255;
      --L;
    }
    const int32_t start = L + 1 > 0 ? L + 1 : 0;
    int32_t R = x + 1 < right ? x + 1 : right;
    while (R <= right && pRow[R] == 0) {
      pRow[R] = 255;
      ++R;
    }
    const int32_t end = R - 1 < right ? R - 1 : right;
    if (end < start) return start;
    for (int32_t c = start; c <= end; ++c) {
      if (pBelow && pBelow[c] == 0) Enqueue(c, y + 1);
      if (pAbove && pAbove[c] == 0) Enqueue(c, y - 1);
    }
    return start;
  }
  int32_t L = x - 1 > 0 ? x - 1 : 0;
  // Same rules as the pointer path above; a change to one must be made in both.
  while (L >= 0 && MaskByte(target, L, y) == 0) {
    SetMaskByte(target, L, y, 255);
    --L;
  }
  const int32_t start = L + 1 > 0 ? L + 1 : 0;
  int32_t R = x + 1 < right ? x + 1 : right;
  while (R <= right && MaskByte(target, R, y) == 0) {
    SetMaskByte(target, R, y, 255);
    ++R;
  }
  const int32_t end = R - 1 < right ? R - 1 : right;
  if (end < start) return start;
  for (int32_t c = start; c <= end; ++c) {
    if (y + 1 < (int32_t)m_uMaskHeight - 1 && MaskByte(target, c, y + 1) == 0) Enqueue(c, y + 1);
    if (y >= 2 && MaskByte(target, c, y - 1) == 0) Enqueue(c, y - 1);
  }
  return start;
}
