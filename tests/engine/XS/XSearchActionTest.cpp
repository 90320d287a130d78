// The graph search action: plain names and "|" paths, depth-first order,
// the node path and its name, skins and their skeletons, and what the
// search does not reach.
#include <gtest/gtest.h>
#include <string>

#include "GraphActionTestSupport.h"
#include "XBase/XString.h"
#include "XCtr/XAction.h"
#include "XS/XBone.h"
#include "XS/XProxy.h"
#include "XS/XSearchAction.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkin.h"
#include "XS/XTransform.h"

using namespace gatest;

namespace {

constexpr int32_t kNotFound = (int32_t)0x80004005u;

class SearchActionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartActionEngine(); }

  void SetUp() override {
    m_pSearch = CreateByClass<IXSearchAction, &IID_IXSearchAction>(CLSID_XSearchAction);
    ASSERT_NE(m_pSearch.Get(), nullptr);
  }

  // Searches the graph and returns the found node's path of names (its
  // node path's names joined by "|"), or "<none>" with the apply's status
  // checked.
  std::string Find(XContainer* pRoot, const char* pName) {
    m_pSearch->SetName(pName);
    int32_t r = m_pSearch->Apply(pRoot);
    if (r != 0) {
      EXPECT_EQ(r, kNotFound) << pName;
      EXPECT_EQ(m_pSearch->GetNode(), nullptr) << pName;
      return "<none>";
    }
    EXPECT_NE(m_pSearch->GetNode(), nullptr) << pName;
    XString path;
    m_pSearch->GetNodePathName(path);
    return path.c_str();
  }

  // A search for m_pName: the node it must find (null for none) and that
  // node's path of names.
  struct SearchCase {
    const char* m_pName;
    XNode* m_pExpected;
    const char* m_pPathName;
  };

  void ExpectFound(XContainer* pRoot, const SearchCase& c) {
    std::string path = Find(pRoot, c.m_pName);
    EXPECT_EQ(m_pSearch->GetNode(), c.m_pExpected) << c.m_pName;
    EXPECT_EQ(path, c.m_pPathName ? c.m_pPathName : "<none>") << c.m_pName;
  }

  ZymIfPtr<IXSearchAction, &IID_IXSearchAction> m_pSearch;
};

// root (unnamed group)
//   A (group)
//     X (interior node)
//       B (shape)            <- found by "A|B" and "X|B"
//     C (proxy)
//   Y (group)
//     B (shape)              <- outside any A
struct Fixture {
  ZymPtr<XGroup> root = New<XGroup>();
  XGroup* a;
  XInteriorNode* x;
  XShape* bInA;
  XProxy* c;
  XGroup* y;
  XShape* bInY;
  Fixture() {
    a = Add(root.Get(), Named<XGroup>("A"));
    x = Add(a, Named<XInteriorNode>("X"));
    bInA = Add(x, Named<XShape>("B"));
    c = Add(a, Named<XProxy>("C"));
    y = Add(root.Get(), Named<XGroup>("Y"));
    bInY = Add(y, Named<XShape>("B"));
  }
};

TEST_F(SearchActionTest, FindsPlainNamesAndPathsDepthFirst) {
  Fixture f;
  const SearchCase cases[] = {
      // The first of two equal names in depth-first child order.
      {"B", f.bInA, "A|X|B"},
      {"C", f.c, "A|C"},
      {"Y", f.y, "Y"},
      // The second name may match any descendant of the first.
      {"A|B", f.bInA, "A|X|B"},
      {"A|X|B", f.bInA, "A|X|B"},
      {"Y|B", f.bInY, "Y|B"},
      {"A|C", f.c, "A|C"},
      {"X|B", f.bInA, "A|X|B"},
      // Names that exist, in an order or nesting that does not.
      {"B|A", nullptr, nullptr},
      {"C|B", nullptr, nullptr},
      {"X|C", nullptr, nullptr},
      {"A|Y", nullptr, nullptr},
      {"Q", nullptr, nullptr},
      {"a", nullptr, nullptr},
      {"A|", nullptr, nullptr},
  };
  for (const SearchCase& c : cases) ExpectFound(f.root.Get(), c);
}

