// TurnLogic: the replay of the turn just played, the restart of a game and
// the briefing box. State 13 decides whether the player's stroke is
// replayed; the replay steps save the game, restore the snapshot of the
// turn's start, play its recorded pads back slowed down and restore the
// saved game; EndReplay leads the machine on to the end-of-turn events
// (golf) or the rising water (other games).

#include <cstdio>

#include "XBase/XTextStream.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/ZymAppBase.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/RuvaCamera.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "flow/api/IGameFlow.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"
#include "scoring/EventsSFX.h"
#include "scoring/StatsService.h"
#include "turns/GameKind.h"
#include "turns/TurnLogic.h"
#include "visuals/EntityVisualsService.h"
#include "visuals/FadeMan.h"
#include "widgets/api/IMenus.h"

namespace {

using K = GameKind;

// The single-player mode in which a replay may still be asked for.
constexpr uint32_t kReplaySinglePlayerMode = 8;
// The first step of the replay's step machine, and the step at which the
// replayed turn has come back to state 13.
constexpr uint32_t kReplayStepStart = 1;
constexpr uint32_t kReplayStepReturned = 5;
constexpr uint32_t kReplayStepEnding = 6;

constexpr uint32_t kReplayStepSaving = 2;
constexpr uint32_t kReplayStepRestoring = 3;
constexpr uint32_t kReplayStepFadeIn = 4;
constexpr uint32_t kReplayStepBannerClosing = 7;
constexpr uint32_t kReplayStepRestoringSave = 8;
// The save around a replay: a kind-1 snapshot, its landscape in slot 2.
constexpr uint8_t kReplaySaveFlags = DataSnapshot::kFlagKind1;
constexpr uint32_t kReplaySaveSlot = 2;
constexpr float kReplayTimeScale = 0.6f;
constexpr float kReplayPitch = 0.3f;
constexpr float kReplayBlurFactor = 0.5f;
constexpr uint32_t kReplayBlurSlot = 0;
// The buttons of a raw pad that skip a replay; the first is also the pause
// menu's, and is taken from the pad.
constexpr uint32_t kSkipButtons = 0x800 | 0x8000;
constexpr uint32_t kPauseButton = 0x800;
constexpr const char* kBriefingPopup = "BriefingBox";
constexpr uint32_t kBriefingChars = 512;

// Without a replay manager there is nothing to replay. Said once a run.
bool l_bNoReplayManLogged = false;

void Fade(uint32_t kind) { EntityVisualsService::Instance().StartFade(kind, FadeMan::kDefaultFadeTime, false, false); }

void SetTimeScaleAndPitch(float scale, float pitch) {
  if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(scale);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetGlobalPitchAdjust(pitch);
}

// The game camera jumps to its target at its next update instead of easing.
void CameraJump() {
  if (Camera* c = CameraMan::GetTheCamera()) c->SnapNextUpdate();
}

// A skip button newly pressed on one of the machine's pads: the press is
// taken (the pause button cleared from that pad); whether one was seen.
bool TakeSkipPress() { return GameInputService::Instance()->TakeLocalPress(kSkipButtons, kPauseButton); }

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
  if (!GameInputService::Replays()) {
    if (!l_bNoReplayManLogged) {
      g_PlobsVAZ_LogContext.Warning().PrintF("TurnLogic: no replay manager, the replay is skipped\n");
      l_bNoReplayManLogged = true;
    }
    EndReplay();
    return;
  }
  m_uReplayStep = kReplayStepStart;
}

void TurnLogic::EndReplay() {
  if (K::LogicType() == K::kLogicGolf) {
    g_Hud->EnableHudComponent(kHudReplayPrompt, false);
    m_bReplayRequested = 0;
    if (!EventsSFX::AreBannersIdle()) return;
    const bool bInHole = WeaponsService::Instance().IsFlagBallInHole();
    if (!bInHole) {
      if (Plob* p = CurrentPlob()) {
        StatsService::Instance().ShotFinished(p->m_uTeam);
      }
      StatsService::Instance().CheckForEndEvents();
    }
    m_eMainState = EndEvents;
    return;
  }
  if (!ProcessWinCondition(true)) StartMain_RaisingWater();
}

