// UserProfileUtils: the social operation machine. One operation on the
// local gamer's relations runs at a time, one step per logic step, talking
// to the player through the modal alert "upu" (request, pending notice,
// acknowledgement or error). Beside the machine: the permission checks the
// social screens ask before they offer an action, the local gamer's clan
// and membership level, and a player's status icon text. It has no
// instances: everything is class-wide over one module state.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "net/hClan.h"
#include "net/hEvent.h"
#include "net/hGamer.h"
#include "net/hMatch.h"
#include "net/hString.h"

class UserProfileUtils {
 public:
  static constexpr const char* kAlert = "upu";
  // The shared file that holds a gamer's flag.
  static constexpr const char* kFlagFile = "public:\\xyzzy.ufd";

  // Runs the current step once (one logic step); nothing when idle.
  static void Update();
  // A step is set: an operation runs.
  static bool IsBusy();
  // Drops the running operation and every module handle, without alerts
  // (the program's end and tests).
  static void Reset();

  // Buddy and block operations: invite (unblocking first), withdraw,
  // remove; accept or reject a received invitation; block (declining every
  // open invitation from the player first); unblock.
  static void Binvite(const net::hString& name);
  static void Baccept(const net::hEvent& event);
  static void Breject(const net::hEvent& event);
  static void Brevoke(const net::hString& name);
  static void Bremove(const net::hString& name);
  static void Block(const net::hString& name);
  static void Unblock(const net::hString& name);
  // Clan operations on a player in the local gamer's clan (taken when the
  // operation starts), and the answers to a received clan invitation.
  static void Cinvite(const net::hString& name);
  static void Crevoke(const net::hString& name);
  static void Cremove(const net::hString& name);
  static void Cpromote(const net::hString& name);
  static void Cdemote(const net::hString& name);
  static void Caccept(const net::hEvent& event);
  static void Creject(const net::hEvent& event);
  // Match invitations: invite a buddy to the current match, reject one,
  // or accept one, which joins the invited match and rebuilds the screens
  // down to its lobby once the session's host greets this gamer.
  static void Minvite(const net::hString& name);
  static void Mreject(const net::hEvent& event);
  static void Maccept(const net::hEvent& event, const net::hMatch& match);

  // Opens another gamer's public profile: asks, fetches the gamer by name,
  // loads the gamer's shared flag and pushes the profile view.
  static void ViewProfile(const net::hString& name);

  // Permission checks: whether the local gamer may do this to the player.
  static bool CanBinvite(const net::hString& name);
  static bool CanBrevoke(const net::hString& name);
  static bool CanBremove(const net::hString& name);
  static bool CanBlock(const net::hString& name);
  static bool CanUnblock(const net::hString& name);
  static bool CanCinvite(const net::hString& name);
  static bool CanCrevoke(const net::hString& name);
  static bool CanCremove(const net::hString& name);
  static bool CanCpromote(const net::hString& name);
  static bool CanCdemote(const net::hString& name);
  static bool CanMinvite(const net::hString& name);

  // The first clan of the local gamer in which it is a full member (level 2
  // to 4); an empty handle when none.
  static net::hClan GetClan();
  static bool IsClanMember();
  static bool IsClanOwner();
  static bool IsClanAdmin();
  // The status icons shown before a player's name, followed by one space
  // when there are any.
  static XString GetIcons(const net::hString& name);

  // The gamers handed to profile views: the view holds a number, this
  // table the gamer behind it, until the view lets it go.
  static uint64_t HoldViewedGamer(const net::hGamer& gamer);
  static net::hGamer FindViewedGamer(uint64_t token);
  static void ReleaseViewedGamer(uint64_t token);

 private:
  static void Update_Okay_Profile();
  static void Update_Wait_Profile();
  static void Update_Wait_Flag();
  static void Update_Wait_User();
  static void ReleaseHandles();

  static void Update_Okay_Binvite();
  static void Update_Wait_Binvite1();
  static void Update_Wait_Binvite2();
  static void Update_Okay_Baccept();
  static void Update_Wait_Baccept();
  static void Update_Okay_Breject();
  static void Update_Wait_Breject();
  static void Update_Okay_Brevoke();
  static void Update_Wait_Brevoke();
  static void Update_Okay_Bremove();
  static void Update_Wait_Bremove();
  static void Update_Okay_Block();
  static void Update_Wait_Block1();
  static void Update_Wait_Block2();
  static void Update_Wait_Block3();
  static void Update_Okay_Unblock();
  static void Update_Wait_Unblock();

  static void Update_Okay_Cinvite();
  static void Update_Wait_Cinvite();
  static void Update_Okay_Crevoke();
  static void Update_Wait_Crevoke();
  static void Update_Okay_Cremove();
  static void Update_Wait_Cremove();
  static void Update_Okay_Cpromote();
  static void Update_Wait_Cpromote();
  static void Update_Okay_Cdemote();
  static void Update_Wait_Cdemote();
  static void Update_Okay_Caccept();
  static void Update_Wait_Caccept();
  static void Update_Stat_Caccept();
  static void Update_Okay_Creject();
  static void Update_Wait_Creject();

  static void Update_Okay_Minvite();
  static void Update_Wait_Minvite();
  static void Update_Okay_Mreject();
  static void Update_Wait_Mreject();
  static void Update_Okay_Maccept();
  static void Update_Wait_Maccept1();
  static void Update_Wait_Maccept2();
  static void Update_Wait_Maccept3();
  static void Update_Wait_Maccept4();
  static void RebuildStackToLobby();
};
