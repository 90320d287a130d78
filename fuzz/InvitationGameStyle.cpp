// A lobby's number values as a member reads them (the values come from
// whoever set the lobby's data): the input, cut at its first zero byte, is
// the value. It is read as a number alone, as each labelled setting and as
// the game style the multiplayer menu takes from an invitation's lobby.
// Each reader takes the value only in a form its writer makes, checked here
// against the C library's own writing: a number is taken exactly when the
// text is "%d" of it, a setting when it is "%d" or "%d" with a blank and
// that number's label (the labels of the lobby data's table). The menu's
// game style is -1 unless the value is such a style, 0 to 2.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "online/PCMultiPlayerScreen.h"
#include "steamservice/LobbyValueText.h"

namespace InvitationGameStyleFuzz {

namespace {

// The published labels of the lobby data's table, by setting.
std::string LabelOf(LobbyValueText::eSetting setting, int32_t v) {
  static const char* const kSchemes[] = {"Custom", "Beginner", "Intermediate", "Pro",     "FullPlobage",
                                         "Racing", "Forts",    "Shopper",      "Warzone", "BnG"};
  static const char* const kModes[] = {"Deathmatch", "Fort", "Racing", "WarZone", "WarZoneFort"};
  switch (setting) {
    case LobbyValueText::kSetting_SchemeMode:
      return v >= 0 && v <= 9 ? kSchemes[v] : "Unknown";
    case LobbyValueText::kSetting_GameMode:
      return v >= 0 && v <= 4 ? kModes[v] : "Unknown";
    case LobbyValueText::kSetting_GameStyle:
      return v == 0 ? "Ranked" : v == 1 ? "JustforFun" : "Unknown";
    case LobbyValueText::kSetting_Number:
      break;
  }
  return "";
}

// The number whose "%d" the text is, if any.
bool Printed(const std::string& text, int32_t* pValue) {
  if (text.empty() || text.size() > 11) return false;
  char* pEnd = nullptr;
  const long long v = std::strtoll(text.c_str(), &pEnd, 10);
  if (*pEnd != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  char again[16];
  std::snprintf(again, sizeof again, "%d", (int)v);
  if (text != again) return false;
  *pValue = (int32_t)v;
  return true;
}

// What a setting reader must make of the text: taken, and its number.
bool Expected(LobbyValueText::eSetting setting, const std::string& text, int32_t* pValue) {
  if (Printed(text, pValue)) return true;
  if (setting == LobbyValueText::kSetting_Number) return false;
  const size_t blank = text.find(' ');
  if (blank == std::string::npos || !Printed(text.substr(0, blank), pValue)) return false;
  return text.substr(blank + 1) == LabelOf(setting, *pValue);
}

}  // namespace

int Initialize(int*, char***) { return 0; }

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 256) return 0;
  std::string value;
  for (size_t i = 0; i < size && pData[i] != 0; ++i) value.push_back((char)pData[i]);
  bool bTaken = false;
  for (LobbyValueText::eSetting setting : {LobbyValueText::kSetting_Number, LobbyValueText::kSetting_SchemeMode,
                                           LobbyValueText::kSetting_GameMode, LobbyValueText::kSetting_GameStyle}) {
    int32_t expected = 0, got = 12345;
    const bool bExpected = Expected(setting, value, &expected);
    const bool bGot = LobbyValueText::ReadSetting(setting, value.c_str(), &got);
    if (bGot != bExpected || (bGot && got != expected) || (!bGot && got != 12345)) std::abort();
    bTaken = bTaken || bGot;
  }
  int32_t number = 12345;
  int32_t expected = 0;
  if (LobbyValueText::ReadNumber(value.c_str(), &number) != Printed(value, &expected)) std::abort();
  // Taken: a value some reader takes.
  Fuzz::CountTaken(bTaken);
  const int32_t style = PCMultiPlayerScreen::ReadGameStyle(value.c_str());
  int32_t honest = -1;
  if (!Expected(LobbyValueText::kSetting_GameStyle, value, &honest) || honest < 0 || honest > 2) honest = -1;
  if (style != honest) std::abort();
  return 0;
}

}  // namespace InvitationGameStyleFuzz

ZYM_FUZZ_TARGET(InvitationGameStyle, InvitationGameStyleFuzz::TestOneInput, InvitationGameStyleFuzz::Initialize);
