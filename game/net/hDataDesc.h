// net::hDataDesc: the handle of a record schema (tDataDesc). Init makes a
// new empty schema; the appends forward to it and do nothing on an empty
// handle.
#pragma once

#include "net/hObject.h"
#include "net/tDataDesc.h"

namespace net {

class hDataDesc : public hOf<tDataDesc> {
 public:
  hDataDesc() = default;
  explicit hDataDesc(tDataDesc* pDesc) : hOf<tDataDesc>(pDesc) {}

  // Lets the current schema go and holds a new empty one (the handle stays
  // empty when no memory is left).
  void Init();
  void AppendString(const char* pName);
  void AppendSint64(const char* pName);
  void AppendSint32(const char* pName);
};

}  // namespace net
