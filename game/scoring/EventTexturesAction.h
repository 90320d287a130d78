// EventTexturesAction: the scene-graph walk that puts an event's pictures
// on the banner mesh "EventTexts". It walks the banner's graph as every
// action does and hands each texture map it reaches to FindMeshTextures,
// which swaps the map's texture for the picture of the matching
// "EventPlaceHolder" bitmap resource.
#pragma once

#include <cstdint>

#include "XCtr/XAction.h"

ZYM_DECLARE_CLASS(EventTexturesAction);

class XContainer;

class EventTexturesAction : public XAction {
  ZYM_CLASS_EX(EventTexturesAction, XActionClass);
};

// The prefix of the placeholder bitmap resources that hold an event's
// pictures ("EventPlaceHolder1" to "EventPlaceHolder3").
inline constexpr const char* kEventPlaceHolderPrefix = "EventPlaceHolder";

// The placeholder resource whose picture a banner texture of the name
// takes: the banner's three authored textures "maya:Fairway_file17",
// "maya:Fairway_file18" and "maya:file19" take the first, second and third
// placeholder; a texture whose name begins with the prefix (one swapped
// before) takes the resource of its own name. Null for any other texture.
const char* EventPlaceHolderFor(const char* pTextureName);

// The visitor of texture maps: a map whose texture names a placeholder
// takes that placeholder's picture, both marked changed and the picture
// named after the placeholder, so that the next event finds it by the
// prefix. A map whose placeholder is missing or holds no picture keeps its
// texture. Returns 0 so that the walk goes on.
int32_t FindMeshTextures(XActionBase* pAction, XContainer* pMap);
