#include "shell/PlobsVAZComposition.h"

#include "base/GameInterfaceSlotBase.h"
#include "creatures/ClubMeterNeighboursService.h"
#include "creatures/IPlobNeighbours.h"
#include "data/IEntityVisuals.h"
#include "flow/GameFlowService.h"
#include "golf/IClubMeterNeighbours.h"
#include "input/GameInputService.h"
#include "input/ISoundService.h"
#include "landscape/LandscapeService.h"
#include "profile/ProfileService.h"
#include "scoring/IMatchNeighbours.h"
#include "scoring/IScoringNeighbours.h"
#include "shell/ApplicationService.h"
#include "sound/SoundService.h"
#include "tasks/IApplication.h"
#include "tasks/IGameFlow.h"
#include "tasks/IInputService.h"
#include "tasks/ILandscapeService.h"
#include "tasks/IProfileService.h"
#include "turns/MatchNeighboursService.h"
#include "turns/PlobNeighboursService.h"
#include "turns/ScoringNeighboursService.h"
#include "visuals/EntityVisualsService.h"

void PlobsVAZComposition::Compose() {
  g_App.Register(&ApplicationService::Instance());
  g_Flow.Register(&GameFlowService::Instance());
  g_Profile.Register(&ProfileService::Instance());
  g_Input.Register(GameInputService::Instance());
  g_Sound.Register(SoundService::Instance());
  g_Visuals.Register(&EntityVisualsService::Instance());
  g_Landscape.Register(&LandscapeService::Instance());
  g_PlobNeighbours.Register(&PlobNeighboursService::Instance());
  g_ClubMeterNeighbours.Register(&ClubMeterNeighboursService::Instance());
  g_ScoringNeighbours.Register(&ScoringNeighboursService::Instance());
  g_MatchNeighbours.Register(&MatchNeighboursService::Instance());
  GameInterfaceSlotBase::ReportUnregistered();
}

void PlobsVAZComposition::Decompose() {
  g_MatchNeighbours.Register(nullptr);
  g_ScoringNeighbours.Register(nullptr);
  g_ClubMeterNeighbours.Register(nullptr);
  g_PlobNeighbours.Register(nullptr);
  g_Landscape.Register(nullptr);
  g_Visuals.Register(nullptr);
  EntityVisualsService::Instance().ReleaseReplayBanner();
  g_Sound.Register(nullptr);
  g_Input.Register(nullptr);
  g_Profile.Register(nullptr);
  g_Flow.Register(nullptr);
  g_App.Register(nullptr);
}
