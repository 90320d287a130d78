// net::tSetup: the network layer's memory hooks. One static object,
// g_setup ("net::setup"), keeps six replaceable allocation functions; every
// object, string and ad-hoc message buffer of the layer is allocated
// through them. The service root validates them when it opens (Init) and
// clears the live flag when it ends (Done). net::hSetup is the handle
// through which the frame installs them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/hObject.h"
#include "net/tObject.h"

namespace net {

class tSetup final : public tObject {
 public:
  typedef void* (*AllocFn)(size_t size);
  typedef void* (*ReallocFn)(void* pBlock, size_t size);
  typedef void (*FreeFn)(void* pBlock);
  typedef void* (*AlignedAllocFn)(size_t size, size_t alignment);
  typedef void* (*AlignedReallocFn)(void* pBlock, size_t size, size_t alignment);
  typedef void (*AlignedFreeFn)(void* pBlock);

  // The one setup object; never destroyed.
  static tSetup& Get();

  // Success and the live flag when all six hooks are set; otherwise the
  // failure line "one or more memory allocation functions not set\n" and
  // kResult_NullPointer.
  static int32_t Init();
  // Clears the live flag.
  static void Done();
  // The live flag.
  static bool IsValid();

  // Sets the block to none, then allocates; kResult_OutOfMemory without a
  // hook or without memory (each with its failure line).
  static int32_t InternalAlloc(void** ppBlock, size_t size);
  // Resizes; without a hook, or when no block comes back for a size other
  // than 0, kResult_OutOfMemory and the block is unchanged; a size of 0
  // leaves no block.
  static int32_t InternalRealloc(void** ppBlock, size_t size);
  // Frees a block (none is ignored) and sets it to none.
  static void InternalFree(void** ppBlock);

  void SetAlloc(AllocFn pFn) { m_pAlloc = pFn; }
  void SetRealloc(ReallocFn pFn) { m_pRealloc = pFn; }
  void SetFree(FreeFn pFn) { m_pFree = pFn; }
  void SetAlignedAlloc(AlignedAllocFn pFn) { m_pAlignedAlloc = pFn; }
  void SetAlignedRealloc(AlignedReallocFn pFn) { m_pAlignedRealloc = pFn; }
  void SetAlignedFree(AlignedFreeFn pFn) { m_pAlignedFree = pFn; }

  // Answers kClass_Setup (and kClass_Object).
  bool IsKindOf(eClassId id) const override;
  void OnFinalDecRef() override {}

 private:
  tSetup();

  AllocFn m_pAlloc = nullptr;
  ReallocFn m_pRealloc = nullptr;
  FreeFn m_pFree = nullptr;
  AlignedAllocFn m_pAlignedAlloc = nullptr;
  AlignedReallocFn m_pAlignedRealloc = nullptr;
  AlignedFreeFn m_pAlignedFree = nullptr;
};

// Whether the memory hooks have been validated (tSetup::Init) and not yet
// given up (tSetup::Done).
extern bool g_live;

class hSetup : public hOf<tSetup> {
 public:
  // References g_setup.
  void Init();
  // Each stores one hook; nothing on an empty handle.
  void SetMemAlloc(tSetup::AllocFn pFn);
  void SetMemRealloc(tSetup::ReallocFn pFn);
  void SetMemFree(tSetup::FreeFn pFn);
  void SetMemAlignedAlloc(tSetup::AlignedAllocFn pFn);
  void SetMemAlignedRealloc(tSetup::AlignedReallocFn pFn);
  void SetMemAlignedFree(tSetup::AlignedFreeFn pFn);
};

}  // namespace net
