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
#include "net/hGamer.h"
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
};
