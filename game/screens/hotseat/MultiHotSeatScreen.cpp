/*
 * Gathers the golfers and the course for a hot-seat game and starts it. Initialize builds the
 * golfer list and the hole cell first; filling them sets m_bPlayersSet and m_bHoleSet, which then
 * decide the ticks, the lock on the create button and the starting cursor. The course choice lives
 * in static members that MultiGameTypeScreen and MultiHoleScreen write before popping back here,
 * and both push methods clear it. OnCreateGame turns the choice into a course and a hole range,
 * clones the golfers from the game slots and asks the game flow to load.
 */
#include "screens/hotseat/MultiHotSeatScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "screens/hotseat/MultiGameTypeScreen.h"
#include "screens/hotseat/RuvaRosterScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"

ZYM_DEFINE_CLASS_FULL(MultiHotSeatScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6A2C91E4, 0x3B7D, 0x4E18, 0x9C52, 0x7D0E4A3B16F8);
ZYM_INTERFACE_MAP(MultiHotSeatScreen, ZYM_INTERFACE(IXSerializable));

// Static, so the choice outlives the screen object while other screens are on top. kRandomCourse
// stands both for nothing chosen and for the quick game; c_bCourseSet tells the two apart.
uint32_t MultiHotSeatScreen::c_uCurrentCourse = MultiHotSeatScreen::kRandomCourse;
HoleNumbersEnum MultiHotSeatScreen::c_eHoleNumbers = kHoleNumbers_None;
bool MultiHotSeatScreen::c_bCourseSet = false;

namespace {
const XVector3 kHotSeatBoxPosition = {325.0f, 140.0f, 0.0f};
constexpr float kHotSeatBoxWidth = 250.0f;
constexpr float kHotSeatBoxHeight = 204.0f;
const XVector3 kHotSeatPlayersPosition = {307.5f, 130.0f, 0.0f};
const XVector2f kHotSeatPlayersSize = {41.0f, 164.0f};
const XVector3 kHotSeatHolePosition = {248.0f, 86.0f, 0.0f};
const XVector2f kHotSeatHoleSize = {57.0f, 57.0f};
constexpr float kHotSeatSpacingX = 7.0f;
constexpr float kHotSeatSpacingY = 6.0f;
const XVector3 kHotSeatCaptionPosition = {0.0f, 82.0f, 0.0f};
const XVector3 kHotSeatIconPosition = {-77.0f, 24.0f, 0.0f};
const XVector3 kHotSeatIconScale = {38.0f, 38.0f, 0.0f};
const XColor4ub kHotSeatUnsetTint = {60, 60, 60, 255};
const XVector3 kHotSeatButtonsPosition = {108.0f, 143.0f, 0.0f};
const XVector2f kHotSeatButtonsSize = {156.0f, 204.0f};
constexpr uint32_t kNoCurrentItem = 9999;

struct HotSeatHoleRange {
  uint32_t m_uCode;
  uint32_t m_uFirst;
  uint32_t m_uLast;
};
// Holes count from 0 and both ends are included, so the back nine is 9 to 17. Single holes need no
// row because GetHoleRange handles them first.
constexpr HotSeatHoleRange kHotSeatRanges[] = {
    {kHoleNumbers_Front9, 0, 8},  {kHoleNumbers_Back9, 9, 17},   {kHoleNumbers_All18, 0, 17},
    {kHoleNumbers_1To3, 0, 2},    {kHoleNumbers_4To6, 3, 5},     {kHoleNumbers_7To9, 6, 8},
    {kHoleNumbers_10To12, 9, 11}, {kHoleNumbers_13To15, 12, 14}, {kHoleNumbers_16To18, 15, 17},
};

// The title string a golfer is matched by between the profile and the
// game slots (byte for byte).
XString HotSeatTitle(const TeamData* pTeam) {
  const StringName* pTitle = pTeam ? pTeam->GetTitle() : nullptr;
  return pTitle ? pTitle->GetName() : XString("");
}
}  // namespace

MultiHotSeatScreen::MultiHotSeatScreen() = default;

