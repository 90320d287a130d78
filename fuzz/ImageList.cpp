// imagemaker's image lists: any bytes either read as a list within its
// bounds (folders, images, sizes, plain relative paths, plain picture file
// names) or are refused with a message naming the line or what is missing.
#include "ImageList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "TgaImage.h"

namespace ImageListFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  ImageList list;
  std::string error;
  const bool bRead = list.Parse(text, &error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty() || !list.GetFolders().empty() || !list.GetImages().empty()) abort();
    return 0;
  }
  if (!error.empty()) abort();
  const size_t folders = list.GetFolders().size();
  if (folders == 0 || folders > ImageList::kMaxFolders) abort();
  if (list.GetImages().empty() || list.GetImages().size() > ImageList::kMaxImages) abort();
  for (const std::string& folder : list.GetFolders())
    if (!ImageList::IsSafeRelativePath(folder)) abort();
  uint64_t pixels = 0;
  for (const ImageList::Entry& e : list.GetImages()) {
    if (e.width == 0 || e.height == 0 || e.width > TgaImage::kMaxSide || e.height > TgaImage::kMaxSide) abort();
    if (!ImageList::IsSafeRelativePath(e.path) || e.path.size() < 4 ||
        e.path.compare(e.path.size() - 4, 4, ".tga") != 0)
      abort();
    if (!e.picture.empty() && (e.picture.size() <= 4 || e.picture.size() > ImageList::kMaxPictureName ||
                               e.picture.find('/') != std::string::npos || !ImageList::IsSafeRelativePath(e.picture) ||
                               e.picture.compare(e.picture.size() - 4, 4, ".svg") != 0))
      abort();
    pixels += (uint64_t)e.width * e.height * folders;
  }
  if (pixels > ImageList::kMaxTotalPixels) abort();
  return 0;
}

}  // namespace ImageListFuzz

ZYM_FUZZ_TARGET(ImageList, ImageListFuzz::TestOneInput, nullptr);
