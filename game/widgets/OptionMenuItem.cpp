/*
 * Shows one option text out of a list and shares its index with a variable of the caller. A key or
 * a click ends in Step, which picks the next usable option, writes the index to the bound
 * variable, plays a sound and shows the text. In the other direction, LogicUpdate notices when the
 * caller has changed the variable and follows it. Initialize creates m_pArrows even without
 * sprites, so that pointer also tells the other methods that the row is set up.
 */
#include "widgets/OptionMenuItem.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XRender/IXRenderManager.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "frontend/FrontEndService.h"
#include "input/RawInputTranslator.h"

ZYM_DEFINE_CLASS_FULL(OptionMenuItem, XEntityClass, EditMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xC07E35B1,
                      0x1A9F, 0x4D62, 0xB4E8, 0x93A15C2F07D6);
ZYM_INTERFACE_MAP(OptionMenuItem, ZYM_INTERFACE(IXSerializable));

const char* const OptionMenuItem::kEmptyOption = "OptionNames_Empty";
const char* const OptionMenuItem::kArrowSpriteSet = "WindowBox";

namespace {

// The scene layer of the debug outlines.
constexpr unsigned char kArrowOutlineLayer = 39;
// Lets GetOption return a reference even for an index outside the list.
const XString kNoOption;

// Draws the outline of the square of half-size h around the point.
void DrawSquare(IXRenderManager* pRender, const XVector3& centre, float h) {
  const XVector3 corners[4] = {{centre.x - h, centre.y + h, centre.z},
                               {centre.x + h, centre.y + h, centre.z},
                               {centre.x + h, centre.y - h, centre.z},
                               {centre.x - h, centre.y - h, centre.z}};
  // The modulo closes the outline: the fourth line runs from corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i)
    pRender->DrawDebugLine(kArrowOutlineLayer, corners[i], corners[(i + 1) % 4], 255, 255, 0, false);
}

}  // namespace

OptionMenuItem::OptionMenuItem() = default;

OptionMenuItem::~OptionMenuItem() = default;

ZymPtr<OptionMenuItem> OptionMenuItem::Create(const char* pIdentifier, const char* pLabelKey, float width,
                                              const char** ppOptions, unsigned count, unsigned* pBound, float fontSize,
                                              unsigned char layer, BaseWindow* pParent, float labelRatio) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("OptionMenuItem: %s has no parent window and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_OptionMenuItem);
  ZymPtr<OptionMenuItem> pItem(pObject ? ZymFromPrimaryInterface<OptionMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("OptionMenuItem: the class cannot be made\n");
    return nullptr;
  }
  // From here a null list has a count of 0, so the index becomes 0 and the value key empty without
  // the list being read.
  if (!ppOptions) count = 0;
  uint32_t index = pBound ? *pBound : 0;
  if (count == 0)
    index = 0;
  else if (index >= count)
    index = count - 1;
  const char* pValueKey = count != 0 && ppOptions[index] ? ppOptions[index] : "";
  // The label and value shares add up to 1: a label ratio of 0.4 leaves 0.6 of the row to the
  // value.
  pItem->EditMenuItem::SetProperties(pIdentifier, pLabelKey, pValueKey, width, fontSize, labelRatio, 1.0f - labelRatio,
                                     kTextJustification_Centre, layer, pParent);
  pItem->m_uCurrentIndex = index;
  // The variable stays the caller's and is read on every logic update, so it must outlive the row.
  pItem->m_pBoundValue = pBound;
  pItem->m_uOptionCount = count;
  pItem->SetOptions(ppOptions, count);
  pParent->AddChildWindow(pItem.Get());
  return pItem;
}

void OptionMenuItem::SetOptions(const char** ppOptions, unsigned count) {
  if (!ppOptions && count != 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("OptionMenuItem %s: %u options without a list; none kept\n",
                                         m_strIdentifier.c_str(), count);
    count = 0;
  }
  m_uOptionCount = count;
  m_Options.clear();
  m_Options.reserve(count);
  for (unsigned i = 0; i < count; ++i) m_Options.emplace_back(ppOptions[i] ? ppOptions[i] : "");
  // A shorter list can leave the old index past its end: index 4 with three new options becomes 2.
  // The bound variable is not rewritten here.
  m_uCurrentIndex = Clamped(m_uCurrentIndex);
  // Before Initialize there are no arrows and the text is left alone; Create has already passed
  // the first value through SetProperties.
  if (m_pArrows) SetValue(GetOption(m_uCurrentIndex));
  // A longer list given later does not enable the row again here; SetCallbackOnCross with a
  // callback does.
  if (count < 2) Disable();
}