// The caption and icon are attached to the menu box, so they are released before it.
MultiHotSeatScreen::~MultiHotSeatScreen() {
  m_pRosterCaption = nullptr;
  m_pCourseIcon = nullptr;
  m_pHoleList = nullptr;
  m_pPlayersList = nullptr;
  m_pMenuBox = nullptr;
}

// A single-hole code is its own range: code 4 gives 4 to 4. A code that is neither a hole nor in
// the table returns false and leaves first and last unchanged, which
// MultiHoleScreen::UpdateHoleInfo relies on.
bool MultiHotSeatScreen::GetHoleRange(uint32_t code, uint32_t& first, uint32_t& last) {
  if (code <= kHoleNumbers_LastHole) {
    first = last = code;
    return true;
  }
  for (const HotSeatHoleRange& r : kHotSeatRanges) {
    if (r.m_uCode != code) continue;
    first = r.m_uFirst;
    last = r.m_uLast;
    return true;
  }
  return false;
}

bool MultiHotSeatScreen::LoadScreenPicture(XBitmapInstance* pBitmap, const XString& name, XString& path) {
  std::string base = name.c_str();
  // Names may come with or without the extension; removing it here keeps the format below from
  // doubling it. QuickGame and QuickGame.tga both give common:/RuvaScreens/QuickGame.tga. The
  // match is case-sensitive.
  if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".tga") == 0) base.resize(base.size() - 4);
  char text[256];
  const int written = std::snprintf(text, sizeof text, "common:/RuvaScreens/%s.tga", base.c_str());
  // snprintf returns the length the full text would have had, so a value of 256 or more means the
  // path was cut short. It is refused before path or the bitmap is touched.
  if (written <= 0 || size_t(written) >= sizeof text) return false;
  // The path is stored before the bitmap is checked, so a false result can still leave a new path
  // behind. The image goes into the bitmap's descriptor rather than into the instance itself.
  path = XString(text);
  IXBaseResourceDescriptor* pDescriptor = pBitmap ? pBitmap->GetDescriptor() : nullptr;
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Bitmap) return false;
  static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(text);
  return true;
}

// The picture code asks this before drawing from SSRLogicalRand and puts the draw off when the
// answer is no. Without a task manager, the phase comes from the global shadow value instead.
bool MultiHotSeatScreen::CanDrawLogicStream() {
  const TaskManager* pManager = TaskManager::c_pInstance;
  const uint32_t phase = pManager ? pManager->GetPhase() : TaskManager::g_TaskManagerUpdateTypeShadow;
  return (phase & XApp::g_uLogicalMask) != 0;
}

// Starts from nothing: besides the course choice it resets the common game data and clears the
// game teams, so no golfers carry over. ScreenStackPush leaves those teams in place. The clearing
// comes before the push so that the new screen finds the fresh state.
void MultiHotSeatScreen::ScreenStackPushFromMenu() {
  c_uCurrentCourse = kRandomCourse;
  c_eHoleNumbers = kHoleNumbers_None;
  c_bCourseSet = false;
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) {
    pData->ResetAllData();
    pData->ClearGameTeams();
  }
  BaseScreen::ScreenStackPushT(ClsInfo<MultiHotSeatScreen>(), "MultiHotSeatScreen");
}

void MultiHotSeatScreen::ScreenStackPush() {
  c_uCurrentCourse = kRandomCourse;
  c_eHoleNumbers = kHoleNumbers_None;
  c_bCourseSet = false;
  BaseScreen::ScreenStackPushT(ClsInfo<MultiHotSeatScreen>(), "MultiHotSeatScreen");
}

void MultiHotSeatScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("MultiplayerIdle");

  m_pMenuBox = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pMenuBox) {
    m_pMenuBox->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pMenuBox.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pMenuBox->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pMenuBox->SetPosition(kHotSeatBoxPosition);
    m_pMenuBox->SetSize(kHotSeatBoxWidth, kHotSeatBoxHeight);
    m_pMenuBox->SetVisibility(true);
  }

  // The players and hole lists must be filled before the buttons are made, because AddTeams and
  // DisplayHoleIcon set the flags the buttons are ticked and locked by.
  m_pPlayersList = GridList::Create("PlayersList", kHotSeatPlayersPosition, kHotSeatPlayersSize, 4.0f, 1.0f,
                                    m_pRootWindow.Get(), this, kHotSeatSpacingX, kHotSeatSpacingY);
  if (m_pPlayersList) {
    m_pPlayersList->ShowBackground(false);
    m_pPlayersList->Disable();
    m_pPlayersList->SetSelectable(false);
    m_pPlayersList->SetSelectableWhenIdle(false);
    AddTeams();
  }

  m_pHoleList = GridList::Create("PlayersList", kHotSeatHolePosition, kHotSeatHoleSize, 1.0f, 1.0f, m_pRootWindow.Get(),
                                 this, kHotSeatSpacingX, kHotSeatSpacingY);
  if (m_pHoleList) {
    m_pHoleList->ShowBackground(false);
    m_pHoleList->SetSelectable(false);
    m_pHoleList->SetSelectableWhenIdle(false);
    DisplayHoleIcon();
  }

  XString caption = TextMan::GetText("FEText.GolferRoster");
  if (caption.IsEmpty()) caption = XString("FEText.GolferRoster");
  m_pRosterCaption = LimitedSizeText::Create(caption.c_str(), 230.0f, 17.0f, 23, kHotSeatCaptionPosition,
                                             XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  if (m_pRosterCaption) {
    m_pRosterCaption->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pRosterCaption.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pMenuBox && m_pMenuBox->pResource()) m_pRosterCaption->AppendToResource(m_pMenuBox->pResource());
  }

  DisplayCourseIcon();

  GridList* pButtons = CreateGridListBox("Options", kHotSeatButtonsPosition, kHotSeatButtonsSize, 5.0f, 1.0f, this);
  if (pButtons) {
    pButtons->ShowBackground(false);
    SetCursor(pButtons);
    pButtons->AddTranslatedTextButtonGridItem("Ruva Roster", XString("FEText.RuvaRoster"), 16.0f,
                                              FE::Bind(&MultiHotSeatScreen::OnRuvaRoster, this), kButtonRoster);
    pButtons->AddTranslatedTextButtonGridItem("Game Type", XString("FEText.GameTypeTitle"), 16.0f,
                                              FE::Bind(&MultiHotSeatScreen::OnGameType, this), kButtonGameType);
    pButtons->AddTranslatedTextButtonGridItem("Create game", XString("FEText.GameSetUp"), 16.0f,
                                              FE::Bind(&MultiHotSeatScreen::OnCreateGame, this), kButtonCreate);
    pButtons->SetCallbackOnDown(FE::Bind(&MultiHotSeatScreen::FocusOnBack, this));
  }
  AddBackButton(FE::Bind(&MultiHotSeatScreen::PopScreen, this), nullptr);
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&MultiHotSeatScreen::PopScreen, this));

  if (pButtons) {
    if (m_bPlayersSet)
      if (BaseGridItem* p = pButtons->GetItemByID(kButtonRoster)) p->SetStatus(BaseGridItem::eStatusTicked);
    if (m_bHoleSet)
      if (BaseGridItem* p = pButtons->GetItemByID(kButtonGameType)) p->SetStatus(BaseGridItem::eStatusTicked);
    // The cursor starts on the next step to do: the roster until there are enough golfers, then
    // the game type, then create. The button identifiers are used as list positions here, so they
    // must match the order in which the buttons were added.
    if (m_bPlayersSet && m_bHoleSet) {
      pButtons->SetCurrentItem(kButtonCreate);
    } else {
      if (BaseGridItem* p = pButtons->GetItemByID(kButtonCreate)) {
        p->SetStatus(BaseGridItem::eStatusLocked);
        p->DisableGridItem();
      }
      pButtons->SetCurrentItem(m_bPlayersSet ? kButtonGameType : kButtonRoster);
    }
  }
  SetTitleString("FEXText.MultiPlayer", 460.0f);
}

int32_t MultiHotSeatScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void MultiHotSeatScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

