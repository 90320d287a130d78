// GridIcons: the arrows and volume bars of the setting cells, cut from the
// "icons05" sprite set (a 128 x 128 pixel page): the frames' pixel
// rectangles, the making of a set attached to a cell's frame and the lit and
// dim colours of a cell.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/XSpriteSetInstance.h"

class BaseGridItem;
class MenuBox;

namespace GridIcons {

// The scene layer the cells draw their arrows and texts in.
constexpr uint8_t kScene = 25;
// The side of the page, in pixels.
constexpr float kPage = 128.0f;

// A frame's rectangle on the page, in pixels from the top left.
struct Frame {
  float x, y, w, h;
};
constexpr Frame kLeftArrow = {1.0f, 1.0f, 33.0f, 60.0f};
constexpr Frame kRightArrow = {38.0f, 1.0f, 33.0f, 60.0f};
constexpr Frame kBars[4] = {{4.0f, 66.0f, 30.0f, 60.0f},
                            {34.0f, 66.0f, 30.0f, 60.0f},
                            {64.0f, 66.0f, 30.0f, 60.0f},
                            {94.0f, 66.0f, 30.0f, 60.0f}};

// An "icons05" set with one frame and one sprite per entry (sprite i shows
// frame i, unrotated), attached to the frame's graphic. Null (logged once
// per name) without the resource.
ZymPtr<XSpriteSetInstance> Make(const Frame* pFrames, uint32_t count, MenuBox* pParent, const char* pOwner);
// Shows or hides every sprite of the set and the set itself.
void ShowAll(XSpriteSetInstance* pSet, bool bVisible);
// lit = the cell's icon colour; dim = its red, green and blue divided by 4
// with the alpha of the back colour.
void Colours(const BaseGridItem& cell, XColor4ub& lit, XColor4ub& dim);

}  // namespace GridIcons