// The reference points into the option list, so it is good only until the next SetOptions or
// CleanUp.
const XString& OptionMenuItem::GetOption(uint32_t index) const {
  return index < m_Options.size() ? m_Options[index] : kNoOption;
}

uint32_t OptionMenuItem::Clamped(uint32_t index) const {
  if (m_uOptionCount == 0) return 0;
  return index < m_uOptionCount ? index : m_uOptionCount - 1;
}

float OptionMenuItem::LeftHitX() const {
  const float width = GetWidth();
  // Measured from the middle of the row. With a width of 400 and a factor of 0.5 this is 200 - 200
  // + 10 = 10.
  return width * m_fWidthFactor - width / 2.0f + kLeftArrowInset;
}

// Half an item size in from the row's right edge: a width of 400 and an item size of 20 give 190.
float OptionMenuItem::RightHitX() const { return (GetWidth() - GetItemSize()) / 2.0f; }

// ---- Task and window operations ---------------------------------------------

int32_t OptionMenuItem::LogicUpdate(uint32_t time) {
  EditMenuItem::LogicUpdate(time);
  if (m_pBoundValue) {
    // The clamped index is compared, so with three options a bound value of 7 counts as 2. The
    // variable keeps its 7 until a step writes to it.
    const uint32_t index = Clamped(*m_pBoundValue);
    if (index != m_uCurrentIndex) {
      m_uCurrentIndex = index;
      SetValue(GetOption(index));
    }
  }
  if (m_pArrows) m_pArrows->SetEnabled(IsEnabled());
  return 16;
}

int32_t OptionMenuItem::GraphicUpdate(uint32_t time) {
  EditMenuItem::GraphicUpdate(time);
  const XVector3 position = GraphicAbsolutePosition();
  const float spread = ArrowsHelper::Spread(GetItemSize(), HasCursorOver(), time);
  if (m_pArrowSprites) {
    m_pArrowSprites->SetPosition(position, false);
    m_pArrowSprites->SetVisibility(IsVisible());
  }
  if (m_pArrows) m_pArrows->Update(time, spread);
  if (g_bShowMenuOutline) {
    if (IXRenderManager* pRender = ZymGetRenderManager()) {
      DrawSquare(pRender, XVector3{position.x + LeftHitX(), position.y, position.z}, kArrowHitHalfSize);
      DrawSquare(pRender, XVector3{position.x + RightHitX(), position.y, position.z}, kArrowHitHalfSize);
    }
  }
  return 0;
}

void OptionMenuItem::Initialize() {
  EditMenuItem::Initialize();
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(kArrowSpriteSet, pInstance, GetLayer(), false);
  // The resource type is checked before the static_cast below, because CreateInstance hands back a
  // general resource instance.
  if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pArrowSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("OptionMenuItem %s: no sprite set \"%s\"; the row has no arrows\n",
                                         m_strIdentifier.c_str(), kArrowSpriteSet);
  }
  // Made whether or not the sprites were found, as SetOptions takes this pointer as the sign that
  // the value text can be set.
  m_pArrows = std::make_unique<ArrowsHelper>(m_pArrowSprites.Get(), XVector3{LeftHitX(), 0.0f, 0.0f},
                                             XVector3{RightHitX(), 0.0f, 0.0f}, false);
  if (m_pValueText) m_pValueText->SetMaxWidth(m_pValueText->GetMaxWidth() - kArrowsWidth);
}

void OptionMenuItem::CleanUp() {
  if (m_pArrowSprites) m_pArrowSprites->SetVisibility(false);
  m_pArrowSprites = nullptr;
  m_Options.clear();
  // The count goes to 0 along with the list, so a later Step returns at once and Clamped gives 0.
  m_uOptionCount = 0;
  m_pArrows.reset();
  EditMenuItem::CleanUp();
}

std::array<XVector3, 4> OptionMenuItem::GetCorners() { return BaseWindow::GetCorners(); }

