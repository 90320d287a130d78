/*
 * Edits one line of UTF-8 text from key messages and shows it on a front-end text item with a
 * caret. A press goes from HandleInput to HandleKeyPress, which maps the key and then moves the
 * cursor, changes m_Text or leaves the key to TypeKey; UpdateVisibleString puts the visible part
 * on the item. TickKeyboard sends repeats of the held key through the same HandleKeyPress and
 * places the caret, so it has to run regularly. Presses edit nothing until SetTextItem has
 * supplied an item, and no caret appears before InitKeyboard.
 */
#include "input/KeyboardInputHelper.h"

#include <string>

#include "XApp/KeyboardMessage.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/api/IFrontEnd.h"
#include "platform/PlatformKeys.h"
#include "sound/api/ISoundService.h"
#include "widgets/api/IAlerts.h"

KeyboardInputHelper* KeyboardInputHelper::c_pTheInstance = nullptr;
KeyboardInputHelper::ClockFn KeyboardInputHelper::c_pClock = nullptr;

namespace {

// Units of translated characters the layout may give for one key.
constexpr uint32_t kMaxTranslated = 10;

void PlaySound(uint32_t index) { g_Sound->PlayFrontendSound(index); }

// The caret: a text instance of the resource "Font" in the scene with the
// text "|", scale (15, 15, 0), hidden. Null (with a warning) while the
// graphical resource manager is not up or has no such resource.
ZymPtr<IXResourceInstance> CreateCaretText(uint8_t scene) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  ZymPtr<IXResourceInstance> pCaret;
  if (!pGrm || !pGrm->IsInitialised() || ZYM_FAILED(GRM::CreateInstance("Font", pCaret, scene, false)) || !pCaret) {
    g_PlobsVAZ_LogContext.Warning().PrintF("KeyboardInputHelper: no \"Font\" for the caret\n");
    return {};
  }
  if (XTextInstance* pText = dynamic_cast<XTextInstance*>(pCaret.Get())) pText->SetUTF8String("|", nullptr);
  pCaret->SetScale(XVector3{15.0f, 15.0f, 0.0f}, false);
  pCaret->SetVisibility(false);
  return pCaret;
}

// Byte offset of character `index` in UTF-8 text (the end when the text is
// shorter).
size_t ByteOffset(const std::string& s, uint32_t index) {
  // Steps over a lead byte and then its continuation bytes (10xxxxxx). In "aéb", bytes 61 C3 A9
  // 62, index 2 gives offset 3.
  size_t i = 0;
  for (uint32_t n = 0; n < index && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && ((uint8_t)s[i] & 0xC0) == 0x80) ++i;
  }
  return i;
}

