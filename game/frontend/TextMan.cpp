#include "frontend/TextMan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "XApp/Message.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextUtil.h"
#include "profile/ControlMappingItem.h"

ZYM_DEFINE_CLASS_FULL(TextMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x6A1C93E4, 0x2B7D,
                      0x4F18, 0x9C3A, 0x51E7D0B8A246);
ZYM_INTERFACE_MAP(TextMan, ZYM_INTERFACE(IXSerializable));

TextMan* TextMan::c_pTheInstance = nullptr;

const char* const TextMan::kLanguageFiles[kNumLanguages] = {"Eng", "Dan", "Fin", "Ned", "Fra", "Ger", "Spa",
                                                            "Ita", "Jap", "Nor", "Swe", "",    "Pol", "Rus"};

namespace {

constexpr const char* kTableFileFormat = "data:/LanguageBinaries/AllText%s.bin";

// The control-text keys, their search texts (filled once per run from the
// table) and the key-binding action each stands for.
struct ControlText {
  const char* m_pKey;
  uint32_t m_uAction;
};
constexpr ControlText kControlTexts[TextMan::kNumControlTexts] = {
    {"Text.Icon.Left", ControlMappingItem::MoveLeft},
    {"Text.Icon.Right", ControlMappingItem::MoveRight},
    {"Text.Icon.Down", ControlMappingItem::MoveDown},
    {"Text.Icon.Up", ControlMappingItem::MoveUp},
    {"Text.ButtonStart", ControlMappingItem::Pause},
    {"Text.ButtonSelect", ControlMappingItem::Pause},
    {"Text.Ltrigger", ControlMappingItem::ZoomOut},
    {"Text.Rtrigger", ControlMappingItem::ZoomIn},
    {"Text.ButtonSquare", ControlMappingItem::ClubPanal},
    {"Text.ButtonCircle", ControlMappingItem::UtilPanal},
    {"Text.ButtonTriangle", ControlMappingItem::RequestReplay},
    {"Text.ButtonCross", ControlMappingItem::ShootActivate},
};
std::string s_strSearchTarget[TextMan::kNumControlTexts];
bool s_bControlTextsFound = false;

void FindControlTexts() {
  if (s_bControlTextsFound) return;
  s_bControlTextsFound = true;
  for (uint32_t slot = 0; slot < TextMan::kNumControlTexts; ++slot) {
    const char* pText = nullptr;
    s_strSearchTarget[slot] = TextUtil::Find(kControlTexts[slot].m_pKey, &pText) ? pText : "";
  }
}

// The first control text at or after the position: the earliest position
// any slot's search text starts at, the lowest slot there (as a scan that
// tries every slot in order at each position finds it); npos without one.
size_t FindControlText(std::string_view text, size_t from, uint32_t& slot) {
  size_t best = std::string::npos;
  for (uint32_t i = 0; i < TextMan::kNumControlTexts; ++i) {
    const std::string& search = s_strSearchTarget[i];
    if (search.empty()) continue;
    const size_t at = text.find(search, from);
    if (at < best) {
      best = at;
      slot = i;
    }
  }
  return best;
}

// The text with its control texts replaced; a text without one is copied
// once, as it is.
XString ReplaceControlText(const char* pText) {
  FindControlTexts();
  uint32_t slot = 0;
  size_t at = FindControlText(pText, 0, slot);
  if (at == std::string::npos) return XString(pText);
  std::string out = pText;
  while (at != std::string::npos) {
    const uint32_t action = kControlTexts[slot].m_uAction;
    ControlMappingItem::UpdateFullMappingString(action);
    const std::string name = ControlMappingItem::FullMappingString(action).c_str();
    out.replace(at, s_strSearchTarget[slot].size(), name);
    // Going on behind the inserted name: a binding's name that holds a
    // search text would otherwise be replaced for ever.
    at = FindControlText(out, at + name.size(), slot);
  }
  return XString(out.c_str());
}

bool IsButtonGlyph(uint16_t c) {
  return c == 0x00BE || (c >= 0xE801 && c <= 0xE805) || c == 0xE818 || (c >= 0xF001 && c <= 0xF002) ||
         (c >= 0xF005 && c <= 0xF026);
}

// A text of the shape of one of the table's keys: a family the table holds,
// a dot, then letters, digits, '_', '.' and '%' (a key the game fills
// before it looks it up). Names and texts passed through the lookup, which
// come back as they are, do not have it.
bool IsKeyShaped(const char* pText) {
  static constexpr const char* kFamilies[] = {"FEText.",  "FEXText.",  "PCFEText.", "Text.",   "TEXT.",
                                              "TUTText.", "Net.",      "WiFi.",     "Rank.",   "Com.",
                                              "Comm.",    "IntroWiz.", "Prompt.",   "PHText.", "Rand."};
  for (const char* pFamily : kFamilies) {
    const size_t length = std::strlen(pFamily);
    if (std::strncmp(pText, pFamily, length) != 0 || !pText[length]) continue;
    for (const char* p = pText + length; *p; ++p) {
      const char c = *p;
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
            c == '%'))
        return false;
    }
    return true;
  }
  return false;
}

// The keys the table missed that the log has named (each once a run, so
// that a run's log lists every key a player saw as itself), at most
// kMostNamedKeys of them.
constexpr size_t kMostNamedKeys = 256;
std::set<std::string> s_NamedMissingKeys;

void NoteMissingKey(const char* pKey) {
  if (!TextUtil::IsLoaded() || !IsKeyShaped(pKey) || s_NamedMissingKeys.size() >= kMostNamedKeys) return;
  if (!s_NamedMissingKeys.insert(pKey).second) return;
  g_Global_LogContext.Warning().PrintF("TextMan: the text table has no text for the key \"%s\"; the key is shown\n",
                                       pKey);
}

