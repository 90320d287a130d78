// Memory: the allocator entry points and the out-of-resource report, the
// bump allocator over a chain of blocks, the small block pool (and engine
// objects and strings on it), the array of counted references and the
// volatile-memory service object.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "XBase/XBufferedStream.h"
#include "XBase/XMemoryPool.h"
#include "XBase/XSmallBlockGuard.h"
#include "XBase/XSmallBlockPool.h"
#include "XBase/XString.h"
#include "XBase/XVolatileMem.h"
#include "XBase/ZymMemory.h"
#include "XBase/ZymRefArray.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZYM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYM_TEST_ASAN 1
#endif
#endif

namespace {

// Collects the ids of released objects, in release order.
std::vector<int> g_releaseLog;

// A counted object that records its releases and is never destroyed.
class Counted : public IUnknown {
 public:
  explicit Counted(int id = 0) : m_id(id) {}
  virtual ~Counted() = default;
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nCount++; }
  uint32_t Release() override {
    EXPECT_GT(m_nCount, 0u);
    g_releaseLog.push_back(m_id);
    return --m_nCount;
  }
  uint32_t m_nCount = 0;
  int m_id;
};

// Sets the non-fatal counter for one scope.
struct NonFatalScope {
  NonFatalScope() { ++giNonFatalMemAlloc; }
  ~NonFatalScope() { --giNonFatalMemAlloc; }
};

void ReportWithStdoutOnStderr(int32_t reason) {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  zyMemOutOfResource(reason);
}

}  // namespace

TEST(ZymMemory, EntryPointsUseTheHeap) {
  char* p = static_cast<char*>(zyMemAlloc(16, nullptr));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "0123456789abcdef", 16);
  p = static_cast<char*>(zyMemRealloc(p, 4096, nullptr));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);
  zyMemFree(p);
  zyMemFree(nullptr);

  void* q = zyMemNewAlloc(40, nullptr);
  ASSERT_NE(q, nullptr);
  zyMemFree(q);
  void* r = zyMemAllocAlign(64, 16, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % alignof(std::max_align_t), 0u);
  zyMemFree(r);

  // High blocks are released with zyMemFree like any other.
  char* h = static_cast<char*>(zyMemAllocHigh(100000, nullptr));
  ASSERT_NE(h, nullptr);
  std::memset(h, 0x5A, 100000);
  zyMemFree(h);
}

TEST(ZymMemory, OutOfResourceTexts) {
  struct {
    int32_t reason;
    const char* text;
  } const cases[] = {
      {0, "Out of memory"},
      {1, "Memory collision"},
      {2, "Invalid pointer"},
      {3, "Invalid pool pointer"},
      {4, "Out of memory: Used high free block"},
      {5, "Out of some Sound Resource: Couldn't play requested sound"},
      {6, "Using an invalid string data"},
      {7, "Out of SPU ram: Couldn't upload sound"},
      {8, "No reason"},
      {-1, "No reason"},
      {1000, "No reason"},
  };
  for (const auto& c : cases) EXPECT_STREQ(zyMemOutOfResourceText(c.reason), c.text) << c.reason;
  EXPECT_EQ(guDumpMemoryErrorMask, 0x13u);
}

TEST(ZymMemoryDeathTest, OutOfResourceReportsAndStops) {
  EXPECT_EQ(giNonFatalMemAlloc, 0);
  EXPECT_DEATH(ReportWithStdoutOnStderr(kMemoryCollision), "Out OF MEM due to Memory collision");
  EXPECT_DEATH(ReportWithStdoutOnStderr(kOutOfSoundResource),
               "Out OF MEM due to Out of some Sound Resource: Couldn't play requested sound");
  EXPECT_DEATH(ReportWithStdoutOnStderr(99), "Out OF MEM due to No reason");
  {
    NonFatalScope nonFatal;
    zyMemOutOfResource(kOutOfMemory);  // returns at once
  }
  SUCCEED();
}

TEST(ZymMemoryDeathTest, ExhaustedHighAllocationIsReported) {
#ifdef ZYM_TEST_ASAN
  GTEST_SKIP() << "the address checker stops impossible allocations itself";
#else
  const size_t kImpossible = SIZE_MAX / 2;
  EXPECT_DEATH(
      {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        zyMemAllocHigh(kImpossible, nullptr);
      },
      "Out OF MEM due to Out of memory");
  NonFatalScope nonFatal;
  EXPECT_EQ(zyMemAllocHigh(kImpossible, nullptr), nullptr);
#endif
}

