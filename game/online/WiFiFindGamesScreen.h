// WiFiFindGamesScreen: the games a search found, and the join of the one
// the player picks. In infrastructure mode it lists the matches of the
// finder the search set-up ran (host, completion, occupancy), with a
// details pop-up and a search again; in ad-hoc mode the games the prober
// hears, joined through the membership. A join ends in the open lobby.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"
#include "net/hFinder.h"
#include "net/hMatch.h"
#include "net/hMessage.h"
#include "net/hString.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiFindGamesScreen);

class WiFiFindGamesScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiFindGamesScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 40;
  static constexpr const char* kListName = "WiFiFindGames";
  static constexpr const char* kAlert = "wffgs";
  static constexpr uint32_t kMaxRows = 25;
  // The list is padded with blank rows to this many items.
  static constexpr uint32_t kMinItems = 10;
  // The host's welcome, carrying the id of the player it lets in.
  static constexpr uint8_t kMsg_Welcome = 128;

  WiFiFindGamesScreen();
  ~WiFiFindGamesScreen() override;

  // In ad-hoc mode starts listening for games; resets the chat; takes the
  // finder over from the layer's handle; pushes "WiFiFindGamesScreen".
  static void ScreenStackPush();
  // The finder whose matches are listed (empty while no search runs).
  static const net::hFinder& GetFinder();

  // The match synchronisation mode a join starts for the match's play and
  // clan modes; false (no reset) for a clan mode outside 0 to 2.
  static bool JoinMode(int32_t playMode, int32_t clanMode, uint32_t* pMode);
  // The row's texts of a found match: the host name and its icons, the
  // completion and the occupancy. The host name is empty when the match
  // carries none.
  static void DescribeMatch(const net::hMatch& match, const char* pIcons, XString* pHost, XString* pColumns);
  // Whether a welcome message lets the local player in: from the session's
  // host (in infrastructure mode) and carrying the local gamer's id.
  static bool IsOwnWelcome(net::hMessage& message, uint64_t ownId, uint64_t hostId, bool bCheckHost);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnGame(const char* pIdentifier);
  void OnDetails(const char* pIdentifier);
  void OnSearchAgain();

  // For the tests: the rows listed, whether a step runs, and whether the
  // screen is leaving.
  uint32_t GetMatchCount() const { return m_matchCount; }
  const net::hMatch& GetMatch(uint32_t row) const { return m_matches[row < kMaxRows ? row : 0]; }
  uint32_t GetGameCount() const { return m_gameCount; }
  bool IsIdle() const { return m_step == nullptr; }
  static bool IsLeaving();

 private:
  void Populate();
  void Populate_Infra();
  void Populate_Adhoc();
  void Pad();
  // The row an identifier names, false when it names none listed.
  bool RowOf(const char* pIdentifier, uint32_t* pRow) const;
  static void ShowAlert(const XString& text);
  // Replaces this screen by the open lobby; nothing of the screen is
  // touched afterwards.
  void Leave();
  static void PushOpenLobby();

  void Update_Wait_Infra_1();
  void Update_Wait_Infra_2();
  void Update_Wait_Infra_3();
  void Update_Wait_Adhoc_1();
  void Update_Wait_Adhoc_2();
  void Update_Wait_SearchAgain_1();
  void Update_Wait_SearchAgain_2();
  void Update_Wait_SearchAgain_3();
  void Update_Wait_User();

  void (WiFiFindGamesScreen::*m_step)() = nullptr;
  bool m_bCancelled = false;
  ListBox* m_pList = nullptr;
  net::hMatch m_matches[kMaxRows];
  uint32_t m_matchCount = 0;
  net::hMatch m_chosen;
  uint32_t m_proberRevision = 0;
  uint32_t m_gameCount = 0;
  uint64_t m_nonces[kMaxRows] = {};
  net::hString m_names[kMaxRows];
  uint32_t m_chosenIndex = 0;
};
