#include "shell/PlobsVAZComposition.h"

#include "ai/AIRopeManService.h"
#include "ai/ComputerPlayerService.h"
#include "ai/ShotPlannerService.h"
#include "ai/api/IComputerPlayer.h"
#include "ai/api/IShotPlanner.h"
#include "backdrop/BackdropService.h"
#include "backdrop/BubblesService.h"
#include "backdrop/api/IBackdrop.h"
#include "base/GameInterfaceSlotBase.h"
#include "battle/BattleObjectsService.h"
#include "battle/NinjaRopeService.h"
#include "battle/PracticeRangeService.h"
#include "battle/api/IBattleObjects.h"
#include "battle/api/IPracticeRange.h"
#include "camera/CamerasService.h"
#include "camera/api/ICameras.h"
#include "course/CoursePlobObjectsService.h"
#include "course/HazardsService.h"
#include "course/api/IHazards.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/ExplosionsService.h"
#include "creatures/api/ICreatures.h"
#include "creatures/api/ICurrentPlob.h"
#include "creatures/api/IExplosions.h"
#include "flow/GameFlowService.h"
#include "flow/api/IGameFlow.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "frontend/api/IFrontEnd.h"
#include "frontend/api/IWindows.h"
#include "golf/WeaponsService.h"
#include "golf/api/IWeapons.h"
#include "golfhud/GolfHudService.h"
#include "hud/HudService.h"
#include "hud/HudVisualsService.h"
#include "hud/api/IEntityVisuals.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "input/api/IInputService.h"
#include "landscape/LandscapeService.h"
#include "landscape/api/ILandscapeService.h"
#include "match/LobbyMatchStartService.h"
#include "online/BoardSocialService.h"
#include "online/LobbyService.h"
#include "online/MatchDriverService.h"
#include "online/NetworkedMatchService.h"
#include "online/OnlineAccountService.h"
#include "online/OnlineFrontEndService.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "online/SteamLobbyScreenService.h"
#include "online/api/IMatchDriver.h"
#include "online/api/INetwork.h"
#include "online/api/ISteamLobbyScreen.h"
#include "physics/CollisionsService.h"
#include "physics/api/ICollisions.h"
#include "profile/ProfileService.h"
#include "profile/api/IProfileService.h"
#include "scorecard/ScorecardService.h"
#include "scorecard/api/IScorecard.h"
#include "scoring/StatsService.h"
#include "scoring/api/IStats.h"
#include "screens/ScreensPlobStatesService.h"
#include "screens/ScreensService.h"
#include "screens/SetUpScreensService.h"
#include "screens/api/IPlobStates.h"
#include "screens/api/IScreens.h"
#include "screens/api/ISetUpScreens.h"
#include "shell/ApplicationService.h"
#include "shell/api/IApplication.h"
#include "social/GamerProfilesService.h"
#include "sound/SoundService.h"
#include "sound/api/ISoundService.h"
#include "steamservice/SteamLobbyService.h"
#include "steamservice/api/ILobbyService.h"
#include "turns/GameLogicService.h"
#include "turns/TurnsService.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"
#include "tutorials/TutorialsService.h"
#include "tutorials/api/ITutorials.h"
#include "widgets/AlertsService.h"
#include "widgets/MenusService.h"
#include "widgets/api/IAlerts.h"
#include "widgets/api/IMenus.h"

