/*
 * Turns lobby numbers into text and back under one strict grammar. ReadLeading does the parsing
 * for the three public readers, which differ only in what they allow after the number; Label
 * supplies the words both for writing and for checking them on reading. A reader that fails leaves
 * the caller's number untouched.
 */
#include "steamservice/LobbyValueText.h"

#include <cstdio>
#include <cstring>

#include "steamservice/NetSteam.h"

namespace {

// Indexed directly by the setting's value, so the order must match SchemeModeEnum in NetSteam.h,
// and the bound in Label must follow any change of length.
const char* const l_schemeLabels[] = {"Custom", "Beginner", "Intermediate", "Pro",     "FullPlobage",
                                      "Racing", "Forts",    "Shopper",      "Warzone", "BnG"};
const char* const l_modeLabels[] = {"Deathmatch", "Fort", "Racing", "WarZone", "WarZoneFort"};

// Reads "%d" at the start of the text: *pEnd gets the first character after
// it. False without a number in that form, or for one past 32 bits.
bool ReadLeading(const char* pText, int32_t* pNumber, const char** pEnd) {
  if (!pText) return false;
  const char* p = pText;
  const bool bNegative = *p == '-';
  if (bNegative) ++p;
  if (*p < '0' || *p > '9') return false;
  // "%d" writes no leading zero, and writes zero without a sign.
  if (*p == '0' && ((p[1] >= '0' && p[1] <= '9') || bNegative)) return false;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Tested per digit so that a long run of digits can't overflow 64 bits. The limit is
    // 2147483648, one above INT32_MAX, to let "-2147483648" through.
    if (value > (int64_t)INT32_MAX + 1) return false;
  }
  if (bNegative) value = -value;
  // Catches the positive 2147483648, which the loop let pass.
  if (value > INT32_MAX) return false;
  *pNumber = (int32_t)value;
  *pEnd = p;
  return true;
}

}  // namespace

const char* LobbyValueText::Label(eSetting setting, int32_t value) {
  switch (setting) {
    case kSetting_SchemeMode:
      return value >= 0 && value <= 9 ? l_schemeLabels[value] : "Unknown";
    case kSetting_GameMode:
      return value >= 0 && value <= 4 ? l_modeLabels[value] : "Unknown";
    case kSetting_GameStyle:
      // kStyle_Private has no label here, so it is written as "2 Unknown", and ReadSetting takes
      // that text back.
      if (value == NetSteam::kStyle_Ranked) return "Ranked";
      if (value == NetSteam::kStyle_JustForFun) return "JustforFun";
      return "Unknown";
    case kSetting_Number:
      break;
  }
  return "Unknown";
}

void LobbyValueText::FormatLabelled(eSetting setting, int32_t value, char* pOut, size_t size) {
  std::snprintf(pOut, size, "%d %s", (int)value, Label(setting, value));
}

bool LobbyValueText::ReadLeadingNumber(const char* pText, int32_t* pNumber, const char** pEnd) {
  return ReadLeading(pText, pNumber, pEnd);
}

bool LobbyValueText::ReadNumber(const char* pText, int32_t* pNumber) {
  int32_t number = 0;
  const char* pEnd = nullptr;
  if (!ReadLeading(pText, &number, &pEnd) || *pEnd != '\0') return false;
  *pNumber = number;
  return true;
}

bool LobbyValueText::ReadSetting(eSetting setting, const char* pText, int32_t* pNumber) {
  int32_t number = 0;
  const char* pEnd = nullptr;
  if (!ReadLeading(pText, &number, &pEnd)) return false;
  // For "3 Pro" pEnd stands on the blank and "Pro" is compared with Label(setting, 3); "3 Racing"
  // fails. "12 Unknown" passes as a scheme mode, since that is what FormatLabelled writes for 12,
  // so callers must check the range themselves.
  if (*pEnd != '\0' &&
      (setting == kSetting_Number || *pEnd != ' ' || std::strcmp(pEnd + 1, Label(setting, number)) != 0))
    return false;
  *pNumber = number;
  return true;
}
