// DualListBox: a framed, titled box holding two scrolled menus one above the
// other (the upper index 0, the lower index 1). A list that does not scroll
// takes its content's height; the scrolling lists share what is left of the
// box. Every update the box refits around its lists.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "widgets/WindowBox.h"

class BaseScreen;
class ScrolledMenu;

ZYM_DECLARE_CLASS(DualListBox);

class DualListBox : public WindowBox {
  ZYM_CLASS_EX(DualListBox, XEntityClass);

 public:
  static constexpr uint32_t kNumLists = 2;
  // The room the lists leave: the margin across, the gap between them.
  static constexpr float kMargin = 20.0f;
  static constexpr float kGap = 10.0f;

  DualListBox();
  ~DualListBox() override;

  // A new box in the colour, both lists taking the justification and the
  // scrollable flag; added to the parent, which initialises it and so
  // makes the lists. Null, with a log line, without a parent or when the
  // class makes no box.
  static ZymPtr<DualListBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                    const XVector2f& size, const XColor4ub& colour, TextJustificationEnum justification,
                                    bool bScrollable, BaseWindow* pParent, BaseScreen* pScreen);

  // ---- Task and window operations ----------------------------------------
  // The window box's update, then the lists' heights, places and names
  // and the box's size. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The window box's set-up, then both lists.
  void Initialize() override;
  void CleanUp() override;
  void Deactivate() override;
  // The upper list's.
  BaseWindow* ChildWindow() const override;

  // The list of the index (0 upper, 1 lower), or null.
  ScrolledMenu* pMenu(uint32_t index) const { return index < kNumLists ? m_pMenus[index] : nullptr; }
  void SetJustify(TextJustificationEnum justification) { m_eJustification = justification; }
  // Indices other than 0 and 1 change nothing.
  void SetScrollable(uint32_t index, bool bScrollable);
  bool IsScrollable(uint32_t index) const { return index < kNumLists && m_bScrollable[index]; }
  // "none" turns that list's background off, any other name on.
  void SetBackground(uint32_t index, const char* pName);

 protected:
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  bool m_bScrollable[kNumLists] = {false, false};
  ScrolledMenu* m_pMenus[kNumLists] = {nullptr, nullptr};
};
