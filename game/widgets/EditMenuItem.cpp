/*
 * Adds a second, separately justified text to a labelled menu row, to show a value beside the
 * label. SetProperties records the value's key and column ratio, Initialize translates the key and
 * makes the text, and GraphicUpdate fits label and value in turn. SetValue and SetColumnRatio
 * change a live row and, under auto scaling, zero the fitted scales that their change makes stale.
 */
#include "widgets/EditMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(EditMenuItem, XEntityClass, TextMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F84A0C9,
                      0xD613, 0x4A7E, 0x8B52, 0x0E9C46F1A37D);
ZYM_INTERFACE_MAP(EditMenuItem, ZYM_INTERFACE(IXSerializable));

namespace {

const XColor4ub kValueBackColour = {0, 0, 0, 255};

// The translation of the key, or the key itself when that is empty.
XString Translated(const XString& key) {
  XString text = TextMan::GetText(key.c_str());
  return text.IsEmpty() ? key : text;
}

}  // namespace

EditMenuItem::EditMenuItem() = default;

EditMenuItem::~EditMenuItem() = default;

ZymPtr<EditMenuItem> EditMenuItem::Create(const char* pIdentifier, const char* pLabelKey, const char* pValueKey,
                                          float width, float fontSize, unsigned char layer, BaseWindow* pParent,
                                          float labelRatio, float valueRatio) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("EditMenuItem: %s has no parent window and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_EditMenuItem);
  ZymPtr<EditMenuItem> pItem(pObject ? ZymFromPrimaryInterface<EditMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("EditMenuItem: the class cannot be made\n");
    return nullptr;
  }
  // Comes before AddChildWindow because Initialize builds the value text from the key, ratio and
  // width set here.
  pItem->SetProperties(pIdentifier, pLabelKey, pValueKey, width, fontSize, labelRatio, valueRatio,
                       kTextJustification_Right, layer, pParent);
  pParent->AddChildWindow(pItem.Get());
  return pItem;
}

void EditMenuItem::SetProperties(const char* pIdentifier, const char* pLabelKey, const char* pValueKey, float width,
                                 float fontSize, float labelRatio, float valueRatio,
                                 TextJustificationEnum valueJustification, unsigned char layer, BaseWindow* pParent) {
  TextMenuItem::SetProperties(pIdentifier, pLabelKey, kTextJustification_Left, fontSize, width, labelRatio, layer,
                              pParent);
  // The key is kept untranslated, so SetValue can compare keys; null becomes an empty key.
  m_strValueText = pValueKey ? pValueKey : "";
  m_fValueRatio = valueRatio;
  m_eValueJustification = valueJustification;
}

int32_t EditMenuItem::LogicUpdate(uint32_t time) {
  TextMenuItem::LogicUpdate(time);
  return 16;
}

int32_t EditMenuItem::GraphicUpdate(uint32_t time) {
  TextMenuItem::GraphicUpdate(time);
  // The base call has dealt with the label; the value goes through the same routine with its own
  // justification and ratio.
  UpdateText(time, m_pValueText.Get(), m_eValueJustification, m_fValueRatio, true);
  return 0;
}

int32_t EditMenuItem::GetUpdateType() { return 6; }

void EditMenuItem::Initialize() {
  TextMenuItem::Initialize();
  const XString text = Translated(m_strValueText);
  // The width limit is the value's ratio less a margin, times the row width. If the margin were
  // 0.05, a ratio of 0.5 in a row of 400 would allow 180.
  m_pValueText = LimitedSizeText::Create(text.c_str(), (m_fValueRatio - kValueWidthMargin) * GetWidth(), m_fItemHeight,
                                         GetLayer(), XVector3{0.0f, 0.0f, 0.0f}, GetColour(), kValueBackColour, false);
  // The row then goes on with its label alone; SetValue tests for the missing text.
  if (!m_pValueText) return;
  m_pValueText->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, m_pValueText.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
}

void EditMenuItem::CleanUp() { TextMenuItem::CleanUp(); }

// Answers the text width instead of the minimum width, so the value's limit in Initialize is a
// share of the text width.
float EditMenuItem::GetWidth() const { return m_fTextWidth; }

void EditMenuItem::SetValue(const XString& valueKey) {
  // Keys are compared, not translations, so setting the same key again does not translate it anew.
  if (valueKey == m_strValueText) return;
  m_strValueText = valueKey;
  // Before Initialize only the key is stored, and Initialize translates it when it makes the text.
  if (m_pValueText) m_pValueText->SetUTF8String(Translated(valueKey).c_str());
  // Only the value's scale is dropped, since the label has not changed.
  if (m_bAutoScale) m_fSecondFittedScale = 0.0f;
}

void EditMenuItem::SetColumnRatio(float labelRatio, float valueRatio) {
  // Returning on equal ratios keeps the fitted scales, so callers may repeat the same call freely.
  if (labelRatio == m_fWidthFactor && valueRatio == m_fValueRatio) return;
  m_fWidthFactor = labelRatio;
  m_fValueRatio = valueRatio;
  // Both columns have a new width here, so both scales are dropped; without auto scaling they stay
  // as they are.
  if (m_bAutoScale) m_fFittedScale = m_fSecondFittedScale = 0.0f;
}
