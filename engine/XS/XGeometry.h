// The base of everything a shape can draw: an object-space bound box, how
// the bound action keeps it (static: used as stored; otherwise recomputed
// from the geometry when the action visits it), and the transparency class
// that the cull-sort uses to choose a bin. Besides its fields it carries
// four words of renderer data, zero when made and never archived: the draw
// action keeps a compiled display list in the first and skips the vertex
// setup while it is non-zero.
// This header also holds TransparencyModeEnum, the two-bit transparency
// class that geo-sets, shaders, images and shapes keep in bits 1 and 2 of
// their Flags.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XMath/XBoundBox.h"
#include "XS/XNode.h"  // UpdateMode

// The transparency class of a geometry, shader, image or shape. When
// classes are combined, transparent wins over cut-out and cut-out over
// opaque.
enum TransparencyModeEnum : uint32_t {
  // Every alpha is full.
  kTransparencyModeOpaque = 0,
  // Some alpha lies strictly between none and full, or an adding blend (or
  // the caller) forces blending.
  kTransparencyModeTransparent = 1,
  // Alpha is only ever zero or full.
  kTransparencyModeCutOut = 2,
  kTransparencyModeInvalid = 3,
};

ZYM_DECLARE_CLASS(XGeometry);

class XGeometry : public XContainer {
  ZYM_CONTAINER(XGeometry);

 public:
  explicit XGeometry(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The number of renderer data words.
  static constexpr uint32_t kRendererDataWords = 4;

  // Plain geometry is always opaque; geo-sets report the class kept in
  // their flags.
  virtual TransparencyModeEnum GetTransparencyMode() const { return kTransparencyModeOpaque; }

  const XBoundBox& GetBoundBox() const { return m_BoundBox; }
  XGeometry* SetBoundBox(const XBoundBox& box) {
    m_BoundBox = box;
    return this;
  }
  UpdateMode GetBoundMode() const { return m_eBoundMode; }
  XGeometry* SetBoundMode(UpdateMode mode) {
    m_eBoundMode = mode;
    return this;
  }

  // Renderer data word i (below kRendererDataWords).
  uint32_t GetRendererData(uint32_t i) const {
    ZYM_ASSERT(i < kRendererDataWords);
    return m_RendererData[i];
  }
  void SetRendererData(uint32_t i, uint32_t value) {
    ZYM_ASSERT(i < kRendererDataWords);
    m_RendererData[i] = value;
  }

 private:
  XBoundBox m_BoundBox = XBoundBox::Empty;
  UpdateMode m_eBoundMode = kUpdateModeDynamic;
  uint32_t m_RendererData[kRendererDataWords] = {};
};
