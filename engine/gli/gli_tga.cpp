/*
 * Decodes an uncompressed or run-length TGA image from a seekable stream into a newly allocated
 * pixel buffer. gliReadTGA measures the stream, checks the header against that size, and then
 * fetches one row at a time through std_fread or rle_fread, placing and mirroring rows as the
 * descriptor and flip demand. An RLEstate carries the rest of a packet from one row to the next. A
 * failure returns null and leaves its message in gliError; a success leaves the older message
 * there, so read it just after a null result. The caller releases the image with gliFree.
 */
#include "gli/gli_tga.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "XBase/IXStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"

// Level 1 reports failures and notes about the file; level 2 adds a line per read and per packet
// and makes std_fread count bytes in totbytes.
int gliVerbose = 0;
char gliError[kGliErrorSize] = {};
int totbytes = 0;

namespace {

constexpr uint32_t kHeaderSize = 18;
// The reader looks at this many bytes at the end of the file; the version 2
// signature "TRUEVISION-XFILE" sits 18 bytes before the end.
constexpr uint32_t kFooterSize = 28;
// The signature starts at byte 10 of the 28 bytes read.
constexpr uint32_t kSignatureOffset = kFooterSize - 18;
// A packet holds at most this many elements.
constexpr int kPacketElements = 128;

// Image descriptor bits.
constexpr uint8_t kDescriptorRightToLeft = 0x10;
constexpr uint8_t kDescriptorTopToBottom = 0x20;

// Writes one diagnostic line to the engine log.
void WriteLine(XTextStream& out, const char* pText) {
  size_t length = strlen(pText);
  // The length test comes first so that an empty text does not read the byte before its start.
  if (length && pText[length - 1] == '\n')
    out.PrintF("%s", pText);
  else
    out.PrintF("%s\n", pText);
}

__attribute__((format(printf, 1, 2))) void Note(const char* pFormat, ...) {
  char text[kGliErrorSize];
  va_list args;
  va_start(args, pFormat);
  vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  WriteLine(g_Global_LogContext.Message(), text);
}

// Keeps the failure's message in gliError and, when diagnostics are on,
// reports it.
__attribute__((format(printf, 1, 2))) void Fail(const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  vsnprintf(gliError, kGliErrorSize, pFormat, args);
  va_end(args);
  if (gliVerbose >= 1) WriteLine(g_Global_LogContext.Error(), gliError);
}

bool ReadBytes(IXStream* pStream, void* pBuffer, uint32_t count) {
  uint32_t done = 0;
  // A short read counts as a failure, even when the stream itself reports success.
  return pStream->Read(pBuffer, count, &done) >= 0 && done == count;
}

long Position(IXStream* pStream) {
  uint32_t position = 0;
  if (pStream->Seek(0, kXSeekCur, &position) < 0) return -1;
  return (long)position;
}

// Bytes a valid file needs at least after the header and ID field: every
// pixel in full, or for run-length data one header and one element per 128
// pixels.
uint64_t LeastDataBytes(uint32_t width, uint32_t height, uint32_t components, bool bRunLength) {
  // Widened before multiplying: 65535 x 65535 pixels still fit 32 bits, but four bytes for each of
  // them do not.
  uint64_t pixels = (uint64_t)width * height;
  if (!bRunLength) return pixels * components;
  // Rounds up to whole packets. For 300 pixels of 3 bytes that is 3 packets of at least 4 bytes,
  // 12 in all, against 900 bytes uncompressed.
  return (pixels + kPacketElements - 1) / kPacketElements * (1 + components);
}

}  // namespace

// The unnamed state parameter gives this the same signature as rle_fread, so gliReadTGA can call
// either through one pointer.
int std_fread(RLEstate*, uint8_t* dest, int elementSize, int count, IXStream* stream) {
  ZYM_ASSERT(elementSize > 0 && count >= 0 && count <= INT_MAX / elementSize);
  uint32_t done = 0;
  if (stream->Read(dest, (uint32_t)(elementSize * count), &done) < 0) return 0;
  if (gliVerbose >= 2) {
    totbytes += (int)done;
    Note("TGA: std_fread %d (total %d)\n", (int)done, totbytes);
  }
  // Counts whole elements: 10 bytes read at 3 bytes each give 3, which the caller sees as a short
  // row.
  return (int)(done / (uint32_t)elementSize);
}

