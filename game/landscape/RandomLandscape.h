// RandomLandscape: the service that builds a destructible landscape from a
// 32-bit seed and dresses it with the current theme's textures. A template
// chosen by the seed becomes a collision mask of jittered closed curves;
// the mask is then textured, shaded, fringed, given a bridge and objects
// (or two forts), one stage step per logic update, while a band of
// television noise sweeps over the landscape. The generator keeps its own
// random stream, seeded from the landscape seed, so one seed gives one
// landscape on every peer.
#pragma once

#include <cstdint>
#include <memory>

#include "XApp/Service.h"
#include "XBase/XRandom.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "visuals/TexturePack.h"

class BaseLandscape;
class LandRefData;
class IXResourceInstance;
class PCLandscape;
class SoundInstance;

ZYM_DECLARE_CLASS(RandomLandscape);

class RandomLandscape : public Service {
  ZYM_CLASS_EX(RandomLandscape, XServiceClass);

 public:
  // The stages of a run.
  enum Stage : uint32_t {
    kStageIdle = 0,
    kStageMask = 1,
    kStageFill = 2,
    kStageSideEdges = 3,
    kStageBottomEdges = 4,
    kStageTopEdges = 5,
    kStageObjects = 6,
    kStageBridges = 7,
    kStageBlend = 8,
    kStageFinished = 9,
  };
  // Bits of the flags.
  static constexpr uint32_t kFlagBuffersReleased = 1;
  static constexpr uint32_t kFlagWorkingMaskSource = 2;
  static constexpr uint32_t kFlagMaskOnly = 4;
  static constexpr uint32_t kFlagFortsSwapped = 8;
  static constexpr uint32_t kFlagFortsGame = 16;
  // The mask family of the tall cavern, in which the game camera's zoom
  // taps keep their level.
  static constexpr uint32_t kFamilyTallCavern = 6;
  // Bits of the template flags.
  static constexpr uint8_t kTemplateBridges = 1;
  static constexpr uint8_t kTemplateInvert = 2;

  // The size of every generated mask.
  static constexpr uint32_t kMaskWidth = 2560;
  static constexpr uint32_t kMaskHeight = 1280;
  static constexpr uint32_t kBlocks = 16;
  static constexpr uint32_t kMaxTemplatePoints = 30;
  static constexpr uint32_t kMaxShapePoints = 15;
  static constexpr uint32_t kMaxKnots = 512;
  static constexpr uint32_t kMaxControlPoints = 2048;
  static constexpr uint32_t kMaxEdges = 700;
  static constexpr uint32_t kMaxCandidates = 2048;
  static constexpr uint32_t kQueueSize = 10240;
  static constexpr uint32_t kMaxBridgePoints = 48000;
  static constexpr uint32_t kMaxPlacedObjects = 10;
  static constexpr uint32_t kKnotSpacing = 80;
  static constexpr uint32_t kKnotTries = 20;
  // How often a shape's knots are placed again after failed collision
  // removals; the same on every peer, so that one seed still gives one
  // landscape. The last outline is drawn as it stands.
  static constexpr uint32_t kMaxKnotRetries = 64;
  static constexpr uint32_t kNumTextureSets = 5;
  static constexpr uint32_t kTileTableSize = 256;
  static constexpr uint32_t kStepMs = 16;
  static constexpr uint32_t kNoLoadedTheme = 19;
  static constexpr uint8_t kNoiseScene = 15;
  static constexpr uint32_t kNoiseBank = 16;
  static constexpr uint32_t kNoiseSound = 55;

  struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
  };
  struct SegmentRecord {
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    float length = 0.0f;
    uint16_t knots = 0;
    float start[3] = {};
    float end[3] = {};
  };
  struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
  };
  struct PlacedObject {
    int32_t x = 0;
    int32_t y = 0;
    float width = 0.0f;
    float height = 0.0f;
  };
  // A mask of one byte per mask pixel in 16 equal blocks.
  struct BlockMask {
    std::unique_ptr<uint8_t[]> blocks[kBlocks];
  };

  static RandomLandscape* c_pTheInstance;

  RandomLandscape();
  ~RandomLandscape() override;

  // ---- Task interface ---------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize();
  void CleanUp();

  // ---- Runs ---------------------------------------------------------------
  // Starts a generation from the seed and performs its first step (the
  // whole mask) at once.
  void GenerateLandscape(uint32_t seed, bool bForce, bool bMaskOnly);
  // Dresses the landscape's own collision mask from the fill stage on.
  void PreviewLandscape();
  // Whether the current landscape is done (always for landscapes from level
  // files).
  bool HasFinished() const;
  void Reset();
  // Seeds the stored seed and the random source (a landscape blob's seed).
  void SetSeed(uint32_t seed);
  // The collision-mask snapshot of the current landscape, and its restore.
  void Snapshot();
  void Restore();
  void Startup();
  void CleanUpCurrentLandscape();
  void UpdateNoise();

  // ---- Texture packs ------------------------------------------------------
  void LoadThemedResources();
  void FreeThemedResources();
  // Reads the pack into the set; the set, or null on failure. Without a
  // folder the pack folder is used.
  TexturePack* LoadLandTexFile(const char* pName, uint32_t set, const char* pFolder);

  // ---- Mask stage ---------------------------------------------------------
  void ProcessGeneratingMask();
  void SetupMask();
  void MaskSelection(uint32_t type);
  void SingleLandSelection(uint32_t variant);
  void DoubleLandSelect(uint32_t variant);
  void CavernSelection(uint32_t variant);
  void CavTripleSelect(uint32_t variant);
  void TallIslandSelect(uint32_t variant);
  void TallCavernSelect(uint32_t variant);

  // ---- Curves and fill ----------------------------------------------------
  void SetLineVectors(uint8_t shape);
  void SetKnots(uint8_t shape);
  void SetControlPoints();
  bool RemoveCurveCollisions();
  void DrawMask(uint8_t shape);
  void FindFillPosition(uint8_t shape);
  void FloodFill(uint8_t shape);
  int32_t FillRow(int32_t x, int32_t y, BlockMask& target);

  // ---- Texturing stages ---------------------------------------------------
  void FillTileTable();
  void ProcessFillingInTexture();
  void ProcessLeftRightEdges();
  void ProcessBottomEdges();
  void ProcessTopEdges();

  // ---- Objects, forts and bridges -----------------------------------------
  void ProcessPlaceObjects();
  bool GetRandomPlacement(int32_t& x, int32_t& y);
  void PlaceForts();
  void PlaceBridges();

  // ---- State ----------------------------------------------------------------
  uint32_t GetStage() const { return m_uStage; }
  uint32_t GetCursor() const { return m_uCursor; }
  uint32_t GetFlags() const { return m_uFlags; }
  uint32_t GetFamily() const { return m_uFamily; }
  // The running generator's flags (kFlagFortsSwapped swaps the team
  // sides); 0 without a generator.
  static uint32_t GetRunningFlags();
  // Whether a generator exists and its mask family is not the tall cavern:
  // the game camera's zoom-in taps then close in.
  static bool AllowsZoomTaps();
  uint32_t GetSeed() const { return m_uSeed; }
  int32_t GetTemplateVariant() const { return m_nTemplateVariant; }
  uint8_t GetTemplateFlags() const { return m_uTemplateFlags; }
  uint16_t GetBridgeFloor() const { return m_uBridgeFloor; }
  uint8_t GetShapeCount() const { return m_uShapeCount; }
  uint8_t GetShapeStart(uint32_t i) const { return m_uShapeStart[i]; }
  uint8_t GetShapePointCount(uint32_t i) const { return m_uShapePoints[i]; }
  uint32_t GetTemplatePointX(uint32_t i) const { return m_TemplatePoints[i][0]; }
  uint32_t GetTemplatePointY(uint32_t i) const { return m_TemplatePoints[i][1]; }
  int32_t GetJitter(uint32_t shape, uint32_t axis) const { return m_nJitter[shape][axis]; }
  uint32_t GetImageWidth() const { return m_uImageWidth; }
  uint32_t GetImageHeight() const { return m_uImageHeight; }
  uint32_t GetMaskWidth() const { return m_uMaskWidth; }
  uint32_t GetMaskHeight() const { return m_uMaskHeight; }
  uint32_t GetObjectsValue() const { return m_uObjectsValue; }
  uint32_t GetPlacedObjectCount() const { return m_uPlacedObjects; }
  const PlacedObject& GetPlacedObject(uint32_t i) const { return m_PlacedObjects[i]; }
  uint32_t GetBridgeZone(uint32_t i) const { return m_uBridgeZone[i]; }
  uint16_t GetBridgePointCount() const { return m_uBridgePoints; }
  const IntPoint& GetBridgePoint(uint32_t i) const { return m_BridgePoints[i]; }
  uint16_t GetTotalKnots() const { return m_uTotalKnots; }
  const Point2& GetKnot(uint32_t i) const { return m_Knots[i]; }
  uint16_t GetControlPointCount() const { return m_uControlPoints; }
  const Point2& GetControlPoint(uint32_t i) const { return m_ControlPoints[i]; }
  const SegmentRecord& GetSegment(uint32_t i) const { return m_Segments[i]; }
  uint32_t GetFillSeedX() const { return m_uFillSeedX; }
  uint32_t GetFillSeedY() const { return m_uFillSeedY; }
  const uint8_t* GetSnapshotBuffer() const { return m_pSnapshot.get(); }
  uint32_t GetSnapshotSize() const { return m_uSnapshotSize; }
  const XString& GetPackFolder() const { return m_PackFolder; }
  uint32_t GetLoadedTheme() const { return m_uLoadedTheme; }
  const XColor4ub& GetShadowColour() const { return m_ShadowColour; }
  TexturePack& GetTextureSet(uint32_t set) { return m_Sets[set]; }
  XRandom& GetRandom() { return m_Random; }
  // The template mask byte at mask pixel (x, y); 0 outside.
  uint8_t GetTemplateMask(int32_t x, int32_t y) const { return MaskByte(m_TemplateMask, x, y); }
  uint8_t GetShapeMask(uint32_t shape, int32_t x, int32_t y) const { return MaskByte(m_ShapeMasks[shape], x, y); }
  // The working-mask byte at image pixel (x, row); 0 outside.
  uint8_t GetWorkingMask(int32_t x, int32_t row) const {
    if (x < 0 || row < 0 || (uint32_t)x >= m_uImageWidth || (uint32_t)row >= m_uImageHeight || m_uBlockSize == 0)
      return 0;
    const uint32_t n = (uint32_t)x + m_uImageWidth * (m_uImageHeight - 1 - (uint32_t)row);
    const uint32_t block = n / m_uBlockSize;
    if (block >= kBlocks || !m_WorkingMask.blocks[block] || n - m_uBlockStart[block] >= m_uBlockSize) return 0;
    return m_WorkingMask.blocks[block][n - m_uBlockStart[block]];
  }

  // Test access: a hand-made one-shape template (points, jitter, template
  // flags) for the curve operations.
  void SetTemplateForTest(const uint16_t (*pPoints)[2], uint32_t count, uint32_t jitter, uint8_t flags);
  // Test access: the mask family and flags a finished run would leave.
  void SetFamilyAndFlagsForTest(uint32_t family, uint32_t flags) {
    m_uFamily = family;
    m_uFlags = flags;
  }
  // Sizes the mask blocks, allocates the missing ones and clears the
  // template mask (and the shape masks of a two-shape template).
  void PrepareMasks();
  void SetPackFolder(const char* pFolder) { m_PackFolder = pFolder; }

  // The theme's pack folder name ("England" etc.); empty for no theme.
  static const char* GetPackFolderName(uint32_t theme);
  // The theme's shadow colour: the colour of a fresh generated landscape and
  // of the side-edge shading.
  static XColor4ub GetShadowColourOf(uint32_t theme);
  // The tile table of the fill stage.
  static uint32_t g_uRandTile[kTileTableSize];

 private:
  // The current landscape reference; null without common game data.
  static const LandRefData* CurrentLandRef();
  // The byte of a block mask at mask pixel (x, y), and its write; outside
  // the mask, past its blocks or in a missing block nothing is read (0) or
  // written.
  uint8_t MaskByte(const BlockMask& mask, int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || (uint32_t)x >= m_uMaskWidth || (uint32_t)y >= m_uMaskHeight || m_uBlockSize == 0) return 0;
    const uint32_t n = (uint32_t)x + (uint32_t)y * m_uMaskWidth;
    const uint32_t block = n / m_uBlockSize;
    // The block starts are cleared with the working mask at the end of a
    // run: an offset outside its block reads as air.
    if (block >= kBlocks || !mask.blocks[block] || n - m_uBlockStart[block] >= m_uBlockSize) return 0;
    return mask.blocks[block][n - m_uBlockStart[block]];
  }
  void SetMaskByte(BlockMask& mask, int32_t x, int32_t y, uint8_t value) {
    if (x < 0 || y < 0 || (uint32_t)x >= m_uMaskWidth || (uint32_t)y >= m_uMaskHeight || m_uBlockSize == 0) return;
    const uint32_t n = (uint32_t)x + (uint32_t)y * m_uMaskWidth;
    const uint32_t block = n / m_uBlockSize;
    if (block >= kBlocks || !mask.blocks[block] || n - m_uBlockStart[block] >= m_uBlockSize) return;
    mask.blocks[block][n - m_uBlockStart[block]] = value;
  }
  // The bytes n to n + length - 1 of a block mask (counted as MaskByte
  // counts them) when they lie in one allocated block; null otherwise.
  uint8_t* BlockRun(const BlockMask& mask, uint32_t n, uint32_t length) const;
  void AllocateBlocks(BlockMask& mask);
  void FreeBlocks(BlockMask& mask);
  // The generator's next draw.
  uint32_t Draw() { return m_Random.GetRandU(); }
  void LoadShapes(const uint16_t (*pPoints)[2], uint8_t count0, uint8_t count1, uint8_t shapes);
  PCLandscape* Landscape() const;
  // The mask value of image pixel (x, row) for the texturing stages.
  uint8_t MaskValue(int32_t x, int32_t row) const;
  // The mask values of a whole image row (image width bytes) and of a whole
  // image column (image height bytes), as MaskValue gives them.
  void MaskRow(int32_t row, uint8_t* pOut) const;
  void MaskColumn(int32_t x, uint8_t* pOut) const;
  void EnterBlend();
  void FinishTopEdges();
  bool NudgeKnot(uint32_t knot, int32_t step);
  void StartNoiseSound(ZymPtr<SoundInstance>& pSound);
  void StopNoiseSound(ZymPtr<SoundInstance>& pSound);
  void ShadePixel(int32_t x, int32_t row, float weight);
  void BlendTexel(int32_t x, int32_t row, const TexturePack::Entry& entry, uint32_t col, uint32_t texRow,
                  uint8_t alpha);
  void Enqueue(int32_t x, int32_t y);

  // Shared by the stages.
  std::unique_ptr<uint8_t[]> m_pSnapshot;
  uint32_t m_uSnapshotSize = 0;
  uint32_t m_uImageWidth = 0;
  uint32_t m_uImageHeight = 0;
  uint32_t m_uFamily = 0;
  BlockMask m_WorkingMask;
  uint32_t m_uBlockStart[kBlocks] = {};
  uint32_t m_uBlockSize = 0;
  uint32_t m_uSeed = 0;
  XRandom m_Random;
  uint32_t m_uStage = kStageIdle;
  uint32_t m_uCursor = 0;
  uint32_t m_uMaskWidth = kMaskWidth;
  uint32_t m_uMaskHeight = kMaskHeight;
  uint32_t m_uObjectsValue = 0;
  XColor4ub m_ShadowColour = {0, 0, 0, 0};
  uint32_t m_uFlags = kFlagBuffersReleased;
  XString m_PackFolder;
  TexturePack m_Sets[kNumTextureSets];
  ZymPtr<IXResourceInstance> m_pNoiseMesh;
  ZymPtr<SoundInstance> m_pNoiseSound1;
  ZymPtr<SoundInstance> m_pNoiseSound2;
  uint32_t m_uLoadedTheme = kNoLoadedTheme;

  // Template.
  uint16_t m_TemplatePoints[kMaxTemplatePoints][2] = {};
  uint8_t m_uShapeStart[2] = {};
  uint8_t m_uShapePoints[2] = {};
  uint8_t m_uShapeCount = 0;
  uint8_t m_uTemplateFlags = kTemplateBridges;
  uint16_t m_uBridgeFloor = 0;
  int32_t m_nTemplateVariant = -1;
  int32_t m_nJitter[2][2] = {};
  BlockMask m_TemplateMask;
  BlockMask m_ShapeMasks[2];

  // Curves.
  SegmentRecord m_Segments[kMaxShapePoints];
  uint16_t m_uTotalKnots = 0;
  uint16_t m_uKnotsPlaced = 0;
  Point2 m_Knots[kMaxKnots];
  Point2 m_ControlPoints[kMaxControlPoints];
  uint16_t m_uControlPoints = 0;
  uint16_t m_uNudgeFirst = 0;
  uint16_t m_uNudgeSecond = 0;
  uint16_t m_uNudgeDirection = 0;
  Point2 m_NudgeSaved;
  bool m_bNudgeWrapped = false;
  Point2 m_Candidates[kMaxCandidates];
  float m_CandidateKeys[kMaxCandidates] = {};
  uint16_t m_uCandidates = 0;
  uint32_t m_uFillSeedX = 0;
  uint32_t m_uFillSeedY = 0;
  std::unique_ptr<IntPoint[]> m_pQueue;
  uint32_t m_uQueueHead = 0;
  uint32_t m_uQueueCount = 0;
  std::unique_ptr<IntPoint[]> m_BridgePoints;
  uint16_t m_uBridgePoints = 0;

  // Objects and bridges.
  uint32_t m_uPlacedObjects = 0;
  PlacedObject m_PlacedObjects[kMaxPlacedObjects];
  uint32_t m_uBridgeZone[4] = {};
};
