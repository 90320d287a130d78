// Texture coordinates as four signed 16-bit integers per vertex, with no
// scale of their own.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XTexCoordSet.h"
#include "XS/XVertexElements.h"

ZYM_DECLARE_CLASS(XTexCoord4sSet);

class XTexCoord4sSet : public XTexCoordSet {
  ZYM_CONTAINER(XTexCoord4sSet);

 public:
  explicit XTexCoord4sSet(uint32_t id = c_class.GetId()) : XTexCoordSet(id) {}

  ZymMF<XCoord4s>& GetTexCoord() { return m_TexCoord; }
  const ZymMF<XCoord4s>& GetTexCoord() const { return m_TexCoord; }

 private:
  ZymMF<XCoord4s> m_TexCoord{kZymMem_Mem2};
};
