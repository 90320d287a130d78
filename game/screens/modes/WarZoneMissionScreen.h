// WarZoneMissionScreen: the 30 war-zone missions as buttons on an animated
// map. Left and Right step through the open missions, Cross starts the
// highlighted one with the team chosen on the team choice screen; the last
// button asks for the light-side or the dark-side finale first.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class GridBox;
class TeamData;
class XMeshInstance;
class XTextInstance;

ZYM_DECLARE_CLASS(WarZoneMissionScreen);

class WarZoneMissionScreen : public BaseScreen {
  ZYM_CLASS_EX(WarZoneMissionScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 91;
  static constexpr uint32_t kReturnScreen = 6;
  static constexpr uint32_t kMode = 4;
  static constexpr uint32_t kNumButtons = 30;
  // Mission 29 is the light-side finale, 30 the dark-side one.
  static constexpr uint32_t kLightFinale = 29;
  static constexpr uint32_t kDarkFinale = 30;
  static constexpr uint32_t kNumMissions = 31;

  static uint32_t c_uLastTeamIdent;

  WarZoneMissionScreen();
  ~WarZoneMissionScreen() override;

  // Pushes the descriptor "WarZoneMissionGameScreen".
  static void ScreenStackPush();
  // Starts the mission with the team (null: the team last used); false,
  // with nothing started, when no team is found.
  static bool Play(uint8_t mission, const TeamData* pTeam);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // Cross: the highlighted mission, or the finale prompt on the last one.
  void Play();
  void DoLastMissionLight();
  void DoLastMissionDark();
  void OnChangeWarZoneMissionRight();
  void OnChangeWarZoneMissionLeft();

  uint32_t GetCursor() const { return m_uCursor; }
  uint32_t GetLastOpen() const { return m_uLastOpen; }
  XMeshInstance* GetMap() const { return m_pMap.Get(); }
  XTextInstance* GetNumber(uint32_t m) const { return m < kNumButtons ? m_pNumbers[m].Get() : nullptr; }

 private:
  void Move(uint32_t next);

  uint32_t m_uCursor = 0;
  uint32_t m_Missions[kNumButtons] = {};
  uint32_t m_uLastOpen = 0;
  ZymPtr<XMeshInstance> m_pMap;
  ZymPtr<XMeshInstance> m_pButtons[kNumButtons];
  ZymPtr<XMeshInstance> m_pLocators[kNumButtons];
  ZymPtr<XMeshInstance> m_pPacer;
  uint32_t m_uPacerAnim = 0;
  uint32_t m_uLocatorAnims[kNumButtons] = {};
  ZymPtr<XTextInstance> m_pNumbers[kNumButtons];
  GridBox* m_pGrid = nullptr;
};
