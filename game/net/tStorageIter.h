// net::tStorageIter: walks the file names of a storage. It holds a plain
// position and no reference, so a walk ends within one update, before the
// list can change.
#pragma once

#include "net/hString.h"

namespace net {

class hGamer;
class hMatron;
class tFileInfo;

class tStorageIter {
 public:
  // The head of the service root's storage list (nothing when the handle
  // is empty or the root has no storage).
  void Init(const hMatron& root);
  // The head of the gamer's storage list (nothing for an empty gamer
  // handle or a gamer without storage).
  void Init(const hGamer& gamer);
  // Past the last entry.
  bool Null() const { return m_pPosition == nullptr; }
  // The current file's name; empty at the end.
  hString Name() const;
  // Moves on and returns the new current name (empty at the end).
  hString Next();

 private:
  tFileInfo* m_pPosition = nullptr;
};

}  // namespace net
