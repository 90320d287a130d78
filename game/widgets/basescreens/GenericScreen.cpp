#include "widgets/basescreens/GenericScreen.h"

#include <cstdio>
#include <utility>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlow.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "shell/api/IApplication.h"
#include "sound/SoundService.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/TextButtonGridItem.h"

ZYM_DEFINE_CLASS_FULL(GenericScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4D71B2C8,
                      0x0E3F, 0x4A66, 0xB2D9, 0x5C18E7F2A093);
ZYM_INTERFACE_MAP(GenericScreen, ZYM_INTERFACE(IXSerializable));

GenericScreen* GenericScreen::c_pTheInstance = nullptr;
bool GenericScreen::c_bUnderConstruction = false;
bool GenericScreen::g_kill = false;

namespace {

// Front-end sounds of the option buttons.
constexpr uint32_t kSoundSelect = 2;
constexpr uint32_t kSoundCancel = 6;

bool SameIdentifier(const XString& identifier, const char* pIdentifier) {
  return pIdentifier && identifier == pIdentifier;
}

// Whether the window is the root or one of the windows under it.
bool IsInTree(const BaseWindow* pRoot, const BaseWindow* pWindow) {
  if (!pRoot || !pWindow) return false;
  if (pRoot == pWindow) return true;
  const uint32_t count = pRoot->GetChildCount();
  for (uint32_t i = 0; i < count; ++i)
    if (IsInTree(pRoot->GetChild(i), pWindow)) return true;
  return false;
}

}  // namespace

void GenericScreen::AlertInfo::Clear() {
  m_strText = kNotSet;
  m_strIdentifier = kNotSet;
  for (XString& option : m_aOptions) option = "";
  m_aWords.fill(0);
  m_bBlocking = 0;
}

GenericScreen::GenericScreen() {
  c_pTheInstance = this;
  for (AlertInfo& alert : m_aAlerts) alert.Clear();
}

GenericScreen::~GenericScreen() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// ---- Class-wide operations ---------------------------------------------------------

GenericScreen* GenericScreen::GetInstanceEx() {
  if (g_kill) return nullptr;
  if (c_pTheInstance) return c_pTheInstance;
  c_bUnderConstruction = true;
  // The screen base makes every new screen the manager's current one; the
  // alert screen is not on the stack, so the current screen stays.
  FrontEndService* pMan = FrontEndService::Running();
  BaseScreen* pActive = pMan ? pMan->GetActiveScreen() : nullptr;
  // Nor does it take the focus from the screen on show, as its root window
  // would when it is set up.
  WindowsService& windows = WindowsService::Instance();
  const ZymPtr<BaseWindow> pFocus(windows.GetFocusedWindow());
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_GenericScreen);
  ZymPtr<GenericScreen> pScreen(pObject ? ZymFromPrimaryInterface<GenericScreen>(pObject.Get()) : nullptr);
  if (pMan && pMan->GetActiveScreen() != pActive) pMan->SetActiveScreen(pActive);
  if (!pScreen) {
    c_bUnderConstruction = false;
    g_PlobsVAZ_LogContext.Error().PrintF("GenericScreen: the class made no alert screen\n");
    return nullptr;
  }
  pScreen->Initialize();
  if (pFocus && windows.GetFocusedWindow() != pFocus.Get()) windows.FocusOn(pFocus.Get(), false);
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  if (pTaskMan && pTaskMan->GetRootTask()) pTaskMan->AddChild(pTaskMan->GetRootTask(), pScreen.Get());
  c_bUnderConstruction = false;
  // The task tree keeps the screen; without one it lives as long as the
  // class-wide pointer would dangle, so it is refused.
  if (!pTaskMan || !pTaskMan->GetRootTask()) {
    g_PlobsVAZ_LogContext.Error().PrintF("GenericScreen: no task tree to hang the alert screen under\n");
    return nullptr;
  }
  return pScreen.Get();
}

bool GenericScreen::IsOnScreen() {
  GenericScreen* p = g_kill ? nullptr : c_pTheInstance;
  return p && p->m_iCount != 0;
}

