// Shared by the lesson tests: a training match on the battle tests' field
// (two creatures, one per game slot, the level's trigger points given as
// type-10 placements) with the managers a lesson game has, a profile, and
// a front end that records the summary screen's push.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "ai/ComputerPlayerService.h"
#include "ai/ShotPlannerService.h"
#include "backdrop/BackdropService.h"
#include "battle/BattleObjectsService.h"
#include "battle/PracticeRangeService.h"
#include "battle/TargetMan.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "course/CourseObjectsService.h"
#include "course/CrateMan.h"
#include "course/HazardsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/ExplosionMan.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/WeaponSchemeData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/battle/BattleMatchTestSupport.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/HudService.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "profile/UserProfileMan.h"
#include "screens/api/ScreensFallback.h"
#include "tasks/ActivityMan.h"
#include "turns/GameLogicService.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/TutorialsService.h"
#include "widgets/MenusService.h"
#include "widgets/basescreens/GenericScreen.h"

namespace tutorialtest {

// Counts the summary screen's pushes.
class RecordingScreens : public ScreensFallback {
 public:
  void PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) override {
    ++m_uSummaryPushes;
    m_pContinue = pContinue;
  }
  uint32_t m_uSummaryPushes = 0;
  ScreenChoiceCallback m_pContinue = nullptr;
};

// A trigger placement at a pixel of the field: drop flag (kind) and
// contents (radius in pixels, -1 for two units).
struct TriggerSpot {
  int32_t x, y;
  int32_t kind;
  int32_t contents;
};

class TutorialFixture : public battlematch::BattleMatchFixture {
 protected:
  void SetUp() override {
    SetUpMatch(true);
    UserProfileMan::Init();
  }
  void TearDown() override {
    // The alert screen hangs under the tree's root and goes with it.
    BattleMatchFixture::TearDown();
    UserProfileMan::Kill();
  }
  void EndMatch() override {
    m_pTutorial = nullptr;
    m_pPlobs = nullptr;
    m_pWeapons = nullptr;
    m_pCrates = nullptr;
    m_pReplay = nullptr;
    m_pCameras = nullptr;
    BattleMatchFixture::EndMatch();
  }