// In the checked builds the engine's small blocks come from the heap; a
// block given back with another size than it was made with (which in the
// pool marks a run the block is not in) stops the program there, naming
// both sizes, while the right size gives it back quietly.
TEST(ZymMemoryDeathTest, ASmallBlockGivenBackWithAnotherSizeIsCaught) {
#ifndef ZYM_TEST_ASAN
  GTEST_SKIP() << "the pool takes the size on trust in the game's build";
#else
  for (size_t made : {size_t{0}, size_t{24}, size_t{256}, size_t{300}}) {
    void* p = zyMemAllocSmall(made);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << made;
    std::memset(p, 0x5A, made);
    zyMemFreeSmall(p, made);
  }
  EXPECT_DEATH(
      {
        void* p = zyMemAllocSmall(300);
        zyMemFreeSmall(p, 200);
      },
      "a block made with 300 bytes was given back with 200");
#endif
}

// A guarded block shows each kind of damage done to it: a write past its
// end (one byte or the last of its run), over the marker in front, a size
// other than the one it was made with; a block given back and filled shows
// a write while it was free when it is handed out again, and one with no
// marker (never used) is not judged.
TEST(XSmallBlockGuard, EachKindOfDamageIsFoundWhereItWasDone) {
  using G = XSmallBlockGuard;
  struct Case {
    const char* m_name;
    size_t m_size;
    // Done to the live block (its caller's part at p) before it is checked.
    std::function<void(uint8_t* p, size_t size)> m_spoil;
    size_t m_giveBack;
    G::eDamage m_damage;
  };
  auto none = [](uint8_t*, size_t) {};
  const Case cases[] = {
      {"untouched", 24, none, 24, G::kDamage_None},
      {"its whole part written", 24, [](uint8_t* p, size_t n) { std::memset(p, 0x77, n); }, 24, G::kDamage_None},
      {"one byte past its end", 24, [](uint8_t* p, size_t n) { p[n] = 0; }, 24, G::kDamage_Back},
      {"the last guard byte", 24, [](uint8_t* p, size_t n) { p[n + G::kBack - 1] ^= 1; }, 24, G::kDamage_Back},
      {"a zero-byte block's one byte and past", 0, [](uint8_t* p, size_t) { p[1] = 0; }, 0, G::kDamage_Back},
      {"the marker in front", 24, [](uint8_t* p, size_t) { *(p - G::kFront) ^= 0x10; }, 24, G::kDamage_Front},
      {"the marker's check", 24, [](uint8_t* p, size_t) { p[-9] = 0; }, 24, G::kDamage_Front},
      {"the size in front, just before it", 24, [](uint8_t* p, size_t) { p[-1] = 1; }, 24, G::kDamage_Size},
      {"given back one byte longer", 24, none, 25, G::kDamage_Size},
      {"given back shorter", 300, none, 200, G::kDamage_Size},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    std::vector<uint8_t> raw(G::RawSize(c.m_size) + 32, 0);
    uint8_t* p = static_cast<uint8_t*>(G::Mark(raw.data(), c.m_size));
    ASSERT_EQ(raw.data() + G::kFront, p);
    EXPECT_EQ(G::Raw(p), raw.data());
    c.m_spoil(p, c.m_size);
    EXPECT_EQ(c.m_damage, G::Check(p, c.m_giveBack)) << G::DamageText(G::Check(p, c.m_giveBack));
  }

  // Given back and filled, then handed out again.
  struct FreeCase {
    const char* m_name;
    std::function<void(uint8_t* p)> m_spoil;
    G::eDamage m_damage;
  };
  const size_t kSize = 40;
  const size_t kCapacity = G::RawSize(kSize) + 16;
  const FreeCase freeCases[] = {
      {"untouched", [](uint8_t*) {}, G::kDamage_None},
      {"a byte of its part", [](uint8_t* p) { p[7] = 0; }, G::kDamage_WhileFree},
      {"a pointer's worth at its start", [](uint8_t* p) { std::memset(p, 0, 8); }, G::kDamage_WhileFree},
      {"its guard bytes", [](uint8_t* p) { p[kSize + 3] = 0xDA; }, G::kDamage_WhileFree},
      {"its recorded size made larger than the block", [](uint8_t* p) { p[-8] = (uint8_t)(kCapacity); },
       G::kDamage_WhileFree},
  };
  for (const FreeCase& c : freeCases) {
    SCOPED_TRACE(c.m_name);
    std::vector<uint8_t> raw(kCapacity, 0);
    uint8_t* p = static_cast<uint8_t*>(G::Mark(raw.data(), kSize));
    G::Fill(p, kSize);
    c.m_spoil(p);
    EXPECT_EQ(c.m_damage, G::CheckFree(raw.data(), kCapacity));
  }
  std::vector<uint8_t> neverUsed(kCapacity, 0);
  EXPECT_EQ(G::kDamage_None, G::CheckFree(neverUsed.data(), kCapacity));
}

