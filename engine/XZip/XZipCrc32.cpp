#include "XZip/XZipCrc32.h"

#include <zlib.h>

uint32_t XZipCrc32(uint32_t crc, const void* pData, size_t count) {
  // zlib's crc32_z takes the whole length at once, beyond 32 bits too.
  if (count == 0) return crc;
  return (uint32_t)crc32_z(crc, static_cast<const Bytef*>(pData), count);
}
