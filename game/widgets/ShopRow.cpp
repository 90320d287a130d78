/*
 * Builds one line of a shop list from sprites in a set shared with other rows and from two text
 * tasks of its own. Create stores the row's values and hands the row to its parent, whose
 * initialisation leads to UpdateVisibility. That method makes or drops the texts and fills the
 * row's sprite slots, while GraphicUpdate places both and picks the text colours. The row index
 * fixes which slots are written, so rows sharing a set need different indices.
 */
#include "widgets/ShopRow.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(ShopRow, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E0A9C47, 0x2D81,
                      0x4B36, 0x9F0C, 0x17D4A8E63B25);
ZYM_INTERFACE_MAP(ShopRow, ZYM_INTERFACE(IXSerializable));

const XColor4ub ShopRow::c_DisabledColour = {192, 192, 192, 255};

namespace {

constexpr XColor4ub kCursorText = {255, 255, 255, 255};
constexpr XColor4ub kPlainText = {255, 204, 0, 255};
constexpr XColor4ub kClear = {0, 0, 0, 0};
constexpr float kTextScale = 15.0f;
// Written as the sprite size on both axes and treated as a half extent: GraphicUpdate advances by
// twice this, 16, to pass the coin.
constexpr float kIconHalf = 8.0f;

}  // namespace

ShopRow::ShopRow() = default;

ShopRow::~ShopRow() = default;

ZymPtr<ShopRow> ShopRow::Create(const char* pTextKey, uint8_t category, uint8_t iconFrame, uint32_t unlockId,
                                uint32_t price, bool bOwned, uint32_t rowIndex,
                                const ZymPtr<XSpriteSetInstance>& pItemIcons, unsigned char layer,
                                BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopRow %u: no parent menu; not made\n", rowIndex);
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ShopRow);
  ZymPtr<ShopRow> pRow(pObject ? ZymFromPrimaryInterface<ShopRow>(pObject.Get()) : nullptr);
  if (!pRow) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopRow: the class cannot be made\n");
    return nullptr;
  }
  char id[32];
  std::snprintf(id, sizeof id, "ShopRow%u", rowIndex);
  pRow->SetIdentifier(id);
  // Everything from here to SetOwner must come before AddChildWindow, which initialises the row:
  // UpdateVisibility then reads the key, price, owned flag, index and sprite set, and MakeText
  // reads the layer.
  pRow->m_strTextKey = pTextKey ? pTextKey : "";
  pRow->m_uCategory = category;
  pRow->m_uIconFrame = iconFrame;
  pRow->m_uUnlockId = unlockId;
  pRow->m_uPrice = price;
  pRow->m_bOwned = bOwned;
  pRow->m_uRowIndex = rowIndex;
  pRow->m_pItemIcons = pItemIcons;
  pRow->SetLayer(layer);
  pRow->SetOwner(pParent);
  pParent->AddChildWindow(pRow.Get());
  return pRow;
}

void ShopRow::Initialize() {
  BaseMenuItem::Initialize();
  SetItemHeight(kHeight);
  SetMinWidth(kWidth);
  SetSize(XVector2f{kWidth, kHeight});
  // Called directly because SetVisible returns early when the visibility is unchanged, so a row
  // that starts visible would otherwise get no texts or sprites.
  UpdateVisibility();
}

void ShopRow::CleanUp() {
  // The texts go first, while the row is still a working parent for KillChild.
  DropText(m_pNameText);
  DropText(m_pPriceText);
  BaseMenuItem::CleanUp();
}

void ShopRow::SetVisible(bool bVisible) {
  if (bVisible == IsVisible()) return;
  BaseMenuItem::SetVisible(bVisible);
  UpdateVisibility();
}

int32_t ShopRow::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  if (m_pNameText) m_pNameText->SetColor(GetColour());
  if (m_pPriceText) m_pPriceText->SetColor(GetColour());
  return 16;
}

// Without a profile the result is 0, so every row with a price above 0 turns grey and a free one
// does not.
uint32_t ShopRow::Credits() { return UserProfileMan::GetCurrent() ? UserProfileMan::GetCreditsAvailable() : 0; }

// Reads the credits afresh on each call, so GraphicUpdate greys a row as soon as the balance falls
// below its price, without another UpdateVisibility.
bool ShopRow::IsDisabledLook() const { return !IsEnabled() || m_bOwned || m_uPrice > Credits(); }

// Takes the pointer by reference and nulls it last, since KillChild still needs the task. The null
// also tells UpdateVisibility to make a new text, and makes a second call harmless.
void ShopRow::DropText(ZymPtr<LimitedSizeText>& pText) {
  if (!pText) return;
  pText->SetVisibility(false);
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, pText.Get());
  pText = nullptr;
}

ZymPtr<LimitedSizeText> ShopRow::MakeText(const char* pText, float maxWidth) {
  ZymPtr<LimitedSizeText> p = LimitedSizeText::Create(pText, maxWidth, kTextScale, GetLayer(),
                                                      XVector3{0.0f, 0.0f, 0.0f}, kYellow, kBlack, false);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopRow %s: a text cannot be made\n", GetIdentifier().c_str());
    return nullptr;
  }
  p->SetJustification(kTextJustification_Left);
  p->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, p.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  return p;
}

