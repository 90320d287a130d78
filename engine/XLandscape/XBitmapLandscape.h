// The level container of a destructible landscape: a scene-graph shape that
// carries the image size in pixels. The platform classes derived from it
// add the per-tile draw resources; the landscape hangs the container in its
// scene group and the game's draw routine draws it.
#pragma once

#include <cstdint>

#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XBitmapLandscape);

class XBitmapLandscape : public XShape {
  ZYM_CONTAINER(XBitmapLandscape);

 public:
  explicit XBitmapLandscape(uint32_t id = c_class.GetId()) : XShape(id) {}

  uint32_t GetWidth() const { return m_nWidth; }
  void SetWidth(uint32_t width) { m_nWidth = width; }
  uint32_t GetHeight() const { return m_nHeight; }
  void SetHeight(uint32_t height) { m_nHeight = height; }

 private:
  uint32_t m_nWidth = 0;
  uint32_t m_nHeight = 0;
};