  // The lesson game: the field, two creatures standing at the columns, the
  // placements as trigger points, every weapon with 255 rounds, the lesson
  // of class T made after the managers and before the target cursor.
  template <class T>
  T* StartLesson(const std::vector<TriggerSpot>& spots, int32_t column0 = 100, int32_t column1 = 300) {
    BeginGameData();
    m_pScheme->SetArtilleryMode(1);
    for (uint8_t side : {1, 2}) AddTeam(side)->SetNumPlobs(1);
    AppendSlots();
    m_pData->CompleteFrontendToGameData();
    m_pData->SetSinglePlayerMode(6);
    CommonGameData::SetLogicType(CommonGameData::kLogicType_Tutorial);
    SchemeData* pScheme = CommonGameData::GetScheme();
    while (pScheme->m_WeaponData.GetCount() < 50) {
      ZymPtr<WeaponSchemeData> pWeapon = ZymCreate<WeaponSchemeData>();
      pScheme->m_WeaponData.Append(pWeapon.Get());
    }
    for (uint32_t w = 0; w < pScheme->m_WeaponData.GetCount(); ++w)
      if (WeaponSchemeData* p = pScheme->m_WeaponData[w]) p->SetAmmo(255);
    CommonGameData::SetNumObjectPlacements((uint32_t)spots.size());
    for (uint32_t i = 0; i < spots.size(); ++i) {
      CommonGameData::ObjectPlacement placement;
      placement.m_nKind = BaseTutorial::kPlacementTrigger;
      placement.m_fX = (float)spots[i].x;
      placement.m_fY = (float)spots[i].y;
      placement.m_nParam[0] = spots[i].kind;
      placement.m_nParam[1] = spots[i].contents;
      CommonGameData::SetObjectPlacement(i, &placement);
    }
    return BuildLesson<T>(column0, column1);
  }
  // The lesson game's task tree over the game data as it stands.
  template <class T>
  T* BuildLesson(int32_t column0 = 100, int32_t column1 = 300) {
    TaskObject* pRoot = StartTreeSeeded(9);
    T* pLesson = nullptr;
    m_Log = vistest::Logged([&] {
      // The game options' defaults: the crates' chances among them.
      GameOptions::Reset();
      Add<ActivityMan>(pRoot);
      CollisionMan* pCollisions = Add<CollisionMan>(pRoot);
      pCollisions->SetGravity(XVector3{0.0f, CollisionMan::GetDefaultGravity(), 0.0f});
      LandscapeMan* pLand = Add<LandscapeMan>(pRoot);
      DrawField(pLand->GetLandscape());
      Add<PlayerMan>(pRoot);
      Add<TeamLogic>(pRoot);
      m_pPlobs = Add<PlobMan>(pRoot);
      m_pWeapons = Add<WeaponMan>(pRoot);
      Add<ExplosionMan>(pRoot);
      m_pCrates = Add<CrateMan>(pRoot);
      m_pReplay = Add<ReplayMan>(pRoot);
      m_pCameras = Add<CameraMan>(pRoot);
      for (uint32_t i = 0; i < 2; ++i)
        if (Plob* p = m_pPlobs->GetPlob(i)) StandOnField(p, i, i == 0 ? column0 : column1);
      pLesson = Add<T>(pRoot);
      Add<TargetMan>(pRoot);
    });
    m_pTutorial = pLesson;
    return pLesson;
  }
  Plob* Creature(uint32_t i) const { return m_pPlobs ? m_pPlobs->GetPlob(i) : nullptr; }
  Camera* TheCamera() const { return m_pCameras ? m_pCameras->GetCamera() : nullptr; }
  // One logic step, then the input the game logic hands on to the lesson.
  void Step() {
    vistest::Logged([&] {
      m_pTaskMan->LogicUpdate(0);
      if (BaseTutorial* p = BaseTutorial::GetInstance()) p->ProcessInput(m_pTaskMan->m_uGameClock, 4, 0);
    });
  }
  void Steps(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Step();
  }
  // Steps, answering every pop-up, until the lesson's step is the one asked
  // for; false when it is not reached within the steps.
  template <class T>
  bool RunTo(void (T::*step)(), uint32_t most = 2000) {
    for (uint32_t i = 0; i < most; ++i) {
      if (m_pTutorial->IsAt(step)) return true;
      if (!TopAlert().empty()) Answer();
      Step();
    }
    ADD_FAILURE() << "restore step " << m_pTutorial->GetRestoreStep() << " alert '" << TopAlert() << "' seq "
                  << m_pTutorial->GetSequenceStep() << " popup " << m_pTutorial->IsPopUpShowing();
    return m_pTutorial->IsAt(step);
  }
  uint32_t Clock() const { return m_pTaskMan->m_uGameClock; }
  // The top alert's text, or "" without one.
  static std::string TopAlert() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() == 0) return "";
    return p->GetAlert((uint32_t)p->GetAlertCount() - 1).m_strText.c_str();
  }
  // The player answers the shown alert with its one option.
  static void Answer() { GenericScreen::SetOptionEx(1); }

  RecordingScreens m_Screens;
  ScopedGameInterface<IScreens> m_UseScreens{g_Screens, &m_Screens};
  // The game's own services of the creatures, weapons, tutorials, turns,
  // battle objects, course objects, hazards, backdrop, computer player,
  // shot planner, practice range and menus, as the program composes them.
  ScopedGameInterface<IBattleObjects> m_UseObjects{g_BattleObjects, &BattleObjectsService::Instance()};
  ScopedGameInterface<IComputerPlayer> m_UsePlanners{g_ComputerPlayer, &ComputerPlayerService::Instance()};
  ScopedGameInterface<ICourseObjects> m_UseCourse{g_CourseObjects, &CourseObjectsService::Instance()};
  ScopedGameInterface<IBackdrop> m_UseBackdrop{g_Backdrop, &BackdropService::Instance()};
  ScopedGameInterface<ICreatures> m_UseCreatures{g_Creatures, &CreaturesService::Instance()};
  ScopedGameInterface<IWeapons> m_UseClubs{g_Weapons, &WeaponsService::Instance()};
  ScopedGameInterface<ITutorials> m_UseTutorials{g_Tutorials, &TutorialsService::Instance()};
  ScopedGameInterface<ITurns> m_UseTurnLogic{g_Turns, &TurnsService::Instance()};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &HudService::Instance()};
  ScopedGameInterface<ICurrentPlob> m_UseCurrentPlob{g_CurrentPlob, &CurrentPlobService::Instance()};
  ScopedGameInterface<IExplosions> m_UseExplosions{g_Explosions, &ExplosionsService::Instance()};
  ScopedGameInterface<IHazards> m_UseHazards{g_Hazards, &HazardsService::Instance()};
  ScopedGameInterface<IShotPlanner> m_UsePlanner{g_ShotPlanner, &ShotPlannerService::Instance()};
  ScopedGameInterface<IPracticeRange> m_UseRange{g_PracticeRange, &PracticeRangeService::Instance()};
  ScopedGameInterface<IMenus> m_UseMenus{g_Menus, &MenusService::Instance()};
  ScopedGameInterface<IGameLogic> m_UseGame{g_InGame, &GameLogicService::Instance()};
  BaseTutorial* m_pTutorial = nullptr;
  PlobMan* m_pPlobs = nullptr;
  WeaponMan* m_pWeapons = nullptr;
  CrateMan* m_pCrates = nullptr;
  ReplayMan* m_pReplay = nullptr;
  CameraMan* m_pCameras = nullptr;
  std::string m_Log;
};

}  // namespace tutorialtest