// Shows the profile golfers who are also in the game slots, ordered by allied group. The slots
// array maps a group to a profile index, so if the golfer at index 5 matches a slot of group 2,
// slots[2] becomes 5. Groups without a match stay kBlankTeam and are passed over when the cells
// are added.
void MultiHotSeatScreen::AddTeams() {
  uint32_t slots[kMaxTeams] = {kBlankTeam, kBlankTeam, kBlankTeam, kBlankTeam};
  uint32_t n = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
  if (n > kMaxProfileTeams) n = kMaxProfileTeams;
  if (!m_pPlayersList) return;
  m_pPlayersList->ClearItems();
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  const uint32_t slotCount = CommonGameData::GetGameSlotCount();
  for (uint32_t i = 0; i < n; ++i) {
    TeamData* pTeam = it.Next();
    if (!pTeam) break;
    // A team without a golfer is skipped but still counted, so i stays in step with the iterator;
    // the player cell is given that index.
    if (!pTeam->GetGolfer()) continue;
    const XString title = HotSeatTitle(pTeam);
    for (uint32_t s = 0; s < slotCount; ++s) {
      // Titles are the link between profile and slots. The first slot with the same title decides
      // the group, and a group beyond the array is ignored.
      if (!(HotSeatTitle(CommonGameData::GetGameSlotTeam(s)) == title)) continue;
      const uint32_t group = CommonGameData::GetGameSlotAlliedGroup(s);
      if (group < kMaxTeams) slots[group] = i;
      break;
    }
  }
  for (uint32_t group = 0; group < kMaxTeams; ++group) {
    if (slots[group] == kBlankTeam) continue;
    m_pPlayersList->AddPlayerGridItem("Golfer", static_cast<int32_t>(slots[group]), true, nullptr,
                                      GridList::kNextIdentifier);
  }
  // Counted before the blank cells go in, because the padding would otherwise pass for golfers. A
  // game needs at least two.
  if (m_pPlayersList->GetItemCount() > 1) m_bPlayersSet = true;
  while (m_pPlayersList->GetItemCount() < kMaxTeams) {
    // A failed add ends the padding; without the break the count would stay short and the loop
    // would not finish.
    if (!m_pPlayersList->AddPlayerGridItem("Golfer", static_cast<int32_t>(kBlankTeam), true, nullptr,
                                           GridList::kNextIdentifier))
      break;
  }
}

void MultiHotSeatScreen::DisplayHoleIcon() {
  if (!m_pHoleList) return;
  BaseGridItem* pCell = m_pHoleList->AddHoleGridItem("Hole", 0, c_eHoleNumbers, nullptr, true, c_eHoleNumbers);
  if (pCell) pCell->SetDisplayBackground(false);
  // With no choice made the cell is drawn disabled and m_bHoleSet is left as it was, which keeps
  // the create button locked on a new screen.
  if (c_eHoleNumbers == kHoleNumbers_None) {
    if (pCell) pCell->DisableGridItem();
  } else {
    if (pCell) pCell->EnableGridItem();
    m_bHoleSet = true;
  }
  m_pHoleList->SetCurrentItem(kNoCurrentItem);
}

void MultiHotSeatScreen::DisplayCourseIcon() {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance("IconPlaceHolder", p, 255, false) != ZYM_OK || !p ||
      p->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Warning().PrintF("MultiHotSeatScreen: no \"IconPlaceHolder\"\n");
    return;
  }
  m_pCourseIcon = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(p.Get()));
  if (m_pMenuBox && m_pMenuBox->pResource()) m_pMenuBox->AttachChild(m_pCourseIcon.Get());
  m_pCourseIcon->SetPosition(kHotSeatIconPosition, true);
  m_pCourseIcon->SetScale(kHotSeatIconScale, true);

  // QuickGame is also the fallback when the chosen course has no data, so the icon has a picture
  // name in every case.
  XString name("QuickGame");
  if (c_uCurrentCourse != kRandomCourse) {
    CommonGameData* pData = CommonGameData::c_pTheInstance;
    const RuvaCourseCatalogue::CourseInfo* pInfo =
        (pData && c_uCurrentCourse < kNumCourses) ? pData->GetCourseInfo(c_uCurrentCourse) : nullptr;
    if (pInfo) name = pInfo->m_CourseGraphicResource;
  }
  LoadScreenPicture(m_pCourseIcon.Get(), name, m_CourseIconPath);
  // An unset choice and a quick game share the same picture; the dark tint marks the unset one.
  if (!c_bCourseSet) m_pCourseIcon->SetColor(kHotSeatUnsetTint);
}

