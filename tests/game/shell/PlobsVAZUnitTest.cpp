// The units' start-up order and the game's class registration.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "XBase/ZymClassManager.h"

namespace {

using shelltest::StartShell;
using shelltest::StartupClasses;

// Checks the class registrations that start-up leaves behind, using the recorded list of unit and
// class names in registration order. Each test starts the shell before reading that list, so each
// can run alone or in any order. The first test compares the game's own classes with a complete
// list, the second reduces all classes to runs of units and checks the order of those runs, and
// the third looks every game class up by name in the class manager. A class added to the game unit
// therefore has to be added to the first test's list, at the place where it is registered.
TEST(PlobsVAZStartup, RegistersTheGameClassesInTheGameListOrder) {
  // Has to come before StartupClasses is read, since the list describes what start-up registered.
  // The other tests make the same call, so it may be repeated within one run of the program.
  StartShell();
  std::vector<std::string> game;
  // Keeps the game unit's names in the order they were registered and drops the engine's.
  // Duplicates are kept, so a class registered twice makes the vector longer than the expected
  // list and fails the comparison.
  for (const auto& c : StartupClasses())
    if (c.m_unit == "PlobsVAZ") game.push_back(c.m_name);
  // Compares the two vectors as a whole, so a missing, extra, renamed or moved class fails the
  // test. Inserting one class shifts all the names after it, so the first differing name is the
  // one to look at. The names are case-sensitive. The parentheses around the braced list are
  // needed because EXPECT_EQ is a macro: without them the preprocessor would take the commas
  // between the names as separators of macro arguments.
  EXPECT_EQ(game, std::vector<std::string>({"StartUp",
                                            "GameFlow",
                                            "BaseEntity",
                                            "BaseManager",
                                            "TaskObject",
                                            "TaskMan",
                                            "ActivityMan",
                                            "ReplayMan",
                                            "LoadMan",
                                            "ParserMan",
                                            "ScriptMan",
                                            "Credits",
                                            "RawInputTranslator",
                                            "Player",
                                            "PlayerMan",
                                            "Mouse",
                                            "SoundMan",
                                            "BaseSound",
                                            "RandomSound",
                                            "ThemeMan",
                                            "RandomLandscape",
                                            "LandscapeMan",
                                            "CollidableEntity",
                                            "CollisionMan",
                                            "Round",
                                            "ProjectileRound",
                                            "RuvaBallRound",
                                            "RuvaMineRound",
                                            "WeaponMan",
                                            "Weapon",
                                            "CheckpointMan",
                                            "RuvaFlag",
                                            "RuvaFlagMan",
                                            "Plob",
                                            "PlobMan",
                                            "ExplosionMan",
                                            "BallSkinAction",
                                            "TeamLogic",
                                            "GameLogic",
                                            "TurnLogic",
                                            "ExitPointMan",
                                            "RuvaScoringMan",
                                            "EventsManager",
                                            "HoleProgressHelper",
                                            "StatsMan",
                                            "EventsSFX",
                                            "EventTexturesAction",
                                            "HudMan2",
                                            "FlagData",
                                            "GamerData",
                                            "RankData",
                                            "StringName",
                                            "RuvaCourseProgressionDataContainer",
                                            "PickupDataCon",
                                            "PickupDataCource",
                                            "PickupDataHole",
                                            "PickupDataPick",
                                            "UserProfileData",
                                            "UserProfileDataSet",
                                            "TeamData",
                                            "SchemeData",
                                            "WeaponSchemeData",
                                            "LandRefData",
                                            "GameScoreData",
                                            "HoleScoreData",
                                            "PlayerScoreData",
                                            "XCustomDraw",
                                            "XWaterBack",
                                            "XWaterFront",
                                            "UserProfileWiz",
                                            "BaseMesh",
                                            "CustomDraw",
                                            "ParticleMan",
                                            "BaseParticleEffect",
                                            "SpriteGeneric",
                                            "ParticleViewer",
                                            "FadeMan",
                                            "Camera",
                                            "RuvaCamera",
                                            "CameraMan",
                                            "IntroCameraMan",
                                            "Hazard",
                                            "HazardsMan",
                                            "WaterMan",
                                            "BaseWater",
                                            "PCWater",
                                            "BaseLava",
                                            "PCLava",
                                            "BlurMan",
                                            "BaseBackground",
                                            "RevaruBackground",
                                            "BackgroundMan",
                                            "MiniEmitterMan",
                                            "IncidentalsMan",
                                            "RuvaBackgroundMan",
                                            "FrontendBackground",

                                            "TextMan",
                                            "CallbackPool",
                                            "FrontendMan",
                                            "BaseWindow",
                                            "BaseScreen",
                                            "BlankUtilityScreen",
                                            "StaticText",
                                            "LimitedSizeText",
                                            "ScrollingText",
                                            "WrappedText",
                                            "FrontEndParserMan",
                                            "StaticGraphic",
                                            "StaticMesh",
                                            "MenuBox",
                                            "BaseMenuItem",
                                            "TextMenuItem",
                                            "EditMenuItem",
                                            "OptionMenuItem",
                                            "ImageMenuItem",
                                            "MeshMenuItem",
                                            "BitmapMenuItem",
                                            "MeshWindow",
                                            "ImageSelector",
                                            "ScrolledMenu",
                                            "TabularTextItem",
                                            "WrappedTextMenuItem",
                                            "MagnetHazard",
                                            "MineHazard",
                                            "PickupHazard",
                                            "PowerSwitch",
                                            "PowerSwitchMan",
                                            "CivilianPlob",
                                            "Gravestone",
                                            "SheepHazard",
                                            "TargetHazard",
                                            "DestructibleHazard",
                                            "OldWomanHazard",
                                            "MoleTransporterHazard",
                                            "InteractiveObj",
                                            "InteractiveObjMan",
                                            "InteractiveObjGeneral",
                                            "SentryGun",
                                            "LaserLightFantastic",
                                            "Crate",
                                            "CrateWeapon",
                                            "CrateUtility",
                                            "CrateHealth",
                                            "Barrel",
                                            "CrateMan",
                                            "WindowBox",
                                            "ListBox",
                                            "DualListBox",
                                            "WizardBox",
                                            "BaseGridItem",
                                            "TextButtonGridItem",
                                            "CustomiseGridItem",
                                            "PlayerGridItem",
                                            "GridList",
                                            "GridMenu",
                                            "GridBox",
                                            "PreviewBox",
                                            "ShopBox",
                                            "ShopRow",
                                            "TeamStatRow",
                                            "PopUp",
                                            "PopupWindow",
                                            "PopupConfirmWindow",
                                            "RuvaBaseScreen",
                                            "BackButton",
                                            "GenericScreen",
                                            "PromptScreen",
                                            "AirStrikeRound",
                                            "ArmageddonRound",
                                            "BananaRound",
                                            "BazookaRound",
                                            "ClusterRound",
                                            "DynamiteRound",
                                            "GasStrikeRound",
                                            "GrenadeRound",
                                            "NapalmStrikeRound",
                                            "PetrolBombRound",
                                            "ScorecardScreen",
                                            "InteractiveObjTransport",
                                            "InteractiveObjTeleport",
                                            "InteractiveObjWarp",
                                            "InteractiveObjCannon",
                                            "HomingRound",
                                            "HolyHandGrenadeRound",
                                            "KamikazeRound",
                                            "DragonBallRound",
                                            "Flame",
                                            "TargetMan",
                                            "WeaponTarget",
                                            "FiringRange",
                                            "DirectFireRound",
                                            "ShotgunRound",
                                            "UziRound",
                                            "BaseballBatRound",
                                            "ProdRound",
                                            "FirePunchRound",
                                            "NinjaRope",
                                            "AIMan",
                                            "BlowTorchRound",
                                            "GasPumpRound",
                                            "TermiteRound",
                                            "TotemRound",
                                            "EarthquakeRound",
                                            "MineRound",
                                            "ElectromagnetRound",
                                            "BunkerBusterRound",
                                            "ConcreteDonkeyRound",
                                            "BoomerangRound",
                                            "SheepRound",
                                            "BuffaloRound",
                                            "FerretRound"}));
}

// Works on runs of units instead of single classes, so the number and order of classes inside a
// unit do not matter here. What matters is that a unit's classes are registered together and that
// the units follow one another in the order listed below.
TEST(PlobsVAZStartup, GameClassesComeLastAfterTheEngineUnitsInStartupOrder) {
  StartShell();
  // The units in the order their classes were registered, each once.
  std::vector<std::string> units;
  // Adds a unit when it differs from the one added last, so XApp, XApp, XBase becomes XApp, XBase.
  // A unit that returns after another one is added a second time: XApp, XBase, XApp stays three
  // entries, and the walk below rejects it. The empty check comes first because back() on an empty
  // vector is undefined.
  for (const auto& c : StartupClasses())
    if (units.empty() || units.back() != c.m_unit) units.push_back(c.m_unit);
  // The expected order of units, with the game last. A new unit that registers classes needs an
  // entry here at its place in the order, or the walk below fails on its name.
  const std::vector<std::string> order = {"XApp",    "XBase", "XCtr", "XInput", "XMath",      "ZymHelp",
                                          "XRender", "Xrm",   "XS",   "XSAnim", "XSound",     "XNet",
                                          "XXml",    "XZip",  "XSPx", "XSOgl",  "XLandscape", "PlobsVAZ"};
  // Every run of a unit follows the runs of the units before it; a unit
  // without classes simply does not appear.
  size_t at = 0;
  // Walks both lists forward together, with at as the first position still allowed. Given XApp,
  // XBase, XMath, the matches are at 0, 1 and 4, and at becomes 1, 2 and 5, with XCtr and XInput
  // passed over as units without classes. If XBase came again now, the search would start at 5,
  // miss it at 1 and run to the end.
  for (const std::string& unit : units) {
    // Starts at the first allowed position, not at 0, which is what makes the order count. The
    // bound is tested before order[i] is read, so a search that finds nothing stops with i equal
    // to the size of the list.
    size_t i = at;
    while (i < order.size() && order[i] != unit) ++i;
    // Reaching the end means one of three things: the unit was already passed, it comes too early
    // or too late relative to its neighbours, or it is not in the list at all. The assertion
    // leaves the test at the first such unit, since at would no longer mark a real match and later
    // messages would mislead.
    ASSERT_LT(i, order.size()) << "unit " << unit << " out of order or registered twice";
    // Steps past the match, so the same unit cannot match twice. After PlobsVAZ, the last entry,
    // at equals the size of the list, and any further run fails at once.
    at = i + 1;
  }
  // With no units the loop above would check nothing and pass, and back() below would be
  // undefined.
  ASSERT_FALSE(units.empty());
  // The walk allows units to be absent, the game's included, so this line is what requires the
  // game to have registered classes and to come last.
  EXPECT_EQ(units.back(), "PlobsVAZ");
}

// Ties the recorded registrations to the class manager: the name noted at start-up must be the
// name under which the manager finds the class. The names come from the recorded list, so a new
// game class is covered here without any change to this test.
TEST(PlobsVAZStartup, EveryRegisteredGameClassIsKnownByNameAfterInitialisation) {
  StartShell();
  for (const auto& c : StartupClasses()) {
    // Leaves the engine's classes out, so this test makes no demand on whether they can be found
    // by name.
    if (c.m_unit != "PlobsVAZ") continue;
    ZymClass* pClass = ZymClassManager::FindClass(c.m_name.c_str(), false);
    // Has to stop the test on a null result, because the next line calls a method through the
    // pointer. The class name is added to the message since the loop would otherwise not show
    // which entry failed.
    ASSERT_NE(pClass, nullptr) << c.m_name;
    // Does not stop the loop, so several classes without a GUID are all reported in one run.
    EXPECT_NE(pClass->GetGuid(), nullptr) << c.m_name;
  }
}

}  // namespace
