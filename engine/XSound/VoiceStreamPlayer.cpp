/*
 * Feeds sample chunks to OpenAL sources, one per stream, made on first use. Queue takes back
 * played buffers, refuses the chunk if the stream is still full, then fills a recycled or new
 * buffer and restarts the source if needed. Accepted and dropped counts are in samples, not
 * buffers.
 */
#include "XSound/VoiceStreamPlayer.h"

#include <AL/alc.h>

VoiceStreamPlayer* VoiceStreamPlayer::GetInstance() {
  static VoiceStreamPlayer s_player;
  return &s_player;
}

bool VoiceStreamPlayer::Prepare(Stream& stream) {
  if (stream.m_nSource != 0) return true;
  if (!alcGetCurrentContext()) return false;
  // Clears any older error, so that the check below speaks only for alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return false;
  stream.m_nSource = source;
  return true;
}

void VoiceStreamPlayer::Reclaim(Stream& stream) {
  ALint processed = 0;
  alGetSourcei(stream.m_nSource, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0 && stream.m_nQueued > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(stream.m_nSource, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) break;
    stream.m_freeBuffers.push_back(buffer);
    --stream.m_nQueued;
  }
}

bool VoiceStreamPlayer::Queue(uint32_t index, const int16_t* pSamples, uint32_t count, uint32_t sampleRate) {
  if (index >= kMaxStreams) return false;
  Stream& stream = m_streams[index];
  if (count == 0 || !pSamples) return true;
  if (!Prepare(stream)) {
    stream.m_uDropped += count;
    return false;
  }
  // Reclaiming comes before the bound check: with 16 buffers queued and 3 played, 13 remain and
  // the chunk fits.
  Reclaim(stream);
  if (stream.m_nQueued >= kMaxQueuedBuffers) {
    stream.m_uDropped += count;
    return false;
  }
  ALuint buffer = 0;
  alGetError();
  if (!stream.m_freeBuffers.empty()) {
    buffer = stream.m_freeBuffers.back();
    stream.m_freeBuffers.pop_back();
  } else {
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
      stream.m_uDropped += count;
      return false;
    }
  }
  alBufferData(buffer, AL_FORMAT_MONO16, pSamples, (ALsizei)(count * sizeof(int16_t)), (ALsizei)sampleRate);
  alSourceQueueBuffers(stream.m_nSource, 1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    // The buffer was not queued, so it returns to the free list for the next chunk.
    stream.m_freeBuffers.push_back(buffer);
    stream.m_uDropped += count;
    return false;
  }
  ++stream.m_nQueued;
  stream.m_uAccepted += count;
  ALint state = 0;
  alGetSourcei(stream.m_nSource, AL_SOURCE_STATE, &state);
  // A source that has played out its queue stops, and queueing alone does not start it again.
  if (state != AL_PLAYING) alSourcePlay(stream.m_nSource);
  return true;
}

uint64_t VoiceStreamPlayer::GetAcceptedSamples(uint32_t index) const {
  return index < kMaxStreams ? m_streams[index].m_uAccepted : 0;
}

uint64_t VoiceStreamPlayer::GetDroppedSamples(uint32_t index) const {
  return index < kMaxStreams ? m_streams[index].m_uDropped : 0;
}
