// BaseMenuItem: the base of every row of a menu. It tells the menu how tall
// and how wide the row is, whether the menu cursor may stop on it (only
// while some event callback is set), and owns the framed background box
// that it sizes and shows. A bare item serves as a spacer row.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseWindow.h"
#include "widgets/MenuBox.h"

ZYM_DECLARE_CLASS(BaseMenuItem);

class BaseMenuItem : public BaseWindow {
  ZYM_CLASS_EX(BaseMenuItem, XEntityClass);

 public:
  // The type of the background box every menu item makes.
  static constexpr MenuBox::BoxTypeEnum kBackgroundBoxType = MenuBox::kBoxType_MenuItem;

  BaseMenuItem();
  ~BaseMenuItem() override;

  // The window's update, then UpdateBackground while the item has a box;
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The window's set-up, then the background box: made, initialised, hung
  // under this task and attached to the window's graphic.
  void Initialize() override;
  void CleanUp() override;
  void SetVisible(bool bVisible) override;

  // ---- Operations of menu items, in slot order ---------------------------
  // The minimum width.
  virtual float GetWidth() const;
  // The item height, plus the padding while the item is navigable.
  virtual float GetItemSize() const;
  // Sizes the box to (GetWidth(), item height) and shows it only while a
  // callback is set and the item is visible.
  virtual void UpdateBackground();

  // The item height and the padding both.
  void SetItemSize(float size);
  // The item height alone, the padding alone.
  void SetItemHeight(float height) { m_fItemHeight = height; }
  void SetPadding(float padding) { m_fPadding = padding; }
  void SetMinWidth(float width) { m_fMinWidth = width; }
  void SetNavigable(bool bNavigable) { m_bNavigable = bNavigable; }
  // The navigable flag holds and at least one event callback is set.
  bool IsNavigable() const;

  // The menu or window that lays the item out (not owned).
  void SetOwner(BaseWindow* pOwner) { m_pOwnerWindow = pOwner; }
  BaseWindow* GetOwner() const { return m_pOwnerWindow; }
  float GetItemHeight() const { return m_fItemHeight; }
  float GetPadding() const { return m_fPadding; }
  float GetMinWidth() const { return m_fMinWidth; }
  MenuBox* GetBackgroundBox() const { return m_pBackgroundBox.Get(); }

 protected:
  bool m_bNavigable = true;
  BaseWindow* m_pOwnerWindow = nullptr;
  float m_fItemHeight = 0.0f;
  float m_fMinWidth = 0.0f;
  float m_fPadding = 0.0f;
  MenuBox::BoxTypeEnum m_eBackgroundBoxType = kBackgroundBoxType;
  ZymPtr<MenuBox> m_pBackgroundBox;
};
