// UserProfileSchemeViewScreen: the eight scheme slots one gamer keeps in
// the public area of the network storage. For the local gamer one of the
// current profile's own schemes, chosen from a second list, is archived and
// uploaded into a slot; any gamer's stored scheme can be downloaded and
// opened in the scheme editor on a copy of the current profile. Stored
// names are named by SharedSchemeCode. All state lives in the screen, so a
// re-created screen starts idle.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/BaseScreen.h"
#include "net/hFile.h"
#include "net/hGamer.h"
#include "net/hStorage.h"
#include "net/hString.h"
#include "screens/setup/SharedSchemeCode.h"

class ListBox;
class SchemeData;

ZYM_DECLARE_CLASS(UserProfileSchemeViewScreen);

class UserProfileSchemeViewScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileSchemeViewScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 105;
  static constexpr const char* kAlert = "upsvs";
  static constexpr const char* kListId = "UserProfileSchemeView";
  static constexpr const char* kChooserId = "Schemes";
  static constexpr uint32_t kMaxChoices = 28;
  // The number of schemes a profile keeps, at which a download warns.
  static constexpr uint32_t kFullSchemeCount = 28;

  UserProfileSchemeViewScreen();
  ~UserProfileSchemeViewScreen() override;

  // Pushes the descriptor "SchemeView Profile" holding the gamer.
  static void ScreenStackPush(const net::hGamer& gamer);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetGamer(const net::hGamer& gamer) { m_Gamer = gamer; }

  void OnCancel();
  // Row identifiers are the character 32 + slot (or + chooser index).
  void OnDownload(const char* pId);
  void OnUpload(const char* pId);
  void OnScheme(const char* pId);
  void OnBack();

  bool IsIdle() const { return m_pStep == nullptr; }
  uint32_t GetChoiceCount() const { return m_uChoices; }
  std::string GetSlotName(uint32_t slot) const;
  ListBox* GetChooser() const { return m_pChooser; }

 private:
  void Populate();
  void PopulateSchemeSelector();
  void ShowAlert(const char* pKey);
  static int32_t IndexOf(const char* pId, uint32_t count);

  void Update_Okay_Upload();
  void Update_Wait_Upload();
  void Update_Okay_Download();
  void Update_Wait_Download();
  void Update_Wait_User();

  void (UserProfileSchemeViewScreen::*m_pStep)() = nullptr;
  ListBox* m_pListBox = nullptr;
  ListBox* m_pChooser = nullptr;
  net::hGamer m_Gamer;
  uint32_t m_uSlot = 0;
  uint32_t m_uChosen = 0;
  net::hString m_Files[SharedSchemeCode::kNumSlots];
  SchemeData* m_pChoices[kMaxChoices] = {};
  uint32_t m_uChoices = 0;
  uint8_t m_Archive[SharedSchemeCode::kMaxArchiveSize] = {};
  uint32_t m_uArchiveSize = 0;
  net::hStorage m_Storage;
  net::hFile m_File;
};