void OptionMenuItem::Step(int direction) {
  if (m_uOptionCount == 0) return;
  const uint32_t last = m_uOptionCount - 1;
  uint32_t index = Clamped(m_uCurrentIndex);
  const uint32_t start = index;
  // Wraps at both ends and skips empty options. From index 0 of "A", "OptionNames_Empty", "C", a
  // step right passes 1 and stops at 2, and a further step right wraps to 0. Coming back to the
  // start ends the loop when no other option is usable; the write-back and the sound still follow.
  for (;;) {
    if (direction > 0)
      index = index < last ? index + 1 : 0;
    else
      index = index > 0 ? index - 1 : last;
    if (index == start || m_Options[index] != kEmptyOption) break;
  }
  m_uCurrentIndex = index;
  if (m_pBoundValue) *m_pBoundValue = index;
  const uint8_t sound = direction > 0 ? m_nRightSound : m_nLeftSound;
  if (sound != kSilent) FrontEndService::Instance().PlaySound(sound);
  SetValue(m_Options[index]);
}

void OptionMenuItem::OnLeft() {
  if (IsEnabled()) Step(-1);
  // Runs for a disabled row too, and after the step, so whatever the base class does finds the
  // bound variable already updated.
  EditMenuItem::OnLeft();
}

void OptionMenuItem::OnRight() {
  if (IsEnabled()) Step(1);
  EditMenuItem::OnRight();
}

void OptionMenuItem::OnLMB() {
  RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  if (!pTranslator) return;
  const XVector3 mouse = pTranslator->GetMouseLocation();
  const XVector3 position = GraphicAbsolutePosition();
  const float left = position.x + LeftHitX();
  const float right = position.x + RightHitX();
  const float dy = std::fabs(mouse.y - position.y);
  // The arrows are drawn parted outwards from their hit points: a click on
  // the drawn arrow steps too, where it fell through to selecting the item
  // (the local match's "Add team" added the team shown instead of the
  // next).
  const XVector3 onSprites = {mouse.x - position.x, mouse.y - position.y, 0.0f};
  // Either test is enough for a step: the arrow as drawn, or the fixed square around its hit
  // point. The left arrow is tried first and each hit returns, so one click never steps twice.
  const bool bOnLeft = m_pArrows && m_pArrows->IsOnArrow(0, onSprites);
  const bool bOnRight = m_pArrows && m_pArrows->IsOnArrow(1, onSprites);
  if (bOnLeft || (std::fabs(mouse.x - left) <= kArrowHitHalfSize && dy <= kArrowHitHalfSize)) {
    OnLeft();
    return;
  }
  if (bOnRight || (std::fabs(mouse.x - right) <= kArrowHitHalfSize && dy <= kArrowHitHalfSize)) {
    OnRight();
    return;
  }
  if (!m_bValueAreaClickOnly) {
    OnCross();
    return;
  }
  // The value area lies between the two arrows' hit squares.
  const float centre = (left + right) / 2.0f;
  // With hit points at 10 and 190 from the row's middle, the centre is 100 and the half width 90 -
  // 8 = 82, so clicks from 18 to 182 select the row.
  const float halfWidth = (right - left) / 2.0f - kArrowHitHalfSize;
  if (std::fabs(mouse.x - centre) <= halfWidth && dy <= GetItemSize()) OnCross();
}

void OptionMenuItem::SetCallbackOnCross(const ZymPtr<FrontEndCallback>& pCallback) {
  EditMenuItem::SetCallbackOnCross(pCallback);
  // This also enables a row that SetOptions disabled for having fewer than two options, so the
  // order of the two calls matters.
  if (pCallback) Enable();
}

// Null before Initialize, after CleanUp and when the sprite set was not found.
IXResourceInstance* OptionMenuItem::pResource() const { return m_pArrowSprites.Get(); }

void OptionMenuItem::SetSoundOn(FE::CallbackEnum event, unsigned char sound) {
  // The base class gets every event; the copies kept here are what Step plays, and a value of
  // kSilent makes a step soundless.
  EditMenuItem::SetSoundOn(event, sound);
  if (event == FE::Left) m_nLeftSound = sound;
  if (event == FE::Right) m_nRightSound = sound;
}
