/*
 * Opens a modal text box on a screen and reports how the typing ended. Create hangs the box under
 * the screen's root window, and Initialize then adds the backdrop, the text label and the typing
 * limits. Each LogicUpdate drives the inherited keyboard helper, whose okay and cancel calls end
 * in the two stored callbacks. The class-wide instance pointer names the box constructed last.
 */
#include "widgets/SWKeyboard2.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(SWKeyboard2, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xBA56D93F, 0xEF82,
                      0x4CD2, 0xA58F, 0xFA1AFD95F620);
ZYM_INTERFACE_MAP(SWKeyboard2, ZYM_INTERFACE(IXSerializable));

SWKeyboard2* SWKeyboard2::c_pTheInstance = nullptr;

// A second box takes over the instance pointer from the first. Destroying the second then leaves
// the pointer null, even if the first still exists.
SWKeyboard2::SWKeyboard2() {
  c_pTheInstance = this;
  m_eBoxType = MenuBox::kBoxType_MenuItem;
  SetModal(true);
}

SWKeyboard2::~SWKeyboard2() {
  // Only while it names this box: destroying an older box leaves a newer
  // one open.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

ZymPtr<SWKeyboard2> SWKeyboard2::Create(const char* pTitleKey, const ZymPtr<FrontEndCallback>& pAccept,
                                        BaseScreen* pScreen, const ZymPtr<FrontEndCallback>& pCancel) {
  // The root is checked before anything is made, because constructing a box would already change
  // the instance pointer.
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (!pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("SWKeyboard2: no screen to open the keyboard on\n");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_SWKeyboard2);
  ZymPtr<SWKeyboard2> pBox(pObject ? ZymFromPrimaryInterface<SWKeyboard2>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("SWKeyboard2: the class made no keyboard\n");
    return nullptr;
  }
  pBox->SetSize(XVector2f{kWidth, kHeight});
  pBox->SetRelativePosition(XVector3{240.0f, 160.0f, 0.0f}, false);
  pBox->SetColour(XColor4ub{0, 128, 128, 255});
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetIdentifier(kIdentifier);
  pBox->m_pAccept = pAccept;
  pBox->m_pCancel = pCancel;
  pBox->SetScreen(pScreen);
  pRoot->AddChildWindow(pBox.Get());
  return pBox;
}

void SWKeyboard2::Initialize() {
  SetLayer(kBoxLayer);
  WindowBox::Initialize();
  InitKeyboard();
  SetMaxLength(kMaxLength);

  // The box works without its backdrop: when none can be made, only this block is skipped. At 300
  // by 110 it reaches 15 past each side of the 270 wide box.
  m_pBackdrop = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pBackdrop) {
    m_pBackdrop->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, m_pBackdrop.Get());
    if (IXResourceInstance* pGraphic = pResource()) m_pBackdrop->AttachToGraphic(pGraphic);
    m_pBackdrop->SetScene(kBackdropLayer);
    m_pBackdrop->SetSize(300.0f, 110.0f);
    m_pBackdrop->SetVisibility(true);
    m_pBackdrop->SetPosition(XVector3{0.0f, 5.0f, 0.0f});
    m_pBackdrop->DisplayDarkBackground(true);
  }

  SetMaxWidth(kMaxTextWidth);
  // The text starts 108 left of the centre, so at the 215 width limit it ends at 107, inside the
  // box's half-width of 135.
  StaticText* pText = StaticText::Create(kTextIdentifier, GetText().c_str(), XVector3{-108.0f, -10.0f, 0.0f}, false,
                                         kTextJustification_Left, 25.0f, this, kTextLayer);
  if (pText) {
    SetTextItem(pText);
    pText->SetMaxWidth(kLabelMaxWidth);
    pText->SetWidth();
  }
  if (m_pFrame) {
    m_pFrame->SetScene(kBoxLayer);
    m_pFrame->SetPosition(XVector3{0.0f, -10.0f, 0.0f});
  }
}

void SWKeyboard2::CleanUp() { WindowBox::CleanUp(); }

int32_t SWKeyboard2::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  TickKeyboard();
  return 16;
}

int32_t SWKeyboard2::GraphicUpdate(uint32_t time) {
  WindowBox::GraphicUpdate(time);
  return 0;
}

void SWKeyboard2::Show() { BaseWindow::Show(); }

// The box is only ever widened. A title 300 wide takes it from 270 to 350, and a second call then
// changes nothing, since 300 is below 350.
void SWKeyboard2::FitToTitle() {
  StaticText* pTitle = GetTitle();
  if (!pTitle) return;
  const float width = pTitle->GetTextWidth();
  if (width > GetSize().x) SetSize(XVector2f{width + kTitleMargin, GetSize().y});
}

uint8_t SWKeyboard2::GetLayer() { return BaseWindow::GetLayer(); }

// Only queues the callback; the box stays open and keeps its text for the opener to read.
void SWKeyboard2::KeyboardOkay() {
  if (m_pAccept) m_pAccept->queueUp(kIdentifier, (uint32_t)-1);
}

void SWKeyboard2::KeyboardCancel() {
  if (m_pCancel) m_pCancel->queueUp(kIdentifier, (uint32_t)-1);
}
