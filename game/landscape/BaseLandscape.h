// The destructible landscape of a game, independent of how its image is
// stored: the geometry of the level (world units, image pixels and 32 x 16
// mask chunks and the conversions between them), the one-bit collision mask
// with its per-chunk states, the land queries that the physics, creatures,
// weapons and planners ask, and the painting that changes image and mask
// together. The image lives in the platform class (PCLandscape), which
// implements the pure virtual pixel operations below.
//
// World x runs to the right and y up; pixel columns run from the left edge
// and rows from the top edge; world y = (image height - 1 - row) x world
// units per pixel. Every conversion from world to pixels rounds as
// (int) floor(v + 0.5) in single precision; non-finite values and values
// beyond +/-2^30 pixels saturate there first, so such points lie outside
// the image.
//
// Chunk states: 0 empty (no land), 1 full (all land), 2 mixed, 3 stale (the
// mask words are rebuilt from the image alpha at the next update), 4 edited
// (the words are right, the chunk is classified again at an update). The
// land test answers states 0 and 1 without reading the words.
//
// Pixels outside the image follow the cavern rule: land when the cavern
// flag is set, free otherwise, unless a query says otherwise. The queries
// and painting operations take caller coordinates and check them; the
// pixel operations of the platform class trust theirs.
#pragma once

#include <cstdint>
#include <memory>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XLandscape/XPCBitmapLandscape.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"

class XCustomDescriptor;
class XCustomInstance;
class XGroup;
class XTransform;

class BaseLandscape {
 public:
  // Mask chunks.
  static constexpr int32_t kChunkWidth = 32;
  static constexpr int32_t kChunkHeight = 16;
  static constexpr uint32_t kChunkPixels = 512;
  enum ChunkState : uint32_t {
    kChunkEmpty = 0,
    kChunkFull = 1,
    kChunkMixed = 2,
    kChunkStale = 3,
    kChunkEdited = 4,
  };
  // Image tiles: 128 x 128 pixels of four bytes.
  static constexpr int32_t kTileSize = 128;
  static constexpr uint32_t kTileBytes = 65536;
  // Stored region sets: three sets of one slot per tile; a landscape has at
  // most this many tiles.
  static constexpr uint32_t kRegionSets = 3;
  static constexpr uint32_t kMaxTiles = 481;
  // The set argument that names the current region set.
  static constexpr uint32_t kCurrentRegionSet = 0xFFFFFFFFu;
  // Landscape flags.
  static constexpr uint32_t kFlagNoCut = 0x1;
  static constexpr uint32_t kFlagCavern = 0x2;
  // World-to-pixel conversions saturate at this many pixels either side.
  static constexpr int32_t kPixelLimit = 1 << 30;
  // The largest circle radius painted, in pixels; no level needs more and
  // larger circles are left undrawn.
  static constexpr int32_t kMaxCircleRadius = 1 << 16;

  BaseLandscape();
  BaseLandscape(const BaseLandscape&) = delete;
  BaseLandscape& operator=(const BaseLandscape&) = delete;

