// The stencil test: its comparison against the reference value under the
// test mask, and what happens to the stencil value when the stencil test
// fails, when the depth test passes and when it fails.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XStencilTest);

class XStencilTest : public XAttribute {
  ZYM_CONTAINER(XStencilTest);

 public:
  explicit XStencilTest(uint32_t id = c_class.GetId()) : XAttribute(id) {}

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
  StencilOp GetFailOp() const { return m_eFailOp; }
  void SetFailOp(StencilOp value) {
    m_eFailOp = value;
    MarkChanged();
  }
  StencilOp GetDepthPassOp() const { return m_eDepthPassOp; }
  void SetDepthPassOp(StencilOp value) {
    m_eDepthPassOp = value;
    MarkChanged();
  }
  StencilOp GetDepthFailOp() const { return m_eDepthFailOp; }
  void SetDepthFailOp(StencilOp value) {
    m_eDepthFailOp = value;
    MarkChanged();
  }
  uint8_t GetRefValue() const { return m_nRefValue; }
  void SetRefValue(uint8_t value) {
    m_nRefValue = value;
    MarkChanged();
  }
  uint8_t GetTestMask() const { return m_nTestMask; }
  void SetTestMask(uint8_t value) {
    m_nTestMask = value;
    MarkChanged();
  }

 private:
  bool m_bEnable = false;
  CompareFunction m_eCompareFunction = kCompareFunctionAlways;
  StencilOp m_eFailOp = kStencilOpKeep;
  StencilOp m_eDepthPassOp = kStencilOpKeep;
  StencilOp m_eDepthFailOp = kStencilOpKeep;
  uint8_t m_nRefValue = 0;
  uint8_t m_nTestMask = 255;
};
