/*
 * Checks how a paper-clip figure is posed, played, modified, archived and refused, on one small
 * figure whose vertices can be worked out by hand. MakeFigure builds the library, and an instance
 * takes it through Initialize before a test asks anything else of it. A test then picks a clip,
 * sets a time or a modifier and calls Update, and reads the coordinate, texture and colour sets.
 * Those sets are in drawing order, so the tail's three vertices come before the head's.
 * PaperArchive and LoadFigure take a figure through the binary archive and back.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "AnimTestSupport.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymLoadObject.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionDispatchTable.h"
#include "XMath/XMatrix43.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XSAnim/XPaperClipInstance.h"

namespace {

// Figure "fig" of two nodes:
//   0 "head": positions (1,2,3) (4,5,6) (7,8,9), UVs (0,0) (1,0) (0,1)
//   1 "tail": positions (-1,0,0) (0,-1,0) (0,0,-1), UVs (0.5,0.5) x 3
// Atlas frames (0,0,1,1) and (0.5,0.25,0.5,0.25). One clip "wag" of five
// frames, drawing tail before head. Base pose: head matrix (1, -0.5, 0.25,
// 2), no offset, atlas frame 0; tail identity, offset (2,0,0), atlas frame
// 1. Frames 1 to 4 give the head the identity, offset (f, -f/2, 0) and atlas
// frame f % 2; the tail keeps its base pose.
ZymPtr<XPaperClipLibrary> MakeFigure(PaperAxis axis = kPaperAxis_Z) {
  ZymPtr<XPaperClipLibrary> p(ZymCreate<XPaperClipLibrary>());
  p->SetName("fig");
  p->SetAxis(axis);
  p->SetFrameTimeLength(0.1f);
  XCoord4f* pUVs = p->GetFrameUVs().Edit(2);
  pUVs[0] = {0, 0, 1, 1};
  pUVs[1] = {0.5f, 0.25f, 0.5f, 0.25f};
  const char* names[] = {"head", "tail"};
  const XCoord3f positions[2][3] = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  const XCoord2f uvs[2][3] = {{{0, 0}, {1, 0}, {0, 1}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}};
  for (int n = 0; n < 2; ++n) {
    ZymPtr<XPaperNode> pNode(ZymCreate<XPaperNode>());
    pNode->SetName(names[n]);
    XCoord3f* pPositions = pNode->GetPositions().Edit(3);
    XCoord2f* pNodeUVs = pNode->GetUVs().Edit(3);
    for (int i = 0; i < 3; ++i) {
      pPositions[i] = positions[n][i];
      pNodeUVs[i] = uvs[n][i];
    }
    p->GetPaperNodes().Append(pNode.Get());
  }
  ZymPtr<XPaperClip> pClip(ZymCreate<XPaperClip>());
  pClip->SetName("wag");
  pClip->SetNumFrames(5);
  // A nonzero mask lets the frames drive the node; with 0 the tail stays in its base pose. Both
  // offsets below can be 0 because only the head has values in a frame.
  uint32_t* pActive = pClip->GetActiveNodeElements().Edit(2);
  pActive[0] = 0x07;
  pActive[1] = 0;
  uint32_t* pOffsets = pClip->GetNodeOffsets().Edit(2);
  pOffsets[0] = pOffsets[1] = 0;
  pClip->SetFrameNodeSize(8);
  uint8_t* pOrder = pClip->GetNodeOrder().Edit(2);
  pOrder[0] = 1;
  pOrder[1] = 0;
  // Counted in 16-bit values, not bytes: sixteen for the base pose, eight for each node in node
  // order, then eight for each of frames 1 to 4. Frame 0 has no block of its own, as it is the
  // base pose.
  int16_t* pData = pClip->GetFrameData().Edit(16 + 4 * 8);
  // Eight values make a node's pose: matrix a, b, c, d, offset x and y, one left at 0, and the
  // atlas frame as a plain index. Matrix and offset are fixed point with 128 as 1, so -64 is -0.5
  // and the tail's 256 is an offset of 2.
  const int16_t base[16] = {128, -64, 32, 256, 0, 0, 0, 0, 128, 0, 0, 128, 256, 0, 0, 1};
  std::memcpy(pData, base, sizeof(base));
  for (int f = 1; f < 5; ++f) {
    // Frame 4 starts at 16 + 3 * 8 = 40 and ends with the array at 48. For f = 3 the offsets are
    // 384 and -192, that is (3, -1.5), and the atlas frame is 1.
    int16_t* pFrame = pData + 16 + (f - 1) * 8;
    const int16_t values[8] = {128, 0, 0, 128, (int16_t)(f * 128), (int16_t)(-f * 64), 0, (int16_t)(f % 2)};
    std::memcpy(pFrame, values, sizeof(values));
  }
  p->GetPaperClips().Append(pClip.Get());
  return p;
}

XPaperClip* ClipOf(XPaperClipLibrary* p) { return p->GetPaperClips()[0]; }
XPaperNode* NodeOf(XPaperClipLibrary* p, int n) { return p->GetPaperNodes()[n]; }

std::string PaperArchive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  EXPECT_GE(pWriter->WriteObject(pRoot, nullptr), 0);
  uint32_t size = 0;
  // A seek by 0 from the current position moves nothing and reports where the writer stopped,
  // which is the number of bytes written.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// Takes the bytes by value because the loader wants a writable pointer. Gives null when nothing
// loads or the root is of another class, so callers must test the result.
ZymPtr<XPaperClipLibrary> LoadFigure(std::string bytes) {
  IXSerializable* pRoot = nullptr;
  ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot);
  ZymPtr<XPaperClipLibrary> p;
  if (pRoot) {
    if (pRoot->GetClass() == &XPaperClipLibrary::c_class) p = static_cast<XPaperClipLibrary*>(pRoot);
    pRoot->Release();
  }
  return p;
}

class PaperClipTest : public testing::Test {
 protected:
  void SetUp() override {
    InitAllClasses();
    m_pParent = MakeGroup("parent");
    m_pInstance = ZymCreate<XPaperClipInstance>();
  }

  const XCoord3f& Vertex(uint32_t i) { return m_pInstance->GetCoordSet()->GetCoord().GetData()[i]; }
  // The head's vertices follow the tail's three.
  const XCoord3f& Head(uint32_t i) { return Vertex(3 + i); }
  // Copies the colour's bytes into one word, so it can be compared with the word given to
  // SetNodeModifier.
  uint32_t Colour(uint32_t i) {
    uint32_t word;
    std::memcpy(&word, &m_pInstance->GetColorSet()->GetColor().GetData()[i], sizeof(word));
    return word;
  }
  bool Playing() {
    bool b = false;
    m_pInstance->IsPlaying(b);
    return b;
  }

  ZymPtr<XGroup> m_pParent;
  ZymPtr<XPaperClipInstance> m_pInstance;
};

void ExpectVertex(const XCoord3f& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5);
  EXPECT_NEAR(v.y, y, 1e-5);
  EXPECT_NEAR(v.z, z, 1e-5);
}

// Initialize alone must leave the first frame ready to draw: no clip is chosen and no Update is
// made before the sets are read.
TEST_F(PaperClipTest, BuildsTheFigureUnderTheParent) {
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  pFigure->SetShader(pShader.Get());
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pFigure.Get(), m_pParent.Get()));
  ASSERT_EQ(m_pParent->GetChildren().GetCount(), 1u);
  XShape* pShape = m_pInstance->GetShape();
  EXPECT_EQ(m_pParent->GetChildren()[0], pShape);
  EXPECT_EQ(pShape->GetShader(), pShader.Get());
  EXPECT_EQ(m_pInstance->GetShader(), pShader.Get());
  EXPECT_EQ(pShape->GetGeometry(), m_pInstance->GetTriangleSet());
  EXPECT_EQ(pShape->GetBoundMode(), kUpdateModeStatic);
  EXPECT_EQ(pShape->GetBounds().Radius, 50000.0f);
  XTriangleSet* pTriangles = m_pInstance->GetTriangleSet();
  EXPECT_EQ(pTriangles->GetPrimitiveCount(), 2u);
  EXPECT_EQ(pTriangles->GetCoordSet(), m_pInstance->GetCoordSet());
  EXPECT_EQ(pTriangles->GetTexCoordSet(), m_pInstance->GetTexCoordSet());
  EXPECT_EQ(pTriangles->GetColorSet(), m_pInstance->GetColorSet());
  EXPECT_EQ(nullptr, m_pInstance->GetIntGeoSet());
  ASSERT_EQ(m_pInstance->GetCoordSet()->GetCoord().GetCount(), 6u);
  // Frame 0: the tail (identity, offset 2 in x) first, then the head,
  // x' = x - 0.5 y, y' = 0.25 x + 2 y.
  ExpectVertex(Vertex(0), 1, 0, 0);
  ExpectVertex(Vertex(1), 2, -1, 0);
  ExpectVertex(Vertex(2), 2, 0, -1);
  ExpectVertex(Head(0), 1 - 0.5f * 2, 0.25f * 1 + 2 * 2, 3);
  ExpectVertex(Head(2), 7 - 0.5f * 8, 0.25f * 7 + 2 * 8, 9);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Colour(i), 0xFFFFFFFFu);
  // Atlas frame 1 for the tail, 0 for the head.
  const XCoord2f* pUVs = m_pInstance->GetTexCoordSet()->GetTexCoord().GetData();
  // An atlas frame holds an origin and then a size. The node's coordinate is scaled by the size
  // and moved by the origin, so the tail's (0.5, 0.5) becomes (0.75, 0.375).
  EXPECT_EQ(pUVs[0].x, 0.5f * 0.5f + 0.5f);
  EXPECT_EQ(pUVs[0].y, 0.5f * 0.25f + 0.25f);
  EXPECT_EQ(pUVs[4].x, 1.0f);
  EXPECT_EQ(pUVs[5].y, 1.0f);
  // The id is the node's index in the library, not its place in the drawing order.
  EXPECT_EQ(m_pInstance->GetPaperNodeID("tail"), 1);
  EXPECT_EQ(m_pInstance->GetPaperNodeID("head"), 0);
  EXPECT_EQ(m_pInstance->GetPaperNodeID("nose"), -1);
}

// Five frames of 0.1 last 0.5. Time 0.35 falls in frame 3; at 0.5 a clip that does not loop stops
// on frame 4, while a looping one wraps to frame 0. A negative time shows frame 0. At 1.23 twelve
// frames have passed, and 12 mod 5 gives frame 2.
TEST_F(PaperClipTest, ShowsTheFrameOfTheCurrentTime) {
  struct Case {
    float time;
    bool loop;
    uint32_t frame;
    bool playing;
  };
  const Case cases[] = {
      {0.35f, false, 3, true}, {0.5f, false, 4, false}, {0.5f, true, 0, true},
      {-0.2f, false, 0, true}, {1.23f, true, 2, true},  {0.0f, false, 0, true},
  };
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pFigure.Get(), m_pParent.Get()));
  for (const Case& c : cases) {
    // Choosing the clip also sets it playing again: the second case leaves it stopped, and the
    // third expects it to play.
    m_pInstance->SetCurrentAnim(0, c.loop);
    m_pInstance->SetCurrentTime(c.time);
    ASSERT_EQ(ZYM_OK, m_pInstance->Update(0.0f));
    EXPECT_EQ(m_pInstance->GetCurrentFrame(), c.frame) << c.time;
    EXPECT_EQ(Playing(), c.playing) << c.time;
    // Frames after the first move the head by (f, -f/2).
    if (c.frame > 0) ExpectVertex(Head(0), 1.0f + c.frame, 2.0f - c.frame * 0.5f, 3);
    // The tail keeps its base pose.
    ExpectVertex(Vertex(0), 1, 0, 0);
    // Wrapping puts the clock back to 0, not to the remainder: for 1.23 frame 2 is shown, yet the
    // time then reads 0 and not 0.23.
    if (c.loop && c.time >= 0.5f) {
      EXPECT_EQ(m_pInstance->GetCurrentTime(), 0.0f);
    }
  }
  // Frame 0 of a looping restart is the base pose.
  ExpectVertex(Head(0), 0, 4.25f, 3);
  // A stopped clip keeps showing its last frame.
  m_pInstance->SetCurrentAnim(0, false);
  m_pInstance->SetCurrentTime(0.5f);
  m_pInstance->Update(0.0f);
  // Time 0.1 would be frame 1, but setting an earlier time does not restart a clip that has
  // stopped.
  m_pInstance->SetCurrentTime(0.1f);
  m_pInstance->Update(0.0f);
  EXPECT_EQ(m_pInstance->GetCurrentFrame(), 4u);
  ExpectVertex(Head(0), 5, 0, 3);
}

// Update shows the frame for the time it holds and then moves that time on by the gap since the
// last call. At 0.5 it still shows frame 0, and at 0.75 it shows 0.5 / 0.25 = 2. Quarters are
// exact in binary, so the times can be compared for equality.
TEST_F(PaperClipTest, FrameShownLagsTheClockByOneUpdate) {
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  pFigure->SetFrameTimeLength(0.25f);
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pFigure.Get(), m_pParent.Get()));
  m_pInstance->SetCurrentAnim(0, false);
  const struct {
    float now;
    uint32_t shown;
    float timeAfter;
  } steps[] = {{0.0f, 0, 0.0f}, {0.5f, 0, 0.5f}, {0.75f, 2, 0.75f}};
  for (const auto& s : steps) {
    m_pInstance->Update(s.now);
    EXPECT_EQ(m_pInstance->GetCurrentFrame(), s.shown) << s.now;
    EXPECT_EQ(m_pInstance->GetCurrentTime(), s.timeAfter) << s.now;
  }
  m_pInstance->SetTimeScale(2.0f);
  // Frame 0.75 / 0.25 = 3 is shown, then the gap of 0.25 counts double: 0.75 + 0.5 = 1.25.
  m_pInstance->Update(1.0f);
  EXPECT_EQ(m_pInstance->GetCurrentFrame(), 3u);
  EXPECT_EQ(m_pInstance->GetCurrentTime(), 1.25f);
  // With the clock held, Update still shows the frame for the stored time: 1.25 / 0.25 = 5 is past
  // the end, so the clip stops on frame 4.
  m_pInstance->SetUpdateAnim(false);
  m_pInstance->Update(2.0f);
  EXPECT_EQ(m_pInstance->GetCurrentFrame(), 4u);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(m_pInstance->GetCurrentTime(), 1.25f);
}

// The axis chooses the plane in which the 2 x 2 matrix works: (7, 8, 9) goes to (3, 17.75, 9) in
// XY and to (7, 3.5, 20) in YZ. An invalid axis moves the vertices as Z does, but
// GetPaperNodeMatrix treats it as X.
TEST_F(PaperClipTest, PlaneOfTheAxisAndNodeMatrix) {
  const float a = 1, b = -0.5f, c = 0.25f, d = 2;
  for (PaperAxis axis : {kPaperAxis_Invalid, kPaperAxis_X, kPaperAxis_Z}) {
    ZymPtr<XGroup> pParent = MakeGroup("p");
    ZymPtr<XPaperClipInstance> pInstance(ZymCreate<XPaperClipInstance>());
    ZymPtr<XPaperClipLibrary> pFigure = MakeFigure(axis);
    ASSERT_EQ(ZYM_OK, pInstance->Initialize(pFigure.Get(), pParent.Get()));
    const XCoord3f& v = pInstance->GetCoordSet()->GetCoord().GetData()[5];  // head (7, 8, 9)
    if (axis == kPaperAxis_X)
      ExpectVertex(v, 7, a * 8 + b * 9, c * 8 + d * 9);
    else
      ExpectVertex(v, a * 7 + b * 8, c * 7 + d * 8, 9);
    XMatrix43 m;
    ASSERT_EQ(ZYM_OK, pInstance->GetPaperNodeMatrix(1, m));
    // Vectors are rows, so the fourth row is the translation and b sits in m21, not m12. Offset x
    // lands in m41 for each axis tried here.
    EXPECT_EQ(m.m41, 2.0f);
    ASSERT_EQ(ZYM_OK, pInstance->GetPaperNodeMatrix(0, m));
    EXPECT_EQ(m.m41, 0.0f);
    if (axis == kPaperAxis_Z) {
      EXPECT_EQ(m.m11, a);
      EXPECT_EQ(m.m21, b);
      EXPECT_EQ(m.m12, c);
      EXPECT_EQ(m.m22, d);
      EXPECT_EQ(m.m33, 1.0f);
    } else {
      // The matrix takes the YZ form for every other axis, 0 included.
      EXPECT_EQ(m.m11, 1.0f);
      EXPECT_EQ(m.m22, a);
      EXPECT_EQ(m.m32, b);
      EXPECT_EQ(m.m23, c);
      EXPECT_EQ(m.m33, d);
    }
  }
}

// A node's matrix asked for right after the clip became shorter than the
// frame shown reads the clip's last frame, not past its end.
TEST_F(PaperClipTest, ANodeMatrixAfterASwitchToAShorterClipReadsItsLastFrame) {
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pFigure.Get(), m_pParent.Get()));
  m_pInstance->SetCurrentAnim(0, true);
  XMatrix43 atOne;
  bool bOne = false;
  float now = 0.0f;
  // A step of 0.05 is half a frame, so neither frame 1 nor frame 4 is skipped; the 200 ends the
  // loop if frame 4 never comes.
  for (int i = 0; i < 200 && m_pInstance->GetCurrentFrame() != 4; ++i, now += 0.05f) {
    m_pInstance->Update(now);
    if (!bOne && m_pInstance->GetCurrentFrame() == 1) {
      ASSERT_EQ(ZYM_OK, m_pInstance->GetPaperNodeMatrix(0, atOne));
      bOne = true;
    }
  }
  ASSERT_TRUE(bOne);
  ASSERT_EQ(4u, m_pInstance->GetCurrentFrame());
  XMatrix43 atFour;
  ASSERT_EQ(ZYM_OK, m_pInstance->GetPaperNodeMatrix(0, atFour));
  ASSERT_NE(atOne.m41, atFour.m41);
  // No Update follows, so the instance still holds frame 4 while the clip's last frame is now 1.
  // The data array keeps its 48 values, so a read of the old frame would show as an offset of 4
  // where 1 is expected.
  ClipOf(pFigure.Get())->SetNumFrames(2);
  XMatrix43 m;
  ASSERT_EQ(ZYM_OK, m_pInstance->GetPaperNodeMatrix(0, m));
  EXPECT_EQ(atOne.m41, m.m41);
  EXPECT_EQ(atOne.m42, m.m42);
}

// A modifier belongs to a node and shows after the next Update, which writes the vertices again
// even when the time has not moved. That is why each change here is followed by an Update at 0.
TEST_F(PaperClipTest, ModifiersRotateOffsetAndColourNodes) {
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pFigure.Get(), m_pParent.Get()));
  m_pInstance->SetCurrentAnim(0, true);
  // A tiny angle rotates nothing.
  m_pInstance->SetNodeModifier(0, 1, 10.0f, 20.0f, 0.000005f, 0x11223344u);
  // A quarter turn: (x, y) -> (x cos + y sin, y cos - x sin) = (y, -x).
  m_pInstance->SetNodeModifier(1, 7, 0.0f, 0.0f, (float)M_PI / 2, 0xAABBCCDDu);
  m_pInstance->Update(0.0f);
  // Turning the posed point (0, 4.25) by the tiny angle would move x by about 0.00002, more than
  // the 0.00001 ExpectVertex allows, so this does notice a rotation.
  ExpectVertex(Head(0), 0 + 10, 4.25f + 20, 3);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Colour(3 + i), 0x11223344u);
    EXPECT_EQ(Colour(i), 0xAABBCCDDu);
  }
  // Tail (0, -1, 0): rotated to (-1, 0), then offset by 2 in x.
  ExpectVertex(Vertex(1), -1 + 2, 0, 0);
  // The node matrix leaves modifiers out.
  XMatrix43 m;
  m_pInstance->GetPaperNodeMatrix(1, m);
  EXPECT_EQ(m.m41, 2.0f);
  EXPECT_EQ(m.m11, 1.0f);
  m_pInstance->RemoveAllModifiers();
  m_pInstance->Update(0.0f);
  ExpectVertex(Head(0), 0, 4.25f, 3);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Colour(i), 0xFFFFFFFFu);
}

// The figure brings no shader, so the instance is given one. SetTexture puts the image into a
// texture stage of that shader and fails while it has none.
TEST_F(PaperClipTest, TextureGoesToTheFirstStage) {
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pFigure.Get(), m_pParent.Get()));
  EXPECT_EQ(nullptr, m_pInstance->GetShader());
  ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
  m_pInstance->SetShader(pShader.Get());
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  // No stage to take it.
  EXPECT_EQ(ZYM_E_FAIL, m_pInstance->SetTexture(pImage.Get()));
  ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
  pShader->GetTextureStages().Append(pStage.Get());
  EXPECT_EQ(ZYM_OK, m_pInstance->SetTexture(pImage.Get()));
  EXPECT_EQ(pStage->GetTexture(), pImage.Get());
}

TEST_F(PaperClipTest, BaseActionVisitsTheLibrarysShader) {
  // The base action's table sends a paper-clip library to its method.
  ZymIfPtr<IXAction, &IID_IXAction> pAction(ZymInternalCreateInstance(CLSID_XAction));
  ASSERT_TRUE(pAction);
  ZymActionMethod* pMethods = pAction->GetDispatchTable()->GetMethodTable();
  EXPECT_EQ(pMethods[XPaperClipLibrary::c_class.GetId()], &ZymActionPaperClipLibrary);
  // A library without a shader ends nothing.
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  EXPECT_EQ(0, pAction->Apply(pFigure.Get()));
}

TEST_F(PaperClipTest, ArchivedFigurePlaysAsBuilt) {
  ZymPtr<XPaperClipLibrary> pLoaded = LoadFigure(PaperArchive(MakeFigure()));
  ASSERT_TRUE(pLoaded);
  EXPECT_EQ(pLoaded->GetName(), "fig");
  ASSERT_EQ(ZYM_OK, m_pInstance->Initialize(pLoaded.Get(), m_pParent.Get()));
  m_pInstance->SetCurrentAnim(0, false);
  m_pInstance->SetCurrentTime(0.35f);
  m_pInstance->Update(0.0f);
  ExpectVertex(Head(0), 4, 0.5f, 3);
  ExpectVertex(Vertex(0), 1, 0, 0);
}

TEST_F(PaperClipTest, UnsoundFiguresAreRefused) {
  using Damage = std::function<void(XPaperClipLibrary*)>;
  // Six frames would need 16 + 5 * 8 = 56 of the 48 values, and nine values a frame 16 + 4 * 9 =
  // 52. The size 0xFFFFFFFF tries overflow: in 32 bits four times it is -4, and 16 - 4 = 12 would
  // seem to fit. Edit resizes the array to its count; with the present count it keeps the values,
  // so only the one element changes.
  const Damage damages[] = {
      [](XPaperClipLibrary* p) { ClipOf(p)->SetNumFrames(0); },
      [](XPaperClipLibrary* p) { ClipOf(p)->SetNumFrames(6); },
      [](XPaperClipLibrary* p) { ClipOf(p)->SetFrameNodeSize(9); },
      [](XPaperClipLibrary* p) { ClipOf(p)->SetFrameNodeSize(0xFFFFFFFFu); },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetNodeOffsets().Edit(2)[0] = 1; },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetNodeOffsets().Edit(2)[0] = 0xFFFFFFF0u; },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetNodeOrder().Edit(2)[1] = 2; },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetNodeOrder().Edit(1); },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetActiveNodeElements().Edit(3); },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetFrameData().Edit(15); },
      [](XPaperClipLibrary* p) { ClipOf(p)->GetFrameData().Edit(48)[15] = 2; },   // base atlas frame
      [](XPaperClipLibrary* p) { ClipOf(p)->GetFrameData().Edit(48)[47] = 2; },   // frame 4's atlas frame
      [](XPaperClipLibrary* p) { ClipOf(p)->GetFrameData().Edit(48)[31] = -1; },  // frame 2's atlas frame
      [](XPaperClipLibrary* p) { p->GetFrameUVs().Edit(1); },
      [](XPaperClipLibrary* p) { NodeOf(p, 0)->GetUVs().Edit(2); },
      [](XPaperClipLibrary* p) {
        // The head drawn twice, now with six vertices: twelve for nine.
        NodeOf(p, 0)->GetPositions().Edit(6);
        NodeOf(p, 0)->GetUVs().Edit(6);
        ClipOf(p)->GetNodeOrder().Edit(2)[0] = 0;
      },
      [](XPaperClipLibrary* p) { p->SetFrameTimeLength(0.0f); },
      [](XPaperClipLibrary* p) { p->SetFrameTimeLength(NAN); },
      [](XPaperClipLibrary* p) {
        // Makes 65 nodes, while the clip's tables still describe two.
        for (int n = 0; n < 63; ++n) p->GetPaperNodes().Append(ZymPtr<XPaperNode>(ZymCreate<XPaperNode>()).Get());
      },
  };
  ZymSetDebugOutEnableMask(0);
  for (size_t i = 0; i < sizeof(damages) / sizeof(damages[0]); ++i) {
    ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
    damages[i](pFigure.Get());
    EXPECT_EQ(ZYM_E_FAIL, pFigure->Check()) << i;
    ZymPtr<XPaperClipInstance> pInstance(ZymCreate<XPaperClipInstance>());
    EXPECT_EQ(ZYM_E_FAIL, pInstance->Initialize(pFigure.Get(), m_pParent.Get())) << i;
    // The same from a file.
    ZymPtr<XPaperClipLibrary> pLoaded = LoadFigure(PaperArchive(pFigure));
    // Loading may already refuse the figure and give null, which is accepted too.
    if (pLoaded) {
      EXPECT_EQ(ZYM_E_FAIL, pInstance->Initialize(pLoaded.Get(), m_pParent.Get())) << i;
    }
  }
  // A refused Initialize must not leave a shape in the parent.
  EXPECT_EQ(m_pParent->GetChildren().GetCount(), 0u);
  // Undamaged, and with all nodes inactive in the frames, it plays.
  ZymPtr<XPaperClipLibrary> pFigure = MakeFigure();
  EXPECT_EQ(ZYM_OK, pFigure->Check());
  ClipOf(pFigure.Get())->GetActiveNodeElements().Edit(2)[0] = 0;
  // With no node active the frames need no values, so the 16 of the base pose are enough, though
  // the clip still has five frames of size eight.
  ClipOf(pFigure.Get())->GetFrameData().Edit(16);
  EXPECT_EQ(ZYM_OK, pFigure->Check());
}

}  // namespace
