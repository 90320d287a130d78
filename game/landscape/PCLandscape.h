// The landscape image of this platform: 128 x 128-pixel tiles of four-byte
// pixels (the colour's bytes in memory order, alpha last; alpha 254 and 255
// are land), one engine image per tile, each drawn as one textured quad of
// the level container. The quads are drawn from one vertex buffer uploaded
// once per level, and a tile's texture goes to OpenGL again only after its
// pixels change. Implements the pixel operations of BaseLandscape,
// creates blank landscapes, destroys and clears levels, keeps copies of
// tiles in the stored region sets and draws the tiles through a method
// bound into the main render target's draw action.
//
// Pixel reads go through a one-tile cache (the last tile read); every write
// makes the tile's pixels private first, empties the cache when it holds
// that tile and marks the tile image changed so that its texture is
// uploaded again. The pixel operations trust their coordinates (debug
// builds check them).
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XS/XImage.h"
#include "XS/XShape.h"
#include "XSOGLES/XOglVertexBuffer.h"
#include "landscape/BaseLandscape.h"

class IXStream;
class XActionBase;
class XContainer;

class PCLandscape final : public BaseLandscape {
 public:
  // The instance the draw method draws; null when none exists.
  static PCLandscape* c_pTheInstance;

  PCLandscape();
  ~PCLandscape();

  // Builds the landscape from a level file: the stream given, or the file
  // "<level folder>/<name>.qap". Level files are outside data: the root
  // object must be an XPCBitmapLandscape whose width and height are
  // non-zero multiples of 128 with at most kMaxTiles tiles, with exactly
  // one XSimpleShader per tile whose stage-0 texture map holds a 128 x 128
  // A8R8G8B8 image of 65,536 bytes. Otherwise false with an error naming
  // the file, and the landscape is left without a level. The file's own
  // geometry is replaced by one quad per tile; the mask is built from the
  // image alpha at once.
  bool CreateLevelB(const char* pName, const char* pResourceName, IXStream* pStream);
  bool CreateLevel(const char* pName, const char* pResourceName, IXStream* pStream) {
    return CreateLevelB(pName, pResourceName, pStream);
  }
  void DestroyLevel() override;
  void ClearLevel() override;
  void ClearLevel(XColor4ub colour) override;
  // Sizes must be positive multiples of 128 with at most kMaxTiles tiles;
  // others are refused with a log line. An existing level of the same
  // size is kept (and filled with the colour when bClear is set); any other
  // level is destroyed first. The new image is all zero.
  bool CreateBlankLandscape(uint32_t width, uint32_t height, bool bClear, XColor4ub colour) override;
  void StoreRegion(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t set) override;
  // Copies a tile into a slot of a region set unless the slot holds one.
  void StoreImageChunk(uint32_t tile, uint32_t set);
  void CreateRedo(uint32_t set) override;
  // ---- Pasting ---------------------------------------------------------
  // Pastes 16-bit 1-5-5-5 pixels (bit 15 opaque; transparent pixels are
  // never written; a 5-bit component c becomes c x 8) with the top-left
  // source pixel at (x, y): `width` of each row of `stride` pixels, rows
  // one after the other. The crop (left, top, right, bottom; left and top
  // not negative) limits the written pixels; without one only
  // (0, 0, 15360, 512) is written. bOnlyIntoEmpty writes only pixels of
  // alpha 0; bErase empties instead of painting. The last flag is unused.
  // Pasted pixels get alpha 254.
  void PasteImageData(int32_t x, int32_t y, const void* pSource, int32_t width, int32_t height, int32_t stride,
                      const int32_t* pCrop, bool bOnlyIntoEmpty, bool bErase, bool);
  // As PasteImageData, each row mirrored left to right; erasing clears the
  // whole pixel. The byte mask is unused.
  void PasteImageDataMirrored(int32_t x, int32_t y, const void* pSource, const uint8_t* pMask, int32_t width,
                              int32_t height, int32_t stride, const int32_t* pCrop, bool bOnlyIntoEmpty, bool bErase,
                              bool);
  // Sets every pixel of the rectangle (left, top, right, bottom; clamped to
  // the image) to 0. The flag is unused.
  void ClearRectangle(const int32_t* pRectangle, bool);
  // The crop a paste without one uses.
  static constexpr int32_t kDefaultCrop[4] = {0, 0, 15360, 512};
  void RestoreRegions(uint32_t set) override;
  bool CreateImagePointerList() override;
  uint8_t GetPixelAlphaAt(int32_t x, int32_t y) override;
  uint32_t GetPixelColorAt(int32_t x, int32_t y) const override;
  uint8_t OptimisedGetPixelAlphaAt(int32_t tile, int32_t x, int32_t y) const override;
  void AddImagePixel(int32_t x, int32_t y) override;
  void RemoveImagePixel(int32_t x, int32_t y) override;
  void DarkenImagePixel(int32_t x, int32_t y) override;
  void SynchCollisionLine(int32_t x, int32_t y, uint32_t bits) override;
  void SetImagePixel(int32_t x, int32_t y, XColor4ub colour) override;
  XColor4ub GetImagePixel(int32_t x, int32_t y) const override;
  void GetImageIndex(int32_t x, int32_t y, int32_t& tile, int32_t& pixel) const override;
  const uint8_t* GetTilePixels(uint32_t tile) const override;
  uint8_t* EditTilePixels(uint32_t tile) override;

