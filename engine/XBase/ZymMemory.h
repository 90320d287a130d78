// The engine allocator entry points over the C library heap, the high-bank
// allocator and the out-of-resource report.
#pragma once

#include "XBase/ZymBase.h"

// The int pointer is an allocation tag that every entry point ignores.
void* zyMemAlloc(size_t size, int* pTag);
void* zyMemNewAlloc(size_t size, int* pTag);
void* zyMemAllocAlign(size_t size, size_t alignment, int* pTag);
void* zyMemRealloc(void* pBlock, size_t size, int* pTag);
void zyMemFree(void* pBlock);
void* zyMemAllocHigh(size_t size, int* pTag);
// Blocks for engine objects and string buffers: from the engine's small
// block pool, or straight from the heap in AddressSanitizer builds, where
// every block must stay visible to the leak and use-after-free checks. A
// block goes back with the size it was asked for.
void* zyMemAllocSmall(size_t size);
void zyMemFreeSmall(void* pBlock, size_t size);

enum OutOfResourceReason : int32_t {
  kOutOfMemory = 0,
  kMemoryCollision = 1,
  kInvalidPointer = 2,
  kInvalidPoolPointer = 3,
  kUsedHighFreeBlock = 4,
  kOutOfSoundResource = 5,
  kInvalidStringData = 6,
  kOutOfSpuRam = 7,
};

const char* zyMemOutOfResourceText(int32_t reason);
// Reports an exhausted resource and stops the program, unless the non-fatal
// counter giNonFatalMemAlloc is above 0, in which case it returns at once.
void zyMemOutOfResource(int32_t reason);
extern int32_t giNonFatalMemAlloc;
extern uint32_t guDumpMemoryErrorMask;
