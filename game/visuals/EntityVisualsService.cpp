/*
 * Passes requests for visuals on to whichever subsystem is running: cosmetics to Dizudive, fades
 * to FadeMan, draw hooks to CustomDraw. The instance pointers of Dizudive and FadeMan are read
 * afresh on every call, so either may come or go between calls; without it the call does nothing
 * or answers null, false or the fallback's result. The replay banner is the one piece of state
 * kept here: CreateReplayBanner has to come first, then its mesh is made, animated and destroyed
 * as replays need, and the methods that use the banner cope with a missing one.
 */
#include "visuals/EntityVisualsService.h"

#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "visuals/CustomDraw.h"
#include "visuals/Dizudive.h"
#include "visuals/FadeMan.h"

EntityVisualsService& EntityVisualsService::Instance() {
  static EntityVisualsService s_instance;
  return s_instance;
}

const FlagData* EntityVisualsService::GetFlag(uint32_t flag) {
  return Dizudive::c_pTheInstance ? Dizudive::c_pTheInstance->GetFlag(flag) : nullptr;
}

void EntityVisualsService::RenderTeamFlag(TeamData* pTeam) {
  if (Dizudive::c_pTheInstance) Dizudive::c_pTheInstance->RenderTeamFlag(pTeam);
}

void EntityVisualsService::LoadLandscapePacks() {
  if (Dizudive::c_pTheInstance) Dizudive::c_pTheInstance->LoadLandscapePacks();
}

void EntityVisualsService::LoadFlags() {
  if (Dizudive::c_pTheInstance) Dizudive::c_pTheInstance->LoadFlags();
}

void EntityVisualsService::LoadPlobAddons() {
  if (Dizudive::c_pTheInstance) Dizudive::c_pTheInstance->LoadPlobAddons();
}

bool EntityVisualsService::DressPlob(unsigned char hat, unsigned char skin, unsigned int slot, BaseMesh* pMesh,
                                     bool bFrontend, bool bCivilian) {
  // The store's own answer is passed on; without a store the mesh is left untouched and the answer
  // is false.
  Dizudive* pStore = Dizudive::c_pTheInstance;
  return pStore && pStore->SetRuvaPlobHatAndSkin(hat, skin, slot, pMesh, bFrontend, bCivilian);
}

bool EntityVisualsService::DressClub(unsigned char club, BaseMesh* pMesh) {
  Dizudive* pStore = Dizudive::c_pTheInstance;
  return pStore && pStore->SetRuvaClubSkin(club, 0, pMesh);
}

void EntityVisualsService::LoadScorch() {
  if (Dizudive* pStore = Dizudive::c_pTheInstance) pStore->LoadScorch();
}

bool EntityVisualsService::GetCraterPictures(const uint8_t*& pMask, uint32_t& maskWidth, uint32_t& maskHeight,
                                             const uint32_t*& pScorch, uint32_t& scorchWidth, uint32_t& scorchHeight) {
  const Dizudive* pStore = Dizudive::c_pTheInstance;
  if (!pStore)
    return EntityVisualsFallback::GetCraterPictures(pMask, maskWidth, maskHeight, pScorch, scorchWidth, scorchHeight);
  unsigned int w = 0, h = 0;
  pMask = pStore->GetRandomExplosionMask(w, h);
  maskWidth = w;
  maskHeight = h;
  pScorch = pStore->GetScorchPixels();
  // The scorch sizes are forced to 0 when there are no scorch pixels, so a caller looping over
  // width and height does not read through the null pointer. The mask is still delivered and the
  // answer is still true.
  scorchWidth = pScorch ? pStore->GetScorchWidth() : 0;
  scorchHeight = pScorch ? pStore->GetScorchHeight() : 0;
  return true;
}

void EntityVisualsService::AddCustomDrawRenderingHook() { CustomDraw::AddRenderingHook(); }

void EntityVisualsService::RegisterCustomDrawCallbacks(XGraphicalResourceManager* pGrm) {
  CustomDraw::RegisterResourceCallbacks(pGrm);
}

void EntityVisualsService::StartFade(uint32_t type, float seconds, bool bOut, bool bHold) {
  if (FadeMan::c_pTheInstance) FadeMan::c_pTheInstance->StartFade(type, seconds, bOut, bHold);
}

void EntityVisualsService::CreateReplayBanner(TaskObject* pManager, float scale) {
  ZymPtr<BaseMesh> pBanner(ZymCreate<BaseMesh>());
  // Stored before the null check, so a failed creation also drops the earlier banner and the other
  // banner methods then see none.
  m_pReplayBanner = pBanner;
  if (!pBanner) return;
  pBanner->Initialize();
  // Without a task manager or a parent the banner joins no task tree and is held only by
  // m_pReplayBanner once this method returns.
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance; pTaskMan && pManager) {
    pTaskMan->AddChild(pManager, pBanner.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  pBanner->InitialiseMesh(kBannerResource);
  pBanner->CreateMesh(kBannerScene);
  pBanner->m_bUseStepClock = 1;
  pBanner->SetOverallScale(scale);
  // Made anew when a replay is shown.
  pBanner->DestroyMesh();
  pBanner->SetSnapshotMask(pBanner->GetSnapshotMask() & (uint8_t)~TaskObject::kSnapshotKind2);
}

void EntityVisualsService::CreateReplayBannerMesh(float scale) {
  BaseMesh* pBanner = m_pReplayBanner.Get();
  if (!pBanner) return;
  pBanner->CreateMesh(kBannerScene);
  pBanner->m_bUseStepClock = 1;
  // Placement and scale are skipped when no mesh could be made; the step clock flag belongs to the
  // banner and is set either way.
  if (!pBanner->m_pMesh) return;
  pBanner->m_pMesh->SetPosition(g_App->GetFrontendCentre(), false);
  pBanner->m_pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
  pBanner->SetOverallScale(scale);
}

bool EntityVisualsService::HasReplayBannerMesh() { return m_pReplayBanner && m_pReplayBanner->m_pMesh; }

void EntityVisualsService::DestroyReplayBannerMesh() {
  if (m_pReplayBanner) m_pReplayBanner->DestroyMesh();
}

void EntityVisualsService::PlayReplayBannerAnimation(const char* pName, float speed, bool bLoop) {
  if (!m_pReplayBanner) return;
  m_pReplayBanner->PlayAnim((uint32_t)m_pReplayBanner->GetAnimID(pName), speed, bLoop, false, 0.0f, false);
}

bool EntityVisualsService::IsReplayBannerAnimationFinished() {
  // A missing banner counts as finished, so that a caller waiting for the clip's end is not held
  // up for ever.
  return !m_pReplayBanner || m_pReplayBanner->GetCurrentAnim() == BaseMesh::kNoAnim;
}
