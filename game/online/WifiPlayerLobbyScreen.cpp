/*
 * Shows the player-match lobby and passes its input to a hand-shake object that holds the player
 * list. That object is file-level and outlives the screen, so ScreenStackPush resets it, and the
 * constructor, Initialize and destructor set the fields tied to a live screen. LogicUpdate hands
 * the screen to the hand-shake, which can call back through LobbyHandshake::Screen to refill the
 * rows or correct the selection. PopulateLobby draws the rows and picks the button texts by game
 * type, alliance count and host.
 */
#include "online/WifiPlayerLobbyScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "net/hSession.h"
#include "widgets/GridBox.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WifiPlayerLobbyScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7A0E5C13, 0x2B94, 0x4F61, 0x8D2A, 0x5E19C07B3F48);
ZYM_INTERFACE_MAP(WifiPlayerLobbyScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The player-match lobby's state, kept across re-creation of the screen.
LobbyHandshake s_playerLobby(LobbyHandshake::kColumn_Player);

}  // namespace

LobbyHandshake& WifiPlayerLobbyScreen::Lobby() { return s_playerLobby; }

// The state object is not rebuilt with the screen, so values left by an earlier screen are cleared
// here. m_self is true for as long as this screen object exists.
WifiPlayerLobbyScreen::WifiPlayerLobbyScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  s_playerLobby.front_end_hack_the_umpteenth = false;
  s_playerLobby.m_localTeam = nullptr;
  s_playerLobby.m_self = true;
}

WifiPlayerLobbyScreen::~WifiPlayerLobbyScreen() {
  s_playerLobby.m_self = false;
  // The state lives on after the screen, so its ping time has to be cleared by hand.
  s_playerLobby.m_ping_send = LobbyHandshake::kNoTime;
  m_panel.Release();
}

void WifiPlayerLobbyScreen::ScreenStackPush() {
  // The full reset belongs to the push and not to the constructor: a screen that is created again
  // without a push keeps the rest of its lobby state.
  s_playerLobby.ResetForPush();
  BaseScreen::ScreenStackPushT(ClsInfo<WifiPlayerLobbyScreen>(), "WifiPlayerLobbyScreen");
}

void WifiPlayerLobbyScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = m_pRootWindow.Get();
  m_window = pRoot ? pRoot->FindChild("LobbyScreen") : nullptr;
  if (m_window) {
    m_window->SetCallbackOnCircle(FE::Bind(&WifiPlayerLobbyScreen::OnCancel, this));
    m_window->SetCallbackOnLeft(FE::Bind(&WifiPlayerLobbyScreen::OnLeft, this));
    m_window->SetCallbackOnRight(FE::Bind(&WifiPlayerLobbyScreen::OnRight, this));
    m_window->SetCallbackOnTriangle(FE::Bind(&WifiPlayerLobbyScreen::OnPlayer, this));
    // Only the host gets the kick control; on other machines this button stays unbound here.
    if (net::session.IsLocal()) m_window->SetCallbackOnR(FE::Bind(&WifiPlayerLobbyScreen::OnKick, this));
    // Square has two uses: it changes sides in the war game types and invites friends in the
    // others.
    if (LobbyHandshake::IsWarGameType())
      m_window->SetCallbackOnSquare(FE::Bind(&WifiPlayerLobbyScreen::OnToggleAffiliation, this));
    else
      m_window->SetCallbackOnSquare(FE::Bind(&WifiPlayerLobbyScreen::OnInviteFriends, this));
    GridBox* pBox = dynamic_cast<GridBox*>(m_window);
    m_panel.Create("LobbyPlayerScreen", pBox ? pBox->GetMenu() : nullptr, *this);
    SetCursor(m_window);
    // Must come before PopulateLobby, which clears the flag at its end, so that it covers just
    // this first filling.
    m_panel.SetFirstFill(true);
    PopulateLobby();
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("WifiPlayerLobbyScreen: the layout has no window \"LobbyScreen\"\n");
  }
  // Done with or without the window, because LogicUpdate runs the hand-shake in both cases.
  s_playerLobby.ListProfileTeams();
  s_playerLobby.MakeLocalTeam();
  m_selected = 0;
  s_playerLobby.front_end_hack_the_umpteenth = false;
  // The hand-shake starts from its idle step, whatever step an earlier screen left in the shared
  // state.
  s_playerLobby.m_update = &LobbyHandshake::Update_Idle;
}

