// TrainingGameScreen: the training choice of the artillery front end: a
// human team, one of the tutorials the profile has reached or one of the
// three firing ranges, and Start. Its class-wide Play starts a tutorial or
// a firing range with or without the screen; the first-run wizard calls it.
#pragma once

#include <cstdint>

#include "core/OptionNames.h"
#include "frontend/BaseScreen.h"
#include "screens/modes/TeamChoice.h"

class ListBox;
class TeamData;

ZYM_DECLARE_CLASS(TrainingGameScreen);

class TrainingGameScreen : public BaseScreen {
  ZYM_CLASS_EX(TrainingGameScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 101;
  static constexpr uint32_t kReturnScreen = 9;
  static constexpr uint32_t kFiringRangeMode = 7;
  static constexpr uint32_t kMaxEntries = 6;
  static constexpr uint8_t kNoEntry = 255;
  enum : uint8_t { kTutorial = 0, kFiringRange = 1 };
  static constexpr uint8_t kNumLevels = 3;
  static constexpr float kTextSize = 15.0f;

  TrainingGameScreen();
  ~TrainingGameScreen() override;

  // Starts tutorial (mode 0) or firing range (mode 1) of the level with the
  // team; false, with nothing started, without a team or for a mode or
  // level that does not exist.
  static bool Play(uint8_t mode, uint8_t level, const TeamData* pTeam);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnPlay();
  void OnEditTeam() { m_Teams.EditChosen(); }
  void OnNewTeam() { m_Teams.NewTeam(); }

  const OptionNames& GetLabels() const { return m_Labels; }
  const OptionNames& GetTeamNames() const { return m_Teams.GetNames(); }
  uint8_t GetEntryMode(uint32_t entry) const { return entry < kMaxEntries ? m_Modes[entry] : kNoEntry; }
  uint8_t GetEntryLevel(uint32_t entry) const { return entry < kMaxEntries ? m_Levels[entry] : kNoEntry; }
  ListBox* GetList() const { return m_pList; }
  uint32_t m_uSelectedEntry = 0;
  uint32_t m_uSelectedTeam = 0;

 private:
  OptionNames m_Labels;
  TeamChoice m_Teams;
  uint8_t m_Modes[kMaxEntries] = {kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry};
  uint8_t m_Levels[kMaxEntries] = {kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry, kNoEntry};
  ListBox* m_pList = nullptr;
};
