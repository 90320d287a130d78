// UserProfileMainScreen: the older front end's profile menu. It edits the
// current profile, switches to another stored one, creates a new one or
// deletes profiles. Before a switch or a creation it signs the local gamer
// out of the online service and asks whether unsaved changes of the current
// profile are saved or discarded.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(UserProfileMainScreen);

class UserProfileMainScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileMainScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 25;
  static constexpr uint32_t kMaxProfiles = 5;
  enum Action : int32_t { kAction_Switch = 0, kAction_Create = 1 };

  UserProfileMainScreen();
  ~UserProfileMainScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnCancel();
  void OnEdit();
  void OnSelect();
  void OnCreate();
  void OnDelete();
  void OnUserSave();
  void OnUserDiscard();
  void OnUserCancel();

  bool IsIdle() const { return m_pStep == nullptr; }
  // The save-or-discard pop-up while it is open.
  ListBox* GetPopUp() const { return m_pPopUp.Get(); }

 private:
  void StartAction(Action action);
  void Update_SignOut();
  bool Init_SaveOrDiscard();
  void Update_SaveOrDiscard();
  void Update_Save();
  void Init_Action();
  void ClosePopUp();

  ListBox* m_pListBox = nullptr;
  Action m_eAction = kAction_Switch;
  void (UserProfileMainScreen::*m_pStep)() = nullptr;
  ZymPtr<ListBox> m_pPopUp;
  ZymPtr<BaseWindow> m_pReturnWindow;
};
