// WiFiSelectScreen: the connection choice. The player connects in
// infrastructure mode (signing in through the account service), connects in
// ad hoc mode (the network layer's ad hoc transport) or disconnects the mode
// that is up; choosing the active mode again opens the online hub. Each
// operation is a chain of steps run one per logic update; its questions and
// messages are "wfss" alerts. While the screen's stack entry exists it adds
// one to the network error pop-up's count, so an error sequence that ends
// pops back to the screen that was under the connection choice.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiSelectScreen);

class WiFiSelectScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiSelectScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 37;
  static constexpr const char* kListName = "WiFiSelect";
  static constexpr const char* kAlert = "wfss";
  static constexpr const char* kDescriptorName = "WiFiSelectScreen";

  WiFiSelectScreen();
  ~WiFiSelectScreen() override;

  // Pushes the descriptor "WiFiSelectScreen", which holds one share of the
  // error pop-up's count from now until it is destroyed.
  static void ScreenStackPush();

  void Initialize() override;
  // Runs the base update, then the current step; 16.
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // Rebuilds the three items from the network layer's mode.
  void Populate();

  void OnConInfra();
  void OnConAdhoc();
  void OnDisInfra();
  void OnDisAdhoc();
  void OnMultiplayer();
  void OnCancel();

  // An operation runs.
  bool IsBusy() const { return m_pStep != nullptr; }
  // The outcome flag of the account service's last operation for this
  // screen (shared by every instance; it keeps its value between them).
  static bool GetAccountFlag();

 private:
  using Step = void (WiFiSelectScreen::*)();

  void Update_Init_ConInfra();
  void Update_Wait_ConInfra();
  void Update_Save_ConInfra();
  void Update_Init_ConAdhoc();
  void Update_Wait_ConAdhoc();
  void Update_Init_DisInfra();
  void Update_Wait_DisInfra();
  void Update_Init_DisAdhoc();
  void Update_Wait_DisAdhoc();
  void Update_Wait_User();

  static void ShowAlert(const char* pText);

  Step m_pStep = nullptr;
  ListBox* m_pList = nullptr;
};
