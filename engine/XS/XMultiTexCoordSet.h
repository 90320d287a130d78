// Texture coordinates for several texture units: one texture-coordinate set
// per unit, in unit order. It holds a reference to each layer set; layers
// may be shared with other geo-sets.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XTexCoordSet.h"

ZYM_DECLARE_CLASS(XMultiTexCoordSet);

class XMultiTexCoordSet : public XTexCoordSet {
  ZYM_CONTAINER(XMultiTexCoordSet);

 public:
  explicit XMultiTexCoordSet(uint32_t id = c_class.GetId()) : XTexCoordSet(id) {}

  ZymMF<XTexCoordSet*>& GetTexCoordSets() { return m_TexCoordSets; }
  const ZymMF<XTexCoordSet*>& GetTexCoordSets() const { return m_TexCoordSets; }

 private:
  ZymMF<XTexCoordSet*> m_TexCoordSets;
};