void ShopRow::UpdateVisibility() {
  XSpriteSetInstance* pIcons = m_pItemIcons.Get();
  const uint32_t first = c_kuIconsPerRow * m_uRowIndex;
  // Row 2 owns sprites 6, 7 and 8, so the set must hold at least 9. With a smaller set or none,
  // the row works with texts alone.
  const bool bSprites = pIcons && first + c_kuIconsPerRow <= pIcons->GetNumSprites();
  if (!IsVisible()) {
    DropText(m_pNameText);
    DropText(m_pPriceText);
    if (bSprites) {
      uint8_t* pVis = pIcons->EditSpriteVisibilities();
      for (uint32_t i = 0; i < c_kuIconsPerRow; ++i) pVis[first + i] = 0;
    }
    return;
  }
  if (bSprites) {
    XVector2f* pSizes = pIcons->EditSpriteSizes();
    uint8_t* pVis = pIcons->EditSpriteVisibilities();
    uint8_t* pFrames = pIcons->EditSpriteFrames();
    const uint8_t frames[c_kuIconsPerRow] = {m_uIconFrame, kCoinFrame, kOwnedFrame};
    for (uint32_t i = 0; i < c_kuIconsPerRow; ++i) {
      pSizes[first + i] = XVector2f{kIconHalf, kIconHalf};
      pFrames[first + i] = frames[i];
      pVis[first + i] = 1;
    }
    // The loop has just shown all three sprites; the third, the owned mark, is hidden again unless
    // the item is owned.
    pVis[first + 2] = m_bOwned ? 1 : 0;
  }
  if (!m_pNameText) {
    const XString name = m_strTextKey.IsEmpty() ? XString() : TextMan::GetText(m_strTextKey.c_str());
    // A key with no text is shown as the key itself. The text is made only when missing, so
    // repeated calls keep the existing task.
    m_pNameText = MakeText(name.IsEmpty() ? m_strTextKey.c_str() : name.c_str(), kNameWidth);
  }
  if (!m_pPriceText) {
    char price[16];
    std::snprintf(price, sizeof price, "%d", static_cast<int>(m_uPrice));
    m_pPriceText = MakeText(price, kPriceWidth);
  }
  const bool bGrey = m_bOwned || m_uPrice > Credits();
  SetColour(bGrey ? c_DisabledColour : kYellow);
}

int32_t ShopRow::GraphicUpdate(uint32_t time) {
  BaseMenuItem::GraphicUpdate(time);
  if (!IsVisible()) return 0;
  // Sprites are placed by the row's and parent's relative positions added together, texts by the
  // row's absolute position, so the two bases must not be swapped.
  XVector3 r = RelativePosition();
  if (BaseWindow* pParent = GetParent()) {
    const XVector3 p = pParent->RelativePosition();
    r = XVector3{r.x + p.x, r.y + p.y, r.z + p.z};
  }
  const XVector3 a = GraphicAbsolutePosition();
  XSpriteSetInstance* pIcons = m_pItemIcons.Get();
  const uint32_t first = c_kuIconsPerRow * m_uRowIndex;
  XCoord3f* pPositions = nullptr;
  const XVector2f* pSizes = nullptr;
  if (pIcons && first + c_kuIconsPerRow <= pIcons->GetNumSprites()) {
    pPositions = pIcons->EditSpritePositions();
    pSizes = pIcons->EditSpriteSizes();
  }
  float x = kLeft;
  if (pPositions) {
    pPositions[first] = XCoord3f{r.x + kLeft + 2.0f * kvImageOffset.x, r.y, r.z};
    // With icons of half size 8 the name starts at 24 - 130 = -106, the coin sits at 98, the price
    // starts at 110 and the owned mark is at 160. Without sprites the name starts at -130 and the
    // price at 70.
    x = 3.0f * pSizes[first].x + kLeft;
  }
  if (m_pNameText) m_pNameText->SetPosition(XVector3{a.x + x, a.y, a.z});
  x += kNameWidth;
  if (pPositions) {
    pPositions[first + 1] = XCoord3f{r.x + x + 4.0f, r.y, r.z};
    x += 2.0f * pSizes[first + 1].x;
  }
  if (m_pPriceText) m_pPriceText->SetPosition(XVector3{a.x + x, a.y, a.z});
  x += kPriceWidth;
  if (pPositions) pPositions[first + 2] = XCoord3f{r.x + x, r.y, r.z};

  XColor4ub text = kPlainText;
  XColor4ub back = kClear;
  // The disabled look is tested first, so a grey row under the cursor gets neither the white text
  // nor the black backing.
  if (IsDisabledLook()) {
    text = c_DisabledColour;
  } else if (HasCursorOver()) {
    text = kCursorText;
    back = kBlack;
  }
  for (LimitedSizeText* p : {m_pNameText.Get(), m_pPriceText.Get()}) {
    if (!p) continue;
    p->SetColor(text);
    p->SetBackColor(back);
  }
  return 0;
}