// The guard tells the thread that used the pool last from another one, and
// one that comes while another is inside from one that comes after.
TEST(XSmallBlockGuard, AnotherThreadAndTwoAtOnceAreTold) {
  XSmallBlockGuard guard;
  EXPECT_EQ(XSmallBlockGuard::kEntry_Same, guard.Enter());
  guard.Leave();
  EXPECT_EQ(XSmallBlockGuard::kEntry_Same, guard.Enter());
  guard.Leave();
  const uint32_t self = XSmallBlockGuard::ThreadNumber();
  EXPECT_EQ(self, guard.GetLastThread());

  XSmallBlockGuard::eEntry after = XSmallBlockGuard::kEntry_Same;
  uint32_t other = 0;
  std::thread([&] {
    after = guard.Enter();
    other = XSmallBlockGuard::ThreadNumber();
    guard.Leave();
  }).join();
  EXPECT_EQ(XSmallBlockGuard::kEntry_NewThread, after);
  EXPECT_NE(self, other);
  EXPECT_EQ(other, guard.GetLastThread());

  // This thread inside, another comes.
  EXPECT_EQ(XSmallBlockGuard::kEntry_NewThread, guard.Enter());
  XSmallBlockGuard::eEntry during = XSmallBlockGuard::kEntry_Same;
  std::thread([&] {
    during = guard.Enter();
    guard.Leave();
  }).join();
  guard.Leave();
  EXPECT_EQ(XSmallBlockGuard::kEntry_Concurrent, during);
}

#if defined(ZYM_SMALL_BLOCK_CHECKS) && !defined(ZYM_TEST_ASAN)
// In a build with the small block checks, the engine's own entry points
// stop the program at a block written past its end or written while free.
TEST(ZymMemoryDeathTest, TheCheckedPoolStopsAtADamagedBlock) {
  EXPECT_DEATH(
      {
        uint8_t* p = static_cast<uint8_t*>(zyMemAllocSmall(24));
        p[24] = 0;
        zyMemFreeSmall(p, 24);
      },
      "zyMemFreeSmall: block .* of 24 bytes .*: it was written past its end");
  EXPECT_DEATH(
      {
        uint8_t* p = static_cast<uint8_t*>(zyMemAllocSmall(40));
        zyMemFreeSmall(p, 40);
        p[3] = 0;
        // Its chunk hands out its lowest free blocks first: the block comes
        // back within one chunk's worth of requests.
        for (uint32_t i = 0; i < XSmallBlockPool::BlocksPerChunk(16); ++i) zyMemAllocSmall(40);
      },
      "zyMemAllocSmall: block .* of 40 bytes .*: it was written while it was free");
}
#endif

// Every block of every class is aligned, writable over its whole size and
// apart from every other live block; requests round up to their class.
TEST(XSmallBlockPool, BlocksAreAlignedDistinctAndHoldTheirSize) {
  XSmallBlockPool pool;
  struct Live {
    uint8_t* m_p;
    size_t m_nSize;
  };
  std::vector<Live> live;
  for (size_t size = 0; size <= XSmallBlockPool::kLargestBlock + 40; ++size) {
    uint8_t* p = static_cast<uint8_t*>(pool.Alloc(size));
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % XSmallBlockPool::kGranule, 0u) << size;
    std::memset(p, (int)(size & 0xFF), size);
    live.push_back({p, size});
  }
  std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.m_p < b.m_p; });
  for (size_t i = 0; i + 1 < live.size(); ++i)
    EXPECT_LE(live[i].m_p + std::max<size_t>(live[i].m_nSize, 1), live[i + 1].m_p) << live[i].m_nSize;
  for (const Live& l : live) {
    for (size_t k = 0; k < l.m_nSize; ++k) ASSERT_EQ(l.m_p[k], (uint8_t)(l.m_nSize & 0xFF)) << l.m_nSize;
    pool.Free(l.m_p, l.m_nSize);
  }
}

