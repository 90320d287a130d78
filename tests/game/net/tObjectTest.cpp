/*
 * Tests what the network layer's objects are built on: strings, reference counts, memory hooks and
 * class identifiers. The handle tests follow one object's count through copies, assignments and a
 * list link; the hook tests swap single entries in tSetup and check what the callers report. Those
 * hooks are shared state, so a test that changes them puts them back with InstallHooks before it
 * ends.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/hString.h"
#include "net/tDebug.h"
#include "net/tFile.h"
#include "net/tFileInfo.h"
#include "net/tMatron.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"
#include "net/tStorage.h"
#include "net/tString.h"
#include "net/tasklist.h"

namespace {

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(); }
};

using nettest::Text;

TEST_F(ObjectTest, StringsCompareWithoutRegardToCaseAndBySize) {
  struct Case {
    const char* m_pA;  // null: an empty handle
    const char* m_pB;
    bool m_bEqual;
  };
  // An empty handle equals only another empty handle: it differs from "", although both read as
  // the empty text. Each pair is compared both ways round.
  const Case cases[] = {
      {"Lobby", "lobby", true}, {"Lobby", "Lobby ", false}, {"abc", "abd", false}, {"", "", true},
      {nullptr, nullptr, true}, {nullptr, "", false},       {"x", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.m_pA ? c.m_pA : "(empty)") << " / " << (c.m_pB ? c.m_pB : "(empty)"));
    net::hString a = c.m_pA ? Text(c.m_pA) : net::hString();
    net::hString b = c.m_pB ? Text(c.m_pB) : net::hString();
    EXPECT_EQ(a.Cmp(b), c.m_bEqual);
    EXPECT_EQ(b.Cmp(a), c.m_bEqual);
  }
  // Same letters, different sizes: a string made from a length keeps a
  // zero byte inside, which a text comparison alone would not see.
  net::hString full(net::tString::Create(3, "ab\0"));
  EXPECT_EQ(full.GetSize(), 3u);
  EXPECT_FALSE(full.Cmp(Text("ab")));
}

TEST_F(ObjectTest, EmptyStringHandleReadsAsTheEmptyText) {
  net::hString empty;
  EXPECT_STREQ(empty.GetText(), "");
  EXPECT_EQ(empty.GetSize(), 0u);
  net::hString none;
  // Init with null makes a real string of size 0, so this handle is valid, unlike the one above
  // that was never filled.
  none.Init(nullptr);
  ASSERT_TRUE(none.IsValid());
  EXPECT_STREQ(none.GetText(), "");
  net::hString text = Text("steam");
  EXPECT_STREQ(text.GetText(), "steam");
  EXPECT_EQ(text.GetSize(), 5u);
}

TEST_F(ObjectTest, HandlesShareTheirObject) {
  net::hString a = Text("shared");
  net::tString* p = a.Get();
  EXPECT_EQ(p->GetRefs(), 1);
  {
    // The copy and the assignment each add one reference, from 1 to 3, and leaving the block gives
    // both back.
    net::hString b(a);
    EXPECT_EQ(p->GetRefs(), 2);
    net::hString c;
    c = b;
    EXPECT_EQ(p->GetRefs(), 3);
  }
  EXPECT_EQ(p->GetRefs(), 1);
  // Assigning a handle to itself keeps the object alive.
  net::hString& self = a;
  a = self;
  EXPECT_EQ(p->GetRefs(), 1);
  EXPECT_STREQ(a.GetText(), "shared");
  // Assigns the object already held. Dropping the old reference first would take the count from 1
  // to 0 and free the string before it is taken again.
  a = p;
  EXPECT_EQ(p->GetRefs(), 1);
  a.Done();
  EXPECT_FALSE(a.IsValid());
}

TEST_F(ObjectTest, ObjectLinkedInAListOutlivesItsLastHandle) {
  net::tFileInfo* pFirst = net::tFileInfo::Create(Text("a"), 1);
  net::tFileInfo* pSecond = net::tFileInfo::Create(Text("b"), 2);
  ASSERT_TRUE(pFirst && pSecond);
  pFirst->IncRef();
  {
    net::hString name = pSecond->GetName();
    // The list link needs a reference of its own: the count goes to 1 here, to 2 with SetNext and
    // back to 1 with DecRef, so the second entry lives on through the first.
    pSecond->IncRef();
    pFirst->SetNext(pSecond);
    pSecond->DecRef();  // the last reference outside the list
    EXPECT_EQ(pSecond->GetRefs(), 1);
    EXPECT_STREQ(pFirst->GetNext()->GetName().GetText(), "b");
  }
  pFirst->DecRef();  // frees both
}

TEST_F(ObjectTest, FailedAllocationLeavesTheHandleEmpty) {
  // An allocator that fails and one that is missing are told apart by the spooled text; the handle
  // ends empty in both cases.
  net::tSetup::Get().SetAlloc([](size_t) -> void* { return nullptr; });
  net::hString h;
  h.Init("no room");
  EXPECT_FALSE(h.IsValid());
  EXPECT_STREQ(h.GetText(), "");
  EXPECT_EQ(net::tMessageInfra::CreateFromBytes("x", 1) != nullptr, false);
  EXPECT_NE(nettest::Spooled().find("out of memory\n"), std::string::npos);
  net::tSetup::Get().SetAlloc(nullptr);
  nettest::Spooled().clear();
  h.Init("no allocator");
  EXPECT_FALSE(h.IsValid());
  EXPECT_NE(nettest::Spooled().find("no memory allocator set\n"), std::string::npos);
  nettest::InstallHooks();
}

TEST_F(ObjectTest, ReallocationHookRules) {
  // Resizing from null acts as an allocation. When the hook returns null, the old block stays in p
  // and still belongs to the caller; size 0 frees it and clears p.
  void* p = nullptr;
  EXPECT_EQ(net::tSetup::InternalRealloc(&p, 16), net::kResult_Success);
  ASSERT_NE(p, nullptr);
  net::tSetup::Get().SetRealloc([](void*, size_t) -> void* { return nullptr; });
  void* const pBefore = p;
  EXPECT_EQ(net::tSetup::InternalRealloc(&p, 32), net::kResult_OutOfMemory);
  EXPECT_EQ(p, pBefore);
  nettest::InstallHooks();
  EXPECT_EQ(net::tSetup::InternalRealloc(&p, 0), net::kResult_Success);
  EXPECT_EQ(p, nullptr);
  net::tSetup::InternalFree(&p);  // none is ignored
}

TEST_F(ObjectTest, SetupValidatesAllSixHooks) {
  EXPECT_EQ(net::tSetup::Init(), net::kResult_Success);
  EXPECT_TRUE(net::tSetup::IsValid());
  net::tSetup::Done();
  EXPECT_FALSE(net::tSetup::IsValid());
  // One missing hook is enough for Init to refuse and for g_live to be false.
  net::tSetup::Get().SetAlignedFree(nullptr);
  EXPECT_EQ(net::tSetup::Init(), net::kResult_NullPointer);
  EXPECT_FALSE(net::g_live);
  nettest::InstallHooks();
}

TEST_F(ObjectTest, ClassIdentifiersAnswerTheirOwnAndTheBase) {
  net::tasklist::Init();
  net::hString text = Text("t");
  net::hTask storage(net::tStorage::Create(net::hGamer()));
  net::hTask file(net::tFile::Create(net::hGamer(), nullptr));
  net::tMessageInfra* pMessage = net::tMessageInfra::Create(130);
  pMessage->IncRef();
  struct Case {
    const net::tObject* m_pObject;
    net::eClassId m_own;  // kClass_Object: no identifier of its own
  };
  const Case cases[] = {
      {text.Get(), net::kClass_String},
      {&net::tSetup::Get(), net::kClass_Setup},
      {&net::tDebug::Get(), net::kClass_Object},
      {storage.Get(), net::kClass_Object},
      {file.Get(), net::kClass_File},
      {pMessage, net::kClass_Message},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_own);
    EXPECT_TRUE(c.m_pObject->IsKindOf(net::kClass_Object));
    EXPECT_TRUE(c.m_pObject->IsKindOf(c.m_own));
    // The list leaves out kClass_Object, which each object here must answer to. The storage task
    // and the debug object have no identifier of their own, so they must refuse all six.
    for (net::eClassId other : {net::kClass_Setup, net::kClass_String, net::kClass_Matron, net::kClass_File,
                                net::kClass_Message, net::kClass_Session})
      if (other != c.m_own) {
        EXPECT_FALSE(c.m_pObject->IsKindOf(other)) << other;
      }
  }
  pMessage->DecRef();
  net::tasklist::Update();
}

}  // namespace
