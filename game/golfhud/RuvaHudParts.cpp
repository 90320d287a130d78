/*
 * Creates the scene parts that golf HUD elements use and answers two questions about the running
 * game. The creators return null when a part can't be made, and the setters accept that null, so
 * an element can pass its pointers on without testing them. Texts come from HudText and start
 * hidden, leaving it to the owner to show them. The two game queries read CommonGameData and the
 * network state and fall back to a default when these give no answer.
 */
#include "golfhud/RuvaHudParts.h"

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudText.h"
#include "online/api/INetwork.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseParticleEffect.h"

// The tests run in order: the manager must exist and be initialised before GRM is asked at all.
// The instance is then tested as well as the result code, so success with an empty pointer also
// counts as a failure and is logged.
ZymPtr<IXResourceInstance> RuvaHudParts::CreateInstance(const char* pName, uint8_t scene, const char* pOwner) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  ZymPtr<IXResourceInstance> pInstance;
  // Asking GRM without a manager would make one; the HUD only uses the
  // game's own.
  if (!pGrm || !pGrm->IsInitialised() || ZYM_FAILED(GRM::CreateInstance(pName, pInstance, scene, false)) ||
      !pInstance) {
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: no \"%s\" instance in scene %u\n", pOwner, pName, (unsigned)scene);
    return {};
  }
  return pInstance;
}

ZymPtr<IXResourceInstance> RuvaHudParts::CreateText(uint8_t scene, uint32_t justification, const XVector3& position,
                                                    float scale, const char* pOwner) {
  ZymPtr<IXResourceInstance> pInstance = HudText::CreateFont(scene, pOwner);
  if (!pInstance) return pInstance;
  // Justification and colour exist only on a text instance, so they are skipped when the cast
  // gives null; position, visibility and scale apply to either kind.
  if (XTextInstance* pText = HudText::AsText(pInstance.Get())) {
    pText->SetJustification((TextJustificationEnum)justification);
    pText->SetColor(XColor4ub{255, 255, 255, 255});
  }
  pInstance->SetPosition(position, false);
  pInstance->SetVisibility(false);
  pInstance->SetScale(XVector3{scale, scale, scale}, false);
  return pInstance;
}

ZymPtr<BaseParticleEffect> RuvaHudParts::CreateScoreEffect(uint8_t scene) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  ZymPtr<BaseParticleEffect> pEffect(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (!pEffect) return pEffect;
  pEffect->Initialize();
  TaskObject* pHud = HudService::Instance().GetHudMan();
  // Without a task manager or HUD manager the effect still gets its scene and name and is
  // returned, but it has no parent in the task tree.
  if (TaskMan::c_pTheInstance && pHud) TaskMan::c_pTheInstance->AddChild(pHud, pEffect.Get());
  pEffect->m_nScene = scene;
  pEffect->InitialiseEffect("ScoreEffect");
  return pEffect;
}

void RuvaHudParts::SetText(IXResourceInstance* pInstance, const char* pText) {
  if (XTextInstance* p = pInstance ? HudText::AsText(pInstance) : nullptr) p->SetUTF8String(pText, nullptr);
}

void RuvaHudParts::SetTextColour(IXResourceInstance* pInstance, const XColor4ub& colour) {
  if (XTextInstance* p = pInstance ? HudText::AsText(pInstance) : nullptr) p->SetColor(colour);
}

void RuvaHudParts::Place(IXResourceInstance* pInstance, const XVector3& position) {
  if (pInstance) pInstance->SetPosition(position, false);
}

void RuvaHudParts::Scale(IXResourceInstance* pInstance, const XVector3& scale) {
  if (pInstance) pInstance->SetScale(scale, false);
}

void RuvaHudParts::SetVisible(IXResourceInstance* pInstance, bool bVisible) {
  if (pInstance) pInstance->SetVisibility(bVisible);
}

uint32_t RuvaHudParts::GetRuvaGameType() {
  return CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : CommonGameData::kRuvaGameType_Career;
}

// Only a valid slot with non-zero control during an active match gives false. The slot's range is
// tested before its control is read, so a slot of kNumGameSlots or more answers true without a
// lookup. g_Network must already exist.
bool RuvaHudParts::IsPlayedHere(uint32_t slot) {
  return !g_Network->IsMatchActive() || slot >= CommonGameData::kNumGameSlots ||
         CommonGameData::GetGameSlotControl(slot) == 0;
}
