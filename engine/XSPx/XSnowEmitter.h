// Weather that follows the camera: flakes born over a disc above the camera
// that drift sideways at random as they fall.
#pragma once

#include <cstdint>

#include "XSPx/XParticleEmitter.h"

ZYM_DECLARE_CLASS(XSnowEmitter);

class XSnowEmitter : public XParticleEmitter {
  ZYM_CONTAINER(XSnowEmitter);

 public:
  explicit XSnowEmitter(uint32_t id = c_class.GetId()) : XParticleEmitter(id) {}

  ZRESULT ValidateDefinition() const override;

  float GetMinDistanceFromCamera() const { return m_fMinDistanceFromCamera; }
  void SetMinDistanceFromCamera(float f) { m_fMinDistanceFromCamera = f; }
  float GetHeightAboveCamera() const { return m_fHeightAboveCamera; }
  void SetHeightAboveCamera(float f) { m_fHeightAboveCamera = f; }
  float GetMaxDisturbAmount() const { return m_fMaxDisturbAmount; }
  void SetMaxDisturbAmount(float f) { m_fMaxDisturbAmount = f; }
  float GetDisturbIntervalEnergy() const { return m_fDisturbIntervalEnergy; }
  void SetDisturbIntervalEnergy(float f) { m_fDisturbIntervalEnergy = f; }

 private:
  float m_fMinDistanceFromCamera = 0.0f;
  float m_fHeightAboveCamera = 0.0f;
  float m_fMaxDisturbAmount = 0.0f;
  float m_fDisturbIntervalEnergy = 0.0f;
};
