/*
 * Hands the class manager one registration class for each screen, box and grid or menu item whose
 * header is included below. A single function does it as a flat run of calls: each
 * X_GetRegistrationClass() result goes straight into ZymClassManager::RegisterClass, and no call
 * uses anything from an earlier one. There are no conditions, so the golf, artillery, older
 * front-end and debug classes are registered together whichever game is played. No screen is
 * created or pushed here; the code that opens screens is separate and works on the classes
 * themselves.
 */
#include "screens/ScreensClasses.h"

#include "XBase/ZymClassManager.h"
#include "screens/PromptScreen.h"
#include "screens/career/CampaignScreen.h"
#include "screens/career/CareerScreen.h"
#include "screens/career/ChallengeGridItem.h"
#include "screens/career/HoleGridItem.h"
#include "screens/career/NextHoleScreen.h"
#include "screens/career/RuvaChallengeHoleScreen.h"
#include "screens/career/RuvaChallengeTypeScreen.h"
#include "screens/career/SelectHoleScreen.h"
#include "screens/career/TournamentScreen.h"
#include "screens/career/TrophyScreen.h"
#include "screens/debug/DebugScreen.h"
#include "screens/debug/TestArea.h"
#include "screens/foyer/AttractScreen.h"
#include "screens/foyer/NewMainScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/foyer/RuvaSinglePlayerScreen.h"
#include "screens/foyer/SinglePlayerScreen.h"
#include "screens/foyer/StartScreen.h"
#include "screens/golfers/GolferMenuItem.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/golfers/SelectGolferScreen.h"
#include "screens/golfers/SelectItemScreen.h"
#include "screens/help/CreditsScreen.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/help/HelpTopicScreen.h"
#include "screens/help/LinksScreen.h"
#include "screens/help/MoviesSelectScreen.h"
#include "screens/help/WhatsNewScreen.h"
#include "screens/help/WhatsNewTopicScreen.h"
#include "screens/hotseat/MultiGameTypeScreen.h"
#include "screens/hotseat/MultiHoleScreen.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "screens/hotseat/RuvaMultiplayerScreen.h"
#include "screens/hotseat/RuvaRosterScreen.h"
#include "screens/intro/IntroWizPostTutorialScreen.h"
#include "screens/intro/IntroWizard.h"
#include "screens/intro/PostTutorialScreen.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "screens/modes/CampaignGameScreen.h"
#include "screens/modes/DLCCampaignScreen.h"
#include "screens/modes/PuzzleGameScreen.h"
#include "screens/modes/SurvivalScreen.h"
#include "screens/modes/TeamSelectScreen.h"
#include "screens/modes/TimeAttackGameScreen.h"
#include "screens/modes/TrainingGameScreen.h"
#include "screens/modes/WarZoneMainMenuScreen.h"
#include "screens/modes/WarZoneMissionScreen.h"
#include "screens/modes/WarzoneRewardsScreen.h"
#include "screens/profile/AchievementsScreen_PC.h"
#include "screens/profile/CustomiseChatScreen.h"
#include "screens/profile/LocationScreen.h"
#include "screens/profile/MedalBox.h"
#include "screens/profile/MedalCabinetScreen.h"
#include "screens/profile/MedalNotifyScreen.h"
#include "screens/profile/TeafileScreen.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "screens/profile/UserProfileDeleteScreen.h"
#include "screens/profile/UserProfileEditScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "screens/profile/UserProfileMainScreen.h"
#include "screens/profile/UserProfileSelectScreen.h"
#include "screens/profile/UserProfileViewScreen.h"
#include "screens/results/IngameStatsScreen.h"
#include "screens/results/OfflineStatsScreen.h"
#include "screens/results/PostSinglePlayerScreen.h"
#include "screens/results/ResultsScreen.h"
#include "screens/results/TeamStatsScreen.h"
#include "screens/settings/ControllerScreen.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/settings/LanguageScreen.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "screens/settings/RuvaGameSettingsScreen.h"
#include "screens/settings/RuvaOptionsScreen.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "screens/setup/CustomiseScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/GameSetUp.h"
#include "screens/setup/HostsCustomSchemeScreen.h"
#include "screens/setup/ManageSchemesScreen.h"
#include "screens/setup/ManageTeamsScreen.h"
#include "screens/setup/MultiPlayerScreen.h"
#include "screens/setup/SchemeBox.h"
#include "screens/setup/TeamBox.h"
#include "screens/shop/RuvaShopScreen.h"
#include "screens/shop/ShopScreen.h"

