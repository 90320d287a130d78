#include "creatures/PlobNameGenerator.h"

#include "XBase/ZymClock.h"
#include "frontend/api/IFrontEnd.h"

XString PlobNameGenerator::m_pAllNamesString;
uint32_t PlobNameGenerator::m_uNumNames = 0;
uint32_t PlobNameGenerator::m_uPosition = 0;

void PlobNameGenerator::Reset() {
  m_pAllNamesString = XString();
  m_uNumNames = 0;
  m_uPosition = 0;
}

void PlobNameGenerator::Initialise() {
  m_uNumNames = 0;
  m_pAllNamesString = g_FrontEnd->GetText(kNamesKey);
  uint32_t commas = 0;
  for (const char* p = m_pAllNamesString.c_str(); *p; ++p)
    if (*p == ',') ++commas;
  m_uNumNames = commas + 1;
  m_uPosition = (uint32_t)(ZymGetHiresTime() % (uint64_t)m_uNumNames);
}

XString PlobNameGenerator::GetRandomName() {
  if (m_pAllNamesString.GetLength() == 0) Initialise();
  uint32_t a = m_uPosition++;
  const char* pText = m_pAllNamesString.c_str();
  const char* p = pText;
  if (*p != '\0') {
    // m_uNumNames is at least 1 once the list has been read.
    a %= m_uNumNames;
    while (a > 0 && *p != '\0') {
      if (*p++ == ',') --a;
    }
  }
  if (*p == '\0') return XString();
  // The first character is taken even when it is a comma (an empty name in
  // the list gives the comma itself).
  const char* pEnd = p + 1;
  while (*pEnd != '\0' && *pEnd != ',') ++pEnd;
  return XString(p, (uint32_t)(pEnd - p));
}
