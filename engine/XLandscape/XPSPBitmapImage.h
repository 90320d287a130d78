// One tile image of the handheld build's level container: a type word and
// 16-bit image data. Registered so that archives naming it can be read;
// nothing on this platform reads its values.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XPSPBitmapImage);

class XPSPBitmapImage : public XContainer {
  ZYM_CONTAINER(XPSPBitmapImage);

 public:
  explicit XPSPBitmapImage(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint32_t GetType() const { return m_nType; }
  void SetType(uint32_t type) { m_nType = type; }
  ZymMF<uint16_t>& GetImageData() { return m_ImageData; }
  const ZymMF<uint16_t>& GetImageData() const { return m_ImageData; }

 private:
  uint32_t m_nType = 0;
  ZymMF<uint16_t> m_ImageData;
};
