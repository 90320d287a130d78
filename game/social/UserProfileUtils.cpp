#include "social/UserProfileUtils.h"

#include <map>

#include "XBase/ZymPtr.h"
#include "base/PlobsVAZUnit.h"
#include "data/FlagData.h"
#include "frontend/TextMan.h"
#include "net/hAccount.h"
#include "net/hBuddy.h"
#include "net/hCrony.h"
#include "net/hEnemy.h"
#include "net/hEvent.h"
#include "net/hFile.h"
#include "net/hMatch.h"
#include "net/hPlayer.h"
#include "net/hStatsEditor.h"
#include "net/net.h"
#include "net/tBuddyIter.h"
#include "net/tClanIter.h"
#include "net/tCronyIter.h"
#include "net/tEventIter.h"
#include "net/tGamer.h"
#include "net/tPlayerIter.h"
#include "screens/ScreensHooks.h"
#include "screens/UserProfileViewScreen.h"
#include "tasks/INetwork.h"
#include "visuals/Dizudive.h"
#include "widgets/GenericScreen.h"

namespace {

using Step = void (*)();

// Inbox event codes the icons look at.
constexpr uint32_t kEvent_Binvite = 1;
constexpr uint32_t kEvent_Cinvite = 5;
constexpr uint32_t kEvent_Minvite = 14;
// Match modes: a match between clans, and the ranked one nobody is invited
// to.
constexpr int32_t kMode_ClanMatch = 2;
constexpr int32_t kMode_Ranked = 3;
constexpr int32_t kNumStats = 4;

Step g_update = nullptr;
net::hString g_string;
net::hEvent g_event;
net::hMatch g_match;
net::hBuddy g_buddy;
net::hEnemy g_enemy;
net::hClan g_clan;
net::hCrony g_crony;
net::hAccount g_account;
net::hGamer g_gamer;
net::hFile g_file;
net::hStatsEditor g_stats[kNumStats];

// The gamers profile views hold, by the number handed to the view.
std::map<uint64_t, net::hGamer>& ViewedGamers() {
  static std::map<uint64_t, net::hGamer> s_gamers;
  return s_gamers;
}
uint64_t g_nextViewed = 1;

// The local gamer's name.
net::hString LocalName() { return net::gamer.GetName(); }

bool IsLocalName(const net::hString& name) { return name.Cmp(LocalName()); }

// Shows "upu" with the options every alert of the machine has.
void Show(const XString& text) {
  GenericScreen::ShowAlertEx(UserProfileUtils::kAlert, text, "FEText.Yes", "FEText.No", "", "", true);
}
void Hide() { GenericScreen::HideAlertEx(UserProfileUtils::kAlert); }

// The key's text with the gamer's name in place of %GAMER%.
XString TextWithGamer(const char* pKey, const net::hString& name) {
  return TextMan::SearchReplace(TextMan::GetText(pKey), "GAMER", name.GetText());
}

// The first entry of the list with the name, or an empty handle.
net::hBuddy FindBuddy(const net::hString& name) {
  net::tBuddyIter it;
  for (it.Init(net::gamer); !it.Null(); it.Next())
    if (it.Buddy().GetName().Cmp(name)) break;
  return it.Buddy();
}
net::hCrony FindCrony(const net::hClan& clan, const net::hString& name) {
  net::tCronyIter it;
  for (it.Init(clan); !it.Null(); it.Next())
    if (it.Crony().GetName().Cmp(name)) break;
  return it.Crony();
}

// A member of the clan with the local name whose level fits.
bool HasLocalMember(const net::hClan& clan, bool (*fits)(int32_t level)) {
  if (!clan.IsValid()) return false;
  const net::hString local = LocalName();
  net::tCronyIter it;
  for (it.Init(clan); !it.Null(); it.Next()) {
    const net::hCrony member = it.Crony();
    if (member.GetName().Cmp(local) && fits((int32_t)member.GetMembership())) return true;
  }
  return false;
}

bool IsFullMember(int32_t level) { return level >= 2 && level <= 4; }

}  // namespace

void UserProfileUtils::Update() {
  if (g_update) g_update();
}

bool UserProfileUtils::IsBusy() { return g_update != nullptr; }

void UserProfileUtils::Reset() {
  g_update = nullptr;
  ReleaseHandles();
  ViewedGamers().clear();
}

void UserProfileUtils::ReleaseHandles() {
  g_string.Done();
  g_buddy.Done();
  g_enemy.Done();
  g_account.Done();
  g_event.Done();
  g_gamer.Done();
  g_clan.Done();
  g_crony.Done();
  g_match.Done();
  g_file.Done();
  for (net::hStatsEditor& editor : g_stats) {
    editor.Kill();
    editor.Done();
  }
}

