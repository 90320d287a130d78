/*
 * Formats the rank in the first row of the first statistics viewer and keeps it as text.
 * Initialize finds the window, binds circle to Back and then calls Populate, which borrows the
 * grouping of the snapshot view screen. A static flag, raised by construction, lets one Back
 * through per screen built.
 */
#include "online/WiFiBoardSummaryScreen.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "net/tStatsIter.h"
#include "online/WiFiBoardSnapshotViewScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardSummaryScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x48C1B0E7, 0x5A26, 0x4D93, 0xBF18, 0x6E2C9A4D7105);
ZYM_INTERFACE_MAP(WiFiBoardSummaryScreen, ZYM_INTERFACE(IXSerializable));

bool WiFiBoardSummaryScreen::s_bBackPending = false;

WiFiBoardSummaryScreen::WiFiBoardSummaryScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  s_bBackPending = true;
}

WiFiBoardSummaryScreen::~WiFiBoardSummaryScreen() = default;

void WiFiBoardSummaryScreen::Initialize() {
  BaseScreen::Initialize();
  m_pWindow = GetRootWindow() ? GetRootWindow()->FindChild(kWindowName) : nullptr;
  if (!m_pWindow) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardSummaryScreen: the layout has no window \"%s\"\n", kWindowName);
    return;
  }
  m_pWindow->SetDefButtonText(XString("FEText.Back"));
  GetRootWindow()->SetCallbackOnCircle(FE::Bind(&WiFiBoardSummaryScreen::OnCancel, this));
  Populate();
}

void WiFiBoardSummaryScreen::Populate() {
  SetCursor(m_pWindow);
  // With no viewers counted, the first handle is not read and the texts stay empty.
  if (m_count <= 0) return;
  const net::tStatsIter it(m_viewers[0]);
  const uint64_t rank = it.GetRank();
  char text[WiFiBoardSnapshotViewScreen::kFormatSize];
  // The rank is unsigned, so one above INT64_MAX would turn negative in the cast; it is capped
  // first, and Format then writes 999,999,999.
  WiFiBoardSnapshotViewScreen::Format(text, rank > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(rank));
  m_texts[0] = text;
}

int32_t WiFiBoardSummaryScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void WiFiBoardSummaryScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiBoardSummaryScreen::OnCancel() {
  // A second Back would pop the screen underneath as well.
  if (!s_bBackPending) return;
  s_bBackPending = false;
  FrontEndService::Instance().ScreenStackPop(1);
}
