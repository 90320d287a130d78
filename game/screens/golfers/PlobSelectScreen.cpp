/*
 * Runs the golfer choice for a single-player round: a list of the profile's teams beside a preview
 * of the highlighted one, with buttons to customise, change club, delete and start. Each list
 * item's id is the team's position in the profile, and that number indexes the stored details, the
 * preview and the later team lookup. PlobInfoRequired is where a selection takes effect: it sets
 * the current index, refreshes the preview and switches the buttons. Deletion is asked for in one
 * call and carried out in a later LogicUpdate. The game settings wait in statics from the push
 * until StartGame reads them.
 */
#include "screens/golfers/PlobSelectScreen.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/GridList.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/StaticGraphic.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(PlobSelectScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x72505393, 0x90EF, 0x41B4, 0xA8D0, 0x08101565A91C);
ZYM_INTERFACE_MAP(PlobSelectScreen, ZYM_INTERFACE(IXSerializable));

// These four are written by ScreenStackPushSinglePlayer and read back in StartGame.
uint32_t PlobSelectScreen::c_GameType = 1;
uint32_t PlobSelectScreen::c_uCourse = 0;
uint32_t PlobSelectScreen::c_uHole = 0;
uint32_t PlobSelectScreen::c_ReturnScreen = 0;
// Static, so the selection outlives the screen object: the next Initialize starts from the golfer
// chosen last.
uint32_t PlobSelectScreen::c_LastItem = 0;
// The latest presses, oldest first. Being static, they carry over from one opening of the screen
// to the next.
uint32_t PlobSelectScreen::uEntered[kNumPresses] = {};
// Left, left, right, right, left, right, left, right, right.
const uint32_t PlobSelectScreen::kExtraSequence[kNumPresses] = {kLeft,  kLeft, kRight, kRight, kLeft,
                                                                kRight, kLeft, kRight, kRight};

namespace {
constexpr uint32_t kSelectLoadRequest = 2;
// Slots in m_pButtons, filled by Initialize. A slot may be null, so its users test it or go
// through SetButtonEnabled.
enum : uint32_t { kButtonCustomise = 0, kButtonChangeClub = 1, kButtonDelete = 2, kButtonStart = 3 };

// Finds a team by walking the profile from its start, counting each team, with or without a
// golfer. That matches the numbering in AddAllTheTeams, so a list id can be passed straight in. An
// index past the last team gives null.
TeamData* TeamAt(uint32_t index) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i)
    if (i == index) return pTeam;
  return nullptr;
}
}  // namespace

PlobSelectScreen::PlobSelectScreen() = default;
PlobSelectScreen::~PlobSelectScreen() = default;

void PlobSelectScreen::ScreenStackPushSinglePlayer(uint32_t gameType, uint32_t course, uint32_t hole,
                                                   uint32_t returnScreen) {
  // The push names just the class and passes no arguments, so the settings must be in the statics
  // before it.
  c_GameType = gameType;
  c_uCourse = course;
  c_uHole = hole;
  c_ReturnScreen = returnScreen;
  BaseScreen::ScreenStackPushT(ClsInfo<PlobSelectScreen>(), "PlobSelectScreen");
}

// ---- Set-up -------------------------------------------------------------------

void PlobSelectScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService::Instance().SetMenuBackdrop(XString("OptionsCustom"));
  BaseWindow* pRoot = GetRootWindow();
  if (pRoot) {
    pRoot->SetDefButtonText(XString("FEText.ChngClubBtn"), 3);
    pRoot->SetDefButtonText(XString("WiFi.Use.StartGame"), 1);
  }
  m_Preview.Build(this, pRoot);

  if (GridList* pGrid = CreateGridListBox("GolferSelection", XVector3{108.0f, 143.0f, 0.0f}, XVector2f{156.0f, 204.0f},
                                          5.0f, 1.0f, nullptr)) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(FE::kvListScrollBarOffset, -1.0f);
    AddAllTheTeams(XString(""));
    if (pRoot) {
      pRoot->SetCallbackOnCircle(FE::Bind(&PlobSelectScreen::PopScreen, this));
      pRoot->SetCallbackOnLeft(FE::Bind(&PlobSelectScreen::RequestExtra, this, kLeft));
      pRoot->SetCallbackOnRight(FE::Bind(&PlobSelectScreen::RequestExtra, this, kRight));
      pRoot->SetCallbackOnUp(FE::Bind(&PlobSelectScreen::RequestExtra, this, kUp));
      pRoot->SetCallbackOnDown(FE::Bind(&PlobSelectScreen::RequestExtra, this, kDown));
    }
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
    pGrid->SetCallbackOnRight(
        FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), ",Customise,ChangeClub,Delete"));
  }
  AddBackButton(FE::Bind(&PlobSelectScreen::PopScreen, this), nullptr);

  const XVector3 scale{20.0f, 20.0f, 1.0f};
  m_pButtons[kButtonCustomise] = AddStaticGraphic("Customise", "CustomiseGolferButton", XVector3{227.0f, 216.0f, 0.0f},
                                                  scale, 1, 0, pRoot, FE::Bind(&PlobSelectScreen::CustomisePlob, this),
                                                  "", "", "GolferSelection", "ChangeClub,Delete");
  m_pButtons[kButtonChangeClub] =
      AddStaticGraphic("ChangeClub", "ClubButton", XVector3{267.0f, 216.0f, 0.0f}, scale, 1, 0, pRoot,
                       FE::Bind(&PlobSelectScreen::ChangeClub, this), "", "", "Customise,GolferSelection", "Delete");
  m_pButtons[kButtonDelete] = AddStaticGraphic("Delete", "DeleteGolferButton", XVector3{423.0f, 216.0f, 0.0f}, scale, 1,
                                               0, pRoot, FE::Bind(&PlobSelectScreen::DeleteTeam, this, 0xFFFFFFFFu), "",
                                               "StartGame", "ChangeClub,Customise,GolferSelection", "");
  m_pButtons[kButtonStart] =
      AddStaticGraphic("StartGame", "StartButton", XVector3{430.0f, FE::kvBackButtonPosition.y - 3.0f, 0.0f}, scale, 1,
                       0, pRoot, FE::Bind(&PlobSelectScreen::StartGame, this), "Delete", "", "BackButton", "");
  if (m_pButtons[kButtonDelete])
    m_pButtons[kButtonDelete]->SetCallbackOnCursorOver(FE::Bind(&PlobSelectScreen::OverDelete, this));
  if (BackButton* pBack = GetBackButton())
    pBack->SetCallbackOnRight(FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), "StartGame"));

  DisplayCredits(true);
  SetTitleString("FEText.Title.SelectGolfer", 350.0f);
  // PlobInfoRequired returns early when asked for the current selection, so this reset makes sure
  // the first call does its work. That call comes after the preview, the list and the buttons are
  // built because it updates all three.
  m_uSelection = kNoSelection;
  PlobInfoRequired(c_LastItem);
  // PlobInfoRequired has just started the list flash; clearing it here opens the screen without
  // one.
  m_Preview.ClearFlash();
  if (m_pButtons[kButtonStart]) SetCursor(m_pButtons[kButtonStart].Get());
}

void PlobSelectScreen::CleanUp() {
  RuvaBaseScreen::CleanUp();
  m_Preview.CleanUp();
}

// ---- The golfer list ------------------------------------------------------------

