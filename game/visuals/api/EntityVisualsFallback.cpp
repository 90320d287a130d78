#include "visuals/api/EntityVisualsFallback.h"

namespace {
EntityVisualsFallback l_theEntityVisualsFallback;
}  // namespace

GameInterfaceSlot<IEntityVisuals> g_Visuals("IEntityVisuals", l_theEntityVisualsFallback);

const FlagData* EntityVisualsFallback::GetFlag(uint32_t) { return nullptr; }
void EntityVisualsFallback::RenderTeamFlag(TeamData*) {}
void EntityVisualsFallback::LoadLandscapePacks() {}
void EntityVisualsFallback::LoadFlags() {}
void EntityVisualsFallback::LoadPlobAddons() {}
void EntityVisualsFallback::AddCustomDrawRenderingHook() {}
void EntityVisualsFallback::RegisterCustomDrawCallbacks(XGraphicalResourceManager*) {}
void EntityVisualsFallback::StartFade(uint32_t, float, bool, bool) {}
void EntityVisualsFallback::CreateReplayBanner(TaskObject*, float) {}
void EntityVisualsFallback::CreateReplayBannerMesh(float) {}
bool EntityVisualsFallback::HasReplayBannerMesh() { return false; }
void EntityVisualsFallback::DestroyReplayBannerMesh() {}
void EntityVisualsFallback::PlayReplayBannerAnimation(const char*, float, bool) {}
bool EntityVisualsFallback::IsReplayBannerAnimationFinished() { return true; }
