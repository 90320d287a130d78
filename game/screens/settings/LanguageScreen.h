// LanguageScreen: the older front end's language choice. The chosen entry
// of the "Language" list becomes the profile's language, the text tables
// switch to it and the profile is saved.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ScrolledMenu;

ZYM_DECLARE_CLASS(LanguageScreen);

class LanguageScreen : public BaseScreen {
  ZYM_CLASS_EX(LanguageScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 17;
  static constexpr uint32_t kNumEntries = 14;
  // The language id of each list position; positions past the table are
  // English.
  static const uint32_t kEntryLanguage[kNumEntries];
  // The entries' text keys, in list order.
  static const char* const kEntryText[kNumEntries];
  static uint32_t LanguageForEntry(uint32_t entry);

  LanguageScreen();
  ~LanguageScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // The list's Cross: the language of the current entry.
  void Confirm();
  void SetLanguage(uint32_t language);

 private:
  ZymPtr<ScrolledMenu> m_pMenu;
};