  // ---- Platform operations (PCLandscape) ------------------------------
  // Frees the level, ending with FreeLandscape.
  virtual void DestroyLevel() = 0;
  // Empties (or fills with the colour) every pixel, then clears the mask.
  virtual void ClearLevel() = 0;
  virtual void ClearLevel(XColor4ub colour) = 0;
  // Creates an empty level of the size (multiples of 128); false when the
  // size is refused and nothing changed.
  virtual bool CreateBlankLandscape(uint32_t width, uint32_t height, bool bClear, XColor4ub colour) = 0;
  // Copies the tiles under the rectangle into a region set (or the current
  // one) before the rectangle changes.
  virtual void StoreRegion(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t set) = 0;
  // Rebuilds the list of tile images; false when the level container does
  // not hold a usable image for every tile.
  virtual bool CreateImagePointerList() = 0;
  // The pixel operations: 0 <= x < image width and 0 <= y < image height.
  virtual uint8_t GetPixelAlphaAt(int32_t x, int32_t y) = 0;
  virtual uint32_t GetPixelColorAt(int32_t x, int32_t y) const = 0;
  // The alpha of a pixel of a known tile (x and y taken modulo 128).
  virtual uint8_t OptimisedGetPixelAlphaAt(int32_t tile, int32_t x, int32_t y) const = 0;
  virtual void AddImagePixel(int32_t x, int32_t y) = 0;
  virtual void RemoveImagePixel(int32_t x, int32_t y) = 0;
  virtual void DarkenImagePixel(int32_t x, int32_t y) = 0;
  // Makes the 32 pixels from (x, y) to the right agree with one mask word;
  // x is a multiple of 32.
  virtual void SynchCollisionLine(int32_t x, int32_t y, uint32_t bits) = 0;
  virtual void SetImagePixel(int32_t x, int32_t y, XColor4ub colour) = 0;
  virtual XColor4ub GetImagePixel(int32_t x, int32_t y) const = 0;
  // The tile of a pixel and the pixel's index inside the tile.
  virtual void GetImageIndex(int32_t x, int32_t y, int32_t& tile, int32_t& pixel) const = 0;
  // The pixels of a whole tile, 128 rows of 128 pixels of four bytes (red,
  // green, blue, alpha), indexed as GetImageIndex counts them, for loops
  // that walk many pixels of a tile: null for a tile the image does not
  // have. A write to the tile
  // may move its pixels, so the pointer is good until the next write only.
  virtual const uint8_t* GetTilePixels(uint32_t tile) const = 0;
  // The same pixels for writing: the tile is made private and marked
  // changed; null for a tile the image does not have.
  virtual uint8_t* EditTilePixels(uint32_t tile) = 0;
  // Frees every tile copy of a region set (0 to 2; others are ignored).
  // The current region set stays.
  virtual void ClearStoredRegions(uint32_t set);
  // Copies every tile that set - 1 holds, as it is now, into the set.
  virtual void CreateRedo(uint32_t set) = 0;
  // Copies every tile the set holds back into the image; the set keeps
  // its copies.
  virtual void RestoreRegions(uint32_t set) = 0;

  // ---- Geometry --------------------------------------------------------
  int32_t GetImageWidth() const { return m_nImageWidth; }
  int32_t GetImageHeight() const { return m_nImageHeight; }
  int32_t GetBottomRow() const { return m_nBottomRow; }
  // Computes every geometry value from the level container's size.
  void SetupCommonLandscapeInfo();
  float GetBaseWorldUnitsPerPixel() const { return m_fBaseWorldUnitsPerPixel; }
  void SetBaseWorldUnitsPerPixel(float units) { m_fBaseWorldUnitsPerPixel = units; }
  float GetWorldWidth() const { return m_fWorldWidth; }
  float GetWorldHeight() const { return m_fWorldHeight; }
  float GetTileWorldWidth() const { return m_fTileWorldWidth; }
  float GetTileWorldHeight() const { return m_fTileWorldHeight; }
  float GetWorldUnitsPerPixelAcross() const { return m_fWorldUnitsPerPixelAcross; }
  float GetWorldUnitsPerPixelDown() const { return m_fWorldUnitsPerPixelDown; }
  float GetPixelsPerWorldUnitAcross() const { return m_fPixelsPerWorldUnitAcross; }
  float GetPixelsPerWorldUnitDown() const { return m_fPixelsPerWorldUnitDown; }
  uint32_t GetTilesAcross() const { return m_nTilesAcross; }
  uint32_t GetTilesDown() const { return m_nTilesDown; }
  uint32_t GetTileCount() const { return m_nTileCount; }
  uint32_t GetChunksAcross() const { return m_nChunksAcross; }
  uint32_t GetChunkRows() const { return m_nChunkRows; }
  uint32_t GetChunkCount() const { return m_nChunkCount; }
  const XVector3& GetLandscapePosition() const { return m_LandscapePosition; }
  void SetLandscapePosition(const XVector3& position) { m_LandscapePosition = position; }