void GenericScreen::ShowAlertEx(const char* pIdentifier, const char* pText, const char* pOption1, const char* pOption2,
                                const char* pOption3, const char* pOption4, bool bBlocking) {
  if (GenericScreen* p = GetInstanceEx())
    p->ShowAlert(pIdentifier, pText, XVector3{0.0f, 0.0f, 0.0f}, pOption1, pOption2, pOption3, pOption4, bBlocking);
}

int32_t GenericScreen::GetOptionEx(const char* pIdentifier) {
  GenericScreen* p = GetInstanceEx();
  return p ? p->GetOption(pIdentifier) : 0;
}

void GenericScreen::SetOptionEx(int32_t option) {
  if (GenericScreen* p = GetInstanceEx()) p->m_iOption = option;
}

void GenericScreen::FocusOptionEx(int32_t option) {
  GenericScreen* p = GetInstanceEx();
  GridList* pGrid = p ? p->m_pGridList : nullptr;
  if (!pGrid || option < 1 || option > int32_t(kMaxOptions)) return;
  char name[16];
  std::snprintf(name, sizeof name, "Option%d", option - 1);
  if (auto* pButton = dynamic_cast<BaseGridItem*>(pGrid->FindChild(name)))
    pGrid->SetCurrentItemByID(pButton->GetGridIdentifier());
}

void GenericScreen::HideAlertEx(const char* pIdentifier) {
  if (GenericScreen* p = GetInstanceEx()) p->HideAlert(pIdentifier);
}

bool GenericScreen::IsInStack(const char* pIdentifier) {
  GenericScreen* p = GetInstanceEx();
  if (!p) return false;
  for (int32_t i = 0; i < p->m_iCount; ++i) {
    if (SameIdentifier(p->m_aAlerts[i].m_strIdentifier, pIdentifier)) return true;
  }
  return false;
}

void GenericScreen::KillEx() {
  g_kill = true;
  if (c_pTheInstance) c_pTheInstance->Kill();
}

// ---- Alerts --------------------------------------------------------------------------

