// net::despatch: hands each datagram the ad-hoc socket receives to the
// transport module registered for its type byte (prober 0, confab 1,
// mailer 3). Four registration slots, file-wide state, no objects.
#pragma once

#include "net/tPacket.h"

namespace net {
namespace despatch {

using tCallback = void (*)(const tPacket*);

// Clears the four slots' used flags; true.
bool Init();
// Clears all four slots.
void Done();
// Registers the handler for a module type in the highest free slot (3 to 0).
// A type registered twice, or no free slot, is a programming error (halt).
void Insert(unsigned char despatch, tCallback callback);
// Frees every slot of the type whose handler is the given one.
void Remove(unsigned char despatch, tCallback callback);
// Receives every waiting datagram and hands each well-formed one to the
// handlers of its type; true.
bool Pump();

}  // namespace despatch
}  // namespace net
