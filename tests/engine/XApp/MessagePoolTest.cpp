// The message pool: block sizes, wrapping at the fence and exhaustion.
#include <gtest/gtest.h>

#include "XApp/MessagePool.h"
#include "XApp/TaskBirthMessage.h"

namespace {

uint32_t HeaderAt(const MessagePool& pool, uint32_t pos) {
  uint32_t v;
  std::memcpy(&v, pool.GetBuffer() + pos, 4);
  return v;
}

TEST(MessagePool, BlocksAreTheRoundedSizePlusAHeader) {
  MessagePool pool;
  EXPECT_EQ(MessagePool::c_pInstance, &pool);
  pool.Initialize(256);
  EXPECT_EQ(pool.GetFence(), 256u);
  struct Case {
    uint32_t m_n, m_block;
  } cases[] = {{12, 16}, {13, 20}, {0, 4}, {1, 8}, {16, 20}};
  for (const Case& c : cases) {
    uint32_t before = pool.GetWritePosition();
    uint8_t* p = static_cast<uint8_t*>(pool.Alloc(c.m_n));
    EXPECT_EQ(p, pool.GetBuffer() + before + 4) << c.m_n;
    EXPECT_EQ(pool.GetWritePosition() - before, c.m_block) << c.m_n;
    EXPECT_EQ(HeaderAt(pool, before), c.m_block) << c.m_n;
  }
}

TEST(MessagePool, WrapsToTheStartWhenTheBlockDoesNotFit) {
  MessagePool pool;
  pool.Initialize(32);
  pool.SetFence();  // fence 0
  pool.Alloc(20);   // 24 bytes
  EXPECT_EQ(pool.GetWritePosition(), 24u);
  EXPECT_EQ(pool.GetFence(), 0u);
  uint8_t* p = static_cast<uint8_t*>(pool.Alloc(12));
  EXPECT_EQ(p, pool.GetBuffer() + 4);
  EXPECT_EQ(pool.GetWritePosition(), 16u);
  // A block that ends exactly at the end still fits.
  pool.SetFence();
  pool.Alloc(12);
  EXPECT_EQ(pool.GetWritePosition(), 32u);
}

TEST(MessagePool, MessagesAreBuiltAligned) {
  MessagePool pool;
  pool.Initialize(1024);
  pool.Alloc(0);  // leaves the next payload off an 8-byte boundary
  for (uint32_t i = 0; i < 10; ++i) {
    TaskBirthMessage* m = pool.New<TaskBirthMessage>(i);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m) % alignof(TaskBirthMessage), 0u);
    EXPECT_EQ(m->GetType(), 64u);
    EXPECT_EQ(m->GetTaskId(), i);
    uint8_t* p = reinterpret_cast<uint8_t*>(m);
    EXPECT_GE(p, pool.GetBuffer() + 4);
    EXPECT_LE(p + sizeof(TaskBirthMessage), pool.GetBuffer() + pool.GetWritePosition());
  }
}

TEST(MessagePoolDeathTest, Exhaustion) {
  {
    MessagePool pool;
    EXPECT_DEATH(pool.Alloc(4), "Assertion failed");
  }
  {
    MessagePool pool;
    pool.Initialize(64);
    pool.SetFence();
    // As large as the pool, or larger.
    EXPECT_DEATH(pool.Alloc(60), "Assertion failed");
    EXPECT_DEATH(pool.Alloc(1000), "Assertion failed");
    EXPECT_DEATH(pool.Alloc(0xFFFFFFFFu), "Assertion failed");
  }
  {
    // Before any fence the pool may not wrap at all.
    MessagePool pool;
    pool.Initialize(64);
    pool.Alloc(40);
    EXPECT_DEATH(pool.Alloc(40), "Assertion failed");
  }
  {
    // A second wrap between two fences.
    MessagePool pool;
    pool.Initialize(64);
    pool.Alloc(36);  // 0..40
    pool.SetFence();
    pool.Alloc(28);  // wraps once: 0..32
    EXPECT_EQ(pool.GetWritePosition(), 32u);
    EXPECT_DEATH(pool.Alloc(36), "Assertion failed");
    pool.SetFence();
    pool.Alloc(36);
    EXPECT_EQ(pool.GetWritePosition(), 40u);
  }
}

TEST(MessagePool, CleanupFreesTheBuffer) {
  MessagePool pool;
  pool.Initialize(64);
  pool.Cleanup();
  EXPECT_EQ(pool.GetBuffer(), nullptr);
  pool.Initialize(32);
  EXPECT_EQ(pool.GetSize(), 32u);
}

}  // namespace
