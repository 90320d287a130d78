/*
 * Lists saved landscape files in a pop-up list box, pages through them and reports the chosen one.
 * Create makes the task, Initialize reads the folder once into m_FileNames and builds the box, and
 * FillPage shows a slice of that list with the page entries around it. Clicks come back through
 * OnClicked as plain text, so HandlePaging tells page entries from file names by comparing with
 * the localised strings. Choosing, cancelling and Escape close through OnCancel, which takes the
 * windows out of the screen, runs the cancel callback and kills the task last, while m_pOwner is
 * still set.
 */
#include "widgets/FileSelectionWindow.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/GameInputService.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(FileSelectionWindow, XEntityClass, TaskObject, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C0A91E3,
                      0x7B24, 0x4F61, 0x9A3D, 0x2E81C6F05B47);
ZYM_INTERFACE_MAP(FileSelectionWindow, ZYM_INTERFACE(IXSerializable));

XString FileSelectionWindow::l_sNext;
XString FileSelectionWindow::l_sPrev;
XString FileSelectionWindow::l_sNoFile;
FileSelectionWindow* FileSelectionWindow::l_pFileSelectionWindow = nullptr;
std::string FileSelectionWindow::c_sFolder;

namespace {

// Compares the last bytes with kExtension, folding A to Z in the text alone, so kExtension itself
// must stay lower case. "Isle.LDS" passes; a text shorter than the extension fails before the
// subtraction below could wrap.
bool EndsWithExtension(const char* pText, size_t length) {
  const size_t n = std::strlen(FileSelectionWindow::kExtension);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = pText[length - n + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != FileSelectionWindow::kExtension[i]) return false;
  }
  return true;
}

// Folds ASCII letters only; the bytes of accented UTF-8 characters stay as they are, and null
// gives an empty string.
std::string Lower(const char* pText) {
  std::string out = pText ? pText : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

FileSelectionWindow::FileSelectionWindow() {
  SetSnapshotMask(0);
  l_pFileSelectionWindow = this;
}

FileSelectionWindow::~FileSelectionWindow() {
  if (l_pFileSelectionWindow == this) l_pFileSelectionWindow = nullptr;
}

FileSelectionWindow* FileSelectionWindow::Create(BaseScreen* pOwner, bool) {
  if (GameInputService::Instance()->IsTextEntryOpen()) return nullptr;
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan || !pMan->GetActiveScreen()) return nullptr;
  if (l_pFileSelectionWindow) return l_pFileSelectionWindow;
  if (!pOwner || !pOwner->GetRootWindow() || !TaskMan::c_pTheInstance) {
    g_PlobsVAZ_LogContext.Error().PrintF("FileSelectionWindow: no owner screen with a window tree\n");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_FileSelectionWindow);
  ZymPtr<FileSelectionWindow> pWindow(pObject ? ZymFromPrimaryInterface<FileSelectionWindow>(pObject.Get()) : nullptr);
  if (!pWindow) {
    g_PlobsVAZ_LogContext.Error().PrintF("FileSelectionWindow: the class made no window\n");
    return nullptr;
  }
  // Initialize builds into the root window of m_pOwner, so the owner is set first; the task is
  // hung under it once the box has been built.
  pWindow->m_pOwner = pOwner;
  pWindow->Initialize();
  TaskMan::c_pTheInstance->AddChild(pOwner, pWindow.Get());
  return pWindow.Get();
}

std::vector<XString> FileSelectionWindow::ListSavedFiles(const char* pFolder) {
  std::vector<std::string> names;
  std::error_code error;
  // The error-code overload reports an unreadable folder through error instead of throwing. A null
  // or empty path lists the current directory.
  std::filesystem::directory_iterator it(pFolder && *pFolder ? pFolder : ".", error);
  if (error) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Saved landscapes: the folder \"%s\" could not be read\n",
                                           pFolder ? pFolder : "");
    return {};
  }
  bool bTooMany = false;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    // A failure midway ends the scan but keeps the names gathered so far.
    if (error) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || typeError) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || name.size() > kMaxNameBytes || !EndsWithExtension(name.c_str(), name.size())) continue;
    // Tested after the filters, so only matching files count towards the limit. The names kept are
    // the first 5000 the directory yields, since sorting comes later.
    if (names.size() >= kMaxNames) {
      bTooMany = true;
      break;
    }
    names.push_back(name);
  }
  if (bTooMany)
    g_PlobsVAZ_LogContext.Warning().PrintF("Saved landscapes: only the first %u files of \"%s\" are offered\n",
                                           kMaxNames, pFolder ? pFolder : "");
  // Byte order puts capitals first: "Zoo.lds" comes before "apple.lds".
  std::sort(names.begin(), names.end());
  std::vector<XString> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.emplace_back(name.c_str());
  return out;
}

