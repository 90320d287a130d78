// ListBox: a framed, titled box holding one scrolled menu named after the
// box with ".Menu" appended. Screens fill the menu (pMenu) with rows; every
// update while the box is visible it refits itself around the menu, never
// becoming smaller than its minimum size.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "widgets/WindowBox.h"

class BaseScreen;
class ScrolledMenu;

ZYM_DECLARE_CLASS(ListBox);

class ListBox : public WindowBox {
  ZYM_CLASS_EX(ListBox, XEntityClass);

 public:
  // The room around the menu: its margin across, the gap above it.
  static constexpr float kMargin = 20.0f;
  static constexpr float kMenuGap = 10.0f;

  ListBox();
  ~ListBox() override;

  // A new box that never becomes smaller than the size, its menu taking the
  // justification and scroll bar flag; added to the parent, which
  // initialises it and so makes the menu. Null, with a log line, without a
  // parent or when the class makes no box.
  static ZymPtr<ListBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                const XVector2f& size, TextJustificationEnum justification, bool bScrollable,
                                BaseWindow* pParent, BaseScreen* pScreen);

  // ---- Task and window operations ----------------------------------------
  // While visible, refits the box around the menu and places the menu;
  // then the window box's update. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The window box's set-up, then the menu.
  void Initialize() override;
  void CleanUp() override;
  void SetVisible(bool bVisible) override;
  // The menu takes the cursor when one of its rows can; else the box.
  void OnCursorOver() override;
  void Deactivate() override;
  BaseWindow* ChildWindow() const override;

  ScrolledMenu* pMenu() const { return m_pMenu; }
  void SetJustify(TextJustificationEnum justification) { m_eJustification = justification; }
  TextJustificationEnum GetJustify() const { return m_eJustification; }
  void SetScrollable(bool bScrollable);
  bool IsScrollable() const { return m_bScrollable; }
  // "none" turns the menu's background off, any other name on.
  void SetBackground(const char* pName);
  void MakeNoneSelectable();
  void SetMenuOffset(const XVector2f& offset) { m_vMenuOffset = offset; }
  const XVector2f& GetMenuOffset() const { return m_vMenuOffset; }

 protected:
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  bool m_bScrollable = false;
  ScrolledMenu* m_pMenu = nullptr;
  XVector2f m_vMenuOffset = {0.0f, 0.0f};
};
