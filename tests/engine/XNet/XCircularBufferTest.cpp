// The circular byte buffer: capacity and free space, wrap-around of adds,
// peeks, copies and removals, resizing, and a long random run checked
// against a plain queue; and the network unit that registers the class.
#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "XBase/ZymClassManager.h"
#include "XBase/ZymPtr.h"
#include "XNet/XCircularBuffer.h"
#include "XNet/XNetUnit.h"

namespace {

// A ring held by a counted reference, as its users hold it.
struct Ring {
  // Each Ring creates its own buffer, so no test sees positions or data left by another.
  Ring() : m_p(ZymCreate<XCircularBuffer>()) {}
  IXDataBuffer* operator->() const { return m_p.Get(); }
  ZymPtr<IXDataBuffer> m_p;
};

std::string Bytes(size_t n, char first = 'a') {
  std::string s(n, 0);
  // The letters repeat every 26 bytes, so bytes that are lost or shifted by a few places show up
  // in a comparison.
  for (size_t i = 0; i < n; ++i) s[i] = (char)(first + i % 26);
  return s;
}

// Both parts of a peek joined, with the part sizes.
std::string PeekAll(IXDataBuffer* p, uint32_t* pFirst = nullptr, uint32_t* pSecond = nullptr) {
  const uint8_t* a;
  const uint8_t* b;
  uint32_t na, nb;
  EXPECT_EQ(p->Peek(&a, &na, &b, &nb), ZYM_OK);
  if (pFirst) *pFirst = na;
  if (pSecond) *pSecond = nb;
  std::string s;
  // A part is read only when its size is nonzero, because its pointer may be null, as it is for an
  // empty ring.
  if (na) s.append(reinterpret_cast<const char*>(a), na);
  if (nb) s.append(reinterpret_cast<const char*>(b), nb);
  return s;
}

TEST(XCircularBuffer, NewBufferHolds8192Bytes) {
  Ring ring;
  // The storage has one byte more than the capacity. With that spare byte, a full ring does not
  // end up with equal read and write positions, which would look like an empty one.
  EXPECT_EQ(ring->GetBufferSize(), 8193u);
  EXPECT_EQ(ring->GetDataAvailable(), 0u);
  EXPECT_EQ(ring->GetFreeSpaceAvailable(), 8192u);
  // The outputs start with values that cannot be right, so the checks show that Peek sets all four
  // even when there is no data.
  const uint8_t* a = reinterpret_cast<const uint8_t*>(1);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(1);
  uint32_t na = 7, nb = 7;
  EXPECT_EQ(ring->Peek(&a, &na, &b, &nb), ZYM_OK);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(na, 0u);
  EXPECT_EQ(nb, 0u);
}

TEST(XCircularBuffer, FillingToCapacityAndOverflow) {
  Ring ring;
  std::string data = Bytes(8192);
  uint32_t added = 0;
  EXPECT_EQ(ring->AddData(data.data(), 8192, &added), ZYM_OK);
  EXPECT_EQ(added, 8192u);
  EXPECT_EQ(ring->GetFreeSpaceAvailable(), 0u);
  EXPECT_EQ(ring->GetDataAvailable(), 8192u);
  char one = 'x';
  // A full ring refuses the byte with an error code, and still reports the count, here 0.
  EXPECT_EQ(ring->AddData(&one, 1, &added), (ZRESULT)0x8007000E);
  EXPECT_EQ(added, 0u);
  EXPECT_EQ(PeekAll(ring.m_p), data);

  // A partial add takes what fits.
  EXPECT_EQ(ring->Remove(10, nullptr), ZYM_OK);
  std::string more = Bytes(25, 'A');
  // The error does not mean that nothing was stored: 10 of the 25 bytes fit and stay in the ring.
  // A caller that resent the whole block would duplicate them, so it must continue from the
  // reported count.
  EXPECT_EQ(ring->AddData(more.data(), 25, &added), (ZRESULT)0x8007000E);
  EXPECT_EQ(added, 10u);
  EXPECT_EQ(PeekAll(ring.m_p), data.substr(10) + more.substr(0, 10));
}

TEST(XCircularBuffer, AddAcrossTheEndSplitsIntoTwoParts) {
  Ring ring;
  // Both positions 4 bytes before the end of the 8193-byte storage.
  std::string skip = Bytes(8189);
  ASSERT_EQ(ring->AddData(skip.data(), 8189, nullptr), ZYM_OK);
  // Emptying the ring leaves both positions at 8189 and does not move them back to the start;
  // otherwise the next add would not be split.
  ASSERT_EQ(ring->Remove(8189, nullptr), ZYM_OK);
  ASSERT_EQ(ring->GetDataAvailable(), 0u);

  std::string data = "0123456789";
  uint32_t added = 0;
  EXPECT_EQ(ring->AddData(data.data(), 10, &added), ZYM_OK);
  EXPECT_EQ(added, 10u);
  const uint8_t* a;
  const uint8_t* b;
  uint32_t na, nb;
  ASSERT_EQ(ring->Peek(&a, &na, &b, &nb), ZYM_OK);
  // Bytes 8189 to 8192 take the first four characters, and the other six go to the start of the
  // storage.
  EXPECT_EQ(na, 4u);
  EXPECT_EQ(nb, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a), na), "0123");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), nb), "456789");
  // The second part starts the storage: the first part ended at its end.
  EXPECT_EQ(a + na - 8193, b);
  EXPECT_EQ(ring->GetDataAvailable(), 10u);
  EXPECT_EQ(ring->GetFreeSpaceAvailable(), 8182u);

  // A copy across the end joins the parts.
  char out[16] = {};
  uint32_t copied = 0;
  // Four bytes come from the end of the storage and three from its start. Passing true also
  // removes them, leaving "789" in one piece.
  EXPECT_EQ(ring->Copy(out, 7, &copied, true), ZYM_OK);
  EXPECT_EQ(copied, 7u);
  EXPECT_EQ(std::string(out, 7), "0123456");
  EXPECT_EQ(PeekAll(ring.m_p), "789");
}

