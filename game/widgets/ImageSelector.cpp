/*
 * Runs a menu row that picks one of a list of named images. Left and right go through Step, which
 * moves the index, writes it to the bound variable and has UpdateValue rebuild the picture;
 * LogicUpdate works the other way and pulls a value changed elsewhere back into the row. Indexes
 * pass through Clamped before they pick a name, so the list may shrink or the bound value
 * overshoot. The arrows object lives from Initialize to CleanUp and so doubles as the sign that
 * the row is initialised.
 */
#include "widgets/ImageSelector.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "widgets/OptionMenuItem.h"

ZYM_DEFINE_CLASS_FULL(ImageSelector, XEntityClass, TextMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB5F6247E,
                      0x0E93, 0x4A1C, 0x9D67, 0x38C0E1F54A2B);
ZYM_INTERFACE_MAP(ImageSelector, ZYM_INTERFACE(IXSerializable));

namespace {

const XColor4ub kImageColour = {255, 255, 255, 255};

}  // namespace

ImageSelector::ImageSelector() = default;

ImageSelector::~ImageSelector() = default;

int32_t ImageSelector::LogicUpdate(uint32_t time) {
  TextMenuItem::LogicUpdate(time);
  if (m_pBoundValue) {
    // The comparison uses the clamped value, so an overshooting variable does not rebuild the
    // picture on every update: with 3 images a bound 7 becomes 2 once and then matches. The
    // variable itself keeps its 7 until the next step.
    const uint32_t index = Clamped(*m_pBoundValue);
    if (index != m_uCurrentIndex) {
      m_uCurrentIndex = index;
      UpdateValue();
    }
  }
  if (m_pArrows) m_pArrows->SetEnabled(IsEnabled());
  return 16;
}

int32_t ImageSelector::GraphicUpdate(uint32_t time) {
  TextMenuItem::GraphicUpdate(time);
  const XVector3 position = GraphicAbsolutePosition();
  const float spread = ArrowsHelper::Spread(GetItemSize(), HasCursorOver(), time);
  if (m_pArrowSprites) {
    m_pArrowSprites->SetPosition(position, false);
    m_pArrowSprites->SetVisibility(IsVisible());
  }
  if (m_pArrows) m_pArrows->Update(time, spread);
  if (m_pImage) {
    // A width of 400 and a ratio of 0.5 give 400 * 0.5 * 0.5 - 8, so the picture sits 92 right of
    // the row's place.
    const float x = position.x + GetWidth() * m_fImageOffsetRatio * 0.5f - kImageOffset;
    m_pImage->SetPosition(XVector3{x, position.y + kImageOffset, position.z}, false);
  }
  return 0;
}

int32_t ImageSelector::GetUpdateType() { return 6; }

void ImageSelector::Initialize() {
  TextMenuItem::Initialize();
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(OptionMenuItem::kArrowSpriteSet, pInstance, GetLayer(), false);
  // The type is checked before the cast below, because CreateInstance hands back a general
  // resource instance.
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pArrowSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageSelector %s: no sprite set \"%s\"; the row has no arrows\n",
                                         m_strIdentifier.c_str(), OptionMenuItem::kArrowSpriteSet);
  }
  // Both vectors are worked out once, from the width at this moment. A width factor of 0.5 puts
  // the first at x = 0; a width of 400 with an item size of 40 makes the second 180.
  const float width = GetWidth();
  m_pArrows =
      std::make_unique<ArrowsHelper>(m_pArrowSprites.Get(), XVector3{width * m_fWidthFactor - width / 2.0f, 0.0f, 0.0f},
                                     XVector3{(width - GetItemSize()) / 2.0f, 0.0f, 0.0f}, false);
  UpdateValue();
}

void ImageSelector::CleanUp() {
  if (m_pArrowSprites) m_pArrowSprites->SetVisibility(false);
  m_pArrowSprites = nullptr;
  if (m_pImage) m_pImage->SetVisibility(false);
  m_pImage = nullptr;
  m_ImageNames.clear();
  m_uImageCount = 0;
  m_pArrows.reset();
  TextMenuItem::CleanUp();
}

void ImageSelector::SetImageNames(const char** ppNames, unsigned count) {
  if (!ppNames && count != 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageSelector %s: %u images without a list; none kept\n",
                                         m_strIdentifier.c_str(), count);
    count = 0;
  }
  m_ImageNames.clear();
  m_ImageNames.reserve(count);
  for (unsigned i = 0; i < count; ++i) m_ImageNames.emplace_back(ppNames[i] ? ppNames[i] : "");
  m_uImageCount = count;
  m_uCurrentIndex = Clamped(m_uCurrentIndex);
  if (m_pArrows) UpdateValue();
}

uint32_t ImageSelector::Clamped(uint32_t index) const {
  // Without this test the count minus one would wrap round to the largest unsigned value.
  if (m_uImageCount == 0) return 0;
  return index < m_uImageCount ? index : m_uImageCount - 1;
}

void ImageSelector::UpdateValue() {
  // The old picture goes first, so a name that cannot be made leaves the row without a picture
  // rather than with the wrong one.
  if (m_pImage) m_pImage->SetVisibility(false);
  m_pImage = nullptr;
  if (m_uImageCount == 0) return;
  const XString& name = m_ImageNames[Clamped(m_uCurrentIndex)];
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(name.c_str(), pInstance, GetLayer(), false);
  if (ZYM_FAILED(r) || !pInstance) {
    g_PlobsVAZ_LogContext.Error().PrintF("ImageSelector %s: no image \"%s\"\n", m_strIdentifier.c_str(), name.c_str());
    return;
  }
  m_pImage = pInstance;
  m_pImage->SetVisibility(true);
  m_pImage->SetScale(XVector3{kImageScale, kImageScale, 1.0f}, false);
  if (m_pImage->GetResourceType() == kResourceDescriptorType_Bitmap)
    static_cast<XBitmapInstance*>(m_pImage.Get())->SetColor(kImageColour);
}

// Wraps at both ends: with 3 images, right from 2 gives 0 and left from 0 gives 2.
void ImageSelector::Step(int direction) {
  if (m_uImageCount == 0) return;
  const uint32_t last = m_uImageCount - 1;
  const uint32_t index = Clamped(m_uCurrentIndex);
  if (direction > 0)
    m_uCurrentIndex = index < last ? index + 1 : 0;
  else
    m_uCurrentIndex = index > 0 ? index - 1 : last;
  // Without this write the next LogicUpdate would read the old value and undo the step.
  if (m_pBoundValue) *m_pBoundValue = m_uCurrentIndex;
  FrontEndService::Instance().PlaySound(kStepSound);
  UpdateValue();
}

void ImageSelector::OnLeft() {
  if (IsEnabled()) Step(-1);
  TextMenuItem::OnLeft();
}

void ImageSelector::OnRight() {
  if (IsEnabled()) Step(1);
  TextMenuItem::OnRight();
}

IXResourceInstance* ImageSelector::pResource() const { return m_pArrowSprites.Get(); }
