// TurnLogic: the replay of the turn just played. State 13 decides whether
// the player's stroke is replayed; EndReplay leads the machine on to the
// end-of-turn events (golf) or the rising water (other games).

#include <cstdio>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "golf/RuvaFlagMan.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "tasks/INetwork.h"
#include "turns/GameKind.h"
#include "turns/ITurnNeighbours.h"
#include "turns/ITurnStates.h"
#include "turns/TurnLogic.h"

namespace {

using K = GameKind;

// The single-player mode in which a replay may still be asked for.
constexpr uint32_t kReplaySinglePlayerMode = 8;
// The first step of the replay's step machine, and the step at which the
// replayed turn has come back to state 13.
constexpr uint32_t kReplayStepStart = 1;
constexpr uint32_t kReplayStepReturned = 5;
constexpr uint32_t kReplayStepEnding = 6;

// The step machine is served through ITurnStates; while nothing serves it a
// replay that started would never end, so none starts. Said once a run.
bool l_bNoReplayStepsLogged = false;

bool GameQuit() { return CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->IsGameQuit(); }

}  // namespace

void TurnLogic::UpdateMain_Replay() {
  if (m_uReplayStep == kReplayStepReturned) {
    m_uReplayStep = kReplayStepEnding;
    return;
  }
  if (m_uReplayStep != 0) return;

  bool bWanted = (m_uFlags & kFlagWeaponUsed) != 0 && K::RuvaGameType() <= K::kStandard && m_bReplayRequested != 0;
  if (bWanted) std::printf("Doing a replay (reason:%s)\n", "Player Requested Replay");
  const uint32_t mode = K::SinglePlayerMode();
  if (mode != 0 && mode != kReplaySinglePlayerMode)
    bWanted = false;
  else if (GameQuit())
    bWanted = false;

  if (!bWanted || g_Network->IsMatchActive() || K::LogicType() == K::kLogicSurvival || m_bNoReplay != 0) {
    EndReplay();
    return;
  }
  if (!g_TurnStates.IsRegistered()) {
    if (!l_bNoReplayStepsLogged) {
      g_PlobsVAZ_LogContext.Warning().PrintF("TurnLogic: no replay step machine, the replay is skipped\n");
      l_bNoReplayStepsLogged = true;
    }
    EndReplay();
    return;
  }
  m_uReplayStep = kReplayStepStart;
}

void TurnLogic::EndReplay() {
  if (K::LogicType() == K::kLogicGolf) {
    g_TurnNeighbours->EnableHudComponent(kHudReplayPrompt, false);
    m_bReplayRequested = 0;
    if (!g_TurnNeighbours->AreEventBannersIdle()) return;
    const bool bInHole = RuvaFlagMan::c_pTheInstance && RuvaFlagMan::c_pTheInstance->IsBallInHole();
    if (!bInHole) {
      if (Plob* p = CurrentPlob()) {
        if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->ShotFinished(p->m_uTeam);
      }
      if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->CheckForEndEvents();
    }
    m_eMainState = EndEvents;
    return;
  }
  if (!ProcessWinCondition(true)) StartMain_RaisingWater();
}
