// The game's start-up function: it hands every game class to the class
// manager.
#include "shell/PlobsVAZStartup.h"

#include "XBase/ZymClassManager.h"
#include "ai/AIMan.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BaseLava.h"
#include "backdrop/BaseWater.h"
#include "backdrop/BlurMan.h"
#include "backdrop/FrontendBackground.h"
#include "backdrop/IncidentalsMan.h"
#include "backdrop/MiniEmitterMan.h"
#include "backdrop/PCLava.h"
#include "backdrop/PCWater.h"
#include "backdrop/RevaruBackground.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "backdrop/WaterMan.h"
#include "battle/AirStrikeRound.h"
#include "battle/ArmageddonRound.h"
#include "battle/BananaRound.h"
#include "battle/BaseballBatRound.h"
#include "battle/BazookaRound.h"
#include "battle/BlowTorchRound.h"
#include "battle/BoomerangRound.h"
#include "battle/BuffaloRound.h"
#include "battle/BunkerBusterRound.h"
#include "battle/ClusterRound.h"
#include "battle/ConcreteDonkeyRound.h"
#include "battle/DirectFireRound.h"
#include "battle/DragonBallRound.h"
#include "battle/DynamiteRound.h"
#include "battle/EarthquakeRound.h"
#include "battle/ElectromagnetRound.h"
#include "battle/FerretRound.h"
#include "battle/FirePunchRound.h"
#include "battle/FiringRange.h"
#include "battle/Flame.h"
#include "battle/GasPumpRound.h"
#include "battle/GasStrikeRound.h"
#include "battle/GrenadeRound.h"
#include "battle/HolyHandGrenadeRound.h"
#include "battle/HomingRound.h"
#include "battle/KamikazeRound.h"
#include "battle/MineRound.h"
#include "battle/NapalmStrikeRound.h"
#include "battle/NinjaRope.h"
#include "battle/PetrolBombRound.h"
#include "battle/ProdRound.h"
#include "battle/SheepRound.h"
#include "battle/ShotgunRound.h"
#include "battle/TargetMan.h"
#include "battle/TermiteRound.h"
#include "battle/TotemRound.h"
#include "battle/UziRound.h"
#include "battle/WeaponTarget.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/ParserMan.h"
#include "course/Barrel.h"
#include "course/CivilianPlob.h"
#include "course/CrateHealth.h"
#include "course/CrateMan.h"
#include "course/CrateUtility.h"
#include "course/CrateWeapon.h"
#include "course/DestructibleHazard.h"
#include "course/Gravestone.h"
#include "course/Hazard.h"
#include "course/HazardsMan.h"
#include "course/InteractiveObj.h"
#include "course/InteractiveObjCannon.h"
#include "course/InteractiveObjGeneral.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjTeleport.h"
#include "course/InteractiveObjTransport.h"
#include "course/InteractiveObjWarp.h"
#include "course/LaserLightFantastic.h"
#include "course/MagnetHazard.h"
#include "course/MineHazard.h"
#include "course/MoleTransporterHazard.h"
#include "course/OldWomanHazard.h"
#include "course/PickupHazard.h"
#include "course/PowerSwitch.h"
#include "course/PowerSwitchMan.h"
#include "course/SentryGun.h"
#include "course/SheepHazard.h"
#include "course/TargetHazard.h"
#include "creatures/BallSkinAction.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/FlagData.h"
#include "data/GameScoreData.h"
#include "data/GamerData.h"
#include "data/HoleScoreData.h"
#include "data/LandRefData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "data/PlayerScoreData.h"
#include "data/RankData.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/SchemeData.h"
#include "data/ScriptMan.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"
#include "data/WeaponSchemeData.h"
#include "data/XCustomDraw.h"
#include "data/XWaterBack.h"
#include "data/XWaterFront.h"
#include "flow/Credits.h"
#include "flow/GameFlow.h"
#include "flow/LoadMan.h"
#include "flow/StartUp.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/CallbackPool.h"
#include "frontend/FrontendMan.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/ScrollingText.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "frontend/WrappedText.h"
#include "golf/CheckpointMan.h"
#include "golf/ProjectileRound.h"
#include "golf/Round.h"
#include "golf/RuvaBallRound.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/RuvaMineRound.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"
#include "input/Mouse.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "input/ReplayMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "online/ChatMan.h"
#include "online/ChatScreen.h"
#include "online/CurrentGamesScreen_PC.h"
#include "online/CustomMatchSetUp.h"
#include "online/DownloadScreen.h"
#include "online/GameshareScreen.h"
#include "online/LeaderboardsScreen_PC.h"
#include "online/PCMultiPlayerScreen.h"
#include "online/QuickMatchSetUp.h"
#include "online/SteamFriendSelectScreen.h"
#include "online/SteamLobbyList.h"
#include "online/SteamLobbyScreen.h"
#include "online/SteamMatchSetup.h"
#include "online/UserProfileClanScreen.h"
#include "online/VoiceChatScreen.h"
#include "online/WarZoneMatchSetUp.h"
#include "online/WiFiBoardAwardsScreen.h"
#include "online/WiFiBoardRankSelectScreen.h"
#include "online/WiFiBoardSelectScreen.h"
#include "online/WiFiBoardSetupScreen.h"
#include "online/WiFiBoardSnapshotLoadScreen.h"
#include "online/WiFiBoardSnapshotSaveScreen.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "online/WiFiBoardSummaryScreen.h"
#include "online/WiFiBoardViewerScreen.h"
#include "online/WiFiFindGamesScreen.h"
#include "online/WiFiFindSetupScreen.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "online/WiFiHostSetupScreen.h"
#include "online/WiFiLobbyScreen.h"
#include "online/WiFiMatchDetailsScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/WifiPlayerLobbyScreen.h"
#include "online/WifiRankedLobbyScreen.h"
#include "online/XboxLiveMatchSetUp.h"
#include "online/XboxLiveScreen.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "profile/UserProfileWiz.h"
#include "scorecard/ScorecardScreen.h"
#include "scoring/EventTexturesAction.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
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
#include "social/UserProfileBuddyListScreen.h"
#include "social/UserProfileClanOwnerSelectScreen.h"
#include "social/UserProfileClanViewScreen.h"
#include "social/UserProfileCrowdListScreen.h"
#include "social/UserProfileCrowdScreen.h"
#include "social/UserProfileEnemyListScreen.h"
#include "social/UserProfileGamerListScreen.h"
#include "social/UserProfileGamerScreen.h"
#include "social/UserProfileLandViewScreen.h"
#include "social/UserProfileListScreen.h"
#include "social/UserProfileMessageListScreen.h"
#include "social/UserProfileMessageScreen.h"
#include "social/UserProfileSchemeViewScreen.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseEntity.h"
#include "tasks/BaseManager.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"
#include "turns/ExitPointMan.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial1.h"
#include "tutorials/Tutorial2.h"
#include "tutorials/Tutorial3.h"
#include "tutorials/TutorialWeaponsPanel.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"
#include "visuals/CustomDraw.h"
#include "visuals/FadeMan.h"
#include "visuals/ParticleMan.h"
#include "visuals/ParticleViewer.h"
#include "visuals/SpriteGeneric.h"
#include "widgets/AchievementRow.h"
#include "widgets/BackButton.h"
#include "widgets/BaseGridItem.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/BitmapMenuItem.h"
#include "widgets/CustomiseGridItem.h"
#include "widgets/DualListBox.h"
#include "widgets/EditMenuItem.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FileSelectionWindow.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GenericScreen.h"
#include "widgets/GridBox.h"
#include "widgets/GridList.h"
#include "widgets/GridMenu.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ImageSelector.h"
#include "widgets/ListBox.h"
#include "widgets/LocationBox.h"
#include "widgets/MedalBox.h"
#include "widgets/MenuBox.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/MeshWindow.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/OptionsGridItem.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/PopUp.h"
#include "widgets/PopUpListBox.h"
#include "widgets/PopupConfirmWindow.h"
#include "widgets/PopupWindow.h"
#include "widgets/PreviewBox.h"
#include "widgets/PromptScreen.h"
#include "widgets/RuvaBaseScreen.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/ShopBox.h"
#include "widgets/ShopRow.h"
#include "widgets/StaticGraphic.h"
#include "widgets/StaticMesh.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TeamStatRow.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/VolumeGridItem.h"
#include "widgets/VolumeItem.h"
#include "widgets/WindowBox.h"
#include "widgets/WizardBox.h"
#include "widgets/WrappedTextMenuItem.h"

