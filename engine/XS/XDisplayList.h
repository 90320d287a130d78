// The cull-sort's result: a flat list of the containers to draw, in drawing
// order. For each sort bin it holds the bin's preparation function (an
// XSceneFunc), the bin's shapes each preceded by its projection and matrix
// entries where these change, and the bin's clean-up function. The entries
// are plain pointers: the list holds no references, the cull-sort keeps the
// objects alive for the frame.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XDisplayList);

class XDisplayList : public XContainer {
  ZYM_CONTAINER(XDisplayList);

 public:
  explicit XDisplayList(uint32_t id = c_class.GetId()) : XContainer(id) {}

  // The entries, each an XContainer*; edited copy-on-write.
  ZymMF<void*>& GetChildren() { return m_Children; }
  const ZymMF<void*>& GetChildren() const { return m_Children; }

 private:
  ZymMF<void*> m_Children;
};
