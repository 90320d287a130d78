// DownloadScreen: the shared landscapes and team flags the online service
// offers for download. It lists them from the service's storage, fetches
// the one the player picks and hands it on: a flag to the flag pop-up, a
// landscape (up to five parts assembled in a 307200-byte buffer) to the
// landscape save file once the player confirms keeping it. Its wait step,
// transfers and buffers are file-wide: they outlive one instance of the
// screen, and only a new push clears them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "net/hFile.h"

class ListBox;

ZYM_DECLARE_CLASS(DownloadScreen);

class DownloadScreen : public BaseScreen {
  ZYM_CLASS_EX(DownloadScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 100;
  static constexpr const char* kListBoxName = "Download";
  static constexpr const char* kAlert = "ds";
  static constexpr uint32_t kMaxFiles = 64;
  static constexpr uint32_t kParts = 5;
  static constexpr uint32_t kBufferSize = 307200;
  enum eType : int32_t { kType_None = 0, kType_Flag = 1, kType_Landscape = 2 };

  // The landscape preview's go-ahead: set when the player keeps the
  // downloaded landscape.
  static bool g_uplvs_continue;

  DownloadScreen();
  ~DownloadScreen() override;

  // Clears the wait step, the count and the buffer, and pushes the
  // descriptor "LandView Profile".
  static void ScreenStackPush();

  // What a storage name offers: a landscape when the text from its first
  // "." is exactly ".da0", a flag when it is ".flg", else nothing; the
  // title is the text after the first backslash without its extension.
  static eType Classify(const char* pName, XString* pTitle);
  // Appends a part to the landscape buffer; false (nothing copied) when the
  // part would run past the buffer's end.
  static bool AppendPart(uint8_t* pBuffer, uint32_t* pSize, const void* pPart, uint32_t partSize);
  // The icon section of an assembled landscape: the offset in the buffer's
  // second 32-bit word and the size in its third; false unless the section
  // lies within the assembled bytes.
  static bool IconSection(const uint8_t* pBuffer, uint32_t size, uint32_t* pOffset, uint32_t* pSectionSize);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnCancel();
  void OnDownload();

  // The file-wide state, read by tests.
  static uint32_t GetCount();
  static eType GetType(uint32_t row);
  static const XString& GetTitle(uint32_t row);
  static uint32_t GetStartedTransfers();
  static bool IsIdle();
  static const net::hFile& GetTransfer(uint32_t part);

 private:
  void Populate();
  void Update_Okay_Download();
  void Update_Wait_Download();
  void Update_Save_Download();
  void Update_Keep_Download();
  void Update_Done_Download();
  void Update_Wait_User();
  static void ShowAlert(const XString& text);
  static void DropTransfers();

  ListBox* m_pList = nullptr;
};
