// The exporting tool's metadata for a graph: the list of its export
// attributes, in the order the tool wrote them. No graph action visits it;
// it is data for whoever looks the attributes up.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"
#include "XS/XExportAttribute.h"

ZYM_DECLARE_CLASS(XZymInfoNode);

class XZymInfoNode : public XContainer {
  ZYM_CONTAINER(XZymInfoNode);

 public:
  explicit XZymInfoNode(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The attributes, each held with one reference; edited copy-on-write.
  ZymMF<XExportAttribute*>& GetAttributes() { return m_Attributes; }
  const ZymMF<XExportAttribute*>& GetAttributes() const { return m_Attributes; }

 private:
  ZymMF<XExportAttribute*> m_Attributes;
};
