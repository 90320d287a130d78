// Shared by the tests of the turn in play and the end of the turn: the
// golf fixture of TurnsTestSupport with a creature manager (one creature in
// each of the two teams), the team logic, an activity registry and the turn
// logic itself, not initialised, so that each test puts the machine in the
// state it examines. Stand-ins record what the turn asks of its neighbours,
// and the network.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "TurnsTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "online/api/NetworkFallback.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/Trackable.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

namespace turnstest {

class StateNeighbours : public RecordingNeighbours {
 public:
  void EnableHudComponent(uint32_t component, bool bOn) override { m_Hud[component] = bOn; }
  void OnPlobRenamed(uint32_t index) override { m_Calls.push_back("name tag " + std::to_string(index)); }
  void StartTargeting() override { m_Calls.push_back("start targeting"); }
  void EndTargeting() override { m_Calls.push_back("end targeting"); }
  bool IsTargetCursorActive() override { return m_bCursor; }
  uint32_t ProcessTargetCursorInput(uint32_t, uint32_t, uint32_t) override {
    m_Calls.push_back("cursor input");
    return m_uCursorResult;
  }
  void ShowClubBag(bool bShow, uint32_t mode) override {
    m_Calls.push_back(bShow ? "bag shown " + std::to_string(mode) : "bag hidden");
  }
  uint32_t GetClubBagSelectionType() override { return m_uBagType; }
  bool IsHudComponentClicked(uint32_t component, uint32_t button) override {
    return m_Clicks.count(component * 10 + button) != 0;
  }
  void HudProcessInput(uint32_t, uint32_t, uint32_t) override { m_Calls.push_back("hud input"); }
  void ForwardInputToInteractiveObjects(uint32_t, uint32_t, uint32_t) override { m_Calls.push_back("objects input"); }
  TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject*) override {
    m_Calls.push_back(std::string("popup ") + pName + ": " + pText);
    if (!m_pPopup) m_pPopup = ZymCreate<TaskObject>();
    return m_pPopup.Get();
  }
  void ClosePopupWindow(const char* pName, TaskObject*, TaskObject* pWindow) override {
    m_Calls.push_back(std::string("popup closed ") + pName + (pWindow == m_pPopup.Get() ? "" : " (another)"));
  }
  bool AreAllTargetHazardsDestroyed(bool) override { return m_bTargetsDestroyed; }
  bool AreCratesLeft() override { return m_bCratesLeft; }
  bool CanPlobReachBall(Plob*) override { return m_bCanWalk; }
  void TriggerBackgroundEvent(uint32_t event) override { m_Calls.push_back("background " + std::to_string(event)); }
  bool HasBackground() override { return true; }
  void OnChipInTimeAdded() override { m_Calls.push_back("pulse timer"); }
  void HazardsTurnEnded() override { m_Calls.push_back("hazards turn ended"); }

  std::map<uint32_t, bool> m_Hud;
  bool m_bCursor = false;
  uint32_t m_uCursorResult = 3;
  uint32_t m_uBagType = 0;
  // Clicked components as component * 10 + button.
  std::set<uint32_t> m_Clicks;
  bool m_bTargetsDestroyed = false;
  bool m_bCratesLeft = false;
  bool m_bCanWalk = false;
  ZymPtr<TaskObject> m_pPopup;
};

class TurnNetwork : public NetworkFallback {
 public:
  void LeaveTurn() override { m_Log.push_back("leave turn"); }
  void AwardAchievement(uint32_t a) override { m_Log.push_back("achievement " + std::to_string(a)); }
  bool IsMatchActive() override { return m_bMatch; }
  bool IsTeamPresent(uint32_t team) override { return team >= 32 || !(m_uGoneTeams & (1u << team)); }
  std::vector<std::string> m_Log;
  // A networked match, and the teams whose peer has left it (a bit each).
  bool m_bMatch = false;
  uint32_t m_uGoneTeams = 0;
};

class TurnStatesFixture : public TurnsFixture {
 protected:
  void SetUp() override {
    TurnsFixture::SetUp();
    // The turn's speeches draw from the logic stream, which only the logic
    // phase may do.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    Trackable::ResetIDs();
    m_UseStateNeighbours.emplace(m_Play);
    m_UseNetwork.emplace(g_Network, &m_Net);
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pStats = ZymCreate<StatsMan>();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
    m_pTeams = ZymCreate<TeamLogic>();
    m_pTeams->Initialize();
    m_pTeams->InitialiseTeams();
    m_pTurn = ZymCreate<TurnLogic>();
    // The hole's flag, whose ball-in-hole bit the end of the turn reads.
    m_pFlags = ZymCreate<RuvaFlagMan>();
    m_pFlags->Initialize();
    // A hole that ends when the ball drops: no other end gets in the way.
    Scheme().SetWinCondition(7);
    m_pPlobs->SetCurrentPlob(0);
    m_pTurn->m_iCurrentPlob = 0;
    for (uint32_t i = 0; i < m_pPlobs->GetNumPlobs(); ++i) {
      Plob* p = m_pPlobs->GetPlob(i);
      p->m_iHitPoints = 100;
      p->m_uFlags |= Plob::kFlagActive;
      p->m_eState = Plob::Idle;
      p->SetSpeechBank(kSpeechBank);
    }
  }
  void TearDown() override {
    m_pTurn = nullptr;
    m_pFlags = nullptr;
    m_pTeams = nullptr;
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pStats = nullptr;
    m_pActivities = nullptr;
    m_pCollisions = nullptr;
    m_UseNetwork.reset();
    m_UseStateNeighbours.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    TurnsFixture::TearDown();
  }

  Plob& Current() { return *m_pPlobs->GetPlob(0); }
  // The creatures' voice, and the sound of the speech the creature manager
  // said last (-1 before any). A speech not forced needs the game clock
  // more than 400 ms past the last one.
  static constexpr uint32_t kSpeechBank = 3;
  uint32_t LastSpeech() const { return m_pPlobs->GetLastSpeechSound(); }
  void AdvanceClock(uint32_t ms) { m_pTaskMan->m_uGameClock += ms; }
  void SetGolfType(uint32_t type) { Data().GetGameData().m_nRuvaGameType = type; }
  // Registers an activity until Release.
  void HoldActivity() { m_iActivity = m_pActivities->Register("test", 3, nullptr); }
  void ReleaseActivity() {
    if (m_iActivity >= 0) m_pActivities->Unregister((uint32_t)m_iActivity);
    m_iActivity = -1;
  }

  void SetBallInHole(bool bInHole) {
    if (RuvaFlag* pFlag = m_pFlags->GetFlag()) pFlag->SetBallInHole(bInHole);
  }
  bool BallInHole() const { return m_pFlags->IsBallInHole(); }

  StateNeighbours m_Play;
  TurnNetwork m_Net;
  std::optional<UseNeighbours> m_UseStateNeighbours;
  std::optional<ScopedGameInterface<INetwork>> m_UseNetwork;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<PlobMan> m_pPlobs;
  ZymPtr<TeamLogic> m_pTeams;
  ZymPtr<TurnLogic> m_pTurn;
  ZymPtr<RuvaFlagMan> m_pFlags;
  int32_t m_iActivity = -1;
  uint32_t m_uSavedPhase = 0;
};

}  // namespace turnstest