XString TableFileName(uint32_t language) {
  char name[64];
  std::snprintf(name, sizeof(name), kTableFileFormat, TextMan::kLanguageFiles[language]);
  return XString(name);
}

}  // namespace

TextMan::TextMan() { c_pTheInstance = this; }

TextMan::~TextMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t TextMan::LogicUpdate(uint32_t) { return -1; }
int32_t TextMan::GraphicUpdate(uint32_t) { return -1; }

ZRESULT TextMan::HandleMessage(const Message* pMessage) {
  if (pMessage->GetType() == kMsgTaskBirth) {
    if (ZYM_FAILED(Service::HandleMessage(pMessage))) return ZYM_E_FAIL;
    Initialize();
    return ZYM_OK;
  }
  if (pMessage->GetType() == kMsgTaskDeath) {
    CleanUp();
    return Service::HandleMessage(pMessage);
  }
  return Service::HandleMessage(pMessage);
}

void TextMan::Initialize() {
  m_eCurrentLanguage = English;
  m_eSystemLanguage = English;
  const uint32_t language = LanguageFromCode(PreferredLanguageCode().c_str());
  m_eCurrentLanguage = language;
  m_eSystemLanguage = language;
}

void TextMan::CleanUp() {}

XString TextMan::PreferredLanguageCode() {
  std::string code;
  // LANGUAGE is a colon-separated list of preference; the others hold one
  // locale name each.
  if (const char* pList = std::getenv("LANGUAGE"); pList && *pList) {
    code.assign(pList, std::strcspn(pList, ":"));
  }
  if (code.empty()) {
    for (const char* pName : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* pValue = std::getenv(pName);
      if (pValue && *pValue) {
        code = pValue;
        break;
      }
    }
  }
  code.resize(std::strcspn(code.c_str(), ".@"));
  for (char& c : code) {
    if (c == '_') c = '-';
  }
  // The operating system's code is at most 63 characters.
  if (code.size() > 63) code.resize(63);
  return XString(code.c_str());
}

uint32_t TextMan::LanguageFromCode(const char* pCode) {
  struct Choice {
    const char* m_pCode;
    uint32_t m_uLanguage;
  };
  static constexpr Choice kChoices[] = {
      {"en", English}, {"fr", French}, {"it", Italian}, {"de", German}, {"es", Spanish}};
  if (!pCode) return English;
  for (const Choice& choice : kChoices) {
    if (std::strcmp(pCode, choice.m_pCode) == 0) return choice.m_uLanguage;
  }
  return English;
}

XString TextMan::GetText(const char* pKey) {
  if (!pKey || !*pKey) return XString();
  const char* pText = nullptr;
  const size_t length = std::strlen(pKey);
  // The "PC" form of the key goes first; a key too long for the lookup
  // buffer has no "PC" form.
  if (length <= kMaxKeyLength) {
    char szPcRef[4096];
    szPcRef[0] = 'P';
    szPcRef[1] = 'C';
    std::memcpy(szPcRef + 2, pKey, length + 1);
    TextUtil::Find(szPcRef, &pText);
  }
  if (!pText) TextUtil::Find(pKey, &pText);
  if (!pText) {
    NoteMissingKey(pKey);
    return XString(pKey);
  }
  return ReplaceControlText(pText);
}

XString TextMan::SearchReplace(const XString& text, const char* pName, const char* pValue) {
  return TextUtil::Replace(text, pName, pValue);
}

XString TextMan::PCReplaceControlText(const XString& text) { return ReplaceControlText(text.c_str()); }

void TextMan::ResetControlTexts() {
  s_bControlTextsFound = false;
  s_NamedMissingKeys.clear();
  for (std::string& search : s_strSearchTarget) search.clear();
}

void TextMan::SetTextColour(XTextInstance* pInstance, const XColor4ub& colour, const char* pString) {
  if (!pInstance) return;
  uint32_t count = 0;
  XColor4ub* pColours = pInstance->EditColors(count);
  if (!pColours) return;
  uint16_t* pUnits = XString::UTF8ToUnicode(pString ? pString : "", nullptr);
  const XColor4ub white = {255, 255, 255, 255};
  bool bEnded = pUnits == nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    if (!bEnded && pUnits[i] == 0) bEnded = true;
    pColours[i] = (!bEnded && IsButtonGlyph(pUnits[i])) ? white : colour;
  }
  if (pUnits) zyMemFree(pUnits);
}

int32_t TextMan::SetLanguage(uint32_t language) {
  if (language == NoLanguage || language >= kNumLanguages) language = m_eSystemLanguage;
  if (language >= kNumLanguages || language == NoLanguage) language = English;
  TextUtil::Done();
  m_eCurrentLanguage = language;
  return TextUtil::Init(TableFileName(language).c_str());
}

int32_t TextMan::LoadLanguageFile() {
  const uint32_t language =
      m_eCurrentLanguage < kNumLanguages && m_eCurrentLanguage != NoLanguage ? m_eCurrentLanguage : uint32_t(English);
  if (TextUtil::Init(TableFileName(language).c_str())) return 1;
  // A language the game has no table for shows English rather than keys.
  if (language == English) return 0;
  g_Global_LogContext.Warning().PrintF("TextMan: no table for language %u, English is shown\n", language);
  TextUtil::Init(TableFileName(English).c_str());
  return 0;
}

void TextMan::FreeLanguageFile() { TextUtil::Done(); }
