#include "shell/PlobsVAZComposition.h"

#include "ai/AICameraNeighboursService.h"
#include "ai/AIGameLogicService.h"
#include "ai/AIRopeManService.h"
#include "ai/AIWeaponNeighboursService.h"
#include "base/GameInterfaceSlotBase.h"
#include "battle/BattleObjectsService.h"
#include "battle/BattlePlobNeighboursService.h"
#include "battle/NinjaRopeService.h"
#include "camera/ICameraNeighbours.h"
#include "course/CourseMatchNeighboursService.h"
#include "course/CoursePhysicsNeighboursService.h"
#include "course/CoursePlobObjectsService.h"
#include "course/CourseTurnNeighboursService.h"
#include "creatures/CreaturesService.h"
#include "creatures/IPlobNeighbours.h"
#include "creatures/IPlobStates.h"
#include "data/IEntityVisuals.h"
#include "data/IGameLogic.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontEndService.h"
#include "frontend/FrontendHooks.h"
#include "frontend/ScorecardHooks.h"
#include "golf/IBattleObjects.h"
#include "golf/ICreatures.h"
#include "golf/IWeaponNeighbours.h"
#include "golfhud/GolfHudService.h"
#include "hud/HudEventsSFXNeighboursService.h"
#include "hud/HudTurnNeighboursService.h"
#include "hud/HudVisualsService.h"
#include "hud/IntroCameraNeighboursService.h"
#include "input/GameInputService.h"
#include "input/ISoundService.h"
#include "landscape/ILandscapeNeighbours.h"
#include "landscape/LandscapeService.h"
#include "net/ILobbyService.h"
#include "net/NetworkService.h"
#include "online/BoardSocialService.h"
#include "online/LobbyMatchStartService.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "online/OnlineSocialService.h"
#include "online/SteamLobbyService.h"
#include "physics/IPhysicsNeighbours.h"
#include "profile/ProfileService.h"
#include "scorecard/ScorecardHooksService.h"
#include "scoring/IEventsSFXNeighbours.h"
#include "scoring/IMatchNeighbours.h"
#include "scoring/IScoringNeighbours.h"
#include "screens/ScreensFrontendHooksService.h"
#include "screens/ScreensPlobNeighboursService.h"
#include "screens/ScreensPlobStatesService.h"
#include "screens/ScreensTurnNeighboursService.h"
#include "shell/ApplicationService.h"
#include "social/GamerProfilesService.h"
#include "sound/SoundService.h"
#include "tasks/IApplication.h"
#include "tasks/IFrontEnd.h"
#include "tasks/IGameFlow.h"
#include "tasks/IInputService.h"
#include "tasks/ILandscapeService.h"
#include "tasks/INetwork.h"
#include "tasks/IProfileService.h"
#include "turns/GameLogicService.h"
#include "turns/ITurnNeighbours.h"
#include "turns/ScoringNeighboursService.h"
#include "widgets/WidgetsLandscapeNeighboursService.h"
#include "widgets/WidgetsTurnNeighboursService.h"

void PlobsVAZComposition::Compose() {
  g_App.Register(&ApplicationService::Instance());
  g_Flow.Register(&GameFlowService::Instance());
  g_FrontEnd.Register(&FrontEndService::Instance());
  g_Profile.Register(&ProfileService::Instance());
  g_Network.Register(&OnlineService::Instance());
  g_LobbyService.Register(&SteamLobbyService::Instance());
  g_Input.Register(GameInputService::Instance());
  g_Sound.Register(SoundService::Instance());
  g_Visuals.Register(&HudVisualsService::Instance());
  g_Landscape.Register(&LandscapeService::Instance());
  g_LandscapeNeighbours.Register(&WidgetsLandscapeNeighboursService::Instance());
  g_FrontendHooks.Register(&ScreensFrontendHooksService::Instance());
  g_PlobNeighbours.Register(&ScreensPlobNeighboursService::Instance());
  g_PlobStates.Register(&ScreensPlobStatesService::Instance());
  g_Creatures.Register(&CreaturesService::Instance());
  g_InGame.Register(&AIGameLogicService::Instance());
  g_PhysicsNeighbours.Register(&CoursePhysicsNeighboursService::Instance());
  g_PlobCourseObjects.Register(&CoursePlobObjectsService::Instance());
  g_WeaponNeighbours.Register(&AIWeaponNeighboursService::Instance());
  g_TurnNeighbours.Register(&ScreensTurnNeighboursService::Instance());
  g_CameraNeighbours.Register(&AICameraNeighboursService::Instance());
  g_ScoringNeighbours.Register(&ScoringNeighboursService::Instance());
  g_MatchNeighbours.Register(&CourseMatchNeighboursService::Instance());
  g_EventsSFXNeighbours.Register(&HudEventsSFXNeighboursService::Instance());
  g_GolfHud.Register(&GolfHudService::Instance());
  g_ScorecardHooks.Register(&ScorecardHooksService::Instance());
  g_BattleObjects.Register(&BattleObjectsService::Instance());
  g_NinjaRope.Register(&NinjaRopeService::Instance());
  g_RopePlanner.Register(&AIRopeManService::Instance());
  g_ScreensHooks.Register(&OnlineScreensService::Instance());
  g_LobbyMatchStart.Register(&LobbyMatchStartService::Instance());
  g_BoardSocial.Register(&BoardSocialService::Instance());
  g_SocialHooks.Register(&OnlineSocialService::Instance());
  g_GamerProfiles.Register(&GamerProfilesService::Instance());
  GameInterfaceSlotBase::ReportUnregistered();
}

void PlobsVAZComposition::Decompose() {
  g_GamerProfiles.Register(nullptr);
  g_SocialHooks.Register(nullptr);
  g_BoardSocial.Register(nullptr);
  g_LobbyMatchStart.Register(nullptr);
  g_ScreensHooks.Register(nullptr);
  g_NinjaRope.Register(nullptr);
  g_RopePlanner.Register(nullptr);
  g_ScorecardHooks.Register(nullptr);
  g_BattleObjects.Register(nullptr);
  g_GolfHud.Register(nullptr);
  g_EventsSFXNeighbours.Register(nullptr);
  g_MatchNeighbours.Register(nullptr);
  g_ScoringNeighbours.Register(nullptr);
  g_CameraNeighbours.Register(nullptr);
  g_TurnNeighbours.Register(nullptr);
  g_WeaponNeighbours.Register(nullptr);
  g_PhysicsNeighbours.Register(nullptr);
  g_InGame.Register(nullptr);
  g_Creatures.Register(nullptr);
  g_PlobStates.Register(nullptr);
  g_PlobNeighbours.Register(nullptr);
  g_LandscapeNeighbours.Register(nullptr);
  g_FrontendHooks.Register(nullptr);
  g_Landscape.Register(nullptr);
  g_Visuals.Register(nullptr);
  HudVisualsService::Instance().ReleaseReplayBanner();
  g_Sound.Register(nullptr);
  g_Input.Register(nullptr);
  g_LobbyService.Register(nullptr);
  g_Network.Register(nullptr);
  g_Profile.Register(nullptr);
  g_FrontEnd.Register(nullptr);
  g_Flow.Register(nullptr);
  g_App.Register(nullptr);
}
