/*
 * Checks a stream that passes each write to a list of target streams, in the order they were
 * added. The list holds one reference per entry, given back by RemoveAllStreams or by the
 * destructor. A failing target stops the write, and its status becomes the result.
 */
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "XBase/XMultiStream.h"
#include "XBase/ZymPtr.h"

namespace {

TEST(XMultiStreamTest, CopiesEveryWriteToEachTargetInOrder) {
  ZymPtr<XMultiStream> m = ZymCreate<XMultiStream>();
  RecordingStream a, b;
  ASSERT_EQ(m->AddStream(&a), ZYM_OK);
  ASSERT_EQ(m->AddStream(&b), ZYM_OK);
  // The same stream may be added twice and then receives every write twice.
  ASSERT_EQ(m->AddStream(&a), ZYM_OK);
  EXPECT_EQ(a.m_nRefs, 2u);
  EXPECT_EQ(b.m_nRefs, 1u);
  uint32_t done = 0;
  EXPECT_EQ(m->Write("line\n", 5, &done), ZYM_OK);
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(a.Text(), "line\nline\n");
  EXPECT_EQ(b.Text(), "line\n");

  // The targets are locals declared after m and so are destroyed before it. They must be removed
  // first, or m's destructor would release dead objects.
  EXPECT_EQ(m->RemoveAllStreams(), ZYM_OK);
  EXPECT_EQ(m->GetStreamCount(), 0u);
  EXPECT_EQ(a.m_nRefs, 0u);
  EXPECT_EQ(b.m_nRefs, 0u);
  // With no targets left, a write still succeeds and reaches nobody.
  EXPECT_EQ(m->Write("x", 1, nullptr), ZYM_OK);
  EXPECT_EQ(b.Text(), "line\n");
}

TEST(XMultiStreamTest, FirstFailureEndsTheWrite) {
  ZymPtr<XMultiStream> m = ZymCreate<XMultiStream>();
  RecordingStream failing, second;
  // The value is the zero-based number of the first write to fail, so 0 makes even the first one
  // fail.
  failing.m_nFailFrom = 0;
  failing.m_failStatus = ZYM_E_ENDOFSTREAM;
  m->AddStream(&failing);
  m->AddStream(&second);
  EXPECT_EQ(m->Write("abc", 3, nullptr), ZYM_E_ENDOFSTREAM);
  EXPECT_TRUE(second.m_pieces.empty());
  m->RemoveAllStreams();
}

TEST(XMultiStreamTest, RefusesNullAndItself) {
  ZymPtr<XMultiStream> m = ZymCreate<XMultiStream>();
  EXPECT_EQ(m->AddStream(nullptr), ZYM_E_FAIL);
  // A stream that was its own target would call its own Write without end.
  EXPECT_EQ(m->AddStream(m.Get()), ZYM_E_FAIL);
  EXPECT_EQ(m->GetStreamCount(), 0u);
  char buf[1];
  EXPECT_EQ(m->Read(buf, 1, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->Seek(0, kXSeekSet, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(m->SetSize(0), ZYM_E_NOTIMPL);
  XStreamStats st;
  EXPECT_EQ(m->Stat(&st), ZYM_E_NOTIMPL);
}

TEST(XMultiStreamTest, ReleasesItsTargetsWhenDestroyed) {
  RecordingStream a;
  {
    ZymPtr<XMultiStream> m = ZymCreate<XMultiStream>();
    m->AddStream(&a);
    EXPECT_EQ(a.m_nRefs, 1u);
  }
  EXPECT_EQ(a.m_nRefs, 0u);
}

}  // namespace
