// WiFiHostSetupScreen: the form on which the player sets up an online match
// to host: play mode, clan mode, rank window, player count, places kept for
// invited friends, scheme and landscape. Starting asks for confirmation,
// loads the saved custom landscape when one was chosen, prepares the common
// game data for a networked match and then either publishes the match and
// opens a session (infrastructure mode) or starts the ad hoc host, and
// gives way to the open lobby. Its questions and messages are "wfhsus"
// alerts.
#pragma once

#include <cstdint>
#include <memory>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hStatsViewer.h"

class ListBox;
class OptionMenuItem;
class SchemeData;
class TextMenuItem;

ZYM_DECLARE_CLASS(WiFiHostSetupScreen);

class WiFiHostSetupScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiHostSetupScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 38;
  static constexpr const char* kListName = "WiFiHostSetup";
  static constexpr const char* kAlert = "wfhsus";
  static constexpr const char* kDescriptorName = "WiFiHostSetupScreen";
  static constexpr uint32_t kGameType_Deathmatch = 0;
  static constexpr uint32_t kGameType_Fort = 1;
  static constexpr uint32_t kGameType_RopeRace = 2;
  static constexpr uint32_t kRaceNames = 10;
  // The scheme entries held; schemes past the first ones that fit are not
  // offered.
  static constexpr uint32_t kMaxSchemes = 29;
  static constexpr uint32_t kMaxLandOptions = 12;
  // The custom landscape file is read into a buffer of this size.
  static constexpr uint32_t kLandBufferSize = 307200;
  // The rank window's widest bound.
  static constexpr int64_t kMaxRank = 17179869183LL;

  WiFiHostSetupScreen();
  ~WiFiHostSetupScreen() override;

  // Pushes the descriptor "WiFiHostSetupScreen" carrying the game type (0
  // deathmatch, 1 fort, 2 rope race).
  static void ScreenStackPush(uint32_t gameType);

  void Initialize() override;
  // While the network error handler is busy, only hides this screen's
  // alert; otherwise runs the base update and then the current step; 16.
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void Populate();
  void OnPlayModeChanged();
  void OnMaxPlayersChanged();
  void OnStartLobby();
  void OnCancel();

  // The rank window for a rank mode (0 to 4) around a middle rank.
  static void GetRankWindow(uint32_t rankMode, int64_t mid, int64_t& min, int64_t& max);
  // The published scheme code of a scheme's title (0 to 6).
  static int32_t GetSchemeCode(const SchemeData* pScheme);

  // ---- The form, for the screen's callers and checks ----------------------
  uint32_t GetGameType() const { return m_gameType; }
  uint32_t& PlayMode() { return m_playMode; }
  uint32_t& ClanMode() { return m_clanMode; }
  uint32_t& RankMode() { return m_rankMode; }
  uint32_t& Players() { return m_players; }
  uint32_t& PrivateSlots() { return m_privateSlots; }
  uint32_t& Scheme() { return m_scheme; }
  uint32_t& Landscape() { return m_landscape; }
  uint32_t GetSchemeCount() const { return m_schemeCount; }
  uint32_t GetLandscapeCount() const { return m_landCount; }
  const char* GetLandOption(uint32_t index) const { return index < m_landCount ? m_landOptions[index] : ""; }
  OptionMenuItem* GetPrivateSlotsItem() const { return m_pPrivateItem; }
  OptionMenuItem* GetLandscapeItem() const { return m_pLandItem; }
  TextMenuItem* GetStartItem() const { return m_pStartItem; }
  bool IsIdle() const { return m_pStep == &WiFiHostSetupScreen::Update_Idle; }

 private:
  using Step = void (WiFiHostSetupScreen::*)();

  void Update_Idle();
  void Update_Wait_StartLobby();
  void Update_Load_StartLobby();
  void Update_Fail_Load();
  void Update_Wait_InfraLobby_1();
  void Update_Wait_InfraLobby_2();
  void Update_Fail_StartLobby_1();
  void Update_Fail_StartLobby_2();
  void StartLobby();
  void ApplyLandscapeRule();
  void PublishMatch(int64_t midRank);
  // Hides the alert, pops this screen and opens the lobby; this screen is
  // gone afterwards.
  void EnterLobby();

  static void ShowAlert(const char* pText);

  Step m_pStep = &WiFiHostSetupScreen::Update_Idle;
  ListBox* m_pList = nullptr;
  uint32_t m_gameType = 0;
  uint32_t m_landCount = 0;
  XString m_landNames[kRaceNames];
  uint32_t m_schemeCount = 0;
  SchemeData* m_schemes[kMaxSchemes + 1] = {};
  XString m_schemeNames[kMaxSchemes + 1];
  uint32_t m_playMode = 0;
  uint32_t m_clanMode = 0;
  uint32_t m_rankMode = 0;
  uint32_t m_players = 2;
  uint32_t m_privateSlots = 0;
  uint32_t m_scheme = 0;
  uint32_t m_landscape = 0;
  OptionMenuItem* m_pPrivateItem = nullptr;
  OptionMenuItem* m_pLandItem = nullptr;
  TextMenuItem* m_pStartItem = nullptr;
  net::hStatsViewer m_viewer;
  std::unique_ptr<uint8_t[]> m_pLandBuffer;
  uint32_t m_landSize = 0;
  const char* m_landOptions[kMaxLandOptions] = {};
  const char* m_schemeOptions[kMaxSchemes + 1] = {};
};
