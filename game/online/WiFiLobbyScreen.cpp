/*
 * Shows the players of an open network session and leaves the course of the lobby to the
 * hand-shake. The lobby state is the file-level s_openLobby, not a member, so it outlives the
 * screen; ScreenStackPush resets it before the screen is pushed. At each update the hand-shake
 * runs first, and the base screen only if it was not told to stop. PopulateTeams copies the player
 * slots into the list rows, both from Initialize and when the hand-shake calls Repopulate.
 */
#include "online/WiFiLobbyScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "match/WiFiGameMachine.h"
#include "net/hString.h"
#include "online/api/INetwork.h"
#include "social/UserProfileUtils.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiLobbyScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C81D2A4,
                      0x61B7, 0x4E0F, 0xA35C, 0x18D94F2E7B60);
ZYM_INTERFACE_MAP(WiFiLobbyScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The open lobby's state, kept across re-creation of the screen.
LobbyHandshake s_openLobby(LobbyHandshake::kColumn_Open);

// The menu's row at index, made as a tabular row of the name when the menu
// has fewer rows.
TabularTextItem* RowAt(ScrolledMenu& menu, uint32_t index, const char* pName, const TabularTextTemplate& layout) {
  // The name counts only for rows made here; existing rows keep theirs. A failed add has to end
  // the loop, since the item count would not grow.
  while (menu.CountItems() <= index) {
    const char* columns[1] = {""};
    if (!menu.AddTabularTextItem(pName, layout, columns, 0, nullptr)) return nullptr;
  }
  return dynamic_cast<TabularTextItem*>(menu.GetItem(index));
}

}  // namespace

LobbyHandshake& WiFiLobbyScreen::Lobby() { return s_openLobby; }

// m_self in the shared state is true for as long as a screen object exists: set here, cleared by
// the destructor.
WiFiLobbyScreen::WiFiLobbyScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  s_openLobby.front_end_hack_the_umpteenth = false;
  s_openLobby.m_self = true;
}

WiFiLobbyScreen::~WiFiLobbyScreen() { s_openLobby.m_self = false; }

void WiFiLobbyScreen::ScreenStackPush() {
  s_openLobby.ResetForPush();
  BaseScreen::ScreenStackPushT(ClsInfo<WiFiLobbyScreen>(), "WiFiLobbyScreen");
}

void WiFiLobbyScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = m_pRootWindow.Get();
  m_window = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("WiFiLobby")) : nullptr;
  if (m_window) {
    m_window->SetCallbackOnCircle(FE::Bind(&WiFiLobbyScreen::OnCancel, this));
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("WiFiLobbyScreen: the layout has no list \"WiFiLobby\"\n");
  }
  s_openLobby.ListProfileTeams();
  if (!s_openLobby.front_end_hack_the_umpteenth) {
    s_openLobby.m_revision = LobbyHandshake::CurrentRevision();
    PopulateTeams();
  }
  SetCursor(m_window);
}

int32_t WiFiLobbyScreen::LogicUpdate(uint32_t time) {
  // A step may pop the screen, which frees it: held until this update
  // returns, and nothing of it is touched once it left.
  ZymPtr<WiFiLobbyScreen> self(this);
  if (s_openLobby.LogicUpdate(*this) == LobbyHandshake::kUpdate_Stop) return 16;
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiLobbyScreen::CleanUp() {
  GenericScreen::HideAlertEx(LobbyHandshake::kAlert);
  GenericScreen::HideAlertEx(LobbyHandshake::kTooFew);
  // With no list, a later PopulateTeams returns at once instead of writing to a window that is
  // being taken down.
  m_window = nullptr;
  BaseScreen::CleanUp();
}

// Rewrites the rows in place rather than clearing the menu, so it can be repeated whenever the
// hand-shake asks.
void WiFiLobbyScreen::PopulateTeams() {
  if (s_openLobby.front_end_hack_the_umpteenth || !m_window) return;
  m_window->SetCallbackOnCircle(FE::Bind(&WiFiLobbyScreen::OnCancel, this));
  ScrolledMenu* pMenu = m_window->pMenu();
  if (!pMenu) return;
  // Read before the rows change, because the cursor is set again at the end according to where it
  // stood.
  const bool bFirst = pMenu->GetCursor() == 0;
  TabularTextTemplate layout(kTableWidth);
  layout.AddColumn(0.4f, kTextJustification_Left, 15.0f);
  layout.AddColumn(0.1f, kTextJustification_Left, 15.0f);
  layout.AddColumn(0.1f, kTextJustification_Centre, 15.0f);
  layout.AddColumn(0.1f, kTextJustification_Left, 15.0f);
  layout.AddColumn(0.1f, kTextJustification_Left, 15.0f);
  layout.AddColumn(0.2f, kTextJustification_Right, 15.0f);

  const uint32_t count = s_openLobby.m_player_count;
  for (uint32_t i = 0; i < kRows; ++i) {
    TabularTextItem* pRow = RowAt(*pMenu, i, count > 0 && i == 0 ? "Team" : "Spacer", layout);
    if (!pRow) continue;
    if (i < count) {
      // A player's row: status icons and name, alliance, ready mark,
      // completion and rating.
      const LobbySlot& slot = s_openLobby.m_player_array[i];
      net::hString name;
      name.Init(slot.m_name.c_str());
      XString title = UserProfileUtils::GetIcons(name);
      title += slot.m_name;
      char alliance[16], completion[16], rating[24];
      // Alliances are stored from 0 and shown from 1, so alliance 0 reads as 1.
      std::snprintf(alliance, sizeof alliance, "%u", (unsigned)(slot.m_alliance + 1));
      // A completion of 255 is shown as a blank instead of a percentage.
      if (slot.m_completion == 255)
        completion[0] = 0;
      else
        std::snprintf(completion, sizeof completion, "%u%%", (unsigned)slot.m_completion);
      // A 64-bit number has at most 20 digits, which fits the 24 characters with its end mark.
      std::snprintf(rating, sizeof rating, "%llu", (unsigned long long)slot.m_rating);
      pRow->SetString(0, title.c_str());
      pRow->SetString(1, alliance);
      pRow->SetString(2, slot.m_ready == LobbySlot::kReady_Accepted ? "Text.NetworkIcon" : " ");
      pRow->SetString(3, "");
      pRow->SetString(4, completion);
      pRow->SetString(5, rating);
      pRow->SetNavigable(true);
    } else {
      // Rows past the player count are blanked and made non-navigable, so a player who has left
      // does not remain on display.
      pRow->SetString(0, " ");
      for (uint32_t c = 1; c < 6; ++c) pRow->SetString(c, "");
      pRow->SetNavigable(false);
    }
  }
  if (g_Network->IsMatchActive() && WiFiGame::GetMode() == WiFiGame::kMode_AllGamers) {
    // The row is looked up by name first, so that repeated calls add it once. It is added after
    // the loop has made the kRows player rows, which keeps it out of the indices RowAt uses.
    TabularTextItem* pPot = dynamic_cast<TabularTextItem*>(m_window->FindChild("pot"));
    if (!pPot) {
      const char* columns[1] = {""};
      pPot = pMenu->AddTabularTextItem("pot", layout, columns, 0, nullptr);
    }
    if (pPot) {
      char pot[16];
      std::snprintf(pot, sizeof pot, "%d", 0);
      pPot->SetString(4, "FEText.Pot");
      pPot->SetString(5, pot);
      pPot->SetNavigable(false);
    }
  }
  if (m_window->HasCursorOver()) pMenu->SetCursor(bFirst ? 0u : ~0u);
}