// Adding a screen takes two edits: its header in the include list and one RegisterClass line here.
// Nothing compares the two lists, so a header without its line still compiles and the class is
// simply not registered by this function. At present they match one to one, and each class appears
// once; keep it so when moving a line between groups. The group comments are for reading only, as
// the code treats the run as one list.
void RegisterScreensClasses() {
  // Registration carries the class and none of the screen's state. What this screen opens with
  // comes from elsewhere: a challenge number and a flag given to ScreenStackPush, and the statics
  // ms_bRestartStandardMatch and ms_bReplayCareerHole, which ScreensFrontendHooksService raises.
  ZymClassManager::RegisterClass(NextHoleScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlobSelectScreen_GetRegistrationClass());
  // Despite its name this is the class behind the pause menu:
  // ScreensFrontendHooksService::PushPauseMenu pushes it, and IsPauseMenuOnScreen asks it whether
  // it is showing. UserProfileMainScreen, registered with the profile group further down, is a
  // different class.
  ZymClassManager::RegisterClass(UserProfileHomeScreen_GetRegistrationClass());
  // A separate class from RuvaOptionsScreen in the settings group below. Both are registered, so a
  // change to one options screen does not reach the other through this list.
  ZymClassManager::RegisterClass(Options_ZUB2Screen_GetRegistrationClass());
  // The golf front end's screens: the attract screen, the profile choice,
  // the foyer, the single-player menu, the career course and hole choice
  // and the hole cell.
  ZymClassManager::RegisterClass(AttractScreen_GetRegistrationClass());
  // The profile choice that PushProfileSelectScreen opens.
  ZymClassManager::RegisterClass(UserProfileSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaFoyerScreen_GetRegistrationClass());
  // Not to be confused with SinglePlayerScreen, which is registered with the older front end.
  // PushRuvaSinglePlayerScreen opens this one.
  ZymClassManager::RegisterClass(RuvaSinglePlayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(CareerScreen_GetRegistrationClass());
  // A cell inside a grid, not a screen on the stack:
  // ScreensFrontendHooksService::CreateHoleGridItem makes it with HoleGridItem::Create and hands
  // it out as a plain BaseWindow.
  ZymClassManager::RegisterClass(HoleGridItem_GetRegistrationClass());
  // Its push needs a course. When the hooks service opens the screen it passes back the class's
  // own c_ChosenCourse, so the hole choice returns for the course chosen last.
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
  // Two controller classes are registered side by side. The hooks service's lock, key-changed,
  // input and mapping calls go to ControllerScreenPC, so behaviour added to this class is not
  // reached by them.
  ZymClassManager::RegisterClass(ControllerScreen_GetRegistrationClass());
  // The golf trophy room.
  ZymClassManager::RegisterClass(TrophyScreen_GetRegistrationClass());
  // The front-end screens: the landscape preview task and set-up screen,
  // the results, the single-player summary and the post-tutorial screens.
  ZymClassManager::RegisterClass(LandscapeScreenWrapper_GetRegistrationClass());
  ZymClassManager::RegisterClass(NewLandscapeScreen_GetRegistrationClass());
  // The class keeps a static c_pTheInstance, which HasResultsScreen reads to tell whether a
  // results screen exists.
  ZymClassManager::RegisterClass(ResultsScreen_GetRegistrationClass());
  // Like ResultsScreen it is pushed with a callback for the player's choice to continue, but it
  // takes no result lines.
  ZymClassManager::RegisterClass(PostSinglePlayerScreen_GetRegistrationClass());
  // The wizard has its own class for the step after a tutorial, IntroWizPostTutorialScreen,
  // registered next to IntroWizard further down. Check which of the two a flow uses before
  // changing either.
  ZymClassManager::RegisterClass(PostTutorialScreen_GetRegistrationClass());
  // The older front end: main and single-player menus, what's new, movies,
  // shop pages, language, links, location and achievements.
  ZymClassManager::RegisterClass(NewMainScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SinglePlayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WhatsNewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WhatsNewTopicScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MoviesSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ShopScreen_GetRegistrationClass());
  // Both shop classes stay registered: this one and ShopScreen on the line above are independent
  // entries, and neither replaces the other.
  ZymClassManager::RegisterClass(RuvaShopScreen_GetRegistrationClass());
  // The golfer choice sits among the older menus although the group comment does not name it; its
  // header comes from the golfers folder.
  ZymClassManager::RegisterClass(SelectGolferScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(LanguageScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(LinksScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(LocationScreen_GetRegistrationClass());
  // The accessor is the class name plus _GetRegistrationClass, so the _PC suffix stays in the
  // middle here. ControllerScreenPC has no underscore before its PC, and a new line must copy the
  // class's exact spelling.
  ZymClassManager::RegisterClass(AchievementsScreen_PC_GetRegistrationClass());
  // The hot-seat set-up, roster, course and hole choice; the tournament and
  // campaign screens.
  ZymClassManager::RegisterClass(MultiHotSeatScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaRosterScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MultiGameTypeScreen_GetRegistrationClass());
  // The hot-seat counterpart of the hole choice, a class apart from SelectHoleScreen in the career
  // group.
  ZymClassManager::RegisterClass(MultiHoleScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TournamentScreen_GetRegistrationClass());
  // CampaignScreen lives in the career folder. CampaignGameScreen, registered with the artillery
  // modes, is another class and is the one PlayCampaign starts.
  ZymClassManager::RegisterClass(CampaignScreen_GetRegistrationClass());
  // The golf challenge type and hole choices.
  ZymClassManager::RegisterClass(RuvaChallengeTypeScreen_GetRegistrationClass());
  // Its push takes a game type. The hooks service hands back the static ms_GameType, so reopening
  // the screen keeps the type that was last set.
  ZymClassManager::RegisterClass(RuvaChallengeHoleScreen_GetRegistrationClass());
  // The golfer customisation and its item gallery.
  ZymClassManager::RegisterClass(PlobCustomisationScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SelectItemScreen_GetRegistrationClass());
  // The challenge cell and the golfer row, made by class only.
  ZymClassManager::RegisterClass(ChallengeGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(GolferMenuItem_GetRegistrationClass());
  // From here to IngameStatsScreen the entries belong to no single group: their headers come from
  // the setup, results, hotseat and foyer folders, and the comment about the cell and the row
  // above does not cover them.
  ZymClassManager::RegisterClass(GameSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(OfflineStatsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamStatsScreen_GetRegistrationClass());
  // Spelled with a small p in Multiplayer. MultiPlayerScreen, with a capital P and no prefix, is
  // registered near the end and is a separate class.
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
  // The hook named PlayWarZoneMission starts its mission through this class, not through
  // WarZoneMissionScreen on the next line.
  ZymClassManager::RegisterClass(DLCCampaignScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WarZoneMissionScreen_GetRegistrationClass());
  // Here Warzone has a small z, unlike its two neighbours, and C++ names are case-sensitive, so
  // the spelling has to stay in step with the header.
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
  // The box this cabinet uses, MedalBox, is registered in the last line of the function rather
  // than beside it.
  ZymClassManager::RegisterClass(MedalCabinetScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MedalNotifyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeafileScreen_GetRegistrationClass());
  // Beyond its registration the wizard is driven through statics: ScreensHooksFallback calls
  // Begin, Leave and UseTeam on the class, reads c_uCurrentState, and reaches the running wizard
  // through c_pTheInstance.
  ZymClassManager::RegisterClass(IntroWizard_GetRegistrationClass());
  ZymClassManager::RegisterClass(IntroWizPostTutorialScreen_GetRegistrationClass());
  // The debug tools: the debug menu and the test area.
  ZymClassManager::RegisterClass(DebugScreen_GetRegistrationClass());
  // No build switch surrounds the debug entries, so both are registered in every build that
  // compiles this function.
  ZymClassManager::RegisterClass(TestArea_GetRegistrationClass());
  // Belongs to the setup folder, not to the debug tools above it.
  ZymClassManager::RegisterClass(MultiPlayerScreen_GetRegistrationClass());
  // The prompt screen and the medal cabinet's box.
  ZymClassManager::RegisterClass(PromptScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(MedalBox_GetRegistrationClass());
}
