// The depth test: its comparison, whether it is on, and the depth range
// (0 to 1) that window depths are mapped to.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XDepthTest);

class XDepthTest : public XAttribute {
  ZYM_CONTAINER(XDepthTest);

 public:
  explicit XDepthTest(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  // Two disabled tests that both carry the constant mark are equal
  // whatever their other fields; otherwise the fields decide.
  bool IsEqualTo(XAttribute* pOther) override;

  CompareFunction GetCompareFunction() const { return m_eCompareFunction; }
  void SetCompareFunction(CompareFunction value) {
    m_eCompareFunction = value;
    MarkChanged();
  }
  bool GetEnable() const { return m_bEnable; }
  void SetEnable(bool value) {
    m_bEnable = value;
    MarkChanged();
  }
  float GetNearZ() const { return m_fNearZ; }
  void SetNearZ(float value) {
    m_fNearZ = value;
    MarkChanged();
  }
  float GetFarZ() const { return m_fFarZ; }
  void SetFarZ(float value) {
    m_fFarZ = value;
    MarkChanged();
  }

 private:
  CompareFunction m_eCompareFunction = kCompareFunctionLessEqual;
  bool m_bEnable = true;
  float m_fNearZ = 0.0f;
  float m_fFarZ = 1.0f;
};
