// The packer and unpacker of collision masks: a small static entropy coder
// for bytes that are mostly runs of 0x00 (no land) and 0xFF (all land).
// Runs of those two values become (value, length) symbol pairs of pieces
// of at most 256 bytes; every symbol is coded by its frequency rank in k
// bits, ranks from 2^k - 1 up with an escape followed by the rank in j bits.
//
// Packed stream: the unpacked length (4 bytes, little-endian), k | j << 4,
// the symbol count n (0 for 256 and for an empty input), the n symbols by
// rank, then the codes least significant bit first. Packed masks travel in
// snapshots whose checksums peers compare, so the packer is deterministic:
// symbols of equal counts take ascending symbol order.
#pragma once

#include <cstdint>

namespace compression {

// One histogram entry of the packer.
struct HistEntry {
  uint32_t count;
  uint32_t symbol;
};

// The packer's sort order of two HistEntry: higher count first, equal
// counts in ascending symbol order (<0, 0, >0 as qsort wants).
int HistCmp(const void* pFirst, const void* pSecond);

// Packs `length` bytes; the packed size, or 0 when the capacity is below
// the code bits div 8 plus 768 (nothing is written then).
unsigned Ensquish(const void* pSource, unsigned length, void* pDestination, unsigned capacity);

// Whether a packed stream of `length` bytes unpacks within `capacity`
// bytes: its stated length fits, no run crosses the stated length and every
// rank lies in the symbol table. Bytes past the input read as 0.
bool CheckSquished(const void* pSource, unsigned length, unsigned capacity);

// Unpacks a packed stream into `pDestination` (capacity bytes); the
// unpacked length from the header. A stream CheckSquished refuses is
// refused with 0 and nothing written.
unsigned Desquish(const void* pSource, unsigned length, void* pDestination, unsigned capacity);

}  // namespace compression
