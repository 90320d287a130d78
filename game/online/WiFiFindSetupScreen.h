// WiFiFindSetupScreen: the form on which the player states what kind of
// online match to join before the network finder looks for one. Its nine
// criteria are class-wide and kept from one visit to the next. Searching
// asks for confirmation, reads the player's place on the all-gamers board
// to centre a rank window, writes the criteria into the finder's page (a
// key switched on only where the player cares) and starts the discovery;
// found matches replace the form with the game search results, none shows
// an error and rebuilds the form.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hDataPage.h"
#include "net/hStatsViewer.h"

class ListBox;
class OptionMenuItem;
class SchemeData;

ZYM_DECLARE_CLASS(WiFiFindSetupScreen);

class WiFiFindSetupScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiFindSetupScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 39;
  static constexpr const char* kListName = "WiFiFindSetup";
  static constexpr const char* kAlert = "wffsus";
  // The scheme entries: don't care, the listed schemes and custom.
  static constexpr uint32_t kMaxEntries = 30;
  static constexpr uint32_t kMaxSchemes = kMaxEntries - 2;
  // The option lists handed to the scheme and landscape items.
  static constexpr uint32_t kMaxSchemeOptions = 32;
  static constexpr uint32_t kMaxLandOptions = 16;
  static constexpr uint32_t kLandNames = 10;
  // The highest rank a window reaches (2^34 - 1).
  static constexpr int64_t kMaxRank = 17179869183ll;

  enum eGameType : uint32_t { kGameType_Deathmatch = 0, kGameType_Fort = 1, kGameType_RopeRace = 2 };

  // The criteria: the chosen option of each item, kept between visits.
  static uint32_t m_play_mode;
  static uint32_t m_clan_mode;
  static uint32_t m_rank_mode;
  static uint32_t m_max_players;
  static uint32_t m_round_time;
  static uint32_t m_round_count;
  static uint32_t m_turn_time;
  static uint32_t m_land_mode;
  static uint32_t m_scheme_mode;

  // The option texts and the values written for the timing criteria.
  static const char* const g_play_mode[3];
  static const char* const g_clan_mode[3];
  static const char* const g_rank_mode[5];
  static const char* const g_max_players[4];
  static const char* const g_round_time[8];
  static const char* const g_round_count[4];
  static const char* const g_turn_time[7];
  static const int32_t g_round_time_values[8];
  static const int32_t g_round_count_values[4];
  static const int32_t g_turn_time_values[7];

  WiFiFindSetupScreen();
  ~WiFiFindSetupScreen() override;

  // Pushes the descriptor "WiFiFindSetupScreen" carrying the game type.
  static void ScreenStackPush(uint32_t gameType);

  // The rank the window centres on: the player's top rank, or the number
  // of rows of the board when the player has none.
  static int64_t MiddleRank(uint64_t topRank, uint64_t boardRows);
  // The window of a rank mode around the middle: everything for mode 0,
  // else a half-width of 50, 100, 500 or 1000 kept within 0 and kMaxRank.
  static void RankWindow(uint32_t rankMode, int64_t middle, int64_t* pMinimum, int64_t* pMaximum);
  // The code of a scheme title for the match page: "FEText.Beginner" 1 to
  // "FEText.Forts" 6, any other title 7.
  static int32_t SchemeTitleCode(const char* pTitleName);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnPlayMode();
  void OnSearch();
  void OnCancel();

  // What the form holds, for the tests.
  uint32_t GetGameType() const { return m_gameType; }
  uint32_t GetLandCount() const { return m_landCount; }
  const char* GetLandOption(uint32_t i) const { return i < m_landCount ? m_landOptions[i] : ""; }
  uint32_t GetSchemeCount() const { return m_schemeCount; }
  const char* GetSchemeOption(uint32_t i) const { return i < m_schemeCount ? m_schemeOptions[i] : ""; }
  SchemeData* GetScheme(uint32_t i) const { return i < m_schemeCount ? m_schemes[i] : nullptr; }
  OptionMenuItem* GetLandItem() const { return m_pLandItem; }
  OptionMenuItem* GetClanItem() const { return m_pClanItem; }
  bool IsIdle() const { return m_step == &WiFiFindSetupScreen::Update_Idle; }
  const net::hStatsViewer& GetViewer() const { return m_viewer; }
  // The scheme code of the current choice (0 don't care, 7 custom).
  int32_t GetSchemeCode() const;
  // Writes the search page of the current criteria.
  void WriteSearchPage(net::hDataPage& page, int64_t minimum, int64_t middle, int64_t maximum) const;

 private:
  void Populate();
  void ApplyLandRule();
  static void ShowAlert(const char* pKey);

  void Update_Idle();
  void Update_Wait_Search_1();
  void Update_Wait_Search_2();
  void Update_Wait_Search_3();
  void Update_Wait_Search_4();

  void (WiFiFindSetupScreen::*m_step)() = &WiFiFindSetupScreen::Update_Idle;
  ListBox* m_pList = nullptr;
  uint32_t m_gameType = kGameType_Deathmatch;
  net::hStatsViewer m_viewer;
  uint32_t m_landCount = 0;
  XString m_landNames[kLandNames];
  uint32_t m_schemeCount = 0;
  SchemeData* m_schemes[kMaxEntries] = {};
  XString m_schemeNames[kMaxEntries];
  // The option lists the items copy; they point at keys or at the names
  // above.
  const char* m_landOptions[kMaxLandOptions] = {};
  const char* m_schemeOptions[kMaxSchemeOptions] = {};
  OptionMenuItem* m_pLandItem = nullptr;
  OptionMenuItem* m_pClanItem = nullptr;
};
