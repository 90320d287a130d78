/*
 * Builds the setup object on first use and passes the layer's block requests on to its hooks. The
 * hooks go in first through hSetup; then tSetup::Init checks that all six are present and sets
 * g_live, which Done clears. The Internal functions each test just the one unaligned hook they
 * need and do not look at g_live.
 */
#include "net/tSetup.h"

#include "net/result.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace net {

bool g_live = false;

namespace {
tRealm l_setupRealm("net::tSetup");
}  // namespace

tSetup::tSetup() { SetDebugName("net::setup"); }

tSetup& tSetup::Get() {
  // Never destroyed: handles may still hold it while the program ends.
  alignas(tSetup) static unsigned char s_storage[sizeof(tSetup)];
  // The initialiser of a local static runs once, on the first call, and concurrent first calls
  // wait for it.
  static tSetup* s_pSetup = new (s_storage) tSetup();
  return *s_pSetup;
}

bool tSetup::IsKindOf(eClassId id) const { return id == kClass_Setup || tObject::IsKindOf(id); }

int32_t tSetup::Init() {
  const tSetup& setup = Get();
  tScope scope(&setup, l_setupRealm, "Init");
  // A failed check returns before g_live is touched, so the flag keeps its earlier value.
  if (!setup.m_pAlloc || !setup.m_pRealloc || !setup.m_pFree || !setup.m_pAlignedAlloc || !setup.m_pAlignedRealloc ||
      !setup.m_pAlignedFree) {
    scope.Fail("one or more memory allocation functions not set\n");
    return kResult_NullPointer;
  }
  g_live = true;
  return kResult_Success;
}

void tSetup::Done() { g_live = false; }

bool tSetup::IsValid() { return g_live; }

int32_t tSetup::InternalAlloc(void** ppBlock, size_t size) {
  const tSetup& setup = Get();
  tScope scope(&setup, l_setupRealm, "InternalAlloc");
  *ppBlock = nullptr;
  if (!setup.m_pAlloc) {
    scope.Fail("no memory allocator set\n");
    return kResult_OutOfMemory;
  }
  *ppBlock = setup.m_pAlloc(size);
  if (!*ppBlock) {
    scope.Fail("out of memory\n");
    return kResult_OutOfMemory;
  }
  return kResult_Success;
}

int32_t tSetup::InternalRealloc(void** ppBlock, size_t size) {
  const tSetup& setup = Get();
  tScope scope(&setup, l_setupRealm, "InternalRealloc");
  if (!setup.m_pRealloc) {
    scope.Fail("no memory reallocator set\n");
    return kResult_OutOfMemory;
  }
  void* pNew = setup.m_pRealloc(*ppBlock, size);
  // Null counts as a failure only for a size other than 0. The caller's pointer is written after
  // this test: if growing a block from 64 to 128 bytes fails, *ppBlock still names the 64-byte
  // block and the caller still owns it.
  if (!pNew && size != 0) {
    scope.Fail("out of memory\n");
    return kResult_OutOfMemory;
  }
  *ppBlock = size != 0 ? pNew : nullptr;
  return kResult_Success;
}

void tSetup::InternalFree(void** ppBlock) {
  const tSetup& setup = Get();
  // The hook is tested before the block, so a missing deallocator is reported even when there is
  // nothing to free.
  if (!setup.m_pFree) {
    tScope scope(&setup, l_setupRealm, "InternalFree");
    scope.Fail("no memory deallocator set\n");
    return;
  }
  if (!*ppBlock) return;
  setup.m_pFree(*ppBlock);
  *ppBlock = nullptr;
}

void hSetup::Init() { Reset(&tSetup::Get()); }

void hSetup::SetMemAlloc(tSetup::AllocFn pFn) {
  // This is the handle's own test, not tSetup::IsValid, so hooks can be stored before g_live is
  // set.
  if (IsValid()) Get()->SetAlloc(pFn);
}
void hSetup::SetMemRealloc(tSetup::ReallocFn pFn) {
  if (IsValid()) Get()->SetRealloc(pFn);
}
void hSetup::SetMemFree(tSetup::FreeFn pFn) {
  if (IsValid()) Get()->SetFree(pFn);
}
void hSetup::SetMemAlignedAlloc(tSetup::AlignedAllocFn pFn) {
  if (IsValid()) Get()->SetAlignedAlloc(pFn);
}
void hSetup::SetMemAlignedRealloc(tSetup::AlignedReallocFn pFn) {
  if (IsValid()) Get()->SetAlignedRealloc(pFn);
}
void hSetup::SetMemAlignedFree(tSetup::AlignedFreeFn pFn) {
  if (IsValid()) Get()->SetAlignedFree(pFn);
}

}  // namespace net
