// RuvaRosterScreen: the hot-seat golfer roster. A grid of the current
// profile's golfers, those in the match first (in slot order); choosing a
// golfer puts it into the match line-up (the common game data's game slots)
// or takes it out, a new golfer can be added by name, and a golfer's
// customisation opens from its cell.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "screens/golfers/GolferNameEntry.h"
#include "screens/golfers/PlobPreview.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class LimitedSizeText;
class MenuBox;
class SWKeyboard2;
class SoundInstance;

ZYM_DECLARE_CLASS(RuvaRosterScreen);

class RuvaRosterScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(RuvaRosterScreen, XEntityClass);

 public:
  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kMaxProfileTeams = 16;
  static constexpr uint32_t kNewGolfer = 16;
  static constexpr const char* kDuplicateAlert = GolferNameEntry::kDuplicateAlert;
  // The roster's preview: no model (its cells show the golfers), its own
  // box and bars.
  static const PlobPreview::Layout kRosterLayout;

  // The id of the grid's current entry when the roster last closed.
  static uint32_t c_LastItem;

  RuvaRosterScreen();
  ~RuvaRosterScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  // Rebuilds the grid and the line-up (fresh copies of the profile's
  // golfers in slot order); selects the golfer of the name when given.
  void AddAllTheTeams(const XString& select);
  void OnSelected(uint32_t team);
  void PlobInfoRequired(uint32_t entry);
  void CustomisePlob();
  void HideHelpText();
  void ChangeClub();
  // Starts a sample of the golfer's speech bank (loading the bank, freeing
  // the one loaded before) for a golfer put into the match.
  void PlaySpeechSample(uint32_t bank);
  void AddNewGolfer();
  void GolferNameEdited();
  void CancelledNameEdit();
  void PopScreen();

  // ---- State read by tests -----------------------------------------------
  uint32_t GetSelection() const { return m_uSelection; }
  int32_t GetLoadedBank() const { return m_nLoadedBank; }
  const PlobPreview& GetPreview() const { return m_Preview; }
  const PlobPreview::PlobDetails& GetDetails(uint32_t i) const {
    return m_Details[i < PlobPreview::kNumRecords ? i : kNewGolfer];
  }
  SWKeyboard2* GetKeyboard() const { return m_NameEntry.GetKeyboard(); }
  LimitedSizeText* GetHelpText() const { return m_pHelpText.Get(); }

 private:
  void CloseKeyboard();

  PlobPreview::PlobDetails m_Details[PlobPreview::kNumRecords];
  PlobPreview m_Preview{kRosterLayout};
  ZymPtr<LimitedSizeText> m_pNameText;
  ZymPtr<LimitedSizeText> m_pHelpText;
  GolferNameEntry m_NameEntry;
  uint32_t m_uSelection = 0;
  ZymPtr<SoundInstance> m_pSample;
  int32_t m_nLoadedBank = -1;
};
