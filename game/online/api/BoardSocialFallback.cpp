/*
 * Supplies g_BoardSocial with a stateless default whose queries return false or an empty string;
 * GetClan leaves the caller's handle untouched, so it must arrive initialised.
 */
#include "online/api/BoardSocialFallback.h"

namespace {
BoardSocialFallback l_theBoardSocialFallback;
}  // namespace

GameInterfaceSlot<IBoardSocial> g_BoardSocial("IBoardSocial", l_theBoardSocialFallback);

void BoardSocialFallback::GetClan(net::hClan&) {}
bool BoardSocialFallback::IsClanMember() { return false; }
XString BoardSocialFallback::GetIcons(const char*) { return XString(); }
bool BoardSocialFallback::IsBusy() { return false; }
void BoardSocialFallback::ViewProfile(const char*) {}
