// The picture rows: palette frames and sprites of image rows, mesh rows,
// bitmap windows, mesh windows and the image selector.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "MenuItemTestSupport.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XMeshInstance.h"
#include "frontend/FEBind.h"
#include "widgets/BitmapMenuItem.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ImageSelector.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/MeshWindow.h"

namespace {

using itemtest::SoundsIn;
using itemtest::V;

// Checks rows and windows that show pictures or meshes by reading back what they write into sprite
// sets, bitmap instances and mesh instances. Image rows share one set, prepared by SetupSpriteSet,
// and each writes the sprite it was given when it is drawn; the mesh and bitmap windows steer an
// instance of their own. LoadBitmap, Palette and LoadMesh provide the resources first, because the
// windows and GRM look them up by name. The tests call GraphicUpdate themselves, since positions,
// colours and visibility are checked after a draw.
class PictureItemTest : public itemtest::ItemFixture {
 protected:
  // A bitmap resource of the name: a 16 x 8 sheet of 4 x 4 frames.
  void LoadBitmap(const char* pName) {
    // The bitmap borrows its shader from a blank sprite sheet of the same name and size, so no
    // picture file is needed.
    ZymPtr<XSpriteSetDescriptor> pSheet = itemtest::Sheet(pName, 16, 8);
    ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
    p->SetResourceId(pName);
    p->SetImageSize(16, 8);
    // Four columns by two rows of 4 x 4 texels fill the 16 x 8 picture and give 8 frames.
    p->SetFrameGrid(4, 2, 4, 4, 8);
    p->SetStoredSceneIndex(39);
    p->SetSpriteShader(static_cast<XTexFont*>(pSheet->GetShape()->GetShader()));
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, p.Get()}});
  }
  // Makes a set with the given number of sprites over eight frames: four columns and two rows of
  // 64-texel cells, each cut one texel inside its edges. The grid covers the upper half of the 256
  // x 256 sheet.
  ZymPtr<XSpriteSetInstance> Palette(unsigned sprites) {
    ZymPtr<XSpriteSetInstance> p = SheetInstance("Palette", 256, 256);
    EXPECT_TRUE(p);
    // A failed EXPECT does not leave the function, so the null case has to be kept from the call
    // below.
    if (p) {
      EXPECT_TRUE(ImageMenuItem::SetupSpriteSet(p, sprites, 4, 2, 64u, 1.0f));
    }
    return p;
  }
};

// Frame 5 begins at x = 64 + 1 = 65 texels, and 65 / 256 = 0.25390625. Its row ends 128 texels
// from the top, so from the bottom it begins at 128 + 1 = 129, and 129 / 256 = 0.50390625.
TEST_F(PictureItemTest, SetupSpriteSetCutsTheTextureIntoInsetCells) {
  ZymPtr<XSpriteSetInstance> p = Palette(3);
  ASSERT_TRUE(p);
  EXPECT_EQ(3u, p->GetNumSprites());
  // Frame 5: row 1 (from the top), column 1.
  EXPECT_EQ(V(XCoord2f{0.25390625f, 0.50390625f}), V(p->EditFramePositions()[5]));
  // The inset is taken from both sides: 64 - 2 = 62 texels, and 62 / 256 = 0.2421875.
  EXPECT_EQ(V(XVector2f{0.2421875f, 0.2421875f}), V(p->EditFrameSizes()[5]));
  // The top row's lower edge is 256 - 64 = 192 from the bottom; with the inset, 193 / 256 =
  // 0.75390625.
  EXPECT_EQ(V(XCoord2f{0.00390625f, 0.75390625f}), V(p->EditFramePositions()[0]));
  // An empty set is refused with false.
  ZymPtr<XSpriteSetInstance> pNone;
  EXPECT_FALSE(ImageMenuItem::SetupSpriteSet(pNone, 3, 4, 2, 64u, 1.0f));
}

