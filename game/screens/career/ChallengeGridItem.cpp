/*
 * Draws a grid cell as a ball picture with a number on it, both attached to the cell's frame.
 * Initialize makes the two resources and writes the label from m_uNumber, so the number has to be
 * set earlier. After that the Update methods pass on what the base class has worked out: size goes
 * through Place, colours through UpdateScale, and visibility straight to both parts. Either part
 * may be missing if its resource could not be made, so each use tests its pointer.
 */
#include "screens/career/ChallengeGridItem.h"

#include <cstdio>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XTexFont.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "widgets/MenuBox.h"

ZYM_DEFINE_CLASS_FULL(ChallengeGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x49C31729,
                      0x743F, 0x4B0F, 0xA784, 0x5396CC08A68C);
ZYM_INTERFACE_MAP(ChallengeGridItem, ZYM_INTERFACE(IXSerializable));

namespace {
// Both are shares of the cell's width: how far the ball and label sit above the centre, and how
// large the ball is.
constexpr float kChallengeCellRaise = 0.1f;
constexpr float kChallengeCellBall = 0.5f;
const XColor4ub kChallengeCellPicture = {200, 200, 200, 200};
}  // namespace

ChallengeGridItem::ChallengeGridItem() = default;

ChallengeGridItem::~ChallengeGridItem() {
  m_pLabel = nullptr;
  m_pPicture = nullptr;
}

int32_t ChallengeGridItem::LogicUpdate(uint32_t time) {
  BaseGridItem::LogicUpdate(time);
  return 16;
}

void ChallengeGridItem::Initialize() {
  BaseGridItem::Initialize();
  // Without a frame graphic the picture and the label are still made, but they are attached to
  // nothing.
  const bool bFrame = m_pFrame && m_pFrame->pResource();
  ZymPtr<IXResourceInstance> pPicture;
  if (GRM::CreateInstance(kPictureResource, pPicture, kScene, false) == ZYM_OK && pPicture &&
      pPicture->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pPicture = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pPicture.Get()));
    if (bFrame) m_pFrame->AttachChild(m_pPicture.Get());
    m_pPicture->SetColor(kChallengeCellPicture);
    m_pPicture->SetVisibility(true);
    IXBaseResourceDescriptor* pDescriptor = m_pPicture->GetDescriptor();
    if (pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Bitmap) {
      XBitmapDescriptor* pBitmap = static_cast<XBitmapDescriptor*>(pDescriptor);
      const XString shown = pBitmap->GetSpriteShader() ? pBitmap->GetSpriteShader()->GetName() : XString();
      const size_t tail = std::strlen(kBallImageTail);
      // The image sits in the descriptor, not in this instance, so it is loaded only when the
      // current one is not the ball already. The end of the name is compared, which lets any path
      // in front of it pass; the length test keeps the pointer from starting before the text.
      const bool bBall =
          shown.GetLength() >= tail && std::strcmp(shown.c_str() + shown.GetLength() - tail, kBallImageTail) == 0;
      if (!bBall && pBitmap->GetSpriteShader()) pBitmap->LoadImage(kBallImage);
    }
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("ChallengeGridItem: %s has no \"%s\"\n", GetIdentifier().c_str(),
                                           kPictureResource);
  }
  ZymPtr<IXResourceInstance> pText;
  if (GRM::CreateInstance("Font", pText, kScene, false) == ZYM_OK && pText &&
      pText->GetResourceType() == kResourceDescriptorType_Text) {
    m_pLabel = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pText.Get()));
    if (bFrame) m_pFrame->AttachChild(m_pLabel.Get());
    char label[16];
    // The index counts from 0 and the label from 1, so index 0 shows "1". The text is written only
    // here, so a later SetNumber does not change the label.
    std::snprintf(label, sizeof label, "%d", int(m_uNumber + 1));
    m_pLabel->SetUTF8String(label, nullptr);
    m_pLabel->SetScale(XVector3{kLabelScale, kLabelScale, kLabelScale}, true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("ChallengeGridItem: %s has no \"Font\"\n", GetIdentifier().c_str());
  }
  Place();
}

// Derives everything from the current width, so it can be called again after any change of size: a
// cell 40 wide gets a ball scaled to 20, with ball and label raised by 4.
void ChallengeGridItem::Place() {
  const float w = GetSize().x;
  if (m_pPicture) {
    m_pPicture->SetScale(XVector3{kChallengeCellBall * w, kChallengeCellBall * w, 0.0f}, true);
    m_pPicture->SetPosition(XVector3{0.0f, kChallengeCellRaise * w, 0.0f}, true);
  }
  if (m_pLabel) m_pLabel->SetPosition(XVector3{0.0f, kChallengeCellRaise * w, 0.0f}, true);
}

void ChallengeGridItem::UpdateSize() {
  BaseGridItem::UpdateSize();
  Place();
}

// Recolours the parts as well, which is why UpdateFocus calls it. The icon colour replaces the one
// the picture got in Initialize.
void ChallengeGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  if (m_pLabel) {
    m_pLabel->SetColor(text);
    m_pLabel->SetBackColor(back);
  }
  if (m_pPicture) m_pPicture->SetColor(icon);
  if (m_pFrame) m_pFrame->SetColour(border);
}

void ChallengeGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  UpdateScale();
}

void ChallengeGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  const bool bVisible = IsVisible();
  if (m_pLabel) m_pLabel->SetVisibility(bVisible);
  if (m_pPicture) m_pPicture->SetVisibility(bVisible);
}
