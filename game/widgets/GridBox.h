// GridBox: a framed, titled window box that holds one grid menu and keeps
// itself sized around it. The box makes its menu under its own identifier
// followed by ".Menu", so that screens find the menu and fill it with items.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "widgets/GridMenu.h"
#include "widgets/WindowBox.h"

ZYM_DECLARE_CLASS(GridBox);

class GridBox : public WindowBox {
  ZYM_CLASS_EX(GridBox, XEntityClass);

 public:
  // The room around the menu's content.
  static constexpr float kMargin = 16.0f;

  GridBox();
  ~GridBox() override;

  // A box made by class, placed, coloured, sized, titled and named, with the
  // menu's justification and counts and the screen's layer, added to the
  // parent when there is one. Null (logged) when the class cannot make one.
  static ZymPtr<GridBox> Create(const char* pIdentifier, const char* pPointerResource, const XVector3& position,
                                const char* pTitle, const XVector2f& size, const XColor4ub& colour,
                                TextJustificationEnum justification, unsigned char rows, unsigned char columns,
                                BaseWindow* pParent, BaseScreen* pScreen);

  // The window box's update, then the box takes the menu's size plus the
  // title and margin and the menu sits below the title; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The window box's set-up, then the menu.
  void Initialize() override;
  void CleanUp() override;
  void OnCursorOver() override;
  BaseWindow* ChildWindow() const override;

  // Set the menu's counts once it exists; nothing before.
  void SetRows(unsigned char rows);
  void SetColumns(unsigned char columns);
  // "border" a list frame, "grid" a frame per row, anything else none.
  void SetBackground(const char* pName);
  GridMenu* GetMenu() const { return m_pMenu; }

 protected:
  // Set before the box is initialised: the menu is made with them. No
  // columns count as one (logged), since the menu divides by the count.
  void SetJustification(TextJustificationEnum justification) { m_eJustification = justification; }
  void SetGridCounts(unsigned char rows, unsigned char columns);

 private:
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  unsigned char m_uColumns = 1;
  unsigned char m_uRows = 1;
  XString m_strPointerResource = GridMenu::kDefaultPointer;
  // Owned by the box's child windows.
  GridMenu* m_pMenu = nullptr;
  XVector2f m_vMargin = {kMargin, kMargin};
};