void PlobSelectScreen::AddAllTheTeams(const XString& select) {
  GridList* pGrid = GetGridList();
  if (!pGrid) return;
  uint32_t n = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
  // Keeps the loop, and so the index into m_Details, below kMaxTeams however many teams the
  // profile holds.
  if (n > kMaxTeams) n = kMaxTeams;
  pGrid->ClearItems();
  uint32_t found = kNoSelection;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (uint32_t i = 0; i < n; ++i) {
    TeamData* pTeam = it.Next();
    if (!pTeam) break;
    // A team without a golfer gets no row but still uses up its number. If team 1 of four has
    // none, the rows carry ids 0, 2 and 3, which is why ids and row positions must not be mixed.
    if (!pTeam->GetGolfer()) continue;
    const StringName* pTitle = pTeam->GetTitle();
    TextButtonGridItem* pItem =
        pGrid->AddTextButtonGridItem_NoTranslate("Golfer", pTitle ? pTitle->GetName() : XString(""), 18.0f,
                                                 FE::Bind(&PlobSelectScreen::PlobInfoRequired, this, i), i);
    if (pItem) pItem->SetCallbackOnRMB(FE::Bind(&PlobSelectScreen::CustomisePlob, this));
    PlobPreview::SetTeamInformation(*pTeam, m_Details[i], i);
    if (select.GetLength() != 0 && found == kNoSelection &&
        std::strcmp(select.c_str(), m_Details[i].m_Name.c_str()) == 0)
      found = i;
  }
  // With kMaxTeams teams there is no room for another golfer, so the new-golfer entry is left out.
  if (n <= kMaxTeams - 1) {
    TextButtonGridItem* pNew =
        pGrid->AddTextButtonGridItem_NoTranslate("Golfer", TextMan::GetText("FEText.SelectGolfer.NewGolfer"), 20.0f,
                                                 FE::Bind(&PlobSelectScreen::AddNewGolfer, this), kNewGolfer);
    if (pNew) pNew->SetGridItemsColour(XColor4ub{200, 255, 200, 255});
  }
  if (found != kNoSelection) {
    pGrid->SetCurrentItemByID(found);
    PlobInfoRequired(found);
  }
}

void PlobSelectScreen::SetButtonEnabled(StaticGraphic* pButton, bool bEnabled) {
  if (!pButton) return;
  if (bEnabled)
    pButton->Enable();
  else
    pButton->Disable();
}

// Makes the entry the selection. Nothing happens once the game is starting or when the entry is
// already selected, so a caller that has changed the data behind the same index must first set
// m_uSelection to kNoSelection, as DeleteGolfer does.
void PlobSelectScreen::PlobInfoRequired(uint32_t entry) {
  if (m_bStarting || entry == m_uSelection) return;
  GridList* pGrid = GetGridList();
  // An id with no row falls back to 0. A remembered c_LastItem of 5, for example, becomes 0 when
  // the list now holds just ids 0 to 2.
  const uint32_t x = pGrid && pGrid->GetItemByID(entry) ? entry : 0;
  m_Preview.StartFlash();
  m_uSelection = x;
  c_LastItem = x;
  if (pGrid) {
    pGrid->SetCurrentItemByID(x);
    // Marking goes by row, not by id, so the row is read back after the item is made current. With
    // three golfers listed, the new-golfer entry has id 16 but sits in row 3.
    pGrid->SetItemAsMarked(pGrid->GetCurrentIndex());
  }
  // Reads m_uSelection, so it must follow the assignment above.
  UpdatePlobInfo();
  BaseWindow* pRoot = GetRootWindow();
  // The new-golfer entry has no team behind it, so customising, changing club and deleting are
  // switched off, along with their square and triangle shortcuts. Selecting a golfer below binds
  // them again.
  if (x == kNewGolfer) {
    SetButtonEnabled(m_pButtons[kButtonChangeClub].Get(), false);
    SetButtonEnabled(m_pButtons[kButtonDelete].Get(), false);
    SetButtonEnabled(m_pButtons[kButtonCustomise].Get(), false);
    if (pRoot) {
      pRoot->SetCallbackOnSquare(nullptr);
      pRoot->SetCallbackOnTriangle(nullptr);
      pRoot->SetDefButtonText(XString(" "), 0);
      pRoot->SetDefButtonText(XString(" "), 3);
      pRoot->SetDefButtonText(XString("FEText.NewGolfer"), 1);
    }
    return;
  }
  SetButtonEnabled(m_pButtons[kButtonChangeClub].Get(), true);
  SetButtonEnabled(m_pButtons[kButtonCustomise].Get(), true);
  // The count includes the new-golfer entry when it is listed. Two golfers plus that entry make 3
  // and allow a deletion; one golfer plus the entry makes 2 and does not. DeleteGolfer applies the
  // same limit.
  const bool bCanDelete = pGrid && pGrid->GetItemCount() > 2;
  if (pRoot) {
    pRoot->SetCallbackOnSquare(FE::Bind(&PlobSelectScreen::CustomisePlob, this));
    pRoot->SetCallbackOnTriangle(FE::Bind(&PlobSelectScreen::ChangeClub, this));
    pRoot->SetDefButtonText(XString("FEText.CustomiseBtn"), 0);
    pRoot->SetDefButtonText(XString("FEText.ChngClubBtn"), 3);
    pRoot->SetDefButtonText(XString(bCanDelete ? "FEText.DeleteGolfer" : ""), 1);
  }
  SetButtonEnabled(m_pButtons[kButtonDelete].Get(), bCanDelete);
}

