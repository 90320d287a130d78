/*
 * Extends a text menu row with a button at each end, drawn as a window box with a sprite on top.
 * The mouse position is sorted into left, text, right or outside by HitZone; LogicUpdate stores
 * the result as hover flags, OnLMB turns it into Square, Cross or Triangle, and UpdateBackground
 * draws from the flags. The left button counts as live only while the row has a Square callback.
 * Initialize creates the parts hidden, and UpdateBackground sizes, places and shows them.
 */
#include "screens/golfers/GolferMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"
#include "widgets/MenuBox.h"

ZYM_DEFINE_CLASS_FULL(GolferMenuItem, XEntityClass, TextMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xDBF55885,
                      0x6291, 0x4B4B, 0xA02A, 0xC18D0D8FC85A);
ZYM_INTERFACE_MAP(GolferMenuItem, ZYM_INTERFACE(IXSerializable));

namespace {
constexpr uint8_t kGolferRowScene = 23;
const XColor4ub kGolferRowLit = {255, 255, 255, 255};
const XColor4ub kGolferRowDim = {200, 200, 200, 255};
const XColor4ub kGolferRowOff = {200, 200, 200, 160};
const XColor4ub kGolferRowBoxOff = {255, 255, 255, 160};
}  // namespace

GolferMenuItem::GolferMenuItem() = default;

GolferMenuItem::~GolferMenuItem() {
  m_pSprites = nullptr;
  m_pRightBox = nullptr;
  m_pLeftBox = nullptr;
}

// Corners run top left, top right, bottom right, bottom left, with y growing upwards. If the
// button zone times the height is 30 and the row spans x 0 to 200, then 29 is left, 30 to 170 is
// text and 171 is right. Without a Square callback the left strip counts as outside, so it neither
// lights up nor falls through to the text.
GolferMenuItem::Zone GolferMenuItem::HitZone(const std::array<XVector3, 4>& corners, const XVector3& at,
                                             float itemHeight, bool bSquare) {
  const float left = corners[0].x, right = corners[1].x, top = corners[0].y, bottom = corners[2].y;
  if (at.x < left || at.x > right || at.y > top || at.y < bottom) return kZone_Outside;
  if (at.x < left + kButtonZone * itemHeight) return bSquare ? kZone_Left : kZone_Outside;
  if (at.x > right - kButtonZone * itemHeight) return kZone_Right;
  return kZone_Text;
}

int32_t GolferMenuItem::GetUpdateType() { return 6; }

