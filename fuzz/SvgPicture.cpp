// The bundle maker's SVG pictures: any bytes are either drawn onto a small
// canvas, every texel's colour clear where its alpha is, or refused with a
// message and no pixels.
#include "SvgPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace SvgPictureFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  const std::string document(reinterpret_cast<const char*>(pData), size);
  std::vector<uint8_t> pixels;
  std::string error;
  const bool bDrawn = SvgPicture::Render(document, 32, 16, &pixels, &error);
  Fuzz::CountTaken(bDrawn);
  if (!bDrawn) {
    if (error.empty() || !pixels.empty()) abort();
    return 0;
  }
  if (pixels.size() != 32u * 16u * 4u || !error.empty()) abort();
  for (size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i + 3] == 0 && (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0) abort();
  return 0;
}

}  // namespace SvgPictureFuzz

ZYM_FUZZ_TARGET(SvgPicture, SvgPictureFuzz::TestOneInput, nullptr);
