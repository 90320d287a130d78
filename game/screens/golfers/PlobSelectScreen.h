// PlobSelectScreen: the golfer choice, the last screen before a
// single-player golf game. The career and challenge hole choices push it
// with the game type, course, hole and the return screen. It lists the
// golfers of the current profile with a new-golfer entry (named on the
// on-screen keyboard), shows the preview of the selected golfer, deletes a
// golfer after a confirmation, changes the previewed club, opens the
// golfer's customisation, and starts the game with the chosen golfer
// alone: its team is cloned into the common game data's one slot and the
// game flow loads the game.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "screens/golfers/GolferNameEntry.h"
#include "screens/golfers/PlobPreview.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class SWKeyboard2;
class StaticGraphic;

ZYM_DECLARE_CLASS(PlobSelectScreen);

class PlobSelectScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(PlobSelectScreen, XEntityClass);

 public:
  using PlobDetails = PlobPreview::PlobDetails;
  static constexpr uint32_t kMaxTeams = 16;
  static constexpr uint32_t kNewGolfer = PlobPreview::kNewGolfer;
  static constexpr uint32_t kNoSelection = 9999;
  // Directions of RequestExtra and its nine-press window.
  enum : uint32_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  static constexpr uint32_t kNumPresses = 9;
  static constexpr uint32_t kExtraCredits = 1000;
  // The presses that earn the extra credits, oldest first.
  static const uint32_t kExtraSequence[kNumPresses];
  static constexpr const char* kDuplicateAlert = GolferNameEntry::kDuplicateAlert;
  static constexpr const char* kDeleteAlert = "dt";

  static uint32_t c_GameType;
  static uint32_t c_uCourse;
  static uint32_t c_uHole;
  static uint32_t c_ReturnScreen;
  static uint32_t c_LastItem;
  static uint32_t uEntered[kNumPresses];

  PlobSelectScreen();
  ~PlobSelectScreen() override;

  // Stores the game to start and pushes the "PlobSelectScreen" descriptor.
  static void ScreenStackPushSinglePlayer(uint32_t gameType, uint32_t course, uint32_t hole, uint32_t returnScreen);

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Callbacks ---------------------------------------------------------
  void PopScreen();
  void StartGame();
  void AddNewGolfer();
  void GolferNameEdited();
  void CancelledNameEdit();
  void CustomisePlob();
  void ChangeClub();
  void OverDelete();
  void PlobInfoRequired(uint32_t entry);
  void DeleteTeam(uint32_t team);
  void RequestExtra(uint32_t direction);

  // ---- Operations --------------------------------------------------------
  // Refills the golfer list; selects the golfer of that name (none when
  // empty).
  void AddAllTheTeams(const XString& select);
  void DeleteGolfer();
  // Drops blanks (" ") from both ends.

  // ---- State read by tests -----------------------------------------------
  uint32_t GetSelection() const { return m_uSelection; }
  bool IsStarting() const { return m_bStarting; }
  SWKeyboard2* GetKeyboard() const { return m_NameEntry.GetKeyboard(); }
  StaticGraphic* GetButton(uint32_t i) const { return i < 4 ? m_pButtons[i].Get() : nullptr; }
  PlobPreview& GetPreview() { return m_Preview; }
  const PlobDetails& GetDetails(uint32_t i) const { return m_Details[i < PlobPreview::kNumRecords ? i : kNewGolfer]; }

 private:
  void UpdatePlobInfo();
  void CloseKeyboard();
  void SetButtonEnabled(StaticGraphic* pButton, bool bEnabled);

  uint32_t m_uSelection = 0;
  uint32_t m_uPendingDeletion = 0;
  bool m_bStarting = false;
  GolferNameEntry m_NameEntry;
  // Customise, ChangeClub, Delete, StartGame.
  ZymPtr<StaticGraphic> m_pButtons[4];
  PlobDetails m_Details[PlobPreview::kNumRecords];
  PlobPreview m_Preview{PlobPreview::kSelectLayout};
};
