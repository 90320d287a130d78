// net::hGamer: the handle of a gamer task (the local user or another
// gamer), through which the account set-up, the session and the social
// screens open a gamer on an account and read its name, id, revision and
// blocked players. The well-known net::gamer holds the local user's.
#pragma once

#include <cstdint>

#include "net/hTask.h"

namespace net {

class hAccount;
class hBuddy;
class hCrony;
class hEvent;
class hString;
class tGamer;

class hGamer : public hTaskOf<tGamer> {
 public:
  hGamer() = default;
  explicit hGamer(tGamer* pGamer);

  // Releases what the handle held; an empty account leaves it empty.
  // Otherwise holds a new gamer on the account and opens it (empty when no
  // memory is left).
  void Init(const hAccount& account);
  // The gamer is open; false for an empty handle.
  bool IsSignedIn() const;
  // The gamer's account is signed in; false for an empty handle.
  bool IsLocal() const;
  // The account's id; 0 for an empty handle.
  uint64_t GetId() const;
  // The gamer's name (empty for an empty handle).
  hString GetName() const;
  // 0 for an empty handle.
  uint32_t GetRevision() const;
  // Whether the gamer's blocked-player list holds that name (case
  // ignored); false without a list.
  bool HasBlocked(const hString& name) const;

  // Takes the event out of the gamer's inbox for deletion (nothing for an
  // empty handle or an event not in the inbox).
  void Remove(const hEvent& event);
  // Look-ups of pending invitations from the named sender (an empty name
  // matches any sender). Each writes its outputs only when it finds an
  // event; otherwise they keep what they held.
  // The first buddy invitation, and the buddy named like its sender.
  void FindBinvite(const hString& name, hBuddy* pBuddy, hEvent* pEvent) const;
  // The first clan invitation, and in each clan named like the event's
  // clan the member named like this gamer.
  void FindCinvite(const hString& name, hCrony* pMember, hEvent* pEvent) const;
  // The first match invitation from a buddy (no clan name), and that buddy.
  void FindBuddyMinvite(const hString& name, hBuddy* pBuddy, hEvent* pEvent) const;
  // The last match invitation from a clan member (with a clan name), and
  // in the first clan of that name the member named like the sender.
  void FindClanMinvite(const hString& name, hCrony* pMember, hEvent* pEvent) const;
};

}  // namespace net
