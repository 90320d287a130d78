/*
 * Owns the course's background and rebuilds the backdrop when the theme changes. SetTheme does the
 * main work: it kills the manager's child tasks, then creates the background and, outside the
 * front end, the water and bubble managers as new children, and last resets gravity and the land's
 * surface values. Events and animation calls are passed to the current background and dropped
 * while there is none.
 */
#include "backdrop/BackgroundMan.h"

#include "XSound/IXAudioManager.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/RevaruBackground.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "flow/api/IGameFlow.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(BackgroundMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F6A0D95,
                      0xC3E1, 0x47B8, 0x8D52, 0x19A4E7F03B6C);
ZYM_INTERFACE_MAP(BackgroundMan, ZYM_INTERFACE(IXSerializable));

BackgroundMan* BackgroundMan::c_pTheInstance = nullptr;

namespace {

// The game flow's front-end state.
constexpr uint32_t kManagerFlowFrontend = 3;

// Without a task manager the child joins no tree, and the caller is not told.
void AddManagerChild(TaskObject* pParent, TaskObject* pChild) {
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(pParent, pChild);
    pMan->m_bTreeChanged = 1;
  }
}

}  // namespace

BackgroundMan::BackgroundMan() { c_pTheInstance = this; }

BackgroundMan::~BackgroundMan() {
  // Clears the pointer only if it is still this object's, so destroying an older manager does not
  // unregister a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

XVector3 BackgroundMan::GetCurrentBackgroundOffset() {
  // The fallback repeats the offset that Initialize sets; keep the two equal, or the answer will
  // depend on whether a manager exists.
  return c_pTheInstance ? c_pTheInstance->m_vOffset : XVector3{100.0f, -200.0f, 0.0f};
}

void BackgroundMan::Initialize() {
  BaseManager::Initialize();
  m_pBackground = nullptr;
  // Must come before SetTheme, which returns early when the stored theme equals the current one.
  m_uTheme = kNoTheme;
  m_vOffset = XVector3{100.0f, -200.0f, 0.0f};
  m_Lightning = Lightning{};
  SetTheme();
}

void BackgroundMan::SetLightning(bool bOn, float flash) {
  if (bOn) {
    const float values[6] = {0.0f, 0.0f, flash, 1500.0f, 0.5f, 2500.0f};
    for (uint32_t i = 0; i < 6; ++i) m_Lightning.m_fValues[i] = values[i];
  }
  // Switching off clears only the flag and leaves the six values as last written. Switching on
  // with a flash of 0.8 stores 0, 0, 0.8, 1500, 0.5, 2500.
  m_Lightning.m_bOn = bOn;
}

void BackgroundMan::CleanUp() {}

int32_t BackgroundMan::LogicUpdate(uint32_t) { return 16; }

void BackgroundMan::SetTheme() {
  if (!CommonGameData::c_pTheInstance) return;
  const uint32_t theme = CommonGameData::GetTheme();
  if (theme == m_uTheme) return;

  // The old background, water and bubbles are all children of this task, so they go together. The
  // background pointer is cleared straight after, so that no event reaches the killed one.
  if (TaskMan* pMan = TaskMan::c_pTheInstance) pMan->KillAllChildren(this);
  m_pBackground = nullptr;
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetEnvType(kSoundEnvironment_None);

  // The theme is stored first: loading the theme's resources while the
  // background starts may set the theme again, which then changes nothing.
  m_uTheme = theme;
  ZymPtr<RevaruBackground> pBackground(ZymCreate<RevaruBackground>());
  // Stored before Initialize runs, so calls arriving during the start already find the new
  // background. If creation failed this stays null and events are dropped.
  m_pBackground = pBackground;
  if (pBackground) {
    pBackground->Initialize();
    AddManagerChild(this, pBackground.Get());
  }

  uint32_t state = 0;
  // Water and bubbles are left out only when the flow reports state 3. If GetState fails, they are
  // created.
  if (!(g_Flow->GetState(state) && state == kManagerFlowFrontend)) {
    ZymPtr<WaterMan> pWater(ZymCreate<WaterMan>());
    if (pWater) {
      pWater->Initialize();
      AddManagerChild(this, pWater.Get());
    }
    // The bubbles of bodies under that water.
    ZymPtr<BubbleMan> pBubbles(ZymCreate<BubbleMan>());
    if (pBubbles) {
      pBubbles->Initialize();
      AddManagerChild(this, pBubbles.Get());
    }
  }

  LandscapeService* pLandMan = LandscapeService::Running();
  CollisionsService* pCollision = CollisionsService::Running();
  // Gravity and surfaces are set only when both services run. A later call with the same theme
  // returns early above and does not come back here.
  if (pLandMan && pCollision) {
    pCollision->SetGravity(XVector3{0.0f, CollisionMan::GetDefaultGravity(), 0.0f});
    PCLandscape& land = *pLandMan->GetLandscape();
    land.SetSurfaceFriction(land.GetDefaultLandFriction());
    land.SetSurfaceRestitution(land.GetDefaultLandRestitution());
  }
}

void BackgroundMan::TriggerBackgroundEvent(BaseBackground::BackgroundEvent event) {
  if (m_pBackground) m_pBackground->TriggerBackgroundEvent(event);
}

void BackgroundMan::UpdateSpecialEvent() {
  if (m_pBackground) m_pBackground->UpdateSpecialEvent();
}

void BackgroundMan::ResetBackgroundAnims() {
  if (m_pBackground) m_pBackground->ResetBackgroundAnims();
}
