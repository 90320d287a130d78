// IntroWizard: walks a new player through making a profile: a welcome box,
// the profile's name on the on-screen keyboard, a first team with its name
// and its four creatures' names, and the offer of three tutorial games. A
// service for the whole run; its progress is class-wide so that it survives
// the screen changes it causes. The team editor, the profile choice and the
// pause menu move it on or abandon it.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"

class BaseScreen;
class BaseWindow;
class SWKeyboard2;
class TeamData;
class UserProfileData;
class WizardBox;

ZYM_DECLARE_CLASS(IntroWizard);

class IntroWizard : public Service {
  ZYM_CLASS_EX(IntroWizard, XServiceClass);

 public:
  static constexpr uint8_t kNumStates = 26;
  static constexpr uint8_t kState_EnterName = 2;
  static constexpr uint8_t kState_TeamEditor = 3;
  static constexpr uint8_t kState_FreeEdit = 12;
  static constexpr uint8_t kState_Bye = 20;
  static constexpr uint8_t kState_End = 21;
  static constexpr uint8_t kState_NameInvalid = 22;
  static constexpr uint8_t kState_NameUsed = 23;
  static constexpr uint8_t kState_Suggested = 24;
  static constexpr uint8_t kState_Leave = 25;
  static constexpr uint32_t kMinName = 6;
  static constexpr uint32_t kMaxName = 12;

  static IntroWizard* c_pTheInstance;
  static uint8_t c_uCurrentState;
  static uint8_t c_uLastState;
  static bool c_bRun;
  static bool c_bNext;
  static bool c_bBack;
  static bool c_bWindow;
  static bool c_bWizardDeclined;
  static uint32_t c_uTeamId;
  // The box text of each state; empty where the state shows no plain box.
  static const char* const c_Steps[kNumStates];

  IntroWizard();
  ~IntroWizard() override;

  // Starts the wizard when it is not in progress.
  static void Begin();
  static bool IsInProgress() { return c_bRun; }
  static bool IsInState(uint8_t state) { return c_uCurrentState == state; }
  static bool IsWizardDeclined() { return c_bWizardDeclined; }
  static void UseTeam(const TeamData* pTeam);
  // The live wizard steps on (Next); nothing while none lives.
  static void StepOn();
  // Reopens the plain box after a screen change.
  static void Resume();
  // Abandons the wizard: it ends (state 21) at once or after the save
  // running now.
  static void Leave();
  // Back to the state before the run (for tests and a new run).
  static void ResetClassState();

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() {}
  void Cleanup() {}

  void Next();
  void Back();
  void DeclineWizard();
  void DeclineTutorial();
  void DeclineSuggested();
  void EditCancelled();

  WizardBox* GetBox() const { return m_pBox.Get(); }
  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }
  UserProfileData* GetNewProfile() const { return m_pNewProfile.Get(); }
  TeamData* GetNewTeam() const { return m_pNewTeam.Get(); }
  const XString& GetTypedName() const { return m_User; }
  const XString& GetSystemName() const { return m_System; }

 private:
  void DoNext();
  void BeginState();
  void EndState();
  void CheckName();
  void OpenWizardBox();
  void OpenCustomBox(const char* pText, const char* pOption1, void (IntroWizard::*option1)(), const char* pOption2,
                     void (IntroWizard::*option2)());
  bool MakeBox(const char* pText);
  void ShowBox();
  void CloseBox();
  void OpenKeyboard(const char* pTitleKey, const char* pText);
  void CloseKeyboard(XString* pText);
  void SetNewTitle(const XString& title);
  void SetOverlay(bool bOn);
  void PlayTutorial(uint8_t tutorial);
  void EditPlobName(uint32_t row);
  void SetState(uint8_t state);

  bool m_bOverlay = false;
  ZymPtr<SWKeyboard2> m_pKeyboard;
  BaseScreen* m_pKeyboardScreen = nullptr;
  ZymPtr<BaseWindow> m_pKeyboardFocus;
  ZymPtr<WizardBox> m_pBox;
  ZymPtr<UserProfileData> m_pNewProfile;
  ZymPtr<TeamData> m_pNewTeam;
  bool m_bHold = false;
  ZymPtr<BaseWindow> m_pStartFocus;
  XString m_User;
  XString m_System;
};
