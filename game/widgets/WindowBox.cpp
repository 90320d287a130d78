#include "widgets/WindowBox.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "landscape/LandscapeService.h"
#include "tasks/TaskMan.h"
#include "widgets/UIDecorHelper.h"

ZYM_DEFINE_CLASS_FULL(WindowBox, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C9A51E2, 0x7B04,
                      0x4E6D, 0xA1F8, 0x5D2B93C0E71A);
ZYM_INTERFACE_MAP(WindowBox, ZYM_INTERFACE(IXSerializable));

const XColor4ub WindowBox::cBlack = {0, 0, 0, 255};
uint32_t WindowBox::c_uInstanceCount = 0;

namespace {

// The engine's empty resource, the node the frame is attached to.
const char* const kGraphicName = "Null";

}  // namespace

WindowBox::WindowBox() { ++c_uInstanceCount; }

WindowBox::~WindowBox() {
  --c_uInstanceCount;
  m_pFrame = nullptr;
  m_pGraphic = nullptr;
}

ZymPtr<WindowBox> WindowBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                    const XVector2f& size, float sizeArgument, unsigned char /*layer*/,
                                    BaseWindow* pParent, BaseScreen* pScreen) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("WindowBox: \"%s\" has no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WindowBox);
  ZymPtr<WindowBox> pBox(pObject ? ZymFromPrimaryInterface<WindowBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("WindowBox: the class made no box\n");
    return nullptr;
  }
  pBox->SetRelativePosition(position, false);
  pBox->m_fSizeArgument = sizeArgument;
  pBox->SetSize(size);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  pParent->AddChildWindow(pBox.Get());
  return pBox;
}

void WindowBox::Initialize() {
  BaseWindow::Initialize();
  m_fTitleSize = kTitleSize;
  InitSprites();
  XString titleId = GetIdentifier();
  titleId += ".Title";
  // The title stands centred over the frame (on its bottom line): justified
  // left from the box's centre it ran off centre, and a long title past the
  // frame's right edge.
  m_pTitle = StaticText::Create(titleId.c_str(), m_strTitle.c_str(), XVector3{0.0f, 0.0f, 0.0f}, false,
                                kTextJustification_Bottom, m_fTitleSize, this, GetLayer());
  if (BaseScreen* pScreen = GetScreen()) {
    pScreen->IncrementLayersUsed(1);
    m_bLayerTaken = true;
  }
  m_bLayoutChanged = true;
}

void WindowBox::InitSprites() {
  ZymPtr<IXResourceInstance> pGraphic;
  if (ZYM_FAILED(GRM::CreateInstance(kGraphicName, pGraphic, GetLayer(), false)) || !pGraphic) {
    g_PlobsVAZ_LogContext.Error().PrintF("WindowBox: \"%s\" has no graphic to hang its frame on\n",
                                         GetIdentifier().c_str());
    return;
  }
  m_pGraphic = pGraphic;
  // The graphic hangs on the window's own node, at its centre, so that it
  // stays at the box's place when the box or a parent moves.
  GetWindowPart().AddChild(*m_pGraphic);
  m_pGraphic->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
  m_pFrame = MenuBox::Create(m_eBoxType);
  if (!m_pFrame) return;
  // The panel lies in the scene below the box's own, where the boxes of
  // its menu's rows go (a row's box goes below its text), made before them:
  // the rows, their boxes and the cursor's frame round a row are drawn over
  // the panel, not dimmed under it. In the first front-end scene it stays.
  const unsigned char layer = GetLayer();
  m_pFrame->SetScene(layer > BaseScreen::kBaseLayer ? (unsigned char)(layer - 1) : layer);
  m_pFrame->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, m_pFrame.Get());
  m_pFrame->AttachToGraphic(m_pGraphic.Get());
  m_pFrame->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
  m_pFrame->SetAsListBox();
}

int32_t WindowBox::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  UpdateBackground();
  if (m_pTitle) {
    const float h = GetSize().y;
    const float t = UIDecorHelper::GetFrameTopLeftDimension().y;
    m_pTitle->SetRelativePosition(XVector3{0.0f, h / 2.0f + t / 2.0f + kTitleGap, 0.0f});
    if (m_bTitleFitsFrame) {
      // The fit only ever shrinks the text: it starts from the title size
      // each time, so a shorter title that follows a long one is not left
      // small.
      m_pTitle->SetTextSize(m_fTitleSize);
      m_pTitle->SetMaxWidth(GetTitleRoom());
    }
    m_pTitle->SetLabel(m_strTitle.c_str());
    m_pTitle->SetColour(LandscapeService::Instance().GetThemeTextColour());
    m_pTitle->SetInactiveBackColour(cBlack);
  }
  return 16;
}

float WindowBox::GetTitleRoom() {
  // The title is centred; the frame's outer edges lie at half the box's
  // width either side.
  const float room = GetSize().x - UIDecorHelper::GetFrameTopLeftDimension().x;
  return room > 0.0f ? room : 0.0f;
}

void WindowBox::UpdateBackground() {
  if (!m_pFrame) return;
  const XVector2f& size = GetSize();
  m_pFrame->SetSize(size.x, size.y);
  m_pFrame->SetHighlight(m_bHighlightWhenActive && BaseWindow::HasCursorOver(this) != nullptr);
  // A hidden box shows no frame either: the scorecard's hidden layout
  // boxes drew their empty frames over its tally.
  m_pFrame->SetVisibility(IsVisible() && !m_bFrameTransparent);
}

int32_t WindowBox::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  return 0;
}

int32_t WindowBox::GetUpdateType() { return 6; }

void WindowBox::CleanUp() {
  if (m_bLayerTaken) {
    if (BaseScreen* pScreen = GetScreen()) pScreen->DecrementLayersUsed(1);
    m_bLayerTaken = false;
  }
  BaseWindow::CleanUp();
}

void WindowBox::SetSize(const XVector2f& size) {
  XVector2f s = size;
  if (s.x < m_vMinSize.x) s.x = m_vMinSize.x;
  if (s.y < m_vMinSize.y) s.y = m_vMinSize.y;
  const XVector2f& current = GetSize();
  if (s.x != current.x || s.y != current.y) m_bLayoutChanged = true;
  BaseWindow::SetSize(s);
}

void WindowBox::Show() { BaseWindow::Show(); }

IXResourceInstance* WindowBox::pResource() const { return m_pGraphic.Get(); }

void WindowBox::SetRelativePosition(const XVector3& position, bool bKeepLayout) {
  BaseWindow::SetRelativePosition(position);
  if (!bKeepLayout) m_bLayoutChanged = true;
}

void WindowBox::SetMinSize(const XVector2f& size) {
  m_vMinSize = size;
  SetSize(size);
}

void WindowBox::SetTitle(const char* pTitleKey) {
  m_strTitle = XString(pTitleKey ? pTitleKey : "");
  if (m_pTitle) m_pTitle->SetLabel(m_strTitle.c_str());
}
