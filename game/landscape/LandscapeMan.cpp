/*
 * Owns the current landscape and moves it between its sources: a level file, a saved blob or a
 * blank image. A file load runs in two steps. LoadLandscapeCurrentFile starts the read into
 * m_pFileBuffer, and LogicUpdate waits for it and passes the bytes to LoadLandscape, which checks
 * the blob, replaces the shared game data and rebuilds the land. ComposeBlob writes the same
 * layout, so the two must change together. Whenever the land is replaced, SetCavernFromLandRef has
 * to follow, because the border is laid out from the image size.
 */
#include "landscape/LandscapeMan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXStorage.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XStaticStream.h"
#include "XBase/XTextStream.h"
#include "XZip/XZipManager.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "camera/api/ICameras.h"
#include "frontend/api/IFrontEnd.h"
#include "landscape/LandscapeUtils.h"
#include "landscape/MaskCodec.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "physics/api/ICollisions.h"

ZYM_DEFINE_CLASS_FULL(LandscapeMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5A93E1C7,
                      0x2B48, 0x4F0D, 0x8C61, 0xD37A05E2B914);
ZYM_INTERFACE_MAP(LandscapeMan, ZYM_INTERFACE(IXSerializable));

LandscapeMan* LandscapeMan::c_pTheInstance = nullptr;

// Placements count pixel rows downwards from the top, while the world counts upwards from the
// bottom. With an image 1280 high, y = 280 lies 1000 rows above the bottom. Without an instance
// the result is false and out is untouched.
bool LandscapeMan::PlacementToWorld(float x, float y, XVector3& out) {
  if (!c_pTheInstance) return false;
  const BaseLandscape& land = c_pTheInstance->GetLandscape();
  // Drops the fraction, so 10.9 becomes 10, and saturates where a plain cast to int32_t would be
  // undefined. The negated comparisons also catch NaN, which ends up as INT32_MIN.
  auto pixel = [](float v) -> int32_t {
    if (!(v > -2147483520.0f)) return v > 0.0f ? INT32_MAX : INT32_MIN;
    if (!(v < 2147483520.0f)) return INT32_MAX;
    return (int32_t)v;
  };
  out = XVector3{(float)pixel(x) * land.GetWorldUnitsPerPixelAcross(),
                 (float)((int64_t)land.GetImageHeight() - pixel(y)) * land.GetWorldUnitsPerPixelDown(), 0.0f};
  return true;
}

namespace {

// Assembled byte by byte, lowest first, so neither the blob's alignment nor the machine's byte
// order matters.
uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Whether [offset, offset + size) lies inside a blob of `length` bytes.
bool Inside(uint64_t offset, uint64_t size, uint32_t length) { return offset <= length && size <= length - offset; }

// One placement record, field by field.
CommonGameData::ObjectPlacement ReadPlacement(const uint8_t* p) {
  // Record layout: kind at 0, x at 4, y at 8, four parameters from 12, the name from 28.
  // ComposeBlob appends the fields in this same order.
  CommonGameData::ObjectPlacement placement;
  placement.m_nKind = ReadU32(p);
  uint32_t bits = ReadU32(p + 4);
  std::memcpy(&placement.m_fX, &bits, 4);
  bits = ReadU32(p + 8);
  std::memcpy(&placement.m_fY, &bits, 4);
  for (uint32_t i = 0; i < 4; ++i) placement.m_nParam[i] = (int32_t)ReadU32(p + 12 + 4 * i);
  std::memcpy(placement.m_Name, p + 28, CommonGameData::ObjectPlacement::kNameSize);
  // A name that fills its field keeps a terminator.
  placement.m_Name[CommonGameData::ObjectPlacement::kNameSize - 1] = 0;
  return placement;
}

// Reads one object from the archive bytes and accepts it only if it is a LandRefData; any failure
// gives null. The bytes are read in place, so they must stay valid during the call.
ZymPtr<LandRefData> ReadRecord(const uint8_t* pData, uint32_t size) {
  ZymPtr<IXMemoryMappedStream> pStream(ZymCreateStaticStream(const_cast<uint8_t*>(pData), size));
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  if (!pStream || !pReader || pReader->AttachStream(pStream.Get()) < 0) return nullptr;
  IXSerializable* pRoot = nullptr;
  if (pReader->ReadObject(&pRoot, nullptr) < 0 || !pRoot) return nullptr;
  ZymPtr<LandRefData> pRecord;
  // The archive decides which class comes out, so the class is checked before the casts.
  if (pRoot->GetClass()->IsA(&LandRefData::c_class))
    pRecord = static_cast<LandRefData*>(static_cast<XContainer*>(pRoot));
  // Drops the reference ReadObject handed over. It comes after the assignment so that pRecord
  // already holds the object.
  pRoot->Release();
  return pRecord;
}

void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  WriteU32(b, v);
  out.insert(out.end(), b, b + 4);
}

