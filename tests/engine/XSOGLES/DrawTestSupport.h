// An action for the geometry and sprite drawing tests: it binds the back
// end's geometry and sprite handlers and gives them what the draw action
// gives them (vertex state, current font, transform-dirty mark, temporary
// buffer). Its temporary buffer follows the draw action's rules: bump
// allocation in 16-byte granules, and an allocation that would reach the
// capacity stops at an assertion, so a handler that overfills it fails the
// test. Fonts are drawn by a stand-in that records the current font page
// and binds a texture chosen by the test for that page.
#pragma once

#include <GL/gl.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "OglTestSupport.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionClass.h"
#include "XCtr/ZymArray.h"
#include "XS/XShader.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawGeometry.h"

ZYM_DECLARE_CLASS(DrawTestAction);

class DrawTestAction : public XAction {
  ZYM_CLASS_EX(DrawTestAction, XActionClass);

 public:
  ZymOglDrawState m_State;
  XShader* m_pFont = nullptr;
  bool m_bTransformDirty = false;

  // The temporary buffer: capacity in bytes, bytes in use, the most ever in
  // use and the number of allocations.
  void SetCapacity(uint32_t capacity);
  void* Alloc(uint32_t size);
  uint32_t Space() const;
  void ReleaseBuffers() { m_nUsed = 0; }
  const uint8_t* Base() const { return m_pBuffer.get(); }
  uint32_t m_nCapacity = 0;
  uint32_t m_nUsed = 0;
  uint32_t m_nPeak = 0;
  uint32_t m_nAllocations = 0;

  // The font pages at which the font was drawn, and the texture bound for
  // each page (0 binds none).
  std::vector<uint32_t> m_FontDrawPages;
  std::vector<uint32_t> m_PageTextures;

 private:
  std::unique_ptr<uint8_t[]> m_pBuffer;
};

namespace drawtest {

// Starts the engine (once) and initialises the action class.
void InitAction();

// A new action ready to dispatch as inside an apply, with a temporary
// buffer of the draw action's default capacity (131072 bytes). The test
// hooks are put in front of any others.
struct Bound {
  DrawTestAction* m_pAction = nullptr;
  Bound();
  ~Bound();
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;
};

// An array field holding exactly the values.
template <class T>
void Fill(ZymMF<T>& field, const std::vector<T>& values) {
  T* p = field.Edit((uint32_t)values.size());
  for (size_t i = 0; i < values.size(); ++i) p[i] = values[i];
}

struct Rgba {
  uint8_t r, g, b, a;
};

// The frame buffer's pixel at (x, y).
Rgba ReadPixel(int x, int y);

// Starts the engine before a fixture's containers are made.
struct EngineStarted {
  EngineStarted() { ogltest::StartEngine(); }
};

// Drawing through a bound test action with the OpenGL state shadow in use,
// into the 64 x 48 window under a projection of one unit per pixel (depth
// -10..10), cleared to black, with face culling and depth testing off and
// the call counters reset. Every test must leave no OpenGL error behind.
class DrawFixture : public EngineStarted, public ogltest::GLTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  DrawTestAction* Action() const { return m_pBound->m_pAction; }
  ZymOglDrawState& State() const { return m_pBound->m_pAction->m_State; }
  int32_t Draw(XContainer* p) const { return Action()->Dispatch(p); }

  Xgl::State m_State;
  Bound* m_pBound = nullptr;
};

}  // namespace drawtest
