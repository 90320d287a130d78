// PlobNameGenerator: hands out creature names from the one localised,
// comma-separated list "FEText.RandomPlobNames", in a round robin that
// starts at a place chosen by the clock. The profile store asks it when it
// makes a team, and a creature respawned in survival takes its next name.
// It has no instances: class-wide state and two operations.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class PlobNameGenerator {
 public:
  // The text key of the list.
  static constexpr const char* kNamesKey = "FEText.RandomPlobNames";

  // Reads the list, counts its names (commas + 1) and takes the clock
  // (modulo the count) as the start position.
  static void Initialise();
  // The name at the running position (which then moves on by one); the
  // list is read first while it is still empty.
  static XString GetRandomName();

  // The list read, its name count and the running position.
  static const XString& GetAllNames() { return m_pAllNamesString; }
  static uint32_t GetNumNames() { return m_uNumNames; }
  static uint32_t GetPosition() { return m_uPosition; }
  static void SetPosition(uint32_t position) { m_uPosition = position; }
  // Back to the state at program start: no list, no names, position 0.
  static void Reset();

 private:
  static XString m_pAllNamesString;
  static uint32_t m_uNumNames;
  static uint32_t m_uPosition;
};
