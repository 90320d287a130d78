// net::tAccount: a user's identity on the community service, a name and a
// password, with three operations: sign in, create and change the
// password. There is no community server: signing in succeeds at once,
// while creating and re-passwording take the locker's account service (so
// one account at a time does either) and complete at the update after.
// A gamer is built on a signed-in account and shares its name.
#pragma once

#include <cstdint>

#include "net/tCommunityTask.h"

namespace net {

class tString;

class tAccount final : public tCommunityTask {
 public:
  // Set in the state word once a password change has completed; a later
  // sign-in is refused.
  static constexpr uint32_t kFlag_PassChanged = 0x100;

  // A closed account of that name (a reference is taken) and password
  // (none allowed); null when no memory is left.
  static tAccount* Create(tString* pName, tString* pPassword);
  ~tAccount() override;

  bool IsKindOf(eClassId id) const override;

  tString* GetName() const { return m_pName; }
  tString* GetPassword() const { return m_pPassword; }
  tString* GetPreviousPassword() const { return m_pPrevious; }
  // The local Steam user's id while the layer's memory set-up is valid,
  // else 0; the same for every account.
  uint64_t GetId() const;

  // Closed or Open (without a changed password): Open at once.
  void SignIn();
  // Closed only: busy until the account service has been taken and freed.
  void Create();
  // Closed or Open: the current password becomes the previous one, then
  // busy like Create; ends Open with kFlag_PassChanged.
  void SetPass(tString* pPassword);

 private:
  tAccount(tString* pName, tString* pPassword);

  // Cleaned up again even when closed: a wrong call on a finished account
  // still ends it with the call's result.
  void BeginCleanUp(int32_t result) override;
  // Gives the account service back when a kill came while it was held.
  void Update_CleanUp1() override;

  void Update_Init_Create();
  void Update_Wait_Create();
  void Update_Init_Repass();
  void Update_Wait_Repass();
  // Takes the account service (false while disabled or held elsewhere).
  bool TakeService();

  tString* m_pName;
  tString* m_pPassword;
  tString* m_pPrevious;
};

}  // namespace net
