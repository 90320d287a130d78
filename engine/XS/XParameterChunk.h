// The base of the extra parameter blocks that a shape may carry in its
// Parameters array (texture placement parameters and the like).
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(XParameterChunk);

class XParameterChunk : public XContainer {
  ZYM_CONTAINER(XParameterChunk);

 public:
  explicit XParameterChunk(uint32_t id = c_class.GetId()) : XContainer(id) {}
};
