/*
 * Shows the current profile's golfers in a grid and edits the hot-seat line-up, which lives in the
 * common game data's slots and not in the screen. AddAllTheTeams matches slots to profile golfers
 * by title, refills the slots with fresh clones and lays out the cells; OnSelected then adds or
 * removes one golfer per choice. Moving over a cell runs PlobInfoRequired, which stores the
 * selection that the club change, customisation and power bars read. A new name leads to a rebuild
 * of the grid and then a profile save.
 */
#include "screens/hotseat/RuvaRosterScreen.h"

#include <cstring>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSound/SoundInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tasks/TaskMan.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(RuvaRosterScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x4E93B0C7, 0xD215, 0x4C8A, 0x86F3, 0x1A7C5E2D90B4);
ZYM_INTERFACE_MAP(RuvaRosterScreen, ZYM_INTERFACE(IXSerializable));

// Class-wide so that it outlives the screen: CleanUp writes it and the next Initialize puts the
// cursor back on that cell.
uint32_t RuvaRosterScreen::c_LastItem = 0;

const PlobPreview::Layout RuvaRosterScreen::kRosterLayout = {"flimzo",
                                                             "ClubHeld",
                                                             "ItemPlaceHolder15",
                                                             {240.0f, 140.0f, 0.0f},
                                                             {420.0f, 204.0f},
                                                             false,
                                                             {5.0f, 7.758626f},
                                                             100.0f,
                                                             240.0f / 29.0f,
                                                             {-46.0f, -71.0f, -96.0f},
                                                             false,
                                                             200.0f,
                                                             0.475f,
                                                             0.475f,
                                                             0.0f,
                                                             16.0f,
                                                             true,
                                                             {330.0f, 123.0f, 0.0f},
                                                             {240.0f, 150.0f}};

namespace {
// Marks an unused entry in the index tables. It cannot clash with a real index, since at most 16
// teams are taken.
constexpr uint32_t kRosterNone = 0xFFFFFFFFu;
// The speech banks are the sound banks 0 to 26; the roster plays the
// bank's sample 18.
constexpr uint32_t kRosterSpeechBanks = SoundMan::kNumBanks;
constexpr uint32_t kRosterSpeechSample = 18;

// The slots hold clones, so pointers cannot tell whether a profile golfer is in the match; this
// title is what gets compared. A missing team or title gives an empty string, so callers need no
// null check.
XString RosterTitle(const TeamData* pTeam) {
  const StringName* pTitle = pTeam ? pTeam->GetTitle() : nullptr;
  return pTitle ? pTitle->GetName() : XString("");
}

// The profile's team of the index (current profile only), or null.
TeamData* RosterTeam(uint32_t index) {
  // The iterator can only step forward, so index 2 takes three Next calls. An index past the last
  // team ends the loop early and gives null.
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  TeamData* pTeam = it.Next();
  for (uint32_t i = 0; pTeam && i < index; ++i) pTeam = it.Next();
  return pTeam;
}

XString RosterText(const char* pKey) {
  XString text = TextMan::GetText(pKey);
  // A key without a text is shown as the key itself, so the label does not come out blank.
  return text.IsEmpty() ? XString(pKey) : text;
}
}  // namespace

RuvaRosterScreen::RuvaRosterScreen() = default;

RuvaRosterScreen::~RuvaRosterScreen() = default;

void RuvaRosterScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaRosterScreen>(), "RuvaRosterScreen");
}

void RuvaRosterScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("MultiplayerIdle");
  if (m_pRootWindow) {
    m_pRootWindow->SetDefButtonText(XString("FEText.ChngClubBtn"), 3);
    m_pRootWindow->SetDefButtonText(XString("WiFi.Use.StartGame"), 1);
  }
  // The preview must be built before the name text below, which is drawn into the preview's menu
  // box.
  m_Preview.Build(this, m_pRootWindow.Get());
  GridList* pGrid =
      CreateGridListBox("TeamSelection", XVector3{128.0f, 143.0f, 0.0f}, XVector2f{176.0f, 176.0f}, 3.0f, 3.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    // The empty name asks for no selection here; the cursor is placed at the end of this method,
    // once the texts exist.
    AddAllTheTeams(XString(""));
    SetCursor(pGrid);
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaRosterScreen::FocusOnBack, this));
    AddBackButton(FE::Bind(&RuvaRosterScreen::PopScreen, this), FE::Bind(&RuvaRosterScreen::HideHelpText, this));
  }
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&RuvaRosterScreen::PopScreen, this));
  DisplayCredits(true);
  SetTitleString("FEText.HotSeatGolferRoster", 460.0f);

  // Texts made by LimitedSizeText::Create are hooked in by hand: initialised, then put under this
  // screen in the task tree, with the tree marked as changed. A text that could not be made is
  // skipped.
  auto addText = [this](ZymPtr<LimitedSizeText>& p) {
    if (!p) return;
    p->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, p.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
  };
  m_pNameText = LimitedSizeText::Create("", 200.0f, 17.0f, 23, XVector3{90.0f, 72.0f, 0.0f},
                                        XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  addText(m_pNameText);
  MenuBox* pBox = m_Preview.GetMenuBox();
  // The name is appended to the box's own resource, so this needs both a box and a resource
  // already made for it.
  if (m_pNameText && pBox && pBox->pResource()) m_pNameText->AppendToResource(pBox->pResource());
  m_pHelpText = LimitedSizeText::Create(RosterText("FEText.RClickEditTeamMac").c_str(), 300.0f, 14.0f, 23,
                                        XVector3{240.0f, 20.0f, 0.0f}, XColor4ub{255, 255, 255, 150},
                                        XColor4ub{0, 0, 0, 0}, false);
  addText(m_pHelpText);
  m_Preview.InitialisePowerBars();
  if (pGrid) {
    pGrid->SetCurrentItemByID(c_LastItem);
    // The current cell is read back instead of using c_LastItem, as the remembered id may no
    // longer be in the grid.
    if (BaseGridItem* pCurrent = pGrid->GetCurrentItem()) {
      const uint32_t id = pCurrent->GetGridIdentifier();
      // Golfer cells carry their profile index as id, while the new-golfer cell carries the item
      // count. With 5 teams, all shown, that cell has id 5, which is not below 5, so it is turned
      // into kNewGolfer.
      PlobInfoRequired(id < UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) ? id : kNewGolfer);
    }
  }
}

int32_t RuvaRosterScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  m_Preview.UpdatePowerBars(GetElapsedTime(), m_uSelection);
  // The duplicate-name alert has no callback here; its answer is polled on each update. Option 1
  // takes the alert down and opens the name entry again.
  if (GenericScreen::GetOptionEx(kDuplicateAlert) == 1) {
    GenericScreen::HideAlertEx(kDuplicateAlert);
    AddNewGolfer();
  }
  if (RawInputTranslator* pTranslator = RawInputTranslator::GetInstance()) {
    if (pTranslator->m_bCtrlClicked) {
      // The flag stays set until someone clears it. It is cleared before the call because
      // customising may end this screen, and so that one click opens one screen.
      pTranslator->m_bCtrlClicked = false;
      CustomisePlob();
    }
  }
  return 16;
}

int32_t RuvaRosterScreen::GraphicUpdate(uint32_t time) { return RuvaBaseScreen::GraphicUpdate(time); }

void RuvaRosterScreen::CleanUp() {
  // The cursor's cell is remembered before the base clean-up runs, while the grid is still in use.
  if (m_pGridList)
    if (BaseGridItem* pCurrent = m_pGridList->GetCurrentItem()) c_LastItem = pCurrent->GetGridIdentifier();
  CloseKeyboard();
  if (m_pSample) {
    m_pSample->Stop();
    m_pSample = nullptr;
  }
  RuvaBaseScreen::CleanUp();
  m_Preview.CleanUp();
}