int32_t WifiPlayerLobbyScreen::LogicUpdate(uint32_t time) {
  // A step may pop the screen, which frees it: held until this update
  // returns, and nothing of it is touched once it left.
  ZymPtr<WifiPlayerLobbyScreen> self(this);
  // After a stop the base update is skipped, as the screen may already be off the stack.
  if (s_playerLobby.LogicUpdate(*this) == LobbyHandshake::kUpdate_Stop) return 16;
  BaseScreen::LogicUpdate(time);
  return 16;
}

// Takes down both lobby alerts by name and drops the plain window pointer before the base
// clean-up, so that it is not used afterwards.
void WifiPlayerLobbyScreen::CleanUp() {
  GenericScreen::HideAlertEx(LobbyHandshake::kAlert);
  GenericScreen::HideAlertEx(LobbyHandshake::kTooFew);
  s_playerLobby.m_ready_hack = LobbyHandshake::kNoTime;
  m_window = nullptr;
  BaseScreen::CleanUp();
}

void WifiPlayerLobbyScreen::PopulateLobby() {
  const LobbyPanel::Style style;
  // Rows past the player count are cleared, not skipped, so a player who left does not stay on
  // show: with two players, rows 0 and 1 are filled and the rest emptied.
  for (uint32_t i = 0; i < LobbyPanel::kRows; ++i) {
    if (i < s_playerLobby.m_player_count)
      m_panel.ShowRow(i, s_playerLobby.m_player_array[i], i == m_selected, *this, style);
    else
      m_panel.ClearRow(i);
  }
  if (BaseWindow* pRoot = m_pRootWindow.Get()) {
    // The ready hint is shown only from two alliances on. The number passed to SetDefButtonText
    // must equal the count of texts after it: a war game has four with two alliances and three
    // without the ready hint.
    const bool bTwo = s_playerLobby.m_alliance_count >= 2;
    if (LobbyHandshake::IsWarGameType()) {
      if (bTwo)
        pRoot->SetDefButtonText(4, "WiFi.Use.SignalReady", "WiFi.Use.ToggleSide", "WiFi.Use.LeaveLobby",
                                "FEXText.GamerCardToolTipOnY");
      else
        pRoot->SetDefButtonText(3, "WiFi.Use.ToggleSide", "WiFi.Use.LeaveLobby", "FEXText.GamerCardToolTipOnY");
    } else {
      if (!bTwo) {
        pRoot->SetDefButtonText(2, "WiFi.Use.LeaveLobby", "FEXText.GamerCardToolTipOnY");
      } else if (net::session.IsLocal()) {
        // Joins the action's text and the button's text with a space. The string must outlive the
        // call below, which takes its characters by pointer.
        XString kick = TextMan::GetText("FEText.Kick");
        kick += " ";
        kick += TextMan::GetText("Text.Rtrigger");
        pRoot->SetDefButtonText(4, "WiFi.Use.SignalReady", "WiFi.Use.LeaveLobby", "FEXText.GamerCardToolTipOnY",
                                kick.c_str());
      } else {
        pRoot->SetDefButtonText(3, "WiFi.Use.SignalReady", "WiFi.Use.LeaveLobby", "FEXText.GamerCardToolTipOnY");
      }
      if (m_window) m_window->SetCallbackOnSquare(FE::Bind(&WifiPlayerLobbyScreen::OnInviteFriends, this));
    }
  }
  m_panel.SetFirstFill(false);
}

// The player count bounds the move, so the selection follows the filled rows; only the highlight
// is updated and the rows are not refilled.
void WifiPlayerLobbyScreen::OnLeft() {
  m_selected = LobbyPanel::PreviousRow(m_selected, s_playerLobby.m_player_count);
  m_panel.ShowSelection(m_selected);
}

void WifiPlayerLobbyScreen::OnRight() {
  m_selected = LobbyPanel::NextRow(m_selected, s_playerLobby.m_player_count);
  m_panel.ShowSelection(m_selected);
}

void WifiPlayerLobbyScreen::OnKick() {
  if (s_playerLobby.m_play || s_playerLobby.m_player_count == 0) return;
  // A selection past the end falls back to the first row: selection 3 with two players gives row
  // 0.
  const uint32_t row = m_selected < s_playerLobby.m_player_count ? m_selected : 0;
  const LobbySlot& slot = s_playerLobby.m_player_array[row];
  s_playerLobby.m_kick_pid = slot.m_id;
  // The host's own row cannot be removed.
  if (slot.m_id == s_playerLobby.m_local_pid) {
    // Undoes the assignment above, so that no kick target is left behind when the host selects
    // their own row.
    s_playerLobby.m_kick_pid = 0;
    return;
  }
  s_playerLobby.StartKick(slot.m_id, slot.m_name);
}
