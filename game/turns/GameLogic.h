// GameLogic: the root task of a running game. It lets the landscape be
// chosen, then creates the game's managers as its children in a fixed order
// that depends on the kind of game, and from then on routes input to the
// turn logic and answers the wind, whether the game runs and whether the
// match is won. It keeps the per-slot match tallies.
//
// Snapshot block (117 bytes, little-endian): the state word, then for each
// of the four game slots seven words (two reserved, played, won, drawn,
// killed, lost), then TaskObject's byte.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(GameLogic);

class GameLogic : public BaseEntity {
  ZYM_CLASS_EX(GameLogic, XEntityClass);

 public:
  enum : uint32_t { kState_Created = 0, kState_ChoosingLandscape = 1, kState_InGame = 3 };
  enum : uint32_t { kTally_Played = 2, kTally_Won = 3, kTally_Drawn = 4, kTally_Killed = 5, kTally_Lost = 6 };
  static constexpr uint32_t kNumSlots = 4;
  static constexpr uint32_t kTallyWords = 7;
  static constexpr uint32_t kRecordSize = 4 + kNumSlots * kTallyWords * 4;
  static constexpr float kSlowMoScale = 0.5f;
  static constexpr float kReplayScale = 0.6f;

  static GameLogic* c_pTheInstance;

  GameLogic();
  ~GameLogic() override;

  // Zeroes the tallies, starts the landscape choice, clears the speech-bank
  // flag.
  void Initialize() override;
  // In state 1 only: once the set-up (if wanted) reports ready and done, it
  // goes and the game starts. Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Sets bit 4 of the mask and hands the input to the turn logic (when not
  // suspended), then to the tutorial and the practice range.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  // Frees the theme resources (unless bank loading is frozen), the game's
  // sound banks and the speech banks.
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // Snapshots come from peers: a state other than 0, 1 or 3 fails the
  // reader (logged); values are stored only on the applying pass.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  // 117.
  uint32_t GetDataSize() override;

  // The managers every game needs before its landscape exists: activity,
  // collision, landscape, background and camera managers; then state 1 and,
  // when the landscape must be chosen or generated, the set-up task.
  void StartLandscapeSelect();
  // Creates the game's managers in their fixed order, starts music and
  // recording, state 3.
  void StartGame();

  bool IsInGame() const { return m_uState == kState_InGame; }
  uint32_t GetState() const { return m_uState; }
  bool IsLandscapeSetUpWanted() const { return m_bLandscapeSetUpWanted != 0; }
  // True in single-player modes 2 to 8; otherwise only for logic type 0,
  // when a game slot has won the scheme's RoundsToWin games.
  static bool IsMatchWon();
  // The practice range's wind, else the turn logic's, else the tutorial's,
  // else 0.
  static float GetWindSpeed();
  // On: the application runs at the slow-motion scale; off: at 0.6 while a
  // replay plays back, else 1.0.
  void SetSlowMo(bool bOn);
  bool IsSlowMo() const { return m_bSlowMo != 0; }
  float GetSlowMoScale() const { return m_fSlowMoScale; }

  uint32_t GetTally(uint32_t slot, uint32_t word) const {
    return slot < kNumSlots && word < kTallyWords ? m_Tallies[slot][word] : 0;
  }
  void SetTally(uint32_t slot, uint32_t word, uint32_t value) {
    if (slot < kNumSlots && word < kTallyWords) m_Tallies[slot][word] = value;
  }

 private:
  // A manager of the named class, initialised and hung under this task;
  // null (and a log line from the factory) when the class is not built.
  TaskObject* CreateManager(const char* pClassName);
  TaskObject* AddManager(TaskObject* pTask);

  uint32_t m_uState = kState_Created;
  uint32_t m_Tallies[kNumSlots][kTallyWords] = {};
  uint8_t m_bLandscapeSetUpWanted = 0;
  uint8_t m_bSpeechBanksLoaded = 0;
  uint8_t m_bSlowMo = 0;
  float m_fSlowMoScale = kSlowMoScale;
  ZymPtr<TaskObject> m_pLandscapeSetUp;
};
