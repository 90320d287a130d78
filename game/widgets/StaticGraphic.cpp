/*
 * Builds a window around one sprite and keeps that sprite's frame, colour and scale in step with
 * the focus and the enabled state. Create stores the settings and hands the window to its parent;
 * Initialize then turns the resource name into a sprite set. After that, changes of look meet in
 * m_bLookChanged: Enable, Disable, ChangeIndexes and a change of focus set it, and UpdateMetrics
 * clears it once the sprite's arrays are written. Scale and visibility bypass the flag and are set
 * again at each GraphicUpdate.
 */
#include "widgets/StaticGraphic.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"

ZYM_DEFINE_CLASS_FULL(StaticGraphic, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3F8D2A61,
                      0xC4E7, 0x4A15, 0xB93E, 0x6D017C5AF248);
ZYM_INTERFACE_MAP(StaticGraphic, ZYM_INTERFACE(IXSerializable));

const XColor4ub StaticGraphic::kDisabledColour = {100, 100, 100, 255};
const XColor4ub StaticGraphic::kHoverColour = {255, 255, 255, 255};
const XColor4ub StaticGraphic::kNormalColour = {220, 220, 220, 255};
XVector2f StaticGraphic::c_vSize = {0.0f, 0.0f};

StaticGraphic::StaticGraphic() { SetIdentifier("StaticGraphic"); }

StaticGraphic::~StaticGraphic() = default;

ZymPtr<StaticGraphic> StaticGraphic::Create(const char* pIdentifier, const char* pResourceName,
                                            const XVector3& position, const XVector3& scale, uint32_t normalFrame,
                                            uint32_t hoverFrame, BaseWindow* pParent, BaseScreen* pScreen) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("StaticGraphic %s: no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_StaticGraphic);
  ZymPtr<StaticGraphic> p(pObject ? ZymFromPrimaryInterface<StaticGraphic>(pObject.Get()) : nullptr);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("StaticGraphic %s: the class makes no window\n",
                                         pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  p->SetRelativePosition(position);
  p->m_strResourceName = XString(pResourceName ? pResourceName : "");
  p->m_pOwner = pParent;
  p->SetIdentifier(pIdentifier ? pIdentifier : "");
  p->m_vScale = scale;
  p->m_uNormalFrame = normalFrame;
  p->m_uHoverFrame = hoverFrame;
  p->SetSize(XVector2f{2.0f * scale.x, 2.0f * scale.y});
  p->SetScreen(pScreen);
  // Comes last because adding the window initialises it, and Initialize reads the resource name,
  // owner, scale and frames stored above.
  pParent->AddChildWindow(p.Get());
  return p;
}

void StaticGraphic::Initialize() {
  BaseWindow::Initialize();
  const uint8_t layer = m_pOwner ? m_pOwner->GetLayer() : GetLayer();
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(m_strResourceName.c_str(), pInstance, layer, false);
  // The type is tested before the static_cast, which checks nothing itself; a resource of another
  // kind goes to the error branch.
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pGraphic = static_cast<XSpriteSetInstance*>(pInstance.Get());
    m_pGraphic->SetScale(m_vScale, false);
    UpdateMetrics();
    GetWindowPart().AddChild(*m_pGraphic);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("StaticGraphic %s: no sprite set \"%s\"\n", m_strIdentifier.c_str(),
                                         m_strResourceName.c_str());
  }
  SetSelectable(true);
}

void StaticGraphic::CleanUp() {
  if (m_pGraphic) {
    // Detached while m_pGraphic still points to it, and before the base clean-up, since the
    // window's part is needed for the removal.
    GetWindowPart().RemoveChild(*m_pGraphic);
    m_pGraphic->SetVisibility(false);
  }
  m_pGraphic = nullptr;
  BaseWindow::CleanUp();
}

// Reads the graphic's current scale, so the size grows with the hover pulse: a stored x scale of
// 0.6 gives a width between 1.2 and 1.4. The result refers to the shared vector, so copy it before
// asking another graphic.
const XVector2f& StaticGraphic::GetSize() {
  if (m_pGraphic) {
    const XVector3& scale = m_pGraphic->GetScale();
    c_vSize = XVector2f{2.0f * scale.x, 2.0f * scale.y};
  }
  return c_vSize;
}

void StaticGraphic::Enable() {
  if (IsEnabled()) return;
  BaseWindow::Enable();
  SetSelectable(true);
  // Set before the refresh: without a graphic UpdateMetrics returns early, and the flag stays up
  // for a later GraphicUpdate.
  m_bLookChanged = true;
  UpdateMetrics();
}

void StaticGraphic::Disable() {
  if (!IsEnabled()) return;
  BaseWindow::Disable();
  SetSelectable(false);
  m_bLookChanged = true;
  UpdateMetrics();
}

void StaticGraphic::ChangeIndexes(uint32_t normalFrame, uint32_t hoverFrame) {
  // Kept at 32 bits here, but only values up to 255 reach the sprite set unchanged.
  m_uNormalFrame = normalFrame;
  m_uHoverFrame = hoverFrame;
  m_bLookChanged = true;
  UpdateMetrics();
}

void StaticGraphic::UpdateMetrics() {
  if (!m_pGraphic) return;
  // One sprite must exist before the arrays are fetched, because element 0 of each is written
  // below.
  m_pGraphic->SetNumSprites(1);
  uint8_t* pVisible = m_pGraphic->EditSpriteVisibilities();
  uint8_t* pFrames = m_pGraphic->EditSpriteFrames();
  float* pOrientations = m_pGraphic->EditSpriteOrientations();
  XColor4ub* pColours = m_pGraphic->EditSpriteColors();
  if (!pVisible || !pFrames || !pOrientations || !pColours) return;
  pVisible[0] = 1;
  pOrientations[0] = 0.0f;
  // The sprite set holds 8-bit frame numbers.
  pFrames[0] = uint8_t(m_bHovered ? m_uHoverFrame : m_uNormalFrame);
  pColours[0] = !IsEnabled() ? kDisabledColour : (m_bHovered ? kHoverColour : kNormalColour);
  m_bLookChanged = false;
}

int32_t StaticGraphic::GraphicUpdate(uint32_t time) {
  FrontEndService* pManager = FrontEndService::Running();
  // Without a running front end the windows service is not asked, and the graphic counts as not
  // hovered.
  const bool bHovered = pManager && WindowsService::Instance().GetFocusedWindow() == this;
  if (bHovered != m_bHovered) {
    m_bHovered = bHovered;
    m_bLookChanged = true;
  }
  if (m_bLookChanged) UpdateMetrics();
  // Starts from the stored scale at each update, so pulses never add up. With an x scale of 0.6
  // the pulse moves between 0 and 0.6 / 6 = 0.1.
  XVector3 scale = m_vScale;
  if (m_bHovered) {
    const float pulse = std::fabs(std::cos(float(time) / kPulsePeriod)) * m_vScale.x / kPulseDivisor;
    scale = XVector3{m_vScale.x + pulse, m_vScale.x + pulse, m_vScale.z};
  }
  if (m_pGraphic) {
    m_pGraphic->SetVisibility(m_pOwner ? m_pOwner->IsVisible() : IsVisible());
    m_pGraphic->SetScale(scale, false);
  }
  BaseWindow::GraphicUpdate(time);
  return 0;
}
