// XboxLiveScreen: the online entry, shown once the player has signed in from
// the older multiplayer menu. It offers "Quick Match" and "Custom Match" and
// opens the matching online set-up. It watches the network error handler:
// when an error sequence ran while the screen was on top and has ended, it
// takes the whole front end back to its start (the profile step).
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(XboxLiveScreen);

class XboxLiveScreen : public BaseScreen {
  ZYM_CLASS_EX(XboxLiveScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 55;
  static constexpr const char* kListName = "XboxLive";
  static constexpr const char* kDescriptorName = "XboxLive";

  XboxLiveScreen();
  ~XboxLiveScreen() override;

  // Pushes the descriptor "XboxLive".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnQuickMatch();
  void OnCustomMatch();
  // Clears the return screen and pops this screen and the menu under it.
  void OnBack();

  bool HasSeenError() const { return m_bErrorSeen; }
  bool HasPushedCustomMatch() const { return m_bCustomMatch; }

 private:
  ListBox* m_pList = nullptr;
  bool m_bErrorSeen = false;
  bool m_bCustomMatch = false;
};
