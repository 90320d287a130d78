/*
 * Shows a stepped level as bars between two arrows and changes it on Left, Right or a click.
 * Initialize builds the sprites and the label; after that LogicUpdate copies the bound level into
 * m_uValue, and GraphicUpdate places and lights everything from that copy. OnLMB turns a click
 * into OnLeft or OnRight, and both end in Step, which changes m_uValue and the bound level
 * together. A sprite set or label that could not be made stays null, and the steps that use it are
 * skipped.
 */
#include "widgets/VolumeItem.h"

#include <algorithm>
#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"
#include "widgets/ImageMenuItem.h"

ZYM_DEFINE_CLASS_FULL(VolumeItem, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x63276A30,
                      0xA86B, 0x4632, 0x90FB, 0xED533C75D5B0);
ZYM_INTERFACE_MAP(VolumeItem, ZYM_INTERFACE(IXSerializable));

namespace {

// The bars' frames on the 4 x 4 grid of 16 x 32 pixel cells.
constexpr uint32_t kFirstBarFrame = 12;
constexpr float kBarStep = 8.0f;

// The resource type is checked before the cast, as static_cast makes no check of its own; a failed
// load gives null, and the row goes on without that part.
ZymPtr<XSpriteSetInstance> MakeSet(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(pName, pInstance, scene, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Warning().PrintF("VolumeItem: the sprite set \"%s\" did not load\n", pName);
    return nullptr;
  }
  return ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
}

}  // namespace

VolumeItem::VolumeItem() = default;

VolumeItem::~VolumeItem() {
  // The helper was built on the raw m_pArrowSprites pointer, so it goes before that set is let go.
  m_pArrows.reset();
  m_pLabel = nullptr;
  m_pBars = nullptr;
  m_pArrowSprites = nullptr;
}

float VolumeItem::GetWidth() const { return std::max(BaseMenuItem::GetWidth(), kLeastWidth); }

void VolumeItem::Initialize() {
  BaseMenuItem::Initialize();
  SetVisible(true);
  SetMinWidth(std::max(GetMinWidth(), kLeastWidth));
  const float width = GetWidth();
  BaseWindow* pParent = GetParent();
  IXResourceInstance* pParentGraphic = pParent ? pParent->pResource() : nullptr;

  m_pArrowSprites = MakeSet("WindowBox", GetLayer());
  if (m_pArrowSprites) {
    if (pParentGraphic) pParentGraphic->AppendChild(m_pArrowSprites.Get(), nullptr);
    m_pArrows = std::make_unique<ArrowsHelper>(m_pArrowSprites.Get(),
                                               XVector3{width / 2.0f - 10.0f - kControlWidth, 0.0f, 0.0f},
                                               XVector3{width / 2.0f - 10.0f, 0.0f, 0.0f}, false);
  }
  m_pBars = MakeSet("icons05", GetLayer());
  if (m_pBars) {
    if (pParentGraphic) pParentGraphic->AppendChild(m_pBars.Get(), nullptr);
    // Two sprites for each bar: 0 to 3 white for lit, 4 to 7 black for unlit, so lighting a bar
    // only means switching which of its pair shows.
    if (ImageMenuItem::SetupSpriteSet(m_pBars, 2 * kBars, 4, 4, XVector2f{16.0f, 32.0f}, 0.0f)) {
      uint8_t* pFrames = m_pBars->EditSpriteFrames();
      XColor4ub* pColours = m_pBars->EditSpriteColors();
      XVector2f* pSizes = m_pBars->EditSpriteSizes();
      float* pTurns = m_pBars->EditSpriteOrientations();
      uint8_t* pVisible = m_pBars->EditSpriteVisibilities();
      for (uint32_t i = 0; i < 2 * kBars; ++i) {
        if (pFrames) pFrames[i] = static_cast<uint8_t>(kFirstBarFrame + i % kBars);
        if (pColours) pColours[i] = i < kBars ? XColor4ub{255, 255, 255, 255} : XColor4ub{0, 0, 0, 255};
        if (pSizes) pSizes[i] = XVector2f{4.0f, 8.0f};
        if (pTurns) pTurns[i] = 0.0f;
        if (pVisible) pVisible[i] = 0;
      }
    }
  }
  m_pLabel = LimitedSizeText::Create(TextMan::GetText(m_strLabelKey.c_str()).c_str(), width - kControlWidth,
                                     GetItemSize() / 2.0f, GetLayer(), XVector3{0.0f, 0.0f, 0.0f}, GetColour(),
                                     XColor4ub{0, 0, 0, 255}, false);
  if (m_pLabel) {
    m_pLabel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pLabel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    m_pLabel->SetJustification(kTextJustification_Left);
  }
}

void VolumeItem::CleanUp() { BaseMenuItem::CleanUp(); }

int32_t VolumeItem::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  // Without a bound level m_uValue keeps what Step last gave it. The bound variable must outlive
  // the row or be unbound first, as it is read on each update.
  if (m_pBound) m_uValue = *m_pBound;
  return 16;
}

