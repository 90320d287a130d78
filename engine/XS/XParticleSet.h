// Particles drawn as quads facing the viewer. PositionSize holds one entry
// per particle (x, y, z and size), so its length is the particle count;
// Alpha, Color, Frame and Rotation hold none or one entry per particle. A
// Frame entry, truncated, is a frame index of the shape's texture font;
// without frames every particle shows frame 0. GetParticleCount checks
// these lengths.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XMath/XColor4f.h"
#include "XMath/XVector4.h"
#include "XS/XGeometry.h"

ZYM_DECLARE_CLASS(XParticleSet);

class XParticleSet : public XGeometry {
  ZYM_CONTAINER(XParticleSet);

 public:
  explicit XParticleSet(uint32_t id = c_class.GetId()) : XGeometry(id) {}

  ZymMF<XCoord4f>& GetPositionSize() { return m_PositionSize; }
  const ZymMF<XCoord4f>& GetPositionSize() const { return m_PositionSize; }
  ZymMF<float>& GetAlpha() { return m_Alpha; }
  const ZymMF<float>& GetAlpha() const { return m_Alpha; }
  ZymMF<XColor4f>& GetColor() { return m_Color; }
  const ZymMF<XColor4f>& GetColor() const { return m_Color; }
  ZymMF<float>& GetFrame() { return m_Frame; }
  const ZymMF<float>& GetFrame() const { return m_Frame; }
  ZymMF<float>& GetRotation() { return m_Rotation; }
  const ZymMF<float>& GetRotation() const { return m_Rotation; }

  // The number of particles (the length of PositionSize), after checking
  // that the other arrays are empty or as long; any other length is an
  // invariant violation.
  uint32_t GetParticleCount() const;

  // The font frame of particle i: its Frame entry truncated, 0 without
  // frames. The frame must be below the font's frame count, which the
  // caller passes (an invariant violation otherwise).
  uint32_t GetParticleFrame(uint32_t i, uint32_t frameCount) const;

 private:
  ZymMF<XCoord4f> m_PositionSize;
  ZymMF<float> m_Alpha;
  ZymMF<XColor4f> m_Color;
  ZymMF<float> m_Frame;
  ZymMF<float> m_Rotation;
};
