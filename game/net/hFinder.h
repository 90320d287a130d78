// net::hFinder: the handle of the match finder task, through which the
// game sets up the match it looks for or hosts, opens its slots and asks
// for a search or a publication.
#pragma once

#include <cstdint>

#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hTask.h"

namespace net {

class hEvent;
class tFinder;

class hFinder : public hTaskOf<tFinder> {
 public:
  hFinder() = default;

  // Releases the current finder and holds a new closed one owning a match
  // of the schema; empty when no memory is left.
  void Init(const hDataDesc& schema);
  // Releases the current finder and holds a new closed one for the match
  // invitation, without a match, over the schema of found matches; empty
  // for an empty event or when no memory is left.
  void Init(const hEvent& event, const hDataDesc& searchSchema);
  // The same with a number (kept, not read) and the schema of found
  // matches.
  void Init(uint32_t number, const hDataDesc& matchSchema, const hDataDesc& searchSchema);
  // The finder's match as a page (empty for an empty handle or match).
  hDataPage GetDataPage() const;
  void SetOpenPubSlots(int32_t count);
  void SetOpenPriSlots(int32_t count);
  void Discover();
  void Publish();
};

}  // namespace net
