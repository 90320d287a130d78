// The debug text overlay: its graph built from a font image, the splitting
// of its text into screen-text lines when drawn, and the emptying of its
// buffer. The draw action is a recorder of what reaches it.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymObject.h"
#include "XRender/XTextOverlay.h"
#include "XS/IXDrawAction.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XImage.h"
#include "XS/XLightingEnable.h"
#include "XS/XOglTextureMap.h"
#include "XS/XResourceManager.h"
#include "XS/XTexFont.h"

namespace {

// One screen-text item as the draw action saw it.
struct Item {
  // The text is copied, not pointed to, because the overlay empties its screen text after drawing
  // and the tests look at the items later.
  std::string text;
  float x, y;
  uint16_t size;
  XColor4f colour;
};

// A draw action that records the items of the shape's screen text at each
// Apply. Not an engine object: counting is plain.
class RecordingDrawAction : public IXDrawAction {
 public:
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  // Reaching zero deletes nothing: the recorder is a member of the fixture and lives exactly as
  // long as the test does.
  uint32_t Release() override { return --m_nRefs; }
  ZymClass* GetClass() override { return nullptr; }
  // The cast relies on the overlay passing its own shape. Text, position, size and colour are
  // parallel arrays read with one index, so the overlay must have filled all four for each line.
  int32_t Apply(XContainer* pContainer) override {
    std::vector<Item> items;
    XShape* pShape = static_cast<XShape*>(pContainer);
    if (XScreenText* pText = static_cast<XScreenText*>(pShape->GetGeometry())) {
      for (uint32_t i = 0; i < pText->GetText().GetCount(); ++i)
        items.push_back(Item{pText->GetText()[i].c_str(), pText->GetPosition()[i].x, pText->GetPosition()[i].y,
                             pText->GetFontSize()[i], pText->GetColor()[i]});
    }
    // An entry is added even when the shape has no geometry or no text. The size of m_Applied thus
    // counts the calls, and an empty entry means a draw with nothing in it.
    m_Applied.push_back(items);
    m_Shapes.push_back(pShape);
    return 0;
  }
  int32_t Start(XContainer*) override { return 0; }
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t, bool) override { return ZYM_OK; }
  bool GetMaskBit(uint32_t) override { return true; }
  IXActionDispatchTable* GetDispatchTable() override { return nullptr; }
  ZRESULT SetContext(IXRenderContext*) override { return ZYM_OK; }
  IXRenderContext* GetContext() override { return nullptr; }
  ZRESULT SetStreamBufferCapacity(unsigned int) override { return ZYM_E_NOTIMPL; }
  const XMatrix4* GetTransform() override { return nullptr; }
  ZRESULT SetTransform(const XMatrix4*) override { return ZYM_OK; }
  ZRESULT SetFont(XShader*) override { return ZYM_OK; }
  XShader* GetFont() override { return nullptr; }
  ZRESULT AddDefaultAttribute(XAttribute*) override { return ZYM_OK; }
  ZRESULT RemoveDefaultAttribute(const ZymClass*) override { return ZYM_E_FAIL; }
  // A count of zero goes with the null array, so a caller looping up to the count reads nothing.
  XAttribute* const* GetDefaultAttributes(unsigned int& count) override {
    count = 0;
    return nullptr;
  }
  XAttribute* const* GetAllDefaultAttributes(unsigned int& count) override {
    count = 0;
    return nullptr;
  }
  ZRESULT SetTime(float) override { return ZYM_OK; }
  float GetTime() override { return 0.0f; }
  XStateManager* GetStateManager() override { return nullptr; }

  uint32_t m_nRefs = 0;
  std::vector<std::vector<Item>> m_Applied;
  std::vector<XShape*> m_Shapes;
};

