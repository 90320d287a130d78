// net::locker: the per-service locks of the network layer. Each of the
// services 0 to 9 can be enabled and held by one object at a time; the
// service root enables 0 and 1 when it opens and disables most of them
// when it ends.
#pragma once

#include <cstdint>

namespace net {

class tObject;

namespace locker {

enum eService : int32_t {
  kService_0 = 0,
  kService_Account = 1,  // account creation and password change
  kService_2 = 2,
  kService_Profile = 3,  // profile saving
  kService_4 = 4,
  kService_Buddy = 5,  // buddy operations
  kService_6 = 6,
  kService_Finder = 7,  // the match finder's update and removal steps
  kService_8 = 8,
  kService_9 = 9,
  kService_Count = 10,
};

// A service outside 0 to 9 is never enabled and never locked.
bool IsEnabled(int32_t service);
void Enable(int32_t service);
// Also forgets the holder.
void Disable(int32_t service);
// Enabled service: true when the object holds it or takes it (nobody held
// it), false when another object holds it. Disabled service: true only when
// the object already holds it; nothing changes.
bool Lock(int32_t service, const tObject* pObject);
// Releases the lock when the object holds it (true); otherwise false.
bool Free(int32_t service, const tObject* pObject);
// The holder, or null.
const tObject* GetHolder(int32_t service);

}  // namespace locker
}  // namespace net
