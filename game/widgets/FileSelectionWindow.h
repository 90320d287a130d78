// FileSelectionWindow: the pop-up that lets the player pick a saved
// landscape file on top of a front-end screen. It is a task hung under its
// owner screen (not a window) that builds a list box titled "FEText.Load"
// in the screen's root window, offering the saved landscape files (".lds")
// of the folder landscapes are saved to, sorted by name, fifty a page with
// entries to page back and forth and an entry saying there is no file. A
// chosen name goes to the creator's selection callback and closes the
// window; the cancel callback runs every time the window closes. At most
// one file window exists at a time, and while it lives it is the current
// keyboard text entry (the plain selection window attaches no text item,
// so keys do nothing there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "XBase/XString.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "input/KeyboardInputHelper.h"
#include "tasks/TaskObject.h"
#include "widgets/WindowDecorator.h"

class BaseScreen;
class ListBox;

ZYM_DECLARE_CLASS(FileSelectionWindow);

class FileSelectionWindow : public TaskObject, public KeyboardInputHelper {
  ZYM_CLASS_EX(FileSelectionWindow, XEntityClass);

 public:
  typedef void (*SelectionCallback)(BaseScreen* pOwner, const char* pName);
  typedef void (*CancelCallback)(BaseScreen* pOwner);

  static constexpr uint32_t kNamesPerPage = 50;
  // The extension of saved landscape files.
  static constexpr const char* kExtension = ".lds";
  // The most names a folder listing keeps; further files are left out with
  // a log line.
  static constexpr uint32_t kMaxNames = 5000;
  // The longest file name (bytes) a listing keeps.
  static constexpr uint32_t kMaxNameBytes = 255;
  // The entries' identifier, text size and width.
  static constexpr const char* kEntryId = "q";
  static constexpr float kEntryTextSize = 13.0f;
  static constexpr float kEntryWidth = 230.0f;
  // The menu's fixed height.
  static constexpr float kMenuHeight = 65.0f;

  // The localised texts of the three special entries, reloaded by every
  // Initialize.
  static XString l_sNext;
  static XString l_sPrev;
  static XString l_sNoFile;
  // The live file window (a save window too), or null.
  static FileSelectionWindow* l_pFileSelectionWindow;
  // The folder the windows list; empty means the user folder, where the
  // landscape set-up saves its landscapes.
  static std::string c_sFolder;

  FileSelectionWindow();
  ~FileSelectionWindow() override;

  // The live window when one is open; a new one, initialised and hung
  // under the owner, otherwise. Null while a keyboard text entry is current
  // (an open file window is one), or without a front-end manager or active
  // screen. The flag is not used.
  static FileSelectionWindow* Create(BaseScreen* pOwner, bool bFlag);

  // The ".lds" files of the folder, by name (byte order); directories,
  // other files and over-long names are left out. Empty when the folder
  // cannot be read.
  static std::vector<XString> ListSavedFiles(const char* pFolder);
  // The name without a final ".lds" in any letter case; shorter names
  // unchanged.
  static XString StripExtension(const XString& name);

  // ---- Task operations ---------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  // Lists the folder's files and builds the list box on page 0.
  void Initialize() override;
  void CleanUp() override;

  // ---- Entries and closing -----------------------------------------------
  // An entry was chosen: the previous and next entries page, the no-file
  // entry does nothing, a file name goes to the selection callback and the
  // window closes.
  virtual void OnClicked(XString text);
  // Removes the list box and the name entry, runs the cancel callback and
  // kills the window's task.
  virtual void OnCancel();
  // The editor's key handling, the window kept alive through it.
  bool HandleKeyPress(uint32_t key) override;
  void KeyboardOkay() override;
  void KeyboardCancel() override;
  // The list box's layer.
  uint8_t GetLayer() override;

  // Rebuilds the list box's menu for one page.
  void FillPage(uint32_t page);

  void SetSelectionCallback(SelectionCallback pCallback) { m_pSelectionCallback = pCallback; }
  void SetCancelCallback(CancelCallback pCallback) { m_pCancelCallback = pCallback; }

  // ---- State -------------------------------------------------------------
  const std::vector<XString>& GetFileNames() const { return m_FileNames; }
  uint32_t GetPage() const { return m_uPage; }
  uint32_t GetPageCount() const { return m_uPageCount; }
  ListBox* GetListBox() const { return m_pListBox; }
  BaseScreen* GetOwner() const { return m_pOwner; }

 protected:
  // Pages back or forth for the special texts; true when the text was one
  // of the three.
  bool HandlePaging(const XString& text);
  // Whether the name (without its extension) names a listed file.
  bool IsListed(const XString& name) const;

  std::vector<XString> m_FileNames;
  uint32_t m_uPage = 0;
  uint32_t m_uPageCount = 0;
  ListBox* m_pListBox = nullptr;
  BaseScreen* m_pOwner = nullptr;
  WindowDecorator m_EntryFrame;
  SelectionCallback m_pSelectionCallback = nullptr;
  CancelCallback m_pCancelCallback = nullptr;
  XString m_strTitle = "FEText.Load";
  XVector2f m_vSize = {100.0f, 100.0f};
  XVector3 m_vPositionOffset = {0.0f, -8.0f, 0.0f};
  XVector2f m_vMenuOffset = {0.0f, 0.0f};
};