int32_t VolumeItem::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  const float width = GetWidth();
  const bool bVisible = IsVisible();
  const bool bCursor = HasCursorOver();
  if (m_pLabel) {
    const XVector3 at = GetWindowPart().GetAbsolutePosition();
    m_pLabel->SetPosition(XVector3{at.x - width / 2.0f, at.y, at.z});
    if (!IsEnabled()) {
      m_pLabel->SetColor(GetDisabledColour());
      m_pLabel->SetBackColor(XColor4ub{0, 0, 0, 255});
    } else if (bCursor) {
      m_pLabel->SetColor(m_HighlightColour);
      m_pLabel->SetBackColor(XColor4ub{0, 0, 0, 0});
    } else {
      m_pLabel->SetColor(GetColour());
      m_pLabel->SetBackColor(XColor4ub{0, 0, 0, 255});
    }
    m_pLabel->SetVisibility(bVisible);
  }
  const XVector3 own = RelativePosition();
  const XVector3 parent = GetParent() ? GetParent()->RelativePosition() : XVector3{0.0f, 0.0f, 0.0f};
  // The right arrow's x: a row 200 wide with both offsets 0 gives 90, which puts the left arrow at
  // 44 and the bars from 54 to 78.
  const float f = width / 2.0f + own.x + parent.x - 10.0f;
  const float y = own.y + parent.y;
  const float z = own.z + parent.z;
  if (m_pArrows) {
    m_pArrows->SetPosition(XVector3{f - 46.0f, y, z}, XVector3{f, y, z});
    m_pArrows->SetVisible(bVisible, bVisible);
    float spread = GetItemSize() * 0.5f / ArrowsHelper::kSpreadDivisor;
    // The pulse swings 0.05 either way and repeats about every 471 units of time (2 pi x 75).
    if (bCursor) spread += 0.05f * static_cast<float>(std::cos(static_cast<double>(time) / 75.0));
    m_pArrows->Update(time, spread);
  }
  // The count check keeps the writes below inside the arrays when the set-up in Initialize failed.
  if (m_pBars && m_pBars->GetNumSprites() >= 2 * kBars) {
    XCoord3f* pPositions = m_pBars->EditSpritePositions();
    uint8_t* pVisible = m_pBars->EditSpriteVisibilities();
    for (uint32_t k = 1; k <= kBars && pPositions && pVisible; ++k) {
      const XCoord3f at{f - 36.0f + kBarStep * static_cast<float>(k - 1), y, z};
      pPositions[k - 1] = at;
      pPositions[kBars + k - 1] = at;
      // k counts from 1, so level 0 lights nothing and level 2 lights the first two bars; a level
      // above 4 lights all four.
      const bool bLit = m_uValue >= k && bVisible;
      pVisible[k - 1] = bLit ? 1 : 0;
      pVisible[kBars + k - 1] = (!bLit && bVisible) ? 1 : 0;
    }
  }
  return 0;
}

const XVector2f& VolumeItem::GetSize() {
  m_vSize = XVector2f{GetWidth(), GetItemSize() / 2.0f};
  return m_vSize;
}

void VolumeItem::Step(bool bRight) {
  // Adding 1 to the level, rather than taking 1 from the count, keeps a count of 0 from wrapping:
  // Right is then refused. With a count of 5, level 3 steps to 4 and 4 stays.
  const bool bCanStep = bRight ? m_uValue + 1 < m_uStepCount : m_uValue > 0;
  if (bCanStep) {
    m_uValue = bRight ? m_uValue + 1 : m_uValue - 1;
    // Written back at once, or the next LogicUpdate would bring the old level back.
    if (m_pBound) *m_pBound = m_uValue;
    FrontEndService::Instance().PlaySound(6);
  } else {
    FrontEndService::Instance().PlaySound(2);
  }
  // BaseWindow is named because the virtual OnRight or OnLeft would lead back into Step without
  // end. The new level is already stored by now.
  if (bRight)
    BaseWindow::OnRight();
  else
    BaseWindow::OnLeft();
}

void VolumeItem::OnLeft() { Step(false); }

void VolumeItem::OnRight() { Step(true); }

void VolumeItem::OnLMB() {
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  float e = 0.0f;
  for (const XVector3& corner : GetCorners()) e = std::max(e, corner.x);
  const float x = pInput->GetMouseLocation().x;
  // With the right edge at 500, x below 428 is ignored, 428 up to 464 steps left, and 464 onwards
  // steps right.
  if (x < e - kControlWidth) return;
  if (x < e - kControlWidth / 2.0f)
    OnLeft();
  else
    OnRight();
}

IXResourceInstance* VolumeItem::pResource() const { return m_pBars.Get(); }

// False even though Initialize adds the label as a task child.
bool VolumeItem::HasChildren() const { return false; }

void VolumeItem::UpdateBackground() {
  if (!m_pBackgroundBox) return;
  m_pBackgroundBox->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
  m_pBackgroundBox->SetSize(GetWidth() + 20.0f, 1.5f * GetItemHeight());
  m_pBackgroundBox->SetVisibility(IsVisible() && IsNavigable());
  m_pBackgroundBox->SetHighlight(IsNavigable() && HasCursorOver());
}
