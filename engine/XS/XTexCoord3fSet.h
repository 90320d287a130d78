// Texture coordinates as three 32-bit floats per vertex.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector3.h"
#include "XS/XTexCoordSet.h"

ZYM_DECLARE_CLASS(XTexCoord3fSet);

class XTexCoord3fSet : public XTexCoordSet {
  ZYM_CONTAINER(XTexCoord3fSet);

 public:
  explicit XTexCoord3fSet(uint32_t id = c_class.GetId()) : XTexCoordSet(id) {}

  // Hands out the array itself, so callers edit the coordinates in place; this accessor records no
  // change.
  ZymMF<XCoord3f>& GetTexCoord() { return m_TexCoord; }
  const ZymMF<XCoord3f>& GetTexCoord() const { return m_TexCoord; }

 private:
  // Built with kZymMem_Mem2, like the other coordinate sets' arrays.
  ZymMF<XCoord3f> m_TexCoord{kZymMem_Mem2};
};
