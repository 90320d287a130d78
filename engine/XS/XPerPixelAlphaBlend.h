// Whether alpha is blended per pixel.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XPerPixelAlphaBlend);

class XPerPixelAlphaBlend : public XAttribute {
  ZYM_CONTAINER(XPerPixelAlphaBlend);

 public:
  explicit XPerPixelAlphaBlend(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  bool GetEnable() const { return m_bEnable; }
  // Marks the attribute changed on every call, even when the new value equals the old one, since
  // the two are not compared.
  void SetEnable(bool value) {
    m_bEnable = value;
    MarkChanged();
  }

 private:
  bool m_bEnable = false;
};
