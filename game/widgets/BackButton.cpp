/*
 * Makes and runs a menu back button whose picture is a single sprite. Add builds the window,
 * places it and binds one callback to both inputs; Initialize later fetches the sprite, and
 * CleanUp lets it go. Between those two, GraphicUpdate reads the focus anew at each call and sets
 * the icon's scale, frame and visibility from it. GetSize works from the icon's current scale, so
 * the reported size pulses with the picture. Code that uses the icon after Initialize tests it for
 * null, so a failed sprite load leaves a window without a picture.
 */
#include "widgets/BackButton.h"

#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "widgets/FrontEndLayout.h"

ZYM_DEFINE_CLASS_FULL(BackButton, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7B3E90A4, 0x51C2,
                      0x4F0D, 0x9A63, 0x2E8D41B7C605);
ZYM_INTERFACE_MAP(BackButton, ZYM_INTERFACE(IXSerializable));

namespace {

// Shared by every back button, as GetSize hands out a reference.
XVector2f s_vSize = {0.0f, 0.0f};

}  // namespace

BackButton::BackButton() { SetIdentifier(kIdentifier); }

BackButton::~BackButton() = default;

ZymPtr<BackButton> BackButton::Add(BaseScreen* pScreen, BaseWindow* pParent, const ZymPtr<FrontEndCallback>& pSelect) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BackButton);
  ZymPtr<BackButton> pBack(pObject ? ZymFromPrimaryInterface<BackButton>(pObject.Get()) : nullptr);
  // The parent is tested only after the object is made; on this path the smart pointers release
  // whatever was created.
  if (!pBack || !pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("BackButton: a back button cannot be made\n");
    return nullptr;
  }
  pBack->SetAbsolutePosition(FE::kvBackButtonPosition);
  pBack->SetScreen(pScreen);
  pParent->AddChildWindow(pBack.Get());
  pBack->SetCallbackOnLMB(pSelect);
  pBack->SetCallbackOnCross(pSelect);
  return pBack;
}

void BackButton::Initialize() {
  // The window base's set-up would put the cross sound back to its default.
  TaskObject::Initialize();
  SetSoundOn(FE::Cross, kCrossSound);
  const uint8_t layer = GetParent() ? GetParent()->GetLayer() : GetLayer();
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(kIconName, pInstance, layer, false);
  // The resource type is checked before the downcast, since the static_cast itself verifies
  // nothing.
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pIcon = static_cast<XSpriteSetInstance*>(pInstance.Get());
    m_pIcon->SetScale(FE::kvBackButtonScale, false);
    m_pIcon->SetNumSprites(1);
    uint8_t* pFrames = m_pIcon->EditSpriteFrames();
    uint8_t* pVisible = m_pIcon->EditSpriteVisibilities();
    XColor4ub* pColours = m_pIcon->EditSpriteColors();
    float* pOrientations = m_pIcon->EditSpriteOrientations();
    if (pFrames && pVisible && pColours && pOrientations) {
      pFrames[0] = uint8_t(kNormalFrame);
      pVisible[0] = 1;
      pColours[0] = XColor4ub{255, 255, 255, 255};
      pOrientations[0] = 0.0f;
    }
    GetWindowPart().AddChild(*m_pIcon);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("BackButton: no sprite set \"%s\"\n", kIconName);
  }
  SetSelectable(true);
  SetIdentifier(kIdentifier);
}

void BackButton::CleanUp() {
  // The icon leaves the window's graphic while m_pIcon still refers to it; clearing the pointer
  // first would leave nothing to detach.
  if (m_pIcon) {
    GetWindowPart().RemoveChild(*m_pIcon);
    m_pIcon->SetVisibility(false);
  }
  m_pIcon = nullptr;
  BaseWindow::CleanUp();
}

int32_t BackButton::GraphicUpdate(uint32_t time) {
  XVector3 scale = FE::kvBackButtonScale;
  uint32_t frame = kNormalFrame;
  FrontEndService* pManager = FrontEndService::Running();
  if (pManager && WindowsService::Instance().GetFocusedWindow() == this) {
    // With a base x scale of 20, a is 4 and the pulse runs from 0 to 4, so x swings between 20 and
    // 24. The absolute value halves the cosine's period, giving a beat about every 864 ms (275
    // times pi). Y grows by the same amount, not in proportion to its own base.
    const float a = FE::kvBackButtonScale.x / kPulseDivisor;
    const float angle = float(time) / kPulsePeriod;
    const float pulse = std::fabs(a * std::cos(angle));
    scale.x = FE::kvBackButtonScale.x + pulse;
    scale.y = FE::kvBackButtonScale.y + pulse;
    frame = kFocusFrame;
  }
  if (m_pIcon) {
    m_pIcon->SetScale(scale, false);
    if (uint8_t* pFrames = m_pIcon->EditSpriteFrames()) pFrames[0] = uint8_t(frame);
    const bool bParentVisible = GetParent() ? GetParent()->IsVisible() : IsVisible();
    const bool bInput = pManager && WindowsService::Instance().CanAcceptInput(this);
    m_pIcon->SetVisibility(bParentVisible && bInput);
  }
  return BaseWindow::GraphicUpdate(time);
}

// The reference is to storage common to all back buttons, so copy the value before asking another
// one. An x scale of 24 reports a width of 48.
const XVector2f& BackButton::GetSize() {
  if (m_pIcon) {
    const XVector3& scale = m_pIcon->GetScale();
    s_vSize = XVector2f{2.0f * scale.x, 2.0f * scale.y};
  } else {
    s_vSize = XVector2f{0.0f, 0.0f};
  }
  return s_vSize;
}

bool BackButton::IsUsedInScreenCalculations() { return false; }
