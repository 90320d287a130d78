// The scrolled menu's item makers: each makes an item of its kind as a
// child window of the menu on the menu's item layer, binds its callbacks
// and puts it in the list.
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/EditMenuItem.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WrappedTextMenuItem.h"

namespace {

// A text item's padding while navigable, as a share of its text size.
constexpr float kTextItemPadding = 0.8f;
// The text size UpdateTextItem makes its items with.
constexpr float kUpdatedTextSize = 15.0f;

// Null and "" count alike as no text, so AddTextItem turns either into a blank row.
bool HasText(const char* pText) { return pText && *pText; }

// The item when the menu holds it as a child window; null for one the
// menu refused (all its child places taken), which goes with its last
// reference.
template <class T>
T* Held(const ZymPtr<T>& pItem, const ScrolledMenu* pMenu) {
  // The raw pointer outlives the maker's local ZymPtr because the menu's list keeps its own
  // reference. Without the menu as parent that local may be the last reference, so null is
  // returned instead of a pointer about to dangle.
  return pItem && pItem->GetParent() == pMenu ? pItem.Get() : nullptr;
}

}  // namespace

TextMenuItem* ScrolledMenu::AddTextItem(const char* pIdentifier, const char* pTextKey, float size,
                                        const ZymPtr<FrontEndCallback>& pCallback, uint32_t position, float width) {
  // Passing this as the parent makes the item a child window first, which AddItem requires before
  // it takes an item into the list.
  ZymPtr<TextMenuItem> pItem =
      TextMenuItem::Create(pIdentifier, pTextKey, m_eJustification, size, width, 1.0f, ItemLayer(), this);
  if (!pItem) return nullptr;
  pItem->SetCallbackOnCross(pCallback);
  // Only a row with text reacts to a click; a blank one has the callback on Cross alone.
  if (HasText(pTextKey)) pItem->SetCallbackOnLMB(pCallback);
  // A row without a callback is passed over by the cursor. When no row can take the cursor, the
  // menu acts as a scrolling text.
  if (!pCallback) pItem->SetNavigable(false);
  // Selectable follows the text alone, so a caption without a callback is selectable but not
  // navigable.
  pItem->SetSelectable(HasText(pTextKey));
  // The padding grows with the text: size 15 gives 0.8 * 15 = 12.
  pItem->SetPadding(kTextItemPadding * size);
  AddItem(pItem.Get(), position);
  return Held(pItem, this);
}

// The one place where option items are made: AddOptionItem and the option form of AddMenuItem both
// end here, so the refusal and the clamping below hold for them too.
OptionMenuItem* ScrolledMenu::AddLROptionItem(const char* pIdentifier, const char* pTextKey, const char** pOptions,
                                              uint32_t count, float width, uint32_t* pValue, float textSize,
                                              const ZymPtr<FrontEndCallback>& pSelectCallback,
                                              const ZymPtr<FrontEndCallback>& pLeftCallback,
                                              const ZymPtr<FrontEndCallback>& pRightCallback, float labelShare) {
  // The value is written through below, so a null pointer has to be refused first. Null option
  // texts are accepted only together with a count of 0.
  if (!pValue || (count != 0 && !pOptions)) {
    g_PlobsVAZ_LogContext.Error().PrintF("Option item %s is refused: it has no %s\n", pIdentifier ? pIdentifier : "",
                                         pValue ? "option texts" : "value to show");
    return nullptr;
  }
  // Zero is handled apart because count - 1 would wrap round to 4294967295 and let any value
  // through. Otherwise a value of 7 with 3 options becomes 2. The caller's variable is changed
  // even if the item then cannot be made.
  if (count == 0)
    *pValue = 0;
  else if (*pValue > count - 1)
    *pValue = count - 1;
  ZymPtr<OptionMenuItem> pItem = OptionMenuItem::Create(pIdentifier, pTextKey, width, pOptions, count, pValue, textSize,
                                                        ItemLayer(), this, labelShare);
  if (!pItem) return nullptr;
  // Unlike the text and edit makers, this one leaves navigation as it is when the select callback
  // is null, since left and right may still have callbacks of their own.
  pItem->SetCallbackOnCross(pSelectCallback);
  pItem->SetCallbackOnLMB(pSelectCallback);
  pItem->SetCallbackOnLeft(pLeftCallback);
  pItem->SetCallbackOnRight(pRightCallback);
  AddItem(pItem.Get(), kAppend);
  return Held(pItem, this);
}

OptionMenuItem* ScrolledMenu::AddOptionItem(const char* pIdentifier, const char* pTextKey, const char** pOptions,
                                            uint32_t count, float width, uint32_t* pValue, float textSize,
                                            const ZymPtr<FrontEndCallback>& pSelectCallback,
                                            const ZymPtr<FrontEndCallback>& pChangeCallback, float labelShare) {
  // One change callback serves both directions; a caller that has to tell left from right uses
  // AddLROptionItem.
  return AddLROptionItem(pIdentifier, pTextKey, pOptions, count, width, pValue, textSize, pSelectCallback,
                         pChangeCallback, pChangeCallback, labelShare);
}

OptionMenuItem* ScrolledMenu::AddMenuItem(const char* pIdentifier, const char* pTextKey, const char** pOptions,
                                          uint32_t count, float width, uint32_t* pValue, float textSize,
                                          const ZymPtr<FrontEndCallback>& pSelectCallback,
                                          const ZymPtr<FrontEndCallback>& pChangeCallback, float labelShare) {
  return AddOptionItem(pIdentifier, pTextKey, pOptions, count, width, pValue, textSize, pSelectCallback,
                       pChangeCallback, labelShare);
}