  // Appends one quad per tile to the container's geometry chunks, rows
  // from the top, puts the same quads into the vertex buffer the tiles are
  // drawn from (tile k's at vertex k x kTileVertices) and makes the (empty)
  // landscape shape once.
  void CreateGeometry();
  // The vertices of one tile's quad: a strip of five, the first triangle
  // empty.
  static constexpr uint32_t kTileVertices = 5;
  const XOglVertexBuffer& GetTileVertices() const { return m_TileVertices; }
  // The tile image of a tile index (null past the list).
  XImage* GetTileImage(uint32_t tile) const { return tile < m_Images.size() ? m_Images[tile] : nullptr; }
  XShape* GetLandscapeShape() const { return m_pLandscapeShape.Get(); }

  // Binds (and unbinds) the draw method for XPCBitmapLandscape in the draw
  // action of render target 0; nothing while no render manager draws.
  // Each binding is one entry: the shell binds once when it sets up its
  // scenes, every level creation binds again and DestroyLevel unbinds once.
  static void AddRenderingHook();
  static void RemoveRenderingHook();
  // The draw method: draws the instance's tiles; returns 0.
  static int32_t DrawLandscape(XActionBase* pAction, XContainer* pNode);
  // Draws the tile columns in view from the vertex buffer, switching only
  // the texture per tile. A tile none of whose pixels has any alpha is not
  // drawn: the tiles blend by their source alpha and write no depth, so
  // such a tile leaves every pixel as it was.
  void RenderLandscape(XActionBase* pAction);
  // Whether any pixel of the tile's image has a non-zero alpha, looked at
  // again only when the image was marked changed since the last look.
  bool IsTileShown(uint32_t tile);
  // Whether RenderLandscape draws the tile with a texture whose every pixel
  // has full alpha, so that the tile hides whatever was drawn behind it:
  // the cells of the cover grid (XOglCoverGrid) the landscape names for the
  // backdrop and the water behind it.
  bool IsTileOpaque(uint32_t tile);

 private:
  // The tile's pixel bytes made private for writing, with the cache
  // emptied when it holds the tile.
  uint8_t* EditTile(uint32_t tile);
  // The bytes of pixel (x, y) for reading, through no cache.
  const uint8_t* PixelBytes(int32_t x, int32_t y) const;
  static void EmptyCache();
  // The cover grid's question: whether the tile at (column, row) is opaque.
  static bool IsCellOpaque(void* pUser, uint32_t column, uint32_t row);
  // A paste rectangle clipped to its crop, with the source columns and
  // rows skipped at its left and top.
  struct PasteRect {
    int32_t x, y, width, height, skipColumns, skipRows;
  };
  // The common clipping of the pastes; false when nothing is covered.
  static bool ClipPaste(int32_t x, int32_t y, int32_t width, int32_t height, const int32_t* pCrop, PasteRect& r);
  // Marks the rectangle dirty and calls f(pixel bytes, column, row) for each
  // of its pixels inside the image, tile by tile and row by row, where
  // column and row count from the rectangle's top-left; each tile touched
  // is made private and marked changed once.
  template <class F>
  void ForEachPixel(int32_t x, int32_t y, int32_t width, int32_t height, F&& f);

  std::vector<XImage*> m_Images;
  // Per tile: whether it has a pixel with alpha (kTileShown, or
  // kTileOpaque when every pixel has full alpha; kTileEmpty) or has not been
  // looked at yet (kTileUnknown).
  enum : uint8_t { kTileUnknown, kTileShown, kTileOpaque, kTileEmpty };
  std::vector<uint8_t> m_TileShown;
  ZymPtr<XShape> m_pLandscapeShape;
  XOglVertexBuffer m_TileVertices;
};
