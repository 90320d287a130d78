/*
 * Runs one social operation at a time as a chain of step functions over shared network handles and
 * one alert. A public call such as Binvite stores its subject, shows a request and sets g_update;
 * Update runs that step once per call, and the step either returns to be run again or sets its
 * successor. The usual path is an Okay step for the answer, Wait steps for the network and
 * Update_Wait_User for the final alert. A start overwrites handles and step, so a caller has to
 * ask IsBusy first. The permission checks and GetIcons only read the gamer's lists.
 */
#include "social/UserProfileUtils.h"

#include <map>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymPtr.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/FlagData.h"
#include "flow/GameFlowService.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "net/SessionMessages.h"
#include "net/hAccount.h"
#include "net/hBuddy.h"
#include "net/hCrony.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hEnemy.h"
#include "net/hEvent.h"
#include "net/hFile.h"
#include "net/hFinder.h"
#include "net/hMatch.h"
#include "net/hMessage.h"
#include "net/hPlayer.h"
#include "net/hSession.h"
#include "net/hStatsEditor.h"
#include "net/net.h"
#include "net/tBuddyIter.h"
#include "net/tClanIter.h"
#include "net/tCronyIter.h"
#include "net/tEnemyIter.h"
#include "net/tEventIter.h"
#include "net/tGamer.h"
#include "net/tPlayerIter.h"
#include "online/api/INetwork.h"
#include "online/api/INetworkedMatch.h"
#include "online/api/IOnlineFrontEnd.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/NewMainScreen.h"
#include "screens/profile/UserProfileViewScreen.h"
#include "steamservice/api/ILobbyService.h"
#include "visuals/Dizudive.h"
#include "widgets/basescreens/GenericScreen.h"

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

// The step to run at the next update, null when idle. It is the only record of how far an
// operation has come.
Step g_update = nullptr;
// The subjects of the running operation, kept between updates. They have to last until the final
// text has been built from them, and ReleaseHandles lets them go together.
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
// One editor per intra-clan board, so that the four saves after an accepted clan invitation can
// run at the same time.
net::hStatsEditor g_stats[kNumStats];

// The gamers profile views hold, by the number handed to the view.
std::map<uint64_t, net::hGamer>& ViewedGamers() {
  static std::map<uint64_t, net::hGamer> s_gamers;
  return s_gamers;
}
// Counts up from 1, so 0 is not handed out and a released number does not come back for another
// gamer.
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

// The key's text with the placeholders filled: the gamer's name and, when
// given, the clan's.
XString Filled(const char* pKey, const net::hString* pGamer, const net::hString* pClan) {
  XString text = TextMan::GetText(pKey);
  // A null pointer leaves its placeholder in the text, so a caller passes a name for each
  // placeholder the key has.
  if (pGamer) text = TextMan::SearchReplace(text, "GAMER", pGamer->GetText());
  if (pClan) text = TextMan::SearchReplace(text, "CLAN", pClan->GetText());
  return text;
}

// The first entry of the list with the name, or an empty handle.
net::hBuddy FindBuddy(const net::hString& name) {
  // The iterator is read after the loop in both cases: on the match, or at the end, where it gives
  // the empty handle. Callers such as CanBremove question the result directly, without IsValid.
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

net::hEnemy FindEnemy(const net::hString& name) {
  net::tEnemyIter it;
  for (it.Init(net::gamer); !it.Null(); it.Next())
    if (it.Enemy().GetName().Cmp(name)) break;
  return it.Enemy();
}
// Searches the gamer's whole clan list, whatever the membership level. GetClan passes over a clan
// where the gamer is no full member, so the answers to clan invitations look their clan up here.
net::hClan FindClan(const net::hString& name) {
  net::tClanIter it;
  for (it.Init(net::gamer); !it.Null(); it.Next())
    if (it.Clan().GetName().Cmp(name)) break;
  return it.Clan();
}

// Game flow states and requests the match acceptance reads and makes.
constexpr uint32_t kFlow_FrontEnd = 3;
constexpr uint32_t kFlow_InGame = 5;
constexpr uint32_t kFlow_Credits = 9;
constexpr uint32_t kFlow_ToFrontEnd = 1;
// The match acceptance's input block: front end and game.
constexpr uint32_t kBlockMask = 3;
// The match modes of an accepted invitation, and the one that leaves.
constexpr int32_t kMode_Offline = 5;

// A member of the clan with the local name whose level fits.
bool HasLocalMember(const net::hClan& clan, bool (*fits)(int32_t level)) {
  // An empty clan answers false, so callers can pass the result of GetClan without a check.
  if (!clan.IsValid()) return false;
  const net::hString local = LocalName();
  net::tCronyIter it;
  for (it.Init(clan); !it.Null(); it.Next()) {
    const net::hCrony member = it.Crony();
    if (member.GetName().Cmp(local) && fits((int32_t)member.GetMembership())) return true;
  }
  return false;
}

// Levels as the checks here use them: 2 is a plain member, 3 an admin and 4 the owner. Levels 0
// and 1 do not count as belonging to the clan.
bool IsFullMember(int32_t level) { return level >= 2 && level <= 4; }

}  // namespace