void TurnLogic::UpdateReplay() {
  GameInputService* pReplay = GameInputService::Replays();
  if (!pReplay) {
    // The replay manager went while a replay ran: the saved game is all
    // that can be put back.
    g_PlobsVAZ_LogContext.Warning().PrintF("TurnLogic: the replay lost its replay manager\n");
    m_uReplayStep = m_uReplayStep >= kReplayStepBannerClosing ? m_uReplayStep : kReplayStepEnding;
  }
  switch (m_uReplayStep) {
    case kReplayStepStart:
      Fade(FadeMan::kFade_Out);
      m_ReplaySave.Snapshot(kReplaySaveFlags, kReplaySaveSlot);
      m_uReplayStep = kReplayStepSaving;
      return;
    case kReplayStepSaving:
      if (!m_ReplaySave.IsProcessed()) return;
      if (m_ReplaySave.GetResult() < 0 || !m_ReplaySave.GetSnapData()) {
        // Without a save the game could not be put back after the replay:
        // the replay is left out.
        g_PlobsVAZ_LogContext.Warning().PrintF("TurnLogic: the game could not be saved, the replay is skipped\n");
        Fade(FadeMan::kFade_In);
        m_uReplayStep = 0;
        EndReplay();
        return;
      }
      pReplay->RestoreReplaySnapshot(1);
      pReplay->StartReplaying();
      m_uReplayStep = kReplayStepRestoring;
      if (K::LogicType() == K::kLogicGolf)
        if (RuvaCamera* c = CameraMan::GetTheCamera()) c->SetReplayCamBegin();
      return;
    case kReplayStepRestoring: {
      if (!pReplay->IsReplaySnapshotProcessed(1)) return;
      StatsService::Instance().ShowLetterbox(true);
      g_Hud->EnableHudComponent(kHudComponent9, true);
      if (Camera* c = CameraMan::GetTheCamera()) {
        c->StartFollowing();
        c->SnapNextUpdate();
      }
      if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(kReplayTimeScale);
      if (!g_Network->IsMatchActive())
        if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetGlobalPitchAdjust(kReplayPitch);
      m_uReplayStep = kReplayStepFadeIn;
      return;
    }
    case kReplayStepFadeIn:
      g_Backdrop->MultiplyBlurEffect(kReplayBlurSlot, kReplayBlurFactor);
      Fade(FadeMan::kFade_In);
      m_uReplayStep = kReplayStepReturned;
      return;
    case kReplayStepReturned:
      if (pReplay->IsReplaying()) {
        if (!TakeSkipPress()) return;
        g_Flow->SetReplaySkip();
        m_eMainState = Replay;
      }
      m_uReplayStep = kReplayStepEnding;
      return;
    case kReplayStepEnding:
      Fade(FadeMan::kFade_Out);
      if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->StopPlobSpeech();
      if (pReplay) pReplay->StopReplaying();
      SetTimeScaleAndPitch(1.0f, 1.0f);
      CameraJump();
      g_Backdrop->RestoreBlurEffect(kReplayBlurSlot);
      StatsService::Instance().ShowLetterbox(false);
      g_Hud->EnableHudComponent(kHudComponent9, false);
      m_uReplayStep = kReplayStepBannerClosing;
      return;
    case kReplayStepBannerClosing:
      if (pReplay && pReplay->IsReplayBannerShown() &&
          !EntityVisualsService::Instance().IsReplayBannerAnimationFinished())
        return;
      m_ReplaySave.Restore(kReplaySaveFlags, kReplaySaveSlot);
      m_uReplayStep = kReplayStepRestoringSave;
      return;
    case kReplayStepRestoringSave:
      if (!m_ReplaySave.IsProcessed()) return;
      if (m_ReplaySave.GetResult() < 0)
        g_PlobsVAZ_LogContext.Warning().PrintF("TurnLogic: the game saved before the replay was not restored\n");
      if (Plob* pPlob = CurrentPlob()) pPlob->StopFlightArrowAnims();
      CameraJump();
      Fade(FadeMan::kFade_In);
      m_uReplayStep = 0;
      EndReplay();
      return;
    default:
      g_PlobsVAZ_LogContext.Warning().PrintF("TurnLogic: unknown replay step %u\n", (unsigned)m_uReplayStep);
      m_uReplayStep = 0;
      return;
  }
}

void TurnLogic::StartMain_RestartGame() {
  SetTimeScaleAndPitch(1.0f, 1.0f);
  StatsService::Instance().EndCurrentEvent();
  if (LandscapeService* pLand = LandscapeService::Running()) pLand->GetLandscape()->UpdateRestartSnaphot();
  if (GameInputService* pReplay = GameInputService::Replays()) {
    pReplay->RestoreReplaySnapshot(0);
    pReplay->StopReplaying();
    pReplay->StartReplayRecording(true);
  }
  g_Hud->PopHudState();
  CamerasService::Instance().ClearTurnsPathDots();
}

// ---- The briefing box --------------------------------------------------------------

int32_t TurnLogic::PuzzleTipLevel(uint32_t attempts) {
  if (attempts > 9) return 2;
  if (attempts > 4) return 1;
  if (attempts >= 1) return 0;
  return -1;
}

void TurnLogic::ShowBriefingBox() {
  m_bBriefingBoxActive = 1;
  char tip[kBriefingChars] = "";
  if (K::SinglePlayerMode() == 2 && UserProfileMan::GetCurrent()) {
    const uint32_t attempts = UserProfileMan::GetNumAttempts(UserProfileMan::GetCurrentPuzzle());
    const int32_t level = PuzzleTipLevel(attempts);
    if (level >= 0) {
      const XString key = CommonGameData::GetTipString((uint32_t)level);
      const XString text = key.IsEmpty() ? XString() : g_FrontEnd->GetText(key.c_str());
      if (!text.IsEmpty()) std::snprintf(tip, sizeof(tip), " %s", text.c_str());
    }
  }
  const XString key = CommonGameData::c_pTheInstance ? CommonGameData::GetBriefingText() : XString();
  const XString briefing = key.IsEmpty() ? XString() : g_FrontEnd->GetText(key.c_str());
  char body[kBriefingChars];
  std::snprintf(body, sizeof(body), "%s%s", briefing.c_str(), tip);
  HideBriefingBox();
  m_pBriefingPopup = g_Menus->ShowPopupWindow(kBriefingPopup, body, this);
}

void TurnLogic::HideBriefingBox() {
  if (!m_pBriefingPopup) return;
  g_Menus->ClosePopupWindow(kBriefingPopup, this, m_pBriefingPopup);
  m_pBriefingPopup = nullptr;
}