void PlobsVAZComposition::Compose() {
  g_App.Register(&ApplicationService::Instance());
  g_Flow.Register(&GameFlowService::Instance());
  g_FrontEnd.Register(&FrontEndService::Instance());
  g_Windows.Register(&WindowsService::Instance());
  g_Alerts.Register(&AlertsService::Instance());
  g_Screens.Register(&ScreensService::Instance());
  g_Profile.Register(&ProfileService::Instance());
  g_Network.Register(&OnlineService::Instance());
  g_LobbyService.Register(&SteamLobbyService::Instance());
  g_Input.Register(GameInputService::Instance());
  g_Sound.Register(SoundService::Instance());
  g_Visuals.Register(&HudVisualsService::Instance());
  g_Landscape.Register(&LandscapeService::Instance());
  g_Backdrop.Register(&BackdropService::Instance());
  g_Bubbles.Register(&BubblesService::Instance());
  g_Collisions.Register(&CollisionsService::Instance());
  g_Cameras.Register(&CamerasService::Instance());
  g_Menus.Register(&MenusService::Instance());
  g_PlobStates.Register(&ScreensPlobStatesService::Instance());
  g_Creatures.Register(&CreaturesService::Instance());
  g_InGame.Register(&GameLogicService::Instance());
  g_Stats.Register(&StatsService::Instance());
  g_PlobCourseObjects.Register(&CoursePlobObjectsService::Instance());
  g_CurrentPlob.Register(&CurrentPlobService::Instance());
  g_Weapons.Register(&WeaponsService::Instance());
  g_Tutorials.Register(&TutorialsService::Instance());
  g_Hazards.Register(&HazardsService::Instance());
  g_Turns.Register(&TurnsService::Instance());
  g_Hud.Register(&HudService::Instance());
  g_GolfHud.Register(&GolfHudService::Instance());
  g_Scorecard.Register(&ScorecardService::Instance());
  g_BattleObjects.Register(&BattleObjectsService::Instance());
  g_NinjaRope.Register(&NinjaRopeService::Instance());
  g_RopePlanner.Register(&AIRopeManService::Instance());
  g_OnlineScreens.Register(&OnlineScreensService::Instance());
  g_Lobby.Register(&LobbyService::Instance());
  g_OnlineAccount.Register(&OnlineAccountService::Instance());
  g_NetworkedMatch.Register(&NetworkedMatchService::Instance());
  g_LobbyMatchStart.Register(&LobbyMatchStartService::Instance());
  g_SteamLobbyScreen.Register(&SteamLobbyScreenService::Instance());
  g_MatchDriver.Register(&MatchDriverService::Instance());
  g_BoardSocial.Register(&BoardSocialService::Instance());
  g_OnlineFrontEnd.Register(&OnlineFrontEndService::Instance());
  g_GamerProfiles.Register(&GamerProfilesService::Instance());
  g_ComputerPlayer.Register(&ComputerPlayerService::Instance());
  g_SetUpScreens.Register(&SetUpScreensService::Instance());
  g_ShotPlanner.Register(&ShotPlannerService::Instance());
  g_Explosions.Register(&ExplosionsService::Instance());
  g_PracticeRange.Register(&PracticeRangeService::Instance());
  GameInterfaceSlotBase::ReportUnregistered();
}

void PlobsVAZComposition::Decompose() {
  g_PracticeRange.Register(nullptr);
  g_Explosions.Register(nullptr);
  g_ShotPlanner.Register(nullptr);
  g_SetUpScreens.Register(nullptr);
  g_ComputerPlayer.Register(nullptr);
  g_GamerProfiles.Register(nullptr);
  g_OnlineFrontEnd.Register(nullptr);
  g_BoardSocial.Register(nullptr);
  g_MatchDriver.Register(nullptr);
  g_SteamLobbyScreen.Register(nullptr);
  g_LobbyMatchStart.Register(nullptr);
  g_NetworkedMatch.Register(nullptr);
  g_OnlineAccount.Register(nullptr);
  g_Lobby.Register(nullptr);
  g_OnlineScreens.Register(nullptr);
  g_NinjaRope.Register(nullptr);
  g_RopePlanner.Register(nullptr);
  g_Scorecard.Register(nullptr);
  g_BattleObjects.Register(nullptr);
  g_GolfHud.Register(nullptr);
  g_Hud.Register(nullptr);
  g_Turns.Register(nullptr);
  g_Hazards.Register(nullptr);
  g_Tutorials.Register(nullptr);
  g_Weapons.Register(nullptr);
  g_CurrentPlob.Register(nullptr);
  g_Stats.Register(nullptr);
  g_InGame.Register(nullptr);
  g_Creatures.Register(nullptr);
  g_PlobStates.Register(nullptr);
  g_Menus.Register(nullptr);
  g_Cameras.Register(nullptr);
  g_Collisions.Register(nullptr);
  g_Bubbles.Register(nullptr);
  g_Backdrop.Register(nullptr);
  g_Landscape.Register(nullptr);
  g_Visuals.Register(nullptr);
  HudVisualsService::Instance().ReleaseReplayBanner();
  g_Sound.Register(nullptr);
  g_Input.Register(nullptr);
  g_LobbyService.Register(nullptr);
  g_Network.Register(nullptr);
  g_Profile.Register(nullptr);
  g_Screens.Register(nullptr);
  g_Alerts.Register(nullptr);
  g_Windows.Register(nullptr);
  g_FrontEnd.Register(nullptr);
  g_Flow.Register(nullptr);
  g_App.Register(nullptr);
}