// Fills the request from packets that need not end where a row ends. It returns count on success
// and a smaller number of whole elements at the end of the data or when the buffer cannot be
// allocated. One state must keep the same element size throughout, and its buffer is left for the
// caller to free.
int rle_fread(RLEstate* state, uint8_t* dest, int elementSize, int count, IXStream* stream) {
  ZYM_ASSERT(elementSize > 0 && count >= 0 && count <= INT_MAX / elementSize);
  ZYM_ASSERT(elementSize <= INT_MAX / kPacketElements);
  const int total = elementSize * count;
  int done = 0;
  while (done < total) {
    // First hand out what is left of a packet that crossed the previous
    // request's end.
    if (state->m_nOffset < state->m_nHeld) {
      int n = state->m_nHeld - state->m_nOffset;
      if (n > total - done) n = total - done;
      memcpy(dest + done, state->m_pBuffer + state->m_nOffset, (size_t)n);
      done += n;
      state->m_nOffset += n;
      // Both marks return to zero once the packet is used up, so the next pass reads a new header.
      if (state->m_nOffset >= state->m_nHeld) state->m_nHeld = state->m_nOffset = 0;
      if (done >= total) break;
    }

    uint8_t header = 0;
    if (!ReadBytes(stream, &header, 1)) {
      if (gliVerbose >= 1) Note("TGA: hit EOF while looking for count");
      return done / elementSize;
    }
    // The low seven bits hold the count less one and the top bit marks a run: 0x83 is one element
    // repeated 4 times, 0x03 is 4 separate elements.
    const int elements = (header & 0x7F) + 1;
    const int bytes = elements * elementSize;

    // A packet that does not fit in the request goes whole into the state,
    // so nothing is ever written past the destination.
    const bool bIntoState = bytes > total - done;
    uint8_t* pTarget = dest + done;
    // With rows of 100 pixels and a run of 128 pixels of 3 bytes, 384 bytes exceed the 300 wanted,
    // so the run is expanded in the state. The next pass copies 300 bytes out, and the following
    // row starts with the remaining 84. Nothing is overwritten, since the code above has emptied
    // the state before a new header is read.
    if (bIntoState) {
      // Allocated on first need at the size of the largest packet, so later packets reuse it
      // without growing it.
      if (!state->m_pBuffer) state->m_pBuffer = (uint8_t*)zyMemAlloc((size_t)kPacketElements * elementSize, nullptr);
      if (!state->m_pBuffer) return done / elementSize;
      pTarget = state->m_pBuffer;
    }

    const bool bRun = (header & 0x80) != 0;
    if (bRun) {
      if (!ReadBytes(stream, pTarget, (uint32_t)elementSize)) {
        if (gliVerbose >= 1) Note("TGA: EOF while reading %d/%d element RLE packet", 0, elements);
        return done / elementSize;
      }
      if (elementSize == 1) {
        memset(pTarget + 1, pTarget[0], (size_t)bytes - 1);
      } else {
        // The first element is already in place, so copying starts at the second; a run of one
        // copies nothing.
        for (int k = elementSize; k < bytes; k += elementSize) memcpy(pTarget + k, pTarget, (size_t)elementSize);
      }
    } else {
      uint32_t got = 0;
      if (stream->Read(pTarget, (uint32_t)bytes, &got) < 0 || got != (uint32_t)bytes) {
        if (gliVerbose >= 1)
          Note("TGA: EOF while reading %d/%d element raw packet", (int)(got / (uint32_t)elementSize), elements);
        return done / elementSize;
      }
    }
    if (gliVerbose >= 2) Note("TGA: %s packet %d/%d\n", bRun ? "RLE" : "raw", elements, count);

    // A packet kept in the state does not advance done; its bytes count when the top of the loop
    // hands them out.
    if (bIntoState) {
      state->m_nHeld = bytes;
      state->m_nOffset = 0;
    } else {
      done += bytes;
    }
  }
  if (gliVerbose >= 2) Note("TGA: rle_fread %d/%d (total %d)\n", done / elementSize, count, totbytes);
  return count;
}

