/*
 * Builds the golf main menu in Initialize, then lets LogicUpdate drive whatever depends on time:
 * the wait before the buttons respond, the press of a choice given at start-up, and the answer to
 * the quit question. The button handlers check the same countdown that LogicUpdate runs down, so
 * mouse, pad and forced presses all meet one guard. The three column helpers keep no state and are
 * shared with the single-player menu, so a change to them moves both menus.
 */
#include "screens/foyer/RuvaFoyerScreen.h"

#include <cctype>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "input/VPadStatus.h"
#include "online/api/IOnlineScreens.h"
#include "screens/foyer/RuvaSinglePlayerScreen.h"
#include "screens/settings/RuvaOptionsScreen.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(RuvaFoyerScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F64A8B1,
                      0x3E57, 0x4C9D, 0xA1B2, 0x7D05C3E9F684);
ZYM_INTERFACE_MAP(RuvaFoyerScreen, ZYM_INTERFACE(IXSerializable));

// Rows pair by index with the handlers array in Initialize, so reordering one means reordering the
// other. Raising kNumButtons without adding a row would leave null pointers in the last entry.
const RuvaFoyerScreen::Button RuvaFoyerScreen::kButtons[kNumButtons] = {
    {"Single Player", "Text.SinglePlayer", "SingleplayerFocus"},
    {"Multi Player", "FEText.MultiPlayer", "MultiplayerFocus"},
    {"Options", "FEText.Options", "ClubsFocus"},
    {"Leaderboards", "FEText.Leaderboards", "LeaderboardFocus"},
    {"Quit", "FEText.Quit", "OnlineFocus"},
};

uint32_t RuvaFoyerScreen::c_uShortcutCountDown = RuvaFoyerScreen::kShortcutSteps;

namespace {
// Null gives an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for bytes above 127.
std::string FoyerUpper(const char* pText) {
  std::string text = pText ? pText : "";
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const XVector3 kFoyerScrollBarOffset = {-15.0f, -3.0f, 0.0f};
constexpr float kFoyerTitleWidth = 460.0f;
constexpr float kColumnLeft = 170.0f;
constexpr float kColumnSpan = 280.0f;
constexpr float kColumnY = 143.0f;
}  // namespace

RuvaFoyerScreen::RuvaFoyerScreen() = default;

RuvaFoyerScreen::~RuvaFoyerScreen() = default;

void RuvaFoyerScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<RuvaFoyerScreen>(), "RuvaFoyerScreen"); }

float RuvaFoyerScreen::MeasureLabel(const char* pKey, float textSize) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  // The type is checked first because the cast below is static and would not notice another kind
  // of resource.
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 0.0f;
  const XString text = TextMan::GetText(pKey);
  return static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(text.c_str()) * textSize;
}

// Starting from 0 means that labels which could not be measured still give a column of 25, the
// bare margin.
float RuvaFoyerScreen::ColumnWidth(const float* pWidths, uint32_t count) {
  float widest = 0.0f;
  for (uint32_t i = 0; i < count; ++i)
    if (pWidths[i] > widest) widest = pWidths[i];
  return widest + kColumnMargin;
}

// The left edge stays at x 30 whatever the width. A widest label of 120 gives a width of 145 and a
// centre of 170 - 135 / 2 = 102.5, and half the width back from there is 30.
XVector3 RuvaFoyerScreen::ColumnPosition(float width) {
  return XVector3{kColumnLeft - (kColumnSpan - width) / 2.0f, kColumnY, 0.0f};
}

void RuvaFoyerScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  m_nInputCountdown = kInputCountdown;
  BackdropService::Instance().SetMenuBackdrop("Lobby");

  float widths[kNumButtons];
  // Labels are measured before the grid exists because both its size and its position depend on
  // the widest one.
  for (uint32_t i = 0; i < kNumButtons; ++i) widths[i] = MeasureLabel(kButtons[i].m_pKey, kButtonTextSize);
  const float w = ColumnWidth(widths, kNumButtons);
  GridList* pGrid =
      CreateGridListBox(kGridName, ColumnPosition(w), XVector2f{w, kColumnHeight}, kColumnRows, 1.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kFoyerScrollBarOffset, -1.0f);
    using Handler = void (RuvaFoyerScreen::*)();
    const Handler handlers[kNumButtons] = {&RuvaFoyerScreen::OnSinglePlayer, &RuvaFoyerScreen::OnMultiplayer,
                                           &RuvaFoyerScreen::OnOptions, &RuvaFoyerScreen::OnLeaderboards,
                                           &RuvaFoyerScreen::OnQuitGame};
    for (uint32_t i = 0; i < kNumButtons; ++i) {
      TextButtonGridItem* pButton = pGrid->AddTranslatedTextButtonGridItem(
          kButtons[i].m_pIdentifier, XString(kButtons[i].m_pKey), kButtonTextSize, FE::Bind(handlers[i], this),
          GridList::kNextIdentifier);
      if (pButton)
        pButton->SetCallbackOnCursorOver(
            FE::Bind(&RuvaFoyerScreen::PlayBackdropFocusAnim, this, XString(kButtons[i].m_pFocusAnim)));
    }
    SetCursor(pGrid);
  }
  SetTitleString("FEText.MainMenu", kFoyerTitleWidth);
}

