// Window areas that a grid of opaque cells, drawn later in the same frame,
// paints over, so that geometry sets drawn before it leave them out and the
// software renderer does not shade pixels nobody sees.
//
// The source is one container of the display list that draws a grid of
// rectangular cells in the plane z = 0 of the space it is drawn in, each
// cell either fully opaque (every pixel it covers takes the cell's colour,
// whatever was there) or not; its owner answers which cells are opaque when
// the first covered draw of a frame asks. The covered sets are named by
// their owners: sets drawn before the source whose pixels under the source's
// opaque cells no later draw depends on (they may write depth there only
// when nothing drawn later lies behind them).
//
// As the draw action walks a display list it tells the grid where the list
// starts (the grid finds the source among the entries and notes the
// projection and model-view it is drawn with), which entry it reaches and
// where the list ends: covers hold only between the start and the source.
// A covered draw is then split into scissored draws over the rectangles of
// its window bounds that the opaque cells, less a pixel of margin at their
// outer edges, and the rows its XOglCoveredRows covers hide leave; these
// rectangles do not overlap, so every pixel drawn is drawn as the whole draw
// draws it.
//
// The tables hold a reference to each set named and to the source, so that
// their addresses are not taken by others while named.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"

class XContainer;
class XDisplayList;
class XGeoSet;

class XOglCoverGrid {
 public:
  // The most sets covered at once, the most rectangles a covered draw is
  // split into, the widest and tallest viewport the covers are worked out
  // for, and the most covered runs of rows kept per window column.
  static constexpr uint32_t kMaxSets = 24;
  static constexpr uint32_t kMaxRects = 24;
  static constexpr uint32_t kMaxWidth = 4096;
  static constexpr uint32_t kMaxHeight = 4096;
  static constexpr uint32_t kMaxRuns = 2;

  // Cell (column, row) spans x from left + column x cellWidth to one
  // cellWidth further, and y from top - row x cellHeight down one
  // cellHeight: rows count down from the top.
  struct Grid {
    float left, top, cellWidth, cellHeight;
    uint32_t columns, rows;
  };
  // Whether a cell is drawn fully opaque this frame.
  using OpaqueCell = bool (*)(void* pUser, uint32_t column, uint32_t row);
  // A window rectangle: x, y from the bottom left, in pixels.
  struct Rect {
    int32_t x, y, width, height;
  };

  // Names the source (replacing any); false, with nothing named, for a
  // null source or answer, a grid without cells or with cells that are not
  // finite and of positive size.
  static bool SetSource(XContainer* pSource, const Grid& grid, OpaqueCell pfnOpaque, void* pUser);
  // Forgets the source when it is this one.
  static void ClearSource(const XContainer* pSource);
  static bool HasSource();

  // Names a set drawn before the source as covered by it; false for a null
  // set or a full table.
  static bool Cover(XGeoSet* pSet);
  static void Uncover(const XGeoSet* pSet);
  static bool IsCovered(const XGeoSet* pSet);
  static uint32_t GetCoveredCount();

  // The draw action's walk of a display list: the list at the start, each
  // entry as it is reached, and the end.
  static void StartList(const XDisplayList* pList);
  static void Reach(const XContainer* pEntry);
  static void EndList();
  // Whether the source was found in the list being walked and not reached
  // yet.
  static bool IsActive();

  // The rectangles a draw of the set should fill with these matrices
  // (column-major, as OpenGL keeps them) and viewport (x, y, width,
  // height): -1 when nothing of it is hidden (draw as is), otherwise the
  // number of rectangles written to pRects (room for kMaxRects; 0 when the
  // whole draw is hidden). The set's own coordinates bound it where they
  // are three floats each; rows its XOglCoveredRows covers hide count as
  // hidden too.
  static int32_t VisibleRects(const XGeoSet* pSet, const float* pModelView, const float* pProjection,
                              const int32_t* pViewport, Rect* pRects);

  // The covered runs of rows [first, end) of each window column of the
  // viewport that the source's opaque cells hide, worked out for the list
  // being walked: up to kMaxRuns per column, bottom up; false when the
  // source is not active or hides nothing. pCounts has room for the
  // viewport's width, pRuns for kMaxRuns pairs per column.
  static bool CoveredColumns(const int32_t* pViewport, const uint8_t*& pCounts, const int32_t*& pRuns);

 private:
  struct Source {
    ZymPtr<XContainer> m_pSource;
    Grid m_Grid = {};
    OpaqueCell m_pfnOpaque = nullptr;
    void* m_pUser = nullptr;
  };
  static bool WorkOutColumns(const int32_t* pViewport);
};
