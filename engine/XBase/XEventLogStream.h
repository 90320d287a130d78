// The log stream behind each stream of a log context; it writes exactly
// like a prefix stream.
#pragma once

#include "XBase/XLogStream.h"

ZYM_DECLARE_CLASS(XEventLogStream);

class XEventLogStream : public XLogStream {
  ZYM_CLASS_NODESTROY(XEventLogStream);

 public:
  explicit XEventLogStream(IXSequentialStream* pNext) : XLogStream(pNext) {}
};
