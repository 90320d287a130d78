// An export attribute whose value is a float.
#pragma once

#include "XS/XExportAttribute.h"

ZYM_DECLARE_CLASS(XExportAttributeFloat);

class XExportAttributeFloat : public XExportAttribute {
  ZYM_CONTAINER(XExportAttributeFloat);

 public:
  // The id defaults to this class's own; a derived class can pass its own instead, and it goes up
  // to the base unchanged.
  explicit XExportAttributeFloat(uint32_t id = c_class.GetId()) : XExportAttribute(id) {}

  float GetFloatAttribute() const { return m_fFloatAttribute; }
  void SetFloatAttribute(float value) { m_fFloatAttribute = value; }

 private:
  float m_fFloatAttribute = 0.0f;
};
