/*
 * Both Init overloads only choose which storage's record chain to start on. Name and Next then
 * read and follow the records' own links, so an empty, missing or finished list all look the same:
 * a null position.
 */
#include "net/tStorageIter.h"

#include "net/hGamer.h"
#include "net/tFileInfo.h"
#include "net/tGamer.h"
#include "net/tMatron.h"
#include "net/tStorage.h"

namespace net {

void tStorageIter::Init(const hMatron& root) {
  const tStorage* pStorage = root.GetStorage();
  m_pPosition = pStorage ? pStorage->GetHead() : nullptr;
}

void tStorageIter::Init(const hGamer& gamer) {
  const tStorage* pStorage = gamer.Get() ? gamer.Get()->GetStorage() : nullptr;
  m_pPosition = pStorage ? pStorage->GetHead() : nullptr;
}

hString tStorageIter::Name() const { return m_pPosition ? m_pPosition->GetName() : hString(); }

hString tStorageIter::Next() {
  if (m_pPosition) m_pPosition = m_pPosition->GetNext();
  return Name();
}

}  // namespace net