// Registers a font image of the given size with the scene resource manager.
void AddFont(const char* pName, uint16_t width, uint16_t height) {
  // Format and size are set before Initialize, and the image is registered only once that has
  // succeeded. A failed ASSERT here leaves just this helper, not the test that called it.
  ZymPtr<XImage> image(ZymCreate<XImage>());
  image->SetFormat(kImageFormat_A8R8G8B8);
  image->SetWidth(width);
  image->SetHeight(height);
  ASSERT_EQ(image->Initialize(), ZYM_OK);
  ZymGetSingleton<XResourceManager>()->AddImage(pName, image);
}

class XTextOverlayTest : public ::testing::Test {
 protected:
  // The order matters: the engine has to run before the image can be registered, and Init finds
  // the font by its registered name. A name that is not registered leaves the overlay without
  // geometry and shader.
  void SetUp() override {
    rendertest::StartEngine();
    AddFont("font256", 256, 256);
    m_Overlay.Init("font256");
  }
  // Returns a copy of what the buffer holds at the moment. The length comes from Stat and not from
  // a terminator, so zero bytes inside the text are kept.
  std::string BufferText() const {
    XStreamStats stats = {};
    m_Overlay.GetBuffer()->Stat(&stats);
    XMemoryMappedFileData map = {};
    m_Overlay.GetBuffer()->GetMapData(&map);
    return std::string(static_cast<const char*>(map.m_pData), stats.m_nSize);
  }

  XRender::XTextOverlay m_Overlay;
  RecordingDrawAction m_Action;
};

TEST_F(XTextOverlayTest, DefaultsAndTheGraphBuiltFromTheFont) {
  EXPECT_EQ(m_Overlay.GetPosition().x, 0.0f);
  EXPECT_EQ(m_Overlay.GetPosition().y, 0.0f);
  EXPECT_EQ(m_Overlay.GetColor().r, 1.0f);
  EXPECT_EQ(m_Overlay.GetColor().g, 0.0f);
  EXPECT_EQ(m_Overlay.GetColor().b, 0.5f);
  EXPECT_EQ(m_Overlay.GetColor().a, 0.5f);
  EXPECT_EQ(m_Overlay.GetFontSize(), 12);

  XShape* pShape = m_Overlay.GetShape();
  ASSERT_NE(pShape, nullptr);
  EXPECT_STREQ(pShape->GetName().c_str(), "Debug Text");
  EXPECT_EQ(pShape->GetGeometry(), m_Overlay.GetScreenText());
  ASSERT_NE(pShape->GetShader(), nullptr);
  // The class is checked before the cast below, because a static_cast to XTexFont would accept a
  // shader of another kind without complaint.
  ASSERT_TRUE(pShape->GetShader()->GetClass()->IsA(&XTexFont::c_class));
  XTexFont* pFont = static_cast<XTexFont*>(pShape->GetShader());

  ASSERT_EQ(pFont->GetTextureStages().GetCount(), 1u);
  ASSERT_TRUE(pFont->GetTextureStages()[0]->GetClass()->IsA(&XOglTextureMap::c_class));
  XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pFont->GetTextureStages()[0]);
  EXPECT_TRUE(pMap->GetEnable());
  EXPECT_EQ(pMap->GetBlend(), kOglBlendModulate);
  ASSERT_NE(pMap->GetTexture(), nullptr);
  EXPECT_EQ(pMap->GetTexture()->GetWidth(), 256);

  // The five attributes in order.
  ASSERT_EQ(pFont->GetAttributes().GetCount(), 5u);
  XAttribute* a[5];
  for (uint32_t i = 0; i < 5; ++i) a[i] = pFont->GetAttributes()[i];
  // The class is compared exactly before each cast, and the order is part of the check: an
  // attribute that changed places would fail here instead of being read as the wrong type.
  ASSERT_EQ(a[0]->GetClass(), &XDepthTest::c_class);
  EXPECT_EQ(static_cast<XDepthTest*>(a[0])->GetCompareFunction(), kCompareFunctionLess);
  EXPECT_TRUE(static_cast<XDepthTest*>(a[0])->GetEnable());
  ASSERT_EQ(a[1]->GetClass(), &XLightingEnable::c_class);
  EXPECT_FALSE(static_cast<XLightingEnable*>(a[1])->GetEnable());
  ASSERT_EQ(a[2]->GetClass(), &XAlphaTest::c_class);
  EXPECT_EQ(static_cast<XAlphaTest*>(a[2])->GetCompareFunction(), kCompareFunctionGreater);
  EXPECT_FLOAT_EQ(static_cast<XAlphaTest*>(a[2])->GetRefValue(), 0.05f);
  EXPECT_TRUE(static_cast<XAlphaTest*>(a[2])->GetEnable());
  ASSERT_EQ(a[3]->GetClass(), &XBlendModeGL::c_class);
  EXPECT_EQ(static_cast<XBlendModeGL*>(a[3])->GetSourceFactor(), kBlendFactorSrcAlpha);
  EXPECT_EQ(static_cast<XBlendModeGL*>(a[3])->GetDestFactor(), kBlendFactorOneMinusSrcAlpha);
  ASSERT_EQ(a[4]->GetClass(), &XCullFace::c_class);
  EXPECT_EQ(static_cast<XCullFace*>(a[4])->GetCullMode(), kCullModeOff);

  // 256 cells of 1/16, numbered from the top left.
  ASSERT_EQ(pFont->GetCharCoords().GetCount(), 256u);
  ASSERT_EQ(pFont->GetCharSizes().GetCount(), 256u);
  // A cell is 16 pixels wide and high, so 256 pixels give 16 columns and 16 rows of 1/16 = 0.0625
  // each.
  EXPECT_FLOAT_EQ(pFont->GetCharSizes()[0].x, 0.0625f);
  EXPECT_FLOAT_EQ(pFont->GetCharSizes()[0].y, 0.0625f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[0].x, 0.0f);
  // The coordinate is the lower edge of the cell, with y growing upwards. Row r lies at 1 - (r +
  // 1) * 0.0625: cell 0 at 0.9375, cell 16, the first of row 1, at 0.875, and cell 255 in row 15
  // at 0.
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[0].y, 0.9375f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[16].x, 0.0f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[16].y, 0.875f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[17].x, 0.0625f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[255].x, 0.9375f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[255].y, 0.0f);
}

