// TextMan: the game service that turns text keys ("FEText.Back") into the
// texts of the current language. It picks the system language once, loads
// and switches the language's table ("data:/LanguageBinaries/AllText<tag>
// .bin"), prefers a key's "PC" form, fills '%' name '%' placeholders, puts
// the player's key bindings in place of references to console buttons, and
// colours text instances so that button glyphs stay white. A key the table
// lacks (or any key while no table is loaded) shows as itself.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XMath/XColor4ub.h"

class XTextInstance;

ZYM_DECLARE_CLASS(TextMan);

class TextMan : public Service {
  ZYM_CLASS_EX(TextMan, XServiceClass);

 public:
  enum Language : uint32_t {
    English = 0,
    Danish = 1,
    Finnish = 2,
    Dutch = 3,
    French = 4,
    German = 5,
    Spanish = 6,
    Italian = 7,
    Japanese = 8,
    Norwegian = 9,
    Swedish = 10,
    NoLanguage = 11,
    Polish = 12,
    Russian = 13,
    kNumLanguages = 14,
  };
  // The file tag of each language ("Eng" ...); language 11 has none.
  static const char* const kLanguageFiles[kNumLanguages];
  // The number of control-text slots.
  static constexpr uint32_t kNumControlTexts = 12;
  // The longest key the lookup takes: the buffer of 4096 bytes holds "PC",
  // the key and its NUL.
  static constexpr uint32_t kMaxKeyLength = 4093;

  static TextMan* c_pTheInstance;

  TextMan();
  ~TextMan() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  // The start message picks the system language; the stop message cleans
  // up. A failed start returns 0x80004005.
  ZRESULT HandleMessage(const Message* pMessage) override;

  // Chooses the system language from the environment (LANGUAGE's first
  // entry, else LC_ALL, LC_MESSAGES, LANG): the whole code, cut before '.'
  // or '@' with '_' written '-', is "en", "fr", "it", "de" or "es", else
  // English. Current and system language become it; no table is loaded.
  void Initialize();
  void CleanUp();

  // The key's text in the current language: its "PC" form first, then the
  // key itself, with the control texts replaced; the key itself when
  // neither is found; an empty text for a null or empty key. A missing key
  // of one of the table's families is named in the log, once a run.
  static XString GetText(const char* pKey);
  // The text with each placeholder '%' name '%' replaced by the value.
  static XString SearchReplace(const XString& text, const char* pName, const char* pValue);
  // The text with each console-button reference (the texts of the twelve
  // control-text keys, looked up once per run) replaced by the bracketed
  // name of the key bound to its action; the scan goes on behind each
  // inserted name.
  static XString PCReplaceControlText(const XString& text);
  // Sets the per-character colours of a text instance for the string:
  // button glyphs opaque white, every other character the colour; a string
  // that is not UTF-8 colours every character.
  static void SetTextColour(XTextInstance* pInstance, const XColor4ub& colour, const char* pString);

  // Switches to a language (11 or above 13: the system language) and loads
  // its table; 1 when it loaded.
  int32_t SetLanguage(uint32_t language);
  // Loads the current language's table (1 when it loaded; without a table
  // for the language, English's table and 0); frees the table held.
  int32_t LoadLanguageFile();
  void FreeLanguageFile();

  uint32_t GetCurrentLanguage() const { return m_eCurrentLanguage; }
  uint32_t GetSystemLanguage() const { return m_eSystemLanguage; }

  // The language a preferred-language code selects ("de" German, "de-AT"
  // English), and the code the environment gives ("" when none).
  static uint32_t LanguageFromCode(const char* pCode);
  static XString PreferredLanguageCode();

  // Forgets the control texts looked up, so that the next replacement looks
  // them up again, and the missing keys the log has named (for tests that
  // load several tables in one run).
  static void ResetControlTexts();

 private:
  // Before the start message: the profile's "not yet chosen" language.
  uint32_t m_eCurrentLanguage = kNumLanguages;
  uint32_t m_eSystemLanguage = kNumLanguages;
};
