// Lighting: whether it is on, two-sided lighting, a local viewer, normal
// renormalisation and the global ambient colour.
#pragma once

#include "XMath/XColor4f.h"
#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XLightingEnable);

class XLightingEnable : public XAttribute {
  ZYM_CONTAINER(XLightingEnable);

 public:
  explicit XLightingEnable(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  // Two disabled lighting attributes that both carry the constant mark are equal
  // whatever their other fields; otherwise the fields decide.
  bool IsEqualTo(XAttribute* pOther) override;

  bool GetEnable() const { return m_bEnable; }
  void SetEnable(bool value) {
    m_bEnable = value;
    MarkChanged();
  }
  bool GetTwoSided() const { return m_bTwoSided; }
  void SetTwoSided(bool value) {
    m_bTwoSided = value;
    MarkChanged();
  }
  bool GetLocalViewer() const { return m_bLocalViewer; }
  void SetLocalViewer(bool value) {
    m_bLocalViewer = value;
    MarkChanged();
  }
  NormalizeMode GetNormalize() const { return m_eNormalize; }
  void SetNormalize(NormalizeMode value) {
    m_eNormalize = value;
    MarkChanged();
  }
  const XColor4f& GetAmbientColor() const { return m_AmbientColor; }
  void SetAmbientColor(const XColor4f& value) {
    m_AmbientColor = value;
    MarkChanged();
  }

 private:
  bool m_bEnable = false;
  bool m_bTwoSided = false;
  bool m_bLocalViewer = false;
  NormalizeMode m_eNormalize = kNormalizeNever;
  XColor4f m_AmbientColor = {0.0f, 0.0f, 0.0f, 1.0f};
};
