// Shared by the in-game root and turn logic tests: a fixture with the
// engine's visuals test bed (a game task manager, the creature mesh), game
// data for a golf game on a fixture hole (two teams of one creature, a
// scheme of the golf game type), and stand-ins for the turn's neighbours and
// later states that record what they are asked.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "ai/api/ComputerPlayerFallback.h"
#include "backdrop/api/BackdropFallback.h"
#include "battle/api/BattleObjectsFallback.h"
#include "battle/api/PracticeRangeFallback.h"
#include "course/api/HazardsFallback.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/visuals/VisualsTestSupport.h"
#include "hud/api/HudFallback.h"
#include "screens/api/SetUpScreensFallback.h"
#include "turns/api/TurnsFallback.h"
#include "tutorials/api/TutorialsFallback.h"
#include "widgets/api/MenusFallback.h"

class TaskObject;

namespace turnstest {

// The little-endian word at the offset.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at);
// The task's snapshot record, as the task manager writes it.
std::vector<uint8_t> Snapshot(TaskObject& task);
// Restores the record through both passes, as the task manager does; false
// when the reader failed.
bool Restore(TaskObject& task, const std::vector<uint8_t>& bytes);

// Records the calls the turn logic makes on its neighbours: what it asks
// of the subsystems above or beside it, one stand-in for them all; and what the
// managers below the turn logic tell the HUD and the backdrop, and the play's
// events.
class RecordingNeighbours : public HudFallback,
                            public HazardsFallback,
                            public BattleObjectsFallback,
                            public PracticeRangeFallback,
                            public TutorialsFallback,
                            public ComputerPlayerFallback,
                            public MenusFallback,
                            public BackdropFallback,
                            public SetUpScreensFallback,
                            public GameFlowFallback,
                            public ScopedPlayListener {
 public:
  // The weapon manager's club changed.
  void OnClubChanged(uint32_t club) override;
  void HazardsTurnStarted() override;
  void PushHudState() override;
  void PopHudState() override;
  bool GetPracticeRangeWind(float& wind) override;
  bool GetTutorialWind(float& wind) override;
  bool HasCrateMan() override { return m_bCrateMan; }
  bool AddNewCrate(uint32_t kind) override;
  void StartBackgroundSuddenDeath(uint32_t) override { m_Calls.push_back("sudden death"); }
  // The game start's hand-offs go to their own list.
  void HideLoadingIcon() override { m_Starts.push_back("loading icon"); }
  void MarkQuickGameEntered() override { m_Starts.push_back("quick game"); }
  void SetReturnedAfterGame() override { m_Starts.push_back("returned"); }
  void HideSkillShotTargets() override { m_Starts.push_back("hide targets"); }
  void UpdateSkillShotTargets() override { m_Starts.push_back("update targets"); }
  void OnUtilityChanged() override { ++m_uBagIconUpdates; }
  void OnCommentary(const XString& text, bool, bool) override { m_Lines.push_back(text.c_str()); }

  std::vector<std::string> m_Calls;
  std::vector<std::string> m_Starts;
  // The commentary lines the play raises.
  std::vector<std::string> m_Lines;
  bool m_bCrateMan = false;
  // How often the club bag's utility card was brought up to date.
  uint32_t m_uBagIconUpdates = 0;
  // The kinds of the crates placed.
  std::vector<uint32_t> m_Crates;
  // The practice range's and the tutorial's wind, when they exist.
  std::optional<float> m_RangeWind;
  std::optional<float> m_TutorialWind;
};

// The teams' ammunition as the weapon manager reads it through ITurns: a
// team logic whose teams hold one of each id given and none of any other;
// every id whose ammunition is asked, in order.
class AmmoTurns : public TurnsFallback {
 public:
  bool HasTeamLogic() override { return true; }
  uint32_t GetTeamAmmo(uint32_t, uint32_t id) override {
    m_Asked.push_back(id);
    return m_Ammo.count(id) != 0 ? 1u : 0u;
  }
  std::set<uint32_t> m_Ammo;
  std::vector<uint32_t> m_Asked;
};

// A stand-in registered in every slot the turn logic asks through but the
// game flow's, which the tests that watch the flow register themselves,
// for the object's lifetime.
class UseNeighbours {
 public:
  explicit UseNeighbours(RecordingNeighbours& n)
      : m_Hud(g_Hud, &n),
        m_Hazards(g_Hazards, &n),
        m_Objects(g_BattleObjects, &n),
        m_Range(g_PracticeRange, &n),
        m_Tutorials(g_Tutorials, &n),
        m_Computer(g_ComputerPlayer, &n),
        m_Menus(g_Menus, &n),
        m_Backdrop(g_Backdrop, &n),
        m_SetUp(g_SetUpScreens, &n) {}

 private:
  ScopedGameInterface<IHud> m_Hud;
  ScopedGameInterface<IHazards> m_Hazards;
  ScopedGameInterface<IBattleObjects> m_Objects;
  ScopedGameInterface<IPracticeRange> m_Range;
  ScopedGameInterface<ITutorials> m_Tutorials;
  ScopedGameInterface<IComputerPlayer> m_Computer;
  ScopedGameInterface<IMenus> m_Menus;
  ScopedGameInterface<IBackdrop> m_Backdrop;
  ScopedGameInterface<ISetUpScreens> m_SetUp;
};

// The visuals test bed with the creature mesh, and game data for golf game
// type 1 (career) on hole 0 of course 0: slots 0 and 1 with one creature
// each, scheme game type 5, logic type 4, the hole's tee club 2 (sand
// wedge), teeing off to the left, wind strength 2 blowing right and 3
// collision areas; the landscape reference a level file. The stand-ins are registered.
class TurnsFixture : public vistest::VisualsFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  CommonGameData& Data() { return *m_pData; }
  SchemeData& Scheme() { return *CommonGameData::GetScheme(); }
  RuvaCourseCatalogue::CourseInfo& Course() { return *m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse()); }
  uint32_t Hole() const { return CommonGameData::GetCurrentHole(); }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_Teams[2];
  RecordingNeighbours m_Neighbours;
  std::optional<UseNeighbours> m_UseNeighbours;
};

}  // namespace turnstest
