// The render attributes every frame starts from: back-face culling, smooth
// shading, solid fill, vertex alpha used, no stencil test; and a black
// clear colour. The render manager sets them once its display is open.
#pragma once

#include "XBase/ZymBase.h"

class IXDrawAction;
class IXRenderContext;

namespace XRender {

// Sets the context's clear colour to opaque black and gives the draw action
// its default attributes, each replaced by the scene resource manager's
// shared copy of it.
void SetDefaultAttributes(IXRenderContext* pContext, IXDrawAction* pDrawAction);

}  // namespace XRender
