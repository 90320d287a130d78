// An export attribute whose value is a boolean.
#pragma once

#include "XS/XExportAttribute.h"

ZYM_DECLARE_CLASS(XExportAttributeBool);

class XExportAttributeBool : public XExportAttribute {
  ZYM_CONTAINER(XExportAttributeBool);

 public:
  explicit XExportAttributeBool(uint32_t id = c_class.GetId()) : XExportAttribute(id) {}

  bool GetBoolAttribute() const { return m_bBoolAttribute; }
  void SetBoolAttribute(bool value) { m_bBoolAttribute = value; }

 private:
  // Starts as false, the same value that the field table in the .cpp names; keep the two equal
  // when changing either.
  bool m_bBoolAttribute = false;
};
