// net::mailer: the message streams of an ad-hoc game. Every message a
// member sends goes to all other members, reliably and in the order sent,
// and comes back to the sender too. Messages are packed into numbered data
// packets, each resent until every current member has confirmed it, and
// received packets are put back into order per sender. One stream per
// membership record (stream 0 is this machine). File-wide state, no
// objects.
#pragma once

#include <cstdint>

#include "net/hMessage.h"
#include "net/hString.h"

namespace net {
namespace mailer {

// The largest packet, and so the largest message one packet carries (the
// packet's 28-byte header and the message's 2-byte size take the rest).
enum { kStream_Limit = 4, kPacket_Limit = 1440, kMessage_Limit = 1410 };

// Starts the streams. Running twice, or before this machine has a channel
// in the membership (hosted or joined), is a programming error (halt).
void Init();
// Stops: every queue is freed and the undelivered messages are released.
void Done();
// Sends the written message to every member and queues it for this
// machine's own reading, in order with the others; nothing when not
// running. A message that is not a written ad-hoc message, or is longer
// than kMessage_Limit bytes, is refused with a log line.
void Send(hMessage message);
// The first delivered message whose type lies in [lo, hi], taken out of
// the delivery list; an empty handle when there is none or when not
// running.
hMessage Recv(unsigned char lo, unsigned char hi);
// Binds streams to the membership, frees confirmed packets, and every
// 250 ms sends one packet (or a bare acknowledgement) and the syncs due.
void Pump();
// Raised each time a stream is bound again.
uint32_t GetRevision();
// The membership's connection id and name of a bound stream; 0 and an
// empty handle for a stream not bound (or an index outside 0 to 3).
unsigned long long GetStreamId(int index);
hString GetStreamName(int index);

}  // namespace mailer
}  // namespace net
