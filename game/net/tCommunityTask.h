// net::tCommunityTask: what the community-service tasks of the network
// layer share (accounts, gamers, profiles, buddies, clans, events,
// statistics, storage and files). There is no community server: an
// operation's Init step passes to its Wait step at the next update and the
// Wait step completes it at the one after. The base keeps the current step,
// runs the operation guard, the closed and open steps and the standard
// clean-up.
#pragma once

#include <cstdint>

#include "net/tTask.h"

namespace net {

class tRealm;

class tCommunityTask : public tTask {
 public:
  // Runs the current step.
  void Update() override;

 protected:
  typedef void (tCommunityTask::*Step)();

  // What an operation needs of the task's state.
  enum eNeed : uint32_t {
    kNeed_Open,         // kState_Open
    kNeed_Closed,       // kState_Closed (the Create operations)
    kNeed_NotUnstable,  // anything but kState_Unstable
  };

  // Starts in the closed step.
  explicit tCommunityTask(const tRealm& realm);

  template <class D>
  void SetStep(void (D::*step)()) {
    m_step = static_cast<Step>(step);
  }
  bool IsStep(Step step) const { return m_step == step; }

  // The operation guard. A dead task becomes Closed|Failed|Dead and nothing
  // else happens; a task not in the needed state writes "invalid action"
  // and is cleaned up with kResult_InvalidAction; otherwise the task becomes
  // Unstable (the whole word, or with bKeepFlags only Open is swapped for
  // Unstable) and the first step becomes current. True when the operation
  // starts.
  template <class D>
  bool StartOperation(const char* pFunction, eNeed need, void (D::*first)(), bool bKeepFlags = false) {
    return Guard(pFunction, need, static_cast<Step>(first), bKeepFlags);
  }

  // Completes an operation: Unstable gives way to Open (with the
  // operation's flags), while a kill request that came during the
  // operation stays, so that the open step answers it.
  // The flags in clear are dropped before those in flags are set.
  void FinishOperation(uint32_t flags = 0, uint32_t clear = 0);

  // The standard clean-up: ignored while the task is closed or already
  // cleaning up; otherwise "starting clean-up", the result stored, the word
  // Unstable|CleanUp and the clean-up step current.
  virtual void BeginCleanUp(int32_t result);
  // The clean-up start without the closed test, for the classes that clean
  // up a closed task again (ignored only while a clean-up runs).
  void StartCleanUp(int32_t result);
  // Closed|Dead, or Closed|Failed|Dead when the stored result is negative;
  // back to the closed step.
  void EndCleanUp();

  // A kill request while closed ends the task (Closed|Dead); an open
  // request starts the class's first step (OnOpenRequest).
  void Update_Closed();
  // A kill request starts the clean-up with success.
  void Update_Open();
  // The class's own winding down; the base has none and ends the task.
  virtual void Update_CleanUp1();
  // The class's first step after an open request; the base stays closed.
  virtual void OnOpenRequest() {}

  const tRealm& GetRealm() const { return m_realm; }

  // Steps every entry of a singly linked list of counted entries (each
  // with GetNext/SetNext and Update) and unlinks the closed ones; returns
  // how many left the list.
  template <class T>
  static uint32_t StepEntries(T*& pHead) {
    uint32_t removed = 0;
    T* pPrevious = nullptr;
    T* pEntry = pHead;
    while (pEntry) {
      pEntry->Update();
      T* pNext = pEntry->GetNext();
      if (!pEntry->IsInState(kState_Closed)) {
        pPrevious = pEntry;
        pEntry = pNext;
        continue;
      }
      // Held until it is unlinked: the list's link may be its last holder.
      pEntry->IncRef();
      if (pPrevious) {
        pPrevious->SetNext(pNext);
      } else {
        if (pNext) pNext->IncRef();
        pHead = pNext;
        pEntry->DecRef();
      }
      pEntry->SetNext(nullptr);
      pEntry->DecRef();
      ++removed;
      pEntry = pNext;
    }
    return removed;
  }
  // Puts a new entry at the head of the list (the list takes a reference).
  template <class T>
  static void PushEntry(T*& pHead, T* pEntry) {
    pEntry->IncRef();
    pEntry->SetNext(pHead);
    if (pHead) pHead->DecRef();
    pHead = pEntry;
  }
  // Releases every entry of the list.
  template <class T>
  static void ReleaseEntries(T*& pHead) {
    T* pOld = pHead;
    pHead = nullptr;
    if (pOld) pOld->DecRef();
  }

 private:
  bool Guard(const char* pFunction, eNeed need, Step first, bool bKeepFlags);

  const tRealm& m_realm;
  Step m_step;
};

}  // namespace net
