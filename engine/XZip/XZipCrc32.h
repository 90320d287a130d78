// CRC-32 of zip archives (the reflected polynomial 0xEDB88320, initial and
// final value inverted), computed piecewise as an entry is read. zlib
// computes it, so that checking an entry costs what zlib's own check does.
#pragma once

#include "XBase/ZymBase.h"

// Continues the CRC-32 crc (0 to start) over count bytes at pData and
// returns the new value.
uint32_t XZipCrc32(uint32_t crc, const void* pData, size_t count);
