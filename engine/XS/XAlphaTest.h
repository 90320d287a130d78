// The alpha test: when enabled, a fragment is drawn only when its alpha
// passes the comparison with the reference value.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XAlphaTest);

class XAlphaTest : public XAttribute {
  ZYM_CONTAINER(XAlphaTest);

 public:
  explicit XAlphaTest(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  // Two disabled tests that both carry the constant mark are equal
  // whatever their other fields; otherwise the fields decide.
  bool IsEqualTo(XAttribute* pOther) override;

  bool GetEnable() const { return m_bEnable; }
  void SetEnable(bool value) {
    m_bEnable = value;
    MarkChanged();
  }
  CompareFunction GetCompareFunction() const { return m_eCompareFunction; }
  void SetCompareFunction(CompareFunction value) {
    m_eCompareFunction = value;
    MarkChanged();
  }
  float GetRefValue() const { return m_fRefValue; }
  void SetRefValue(float value) {
    m_fRefValue = value;
    MarkChanged();
  }

 private:
  bool m_bEnable = false;
  CompareFunction m_eCompareFunction = kCompareFunctionAlways;
  float m_fRefValue = 0.0f;
};