TEST(XCircularBuffer, DataEndingExactlyAtTheEnd) {
  Ring ring;
  // Capacity 8 means 9 bytes of storage, so adding and removing five bytes puts both positions at
  // 5.
  ASSERT_EQ(ring->Initialize(8, nullptr), ZYM_OK);
  std::string five = "abcde";
  ASSERT_EQ(ring->AddData(five.data(), 5, nullptr), ZYM_OK);
  ASSERT_EQ(ring->Remove(5, nullptr), ZYM_OK);
  // Four bytes fill the storage (9 bytes) to its end; the write position
  // wraps to the start.
  std::string four = "WXYZ";
  ASSERT_EQ(ring->AddData(four.data(), 4, nullptr), ZYM_OK);
  const uint8_t* a;
  const uint8_t* b;
  uint32_t na, nb;
  ASSERT_EQ(ring->Peek(&a, &na, &b, &nb), ZYM_OK);
  EXPECT_EQ(na, 4u);
  // The second pointer is set although its part is empty, since the write position has wrapped
  // below the read position. The size, not the pointer, tells whether there is data.
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(nb, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a), na), "WXYZ");
  // The next bytes land at the start.
  ASSERT_EQ(ring->AddData("12", 2, nullptr), ZYM_OK);
  EXPECT_EQ(PeekAll(ring.m_p), "WXYZ12");
}

TEST(XCircularBuffer, CopyAndRemoveReportShortCounts) {
  Ring ring;
  ASSERT_EQ(ring->AddData("hello", 5, nullptr), ZYM_OK);
  char out[8] = {};
  uint32_t copied = 0;
  EXPECT_EQ(ring->Copy(out, 3, &copied, false), ZYM_OK);
  EXPECT_EQ(std::string(out, copied), "hel");
  EXPECT_EQ(ring->GetDataAvailable(), 5u);  // nothing removed
  // Asking for more than there is gives what there is and returns 1, which is neither ZYM_OK nor
  // an error; the count tells how much arrived.
  EXPECT_EQ(ring->Copy(out, 8, &copied, true), 1);
  EXPECT_EQ(copied, 5u);
  EXPECT_EQ(std::string(out, copied), "hello");
  EXPECT_EQ(ring->GetDataAvailable(), 0u);

  ASSERT_EQ(ring->AddData("abc", 3, nullptr), ZYM_OK);
  uint32_t removed = 0;
  EXPECT_EQ(ring->Remove(2, &removed), ZYM_OK);
  EXPECT_EQ(removed, 2u);
  // One byte is left of the three, so a request for five removes one and again returns 1. On the
  // empty ring below, the copy returns 1 with a count of 0.
  EXPECT_EQ(ring->Remove(5, &removed), 1);
  EXPECT_EQ(removed, 1u);
  EXPECT_EQ(ring->Copy(out, 1, &copied, false), 1);
  EXPECT_EQ(copied, 0u);
}

