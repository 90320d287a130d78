// net::hStorage: the handle of a storage task: it takes a gamer's
// storage, forwards removals and answers whether the storage is busy.
#pragma once

#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tStorage.h"

namespace net {

class hStorage : public hTaskOf<tStorage> {
 public:
  hStorage() = default;
  explicit hStorage(tStorage* pStorage) : hTaskOf<tStorage>(pStorage) {}

  // Releases what the handle held, then holds the gamer's storage (empty
  // for an empty gamer handle or a gamer without one).
  void Init(const hGamer& gamer);
  // Forwards to the storage; nothing for an empty handle.
  void Remove(const hString& name);
};

}  // namespace net