void UserProfileUtils::Update() {
  if (g_update) g_update();
}

// Stays true while the final alert waits for its answer. A window that watches it, such as the
// event pop-up, therefore closes after the outcome has been read and not before.
bool UserProfileUtils::IsBusy() { return g_update != nullptr; }

void UserProfileUtils::Reset() {
  // The step goes first, so no later update can run it on handles that have been let go.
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
    // A save can still be running when an operation is dropped, so it is stopped before its handle
    // goes.
    editor.Kill();
    editor.Done();
  }
}

void UserProfileUtils::Update_Wait_User() {
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  // Yes and No both close the final alert. The handles are kept until then, and clearing the step
  // makes the machine idle.
  if (option != 1 && option != 2) return;
  Hide();
  ReleaseHandles();
  g_update = nullptr;
}

// ---- Profile view -----------------------------------------------------------

void UserProfileUtils::ViewProfile(const net::hString& name) {
  // The name is kept because the request, the pending text and the error text are built from it in
  // different updates.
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
  // A failed load is not sorted out here. Update_Wait_Flag tests g_gamer after the file request
  // has ended, so the error is handled in one place.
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
  // The flag is read while g_file still holds the bytes, before the Done calls below. A dead file,
  // null data or size 0 leaves pFlag null.
  if (!g_file.IsDead() && g_file.GetData() && g_file.GetSize() > 0)
    pFlag = Dizudive::ReadFlag(static_cast<const uint8_t*>(g_file.GetData()), g_file.GetSize(), kFlagFile);
  // Without the gamer there is no view to open. A missing flag alone is no error: the view is then
  // pushed with a null flag.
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
  // The view is given a number and not a handle. The copy in the map keeps the gamer reachable
  // after g_gamer.Done below, until ReleaseViewedGamer is called with that number.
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
  // A number that was released or not handed out gives an empty handle.
  return found == ViewedGamers().end() ? net::hGamer() : found->second;
}

void UserProfileUtils::ReleaseViewedGamer(uint64_t token) {
  auto found = ViewedGamers().find(token);
  // Releasing a number twice does nothing the second time.
  if (found == ViewedGamers().end()) return;
  // A view of the local gamer shares its task, which stays.
  if (found->second.Get() != net::gamer.Get()) found->second.Kill();
  ViewedGamers().erase(found);
}

// ---- Permission checks ------------------------------------------------------

bool UserProfileUtils::CanBinvite(const net::hString& name) {
  if (IsLocalName(name)) return false;
  // Asks whether there is an entry at all, not what state it is in. An unanswered invitation
  // already has one, so a second invitation to the same name is refused.
  return !FindBuddy(name).IsValid();
}

bool UserProfileUtils::CanBremove(const net::hString& name) {
  if (IsLocalName(name)) return false;
  // Accepted buddies are removed and open invitations withdrawn under different names and texts,
  // though both end in RevokeBinvite. This test and the one in CanBrevoke decide which is offered.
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
  // An invited player already has an entry in the clan, so this refuses members and pending
  // invitations alike.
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
  // An admin may remove level 2, and the owner may also remove level 3. Level 4 passes neither
  // test, so the owner cannot be removed.
  return level == 2 || (level == 3 && IsClanOwner());
}

bool UserProfileUtils::CanCpromote(const net::hString& name) {
  if (IsLocalName(name) || !IsClanOwner()) return false;
  // Promotion asks for level 2 and demotion for level 3, so the two are not offered for the same
  // member at once.
  return (int32_t)FindCrony(GetClan(), name).GetMembership() == 2;
}

bool UserProfileUtils::CanCdemote(const net::hString& name) {
  if (IsLocalName(name) || !IsClanOwner()) return false;
  return (int32_t)FindCrony(GetClan(), name).GetMembership() == 3;
}

bool UserProfileUtils::CanMinvite(const net::hString& name) {
  // Invitations are possible between the opening of a match and the start of play, and only for a
  // signed-in gamer.
  if (!g_Network->IsMatchActive() || g_Network->IsMatchInPlay() || !net::gamer.IsSignedIn()) return false;
  net::tPlayerIter it;
  for (it.Init(net::session); !it.Null(); it.Next()) {
    const net::hPlayer player(it.Player());
    // Somebody already in the session needs no invitation.
    if (player.GetName().Cmp(name)) return false;
  }
  const int32_t mode = (int32_t)g_NetworkedMatch->GetMatchMode();
  // A clan match asks for an accepted member of the gamer's own clan, and modes 0 and 1 ask for an
  // accepted buddy. In both, a match invitation already sent rules out another.
  if (mode == kMode_ClanMatch) {
    const net::hCrony member = FindCrony(GetClan(), name);
    return member.IsAccepted() && !member.IsSendMinvite();
  }
  if (mode == 0 || mode == 1) {
    const net::hBuddy buddy = FindBuddy(name);
    return buddy.IsAccepted() && !buddy.IsSendMinvite();
  }
  // A mode not named in this function adds no condition to the checks at the top.
  if (mode == kMode_Ranked) return false;
  return true;
}

// ---- Clan queries -----------------------------------------------------------