void UserProfileUtils::Update_Wait_User() {
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  if (option != 1 && option != 2) return;
  Hide();
  ReleaseHandles();
  g_update = nullptr;
}

// ---- Profile view -----------------------------------------------------------

void UserProfileUtils::ViewProfile(const net::hString& name) {
  g_string = name;
  Show(TextWithGamer("Net.Req.GlProfile", g_string));
  g_update = &UserProfileUtils::Update_Okay_Profile;
}

void UserProfileUtils::Update_Okay_Profile() {
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  if (option == 2) {
    Hide();
    ReleaseHandles();
    g_update = nullptr;
    return;
  }
  if (option != 1) return;
  Hide();
  Show(TextWithGamer("Net.Pen.GlProfile", g_string));
  g_account.Init(g_string, net::hString());
  g_gamer.Init(g_account);
  g_update = &UserProfileUtils::Update_Wait_Profile;
}

void UserProfileUtils::Update_Wait_Profile() {
  if (g_gamer.IsBusy()) return;
  net::hString file;
  file.Init(kFlagFile);
  g_file.Init(g_gamer, file);
  g_update = &UserProfileUtils::Update_Wait_Flag;
}

void UserProfileUtils::Update_Wait_Flag() {
  if (g_file.IsBusy()) return;
  Hide();
  // The flag is another machine's data: the reader checks it, and a file
  // that holds no flag leaves the view without one.
  ZymPtr<FlagData> pFlag;
  if (!g_file.IsDead() && g_file.GetData() && g_file.GetSize() > 0)
    pFlag = Dizudive::ReadFlag(static_cast<const uint8_t*>(g_file.GetData()), g_file.GetSize(), kFlagFile);
  if (g_gamer.IsDead()) {
    Show(TextWithGamer("Net.Err.GlProfile", g_string));
    g_update = &UserProfileUtils::Update_Wait_User;
    g_string.Done();
    g_account.Done();
    g_gamer.Done();
    g_file.Done();
    return;
  }
  g_update = nullptr;
  const uint64_t token = HoldViewedGamer(g_gamer);
  g_string.Done();
  g_account.Done();
  g_gamer.Done();
  g_file.Done();
  UserProfileViewScreen::ScreenStackPush(token, pFlag.Get());
}

uint64_t UserProfileUtils::HoldViewedGamer(const net::hGamer& gamer) {
  const uint64_t token = g_nextViewed++;
  ViewedGamers()[token] = gamer;
  return token;
}

net::hGamer UserProfileUtils::FindViewedGamer(uint64_t token) {
  auto found = ViewedGamers().find(token);
  return found == ViewedGamers().end() ? net::hGamer() : found->second;
}

void UserProfileUtils::ReleaseViewedGamer(uint64_t token) {
  auto found = ViewedGamers().find(token);
  if (found == ViewedGamers().end()) return;
  // A view of the local gamer shares its task, which stays.
  if (found->second.Get() != net::gamer.Get()) found->second.Kill();
  ViewedGamers().erase(found);
}

// ---- Permission checks ------------------------------------------------------

bool UserProfileUtils::CanBinvite(const net::hString& name) {
  if (IsLocalName(name)) return false;
  return !FindBuddy(name).IsValid();
}

bool UserProfileUtils::CanBremove(const net::hString& name) {
  if (IsLocalName(name)) return false;
  return FindBuddy(name).IsAccepted();
}

bool UserProfileUtils::CanBrevoke(const net::hString& name) {
  if (IsLocalName(name)) return false;
  return FindBuddy(name).IsSendBinvite();
}

bool UserProfileUtils::CanBlock(const net::hString& name) {
  if (IsLocalName(name)) return false;
  return !net::gamer.HasBlocked(name);
}

bool UserProfileUtils::CanUnblock(const net::hString& name) {
  if (IsLocalName(name)) return false;
  return net::gamer.HasBlocked(name);
}

bool UserProfileUtils::CanCinvite(const net::hString& name) {
  if (IsLocalName(name) || !IsClanAdmin()) return false;
  return !FindCrony(GetClan(), name).IsValid();
}

bool UserProfileUtils::CanCrevoke(const net::hString& name) {
  if (IsLocalName(name) || !IsClanAdmin()) return false;
  return FindCrony(GetClan(), name).IsSendCinvite();
}

bool UserProfileUtils::CanCremove(const net::hString& name) {
  if (IsLocalName(name) || !IsClanAdmin()) return false;
  const net::hCrony member = FindCrony(GetClan(), name);
  if (!member.IsValid()) return false;
  const int32_t level = (int32_t)member.GetMembership();
  return level == 2 || (level == 3 && IsClanOwner());
}

bool UserProfileUtils::CanCpromote(const net::hString& name) {
  if (IsLocalName(name) || !IsClanOwner()) return false;
  return (int32_t)FindCrony(GetClan(), name).GetMembership() == 2;
}