// A freed block serves the next request of its class, whatever the size
// within the class, and never one of another class; the lowest free block
// goes first.
TEST(XSmallBlockPool, FreedBlocksServeTheirOwnClassLowestFirst) {
  XSmallBlockPool pool;
  void* a = pool.Alloc(40);
  void* b = pool.Alloc(48);
  void* c = pool.Alloc(100);
  EXPECT_LT(a, b);
  pool.Free(b, 48);
  pool.Free(a, 40);
  EXPECT_NE(pool.Alloc(100), a);
  EXPECT_EQ(pool.Alloc(33), a);
  EXPECT_EQ(pool.Alloc(47), b);
  pool.Free(c, 100);
  EXPECT_EQ(pool.Alloc(112), c);
  pool.Free(nullptr, 16);
}

// A block given back that is not one in use of that size is refused and
// left alone, so that nothing another owner holds is handed out again: a
// size of another class, an address inside a block or in the chunk's tail,
// a block given back twice, a block of a larger size given back as a small
// one. The blocks in use keep their contents and the pool goes on serving.
TEST(XSmallBlockPool, ABlockThatIsNotInUseAtThatSizeIsRefused) {
  XSmallBlockPool pool;
  char* a = static_cast<char*>(pool.Alloc(40));
  char* b = static_cast<char*>(pool.Alloc(40));
  char* c = static_cast<char*>(pool.Alloc(200));
  ASSERT_TRUE(a && b && c);
  std::memset(b, 0x3C, 40);
  const uint32_t perChunk = XSmallBlockPool::BlocksPerChunk(48);
  char* pTail = a + (size_t)perChunk * 48;  // past the chunk's last block
  testing::internal::CaptureStderr();
  struct Case {
    void* m_p;
    size_t m_nSize;
  } cases[] = {
      {a, 100},      // a 48-byte block given back as a 112-byte one
      {a + 16, 40},  // inside a block
      {pTail, 40},   // in the chunk's tail, no block at all
      {c, 40},       // a 208-byte block given back as a 48-byte one
  };
  for (const Case& k : cases) pool.Free(k.m_p, k.m_nSize);
  pool.Free(a, 40);
  pool.Free(a, 40);  // twice
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pool.GetRefusedCount(), std::size(cases) + 1);
  EXPECT_NE(log.find("refused to take back"), std::string::npos) << log;
  // Only a came back: it serves the next 40-byte request, and b is untouched.
  EXPECT_EQ(pool.Alloc(40), a);
  EXPECT_NE(pool.Alloc(40), b);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(b[i], 0x3C) << i;
  EXPECT_NE(pool.Alloc(200), c);
}

// Blocks freed in any order come back in address order: a graph released
// in one order and made again in another lies in memory in the order it is
// made. Every block of a full chunk of every class goes back to its place
// (no new chunk is taken for them), and the blocks of a class follow each
// other at the class's size.
TEST(XSmallBlockPool, ReleasedBlocksReturnInAddressOrder) {
  for (uint32_t size = XSmallBlockPool::kGranule; size <= XSmallBlockPool::kLargestBlock;
       size += XSmallBlockPool::kGranule) {
    XSmallBlockPool pool;
    const uint32_t count = XSmallBlockPool::BlocksPerChunk(size);
    std::vector<char*> blocks;
    for (uint32_t i = 0; i < count; ++i) blocks.push_back(static_cast<char*>(pool.Alloc(size)));
    ASSERT_EQ(pool.GetChunkCount(), 1u) << size;
    for (uint32_t i = 1; i < count; ++i) ASSERT_EQ(blocks[i], blocks[i - 1] + size) << size;
    // Released in a scrambled order (a stride prime to the count).
    uint32_t stride = 7;
    while (std::gcd(stride, count) != 1) stride += 2;
    for (uint32_t i = 0, k = 0; i < count; ++i, k = (k + stride) % count) pool.Free(blocks[k], size - i % 16);
    for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(pool.Alloc(size), blocks[i]) << size << " " << i;
    EXPECT_EQ(pool.GetChunkCount(), 1u) << size;
    // One more takes a second chunk; a block freed in the full first one
    // is taken again once the second chunk is full.
    char* pNext = static_cast<char*>(pool.Alloc(size));
    EXPECT_EQ(pool.GetChunkCount(), 2u) << size;
    pool.Free(blocks[count / 2], size);
    for (uint32_t i = 1; i < count; ++i) ASSERT_EQ(pool.Alloc(size), pNext + (size_t)i * size) << size;
    EXPECT_EQ(pool.Alloc(size), blocks[count / 2]) << size;
    EXPECT_EQ(pool.GetChunkCount(), 2u) << size;
  }
}

