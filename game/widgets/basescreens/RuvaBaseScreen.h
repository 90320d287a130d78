// RuvaBaseScreen: the base of the golf menu screens, which are built in
// code instead of from layout files. It gives each of them the same
// furniture: a title drawn as an outlined text fitted to a width with the
// "TitleGrass" picture beside it, a back button that pulses while it has the
// focus, one grid list or one list box of choices, static pictures and
// meshes whose direction keys move the cursor to named neighbours, and a
// credits counter with a coin icon that counts toward its new value.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndCallback.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BackButton.h"

class GridList;
class ListBox;
class StaticGraphic;
class StaticMesh;
class TextMenuItem;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(RuvaBaseScreen);

class RuvaBaseScreen : public BaseScreen {
  ZYM_CLASS_EX(RuvaBaseScreen, XEntityClass);

 public:
  static constexpr uint32_t kTitleTexts = 9;
  // The title's main text (the last of the nine) sits here; the eight
  // outline copies around it.
  static constexpr float kTitleX = 41.0f;
  static constexpr float kTitleY = 284.0f;
  static constexpr float kOutlineStep = 0.06f * 31.0f;
  static constexpr uint8_t kTitleLayer = 23;
  static constexpr float kDefaultTitleWidth = 400.0f;
  // The title's width while the credits counter shows.
  static constexpr float kTitleWidthWithCoins = 280.0f;
  static constexpr float kLargestTitleSize = 31.0f;
  static constexpr float kSmallestTitleSize = 10.0f;
  static constexpr const char* kTitleGraphicName = "TitleGrass";
  static constexpr const char* kCoinIconName = "StatusIcons";
  static constexpr uint32_t kCoinFrame = 2;
  static constexpr float kCoinScale = 16.666666f;
  static constexpr float kCoinScaleSettled = 14.666666f;
  // The counter moves a tenth of the way each update and settles once a
  // step is this small.
  static constexpr float kCoinDivisor = 10.0f;
  static constexpr float kCoinSnap = 0.1f;
  // The text size of list box items and the grid list's pads.
  static constexpr float kListItemSize = 15.0f;
  static constexpr float kGridPadX = 7.0f;
  static constexpr float kGridPadY = 6.0f;

  static const XColor4ub kTitleColour;
  static const XColor4ub kTitleOutlineColour;
  static const XColor4ub kTitleBackColour;

  RuvaBaseScreen();
  ~RuvaBaseScreen() override;

  // ---- Task operations ---------------------------------------------------
  // The screen base's set-up, then the golf backdrop hides its logo.
  void Initialize() override;
  // The screen base's update, then the credits counter; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The screen base's clean-up; forgets the list box and releases the
  // title picture.
  void CleanUp() override;

  // ---- Title -------------------------------------------------------------
  // Shows the key's text (the key itself without a translation) as the
  // outlined title; an empty key changes nothing. The width is not used:
  // the title takes the title width, or 280 while the counter shows.
  void SetTitleString(const char* pKey, float width = 0.0f);
  // The text size that fits the text into the width in "Font", between
  // the smallest and the largest.
  static float GetGoodFontSize(const char* pText, float width, float largest, float smallest);

  // ---- Back button -------------------------------------------------------
  // Makes the back button once (later calls only rebind): the select
  // callback on the left mouse button and Cross; the up callback on Up
  // and the wheel up, or, without one, a move to the grid list.
  void AddBackButton(const ZymPtr<FrontEndCallback>& pSelect, const ZymPtr<FrontEndCallback>& pUp);
  // The cursor to the grid list, when there is one.
  void FocusOnGrid();
  // The cursor to the back button, when there is one.
  void FocusOnBack();
  bool DoesBackButtonHaveFocus() const;

  // ---- Choices -----------------------------------------------------------
  // Makes the screen's grid list under the root window (for the screen, or
  // the current one when null) and keeps it; null when none was made.
  GridList* CreateGridListBox(const char* pIdentifier, const XVector3& position, const XVector2f& size, float rows,
                              float columns, BaseScreen* pScreen);
  // Makes the screen's list box under the root window, its frame
  // transparent and its menu without background; null when none was made.
  ListBox* CreateListBox(const char* pIdentifier, const XVector3& position, float height,
                         TextJustificationEnum justification);
  // Adds a text item to the list box's menu; its cursor-over callback runs
  // the given callback and then plays the backdrop's focus animation (an
  // empty name counts as none). Null without a list box.
  TextMenuItem* AddListBoxItem(const char* pIdentifier, const char* pText, const char* pFocusAnim,
                               const ZymPtr<FrontEndCallback>& pSelect, const ZymPtr<FrontEndCallback>& pCursorOver,
                               float width);