int32_t RuvaFoyerScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  // Holding the left button pauses the countdown but does not restart it.
  if (m_nInputCountdown > 0 && !(m_Pad.m_uHeld & VPadStatus::kLMB)) --m_nInputCountdown;
  // A forced choice waits for the buttons to come alive: pressed earlier,
  // it would be dropped by a button that does nothing yet.
  if (g_pszForceMainMenuOption[0] != '\0' && m_nInputCountdown == 0 && c_uShortcutCountDown > 0) {
    // The update that brings the input countdown to 0 already takes this from 2 to 1, and the next
    // one presses. Once at 0 it blocks this branch for the rest of the run, even if the option
    // were filled again.
    --c_uShortcutCountDown;
    if (c_uShortcutCountDown == 0) {
      // The press may push a screen: nothing of this one is touched after.
      ApplyForcedOption();
      return 16;
    }
  }
  // The quit question is polled here on each update: 1 is Yes, 2 is No. After No the cursor has to
  // be handed back to the button column.
  switch (GenericScreen::GetOptionEx(kQuitAlert)) {
    case 1:
      GenericScreen::HideAlertEx(kQuitAlert);
      GameFlowService::Instance().ChangeStateRequest(GameFlow::kRequest_Quit);
      break;
    case 2:
      GenericScreen::HideAlertEx(kQuitAlert);
      SetCursor(m_pGridList);
      break;
    default:
      break;
  }
  return 16;
}

void RuvaFoyerScreen::ApplyForcedOption() {
  // The upper-cased copy must be taken before the buffer is emptied on the next line. Both sides
  // of the comparison are upper-cased, so "quit" finds the button "Quit", while "Single Player"
  // has to be given with its space.
  const std::string wanted = FoyerUpper(g_pszForceMainMenuOption);
  g_pszForceMainMenuOption[0] = '\0';
  g_PlobsVAZ_LogContext.Message().PrintF("Golf main menu: the forced choice \"%s\"\n", wanted.c_str());
  for (uint32_t i = 0; m_pGridList && i < m_pGridList->GetItemCount(); ++i) {
    BaseGridItem* pItem = m_pGridList->GetItem(i);
    if (pItem && FoyerUpper(pItem->GetIdentifier().c_str()) == wanted) {
      pItem->OnCross();
      // Leaves at once, since the press may have replaced this screen and the grid should not be
      // read again.
      return;
    }
  }
}

void RuvaFoyerScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void RuvaFoyerScreen::OnSinglePlayer() {
  if (m_nInputCountdown > 0) return;
  BackdropService::Instance().PlayMenuBackdropTransition("SingleplayerActivate");
  RuvaSinglePlayerScreen::ScreenStackPush();
}

void RuvaFoyerScreen::OnMultiplayer() {
  if (m_nInputCountdown > 0) return;
  BackdropService::Instance().PlayMenuBackdropTransition("MultiplayerActivate");
  // The multiplayer menu offers local play (the hot-seat set-up) and
  // network play.
  g_OnlineScreens->PushPCMultiPlayerScreen();
}

void RuvaFoyerScreen::OnOptions() {
  if (m_nInputCountdown > 0) return;
  RuvaOptionsScreen::ScreenStackPush();
}

void RuvaFoyerScreen::OnLeaderboards() {
  if (m_nInputCountdown > 0) return;
  g_OnlineScreens->PushLeaderboardsScreen();
}

void RuvaFoyerScreen::OnQuitGame() {
  if (m_nInputCountdown > 0) return;
  // This only opens the question and returns; LogicUpdate picks up the answer under the same alert
  // name.
  GenericScreen::ShowAlertEx(kQuitAlert, "FEText.ConfirmQuit", "FEText.Yes", "FEText.No", "", "", true);
  // The question starts on No: Return pressed twice must not end the game.
  GenericScreen::FocusOptionEx(2);
}
