/*
 * Stands in for the entity visuals as an object that does nothing, so that callers going through
 * g_Visuals need no null test. Loaders and drawing calls return at once, and queries give the
 * answer that lets the caller carry on without a picture, mesh or banner.
 */
#include "visuals/api/EntityVisualsFallback.h"

namespace {
EntityVisualsFallback l_theEntityVisualsFallback;
}  // namespace

// Must stay below the fallback object: objects in one source file are constructed in the order of
// their definitions, and the slot takes a reference to it.
GameInterfaceSlot<IEntityVisuals> g_Visuals("IEntityVisuals", l_theEntityVisualsFallback);

const FlagData* EntityVisualsFallback::GetFlag(uint32_t) { return nullptr; }
void EntityVisualsFallback::RenderTeamFlag(TeamData*) {}
void EntityVisualsFallback::LoadLandscapePacks() {}
void EntityVisualsFallback::LoadFlags() {}
void EntityVisualsFallback::LoadPlobAddons() {}
bool EntityVisualsFallback::DressPlob(unsigned char, unsigned char, unsigned int, BaseMesh*, bool, bool) {
  return false;
}
bool EntityVisualsFallback::DressClub(unsigned char, BaseMesh*) { return false; }
void EntityVisualsFallback::LoadScorch() {}
// Every output is written even though the answer is false, so a caller never reads an unset
// pointer or size.
bool EntityVisualsFallback::GetCraterPictures(const uint8_t*& pMask, uint32_t& maskWidth, uint32_t& maskHeight,
                                              const uint32_t*& pScorch, uint32_t& scorchWidth, uint32_t& scorchHeight) {
  pMask = nullptr;
  pScorch = nullptr;
  maskWidth = maskHeight = scorchWidth = scorchHeight = 0;
  return false;
}
void EntityVisualsFallback::AddCustomDrawRenderingHook() {}
void EntityVisualsFallback::RegisterCustomDrawCallbacks(XGraphicalResourceManager*) {}
void EntityVisualsFallback::StartFade(uint32_t, float, bool, bool) {}
void EntityVisualsFallback::CreateReplayBanner(TaskObject*, float) {}
void EntityVisualsFallback::CreateReplayBannerMesh(float) {}
bool EntityVisualsFallback::HasReplayBannerMesh() { return false; }
void EntityVisualsFallback::DestroyReplayBannerMesh() {}
void EntityVisualsFallback::PlayReplayBannerAnimation(const char*, float, bool) {}
// True, so that a caller waiting for the animation's end moves on.
bool EntityVisualsFallback::IsReplayBannerAnimationFinished() { return true; }
