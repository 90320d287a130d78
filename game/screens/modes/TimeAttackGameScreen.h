// TimeAttackGameScreen: the time-attack choice of the artillery front end:
// a team, one of the time attacks the profile has bought, the three best
// times of the chosen one, and Start. Its class-wide Play starts a time
// attack with or without the screen.
#pragma once

#include <cstdint>

#include "core/OptionNames.h"
#include "frontend/BaseScreen.h"

class ListBox;
class TabularTextItem;
class TeamData;

ZYM_DECLARE_CLASS(TimeAttackGameScreen);

class TimeAttackGameScreen : public BaseScreen {
  ZYM_CLASS_EX(TimeAttackGameScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 93;
  static constexpr uint32_t kReturnScreen = 8;
  static constexpr uint32_t kMode = 5;
  static constexpr uint32_t kMaxEntries = 10;
  // Time attack t is open when unlock 219 + t is bought.
  static constexpr uint32_t kUnlockBase = 219;
  static constexpr uint32_t kNumRecords = 3;
  static constexpr float kTextSize = 15.0f;

  static uint32_t c_uLastTeamIdent;

  TimeAttackGameScreen();
  ~TimeAttackGameScreen() override;

  // Starts time attack t with the team (null: the team last used); false
  // when no team is found and nothing starts.
  static bool Play(uint8_t timeAttack, const TeamData* pTeam);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void Play();
  void EditSelectedTeam();
  void OnEditNewTeam();
  // Shows the chosen time attack's three best times.
  void TimeAttackChanged();

  const OptionNames& GetLabels() const { return m_Labels; }
  uint32_t GetEntryCount() const { return m_uEntryCount; }
  uint32_t GetTimeAttack(uint32_t entry) const { return entry < m_uEntryCount ? m_TimeAttacks[entry] : 0; }
  TabularTextItem* GetRecordRow(uint32_t k) const { return k < kNumRecords ? m_pRecords[k] : nullptr; }
  ListBox* GetList() const { return m_pList; }
  uint32_t m_uSelectedTimeAttack = 0;
  uint32_t m_uSelectedTeam = 0;

 private:
  TeamData* ChosenTeam() const;

  OptionNames m_Labels;
  OptionNames m_TeamNames;
  uint32_t m_TimeAttacks[kMaxEntries] = {};
  uint32_t m_uEntryCount = 0;
  TabularTextItem* m_pRecords[kNumRecords] = {};
  ListBox* m_pList = nullptr;
  ListBox* m_pRecordList = nullptr;
};
