/*
 * Runs the save dialog: it lays a typed name entry under the inherited file list and hands an
 * accepted name to the saved callback. A click in the list or typing fills the entry, and
 * KeyboardOkay checks the text and either raises an alert or saves. The alerts are not answered by
 * callbacks; LogicUpdate polls their options on later ticks, so the name waits in m_strStoredName
 * in between. Saving and cancelling both end in the base OnCancel, after which the window may be
 * gone.
 */
#include "widgets/FileSaveWindow.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "input/GameInputService.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(FileSaveWindow, XEntityClass, FileSelectionWindow, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3F9B2C71, 0xD845, 0x4A02, 0xB17E, 0x6C05A9E3D218);
ZYM_INTERFACE_MAP(FileSaveWindow, ZYM_INTERFACE(IXSerializable));

FileSaveWindow* FileSaveWindow::l_pFileSaveWindow = nullptr;

namespace {

// KeyboardOkay raises the alerts under these names and LogicUpdate polls them by the same names,
// so both must use one spelling.
constexpr const char* kBadName = "badname";
constexpr const char* kConfirmOverwrite = "confirmOverwrite";
// The selection window's OnCancel finds the entry by the literal "FileEntry"; a different name
// here would leave the text behind in the root window.
constexpr const char* kEntryName = "FileEntry";

}  // namespace

// The base constructor has already registered the object as the live selection window, so a save
// window is held by both static pointers.
FileSaveWindow::FileSaveWindow() {
  m_strTitle = "FEText.SaveAs";
  m_vSize = {100.0f, 120.0f};
  m_vMenuOffset = {0.0f, -8.0f};
  l_pFileSaveWindow = this;
}

FileSaveWindow::~FileSaveWindow() {
  if (l_pFileSaveWindow == this) l_pFileSaveWindow = nullptr;
}

FileSaveWindow* FileSaveWindow::CreateSave(BaseScreen* pOwner) {
  if (GameInputService::Instance()->IsTextEntryOpen()) return nullptr;
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan || !pMan->GetActiveScreen()) return nullptr;
  if (l_pFileSaveWindow) return l_pFileSaveWindow;
  // One file window at a time, of either kind.
  if (l_pFileSelectionWindow) return nullptr;
  if (!pOwner || !pOwner->GetRootWindow() || !TaskMan::c_pTheInstance) {
    g_PlobsVAZ_LogContext.Error().PrintF("FileSaveWindow: no owner screen with a window tree\n");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_FileSaveWindow);
  ZymPtr<FileSaveWindow> pWindow(pObject ? ZymFromPrimaryInterface<FileSaveWindow>(pObject.Get()) : nullptr);
  if (!pWindow) {
    g_PlobsVAZ_LogContext.Error().PrintF("FileSaveWindow: the class made no window\n");
    return nullptr;
  }
  // The owner goes in before Initialize, which would otherwise fall back to the active screen.
  pWindow->m_pOwner = pOwner;
  pWindow->Initialize();
  TaskMan::c_pTheInstance->AddChild(pOwner, pWindow.Get());
  return pWindow.Get();
}

bool FileSaveWindow::HasForbiddenCharacter(const XString& text) {
  for (uint16_t c : kForbidden)
    if (text.FindUTF8(c)) return true;
  return false;
}

void FileSaveWindow::Initialize() {
  FileSelectionWindow::Initialize();
  if (!m_pListBox || !m_pOwner) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  const XVector3 boxAt = m_pListBox->GraphicAbsolutePosition();
  const float menuY = pMenu ? pMenu->GraphicAbsolutePosition().y : boxAt.y;
  const float menuHeight = pMenu ? pMenu->GetMaxHeight() : 0.0f;
  // With a menu height of 65 and an offset of -8 the frame's centre lies 32.5 + 8 + 5 = 45.5 below
  // the menu's position.
  const XVector3 centre = {boxAt.x, menuY - (0.5f * menuHeight - m_vMenuOffset.y) - 5.0f, 0.0f};
  m_EntryFrame.Init(WindowDecorator::kType_List, centre, XVector2f{kEntryFrameWidth, kEntryFrameHeight},
                    m_pListBox->GetLayer(), 1);
  InitKeyboard();
  StaticText* pText =
      StaticText::Create(kEntryName, "", XVector3{0.0f, 0.0f, 0.0f}, false, kTextJustification_Left, kEntryTextSize,
                         m_pOwner->GetRootWindow(), uint8_t(m_pListBox->GetLayer() + 1));
  SetTextItem(pText);
  // The inset is half the frame's width (220 / 2 = 110), so the left-justified text starts at the
  // frame's left edge.
  if (pText) pText->SetAbsolutePosition(XVector3{centre.x - kEntryTextInset, centre.y, centre.z});
  SetMaxWidth(kEntryMaxWidth);
}

int32_t FileSaveWindow::LogicUpdate(uint32_t time) {
  FileSelectionWindow::LogicUpdate(time);
  TickKeyboard();
  const int32_t bad = GenericScreen::GetOptionEx(kBadName);
  if (bad == 1 || bad == 2) GenericScreen::HideAlertEx(kBadName);
  const int32_t overwrite = GenericScreen::GetOptionEx(kConfirmOverwrite);
  if (overwrite == 1) {
    GenericScreen::HideAlertEx(kConfirmOverwrite);
    // The window is gone after this.
    SaveAndClose();
    return 16;
  }
  if (overwrite == 2) GenericScreen::HideAlertEx(kConfirmOverwrite);
  return 16;
}

void FileSaveWindow::OnClicked(XString text) {
  if (HandlePaging(text)) return;
  SetText(StripExtension(text).c_str());
}

void FileSaveWindow::KeyboardOkay() {
  const XString text = GetText();
  if (text.IsEmpty()) return;
  if (HasForbiddenCharacter(text)) {
    GenericScreen::ShowAlertEx(kBadName, "Text.BadFilename", "FEText.Okay", "FEText.No", nullptr, nullptr, true);
    return;
  }
  // Kept before the overwrite question, because LogicUpdate saves this copy after a yes, whatever
  // the entry holds by then.
  m_strStoredName = text;
  // A name that would replace a saved file is asked about first.
  if (IsListed(StripExtension(text))) {
    GenericScreen::ShowAlertEx(kConfirmOverwrite, "FEText.ConfirmOverwrite", "FEText.Yes", "FEText.No", nullptr,
                               nullptr, true);
    return;
  }
  SaveAndClose();
}

void FileSaveWindow::SaveAndClose() {
  const XString name = StripExtension(m_strStoredName);
  // The callback runs while the window is still whole; OnCancel then runs the cancel callback too,
  // so a save triggers both.
  if (m_pSavedCallback) m_pSavedCallback(m_pOwner, name.c_str());
  OnCancel();
}
