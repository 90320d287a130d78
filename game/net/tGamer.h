// net::tGamer: a user's presence on the community service, built on an
// account whose name it shares. A gamer owns what the social screens show
// of one user: the public profile and the storage, and for the local user
// (whose account is signed in) also the blocked-player, buddy and clan
// lists and the private profile. Opening makes and opens these in a fixed
// order; the gamer is signed in once all are open. A sub-task that ends
// for any reason ends the gamer with the sub-task's result.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tAccount;
class tBuddyList;
class tClanList;
class tEnemyList;
class tEvent;
class tPrivateProfile;
class tPublicProfile;
class tStorage;
class tString;

class tGamer final : public tCommunityTask {
 public:
  // A closed gamer on the account (referenced); null when no memory is
  // left or there is no account.
  static tGamer* Create(tAccount* pAccount);
  ~tGamer() override;

  bool IsKindOf(eClassId id) const override;
  // Adds 1 to the revision; takes no message.
  bool HandleMessage(bdLobbyMessage* pMessage) override;
  // Watches and steps the sub-tasks, then the current step.
  void Update() override;

  tAccount* GetAccount() const { return m_pAccount; }
  tString* GetName() const { return m_pName; }
  uint32_t GetRevision() const { return m_revision; }
  tPublicProfile* GetPublicProfile() const { return m_pPublic; }
  tPrivateProfile* GetPrivateProfile() const { return m_pPrivate; }
  tEnemyList* GetEnemyList() const { return m_pEnemies; }
  tBuddyList* GetBuddyList() const { return m_pBuddies; }
  tClanList* GetClanList() const { return m_pClans; }
  tStorage* GetStorage() const { return m_pStorage; }
  // The first event of the inbox, or null.
  tEvent* GetEventHead() const { return m_pEvents; }
  // The first event waiting to be deleted, or null.
  tEvent* GetDeletionHead() const { return m_pDeletions; }

  // Puts an event at the head of the inbox (what a server's inbox would
  // bring; nothing in this system does, tests use it).
  void Deliver(tEvent* pEvent);
  // Takes the event out of the inbox and queues it for deletion; nothing
  // when it is not in the inbox.
  void Remove(tEvent* pEvent);

  // Open.
  bool IsSignedIn() const { return IsInState(kState_Open); }
  // The account is signed in (Open).
  bool IsLocal() const;
  // The account's id.
  uint64_t GetId() const;
  // Forgets every match invitation sent to a buddy or a clan member.
  void CleanMinvites();

 private:
  explicit tGamer(tAccount* pAccount);

  // Kills the storage first (also while closed or cleaning up), then the
  // standard start.
  void BeginCleanUp(int32_t result) override;
  // Kills the first sub-task left (storage, clan list, buddy list,
  // blocked-player list, private and public profile); ends when none is.
  void Update_CleanUp1() override;
  void OnOpenRequest() override;

  void Update_Init_Subobjects();
  void Update_Wait_Subobjects1();
  void Update_Wait_Subobjects2();
  void Update_Init_Messages();
  void Update_Wait_Messages();

  // Ends the gamer with the sub-task's result once it has closed, and lets
  // it go. True when it was let go.
  template <class T>
  bool DropClosed(T*& pTask);

  // The deletion steps: a second chain run after the main step on every
  // update, letting one queued event go per gamer gate period.
  void Update_Idle_Delete();
  void Update_Init_Delete();
  void Update_Wait_Delete();

  tAccount* m_pAccount;
  tString* m_pName;
  uint32_t m_revision = 0;
  tPublicProfile* m_pPublic = nullptr;
  tPrivateProfile* m_pPrivate = nullptr;
  tEnemyList* m_pEnemies = nullptr;
  tBuddyList* m_pBuddies = nullptr;
  tClanList* m_pClans = nullptr;
  tStorage* m_pStorage = nullptr;
  uint32_t m_buddyRevision = 0;
  uint32_t m_clanRevision = 0;
  tEvent* m_pEvents = nullptr;
  tEvent* m_pDeletions = nullptr;
  void (tGamer::*m_deleteStep)() = &tGamer::Update_Idle_Delete;
};

}  // namespace net
