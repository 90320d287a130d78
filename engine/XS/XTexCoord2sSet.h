// Texture coordinates as two signed 16-bit integers (u, v) per vertex,
// with no scale of their own.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XTexCoordSet.h"
#include "XS/XVertexElements.h"

ZYM_DECLARE_CLASS(XTexCoord2sSet);

class XTexCoord2sSet : public XTexCoordSet {
  ZYM_CONTAINER(XTexCoord2sSet);

 public:
  explicit XTexCoord2sSet(uint32_t id = c_class.GetId()) : XTexCoordSet(id) {}

  ZymMF<XCoord2s>& GetTexCoord() { return m_TexCoord; }
  const ZymMF<XCoord2s>& GetTexCoord() const { return m_TexCoord; }

 private:
  ZymMF<XCoord2s> m_TexCoord{kZymMem_Mem2};
};