void GenericScreen::ShowAlert(const char* pIdentifier, const char* pText, const XVector3& position,
                              const char* pOption1, const char* pOption2, const char* pOption3, const char* pOption4,
                              bool bBlocking) {
  if (g_kill) return;
  if (m_iCount >= kMaxAlerts) {
    g_PlobsVAZ_LogContext.Error().PrintF("GenericScreen: %d alerts are shown; alert %s is refused\n", kMaxAlerts,
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return;
  }
  GameFlow::CancelHomeMenuRequest();
  // The first alert takes the focus from the screen on show: the window
  // that had it gets it back when the last alert goes.
  if (m_iCount == 0) {
    BaseWindow* pFocus = WindowsService::Instance().GetFocusedWindow();
    m_pFocusBefore = IsOwnWindow(pFocus) ? nullptr : pFocus;
  }
  m_vAlertPosition = position;
  AlertInfo& alert = m_aAlerts[m_iCount];
  alert.Clear();
  alert.m_strIdentifier = pIdentifier ? pIdentifier : "";
  alert.m_strText = pText ? pText : "";
  const char* options[kMaxOptions] = {pOption1, pOption2, pOption3, pOption4};
  for (uint32_t k = 0; k < kMaxOptions; ++k) alert.m_aOptions[k] = options[k] ? options[k] : "";
  m_iOption = 0;
  ++m_iCount;
  DropPresentation();
  alert.m_bBlocking = bBlocking ? 1 : 0;
  Enpushify();
  // Counted once when pushed: presenting it again after the alerts above
  // it go must not count it twice.
  if (alert.m_bBlocking) GameFlow::RaiseInputBlock();
}

int32_t GenericScreen::GetOption(const char* pIdentifier) {
  if (g_kill || m_iCount == 0) return 0;
  if (!SameIdentifier(m_aAlerts[m_iCount - 1].m_strIdentifier, pIdentifier)) return 0;
  const int32_t option = m_iOption;
  m_iOption = 0;
  return option;
}

void GenericScreen::HideAlert(const char* pIdentifier) {
  if (g_kill) return;
  int32_t found = -1;
  for (int32_t i = 0; i < m_iCount; ++i) {
    if (SameIdentifier(m_aAlerts[i].m_strIdentifier, pIdentifier)) {
      found = i;
      break;
    }
  }
  if (found < 0) return;
  if (m_aAlerts[found].m_bBlocking) GameFlow::LowerInputBlock();
  --m_iCount;
  DropPresentation();
  for (int32_t i = found; i < m_iCount; ++i) m_aAlerts[i] = m_aAlerts[i + 1];
  m_aAlerts[m_iCount].Clear();
  Enpushify();
  if (m_iCount == 0) {
    GameFlow::ResetInputBlock();
    if (FrontEndService* pMan = FrontEndService::Running()) pMan->SetPointerMode(0);
    GiveFocusBack();
  }
}

bool GenericScreen::IsOwnWindow(const BaseWindow* pWindow) const {
  const BaseWindow* pTop = pWindow;
  while (pTop && pTop->GetParent()) pTop = pTop->GetParent();
  return pTop && pTop->GetScreen() == this;
}

void GenericScreen::GiveFocusBack() {
  const ZymPtr<BaseWindow> pWindow = std::move(m_pFocusBefore);
  WindowsService& windows = WindowsService::Instance();
  BaseWindow* pRoot = windows.GetActiveScreenRoot();
  // The screen on show has put its cursor somewhere of its own since; or
  // the window went with the screen it belonged to (the answer led to
  // another screen), and that screen's cursor is its own business.
  if (!pWindow || IsInTree(pRoot, windows.GetFocusedWindow()) || !IsInTree(pRoot, pWindow.Get())) return;
  windows.FocusOn(pWindow.Get(), false);
}

void GenericScreen::Kill() {
  for (int32_t i = m_iCount - 1; i >= 0; --i) {
    if (m_aAlerts[i].m_bBlocking) GameFlow::LowerInputBlock();
    m_aAlerts[i].Clear();
  }
  m_iCount = 0;
  m_pFocusBefore = nullptr;
  DropPresentation();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillAllChildren(this);
  m_pRootWindow = nullptr;
  g_kill = false;
}

void GenericScreen::DropPresentation() {
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  if (m_pPopUp) {
    ZymPtr<PopUp> pPopUp = m_pPopUp;
    m_pPopUp = nullptr;
    pPopUp->Hide();
    if (pTaskMan) pTaskMan->KillChild(this, pPopUp.Get());
  }
  if (m_pRootWindow) {
    ZymPtr<BaseWindow> pRoot = m_pRootWindow;
    m_pRootWindow = nullptr;
    if (pTaskMan) pTaskMan->KillChild(this, pRoot.Get());
  }
  // The grid hung under the root window that went.
  m_pGridList = nullptr;
  m_iOption = 0;
  m_uRows = 0;
  m_uColumns = 0;
}

void GenericScreen::Enpushify() {
  if (g_kill || m_pPopUp || m_iCount == 0) return;
  const AlertInfo& alert = m_aAlerts[m_iCount - 1];
  uint32_t n = 0;
  for (const XString& option : alert.m_aOptions) n += option.IsEmpty() ? 0 : 1;
  const uint32_t rows = n < 4 ? 1 : 2;

  m_pPopUp = PopUp::Create(m_vAlertPosition, alert.m_strText.c_str(), this, kTextJustification_Centre, rows);
  if (m_pPopUp) {
    m_pPopUp->SetMinWidth(kAlertMinWidth);
    m_pPopUp->OffsetText(XVector3{0.0f, 8.0f, 0.0f});
    m_pPopUp->SetTextSize(kAlertTextSize);
    m_pPopUp->Show();
  }
  m_iOption = 0;

  ZymPtr<FrontEndCallback> callbacks[kMaxOptions] = {
      FE::Bind(&GenericScreen::OnSelect, this), FE::Bind(&GenericScreen::OnCancel, this),
      FE::Bind(&GenericScreen::OnAlternate1, this), FE::Bind(&GenericScreen::OnAlternate2, this)};
  const uint32_t columns = n < 4 ? n : 2;

  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseWindow);
  m_pRootWindow = ZymPtr<BaseWindow>(pObject ? ZymFromPrimaryInterface<BaseWindow>(pObject.Get()) : nullptr);
  if (!m_pRootWindow) {
    g_PlobsVAZ_LogContext.Error().PrintF("GenericScreen: no root window for alert %s\n", alert.m_strIdentifier.c_str());
    return;
  }
  m_pRootWindow->SetIdentifier("Root Window");
  m_pRootWindow->OnCursorOver();
  m_pRootWindow->SetScreen(this);
  m_pRootWindow->SetRelativePosition(g_App->GetHudCentre());
  m_pRootWindow->SetLayer(kRootLayer);
  m_pRootWindow->Initialize();
  // Back answers the question with its second option, the "No" every
  // question of the game puts there, as the player expects of Escape; a
  // question without one is left to its buttons (its caller awaits only
  // the options it offers).
  if (!alert.m_aOptions[1].IsEmpty()) m_pRootWindow->SetCallbackOnCircle(callbacks[1]);
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, m_pRootWindow.Get());
    pTaskMan->m_bTreeChanged = 1;
  }

  // An alert without options shows its pop-up alone.
  if (n == 0 || !m_pPopUp) return;
  const uint32_t lines = m_pPopUp->GetNumLines();
  const XVector3 line = m_pPopUp->GetLinePosition(lines > 0 ? lines - 1 : 0);
  XVector3 at = {line.x + m_vAlertPosition.x - 3.0f, line.y - 25.0f + m_vAlertPosition.y - 17.5f,
                 m_vAlertPosition.z + line.z};
  if (rows == 2) at.y -= 35.0f;
  const XVector2f size = {m_pPopUp->GetWidth() - 25.0f, (float)rows * 35.0f};

  // The button grid: one button per option that has a text, named and
  // bound by the option's place.
  GridList* pGrid = CreateGridListBox(kChoicesName, at, size, float(rows), float(columns), this);
  if (!pGrid) return;
  pGrid->ShowBackground(false);
  // The buttons are drawn with the pop-up's text, over its box and the dark
  // background that shades the screens behind it; on this screen's own
  // first layer they lay under that shade and could hardly be read.
  pGrid->SetLayer((uint8_t)(m_pPopUp->GetLevel() + PopUp::kTextSceneOffset));
  m_uRows = rows;
  m_uColumns = columns;
  for (uint32_t k = 0; k < kMaxOptions; ++k) {
    if (alert.m_aOptions[k].IsEmpty()) continue;
    char name[16];
    std::snprintf(name, sizeof name, "Option%u", (unsigned)k);
    TextButtonGridItem* pButton = pGrid->AddTranslatedTextButtonGridItem(name, alert.m_aOptions[k], kButtonTextSize,
                                                                         callbacks[k], GridList::kNextIdentifier);
    if (pButton) pButton->SetJustification(kTextJustification_Centre);
  }
  SetCursor(pGrid);
}

