// Window rows that opaque covers, drawn over a geometry set later in the
// same frame, hide from the set's draws, so that the software renderer
// does not shade pixels nobody sees. The owner of a set names its covers:
// rectangles in the set's own space (the model-view its draws use), each
// drawn opaque later in the frame over everything the set leaves in its
// rows (nothing nearer is drawn in front of it first, and it writes depth
// where the set does). A draw of a set with covers projects them through
// the current model-view, projection and viewport; a cover that spans the
// viewport's whole width, lies square to the window and inside the clip
// volume hides the rows its edges fill, less a row of margin at each edge.
// The draw is then made once per run of rows left, scissored to it (none
// when every row is hidden); the pixels it leaves there are the ones the
// whole draw leaves, so the frame is the same. A set without covers, or
// whose covers hide nothing, is drawn as before.
//
// The table holds a reference to each set it names, so that a set's
// address is not taken by another while named; the owner clears its sets
// when it lets the drawing go.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"

class XGeoSet;

class XOglCoveredRows {
 public:
  // The most sets named at once and the most covers a set has.
  static constexpr uint32_t kMaxSets = 16;
  static constexpr uint32_t kMaxCovers = 4;
  // The most runs of rows a draw is split into.
  static constexpr uint32_t kMaxRuns = kMaxCovers + 1;

  // A rectangle from (x0, y0) to (x1, y1) at depth z.
  struct Cover {
    float x0, y0, x1, y1, z;
  };
  // Window rows [first, first + count), counted from the bottom.
  struct Run {
    int32_t first, count;
  };

  // Names the set's covers (1 to kMaxCovers, replacing any it had); false,
  // with the set left as it was, for a null set, a bad count, a rectangle
  // that is not finite or not ordered, or a full table.
  static bool Set(XGeoSet* pSet, const Cover* pCovers, uint32_t count);
  // Forgets the set's covers (nothing when it has none).
  static void Clear(const XGeoSet* pSet);
  static bool Has(const XGeoSet* pSet);
  static uint32_t GetCount();

  // The runs of rows a draw of the set fills with these matrices
  // (column-major, as OpenGL keeps them) and viewport (x, y, width,
  // height): -1 when the set has no covers or they hide no row (draw as
  // is), otherwise the number of runs written to pRuns (0 when every row
  // is hidden).
  static int32_t VisibleRuns(const XGeoSet* pSet, const float* pModelView, const float* pProjection,
                             const int32_t* pViewport, Run* pRuns);

  // The runs of rows the set's covers hide, for the projection above:
  // how many were written to pHidden (room for kMaxCovers), bottom up; 0
  // when the set has no covers or they hide nothing.
  static uint32_t HiddenRuns(const XGeoSet* pSet, const float* pModelView, const float* pProjection,
                             const int32_t* pViewport, Run* pHidden);

  // The rows one cover hides, for the projection above: [first, end) of
  // whole rows, false when it hides none.
  static bool HiddenRows(const Cover& cover, const float* pModelView, const float* pProjection,
                         const int32_t* pViewport, int32_t& first, int32_t& end);

  // The window position of the point (x, y, z) through the matrices and
  // viewport; false when it lies behind the eye or outside the depth range
  // (the renderer would clip it).
  static bool WindowPoint(double x, double y, double z, const float* pModelView, const float* pProjection,
                          const int32_t* pViewport, double& wx, double& wy);

 private:
  struct Entry {
    ZymPtr<XGeoSet> m_pSet;
    Cover m_Covers[kMaxCovers];
    uint32_t m_uCount = 0;
  };
  static Entry* Find(const XGeoSet* pSet);
  static Entry c_Entries[kMaxSets];
};
