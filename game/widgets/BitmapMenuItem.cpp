/*
 * Shows a named bitmap in a window and remembers the wanted size, visibility and frame apart from
 * the bitmap, so they outlast its replacement. Each setter stores the wish first, then applies it
 * or raises a pending flag if there is no bitmap. CreateResource puts the stored wishes on a new
 * bitmap and lowers the flags, while GraphicUpdate retries what still waits.
 */
#include "widgets/BitmapMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "sound/SoundMan.h"

ZYM_DEFINE_CLASS_FULL(BitmapMenuItem, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4A9E1F60,
                      0x7C25, 0x43B8, 0x8D1E, 0xF20B6A59C347);
ZYM_INTERFACE_MAP(BitmapMenuItem, ZYM_INTERFACE(IXSerializable));

BitmapMenuItem::BitmapMenuItem() = default;

BitmapMenuItem::~BitmapMenuItem() = default;

int32_t BitmapMenuItem::GraphicUpdate(uint32_t time) {
  if (m_bSizePending) {
    // Lowered before the call because SetSize raises it again while there is still no bitmap.
    m_bSizePending = false;
    SetSize(m_vBitmapSize);
  }
  if (m_bVisibilityPending) {
    m_bVisibilityPending = false;
    // This reaches the window itself even without a bitmap; the bitmap's own visibility comes from
    // m_bWantVisible when CreateResource makes one.
    SetVisible(m_bWantVisible);
  }
  if (m_bFramePending && m_pBitmap) {
    m_bFramePending = false;
    ApplyFrame();
  }
  BaseWindow::GraphicUpdate(time);
  return 0;
}

void BitmapMenuItem::Initialize() {
  // With no old bitmap, CreateResource starts at position zero and finds no parent graphic, so the
  // append below is what hangs the picture on the window.
  m_pBitmap = nullptr;
  if (CreateResource()) {
    if (IXResourceInstance* pGraphic = m_Impl.GetResource()) pGraphic->AppendChild(m_pBitmap.Get(), nullptr);
  }
  SetSelectable(true);
  SetIdentifier("BitmapMenuItem");
}

void BitmapMenuItem::CleanUp() { BaseWindow::CleanUp(); }

bool BitmapMenuItem::CreateResource() {
  XVector3 position = XVector3::Zero;
  IXResourceInstance* pParentGraphic = nullptr;
  if (m_pBitmap) {
    // Position and parent must be read before the old bitmap is let go. It goes before the new one
    // is made, so a failure leaves no bitmap and GetSize answers the stored size.
    position = m_pBitmap->GetPosition();
    pParentGraphic = m_pBitmap->GetParent();
    if (pParentGraphic) pParentGraphic->RemoveChild(m_pBitmap.Get());
    m_pBitmap = nullptr;
  }
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(m_strBitmapName.c_str(), pInstance, m_nBitmapLayer, false);
  // The type test is what makes the cast to XBitmapInstance below valid.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Error().PrintF("BitmapMenuItem %s: no bitmap \"%s\"; nothing is drawn\n",
                                         m_strIdentifier.c_str(), m_strBitmapName.c_str());
    return false;
  }
  m_pBitmap = static_cast<XBitmapInstance*>(pInstance.Get());
  if (pParentGraphic) pParentGraphic->AppendChild(m_pBitmap.Get(), nullptr);
  m_pBitmap->SetPosition(position, false);
  SetSize(m_vBitmapSize);
  if (m_bWantVisible)
    Show();
  else
    Hide();
  ApplyFrame();
  // Everything that waited for a bitmap is on it now.
  m_bSizePending = m_bVisibilityPending = m_bFramePending = false;
  return true;
}

void BitmapMenuItem::SetFrames(uint8_t normal, uint8_t highlighted) {
  m_nNormalFrame = normal;
  m_nHighlightedFrame = highlighted;
  if (m_pBitmap)
    ApplyFrame();
  else
    m_bFramePending = true;
}

void BitmapMenuItem::ApplyFrame() {
  if (!m_pBitmap) return;
  const uint8_t frame = m_bBitmapCursorOver ? m_nHighlightedFrame : m_nNormalFrame;
  m_pBitmap->SetFrame(frame);
}

void BitmapMenuItem::SetSize(const XVector2f& size) {
  m_vBitmapSize = size;
  // A size of 64 by 32 becomes a scale of 32 by 16, which GetSize doubles back to 64 by 32.
  if (m_pBitmap)
    m_pBitmap->SetScale(XVector3{size.x / 2.0f, size.y / 2.0f, 0.0f}, false);
  else
    m_bSizePending = true;
}

// The reference is to m_vReported, which the next call overwrites; copy the value to keep it.
const XVector2f& BitmapMenuItem::GetSize() {
  if (m_pBitmap) {
    const XVector3& scale = m_pBitmap->GetScale();
    m_vReported = XVector2f{2.0f * scale.x, 2.0f * scale.y};
  } else {
    m_vReported = m_vBitmapSize;
  }
  return m_vReported;
}

void BitmapMenuItem::Show() {
  m_bWantVisible = true;
  if (m_pBitmap) {
    m_pBitmap->SetVisibility(true);
    SetVisible(true);
  } else {
    m_bVisibilityPending = true;
  }
}

void BitmapMenuItem::Hide() {
  m_bWantVisible = false;
  if (m_pBitmap) {
    m_pBitmap->SetVisibility(false);
    SetVisible(false);
  } else {
    m_bVisibilityPending = true;
  }
}

void BitmapMenuItem::OnCursorOver() {
  // Set before ApplyFrame, which picks the frame from it. Without a bitmap the flag is still kept,
  // and CreateResource shows the right frame later.
  m_bBitmapCursorOver = true;
  ApplyFrame();
  BaseWindow::OnCursorOver();
}

void BitmapMenuItem::OnCursorOut() {
  m_bBitmapCursorOver = false;
  ApplyFrame();
  BaseWindow::OnCursorOut();
}

void BitmapMenuItem::OnLMB() {
  // A disabled item is silent, but the window's handler still runs.
  if (IsEnabled()) SoundMan::PlaySound(SoundMan::kBank_FrontEnd, kClickSound);
  BaseWindow::OnLMB();
}
