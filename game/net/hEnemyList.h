// net::hEnemyList: the handle of a gamer's blocked-player list, through
// which the social screens learn when the list has changed.
#pragma once

#include <cstdint>

#include "net/hGamer.h"
#include "net/hObject.h"
#include "net/tEnemyList.h"

namespace net {

class hEnemyList : public hOf<tEnemyList> {
 public:
  hEnemyList() = default;

  // The gamer's list (empty without a gamer or list).
  void Init(const hGamer& gamer);
  // 0 for an empty handle.
  uint32_t GetRevision() const { return Get() ? Get()->GetRevision() : 0; }
};

}  // namespace net
