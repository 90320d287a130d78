#include "screens/ScreensClasses.h"

#include "XBase/ZymClassManager.h"
#include "screens/AchievementsScreen_PC.h"
#include "screens/AttractScreen.h"
#include "screens/CampaignGameScreen.h"
#include "screens/CampaignScreen.h"
#include "screens/CareerScreen.h"
#include "screens/ChallengeGridItem.h"
#include "screens/ControllerScreen.h"
#include "screens/ControllerScreenPC.h"
#include "screens/CreditsScreen.h"
#include "screens/CustomiseChatScreen.h"
#include "screens/CustomiseSchemeScreen.h"
#include "screens/CustomiseScreen.h"
#include "screens/CustomiseTeamScreen.h"
#include "screens/DLCCampaignScreen.h"
#include "screens/DebugScreen.h"
#include "screens/GameSetUp.h"
#include "screens/GolferMenuItem.h"
#include "screens/HelpIndexScreen.h"
#include "screens/HelpTopicScreen.h"
#include "screens/HoleGridItem.h"
#include "screens/HostsCustomSchemeScreen.h"
#include "screens/IngameStatsScreen.h"
#include "screens/IntroWizPostTutorialScreen.h"
#include "screens/IntroWizard.h"
#include "screens/LandscapeScreenWrapper.h"
#include "screens/LanguageScreen.h"
#include "screens/LinksScreen.h"
#include "screens/LocationScreen.h"
#include "screens/ManageSchemesScreen.h"
#include "screens/ManageTeamsScreen.h"
#include "screens/MedalCabinetScreen.h"
#include "screens/MedalNotifyScreen.h"
#include "screens/MoviesSelectScreen.h"
#include "screens/MultiGameTypeScreen.h"
#include "screens/MultiHoleScreen.h"
#include "screens/MultiHotSeatScreen.h"
#include "screens/MultiPlayerScreen.h"
#include "screens/NewLandscapeScreen.h"
#include "screens/NewMainScreen.h"
#include "screens/NextHoleScreen.h"
#include "screens/OfflineStatsScreen.h"
#include "screens/Options_ZUB2Screen.h"
#include "screens/PlobCustomisationScreen.h"
#include "screens/PlobSelectScreen.h"
#include "screens/PostSinglePlayerScreen.h"
#include "screens/PostTutorialScreen.h"
#include "screens/PuzzleGameScreen.h"
#include "screens/ResultsScreen.h"
#include "screens/RuvaChallengeHoleScreen.h"
#include "screens/RuvaChallengeTypeScreen.h"
#include "screens/RuvaFoyerScreen.h"
#include "screens/RuvaGameSettingsScreen.h"
#include "screens/RuvaMultiplayerScreen.h"
#include "screens/RuvaOptionsScreen.h"
#include "screens/RuvaRosterScreen.h"
#include "screens/RuvaShopScreen.h"
#include "screens/RuvaSinglePlayerScreen.h"
#include "screens/SchemeBox.h"
#include "screens/SelectGolferScreen.h"
#include "screens/SelectHoleScreen.h"
#include "screens/SelectItemScreen.h"
#include "screens/ShopScreen.h"
#include "screens/SinglePlayerScreen.h"
#include "screens/SoundScreen.h"
#include "screens/StartScreen.h"
#include "screens/SurvivalScreen.h"
#include "screens/TeafileScreen.h"
#include "screens/TeamBox.h"
#include "screens/TeamSelectScreen.h"
#include "screens/TeamStatsScreen.h"
#include "screens/TestArea.h"
#include "screens/TimeAttackGameScreen.h"
#include "screens/TournamentScreen.h"
#include "screens/TrainingGameScreen.h"
#include "screens/TrophyScreen.h"
#include "screens/UserProfileChangeScreen.h"
#include "screens/UserProfileDeleteScreen.h"
#include "screens/UserProfileEditScreen.h"
#include "screens/UserProfileHomeScreen.h"
#include "screens/UserProfileMainScreen.h"
#include "screens/UserProfileSelectScreen.h"
#include "screens/UserProfileViewScreen.h"
#include "screens/VideoScreen.h"
#include "screens/WarZoneMainMenuScreen.h"
#include "screens/WarZoneMissionScreen.h"
#include "screens/WarzoneRewardsScreen.h"
#include "screens/WhatsNewScreen.h"
#include "screens/WhatsNewTopicScreen.h"