TEST_F(XTextOverlayTest, CellsOfANonSquareFont) {
  // The height is 40, whatever the name says. With cells of 16 pixels that makes 2 rows with 8
  // pixels left over, and the width of 64 makes 4 columns.
  AddFont("font64x32", 64, 40);
  XRender::XTextOverlay overlay;
  overlay.Init("font64x32");
  XTexFont* pFont = static_cast<XTexFont*>(overlay.GetShape()->GetShader());
  ASSERT_NE(pFont, nullptr);
  // 4 columns, 2 whole rows (the rest of the height holds no cell).
  ASSERT_EQ(pFont->GetCharCoords().GetCount(), 8u);
  // Cell 5 is column 1 of row 1. Sizes are fractions of the whole image, leftover included: 16 /
  // 64 = 0.25 and 16 / 40 = 0.4. Its lower edge is therefore at 1 - 2 * 0.4 = 0.2.
  EXPECT_FLOAT_EQ(pFont->GetCharSizes()[5].x, 0.25f);
  EXPECT_FLOAT_EQ(pFont->GetCharSizes()[5].y, 0.4f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[5].x, 0.25f);
  EXPECT_FLOAT_EQ(pFont->GetCharCoords()[5].y, 1.0f - 2 * 0.4f);
}

TEST_F(XTextOverlayTest, AMissingFontLeavesTheOverlaySilent) {
  XRender::XTextOverlay overlay;
  overlay.Init("no such font");
  ASSERT_NE(overlay.GetShape(), nullptr);
  EXPECT_EQ(overlay.GetShape()->GetGeometry(), nullptr);
  EXPECT_EQ(overlay.GetShape()->GetShader(), nullptr);
  // Printing and drawing must still work without a font. The shape is passed to the action once,
  // but with no geometry it yields no items.
  overlay.PrintF("text\n");
  overlay.Render(&m_Action);
  ASSERT_EQ(m_Action.m_Applied.size(), 1u);
  EXPECT_TRUE(m_Action.m_Applied[0].empty());
}