TEST_F(SearchActionTest, PathSearchDoesNotLeakOutOfTheMatchedSubtree) {
  // "A|B": B exists only under Z, a sibling after the A that matched the
  // first name; the depth raised inside A must fall back when A is left.
  ZymPtr<XGroup> root = New<XGroup>();
  XGroup* a = Add(root.Get(), Named<XGroup>("A"));
  Add(a, Named<XShape>("Other"));
  XGroup* z = Add(root.Get(), Named<XGroup>("Z"));
  Add(z, Named<XShape>("B"));
  EXPECT_EQ(Find(root.Get(), "A|B"), "<none>");
  // A second A after the first one matches again from depth 0.
  XGroup* a2 = Add(z, Named<XGroup>("A"));
  XShape* b = Add(a2, Named<XShape>("B"));
  EXPECT_EQ(Find(root.Get(), "A|B"), "Z|A|B");
  EXPECT_EQ(m_pSearch->GetNode(), b);
  // The same name twice in a path: an A below an A.
  XGroup* aa = Add(a2, Named<XGroup>("A"));
  XShape* deep = Add(aa, Named<XShape>("D"));
  EXPECT_EQ(Find(root.Get(), "A|A|D"), "Z|A|A|D");
  EXPECT_EQ(m_pSearch->GetNode(), deep);
}

TEST_F(SearchActionTest, NodePathHoldsTheInteriorNodesDownToTheFoundNode) {
  Fixture f;
  m_pSearch->SetName("A|B");
  ASSERT_EQ(m_pSearch->Apply(f.root.Get()), 0);
  unsigned int count = 99;
  XNode** ppPath = m_pSearch->GetNodePath(count);
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(ppPath[0], f.root.Get());
  EXPECT_EQ(ppPath[1], f.a);
  EXPECT_EQ(ppPath[2], f.x);
  EXPECT_EQ(ppPath[3], f.bInA);

  // The name of the path skips the unnamed root and is appended to what
  // the string holds.
  XString name("prefix:");
  EXPECT_EQ(m_pSearch->GetNodePathName(name), 0);
  EXPECT_STREQ(name.c_str(), "prefix:A|X|B");

  // A failed search leaves nothing behind; a later one starts afresh.
  m_pSearch->SetName("Nowhere");
  EXPECT_EQ(m_pSearch->Apply(f.root.Get()), kNotFound);
  EXPECT_EQ(m_pSearch->GetNode(), nullptr);
  m_pSearch->GetNodePath(count);
  EXPECT_EQ(count, 0u);
}

TEST_F(SearchActionTest, NodePathNameOfUnnamedRootGroupAndNode) {
  ZymPtr<XGroup> root = New<XGroup>();
  XGroup* a = Add(root.Get(), Named<XGroup>("A"));
  Add(a, Named<XShape>("B"));
  EXPECT_EQ(Find(root.Get(), "B"), "A|B");
}

