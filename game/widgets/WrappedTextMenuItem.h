// WrappedTextMenuItem: a menu item that holds a block of word-wrapped text
// (a WrappedText window). It reports the wrapped block's height as its item
// size, never padded, and hands back the part of the text that did not fit
// into its maximum size.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "Xrm/XTextInstance.h"
#include "frontend/WrappedText.h"
#include "widgets/BaseMenuItem.h"

ZYM_DECLARE_CLASS(WrappedTextMenuItem);

class WrappedTextMenuItem : public BaseMenuItem {
  ZYM_CLASS_EX(WrappedTextMenuItem, XEntityClass);

 public:
  WrappedTextMenuItem();
  ~WrappedTextMenuItem() override;

  // A new item: identifier, owner and item size (the font size) set, the
  // text key, justification, maximum size and layer stored, added to the
  // parent (which initialises it), then its height taken from the wrapped
  // block. Null without a parent or when the class cannot be made.
  static ZymPtr<WrappedTextMenuItem> Create(const char* pIdentifier, const char* pTextKey,
                                            TextJustificationEnum justification, float fontSize,
                                            const XVector2f& maxSize, unsigned char layer, BaseWindow* pParent);

  // ---- Task operations ---------------------------------------------------
  // The base item's initialisation (out of whole-game snapshots), shown,
  // the text key translated and the wrapped text made over the item.
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  // The item height follows the wrapped block, which stays on the item and
  // shows exactly while the item's own visible flag is set. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  // The wrapped block's size.
  const XVector2f& GetSize() override;
  // False: the wrapped text is never handed the cursor.
  bool HasChildren() const override;
  // The maximum width when above 0, else the wrapped block's width.
  float GetWidth() const override;
  // The wrapped block's height; no padding is ever added.
  float GetItemSize() const override;

  // The part of the text that did not fit into the maximum size.
  void GetOverflow(XString& out);

  WrappedText* GetWrappedText() const { return m_pWrappedText.Get(); }
  const XString& GetText() const { return m_strText; }

 private:
  float m_fWidth = 0.0f;
  float m_fHeight = 0.0f;
  ZymPtr<WrappedText> m_pWrappedText;
  XString m_strText;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
};
