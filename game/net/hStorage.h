// net::hStorage: the handle of a storage task. The gamer form of Init
// comes with the gamer's class; here the handle forwards removals and
// answers whether the storage is busy.
#pragma once

#include "net/hString.h"
#include "net/hTask.h"
#include "net/tStorage.h"

namespace net {

class hStorage : public hTaskOf<tStorage> {
 public:
  hStorage() = default;
  explicit hStorage(tStorage* pStorage) : hTaskOf<tStorage>(pStorage) {}

  // Forwards to the storage; nothing for an empty handle.
  void Remove(const hString& name);
};

}  // namespace net
