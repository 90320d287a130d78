// The header of one sound of a bank: pitch, pan, where its samples lie in
// the bank's raw data (RawSize bytes from RawOffset), the envelope words and
// the sound's name.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(SoundHeader);

class SoundHeader : public XContainer {
  ZYM_CONTAINER(SoundHeader);

 public:
  explicit SoundHeader(uint32_t id = c_class.GetId()) : XContainer(id) {}

  float GetPitch() const { return m_fPitch; }
  void SetPitch(float value) { m_fPitch = value; }
  float GetPan() const { return m_fPan; }
  void SetPan(float value) { m_fPan = value; }
  uint32_t GetRawSize() const { return m_nRawSize; }
  void SetRawSize(uint32_t value) { m_nRawSize = value; }
  uint32_t GetRawOffset() const { return m_nRawOffset; }
  void SetRawOffset(uint32_t value) { m_nRawOffset = value; }
  uint16_t GetADSR1() const { return m_nADSR1; }
  void SetADSR1(uint16_t value) { m_nADSR1 = value; }
  uint16_t GetADSR2() const { return m_nADSR2; }
  void SetADSR2(uint16_t value) { m_nADSR2 = value; }
  const XString& GetName() const { return m_name; }
  void SetName(const XString& value) { m_name = value; }

 private:
  float m_fPitch = 0.0f;
  float m_fPan = 0.0f;
  uint32_t m_nRawSize = 0;
  uint32_t m_nRawOffset = 0;
  uint16_t m_nADSR1 = 0;
  uint16_t m_nADSR2 = 0;
  XString m_name;
};
