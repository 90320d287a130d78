#include "frontend/FrontEndService.h"

#include "frontend/TextMan.h"

FrontEndService& FrontEndService::Instance() {
  static FrontEndService s_instance;
  return s_instance;
}

void FrontEndService::LoadLanguageFile() {
  if (TextMan::c_pTheInstance) TextMan::c_pTheInstance->LoadLanguageFile();
}

void FrontEndService::FreeLanguageFile() {
  if (TextMan::c_pTheInstance) TextMan::c_pTheInstance->FreeLanguageFile();
}

uint32_t FrontEndService::GetLanguage() {
  return TextMan::c_pTheInstance ? TextMan::c_pTheInstance->GetCurrentLanguage() : uint32_t(TextMan::kNumLanguages);
}

XString FrontEndService::GetText(const char* pKey) { return TextMan::GetText(pKey); }
