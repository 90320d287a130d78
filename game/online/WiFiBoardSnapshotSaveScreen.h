// WiFiBoardSnapshotSaveScreen: writes a prepared board snapshot into one of
// the signed-in gamer's four slots ("public:\scoreboard0.dat" to 3), asking
// before it replaces a filled slot; Triangle on a filled slot shows it. Its
// opener creates it by class and hands it the snapshot before Initialize.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"
#include "net/hFile.h"

class ListBox;

ZYM_DECLARE_CLASS(WiFiBoardSnapshotSaveScreen);

class WiFiBoardSnapshotSaveScreen : public BaseScreen {
  ZYM_CLASS_EX(WiFiBoardSnapshotSaveScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 70;
  static constexpr const char* kListName = "WiFiBoardSnapshotSave";
  static constexpr const char* kAlert = "wfbsss";
  static constexpr uint32_t kSlots = 4;
  static constexpr uint32_t kMaxSize = 4096;
  static const char* const g_slots[kSlots];

  WiFiBoardSnapshotSaveScreen();
  ~WiFiBoardSnapshotSaveScreen() override;

  // The slots' handles and the snapshot to save; a snapshot larger than
  // 4096 bytes is refused (false, logged).
  void SetFiles(const net::hFile* pFiles);
  bool SetSnapshot(const void* pData, uint32_t size);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnSlot(const char* pIdentifier);
  void OnView(const char* pIdentifier);

  bool IsIdle() const { return m_pStep == nullptr; }
  uint32_t GetSlot() const { return m_slot; }

 private:
  void Populate();
  static void ShowAlert(const char* pText);
  void Update_Upload_0();
  void Update_Upload_1();
  void Update_Upload_2();
  void Update_Upload_3();

  ListBox* m_pList = nullptr;
  net::hFile m_files[kSlots];
  uint8_t m_buffer[kMaxSize] = {};
  uint32_t m_size = 0;
  uint32_t m_slot = 0;
  void (WiFiBoardSnapshotSaveScreen::*m_pStep)() = nullptr;
};
