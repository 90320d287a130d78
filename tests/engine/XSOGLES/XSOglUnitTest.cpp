// The OpenGL back-end unit: its record, its start-up, the classes it
// registers, and the screen and render-surface records.
#include <gtest/gtest.h>

#include "OglTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglCompileAction.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglRenderSurface.h"
#include "XSOGLES/XOglScreen.h"
#include "XSOGLES/XOglWindow.h"
#include "XSOGLES/XSOglUnit.h"

namespace {

// The name is compared by content, but the GUID and the log context are compared by address: the
// record has to point at these very objects, and equal copies would fail.
TEST(XSOglUnit, Record) {
  EXPECT_STREQ(g_XSOglUnit.m_pName, "XSOgl");
  EXPECT_EQ(g_XSOglUnit.m_pGuid, &GUID_XSOgl);
  EXPECT_EQ(g_XSOglUnit.m_pContext, static_cast<IXUnitContext*>(&g_XSOgl_LogContext));
  EXPECT_EQ(g_XSOglUnit.m_bSystem, 1u);
}

// The names are compared as one ordered list, so adding, dropping or reordering a registered class
// fails here until the list is brought into step.
TEST(XSOglUnit, StartupRegistersTheBackEndClassesInOrder) {
  ogltest::StartEngine();
  EXPECT_EQ(ogltest::StartupClassNames(),
            std::vector<std::string>({"XOglWindow", "XOglScreen", "XOglRenderSurface", "XDrawAction", "XOglDrawAction",
                                      "XStateManager", "XOglContext", "XOglCompileAction", "XOglApiResourceManager"}));
  // Each is created by its class GUID and answers its interfaces.
  struct Expected {
    const _GUID* pClsid;
    const _GUID* pIid;
    ZymClass* pClass;
  };
  // A class with two interfaces has two rows, and each row gets an object of its own. Five of the
  // nine registered classes appear here; the other four are checked by name only.
  const Expected classes[] = {
      {&CLSID_XOglWindow, &IID_IXOglWindow, &XOglWindow::c_class},
      {&CLSID_XOglWindow, &IID_IXRenderTarget, &XOglWindow::c_class},
      {&CLSID_XOglScreen, &IID_IXOglScreen, &XOglScreen::c_class},
      {&CLSID_XOglScreen, &IID_IXScreen, &XOglScreen::c_class},
      {&CLSID_XOglRenderSurface, &IID_IXOglRenderSurface, &XOglRenderSurface::c_class},
      {&CLSID_XOglRenderSurface, &IID_IXRenderTarget, &XOglRenderSurface::c_class},
      {&CLSID_XOglContext, &IID_IXOglRenderContext, &XOglContext::c_class},
      {&CLSID_XOglContext, &IID_IXRenderContext, &XOglContext::c_class},
      {&CLSID_XOglCompileAction, &IID_IXOglCompileAction, &XOglCompileAction::c_class},
  };
  for (const Expected& e : classes) {
    // The checks below read the same for every row, so the class name is added to a failure
    // message to tell the rows apart.
    SCOPED_TRACE(e.pClass->GetName());
    EXPECT_EQ(ZymGetVezed()->FindClass(*e.pClsid), e.pClass);
    ZymPtr<IUnknown> object(ZymInternalCreateInstance(*e.pClsid));
    ASSERT_TRUE(object);
    IUnknown* pInterface = nullptr;
    ASSERT_EQ(object->QueryInterface(*e.pIid, reinterpret_cast<void**>(&pInterface)), ZYM_OK);
    // A successful QueryInterface hands over a reference of its own. It is given back here, which
    // leaves the ZymPtr to release the object at the end of each round.
    pInterface->Release();
  }
  // The interfaces that end with GetClass give the class.
  ZymPtr<XOglContext> context(ZymCreate<XOglContext>());
  EXPECT_EQ(static_cast<IXOglRenderContext*>(context.Get())->GetClass(), &XOglContext::c_class);
  ZymPtr<XOglWindow> window(ZymCreate<XOglWindow>());
  EXPECT_EQ(static_cast<IXOglWindow*>(window.Get())->GetClass(), &XOglWindow::c_class);
  // The GUID is written out in numbers so that the test notices if the constant itself is changed.
  const _GUID drawAction = {0x45C3C918, 0x91B4, 0x4588, {0x8B, 0xFE, 0x3C, 0x49, 0x93, 0x77, 0x4A, 0x21}};
  EXPECT_EQ(IID_IXDrawAction, drawAction);
}

TEST(XOglScreen, AnswersAFixedSizeAndNoModes) {
  ogltest::StartEngine();
  ZymPtr<XOglScreen> screen(ZymCreate<XOglScreen>());
  unsigned int w = 0, h = 0;
  EXPECT_EQ(screen->GetSize(&w, &h), ZYM_OK);
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 480u);
  // Starting from 99 shows that the zero was written by the call and was not there before it.
  unsigned int count = 99;
  EXPECT_EQ(screen->ListPixelFormats(&count), ZYM_OK);
  EXPECT_EQ(count, 0u);
  count = 99;
  EXPECT_EQ(screen->ListDisplayModes(&count), ZYM_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(screen->GetDisplayMode(), nullptr);
  EXPECT_EQ(screen->SetDisplayMode(nullptr, 0), ZYM_E_NOTIMPL);
  EXPECT_EQ(screen->RestoreDisplayMode(), ZYM_E_NOTIMPL);
  EXPECT_EQ(screen->SetPosition(1, 2), ZYM_E_NOTIMPL);
  // The position is preset so that the check after the refused call can show that x was left as it
  // was.
  int x = 7, y = 8;
  EXPECT_EQ(screen->GetPosition(&x, &y), ZYM_E_NOTIMPL);
  EXPECT_EQ(x, 7);
}

TEST(XOglRenderSurface, KeepsItsScreenAndSize) {
  ogltest::StartEngine();
  ZymPtr<XOglRenderSurface> surface(ZymCreate<XOglRenderSurface>());
  // Both start at 1, so the zeros below must come from the surface, which has no size before
  // Initialize.
  unsigned int w = 1, h = 1;
  EXPECT_EQ(surface->GetSize(&w, &h), ZYM_OK);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(h, 0u);
  ZymPtr<XOglScreen> screen(ZymCreate<XOglScreen>());
  EXPECT_EQ(surface->Initialize(screen, 256, 128, nullptr), ZYM_OK);
  EXPECT_EQ(surface->GetScreen(), static_cast<IXScreen*>(screen.Get()));
  // One reference is the test's and one the surface's: the surface keeps its screen alive by
  // itself.
  EXPECT_EQ(screen->GetRefCount(), 2u);
  EXPECT_EQ(surface->GetPixelFormat(), nullptr);
  // Either pointer may be null here, and so may both, unlike XOglWindow::GetSize, which stops on a
  // null pointer.
  EXPECT_EQ(surface->GetSize(&w, nullptr), ZYM_OK);
  EXPECT_EQ(w, 256u);
  EXPECT_EQ(surface->GetSize(nullptr, &h), ZYM_OK);
  EXPECT_EQ(h, 128u);
  EXPECT_EQ(surface->GetSize(nullptr, nullptr), ZYM_OK);
  EXPECT_EQ(surface->CopyFrom(), ZYM_E_NOTIMPL);
  EXPECT_EQ(surface->CopyToImage(0, 0, 1, 1, nullptr, 0, 0), ZYM_E_NOTIMPL);
  // A new initialisation replaces the screen.
  EXPECT_EQ(surface->Initialize(nullptr, 1, 2, nullptr), ZYM_OK);
  EXPECT_EQ(surface->GetScreen(), nullptr);
  // The count falls from 2 to 1 because replacing the screen, even with null, gives back the
  // reference to the old one.
  EXPECT_EQ(screen->GetRefCount(), 1u);
}

}  // namespace
