// net::hStatsEditor: the handle of a statistics editor, through which the
// match's after-game statistics, the account set-up and the clan screens
// write a gamer's record and rating to a board.
#pragma once

#include <cstdint>

#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tStatsEditor.h"

namespace net {

class hClan;

// Empty at start; the online account set-up gives it an empty text once it
// has reset a new account's records. Nothing in the layer reads it. Never
// destroyed, like the layer's well-known handles.
extern hString& g_reset_stats_hack;

class hStatsEditor : public hTaskOf<tStatsEditor> {
 public:
  enum eSaveMode : int32_t {
    kSaveMode_0 = 0,
    kSaveMode_1 = 1,
  };

  hStatsEditor() = default;

  // Releases what the handle held; makes a record of the schema (an empty
  // schema leaves the handle empty), then an editor of the gamer on the
  // board, opened and stepped once: without bLoad it is open on return.
  void Init(const hGamer& gamer, uint64_t board, const hDataDesc& schema, bool bLoad);
  // 0 for an empty handle; nothing is set on one.
  void SetRating(int64_t rating);
  int64_t GetRating() const { return Get() ? Get()->GetRating() : 0; }
  // The record (empty for an empty handle).
  hDataPage GetDataPage() const { return hDataPage(Get() ? Get()->GetDataPage() : nullptr); }
  // Forwards to the editor with the clan's id (0 for an empty clan).
  void Save(eSaveMode mode, const hClan& clan);
};

}  // namespace net