// Sorts the profile's indices into two tables: allied by match position, others by profile index.
// With golfers A, B, C, D where C has group 0 and A group 1, allied is {2, 0, none, none} and
// others holds 1 and 3, so the grid reads C, A, B, D.
void RuvaRosterScreen::AddAllTheTeams(const XString& select) {
  uint32_t allied[kMaxTeams] = {kRosterNone, kRosterNone, kRosterNone, kRosterNone};
  uint32_t others[kMaxProfileTeams];
  for (uint32_t& o : others) o = kRosterNone;
  uint32_t n = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
  if (n > kMaxProfileTeams) n = kMaxProfileTeams;
  GridList* pGrid = GetGridList();
  if (pGrid) pGrid->ClearItems();

  std::vector<TeamData*> profile;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (uint32_t i = 0; i < n; ++i) {
    TeamData* pTeam = it.Next();
    if (!pTeam) break;
    // Added before the golfer check below, so that profile[i] stays the team of index i even when
    // some teams get no cell.
    profile.push_back(pTeam);
    if (!pTeam->GetGolfer()) continue;
    const XString title = RosterTitle(pTeam);
    bool bFound = false;
    const uint32_t slots = CommonGameData::GetGameSlotCount();
    for (uint32_t s = 0; s < slots && !bFound; ++s) {
      // A slot counts as this golfer when the titles are equal; its allied group then decides the
      // golfer's place among the first cells.
      if (!(RosterTitle(CommonGameData::GetGameSlotTeam(s)) == title)) continue;
      const uint32_t group = CommonGameData::GetGameSlotAlliedGroup(s);
      if (group < kMaxTeams) allied[group] = i;
      bFound = true;
    }
    if (!bFound) others[i] = i;
    PlobPreview::SetTeamInformation(*pTeam, m_Details[i], i);
  }

  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (pData) {
    // The slots may be emptied only now, after the loop above has read which golfers they held.
    // They are refilled at once from the profile, so edits made to a golfer reach the line-up.
    pData->ClearGameTeams();
    uint32_t appended = 0;
    for (uint32_t group = 0; group < kMaxTeams; ++group) {
      if (allied[group] == kRosterNone || allied[group] >= profile.size()) continue;
      // The match gets a clone, so the allied group and plob count set below do not change the
      // profile's own team.
      ZymPtr<TeamData> pClone(static_cast<TeamData*>(profile[allied[group]]->CreateClone()));
      if (!pClone) continue;
      // Numbering by appended closes gaps: golfers found in groups 0 and 2 become 0 and 1. The
      // count rises only after a successful append, so a failed one leaves its number to the next
      // golfer.
      pClone->SetAlliedGroup(static_cast<unsigned char>(appended));
      pClone->SetNumPlobs(1);
      if (pData->AppendGameSlot(pClone.Get(), 0, RosterTitle(pClone.Get()))) ++appended;
    }
  }
  // The line-up above is rebuilt even without a grid; only the cells need one.
  if (!pGrid) return;

  uint32_t found = kRosterNone, foundTeam = kRosterNone;
  auto addGolfer = [&](uint32_t i) {
    // The cell's id and callbacks carry the profile index i, not the cell's position, since match
    // golfers are moved to the front.
    BaseGridItem* pCell = pGrid->AddPlayerGridItem("Golfer", static_cast<int32_t>(i), false,
                                                   FE::Bind(&RuvaRosterScreen::OnSelected, this, i), i);
    if (!pCell) return;
    pCell->SetCallbackOnCursorOver(FE::Bind(&RuvaRosterScreen::PlobInfoRequired, this, i));
    pCell->SetCallbackOnRMB(FE::Bind(&RuvaRosterScreen::CustomisePlob, this));
    // The first cell with the wanted title wins. Its position is the item count less one because
    // it was added just now, while foundTeam keeps the profile index.
    if (!select.IsEmpty() && found == kRosterNone && i < profile.size() &&
        std::strcmp(RosterTitle(profile[i]).c_str(), select.c_str()) == 0) {
      found = pGrid->GetItemCount() - 1;
      foundTeam = i;
    }
  };
  for (uint32_t i : allied)
    if (i != kRosterNone) addGolfer(i);
  for (uint32_t i : others)
    if (i != kRosterNone) addGolfer(i);
  // The entry for adding a golfer appears only while there is room: with 15 golfers shown it
  // becomes the sixteenth cell, with 16 it is left out.
  if (pGrid->GetItemCount() < kMaxProfileTeams) {
    const uint32_t id = pGrid->GetItemCount();
    if (BaseGridItem* pCell =
            pGrid->AddPlayerGridItem("Golfer", -1, false, FE::Bind(&RuvaRosterScreen::AddNewGolfer, this), id)) {
      pCell->SetCallbackOnCursorOver(FE::Bind(&RuvaRosterScreen::PlobInfoRequired, this, kNewGolfer));
      pCell->SetGridItemsColour(XColor4ub{200, 255, 200, 255});
    }
  }
  if (found != kRosterNone) {
    if (pGrid->GetCurrentIndex() != found) pGrid->SetCurrentItem(found);
    // Called directly because the cell may already be current, in which case SetCurrentItem is
    // skipped and nothing else here would show the golfer's details.
    PlobInfoRequired(foundTeam);
    pGrid->MakeSureCurrentItemInViewInMiddle();
  }
}