void RegisterScreensClasses() {
  ZymClassManager::RegisterClass(NextHoleScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlobSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileHomeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(Options_ZUB2Screen_GetRegistrationClass());
  // The golf front end's screens: the attract screen, the profile choice,
  // the foyer, the single-player menu, the career course and hole choice
  // and the hole cell.
  ZymClassManager::RegisterClass(AttractScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaFoyerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaSinglePlayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CareerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(HoleGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(SelectHoleScreen_GetRegistrationClass());
  // The golf settings screens.
  ZymClassManager::RegisterClass(SoundScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(VideoScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaOptionsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaGameSettingsScreen_GetRegistrationClass());
  // The golf information screens: credits and how to play.
  ZymClassManager::RegisterClass(CreditsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(HelpIndexScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(HelpTopicScreen_GetRegistrationClass());
  // The controls screen.
  ZymClassManager::RegisterClass(ControllerScreenPC_GetRegistrationClass());
  ZymClassManager::RegisterClass(ControllerScreen_GetRegistrationClass());
  // The golf trophy room.
  ZymClassManager::RegisterClass(TrophyScreen_GetRegistrationClass());
  // The front-end screens: the landscape preview task and set-up screen,
  // the results, the single-player summary and the post-tutorial screens.
  ZymClassManager::RegisterClass(LandscapeScreenWrapper_GetRegistrationClass());
  ZymClassManager::RegisterClass(NewLandscapeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ResultsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(PostSinglePlayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(PostTutorialScreen_GetRegistrationClass());
  // The older front end: main and single-player menus, what's new, movies,
  // shop pages, language, links, location and achievements.
  ZymClassManager::RegisterClass(NewMainScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SinglePlayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WhatsNewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WhatsNewTopicScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MoviesSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ShopScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaShopScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SelectGolferScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(LanguageScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(LinksScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(LocationScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(AchievementsScreen_PC_GetRegistrationClass());
  // The hot-seat set-up, roster, course and hole choice; the tournament and
  // campaign screens.
  ZymClassManager::RegisterClass(MultiHotSeatScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaRosterScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MultiGameTypeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MultiHoleScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TournamentScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CampaignScreen_GetRegistrationClass());
  // The golf challenge type and hole choices.
  ZymClassManager::RegisterClass(RuvaChallengeTypeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaChallengeHoleScreen_GetRegistrationClass());
  // The golfer customisation and its item gallery.
  ZymClassManager::RegisterClass(PlobCustomisationScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SelectItemScreen_GetRegistrationClass());
  // The challenge cell and the golfer row, made by class only.
  ZymClassManager::RegisterClass(ChallengeGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(GolferMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(OfflineStatsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamStatsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaMultiplayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(StartScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(IngameStatsScreen_GetRegistrationClass());
  // The artillery single-player modes: game-mode choice, team choice,
  // campaign map and extra missions, war-zone menu, missions and rewards.
  ZymClassManager::RegisterClass(PuzzleGameScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TimeAttackGameScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TrainingGameScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SurvivalScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CampaignGameScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(DLCCampaignScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WarZoneMissionScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WarzoneRewardsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WarZoneMainMenuScreen_GetRegistrationClass());
  // The team and scheme editors, their holder screens, the customise menu
  // and the team and scheme management screens.
  ZymClassManager::RegisterClass(TeamBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(SchemeBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomiseTeamScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomiseSchemeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomiseScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(HostsCustomSchemeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ManageTeamsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ManageSchemesScreen_GetRegistrationClass());
  // The profile menu, its change, delete and editor screens, the
  // quick-chat editor, the medal screens, the gamer profile view and the
  // downloaded flag box, the first-run wizard and its after-tutorial screen.
  ZymClassManager::RegisterClass(UserProfileMainScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileChangeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileDeleteScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileEditScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomiseChatScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MedalCabinetScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MedalNotifyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeafileScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(IntroWizard_GetRegistrationClass());
  ZymClassManager::RegisterClass(IntroWizPostTutorialScreen_GetRegistrationClass());
  // The debug tools: the debug menu and the test area.
  ZymClassManager::RegisterClass(DebugScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TestArea_GetRegistrationClass());
  ZymClassManager::RegisterClass(MultiPlayerScreen_GetRegistrationClass());
}
