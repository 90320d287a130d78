// UserProfileWiz: the profile storage task, a game service stepped every
// 16 ms. It turns the front end's requests (open the storage at start,
// load, save) into a small stack machine: it reads the profile file and the
// key bindings file "keyboard.dat" and hands the save blob to the profile
// store, or takes the blob from the store and writes both files. Screens
// poll IsBusy and IsOkay; after a save the task pops as many front-end
// screens as the caller asked, one count for success and one for failure.
//
// The profile goes to the local profile file only (Profile_PROFILES.DAT in
// the user folder, always 675,840 bytes); the key bindings go to
// "keyboard.dat" beside it (1080 bytes, the live key map).
//
// A save asked for while a load or another save runs is carried out once
// that chain ends. A profile file that was read but refused is moved aside
// before anything can overwrite it. A save or load asked for before the
// storage was opened fails at the next step, with a log line.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "profile/MemStickUtil.h"

ZYM_DECLARE_CLASS(UserProfileWiz);

class UserProfileWiz : public Service {
  ZYM_CLASS_EX(UserProfileWiz, XServiceClass);

 public:
  static constexpr uint32_t kBufferSize = 0xA5000;
  static constexpr uint32_t kMaxStates = 8;
  // The request being carried out; IsBusy while it is not none.
  enum Request : int32_t { kRequest_None = 0, kRequest_Open = 1, kRequest_Save = 2, kRequest_Load = 3 };

  // "Profile" and "PROFILES.DAT" form the profile file's name.
  static const char* const c_NameList[1];
  static const char c_FileName[];
  static const char c_KeyboardFileName[];

  static UserProfileWiz* g_instance;

  UserProfileWiz();
  ~UserProfileWiz() override;

  int32_t LogicUpdate(uint32_t time) override;
  // Logic updates only.
  uint32_t GetUpdateType() override;

  static void Open();
  static void Load();
  static void Save(int32_t popsOnSuccess, int32_t popsOnFailure);
  static bool IsBusy();
  static bool IsOkay() { return c_bOkay; }
  static bool IsOpened() { return c_bOpened; }

  // The key bindings file's path in the user folder; false when it does not
  // fit the buffer.
  static bool KeyboardFilePath(char* pPath, uint32_t capacity);

  // Back to the class-wide state before the first request (tests).
  static void ResetClassState();

  int32_t GetDepth() const { return m_nDepth; }

 private:
  typedef void (UserProfileWiz::*StateHandler)();

  void Replace(StateHandler handler) { m_States[m_nDepth] = handler; }
  void Push(StateHandler handler);
  void Pop();

  void State_Null();
  void State_Init_Boot();
  void State_Wait_Boot();
  void State_Init_Load();
  void State_Wait_Load();
  void State_Clear();
  void State_Open();
  void State_Init_Save();
  void State_Kick_Save();
  void State_Wait_Save();

  // The request record over the task's buffer (or none).
  void FillFileOp(uint8_t* pData);
  void FreeBuffer();
  // After an open: free shop items recorded, front end rebuilt, profile
  // choice on top.
  static void ShowProfileChoice();
  static void ReadKeyboardFile();
  static void WriteKeyboardFile();

  StateHandler m_States[kMaxStates];
  int32_t m_nDepth = 0;
  int32_t m_nRequest = kRequest_None;
  uint8_t* m_pBuffer = nullptr;
  // Bytes the last save handed to the storage.
  uint32_t m_nSaveSize = 0;

  static bool c_bOkay;
  static bool c_bOpened;
  static int32_t c_nPopsOnSuccess;
  static int32_t c_nPopsOnFailure;
  // A save asked for while another chain ran, with its counts.
  static bool c_bSavePending;
  static int32_t c_nPendingPopsOnSuccess;
  static int32_t c_nPendingPopsOnFailure;
  static MemStickUtil::tFileOp c_FileOp;
};