// Chunks hold as many blocks as fit after their header; larger requests
// take no chunk.
TEST(XSmallBlockPool, ChunksHoldAsManyBlocksAsFit) {
  XSmallBlockPool pool;
  EXPECT_EQ(pool.GetChunkCount(), 0u);
  void* pLarge = pool.Alloc(XSmallBlockPool::kLargestBlock + 1);
  ASSERT_NE(pLarge, nullptr);
  EXPECT_EQ(pool.GetChunkCount(), 0u);
  pool.Free(pLarge, XSmallBlockPool::kLargestBlock + 1);
  const uint32_t perChunk = XSmallBlockPool::BlocksPerChunk(256);
  EXPECT_GE(perChunk * 256 + 1024, XSmallBlockPool::kChunkSize);
  for (uint32_t i = 0; i < perChunk; ++i) ASSERT_NE(pool.Alloc(256), nullptr);
  EXPECT_EQ(pool.GetChunkCount(), 1u);
  ASSERT_NE(pool.Alloc(256), nullptr);
  EXPECT_EQ(pool.GetChunkCount(), 2u);
  // Each class has chunks of its own.
  ASSERT_NE(pool.Alloc(16), nullptr);
  EXPECT_EQ(pool.GetChunkCount(), 3u);
}

#ifndef ZYM_TEST_ASAN
// Engine objects and string buffers live in the engine's pool: what one
// frees, the next of its size takes. (AddressSanitizer builds take them from
// the heap, so that the leak and use-after-free checks see every block.)
TEST(XSmallBlockPool, EngineObjectsAndStringsComeFromTheEnginePool) {
  const char* pText = nullptr;
  {
    XString first("a string of twenty-four");
    pText = first.c_str();
  }
  XString second("other text, same class!");
  EXPECT_EQ(second.c_str(), pText);

  Zym_IdObjectRootBase* pObject = ZymCreate<XBufferedStream>();
  void* pWhere = pObject;
  ZymDestroyObject(pObject);
  pObject = ZymCreate<XBufferedStream>();
  EXPECT_EQ(static_cast<void*>(pObject), pWhere);
  ZymDestroyObject(pObject);
}
#endif

TEST(XMemoryPool, AllocationsFollowEachOtherWithoutAlignment) {
  XMemoryPool pool;
  EXPECT_EQ(pool.GetBlockCount(), 1u);
  char* a = static_cast<char*>(pool.Malloc(3));
  char* b = static_cast<char*>(pool.Malloc(5));
  char* c = static_cast<char*>(pool.Malloc(1));
  EXPECT_EQ(b, a + 3);
  EXPECT_EQ(c, b + 5);
  std::memset(a, 1, 9);
  EXPECT_EQ(pool.GetBlockCount(), 1u);
}

TEST(XMemoryPool, LargeRequestGetsABlockOfExactlyItsSize) {
  XMemoryPool pool;
  char* a = static_cast<char*>(pool.Malloc(100));
  char* big = static_cast<char*>(pool.Malloc(10000));
  EXPECT_EQ(pool.GetBlockCount(), 2u);
  std::memset(big, 7, 10000);
  // The big block is full: even an empty request goes to the older block.
  EXPECT_EQ(pool.Malloc(0), a + 100);
  char* small = static_cast<char*>(pool.Malloc(10));
  EXPECT_EQ(small, a + 100);
  EXPECT_EQ(pool.GetBlockCount(), 2u);
}

TEST(XMemoryPool, ExactlyFillingTheRemainingSpaceNeedsANewBlock) {
  ASSERT_EQ(XMemoryPool::c_nDefaultSize, 8192u);
  // 192 bytes remain after 8000: a request of 192 does not use them.
  XMemoryPool pool;
  char* a = static_cast<char*>(pool.Malloc(8000));
  char* b = static_cast<char*>(pool.Malloc(192));
  EXPECT_EQ(pool.GetBlockCount(), 2u);
  EXPECT_NE(b, a + 8000);
  // 191 does.
  XMemoryPool other;
  char* c = static_cast<char*>(other.Malloc(8000));
  EXPECT_EQ(other.Malloc(191), c + 8000);
  EXPECT_EQ(other.GetBlockCount(), 1u);

  XMemoryPool fresh;
  fresh.Malloc(8192);
  EXPECT_EQ(fresh.GetBlockCount(), 2u);
  XMemoryPool fits;
  fits.Malloc(8191);
  EXPECT_EQ(fits.GetBlockCount(), 1u);
}

