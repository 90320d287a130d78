// net::tTask: a long-running network operation. Its state word holds the
// task states in the low byte (with their invariants checked on every
// change) and a derived class's flags above; its pending result holds the
// first failure or the success of a kill. Every task sits in the task list
// (net::tasklist) from its creation, which steps it once per frame until it
// is dead. A task is started through its handle and watched with IsBusy and
// IsDead on later frames.
#pragma once

#include <cstdint>

#include "net/result.h"
#include "net/tObject.h"

struct bdLobbyMessage;

namespace net {

class tRealm;

class tTask : public tObject {
 public:
  enum eState : uint32_t {
    kState_Closed = 0x01,       // not running; the only state a task may be destroyed in
    kState_Unstable = 0x02,     // an operation or the clean-up is under way
    kState_Opening = 0x04,      // an open request is pending (with kState_Unstable)
    kState_Open = 0x08,         // running and idle
    kState_KillRequest = 0x10,  // a kill was requested; the current step reacts
    kState_CleanUp = 0x20,      // the clean-up is under way
    kState_Failed = 0x40,       // ended with a failure
    kState_Dead = 0x80,         // ended; the task list drops it
  };
  static constexpr uint32_t kStateMask = 0xFF;

  // Closed, result pending, and in the task list (which holds a reference).
  tTask();
  // Stops unless the task is closed.
  ~tTask() override;

  // Runs the current step; the base does nothing.
  virtual void Update() {}
  // A lobby message for the task; the base takes none.
  virtual bool HandleMessage(bdLobbyMessage* pMessage);

  // A closed task: result pending, low byte Unstable|Opening. Any other
  // task: an invalid action that becomes a kill request with
  // kResult_InvalidAction (when no result was stored yet).
  void Open();
  // A closed task ends at once (Closed|Dead); any other gets a kill request
  // (Unstable|KillRequest, result success) that its current step answers.
  void Kill();

  // Whether any bit of the mask is set.
  bool IsInState(uint32_t mask) const { return (m_states & mask) != 0; }
  uint32_t GetStates() const { return m_states; }
  // Stores the word; stops when it breaks the invariants.
  void SetStates(uint32_t states);

  // A success is always stored; a failure only while the result is still
  // pending (the first failure wins), and never during the clean-up.
  void SetResult(int32_t code);
  int32_t GetPendingResult() const { return m_result; }
  // 0 unless the task failed; then the stored code, or kResult_Failed when
  // that is 0.
  int32_t GetResult() const;

 protected:
  // The standard clean-up, shared by every task of the layer. Begin does
  // nothing while a clean-up runs (false); otherwise it writes "starting
  // clean-up (<name>)", stores the code and sets Unstable|CleanUp (true),
  // and the caller makes its first clean-up step current.
  bool BeginCleanUpCommon(const tRealm& realm, int32_t code);
  // Ends the task: Closed|Failed|Dead with "failed with '<name>'" when the
  // pending result is negative, otherwise Closed|Dead with "clean-up
  // completed"; the caller makes its closed step current.
  void EndCleanUpCommon(const tRealm& realm);
  // "invalid action", then the caller's clean-up with
  // kResult_InvalidAction.
  void WriteInvalidAction(const tRealm& realm, const char* pFunction);
  // Replaces only the low byte, keeping the class's flags.
  void SetLowStates(uint32_t low) { SetStates((m_states & ~kStateMask) | (low & kStateMask)); }

 private:
  uint32_t m_states = kState_Closed;
  int32_t m_result = kResult_Pending;
};

}  // namespace net
