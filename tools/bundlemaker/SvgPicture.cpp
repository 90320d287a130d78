/*
 * Turns SVG text into straight-alpha R, G, B, A bytes by having librsvg draw it on a cairo surface
 * of the wanted size. Render checks its limits first, then fills a Drawing step by step; a failing
 * step writes its reason and returns, and the Drawing's destructor releases whatever exists by
 * then. The pixel vector is emptied at the start and sized after the last check, so a failed call
 * leaves it empty, while a successful one clears the error text.
 */
#include "SvgPicture.h"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <librsvg/rsvg.h>

namespace {

// Frees what librsvg and cairo hand out when the drawing leaves scope.
struct Drawing {
  RsvgHandle* pHandle = nullptr;
  cairo_surface_t* pSurface = nullptr;
  cairo_t* pCairo = nullptr;
  GError* pGError = nullptr;
  // Members still null were never reached. The cairo context goes before the surface it draws on.
  ~Drawing() {
    if (pCairo) cairo_destroy(pCairo);
    if (pSurface) cairo_surface_destroy(pSurface);
    if (pHandle) g_object_unref(pHandle);
    if (pGError) g_error_free(pGError);
  }
  std::string Reason(const char* pWhat) const {
    return std::string(pWhat) + (pGError && pGError->message ? std::string(": ") + pGError->message : std::string());
  }
};

}  // namespace

bool SvgPicture::Render(const std::string& document, uint32_t width, uint32_t height, std::vector<uint8_t>* pPixels,
                        std::string* pError, uint32_t currentColour) {
  pPixels->clear();
  if (document.empty() || document.size() > kMaxDocumentBytes) {
    *pError = "an SVG document of 1 byte to 1 MiB expected";
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    *pError = "a canvas of 1 to 4096 pixels a side expected";
    return false;
  }
  Drawing d;
  d.pHandle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &d.pGError);
  if (!d.pHandle) {
    *pError = d.Reason("librsvg cannot read the document");
    return false;
  }
  // The root's colour, which every element inherits unless it sets its own.
  char sheet[40];
  // The mask keeps the colour to six digits, so the sheet is 23 characters and a null: 0xFF8000
  // gives #ff8000.
  std::snprintf(sheet, sizeof(sheet), "svg { color: #%06x; }", (unsigned)(currentColour & 0xFFFFFFu));
  if (!rsvg_handle_set_stylesheet(d.pHandle, reinterpret_cast<const guint8*>(sheet), std::strlen(sheet), &d.pGError)) {
    *pError = d.Reason("librsvg refuses the picture's colour");
    return false;
  }
  d.pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)width, (int)height);
  // Cairo reports a failed creation through the surface's status, not by a null pointer.
  if (cairo_surface_status(d.pSurface) != CAIRO_STATUS_SUCCESS) {
    *pError = "cairo cannot make the canvas";
    return false;
  }
  d.pCairo = cairo_create(d.pSurface);
  const RsvgRectangle viewport = {0.0, 0.0, (double)width, (double)height};
  if (!rsvg_handle_render_document(d.pHandle, d.pCairo, &viewport, &d.pGError)) {
    *pError = d.Reason("librsvg cannot draw the document");
    return false;
  }
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(d.pSurface);
  // Cairo's pixels are 32-bit words A, R, G, B from the top bit down,
  // premultiplied by alpha.
  const unsigned char* pData = cairo_image_surface_get_data(d.pSurface);
  // A row may be padded beyond width * 4 bytes, so source rows are found by stride, while the
  // output is packed.
  const int stride = cairo_image_surface_get_stride(d.pSurface);
  if (!pData || stride < (int)width * 4) {
    *pError = "cairo gives no pixels";
    return false;
  }
  pPixels->resize((size_t)width * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* pRow = reinterpret_cast<const uint32_t*>(pData + (size_t)y * (size_t)stride);
    uint8_t* q = pPixels->data() + (size_t)y * width * 4;
    for (uint32_t x = 0; x < width; ++x, q += 4) {
      const uint32_t p = pRow[x];
      const uint32_t a = p >> 24;
      const uint32_t c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      // Undoes the premultiplication, rounded to nearest: colour 64 at alpha 128 gives (64 * 255 +
      // 64) / 128 = 128. Alpha 0 would divide by zero and is written as black.
      for (int i = 0; i < 3; ++i) q[i] = a == 0 ? 0 : (uint8_t)std::min<uint32_t>(255, (c[i] * 255 + a / 2) / a);
      q[3] = (uint8_t)a;
    }
  }
  pError->clear();
  return true;
}
