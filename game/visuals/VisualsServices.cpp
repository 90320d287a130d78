#include "visuals/VisualsServices.h"

#include "base/ServiceRegistry.h"
#include "visuals/EntityVisualsService.h"

namespace {
// The service outlives the game's tasks: the banner it keeps is let go
// once its slot is cleared.
void ReleaseReplayBanner() { EntityVisualsService::Instance().ReleaseReplayBanner(); }
}  // namespace

void RegisterVisualsServices(ServiceRegistry& registry) {
  registry.Add(g_Visuals, &EntityVisualsService::Instance(), ReleaseReplayBanner);
}
