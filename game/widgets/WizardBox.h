// WizardBox: a list box styled as a wizard page: a paragraph of text over
// one row of up to two choices, the first bound to Cross and the second to
// Circle. While it or a window under it has the focus, the pointer picks
// windows only inside it. Closing it hands the cursor back to the window
// that had it when the page was shown.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "frontend/FrontEndCallback.h"
#include "widgets/ListBox.h"

class TabularTextItem;

ZYM_DECLARE_CLASS(WizardBox);

class WizardBox : public ListBox {
  ZYM_CLASS_EX(WizardBox, XEntityClass);

 public:
  static constexpr uint32_t kMaxOptions = 2;
  // The page's text block and the choices' row.
  static constexpr float kTextWidth = 300.0f;
  static constexpr float kTextHeight = 135.0f;
  static constexpr float kShimSize = 7.5f;
  static constexpr float kOptionSize = 15.0f;

  // The latest wizard box, or null.
  static WizardBox* c_pInstance;

  WizardBox();
  ~WizardBox() override;

  // A new hidden box "wiz1" on the active screen, added to the root of the
  // window tree holding the focused window (the root above the parent when
  // nothing has the focus). Null, with a log line, when there is no root
  // to add it to or the class makes no box.
  static ZymPtr<WizardBox> Create(const XVector3& position, unsigned char layer, BaseWindow* pParent, float textSize);

  // ---- Task and window operations ----------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  // Lets the choices go, then the list box's clean-up.
  void CleanUp() override;
  // Gives the cursor back to the previous focus and closes; nothing
  // without a parent.
  void Close() override;
  // The wizard sprite set as the box's graphic; no frame.
  void InitSprites() override;

  // ---- Added operations --------------------------------------------------
  // Fills the menu with the text, a spacer and the choices' row, binds the
  // choices and shows the box. The flag changes nothing.
  virtual void Show(bool bFlag);
  virtual void BuildFrame() {}
  virtual void Decorate() {}
  using ListBox::Show;

  void AddTitle(const char* pKey) { SetTitle(pKey); }
  // The text becomes the key's translation.
  void AddText(const char* pKey);
  // The next choice; a third is refused with a log line (false).
  bool AddOption(const char* pKey, const ZymPtr<FrontEndCallback>& pCallback);
  // The text that did not fit the page's text item.
  void GetOverflow(XString& out);

  const XString& GetText() const { return m_strText; }
  uint32_t GetOptionCount() const { return m_nOptions; }
  const XString& GetOptionKey(uint32_t index) const { return m_strOptionKeys[index < kMaxOptions ? index : 0]; }
  TabularTextItem* GetOptionRow() const { return m_pOptionRow.Get(); }
  BaseWindow* GetPreviousFocus() const { return m_pPreviousFocus.Get(); }
  float GetTextSize() const { return m_fTextSize; }

 private:
  XString m_strText;
  XString m_strOptionKeys[kMaxOptions];
  ZymPtr<FrontEndCallback> m_pOptionCallbacks[kMaxOptions];
  ZymPtr<TabularTextItem> m_pOptionRow;
  float m_fTextSize = 0.0f;
  uint8_t m_nOptions = 0;
  ZymPtr<BaseWindow> m_pPreviousFocus;
};