TEST_F(SearchActionTest, TheRootItselfIsFoundAtOnce) {
  ZymPtr<XGroup> root = Named<XGroup>("R");
  // A child of the same name is not reached.
  Add(root.Get(), Named<XShape>("R"));
  m_pSearch->SetName("R");
  ASSERT_EQ(m_pSearch->Apply(root.Get()), 0);
  EXPECT_EQ(m_pSearch->GetNode(), root.Get());
  unsigned int count = 0;
  XNode** ppPath = m_pSearch->GetNodePath(count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(ppPath[0], root.Get());
  // A leaf given as root is matched too.
  ZymPtr<XShape> leaf = Named<XShape>("L");
  m_pSearch->SetName("L");
  EXPECT_EQ(m_pSearch->Apply(leaf.Get()), 0);
  EXPECT_EQ(m_pSearch->GetNode(), leaf.Get());
}

TEST_F(SearchActionTest, ReachesNoCoreShaderOrGeometry) {
  ZymPtr<XGroup> root = New<XGroup>();
  XGroup* g = Add(root.Get(), Named<XGroup>("G"));
  // Nodes hidden behind a switch-like core are still searched: the core is
  // not visited, the children are.
  g->SetCore(New<XTransform>());
  XShape* shape = Add(g, Named<XShape>("S"));
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  shader->SetName("Shader");
  shape->SetShader(shader);
  EXPECT_EQ(Find(root.Get(), "Shader"), "<none>");
  EXPECT_EQ(Find(root.Get(), "G|S"), "G|S");
}

// Skin "Skin" with skeleton Hip -> Knee, inside group "Body", and a shape
// child "Mesh".
struct SkinFixture {
  ZymPtr<XGroup> root = New<XGroup>();
  XGroup* body;
  XSkin* skin;
  ZymPtr<XBone> hip = Named<XBone>("Hip");
  XBone* knee;
  XShape* mesh;
  SkinFixture() {
    body = Add(root.Get(), Named<XGroup>("Body"));
    skin = Add(body, Named<XSkin>("Skin"));
    skin->SetSkeleton(hip);
    knee = Add(hip.Get(), Named<XBone>("Knee"));
    mesh = Add(skin, Named<XShape>("Mesh"));
  }
};

TEST_F(SearchActionTest, SearchesTheSkeletonOfASkin) {
  SkinFixture f;
  const SearchCase cases[] = {
      // Plain mode: the skin is not put on the path before its skeleton.
      {"Knee", f.knee, "Body|Hip|Knee"},
      {"Hip", f.hip.Get(), "Body|Hip"},
      // Path mode: the skin is on the path while its skeleton is searched.
      {"Skin|Knee", f.knee, "Body|Skin|Hip|Knee"},
      {"Body|Knee", f.knee, "Body|Skin|Hip|Knee"},
      {"Body|Skin|Hip|Knee", f.knee, "Body|Skin|Hip|Knee"},
      {"Hip|Knee", f.knee, "Body|Skin|Hip|Knee"},
      // The skin's own children come after the skeleton.
      {"Skin|Mesh", f.mesh, "Body|Skin|Mesh"},
      {"Skin", f.skin, "Body|Skin"},
      {"Knee|Hip", nullptr, nullptr},
      {"Mesh|Knee", nullptr, nullptr},
  };
  for (const SearchCase& c : cases) ExpectFound(f.root.Get(), c);
}

TEST_F(SearchActionTest, SkinWithoutSkeletonIsSearchedAsAnInteriorNode) {
  ZymPtr<XSkin> skin = Named<XSkin>("Skin");
  XShape* mesh = Add(skin.Get(), Named<XShape>("Mesh"));
  EXPECT_EQ(Find(skin.Get(), "Skin|Mesh"), "Skin|Mesh");
  EXPECT_EQ(m_pSearch->GetNode(), mesh);
}

TEST_F(SearchActionTest, AnswersItsInterfaces) {
  void* pv = nullptr;
  ASSERT_EQ(m_pSearch->QueryInterface(IID_IXAction, &pv), 0);
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(m_pSearch->GetClass(), &XSearchAction::c_class);
  EXPECT_EQ(XSearchAction::c_class.GetBase(), &XAction::c_class);
  // The traversal mask bit numbers wrap at 32.
  m_pSearch->SetMaskBit(35, true);
  EXPECT_TRUE(m_pSearch->GetMaskBit(3));
  m_pSearch->SetMaskBit(3, false);
  EXPECT_FALSE(m_pSearch->GetMaskBit(35));
}

TEST(SearchActionDeathTest, PathPiecesMustBeShorterThan1024Characters) {
  StartActionEngine();
  ZymPtr<XSearchAction> search = New<XSearchAction>();
  std::string ok = std::string(1023, 'n') + "|B";
  EXPECT_EQ(search->SetName(ok.c_str()), 0);
  // The last piece has no separator after it and is not limited.
  std::string tail = "A|" + std::string(2000, 'n');
  EXPECT_EQ(search->SetName(tail.c_str()), 0);
  std::string tooLong = "A|" + std::string(1024, 'n') + "|B";
  EXPECT_DEATH(search->SetName(tooLong.c_str()), "length < kMaxPathPiece");
}

}  // namespace
