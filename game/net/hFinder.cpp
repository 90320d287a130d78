/*
 * Creates finder tasks in two forms, one owning a match built from a schema and one built around
 * an invitation event, and relays slot counts, searches and publications to the finder held.
 */
#include "net/hFinder.h"

#include "net/hEvent.h"
#include "net/tFinder.h"
#include "net/tMatch.h"

namespace net {

// Uses number 0 and an empty schema of found matches; the full form accepts that, since it insists
// only on the match schema.
void hFinder::Init(const hDataDesc& schema) { Init(0, schema, hDataDesc()); }

void hFinder::Init(uint32_t number, const hDataDesc& matchSchema, const hDataDesc& searchSchema) {
  Done();
  if (!matchSchema.Get()) return;
  tFinder* pFinder = tFinder::Create(matchSchema.Get(), number, searchSchema.Get(), nullptr);
  if (pFinder) hOf<tFinder>::operator=(pFinder);
}

void hFinder::Init(const hEvent& event, const hDataDesc& searchSchema) {
  Done();
  if (!event.Get()) return;
  // The null match schema is what leaves this finder without a match of its own; the event takes
  // its place.
  tFinder* pFinder = tFinder::Create(nullptr, 0, searchSchema.Get(), event.Get());
  if (pFinder) hOf<tFinder>::operator=(pFinder);
}

hDataPage hFinder::GetDataPage() const { return hDataPage(Get() ? Get()->GetSetup() : nullptr); }

void hFinder::SetOpenPubSlots(int32_t count) {
  if (tFinder* pFinder = Get()) pFinder->SetOpenPubSlots(count);
}

void hFinder::SetOpenPriSlots(int32_t count) {
  if (tFinder* pFinder = Get()) pFinder->SetOpenPriSlots(count);
}

void hFinder::Discover() {
  if (tFinder* pFinder = Get()) pFinder->Discover();
}

void hFinder::Publish() {
  if (tFinder* pFinder = Get()) pFinder->Publish();
}

}  // namespace net
