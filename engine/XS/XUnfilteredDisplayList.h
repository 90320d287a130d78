// The container of the unfiltered display-list type: a stream of 32-bit
// words. The cull-sort of this engine produces only filtered display lists
// (XDisplayList), so nothing fills it; it exists so that archives naming the
// class load.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/ZymArray.h"

ZYM_DECLARE_CLASS(XUnfilteredDisplayList);

class XUnfilteredDisplayList : public XContainer {
  ZYM_CONTAINER(XUnfilteredDisplayList);

 public:
  explicit XUnfilteredDisplayList(uint32_t id = c_class.GetId()) : XContainer(id) {}

  ZymMF<uint32_t>& GetDisplayListStream() { return m_DisplayListStream; }
  const ZymMF<uint32_t>& GetDisplayListStream() const { return m_DisplayListStream; }

 private:
  ZymMF<uint32_t> m_DisplayListStream;
};