net::hClan UserProfileUtils::GetClan() {
  net::tClanIter it;
  for (it.Init(net::gamer); !it.Null(); it.Next()) {
    const net::hClan clan = it.Clan();
    // The first clan with the gamer at level 2 to 4 is taken. Clans at level 0 or 1 are passed
    // over, and if no clan fits the result is an empty handle.
    if (HasLocalMember(clan, &IsFullMember)) return clan;
  }
  return net::hClan();
}

bool UserProfileUtils::IsClanMember() {
  // GetClan already asks for level 2 to 4, so this is true exactly when it finds a clan.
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
  // A blocked player gets this one icon; invitations, buddy and clan state are not looked at.
  if (net::gamer.HasBlocked(name)) {
    result = TextMan::GetText("Text.NIBlocked");
  } else {
    // One pass over the inbox notes what this player has sent. The buddy part and the clan part
    // below both draw on it.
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
          // Match invitations have one code for both kinds. The clan name on the event decides
          // whether it counts for the clan icon or the buddy icon.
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
    // Each assignment replaces the one before, so the last test that holds wins. An accepted buddy
    // who is online and has been sent a match invitation passes through NIFriend and NIOnline and
    // ends with NIMatchInviteSent.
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
    // The member icons are tied to the gamer's own clan by this name. The icon for a sent clan
    // invitation is not: it appears for whichever clan in the list holds one.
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
    // The clan icon stands first and the buddy icon second, and either may be empty.
    result = clanPart;
    result += buddyPart;
  }
  // The space parts the icons from the text a caller appends, as the event pop-up does. Without
  // icons the result stays empty, so that text is not indented.
  if (!result.IsEmpty()) result += " ";
  return result;
}

// ---- The common flow --------------------------------------------------------

// Reads the answer to the request: No ends the operation, nothing sent;
// true only for Yes, with the request hidden.
static bool AnsweredYes(void (*&update)()) {
  const int32_t option = GenericScreen::GetOptionEx(UserProfileUtils::kAlert);
  if (option == 2) {
    Hide();
    // No and no answer yet both return false. The null step is how the macro below tells them
    // apart.
    update = nullptr;
    return false;
  }
  if (option != 1) return false;
  Hide();
  return true;
}

// The final alert of an operation, waited on by Update_Wait_User.
static void ShowFinal(void (*&update)(), const XString& text, void (*waitUser)()) {
  // The pending text and the final text use the same alert, so the old one is closed before the
  // new one is shown. The caller's text has been built by then.
  Hide();
  Show(text);
  update = waitUser;
}

// Leaves the calling step unless the answer is Yes. Without an answer g_update still holds the
// step, which runs again at the next update; after No it is null and the handles are let go. The
// loop around it makes the macro a single statement.
#define UPU_ANSWERED_YES()                               \
  do {                                                   \
    if (!AnsweredYes(g_update)) {                        \
      if (!g_update) UserProfileUtils::ReleaseHandles(); \
      return;                                            \
    }                                                    \
  } while (0)
// Sets the next step but does not return from the calling one. Code after it still runs, so an
// early exit needs its own return.
#define UPU_FINAL(text) ShowFinal(g_update, (text), &UserProfileUtils::Update_Wait_User)

// ---- Buddy and block operations ---------------------------------------------