TEST(XMemoryPool, NewBlocksAreSearchedFirst) {
  XMemoryPool pool;
  char* a = static_cast<char*>(pool.Malloc(8100));
  char* b = static_cast<char*>(pool.Malloc(200));  // new default block at the head
  EXPECT_EQ(pool.GetBlockCount(), 2u);
  char* c = static_cast<char*>(pool.Malloc(50));  // both have room: the head serves
  EXPECT_EQ(c, b + 200);
  (void)a;
}

TEST(XMemoryPool, ResetRepeatsTheSameAddresses) {
  // Within one block.
  XMemoryPool pool;
  const size_t small[] = {10, 500, 3, 2000, 1, 0, 77};
  std::vector<void*> first;
  for (size_t n : small) first.push_back(pool.Malloc(n));
  pool.Reset();
  std::vector<void*> second;
  for (size_t n : small) second.push_back(pool.Malloc(n));
  EXPECT_EQ(first, second);
  EXPECT_EQ(pool.GetBlockCount(), 1u);

  // Over several default-sized blocks: newer blocks are searched first, so
  // a frame can still add blocks after a Reset; once a frame adds none,
  // every later frame repeats its addresses and reuses the blocks.
  XMemoryPool frames;
  const size_t sizes[] = {10, 5000, 3000, 1, 4000, 7000, 7, 8000, 6000, 2500};
  std::vector<void*> previous;
  uint32_t blocks = 0;
  int settled = -1;
  for (int frame = 0; frame < 10; ++frame) {
    frames.Reset();
    uint32_t before = frames.GetBlockCount();
    std::vector<void*> addresses;
    for (size_t n : sizes) addresses.push_back(frames.Malloc(n));
    if (settled >= 0) {
      EXPECT_EQ(addresses, previous) << frame;
      EXPECT_EQ(frames.GetBlockCount(), blocks) << frame;
    } else if (frames.GetBlockCount() == before && frame > 0) {
      settled = frame;
    }
    previous = addresses;
    blocks = frames.GetBlockCount();
  }
  EXPECT_GE(settled, 1);
  EXPECT_LE(settled, 5);
}

TEST(XMemoryPool, FreeBlocksAndTheDefaultSize) {
  XMemoryPool pool;
  pool.Malloc(20000);
  EXPECT_EQ(pool.GetBlockCount(), 2u);
  pool.FreeBlocks();
  EXPECT_EQ(pool.GetBlockCount(), 0u);
  EXPECT_NE(pool.Malloc(4), nullptr);
  EXPECT_EQ(pool.GetBlockCount(), 1u);

  // A pool takes the default size when it is made.
  uint32_t saved = XMemoryPool::c_nDefaultSize;
  XMemoryPool::c_nDefaultSize = 64;
  XMemoryPool small;
  XMemoryPool::c_nDefaultSize = saved;
  char* a = static_cast<char*>(small.Malloc(63));
  EXPECT_EQ(small.GetBlockCount(), 1u);
  small.Malloc(1);
  EXPECT_EQ(small.GetBlockCount(), 2u);
  char* b = static_cast<char*>(small.Malloc(100));
  EXPECT_EQ(small.GetBlockCount(), 3u);
  EXPECT_NE(b, a + 63);
}

