/*
 * Makes, plays, stops and frees the music track through one global manager, which registers itself
 * in c_pTheInstance. Stopping a track leaves it current; only destroying it clears the pointer.
 */
#include "XSound/TrackMan.h"

#include <new>

#include "XSound/MusicTrack.h"

TrackMan* TrackMan::c_pTheInstance = nullptr;
TrackMan m_TrackMan;

TrackMan::TrackMan() {
  ZYM_ASSERT(c_pTheInstance == nullptr);
  c_pTheInstance = this;
}

TrackMan::~TrackMan() {
  ZYM_ASSERT(c_pTheInstance != nullptr);
  c_pTheInstance = nullptr;
  delete m_pCurrentTrack;
  m_pCurrentTrack = nullptr;
}

MusicTrack* TrackMan::CreateTrack() {
  if (!m_pCurrentTrack) m_pCurrentTrack = new (std::nothrow) MusicTrack();
  return m_pCurrentTrack;
}

ZRESULT TrackMan::DestroyTrack(MusicTrack* pTrack) {
  ZYM_ASSERT(pTrack != nullptr);
  pTrack->UnloadTrack();
  // Without this the manager's destructor would delete the same track a second time, and
  // CreateTrack would return a freed one.
  if (pTrack == m_pCurrentTrack) m_pCurrentTrack = nullptr;
  delete pTrack;
  return ZYM_OK;
}

ZRESULT TrackMan::PlayTrack(MusicTrack* pTrack) {
  ZYM_ASSERT(pTrack != nullptr);
  m_pCurrentTrack = pTrack;
  pTrack->PlayTrack();
  return ZYM_OK;
}

ZRESULT TrackMan::StopTrack(MusicTrack* pTrack) {
  ZYM_ASSERT(pTrack != nullptr);
  pTrack->StopTrack();
  return ZYM_OK;
}