// The record as a binary object archive; empty when it cannot be written.
std::vector<uint8_t> ArchiveRecord(LandRefData* pRecord) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  if (!pMemory || !pWriter || pWriter->AttachStream(pMemory) < 0 || pWriter->WriteObject(pRecord, nullptr) < 0)
    return {};
  // After the write the stream position is the number of bytes written, so a seek by 0 from the
  // current position yields the size. The bytes are copied out because the stream goes away on
  // return.
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  const uint8_t* p = static_cast<const uint8_t*>(map.m_pData);
  return p ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>();
}

bool NotComposed(const char* pWhy) {
  g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeMan: no landscape blob composed: %s\n", pWhy);
  return false;
}

// Logs the reason and returns false so that a check can return it directly. It leaves
// m_nLoadStatus alone, so a caller learns of such a refusal from LoadLandscape's return value.
bool Refuse(const char* pWhy) {
  g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeMan: landscape blob refused: %s\n", pWhy);
  return false;
}

}  // namespace

LandscapeMan::LandscapeMan() { c_pTheInstance = this; }

LandscapeMan::~LandscapeMan() {
  // Cleared only if it still points here, so destroying an older manager does not unpublish a
  // newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void LandscapeMan::Initialize() {
  BaseManager::Initialize();
  m_uPendingLoad = 0;
  m_bPreviewAfterLoad = false;
  m_Landscape.SetPaths("common:/Levels/PC", "common:/Levels/VAZ", "common:/Working");
  m_Landscape.SetBaseWorldUnitsPerPixel(0.24f);
  const LandRefData* pRecord = CommonGameData::GetLandRefData();
  // Without a record the type counts as kLandRefType_ElectRand, which ends in the blank landscape
  // below.
  const uint32_t type = pRecord ? (uint32_t)pRecord->GetLandscapeType() : (uint32_t)kLandRefType_ElectRand;
  if (type == kLandRefType_ImageFull) {
    if (RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->Reset();
    CreateLevelOf(pRecord, nullptr);
  } else if (type == kLandRefType_MaskChooseTheme) {
    LoadMaskOnDisc();
  } else {
    m_nLoadStatus = kLoaded;
    m_Landscape.CreateBlankLandscape(2560, 1280, true, XColor4ub{0, 0, 0, 0});
  }
  // Both calls come after the land exists: the cavern border is measured from its image, and the
  // collision areas are set up for it.
  SetCavernFromLandRef();
  g_Collisions->SetUpCollisionAreas();
}

int32_t LandscapeMan::LogicUpdate(uint32_t) {
  m_Landscape.Update();
  if (m_uPendingLoad == 1) {
    // The buffer is still being filled, so nothing may read or free it until the read has ended.
    if (MemStickUtil::IsBusy()) return 16;
    const bool bRead = MemStickUtil::IsOkay();
    // A failed read passes size 0, which LoadLandscape refuses at its header check, so both
    // outcomes share the same path and clean-up.
    const uint32_t size = bRead ? LandscapeUtils::GetSize() : 0;
    if (!bRead) g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeMan: the landscape file could not be read\n");
    const bool bLoaded = LoadLandscape(m_pFileBuffer.get(), size, false);
    m_pFileBuffer.reset();
    // A blob that was read but not accepted is kFileRefused; kFileUnreadable means the bytes never
    // arrived.
    m_nFileLoadResult = bLoaded ? kFileLoaded : bRead ? kFileRefused : kFileUnreadable;
    if (bLoaded) {
      if (RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->Reset();
      // The flag is tested after LoadLandscape on purpose, since that clears it for level-file
      // landscapes, which then get no preview.
      if (m_bPreviewAfterLoad && RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->PreviewLandscape();
    }
    m_uPendingLoad = 0;
  }
  return 16;
}

void LandscapeMan::LoadLandscapeCurrentFile(bool bPreview, uint32_t flags, const XString& name, void** ppCopy,
                                            uint32_t* pSize) {
  // The buffer is a member because the read outlives this call; LogicUpdate frees it after
  // parsing.
  m_pFileBuffer = std::make_unique<uint8_t[]>(kFileBufferSize);
  LandscapeUtils::LoadPC(m_pFileBuffer.get(), kFileBufferSize, name.c_str());
  m_uPendingLoad = 1;
  m_nFileLoadResult = kFileLoadPending;
  if (pSize) {
    *pSize = kFileBufferSize;
    // A copy is handed out only if the caller also asks for the size. It comes from new[] and is
    // not kept here, so the caller owns it.
    if (ppCopy) {
      uint8_t* pCopy = new uint8_t[kFileBufferSize];
      std::memcpy(pCopy, m_pFileBuffer.get(), kFileBufferSize);
      *ppCopy = pCopy;
    }
  }
  m_bPreviewAfterLoad = bPreview;
  // Kept for later: LoadLandscape consults these flags when LogicUpdate calls it.
  m_uLoadFlags = flags;
  m_nLoadStatus = kLoaded;
}

void LandscapeMan::GenerateSaveFileInfo(XString* pTitle, XString* pText) const {
  const LandRefData* pRecord = CommonGameData::GetLandRefData();
  const uint32_t type = pRecord ? (uint32_t)pRecord->GetLandscapeType() : (uint32_t)kLandRefType_ElectRand;
  // Every type other than the two named here, and a missing record too, is described as custom.
  const char* pTypeKey = type == kLandRefType_ImageFull   ? "Text.Downloaded"
                         : type == kLandRefType_FixedRand ? "Text.Generated"
                                                          : "Text.Custom";
  char line[512];
  if (pTitle) {
    std::snprintf(line, sizeof(line), "%s: %s", g_FrontEnd->GetText("Text.Type").c_str(),
                  g_FrontEnd->GetText(pTypeKey).c_str());
    *pTitle = line;
  }
  if (pText) {
    char key[64];
    // The text key is built from the theme's name, so each theme needs a matching "Text." entry.
    // Either output pointer may be null and is then skipped.
    std::snprintf(key, sizeof(key), "Text.%s", ThemeMan::GetThemeName(ThemeMan::GetTheme()));
    std::snprintf(line, sizeof(line), "%s: %s", g_FrontEnd->GetText("Text.Theme").c_str(),
                  g_FrontEnd->GetText(key).c_str());
    *pText = line;
  }
}

int32_t LandscapeMan::GraphicUpdate(uint32_t time) {
  BaseManager::GraphicUpdate(time);
  return 0;
}

void LandscapeMan::CleanUp() {
  m_pBorder = nullptr;
  m_Landscape.DestroyLevel();
  BaseManager::CleanUp();
}

bool LandscapeMan::CreateLevelOf(const LandRefData* pRecord, IXStream* pStream) {
  const XString name = pRecord ? pRecord->GetLandscapeFile() : XString("");
  // The name can come from a loaded blob, so it is checked before it becomes part of a path. A
  // refused name also destroys the current level, leaving no old land behind a failed load.
  if (!IsLevelName(name.c_str())) {
    g_PlobsVAZ_LogContext.Error().PrintF("LandscapeMan: the level name \"%s\" leaves the level folder\n", name.c_str());
    m_Landscape.DestroyLevel();
    return false;
  }
  return m_Landscape.CreateLevel(name.c_str(), "NewLandscape", pStream);
}

// Accepts relative names only: no leading slash, no colon and no ".." segment. Subfolders are
// allowed.
bool LandscapeMan::IsLevelName(const char* pName) {
  if (!pName || pName[0] == '/' || pName[0] == '\\' || std::strchr(pName, ':')) return false;
  // No ".." segment, with either slash.
  for (const char* p = pName; *p;) {
    const char* pEnd = p;
    while (*pEnd && *pEnd != '/' && *pEnd != '\\') ++pEnd;
    // Only a segment of exactly two dots is refused: "a/../b" fails, while "a..b" passes.
    if (pEnd - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *pEnd ? pEnd + 1 : pEnd;
  }
  return true;
}

// Checks the header, the ranges, the exit point, the record and the mask before any shared data
// changes. The blob is only read during the call and stays the caller's. bForce lifts the
// kRefuseLevelFiles check and no other.
bool LandscapeMan::LoadLandscape(const uint8_t* pBlob, uint32_t length, bool bForce) {
  if (!pBlob || length < kBlobHeaderSize) return Refuse("shorter than its header");
  if (ReadU32(pBlob) != kBlobMagic) return Refuse("wrong magic");
  // Header offsets: magic 0, record offset 12 and size 16, theme byte 20, placement count byte 21,
  // placement offset 24, width 32, height 36, land offset 40 and size 44. The remaining header
  // bytes are not read.
  const uint32_t recordOffset = ReadU32(pBlob + 12);
  const uint32_t recordSize = ReadU32(pBlob + 16);
  const uint32_t theme = pBlob[20];
  const uint32_t count = pBlob[21];
  const uint32_t placementOffset = ReadU32(pBlob + 24);
  const uint32_t width = ReadU32(pBlob + 32);
  const uint32_t height = ReadU32(pBlob + 36);
  const uint32_t landOffset = ReadU32(pBlob + 40);
  const uint32_t landSize = ReadU32(pBlob + 44);
  if (count > CommonGameData::kMaxObjectPlacements) return Refuse("too many placements");
  // The product is taken in 64 bits, and Inside compares the size with what remains after the
  // offset, so huge values cannot wrap round and pass.
  if (!Inside(placementOffset, (uint64_t)count * kPlacementSize, length)) return Refuse("placements outside the blob");
  if (!Inside(recordOffset, recordSize, length)) return Refuse("reference record outside the blob");

  if (m_uLoadFlags & kRequireExitPoint) {
    bool bExit = false;
    // The kind is the first field of a placement, so the search needs no full record. The ranges
    // were checked above, which is why this step cannot move up.
    for (uint32_t i = 0; i < count && !bExit; ++i)
      bExit = ReadU32(pBlob + placementOffset + i * kPlacementSize) == kExitPointPlacement;
    if (!bExit) {
      m_nLoadStatus = kNoExitPoint;
      return false;
    }
  }

  ZymPtr<LandRefData> pRecord = ReadRecord(pBlob + recordOffset, recordSize);
  if (!pRecord) return Refuse("no landscape reference record");
  const uint32_t type = (uint32_t)pRecord->GetLandscapeType();
  const bool bLevelFile = type == kLandRefType_ImageFull || type == kLandRefType_ZippedQap;
  if (!bForce && bLevelFile && (m_uLoadFlags & kRefuseLevelFiles)) {
    m_nLoadStatus = kLevelFileRefused;
    return false;
  }
  // kLandRefType_ImageFull takes its land from the level folder by name, so its land range is not
  // used and not checked.
  if (type != kLandRefType_ImageFull && !Inside(landOffset, landSize, length))
    return Refuse("land data outside the blob");
  if (!bLevelFile) {
    // The image must consist of whole tiles. The tile count is computed in 64 bits so that large
    // sides cannot wrap below kMaxTiles.
    const uint64_t tiles = (uint64_t)(width / BaseLandscape::kTileSize) * (height / BaseLandscape::kTileSize);
    if (width == 0 || height == 0 || width % BaseLandscape::kTileSize || height % BaseLandscape::kTileSize ||
        tiles > BaseLandscape::kMaxTiles)
      return Refuse("image size");
    // One bit per pixel: 2560 x 1280 gives 320 x 1280 = 409600 bytes.
    const uint32_t maskSize = width / 8 * height;
    // The packed data starts with its unpacked size, which must equal the mask size. The test for
    // at least 4 bytes has to come first so that this word can be read.
    if (landSize < 4 || ReadU32(pBlob + landOffset) != maskSize || landSize > maskSize ||
        !compression::CheckSquished(pBlob + landOffset, landSize, maskSize))
      return Refuse("land data is not the mask of the image");
  }

  if (type == kLandRefType_ZippedQap) {
    // These values replace the archived ones before the record is published. Setting 2 means no
    // cavern, as SetCavernFromLandRef reads it.
    pRecord->SetCavernLandscape(2);
    pRecord->SetWaterLevel(10);
  }
  // Shared game data changes from here on. If a level file then fails to load, the function
  // returns false with the new record, theme and placements already in place.
  CommonGameData::SetLandRefData(pRecord.Get());
  g_Backdrop->SetWaterLevel((float)pRecord->GetWaterLevel());
  CommonGameData::SetTheme(theme);
  CommonGameData::SetNumObjectPlacements(count);
  for (uint32_t i = 0; i < count; ++i) {
    const CommonGameData::ObjectPlacement placement = ReadPlacement(pBlob + placementOffset + i * kPlacementSize);
    CommonGameData::SetObjectPlacement(i, &placement);
  }
  if (RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->SetSeed(pRecord->GetLandscapeSeed());

  if (type == kLandRefType_ImageFull) {
    if (!CreateLevelOf(pRecord.Get(), nullptr)) {
      m_nLoadStatus = kLevelFileFailed;
      return false;
    }
    m_bPreviewAfterLoad = false;
  } else if (type == kLandRefType_ZippedQap) {
    // The archive is opened directly on the blob's bytes. The pointers are declared in the order
    // archive bytes, archive, entry, so they are released in reverse, the entry first.
    ZymPtr<IXMemoryMappedStream> pZipped(ZymCreateStaticStream(const_cast<uint8_t*>(pBlob + landOffset), landSize));
    ZymPtr<IXStorage> pArchive;
    ZymPtr<IXStream> pLevel;
    XZipManager* pZip = ZymGetSingleton<XZipManager>();
    if (pZip && pZipped && pZip->OpenArchive(pZipped.Get(), &pArchive) >= 0 && pArchive)
      pArchive->OpenStream(pRecord->GetLandscapeFile().c_str(), 1, &pLevel);
    m_bPreviewAfterLoad = false;
    if (!CreateLevelOf(pRecord.Get(), pLevel.Get())) {
      m_nLoadStatus = kLevelFileFailed;
      return false;
    }
  } else {
    // The blank landscape fixes the image size that the packed mask was checked against, so it
    // must exist before Restore unpacks into it.
    m_Landscape.CreateBlankLandscape(width, height, true, XColor4ub{0, 0, 0, 0});
    m_Landscape.Restore(pBlob + landOffset, landSize, 0, true);
  }
  // The flag and border follow the new image, and the camera is fitted once the land is complete.
  SetCavernFromLandRef();
  g_Cameras->FitCameraToLandscape();
  m_nLoadStatus = kLoaded;
  return true;
}

// Writes the current land as a blob that LoadLandscape accepts, with the given water level in its
// record. All refusals come before the first byte is written, so out is empty whenever the result
// is false.
bool LandscapeMan::ComposeBlob(int16_t waterLevel, std::vector<uint8_t>& out) {
  out.clear();
  LandRefData* pCurrent = CommonGameData::GetLandRefData();
  if (!pCurrent) return NotComposed("no landscape reference record");
  const uint32_t type = (uint32_t)pCurrent->GetLandscapeType();
  if (type == kLandRefType_ImageFull || type == kLandRefType_ZippedQap) return NotComposed("a level-file landscape");
  // A landscape the generator is still making or dressing is not whole.
  if (const RandomLandscape* pGenerator = RandomLandscape::c_pTheInstance) {
    const uint32_t stage = pGenerator->GetStage();
    if (stage != RandomLandscape::kStageIdle && stage != RandomLandscape::kStageFinished)
      return NotComposed("the landscape is still being made");
  }
  const int32_t width = m_Landscape.GetImageWidth();
  const int32_t height = m_Landscape.GetImageHeight();
  const uint32_t maskSize = m_Landscape.GetMaskSize();
  // The mask must match the size LoadLandscape computes from width and height, or the blob would
  // be refused on loading.
  if (!m_Landscape.HasCollisionMap() || width <= 0 || height <= 0 || maskSize != (uint32_t)width / 8 * (uint32_t)height)
    return NotComposed("no mask");

  // The water level goes into a clone, so the record in use keeps its own.
  ZymPtr<LandRefData> pRecord(static_cast<LandRefData*>(pCurrent->CreateClone()));
  if (!pRecord) return NotComposed("the reference record could not be copied");
  pRecord->SetWaterLevel(waterLevel);
  const std::vector<uint8_t> record = ArchiveRecord(pRecord.Get());
  if (record.empty()) return NotComposed("the reference record could not be written");

  // The mask: 64 bytes a chunk, its 16 row words little-endian.
  std::vector<uint8_t> mask(maskSize);
  // A chunk is 16 rows of 32 pixels, 512 bits or 64 bytes. A 2560 x 1280 mask of 409600 bytes has
  // 6400 chunks.
  const uint32_t chunks = maskSize / 64;
  for (uint32_t c = 0; c < chunks; ++c)
    for (uint32_t row = 0; row < 16; ++row) WriteU32(&mask[c * 64 + row * 4], m_Landscape.GetMaskWord(c, row));
  std::vector<uint8_t> land(maskSize);
  // The output is limited to the mask's own size, because LoadLandscape refuses land data larger
  // than the mask.
  const unsigned packed = compression::Ensquish(mask.data(), maskSize, land.data(), maskSize);
  if (packed == 0) return NotComposed("the mask does not pack");
  land.resize(packed);

  const uint32_t count = std::min(CommonGameData::GetNumObjectPlacements(), CommonGameData::kMaxObjectPlacements);
  const uint64_t total = (uint64_t)kBlobHeaderSize + record.size() + (uint64_t)count * kPlacementSize + land.size();
  // LoadLandscapeCurrentFile reads into a buffer of this size, so a larger blob could not be
  // loaded back.
  if (total > kFileBufferSize) return NotComposed("larger than a landscape file");

  // Header bytes that are not set below stay 0. The sections are then appended, and each offset is
  // taken from out.size() just before its section begins.
  out.assign(kBlobHeaderSize, 0);
  WriteU32(&out[0], kBlobMagic);
  WriteU32(&out[12], kBlobHeaderSize);
  WriteU32(&out[16], (uint32_t)record.size());
  out[20] = (uint8_t)CommonGameData::GetTheme();
  out[21] = (uint8_t)count;
  out.insert(out.end(), record.begin(), record.end());
  WriteU32(&out[24], (uint32_t)out.size());
  for (uint32_t i = 0; i < count; ++i) {
    const CommonGameData::ObjectPlacement* p = CommonGameData::GetObjectPlacement(i);
    // An index without a placement still writes a default record, which keeps the count and the
    // offsets after it right.
    const CommonGameData::ObjectPlacement placement = p ? *p : CommonGameData::ObjectPlacement{};
    AppendU32(out, placement.m_nKind);
    uint32_t bits;
    std::memcpy(&bits, &placement.m_fX, 4);
    AppendU32(out, bits);
    std::memcpy(&bits, &placement.m_fY, 4);
    AppendU32(out, bits);
    for (int32_t param : placement.m_nParam) AppendU32(out, (uint32_t)param);
    char name[CommonGameData::ObjectPlacement::kNameSize] = {};
    // One byte fewer than the field is copied, so the zeroed last byte ends the name.
    std::memcpy(name, placement.m_Name, sizeof(name) - 1);
    out.insert(out.end(), name, name + sizeof(name));
  }
  WriteU32(&out[32], (uint32_t)width);
  WriteU32(&out[36], (uint32_t)height);
  WriteU32(&out[40], (uint32_t)out.size());
  WriteU32(&out[44], (uint32_t)land.size());
  out.insert(out.end(), land.begin(), land.end());
  return true;
}

void LandscapeMan::LoadLevel() {
  if (RandomLandscape::c_pTheInstance) RandomLandscape::c_pTheInstance->Reset();
  CreateLevelOf(CommonGameData::GetLandRefData(), nullptr);
  SetCavernFromLandRef();
  // For this theme the level is set here directly, whatever the record says; other themes leave
  // the backdrop's water as it is.
  if (ThemeMan::GetTheme() == kThemeArmageddon) g_Backdrop->SetWaterLevel(15.0f);
}

void LandscapeMan::LoadMaskOnDisc() {
  CreateLevelOf(CommonGameData::GetLandRefData(), nullptr);
  if (RandomLandscape* pGenerator = RandomLandscape::c_pTheInstance) {
    // The snapshot is taken before the preview, so it holds the land as it was loaded.
    pGenerator->Snapshot();
    pGenerator->PreviewLandscape();
  }
  SetCavernFromLandRef();
}

void LandscapeMan::SetCavern(bool bOn) {
  const uint32_t flags = m_Landscape.GetFlags();
  // Changes only the cavern bit and keeps the other flags.
  m_Landscape.SetFlags(bOn ? flags | BaseLandscape::kFlagCavern : flags & ~BaseLandscape::kFlagCavern);
  CreateBorder(bOn);
}

namespace {

// The border's frames: left, top, width and height in the texture.
constexpr float kLevelBorderFrames[5][4] = {
    {0.015625f, 0.7578125f, 0.96875f, 0.234375f}, {0.015625f, 0.2578125f, 0.46875f, 0.484375f},
    {0.515625f, 0.2578125f, 0.46875f, 0.484375f}, {0.015625f, 0.0078125f, 0.46875f, 0.234375f},
    {0.515625f, 0.0078125f, 0.46875f, 0.234375f},
};
// The sprite templates: width and height in pixels; the frame is the
// template's number.
constexpr float kLevelBorderSprites[5][2] = {{128, 64}, {64, 128}, {64, 128}, {64, 64}, {64, 64}};
constexpr uint32_t kMaxBorderSprites = 1024;
constexpr uint8_t kBorderScene = 5;

}  // namespace

// Lays out the left side, top and right side; there are no bottom pieces. The result is the number
// of sprites needed, 2 * down + across + 2, even when only max were stored. For 2560 x 1280 that
// is across 10, down 5 and 22 sprites.
uint32_t LandscapeMan::LayoutBorder(uint32_t width, uint32_t height, float sx, float sy, float top, BorderSprite* pOut,
                                    uint32_t max) {
  // Rounds the width up to a multiple of 128 and then counts whole 256-pixel steps: 1900 becomes
  // 1920 and gives 7.
  const uint32_t across = (uint32_t)(((uint64_t)width + 127) / 128 * 128 / 256);
  // A remainder of 192 rows or more earns another piece: 1280 gives 5, and 700 gives 2.
  const uint32_t down = (uint32_t)(((uint64_t)height + 64) / 256);
  uint32_t n = 0;
  auto add = [&](uint32_t templ, float x, float y) {
    if (n < max) {
      pOut[n].position = {x, y, 0.0f};
      pOut[n].size = {kLevelBorderSprites[templ][0] * sx, kLevelBorderSprites[templ][1] * sy};
      pOut[n].frame = (uint8_t)templ;
    }
    ++n;
  };
  // Mirrors the left side's offset of 64 pixels; ten top pieces put the right side at pixel 2624.
  const float right = (float)(256 * across + 64) * sx;
  for (uint32_t i = 0; i < down; ++i) add(1, -64.0f * sx, top - (float)(2 * i + 1) * 128.0f * sy);
  add(3, -64.0f * sx, top + 64.0f * sy);
  for (uint32_t j = 0; j < across; ++j) add(0, (float)(2 * j + 1) * 128.0f * sx, top + 64.0f * sy);
  add(4, right, top + 64.0f * sy);
  for (uint32_t i = 0; i < down; ++i) add(2, right, top - (float)(2 * i + 1) * 128.0f * sy);
  return n;
}

void LandscapeMan::CreateBorder(bool bOn) {
  if (!bOn) {
    m_pBorder = nullptr;
    return;
  }
  // An existing instance is reused, but the sprites below are laid out again on each call, so the
  // border follows a changed image size.
  if (!m_pBorder) {
    XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
    if (!pGrm || !pGrm->IsInitialised()) {
      g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeMan: no graphical resource manager for the border\n");
      return;
    }
    ZymPtr<IXResourceInstance> pInstance;
    if (GRM::CreateInstance("LevelBorder", pInstance, kBorderScene, false) < 0 || !pInstance) {
      g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeMan: no LevelBorder sprites\n");
      return;
    }
    m_pBorder = pInstance;
  }
  XSpriteSetInstance* pSprites = dynamic_cast<XSpriteSetInstance*>(m_pBorder.Get());
  if (!pSprites) return;
  pSprites->SetNumFrames(5);
  XCoord2f* pFramePositions = pSprites->EditFramePositions();
  XVector2f* pFrameSizes = pSprites->EditFrameSizes();
  for (uint32_t f = 0; f < 5; ++f) {
    pFramePositions[f] = {kLevelBorderFrames[f][0], kLevelBorderFrames[f][1]};
    pFrameSizes[f] = {kLevelBorderFrames[f][2], kLevelBorderFrames[f][3]};
  }
  // Static to keep the large array off the stack. Calls therefore share it and must not overlap.
  static BorderSprite s_sprites[kMaxBorderSprites];
  // LayoutBorder may report more sprites than it stored, so the count is cut to what the array
  // holds.
  const uint32_t n =
      std::min(LayoutBorder((uint32_t)m_Landscape.GetImageWidth(), (uint32_t)m_Landscape.GetImageHeight(),
                            m_Landscape.GetWorldUnitsPerPixelAcross(), m_Landscape.GetWorldUnitsPerPixelDown(),
                            m_Landscape.GetWorldHeight(), s_sprites, kMaxBorderSprites),
               kMaxBorderSprites);
  // The count is set before the arrays are fetched, so that the pointers refer to arrays for n
  // sprites.
  pSprites->SetNumSprites(n);
  XCoord3f* pPositions = pSprites->EditSpritePositions();
  uint8_t* pVisible = pSprites->EditSpriteVisibilities();
  uint8_t* pFrames = pSprites->EditSpriteFrames();
  XVector2f* pSizes = pSprites->EditSpriteSizes();
  XColor4ub* pColours = pSprites->EditSpriteColors();
  float* pOrientations = pSprites->EditSpriteOrientations();
  if (!pPositions || !pVisible || !pFrames || !pSizes || !pColours || !pOrientations) return;
  for (uint32_t i = 0; i < n; ++i) {
    pPositions[i] = s_sprites[i].position;
    pSizes[i] = s_sprites[i].size;
    pFrames[i] = s_sprites[i].frame;
    pVisible[i] = 1;
    pColours[i] = XColor4ub{255, 255, 255, 255};
    pOrientations[i] = 0.0f;
  }
}

void LandscapeMan::SetCavernFromLandRef() {
  const LandRefData* pRecord = CommonGameData::GetLandRefData();
  if (!pRecord) return;
  // 1 turns the cavern on and 2 turns it off; with another value, or without a record, the flag
  // and border stay as they are.
  if (pRecord->GetCavernLandscape() == 1)
    SetCavern(true);
  else if (pRecord->GetCavernLandscape() == 2)
    SetCavern(false);
}
