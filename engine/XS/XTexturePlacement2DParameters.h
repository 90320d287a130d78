// The placement of XTexturePlacement2D (offset, repeat, rotation in
// radians) as a per-shape parameter block. The values are stored, archived
// and returned; each setter marks the block changed.
#pragma once

#include "XMath/XVector2.h"
#include "XS/XParameterChunk.h"

ZYM_DECLARE_CLASS(XTexturePlacement2DParameters);

class XTexturePlacement2DParameters : public XParameterChunk {
  ZYM_CONTAINER(XTexturePlacement2DParameters);

 public:
  explicit XTexturePlacement2DParameters(uint32_t id = c_class.GetId()) : XParameterChunk(id) {}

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

 private:
  void MarkChanged() { SetContainerFlags(GetContainerFlags() | kContainerFlag_Changed); }

  XVector2f m_Offset = {0.0f, 0.0f};
  XVector2f m_RepeatUV = {1.0f, 1.0f};
  float m_fRotateUV = 0.0f;
};
