// Shared files as the download screen takes them from the service's
// storage: a storage name (classified by its extension, titled from the
// text after its backslash) and up to five landscape parts appended into
// the 307200-byte buffer, whose icon section is then located. The input is
// a name up to its first NUL, then parts each led by a 32-bit size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "online/DownloadScreen.h"

namespace DownloadPartsFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  const void* pEnd = std::memchr(pData, 0, size);
  const size_t nameLength = pEnd ? size_t(static_cast<const uint8_t*>(pEnd) - pData) : size;
  const std::string name(reinterpret_cast<const char*>(pData), nameLength);
  XString title;
  const DownloadScreen::eType type = DownloadScreen::Classify(name.c_str(), &title);
  ZYM_ASSERT(type == DownloadScreen::kType_None || title.GetLength() <= name.size());
  size_t at = pEnd ? nameLength + 1 : size;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[DownloadScreen::kBufferSize]);
  uint32_t filled = 0;
  for (uint32_t part = 0; part < DownloadScreen::kParts && size - at >= 4; ++part) {
    uint32_t partSize = 0;
    std::memcpy(&partSize, pData + at, 4);
    at += 4;
    // A part claims more than it brings: only what is there is offered.
    if (partSize > size - at) partSize = uint32_t(size - at);
    const uint32_t before = filled;
    if (DownloadScreen::AppendPart(buffer.get(), &filled, pData + at, partSize))
      ZYM_ASSERT(filled == before + partSize);
    else
      ZYM_ASSERT(filled == before);
    ZYM_ASSERT(filled <= DownloadScreen::kBufferSize);
    at += partSize;
  }
  uint32_t offset = 0;
  uint32_t sectionSize = 0;
  // Taken: the name is a shared item's and its parts were taken.
  Fuzz::CountTaken(type != DownloadScreen::kType_None && filled > 0);
  if (DownloadScreen::IconSection(buffer.get(), filled, &offset, &sectionSize)) {
    ZYM_ASSERT(offset <= filled && sectionSize <= filled - offset);
    volatile uint8_t sink = sectionSize ? buffer[offset + sectionSize - 1] : 0;
    (void)sink;
  }
  return 0;
}

}  // namespace DownloadPartsFuzz

ZYM_FUZZ_TARGET(DownloadParts, DownloadPartsFuzz::TestOneInput, nullptr);
