// The field-described form of a clip library's attribute table, one array
// per column: node paths, field numbers, sub-entries and flags.
#pragma once

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XAttributeMap);
ZYM_DECLARE_SUBTYPE(XAttributeMap);

class XAttributeMap : public XContainer {
  ZYM_CONTAINER(XAttributeMap);

 public:
  explicit XAttributeMap(uint32_t id = c_class.GetId()) : XContainer(id) {}

  ZymMF<XString>& GetNodePath() { return m_NodePath; }
  ZymMF<uint8_t>& GetField() { return m_Field; }
  ZymMF<uint8_t>& GetSubEntry() { return m_SubEntry; }
  ZymMF<uint16_t>& GetFlags() { return m_Flags; }

 private:
  ZymMF<XString> m_NodePath;
  ZymMF<uint8_t> m_Field;
  ZymMF<uint8_t> m_SubEntry;
  ZymMF<uint16_t> m_Flags;
};
