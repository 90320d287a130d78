// FileSaveWindow: the file window that saves. Over the selection window's
// list of saved landscape files (titled "FEText.SaveAs") it adds a one-line
// name entry typed on the physical keyboard, framed below the list.
// Choosing a listed file copies its name (without ".lds") into the entry;
// Return accepts the typed name. A name holding one of nine characters that
// file names cannot hold raises the "badname" alert and stays for
// correcting; a name that matches a listed file raises "confirmOverwrite"
// first (option 1 saves and closes, option 2 only removes the alert);
// otherwise the saved callback gets the name without its ".lds" extension
// and the window closes. Escape closes it without saving.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "widgets/FileSelectionWindow.h"

ZYM_DECLARE_CLASS(FileSaveWindow);

class FileSaveWindow : public FileSelectionWindow {
  ZYM_CLASS_EX(FileSaveWindow, XEntityClass);

 public:
  typedef void (*SavedCallback)(BaseScreen* pOwner, const char* pName);

  // The characters a file name cannot hold, tested in this order.
  static constexpr uint16_t kForbidden[9] = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};
  // The name entry's frame size, text size, width limit and offset of the
  // text from the frame's centre.
  static constexpr float kEntryFrameWidth = 220.0f;
  static constexpr float kEntryFrameHeight = 10.0f;
  static constexpr float kEntryTextSize = 10.0f;
  static constexpr float kEntryMaxWidth = 160.0f;
  static constexpr float kEntryTextInset = 110.0f;

  // The live save window, or null.
  static FileSaveWindow* l_pFileSaveWindow;

  FileSaveWindow();
  ~FileSaveWindow() override;

  // As FileSelectionWindow::Create, for a save window.
  static FileSaveWindow* CreateSave(BaseScreen* pOwner);

  // Ticks the keyboard entry and answers the "badname" and
  // "confirmOverwrite" alerts. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The list box, then the framed name entry.
  void Initialize() override;
  // Pages on the special entries; a file name goes into the entry without
  // its extension.
  void OnClicked(XString text) override;
  // Accepts the typed name (see above); nothing for an empty entry.
  void KeyboardOkay() override;

  void SetSavedCallback(SavedCallback pCallback) { m_pSavedCallback = pCallback; }
  const XString& GetStoredName() const { return m_strStoredName; }
  const WindowDecorator& GetEntryFrame() const { return m_EntryFrame; }

  // Whether the text holds one of the forbidden characters.
  static bool HasForbiddenCharacter(const XString& text);

 private:
  // Hands the stored name, without its extension, to the saved callback
  // and closes.
  void SaveAndClose();

  SavedCallback m_pSavedCallback = nullptr;
  XString m_strStoredName;
};
