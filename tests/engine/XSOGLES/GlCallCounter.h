// A counting layer under the back end's OpenGL calls, for tests that check
// which calls a draw makes. The test program defines the OpenGL entry
// points listed in GlCallCounter.cpp itself: each counts the call under its
// name and passes it on to the driver's entry point of the same name. Only
// calls made from the program's own code are seen (the driver's internal
// calls are not). glGetIntegerv can also be told to answer a chosen value
// for one query, to play a driver with other limits. The sync-object calls
// are also logged in order with the fence each one made or was given.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace glcount {

// Forgets every count and the sync log.
void Reset();
// The calls of one entry point since the last Reset.
uint32_t Count(const char* pName);
// The calls of every counted entry point since the last Reset.
uint32_t Total();
// Every non-zero count by name.
std::map<std::string, uint32_t> Counts();

// One sync-object call: "fence" (glFenceSync, with the fence it made),
// "wait" (glClientWaitSync) or "delete" (glDeleteSync), with the fence given.
struct SyncCall {
  std::string m_Call;
  const void* m_pFence;
  bool operator==(const SyncCall& other) const { return m_Call == other.m_Call && m_pFence == other.m_pFence; }
};
// The sync-object calls since the last Reset, in order.
const std::vector<SyncCall>& SyncLog();

// From now on glGetIntegerv(pname) answers value without asking the
// driver; ClearIntegerOverride ends it.
void SetIntegerOverride(uint32_t pname, int32_t value);
void ClearIntegerOverride();

}  // namespace glcount
