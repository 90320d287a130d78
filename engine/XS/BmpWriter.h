// Writes one mip level of an image as an uncompressed Windows bitmap
// (BITMAPFILEHEADER and BITMAPINFOHEADER, bottom row first) to an engine
// stream; the render manager's screenshots go through it.
//
// By format:
// - R8G8B8, and A8R8G8B8 without bAlphaOnly: 24 bits, each pixel's bytes as
//   blue, green, red;
// - A8R8G8B8 with bAlphaOnly: 8 bits, the alpha bytes through a grey
//   palette of 256 entries (j, j, j, 0);
// - A8: 8 bits, the bytes as they are, through the grey palette;
// - X1R5G5B5, A1R5G5B5, R5G6B5: 16 bits, each pixel as the bitmap's 5-5-5
//   word (blue in bits 0 to 4, green 5 to 9, red 10 to 14; R5G6B5 drops its
//   lowest green bit);
// - X8R8G8B8 and every format from P8 on: nothing written, 0x80004005.
// Rows are padded with zero bytes to a multiple of 4 and written in the
// image's stored order (image row 0 is the bottom row); the header takes 2834
// pixels per metre in both directions.
#pragma once

#include "XBase/IXStream.h"
#include "XS/XImage.h"

// Returns 0 once the level is written (failures of the stream's Write are
// not reported); 0x80004005, with nothing written, for a format it cannot
// write, a level that the image does not hold or whose layout does not fit
// its data, or a file beyond 4 GB; 0x80004003 for a null image or stream.
// The level's size is the image's size halved level times, never below 1,
// as in the image's layout.
ZRESULT WriteBmp(XImage* pImage, IXStream* pStream, bool bAlphaOnly, unsigned level);
