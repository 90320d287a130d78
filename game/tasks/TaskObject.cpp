/*
 * Gives a tree node its defaults: filled memory, updates that do nothing, and the one-byte record
 * that ends every derived record. TaskMan does the linking and walking; the flag and mask kept
 * here tell it which tasks to step and which to save.
 */
#include "tasks/TaskObject.h"

#include <cstring>

#include "XBase/ZymMemory.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS(TaskObject, TaskObject, PlobsVAZ, kCategory_Object, 0x5A0C7E21, 0x3B94, 0x4F6D, 0x8E12,
                 0xC47A9B30D56E);
ZYM_INTERFACE_MAP(TaskObject, ZYM_INTERFACE(IXSerializable));

void* TaskObject::operator new(size_t size) {
  void* p = Zym_IdObjectRootBase::operator new(size);
  std::memset(p, kFillByte, size);
  return p;
}

void* TaskObject::operator new(size_t size, int*) noexcept {
  // The tag is not used.
  void* p = Zym_IdObjectRootBase::operator new(size, nullptr);
  // This form reports failure by returning null, so the fill must be skipped then.
  if (p) std::memset(p, kFillByte, size);
  return p;
}

void TaskObject::operator delete(void* p, size_t size) { Zym_IdObjectRootBase::operator delete(p, size); }

TaskObject::TaskObject() = default;
TaskObject::~TaskObject() = default;

ZRESULT TaskObject::Write(IXObjectOutputStream*) { return ZYM_E_NOTIMPL; }
ZRESULT TaskObject::Read(IXObjectInputStream*) { return ZYM_E_NOTIMPL; }

int32_t TaskObject::LogicUpdate(uint32_t) { return 1; }
int32_t TaskObject::GraphicUpdate(uint32_t) { return 1; }
void TaskObject::ProcessInput(uint32_t, uint32_t, uint32_t) {}
int32_t TaskObject::GetUpdateType() { return 2; }
// Only sets the flag. TaskMan's walks test it when they reach the task, so the children's own
// flags stay as they are.
void TaskObject::Suspend() { m_bSuspended = 1; }
void TaskObject::Activate() { m_bSuspended = 0; }
void TaskObject::Initialize() {}
void TaskObject::CleanUp() {}

uint32_t TaskObject::SnapshotTo(SnapshotWriter& out) { return out.PutU8(m_bSuspended); }

uint32_t TaskObject::RestoreFrom(SnapshotReader& in) {
  uint8_t suspended;
  uint32_t n = in.GetU8(suspended);
  // Only 0 and 1 are ever written.
  if (suspended > 1) in.Fail();
  // The checking pass reads and validates the byte but leaves the task unchanged.
  if (in.IsApplying() && !in.IsFailed()) m_bSuspended = suspended;
  return n;
}

void TaskObject::CompareSnaps(const uint8_t*, const uint8_t*) {}
void TaskObject::PreRestoreSnapshot() {}
void TaskObject::PostRestoreSnapshot() {}
void TaskObject::CustomSnapshot() {}
void TaskObject::CustomRestore() {}
uint32_t TaskObject::GetDataSize() { return 1; }

bool TaskObject::IsSelectedForSnapshot(uint8_t kind) const {
  // The mask has eight bits, so kinds 1 to 8 map to shifts 0 to 7, and kind 0 would shift by -1.
  // With mask 3, kind 2 gives 3 >> 1 = 1 and is selected; kind 3 gives 0.
  if (kind == 0 || kind > 8) return false;
  return ((m_nSnapshotMask >> (kind - 1)) & 1) != 0;
}