// Counts the bytes that are not continuation bytes, one for each character.
uint32_t CharCount(const std::string& s) {
  uint32_t n = 0;
  for (char c : s)
    if (((uint8_t)c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Substr(const std::string& s, uint32_t start, uint32_t count) {
  size_t b = ByteOffset(s, start);
  // A sum that wraps past 32 bits is taken as the largest index, which ByteOffset turns into the
  // end of the text.
  size_t e = ByteOffset(s, start + count < start ? UINT32_MAX : start + count);
  return s.substr(b, e - b);
}

// One UTF-16 unit as UTF-8 (units of a surrogate pair are written as they
// come, three bytes each, as the string class does).
void AppendUnit(std::string& out, uint16_t c) {
  // Units below 0x80 take one byte, below 0x800 two, the rest three: 0xE9 becomes C3 A9.
  if (c < 0x80) {
    out += (char)c;
  } else if (c < 0x800) {
    out += (char)(0xC0 | (c >> 6));
    out += (char)(0x80 | (c & 0x3F));
  } else {
    out += (char)(0xE0 | (c >> 12));
    out += (char)(0x80 | ((c >> 6) & 0x3F));
    out += (char)(0x80 | (c & 0x3F));
  }
}

}  // namespace

KeyboardInputHelper::ClockFn KeyboardInputHelper::SetClock(ClockFn pClock) {
  ClockFn pOld = c_pClock;
  c_pClock = pClock;
  return pOld;
}

uint32_t KeyboardInputHelper::Now() { return c_pClock ? c_pClock() : ZymGetSystemTime(); }

KeyboardInputHelper::KeyboardInputHelper() : m_Text("") { c_pTheInstance = this; }

KeyboardInputHelper::~KeyboardInputHelper() {
  // Only while it names this editor: a newer editor stays the receiver.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pCaret = nullptr;
  // Gives back the reference that SetTextItem took.
  if (m_pTextItem) g_FrontEnd->ReleaseTextItem(m_pTextItem);
  m_pTextItem = nullptr;
}

bool KeyboardInputHelper::ShouldIgnore(uint32_t key) {
  switch (key) {
    case 48:
    case 71:
    case 103:
    case 105:
    case 107:
    case 111:
    case 113:
    case 116:
      return true;
    default:
      break;
  }
  return (key >= 56 && key <= 63) || (key >= 96 && key <= 101) || (key >= 118 && key <= 122);
}

// Runs before ShouldIgnore in HandleKeyPress, so the mapped code decides: 86 becomes 123 and moves
// the cursor left, while 82 becomes 63 and is ignored.
uint32_t KeyboardInputHelper::ForcedKeyMapping(uint32_t key) {
  switch (key) {
    case 65:
      return 117;
    case 75:
      return 44;
    case 82:
      return 63;
    case 83:
      return 119;
    case 84:
      return 125;
    case 85:
      return 121;
    case 86:
      return 123;
    case 87:
      return 49;
    case 88:
      return 124;
    case 89:
      return 115;
    case 91:
      return 126;
    case 92:
      return 116;
    default:
      return key;
  }
}

// GetLayer is pure virtual here, so the owner must be constructed before this call.
void KeyboardInputHelper::InitKeyboard() { m_pCaret = CreateCaretText((uint8_t)(GetLayer() + 2)); }

void KeyboardInputHelper::SetLabel(const char* pText) {
  if (m_pTextItem) g_FrontEnd->SetTextItemLabel(m_pTextItem, pText);
}

uint32_t KeyboardInputHelper::CharsInWidth(float width) const {
  return m_pTextItem ? g_FrontEnd->GetTextItemCharsInWidth(m_pTextItem, width) : 0;
}

void KeyboardInputHelper::SetTextItem(StaticText* pItem) {
  if (pItem != m_pTextItem) {
    if (pItem) g_FrontEnd->AddRefTextItem(pItem);
    if (m_pTextItem) g_FrontEnd->ReleaseTextItem(m_pTextItem);
    m_pTextItem = pItem;
  }
  // Passing the current text through SetText shows it on the new item and puts the cursor at its
  // end; with a null item only the length limit is applied.
  XString text(m_Text);
  SetText(text.c_str());
}

void KeyboardInputHelper::SetText(const char* pText) {
  std::string s = pText ? pText : "";
  // A limit of 0 means no limit. The cut counts characters, so it does not split a multi-byte one.
  if (m_uMaxLength != 0 && CharCount(s) > m_uMaxLength) s = Substr(s, 0, m_uMaxLength);
  m_Text = s.c_str();
  if (m_pTextItem) {
    SetLabel(m_Text.c_str());
    m_uCursor = CharCount(s);
  }
}

void KeyboardInputHelper::SetMaxLength(uint32_t length) {
  m_uMaxLength = length;
  std::string s = m_Text.c_str();
  // The cursor may now lie beyond the shortened text; HandleKeyPress and TickKeyboard pull it back
  // to the end.
  if (length != 0 && CharCount(s) > length) m_Text = Substr(s, 0, length).c_str();
}

void KeyboardInputHelper::SetMaxWidth(float width) {
  m_fMaxWidth = width;
  if (width > 0.0f && m_pTextItem) {
    uint32_t n = CharsInWidth(width);
    std::string s = m_Text.c_str();
    if (CharCount(s) > n) SetText(Substr(s, 0, n).c_str());
  }
}

void KeyboardInputHelper::HandleInput(const KeyboardMessage* pMessage) {
  if (!pMessage) return;
  if (g_Alerts->IsAlertOnScreen()) return;
  const uint32_t key = (uint32_t)pMessage->m_nKey;
  if (!pMessage->m_bPressed) {
    // The release is tested with the unmapped code, and any key that ShouldIgnore does not list
    // ends the repeat.
    if (HandleKeyRelease(key)) m_bKeyHeld = 0;
    return;
  }
  // Must be set before HandleKeyPress, since TypeKey reads it through LayoutModifiers.
  m_uKeyModifiers = (uint32_t)pMessage->m_nModifiers;
  if (HandleKeyPress(key)) {
    // The unmapped code is kept because HandleKeyPress maps it again on each repeat. Return and
    // Escape give false and so do not start one.
    m_uHeldKey = key;
    m_bKeyHeld = 1;
    m_bRepeating = 0;
    m_uPressTime = Now();
  }
}

bool KeyboardInputHelper::HandleKeyPress(uint32_t key) {
  key = ForcedKeyMapping(key);
  if (ShouldIgnore(key)) return false;
  if (!m_pTextItem) return false;

  std::string s = m_Text.c_str();
  const uint32_t length = CharCount(s);
  // A cursor left beyond a text cut short edits at the end.
  if (m_uCursor > length) m_uCursor = length;

  switch (key) {
    case kKey_Return:
    case kKey_NumpadEnter:
      KeyboardOkay();
      UpdateVisibleString();
      PlaySound(kSound_Accept);
      return false;
    case kKey_Escape:
      KeyboardCancel();
      m_nScrollStart = (int32_t)m_uCursor;
      PlaySound(kSound_Cancel);
      return false;
    case kKey_Backspace:
      if (m_uCursor > 0) {
        // Erases all bytes of the character before the cursor: in "aé" with the cursor at 2, bytes
        // 1 and 2 go.
        size_t b = ByteOffset(s, m_uCursor - 1);
        s.erase(b, ByteOffset(s, m_uCursor) - b);
        m_Text = s.c_str();
        --m_uCursor;
        if (m_nScrollStart > 0) --m_nScrollStart;
        UpdateVisibleString();
      }
      break;
    case kKey_Delete:
      if (m_uCursor < length) {
        size_t b = ByteOffset(s, m_uCursor);
        s.erase(b, ByteOffset(s, m_uCursor + 1) - b);
        m_Text = s.c_str();
        UpdateVisibleString();
      }
      break;
    case kKey_Home:
      m_uCursor = 0;
      m_nScrollStart = 0;
      UpdateVisibleString();
      break;
    case kKey_Left:
      if (m_uCursor > 0) --m_uCursor;
      UpdateVisibleString();
      break;
    case kKey_Right:
      m_uCursor = m_uCursor + 1 < length ? m_uCursor + 1 : length;
      UpdateVisibleString();
      break;
    case kKey_None:
      return true;
    default:
      // Returns directly because TypeKey plays the edit sound itself, and only when the text was
      // accepted.
      return TypeKey(key);
  }
  PlaySound(kSound_Edit);
  return true;
}

uint32_t KeyboardInputHelper::LayoutModifiers() const {
  // The modifier byte of the key's own message; Option alone counts as no
  // modifier.
  uint32_t modifiers = m_uKeyModifiers & 0xFF00;
  // Only Option by itself matches; combined with another modifier in this byte, it is passed on.
  return modifiers == optionKey ? 0 : modifiers;
}

bool KeyboardInputHelper::TypeKey(uint32_t key) {
  char16_t units[kMaxTranslated];
  uint32_t count = PlatformTranslateKey(key, LayoutModifiers(), units, kMaxTranslated);
  if (count > kMaxTranslated) count = kMaxTranslated;
  // A key that gives no characters still counts as taken, so it can repeat, but the text stays.
  if (count == 0) return true;

  std::string s = m_Text.c_str();
  const uint32_t length = CharCount(s);
  // The key's characters are refused together: with a limit of 10 and 9 characters present, a key
  // giving 2 units adds nothing.
  if (m_uMaxLength != 0 && length + count > m_uMaxLength) return true;

  std::string typed;
  for (uint32_t i = 0; i < count; ++i) AppendUnit(typed, (uint16_t)units[i]);
  std::string grown = s;
  grown.insert(ByteOffset(s, m_uCursor), typed);
  const uint32_t newLength = CharCount(grown);
  // Shown before the width test; if the text is refused, UpdateVisibleString below puts the label
  // back from m_Text.
  SetLabel(grown.c_str());

  bool bStands = true;
  // Text too wide for m_fMaxWidth stands only while its character count is below m_fExtendedWidth.
  // If 20 characters fit, a 21st is refused at extended width 0 and accepted at 30.
  if (m_fMaxWidth > 0.0f && CharsInWidth(m_fMaxWidth) < newLength) bStands = m_fExtendedWidth > (float)newLength;
  if (bStands) {
    m_Text = grown.c_str();
    ++m_uCursor;
    PlaySound(kSound_Edit);
  }
  UpdateVisibleString();
  return true;
}

void KeyboardInputHelper::UpdateVisibleString() {
  if (!c_pTheInstance || !m_pTextItem) return;
  if (m_fExtendedWidth <= 0.0f) {
    SetLabel(m_Text.c_str());
    return;
  }
  if (m_nScrollStart < 0 || (uint32_t)m_nScrollStart > m_uCursor) m_nScrollStart = (int32_t)m_uCursor;
  uint32_t n = CharsInWidth(m_fMaxWidth);
  // Scrolls just far enough to keep the cursor in view: with start 0, 20 characters fitting and
  // the cursor at 25, the start becomes 5. The 64-bit sum cannot wrap.
  if ((uint64_t)(uint32_t)m_nScrollStart + n < m_uCursor) m_nScrollStart = (int32_t)(m_uCursor - n);
  SetLabel(Substr(m_Text.c_str(), (uint32_t)m_nScrollStart, n).c_str());
}

void KeyboardInputHelper::TickKeyboard() {
  const uint32_t now = Now();
  // Unsigned subtraction keeps the elapsed time right when the clock wraps. A key pressed at 1000
  // first repeats at 1500, then at 1550 if ticks fall there; a late tick gives one repeat, not
  // several.
  if (m_bKeyHeld && now - m_uPressTime >= kRepeatDelay) {
    if (!m_bRepeating) {
      HandleKeyPress(m_uHeldKey);
      m_uLastRepeat = now;
      m_bRepeating = 1;
    } else if (now - m_uLastRepeat >= kRepeatInterval) {
      HandleKeyPress(m_uHeldKey);
      m_uLastRepeat = now;
    }
  }
  // Visible for the first 250 ms of each 500 ms: at 1730 the remainder is 230, so the caret shows.
  if (m_pCaret) m_pCaret->SetVisibility((now % 500) <= 249);

  std::string s = m_Text.c_str();
  const uint32_t length = CharCount(s);
  if (m_uCursor > length) m_uCursor = length;

  if (m_pTextItem && m_pCaret) {
    XVector3 position = {0.0f, 0.0f, 0.0f};
    float scaleY = 1.0f;
    g_FrontEnd->GetTextItemPlacement(m_pTextItem, position, scaleY);
    // Only the text from the scroll start to the cursor is measured, because the characters before
    // it are not on the label.
    uint32_t start = m_nScrollStart > 0 ? (uint32_t)m_nScrollStart : 0;
    float width = 0.0f;
    if (start < m_uCursor)
      width = g_FrontEnd->GetTextItemTextWidth(m_pTextItem, Substr(s, start, m_uCursor - start).c_str());
    // The measured width is scaled to the item's size: x 100, width 30 and scale 1.5 put the caret
    // at 145.
    m_pCaret->SetPosition(XVector3{position.x + width * scaleY, position.y + 1.0f, position.z}, false);
  }
}