  // World to pixel and back (see the file comment for the rounding).
  int32_t WorldToPixelX(float wx) const { return RoundToPixel(wx * m_fPixelsPerWorldUnitAcross); }
  int32_t WorldToPixelRow(float wy) const { return m_nBottomRow - RoundToPixel(wy * m_fPixelsPerWorldUnitDown); }
  float PixelToWorldX(int32_t px) const { return (float)px * m_fWorldUnitsPerPixelAcross; }
  float PixelToWorldY(int32_t row) const { return (float)(m_nBottomRow - row) * m_fWorldUnitsPerPixelDown; }
  // The world x of the centre of a chunk column and the world y of the
  // centre of a chunk row.
  float GetChunkToLandX(int32_t column) const;
  float GetChunkToLandY(int32_t chunkRow) const;
  // The chunk column of the pixel column of wx (unclamped), and the chunk
  // row of the pixel row of wy with rows above the image taken as row 0.
  int32_t GetLandToChunkX(float wx) const;
  int32_t GetLandToChunkY(float wy) const;
  // The share of chunks that are not empty; 0 without a level.
  float GetLandscapeDensity() const;

  // floor(v + 0.5) as an integer, saturated to +/-kPixelLimit (NaN goes to
  // -kPixelLimit). The floor is taken on the integer side: within the
  // limits truncation is exact, and one less for negative fractions.
  static int32_t RoundToPixel(float v) {
    float s = v + 0.5f;
    s = s >= (float)-kPixelLimit ? s : (float)-kPixelLimit;
    s = s < (float)kPixelLimit ? s : (float)kPixelLimit;
    const int32_t i = (int32_t)s;
    return i - (int32_t)((float)i > s);
  }

  // ---- Flags and surface -----------------------------------------------
  uint32_t GetFlags() const { return m_uFlags; }
  void SetFlags(uint32_t flags) { m_uFlags = flags; }
  bool IsCavern() const { return (m_uFlags & kFlagCavern) != 0; }
  bool IsNoCut() const { return (m_uFlags & kFlagNoCut) != 0; }
  float GetSurfaceRestitution() const { return m_fSurfaceRestitution; }
  void SetSurfaceRestitution(float value) { m_fSurfaceRestitution = value; }
  float GetSurfaceFriction() const { return m_fSurfaceFriction; }
  void SetSurfaceFriction(float value) { m_fSurfaceFriction = value; }
  float GetDefaultLandFriction() const { return 0.02f; }
  float GetDefaultLandRestitution() const { return 1.0f; }
  float GetLowLandFriction() const { return -1.0f; }
  // The single-precision value just below 0.4.
  float GetHighLandFriction() const { return 0.39999998f; }

  // ---- Collision mask --------------------------------------------------
  // Allocates mask, states and normal directions for the chunk count; every
  // chunk starts stale.
  void CreateCollisionMap();
  // Every state 0 and every mask word 0; the image is not touched.
  void ClearCollisionMap();
  // Marks the chunks under a pixel rectangle stale; the last column and row
  // are inclusive.
  void DirtyRegion(int32_t x, int32_t row, int32_t width, int32_t height);
  // Rebuilds every stale chunk from the image and classifies the first
  // edited chunk.
  void UpdateCollisionMap();
  void Update() { UpdateCollisionMap(); }
  // Rebuilds every stale chunk and classifies every edited chunk at once.
  // The column scans cross classified chunks at a different step cost, so a
  // game's logic starts from settled states, whatever number of landscape
  // steps ran before it.
  void ClassifyAllChunks();
  uint32_t GetChunkState(uint32_t chunk) const { return chunk < m_nMaskChunks ? m_pChunkStates[chunk] : kChunkEmpty; }
  // The mask word of a pixel row of a chunk (row 0 to 15, top first).
  uint32_t GetMaskWord(uint32_t chunk, uint32_t row) const {
    return chunk < m_nMaskChunks && row < 16 ? m_pCollisionMask[chunk * 16 + row] : 0;
  }
  uint32_t GetMaskWordsPerChunkRow() const { return m_nMaskWordsPerChunkRow; }
  bool HasCollisionMap() const { return m_pCollisionMask != nullptr; }
  // The normal-directions table: entry (dy + 2) x 5 + (dx + 2) points from
  // the pixel at that offset towards the centre, in world terms.
  const XVector2f* GetNormalDirections() const { return m_pNormalDirections.get(); }

