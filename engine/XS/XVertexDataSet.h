// The base of the per-vertex component sets of a geo-set (positions,
// normals, colours, texture coordinates, skin weights). Each component lives
// in a container of its own so that geo-sets can share it and so that it can
// be stored in the encoding that suits it; element i of every set of one
// geo-set belongs to vertex i (for an indexed geo-set, to the vertex an index
// names). The base holds nothing; its factory still makes plain instances,
// which carry no data.
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(XVertexDataSet);

class XVertexDataSet : public XContainer {
  ZYM_CONTAINER(XVertexDataSet);

 public:
  explicit XVertexDataSet(uint32_t id = c_class.GetId()) : XContainer(id) {}
};
