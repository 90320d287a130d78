#include "shell/PlobsVAZComposition.h"

#include "ai/AIRopeManService.h"
#include "ai/ComputerPlayerService.h"
#include "ai/ShotPlannerService.h"
#include "backdrop/BackdropService.h"
#include "backdrop/BubblesService.h"
#include "base/GameInterfaceSlotBase.h"
#include "battle/BattleObjectsService.h"
#include "battle/NinjaRopeService.h"
#include "battle/PracticeRangeService.h"
#include "camera/CamerasService.h"
#include "course/CoursePlobObjectsService.h"
#include "course/HazardsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/ExplosionsService.h"
#include "creatures/IComputerPlayer.h"
#include "creatures/IPlobStates.h"
#include "data/ICollisions.h"
#include "data/ICreatures.h"
#include "data/IEntityVisuals.h"
#include "data/IGameLogic.h"
#include "data/IHazards.h"
#include "data/IHud.h"
#include "data/IPracticeRange.h"
#include "data/ISetUpScreens.h"
#include "data/IShotPlanner.h"
#include "data/IStats.h"
#include "data/ITurns.h"
#include "data/IWeapons.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "golf/IBattleObjects.h"
#include "golf/ICurrentPlob.h"
#include "golf/IExplosions.h"
#include "golf/WeaponsService.h"
#include "golfhud/GolfHudService.h"
#include "hud/HudService.h"
#include "hud/HudVisualsService.h"
#include "input/GameInputService.h"
#include "input/ISoundService.h"
#include "input/ITutorials.h"
#include "landscape/IBackdrop.h"
#include "landscape/ICameras.h"
#include "landscape/IMenus.h"
#include "landscape/LandscapeService.h"
#include "match/IMatchDriver.h"
#include "match/ISteamLobbyScreen.h"
#include "match/LobbyMatchStartService.h"
#include "net/ILobbyService.h"
#include "online/BoardSocialService.h"
#include "online/LobbyService.h"
#include "online/MatchDriverService.h"
#include "online/NetworkedMatchService.h"
#include "online/OnlineAccountService.h"
#include "online/OnlineFrontEndService.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "online/SteamLobbyScreenService.h"
#include "physics/CollisionsService.h"
#include "profile/ProfileService.h"
#include "scorecard/ScorecardService.h"
#include "scoring/StatsService.h"
#include "screens/ScreensPlobStatesService.h"
#include "screens/ScreensService.h"
#include "screens/SetUpScreensService.h"
#include "shell/ApplicationService.h"
#include "social/GamerProfilesService.h"
#include "sound/SoundService.h"
#include "steamservice/SteamLobbyService.h"
#include "tasks/IAlerts.h"
#include "tasks/IApplication.h"
#include "tasks/IFrontEnd.h"
#include "tasks/IGameFlow.h"
#include "tasks/IInputService.h"
#include "tasks/ILandscapeService.h"
#include "tasks/INetwork.h"
#include "tasks/IProfileService.h"
#include "tasks/IScorecard.h"
#include "tasks/IScreens.h"
#include "tasks/IWindows.h"
#include "turns/GameLogicService.h"
#include "turns/TurnsService.h"
#include "tutorials/TutorialsService.h"
#include "widgets/AlertsService.h"
#include "widgets/MenusService.h"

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