bool UserProfileUtils::CanCdemote(const net::hString& name) {
  if (IsLocalName(name) || !IsClanOwner()) return false;
  return (int32_t)FindCrony(GetClan(), name).GetMembership() == 3;
}

bool UserProfileUtils::CanMinvite(const net::hString& name) {
  if (!g_Network->IsMatchActive() || g_Network->IsMatchInPlay() || !net::gamer.IsSignedIn()) return false;
  net::tPlayerIter it;
  for (it.Init(net::session); !it.Null(); it.Next()) {
    const net::hPlayer player(it.Player());
    if (player.GetName().Cmp(name)) return false;
  }
  const int32_t mode = (int32_t)g_ScreensHooks->GetMatchMode();
  if (mode == kMode_ClanMatch) {
    const net::hCrony member = FindCrony(GetClan(), name);
    return member.IsAccepted() && !member.IsSendMinvite();
  }
  if (mode == 0 || mode == 1) {
    const net::hBuddy buddy = FindBuddy(name);
    return buddy.IsAccepted() && !buddy.IsSendMinvite();
  }
  if (mode == kMode_Ranked) return false;
  return true;
}

// ---- Clan queries -----------------------------------------------------------

net::hClan UserProfileUtils::GetClan() {
  net::tClanIter it;
  for (it.Init(net::gamer); !it.Null(); it.Next()) {
    const net::hClan clan = it.Clan();
    if (HasLocalMember(clan, &IsFullMember)) return clan;
  }
  return net::hClan();
}

bool UserProfileUtils::IsClanMember() {
  return HasLocalMember(GetClan(), [](int32_t level) { return level != 0 && level != 1; });
}

bool UserProfileUtils::IsClanOwner() {
  return HasLocalMember(GetClan(), [](int32_t level) { return level == 4; });
}

bool UserProfileUtils::IsClanAdmin() {
  return HasLocalMember(GetClan(), [](int32_t level) { return level == 3 || level == 4; });
}

// ---- Status icons -----------------------------------------------------------

XString UserProfileUtils::GetIcons(const net::hString& name) {
  XString result;
  if (net::gamer.HasBlocked(name)) {
    result = TextMan::GetText("Text.NIBlocked");
  } else {
    bool bBinvite = false, bCinvite = false, bClanMinvite = false, bBuddyMinvite = false;
    net::tEventIter events;
    for (events.Init(net::gamer); !events.Null(); events.Next()) {
      const net::hEvent event = events.Event();
      if (!event.GetSenderName().Cmp(name)) continue;
      switch (event.GetCode()) {
        case kEvent_Binvite:
          bBinvite = true;
          break;
        case kEvent_Cinvite:
          bCinvite = true;
          break;
        case kEvent_Minvite:
          if (event.GetClanName().IsValid())
            bClanMinvite = true;
          else
            bBuddyMinvite = true;
          break;
        default:
          break;
      }
    }

    XString buddyPart;
    const net::hBuddy buddy = FindBuddy(name);
    if (buddy.IsSendBinvite()) buddyPart = TextMan::GetText("Text.NIAlliedReqSent");
    if (bBinvite) buddyPart = TextMan::GetText("Text.NIAlliedReqRecieved");
    if (buddy.IsAccepted()) {
      buddyPart = TextMan::GetText("Text.NIFriend");
      if (buddy.IsOnline()) buddyPart = TextMan::GetText("Text.NIOnline");
      if (bBuddyMinvite) buddyPart = TextMan::GetText("Text.NIMatchInviteRec");
      if (buddy.IsSendMinvite()) buddyPart = TextMan::GetText("Text.NIMatchInviteSent");
    }

    XString clanPart;
    if (bCinvite) clanPart = TextMan::GetText("Text.NIClanInviteRec");
    const net::hString ownClan = GetClan().GetName();
    net::tClanIter clans;
    for (clans.Init(net::gamer); !clans.Null(); clans.Next()) {
      const net::hClan clan = clans.Clan();
      const net::hCrony member = FindCrony(clan, name);
      if (member.IsSendCinvite()) {
        clanPart = TextMan::GetText("Text.NIClanInviteSent");
      } else if (member.IsAccepted() && clan.GetName().Cmp(ownClan)) {
        clanPart = TextMan::GetText("Text.NetworkClanMember");
        if (member.IsOnline()) clanPart = TextMan::GetText("Text.NIOnline");
        if (bClanMinvite) clanPart = TextMan::GetText("Text.NIMatchInviteRec");
        if (member.IsSendMinvite()) clanPart = TextMan::GetText("Text.NIMatchInviteSent");
      }
    }
    result = clanPart;
    result += buddyPart;
  }
  if (!result.IsEmpty()) result += " ";
  return result;
}