  // ---- Land queries ----------------------------------------------------
  // Non-zero for land (the pixel's bit, or 1 for full chunks and outside
  // points), 0 for no land.
  uint32_t GetLandAt(int32_t px, int32_t row) const {
    if ((uint32_t)px >= m_uMaskWidth || (uint32_t)row >= m_uMaskHeight) return IsCavern() ? 1u : 0u;
    const uint32_t chunk = ((uint32_t)row >> 4) * m_nChunksAcross + ((uint32_t)px >> 5);
    const uint32_t state = m_pChunkStates[chunk];
    if (state == kChunkEmpty) return 0;
    if (state == kChunkFull) return 1;
    return m_pCollisionMask[chunk * 16 + ((uint32_t)row & 15)] & (1u << ((uint32_t)px & 31));
  }
  uint32_t GetLandAt(float wx, float wy) const { return GetLandAt(WorldToPixelX(wx), WorldToPixelRow(wy)); }
  // Whether the line from `from` to `to` meets land; on a hit `to` moves to
  // the last free point (its z is kept).
  bool RayCheck(const XVector3& from, XVector3& to) const;
  // True when the box holds no land; otherwise false with the world
  // position of the first land pixel (rows from the top, columns from the
  // left) in the floats given.
  bool IsBoxEmpty(float cx, float cy, float halfWidth, float halfHeight, float* pHitX, float* pHitY) const;
  // True when every pixel of the box is land.
  bool IsBoxFull(float cx, float cy, float halfWidth, float halfHeight) const;
  // Whether a width x height byte mask (row-major, non-zero solid) laid
  // with its first byte on (px, row) covers land.
  bool MaskIntersection(int32_t px, int32_t row, int32_t width, int32_t height, const uint8_t* pMask) const;
  // The surface row in a column: scanning down from a free pixel, the first
  // land row; scanning up from a land pixel, the first free row. -1 when
  // not found within the limit.
  int32_t GetGroundLevel(int32_t px, int32_t row, uint32_t limit) const;
  // The world y of the first land at or below a point within a distance;
  // -1.0 when none.
  float GetYCastDown(float wx, float wy, float distance) const;
  // The first free row at or above a pixel; -1 when none.
  int32_t GetYCastUp(int32_t px, int32_t row, uint32_t limit) const;
  // The first land row at or above a pixel; -1 when none.
  int32_t GetCaveRoof(int32_t px, int32_t row, uint32_t limit) const;
  // The free height between the ground and the roof at a point, in world
  // units; -1.0 when either is not found.
  float GetCaveHeight(float wx, float wy, float distance) const;
  // The unit surface normal near a point, approached along a direction;
  // reports through pFailed when no surface was found or the pixels cancel.
  XVector3 GetLandNormalAt(float wx, float wy, float dirX, float dirY, bool* pFailed) const;

