// A texture matrix built from a 2D placement: an offset, a repeat count on
// each axis and a rotation (radians). The setters mark the generator
// changed; UpdateMatrix rebuilds the matrix from the placement while the
// changed bit is set and clears it, so the texture rotates about the centre
// (0.5, 0.5) of texture space. A new placement is changed, so its first
// update builds the matrix.
#pragma once

#include "XMath/XVector2.h"
#include "XS/XTextureMatrix.h"

ZYM_DECLARE_CLASS(XTexturePlacement2D);

class XTexturePlacement2D : public XTextureMatrix {
  ZYM_CONTAINER(XTexturePlacement2D);

 public:
  explicit XTexturePlacement2D(uint32_t id = c_class.GetId()) : XTextureMatrix(id) {}

  const XVector2f& GetOffset() const { return m_Offset; }
  void SetOffset(const XVector2f& offset) {
    m_Offset = offset;
    MarkChanged();
  }
  const XVector2f& GetRepeatUV() const { return m_RepeatUV; }
  void SetRepeatUV(const XVector2f& repeat) {
    m_RepeatUV = repeat;
    MarkChanged();
  }
  float GetRotateUV() const { return m_fRotateUV; }
  void SetRotateUV(float radians) {
    m_fRotateUV = radians;
    MarkChanged();
  }

  // When the changed bit is set: rebuilds Matrix from the placement and
  // clears the bit. Otherwise leaves Matrix as it is.
  void UpdateMatrix();

 private:
  void MarkChanged() { SetContainerFlags(GetContainerFlags() | kContainerFlag_Changed); }

  XVector2f m_Offset = {0.0f, 0.0f};
  XVector2f m_RepeatUV = {1.0f, 1.0f};
  float m_fRotateUV = 0.0f;
};
