// A rain emitter definition: declared, registered and archived with its
// fields, but run by no live emitter.
#pragma once

#include <cstdint>

#include "XSPx/XParticleEmitter.h"

ZYM_DECLARE_CLASS(XRainEmitter);

class XRainEmitter : public XParticleEmitter {
  ZYM_CONTAINER(XRainEmitter);

 public:
  explicit XRainEmitter(uint32_t id = c_class.GetId()) : XParticleEmitter(id) {}

  float GetMinDistanceFromCamera() const { return m_fMinDistanceFromCamera; }
  void SetMinDistanceFromCamera(float f) { m_fMinDistanceFromCamera = f; }
  float GetHeightAboveCamera() const { return m_fHeightAboveCamera; }
  void SetHeightAboveCamera(float f) { m_fHeightAboveCamera = f; }

 private:
  float m_fMinDistanceFromCamera = 0.0f;
  float m_fHeightAboveCamera = 0.0f;
};