void PlobSelectScreen::UpdatePlobInfo() { m_Preview.UpdatePlobInfo(m_uSelection, GetDetails(m_uSelection)); }

// ---- New golfer -----------------------------------------------------------------

void PlobSelectScreen::AddNewGolfer() {
  m_NameEntry.Open(this, FE::Bind(&PlobSelectScreen::GolferNameEdited, this),
                   FE::Bind(&PlobSelectScreen::CancelledNameEdit, this));
}

void PlobSelectScreen::CloseKeyboard() { m_NameEntry.Close(this); }

void PlobSelectScreen::CancelledNameEdit() { CloseKeyboard(); }

void PlobSelectScreen::GolferNameEdited() {
  if (!m_NameEntry.GetKeyboard()) return;
  // An empty name creates nothing and just returns the cursor to the list.
  const XString name = m_NameEntry.TakeName(this);
  if (name.GetLength() == 0) {
    if (GetGridList()) SetCursor(GetGridList());
    return;
  }
  // On failure the profile is not saved and the list stays as it was.
  if (!GolferNameEntry::CreateGolfer(name, "PlobSelectScreen")) return;
  UserProfileWiz::Save(0, 0);
  // Rebuilding with the new name selects the golfer just made, and the calls below then scroll the
  // list to it.
  AddAllTheTeams(name);
  if (GridList* pGrid = GetGridList()) {
    pGrid->MakeSureCurrentItemInViewInMiddle();
    pGrid->MakeCurrentTopEqualTargetTop();
  }
}

// ---- Deleting -------------------------------------------------------------------

void PlobSelectScreen::DeleteTeam(uint32_t team) {
  const uint32_t index = team == 0xFFFFFFFFu ? m_uSelection : team;
  if (index == kNewGolfer || index >= PlobPreview::kNumRecords) return;
  // The answer arrives in a later LogicUpdate, so the index is kept here for DeleteGolfer.
  m_uPendingDeletion = index;
  const XString text = TextMan::SearchReplace(TextMan::GetText("FEText.ConfirmDeleteGolfer"), "TeamName",
                                              m_Details[index].m_Name.c_str());
  GenericScreen::ShowAlertEx(kDeleteAlert, text.c_str(), "FEText.Yes", "FEText.No", "", "", true);
}

void PlobSelectScreen::DeleteGolfer() {
  GridList* pGrid = GetGridList();
  if (!pGrid || pGrid->GetItemCount() < 3) return;
  if (TeamData* pTeam = TeamAt(m_uPendingDeletion)) UserProfileMan::RemoveTeam(pTeam);
  // Removing a team moves the later ones down: with team 2 gone, the old team 3 becomes 2. The ids
  // and details must therefore be rebuilt before anything uses them.
  AddAllTheTeams(XString(""));
  pGrid->SetCurrentItem(0);
  pGrid->MakeCurrentTopEqualTargetTop();
  // If golfer 0 was the one deleted, the index stays 0 while the golfer behind it changes. Without
  // this reset PlobInfoRequired(0) would return early and leave the old golfer on show.
  m_uSelection = kNoSelection;
  PlobInfoRequired(0);
  UserProfileWiz::Save(0, 0);
}

// ---- Updates --------------------------------------------------------------------

