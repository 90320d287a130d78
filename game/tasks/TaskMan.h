// TaskMan: the game's task manager, an engine service and the only way the
// engine's scheduler reaches game tasks. It owns the root of the game task
// tree, steps the whole tree every 16 ms of game time (LogicUpdate on every
// task in pre-order, skipping suspended subtrees), lets every task draw once
// per frame, keeps the game's clocks, adds and kills subtrees with a
// deferred release, and at the end of a logic step carries out a requested
// whole-game snapshot or restore.
//
// Clocks, all in ms: the step clock gains 16 in every logic step; the game
// clock gains 16 in every step that is not paused and is what LogicUpdate
// receives and snapshots keep; the pause clock gains 16 in every paused
// step; the graphic clock follows the engine time of the graphic updates.
//
// Kills. A killed task receives CleanUp at once (its children's first) but
// is released only when the outermost kill returns, so a task may kill
// others, or itself, from its own update or CleanUp.
//
// Snapshots. The task part of a whole-game snapshot is the logical random
// state (five fields, 20 bytes), the game clock (4 bytes), then the record of
// every selected task in tree pre-order, all little-endian. A restore treats
// its buffer as hostile: it must be exactly the size the present tree needs,
// and every record is read and checked once before anything is changed; a
// buffer that fails is refused and the tree, the clocks and the random state
// stay as they were.
#pragma once

#include <cstdint>
#include <vector>

#include "XApp/Service.h"
#include "XBase/ZymPtr.h"
#include "tasks/TaskObject.h"

class Message;

ZYM_DECLARE_CLASS(TaskMan);

class TaskMan : public Service {
  ZYM_CLASS_EX(TaskMan, XServiceClass);

 public:
  // The logic step, in ms.
  static constexpr uint32_t kLogicStep = 16;
  // Bytes before the task records: random state and game clock.
  static constexpr uint32_t kSnapshotHeadSize = 24;
  // Request bits.
  enum : uint32_t { kRequestSnapshot = 1, kRequestRestore = 2 };

  // Called when a request has been carried out, with its argument and the
  // result (0, or a failure status when the request was refused).
  typedef void (*SnapshotDoneFn)(void* pArgument, ZRESULT result);
  // Called when a snapshot is carried out and the tree's size differs from
  // the buffer given at the request (tasks came or went in the step
  // between): the requester's buffer of exactly that size, or null.
  typedef uint8_t* (*SnapshotFitFn)(void* pArgument, uint32_t size);

  static TaskMan* c_pTheInstance;

  TaskMan();
  ~TaskMan() override;

  // Engine service operations.
  // The logic step; always returns 16.
  int32_t LogicUpdate(uint32_t due) override;
  // The graphic update at engine time now; returns 0.
  int32_t GraphicUpdate(uint32_t now) override;
  // 6: timed logic updates and per-frame graphic updates.
  uint32_t GetUpdateType() override;
  // The start message runs Initialize, the end message CleanUp.
  ZRESULT HandleMessage(const Message* pMessage) override;
  void Initialize();
  void CleanUp();

  // Tree operations; the tree keeps its own references.
  // Initializes the task and makes it the root.
  void SetRootTask(TaskObject* pTask);
  // Appends the child to the end of the parent's child list. It neither
  // initializes the child nor touches the child's links.
  void AddChild(TaskObject* pParent, TaskObject* pChild);
  // Kills the child and its subtree and unlinks it from the parent's list.
  void KillChild(TaskObject* pParent, TaskObject* pChild);
  // Kills every child subtree of the task.
  void KillAllChildren(TaskObject* pTask);
  // Kills the whole tree and drops the root (which gets no CleanUp).
  void KillAll();
  // Steps one subtree at once, outside the logic step: LogicUpdate with the
  // game clock and GraphicUpdate with the graphic clock, in pre-order.
  void ProcessObjectAndChildren(TaskObject* pTask);

  // Snapshot requests, carried out at the end of the current logic step
  // after the whole tree has been stepped. A second request of the same
  // kind while one is pending is ignored (false). A snapshot writes the task
  // part into the buffer, which must hold the size the tree needs then
  // (with a fit callback, the requester is asked for a buffer of that size
  // when it differs); a restore reads size bytes.
  bool Snapshot(uint8_t kind, uint8_t* pBuffer, uint32_t capacity, SnapshotDoneFn pDone, void* pArgument,
                SnapshotFitFn pFit = nullptr);
  bool Restore(uint8_t kind, const uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pDone, void* pArgument);
  // Drops the pending requests made with this argument (their buffer is
  // about to go).
  void CancelRequests(void* pArgument);
  // 24 plus the data size of every task the kind selects.
  uint32_t GetSnapshotDataSize(uint8_t kind);
  // The end-of-step work; each returns the bytes written or read (0 when
  // the request failed).
  uint32_t CreateDataSnapshot();
  uint32_t RestoreDataSnapshot();
  // Writes the task part of the kind into the buffer at once, as a
  // snapshot request would at the end of the step, leaving the requests
  // alone; returns the bytes written, or 0 when they do not fit.
  uint32_t WriteTaskPart(uint8_t kind, uint8_t* pBuffer, uint32_t capacity);

  TaskObject* GetRootTask() const { return m_pRootTask; }
  uint32_t GetSnapshotRequests() const { return m_nSnapshotRequests; }
  uint32_t GetKillDepth() const { return (uint32_t)m_nKillDepth; }
  bool IsReleasing() const { return m_bReleasing != 0; }

  // Clocks and counters that the game reads and sets directly.
  uint32_t m_uStepClock = 0;
  uint32_t m_uGameClock = 0;
  uint32_t m_uPauseClock = 0;
  uint32_t m_uLastGraphicTime = 0;
  uint32_t m_uGraphicClock = 0;
  uint32_t m_nTasksUpdated = 0;
  // Set by code that has just added children; cleared after every walk.
  uint8_t m_bTreeChanged = 0;

 private:
  struct Request {
    uint8_t m_nKind = 0;
    uint8_t* m_pWrite = nullptr;
    const uint8_t* m_pRead = nullptr;
    uint32_t m_nSize = 0;
    SnapshotDoneFn m_pDone = nullptr;
    SnapshotFitFn m_pFit = nullptr;
    void* m_pArgument = nullptr;
  };

  void LogicWalk(TaskObject* pTask);
  void GraphicWalk(TaskObject* pTask);
  void ProcessWalk(TaskObject* pTask);
  // Kills the children of the task (the dead-list appends and CleanUps).
  void KillChildren(TaskObject* pTask);
  void EndKill();
  void ReleaseDeadList();
  // Reads the random state, the clock and every selected record; with
  // bApply false nothing is stored.
  bool ReadTaskPart(const Request& request, bool bApply);

  ZymPtr<TaskObject> m_pRootTask;
  uint32_t m_nSnapshotRequests = 0;
  Request m_SnapshotRequest;
  Request m_RestoreRequest;
  uint32_t m_nDeadListIndex = 0;
  uint8_t m_bReleasing = 0;
  std::vector<ZymPtr<TaskObject>> m_DeadLists[2];
  int32_t m_nKillDepth = 0;
};
