// An export attribute whose value is a text.
#pragma once

#include "XBase/XString.h"
#include "XS/XExportAttribute.h"

ZYM_DECLARE_CLASS(XExportAttributeString);

class XExportAttributeString : public XExportAttribute {
  ZYM_CONTAINER(XExportAttributeString);

 public:
  explicit XExportAttributeString(uint32_t id = c_class.GetId()) : XExportAttribute(id) {}

  // Returns a reference to the member itself, so it is valid only while the attribute lives and
  // shows what a later SetStringAttribute stores.
  const XString& GetStringAttribute() const { return m_StringAttribute; }
  void SetStringAttribute(const XString& value) { m_StringAttribute = value; }

 private:
  XString m_StringAttribute;
};
