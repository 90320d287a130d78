// Truevision TGA reader: decodes uncompressed and run-length encoded
// true-colour (24- and 32-bit) and 8-bit greyscale images from an engine byte
// stream into a plain pixel record. Colour-mapped images and other depths are
// refused. The reader keeps its last message and diagnostic level in
// process-wide globals and is therefore for the game thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class IXStream;

// Pixel formats of the decoded record (the OpenGL enumerants of the layouts).
constexpr uint32_t kGliFormat_Luminance = 0x1909;  // one grey byte per pixel
constexpr uint32_t kGliFormat_BGR = 0x80E0;        // blue, green, red
constexpr uint32_t kGliFormat_BGRA = 0x80E1;       // blue, green, red, alpha

// A decoded image. Pixels are width × height × components bytes, rows one
// after the other without gaps, each pixel's bytes in file order (blue,
// green, red, alpha). Row 0 is the bottom row unless the caller asked for the
// flipped order. Record and buffers come from the engine allocator; release
// the record with gliFree.
struct gliGenericImage {
  int32_t width;
  int32_t height;
  int32_t components;     // 1, 3 or 4 bytes per pixel
  uint32_t format;        // kGliFormat_...
  int32_t cmapEntries;    // always 0: colour-mapped images are refused
  uint32_t cmapFormat;    // not set by the TGA reader
  uint8_t* cmap;          // always null from the TGA reader
  uint8_t* pixels;        // width × height × components bytes
  int32_t cmapEntrySize;  // colour map entry size in bits, as in the file header
};

// Run-length decoding state for one image: a packet that did not fit in the
// row being read waits here for the next row.
struct RLEstate {
  uint8_t* m_pBuffer = nullptr;  // 128 elements, allocated on first need
  int m_nHeld = 0;               // bytes of the waiting packet
  int m_nOffset = 0;             // bytes of it already handed out
};

// Diagnostic level: 0 silent, 1 failures and notes, 2 also every read.
extern int gliVerbose;
// Message of the last failure, always zero-terminated.
constexpr size_t kGliErrorSize = 256;
extern char gliError[kGliErrorSize];
// Bytes read so far by the plain row reader; kept for the diagnostics.
extern int totbytes;

// Decodes the TGA file held in the stream (which must seek from its end).
// `name` only appears in messages. With `flip` non-zero row 0 of the result
// is the top row. Returns a new record, or null with gliError set.
gliGenericImage* gliReadTGA(IXStream* stream, const char* name, int flip);
// Frees the pixels, the colour map when there is one, and the record.
void gliFree(gliGenericImage* image);

// Row readers: read `count` elements of `elementSize` bytes into `dest` and
// return the number of whole elements read. std_fread reads them as they
// are; rle_fread decodes run-length packets, keeping the rest of a packet
// that crosses the end of the request in the state.
int std_fread(RLEstate* state, uint8_t* dest, int elementSize, int count, IXStream* stream);
int rle_fread(RLEstate* state, uint8_t* dest, int elementSize, int count, IXStream* stream);