void UserProfileUtils::Binvite(const net::hString& name) {
  g_string = name;
  Show(Filled("Net.Req.Binvite", &g_string, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Binvite;
}

void UserProfileUtils::Update_Okay_Binvite() {
  UPU_ANSWERED_YES();
  Show(Filled("Net.Pen.Binvite", &g_string, nullptr));
  // A blocked player is unblocked before the invitation goes out.
  g_enemy = FindEnemy(g_string);
  // A name that is not blocked gives an empty handle. The next step relies on such a handle being
  // idle with result 0 and goes straight on.
  g_enemy.Revoke();
  g_update = &UserProfileUtils::Update_Wait_Binvite1;
}

void UserProfileUtils::Update_Wait_Binvite1() {
  if (g_enemy.IsBusy()) return;
  // An invitation is not sent while the block stands, so a failed unblock ends the operation here.
  if (g_enemy.GetResult() != 0) {
    UPU_FINAL(Filled("Net.Err.Binvite", &g_string, nullptr));
    return;
  }
  // Creating the buddy entry is what sends the invitation.
  g_buddy.Init(net::gamer, g_string);
  g_enemy.Done();
  g_update = &UserProfileUtils::Update_Wait_Binvite2;
}

void UserProfileUtils::Update_Wait_Binvite2() {
  if (g_buddy.IsBusy()) return;
  // The key is chosen before Done, because the outcome cannot be read from g_buddy afterwards.
  const char* pKey = g_buddy.IsDead() ? "Net.Err.Binvite" : "Net.Ack.Binvite";
  g_buddy.Done();
  UPU_FINAL(Filled(pKey, &g_string, nullptr));
}

void UserProfileUtils::Baccept(const net::hEvent& event) {
  g_event = event;
  const net::hString sender = g_event.GetSenderName();
  Show(Filled("Net.Req.Baccept", &sender, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Baccept;
}

void UserProfileUtils::Update_Okay_Baccept() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Baccept");
  // The buddy is looked up while the event is still in the inbox. The invitation then leaves the
  // inbox as soon as Yes is given, before the outcome is known.
  g_buddy = FindBuddy(g_event.GetSenderName());
  net::gamer.Remove(g_event);
  g_buddy.AcceptBinvite();
  g_update = &UserProfileUtils::Update_Wait_Baccept;
}

void UserProfileUtils::Update_Wait_Baccept() {
  if (g_buddy.IsBusy()) return;
  const net::hString name = g_buddy.GetName();
  // An accept fails when the entry is dead. Rejecting, revoking and removing are judged by
  // GetResult, where 0 is success.
  UPU_FINAL(Filled(g_buddy.IsDead() ? "Net.Err.Baccept" : "Net.Ack.Baccept", &name, nullptr));
}

void UserProfileUtils::Breject(const net::hEvent& event) {
  g_event = event;
  const net::hString sender = g_event.GetSenderName();
  Show(Filled("Net.Req.Breject", &sender, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Breject;
}

void UserProfileUtils::Update_Okay_Breject() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Breject");
  g_buddy = FindBuddy(g_event.GetSenderName());
  net::gamer.Remove(g_event);
  g_buddy.RejectBinvite();
  g_update = &UserProfileUtils::Update_Wait_Breject;
}

void UserProfileUtils::Update_Wait_Breject() {
  if (g_buddy.IsBusy()) return;
  const net::hString name = g_buddy.GetName();
  UPU_FINAL(Filled(g_buddy.GetResult() != 0 ? "Net.Err.Breject" : "Net.Ack.Breject", &name, nullptr));
}

void UserProfileUtils::Brevoke(const net::hString& name) {
  g_string = name;
  Show(Filled("Net.Req.Brevoke", &g_string, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Brevoke;
}

void UserProfileUtils::Update_Okay_Brevoke() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Brevoke");
  // Looked up after Yes and not at the start, so the handle comes from the buddy list as it is
  // once the player has answered.
  g_buddy = FindBuddy(g_string);
  g_buddy.RevokeBinvite();
  g_update = &UserProfileUtils::Update_Wait_Brevoke;
}

void UserProfileUtils::Update_Wait_Brevoke() {
  if (g_buddy.IsBusy()) return;
  const net::hString name = g_buddy.GetName();
  UPU_FINAL(Filled(g_buddy.GetResult() != 0 ? "Net.Err.Brevoke" : "Net.Ack.Brevoke", &name, nullptr));
}

void UserProfileUtils::Bremove(const net::hString& name) {
  g_string = name;
  Show(Filled("Net.Req.Bremove", &g_string, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Bremove;
}

void UserProfileUtils::Update_Okay_Bremove() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Bremove");
  // The same request as the withdrawal: the layer removes an accepted buddy.
  g_buddy = FindBuddy(g_string);
  g_buddy.RevokeBinvite();
  g_update = &UserProfileUtils::Update_Wait_Bremove;
}

void UserProfileUtils::Update_Wait_Bremove() {
  if (g_buddy.IsBusy()) return;
  const net::hString name = g_buddy.GetName();
  UPU_FINAL(Filled(g_buddy.GetResult() != 0 ? "Net.Err.Bremove" : "Net.Ack.Bremove", &name, nullptr));
}

void UserProfileUtils::Block(const net::hString& name) {
  g_string = name;
  Show(Filled("Net.Req.GlEnemy", &g_string, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Block;
}

// Blocking takes four steps: decline open buddy and clan invitations, decline open match
// invitations, end the buddy entry and create the block, then show the outcome. g_buddy and
// g_crony are reused from step to step, which is why the work is split.
void UserProfileUtils::Update_Okay_Block() {
  UPU_ANSWERED_YES();
  Show(Filled("Net.Pen.GlEnemy", &g_string, nullptr));
  // Every open invitation from the player is declined first; each look-up
  // starts from empty handles, so one that finds nothing declines nothing.
  g_buddy.Done();
  g_event.Done();
  // The look-up fills two handles: the buddy through which the invitation is declined, and the
  // event to take out of the inbox. A valid event is the sign that something was found.
  net::gamer.FindBinvite(g_string, &g_buddy, &g_event);
  if (g_event.IsValid()) {
    g_buddy.RejectBinvite();
    net::gamer.Remove(g_event);
  }
  g_crony.Done();
  g_event.Done();
  net::gamer.FindCinvite(g_string, &g_crony, &g_event);
  if (g_event.IsValid()) {
    g_crony.RejectCinvite();
    net::gamer.Remove(g_event);
  }
  g_event.Done();
  g_update = &UserProfileUtils::Update_Wait_Block1;
}

void UserProfileUtils::Update_Wait_Block1() {
  // Both handles are about to be emptied and used again, so the declines of the step before have
  // to finish first.
  if (g_buddy.IsBusy() || g_crony.IsBusy()) return;
  g_buddy.Done();
  g_event.Done();
  // Match invitations come in two kinds, declined through the buddy entry or through the clan
  // member entry, so each kind has its own look-up.
  net::gamer.FindBuddyMinvite(g_string, &g_buddy, &g_event);
  if (g_event.IsValid()) {
    g_buddy.RejectMinvite();
    net::gamer.Remove(g_event);
  }
  g_crony.Done();
  g_event.Done();
  net::gamer.FindClanMinvite(g_string, &g_crony, &g_event);
  if (g_event.IsValid()) {
    g_crony.RejectMinvite();
    net::gamer.Remove(g_event);
  }
  g_event.Done();
  g_update = &UserProfileUtils::Update_Wait_Block2;
}

void UserProfileUtils::Update_Wait_Block2() {
  if (g_buddy.IsBusy() || g_crony.IsBusy()) return;
  // Ends an accepted buddy or a sent invitation; nothing without an entry.
  g_buddy = FindBuddy(g_string);
  g_buddy.RevokeBinvite();
  // Creating this entry is the block itself. It can run beside the end of the buddy entry because
  // the two requests use different handles.
  g_enemy.Init(net::gamer, g_string);
  g_update = &UserProfileUtils::Update_Wait_Block3;
}

void UserProfileUtils::Update_Wait_Block3() {
  if (g_buddy.IsBusy() || g_enemy.IsBusy()) return;
  // The block entry alone decides the text. A decline or removal that failed on the way does not
  // turn the outcome into an error.
  UPU_FINAL(Filled(g_enemy.GetResult() == 0 ? "Net.Ack.GlEnemy" : "Net.Err.GlEnemy", &g_string, nullptr));
}

void UserProfileUtils::Unblock(const net::hString& name) {
  g_string = name;
  Show(Filled("Net.Req.RemEnemy", &g_string, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Unblock;
}

void UserProfileUtils::Update_Okay_Unblock() {
  UPU_ANSWERED_YES();
  Show(Filled("Net.Pen.RemEnemy", &g_string, nullptr));
  // The block entry is looked up by name and withdrawn, the same call that Binvite makes before it
  // sends an invitation.
  g_enemy = FindEnemy(g_string);
  g_enemy.Revoke();
  g_update = &UserProfileUtils::Update_Wait_Unblock;
}

void UserProfileUtils::Update_Wait_Unblock() {
  if (g_enemy.IsBusy()) return;
  UPU_FINAL(Filled(g_enemy.GetResult() != 0 ? "Net.Err.RemEnemy" : "Net.Ack.RemEnemy", &g_string, nullptr));
}

// ---- Clan operations --------------------------------------------------------

namespace {
// The request of a clan operation on a name: the name and the local
// gamer's clan of this moment.
void StartOnName(const net::hString& name, const char* pRequest, void (*okay)()) {
  g_string = name;
  // The clan is fixed together with the request. After Yes the operation works on the clan the
  // alert named, even if GetClan would answer differently by then.
  g_clan = UserProfileUtils::GetClan();
  const net::hString clan = g_clan.GetName();
  Show(Filled(pRequest, &g_string, &clan));
  g_update = okay;
}
// The request of an answer to a clan invitation: its sender and its clan.
void StartOnEvent(const net::hEvent& event, const char* pRequest, void (*okay)()) {
  // g_clan is not set here. The Okay steps fill it with FindClan from the event's clan name, and
  // ClanEventOutcome relies on that.
  g_event = event;
  const net::hString sender = g_event.GetSenderName();
  const net::hString clan = g_event.GetClanName();
  Show(Filled(pRequest, &sender, &clan));
  g_update = okay;
}
// Relies on g_string and g_clan as StartOnName left them, so neither may be let go before the
// final text is built.
XString ClanOutcome(const char* pKey) {
  const net::hString clan = g_clan.GetName();
  return Filled(pKey, &g_string, &clan);
}
XString ClanEventOutcome(const char* pKey) {
  const net::hString sender = g_event.GetSenderName();
  const net::hString clan = g_clan.GetName();
  return Filled(pKey, &sender, &clan);
}
}  // namespace

void UserProfileUtils::Cinvite(const net::hString& name) {
  StartOnName(name, "Net.Req.Cinvite", &UserProfileUtils::Update_Okay_Cinvite);
}

void UserProfileUtils::Update_Okay_Cinvite() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Cinvite");
  // The new invited member is the invitation.
  g_crony.Init(g_clan, g_string);
  g_update = &UserProfileUtils::Update_Wait_Cinvite;
}

void UserProfileUtils::Update_Wait_Cinvite() {
  if (g_crony.IsBusy()) return;
  UPU_FINAL(ClanOutcome(g_crony.IsDead() ? "Net.Err.Cinvite" : "Net.Ack.Cinvite"));
  // Stands after the macro because the text depends on g_crony.IsDead, which is evaluated first.
  g_crony.Done();
}

void UserProfileUtils::Crevoke(const net::hString& name) {
  StartOnName(name, "Net.Req.Crevoke", &UserProfileUtils::Update_Okay_Crevoke);
}

void UserProfileUtils::Update_Okay_Crevoke() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Crevoke");
  // The entry is searched for in the clan held since the request, not in a newly looked up one.
  g_crony = FindCrony(g_clan, g_string);
  g_crony.RevokeCinvite();
  g_update = &UserProfileUtils::Update_Wait_Crevoke;
}

void UserProfileUtils::Update_Wait_Crevoke() {
  if (g_crony.IsBusy()) return;
  // The withdrawal changes an existing entry and is judged by its result code. The invitation
  // creates an entry and is judged by whether that entry is dead.
  UPU_FINAL(ClanOutcome(g_crony.GetResult() != 0 ? "Net.Err.Crevoke" : "Net.Ack.Crevoke"));
}

void UserProfileUtils::Cremove(const net::hString& name) {
  StartOnName(name, "Net.Req.Cremove", &UserProfileUtils::Update_Okay_Cremove);
}

void UserProfileUtils::Update_Okay_Cremove() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Cremove");
  // The same request as the withdrawal: the layer removes a full member.
  g_crony = FindCrony(g_clan, g_string);
  g_crony.RevokeCinvite();
  g_update = &UserProfileUtils::Update_Wait_Cremove;
}

void UserProfileUtils::Update_Wait_Cremove() {
  if (g_crony.IsBusy()) return;
  UPU_FINAL(ClanOutcome(g_crony.GetResult() != 0 ? "Net.Err.Cremove" : "Net.Ack.Cremove"));
}

void UserProfileUtils::Cpromote(const net::hString& name) {
  StartOnName(name, "Net.Req.Cpromote", &UserProfileUtils::Update_Okay_Cpromote);
}

void UserProfileUtils::Update_Okay_Cpromote() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Cpromote");
  g_crony = FindCrony(g_clan, g_string);
  // The member's level is not looked at again here, so a caller has to ask CanCpromote before it
  // starts.
  g_crony.Promote();
  g_update = &UserProfileUtils::Update_Wait_Cpromote;
}

void UserProfileUtils::Update_Wait_Cpromote() {
  if (g_crony.IsBusy()) return;
  UPU_FINAL(ClanOutcome(g_crony.GetResult() != 0 ? "Net.Err.Cpromote" : "Net.Ack.Cpromote"));
}

void UserProfileUtils::Cdemote(const net::hString& name) {
  StartOnName(name, "Net.Req.Cdemote", &UserProfileUtils::Update_Okay_Cdemote);
}

void UserProfileUtils::Update_Okay_Cdemote() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Cdemote");
  g_crony = FindCrony(g_clan, g_string);
  // Takes the same path as the promotion, and likewise leaves the level check to CanCdemote.
  g_crony.Demote();
  g_update = &UserProfileUtils::Update_Wait_Cdemote;
}

void UserProfileUtils::Update_Wait_Cdemote() {
  if (g_crony.IsBusy()) return;
  UPU_FINAL(ClanOutcome(g_crony.GetResult() != 0 ? "Net.Err.Cdemote" : "Net.Ack.Cdemote"));
}

void UserProfileUtils::Caccept(const net::hEvent& event) {
  StartOnEvent(event, "Net.Req.Caccept", &UserProfileUtils::Update_Okay_Caccept);
}

void UserProfileUtils::Update_Okay_Caccept() {
  UPU_ANSWERED_YES();
  if (IsClanMember()) {
    // A gamer belongs to one clan: refused, nothing sent, the invitation
    // stays in the inbox.
    const net::hString clan = GetClan().GetName();
    // The refusal names the clan the gamer is already in, not the inviting one, and passes no
    // gamer name.
    Show(Filled("Net.Den.Caccept", nullptr, &clan));
    g_update = &UserProfileUtils::Update_Wait_User;
    return;
  }
  // An invited gamer already has an entry in the inviting clan, and that entry is what gets
  // accepted. Clan and entry are looked up before the event is removed from the inbox.
  g_clan = FindClan(g_event.GetClanName());
  g_crony = FindCrony(g_clan, LocalName());
  net::gamer.Remove(g_event);
  g_crony.AcceptCinvite();
  Show("Net.Pen.Caccept");
  g_update = &UserProfileUtils::Update_Wait_Caccept;
}

void UserProfileUtils::Update_Wait_Caccept() {
  if (g_crony.IsBusy()) return;
  // A failed accept ends before the boards are touched, so no records are written for a clan the
  // gamer did not join.
  if (g_crony.IsDead()) {
    UPU_FINAL(ClanEventOutcome("Net.Err.Caccept"));
    return;
  }
  // The new member's empty records on the four intra-clan boards.
  for (int32_t mode = 0; mode < kNumStats; ++mode) {
    const uint64_t board = g_OnlineFrontEnd->GetIntraClanBoardId(mode);
    net::hDataDesc boardDesc;
    g_OnlineFrontEnd->GetBoardDataDesc(board, boardDesc);
    // Each mode from 0 to 3 gets its own board and its own editor. A single editor would have to
    // finish one save before it could start the next.
    g_stats[mode].Init(net::gamer, board, boardDesc, false);
    g_stats[mode].SetRating(0);
    net::hDataPage page = g_stats[mode].GetDataPage();
    page.SetSint32("aWon", 0);
    page.SetSint32("aDrawn", 0);
    page.SetSint32("aLost", 0);
    g_stats[mode].Save(net::hStatsEditor::kSaveMode_1, net::hClan());
  }
  g_update = &UserProfileUtils::Update_Stat_Caccept;
}

void UserProfileUtils::Update_Stat_Caccept() {
  // One busy editor is enough to hold the step back. The gamer has already joined by this time, so
  // the final text is the success text whatever the saves returned.
  for (const net::hStatsEditor& editor : g_stats)
    if (editor.IsBusy()) return;
  UPU_FINAL(ClanEventOutcome("Net.Ack.Caccept"));
}

void UserProfileUtils::Creject(const net::hEvent& event) {
  StartOnEvent(event, "Net.Req.Creject", &UserProfileUtils::Update_Okay_Creject);
}

void UserProfileUtils::Update_Okay_Creject() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Creject");
  // As in the accept, the gamer's own entry in the inviting clan carries the answer, so both
  // look-ups use the name from the event.
  g_clan = FindClan(g_event.GetClanName());
  g_crony = FindCrony(g_clan, LocalName());
  net::gamer.Remove(g_event);
  g_crony.RejectCinvite();
  g_update = &UserProfileUtils::Update_Wait_Creject;
}

void UserProfileUtils::Update_Wait_Creject() {
  if (g_crony.IsBusy()) return;
  UPU_FINAL(ClanEventOutcome(g_crony.GetResult() != 0 ? "Net.Err.Creject" : "Net.Ack.Creject"));
}

// ---- Match invitations ------------------------------------------------------

void UserProfileUtils::Minvite(const net::hString& name) {
  g_string = name;
  Show(Filled("Net.Req.Minvite", &g_string, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Minvite;
}

void UserProfileUtils::Update_Okay_Minvite() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Minvite");
  // Buddies only, also in a match between clans.
  g_buddy = FindBuddy(g_string);
  g_buddy.CreateMinvite();
  g_update = &UserProfileUtils::Update_Wait_Minvite;
}

void UserProfileUtils::Update_Wait_Minvite() {
  if (g_buddy.IsBusy()) return;
  // The text uses g_string and not the buddy's name, so it has a name even when the look-up found
  // no buddy.
  UPU_FINAL(Filled(g_buddy.GetResult() != 0 ? "Net.Err.Minvite" : "Net.Ack.Minvite", &g_string, nullptr));
}

void UserProfileUtils::Mreject(const net::hEvent& event) {
  g_event = event;
  const net::hString sender = g_event.GetSenderName();
  Show(Filled("Net.Req.Mreject", &sender, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Mreject;
}

void UserProfileUtils::Update_Okay_Mreject() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Mreject");
  // The answer goes through the sender's buddy entry, also when the event carries a clan name.
  g_buddy = FindBuddy(g_event.GetSenderName());
  net::gamer.Remove(g_event);
  g_buddy.RejectMinvite();
  g_update = &UserProfileUtils::Update_Wait_Mreject;
}

void UserProfileUtils::Update_Wait_Mreject() {
  if (g_buddy.IsBusy()) return;
  // The sender is read from g_event, which is still held although the event has left the inbox.
  const net::hString sender = g_event.GetSenderName();
  UPU_FINAL(Filled(g_buddy.GetResult() != 0 ? "Net.Err.Mreject" : "Net.Ack.Mreject", &sender, nullptr));
}

// Keeps its own handles to the event and the match, so the pop-up that starts it can close at
// once. Four Wait steps follow the answer: the old session stops, the game flow is asked for the
// front end, the match is joined, and the host's greeting is awaited.
void UserProfileUtils::Maccept(const net::hEvent& event, const net::hMatch& match) {
  g_event = event;
  g_match = match;
  const net::hString sender = g_event.GetSenderName();
  Show(Filled("Net.Req.Maccept", &sender, nullptr));
  g_update = &UserProfileUtils::Update_Okay_Maccept;
}

void UserProfileUtils::Update_Okay_Maccept() {
  UPU_ANSWERED_YES();
  Show("Net.Pen.Maccept");
  // Input stays blocked until Update_Wait_Maccept4, which releases it with the same mask on
  // failure and on success. A new exit between these two places would have to release it as well.
  FrontEndService::Instance().BlockInput(true, kBlockMask);
  g_buddy = FindBuddy(g_event.GetSenderName());
  net::gamer.Remove(g_event);
  g_buddy.AcceptMinvite();
  // Leaves any running match: the reset asks the session and the finder to
  // stop and lets the layer's handles go; the copies are waited on.
  net::hSession session = net::session;
  net::hFinder finder = net::finder;
  g_OnlineFrontEnd->ResetMatch(kMode_Offline);
  net::session = session;
  net::finder = finder;
  g_update = &UserProfileUtils::Update_Wait_Maccept1;
}

void UserProfileUtils::Update_Wait_Maccept1() {
  // The new session uses the same global handle, so the old session and the search have to end
  // before the handles are emptied.
  if (net::session.IsBusy() || net::finder.IsBusy()) return;
  net::session.Done();
  net::finder.Done();
  g_update = &UserProfileUtils::Update_Wait_Maccept2;
}

void UserProfileUtils::Update_Wait_Maccept2() {
  uint32_t state = 0;
  if (!GameFlowService::Instance().GetState(state)) return;
  // From state 5 or 9 the front end is asked for once, because the step then moves on. State 3
  // needs no request. Another state is waited out and looked at again at the next update.
  if (state == kFlow_InGame || state == kFlow_Credits)
    GameFlowService::Instance().ChangeStateRequest(kFlow_ToFrontEnd);
  else if (state != kFlow_FrontEnd)
    return;
  g_update = &UserProfileUtils::Update_Wait_Maccept3;
}

void UserProfileUtils::Update_Wait_Maccept3() {
  uint32_t state = 0;
  // The join waits until the flow has reached the front end and the profile wizard is idle. A
  // state that cannot be read counts as not there yet.
  if (!GameFlowService::Instance().GetState(state) || state != kFlow_FrontEnd || UserProfileWiz::IsBusy()) return;
  Hide();
  Show("Net.Pen.Maccept");
  // The host's published record; a column it lacks reads as 0.
  int32_t playMode = 0;
  int32_t clanMode = 0;
  const net::hDataPage page = g_match.GetDataPage();
  page.GetSint32("aPlayMode", &playMode);
  page.GetSint32("aClanMode", &clanMode);
  if (playMode == 0) {
    g_OnlineFrontEnd->ResetMatch(0);
  } else {
    // Turns the host's clan mode into a match mode: 0 gives 1, 1 gives 3 and 2 gives 2. The value
    // comes from the match's record and indexes this table, so anything outside 0 to 2 skips the
    // reset and leaves a warning.
    static const int32_t kModes[] = {1, 3, 2};
    if (clanMode >= 0 && clanMode <= 2)
      g_OnlineFrontEnd->ResetMatch(kModes[clanMode]);
    else
      g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileUtils: the invited match's clan mode %d keeps the mode\n",
                                             (int)clanMode);
  }
  // Set before the join starts; the next step takes it back if the join fails.
  g_OnlineFrontEnd->SetHoldForFindGames(true);
  // The session is made from the invited match, and the local gamer is added to it as a player.
  // Done without Kill lets go of the player handle and does not ask the join to stop.
  net::session.Init(g_match);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
  player.Done();
  g_update = &UserProfileUtils::Update_Wait_Maccept4;
}

void UserProfileUtils::Update_Wait_Maccept4() {
  if (net::session.IsBusy()) return;
  // A dead session is a failed join. The hold and the input block are taken back before the error
  // alert, which the player must be able to answer.
  if (net::session.IsDead()) {
    net::session.Done();
    const net::hString sender = g_event.GetSenderName();
    g_OnlineFrontEnd->SetHoldForFindGames(false);
    FrontEndService::Instance().BlockInput(false, kBlockMask);
    UPU_FINAL(Filled("Net.Err.Maccept", &sender, nullptr));
    return;
  }
  net::hMessage message = net::session.RecvMessage(SessionMessages::kType_NewPlayer, SessionMessages::kType_NewPlayer);
  // At most one message is taken per update. An invalid one means that no greeting has come yet,
  // and the step runs again.
  if (!message.IsValid()) return;
  // Only the session's host greets: a greeting that another member sent
  // is dropped whatever id it carries.
  SessionMessages::Rights rights;
  rights.m_host = g_LobbyService->GetLobbyOwnerID();
  // An owner id of 0 means the host is not known, and then no greeting counts. Dropping one leaves
  // g_update as it is, so the wait goes on.
  if (rights.m_host == 0 || message.GetSender() != rights.m_host) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileUtils: a greeting not from the session's host is dropped\n");
    return;
  }
  SessionMessages::IdOnly greeting;
  if (SessionMessages::Read(message, rights, &greeting) != SessionMessages::kStatus_Ok) return;
  // A greeting for another newcomer carries another id and is passed over. The one with the local
  // gamer's id shows that this join is complete.
  if (greeting.m_id != net::gamer.GetId()) return;
  FrontEndService::Instance().BlockInput(false, kBlockMask);
  Hide();
  // Success has no final alert, since the lobby takes its place. The machine is made idle before
  // the stack is rebuilt, so the new screens do not find it busy.
  g_update = nullptr;
  g_event.Done();
  g_match.Done();
  RebuildStackToLobby();
}

void UserProfileUtils::RebuildStackToLobby() {
  FrontEndService* pMan = FrontEndService::Running();
  // Without a running front end there is no stack to rebuild.
  if (!pMan) return;
  pMan->ClearScreenStack();
  BackdropService::Instance().ShowFrontendBackground();
  // Pushed from the bottom up: main screen, connection choice, hub, lobby. Backing out of the
  // lobby then leads through the same screens as if the player had walked there.
  NewMainScreen::ScreenStackPush();
  g_OnlineFrontEnd->PushConnectionChoice();
  g_OnlineFrontEnd->PushOnlineHub();
  g_OnlineFrontEnd->PushOpenLobby();
  // The blank screen comes in at once and its pop leaves the lobby on top.
  BlankUtilityScreen::ScreenStackPush();
  pMan->ScreenStackForceTransition();
  pMan->ScreenStackPop(1);
}
