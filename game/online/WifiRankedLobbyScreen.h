// WifiRankedLobbyScreen: the lobby of a ranked match, a two-player panel
// pushed by the online match set-ups for their other match types. Two rows
// show the players' names, side icons, talk icon, ready mark and selection
// highlight, with fixed hint texts on the panel; the panel and the side
// toggle follow the front end's skin (0 to 2). It runs the lobby hand-shake
// with the ranked choices; there is no kick. A third or fourth session
// player takes part in the hand-shake without a row.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "match/LobbyHandshake.h"
#include "online/LobbyPanel.h"

class BaseWindow;
class XTextInstance;

ZYM_DECLARE_CLASS(WifiRankedLobbyScreen);

class WifiRankedLobbyScreen : public BaseScreen, public LobbyHandshake::Screen {
  ZYM_CLASS_EX(WifiRankedLobbyScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 90;
  static constexpr uint32_t kRows = 2;
  static constexpr uint32_t kHints = 4;

  WifiRankedLobbyScreen();
  ~WifiRankedLobbyScreen() override;

  // The lobby's reset, then the screen on the stack.
  static void ScreenStackPush();
  // The local player's team, by the start of its title.
  static void SetLocalTeam(XString name) { Lobby().m_sTeamName = name; }
  // The class's lobby state (file-level: it outlives the screen object).
  static LobbyHandshake& Lobby();
  // The panel's mesh for a front-end skin ("" for an unknown skin).
  static const char* PanelMesh(uint32_t skin);

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- The hand-shake's screen ---------------------------------------------
  void Repopulate() override { PopulateLobby(); }
  void KeepSelection(uint32_t count) override {
    if (m_selected >= count) m_selected = 0;
  }
  GamePad& LobbyPad() override { return m_Pad; }

  void PopulateLobby();

  // ---- Controls -------------------------------------------------------------
  void OnCancel() { Lobby().OnCancel(); }
  void OnLeft();
  void OnRight();
  void OnPlayer() {}
  void OnToggleAffiliation();
  bool IsTimeToPlay() { return Lobby().IsTimeToPlay(*this); }

  uint32_t GetSelected() const { return m_selected; }
  const LobbyPanel& GetPanel() const { return m_panel; }
  // The hint text at node k ("choosefaction", "signalready", "back",
  // "viewstart"), or null when it is not shown.
  XTextInstance* GetHint(uint32_t k) const { return k < kHints ? m_pHints[k].Get() : nullptr; }

 private:
  BaseWindow* m_window = nullptr;
  LobbyPanel m_panel;
  ZymPtr<XTextInstance> m_pHints[kHints];
  uint32_t m_selected = 0;
};
