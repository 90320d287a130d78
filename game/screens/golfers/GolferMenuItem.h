// GolferMenuItem: a text menu row for a golfer with a small button at each
// end: the left one runs the row's Square action (deleting the golfer, say),
// the right one its Triangle action, and the text between them its Cross
// action. The mouse picks the action by where it clicks and lights the
// button under it. Nothing in the golf front end makes one (the golfer
// lists use grid cells); it is made by its class like any other row.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "widgets/TextMenuItem.h"

class MenuBox;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(GolferMenuItem);

class GolferMenuItem : public TextMenuItem {
  ZYM_CLASS_EX(GolferMenuItem, XEntityClass);

 public:
  // The share of the item height each end button takes of the hit width.
  static constexpr float kButtonZone = 1.9f;
  enum Zone : uint32_t { kZone_Outside = 0, kZone_Left = 1, kZone_Right = 2, kZone_Text = 3 };

  // Where a point falls in the row's rectangle (corners top left, top
  // right, bottom right, bottom left): the left button only while a Square
  // action is bound; exactly on a zone's edge counts as the text.
  static Zone HitZone(const std::array<XVector3, 4>& corners, const XVector3& at, float itemHeight, bool bSquare);

  GolferMenuItem();
  ~GolferMenuItem() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  // The text row's rectangle, widened so that both buttons lie inside.
  std::array<XVector3, 4> GetCorners() override;
  void OnLMB() override;
  void UpdateBackground() override;

  bool IsLeftHovered() const { return m_bLeftHovered; }
  bool IsRightHovered() const { return m_bRightHovered; }
  MenuBox* GetLeftBox() const { return m_pLeftBox.Get(); }
  MenuBox* GetRightBox() const { return m_pRightBox.Get(); }

 private:
  bool HasSquare();
  // The zone under the mouse; outside without an input translator.
  Zone MouseZone();

  ZymPtr<MenuBox> m_pLeftBox;
  ZymPtr<MenuBox> m_pRightBox;
  ZymPtr<XSpriteSetInstance> m_pSprites;
  bool m_bLeftHovered = false;
  bool m_bRightHovered = false;
};
