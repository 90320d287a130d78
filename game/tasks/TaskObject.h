// TaskObject: the base of every game object. Each is a node of the one game
// task tree that TaskMan steps every 16 ms of game time and draws every
// frame. A task holds its first child and its next sibling (there is no
// parent link); the root is held by TaskMan, and those references alone keep
// the tree alive. The suspended flag stops the updates of the task's whole
// subtree; the snapshot mask chooses the kinds of whole-game snapshot the
// task takes part in (bit 0: kind 1, bit 1: kind 2).
//
// Snapshot records. A class whose state must survive a restore overrides
// SnapshotTo, RestoreFrom and GetDataSize together: SnapshotTo writes the
// class's own fields and then calls its base's SnapshotTo, returning its own
// byte count plus the base's; RestoreFrom reads the same fields in the same
// order, base last (see SnapshotReader for the check-then-apply passes);
// GetDataSize returns exactly what SnapshotTo writes. Every record thus ends
// with TaskObject's one byte, the suspended flag. Records carry no tag or
// length: a record is matched to its task only by the task's place in the
// tree walk.
//
// Memory. Tasks are allocated through TaskObject::operator new, which fills
// the block with 0xCD before construction, so a member that a (user-written)
// constructor leaves alone reads as 0xCD bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "XBase/IXSerializable.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

class SnapshotWriter;
class SnapshotReader;
class TaskMan;

ZYM_DECLARE_CLASS(TaskObject);

class TaskObject : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TaskObject);
  friend class TaskMan;

 public:
  // The byte every task block is filled with before construction.
  static constexpr uint8_t kFillByte = 0xCD;
  // Snapshot mask bits: kind 1 and kind 2 snapshots.
  static constexpr uint8_t kSnapshotKind1 = 0x01;
  static constexpr uint8_t kSnapshotKind2 = 0x02;

  static void* operator new(size_t size);
  static void* operator new(size_t size, int* pTag) noexcept;
  static void operator delete(void* p, size_t size);

  TaskObject();
  ~TaskObject() override;

  // Tasks are never written to an archive: both return 0x80004001.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  // Once per 16 ms logic step with the game clock; TaskMan ignores the
  // result (game tasks return 16 by convention).
  virtual int32_t LogicUpdate(uint32_t time);
  // Once per frame with the graphic clock; the result is ignored.
  virtual int32_t GraphicUpdate(uint32_t time);
  // Called on the root once per logic step by the input players' manager.
  virtual void ProcessInput(uint32_t time, uint32_t a, uint32_t b);
  // 2: logic updates only. TaskMan does not consult it for tree tasks.
  virtual int32_t GetUpdateType();
  virtual void Suspend();
  virtual void Activate();
  // Called once by the creator, before the task is hung under its parent.
  virtual void Initialize();
  // Called once when the task is killed, after its children's.
  virtual void CleanUp();
  // The record convention above; each returns the bytes written or read.
  virtual uint32_t SnapshotTo(SnapshotWriter& out);
  virtual uint32_t RestoreFrom(SnapshotReader& in);
  virtual void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond);
  // Called on every selected task before a restore writes any task, and
  // after every selected task has been restored.
  virtual void PreRestoreSnapshot();
  virtual void PostRestoreSnapshot();
  virtual void CustomSnapshot();
  virtual void CustomRestore();
  // Bytes SnapshotTo writes.
  virtual uint32_t GetDataSize();

  bool IsSuspended() const { return m_bSuspended != 0; }
  uint8_t GetSnapshotMask() const { return m_nSnapshotMask; }
  void SetSnapshotMask(uint8_t mask) { m_nSnapshotMask = mask; }
  // Whether the task takes part in snapshots of the kind (1 or 2; kind 0
  // selects no task).
  bool IsSelectedForSnapshot(uint8_t kind) const;
  TaskObject* GetFirstChild() const { return m_pFirstChild; }
  TaskObject* GetNextSibling() const { return m_pNextSibling; }

 private:
  uint8_t m_bSuspended = 0;
  uint8_t m_nSnapshotMask = kSnapshotKind1 | kSnapshotKind2;
  // Destroyed in reverse order: the next sibling is released before the
  // first child.
  ZymPtr<TaskObject> m_pFirstChild;
  ZymPtr<TaskObject> m_pNextSibling;
};
