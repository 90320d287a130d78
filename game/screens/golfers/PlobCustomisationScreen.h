// PlobCustomisationScreen: the customisation of one golfer of the current
// profile: a column of the item categories the shop catalogue holds (clubs,
// balls, hats, voice, control method; never the utilities), the golfer's
// preview with its club cycled by Triangle, a delete button while the
// profile holds more than one golfer, and the back button. A category opens
// the item gallery for it; the delete button asks and removes the golfer,
// saving at once. Leaving after an equip requests one profile save.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "screens/golfers/PlobPreview.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

class StaticGraphic;

ZYM_DECLARE_CLASS(PlobCustomisationScreen);

class PlobCustomisationScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(PlobCustomisationScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumCategories = 12;
  static constexpr uint32_t kUtilityCategory = 9;
  static constexpr uint32_t kNoItem = 0xFFFFFFFFu;
  static constexpr const char* kDeleteAlert = "dt";
  // Category marks: absent, present, holding a newly unlocked item.
  enum : uint32_t { kMarkAbsent = 0, kMarkPresent = 1, kMarkNew = 2 };
  static const PlobPreview::Layout kCustomiseLayout;

  // The golfer shown (its index among the current profile's teams), the
  // category opened last, and whether the golfer record changed since the
  // push.
  static uint32_t c_uTeamIndex;
  static uint32_t c_uLastItemIndex;
  static bool c_bTeamHasChanged;

  PlobCustomisationScreen();
  ~PlobCustomisationScreen() override;

  static void ScreenStackPushPlob(uint32_t team);
  // The marks of the twelve categories from the shop catalogue (nothing is
  // marked as seen); the utilities are always absent.
  static void CategoryMarks(uint32_t (&marks)[kNumCategories]);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Callbacks ---------------------------------------------------------
  void OnSelected(uint32_t type);
  void OverItem(uint32_t type);
  void ChangeClub();
  void DeleteTeam();
  void OverDelete();
  void PopScreen();

  void SetTeamInformation();
  void AddAllTheItems();
  void PlobInfo();
  void DeleteGolfer();

  // ---- State read by tests -----------------------------------------------
  PlobPreview& GetPreview() { return m_Preview; }
  const PlobPreview::PlobDetails& GetDetails() const { return m_Details; }
  uint32_t GetItemUnderCursor() const { return m_uItemUnderCursor; }
  StaticGraphic* GetDeleteButton() const { return m_pDelete.Get(); }
  bool HasGolfer() const { return m_bHasGolfer; }

 private:
  PlobPreview m_Preview{kCustomiseLayout};
  PlobPreview::PlobDetails m_Details;
  ZymPtr<StaticGraphic> m_pClubButton;
  ZymPtr<StaticGraphic> m_pDelete;
  uint32_t m_uItemUnderCursor = kNoItem;
  bool m_bHasGolfer = false;
  bool m_bPopped = false;
};
