#include "flow/PauseUtil.h"

#include "XSPx/ParticleService.h"
#include "XSound/IXAudioManager.h"
#include "flow/FlowHooks.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskHooks.h"
#include "tasks/TaskObject.h"

int32_t PauseUtil::g_refs = 0;
PauseUtil::eMode PauseUtil::g_edna = PauseUtil::kMode_Whole;

FlowHooks g_FlowHooks;

namespace {

// The game task manager asks the pause state from its first step on.
[[maybe_unused]] const bool g_bPauseHooked = (g_TaskHooks.IsPaused = &PauseUtil::IsPaused, true);

TaskObject* Get(TaskObject* (*pGetter)()) { return pGetter ? pGetter() : nullptr; }

void Suspend(TaskObject* pTask) {
  if (pTask) pTask->Suspend();
}

void Activate(TaskObject* pTask) {
  if (pTask) pTask->Activate();
}

void EnterWhole() {
  Suspend(Get(g_FlowHooks.GetGameLogic));
  Suspend(Get(g_FlowHooks.GetReplayMan));
  Suspend(Get(g_FlowHooks.GetTurnLogic));
  if (ParticleService* pParticles = ParticleService::GetInstance()) pParticles->SetPaused(true);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) {
    pAudio->SetVolumeGameSfx(0.0f);
    pAudio->Pause();
    pAudio->SetGlobalPitchAdjust(1.0f);
  }
  if (g_FlowHooks.SetTimeScale) g_FlowHooks.SetTimeScale(1.0f);
}

void EnterObjects() {
  TaskObject* pLogic = Get(g_FlowHooks.GetGameLogic);
  if (!pLogic) return;
  for (TaskObject* p = pLogic->GetFirstChild(); p; p = p->GetNextSibling()) p->Suspend();
  Activate(Get(g_FlowHooks.GetCameraMan));
  Activate(Get(g_FlowHooks.GetWaterMan));
  Activate(Get(g_FlowHooks.GetBackgroundMan));
  Activate(Get(g_FlowHooks.GetHudMan));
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
  if (--g_refs != 0) return;
  float scale = 1.0f;
  if (TaskObject* pLogic = Get(g_FlowHooks.GetGameLogic)) {
    pLogic->Activate();
    for (TaskObject* p = pLogic->GetFirstChild(); p; p = p->GetNextSibling()) p->Activate();
    Activate(Get(g_FlowHooks.GetTurnLogic));
    float slow = 1.0f;
    if (g_FlowHooks.GetSlowMotion && g_FlowHooks.GetSlowMotion(&slow)) scale = slow;
  }
  if (TaskObject* pReplay = Get(g_FlowHooks.GetReplayMan)) {
    pReplay->Activate();
    bool bTutorial = g_FlowHooks.IsTutorialRunning && g_FlowHooks.IsTutorialRunning();
    if (!bTutorial && g_FlowHooks.IsReplaying && g_FlowHooks.IsReplaying()) scale = 0.4f;
  }
  if (ParticleService* pParticles = ParticleService::GetInstance()) pParticles->SetPaused(false);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) {
    // Without a current profile the effects keep the volume they have.
    if (UserProfileMan::GetCurrent()) pAudio->SetVolumeGameSfx(UserProfileMan::GetSoundVolume());
    pAudio->Resume();
    pAudio->SetGlobalPitchAdjust(scale);
  }
  if (g_FlowHooks.SetTimeScale) g_FlowHooks.SetTimeScale(scale);
  if (g_FlowHooks.SendHudEvent) g_FlowHooks.SendHudEvent(2);
}
