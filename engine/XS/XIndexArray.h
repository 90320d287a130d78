// The base of the index arrays through which indexed geo-sets take their
// vertices. IndexAPIHandle is a run-time slot for the renderer (an uploaded
// index buffer): it starts at 0 and never reaches an archive.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(XIndexArray);
// References to this class (and its derived classes) in field descriptors.
ZYM_DECLARE_SUBTYPE(XIndexArray);

class XIndexArray : public XContainer {
  ZYM_CONTAINER(XIndexArray);

 public:
  explicit XIndexArray(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint32_t GetIndexAPIHandle() const { return m_nIndexAPIHandle; }
  XIndexArray* SetIndexAPIHandle(uint32_t value) {
    m_nIndexAPIHandle = value;
    return this;
  }

 private:
  uint32_t m_nIndexAPIHandle = 0;
};
