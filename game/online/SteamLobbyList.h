// SteamLobbyList: the lobby browser's data source. It searches the Steam
// lobby directory for public player matches of this game version, keeps up
// to 50 results with the data their hosts publish (host name, game
// settings, slots), pages through them twelve at a time and fills a
// scrolled menu with the current page; choosing a row takes that lobby as
// the one to join and goes back to the online set-up.
//
// Lobby data is outside data: every text is bounded to its field and a
// result count beyond 50 is cut.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "steam/SteamCallResult.h"
#include "steam/SteamCallback.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamTypes.h"
#include "tasks/TaskObject.h"

class ScrolledMenu;

ZYM_DECLARE_CLASS(SteamLobbyList);

class SteamLobbyList : public TaskObject {
  ZYM_CLASS_EX(SteamLobbyList, XEntityClass);

 public:
  static constexpr uint32_t kMaxLobbies = 50;
  static constexpr uint32_t kPageSize = 12;
  static constexpr uint32_t kMaxAgeSeconds = 1800;

  struct Entry {
    uint64_t m_uLobby = 0;
    char m_szName[256] = {};
    char m_szSettings[16] = {};
    char m_szAvailable[2] = {};
    char m_szFilled[2] = {};
  };

  // The instance SpawnInstance made; the owner destroys it and clears this.
  static SteamLobbyList* c_pInstance;
  static SteamLobbyList* SpawnInstance();

  SteamLobbyList();
  ~SteamLobbyList() override;

  // Starts a search unless one runs.
  void Refresh();
  // Fills the menu with the current page; false when the page is empty.
  bool FillScreen(ScrolledMenu* pMenu);
  void GoToFirstPage();
  bool GoToPreviousPage();
  bool GoToNextPage();
  void GoToLastPage();
  void ClearLobbies() { m_uEnd = 0; }
  // A row's action: that lobby is the one to join; back to the set-up.
  void SetLobbyToJoin(uint64_t lobby);

  // A lobby's published texts into its entry, each cut to its field and
  // terminated (a null text is empty); the settings' key is kept as its text.
  static void TakeLobbyData(Entry& entry, const char* pHost, const char* pSettings, const char* pFilled,
                            const char* pAvailable);

  void OnLobbyMatchListCallback(LobbyMatchList_t* pResult, bool bFailure);
  void OnLobbyUpdatedCallback(LobbyDataUpdate_t* pUpdate);

  // The owner reads and clears it, and refills its menu when it was set.
  bool TakeDataUpdated() {
    const bool b = m_bDataUpdated;
    m_bDataUpdated = false;
    return b;
  }
  bool IsRefreshing() const { return m_bRefreshing; }
  uint32_t GetCount() const { return m_uCount; }
  uint32_t GetFirst() const { return m_uFirst; }
  uint32_t GetEnd() const { return m_uEnd; }
  uint32_t GetPage() const { return m_uPage; }
  const Entry& GetEntry(uint32_t index) const { return m_Entries[index < kMaxLobbies ? index : 0]; }

 private:
  void OnRowChosen(uint32_t index);

  CCallResult<SteamLobbyList, LobbyMatchList_t> m_search;
  CCallback<SteamLobbyList, LobbyDataUpdate_t> m_updated{this, &SteamLobbyList::OnLobbyUpdatedCallback};
  Entry m_Entries[kMaxLobbies];
  bool m_bUpdated[kMaxLobbies] = {};
  uint32_t m_uCount = 0;
  uint32_t m_uFirst = 0;
  uint32_t m_uEnd = 0;
  uint32_t m_uPage = 1;
  bool m_bRefreshing = false;
  bool m_bDataUpdated = false;
};
