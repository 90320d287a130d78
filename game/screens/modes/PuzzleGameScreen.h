// PuzzleGameScreen: the puzzle choice of the artillery front end: a team,
// one of the puzzles open to the profile (the first one, each one after a
// solved puzzle, and the bought bonus puzzles), the chosen puzzle's
// difficulty shown by four figures, and Start. Its class-wide Play starts a
// puzzle with or without the screen; the single-player chain calls it to go
// on with the next puzzle.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "core/OptionNames.h"
#include "frontend/BaseScreen.h"

class GridBox;
class ListBox;
class TeamData;
class XMeshInstance;

ZYM_DECLARE_CLASS(PuzzleGameScreen);

class PuzzleGameScreen : public BaseScreen {
  ZYM_CLASS_EX(PuzzleGameScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 83;
  static constexpr uint32_t kReturnScreen = 3;
  static constexpr uint32_t kMode = 2;
  static constexpr uint32_t kMaxEntries = 30;
  // Puzzles 0 to 24 open in turn; 25 to 29 are bought (unlock 184 + p).
  static constexpr uint32_t kFirstBonusPuzzle = 25;
  static constexpr uint32_t kBonusUnlockBase = 184;
  static constexpr uint32_t kNumDifficulties = 4;
  static constexpr float kTextSize = 15.0f;

  static uint32_t c_uLastTeamIdent;

  PuzzleGameScreen();
  ~PuzzleGameScreen() override;

  // Starts puzzle p with the team (null: the team last used); false when
  // no team is found and nothing starts.
  static bool Play(uint8_t puzzle, const TeamData* pTeam);
  // The puzzles open to the current profile in list order, and the entry
  // of the profile's current puzzle among them (0 when it is not listed).
  static uint32_t ListPuzzles(uint32_t* pPuzzles, uint32_t& chosen);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // The Start item: the chosen team and puzzle.
  void Play();
  void EditSelectedTeam();
  void OnEditNewTeam();
  void PuzzleChanged();

  ListBox* GetList() const { return m_pList; }
  const OptionNames& GetLabels() const { return m_Labels; }
  const OptionNames& GetTeamNames() const { return m_TeamNames; }
  uint32_t GetEntryCount() const { return m_uEntryCount; }
  uint32_t GetPuzzle(uint32_t entry) const { return entry < m_uEntryCount ? m_Puzzles[entry] : 0; }
  uint32_t m_uSelectedPuzzle = 0;
  uint32_t m_uSelectedTeam = 0;
  XMeshInstance* GetDifficultyMesh(uint32_t k) const { return k < kNumDifficulties ? m_pMeshes[k].Get() : nullptr; }
  uint32_t GetDifficultyAnim(uint32_t k) const { return k < kNumDifficulties ? m_uAnims[k] : 0; }

 private:
  TeamData* ChosenTeam() const;

  OptionNames m_Labels;
  OptionNames m_TeamNames;
  uint32_t m_Puzzles[kMaxEntries] = {};
  uint32_t m_uEntryCount = 0;
  ZymPtr<XMeshInstance> m_pMeshes[kNumDifficulties];
  uint32_t m_uAnims[kNumDifficulties] = {~0u, ~0u, ~0u, ~0u};
  ListBox* m_pList = nullptr;
  GridBox* m_pDifficulty = nullptr;
};
