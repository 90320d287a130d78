#include "net/hStorage.h"

namespace net {

void hStorage::Remove(const hString& name) {
  if (tStorage* pStorage = Get()) pStorage->Remove(name);
}

}  // namespace net
