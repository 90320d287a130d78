// WiFiMultiplayerScreen: the online hub. From it the player hosts a game or
// looks for one (first choosing the game type in the game type pop-up) and,
// in infrastructure mode, opens the statistics boards, the award boards and
// the downloads. The award boards are fetched here: the leader of each of
// the sixteen award boards is read from the statistics service and handed
// to the award boards screen. Its questions and messages are "wfss" alerts.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hStatsViewer.h"

class ListBox;
class WiFiGameTypeSelectScreen;

ZYM_DECLARE_CLASS(WiFiMultiplayerScreen);

class WiFiMultiplayerScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiMultiplayerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 106;
  static constexpr const char* kListName = "WiFiMultiplayer";
  static constexpr const char* kAlert = "wfss";
  static constexpr const char* kDescriptorName = "WiFiMultiplayerScreen";
  static constexpr int32_t kAwardBoards = 16;
  // The header key of each award board, in board order from the first
  // award board on.
  static const char* const kAwardHeaders[kAwardBoards];

  WiFiMultiplayerScreen();
  ~WiFiMultiplayerScreen() override;

  // Pushes the descriptor "WiFiMultiplayerScreen".
  static void ScreenStackPush();

  void Initialize() override;
  // Runs the base update, then the current step; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Ends the viewers' tasks, then the base clean-up.
  void CleanUp() override;

  void Populate();

  void OnHostGame();
  void OnFindGame();
  void OnBoards();
  void OnAwards();
  void OnDownloads();
  void OnCancel();

  bool IsBusy() const { return m_pStep != nullptr; }
  WiFiGameTypeSelectScreen* GetGameTypePopup() const { return m_pPopup; }
  const net::hStatsViewer& GetViewer(int32_t index) const { return m_viewers[index]; }
  const XString& GetName(int32_t index) const { return m_names[index]; }

 private:
  using Step = void (WiFiMultiplayerScreen::*)();

  void Update_Wait_GameTypeSelect();
  void Update_Init_Download_Awards();
  void Update_Wait_Download_Awards();
  void Update_Wait_User();

  static void ShowAlert(const char* pText);

  Step m_pStep = nullptr;
  ListBox* m_pList = nullptr;
  net::hStatsViewer m_viewers[kAwardBoards];
  XString m_names[kAwardBoards];
  bool m_bHost = false;
  WiFiGameTypeSelectScreen* m_pPopup = nullptr;
  int32_t m_iPopupResult = -1;
};
