/*
 * Checks a stream that puts a prefix before each line and forwards the result to a next stream. It
 * remembers between writes whether it stands at a line start, so a line built from several writes
 * gets one prefix. It is also its own text stream, so formatted output passes through the same
 * Write. RecordingStream stands at the far end, keeps each piece separately and can be told to
 * fail from a given write onwards.
 */
#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "XBase/XEventLogStream.h"
#include "XBase/XLogStream.h"
#include "XBase/XPrefixStream.h"

namespace {

class XPrefixStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pStream = ZymCreate<XPrefixStream>(&m_out);
    m_pStream->SetLinePrefix(XString("P: "));
  }
  // The stream holds a reference to m_out, so it is destroyed here, while that member still
  // exists.
  void TearDown() override { ZymDestroyObject(m_pStream); }

  RecordingStream m_out;
  XPrefixStream* m_pStream = nullptr;
};

TEST_F(XPrefixStreamTest, OnePrefixPerLineAcrossSplitWrites) {
  XTextStream& t = *m_pStream;
  t << "ab";
  // The line opened by "ab" is still open, so "c\n" gets no prefix; the newline then makes "d"
  // start a new one.
  t << "c\nd";
  t << "\n";
  // The empty line between the two newlines gets a prefix too, and the final "z" leaves its line
  // open.
  t << "x\ny\n\nz";
  EXPECT_EQ(m_out.Text(), "P: abc\nP: d\nP: x\nP: y\nP: \nP: z");
  // Pieces end after each newline, each preceded by the prefix at a line
  // start.
  std::vector<std::string> expected = {
      "P: ", "ab", "c\n", "P: ", "d", "\n", "P: ", "x\n", "P: ", "y\n", "P: ", "\n", "P: ", "z"};
  EXPECT_EQ(m_out.m_pieces, expected);
  EXPECT_FALSE(m_pStream->IsAtLineStart());
}

TEST_F(XPrefixStreamTest, StartsAsItsOwnTextStreamWithDefaults) {
  EXPECT_EQ(m_pStream->GetTarget(), static_cast<IXSequentialStream*>(m_pStream));
  EXPECT_EQ(m_pStream->GetNextStream(), &m_out);
  EXPECT_EQ(m_out.m_nRefs, 1u);
  EXPECT_GE(m_pStream->GetRefCount(), 1u);
  EXPECT_EQ(m_pStream->GetWidth(), 0);
  EXPECT_EQ(m_pStream->GetPrecision(), 6);
  EXPECT_FALSE(m_pStream->GetXmlEscaping());
  EXPECT_TRUE(m_pStream->IsAtLineStart());
}

TEST_F(XPrefixStreamTest, DoesNotFillInTheDoneCount) {
  uint32_t done = 1234;
  EXPECT_EQ(m_pStream->Write("abc\n", 4, &done), ZYM_OK);
  // The count is left alone even on success, so callers must go by the returned status.
  EXPECT_EQ(done, 1234u);
  // An empty write at a line start puts out no prefix; the prefix waits for the first real text.
  EXPECT_EQ(m_pStream->Write("", 0, &done), ZYM_OK);
  EXPECT_EQ(m_out.Text(), "P: abc\n");
}

TEST_F(XPrefixStreamTest, FailingPrefixWriteKeepsTheLineStart) {
  m_out.m_nFailFrom = 0;
  m_out.m_failStatus = ZYM_E_ENDOFSTREAM;
  EXPECT_EQ(m_pStream->Write("abc\n", 4, nullptr), ZYM_E_ENDOFSTREAM);
  // The prefix never went out, so the line start must be kept, or the next line would appear
  // without one.
  EXPECT_TRUE(m_pStream->IsAtLineStart());
  // One failed write means the text was not tried after its prefix had failed.
  EXPECT_EQ(m_out.m_nFailedWrites, 1);
  m_out.m_nFailFrom = -1;
  EXPECT_EQ(m_pStream->Write("def\n", 4, nullptr), ZYM_OK);
  EXPECT_EQ(m_out.Text(), "P: def\n");
}

TEST_F(XPrefixStreamTest, FailingTextWriteEndsTheWrite) {
  // The prefix goes through, the text fails: later lines are not written.
  m_out.m_nFailFrom = 1;
  // Write 0 is the prefix and succeeds; write 1 is "abc\n" and fails, so "def\n" is never tried.
  EXPECT_EQ(m_pStream->Write("abc\ndef\n", 8, nullptr), ZYM_E_FAIL);
  EXPECT_EQ(m_out.Text(), "P: ");
  EXPECT_EQ(m_out.m_nFailedWrites, 1);
}

TEST_F(XPrefixStreamTest, EmptyPrefixWritesOnlyTheText) {
  m_pStream->SetLinePrefix(XString());
  *m_pStream << "a\nb\n";
  EXPECT_EQ(m_out.Text(), "a\nb\n");
}

TEST_F(XPrefixStreamTest, ReadForwardsToTheNextStream) {
  char buf[4];
  EXPECT_EQ(m_pStream->Read(buf, 4, nullptr), ZYM_E_NOTIMPL);
}

TEST(XEventLogStreamTest, WritesLikeAPrefixStreamAndIsNeverDestroyedByRelease) {
  RecordingStream out;
  XEventLogStream* p = ZymCreate<XEventLogStream>(&out);
  EXPECT_TRUE(XEventLogStream::c_class.IsA(&XLogStream::c_class));
  EXPECT_TRUE(XLogStream::c_class.IsA(&XPrefixStream::c_class));
  p->SetLinePrefix(XString("* "));
  p->PrintF("%d items\n", 3);
  EXPECT_EQ(out.Text(), "* 3 items\n");
  uint16_t live = XEventLogStream::c_class.GetLiveCount();
  p->AddRef();
  // This drops every reference. The count reaches 0, yet the object stays alive and usable until
  // ZymDestroyObject ends it.
  while (p->Release() != 0) {
  }
  EXPECT_EQ(XEventLogStream::c_class.GetLiveCount(), live);
  *p << "still here\n";
  EXPECT_EQ(out.Text(), "* 3 items\n* still here\n");
  ZymDestroyObject(p);
  EXPECT_EQ(XEventLogStream::c_class.GetLiveCount(), live - 1);
  EXPECT_EQ(out.m_nRefs, 0u);
}

TEST(XPrefixStreamDeathTest, NullNextStreamStops) { EXPECT_DEATH(ZymCreate<XPrefixStream>(nullptr), ""); }

}  // namespace
