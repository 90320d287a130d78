/*
 * Takes the storage from a gamer and forwards removals, doing nothing when the handle is empty.
 */
#include "net/hStorage.h"

#include "net/tGamer.h"

namespace net {

void hStorage::Init(const hGamer& gamer) {
  Done();
  if (const tGamer* pGamer = gamer.Get()) Reset(pGamer->GetStorage());
}

void hStorage::Remove(const hString& name) {
  if (tStorage* pStorage = Get()) pStorage->Remove(name);
}

}  // namespace net
