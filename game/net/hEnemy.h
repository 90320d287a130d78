// net::hEnemy: the handle of a blocked player, through which the social
// screens block a gamer by name and lift the block.
#pragma once

#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tEnemy.h"

namespace net {

class hEnemy : public hTaskOf<tEnemy> {
 public:
  hEnemy() = default;
  explicit hEnemy(tEnemy* pEnemy) : hTaskOf<tEnemy>(pEnemy) {}

  // Releases what the handle held; with a gamer that has a blocked-player
  // list, holds the list's entry of that name (the existing one when the
  // name is blocked already). An empty name leaves the handle empty.
  void Init(const hGamer& gamer, const hString& name);
  // Forwards to the entry; nothing on an empty handle.
  void Revoke();
  // Empty for an empty handle.
  hString GetName() const { return hString(Get() ? Get()->GetName() : nullptr); }
};

}  // namespace net