// The row drives sprite 1 with frame 5. The size it is given is a half extent, so 20 x 10 makes a
// picture of 40 x 20.
TEST_F(PictureItemTest, AnImageRowDrivesItsSpriteAndReportsItsArea) {
  ZymPtr<XSpriteSetInstance> pSet = Palette(2);
  ASSERT_TRUE(pSet);
  LoadTexts({{"Img.Hint", "Pick me"}});
  ZymPtr<ImageMenuItem> p = ImageMenuItem::Create("Image", "Img.Hint", pSet, 1, 5, XVector2f{20.0f, 10.0f},
                                                  XVector3{7.0f, 7.0f, 0.0f}, 24, m_pMenu);
  ASSERT_TRUE(p);
  EXPECT_EQ(std::string("Pick me"), p->GetDefButtonText(0).c_str());
  // Replaces the place (7, 7) given at creation.
  p->SetRelativePosition(XVector3{100.0f, 50.0f, 0.0f});
  EXPECT_EQ(40.0f, p->GetWidth());
  EXPECT_EQ(20.0f, p->GetItemSize());
  p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  // A cross callback adds 20 to the row's height, while the corners below still span the picture's
  // own 20.
  EXPECT_EQ(40.0f, p->GetItemSize());
  // The corners run from the top left round by the right. The area is centred at y = 45, which is
  // 5 below the row's own place, and the sprite is drawn at that same height.
  const std::array<XVector3, 4> corners = p->GetCorners();
  EXPECT_EQ(V(XVector3{80.0f, 55.0f, 0.0f}), V(corners[0]));
  EXPECT_EQ(V(XVector3{120.0f, 55.0f, 0.0f}), V(corners[1]));
  EXPECT_EQ(V(XVector3{120.0f, 35.0f, 0.0f}), V(corners[2]));
  EXPECT_EQ(V(XVector3{80.0f, 35.0f, 0.0f}), V(corners[3]));

  m_pMenu->SetRelativePosition(XVector3{10.0f, 0.0f, 0.0f});
  // Disabling gives the sprite a colour that shows the draw wrote it.
  p->Disable();
  p->GraphicUpdate(0);
  // 100 + 10 from the menu gives 110, and 45 is the centre of the area above.
  EXPECT_EQ(V(XCoord3f{110.0f, 45.0f, 0.0f}), V(pSet->EditSpritePositions()[1])) << "the parent's place added";
  EXPECT_EQ(V(XVector2f{20.0f, 10.0f}), V(pSet->EditSpriteSizes()[1]));
  EXPECT_EQ(5, pSet->EditSpriteFrames()[1]);
  EXPECT_EQ(p->GetDisabledColour(), pSet->EditSpriteColors()[1]);
  EXPECT_EQ(1, pSet->EditSpriteVisibilities()[1]);
  EXPECT_EQ(V(XCoord3f{0.0f, 0.0f, 0.0f}), V(pSet->EditSpritePositions()[0])) << "the other sprite untouched";
}

// A set of two has sprites 0 and 1, so 2 is the first index out of range. The refused row must not
// be left among the menu's children either.
TEST_F(PictureItemTest, AnImageRowBeyondTheSetsSpritesIsRefused) {
  ZymPtr<XSpriteSetInstance> pSet = Palette(2);
  ASSERT_TRUE(pSet);
  ZymPtr<ImageMenuItem> p;
  const std::string log = vistest::Logged([&] {
    p = ImageMenuItem::Create("Image", "", pSet, 2, 0, XVector2f{20.0f, 10.0f}, XVector3{}, 24, m_pMenu);
  });
  EXPECT_FALSE(p);
  EXPECT_NE(std::string::npos, log.find("sprite 2 of a set of 2")) << log;
  EXPECT_EQ(0u, m_pMenu->GetChildCount());
}

