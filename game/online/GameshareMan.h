// GameshareMan: the game-share pages' copy of the front end's shared layout
// values (the same everywhere); it carries no behaviour of its own.
#pragma once

#include "XMath/XVector3.h"
#include "widgets/FrontEndLayout.h"

class GameshareMan {
 public:
  static constexpr XVector3 kvScrollBarOffset = FE::kvScrollBarOffset;
};