TEST(XCircularBuffer, InitializeResizesAndEmpties) {
  Ring ring;
  ASSERT_EQ(ring->AddData("abc", 3, nullptr), ZYM_OK);
  uint32_t old = 0;
  EXPECT_EQ(ring->Initialize(100, &old), ZYM_OK);
  // The old size is given as the capacity, 8192, and not as the 8193 bytes that GetBufferSize
  // reports.
  EXPECT_EQ(old, 8192u);
  EXPECT_EQ(ring->GetBufferSize(), 101u);
  EXPECT_EQ(ring->GetDataAvailable(), 0u);
  EXPECT_EQ(ring->GetFreeSpaceAvailable(), 100u);
  std::string data = Bytes(120);
  uint32_t added = 0;
  EXPECT_EQ(ring->AddData(data.data(), 120, &added), (ZRESULT)0x8007000E);
  EXPECT_EQ(added, 100u);
  // The same capacity again only empties the ring.
  EXPECT_EQ(ring->Initialize(100, &old), ZYM_OK);
  EXPECT_EQ(old, 100u);
  EXPECT_EQ(ring->GetDataAvailable(), 0u);
  // A capacity whose storage size would not fit 32 bits is refused.
  EXPECT_EQ(ring->Initialize(0xFFFFFFFFu, nullptr), ZYM_E_INVALIDARG);
  // Adding the spare byte to 0xFFFFFFFF would wrap to 0 in 32 bits. The refused call leaves the
  // earlier storage in place.
  EXPECT_EQ(ring->GetBufferSize(), 101u);
  // Capacity 0: nothing fits.
  EXPECT_EQ(ring->Initialize(0, nullptr), ZYM_OK);
  // With capacity 0 only the spare byte exists, and it cannot hold data.
  EXPECT_EQ(ring->AddData("x", 1, &added), (ZRESULT)0x8007000E);
  EXPECT_EQ(added, 0u);
}

