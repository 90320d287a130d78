/*
 * Checks that the two message classes share one wire format: a type byte, then the fields in the
 * order written, low byte first, with each block behind a 4-byte length. Most tests are tables
 * whose cases each run on a new message kept alive by a Held. The write tests compare bytes and
 * buffer growth; the read tests pass bytes to CreateFromBytes and look at what the getters store.
 * The classes differ once bytes run out, so short reads have a test for each.
 */
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/hMessage.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MessageTest : public ::testing::Test {
 protected:
  // Buffers come from the installed hooks, so these must be in place before the first Create of
  // each test.
  void SetUp() override { nettest::InstallHooks(); }
};

// A message of either class, held for the test.
struct Held {
  // Create returns a message with no reference counted yet. The handle takes the first one, so the
  // message is freed with the Held unless something else still refers to it.
  explicit Held(net::tMessage* p) : m_handle(p) {}
  net::tMessage* operator->() const { return m_handle.Get(); }
  net::hMessage m_handle;
};

// Copies the message from its type byte on, GetSize bytes in all. For an ad-hoc message this is
// the full content only before EnableRead: from then on GetSize follows the reading position, 1
// and then 3 in the loop-back test.
Bytes Written(net::tMessageInfra* m) { return {m->GetData(), m->GetData() + m->GetSize()}; }
Bytes Written(net::tMessageAdhoc* m) { return {m->GetData(), m->GetData() + m->GetSize()}; }

// m_write is called once for each class, so it must put in the same fields both times and keep no
// state between the calls.
struct EncodingCase {
  const char* m_pName;
  std::function<void(net::tMessage&)> m_write;
  Bytes m_expected;  // after the type byte 0x90
};

