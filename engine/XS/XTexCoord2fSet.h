// Texture coordinates as two 32-bit floats (u, v) per vertex.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector2.h"
#include "XS/XTexCoordSet.h"

ZYM_DECLARE_CLASS(XTexCoord2fSet);

class XTexCoord2fSet : public XTexCoordSet {
  ZYM_CONTAINER(XTexCoord2fSet);

 public:
  explicit XTexCoord2fSet(uint32_t id = c_class.GetId()) : XTexCoordSet(id) {}

  ZymMF<XCoord2f>& GetTexCoord() { return m_TexCoord; }
  const ZymMF<XCoord2f>& GetTexCoord() const { return m_TexCoord; }

 private:
  ZymMF<XCoord2f> m_TexCoord{kZymMem_Mem2};
};
