// net::prober: game discovery for the ad-hoc transport. A host advertises
// its game's name in answer to probes; a searcher probes every second and
// keeps a table of the games it hears (at most eight), dropping a game that
// has not advertised for three seconds or that announced its stop. File-wide
// state, no objects.
#pragma once

#include <cstdint>

#include "net/hString.h"

namespace net {
namespace prober {

// A game name is shorter than kNameSize_Limit - 1 characters; the
// advertisement's name field is kNameSize_Limit bytes.
enum { kNameSize_Limit = 64, kGame_Limit = 8 };

// Starts advertising a hosted game under the name. Running twice or a name
// of kNameSize_Limit - 1 characters or more is a programming error (halt).
void Init(hString name);
// Starts searching; the first probe goes at the next pump. Running twice is
// a programming error (halt).
void Init();
// The host answers probes with stop announcements from now on.
void Stop();
// Stops running: the table's names are released, its count and the host
// name stay until the next Init.
void Done();
// Sends what is due and forgets games not heard from for three seconds.
void Pump();

// The table's revision, raised on every change of the table.
uint32_t GetRevision();
int GetGameCount();
// The host nonce and the name of a table entry; an index outside the table
// is a programming error (halt).
uint64_t GetGameNonce(int index);
hString GetGameName(int index);

}  // namespace prober
}  // namespace net
