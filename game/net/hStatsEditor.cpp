/*
 * Builds a statistics editor around a fresh data page and forwards rating and save calls to it.
 * Init stops with an empty handle when the page has no data or no editor could be made.
 */
#include "net/hStatsEditor.h"

#include <new>

#include "net/hClan.h"
#include "net/tGamer.h"

namespace net {

namespace {
// Placement new into static storage means no destructor is registered for exit, so the string
// stays usable while other statics are being destroyed.
hString& NeverDestroyedString() {
  alignas(hString) static unsigned char s_storage[sizeof(hString)];
  static hString* s_pHandle = ::new (s_storage) hString();
  return *s_pHandle;
}
}  // namespace

hString& g_reset_stats_hack = NeverDestroyedString();

void hStatsEditor::Init(const hGamer& gamer, uint64_t board, const hDataDesc& schema, bool bLoad) {
  Done();
  hDataPage page;
  page.Init(schema);
  if (!page.IsValid() || !page.Get()->HasData()) return;
  tStatsEditor* pEditor = tStatsEditor::Create(gamer.Get(), board, page.Get(), bLoad);
  if (!pEditor) return;
  pEditor->Open();
  Reset(pEditor);
  // The first step runs once the handle holds a reference on the editor.
  pEditor->Update();
}

void hStatsEditor::SetRating(int64_t rating) {
  if (tStatsEditor* p = Get()) p->SetRating(rating);
}

void hStatsEditor::Save(eSaveMode mode, const hClan& clan) {
  if (tStatsEditor* p = Get()) p->Save(mode, clan.GetId());
}

}  // namespace net
