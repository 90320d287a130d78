// A test's listener to the play's events (PlayEvents) for the lifetime of
// the object: derive a fake from it and override the events it records.
//   class Lines : public ScopedPlayListener {
//     void OnCommentary(const XString& text, bool, bool) override { ... }
//   };
#pragma once

#include "base/PlayEvents.h"

class ScopedPlayListener : public PlayEventListener {
 public:
  ScopedPlayListener() { PlayEvents::Listen(this); }
  ~ScopedPlayListener() { PlayEvents::Unlisten(this); }
  ScopedPlayListener(const ScopedPlayListener&) = delete;
  ScopedPlayListener& operator=(const ScopedPlayListener&) = delete;
};
