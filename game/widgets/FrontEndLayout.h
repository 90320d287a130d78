// FrontEndLayout: the front end's shared layout constants, one value for
// every widget: where a scroll bar sits beside a scrolled menu, a grid, a
// list and a menu list, and the back button's scale and place.
#pragma once

#include "XMath/XVector3.h"

namespace FE {

inline constexpr XVector3 kvScrollBarOffset = {-20.0f, -3.0f, 0.0f};
inline constexpr XVector3 kvBackButtonScale = {20.0f, 20.0f, 1.0f};
inline constexpr XVector3 kvBackButtonPosition = {50.0f, 20.0f, 0.0f};
inline constexpr XVector3 kvGridScrollBarOffset = {-25.0f, -3.0f, 0.0f};
inline constexpr XVector3 kvListScrollBarOffset = {-15.0f, -3.0f, 0.0f};
inline constexpr XVector3 kvMenuListScrollBarOffset = {-15.0f, -3.0f, 0.0f};

}  // namespace FE