void GolferMenuItem::Initialize() {
  TextMenuItem::Initialize();
  IXResourceInstance* pGraphic = pResource();
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  // Makes one hidden box, adds it to the task tree under this row and ties it to the row's
  // graphic. The result may be null, so later uses check it.
  auto makeBox = [&]() {
    ZymPtr<MenuBox> pBox = MenuBox::Create(MenuBox::kBoxType_Window);
    if (!pBox) return pBox;
    pBox->Initialize();
    if (pTaskMan) {
      pTaskMan->AddChild(this, pBox.Get());
      // Tells the task manager that its tree has a new child.
      pTaskMan->m_bTreeChanged = 1;
    }
    if (pGraphic) pBox->AttachToGraphic(pGraphic);
    pBox->SetVisibility(false);
    return pBox;
  };
  m_pLeftBox = makeBox();
  m_pRightBox = makeBox();
  ZymPtr<IXResourceInstance> pInstance;
  // The resource type is tested before the static cast below, which could not detect a wrong one
  // itself.
  if (GRM::CreateInstance("FE_menus", pInstance, kGolferRowScene, false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSprites = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    m_pSprites->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_pSprites->SetScale(XVector3{1.0f, 1.0f, 1.0f}, true);
    m_pSprites->SetVisibility(true);
    if (pGraphic) pGraphic->AppendChild(m_pSprites.Get(), nullptr);
    // Sprite 0 is the left button and sprite 1 the right, each with its own frame. The counts are
    // set before the arrays are edited, since the loop writes two elements into each.
    m_pSprites->SetNumSprites(2);
    m_pSprites->SetNumFrames(2);
    if (XCoord2f* pAt = m_pSprites->EditFramePositions()) {
      pAt[0] = XCoord2f{0.66015625f, 0.0078125f};
      pAt[1] = XCoord2f{0.3671875f, 0.0078125f};
    }
    if (XVector2f* pSizes = m_pSprites->EditFrameSizes()) pSizes[0] = pSizes[1] = XVector2f{0.21875f, 0.109375f};
    for (uint32_t i = 0; i < 2; ++i) {
      if (uint8_t* pFrames = m_pSprites->EditSpriteFrames()) pFrames[i] = uint8_t(i);
      if (XColor4ub* pColours = m_pSprites->EditSpriteColors()) pColours[i] = kGolferRowDim;
      if (uint8_t* pVisible = m_pSprites->EditSpriteVisibilities()) pVisible[i] = 0;
      if (float* pTurns = m_pSprites->EditSpriteOrientations()) pTurns[i] = 0.0f;
      if (XVector2f* pSizes = m_pSprites->EditSpriteSizes()) pSizes[i] = XVector2f{1.0f, 1.0f};
      if (XCoord3f* pAt = m_pSprites->EditSpritePositions()) pAt[i] = XCoord3f{0.0f, 0.0f, 0.0f};
    }
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("GolferMenuItem: %s has no \"FE_menus\"\n", GetIdentifier().c_str());
  }
}

void GolferMenuItem::CleanUp() {
  m_pSprites = nullptr;
  m_pLeftBox = nullptr;
  m_pRightBox = nullptr;
  TextMenuItem::CleanUp();
}

int32_t GolferMenuItem::GraphicUpdate(uint32_t time) { return TextMenuItem::GraphicUpdate(time); }

bool GolferMenuItem::HasSquare() { return GetCallbackOn(FE::Square).Get() != nullptr; }

// Widens the row by one button zone on each side. HitZone cuts the same amount off again, so the
// text zone is exactly the plain row: 0 to 140 becomes -30 to 170 with a zone of 30, and the text
// is again 0 to 140.
std::array<XVector3, 4> GolferMenuItem::GetCorners() {
  std::array<XVector3, 4> corners = TextMenuItem::GetCorners();
  const float extra = kButtonZone * GetItemHeight();
  corners[0].x -= extra;
  corners[3].x -= extra;
  corners[1].x += extra;
  corners[2].x += extra;
  return corners;
}

GolferMenuItem::Zone GolferMenuItem::MouseZone() {
  const RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  // With no input translator there is no mouse, so nothing hovers and a click does nothing.
  if (!pTranslator) return kZone_Outside;
  return HitZone(GetCorners(), pTranslator->GetMouseLocation(), GetItemHeight(), HasSquare());
}

int32_t GolferMenuItem::LogicUpdate(uint32_t time) {
  TextMenuItem::LogicUpdate(time);
  const Zone zone = MouseZone();
  m_bLeftHovered = zone == kZone_Left;
  m_bRightHovered = zone == kZone_Right;
  return 16;
}

void GolferMenuItem::OnLMB() {
  // Works the zone out afresh instead of using the hover flags, which date from the last logic
  // update.
  switch (MouseZone()) {
    case kZone_Left:
      OnSquare();
      break;
    case kZone_Right:
      OnTriangle();
      break;
    case kZone_Text:
      OnCross();
      break;
    default:
      break;
  }
}

void GolferMenuItem::UpdateBackground() {
  TextMenuItem::UpdateBackground();
  const float w = GetWidth();
  const float d = 1.5f * GetItemHeight();
  // For a row 200 wide and 20 high, d is 30 and o is 33 + 100 = 133, so the boxes sit at x -133
  // and 133, and the sprites on them are 15 across.
  const float o = 1.1f * d + 0.5f * w;
  const bool bVisible = IsVisible();
  const bool bSquare = HasSquare();
  for (MenuBox* pBox : {m_pLeftBox.Get(), m_pRightBox.Get()}) {
    if (!pBox) continue;
    pBox->SetSize(d, d);
    pBox->SetVisibility(bVisible);
  }
  if (m_pLeftBox) {
    m_pLeftBox->SetPosition(XVector3{-o, 0.0f, 0.0f});
    m_pLeftBox->SetColour(bSquare ? kGolferRowLit : kGolferRowBoxOff);
  }
  if (m_pRightBox) m_pRightBox->SetPosition(XVector3{o, 0.0f, 0.0f});
  // Guards the writes to indices 0 and 1 below; each array may also be null and is checked on its
  // own.
  if (m_pSprites && m_pSprites->GetNumSprites() >= 2) {
    XCoord3f* pAt = m_pSprites->EditSpritePositions();
    XVector2f* pSizes = m_pSprites->EditSpriteSizes();
    uint8_t* pVisible = m_pSprites->EditSpriteVisibilities();
    XColor4ub* pColours = m_pSprites->EditSpriteColors();
    for (uint32_t i = 0; i < 2; ++i) {
      if (pAt) pAt[i] = XCoord3f{i == 0 ? -o : o, 0.0f, 0.0f};
      if (pSizes) pSizes[i] = XVector2f{0.5f * d, 0.5f * d};
      if (pVisible) pVisible[i] = bVisible ? 1 : 0;
    }
    if (pColours) {
      pColours[1] = m_bRightHovered ? kGolferRowLit : kGolferRowDim;
      // With no Square callback the left sprite takes the fainter colour, whatever the hover flag
      // says.
      pColours[0] = bSquare ? (m_bLeftHovered ? kGolferRowLit : kGolferRowDim) : kGolferRowOff;
    }
  }
  // The box highlight also needs the row to be navigable and under the cursor, whereas the sprite
  // colours above follow the mouse alone.
  const bool bLive = IsNavigable() && HasCursorOver();
  if (m_pLeftBox) m_pLeftBox->SetHighlight(bSquare && m_bLeftHovered && bLive);
  if (m_pRightBox) m_pRightBox->SetHighlight(m_bRightHovered && bLive);
}
