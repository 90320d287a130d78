// The network form of CommonGameData's game data: the host writes the
// fields that describe a networked match into one byte buffer (Save) and
// the other peers read it over their own game data (Load). The buffer is a
// fixed part of 2618 bytes, little-endian and unaligned after its byte at
// offset 40, followed by two complete binary object archives: the scheme,
// then the landscape reference. The game slots travel in the lobby's own
// messages and are not part of it.
//
// The buffer arrives from the network: Load checks every count, index and
// enumeration and takes the archives only when they decode to the right
// records, and a buffer that fails any check leaves the game data as it
// was.
#include <cstring>
#include <vector>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "data/CommonGameData.h"

namespace {

// Highest values a received buffer may hold.
constexpr uint32_t kMaxTheme = 16;
constexpr uint32_t kNoTheme = 19;
constexpr uint32_t kMaxLogicType = CommonGameData::kLogicType_Golf;
constexpr uint32_t kMaxSinglePlayerMode = 8;
constexpr uint32_t kMaxRuvaGameType = CommonGameData::kRuvaGameType_KeepieUppies;
constexpr uint32_t kNumCourses = 4;
constexpr uint32_t kMaxObjectKind = 10;
// Four slots of at most 255 creatures.
constexpr uint32_t kMaxPlobs = CommonGameData::kNumGameSlots * 255;

class Writer {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Bytes(const void* p, uint32_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
  }
  std::vector<uint8_t>& Data() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// Reads the fixed part; the caller has checked that it is all there.
class Reader {
 public:
  explicit Reader(const uint8_t* p) : m_p(p) {}
  uint8_t U8() { return m_p[m_pos++]; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(m_p[m_pos + i]) << (8 * i);
    m_pos += 4;
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  float F32() {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  void Bytes(void* p, uint32_t n) {
    std::memcpy(p, m_p + m_pos, n);
    m_pos += n;
  }
  uint32_t Position() const { return m_pos; }

 private:
  const uint8_t* m_p;
  uint32_t m_pos = 0;
};

// The fields the buffer carries, read aside before any of them is taken.
struct NetworkFields {
  uint32_t numPlobs, seed, theme, reserved1, roundTimeType, convertLandscape, reserved2, humanTeamDeathType;
  uint32_t logicType, currentTeam;
  uint8_t fortsModeAlliancesSet;
  CommonGameData::ObjectPlacement placements[CommonGameData::kMaxObjectPlacements];
  uint32_t numPlacements;
  CommonGameData::CrateDrop crateDrops[CommonGameData::kMaxCrateDrops];
  uint32_t numCrateDrops;
  uint32_t singlePlayerMode;
  uint8_t singlePlayerWon;
  uint32_t ruvaGameType, currentCourse, currentHole, lastHole, firstHole;
};

void WritePlacement(Writer& w, const CommonGameData::ObjectPlacement& p) {
  w.U32(p.m_nKind);
  w.F32(p.m_fX);
  w.F32(p.m_fY);
  for (int32_t param : p.m_nParam) w.I32(param);
  w.Bytes(p.m_Name, CommonGameData::ObjectPlacement::kNameSize);
}

void ReadPlacement(Reader& r, CommonGameData::ObjectPlacement& p) {
  p.m_nKind = r.U32();
  p.m_fX = r.F32();
  p.m_fY = r.F32();
  for (int32_t& param : p.m_nParam) param = r.I32();
  r.Bytes(p.m_Name, CommonGameData::ObjectPlacement::kNameSize);
}

void ReadFixedPart(Reader& r, NetworkFields& f) {
  f.numPlobs = r.U32();
  f.seed = r.U32();
  f.theme = r.U32();
  f.reserved1 = r.U32();
  f.roundTimeType = r.U32();
  f.convertLandscape = r.U32();
  f.reserved2 = r.U32();
  f.humanTeamDeathType = r.U32();
  f.logicType = r.U32();
  f.currentTeam = r.U32();
  f.fortsModeAlliancesSet = r.U8();
  for (CommonGameData::ObjectPlacement& p : f.placements) ReadPlacement(r, p);
  f.numPlacements = r.U32();
  for (CommonGameData::CrateDrop& drop : f.crateDrops) {
    drop.m_nPlacement = r.U32();
    drop.m_nSpawnTurn = r.U32();
  }
  f.numCrateDrops = r.U32();
  f.singlePlayerMode = r.U32();
  f.singlePlayerWon = r.U8();
  f.ruvaGameType = r.U32();
  f.currentCourse = r.U32();
  f.currentHole = r.U32();
  f.lastHole = r.U32();
  f.firstHole = r.U32();
}

// Null when every field is in range, else what is wrong.
const char* CheckFixedPart(const NetworkFields& f) {
  if (f.numPlobs > kMaxPlobs) return "number of creatures";
  if (f.theme > kMaxTheme && f.theme != kNoTheme) return "theme";
  if (f.logicType > kMaxLogicType) return "logic type";
  if (f.currentTeam >= CommonGameData::kNumGameSlots) return "current team";
  if (f.fortsModeAlliancesSet > 1 || f.singlePlayerWon > 1) return "flag byte";
  if (f.numPlacements > CommonGameData::kMaxObjectPlacements) return "number of object placements";
  if (f.numCrateDrops > CommonGameData::kMaxCrateDrops) return "number of crate drops";
  for (const CommonGameData::ObjectPlacement& p : f.placements)
    if (!std::memchr(p.m_Name, 0, sizeof(p.m_Name))) return "placement name";
  for (uint32_t i = 0; i < f.numPlacements; ++i)
    if (f.placements[i].m_nKind > kMaxObjectKind) return "placement kind";
  for (uint32_t i = 0; i < f.numCrateDrops; ++i) {
    uint32_t index = f.crateDrops[i].m_nPlacement;
    if (index >= f.numPlacements) return "crate drop placement";
    uint32_t kind = f.placements[index].m_nKind;
    if (kind != 1 && kind != 2) return "crate drop placement kind";
  }
  if (f.singlePlayerMode > kMaxSinglePlayerMode) return "single-player mode";
  if (f.ruvaGameType > kMaxRuvaGameType) return "golf game type";
  if (f.currentCourse >= kNumCourses) return "course";
  if (f.currentHole >= CommonGameData::kNumHoleSlots || f.lastHole >= CommonGameData::kNumHoleSlots ||
      f.firstHole >= CommonGameData::kNumHoleSlots)
    return "hole";
  return nullptr;
}

// Reads the next archive of the stream; null unless it holds a T.
template <class T>
ZymPtr<T> ReadRecord(XBinaryObjectIn* pReader) {
  IXSerializable* pRoot = nullptr;
  if (pReader->ReadObject(&pRoot, nullptr) < 0 || !pRoot) return nullptr;
  ZymPtr<T> out;
  if (pRoot->GetClass()->IsA(&T::c_class)) out = static_cast<T*>(static_cast<XContainer*>(pRoot));
  pRoot->Release();
  return out;
}

ZRESULT Refuse(const char* pWhat) {
  g_Global_LogContext.Error().PrintF("CommonGameData: network set-up refused (%s)\n", pWhat);
  return ZYM_E_FAIL;
}

}  // namespace

uint32_t CommonGameData::Save(void* pBuffer, uint32_t size) const {
  const GameData& d = m_GameData;
  if (!pBuffer || !d.m_pScheme || !d.m_pLandRef) return 0;

  Writer w;
  w.U32(d.m_nNumPlobs);
  w.U32(d.m_nRandomSeed);
  w.U32(d.m_nTheme);
  w.U32(d.m_nReserved1);
  w.U32(d.m_nRoundTimeType);
  w.U32(d.m_nConvertLandscape);
  w.U32(d.m_nReserved2);
  w.U32(d.m_nHumanTeamDeathType);
  w.U32(d.m_nLogicType);
  w.U32(d.m_nCurrentTeam);
  w.U8(d.m_bFortsModeAlliancesSet);
  for (const ObjectPlacement& p : d.m_Placements) WritePlacement(w, p);
  w.U32(d.m_nNumPlacements);
  for (const CrateDrop& drop : d.m_CrateDrops) {
    w.U32(drop.m_nPlacement);
    w.U32(drop.m_nSpawnTurn);
  }
  w.U32(d.m_nNumCrateDrops);
  w.U32(d.m_nSinglePlayerMode);
  w.U8(d.m_bSinglePlayerWon);
  w.U32(d.m_nRuvaGameType);
  w.U32(d.m_nCurrentCourse);
  w.U32(d.m_nCurrentHole);
  w.U32(d.m_nLastHole);
  w.U32(d.m_nFirstHole);
  ZYM_ASSERT(w.Data().size() == kNetworkFixedSize);

  // The archives are made aside: the caller's buffer cannot grow, and a
  // set-up that does not fit is not sent at all rather than cut short.
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  if (!pStream || !pWriter || pWriter->AttachStream(pStream) < 0 ||
      pWriter->WriteObject(d.m_pScheme.Get(), nullptr) < 0 || pWriter->WriteObject(d.m_pLandRef.Get(), nullptr) < 0) {
    g_Global_LogContext.Error().PrintF("CommonGameData: network set-up archives could not be written\n");
    return 0;
  }
  XStreamStats stats = {};
  XMemoryMappedFileData map = {};
  if (pStream->Stat(&stats) < 0 || pStream->GetMapData(&map) < 0) return 0;
  w.Bytes(map.m_pData, stats.m_nSize);

  if (w.Data().size() > size) {
    g_Global_LogContext.Error().PrintF("CommonGameData: network set-up of %u bytes exceeds the buffer of %u\n",
                                       uint32_t(w.Data().size()), size);
    return 0;
  }
  std::memcpy(pBuffer, w.Data().data(), w.Data().size());
  return uint32_t(w.Data().size());
}

ZRESULT CommonGameData::Load(const void* pBuffer, uint32_t size) {
  if (!pBuffer) return ZYM_E_POINTER;
  if (size < kNetworkFixedSize) return Refuse("buffer shorter than the fixed part");
  const uint8_t* pBytes = static_cast<const uint8_t*>(pBuffer);

  NetworkFields f;
  Reader r(pBytes);
  ReadFixedPart(r, f);
  ZYM_ASSERT(r.Position() == kNetworkFixedSize);
  if (const char* pWhat = CheckFixedPart(f)) return Refuse(pWhat);

  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  if (!pStream || !pReader || pStream->Open(pBytes + kNetworkFixedSize, size - kNetworkFixedSize) < 0 ||
      pReader->AttachStream(pStream) < 0)
    return Refuse("archive stream");
  ZymPtr<SchemeData> pScheme = ReadRecord<SchemeData>(pReader);
  if (!pScheme) return Refuse("scheme archive");
  ZymPtr<LandRefData> pLandRef = ReadRecord<LandRefData>(pReader);
  if (!pLandRef) return Refuse("landscape reference archive");

  GameData& d = m_GameData;
  d.m_nNumPlobs = f.numPlobs;
  d.m_nRandomSeed = f.seed;
  d.m_nTheme = f.theme;
  d.m_nReserved1 = f.reserved1;
  d.m_nRoundTimeType = f.roundTimeType;
  d.m_nConvertLandscape = f.convertLandscape;
  d.m_nReserved2 = f.reserved2;
  d.m_nHumanTeamDeathType = f.humanTeamDeathType;
  d.m_nLogicType = f.logicType;
  d.m_nCurrentTeam = f.currentTeam;
  d.m_bFortsModeAlliancesSet = f.fortsModeAlliancesSet;
  for (uint32_t i = 0; i < kMaxObjectPlacements; ++i) d.m_Placements[i] = f.placements[i];
  d.m_nNumPlacements = f.numPlacements;
  for (uint32_t i = 0; i < kMaxCrateDrops; ++i) d.m_CrateDrops[i] = f.crateDrops[i];
  d.m_nNumCrateDrops = f.numCrateDrops;
  d.m_nSinglePlayerMode = f.singlePlayerMode;
  d.m_bSinglePlayerWon = f.singlePlayerWon;
  d.m_nRuvaGameType = f.ruvaGameType;
  d.m_nCurrentCourse = f.currentCourse;
  d.m_nCurrentHole = f.currentHole;
  d.m_nLastHole = f.lastHole;
  d.m_nFirstHole = f.firstHole;
  // The records read are the game's own; the previous ones are released.
  d.m_pScheme = pScheme;
  d.m_pLandRef = pLandRef;
  return ZYM_OK;
}
