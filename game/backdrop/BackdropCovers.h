// Names the parts of a course's backdrop that its nearer layers hide, so
// that the renderer leaves them out (XOglCoveredRows). A backdrop is a
// model of layers, each a group under a translation, drawn back to front
// (the sky, the far hills, the near hills): a layer's first shape is its
// plain square, far wider than any view and reaching far below it, of one
// opaque picture; the shapes after it are drawn over it (the sky's picture
// band, the hills' bands). Every shape of a layer is hidden wherever the
// plain square of a nearer layer is drawn later, and a layer's plain square
// also where an opaque rectangle of its own layer is drawn over it. A
// band whose picture's bottom rows are opaque (hills rising over a plain
// foot) and that overlaps its layer's square carries the square's cover up
// to where those rows end: the layer's opaque foot. A band's own draw
// leaves out the rows over its picture's clear top.
//
// Every shape of a layer lies behind the landscape, drawn later over it:
// each is named to the cover grid (XOglCoverGrid) too, so that the
// landscape's opaque tiles hide it.
//
// Only what the model's data shows is taken: a plain square is two
// triangles making a rectangle in its layer's plane, its picture and
// colours of full alpha and not clamped to a border colour.
#pragma once

#include <cstdint>

class XGeoSet;
class XNode;
class XShape;

class BackdropCovers {
 public:
  // The most shapes the covers are named for.
  static constexpr uint32_t kMaxCovered = 16;

  // Names the covers of every shape of the model below pRoot that nearer
  // layers hide, into XOglCoveredRows, names every layer's shape to the
  // cover grid, and lists the sets named in ppCovered (room for
  // kMaxCovered); returns how many.
  static uint32_t Name(XNode* pRoot, XGeoSet** ppCovered);
  // Forgets the covers of the sets listed.
  static void Forget(XGeoSet* const* ppCovered, uint32_t count);

  // The rectangle a shape draws opaque, in its own space: false unless it
  // is two triangles of one flat rectangle, opaque as above.
  static bool OpaqueRectangle(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z);
  // The part of such a rectangle that its picture's bottom rows draw
  // opaque (the whole rectangle when every row is): its picture runs up the
  // rectangle, clamped to its edge rows, and those rows are of full alpha;
  // a sample there filters only them. False when no such part is found.
  static bool OpaqueBase(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z);
  // The part of such a rectangle over its picture's clear top rows (every
  // texel of alpha 0), which its draw leaves as it was: its alpha test
  // leaves such fragments out. False when there is none.
  static bool ClearTop(const XShape* pShape, float& x0, float& y0, float& x1, float& y1, float& z);
};
