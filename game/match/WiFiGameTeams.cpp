/*
 * Turns a team into a binary archive and back. WriteTeam serialises through a memory stream into
 * the caller's buffer and returns the size; ReadTeam rebuilds the object and hands it out only if
 * it is a TeamData. Failure shows as a size of 0 or a null pointer.
 */
#include <cstring>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XLogContext.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "data/TeamData.h"
#include "match/WiFiGame.h"

namespace WiFiGame {

uint32_t WriteTeam(TeamData* pTeam, uint8_t* pBuffer, uint32_t capacity) {
  if (!pTeam || !pBuffer) return 0;
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  // The conditions run from left to right, so the stream is attached before the object is written
  // and the first failure stops the rest.
  if (!pStream || !pWriter || pWriter->AttachStream(pStream) < 0 || pWriter->WriteObject(pTeam, nullptr) < 0) {
    g_Global_LogContext.Error().PrintF("WiFiGame: the team archive could not be written\n");
    return 0;
  }
  XStreamStats stats = {};
  XMemoryMappedFileData map = {};
  if (pStream->Stat(&stats) < 0 || pStream->GetMapData(&map) < 0) return 0;
  // An archive that does not fit is refused whole, never cut short. Passing this test also means
  // that the size fits the 32-bit return value.
  if (stats.m_nSize > capacity) {
    g_Global_LogContext.Error().PrintF("WiFiGame: a team archive of %u bytes exceeds the buffer of %u\n",
                                       (uint32_t)stats.m_nSize, capacity);
    return 0;
  }
  std::memcpy(pBuffer, map.m_pData, stats.m_nSize);
  return (uint32_t)stats.m_nSize;
}

ZymPtr<TeamData> ReadTeam(const uint8_t* pBytes, uint32_t size) {
  // A size of 0 is what WriteTeam returns on failure, so a failed write ends here too.
  if (!pBytes || size == 0) {
    g_Global_LogContext.Error().PrintF("WiFiGame: empty team archive refused\n");
    return nullptr;
  }
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  if (!pStream || !pReader || pStream->Open(pBytes, size) < 0 || pReader->AttachStream(pStream) < 0) return nullptr;
  IXSerializable* pRoot = nullptr;
  const ZRESULT result = pReader->ReadObject(&pRoot, nullptr);
  if (result < 0 || !pRoot) {
    g_Global_LogContext.Error().PrintF("WiFiGame: team archive of %u bytes refused (0x%08x)\n", size, (uint32_t)result);
    return nullptr;
  }
  ZymPtr<TeamData> out;
  // A static_cast checks nothing at run time, so the archive's root must prove its class before it
  // is treated as a team.
  if (pRoot->GetClass()->IsA(&TeamData::c_class))
    out = static_cast<TeamData*>(static_cast<XContainer*>(pRoot));
  else
    g_Global_LogContext.Error().PrintF("WiFiGame: team archive refused: its root is a %s, not a team\n",
                                       pRoot->GetClass()->GetName());
  // Gives up the reference that ReadObject handed over. An accepted team lives on through out; a
  // root of another class has no holder here after this.
  pRoot->Release();
  return out;
}

}  // namespace WiFiGame