// Drawing remembers in statics which set's arrays were fetched last, so rows of one set drawn in
// turn need not fetch them again. Closing a row forgets them, and the next draw of another row
// must fetch them anew.
TEST_F(PictureItemTest, ImageRowsOfOneSetShareTheFetchedArraysUntilOneIsCleanedUp) {
  ZymPtr<XSpriteSetInstance> pSet = Palette(2);
  ASSERT_TRUE(pSet);
  ZymPtr<ImageMenuItem> a = ImageMenuItem::Create("A", "", pSet, 0, 1, XVector2f{5.0f, 5.0f}, XVector3{}, 24, m_pMenu);
  ZymPtr<ImageMenuItem> b = ImageMenuItem::Create("B", "", pSet, 1, 2, XVector2f{5.0f, 5.0f}, XVector3{}, 24, m_pMenu);
  ASSERT_TRUE(a && b);
  // Statics outlast a test, so the first draw is made to start with nothing fetched.
  ImageMenuItem::s_pCurrentSpriteSet = nullptr;
  a->GraphicUpdate(0);
  EXPECT_EQ(pSet.Get(), ImageMenuItem::s_pCurrentSpriteSet);
  XCoord3f* pArrays = ImageMenuItem::s_pCurrentPositions;
  b->GraphicUpdate(0);
  EXPECT_EQ(pArrays, ImageMenuItem::s_pCurrentPositions);
  a->Close();
  EXPECT_EQ(nullptr, ImageMenuItem::s_pCurrentSpriteSet);
  b->GraphicUpdate(0);
  EXPECT_EQ(pSet.Get(), ImageMenuItem::s_pCurrentSpriteSet);
  // Frame 2 in sprite 1 shows that the second row's write reached the set after the new fetch.
  EXPECT_EQ(2, pSet->EditSpriteFrames()[1]);
}

// The first number of the size is a half width, as 50 gives a width of 100, but the second is the
// whole height: 30 gives an item size of 30. When asked to hang below, the mesh is placed that
// full height down.
TEST_F(PictureItemTest, AMeshRowHangsItsHeightBelowWhenAsked) {
  LoadMesh("Ball", {});
  for (bool bBelow : {false, true}) {
    SCOPED_TRACE(bBelow);
    ZymPtr<IXResourceInstance> pInstance;
    // Each pass takes an instance of its own, because the row moves, scales and hides it.
    ASSERT_EQ(ZYM_OK, GRM::CreateInstance("Ball", pInstance, 24, false));
    ZymPtr<XMeshInstance> pMesh(static_cast<XMeshInstance*>(pInstance.Get()));
    ZymPtr<MeshMenuItem> p = MeshMenuItem::Create("Mesh", "Mesh.Key", XVector2f{50.0f, 30.0f}, XVector2f{2.0f, 3.0f},
                                                  pMesh, m_pMenu, bBelow);
    ASSERT_TRUE(p);
    EXPECT_EQ(bBelow ? -30.0f : 0.0f, pMesh->GetPosition().y) << "placed at creation";
    // The scale has two numbers, and z stays 1.
    EXPECT_EQ(V(XVector3{2.0f, 3.0f, 1.0f}), V(pMesh->GetScale()));
    EXPECT_TRUE(pMesh->GetVisibility());
    // The mesh hangs on the row's window part, while pResource, checked further down, gives null.
    EXPECT_EQ(p->GetWindowPart().GetResource(), pMesh->GetParent());
    EXPECT_EQ(100.0f, p->GetWidth());
    p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
    EXPECT_EQ(30.0f, p->GetItemSize()) << "no padding";
    EXPECT_EQ(nullptr, p->pResource());
    // An offset moves the mesh from its place in the row.
    p->SetMeshOffset(XVector3{1.0f, 10.0f, 2.0f});
    p->GraphicUpdate(0);
    // With the height below, y is -30 + 10 = -20; otherwise it is 10.
    EXPECT_EQ(V(XVector3{1.0f, (bBelow ? -30.0f : 0.0f) + 10.0f, 2.0f}), V(pMesh->GetPosition()));
    p->Hide();
    p->GraphicUpdate(0);
    EXPECT_FALSE(pMesh->GetVisibility());
    p->Close();
  }
}

