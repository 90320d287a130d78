// A named, typed value that the exporting tool attaches to a graph: the
// attribute's name, the name of the object it belongs to and a type tag.
// The value lives in one of the derived classes (string, int, float, bool);
// the class of the object tells the value kind, the tag is whatever its
// writer stored. An XZymInfoNode collects them.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

enum ExportAttributeType : uint32_t {
  kExportAttributeNone,
  kExportAttributeString,
  kExportAttributeInt,
  kExportAttributeFloat,
  kExportAttribureBool,
};

ZYM_DECLARE_SUBTYPE(ExportAttributeType);
// References to export attributes (an info node's list).
ZYM_DECLARE_SUBTYPE(XExportAttribute);

ZYM_DECLARE_CLASS(XExportAttribute);

class XExportAttribute : public XContainer {
  ZYM_CONTAINER(XExportAttribute);

 public:
  explicit XExportAttribute(uint32_t id = c_class.GetId()) : XContainer(id) {}

  const XString& GetAttributeName() const { return m_AttributeName; }
  void SetAttributeName(const XString& value) { m_AttributeName = value; }
  const XString& GetZymObjectName() const { return m_ZymObjectName; }
  void SetZymObjectName(const XString& value) { m_ZymObjectName = value; }
  ExportAttributeType GetAttributeType() const { return m_eAttributeType; }
  void SetAttributeType(ExportAttributeType value) { m_eAttributeType = value; }

 private:
  XString m_AttributeName;
  XString m_ZymObjectName;
  ExportAttributeType m_eAttributeType = kExportAttributeNone;
};