int32_t PlobSelectScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  FrontEndService* pMan = FrontEndService::Running();
  BaseWindow* pCursor = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  // The null test on the focused window matters: without it, no focus and a missing delete button
  // would compare as equal.
  m_Preview.IdleStep(m_uSelection, pCursor && pCursor == m_pButtons[kButtonDelete].Get());
  m_Preview.UpdatePowerBars(GetElapsedTime(), m_uSelection);

  if (GenericScreen::GetOptionEx(kDuplicateAlert) == 1) {
    GenericScreen::HideAlertEx(kDuplicateAlert);
    AddNewGolfer();
  }
  // The confirmation is polled on each logic step. Answers 1 and 2 both close it and put the
  // cursor back on the delete button, but just 1 deletes.
  const int32_t answer = GenericScreen::GetOptionEx(kDeleteAlert);
  if (answer == 1 || answer == 2) {
    GenericScreen::HideAlertEx(kDeleteAlert);
    if (m_pButtons[kButtonDelete]) SetCursor(m_pButtons[kButtonDelete].Get());
    if (answer == 1) DeleteGolfer();
  }

  if (RawInputTranslator* pTranslator = RawInputTranslator::GetInstance()) {
    if (pTranslator->m_bCtrlClicked) {
      // Cleared at once, so one click is handled a single time even when the selection is out of
      // range.
      pTranslator->m_bCtrlClicked = false;
      // An index at or past the team count, such as 16 for the new-golfer entry beside three
      // teams, has no team to customise.
      if (m_uSelection < UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current)) {
        FrontEndService::Instance().PlaySound(0);
        PlobCustomisationScreen::ScreenStackPushPlob(m_uSelection);
      }
    }
  }
  return 16;
}

int32_t PlobSelectScreen::GraphicUpdate(uint32_t time) {
  m_Preview.GraphicUpdate(time);
  return 0;
}

// ---- Choices --------------------------------------------------------------------

void PlobSelectScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

void PlobSelectScreen::CustomisePlob() {
  FrontEndService::Instance().PlaySound(0);
  PlobCustomisationScreen::ScreenStackPushPlob(m_uSelection);
}

void PlobSelectScreen::ChangeClub() { m_Preview.ChangeClub(m_uSelection, GetDetails(m_uSelection)); }

void PlobSelectScreen::OverDelete() { m_Preview.OverDelete(); }

// Hands the selected golfer to the game and asks for the load. m_bStarting is set only after the
// team, the game data and the clone are all there, so an early return leaves the screen usable.
// Once set, it blocks a second start and any change of selection.
void PlobSelectScreen::StartGame() {
  if (m_bStarting) return;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (pData) pData->SetReturnScreen(c_ReturnScreen);
  TeamData* pTeam = m_uSelection < kMaxTeams ? TeamAt(m_uSelection) : nullptr;
  if (!pTeam || !pData) return;
  // The group and plob count below are set on a clone, so the game's setup does not write them
  // into the profile's own team.
  ZymPtr<TeamData> pClone = UserProfileMan::CloneTeam(pTeam);
  if (!pClone) return;
  pClone->SetAlliedGroup(0);
  pClone->SetNumPlobs(1);
  // The setup call takes four team places; this mode fills the first and passes a count of 1.
  const ZymPtr<TeamData> teams[4] = {pClone, nullptr, nullptr, nullptr};
  pData->SetupRuvaGame(c_GameType, c_uCourse, c_uHole, teams, 1);
  SetTitleString("", 460.0f);
  m_Preview.ReleaseBall();
  SetCursor(nullptr);
  m_bStarting = true;
  if (BaseWindow* pRoot = GetRootWindow()) {
    pRoot->SetCallbackOnCircle(nullptr);
    pRoot->SetCallbackOnTriangle(nullptr);
    pRoot->SetCallbackOnLeft(nullptr);
    pRoot->SetCallbackOnRight(nullptr);
  }
  GameFlowService::Instance().ChangeStateRequest(kSelectLoadRequest);
}

void PlobSelectScreen::RequestExtra(uint32_t direction) {
  // Drops the oldest press and shifts the rest down, so the array holds the latest presses and a
  // wrong one needs no explicit restart.
  for (uint32_t i = 0; i + 1 < kNumPresses; ++i) uEntered[i] = uEntered[i + 1];
  uEntered[kNumPresses - 1] = direction;
  // Compared after each press, so the sequence counts whatever was pressed before it. No ending of
  // the sequence is also its beginning, so a second award takes all the presses again.
  for (uint32_t i = 0; i < kNumPresses; ++i)
    if (uEntered[i] != kExtraSequence[i]) return;
  UserProfileMan::AwardCredits(kExtraCredits);
  UpdateCredits();
}
