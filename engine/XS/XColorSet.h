// The base of the sets of vertex colours: a geo-set's reference to this kind
// of set accepts any class derived from it. It holds nothing itself; the
// derived classes hold the elements in their encodings.
#pragma once

#include "XCtr/XFieldDescriptor.h"
#include "XS/XVertexDataSet.h"

ZYM_DECLARE_CLASS(XColorSet);
// References to this class (and its derived classes) in field descriptors.
ZYM_DECLARE_SUBTYPE(XColorSet);

class XColorSet : public XVertexDataSet {
  ZYM_CONTAINER(XColorSet);

 public:
  explicit XColorSet(uint32_t id = c_class.GetId()) : XVertexDataSet(id) {}
};
