// UserProfileEditScreen: edits one profile of the older front end (a copy
// of the current one, or a new one): its name, skinning and autopass, its
// quick-chat phrases, location and medals, and for a gamer signed in to the
// online service the password, the flag upload, the board snapshots, the
// statistics summary and the shared landscapes and schemes. Save and exit
// stores the edited profile and makes it current.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;
class SWKeyboard2;
class TextMenuItem;
class UserProfileData;

ZYM_DECLARE_CLASS(UserProfileEditScreen);

class UserProfileEditScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileEditScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 24;
  static constexpr uint32_t kFlagBufferSize = 4096;
  static constexpr float kNameWidth = 196.0f;
  static constexpr const char* kNameAlert = "upss";
  static constexpr const char* kAlert = "upes";

  UserProfileEditScreen();
  ~UserProfileEditScreen() override;

  // Pushes the descriptor "Edit Profile", which holds the profile until the
  // screen is made on it.
  static void ScreenStackPush(UserProfileData* pProfile);

  // The profile's flag as the upload sends it: its archive in the buffer,
  // the size written out. False (nothing usable in the buffer) without a
  // flag or when the archive does not fit.
  static bool WriteFlag(const UserProfileData* pProfile, uint8_t (&buffer)[kFlagBufferSize], uint32_t& size);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetProfile(UserProfileData* pProfile) { m_pProfile = pProfile; }
  UserProfileData* GetProfile() const { return m_pProfile.Get(); }

  void OnRename();
  void OnRepass();
  void OnMedalCabinet();
  void OnSnapshotView();
  void OnSummaryView();
  void OnLandView();
  void OnSchemeView();
  void OnCustomiseChat();
  void OnLocation();
  void OnSkinMode();
  void OnFlagEditor();
  void OnUploadFlag();
  void OnAutopass();
  void OnSaveAndExit();
  void OnCancel();
  // The name keyboard's accept and cancel.
  void OnNameEntered();
  void Update_Cancel_EnterName();

  bool IsIdle() const { return m_pStep == nullptr; }
  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }
  const XString& GetCurrentName() const { return m_CurrentName; }
  TextMenuItem* GetSaveItem() const { return m_pSaveItem; }

 private:
  void Populate();
  bool IsSignedIn() const;
  void OpenNameKeyboard(const XString& text);
  void CloseNameKeyboard();
  void Update_Okay_EnterName();
  void Update_Okay_Reenter();
  void Update_Okay_UploadFlag();
  void Update_Wait_UploadFlag();
  void Update_Wait_User();
  void Update_Okay_Snapshots();
  void Update_Wait_Snapshots();
  void Update_Okay_Summary();
  void Update_Wait_SaveAndExit();
  void Update_Cancel();
  void ShowAlert(const XString& text);

  ZymPtr<UserProfileData> m_pProfile;
  ListBox* m_pListBox = nullptr;
  TextMenuItem* m_pSaveItem = nullptr;
  XString m_CurrentName;
  XString m_LastEnteredName;
  XString m_EnteredName;
  bool m_bNameEmpty = false;
  uint32_t m_uSkinning = 0;
  uint32_t m_uAutopass = 0;
  uint8_t m_FlagBuffer[kFlagBufferSize] = {};
  void (UserProfileEditScreen::*m_pStep)() = nullptr;
  ZymPtr<SWKeyboard2> m_pKeyboard;
};