TEST(ZymRefArray, GrowthSteps) {
  ZymRefArray<Counted> array;
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);
  EXPECT_EQ(array.GetGrowthStep(), 4u);
  // Growing one element at a time: capacity and the step after it.
  const struct {
    uint32_t count;
    uint32_t capacity;
    uint32_t step;
  } expected[] = {{1, 4, 8}, {5, 8, 16}, {9, 16, 32}, {17, 32, 64}, {33, 64, 128}, {65, 128, 256}};
  size_t next = 0;
  for (uint32_t n = 1; n <= 65; ++n) {
    array.push_back(nullptr);
    if (next < std::size(expected) && expected[next].count == n) {
      EXPECT_EQ(array.GetCapacity(), expected[next].capacity) << n;
      EXPECT_EQ(array.GetGrowthStep(), expected[next].step) << n;
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(expected));
  EXPECT_EQ(array.GetCount(), 65u);

  // Grow rounds needed + step down to a multiple of the step.
  ZymRefArray<Counted> direct;
  direct.Grow(6);
  EXPECT_EQ(direct.GetCapacity(), 8u);  // (6 + 4) rounded down to 4s
  EXPECT_EQ(direct.GetCount(), 0u);
  direct.Grow(8);
  EXPECT_EQ(direct.GetCapacity(), 8u);  // already enough
  EXPECT_EQ(direct.GetGrowthStep(), 8u);
  direct.Grow(20);
  EXPECT_EQ(direct.GetCapacity(), 24u);
  EXPECT_EQ(direct.GetGrowthStep(), 16u);
}

TEST(ZymRefArray, ElementsHoldReferences) {
  Counted a(1), b(2), c(3);
  {
    ZymRefArray<Counted> array;
    array.push_back(&a);
    array.push_back(&b);
    array.push_back(&a);
    array.push_back(nullptr);
    EXPECT_EQ(a.m_nCount, 2u);
    EXPECT_EQ(b.m_nCount, 1u);
    EXPECT_EQ(array[2], &a);
    EXPECT_EQ(array.GetAt(3), nullptr);
    array.Assign(1, &c);
    EXPECT_EQ(b.m_nCount, 0u);
    EXPECT_EQ(c.m_nCount, 1u);
    array.Assign(1, &c);  // the same pointer again
    EXPECT_EQ(c.m_nCount, 1u);

    ZymRefArray<Counted> copy(array);
    EXPECT_EQ(copy.GetCount(), 4u);
    EXPECT_EQ(a.m_nCount, 4u);
    EXPECT_EQ(c.m_nCount, 2u);
    ZymRefArray<Counted> assigned;
    assigned.push_back(&b);
    assigned = array;
    EXPECT_EQ(b.m_nCount, 0u);
    EXPECT_EQ(a.m_nCount, 6u);
    EXPECT_EQ(assigned[1], &c);
    const ZymRefArray<Counted>& alias = assigned;
    assigned = alias;
    EXPECT_EQ(a.m_nCount, 6u);
    EXPECT_EQ(assigned.GetCount(), 4u);
  }
  // The destructors released everything.
  EXPECT_EQ(a.m_nCount, 0u);
  EXPECT_EQ(b.m_nCount, 0u);
  EXPECT_EQ(c.m_nCount, 0u);
}

TEST(ZymRefArray, EraseKeepsOrderAndClearsTheTail) {
  std::vector<Counted> objects;
  for (int i = 0; i < 7; ++i) objects.emplace_back(i);
  ZymRefArray<Counted> array;
  for (Counted& o : objects) array.push_back(&o);
  ASSERT_EQ(array.GetCapacity(), 8u);
  g_releaseLog.clear();
  array.Erase(2, 5);
  std::sort(g_releaseLog.begin(), g_releaseLog.end());
  EXPECT_EQ(g_releaseLog, (std::vector<int>{2, 3, 4}));
  ASSERT_EQ(array.GetCount(), 4u);
  const int remaining[] = {0, 1, 5, 6};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(array[i], &objects[remaining[i]]) << i;
  for (uint32_t i = 4; i < array.GetCapacity(); ++i) EXPECT_EQ(array[i], nullptr) << i;
  EXPECT_EQ(objects[2].m_nCount, 0u);
  EXPECT_EQ(objects[5].m_nCount, 1u);
  array.Erase(1, 1);  // empty range
  EXPECT_EQ(array.GetCount(), 4u);
  array.Erase(0, 4);
  EXPECT_EQ(array.GetCount(), 0u);
  for (const Counted& o : objects) EXPECT_EQ(o.m_nCount, 0u);
}

