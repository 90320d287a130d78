// VoiceStreamPlayer: plays streams of 16-bit mono samples handed in as they
// arrive (the voices of other players), one OpenAL source per stream, on
// the audio manager's device. Each stream keeps a bounded queue of buffers;
// samples past the bound, or handed in while no device is up, are dropped.
#pragma once

#include <AL/al.h>
#include <cstdint>
#include <vector>

class VoiceStreamPlayer {
 public:
  static constexpr uint32_t kMaxStreams = 4;
  // Buffers a stream may have waiting to play.
  static constexpr uint32_t kMaxQueuedBuffers = 16;

  // The player, made on the first call and kept for the whole run.
  static VoiceStreamPlayer* GetInstance();

  // Queues the samples on the stream and starts it when it stands; false
  // when they were dropped (no device, stream out of range, queue full).
  bool Queue(uint32_t stream, const int16_t* pSamples, uint32_t count, uint32_t sampleRate);
  // Samples accepted and dropped on the stream since the start.
  uint64_t GetAcceptedSamples(uint32_t stream) const;
  uint64_t GetDroppedSamples(uint32_t stream) const;

 private:
  struct Stream {
    ALuint m_nSource = 0;
    std::vector<ALuint> m_freeBuffers;
    uint32_t m_nQueued = 0;
    uint64_t m_uAccepted = 0;
    uint64_t m_uDropped = 0;
  };
  VoiceStreamPlayer() = default;
  // Makes the stream's source on first use; false without a context.
  bool Prepare(Stream& stream);
  // Takes back the buffers the source has played.
  void Reclaim(Stream& stream);

  Stream m_streams[kMaxStreams];
};
