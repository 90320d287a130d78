/*
 * Forwards each board request to UserProfileUtils and keeps no state of its own. Gamer names
 * arrive as plain C strings and are turned into a net::hString on the way, with a null pointer
 * read as the empty name.
 */
#include "online/BoardSocialService.h"

#include "net/hClan.h"
#include "net/hString.h"
#include "social/UserProfileUtils.h"

namespace {
net::hString NameOf(const char* pName) {
  net::hString name;
  name.Init(pName ? pName : "");
  return name;
}
}  // namespace

BoardSocialService& BoardSocialService::Instance() {
  static BoardSocialService s_service;
  return s_service;
}

void BoardSocialService::GetClan(net::hClan& clan) { clan = UserProfileUtils::GetClan(); }

bool BoardSocialService::IsClanMember() { return UserProfileUtils::IsClanMember(); }

XString BoardSocialService::GetIcons(const char* pName) { return UserProfileUtils::GetIcons(NameOf(pName)); }

bool BoardSocialService::IsBusy() { return UserProfileUtils::IsBusy(); }

void BoardSocialService::ViewProfile(const char* pName) { UserProfileUtils::ViewProfile(NameOf(pName)); }