void PlobsVAZStartup() {
  // Every game class, in the order of the game's class list: the start-up
  // service and the game flow, the task bases and core services, input and
  // sound, then the data records, the profile storage task and the entity
  // visuals. The order matters to nobody (classes are found by
  // GUID and name), but a fixed one keeps the class manager's lists the same
  // on every run.
  ZymClassManager::RegisterClass(StartUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameFlow_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseEntity_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(TaskObject_GetRegistrationClass());
  ZymClassManager::RegisterClass(TaskMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ActivityMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ReplayMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(LoadMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ParserMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ScriptMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Credits_GetRegistrationClass());
  ZymClassManager::RegisterClass(RawInputTranslator_GetRegistrationClass());
  ZymClassManager::RegisterClass(Player_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Mouse_GetRegistrationClass());
  ZymClassManager::RegisterClass(SoundMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseSound_GetRegistrationClass());
  ZymClassManager::RegisterClass(RandomSound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ThemeMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RandomLandscape_GetRegistrationClass());
  ZymClassManager::RegisterClass(LandscapeMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(CollidableEntity_GetRegistrationClass());
  ZymClassManager::RegisterClass(CollisionMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Round_GetRegistrationClass());
  ZymClassManager::RegisterClass(ProjectileRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaBallRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaMineRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(WeaponMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Weapon_GetRegistrationClass());
  ZymClassManager::RegisterClass(CheckpointMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaFlag_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaFlagMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(Plob_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlobMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(ExplosionMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BallSkinAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamLogic_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameLogic_GetRegistrationClass());
  ZymClassManager::RegisterClass(TurnLogic_GetRegistrationClass());
  ZymClassManager::RegisterClass(ExitPointMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaScoringMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(EventsManager_GetRegistrationClass());
  ZymClassManager::RegisterClass(HoleProgressHelper_GetRegistrationClass());
  ZymClassManager::RegisterClass(StatsMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(EventsSFX_GetRegistrationClass());
  ZymClassManager::RegisterClass(EventTexturesAction_GetRegistrationClass());
  ZymClassManager::RegisterClass(HudMan2_GetRegistrationClass());
  // The data records: the small records, the profile and its progress
  // records, the team, the scheme, the landscape reference, the scores and
  // the presentation containers.
  ZymClassManager::RegisterClass(FlagData_GetRegistrationClass());
  ZymClassManager::RegisterClass(GamerData_GetRegistrationClass());
  ZymClassManager::RegisterClass(RankData_GetRegistrationClass());
  ZymClassManager::RegisterClass(StringName_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaCourseProgressionDataContainer_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataCon_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataCource_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataHole_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupDataPick_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileData_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileDataSet_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamData_GetRegistrationClass());
  ZymClassManager::RegisterClass(SchemeData_GetRegistrationClass());
  ZymClassManager::RegisterClass(WeaponSchemeData_GetRegistrationClass());
  ZymClassManager::RegisterClass(LandRefData_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(HoleScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerScoreData_GetRegistrationClass());
  ZymClassManager::RegisterClass(XCustomDraw_GetRegistrationClass());
  ZymClassManager::RegisterClass(XWaterBack_GetRegistrationClass());
  ZymClassManager::RegisterClass(XWaterFront_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileWiz_GetRegistrationClass());
  // The entity visuals.
  ZymClassManager::RegisterClass(BaseMesh_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomDraw_GetRegistrationClass());
  ZymClassManager::RegisterClass(ParticleMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseParticleEffect_GetRegistrationClass());
  ZymClassManager::RegisterClass(SpriteGeneric_GetRegistrationClass());
  ZymClassManager::RegisterClass(ParticleViewer_GetRegistrationClass());
  ZymClassManager::RegisterClass(FadeMan_GetRegistrationClass());
  // The cameras.
  ZymClassManager::RegisterClass(Camera_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaCamera_GetRegistrationClass());
  ZymClassManager::RegisterClass(CameraMan_GetRegistrationClass());
  // The level-intro camera.
  ZymClassManager::RegisterClass(IntroCameraMan_GetRegistrationClass());
  // The course: the hazard base and the hazards manager.
  ZymClassManager::RegisterClass(Hazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(HazardsMan_GetRegistrationClass());
  // The backdrop.
  ZymClassManager::RegisterClass(WaterMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseWater_GetRegistrationClass());
  ZymClassManager::RegisterClass(PCWater_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseLava_GetRegistrationClass());
  ZymClassManager::RegisterClass(PCLava_GetRegistrationClass());
  ZymClassManager::RegisterClass(BlurMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseBackground_GetRegistrationClass());
  ZymClassManager::RegisterClass(RevaruBackground_GetRegistrationClass());
  ZymClassManager::RegisterClass(BackgroundMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(MiniEmitterMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(IncidentalsMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(RuvaBackgroundMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(FrontendBackground_GetRegistrationClass());
  ZymClassManager::RegisterClass(TextMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(CallbackPool_GetRegistrationClass());
  ZymClassManager::RegisterClass(FrontendMan_GetRegistrationClass());
  // The front end's window and screen bases and the blank screen.
  ZymClassManager::RegisterClass(BaseWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(BlankUtilityScreen_GetRegistrationClass());
  // The front end's texts.
  ZymClassManager::RegisterClass(StaticText_GetRegistrationClass());
  ZymClassManager::RegisterClass(LimitedSizeText_GetRegistrationClass());
  ZymClassManager::RegisterClass(ScrollingText_GetRegistrationClass());
  ZymClassManager::RegisterClass(WrappedText_GetRegistrationClass());
  // The layout-file parser and the static pictures.
  ZymClassManager::RegisterClass(FrontEndParserMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(StaticGraphic_GetRegistrationClass());
  ZymClassManager::RegisterClass(StaticMesh_GetRegistrationClass());
  // The front-end widgets.
  ZymClassManager::RegisterClass(MenuBox_GetRegistrationClass());
  // The menu rows and picture windows.
  ZymClassManager::RegisterClass(BaseMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(TextMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(EditMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(OptionMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(ImageMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(MeshMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(BitmapMenuItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(MeshWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(ImageSelector_GetRegistrationClass());
  // The scrolled menu and its table rows and wrapped-text items.
  ZymClassManager::RegisterClass(ScrolledMenu_GetRegistrationClass());
  ZymClassManager::RegisterClass(TabularTextItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(WrappedTextMenuItem_GetRegistrationClass());
  // The course kinds: the magnet, mine and pickup hazards, the power
  // switches and their manager.
  ZymClassManager::RegisterClass(MagnetHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(MineHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(PickupHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(PowerSwitch_GetRegistrationClass());
  ZymClassManager::RegisterClass(PowerSwitchMan_GetRegistrationClass());
  // The spectators, their gravestones and the sheep.
  ZymClassManager::RegisterClass(CivilianPlob_GetRegistrationClass());
  ZymClassManager::RegisterClass(Gravestone_GetRegistrationClass());
  ZymClassManager::RegisterClass(SheepHazard_GetRegistrationClass());
  // The course's targets, destructible blocks, old women and moles.
  ZymClassManager::RegisterClass(TargetHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(DestructibleHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(OldWomanHazard_GetRegistrationClass());
  ZymClassManager::RegisterClass(MoleTransporterHazard_GetRegistrationClass());
  // The interactive objects: their base, their manager and the general
  // object.
  ZymClassManager::RegisterClass(InteractiveObj_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjGeneral_GetRegistrationClass());
  // The battle's sentry guns and the laser light.
  ZymClassManager::RegisterClass(SentryGun_GetRegistrationClass());
  ZymClassManager::RegisterClass(LaserLightFantastic_GetRegistrationClass());
  // The crates and barrels with their manager.
  ZymClassManager::RegisterClass(Crate_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateWeapon_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateUtility_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateHealth_GetRegistrationClass());
  ZymClassManager::RegisterClass(Barrel_GetRegistrationClass());
  ZymClassManager::RegisterClass(CrateMan_GetRegistrationClass());
  // The framed boxes: window, list, dual list and wizard boxes.
  ZymClassManager::RegisterClass(WindowBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(ListBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(PopUpListBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(DualListBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(WizardBox_GetRegistrationClass());
  // The grid cells, the grid list, the grid menu and the grid box.
  ZymClassManager::RegisterClass(BaseGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(TextButtonGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomiseGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlayerGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(GridList_GetRegistrationClass());
  ZymClassManager::RegisterClass(GridMenu_GetRegistrationClass());
  ZymClassManager::RegisterClass(GridBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(PreviewBox_GetRegistrationClass());
  // The shop box and its rows.
  ZymClassManager::RegisterClass(ShopBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(ShopRow_GetRegistrationClass());
  ZymClassManager::RegisterClass(TeamStatRow_GetRegistrationClass());
  // The pop-ups.
  ZymClassManager::RegisterClass(PopUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(PopupWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(PopupConfirmWindow_GetRegistrationClass());
  // The golf screen base and its back button.
  ZymClassManager::RegisterClass(RuvaBaseScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(BackButton_GetRegistrationClass());
  // The alert screen.
  ZymClassManager::RegisterClass(GenericScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(PromptScreen_GetRegistrationClass());
  // The battle rounds.
  ZymClassManager::RegisterClass(AirStrikeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ArmageddonRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BananaRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BazookaRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ClusterRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(DynamiteRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(GasStrikeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(GrenadeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(NapalmStrikeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(PetrolBombRound_GetRegistrationClass());
  // The scorecard after a golf hole.
  ZymClassManager::RegisterClass(ScorecardScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SWKeyboard2_GetRegistrationClass());
  ZymClassManager::RegisterClass(NextHoleScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(PlobSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileHomeScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(Options_ZUB2Screen_GetRegistrationClass());
  // The interactive object kinds: cable car, teleport, warp and cannon.
  ZymClassManager::RegisterClass(InteractiveObjTransport_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjTeleport_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjWarp_GetRegistrationClass());
  ZymClassManager::RegisterClass(InteractiveObjCannon_GetRegistrationClass());
  // The homing missile, the holy hand grenade, the kamikaze, the dragon
  // ball, the flames and the target cursor.
  ZymClassManager::RegisterClass(HomingRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(HolyHandGrenadeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(KamikazeRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(DragonBallRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(Flame_GetRegistrationClass());
  ZymClassManager::RegisterClass(TargetMan_GetRegistrationClass());
  // The practice targets and the practice range.
  ZymClassManager::RegisterClass(WeaponTarget_GetRegistrationClass());
  ZymClassManager::RegisterClass(FiringRange_GetRegistrationClass());
  // The direct-fire rounds: the base, the guns and the melee rounds.
  ZymClassManager::RegisterClass(DirectFireRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ShotgunRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(UziRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BaseballBatRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ProdRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(FirePunchRound_GetRegistrationClass());
  // The rope: the creature manager makes the real and the phantom rope.
  ZymClassManager::RegisterClass(NinjaRope_GetRegistrationClass());
  // The computer player's manager.
  ZymClassManager::RegisterClass(AIMan_GetRegistrationClass());
  // The lessons of the artillery mode and their weapons panel.
  ZymClassManager::RegisterClass(BaseTutorial_GetRegistrationClass());
  ZymClassManager::RegisterClass(Tutorial1_GetRegistrationClass());
  ZymClassManager::RegisterClass(Tutorial2_GetRegistrationClass());
  ZymClassManager::RegisterClass(Tutorial3_GetRegistrationClass());
  ZymClassManager::RegisterClass(TutorialWeaponsPanel_GetRegistrationClass());
  // The blow torch, the gas pump and the termite on the direct-fire base,
  // the totem and the earthquake.
  ZymClassManager::RegisterClass(BlowTorchRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(GasPumpRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(TermiteRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(TotemRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(EarthquakeRound_GetRegistrationClass());
  // The mine, the electromagnet, the bunker buster, the concrete donkey and
  // the boomerang.
  ZymClassManager::RegisterClass(MineRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ElectromagnetRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BunkerBusterRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(ConcreteDonkeyRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BoomerangRound_GetRegistrationClass());
  // The sheep, the buffalo and the ferrets.
  ZymClassManager::RegisterClass(SheepRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(BuffaloRound_GetRegistrationClass());
  ZymClassManager::RegisterClass(FerretRound_GetRegistrationClass());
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
  // The content boxes: the file windows, the location box, the medal box
  // and the achievement rows.
  ZymClassManager::RegisterClass(FileSelectionWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(FileSaveWindow_GetRegistrationClass());
  ZymClassManager::RegisterClass(LocationBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(MedalBox_GetRegistrationClass());
  ZymClassManager::RegisterClass(AchievementRow_GetRegistrationClass());
  // The setting cells: options and volume.
  ZymClassManager::RegisterClass(OptionsGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(VolumeGridItem_GetRegistrationClass());
  ZymClassManager::RegisterClass(VolumeItem_GetRegistrationClass());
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
  ZymClassManager::RegisterClass(ChatMan_GetRegistrationClass());
  ZymClassManager::RegisterClass(LeaderboardsScreen_PC_GetRegistrationClass());
  ZymClassManager::RegisterClass(VoiceChatScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(ChatScreen_GetRegistrationClass());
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
  ZymClassManager::RegisterClass(WiFiGameTypeSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiMatchDetailsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SteamLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SteamFriendSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(SteamLobbyList_GetRegistrationClass());
  ZymClassManager::RegisterClass(CurrentGamesScreen_PC_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSnapshotViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardRankSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSetupScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardViewerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardAwardsScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSummaryScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSnapshotLoadScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiBoardSnapshotSaveScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(DownloadScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(GameshareScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileLandViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileSchemeViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileBuddyListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileEnemyListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileGamerListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileCrowdListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileCrowdScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileMessageListScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileClanViewScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileClanOwnerSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileClanScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileMessageScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(UserProfileGamerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiFindSetupScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiFindGamesScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WifiPlayerLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WifiRankedLobbyScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XboxLiveMatchSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(CustomMatchSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(QuickMatchSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(WarZoneMatchSetUp_GetRegistrationClass());
  ZymClassManager::RegisterClass(MultiPlayerScreen_GetRegistrationClass());
  // The online menus: connection choice, hub, entry and host set-up.
  ZymClassManager::RegisterClass(WiFiSelectScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiMultiplayerScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(XboxLiveScreen_GetRegistrationClass());
  ZymClassManager::RegisterClass(WiFiHostSetupScreen_GetRegistrationClass());
  // The Steam match set-up and multiplayer menu.
  ZymClassManager::RegisterClass(SteamMatchSetup_GetRegistrationClass());
  ZymClassManager::RegisterClass(PCMultiPlayerScreen_GetRegistrationClass());
}