  // ---- Painting --------------------------------------------------------
  // 1, or 0 when the pixel is outside the image.
  int32_t AddPixel(int32_t x, int32_t row);
  // Removes land (colour 0: the pixel empties; otherwise a solid pixel of
  // alpha 255 takes the colour). 1 under the no-cut flag without a change;
  // 0 when outside.
  int32_t RemovePixel(int32_t x, int32_t row, uint32_t colour);
  // Writes the pixel; land when its alpha is above 253. 0 when outside.
  int32_t SetPixel(int32_t x, int32_t row, XColor4ub colour);
  // Writes `count` pixels from (x, row) to the right from the colours, as
  // SetPixel writes each; pixels outside the image are skipped. The number
  // of pixels written.
  int32_t SetPixels(int32_t x, int32_t row, const XColor4ub* pColours, int32_t count);
  // Adds, as AddPixel adds each, the pixels of the `count` from (x, row) to
  // the right whose byte in pMask is not 0; pixels outside the image are
  // skipped. The number of pixels added.
  int32_t AddPixels(int32_t x, int32_t row, const uint8_t* pMask, int32_t count);
  // Tints a land pixel towards the colour by the colour's alpha. Outside:
  // 0 with the cavern flag, 1 without.
  int32_t BlendPixel(int32_t x, int32_t row, uint32_t colour);
  // The image pixel, or (0, 0, 0, 0) outside.
  XColor4ub GetPixelColor(int32_t x, int32_t row) const;
  // A filled disc of radius rx around (cx, cy): mode 1 cuts, others add
  // (mode 2 adds the spans and removes the inner square with colour 1).
  // Nothing for a radius above kMaxCircleRadius.
  void DrawCircle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint32_t mode, bool bNoFill);
  // One octant point of the stored circle: two horizontal spans of
  // half-width a at rows cy +/- b, two vertical spans at columns cx -/+ b.
  void DrawPoints(int32_t a, int32_t b, uint32_t mode);
  // Stores the region under the disc, then cuts it.
  void Explosion(float wx, float wy, float radius, uint32_t unused);
  // Softens the outline of land in [x0, x1) x [row0, row1).
  void BlendEdgesInRegion(int32_t x0, int32_t row0, int32_t x1, int32_t row1);
  int32_t GetCircleCentreX() const { return m_nCircleCentreX; }
  int32_t GetCircleCentreY() const { return m_nCircleCentreY; }
  int32_t GetCircleRadius() const { return m_nCircleRadius; }

  // ---- Stored regions --------------------------------------------------
  // The stored copy of a tile in a set, or null.
  const uint8_t* GetStoredRegion(uint32_t set, uint32_t tile) const {
    return set < kRegionSets && tile < kMaxTiles ? m_StoredRegions[set][tile].get() : nullptr;
  }
  uint32_t GetCurrentRegionSet() const { return m_uCurrentRegionSet; }
  void SetCurrentRegionSet(uint32_t set) { m_uCurrentRegionSet = set; }

  // ---- Mask snapshots --------------------------------------------------
  // Region sets: 0 the state at the start of the game (restart), 1 at the
  // start of the current shot, 2 when a replay of the shot starts (redo).
  static constexpr uint32_t kRestartSet = 0;
  static constexpr uint32_t kShotSet = 1;
  static constexpr uint32_t kRedoSet = 2;
  // Bytes of the unpacked mask: 64 per chunk (16 little-endian row words),
  // in chunk order; 0 without a level.
  uint32_t GetMaskSize() const { return m_pCollisionMask ? m_nMaskChunks * 64 : 0; }
  // Packs the mask into the buffer and starts region set `set` (set 1
  // first folds the shot set into the restart set; sets above 1 are filled
  // from the set below). The packed size; 0 when the buffer is smaller than
  // the unpacked mask (nothing else happens then) or the packer refused.
  uint32_t Snapshot(uint8_t* pBuffer, uint32_t capacity, uint32_t set);
  // Packs the mask into the buffer as Snapshot does, and does nothing else
  // (no region set is touched). The packed size; 0 as for Snapshot.
  uint32_t PackMask(uint8_t* pBuffer, uint32_t capacity) const;
  // Puts back the image tiles of region set `set` and unpacks the mask,
  // classifying every chunk again; with bSyncImage the image alpha is made
  // to agree with the mask. 1, or 0 with nothing changed when the packed
  // length exceeds the mask size or the stream is damaged (logged).
  uint32_t Restore(const uint8_t* pBuffer, uint32_t length, uint32_t set, bool bSyncImage);
  // Moves the shot set's tile copies into the empty slots of the restart
  // set; the current region set becomes 0.
  void UpdateRestartSnaphot();

  // ---- Resources and life cycle ----------------------------------------
  // Takes an instance of the named resource in its own scene unless one
  // exists; without a working graphical resource manager it logs and takes
  // none (the landscape then works without being drawn).
  void CreateResources(const char* pName);
  IXResourceInstance* GetResourceInstance() const { return m_pResourceInstance.Get(); }
  // The level folder, the second level folder and the working folder.
  void SetPaths(const char* pLevelFolder, const char* pSecondLevelFolder, const char* pWorkingFolder);
  const XString& GetLevelFolder() const { return m_LevelFolder; }
  const XString& GetSecondLevelFolder() const { return m_SecondLevelFolder; }
  const XString& GetWorkingFolder() const { return m_WorkingFolder; }
  bool GetConvertOnLoad() const { return m_bConvertOnLoad; }
  void SetConvertOnLoad(bool b) { m_bConvertOnLoad = b; }
  XPCBitmapLandscape* GetLevelContainer() const { return m_pLevelContainer.Get(); }
  // The custom-resource hooks of the landscape resource ("LandscapeCreate"
  // and "LandscapeInstance"): the descriptor's graph is an empty interior
  // node; each instance shows a new group (the class-wide group, under the
  // class-wide transform) into which the level container is hung.
  static int CreateCustomResources(XCustomDescriptor* pDescriptor);
  static int InstanceCustomResources(XCustomInstance* pInstance);
  static XGroup* GetGroup() { return m_pGroup.Get(); }
  static XTransform* GetTransform() { return m_pTransform.Get(); }
  // Frees mask, states and normal directions and takes the level container
  // out of the group and releases it.
  void FreeLandscape();

 protected:
  // Releases the class-wide group and transform, the level container and
  // the resource instance. The landscape is destroyed as its platform class.
  ~BaseLandscape();

  // Sets the pixel's mask bit (inside pixels only) and marks its chunk
  // edited; returns whether the bit was set before.
  bool WriteMaskBit(int32_t x, int32_t row, bool bLand);
  bool IsInside(int32_t x, int32_t row) const { return (uint32_t)x < m_uMaskWidth && (uint32_t)row < m_uMaskHeight; }

  static ZymPtr<XGroup> m_pGroup;
  static ZymPtr<XTransform> m_pTransform;

  std::unique_ptr<uint8_t[]> m_StoredRegions[kRegionSets][kMaxTiles];
  ZymPtr<XPCBitmapLandscape> m_pLevelContainer;

 private:
  // A column scan from row y (inclusive) in column px, up (step -1) or
  // down (+1), for a pixel whose land test equals bWantLand; the row, or -1
  // at the limit or past the image.
  int32_t ScanColumn(int32_t px, int32_t y, int32_t step, bool bWantLand, uint64_t limit) const;
  // Counts the land pixels of a chunk through its mask words.
  uint32_t CountChunkLand(uint32_t chunk) const;
  // Reads `count` image pixels of column x from the row down; the pixels
  // must lie inside the image.
  void ReadImageColumn(int32_t x, int32_t row, int32_t count, XColor4ub* pOut) const;

  int32_t m_nCircleCentreX = 0;
  int32_t m_nCircleCentreY = 0;
  int32_t m_nCircleRadius = 0;
  XVector3 m_LandscapePosition = {0.0f, 0.0f, 0.0f};
  float m_fWorldWidth = 0.0f;
  float m_fWorldHeight = 0.0f;
  float m_fTileWorldWidth = 0.0f;
  float m_fTileWorldHeight = 0.0f;
  float m_fWorldUnitsPerPixelAcross = 0.0f;
  float m_fWorldUnitsPerPixelDown = 0.0f;
  float m_fBaseWorldUnitsPerPixel = 0.02445f;
  float m_fPixelsPerWorldUnitAcross = 0.0f;
  float m_fPixelsPerWorldUnitDown = 0.0f;
  uint32_t m_nTilesAcross = 0;
  uint32_t m_nTilesDown = 0;
  uint32_t m_nTileCount = 0;
  uint32_t m_nChunksAcross = 0;
  uint32_t m_nChunkRows = 0;
  uint32_t m_nChunkCount = 0;
  int32_t m_nImageWidth = -1;
  int32_t m_nImageHeight = -1;
  int32_t m_nBottomRow = -1;
  uint32_t m_uFlags = 0;
  float m_fSurfaceRestitution = 1.0f;
  float m_fSurfaceFriction = 0.02f;
  uint32_t m_nMaskWordsPerChunkRow = 0;
  // What the allocated mask covers: the image while a level exists, nothing
  // before and after (the geometry values outlive a level).
  uint32_t m_uMaskWidth = 0;
  uint32_t m_uMaskHeight = 0;
  uint32_t m_nMaskChunks = 0;
  std::unique_ptr<uint32_t[]> m_pChunkStates;
  // Set whenever a chunk may have become stale or edited; cleared by a walk
  // of UpdateCollisionMap that finds none, which later steps then skip.
  bool m_bChunksPending = false;
  std::unique_ptr<uint32_t[]> m_pCollisionMask;
  std::unique_ptr<XVector2f[]> m_pNormalDirections;
  ZymPtr<IXResourceInstance> m_pResourceInstance;
  XString m_WorkingFolder;
  XString m_LevelFolder;
  XString m_SecondLevelFolder;
  uint32_t m_uCurrentRegionSet = 0;
  bool m_bConvertOnLoad = false;
};
