// LobbyValueText: the numbers of a Steam lobby's data and of its chat
// administration lines as text. Every such number is written with "%d"; the
// lobby's scheme mode, game mode and game style may also be written with a
// blank and a label after the number ("3 Pro"). A reader takes a text only
// in a form its writer makes, whole: a number with anything before or
// after it, a sign other than the minus, a leading zero, a number past 32
// bits or a label that does not belong to the number is no number.
#pragma once

#include <cstddef>
#include <cstdint>

class LobbyValueText {
 public:
  // The lobby settings published with a label, and a number published
  // alone.
  enum eSetting : uint32_t { kSetting_SchemeMode, kSetting_GameMode, kSetting_GameStyle, kSetting_Number };

  // The label published beside the setting's value ("Unknown" for a value
  // without one of its own).
  static const char* Label(eSetting setting, int32_t value);
  // "%d %s": the value and its label, cut to size bytes.
  static void FormatLabelled(eSetting setting, int32_t value, char* pOut, size_t size);

  // The whole text is one number as "%d" writes it.
  static bool ReadNumber(const char* pText, int32_t* pNumber);
  // A number as "%d" writes it at the start of the text; *pEnd gets the
  // first character after it.
  static bool ReadLeadingNumber(const char* pText, int32_t* pNumber, const char** pEnd);
  // The whole text is the setting's number as "%d" writes it, alone or
  // (but for kSetting_Number) followed by one blank and that number's own
  // label.
  static bool ReadSetting(eSetting setting, const char* pText, int32_t* pNumber);
};
