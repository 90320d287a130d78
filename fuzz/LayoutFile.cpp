// Any bytes parsed as a front-end layout file into a screen: the Screen
// block's options, static texts, window, list and dual list boxes, nested
// to any depth, and blocks of boxes not built yet. After each input the
// windows the layout made are removed again, so inputs do not pile up; the
// parse must keep within its line array and the layer counter, and every
// window must end up under the screen's root window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "widgets/FrontEndParserMan.h"

namespace LayoutFileFuzz {

namespace {

ZymPtr<BaseScreen> s_pScreen;

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, nullptr, nullptr, Fuzz::SnapshotUnits::kAllEngine);
  Fuzz::StartGraphicsOnce();
  if (!Fuzz::SnapshotTaskMan()) std::abort();
  s_pScreen = Fuzz::Make<BaseScreen>();
  if (!s_pScreen) std::abort();
  s_pScreen->Initialize();
  if (!s_pScreen->GetRootWindow()) std::abort();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  BaseWindow* pRoot = s_pScreen->GetRootWindow();
  const uint8_t firstLayer = s_pScreen->GetFirstLayer();
  const bool bRead = FrontEndParserMan::ParseBuffer(reinterpret_cast<const char*>(pData), uint32_t(size), pRoot,
                                                    s_pScreen.Get(), "fuzz input");
  Fuzz::CountTaken(bRead);
  // A refused layout builds nothing.
  if (!bRead && pRoot->GetChildCount() != 0) std::abort();
  for (uint32_t i = 0; i < pRoot->GetChildCount(); ++i)
    if (!pRoot->GetChild(i) || pRoot->GetChild(i)->GetParent() != pRoot) std::abort();
  while (pRoot->GetChildCount()) pRoot->RemoveChildWindow(pRoot->GetChild(0));
  s_pScreen->SetFirstLayer(firstLayer);
  return 0;
}

}  // namespace

}  // namespace LayoutFileFuzz

ZYM_FUZZ_TARGET(LayoutFile, LayoutFileFuzz::TestOneInput, LayoutFileFuzz::Initialize);