TEST_F(XTextOverlayTest, LinesSplitAtNewlinesAndZeroBytesAndAdvanceByTheFontSize) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, float>> lines;  // text and y
  };
  // An empty line yields no item but still moves the next one down, so in the first case b lands
  // at 2 * 12 = 24. A newline at the very end adds nothing. The text with the zero byte is given
  // its length of 3, since a plain literal would end at that byte.
  const Case cases[] = {
      {"a\n\nb", {{"a", 0}, {"b", 24}}},         {"last without newline", {{"last without newline", 0}}},
      {"one\ntwo\n", {{"one", 0}, {"two", 12}}}, {std::string("x\0y", 3), {{"x", 0}, {"y", 12}}},
      {"\n\n\nfourth", {{"fourth", 36}}},        {"", {}},
  };
  for (const Case& c : cases) {
    // Clearing the record for each case keeps the draw under test at index 0.
    m_Action.m_Applied.clear();
    // Writing to the buffer with an explicit size carries the zero byte in, where formatted text
    // would have ended at it.
    m_Overlay.GetBuffer()->Write(c.text.data(), (uint32_t)c.text.size(), nullptr);
    m_Overlay.Render(&m_Action);
    ASSERT_EQ(m_Action.m_Applied.size(), 1u);
    const std::vector<Item>& items = m_Action.m_Applied[0];
    ASSERT_EQ(items.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].text, c.lines[i].first);
      EXPECT_EQ(items[i].x, 0.0f);
      EXPECT_EQ(items[i].y, c.lines[i].second) << c.text;
      EXPECT_EQ(items[i].size, 12);
      EXPECT_EQ(items[i].colour.r, 1.0f);
      EXPECT_EQ(items[i].colour.a, 0.5f);
    }
    EXPECT_EQ(m_Action.m_Shapes[0], m_Overlay.GetShape());
    // Drawn once, the text is gone.
    EXPECT_EQ(BufferText(), "");
    // The screen text is emptied along with the buffer. Lines left in either would turn up again
    // in the next case and spoil its count.
    EXPECT_EQ(m_Overlay.GetScreenText()->GetText().GetCount(), 0u);
  }
}

TEST_F(XTextOverlayTest, PrintFAndTheStreamAppendAndResetDiscards) {
  m_Overlay.PrintF("%d-%s", 42, "x");
  // The stream writes into the same buffer as PrintF, behind what is already there. Its default
  // precision of 6 is why 1.5f comes out as 1.500000.
  XTextStream stream = m_Overlay.GetStream();
  EXPECT_EQ(stream.GetWidth(), 0);
  EXPECT_EQ(stream.GetPrecision(), 6);
  stream << "|" << 1.5f;
  EXPECT_EQ(BufferText(), "42-x|1.500000");
  m_Overlay.Reset();
  EXPECT_EQ(BufferText(), "");
  // Drawing after a reset still reaches the action once, with no items, so an empty overlay is not
  // skipped.
  m_Overlay.Render(&m_Action);
  ASSERT_EQ(m_Action.m_Applied.size(), 1u);
  EXPECT_TRUE(m_Action.m_Applied[0].empty());
}

TEST_F(XTextOverlayTest, LongFormattedTextIsCutToTheFormatBuffer) {
  // The length has to exceed kPrintFBufferSize for the cut to happen. One place of that buffer
  // goes to the terminator, so one character less than its size arrives.
  const std::string longText(3000, 'q');
  m_Overlay.PrintF("%s", longText.c_str());
  EXPECT_EQ(BufferText(), std::string(XRender::XTextOverlay::kPrintFBufferSize - 1, 'q'));
  // Text beyond the buffer's first room is kept by the stream.
  m_Overlay.PrintF("%s", "tail");
  // The limit holds for each call and not for the collected text: the four characters of the
  // second call follow the cut text in full.
  EXPECT_EQ(BufferText().size(), XRender::XTextOverlay::kPrintFBufferSize - 1 + 4);
}

}  // namespace
