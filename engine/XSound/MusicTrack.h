// A music track of the track manager. On this platform music plays as a
// category-0 sound, so every operation of a track does nothing and returns 0.
#pragma once

#include "XBase/ZymBase.h"

class MusicTrack {
 public:
  virtual ~MusicTrack() = default;

  virtual ZRESULT Reset(uint32_t) { return ZYM_OK; }
  virtual ZRESULT Alloc() { return ZYM_OK; }
  virtual ZRESULT Free() { return ZYM_OK; }
  virtual ZRESULT LoadTrack(const char*, uint8_t*, uint32_t) { return ZYM_OK; }
  virtual ZRESULT LoadTrack(const char*, const char*) { return ZYM_OK; }
  virtual ZRESULT UnloadTrack() { return ZYM_OK; }
  virtual ZRESULT SetLoops(int) { return ZYM_OK; }
  virtual ZRESULT GetRemainingLoops(int) { return ZYM_OK; }
  virtual ZRESULT GetDurationSecs() { return ZYM_OK; }
  virtual ZRESULT PlayTrack() { return ZYM_OK; }
  virtual ZRESULT StopTrack() { return ZYM_OK; }
};
