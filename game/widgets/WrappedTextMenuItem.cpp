/*
 * Wraps a block of text as a menu item whose height follows the block. Create stores the settings
 * and adds the item to its parent, which runs Initialize; that translates the key and makes the
 * wrapped text. The block's height is then copied to the item in Create and again on each graphic
 * update. If the block could not be made, the item still exists but reports no size.
 */
#include "widgets/WrappedTextMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"

ZYM_DEFINE_CLASS_FULL(WrappedTextMenuItem, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2C96B15E, 0x7F03, 0x4A2D, 0xB548, 0x9D1C6E07A3F2);
ZYM_INTERFACE_MAP(WrappedTextMenuItem, ZYM_INTERFACE(IXSerializable));

namespace {

// GetSize returns a reference, so the empty size must outlive the call.
const XVector2f kNoSize = {0.0f, 0.0f};

}  // namespace

WrappedTextMenuItem::WrappedTextMenuItem() = default;

WrappedTextMenuItem::~WrappedTextMenuItem() = default;

ZymPtr<WrappedTextMenuItem> WrappedTextMenuItem::Create(const char* pIdentifier, const char* pTextKey,
                                                        TextJustificationEnum justification, float fontSize,
                                                        const XVector2f& maxSize, unsigned char layer,
                                                        BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("Wrapped text item %s is not made: it has no parent window\n",
                                         pIdentifier ? pIdentifier : "");
    return {};
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WrappedTextMenuItem);
  ZymPtr<WrappedTextMenuItem> pItem(pObject ? ZymFromPrimaryInterface<WrappedTextMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("Wrapped text item %s is not made: its class is not registered\n",
                                         pIdentifier ? pIdentifier : "");
    return {};
  }
  pItem->SetIdentifier(pIdentifier);
  pItem->SetOwner(pParent);
  // The base class keeps the font size here, while this class's own GetItemSize returns the
  // block's height. Initialize therefore asks BaseMenuItem for it by name; the override would give
  // 0, as no block exists yet.
  pItem->SetItemSize(fontSize);
  // Holds the key only until Initialize replaces it with the translation, which GetText then
  // returns.
  pItem->m_strText = XString(pTextKey ? pTextKey : "");
  pItem->m_eJustification = justification;
  pItem->m_fWidth = maxSize.x;
  pItem->m_fHeight = maxSize.y;
  pItem->SetLayer(layer);
  // Initialize runs inside this call and reads the fields set above, so they must be filled first.
  pParent->AddChildWindow(pItem.Get());
  // A missing block is not a failure of Create: the item is returned without a height taken from
  // it.
  if (pItem->m_pWrappedText) {
    pItem->m_pWrappedText->Rebuild();
    pItem->SetItemHeight(pItem->m_pWrappedText->GetSize().y);
  }
  return pItem;
}

void WrappedTextMenuItem::Initialize() {
  BaseMenuItem::Initialize();
  SetSnapshotMask(0);
  SetVisible(true);
  m_strText = TextMan::GetText(m_strText.c_str());
  // The wrapped text hangs under the item's own node: it sits where the
  // item is, at no offset of its own.
  m_pWrappedText = WrappedText::Create(m_strIdentifier.c_str(), m_strText.c_str(), XVector3{0.0f, 0.0f, 0.0f}, false,
                                       m_eJustification, BaseMenuItem::GetItemSize(), XVector2f{m_fWidth, m_fHeight},
                                       this, GetLayer());
  if (!m_pWrappedText) {
    g_PlobsVAZ_LogContext.Error().PrintF("Wrapped text item %s shows nothing: its text window could not be made\n",
                                         m_strIdentifier.c_str());
    return;
  }
  m_pWrappedText->Rebuild();
}

int32_t WrappedTextMenuItem::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  return 16;
}

int32_t WrappedTextMenuItem::GraphicUpdate(uint32_t) {
  if (!m_pWrappedText) return 0;
  // Read again on each update, so a block that was rebuilt with another height moves the item's
  // height with it.
  SetItemHeight(m_pWrappedText->GetSize().y);
  m_pWrappedText->SetVisible(m_bVisible);
  return 0;
}

void WrappedTextMenuItem::CleanUp() { BaseMenuItem::CleanUp(); }

const XVector2f& WrappedTextMenuItem::GetSize() { return m_pWrappedText ? m_pWrappedText->GetSize() : kNoSize; }

bool WrappedTextMenuItem::HasChildren() const { return false; }

// A maximum width of 300 is reported as 300 even when the wrapped lines are narrower; with 0 the
// block's own width is used.
float WrappedTextMenuItem::GetWidth() const {
  if (m_fWidth > 0.0f) return m_fWidth;
  return m_pWrappedText ? m_pWrappedText->GetWidth() : 0.0f;
}

float WrappedTextMenuItem::GetItemSize() const { return m_pWrappedText ? m_pWrappedText->GetSize().y : 0.0f; }

// Without a block nothing was shown, so the whole text counts as overflow.
void WrappedTextMenuItem::GetOverflow(XString& out) {
  if (m_pWrappedText)
    m_pWrappedText->GetOverflow(out);
  else
    out = m_strText;
}