XString FileSelectionWindow::StripExtension(const XString& name) {
  const char* p = name.c_str();
  const size_t length = name.GetLength();
  if (!EndsWithExtension(p, length)) return name;
  XString out;
  out.Left(name, uint32_t(length - std::strlen(kExtension)));
  return out;
}

int32_t FileSelectionWindow::LogicUpdate(uint32_t time) {
  TaskObject::LogicUpdate(time);
  return 16;
}

int32_t FileSelectionWindow::GraphicUpdate(uint32_t) { return 0; }

int32_t FileSelectionWindow::GetUpdateType() { return 2; }

void FileSelectionWindow::Initialize() {
  TaskObject::Initialize();
  l_sNext = TextMan::GetText("FEText.LE_Next50");
  l_sPrev = TextMan::GetText("FEText.LE_Prev50");
  l_sNoFile = TextMan::GetText("FEText.LE_NoFile");
  // The list is a snapshot: files written while the window is open appear neither in the pages nor
  // in the test of IsListed.
  m_FileNames = ListSavedFiles(c_sFolder.empty() ? ZymGetUserDocPath() : c_sFolder.c_str());

  FrontEndService* pMan = FrontEndService::Running();
  BaseScreen* pOwner = m_pOwner ? m_pOwner : (pMan ? pMan->GetActiveScreen() : nullptr);
  m_pOwner = pOwner;
  if (!pOwner || !pOwner->GetRootWindow()) {
    g_PlobsVAZ_LogContext.Error().PrintF("FileSelectionWindow: no owner screen to build the list in\n");
    return;
  }
  ZymPtr<BaseScreen> pHold(pOwner);
  const XVector3 centre = g_App->GetHudCentre();
  const XVector3 at = {centre.x + m_vPositionOffset.x, centre.y + m_vPositionOffset.y, centre.z + m_vPositionOffset.z};
  ZymPtr<ListBox> pBox = ListBox::Create("Load", at, m_strTitle.c_str(), m_vSize, kTextJustification_Centre, true,
                                         pOwner->GetRootWindow(), pOwner);
  // A plain pointer that does not keep the box alive; OnCancel sets it to null after removing the
  // box.
  m_pListBox = pBox.Get();
  if (!m_pListBox) return;
  if (ScrolledMenu* pMenu = m_pListBox->pMenu()) {
    pMenu->SetBackground(1);
    pMenu->SetMaxHeight(kMenuHeight);
    pMenu->SetFixedHeight(true);
    pMenu->ClearItems();
  }
  m_pListBox->SetMenuOffset(m_vMenuOffset);
  const ZymPtr<FrontEndCallback> pCancel = FE::Bind(&FileSelectionWindow::OnCancel, this);
  m_pListBox->SetCallbackOn(FE::Circle, pCancel);
  m_pListBox->SetCallbackOn(FE::Select, FE::Bind(&FileSelectionWindow::OnCancel, this));
  m_pListBox->AddBackButton(FE::Bind(&FileSelectionWindow::OnCancel, this));
  m_uPage = 0;
  // Rounds up: 50 names give 49 / 50 + 1 = 1 page, 51 give 2. The empty list is left out because
  // size() - 1 would wrap, and the count stays 0.
  if (!m_FileNames.empty()) m_uPageCount = uint32_t((m_FileNames.size() - 1) / kNamesPerPage + 1);
  FillPage(0);
  m_pListBox->Show();
}

void FileSelectionWindow::CleanUp() {}

