// CampaignGameScreen: the campaign map of the artillery front end. An
// animated map carries a button, a locator and a number per campaign; Left
// and Right (or Up and Down) move the highlight over the open campaigns and
// the bought bonus ones, Cross starts the highlighted campaign with the team
// chosen before. Its class-wide Play starts a campaign with or without the
// screen; the single-player chain calls it to go on with the next one.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class GridBox;
class TeamData;
class XMeshInstance;
class XTextInstance;

ZYM_DECLARE_CLASS(CampaignGameScreen);

class CampaignGameScreen : public BaseScreen {
  ZYM_CLASS_EX(CampaignGameScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 84;
  static constexpr uint32_t kReturnScreen = 4;
  static constexpr uint32_t kMode = 3;
  static constexpr uint32_t kNumCampaigns = 35;
  static constexpr uint32_t kNumMainCampaigns = 30;
  static constexpr uint32_t kNoIdent = 0xFFFFFFFFu;

  static uint32_t c_uLastTeamIdent;
  static bool c_bPlay;

  CampaignGameScreen();
  ~CampaignGameScreen() override;

  // Keeps the team's identifier (unless all bits are set) and pushes the
  // descriptor "CampaignGameScreen".
  static void ScreenStackPush(uint32_t teamIdent);
  // Starts the campaign with the team (null: the team last used); false,
  // with nothing started, when no team is found.
  static bool Play(uint8_t campaign, const TeamData* pTeam);

  // The profile's campaign state: bonus campaign c (30 to 34) bought;
  // campaign c counted (0, or the one before completed); the last main
  // campaign that may be played; the selection the map opens on; whether
  // campaign c shows as closed.
  static bool IsBonusUnlocked(uint32_t c);
  static bool IsCounted(uint32_t c);
  static uint32_t LastAvailable();
  static uint32_t InitialSelection();
  static bool IsInactive(uint32_t c, uint32_t last);
  // The highlight after Right and Left from s.
  static uint32_t StepRight(uint32_t s, uint32_t last);
  static uint32_t StepLeft(uint32_t s, uint32_t last);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnChangeCampaignRight();
  void OnChangeCampaignLeft();
  // Cross: the highlighted campaign with the team last used.
  void Play();

  uint32_t GetSelection() const { return m_uSelection; }
  uint32_t GetLastAvailable() const { return m_uLastAvailable; }
  XMeshInstance* GetMap() const { return m_pMap.Get(); }
  XMeshInstance* GetButton(uint32_t c) const { return c < kNumCampaigns ? m_pButtons[c].Get() : nullptr; }
  XTextInstance* GetNumber(uint32_t c) const { return c < kNumCampaigns ? m_pNumbers[c].Get() : nullptr; }

 private:
  void Move(uint32_t next);

  uint32_t m_uSelection = 0;
  uint32_t m_Campaigns[kNumCampaigns] = {};
  uint32_t m_uLastAvailable = 0;
  ZymPtr<XMeshInstance> m_pMap;
  ZymPtr<XMeshInstance> m_pButtons[kNumCampaigns];
  ZymPtr<XMeshInstance> m_pLocators[kNumCampaigns + 1];
  uint32_t m_uTimingAnim = 0;
  uint32_t m_uLocatorAnims[kNumCampaigns] = {};
  ZymPtr<XTextInstance> m_pNumbers[kNumCampaigns];
  GridBox* m_pGrid = nullptr;
};