// Random adds, removes and copies on small rings, each checked against a
// plain queue of the same bytes.
TEST(XCircularBuffer, RandomOperationsMatchAQueue) {
  // The fixed seed repeats the same operations on every run, so a failure can be reproduced.
  std::mt19937 gen(12345);
  // Small capacities make the positions wrap many times within 5000 steps; capacity 1 has just two
  // bytes of storage.
  for (uint32_t capacity : {1u, 2u, 7u, 16u, 33u}) {
    Ring ring;
    ASSERT_EQ(ring->Initialize(capacity, nullptr), ZYM_OK);
    std::deque<uint8_t> model;
    uint8_t next = 0;
    for (int step = 0; step < 5000; ++step) {
      // The request runs from 0 to capacity + 2, which covers empty requests as well as ones that
      // cannot fit even in an empty ring.
      uint32_t n = gen() % (capacity + 3);
      switch (gen() % 3) {
        case 0: {
          std::vector<uint8_t> data(n);
          for (uint8_t& b : data) b = next++;
          // The largest possible count is 35, so a 99 left in place reveals an output that was not
          // written.
          uint32_t added = 99;
          ZRESULT r = ring->AddData(data.data(), n, &added);
          uint32_t room = capacity - (uint32_t)model.size();
          uint32_t expect = n < room ? n : room;
          ASSERT_EQ(added, expect);
          // Success depends on the whole request being met, so adding 0 bytes succeeds even when
          // the ring is full.
          ASSERT_EQ(r, expect == n ? ZYM_OK : (ZRESULT)0x8007000E);
          model.insert(model.end(), data.begin(), data.begin() + expect);
          // Take back the values of bytes that did not fit, so the stored bytes keep counting up
          // without gaps: with n = 5 and 2 accepted, the counter goes back by 3.
          next = (uint8_t)(next - (n - expect));
          break;
        }
        case 1: {
          uint32_t removed = 99;
          ZRESULT r = ring->Remove(n, &removed);
          uint32_t expect = n < model.size() ? n : (uint32_t)model.size();
          ASSERT_EQ(removed, expect);
          ASSERT_EQ(r, expect == n ? ZYM_OK : 1);
          model.erase(model.begin(), model.begin() + expect);
          break;
        }
        default: {
          // The extra element keeps the vector non-empty when n is 0, so Copy still gets a real
          // pointer.
          std::vector<uint8_t> out(n + 1);
          uint32_t copied = 99;
          bool bRemove = gen() % 2 == 0;
          ZRESULT r = ring->Copy(out.data(), n, &copied, bRemove);
          uint32_t expect = n < model.size() ? n : (uint32_t)model.size();
          ASSERT_EQ(copied, expect);
          ASSERT_EQ(r, expect == n ? ZYM_OK : 1);
          // Compare before erasing from the model, because a removing copy returns the very bytes
          // that are erased next.
          ASSERT_TRUE(std::equal(out.begin(), out.begin() + expect, model.begin()));
          if (bRemove) model.erase(model.begin(), model.begin() + expect);
          break;
        }
      }
      // After each step the data and the free space must add up to the capacity, whatever the
      // positions are.
      ASSERT_EQ(ring->GetDataAvailable(), model.size());
      ASSERT_EQ(ring->GetFreeSpaceAvailable(), capacity - model.size());
      uint32_t first = 0, second = 0;
      std::string all = PeekAll(ring.m_p, &first, &second);
      // Joining both parts of the peek must give the queue's order, so a wrong split or a wrong
      // wrap fails at the step that caused it.
      ASSERT_EQ(all, std::string(model.begin(), model.end()));
      ASSERT_LE(first, capacity + 1);
    }
  }
}

TEST(XCircularBuffer, AnswersItsInterface) {
  Ring ring;
  void* pv = nullptr;
  ASSERT_EQ(ring->QueryInterface(IID_IXDataBuffer, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<void*>(ring.m_p.Get()));
  // The successful query handed out a reference of its own, which is given back here; the one in
  // m_p keeps the ring alive for the next line.
  ring->Release();
  EXPECT_EQ(ring->GetClass(), &XCircularBuffer::c_class);
}

TEST(XNetUnit, RecordAndStartup) {
  EXPECT_STREQ(g_XNetUnit.m_pName, "XNet");
  EXPECT_EQ(g_XNetUnit.m_pGuid, &GUID_XNet);
  EXPECT_EQ(g_XNetUnit.m_pContext, static_cast<IXUnitContext*>(&g_XNet_LogContext));
  EXPECT_EQ(g_XNetUnit.m_bSystem, 1u);
  EXPECT_EQ(g_XNetUnit.m_bInitialized, 0u);

  // The class list has to be empty at this point, so creating rings directly in the tests above
  // must not register the class. Only XNetStartup adds it.
  ASSERT_EQ(ZymClassManager::GetFirstClass(), nullptr);
  XNetStartup();
  ASSERT_EQ(ZymClassManager::GetFirstClass(), static_cast<ZymClass*>(&XCircularBuffer::c_class));
  EXPECT_EQ(ZymClassManager::GetFirstClass()->GetNext(), nullptr);
  // The classes are initialized after they are registered and before the factory is used.
  ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  // The class's factory gives the 8192-byte ring.
  IUnknown* p = XCircularBuffer::c_class._CreateInstance();
  ASSERT_NE(p, nullptr);
  // The factory returns a plain IUnknown, so the data buffer interface has to be asked for by its
  // id before the ring can be used.
  ZymIfPtr<IXDataBuffer, &IID_IXDataBuffer> ring(p);
  ASSERT_NE(ring.Get(), nullptr);
  EXPECT_EQ(ring->GetFreeSpaceAvailable(), 8192u);
}

}  // namespace
