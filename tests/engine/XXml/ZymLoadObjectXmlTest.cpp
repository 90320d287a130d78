/*
 * Loads XML archives from real files on disk and checks the returned root, the status and the
 * printed messages. Each test gets its path from a TempFile, which must outlive the load because
 * its folder goes with it. The failure tests capture standard output around the call to check the
 * messages.
 */
#include <gtest/gtest.h>

#include "XXml/ZymLoadObjectXml.h"
#include "XmlTestSupport.h"
#include "engine/XBase/LogTestSupport.h"

using namespace xmltest;

namespace {

class ZymLoadObjectXmlTest : public XmlSuite {};

TEST_F(ZymLoadObjectXmlTest, LoadsTheRootFromAFile) {
  ZymPtr<XmlTestNode> source(ZymCreate<XmlTestNode>());
  ZymPtr<XmlTestNode> child(ZymCreate<XmlTestNode>());
  source->m_name = "particle";
  source->m_nValue = 12;
  child->m_name = "emitter";
  // One child listed twice: the loader must resolve both items to a single object, as two equal
  // copies would fail the pointer comparison below.
  source->m_items = {child.Get(), child.Get()};
  TempFile file(WriteArchive(source));

  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZymLoadObjectXml(file.Path().c_str(), &pRoot), ZYM_OK);
  ZymPtr<IXSerializable> root;
  // Attach takes over the reference the loader handed out without adding another; an extra one
  // would break the count of 1 checked last.
  root.Attach(pRoot);
  XmlTestNode* pNode = As<XmlTestNode>(root);
  ASSERT_NE(pNode, nullptr);
  EXPECT_STREQ(pNode->m_name.c_str(), "particle");
  EXPECT_EQ(pNode->m_nValue, 12);
  ASSERT_EQ(pNode->m_items.size(), 2u);
  EXPECT_EQ(pNode->m_items[0].Get(), pNode->m_items[1].Get());
  ASSERT_NE(As<XmlTestNode>(pNode->m_items[0]), nullptr);
  EXPECT_STREQ(As<XmlTestNode>(pNode->m_items[0])->m_name.c_str(), "emitter");
  // The caller holds the only reference to the root.
  EXPECT_EQ(pNode->GetRefCount(), 1);
}

TEST_F(ZymLoadObjectXmlTest, MissingFileReturnsTheOpenFailure) {
  // Only the fresh folder matters here: the path with ".missing" appended names a sibling that was
  // never written.
  TempFile dir("", "unused");
  std::string path = dir.Path() + ".missing";
  IXSerializable* pRoot = nullptr;
  StdoutCapture capture;
  ZRESULT r = ZymLoadObjectXml(path.c_str(), &pRoot);
  std::string log = capture.Take();
  EXPECT_LT(r, 0);
  EXPECT_EQ(pRoot, nullptr);
  EXPECT_NE(log.find("ZymLoadObjectXml: failed to open file '" + path + "'!"), std::string::npos) << log;
}

TEST_F(ZymLoadObjectXmlTest, BrokenFileReturnsTheReadersFailure) {
  // The text ends with three elements still open, so the file opens but parsing fails, and both
  // the parser and the loader report it.
  TempFile file("<zymArchive><zymObjects><XmlTestNode id='a'><Name>x</Name>");
  IXSerializable* pRoot = nullptr;
  StdoutCapture capture;
  EXPECT_EQ(ZymLoadObjectXml(file.Path().c_str(), &pRoot), ZYM_E_FAIL);
  std::string log = capture.Take();
  EXPECT_NE(log.find("XML parser error: '"), std::string::npos) << log;
  EXPECT_NE(log.find("ZymLoadObjectXml: ReadObject failed on file '" + file.Path() + "'!"), std::string::npos) << log;
  // A root may or may not be set after a failed read, so one that is set gets released.
  if (pRoot) pRoot->Release();
}

}  // namespace
