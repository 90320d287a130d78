// MultiPlayerScreen: the multiplayer menu of the older front end: a local
// match on this machine, or an online match after signing the profile in
// to the online account service. The start-up option "/MULTIPLAYER" may
// choose one of its items. The Steam multiplayer menu derives from it.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(MultiPlayerScreen);

class MultiPlayerScreen : public BaseScreen {
  ZYM_CLASS_EX(MultiPlayerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 52;
  static constexpr const char* kListName = "MultiPlayer";
  static constexpr float kTextSize = 15.0f;

  using Step = void (MultiPlayerScreen::*)();

  MultiPlayerScreen();
  ~MultiPlayerScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  virtual void OnCreateGame();
  virtual void OnOnlineGame();
  // The step run while the sign-in is awaited.
  void Update_Wait_ConInfra();

  // The online hub, once the sign-in succeeded.
  static void PushOnlineHub();
  // The forced-option countdown back to its start (a new run).
  static void ResetForcedOptionCountdown();

  bool IsWaitingForSignIn() const { return m_pStep != nullptr; }
  ListBox* GetList() const { return m_pList; }

 protected:
  Step m_pStep = nullptr;
  ListBox* m_pList = nullptr;
};