TEST(ZymRefArray, Insert) {
  Counted a(1), b(2), c(3), d(4);
  ZymRefArray<Counted> array;
  Counted** slot = array.Insert(0, &a);  // into an empty array
  EXPECT_EQ(*slot, &a);
  array.Insert(1, &b);  // at count: appends
  array.Insert(0, &c);
  slot = array.Insert(2, &d);
  EXPECT_EQ(*slot, &d);
  ASSERT_EQ(array.GetCount(), 4u);
  EXPECT_EQ(array[0], &c);
  EXPECT_EQ(array[1], &a);
  EXPECT_EQ(array[2], &d);
  EXPECT_EQ(array[3], &b);
  EXPECT_EQ(array.GetCapacity(), 4u);
  for (Counted* p : {&a, &b, &c, &d}) EXPECT_EQ(p->m_nCount, 1u);
  array.Insert(4, nullptr);  // grows to 8
  EXPECT_EQ(array.GetCapacity(), 8u);
  EXPECT_EQ(array[4], nullptr);
  EXPECT_EQ(array[3], &b);
}

TEST(ZymRefArray, SetSizeAndReleaseData) {
  std::vector<Counted> objects;
  for (int i = 0; i < 5; ++i) objects.emplace_back(i);
  ZymRefArray<Counted> array;
  for (Counted& o : objects) array.push_back(&o);
  EXPECT_EQ(array.GetCapacity(), 8u);

  g_releaseLog.clear();
  array.SetSize(3);  // within the capacity: the tail is released
  EXPECT_EQ(g_releaseLog.size(), 2u);
  EXPECT_EQ(array.GetCount(), 3u);
  EXPECT_EQ(array.GetCapacity(), 8u);
  EXPECT_EQ(objects[3].m_nCount, 0u);
  EXPECT_EQ(array[3], nullptr);
  array.SetSize(6);  // still within: new elements are null
  EXPECT_EQ(array.GetCount(), 6u);
  EXPECT_EQ(array[5], nullptr);

  array.SetSize(20);  // beyond: exactly the new size, elements kept
  EXPECT_EQ(array.GetCount(), 20u);
  EXPECT_EQ(array.GetCapacity(), 20u);
  EXPECT_EQ(array[2], &objects[2]);
  EXPECT_EQ(array[19], nullptr);
  EXPECT_EQ(objects[2].m_nCount, 1u);
  EXPECT_EQ(array.GetGrowthStep(), 16u);  // SetSize leaves the step

  g_releaseLog.clear();
  array.ReleaseData();  // last to first
  EXPECT_EQ(g_releaseLog, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);
  EXPECT_EQ(array.GetGrowthStep(), 4u);
  for (const Counted& o : objects) EXPECT_EQ(o.m_nCount, 0u);
  array.push_back(&objects[0]);
  EXPECT_EQ(array.GetCapacity(), 4u);
}

TEST(ZymRefArray, Holds65535Elements) {
  Counted a;
  ZymRefArray<Counted> array;
  array.SetSize(0xFFFF);
  EXPECT_EQ(array.GetCount(), 0xFFFFu);
  array.Assign(0xFFFE, &a);
  EXPECT_EQ(a.m_nCount, 1u);
  // Growing by push_back is capped at 65,535.
  ZymRefArray<Counted> grown;
  for (uint32_t i = 0; i < 0xFFFF; ++i) grown.push_back(nullptr);
  EXPECT_EQ(grown.GetCapacity(), 0xFFFFu);
  EXPECT_EQ(grown.GetCount(), 0xFFFFu);
}

using ZymRefArrayDeathTest = testing::Test;

TEST_F(ZymRefArrayDeathTest, Invariants) {
  Counted a;
  ZymRefArray<Counted> array;
  EXPECT_DEATH(array.SetSize(0x10000), "Assertion failed");
  array.push_back(&a);
  EXPECT_DEATH(array.Insert(2, &a), "Assertion failed");
  EXPECT_DEATH(array.Erase(0, 2), "Assertion failed");
  EXPECT_DEATH(array.Erase(1, 0), "Assertion failed");
  ZymRefArray<Counted> full;
  full.SetSize(0xFFFF);
  EXPECT_DEATH(full.push_back(nullptr), "Assertion failed");
  EXPECT_DEATH(full.Insert(0, nullptr), "Assertion failed");
  EXPECT_DEATH(array.Grow(0x10000), "Assertion failed");
  EXPECT_DEATH(array.Assign(array.GetCapacity(), &a), "Assertion failed");
}

TEST(XVolatileMem, StaticInstanceIsInstalled) {
  ASSERT_NE(XVolatileMem::c_pTheInstance, nullptr);
  EXPECT_EQ(XVolatileMem::c_pTheInstance->Init(), ZYM_OK);
  EXPECT_EQ(XVolatileMem::c_pTheInstance->Cleanup(), ZYM_OK);
}
