// net::confab: the membership of one ad-hoc game. A host opens the game,
// joiners ask to be admitted and get the whole roster back, every member
// sends a heartbeat each second, silent members time out after twenty
// seconds, members can leave and the host can kick. Four connection
// records, record 0 being this machine; each record carries a channel
// number, which the message streams address. File-wide state, no objects.
#pragma once

#include <cstdint>

#include "net/hString.h"

namespace net {
namespace confab {

enum { kConnect_Limit = 4 };
enum eState { kState_Idle = 0, kState_Hosting = 1, kState_Joining = 2, kState_Joined = 3, kState_Playing = 4 };

// Hosts a game under the name with room for limit connections, this one
// included (at most kConnect_Limit). Not idle is a programming error (halt).
void InitH(hString name, int limit);
// Joins, under the name, the game whose host nonce discovery gave. Not idle
// is a programming error (halt).
void InitJ(hString name, unsigned long long nonce);
// Ends membership.
void Done();
// Closes the game to joiners.
void Play();
// On the host, removes the connection and refuses it from then on; on a
// joiner, leaves the game.
void Kick(unsigned long long id);
// The timed work: heartbeats, requests, rosters, time-outs; nothing while
// idle.
void Pump();

bool IsBusy();
bool IsDead();
bool IsLocal();
bool IsConnectedToHost();
// The session nonce: the host's socket nonce.
unsigned long long GetNonce();
// The channel, connection id (0 for a free record) and name of a record; an
// index outside 0 to kConnect_Limit - 1 is a programming error (halt).
unsigned char GetChannel(int index);
unsigned long long GetConnectionId(int index);
hString GetConnectionName(int index);

}  // namespace confab
}  // namespace net
