// UserProfileLandViewScreen: the eight landscape slots one gamer keeps in
// the public area of the network storage. Any gamer's stored landscape can
// be downloaded into the local saved-landscape file; for the local gamer
// the local saved landscape (at most 61440 bytes) is uploaded into a slot.
// Stored names are named by SharedLandCode. A running operation keeps its
// progress outside the screen, so it goes on when the front end re-creates
// the screen from its descriptor; popping the descriptor ends it.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/BaseScreen.h"
#include "net/hGamer.h"

class ListBox;

ZYM_DECLARE_CLASS(UserProfileLandViewScreen);

class UserProfileLandViewScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileLandViewScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 104;
  static constexpr const char* kAlert = "uplvs";
  static constexpr const char* kListId = "UserProfileLandView";
  // The capacity of the upload buffer, and the largest landscape sent.
  static constexpr uint32_t kBufferSize = 307200;
  static constexpr uint32_t kMaxUploadSize = 61440;

  // The go-ahead after a landscape is shown: an upload is sent and a
  // downloaded landscape saved only while it is set. The player's Yes to
  // the screen's request sets it, No clears it.
  static bool c_bContinue;

  UserProfileLandViewScreen();
  ~UserProfileLandViewScreen() override;

  // Pushes the descriptor "LandView Profile" holding the gamer.
  static void ScreenStackPush(const net::hGamer& gamer);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetGamer(const net::hGamer& gamer) { m_Gamer = gamer; }

  void OnCancel();
  // Cross on an occupied row and Triangle on a row: the row's identifier is
  // the character 32 + slot. Ignored while an operation runs.
  void OnDownload(const char* pId);
  void OnUpload(const char* pId);

  // The operation's state, for the screen's owner and its checks.
  static bool IsIdle();
  static uint32_t GetSize();
  static std::string GetSlotName(uint32_t slot);
  // Ends any running operation and forgets every slot name and the buffer
  // (what popping the descriptor does).
  static void ResetState();

 private:
  void Populate();
  void ShowAlert(const char* pKey);
  static int32_t SlotOf(const char* pId);

  void Update_Okay_Download();
  void Update_Wait_Download();
  void Update_Save_Download();
  void Update_Done_Download();
  void Update_Load_Upload();
  void Update_Okay_Upload();
  void Update_Send_Upload();
  void Update_Wait_Upload();
  void Update_Wait_User();

  ListBox* m_pListBox = nullptr;
  net::hGamer m_Gamer;
};