// Each window gets its mesh before it is added to its parent, and the outer one is added first.
// The inner mesh can then be hung on the outer mesh as soon as its window is added.
TEST_F(PictureItemTest, AMeshWindowCarriesItsMeshOnTheParentsGraphic) {
  LoadMesh("Ball", {});
  ZymPtr<IXResourceInstance> pParentMesh, pMesh;
  ASSERT_EQ(ZYM_OK, GRM::CreateInstance("Ball", pParentMesh, 24, false));
  ASSERT_EQ(ZYM_OK, GRM::CreateInstance("Ball", pMesh, 24, false));
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_MeshWindow);
  ZymPtr<MeshWindow> pOuter(pObject ? ZymFromPrimaryInterface<MeshWindow>(pObject.Get()) : nullptr);
  pObject = ZymInternalCreateInstance(CLSID_MeshWindow);
  ZymPtr<MeshWindow> pInner(pObject ? ZymFromPrimaryInterface<MeshWindow>(pObject.Get()) : nullptr);
  ASSERT_TRUE(pOuter && pInner);
  pOuter->SetMesh(pParentMesh);
  m_pMenu->AddChildWindow(pOuter.Get());
  pInner->SetMesh(pMesh);
  pInner->SetRelativePosition(XVector3{4.0f, 5.0f, 0.0f});
  pOuter->AddChildWindow(pInner.Get());
  // Unlike the mesh row, a mesh window does give its mesh as its resource.
  EXPECT_EQ(pParentMesh.Get(), pOuter->pResource());
  EXPECT_EQ(pParentMesh.Get(), pMesh->GetParent()) << "hung on the parent's mesh";
  pInner->GraphicUpdate(0);
  EXPECT_EQ(V(XVector3{4.0f, 5.0f, 0.0f}), V(pMesh->GetPosition()));
  EXPECT_TRUE(pMesh->GetVisibility());
  // The inner window is not hidden itself. Its own draw must find that the parent is, and hide the
  // mesh.
  pOuter->Hide();
  pInner->GraphicUpdate(0);
  EXPECT_FALSE(pMesh->GetVisibility());
}

// Size, visibility and frames set before a bitmap exists are held as pending and applied when
// adding the window to the menu creates the bitmap. The name therefore has to be set before
// AddChildWindow.
TEST_F(PictureItemTest, ABitmapWindowKeepsSettingsMadeBeforeItsBitmap) {
  LoadBitmap("Icon");
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BitmapMenuItem);
  ZymPtr<BitmapMenuItem> p(pObject ? ZymFromPrimaryInterface<BitmapMenuItem>(pObject.Get()) : nullptr);
  ASSERT_TRUE(p);
  p->SetSize(XVector2f{30.0f, 20.0f});
  p->Hide();
  // Frame 1 is shown at rest and frame 3 while the cursor is over the window.
  p->SetFrames(1, 3);
  EXPECT_TRUE(p->IsSizePending());
  EXPECT_TRUE(p->IsVisibilityPending());
  EXPECT_EQ(V(XVector2f{30.0f, 20.0f}), V(p->GetSize()));

  p->m_strBitmapName = "Icon";
  m_pMenu->AddChildWindow(p.Get());
  XBitmapInstance* pBitmap = p->GetBitmap();
  ASSERT_NE(nullptr, pBitmap);
  EXPECT_EQ("BitmapMenuItem", std::string(p->GetIdentifier().c_str()));
  EXPECT_FALSE(pBitmap->GetVisibility()) << "comes up hidden";
  EXPECT_EQ(V(XVector2f{30.0f, 20.0f}), V(p->GetSize())) << "at the given size";
  // The scale is half the width: 30 / 2 = 15.
  EXPECT_EQ(15.0f, pBitmap->GetScale().x);
  EXPECT_EQ(1, pBitmap->GetFrame());
  EXPECT_FALSE(p->IsSizePending() || p->IsVisibilityPending() || p->IsFramePending());
  p->Show();
  p->OnCursorOver();
  EXPECT_EQ(3, pBitmap->GetFrame());
  EXPECT_TRUE(pBitmap->GetVisibility());
  p->OnCursorOut();
  EXPECT_EQ(1, pBitmap->GetFrame());

  // Another picture in place of the first, at the same place.
  pBitmap->SetPosition(XVector3{3.0f, 4.0f, 0.0f}, false);
  // This puts a new bitmap in place of the old one, so the earlier pointer is not used again and
  // each check asks for the bitmap anew.
  ASSERT_TRUE(p->CreateResource());
  EXPECT_NE(nullptr, p->GetBitmap());
  EXPECT_EQ(V(XVector3{3.0f, 4.0f, 0.0f}), V(p->GetBitmap()->GetPosition()));
  EXPECT_EQ(p->GetWindowPart().GetResource(), p->GetBitmap()->GetParent());
}

