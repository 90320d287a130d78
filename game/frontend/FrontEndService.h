// FrontEndService: what the areas below the front end ask of it, served by
// the front-end area as its parts land: for now the localised texts of the
// text service. Everything else is still what the front end's fallback
// gives. The program's composition registers Instance() in g_FrontEnd.
#pragma once

#include "tasks/FrontEndFallback.h"

class FrontEndService final : public FrontEndFallback {
 public:
  static FrontEndService& Instance();

  // TextMan::LoadLanguageFile and FreeLanguageFile when the text service
  // exists.
  void LoadLanguageFile() override;
  void FreeLanguageFile() override;
  // The text service's current language; 14 without the service.
  uint32_t GetLanguage() override;
  // TextMan::GetText.
  XString GetText(const char* pKey) override;
};
