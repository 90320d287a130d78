/*
 * Makes the private kind of profile; loading, saving and uploading all run in the base class.
 */
#include "net/tPrivateProfile.h"

#include "net/tGamer.h"
#include "net/tRealm.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_privateProfileRealm("net::tPrivateProfile");
}  // namespace

tPrivateProfile* tPrivateProfile::Create(tGamer* pOwner) {
  tPrivateProfile* pProfile = new (std::nothrow) tPrivateProfile(pOwner);
  if (pProfile) pProfile->Init();
  return pProfile;
}

// The null name makes the base take the owner's name, which its assertion demands of a profile
// that is not public.
tPrivateProfile::tPrivateProfile(tGamer* pOwner) : tProfile(l_privateProfileRealm, pOwner, nullptr, kType_Private) {
  SetDebugName("net::private_profile[%s]", GetGamerName() ? GetGamerName()->GetText() : "");
}

bool tPrivateProfile::IsKindOf(eClassId id) const { return id == kClass_PrivateProfile || tObject::IsKindOf(id); }

int32_t tPrivateProfile::Init() { return kResult_Success; }

}  // namespace net
