/*
 * Holds the publicly visible record of a gamer in memory, on top of the base class's load and
 * upload steps. Create hands out a profile only after Init has given it its starting values.
 */
#include "net/tPublicProfile.h"

#include "net/tGamer.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_publicProfileRealm("net::tPublicProfile");
}  // namespace

tPublicProfile* tPublicProfile::Create(tGamer* pOwner, tString* pGamer) {
  tPublicProfile* pProfile = new (std::nothrow) tPublicProfile(pOwner, pGamer);
  if (pProfile && pProfile->Init() != kResult_Success) {
    // Never started: it ends closed and the task list lets it go.
    pProfile->Kill();
    return nullptr;
  }
  return pProfile;
}

tPublicProfile::tPublicProfile(tGamer* pOwner, tString* pGamer)
    : tProfile(l_publicProfileRealm, pOwner, pGamer, kType_Public) {
  SetDebugName("net::public_profile[%s]", GetGamerName() ? GetGamerName()->GetText() : "");
}

tPublicProfile::~tPublicProfile() {
  if (m_pText) m_pText->DecRef();
}

bool tPublicProfile::IsKindOf(eClassId id) const { return id == kClass_PublicProfile || tObject::IsKindOf(id); }

int32_t tPublicProfile::Init() {
  m_network[0] = m_network[1] = 0;
  m_offline[0] = m_offline[1] = 0;
  m_longitude = 0.0;
  m_latitude = 0.0;
  m_value = 0;
  // The new text is made before the old one is released, so a failure here leaves the former text
  // in place, though the other fields are already reset.
  tString* pText = tString::Create(0, "");
  if (!pText) {
    tScope scope(this, l_publicProfileRealm, "Init");
    scope.Fail("out of memory\n");
    return kResult_OutOfMemory;
  }
  pText->IncRef();
  if (m_pText) m_pText->DecRef();
  m_pText = pText;
  return kResult_Success;
}

bool tPublicProfile::GetBit(const uint64_t (&words)[2], int32_t i) {
  if (i < 0 || i >= kMedal_Count) return false;
  // Only the low 32 bits of each word are used: medal 37 is bit 5 of word 1, and medal 63 is bit
  // 31 of it.
  return (words[i / 32] >> (i % 32)) & 1u;
}

void tPublicProfile::SetBit(uint64_t (&words)[2], int32_t i, bool bOn) {
  if (i < 0 || i >= kMedal_Count) return;
  const uint64_t bit = uint64_t(1) << (i % 32);
  if (bOn)
    words[i / 32] |= bit;
  else
    words[i / 32] &= ~bit;
}

}  // namespace net
