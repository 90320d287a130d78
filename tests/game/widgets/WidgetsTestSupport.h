// Shared by the widget tests: the sprite-set resource "FE_menus" the framed
// boxes draw, made in memory over a small opaque white picture (so that a
// drawn sprite shows its own colour), for any visuals fixture to load.
#pragma once

#include <string>

#include "Xrm/XSpriteSetDescriptor.h"
#include "game/visuals/VisualsTestSupport.h"

namespace widgettest {

// A sprite-set resource of the name over an 8 x 8 opaque white picture
// with one frame, stored in scene 22.
inline ZymPtr<XSpriteSetDescriptor> WhiteSpriteSet(const char* pName) { return vistest::SpriteSheet(pName, 22); }

// The framed boxes' sprite set.
inline ZymPtr<XSpriteSetDescriptor> FrameSheet() { return WhiteSpriteSet("FE_menus"); }

}  // namespace widgettest