  // ---- Pictures and meshes -----------------------------------------------
  // A static picture whose select callback runs on Cross and the left mouse
  // button and whose direction keys move the cursor to the first usable
  // window of the matching comma-separated neighbour list.
  StaticGraphic* AddStaticGraphic(const char* pIdentifier, const char* pResource, const XVector3& position,
                                  const XVector3& scale, uint32_t normalFrame, uint32_t hoverFrame, BaseWindow* pParent,
                                  const ZymPtr<FrontEndCallback>& pSelect, const char* pUp, const char* pDown,
                                  const char* pLeft, const char* pRight);
  // The same with a window that shows a mesh, under the root window; the
  // third vector is handed to the mesh as its scale.
  StaticMesh* AddStaticMesh(const char* pIdentifier, const char* pMesh, const XVector3& position, const XVector2f& size,
                            const XVector3& orientation, const char* pIdleAnim, const char* pHoverAnim,
                            const ZymPtr<FrontEndCallback>& pSelect, const char* pUp, const char* pDown,
                            const char* pLeft, const char* pRight);

  // ---- Credits counter ---------------------------------------------------
  // Sets the counter's target, making the counter first when missing; with
  // snap the next update jumps to it.
  void SetCoinAmount(float amount, bool bSnap);
  // Runs the counter to the profile's available credits.
  void UpdateCredits();
  // With on, jumps the counter to the available credits; then shows or
  // hides the coin text and icon.
  void DisplayCredits(bool bOn);
  // One step of the counter toward its target.
  void UpdateCoins();
  // The counter's text for a value: whole, with thousands separators,
  // negative values as 0.
  static XString FormatCoins(float value);

  // ---- State -------------------------------------------------------------
  GridList* GetGridList() const { return m_pGridList; }
  // The grid's current cell when the screen keeps its cursor and the cursor
  // is on one of its cells; back on that cell (when the grid still has it)
  // when the screen is built again. Screens that place their cursor
  // themselves when built again (the next step of a set-up, the category
  // opened last) keep none.
  uint32_t GetCursorToKeep() const override;
  void RestoreKeptCursor(uint32_t cursor) override;
  ListBox* GetListBox() const { return m_pListBox; }
  BackButton* GetBackButton() const { return m_pBackButton.Get(); }
  LimitedSizeText* GetTitleText(uint32_t index) const;
  XSpriteSetInstance* GetTitleGraphic() const { return m_pTitleGraphic.Get(); }
  XSpriteSetInstance* GetCoinIcon() const { return m_pCoinIcon.Get(); }
  LimitedSizeText* GetCoinText() const { return m_pCoinText.Get(); }
  float GetCoinTarget() const { return m_fCoinTarget; }
  float GetCoinShown() const { return m_fCoinShown; }
  float GetTitleWidth() const { return m_fTitleWidth; }
  void SetTitleWidth(float width) { m_fTitleWidth = width; }
  const XString& GetTitleString() const { return m_strTitle; }

 protected:
  // Binds the four direction lists of a picture or mesh window.
  void BindNeighbours(BaseWindow* pWindow, const char* pUp, const char* pDown, const char* pLeft, const char* pRight);
  // SetCursorByName over a list the callback keeps a copy of.
  void MoveCursorTo(XString names);
  // The golf backdrop's focus animation, when the backdrop exists when the
  // callback runs.
  void PlayBackdropFocusAnim(XString name);

  ListBox* m_pListBox = nullptr;
  GridList* m_pGridList = nullptr;
  // The screen gets its grid's cursor back when built again after a screen
  // pushed over it (set by the screens that ask for it).
  bool m_bKeepsCursor = false;
  std::array<ZymPtr<LimitedSizeText>, kTitleTexts> m_aTitleTexts;
  ZymPtr<XSpriteSetInstance> m_pTitleGraphic;
  ZymPtr<XSpriteSetInstance> m_pCoinIcon;
  ZymPtr<LimitedSizeText> m_pCoinText;
  float m_fCoinTarget = 0.0f;
  float m_fCoinShown = 0.0f;
  ZymPtr<BackButton> m_pBackButton;
  float m_fTitleWidth = kDefaultTitleWidth;
  XString m_strTitle;
};
