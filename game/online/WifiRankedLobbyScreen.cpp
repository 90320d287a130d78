/*
 * Shows the ranked lobby on a mesh chosen by the front-end skin and connects it to a file-level
 * hand-shake object that outlives the screen. ScreenStackPush resets that object, Initialize
 * builds the panel and the callbacks, and LogicUpdate runs the hand-shake before the base update.
 * PopulateLobby fills the rows from the shared player array and rebuilds the hint texts at named
 * nodes of the mesh. Skin 0 has no sides, so the side toggle's callback, hint and action are left
 * out for it.
 */
#include "online/WifiRankedLobbyScreen.h"

#include <algorithm>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "widgets/GridBox.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WifiRankedLobbyScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x4D6B9E21, 0x7C05, 0x41A8, 0xB3E7, 0x2F80D15A96C4);
ZYM_INTERFACE_MAP(WifiRankedLobbyScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The ranked lobby's state, kept across re-creation of the screen.
LobbyHandshake s_rankedLobby(LobbyHandshake::kColumn_Ranked);

// Read in step with kHintKeys: the text of key 1 goes to the node "signalready". The side toggle
// must stay at index 0, because PopulateLobby skips it by that number.
const char* const kHintNodes[WifiRankedLobbyScreen::kHints] = {"choosefaction", "signalready", "back", "viewstart"};
const char* const kHintKeys[WifiRankedLobbyScreen::kHints] = {"WiFi.Use.ToggleSide", "WiFi.Use.SignalReady",
                                                              "WiFi.Use.LeaveLobby", "FEXText.GamerCardToolTipOnY"};

}  // namespace

LobbyHandshake& WifiRankedLobbyScreen::Lobby() { return s_rankedLobby; }

// Only skins 0, 1 and 2 name a mesh; the default branch still returns a valid pointer and not
// null.
const char* WifiRankedLobbyScreen::PanelMesh(uint32_t skin) {
  switch (skin) {
    case 0:
      return "twoplayerlobby";
    case 1:
      return "twoplayerlobbyDark";
    case 2:
      return "twoplayerlobbyLight";
    default:
      return "";
  }
}

// Clears what an earlier screen left in the shared state, which is not rebuilt with the screen,
// and marks that a screen now exists.
WifiRankedLobbyScreen::WifiRankedLobbyScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  s_rankedLobby.front_end_hack_the_umpteenth = false;
  s_rankedLobby.m_localTeam = nullptr;
  s_rankedLobby.m_self = true;
}

WifiRankedLobbyScreen::~WifiRankedLobbyScreen() {
  s_rankedLobby.m_self = false;
  s_rankedLobby.m_ping_send = LobbyHandshake::kNoTime;
  // Dropped before the panel is released, since the texts were placed at its nodes; left alone,
  // the references would last until the members are destroyed, after the release.
  for (ZymPtr<XTextInstance>& p : m_pHints) p = nullptr;
  m_panel.Release();
}

void WifiRankedLobbyScreen::ScreenStackPush() {
  // Resetting here and not in the constructor lets a screen that is created again without a push
  // find its players still listed.
  s_rankedLobby.ResetForPush();
  BaseScreen::ScreenStackPushT(ClsInfo<WifiRankedLobbyScreen>(), "WifiRankedLobbyScreen");
}

void WifiRankedLobbyScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = m_pRootWindow.Get();
  m_window = pRoot ? pRoot->FindChild("RankedLobbyScreen") : nullptr;
  if (m_window) {
    m_window->SetCallbackOnCircle(FE::Bind(&WifiRankedLobbyScreen::OnCancel, this));
    m_window->SetCallbackOnLeft(FE::Bind(&WifiRankedLobbyScreen::OnLeft, this));
    m_window->SetCallbackOnRight(FE::Bind(&WifiRankedLobbyScreen::OnRight, this));
    m_window->SetCallbackOnTriangle(FE::Bind(&WifiRankedLobbyScreen::OnPlayer, this));
    // Decided once, from the skin at this moment; OnToggleAffiliation tests the skin again when it
    // is called.
    if (FrontEndService::Instance().GetSkin() != 0)
      m_window->SetCallbackOnSquare(FE::Bind(&WifiRankedLobbyScreen::OnToggleAffiliation, this));
    GridBox* pBox = dynamic_cast<GridBox*>(m_window);
    m_panel.Create(PanelMesh(FrontEndService::Instance().GetSkin()), pBox ? pBox->GetMenu() : nullptr, *this);
    SetCursor(m_window);
    // Set before PopulateLobby because that call clears it again at its end.
    m_panel.SetFirstFill(true);
    PopulateLobby();
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("WifiRankedLobbyScreen: the layout has no window \"RankedLobbyScreen\"\n");
  }
  // Needed even if the layout has no lobby window, because the hand-shake still runs on each
  // update.
  s_rankedLobby.ListProfileTeams();
  s_rankedLobby.MakeLocalTeam();
  m_selected = 0;
}

int32_t WifiRankedLobbyScreen::LogicUpdate(uint32_t time) {
  // A step may pop the screen, which frees it: held until this update
  // returns, and nothing of it is touched once it left.
  ZymPtr<WifiRankedLobbyScreen> self(this);
  // On a stop the screen may have been popped, so the base update must not run on it.
  if (s_rankedLobby.LogicUpdate(*this) == LobbyHandshake::kUpdate_Stop) return 16;
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WifiRankedLobbyScreen::CleanUp() {
  GenericScreen::HideAlertEx(LobbyHandshake::kAlert);
  GenericScreen::HideAlertEx(LobbyHandshake::kTooFew);
  // A plain pointer into the window tree, dropped before the base clean-up.
  m_window = nullptr;
  BaseScreen::CleanUp();
}

void WifiRankedLobbyScreen::PopulateLobby() {
  // The player lobby passes the default style; this one names its own highlight and turns the
  // sides on.
  LobbyPanel::Style style;
  style.m_pHighlight = "highlight";
  style.m_bHighlightBelow = false;
  style.m_bSides = true;
  // At most kRows players are drawn even if the array holds more, and the unused rows are cleared.
  for (uint32_t i = 0; i < kRows; ++i) {
    if (i < s_rankedLobby.m_player_count)
      m_panel.ShowRow(i, s_rankedLobby.m_player_array[i], i == m_selected, *this, style);
    else
      m_panel.ClearRow(i);
  }
  for (uint32_t k = 0; k < kHints; ++k) {
    // Hidden before the reference is dropped, so that an old text still held elsewhere cannot stay
    // visible beside its replacement.
    if (m_pHints[k]) m_pHints[k]->SetVisibility(false);
    m_pHints[k] = nullptr;
    // The side toggle's hint only where the skin has sides.
    if (k == 0 && FrontEndService::Instance().GetSkin() == 0) continue;
    m_pHints[k] =
        LobbyPanel::MakeText(TextMan::GetText(kHintKeys[k]).c_str(), m_panel.Place(kHintNodes[k], 0), GetFirstLayer());
  }
  // The hints already stand on the mesh, so the root window gets zero button texts and they are
  // not shown twice.
  if (BaseWindow* pRoot = m_pRootWindow.Get()) pRoot->SetDefButtonText(0);
  m_panel.SetFirstFill(false);
}

void WifiRankedLobbyScreen::OnLeft() {
  // Capped at kRows, so the selection cannot land on a player who has no row: with one player more
  // than kRows, the limit is still kRows.
  m_selected = LobbyPanel::PreviousRow(m_selected, std::min(s_rankedLobby.m_player_count, kRows));
  m_panel.ShowSelection(m_selected);
}

void WifiRankedLobbyScreen::OnRight() {
  m_selected = LobbyPanel::NextRow(m_selected, std::min(s_rankedLobby.m_player_count, kRows));
  m_panel.ShowSelection(m_selected);
}

void WifiRankedLobbyScreen::OnToggleAffiliation() {
  // Repeats the test from Initialize, so a call that does not come through the Square binding has
  // no effect either when the skin has no sides.
  if (FrontEndService::Instance().GetSkin() == 0) return;
  s_rankedLobby.ToggleAffiliation(*this);
}
