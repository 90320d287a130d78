// An export attribute whose value is a signed 32-bit number.
#pragma once

#include "XS/XExportAttribute.h"

ZYM_DECLARE_CLASS(XExportAttributeInt);

class XExportAttributeInt : public XExportAttribute {
  ZYM_CONTAINER(XExportAttributeInt);

 public:
  explicit XExportAttributeInt(uint32_t id = c_class.GetId()) : XExportAttribute(id) {}

  int32_t GetIntAttribute() const { return m_nIntAttribute; }
  void SetIntAttribute(int32_t value) { m_nIntAttribute = value; }

 private:
  int32_t m_nIntAttribute = 0;
};
