/*
 * Sets up and takes down the frame fixture around a draw action made through its class id, and
 * reads single pixels back for comparison with a tolerance.
 */
#include "DrawActionTestSupport.h"

#include <GL/gl.h>

#include "XBase/Vezed.h"
#include "XSOGLES/Xgl.h"

namespace drawactiontest {

ZymPtr<XOglDrawAction> NewDrawAction() {
  ogltest::StartEngine();
  IUnknown* p = ZymInternalCreateInstance(CLSID_XOglDrawAction);
  EXPECT_NE(p, nullptr);
  return ZymPtr<XOglDrawAction>(ZymFromPrimaryInterface<XOglDrawAction>(p));
}

void FrameTest::SetUp() {
  ogltest::GLTest::SetUp();
  // The context object gives the shadow and loads the projection; the
  // OpenGL context is the fixture's.
  m_pContext = New<XOglContext>();
  m_pContext->MakeCurrent();
  Xgl::xglInit();
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0, 0, 0, 1);
  m_pAction = NewDrawAction();
  ASSERT_EQ(m_pAction->SetContext(m_pContext), ZYM_OK);
}

void FrameTest::TearDown() {
  // Goes in the reverse order of SetUp: the action is let go while its context is still current,
  // and the context before the base fixture ends.
  m_pAction = nullptr;
  m_pContext->ReleaseCurrent();
  m_pContext = nullptr;
  ogltest::GLTest::TearDown();
}

std::vector<int> FrameTest::ColumnPixel(int column) {
  // Starts as black, so a read that fails gives black.
  uint8_t rgba[4] = {0, 0, 0, 0};
  glReadPixels(column, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

void FrameTest::ExpectColour(const std::vector<int>& actual, const std::vector<int>& expected, const char* pWhat,
                             int tolerance) {
  // Ends this helper alone when the size is wrong, before the loop indexes three channels; the
  // calling test goes on.
  ASSERT_EQ(actual.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << pWhat << " channel " << i;
}

}  // namespace drawactiontest
