// Replay (LAF) data as it comes from a file: chunk after chunk is opened
// through the path mapper and read whole, with the seeks a reader may try.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/XDiscHelp.h"
#include "XBase/ZymPtr.h"

namespace XLafStreamFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  ZymPtr<IXStream> pInner = Fuzz::MemoryStreamOver(pData, size);
  if (!pInner) return 0;
  XDiscHelp help;
  help.SetLafStream(pInner);
  help.EnableLafMode(true);
  uint8_t buffer[97];
  // Taken: the archive held the stream asked for.
  bool bTaken = false;
  for (int chunk = 0; chunk < 4096; ++chunk) {
    ZymPtr<IXStream> pStream;
    if (!help.OpenLafStream("replay", kXStreamRead, &pStream)) break;
    bTaken = true;
    XStreamStats stats;
    pStream->Stat(&stats);
    uint32_t previous = 0;
    pStream->Seek(0, kXSeekCur, &previous);
    pStream->Seek((int32_t)chunk, kXSeekSet, nullptr);
    for (;;) {
      uint32_t done = 0;
      if (pStream->Read(buffer, sizeof(buffer), &done) < 0 || done == 0) break;
    }
    pStream->Seek(0, kXSeekEnd, nullptr);
  }
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace XLafStreamFuzz

ZYM_FUZZ_TARGET(XLafStream, XLafStreamFuzz::TestOneInput, nullptr);
