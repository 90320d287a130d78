// Checks on the engine's small blocks, for hunting down code that writes
// where it should not: every block carries a marker and the size it was
// made with in front of it and a run of known bytes after its end, both
// checked when it is given back; a block given back is filled with a known
// byte, checked when the pool hands it out again; and the pool is checked
// to be entered by one thread at a time, each change of thread noted. The
// allocator uses it in builds made with ZYM_SMALL_BLOCK_CHECKS.
#pragma once

#include <atomic>

#include "XBase/ZymBase.h"

class XSmallBlockGuard {
 public:
  // Bytes in front of a guarded block and after it.
  static constexpr size_t kFront = 16;
  static constexpr size_t kBack = 16;
  // What a block that a guarded block lies in holds while it is free.
  static constexpr uint8_t kFreeFill = 0xDB;

  enum eDamage : int32_t {
    kDamage_None = 0,
    // The marker in front of the block is not a live block's.
    kDamage_Front = 1,
    // Given back with another size than it was made with.
    kDamage_Size = 2,
    // Written past its end.
    kDamage_Back = 3,
    // Written while it was free, found when it is handed out again.
    kDamage_WhileFree = 4,
  };
  enum eEntry : int32_t {
    // The thread that used the pool last.
    kEntry_Same = 0,
    // Another thread than the last, with none inside the pool.
    kEntry_NewThread = 1,
    // Another thread is inside the pool at the same time.
    kEntry_Concurrent = 2,
  };

  // The bytes to take from the pool for a guarded block of size bytes.
  static constexpr size_t RawSize(size_t size) { return kFront + (size ? size : 1) + kBack; }
  // The block of capacity bytes the pool handed out: what was written into
  // it while it was free (it holds the free fill from the block given back
  // there last; a block never used holds no marker and is not checked).
  static eDamage CheckFree(const void* pRaw, size_t capacity);
  // Marks the block the pool handed out as a live block of size bytes and
  // returns the caller's part of it.
  static void* Mark(void* pRaw, size_t size);
  // The pool's block a caller's block lies in.
  static void* Raw(void* pBlock) { return static_cast<char*>(pBlock) - kFront; }
  // The caller's block given back with size bytes: what is wrong with it.
  static eDamage Check(const void* pBlock, size_t size);
  // Fills the block given back, whose caller's part held size bytes.
  static void Fill(void* pBlock, size_t size);
  static const char* DamageText(eDamage damage);

  constexpr XSmallBlockGuard() = default;
  // Enters the pool from the calling thread: a thread other than the last
  // one, or one that comes while another is inside.
  eEntry Enter();
  void Leave();
  // The number of the calling thread (1, 2, ... in the order threads first
  // ask) and that of the thread that entered last.
  static uint32_t ThreadNumber();
  uint32_t GetLastThread() const { return m_lastThread.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint32_t> m_inside{0};
  std::atomic<uint32_t> m_lastThread{0};
};
