// A geo-set whose primitives take their vertices through an index array:
// primitive vertex k is the vertex that index k names. The derived classes
// say how consecutive indices form primitives; the drawing reads the 16-bit
// Index array of an XIndexSet.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XGeoSet.h"
#include "XS/XIndexArray.h"

ZYM_DECLARE_CLASS(XIndexedGeoSet);

class XIndexedGeoSet : public XGeoSet {
  ZYM_CONTAINER(XIndexedGeoSet);

 public:
  explicit XIndexedGeoSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}
  ~XIndexedGeoSet() override;

  XIndexArray* GetIndexSet() const { return m_pIndexSet; }
  XIndexedGeoSet* SetIndexSet(XIndexArray* p) {
    ZymSet(m_pIndexSet, p);
    return this;
  }

 private:
  XIndexArray* m_pIndexSet = nullptr;
};