const std::vector<EncodingCase>& EncodingCases() {
  static const std::vector<EncodingCase> s_cases = {
      {"no fields", [](net::tMessage&) {}, {}},
      {"Set32", [](net::tMessage& m) { m.Set32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
      {"Set16", [](net::tMessage& m) { m.Set16(0xBEEF); }, {0xEF, 0xBE}},
      {"Set64", [](net::tMessage& m) { m.Set64(0x0102030405060708ull); }, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"Set1 and Set8", [](net::tMessage& m) { m.Set1(true), m.Set1(false), m.Set8(0xFE); }, {1, 0, 0xFE}},
      {"3-byte block", [](net::tMessage& m) { m.SetBlob("abc", 3); }, {3, 0, 0, 0, 'a', 'b', 'c'}},
      {"empty block", [](net::tMessage& m) { m.SetBlob(nullptr, 0); }, {0, 0, 0, 0}},
      {"fields in order",
       [](net::tMessage& m) {
         m.Set8(9);
         m.SetBlob("z", 1);
         m.Set16(1);
       },
       {9, 1, 0, 0, 0, 'z', 1, 0}},
  };
  return s_cases;
}

TEST_F(MessageTest, BothClassesWriteTheSameBytes) {
  for (const EncodingCase& c : EncodingCases()) {
    SCOPED_TRACE(c.m_pName);
    Bytes expected = {0x90};
    expected.insert(expected.end(), c.m_expected.begin(), c.m_expected.end());
    net::tMessageInfra* pInfra = net::tMessageInfra::Create(0x90);
    net::tMessageAdhoc* pAdhoc = net::tMessageAdhoc::Create(0x90);
    ASSERT_TRUE(pInfra && pAdhoc);
    Held infra(pInfra), adhoc(pAdhoc);
    c.m_write(*pInfra);
    c.m_write(*pAdhoc);
    EXPECT_EQ(Written(pInfra), expected);
    EXPECT_EQ(Written(pAdhoc), expected);
    EXPECT_EQ(pInfra->GetType(), 0x90);
    EXPECT_EQ(pAdhoc->GetType(), 0x90);
  }
}

// When a write does not fit, the new capacity is the larger of the old one plus 64 and the exact
// size needed. A block is written in two parts, its length field and its bytes, and either can
// trigger a growth.
TEST_F(MessageTest, InfraCapacityGrowsByAtLeast64) {
  struct Case {
    const char* m_pName;
    uint32_t m_prefill;  // bytes of Set8 after the type byte
    uint32_t m_block;    // then a block of this many bytes (0: one more byte instead)
    uint32_t m_capacity;
  };
  // Worked through: 10 bytes and a length field make 14, so 70 more need 84 and 64 + 64 = 128 is
  // enough, while 200 more need 214, beyond 128, and get exactly that. In the last case 62 bytes
  // and the length field make 66, which grows the buffer to 128; the block then needs 166 and
  // grows it again to 192.
  const Case cases[] = {
      {"64 bytes fit", 63, 0, 64},  // the type byte and 63: the 64th byte is the last that fits
      {"65th byte", 64, 0, 128},
      {"70-byte block on 10 bytes", 9, 70, 128},
      {"200-byte block on 10 bytes", 9, 200, 214},
      {"length field crosses the end", 61, 100, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::tMessageInfra* p = net::tMessageInfra::Create(1);
    ASSERT_TRUE(p);
    Held held(p);
    for (uint32_t i = 0; i < c.m_prefill; ++i) p->Set8((uint8_t)i);
    if (c.m_block) {
      std::vector<uint8_t> block(c.m_block, 0x5A);
      p->SetBlob(block.data(), c.m_block);
      EXPECT_EQ(p->GetSize(), 1 + c.m_prefill + 4 + c.m_block);
    } else if (c.m_prefill == 64) {
      EXPECT_EQ(p->GetSize(), 65u);
    }
    EXPECT_EQ(p->GetCapacity(), c.m_capacity);
    // The bytes written survive every growth.
    for (uint32_t i = 0; i < c.m_prefill; ++i) ASSERT_EQ(p->GetData()[1 + i], (uint8_t)i);
  }
}

TEST_F(MessageTest, AdhocBufferGrowsThroughTheHooks) {
  net::tMessageAdhoc* p = net::tMessageAdhoc::Create(1);
  ASSERT_TRUE(p);
  Held held(p);
  EXPECT_EQ(p->GetLimit(), 64u);
  for (int i = 0; i < 63; ++i) p->Set8(1);
  EXPECT_EQ(p->GetLimit(), 64u);
  p->Set8(2);
  EXPECT_EQ(p->GetLimit(), 128u);
  std::vector<uint8_t> block(300, 7);
  // The length field takes bytes 65 to 68 and the block 69 to 368. The limit is only checked to be
  // large enough, not for an exact value.
  p->SetBlob(block.data(), 300);
  EXPECT_EQ(p->GetSize(), 65u + 4 + 300);
  EXPECT_GE(p->GetLimit(), p->GetSize());
  EXPECT_EQ(p->GetData()[64], 2);
  EXPECT_EQ(p->GetData()[65 + 4 + 299], 7);
}

// Reads a message of the given class built from received bytes.
template <class M>
M* Received(const Bytes& bytes) {
  // The first byte becomes the type. An empty vector may hand over a null pointer with size 0, and
  // a message must still come back.
  return M::CreateFromBytes(bytes.data(), (uint32_t)bytes.size());
}

template <class M>
void ExpectFieldsReadBack() {
  // The writer is an infrastructure message whichever class M is: both encode alike, so its bytes
  // serve either reader.
  net::tMessageInfra* pWriter = net::tMessageInfra::Create(200);
  Held writer(pWriter);
  pWriter->Set1(true);
  pWriter->Set8(0xAB);
  pWriter->Set16(0x1234);
  pWriter->Set32(0xDEADBEEF);
  pWriter->Set64(0x1122334455667788ull);
  pWriter->SetBlob("hello", 5);
  M* p = Received<M>(Written(pWriter));
  ASSERT_TRUE(p);
  Held held(p);
  EXPECT_FALSE(p->IsWritable());
  EXPECT_EQ(p->GetType(), 200);
  bool b = false;
  uint8_t v8 = 0;
  uint16_t v16 = 0;
  uint32_t v32 = 0;
  uint64_t v64 = 0;
  p->Get1(&b);
  p->Get8(&v8);
  p->Get16(&v16);
  p->Get32(&v32);
  p->Get64(&v64);
  char text[8] = {};
  // Goes in as the room in the buffer (8) and comes back as the number of bytes copied (5).
  uint32_t length = sizeof text;
  p->GetBlob(text, &length);
  EXPECT_TRUE(b);
  EXPECT_EQ(v8, 0xAB);
  EXPECT_EQ(v16, 0x1234);
  EXPECT_EQ(v32, 0xDEADBEEFu);
  EXPECT_EQ(v64, 0x1122334455667788ull);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(std::string(text, length), "hello");
}

TEST_F(MessageTest, ReceivedFieldsReadBackInOrder) {
  ExpectFieldsReadBack<net::tMessageInfra>();
  ExpectFieldsReadBack<net::tMessageAdhoc>();
}

template <class M>
void ExpectShortBufferSkipsTheBlock() {
  // Type 150, length 5 in four bytes, five letters, then one more field. With room for 2, GetBlob
  // copies 'a' and 'b' and reports 2, yet must step over all five letters; stopping behind 'b'
  // would make the next Get8 return 'c' instead of 0x42.
  const Bytes wire = {150, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0x42};
  M* p = Received<M>(wire);
  ASSERT_TRUE(p);
  Held held(p);
  char buffer[3] = {'x', 'x', 'x'};
  uint32_t length = 2;
  p->GetBlob(buffer, &length);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(std::string(buffer, 3), "abx");
  uint8_t next = 0;
  p->Get8(&next);
  EXPECT_EQ(next, 0x42);
}

TEST_F(MessageTest, BlockLargerThanTheBufferIsSkippedWhole) {
  ExpectShortBufferSkipsTheBlock<net::tMessageInfra>();
  ExpectShortBufferSkipsTheBlock<net::tMessageAdhoc>();
}

// Received infrastructure messages that run short: the reader's variable
// keeps its value (a flag reads false) and nothing past the bytes is read.
TEST_F(MessageTest, InfraShortReadsLeaveTheVariable) {
  struct Case {
    const char* m_pName;
    Bytes m_wire;
    std::function<void(net::tMessageInfra&)> m_read;
  };
  const Case cases[] = {
      {"Get32 at the end",
       {1},
       [](net::tMessageInfra& m) {
         uint32_t v = 77;
         m.Get32(&v);
         EXPECT_EQ(v, 77u);
         EXPECT_EQ(m.GetReadPosition(), 1u);
       }},
      {"Get32 with 3 bytes left",
       {1, 9, 9, 9},
       [](net::tMessageInfra& m) {
         uint32_t v = 77;
         m.Get32(&v);
         EXPECT_EQ(v, 77u);
         // The failed Get32 does not use up the remaining bytes, so a shorter read still succeeds.
         uint8_t b = 0;
         m.Get8(&b);
         EXPECT_EQ(b, 9);
       }},
      {"Get1 at the end",
       {1},
       [](net::tMessageInfra& m) {
         bool b = true;
         m.Get1(&b);
         EXPECT_FALSE(b);
       }},
      {"block length field cut short",
       {1, 4, 0},
       [](net::tMessageInfra& m) {
         char buffer[4] = {'x', 'x', 'x', 'x'};
         uint32_t length = 4;
         m.GetBlob(buffer, &length);
         EXPECT_EQ(length, 0u);
         EXPECT_EQ(buffer[0], 'x');
         EXPECT_EQ(m.GetReadPosition(), 1u);
       }},
      {"block runs past the end",
       {1, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'},
       [](net::tMessageInfra& m) {
         // The length field claims 0xFFFFFFFF bytes where 2 are left. Added in 32 bits to the
         // position 5 it would give 4, inside the message again, so a bounds check on that sum
         // would pass.
         char buffer[4] = {'x', 'x', 'x', 'x'};
         uint32_t length = 4;
         m.GetBlob(buffer, &length);
         EXPECT_EQ(length, 0u);
         EXPECT_EQ(buffer[0], 'x');
         // The position stops at the end rather than wrapping around.
         EXPECT_EQ(m.GetReadPosition(), 7u);
         uint8_t b = 5;
         m.Get8(&b);
         EXPECT_EQ(b, 5);
       }},
      {"no bytes at all",
       {},
       [](net::tMessageInfra& m) {
         EXPECT_EQ(m.GetType(), 0);
         uint8_t b = 3;
         m.Get8(&b);
         EXPECT_EQ(b, 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::tMessageInfra* p = Received<net::tMessageInfra>(c.m_wire);
    ASSERT_TRUE(p);
    Held held(p);
    c.m_read(*p);
  }
}

// Received ad-hoc messages that run short store 0 and are exhausted from
// then on, even where a shorter field would still fit; they never stop the
// program.
TEST_F(MessageTest, AdhocShortReadsStoreZeroAndExhaust) {
  struct Case {
    const char* m_pName;
    Bytes m_wire;
    std::function<void(net::tMessageAdhoc&)> m_firstRead;
  };
  const Case cases[] = {
      {"Get32 with 3 bytes left",
       {1, 9, 9, 9},
       [](net::tMessageAdhoc& m) {
         // Three bytes are left, but the loop below shows that they are lost: the next Get8 gives
         // 0, not 9.
         uint32_t v = 77;
         m.Get32(&v);
         EXPECT_EQ(v, 0u);
       }},
      {"Get64 at the end",
       {1},
       [](net::tMessageAdhoc& m) {
         uint64_t v = 77;
         m.Get64(&v);
         EXPECT_EQ(v, 0u);
       }},
      {"block runs past the end",
       {1, 0xFF, 0xFF, 0xFF, 0xFF, 9},
       [](net::tMessageAdhoc& m) {
         char buffer[2] = {'x', 'x'};
         uint32_t length = 2;
         m.GetBlob(buffer, &length);
         EXPECT_EQ(length, 0u);
         EXPECT_EQ(buffer[0], 'x');
       }},
      {"no bytes at all",
       {},
       [](net::tMessageAdhoc& m) {
         EXPECT_EQ(m.GetType(), 0);
         uint8_t v = 7;
         m.Get8(&v);
         EXPECT_EQ(v, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::tMessageAdhoc* p = Received<net::tMessageAdhoc>(c.m_wire);
    ASSERT_TRUE(p);
    Held held(p);
    c.m_firstRead(*p);
    EXPECT_TRUE(p->IsExhausted());
    uint8_t b = 7;
    p->Get8(&b);
    EXPECT_EQ(b, 0);
  }
}

TEST_F(MessageTest, LoopedBackMessagesReadOnlyWhatWasWritten) {
  // An infrastructure message read by its writer (the local player's copy)
  // stops at the bytes written, not at its capacity.
  net::tMessageInfra* pInfra = net::tMessageInfra::Create(130);
  Held infra(pInfra);
  pInfra->Set8(5);
  uint8_t b = 0;
  pInfra->Get8(&b);
  EXPECT_EQ(b, 5);
  // The buffer has 62 unused bytes here, 64 less the 2 written, so a reader bounded by the
  // capacity would store whatever lies there.
  uint32_t v = 123;
  pInfra->Get32(&v);
  EXPECT_EQ(v, 123u);
  EXPECT_EQ(pInfra->GetReadPosition(), 2u);

  // An ad-hoc message reads nothing while it is being written, then the
  // bytes written once it is turned readable.
  net::tMessageAdhoc* pAdhoc = net::tMessageAdhoc::Create(130);
  Held adhoc(pAdhoc);
  pAdhoc->Set16(0x0102);
  uint16_t w = 9;
  pAdhoc->Get16(&w);
  EXPECT_EQ(w, 0);
  // Turns the message over for reading: the position goes back behind the type byte, and GetSize
  // then reports it, 1 now and 3 after the Get16.
  pAdhoc->EnableRead();
  EXPECT_FALSE(pAdhoc->IsWritable());
  EXPECT_EQ(pAdhoc->GetSize(), 1u);
  pAdhoc->Get16(&w);
  EXPECT_EQ(w, 0x0102);
  EXPECT_EQ(pAdhoc->GetType(), 130);
  // Writes to a readable message change nothing.
  pAdhoc->Set8(1);
  pAdhoc->SetBlob("ab", 2);
  EXPECT_EQ(pAdhoc->GetSize(), 3u);
}

TEST_F(MessageTest, AdhocOverReadOfOwnMessageHalts) {
  // A read past what the layer itself wrote is a misuse: it stops, with the
  // halt banner and the broken condition.
  EXPECT_DEATH(
      {
        net::tDebug::SetSpooler(nullptr);
        net::tMessageAdhoc* p = net::tMessageAdhoc::Create(130);
        p->IncRef();
        p->Set8(1);
        p->EnableRead();
        uint32_t v = 0;
        p->Get32(&v);
      },
      "PROGRAM HALTED");
}

TEST_F(MessageTest, EmptyHandleReadsZeros) {
  // On a handle without a message a getter stores 0. GetBlob fills the whole stated room with
  // zeros and leaves the length at 4, where an exhausted ad-hoc message reports 0.
  net::hMessage empty;
  EXPECT_EQ(empty.GetType(), 0);
  uint32_t v = 9;
  empty.Get32(&v);
  EXPECT_EQ(v, 0u);
  uint8_t buffer[4] = {1, 2, 3, 4};
  uint32_t length = 4;
  empty.GetBlob(buffer, &length);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes(4, 0));
  empty.Set32(1);  // harmless
}

TEST_F(MessageTest, HandleInitWithoutRootMakesAnAdhocMessage) {
  net::hMessage h;
  h.Init(140);
  ASSERT_TRUE(h.IsValid());
  EXPECT_NE(dynamic_cast<net::tMessageAdhoc*>(h.Get()), nullptr);
  EXPECT_TRUE(h.Get()->IsKindOf(net::kClass_Message));
  EXPECT_TRUE(h.Get()->IsKindOf(net::kClass_Object));
  EXPECT_FALSE(h.Get()->IsKindOf(net::kClass_String));
  h.Set32(0x01020304);
  h.Set64(1);
  EXPECT_EQ(Written(static_cast<net::tMessageAdhoc*>(h.Get())), (Bytes{140, 4, 3, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MessageTest, LongQueueIsReleasedWithoutDeepRecursion) {
  // Each message holds the next; letting go of the head frees them all,
  // link by link (a recursive release would run out of stack).
  const uint32_t before = net::tMessageInfra::c_uNumInstances;
  {
    net::tMessageInfra* pHead = net::tMessageInfra::Create(1);
    ASSERT_TRUE(pHead);
    Held head(pHead);
    net::tMessageInfra* pTail = pHead;
    // Each new message is referred to by its predecessor's link alone; only the first has a
    // handle. That makes 1 + 200000 messages, all freed when the inner block ends.
    for (int i = 0; i < 200000; ++i) {
      net::tMessageInfra* p = net::tMessageInfra::Create(1);
      ASSERT_TRUE(p);
      pTail->SetNext(p);
      pTail = p;
    }
    EXPECT_EQ(net::tMessageInfra::c_uNumInstances, before + 200001);
  }
  EXPECT_EQ(net::tMessageInfra::c_uNumInstances, before);
}

}  // namespace
