#include "XSound/AudioTypes.h"

#include <cstdio>

SoundResource SoundResource::Make(const char* pBankName, const char* pSoundName) {
  SoundResource r;
  // Bounded copies: a longer name is cut, never overruns its field.
  std::snprintf(r.m_szBankName, sizeof r.m_szBankName, "%s", pBankName ? pBankName : "");
  std::snprintf(r.m_szSoundName, sizeof r.m_szSoundName, "%s", pSoundName ? pSoundName : "");
  return r;
}
