// A prefix stream used as a log stream.
#pragma once

#include "XBase/XPrefixStream.h"

ZYM_DECLARE_CLASS(XLogStream);

class XLogStream : public XPrefixStream {
  ZYM_CLASS_NODESTROY(XLogStream);

 public:
  explicit XLogStream(IXSequentialStream* pNext) : XPrefixStream(pNext) {}
};
