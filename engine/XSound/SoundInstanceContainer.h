// The archived data of a sound instance: volume, pitch, pan and the two
// envelope words, all 0 in a new object. The base of SoundInstance.
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(SoundInstanceContainer);

class SoundInstanceContainer : public XContainer {
  ZYM_CONTAINER(SoundInstanceContainer);

 public:
  explicit SoundInstanceContainer(uint32_t id = c_class.GetId()) : XContainer(id) {}

  float GetVolume() const { return m_fVolume; }
  void SetVolume(float value) { m_fVolume = value; }
  float GetPitch() const { return m_fPitch; }
  void SetPitch(float value) { m_fPitch = value; }
  float GetPan() const { return m_fPan; }
  void SetPan(float value) { m_fPan = value; }
  uint16_t GetADSR1() const { return m_nADSR1; }
  void SetADSR1(uint16_t value) { m_nADSR1 = value; }
  uint16_t GetADSR2() const { return m_nADSR2; }
  void SetADSR2(uint16_t value) { m_nADSR2 = value; }

 protected:
  float m_fVolume = 0.0f;
  float m_fPitch = 0.0f;
  float m_fPan = 0.0f;
  uint16_t m_nADSR1 = 0;
  uint16_t m_nADSR2 = 0;
};