// The window is still added when its bitmap cannot be found. Each call after that works on a null
// bitmap, and the size is answered from what was set.
TEST_F(PictureItemTest, ABitmapWindowWithoutItsBitmapKeepsItsSizeAndHandlers) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BitmapMenuItem);
  ZymPtr<BitmapMenuItem> p(pObject ? ZymFromPrimaryInterface<BitmapMenuItem>(pObject.Get()) : nullptr);
  ASSERT_TRUE(p);
  p->m_strBitmapName = "NoSuchBitmap";
  p->SetSize(XVector2f{30.0f, 20.0f});
  const std::string log = vistest::Logged([&] { m_pMenu->AddChildWindow(p.Get()); });
  EXPECT_NE(std::string::npos, log.find("NoSuchBitmap")) << log;
  EXPECT_EQ(nullptr, p->GetBitmap());
  p->SetCallbackOnLMB(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  p->OnCursorOver();
  p->OnCursorOut();
  p->SetFrames(2, 3);
  p->GraphicUpdate(0);
  EXPECT_EQ(V(XVector2f{30.0f, 20.0f}), V(p->GetSize()));
  p->OnLMB();
  // The click only queues the callback; draining the queue runs it. The single "a" also shows that
  // the cursor calls queued nothing.
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a"}), m_Recorder.m_Runs);
}

// The names, the bound variable and the properties are set before the selector is added, after
// which its image and arrows must exist.
TEST_F(PictureItemTest, AnImageSelectorStepsThroughItsImagesWithSoundSix) {
  LoadArrows();
  LoadBitmap("Pic0");
  LoadBitmap("Pic1");
  LoadBitmap("Pic2");
  LoadTexts({{"Sel.Label", "Ball"}});
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ImageSelector);
  ZymPtr<ImageSelector> p(pObject ? ZymFromPrimaryInterface<ImageSelector>(pObject.Get()) : nullptr);
  ASSERT_TRUE(p);
  const char* names[] = {"Pic0", "Pic1", "Pic2"};
  unsigned bound = 0;
  p->SetProperties("Selector", "Sel.Label", kTextJustification_Left, 10.0f, 200.0f, 0.5f, 24, m_pMenu);
  // The local array outlives the steps below, which go through it by index.
  p->SetImageNames(names, 3);
  p->SetBoundValue(&bound);
  p->SetImageOffsetRatio(0.5f);
  m_pMenu->AddChildWindow(p.Get());
  ASSERT_NE(nullptr, p->GetImage());
  ASSERT_NE(nullptr, p->GetArrowSprites());
  EXPECT_STREQ("Pic0", p->GetImage()->GetDescriptor()->GetResourceID());

  const std::string six = SoundsIn(vistest::Logged([] { FrontendMan::PlaySound(6); }));
  ASSERT_NE(std::string::npos, six.find("Audio/"));
  // Left from the first of three images wraps to the last, index 2, and the right step after it
  // wraps back to 0.
  EXPECT_EQ(six, SoundsIn(vistest::Logged([&] { p->OnLeft(); })));
  EXPECT_EQ(2u, bound);
  EXPECT_STREQ("Pic2", p->GetImage()->GetDescriptor()->GetResourceID());
  EXPECT_EQ(six, SoundsIn(vistest::Logged([&] { p->OnRight(); })));
  EXPECT_EQ(0u, bound);

  // As in the option row, LogicUpdate reads the variable and holds 9 to the last index, 2.
  bound = 9;
  p->LogicUpdate(0);
  EXPECT_EQ(2u, p->GetCurrentIndex()) << "beyond the list: the last image";
  p->GraphicUpdate(0);
  // Width 200, ratio 0.5: 200 * 0.5 * 0.5 - 8 right and 8 up of the row.
  EXPECT_EQ(V(XVector3{42.0f, 8.0f, 0.0f}), V(p->GetImage()->GetPosition()));
}

}  // namespace
