/*
 * Builds and dresses a landscape as a stage machine. GenerateLandscape enters at the mask stage
 * and PreviewLandscape at the fill stage; LogicUpdate then performs one step of m_uStage per call,
 * with m_uCursor as the progress within a stage. The texturing code reads the mask through
 * MaskValue, MaskRow and MaskColumn, which take it from the working mask or from the landscape
 * itself, depending on kFlagWorkingMaskSource. CleanUpCurrentLandscape frees the working mask, so
 * it has to follow the last stage that reads it.
 */
#include "landscape/RandomLandscape.h"

#include <cmath>
#include <cstring>

#include "XSound/SoundInstance.h"
#include "Xrm/GRM.h"
#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "flow/api/IGameFlow.h"
#include "landscape/LandscapeMan.h"
#include "landscape/PCLandscape.h"
#include "landscape/ThemeMan.h"
#include "sound/SoundMan.h"

ZYM_DEFINE_CLASS_FULL(RandomLandscape, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x5E2B7C41,
                      0x46A1, 0x4D0E, 0x9B37, 0x1C84F2A06E5D);
ZYM_INTERFACE_MAP(RandomLandscape, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

RandomLandscape* RandomLandscape::c_pTheInstance = nullptr;
uint32_t RandomLandscape::g_uRandTile[kTileTableSize] = {};

namespace {

// The colour the landscape is cleared to and shaded towards, by theme.
const XColor4ub sShadowColours[24] = {
    {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0},
    {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0}, {64, 64, 64, 0},
    {64, 64, 64, 0}, {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},
    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 0, 0, 0},
};

uint32_t CurrentTheme() { return CommonGameData::c_pTheInstance ? ThemeMan::GetTheme() : (uint32_t)kThemeNone; }

// A null reference counts as no level file, so HasFinished then goes by the stage and
// PreviewLandscape carries on.
bool IsLevelFileType(const LandRefData* pRef) {
  if (!pRef) return false;
  const LandRefType type = pRef->GetLandscapeType();
  return type == kLandRefType_ImageFull || type == kLandRefType_ZippedQap;
}

}  // namespace

const LandRefData* RandomLandscape::CurrentLandRef() {
  return CommonGameData::c_pTheInstance ? CommonGameData::GetLandRefData() : nullptr;
}

RandomLandscape::RandomLandscape()
    : m_pQueue(new IntPoint[kQueueSize]), m_BridgePoints(new IntPoint[kMaxBridgePoints]) {
  c_pTheInstance = this;
}

