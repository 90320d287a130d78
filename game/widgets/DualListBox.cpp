/*
 * Stacks two scrolled menus in a titled frame and refits them on each logic update. Create stores
 * the settings before the parent takes the box, and Initialize then makes the lists from them.
 * LogicUpdate works in order: heights of the fixed lists, shares of the scrolling ones, positions,
 * and last the box's own size, which is the starting height of the next update. The list pointers
 * are plain ones, so CleanUp forgets them.
 */
#include "widgets/DualListBox.h"

#include <algorithm>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/UIDecorHelper.h"

ZYM_DEFINE_CLASS_FULL(DualListBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6F27A0C4, 0x93DE,
                      0x4B71, 0x8C2A, 0x0E5B7D19F436);
ZYM_INTERFACE_MAP(DualListBox, ZYM_INTERFACE(IXSerializable));

DualListBox::DualListBox() = default;
DualListBox::~DualListBox() = default;

ZymPtr<DualListBox> DualListBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                        const XVector2f& size, const XColor4ub& colour,
                                        TextJustificationEnum justification, bool bScrollable, BaseWindow* pParent,
                                        BaseScreen* pScreen) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("DualListBox: \"%s\" has no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_DualListBox);
  ZymPtr<DualListBox> pBox(pObject ? ZymFromPrimaryInterface<DualListBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("DualListBox: the class made no box\n");
    return nullptr;
  }
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->WindowBox::SetRelativePosition(position, false);
  pBox->SetColour(colour);
  pBox->SetSize(size);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  // Must be set before AddChildWindow, since Initialize hands it to the new lists.
  pBox->m_eJustification = justification;
  pBox->m_bScrollable[0] = pBox->m_bScrollable[1] = bScrollable;
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  pParent->AddChildWindow(pBox.Get());
  return pBox;
}

void DualListBox::Initialize() {
  WindowBox::Initialize();
  const float f = UIDecorHelper::GetFrameTopLeftDimension().y;
  const float q = GetSize().y / 2.0f - 2.0f * f;
  const XVector3 at = GraphicAbsolutePosition();
  for (uint32_t i = 0; i < kNumLists; ++i) {
    XString id = GetIdentifier();
    id += i == 0 ? ".Menu1" : ".Menu2";
    // Starting places only; LogicUpdate works out y afresh from the list heights.
    const XVector3 position = {at.x, i == 0 ? -q : q, at.z};
    ZymPtr<ScrolledMenu> pMenu =
        ScrolledMenu::Create(id.c_str(), position, false, 0.0f, m_eJustification, GetLayer(), this);
    m_pMenus[i] = pMenu.Get();
  }
}

int32_t DualListBox::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  if (!m_pMenus[0] || !m_pMenus[1]) return 16;
  const XVector2f box = GetSize();
  const float H = box.y;
  float heights[kNumLists] = {0.0f, 0.0f};
  float fixed = kMargin;
  uint32_t k = 0;
  for (uint32_t i = 0; i < kNumLists; ++i) {
    if (m_bScrollable[i]) continue;
    heights[i] = m_pMenus[i]->GetHeight(true);
    m_pMenus[i]->SetMaxHeight(heights[i]);
    fixed += heights[i];
    ++k;
  }
  // Skipped when neither list scrolls, which also avoids dividing by zero. With H 400 and one
  // fixed list of 100, the other gets 400 - 20 - 100 = 280; if both scroll, each gets 380 / 2 =
  // 190.
  if (k < kNumLists) {
    const float share = (H - fixed) / float(kNumLists - k);
    for (uint32_t i = 0; i < kNumLists; ++i) {
      if (!m_bScrollable[i]) continue;
      heights[i] = share;
      m_pMenus[i]->SetMaxHeight(share);
    }
  }
  const bool bTitled = m_strTitle.GetLength() > 0;
  // T is the top edge of the upper list, measured from the box's centre: half the height that the
  // title leaves.
  float T = (H - (bTitled ? UIDecorHelper::GetFrameTitleHeight() : 0.0f)) / 2.0f;
  if (k == kNumLists) T -= kGap;
  const float titleWidth = m_pTitle ? m_pTitle->GetSize().x : 0.0f;
  float widest = 0.0f;
  const bool bNamed = std::strcmp(GetIdentifier().c_str(), kNotSet) != 0;
  for (uint32_t i = 0; i < kNumLists; ++i) {
    ScrolledMenu* pMenu = m_pMenus[i];
    // The widest of the title and both lists decides the box width: a title of 150 with lists of
    // 200 and 120 gives 220.
    widest = std::max(widest, std::max(titleWidth, pMenu->GetWidth(true, true)) + kMargin);
    pMenu->SetSize(XVector2f{std::max(titleWidth, pMenu->GetWidth(false, false)), heights[i]});
    // Positions are centres, with y growing upwards. Untitled, with H 400 and heights 100 and 280,
    // T is 200, so the lists sit at 150 and -50 with a gap of 10 between them.
    const float y = i == 0 ? T - heights[0] / 2.0f : T - heights[0] - kGap - heights[1] / 2.0f;
    pMenu->SetRelativePosition(XVector3{0.0f, y, 0.0f});
    // Done on every update, so a box renamed later passes its new name on to the lists.
    if (bNamed) {
      XString id = GetIdentifier();
      id += i == 0 ? ".Menu0" : ".Menu1";
      pMenu->SetIdentifier(id.c_str());
    }
  }
  // If neither list scrolls, the box shrinks to its content: untitled heights of 100 and 80 give
  // 210. On the next update T is 95, the lists span 95 to -5 and -15 to -95, and 10 remains above
  // and below.
  SetSize(XVector2f{widest, k == kNumLists ? heights[0] + heights[1] + 30.0f : H});
  return 16;
}

void DualListBox::CleanUp() {
  // Forgotten before the base clean-up; LogicUpdate and ChildWindow test for null and cope with a
  // box that has no lists.
  m_pMenus[0] = m_pMenus[1] = nullptr;
  WindowBox::CleanUp();
}

void DualListBox::Deactivate() {
  BaseWindow::Deactivate();
  for (ScrolledMenu* pMenu : m_pMenus)
    if (pMenu) pMenu->Deactivate();
}

BaseWindow* DualListBox::ChildWindow() const { return m_pMenus[0] ? m_pMenus[0]->ChildWindow() : nullptr; }

void DualListBox::SetScrollable(uint32_t index, bool bScrollable) {
  if (index >= kNumLists) return;
  // Stored even before the lists exist; the next LogicUpdate divides the height by it.
  m_bScrollable[index] = bScrollable;
  if (m_pMenus[index]) m_pMenus[index]->SetScrollbarEnabled(bScrollable);
}

void DualListBox::SetBackground(uint32_t index, const char* pName) {
  // Nothing is remembered for a list that does not exist yet, so call this after Initialize.
  if (index >= kNumLists || !m_pMenus[index]) return;
  // A null name counts as a name other than "none" and turns the background on.
  m_pMenus[index]->SetBackground(pName && std::strcmp(pName, "none") == 0 ? 0 : 1);
}