gliGenericImage* gliReadTGA(IXStream* stream, const char* name, int flip) {
  ZYM_ASSERT(stream != nullptr);
  if (!name) name = "";

  // The footer is looked at only for the diagnostics. A stream shorter than
  // the footer has none, and may still hold a small image.
  uint32_t size = 0;
  // Seeking to the end and asking for the position yields the stream's size, which also bounds the
  // data check further down. The image must therefore start at offset 0 of the stream.
  if (stream->Seek(0, kXSeekEnd, nullptr) < 0 || stream->Seek(0, kXSeekCur, &size) < 0) {
    Fail("TGA: Cannot read footer from \"%s\"", name);
    return nullptr;
  }
  uint8_t footer[kFooterSize] = {};
  bool bHaveFooter = false;
  if (size >= kFooterSize) {
    if (stream->Seek(-(int32_t)kFooterSize, kXSeekCur, nullptr) < 0 || !ReadBytes(stream, footer, kFooterSize)) {
      Fail("TGA: Cannot read footer from \"%s\"", name);
      return nullptr;
    }
    bHaveFooter = true;
  }
  if (gliVerbose >= 1) {
    bool bNew = bHaveFooter && memcmp(footer + kSignatureOffset, "TRUEVISION-XFILE", 16) == 0;
    Note(bNew ? "TGA: found New TGA" : "TGA: found Original TGA");
  }

  uint8_t header[kHeaderSize];
  if (stream->Seek(0, kXSeekSet, nullptr) < 0 || !ReadBytes(stream, header, kHeaderSize)) {
    Fail("TGA: Cannot read header from \"%s\"", name);
    return nullptr;
  }

  const uint8_t idLength = header[0];
  if (gliVerbose >= 1) {
    char id[256];
    // The length is one byte, at most 255, so it fits. The text has no terminator, hence the
    // precision in the format. Reading here and seeking in the other branch both leave the stream
    // just after the ID field.
    if (!ReadBytes(stream, id, idLength)) {
      Fail("TGA: Cannot skip ID field in \"%s\"", name);
      return nullptr;
    }
    if (idLength) Note("TGA: ID field: \"%.*s\"", (int)idLength, id);
  } else if (idLength && stream->Seek(idLength, kXSeekCur, nullptr) < 0) {
    Fail("TGA: Cannot skip ID field in \"%s\"", name);
    return nullptr;
  }

  const uint8_t colorMapType = header[1];
  const uint8_t imageType = header[2];
  // Sizes are stored low byte first: 0x40, 0x01 gives 320.
  const uint32_t width = (uint32_t)header[12] | (uint32_t)header[13] << 8;
  const uint32_t height = (uint32_t)header[14] | (uint32_t)header[15] << 8;
  const uint8_t bitsPerPixel = header[16];
  const uint8_t descriptor = header[17];
  if (!width || !height || !bitsPerPixel) {
    Fail("TGA: width, height, or bpp is zero in \"%s\"", name);
    return nullptr;
  }

  bool bGrey;
  switch (imageType) {
    case 2:
    case 10:
      bGrey = false;
      break;
    case 3:
    case 11:
      bGrey = true;
      break;
    default:
      Fail("TGA: unrecognized image type %d\n", (int)imageType);
      return nullptr;
  }
  // Enough as a test because the switch has let through just 2, 3, 10 and 11.
  const bool bRunLength = imageType >= 10;

  uint32_t format = 0;
  uint32_t components = 0;
  if (bGrey && bitsPerPixel == 8) {
    format = kGliFormat_Luminance;
    components = 1;
  } else if (!bGrey && bitsPerPixel == 32) {
    format = kGliFormat_BGRA;
    components = 4;
  } else if (!bGrey && bitsPerPixel == 24) {
    format = kGliFormat_BGR;
    components = 3;
  } else {
    Fail("TGA: channel sizes other than 8 bits are unimplemented");
    return nullptr;
  }

  // Colour map bytes would lie between the ID field and the pixels, and nothing here skips them,
  // so such a file would be decoded from the wrong place.
  if (colorMapType != 0) {
    Fail("TGA: non-indexed image has invalid color map type %d\n", (int)colorMapType);
    return nullptr;
  }

  // The header must agree with the data before anything is allocated: the
  // pixel buffer's size has to fit the record's 32-bit sizes, and the stream
  // has to hold at least the smallest encoding of that many pixels.
  const uint64_t pixelBytes = (uint64_t)width * height * components;
  if (pixelBytes > UINT32_MAX) {
    Fail("TGA: image too large in \"%s\"", name);
    return nullptr;
  }
  const long dataStart = Position(stream);
  // An unknown position gives 0 available bytes and so fails the test below. Trailing data such as
  // a footer is counted too, so passing is no proof of complete pixels; the row loop still checks
  // every read.
  const uint64_t available = dataStart >= 0 && (uint64_t)dataStart <= size ? size - (uint64_t)dataStart : 0;
  if (available < LeastDataBytes(width, height, components, bRunLength)) {
    Fail("TGA: error reading (ftell == %ld, width=%d)\n", dataStart, (int)width);
    return nullptr;
  }

  // Without flip the buffer holds the bottom row first.
  const bool bTopToBottom = (descriptor & kDescriptorTopToBottom) != 0;
  // True means file order is kept. A bottom-up file without flip keeps it; a top-down file without
  // flip is reversed, so with 4 rows its first row lands in row 3. Setting flip swaps the two
  // cases.
  const bool bUpward = bTopToBottom == (flip != 0);

  uint8_t* pPixels = (uint8_t*)zyMemAlloc((size_t)pixelBytes, nullptr);
  if (!pPixels) {
    Fail("TGA: image too large in \"%s\"", name);
    return nullptr;
  }
  const size_t rowBytes = (size_t)width * components;
  int (*readRow)(RLEstate*, uint8_t*, int, int, IXStream*) = bRunLength ? rle_fread : std_fread;
  // Declared outside the loop because a packet may continue into the next row.
  RLEstate state;
  for (uint32_t i = 0; i < height; ++i) {
    const uint32_t row = bUpward ? i : height - 1 - i;
    uint8_t* pRow = pPixels + row * rowBytes;
    if (readRow(&state, pRow, (int)components, (int)width, stream) != (int)width) {
      Fail("TGA: error reading (ftell == %ld, width=%d)\n", Position(stream), (int)width);
      if (state.m_pBuffer) zyMemFree(state.m_pBuffer);
      zyMemFree(pPixels);
      return nullptr;
    }
    if (descriptor & kDescriptorRightToLeft) {
      // Swaps whole pixels, keeping the byte order inside each. With width 5, pixels 0 and 1 trade
      // places with 4 and 3, and the middle one stays.
      for (uint32_t j = 0; j < width / 2; ++j) {
        uint8_t* a = pRow + j * components;
        uint8_t* b = pRow + (width - 1 - j) * components;
        for (uint32_t k = 0; k < components; ++k) {
          uint8_t t = a[k];
          a[k] = b[k];
          b[k] = t;
        }
      }
    }
  }
  // Stays null for uncompressed images and for run-length data whose packets all fit their rows.
  if (state.m_pBuffer) zyMemFree(state.m_pBuffer);

  if (gliVerbose >= 1) {
    // Probes for a single byte more. Extra data is no error, and a version 2 footer is enough to
    // cause the note.
    uint8_t extra;
    if (ReadBytes(stream, &extra, 1)) Note("TGA: too much input data, ignoring extra...");
  }

  gliGenericImage* pImage = (gliGenericImage*)zyMemAlloc(sizeof(gliGenericImage), nullptr);
  if (!pImage) {
    // The pixels are not yet owned by a record, so they are freed here by hand.
    zyMemFree(pPixels);
    Fail("TGA: image too large in \"%s\"", name);
    return nullptr;
  }
  pImage->width = (int32_t)width;
  pImage->height = (int32_t)height;
  pImage->components = (int32_t)components;
  pImage->format = format;
  pImage->cmapEntries = 0;
  pImage->cmapFormat = 0;
  // No colour map is loaded, and the null keeps gliFree from freeing one. The entry size is still
  // copied from the header as the file gives it.
  pImage->cmap = nullptr;
  pImage->pixels = pPixels;
  pImage->cmapEntrySize = header[7];
  return pImage;
}

// Pixels, colour map and record are separate allocations, and the record goes last because it
// holds the other two pointers. Null is accepted.
void gliFree(gliGenericImage* image) {
  if (!image) return;
  if (image->pixels) zyMemFree(image->pixels);
  if (image->cmap) zyMemFree(image->cmap);
  zyMemFree(image);
}