RandomLandscape::~RandomLandscape() {
  CleanUp();
  // Cleared only while it still points here, so destroying an older generator leaves a newer one
  // registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

uint32_t RandomLandscape::GetRunningFlags() { return c_pTheInstance ? c_pTheInstance->m_uFlags : 0; }

bool RandomLandscape::AllowsZoomTaps() { return c_pTheInstance && c_pTheInstance->m_uFamily != kFamilyTallCavern; }

// Themes 0 to 12 give grey 64 and 13 to 23 give black; 24 and above also give black instead of
// reading past the table.
XColor4ub RandomLandscape::GetShadowColourOf(uint32_t theme) {
  return theme < 24 ? sShadowColours[theme] : XColor4ub{0, 0, 0, 0};
}

const char* RandomLandscape::GetPackFolderName(uint32_t theme) { return ThemeMan::GetThemeName(theme); }

uint8_t* RandomLandscape::BlockRun(const BlockMask& mask, uint32_t n, uint32_t length) const {
  if (m_uBlockSize == 0 || length == 0) return nullptr;
  const uint32_t block = n / m_uBlockSize;
  if (block >= kBlocks || !mask.blocks[block]) return nullptr;
  // Unsigned on purpose: a block start above n wraps to a huge offset, which the next test
  // rejects.
  const uint32_t offset = n - m_uBlockStart[block];
  // The first test keeps the subtraction from wrapping, and offset + length is never formed, so it
  // cannot overflow. With blocks of 204800 bytes, n = 204700 and length = 200 leave only 100 bytes
  // in block 0, so the result is null.
  if (offset >= m_uBlockSize || m_uBlockSize - offset < length) return nullptr;
  return mask.blocks[block].get() + offset;
}

// Needs m_uBlockSize set first. New blocks start zeroed, but existing ones keep their contents and
// their old size, so a change of block size needs FreeBlocks before it.
void RandomLandscape::AllocateBlocks(BlockMask& mask) {
  for (uint32_t i = 0; i < kBlocks; ++i)
    if (!mask.blocks[i]) mask.blocks[i].reset(new uint8_t[m_uBlockSize]());
}

void RandomLandscape::FreeBlocks(BlockMask& mask) {
  for (auto& p : mask.blocks) p.reset();
}

PCLandscape* RandomLandscape::Landscape() const {
  return LandscapeMan::c_pTheInstance ? &LandscapeMan::c_pTheInstance->GetLandscape() : nullptr;
}

// The working mask gives its stored byte, the landscape only 0 or 255. Without a landscape every
// pixel reads as 0.
uint8_t RandomLandscape::MaskValue(int32_t x, int32_t row) const {
  if (m_uFlags & kFlagWorkingMaskSource) return GetWorkingMask(x, row);
  const PCLandscape* pLand = Landscape();
  return pLand && pLand->GetLandAt(x, row) ? 255 : 0;
}

void RandomLandscape::MaskRow(int32_t row, uint8_t* pOut) const {
  const uint32_t width = m_uImageWidth;
  if (!(m_uFlags & kFlagWorkingMaskSource)) {
    const PCLandscape* pLand = Landscape();
    for (uint32_t x = 0; x < width; ++x) pOut[x] = pLand && pLand->GetLandAt((int32_t)x, row) ? 255 : 0;
    return;
  }
  // A row inside one block is copied at once; any other is read byte by
  // byte, with the checks of GetWorkingMask.
  if (row >= 0 && (uint32_t)row < m_uImageHeight)
    if (const uint8_t* p = BlockRun(m_WorkingMask, width * (m_uImageHeight - 1 - (uint32_t)row), width)) {
      // Image rows are stored in reverse: in a 2560 by 1280 image, row 1279 starts at byte 0 and
      // row 0 at byte 3274240.
      std::memcpy(pOut, p, width);
      return;
    }
  for (uint32_t x = 0; x < width; ++x) pOut[x] = GetWorkingMask((int32_t)x, row);
}

// Neighbours in a column lie a whole image width apart in the blocks, so there is no run to copy
// as in MaskRow.
void RandomLandscape::MaskColumn(int32_t x, uint8_t* pOut) const {
  const uint32_t height = m_uImageHeight;
  if (m_uFlags & kFlagWorkingMaskSource) {
    for (uint32_t y = 0; y < height; ++y) pOut[y] = GetWorkingMask(x, (int32_t)y);
    return;
  }
  const PCLandscape* pLand = Landscape();
  for (uint32_t y = 0; y < height; ++y) pOut[y] = pLand && pLand->GetLandAt(x, (int32_t)y) ? 255 : 0;
}

void RandomLandscape::Initialize() {
  m_uSeed = 0;
  m_uStage = kStageIdle;
  m_uCursor = 0;
  m_pSnapshot.reset();
  m_uSnapshotSize = 0;
  m_nTemplateVariant = -1;
  m_uFamily = 0;
  FreeBlocks(m_WorkingMask);
  FreeBlocks(m_TemplateMask);
  FreeBlocks(m_ShapeMasks[0]);
  FreeBlocks(m_ShapeMasks[1]);
  for (uint32_t& start : m_uBlockStart) start = 0;
  // While the size is 0, BlockRun and the mask byte accessors return early, which also avoids a
  // division by zero.
  m_uBlockSize = 0;
  for (TexturePack& set : m_Sets) set.Free();
  m_uFlags = 0;
  m_uPlacedObjects = 0;
  m_uBridgePoints = 0;
  m_uControlPoints = 0;
  m_uTotalKnots = 0;
  m_uKnotsPlaced = 0;
  m_uCandidates = 0;
  m_uMaskWidth = kMaskWidth;
  m_uMaskHeight = kMaskHeight;
  for (uint32_t& v : m_uBridgeZone) v = 0;
}

void RandomLandscape::CleanUp() {
  FreeBlocks(m_TemplateMask);
  FreeBlocks(m_ShapeMasks[0]);
  FreeBlocks(m_ShapeMasks[1]);
  CleanUpCurrentLandscape();
  FreeThemedResources();
  m_pSnapshot.reset();
  m_uSnapshotSize = 0;
  StopNoiseSound(m_pNoiseSound1);
  StopNoiseSound(m_pNoiseSound2);
}

// Storing the seed also makes a later unforced GenerateLandscape with the same seed return early,
// except in a forts game.
void RandomLandscape::SetSeed(uint32_t seed) {
  m_uSeed = seed;
  m_Random.CreateState(seed);
}

void RandomLandscape::GenerateLandscape(uint32_t seed, bool bForce, bool bMaskOnly) {
  const uint32_t gameType = CommonGameData::c_pTheInstance ? (CommonGameData::GetGameType() & 0xFF) : 6;
  if (gameType == 1 || gameType == 4)
    m_uFlags |= kFlagFortsGame;
  else
    m_uFlags &= ~kFlagFortsGame;
  // Comes after the forts flag is settled, because it reads it. Repeating a seed without bForce
  // does nothing, but a forts game is generated again on every call.
  if (!bForce && !(m_uFlags & kFlagFortsGame) && seed == m_uSeed) return;
  m_uSeed = seed;
  m_uFlags |= kFlagWorkingMaskSource;
  if (bMaskOnly) {
    m_uFlags |= kFlagMaskOnly;
    m_Random.CreateState(seed);
    m_uStage = kStageMask;
  } else {
    m_uFlags &= ~kFlagMaskOnly;
    m_Random.CreateState(seed);
    m_uStage = kStageMask;
    LoadThemedResources();
  }
  // While the game is paused this returns before any stage work, and the mask is built by the
  // first unpaused update.
  LogicUpdate(0);
}

bool RandomLandscape::HasFinished() const {
  if (IsLevelFileType(CurrentLandRef())) return true;
  return m_uStage == kStageFinished;
}

// The stored seed stays, so generating the same landscape again outside a forts game needs bForce.
void RandomLandscape::Reset() {
  CleanUpCurrentLandscape();
  m_uStage = kStageIdle;
}

void RandomLandscape::EnterBlend() {
  m_uStage = kStageBlend;
  m_uCursor = 0;
}

int32_t RandomLandscape::LogicUpdate(uint32_t) {
  if (g_Flow->IsPaused()) return kStepMs;
  PCLandscape* pLand = Landscape();
  // The range test relies on the stage numbers: every stage that dresses the landscape lies from
  // kStageFill (2) to kStageBlend (8), and a new one must too. The mask stage is left out.
  if (m_uStage >= kStageFill && m_uStage <= kStageBlend && !pLand) {
    // The landscape went away under the run: nothing is left to dress.
    g_PlobsVAZ_LogContext.Error().PrintF("RandomLandscape: no landscape to dress; the run ends\n");
    CleanUpCurrentLandscape();
    m_uStage = kStageFinished;
    m_uCursor = 0;
  }
  switch (m_uStage) {
    case kStageMask:
      ProcessGeneratingMask();
      break;
    case kStageFill:
      ProcessFillingInTexture();
      break;
    case kStageSideEdges:
      ProcessLeftRightEdges();
      break;
    case kStageBottomEdges:
      ProcessBottomEdges();
      break;
    case kStageTopEdges:
      ProcessTopEdges();
      break;
    case kStageBridges:
      // Cleared even for a template without bridges, so that no zone of an earlier run remains.
      for (uint32_t& v : m_uBridgeZone) v = 0;
      if (m_uTemplateFlags & kTemplateBridges) {
        PlaceBridges();
        m_uBridgePoints = 0;
      }
      // Bridges (7) lead back to objects (6): the stage numbers are not the running order.
      m_uStage = kStageObjects;
      break;
    case kStageObjects:
      ProcessPlaceObjects();
      break;
    case kStageBlend:
      // pLand cannot be null here, since the check above has already moved a run without a
      // landscape to kStageFinished.
      pLand->BlendEdgesInRegion((int32_t)m_uCursor, 0, (int32_t)m_uCursor + 25, (int32_t)m_uImageHeight);
      // An image 2560 wide takes 103 steps; the last starts at column 2550 and passes 2575 as its
      // right bound, beyond the image.
      m_uCursor += 25;
      if (m_uCursor >= m_uImageWidth) {
        CleanUpCurrentLandscape();
        m_uStage = kStageFinished;
        m_uCursor = 0;
      }
      break;
    default:
      break;
  }
  // Tested after the stage step, because finishing the blend releases the mesh.
  if (m_pNoiseMesh) UpdateNoise();
  return kStepMs;
}

void RandomLandscape::PreviewLandscape() {
  if (IsLevelFileType(CurrentLandRef())) return;
  PCLandscape* pLand = Landscape();
  if (!pLand) {
    g_PlobsVAZ_LogContext.Error().PrintF("RandomLandscape: no landscape to preview\n");
    return;
  }
  SetSeed(CommonGameData::c_pTheInstance ? CommonGameData::GetLandscapeSeed() : 0);
  // From here the mask is read from the landscape, so the image size below has to be the
  // landscape's own.
  m_uFlags &= ~kFlagWorkingMaskSource;
  m_uImageWidth = (uint32_t)pLand->GetImageWidth();
  m_uImageHeight = (uint32_t)pLand->GetImageHeight();
  m_uFlags &= ~(kFlagMaskOnly | kFlagFortsGame);
  Startup();
  const uint32_t theme = CurrentTheme();
  m_PackFolder.PrintF("common:/Landscape/%s/", GetPackFolderName(theme));
  m_ShadowColour = GetShadowColourOf(theme);
  LoadThemedResources();
  m_uStage = kStageFill;
  // With this bit clear, the bridge stage only zeroes the zones and moves on to the objects.
  m_uTemplateFlags &= (uint8_t)~kTemplateBridges;
  m_uBridgePoints = 0;
  FillTileTable();
  m_uCursor = 0;
  // Has to follow Startup, whose cleanup of unreleased buffers stops both sounds.
  if (!m_pNoiseSound1) StartNoiseSound(m_pNoiseSound1);
}

void RandomLandscape::Snapshot() {
  PCLandscape* pLand = Landscape();
  // The old snapshot goes first, so after a failed attempt Restore does nothing rather than bring
  // back an outdated mask.
  m_pSnapshot.reset();
  m_uSnapshotSize = 0;
  if (!pLand) return;
  // Each chunk takes 64 bytes, so 100 chunks need 6400.
  const uint32_t size = pLand->GetChunkCount() * 64;
  if (size == 0) return;
  m_pSnapshot.reset(new uint8_t[size]());
  m_uSnapshotSize = size;
  pLand->Snapshot(m_pSnapshot.get(), size, 0);
}

void RandomLandscape::Restore() {
  PCLandscape* pLand = Landscape();
  if (!m_pSnapshot || !pLand) return;
  // The buffer is kept, so one snapshot can be restored repeatedly.
  pLand->Restore(m_pSnapshot.get(), m_uSnapshotSize, 0, false);
}

void RandomLandscape::Startup() {
  if (!(m_uFlags & kFlagBuffersReleased)) CleanUpCurrentLandscape();
  // A clear flag marks the working buffers as in use, which makes the next cleanup free them.
  m_uFlags &= ~kFlagBuffersReleased;
  if (m_pNoiseMesh) return;
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  // Without a ready graphics manager the run goes on with no noise mesh; UpdateNoise and
  // LogicUpdate both check for null.
  if (!pGrm || !pGrm->IsInitialised()) return;
  ZymPtr<IXResourceInstance> pMesh;
  if (GRM::CreateInstance("TVNoise", pMesh, kNoiseScene, false) < 0 || !pMesh) return;
  m_pNoiseMesh = pMesh;
  // The cast holds only for a mesh; a resource of another type is kept but not animated.
  if (m_pNoiseMesh->GetResourceType() == kResourceDescriptorType_Mesh) {
    unsigned int id = 0;
    static_cast<XMeshInstance*>(m_pNoiseMesh.Get())->PlayAnim("TVnoiseclip", id, 1.0f, 0.0f, 0.0f, true, false);
  }
}

void RandomLandscape::CleanUpCurrentLandscape() {
  if (!(m_uFlags & kFlagBuffersReleased)) {
    FreeBlocks(m_WorkingMask);
    // m_uBlockSize stays as it is, so a position in blocks 1 to 15 now fails the range check and
    // reads as 0, while block 0 still reads normally.
    for (uint32_t& start : m_uBlockStart) start = 0;
    m_uFlags |= kFlagBuffersReleased;
  }
  // Outside the flag test, so the mesh and sounds go even when the buffers were released earlier.
  m_pNoiseMesh = nullptr;
  StopNoiseSound(m_pNoiseSound1);
  StopNoiseSound(m_pNoiseSound2);
}

void RandomLandscape::StartNoiseSound(ZymPtr<SoundInstance>& pSound) {
  pSound = SoundMan::CreateSound((SoundMan::BankID)SoundMan::GetZymBankID((SoundMan::BankID)kNoiseBank), kNoiseSound);
  if (pSound) pSound->Play();
}

void RandomLandscape::StopNoiseSound(ZymPtr<SoundInstance>& pSound) {
  if (!pSound) return;
  if (pSound->IsPlaying()) pSound->Stop();
  // Dropping the reference lets PreviewLandscape see that the sound has to be started again.
  pSound = nullptr;
}

void RandomLandscape::UpdateNoise() {
  if (!m_pNoiseMesh) return;
  const PCLandscape* pLand = Landscape();
  // The idle, bridge and blend stages fall to the default and leave the mesh as the previous stage
  // set it.
  switch (m_uStage) {
    case kStageMask:
    case kStageSideEdges:
    case kStageBottomEdges:
    case kStageObjects:
    case kStageFinished:
      m_pNoiseMesh->SetVisibility(false);
      StopNoiseSound(m_pNoiseSound1);
      StopNoiseSound(m_pNoiseSound2);
      break;
    case kStageFill:
      if (!pLand) break;
      m_pNoiseMesh->SetVisibility(true);
      // The cursor counts rows down from the highest: at height 1280, cursor 0 gives pixel 1279
      // and cursor 1279 gives 0. Signed arithmetic turns a cursor past the end into a small
      // negative value instead of a huge one.
      m_pNoiseMesh->SetPosition(XVector3{pLand->GetWorldWidth() / 2.0f,
                                         (float)((int32_t)pLand->GetImageHeight() - 1 - (int32_t)m_uCursor) *
                                             pLand->GetWorldUnitsPerPixelDown(),
                                         0.0f},
                                false);
      m_pNoiseMesh->SetScale(XVector3{pLand->GetWorldWidth() / 2.0f, 120.0f, 1.0f}, false);
      m_pNoiseMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
      break;
    case kStageTopEdges:
      if (!pLand) break;
      m_pNoiseMesh->SetVisibility(true);
      m_pNoiseMesh->SetPosition(
          XVector3{(float)m_uCursor * pLand->GetWorldUnitsPerPixelAcross(), pLand->GetWorldHeight() / 2.0f, 0.0f},
          false);
      m_pNoiseMesh->SetScale(XVector3{pLand->GetWorldHeight() / 2.0f, 120.0f, 1.0f}, false);
      // A quarter turn in radians stands the band upright, so its length is scaled by the world
      // height and the cursor moves it across columns.
      m_pNoiseMesh->SetOrientation(XVector3{0.0f, 0.0f, 1.5707964f}, false);
      break;
    default:
      break;
  }
}
