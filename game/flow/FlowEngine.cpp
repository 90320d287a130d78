/*
 * Looks up the engine object afresh on each call and keeps no state between calls, so callers need
 * no set-up order. Negative engine results become false or an empty pointer.
 */
#include "flow/FlowEngine.h"

#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XSPx/ParticleService.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "base/PlobsVAZUnit.h"

IXCamera* FlowEngine::GameCamera() {
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  return pApp ? pApp->GetCamera() : nullptr;
}

void FlowEngine::SetTimeScale(float scale) {
  if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(scale);
}

void FlowEngine::SetSceneCamera(uint32_t scene, IXCamera* pCamera) {
  if (ZymHelp::ZymTaskAppBase* pApp = ZymHelp::ZymTaskAppBase::Instance()) pApp->SetSceneCamera(scene, pCamera);
}

bool FlowEngine::LoadBundle(const char* pName) {
  // Tested before GRM is called; a missing manager is logged here, while UnloadBundle returns
  // false silently.
  if (!ZymGetGrm()) {
    g_PlobsVAZ_LogContext.Error().PrintF("The bundle %s did not load: no resource manager\n", pName);
    return false;
  }
  const ZRESULT r = GRM::LoadBundle(XString(pName));
  // Zero and positive results count as success. The cast prints a failure's bits, so -1 shows as
  // 0xFFFFFFFF.
  if (r < 0)
    g_PlobsVAZ_LogContext.Error().PrintF("The bundle %s did not load (0x%08X)\n", pName, (unsigned)r);
  else
    g_PlobsVAZ_LogContext.Message().PrintF("The bundle %s is loaded\n", pName);
  return r >= 0;
}

bool FlowEngine::UnloadBundle(const char* pName) {
  if (!ZymGetGrm()) return false;
  const ZRESULT r = GRM::UnloadBundle(XString(pName));
  if (r < 0) g_PlobsVAZ_LogContext.Warning().PrintF("The bundle %s did not unload (0x%08X)\n", pName, (unsigned)r);
  return r >= 0;
}

ZymPtr<IXResourceInstance> FlowEngine::CreateInstance(const char* pName, uint8_t scene) {
  // Without an initialised resource manager (no display) nothing can be
  // made.
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  // Existence alone is not enough: a manager that is not yet initialised also gives an empty
  // pointer.
  if (!pGrm || !pGrm->IsInitialised()) return {};
  ZymPtr<IXResourceInstance> out;
  // A failed creation drops whatever is in out, so callers need only test the pointer.
  if (GRM::CreateInstance(pName, out, scene, false) < 0) return {};
  return out;
}

void FlowEngine::KillAllEmitters(uint32_t time) {
  ParticleService* pParticles = ParticleService::GetInstance();
  if (!pParticles) return;
  pParticles->KillAllEmitters();
  // Updates after the kill, at the caller's time; GameFlow passes 0 when freeing a phase.
  pParticles->Update(time);
}
