// The base of the sets of texture coordinates: a geo-set's reference to this kind
// of set accepts any class derived from it. It holds nothing itself; the
// derived classes hold the elements in their encodings.
#pragma once

#include "XCtr/XFieldDescriptor.h"
#include "XS/XVertexDataSet.h"

ZYM_DECLARE_CLASS(XTexCoordSet);
// References to this class (and its derived classes) in field descriptors.
ZYM_DECLARE_SUBTYPE(XTexCoordSet);

class XTexCoordSet : public XVertexDataSet {
  ZYM_CONTAINER(XTexCoordSet);

 public:
  explicit XTexCoordSet(uint32_t id = c_class.GetId()) : XVertexDataSet(id) {}
};
