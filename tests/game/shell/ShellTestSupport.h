// Shared pieces of the game shell tests: the engine and the game started
// once per test program through the game's own start-up, with the classes
// that start-up registered, in registration order.
#pragma once

#include <string>
#include <vector>

namespace shelltest {

struct RegisteredClass {
  std::string m_name;
  std::string m_unit;
};

// Runs ZymStartup and ZymInitialize once for the program (ZymCleanup at
// exit).
void StartShell();
// The classes ZymStartup registered, in registration order.
const std::vector<RegisteredClass>& StartupClasses();

}  // namespace shelltest