// Works as a switch: a golfer already in the match is left out of the kept list, otherwise a clone
// is put at its end. With A, B, C in the match, choosing B leaves A, C, and choosing B again gives
// A, C, B.
void RuvaRosterScreen::OnSelected(uint32_t team) {
  TeamData* pChosen = RosterTeam(team);
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pChosen || !pData) return;
  const XString title = RosterTitle(pChosen);
  // These pointers hold the slots' teams across ClearGameTeams below, as the same objects are
  // appended again after it.
  std::vector<ZymPtr<TeamData>> kept;
  bool bInMatch = false;
  const uint32_t slots = CommonGameData::GetGameSlotCount();
  for (uint32_t s = 0; s < slots; ++s) {
    TeamData* pSlot = CommonGameData::GetGameSlotTeam(s);
    if (!pSlot) continue;
    if (RosterTitle(pSlot) == title) {
      bInMatch = true;
      continue;
    }
    kept.push_back(ZymPtr<TeamData>(pSlot));
  }
  if (!bInMatch) {
    // A full line-up gives up its fourth golfer for the new one.
    if (kept.size() >= kMaxTeams) kept.resize(kMaxTeams - 1);
    ZymPtr<TeamData> pClone(static_cast<TeamData*>(pChosen->CreateClone()));
    if (pClone) {
      pClone->SetAlliedGroup(0);
      pClone->SetNumPlobs(1);
      kept.push_back(pClone);
      // The golfer speaks when put into the match, not when taken out.
      PlaySpeechSample(pClone->GetSpeechBank());
    }
  }
  pData->ClearGameTeams();
  for (const ZymPtr<TeamData>& p : kept) pData->AppendGameSlot(p.Get(), 0, RosterTitle(p.Get()));
}

// The entry is a profile index or kNewGolfer. Besides filling the preview it swaps the button
// labels and the Triangle action, so the buttons fit the cell under the cursor.
void RuvaRosterScreen::PlobInfoRequired(uint32_t entry) {
  m_uSelection = entry;
  m_Preview.UpdatePlobInfo(entry, GetDetails(entry));
  if (m_pNameText) {
    if (entry == kNewGolfer) {
      m_pNameText->SetUTF8String(RosterText("FEText.SelectGolfer.NewGolfer").c_str());
    } else if (TeamData* pTeam = RosterTeam(entry)) {
      m_pNameText->SetUTF8String(RosterTitle(pTeam).c_str());
    }
  }
  if (entry == kNewGolfer) {
    if (m_pGridList) m_pGridList->SetCallbackOnSquare(nullptr);
    if (m_pRootWindow) {
      // A new golfer has no club to change, so Triangle is unbound and its label blanked; moving
      // to a golfer's cell binds it again below.
      m_pRootWindow->SetCallbackOnTriangle(nullptr);
      m_pRootWindow->SetDefButtonText(XString(" "), 0);
      m_pRootWindow->SetDefButtonText(XString(" "), 3);
      m_pRootWindow->SetDefButtonText(XString("FEText.NewGolfer"), 1);
    }
    if (m_pHelpText) m_pHelpText->SetVisibility(false);
    return;
  }
  if (m_pRootWindow) {
    m_pRootWindow->SetCallbackOnTriangle(FE::Bind(&RuvaRosterScreen::ChangeClub, this));
    m_pRootWindow->SetDefButtonText(XString("FEText.CustomiseBtn"), 0);
    m_pRootWindow->SetDefButtonText(XString("WiFi.Use.StartGame"), 1);
    m_pRootWindow->SetDefButtonText(XString("FEText.ChngClubBtn"), 3);
  }
  if (m_pHelpText) m_pHelpText->SetVisibility(true);
}

