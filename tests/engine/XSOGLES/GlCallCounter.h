// A counting layer under the back end's OpenGL calls, for tests that check
// which calls a draw makes. The test program defines the OpenGL entry
// points listed in GlCallCounter.cpp itself: each counts the call under its
// name and passes it on to the driver's entry point of the same name. Only
// calls made from the program's own code are seen (the driver's internal
// calls are not). glGetIntegerv can also be told to answer a chosen value
// for one query, to play a driver with other limits.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace glcount {

// Forgets every count.
void Reset();
// The calls of one entry point since the last Reset.
uint32_t Count(const char* pName);
// The calls of every counted entry point since the last Reset.
uint32_t Total();
// Every non-zero count by name.
std::map<std::string, uint32_t> Counts();

// From now on glGetIntegerv(pname) answers value without asking the
// driver; ClearIntegerOverride ends it.
void SetIntegerOverride(uint32_t pname, int32_t value);
void ClearIntegerOverride();

}  // namespace glcount
