#include "backdrop/BackdropLandscapeNeighboursService.h"

#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "tasks/TaskMan.h"
#include "turns/GameLogic.h"

BackdropLandscapeNeighboursService& BackdropLandscapeNeighboursService::Instance() {
  static BackdropLandscapeNeighboursService s_instance;
  return s_instance;
}

void BackdropLandscapeNeighboursService::SetBackgroundTheme() {
  LandscapeNeighboursService::SetBackgroundTheme();
  TaskMan* pMan = TaskMan::c_pTheInstance;
  GameLogic* pLogic = GameLogic::c_pTheInstance;
  if (!pMan || !pLogic || !CommonGameData::c_pTheInstance) return;
  const uint32_t theme = CommonGameData::GetTheme();
  WaterMan* pOld = WaterMan::c_pTheInstance;
  if (pOld && m_pWaterParent == pLogic) {
    if (m_uWaterTheme == theme) return;
    pMan->KillChild(pLogic, pOld);
  }
  ZymPtr<WaterMan> pWater(ZymCreate<WaterMan>());
  if (!pWater) return;
  pWater->Initialize();
  pMan->AddChild(pLogic, pWater.Get());
  pMan->m_bTreeChanged = 1;
  m_pWaterParent = pLogic;
  m_uWaterTheme = theme;
}

void BackdropLandscapeNeighboursService::SetWaterLevel(float level) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->SetWaterLevel(level);
}

bool BackdropLandscapeNeighboursService::GetWaterLevel(float& level) {
  WaterMan* pWater = WaterMan::c_pTheInstance;
  if (!pWater) return false;
  level = pWater->GetWaterLevel();
  return true;
}

TaskObject* BackdropLandscapeNeighboursService::GetWaterMan() { return WaterMan::c_pTheInstance; }
