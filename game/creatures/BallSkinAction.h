// BallSkinAction: the scene-graph walk that gives the small ball at a
// creature's feet the ball picture of its team. It walks the ball mesh's
// graph as every action does and hands each texture map it reaches to
// FindBallMeshTextures.
#pragma once

#include <cstdint>

#include "XCtr/XAction.h"

ZYM_DECLARE_CLASS(BallSkinAction);

class XContainer;

class BallSkinAction : public XAction {
  ZYM_CLASS_EX(BallSkinAction, XActionClass);
};

// The name of the bitmap resource whose picture skins the ball.
inline constexpr const char* kBallPlaceholderName = "PlobBallPlaceholder";

// The visitor of texture maps: the placeholder's picture replaces the map's
// texture, both marked changed and the texture named after the resource.
// Without a placeholder picture the map keeps its texture. Returns 0 so
// that the walk goes on.
int32_t FindBallMeshTextures(XActionBase* pAction, XContainer* pMap);
