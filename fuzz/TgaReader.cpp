// TGA files as the image cache hands them to the reader: the whole file in a
// memory stream, read in both row orders. The last input byte picks the
// diagnostic level so that the reporting paths run too.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "XBase/ZymPtr.h"
#include "gli/gli_tga.h"

namespace TgaReaderFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  gliVerbose = size ? pData[size - 1] % 3 : 0;
  bool bTaken = false;
  for (int flip = 0; flip < 2; ++flip) {
    ZymPtr<IXStream> stream = Fuzz::MemoryStreamOver(pData, size);
    if (!stream) return 0;
    gliGenericImage* pImage = gliReadTGA(stream, "fuzz", flip);
    if (!pImage) continue;
    bTaken = true;
    ZYM_ASSERT(pImage->width > 0 && pImage->height > 0);
    ZYM_ASSERT(pImage->components == 1 || pImage->components == 3 || pImage->components == 4);
    ZYM_ASSERT(pImage->cmap == nullptr && pImage->cmapEntries == 0);
    // Touch every pixel byte so that a buffer shorter than its size shows.
    const size_t bytes = (size_t)pImage->width * pImage->height * pImage->components;
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += pImage->pixels[i];
    volatile uint32_t sink = sum;
    (void)sink;
    gliFree(pImage);
  }
  gliVerbose = 0;
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace TgaReaderFuzz

ZYM_FUZZ_TARGET(TgaReader, TgaReaderFuzz::TestOneInput, nullptr);
