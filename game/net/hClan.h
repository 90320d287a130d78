// net::hClan: the handle of a clan, through which the clan screens found a
// clan (its founder becomes the owner), leave it and hand ownership over.
#pragma once

#include <cstdint>

#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tClan.h"

namespace net {

class hCrony;

class hClan : public hTaskOf<tClan> {
 public:
  hClan() = default;
  explicit hClan(tClan* pClan) : hTaskOf<tClan>(pClan) {}

  // Releases what the handle held; with a gamer that has a clan list and
  // a name, holds a new clan of that name (id 0) in the list, and asks it
  // for the gamer as its owner (empty when the list refused).
  void Init(const hGamer& gamer, const hString& name);
  // Forward to the clan; nothing on an empty handle. The ownership calls
  // need a member: with an empty member handle they write a failure line
  // and change nothing.
  void Leave();
  void SetOwner(const hCrony& member);
  void SetOwnerAndLeave(const hCrony& member);
  // 0 and an empty name for an empty handle.
  uint64_t GetId() const { return Get() ? Get()->GetId() : 0; }
  hString GetName() const { return hString(Get() ? Get()->GetName() : nullptr); }
};

}  // namespace net