void MultiHotSeatScreen::OnRuvaRoster() { RuvaRosterScreen::ScreenStackPush(); }

void MultiHotSeatScreen::OnGameType() { MultiGameTypeScreen::ScreenStackPush(); }

void MultiHotSeatScreen::OnCreateGame() {
  // Checked again here although Initialize locks the button, so a call that arrives by another way
  // gets the refusal sound instead of a game with too few golfers or no holes.
  if (!m_bPlayersSet || !m_bHoleSet) {
    FrontEndService::Instance().PlaySound(kRefusedSound);
    return;
  }
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  // Each golfer plays in an alliance of its own, one creature per team.
  ZymPtr<TeamData> teams[kMaxTeams];
  uint32_t count = 0;
  const uint32_t slots = CommonGameData::GetGameSlotCount();
  // Works on clones, so the group and creature count set below do not change the teams in the
  // slots. Empty slots leave no gap: if slots 0 and 2 are filled, the clones become teams[0] and
  // teams[1] with groups 1 and 2.
  for (uint32_t i = 0; i < slots && count < kMaxTeams; ++i) {
    TeamData* pSlot = CommonGameData::GetGameSlotTeam(i);
    ZymPtr<TeamData> pClone(pSlot ? static_cast<TeamData*>(pSlot->CreateClone()) : nullptr);
    if (!pClone) continue;
    pClone->SetAlliedGroup(static_cast<unsigned char>(count + 1));
    pClone->SetNumPlobs(1);
    teams[count++] = pClone;
  }
  uint32_t course = 0, first = 0, last = 0;
  // A quick game is one hole, so first and last are equal, and c_eHoleNumbers is not consulted.
  if (c_uCurrentCourse == kRandomCourse) {
    // The hole is drawn first, then the course.
    first = last = XApp::SSRLogicalRand() % kNumHoles;
    course = XApp::SSRLogicalRand() % kNumCourses;
  } else if (c_uCurrentCourse >= kNumCourses) {
    g_PlobsVAZ_LogContext.Warning().PrintF("MultiHotSeatScreen: course %u does not exist\n", c_uCurrentCourse + 1);
    FrontEndService::Instance().PlaySound(kRefusedSound);
    return;
  } else {
    course = c_uCurrentCourse;
    // Random has no row in the range table, so it must be handled before GetHoleRange, which would
    // report it as playing no holes. The hole comes from the high-resolution clock here, not from
    // the logic random stream.
    if (c_eHoleNumbers == kHoleNumbers_Random) {
      first = last = static_cast<uint32_t>(ZymGetHiresTime() % kNumHoles);
    } else if (!GetHoleRange(c_eHoleNumbers, first, last)) {
      g_PlobsVAZ_LogContext.Warning().PrintF("MultiHotSeatScreen: hole choice %u plays no holes\n",
                                             static_cast<uint32_t>(c_eHoleNumbers));
      FrontEndService::Instance().PlaySound(kRefusedSound);
      return;
    }
  }
  // Course and holes are passed counted from 0, with last included: the back nine of course 2 goes
  // in as 2, 9, 17. The set-up comes before the load request, so the game data is ready when the
  // state changes.
  pData->SetupCustomRuvaGame(course, first, last, true, teams, count);
  // The icon and the cells of both lists are let go before the load is requested. Later code must
  // therefore not expect m_pCourseIcon to be set.
  m_pCourseIcon = nullptr;
  if (m_pHoleList) m_pHoleList->ClearItems();
  if (m_pPlayersList) m_pPlayersList->ClearItems();
  GameFlowService::Instance().ChangeStateRequest(kLoadGameRequest);
}

void MultiHotSeatScreen::PopScreen() {
  // Leaving towards the menu plays the backdrop's closing transition; this is requested before the
  // pop, while the screen is still on the stack.
  BackdropService::Instance().PlayMenuBackdropTransition("MultiplayerDeactivate");
  FrontEndService::Instance().ScreenStackPop(1);
}
