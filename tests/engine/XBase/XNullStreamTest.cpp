/*
 * Checks two streams that discard what is written. XNullStream is an ordinary counted object that
 * reports every byte as written and describes itself as empty. StaticNullStream derives from it
 * but exists once per process, ignores reference counting and leaves output arguments untouched,
 * so callers have to initialise those themselves.
 */
#include <gtest/gtest.h>

#include "XBase/StaticNullStream.h"
#include "XBase/XNullStream.h"
#include "XBase/ZymPtr.h"

namespace {

TEST(XNullStreamTest, SwallowsWritesAndHasNoContent) {
  ZymPtr<XNullStream> s = ZymCreate<XNullStream>();
  uint32_t done = 0;
  EXPECT_EQ(s->Write("abcdef", 6, &done), ZYM_OK);
  EXPECT_EQ(done, 6u);
  char buf[4];
  EXPECT_EQ(s->Read(buf, 4, &done), ZYM_E_NOTIMPL);
  uint32_t prev = 77;
  EXPECT_EQ(s->Seek(10, kXSeekSet, &prev), ZYM_OK);
  // The 77 is overwritten with 0, the previous position.
  EXPECT_EQ(prev, 0u);
  EXPECT_EQ(s->SetSize(100), ZYM_OK);
  XStreamStats st = {99, nullptr, 0};
  ASSERT_EQ(s->Stat(&st), ZYM_OK);
  EXPECT_EQ(st.m_nSize, 0u);
  EXPECT_STREQ(st.m_pName, "null");
  EXPECT_EQ(st.m_nKind, 2u);
}

TEST(XNullStreamTest, LastReleaseDestroysIt) {
  // Other instances may be alive already, so the test compares with this starting count instead of
  // a fixed number.
  uint16_t before = XNullStream::c_class.GetLiveCount();
  XNullStream* p = ZymCreate<XNullStream>();
  EXPECT_EQ(XNullStream::c_class.GetLiveCount(), before + 1);
  // The new object starts without a reference: AddRef makes the count 1, and the single Release
  // brings it to 0 and destroys it.
  p->AddRef();
  EXPECT_EQ(p->Release(), 0u);
  EXPECT_EQ(XNullStream::c_class.GetLiveCount(), before);
}

TEST(StaticNullStreamTest, IsOneUncountedStreamForTheProcess) {
  IXStream* p = ZymGetNullStream();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ZymGetNullStream(), p);
  EXPECT_EQ(p->AddRef(), 1u);
  EXPECT_EQ(p->Release(), 1u);
  // A second release without a matching AddRef still answers 1, so unbalanced calls cannot end the
  // shared stream.
  EXPECT_EQ(p->Release(), 1u);
  // Every operation succeeds and stores nothing.
  uint32_t done = 55;
  char buf[2] = {'a', 'b'};
  EXPECT_EQ(p->Write("xyz", 3, &done), ZYM_OK);
  // Unlike XNullStream, which stores 6 for its six bytes, this stream leaves the count at its old
  // value of 55.
  EXPECT_EQ(done, 55u);
  EXPECT_EQ(p->Read(buf, 2, &done), ZYM_OK);
  EXPECT_EQ(done, 55u);
  EXPECT_EQ(buf[0], 'a');
  EXPECT_EQ(p->Seek(3, kXSeekSet, &done), ZYM_OK);
  EXPECT_EQ(done, 55u);
  EXPECT_EQ(p->SetSize(4), ZYM_OK);
  XStreamStats st = {11, nullptr, 12};
  EXPECT_EQ(p->Stat(&st), ZYM_OK);
  // Success does not mean the structure was filled in: the 11 set beforehand is still there.
  EXPECT_EQ(st.m_nSize, 11u);
  EXPECT_EQ(st.m_pName, nullptr);

  void* pv = nullptr;
  ASSERT_EQ(p->QueryInterface(IID_IXSequentialStream, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<IXSequentialStream*>(p));
}

TEST(StaticNullStreamTest, IsAClassDerivedFromTheNullStreamWithoutFactory) {
  EXPECT_STREQ(StaticNullStream::c_class.GetName(), "StaticNullStream");
  EXPECT_EQ(StaticNullStream::c_class.GetBase(), &XNullStream::c_class);
  EXPECT_TRUE(StaticNullStream::c_class.IsA(&XNullStream::c_class));
  EXPECT_EQ(StaticNullStream::c_class.GetFactory(), nullptr);
  EXPECT_NE(XNullStream::c_class.GetFactory(), nullptr);
  EXPECT_EQ(*StaticNullStream::c_class.GetGuid(), CLSID_StaticNullStream);
  EXPECT_NE(CLSID_StaticNullStream, CLSID_XNullStream);
}

}  // namespace