void RuvaRosterScreen::CustomisePlob() {
  // Also turns away the new-golfer entry: its value 16 is not below the team count as long as the
  // profile holds no more than 16 teams.
  if (m_uSelection >= UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current)) return;
  FrontEndService::Instance().PlaySound(0);
  // The push may end this screen at once: nothing of it after.
  PlobCustomisationScreen::ScreenStackPushPlob(m_uSelection);
}

void RuvaRosterScreen::ChangeClub() {
  // The preview plays the front end's sound 0 for the change.
  m_Preview.ChangeClub(m_uSelection, GetDetails(m_uSelection));
}

void RuvaRosterScreen::HideHelpText() {
  if (m_pHelpText) m_pHelpText->SetVisibility(false);
}

void RuvaRosterScreen::AddNewGolfer() {
  // Both ends of the name entry come back here: GolferNameEdited on a finished name,
  // CancelledNameEdit when it is given up.
  m_NameEntry.Open(this, FE::Bind(&RuvaRosterScreen::GolferNameEdited, this),
                   FE::Bind(&RuvaRosterScreen::CancelledNameEdit, this));
}

void RuvaRosterScreen::CloseKeyboard() { m_NameEntry.Close(this); }

void RuvaRosterScreen::CancelledNameEdit() {
  CloseKeyboard();
  if (GetGridList()) SetCursor(GetGridList());
}

void RuvaRosterScreen::GolferNameEdited() {
  // Without an open keyboard there is no name to take, so the call is ignored.
  if (!m_NameEntry.GetKeyboard()) return;
  const XString name = m_NameEntry.TakeName(this);
  // An empty name counts as a cancel: the cursor goes back to the grid and no golfer is made.
  if (name.GetLength() == 0) {
    if (GetGridList()) SetCursor(GetGridList());
    return;
  }
  // A refused name stops here, before the grid is rebuilt or the profile saved.
  if (!GolferNameEntry::CreateGolfer(name, "RuvaRosterScreen")) return;
  // The rebuild keeps the current line-up, as it matches the slots by title, and puts the cursor
  // on the new golfer's cell.
  AddAllTheTeams(name);
  UserProfileWiz::Save(0, 0);
}

void RuvaRosterScreen::PlaySpeechSample(uint32_t bank) {
  // The old sample is stopped first, since its bank may be freed further down.
  if (m_pSample) {
    m_pSample->Stop();
    m_pSample = nullptr;
  }
  // An invalid bank number leaves the bank loaded before in place; only the old sample has gone.
  if (bank >= kRosterSpeechBanks) {
    g_PlobsVAZ_LogContext.Warning().PrintF("RuvaRosterScreen: speech bank %u does not exist\n", bank);
    return;
  }
  SoundService* pSound = SoundService::Running();
  // Golfers sharing a bank do not reload it. On a change the old bank is freed and collected
  // before the new one loads, so the roster does not hold two at once.
  if (int32_t(bank) != m_nLoadedBank) {
    if (pSound) {
      if (m_nLoadedBank >= 0) pSound->FreeBank(uint32_t(m_nLoadedBank));
      pSound->GarbageCollect();
      pSound->LoadBank(bank, true, nullptr);
    }
    // Recorded even when no sound service is running, so this is the last bank asked for; -1 means
    // none was.
    m_nLoadedBank = int32_t(bank);
  }
  m_pSample = SoundMan::CreateSound(SoundMan::BankID(bank), kRosterSpeechSample);
  if (m_pSample) m_pSample->Play();
}

void RuvaRosterScreen::PopScreen() {
  if (m_nLoadedBank >= 0) {
    if (m_pSample) {
      // The sample has to go before FreeBank, as it plays from that bank.
      m_pSample->Stop();
      m_pSample = nullptr;
    }
    if (SoundService* pSound = SoundService::Running()) {
      pSound->FreeBank(uint32_t(m_nLoadedBank));
      pSound->GarbageCollect();
    }
    m_nLoadedBank = -1;
    FrontEndService::Instance().PlaySound(2);
  }
  // The pop comes last because it can end this screen.
  FrontEndService::Instance().ScreenStackPop(1);
}
