// One index array per vertex component: primitive vertex k takes its
// position from element k of PositionIndices, its normal from element k of
// NormalIndices, and so on. It holds a reference to each array it names.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XIndexArray.h"

ZYM_DECLARE_CLASS(XMultiIndexSet);

class XMultiIndexSet : public XIndexArray {
  ZYM_CONTAINER(XMultiIndexSet);

 public:
  explicit XMultiIndexSet(uint32_t id = c_class.GetId()) : XIndexArray(id) {}
  ~XMultiIndexSet() override;

  XIndexArray* GetPositionIndices() const { return m_pPositionIndices; }
  XMultiIndexSet* SetPositionIndices(XIndexArray* p) {
    ZymSet(m_pPositionIndices, p);
    return this;
  }
  XIndexArray* GetNormalIndices() const { return m_pNormalIndices; }
  XMultiIndexSet* SetNormalIndices(XIndexArray* p) {
    ZymSet(m_pNormalIndices, p);
    return this;
  }
  XIndexArray* GetColorIndices() const { return m_pColorIndices; }
  XMultiIndexSet* SetColorIndices(XIndexArray* p) {
    ZymSet(m_pColorIndices, p);
    return this;
  }
  XIndexArray* GetTexCoordIndices() const { return m_pTexCoordIndices; }
  XMultiIndexSet* SetTexCoordIndices(XIndexArray* p) {
    ZymSet(m_pTexCoordIndices, p);
    return this;
  }

 private:
  XIndexArray* m_pPositionIndices = nullptr;
  XIndexArray* m_pNormalIndices = nullptr;
  XIndexArray* m_pColorIndices = nullptr;
  XIndexArray* m_pTexCoordIndices = nullptr;
};