// ---- Button handlers -------------------------------------------------------------------

void GenericScreen::Choose(int32_t option, uint32_t sound) {
  SoundService::Instance()->PlayFrontendSound(sound);
  m_iOption = option;
}

void GenericScreen::OnSelect() { Choose(1, kSoundSelect); }
void GenericScreen::OnCancel() { Choose(2, kSoundCancel); }
void GenericScreen::OnAlternate1() { Choose(3, kSoundSelect); }
void GenericScreen::OnAlternate2() { Choose(4, kSoundSelect); }

// ---- Screen operations -------------------------------------------------------------------

void GenericScreen::Initialize() {
  m_iLayoutFile = kNoLayout;
  // The screen base's set-up only: the alerts show over any screen and
  // leave the golf backdrop's logo alone.
  BaseScreen::Initialize();
  m_iCount = 0;
  m_iOption = 0;
  if (m_pRootWindow) m_pRootWindow->SetSelectable(false);
}

int32_t GenericScreen::LogicUpdate(uint32_t) { return 16; }

void GenericScreen::EnterAt(const XVector3&) {}

void GenericScreen::ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) {
  if (m_iCount != 0) BaseScreen::ProcessInput(time, mask, flags);
}

void GenericScreen::CleanUp() {
  while (m_iCount > 0) {
    const XString identifier = m_aAlerts[0].m_strIdentifier;
    const int32_t before = m_iCount;
    HideAlert(identifier.c_str());
    // Killing stops hiding; the records are dropped as they are.
    if (m_iCount == before) {
      for (AlertInfo& alert : m_aAlerts) alert.Clear();
      m_iCount = 0;
    }
  }
  DropPresentation();
  m_pFocusBefore = nullptr;
  RuvaBaseScreen::CleanUp();
}
