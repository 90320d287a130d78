// Blending: the factors applied to the source (new) and destination
// (frame buffer) colours. One and zero draw without blending.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XBlendModeGL);

class XBlendModeGL : public XAttribute {
  ZYM_CONTAINER(XBlendModeGL);

 public:
  explicit XBlendModeGL(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  BlendFactor GetSourceFactor() const { return m_eSourceFactor; }
  void SetSourceFactor(BlendFactor value) {
    m_eSourceFactor = value;
    MarkChanged();
  }
  BlendFactor GetDestFactor() const { return m_eDestFactor; }
  void SetDestFactor(BlendFactor value) {
    m_eDestFactor = value;
    MarkChanged();
  }

 private:
  BlendFactor m_eSourceFactor = kBlendFactorOne;
  BlendFactor m_eDestFactor = kBlendFactorZero;
};