void FileSelectionWindow::FillPage(uint32_t page) {
  ScrolledMenu* pMenu = m_pListBox ? m_pListBox->pMenu() : nullptr;
  if (!pMenu) return;
  pMenu->ClearItems();
  // The entry's text is bound as the argument of OnClicked and is what tells entries apart there,
  // since they share kEntryId.
  auto add = [&](const XString& text) {
    pMenu->AddTextItem(kEntryId, text.c_str(), kEntryTextSize, FE::Bind(&FileSelectionWindow::OnClicked, this, text),
                       ScrolledMenu::kAppend, kEntryWidth);
  };
  const size_t n = m_FileNames.size();
  if (n == 0) {
    add(l_sNoFile);
    return;
  }
  // With 120 names and 3 pages, page 1 shows the previous entry, names 50 to 99 and the next
  // entry; page 2 shows the previous entry and names 100 to 119.
  if (page > 0) add(l_sPrev);
  const size_t first = size_t(page) * kNamesPerPage;
  const size_t last = std::min(n, first + kNamesPerPage);
  for (size_t i = first; i < last; ++i) add(m_FileNames[i]);
  if (page + 1 < m_uPageCount) add(l_sNext);
}

// True tells OnClicked that the text is used up, also when no page lies in that direction and
// nothing moves.
bool FileSelectionWindow::HandlePaging(const XString& text) {
  const char* p = text.c_str();
  if (std::strcmp(p, l_sPrev.c_str()) == 0) {
    if (m_uPage > 0) {
      --m_uPage;
      FillPage(m_uPage);
      if (m_pListBox) m_pListBox->Show();
    }
    return true;
  }
  if (std::strcmp(p, l_sNext.c_str()) == 0) {
    // Only a page that exists is shown; a name equal to the text on the
    // last page pages no further.
    if (m_uPage + 1 < m_uPageCount) {
      ++m_uPage;
      FillPage(m_uPage);
      if (m_pListBox) m_pListBox->Show();
    }
    return true;
  }
  return std::strcmp(p, l_sNoFile.c_str()) == 0;
}

bool FileSelectionWindow::IsListed(const XString& name) const {
  // The extension is put back before comparing, and both sides are in lower case: "Isle" becomes
  // "isle.lds" and matches a listed "ISLE.LDS".
  std::string wanted = Lower(name.c_str());
  wanted += kExtension;
  for (const XString& listed : m_FileNames)
    if (Lower(listed.c_str()) == wanted) return true;
  return false;
}

void FileSelectionWindow::OnClicked(XString text) {
  if (HandlePaging(text)) return;
  // Passes the listed name with its extension, and before OnCancel, while the list box is still in
  // place.
  if (m_pSelectionCallback) m_pSelectionCallback(m_pOwner, text.c_str());
  OnCancel();
}

void FileSelectionWindow::OnCancel() {
  // The window may go with its task: it stays alive to the end of this
  // call.
  ZymPtr<TaskObject> pKeep(this);
  if (m_pOwner && m_pOwner->GetRootWindow()) {
    BaseWindow* pRoot = m_pOwner->GetRootWindow();
    if (m_pListBox) pRoot->RemoveChildWindow(m_pListBox);
    m_pListBox = nullptr;
    // Made by the save window, which creates its entry under this identifier.
    if (BaseWindow* pEntry = pRoot->FindChild("FileEntry")) pRoot->RemoveChildWindow(pEntry);
  }
  SetTextItem(nullptr);
  if (m_pCancelCallback) m_pCancelCallback(m_pOwner);
  if (TaskMan::c_pTheInstance && m_pOwner) TaskMan::c_pTheInstance->KillChild(m_pOwner, this);
}

bool FileSelectionWindow::HandleKeyPress(uint32_t key) {
  // Return and Escape may close the window, and with it the task: it stays
  // alive until the key is handled.
  ZymPtr<TaskObject> pKeep(this);
  return KeyboardInputHelper::HandleKeyPress(key);
}

void FileSelectionWindow::KeyboardOkay() {}

void FileSelectionWindow::KeyboardCancel() { OnCancel(); }

uint8_t FileSelectionWindow::GetLayer() { return m_pListBox ? uint8_t(m_pListBox->GetLayer() & 0xFF) : 0; }
