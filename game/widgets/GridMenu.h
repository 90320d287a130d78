// GridMenu: a menu window whose items are laid out in a grid that fills row
// by row with a fixed number of columns. It sizes itself to its items every
// frame, draws an optional frame behind them through a WindowDecorator,
// moves a cursor with wrap-around in all four directions while skipping
// items that cannot be selected, and shows a 3D pointer mesh on the item
// under the cursor. The class also carries the grid rectangles of the theme.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "core/Rect.h"
#include "frontend/BaseWindow.h"
#include "visuals/BaseMesh.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/WindowDecorator.h"

class TextMenuItem;
class OptionMenuItem;
class ImageMenuItem;
class MeshMenuItem;

ZYM_DECLARE_CLASS(GridMenu);

class GridMenu : public BaseWindow {
  ZYM_CLASS_EX(GridMenu, XEntityClass);

 public:
  // The theme's rectangles read by LoadTweaks, in the order of their keys.
  static constexpr uint32_t kNumTweaks = 21;
  static const char* const kTweakNames[kNumTweaks];
  static Rect c_Tweaks[kNumTweaks];
  // The pointer mesh every menu starts with.
  static constexpr const char* kDefaultPointer = "pointer";
  // The pointer's depth in front of its item.
  static constexpr float kPointerDepth = 50.0f;

  GridMenu();
  ~GridMenu() override;

  // A menu made by class with the pointer resource, placed and named, with
  // the justification, counts and layer, added to the parent. Fewer than
  // one column becomes one (logged). Null (logged) without a parent or when
  // the class cannot make one.
  static ZymPtr<GridMenu> Create(const char* pIdentifier, const char* pPointerResource, const XVector3& position,
                                 TextJustificationEnum justification, unsigned char rows, unsigned char columns,
                                 unsigned char layer, BaseWindow* pParent);
  // Reads the theme's grid rectangles from "Theme.txt" into c_Tweaks.
  static void LoadTweaks();

  // ---- Task and window operations -------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // Lays the items out, places the pointer and the decorator; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  void OnCursorOver() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;
  // The first enabled item at or after the cursor, wrapping; the cursor's
  // item when none is enabled; null without items.
  BaseWindow* ChildWindow() const override;
  // The focus entering an item changes nothing here.
  void NotifyOfNewlyFocusedChild(BaseWindow* pChild) override;

  // ---- Own virtual operations -----------------------------------------------
  virtual void SetHighlight(BaseMenuItem* pItem);

  // ---- Items ------------------------------------------------------------------
  TextMenuItem* AddTextItem(const char* pIdentifier, const char* pTextKey, float size,
                            const ZymPtr<FrontEndCallback>& pCallback, float secondSize);
  OptionMenuItem* AddOptionItem(const char* pIdentifier, const char* pLabelKey, const char** ppOptions, unsigned count,
                                float size, unsigned* pValue, float width, const ZymPtr<FrontEndCallback>& pSelect,
                                const ZymPtr<FrontEndCallback>& pChange, float thirdSize);
  ImageMenuItem* AddImageItem(const char* pIdentifier, const char* pName, const ZymPtr<XSpriteSetInstance>& pSprites,
                              unsigned first, unsigned second, const XVector2f& size,
                              const ZymPtr<FrontEndCallback>& pCallback);
  MeshMenuItem* AddMeshItem(const char* pIdentifier, const char* pName, const ZymPtr<XMeshInstance>& pMesh,
                            const XVector2f& size, float scale, const ZymPtr<FrontEndCallback>& pSelect,
                            const ZymPtr<FrontEndCallback>& pChange, bool bFlag);
  void ClearItems();
  uint32_t GetItemCount() const { return static_cast<uint32_t>(m_Items.size()); }
  BaseMenuItem* GetItem(uint32_t index) const { return index < m_Items.size() ? m_Items[index] : nullptr; }

  // ---- Cursor, layout and look -----------------------------------------------
  void SetCursor(uint32_t index);
  uint32_t GetCursor() const { return m_uCursor; }
  void SetPadding(const XVector2f& padding);
  // 1 a list frame, 2 one stacked row per row, any other none.
  void SetBackground(uint32_t style);
  void SetPointerResource(const char* pName);
  void ResetPointer();
  void SetPointerScale(const XVector2f& scale);
  void SetPointerLoopAnimName(const char* pName);
  void SetPointerOffset(const XVector2f& offset) { m_vPointerOffset = offset; }
  // The widest row; sets the window width.
  float GetWidth();
  // The tallest column group; sets the window height to it plus pad y.
  float GetTotalSize();
  // Fewer than one column becomes one (logged).
  void SetColumns(unsigned char columns);
  void SetRows(unsigned char rows) { m_uRows = rows; }
  unsigned char GetColumns() const { return m_uColumns; }
  unsigned char GetRows() const { return m_uRows; }
  BaseMesh* GetPointer() const { return m_pPointer.Get(); }
  const XString& GetPointerResource() const { return m_strPointerResource; }
  const WindowDecorator& GetDecorator() const { return m_Decorator; }

 private:
  enum Direction { kUp, kDown, kLeft, kRight };
  // One key press: moves, skipping unselectable items, queueing the menu's
  // own callback for every step.
  void Press(Direction direction);
  uint32_t Step(Direction direction, uint32_t p) const;
  uint32_t RowCount() const;
  // Lets the pointer go; its task is killed when asked.
  void ReleasePointer(bool bKillTask);

  uint32_t m_uCursor = 0;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  ZymPtr<BaseMesh> m_pPointer;
  XVector2f m_vPointerScale = {50.0f, 50.0f};
  XVector2f m_vPointerOffset = {0.0f, 0.0f};
  XString m_strPointerLoopAnim = "pointerLoop";
  XString m_strPointerResource;
  float m_fPadX = 0.0f;
  float m_fPadY = 0.0f;
  std::vector<BaseMenuItem*> m_Items;
  unsigned char m_uRows = 1;
  unsigned char m_uColumns = 1;
  WindowDecorator m_Decorator;
  bool m_bSkipping = false;
  uint32_t m_uSkipStart = 0;
  uint32_t m_uSkipDepth = 0;
};
