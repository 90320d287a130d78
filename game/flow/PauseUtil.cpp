/*
 * Turns the pause count into action by suspending or activating tasks and by setting particles,
 * audio and the time scale directly. The first Enter picks one of two helpers by the mode; the
 * last Leave works out one scale from slow motion and replay and hands it to both the audio pitch
 * and the time scale. Tasks and managers that are null are skipped.
 */
#include "flow/PauseUtil.h"

#include "XSPx/ParticleService.h"
#include "XSound/IXAudioManager.h"
#include "camera/api/ICameras.h"
#include "flow/FlowEngine.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "landscape/api/ILandscapeService.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskObject.h"
#include "turns/api/IGameLogic.h"
#include "tutorials/api/ITutorials.h"

int32_t PauseUtil::g_refs = 0;
PauseUtil::eMode PauseUtil::g_edna = PauseUtil::kMode_Whole;

namespace {

void Suspend(TaskObject* pTask) {
  if (pTask) pTask->Suspend();
}

void Activate(TaskObject* pTask) {
  if (pTask) pTask->Activate();
}

void EnterWhole() {
  Suspend(g_InGame->GetGameLogic());
  GameInputService::Instance()->SuspendReplays();
  Suspend(g_InGame->GetTurnLogic());
  if (ParticleService* pParticles = ParticleService::GetInstance()) pParticles->SetPaused(true);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) {
    pAudio->SetVolumeGameSfx(0.0f);
    pAudio->Pause();
    pAudio->SetGlobalPitchAdjust(1.0f);
  }
  // Slow motion may have lowered the pitch and the time scale; both stand at 1 during the pause,
  // and Leave works them out afresh.
  FlowEngine::SetTimeScale(1.0f);
}

void EnterObjects() {
  TaskObject* pLogic = g_InGame->GetGameLogic();
  if (!pLogic) return;
  for (TaskObject* p = pLogic->GetFirstChild(); p; p = p->GetNextSibling()) p->Suspend();
  // These four may be among the children just suspended, so they are activated after the loop, not
  // before.
  Activate(g_Cameras->GetCameraMan());
  Activate(g_Landscape->GetWaterMan());
  Activate(g_Landscape->GetBackgroundMan());
  Activate(g_Hud->GetHudMan());
}

}  // namespace

void PauseUtil::Enter() {
  if (g_refs++ != 0) return;
  if (g_edna == kMode_Whole)
    EnterWhole();
  else
    EnterObjects();
}

void PauseUtil::Leave() {
  // Two Enters and two Leaves take the count 1, 2, 1, 0, so only the second Leave goes on. The
  // mode is not read here: what either mode stops is activated, so a SetMode during the pause does
  // no harm.
  if (--g_refs != 0) return;
  float scale = 1.0f;
  if (TaskObject* pLogic = g_InGame->GetGameLogic()) {
    pLogic->Activate();
    for (TaskObject* p = pLogic->GetFirstChild(); p; p = p->GetNextSibling()) p->Activate();
    Activate(g_InGame->GetTurnLogic());
    float slow = 1.0f;
    if (g_InGame->GetSlowMotion(&slow)) scale = slow;
  }
  if (GameInputService* pReplay = GameInputService::Replays()) {
    pReplay->ActivateReplays();
    // A running replay outside a tutorial overrides the slow motion found above: 0.5 becomes 0.4.
    if (!g_Tutorials->IsTutorialRunning() && pReplay->IsReplaying()) scale = 0.4f;
  }
  if (ParticleService* pParticles = ParticleService::GetInstance()) pParticles->SetPaused(false);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) {
    // Without a current profile the effects keep the volume they have.
    if (UserProfileMan::GetCurrent()) pAudio->SetVolumeGameSfx(UserProfileMan::GetSoundVolume());
    pAudio->Resume();
    pAudio->SetGlobalPitchAdjust(scale);
  }
  FlowEngine::SetTimeScale(scale);
  g_Hud->SendHudEvent(2);
}