EditMenuItem* ScrolledMenu::AddEditItem(const char* pIdentifier, const char* pTextKey, const char* pInitialText,
                                        float width, float textSize, float labelShare,
                                        const ZymPtr<FrontEndCallback>& pCallback) {
  // The label and the edit field split the width between them: a label share of 0.4 leaves 0.6 for
  // the field.
  ZymPtr<EditMenuItem> pItem = EditMenuItem::Create(pIdentifier, pTextKey, pInitialText, width, textSize, ItemLayer(),
                                                    this, labelShare, 1.0f - labelShare);
  if (!pItem) return nullptr;
  pItem->SetCallbackOnCross(pCallback);
  pItem->SetCallbackOnLMB(pCallback);
  // Without a callback the cursor passes the field by, so it cannot be reached with Up and Down.
  if (!pCallback) pItem->SetNavigable(false);
  AddItem(pItem.Get(), kAppend);
  return Held(pItem, this);
}

EditMenuItem* ScrolledMenu::AddMenuItem(const char* pIdentifier, const char* pTextKey, const char* pInitialText,
                                        float width, float textSize, float labelShare,
                                        const ZymPtr<FrontEndCallback>& pCallback) {
  return AddEditItem(pIdentifier, pTextKey, pInitialText, width, textSize, labelShare, pCallback);
}

TabularTextItem* ScrolledMenu::AddTabularTextItem(const char* pIdentifier, const TabularTextTemplate& layout,
                                                  const char** pColumns, unsigned char count,
                                                  const ZymPtr<FrontEndCallback>& pCallback) {
  ZymPtr<TabularTextItem> pItem = TabularTextItem::Create(pIdentifier, layout, pColumns, count, ItemLayer(), this);
  if (!pItem) return nullptr;
  pItem->SetCallbackOnCross(pCallback);
  pItem->SetCallbackOnLMB(pCallback);
  // A null callback makes the row display only, as in AddTextItem.
  if (!pCallback) pItem->SetNavigable(false);
  AddItem(pItem.Get(), kAppend);
  return Held(pItem, this);
}

WrappedTextMenuItem* ScrolledMenu::AddWrappedTextItem(const char* pIdentifier, const char* pTextKey, float size,
                                                      const XVector2f& extent,
                                                      const ZymPtr<FrontEndCallback>& pCallback) {
  ZymPtr<WrappedTextMenuItem> pItem =
      WrappedTextMenuItem::Create(pIdentifier, pTextKey, m_eJustification, size, extent, ItemLayer(), this);
  if (!pItem) return nullptr;
  // A null callback does not switch navigation off here, unlike in AddTextItem; a caller that
  // wants plain text must call SetNavigable(false) on the result.
  pItem->SetCallbackOnCross(pCallback);
  pItem->SetCallbackOnLMB(pCallback);
  AddItem(pItem.Get(), kAppend);
  return Held(pItem, this);
}

WrappedTextMenuItem* ScrolledMenu::AddWrappedTextItem(const char* pIdentifier, const char* pTextKey, float size,
                                                      float width, const ZymPtr<FrontEndCallback>& pCallback) {
  return AddWrappedTextItem(pIdentifier, pTextKey, size, XVector2f{width, 0.0f}, pCallback);
}

BaseMenuItem* ScrolledMenu::AddMenuItem_Padding(const char* pIdentifier, float height) {
  // The bare item is made through the class registry and set up by hand, so the steps that the
  // other kinds leave to their Create are spelled out below.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMenuItem);
  ZymPtr<BaseMenuItem> pItem(pObject ? ZymFromPrimaryInterface<BaseMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("Padding row %s is not made: its class is not registered\n",
                                         pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  pItem->SetIdentifier(pIdentifier);
  // Half the height asked for becomes the item size, so 30 gives 15.
  pItem->SetItemSize(height * 0.5f);
  pItem->SetLayer(ItemLayer());
  // The identifier, size and layer are set before this call, and the call comes before AddItem,
  // which leaves out an item that is not yet a child of the menu.
  AddChildWindow(pItem.Get());
  AddItem(pItem.Get(), kAppend);
  return Held(pItem, this);
}

// Meant to be called for one row after another, in display order, with the same position counter.
// A hidden row does not advance it, so later rows close the gap: at position 2 a hidden row leaves
// 2, and the next shown row is placed at 2 and leaves 3.
TextMenuItem* ScrolledMenu::UpdateTextItem(unsigned char& position, bool bShow,
                                           const ZymPtr<FrontEndCallback>& pCallback, const char* pIdentifier,
                                           const char* pTextKey) {
  if (!bShow) {
    RemoveMenuItem(pIdentifier);
    return nullptr;
  }
  // Without a text key the identifier doubles as the key.
  const char* pKey = pTextKey ? pTextKey : pIdentifier;
  TextMenuItem* pItem = nullptr;
  // A row that already exists only gets its text renewed: it is not moved, and pCallback is not
  // bound again. A changed callback therefore needs the row removed first.
  if (BaseWindow* pChild = FindChild(pIdentifier)) {
    // FindChild can return any kind of window with that identifier, hence the checked cast. On a
    // mismatch null is returned, yet the position still advances because the window keeps its
    // place.
    pItem = dynamic_cast<TextMenuItem*>(pChild);
    if (pItem)
      pItem->SetValue(TextMan::GetText(pKey));
    else
      g_PlobsVAZ_LogContext.Error().PrintF("Menu %s: window %s is not a text item and keeps its text\n",
                                           m_strIdentifier.c_str(), pIdentifier ? pIdentifier : "");
  } else {
    pItem = AddTextItem(pIdentifier, pKey, kUpdatedTextSize, pCallback, position, 0.0f);
  }
  ++position;
  return pItem;
}
