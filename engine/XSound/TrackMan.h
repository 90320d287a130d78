// The music track manager: one global object, m_TrackMan, that owns the one
// music track from its creation until it is destroyed.
#pragma once

#include "XBase/ZymBase.h"

class MusicTrack;

class TrackMan {
 public:
  // A second manager is an invariant violation.
  TrackMan();
  virtual ~TrackMan();
  TrackMan(const TrackMan&) = delete;
  TrackMan& operator=(const TrackMan&) = delete;

  // The current track, made when there is none.
  MusicTrack* CreateTrack();
  // Unloads and frees the track; the current track becomes null when it
  // was that one.
  virtual ZRESULT DestroyTrack(MusicTrack* pTrack);
  // Makes the track current and plays it.
  virtual ZRESULT PlayTrack(MusicTrack* pTrack);
  virtual ZRESULT StopTrack(MusicTrack* pTrack);
  virtual ZRESULT Initialize() { return ZYM_OK; }

  MusicTrack* GetCurrentTrack() const { return m_pCurrentTrack; }

  static TrackMan* c_pTheInstance;

 private:
  MusicTrack* m_pCurrentTrack = nullptr;
};

extern TrackMan m_TrackMan;
