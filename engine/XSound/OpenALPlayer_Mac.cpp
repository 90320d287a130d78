/*
 * Streams WAV files through a fixed set of OpenAL voices. Play picks a voice and StartFile only
 * opens the file and sets the voice up; the next Update fills and queues the first block and
 * starts the source. Later passes keep the queue filled until the file ends and the source runs
 * out, and FinishVoice then frees the voice and tells the instance. Initialize has to come first,
 * because the voice count is 0 until then and every sound is dropped.
 */
#include "XSound/OpenALPlayer_Mac.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "XSound/SoundInstance.h"

OpenALPlayer_Mac* OpenALPlayer_Mac::c_pTheInstance = nullptr;

namespace {

void LogLine(const char* pText) { g_Global_LogContext.Message() << pText << "\n"; }

void LogLine(const char* pText, const char* pPath) { g_Global_LogContext.Message() << pText << pPath << "\n"; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

OpenALPlayer_Mac::OALVoice::OALVoice() {
  for (int16_t*& p : m_pBlocks) {
    // 32768 bytes hold 16384 16-bit samples, exactly one refill: 16384 mono or 8192 stereo frames.
    // kBlockBytes and kRefillSamples must change together, or a read could run past the block.
    p = static_cast<int16_t*>(zyMemAlloc(kBlockBytes, nullptr));
    ZYM_ASSERT(p != nullptr);
  }
}

OpenALPlayer_Mac::OALVoice::~OALVoice() {
  for (int16_t* p : m_pBlocks) zyMemFree(p);
}

OpenALPlayer_Mac::~OpenALPlayer_Mac() = default;

// Making the player opens no device; that waits for Initialize.
OpenALPlayer_Mac* OpenALPlayer_Mac::GetInstance() {
  if (!c_pTheInstance) {
    c_pTheInstance = new (std::nothrow) OpenALPlayer_Mac();
    ZYM_ASSERT(c_pTheInstance != nullptr);
  }
  return c_pTheInstance;
}

const OpenALPlayer_Mac::OALVoice& OpenALPlayer_Mac::GetVoice(uint32_t index) const {
  ZYM_ASSERT(index < kVoiceCount);
  return m_voices[index];
}

float OpenALPlayer_Mac::GetCategoryGain(uint32_t category) const {
  ZYM_ASSERT(category < kAudioCategory_Count);
  return m_fCategoryGains[category];
}

void OpenALPlayer_Mac::SetCategoryGain(uint32_t category, float gain) {
  ZYM_ASSERT(category < kAudioCategory_Count);
  m_fCategoryGains[category] = gain;
}

void OpenALPlayer_Mac::Initialize() {
  if (m_nVoiceCount != 0) return;
  LogLine("OAL: Initializing OpenAL and creating a device");
  // Set before the device is tried, so a failed start also counts as initialised: later calls
  // return at once, and IsSilent can tell a player without sources from one not yet started.
  m_nVoiceCount = kVoiceCount;
  m_pDevice = alcOpenDevice(nullptr);
  if (m_pDevice) {
    m_pContext = alcCreateContext(m_pDevice, nullptr);
    // The al calls below act on the current context, so it has to be made current before any
    // source is generated.
    if (m_pContext) alcMakeContextCurrent(m_pContext);
    if (!m_pContext || alcGetError(m_pDevice) != ALC_NO_ERROR) {
      LogLine("OAL: Error creating context");
    } else {
      LogLine("OAL: Succeeded");
      for (OALVoice& v : m_voices) {
        // OpenAL holds an error until it is read. Reading it here drops an older one, so the check
        // below judges only alGenSources. The same pattern recurs throughout.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) continue;
        alSourcef(source, AL_PITCH, 1.0f);
        alSourcef(source, AL_GAIN, 1.0f);
        alGenBuffers(kBufferCount, v.m_nBuffers);
        if (alGetError() != AL_NO_ERROR) {
          // A voice without all its buffers is never used.
          alDeleteSources(1, &source);
          alGetError();
          continue;
        }
        // Stored last, once the buffers exist too, so HasSource is true only for a voice that can
        // stream.
        v.m_nSource = source;
      }
    }
  } else {
    LogLine("OAL: No audio device: sounds are not played");
  }
  for (float& g : m_fCategoryGains) g = 1.0f;
}

// The voice count stays as it is, so a later Initialize does nothing and IsSilent reports true
// from here on.
void OpenALPlayer_Mac::CloseDevice() {
  std::lock_guard<std::mutex> guard(m_lock);
  for (OALVoice& v : m_voices) {
    if (v.HasSource()) {
      alGetError();
      // The order matters: a buffer still attached to a source cannot be deleted. Stopping the
      // source and setting its buffer to 0 releases the whole queue first.
      alSourceStop(v.m_nSource);
      alSourcei(v.m_nSource, AL_BUFFER, 0);
      alDeleteSources(1, &v.m_nSource);
      alDeleteBuffers(kBufferCount, v.m_nBuffers);
      alGetError();
    }
    if (v.m_pFile) v.m_pFile->Close();
    v.m_pFile = nullptr;
    v.m_pInstance = nullptr;
    v.m_bActive = false;
    v.m_nSource = 0;
    for (ALuint& b : v.m_nBuffers) b = 0;
  }
  if (m_pContext) {
    // The context is detached before it is destroyed, since a current context must not be
    // destroyed, and the device can close only after its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    m_pContext = nullptr;
  }
  if (m_pDevice) {
    alcCloseDevice(m_pDevice);
    m_pDevice = nullptr;
    LogLine("OAL: Device closed");
  }
}

bool OpenALPlayer_Mac::IsSilent() const {
  for (uint32_t i = 0; i < m_nVoiceCount; ++i)
    if (m_voices[i].HasSource()) return false;
  // A count of 0 means Initialize has not run, which is not reported as silent.
  return m_nVoiceCount != 0;
}

ZRESULT OpenALPlayer_Mac::Play(const char* pPath, SoundInstance* pInstance, eAudioCategory category) {
  ZYM_ASSERT(category < kAudioCategory_Count);
  if (category == kAudioCategory_Music) {
    // Music always takes voice 0 and replaces what plays there.
    OALVoice& v = m_voices[0];
    if (m_nVoiceCount > 0 && v.HasSource()) {
      v.m_nCategory = kAudioCategory_Music;
      // The old sound ends, and its instance is told, before the new file is opened. If that file
      // is then refused, voice 0 is left idle.
      if (v.m_bActive) StopVoice(v);
      return StartFile(v, pPath, pInstance, category);
    }
  } else {
    for (uint32_t i = 1; i < m_nVoiceCount; ++i) {
      OALVoice& v = m_voices[i];
      if (v.m_bActive || !v.HasSource()) continue;
      // UpdateVoice looks up the gain by this category on each pass.
      v.m_nCategory = category;
      ZRESULT r = StartFile(v, pPath, pInstance, category);
      // Only a sound that started is playing; a refused one was already
      // told that it stopped.
      if (r >= 0 && pInstance) pInstance->SetFlag(SoundInstance::kFlagPlaying, true);
      return r;
    }
  }
  // No voice: the sound is dropped.
  if (pInstance) pInstance->NotifySoundHasStopped();
  return ZYM_OK;
}

ZRESULT OpenALPlayer_Mac::StartFile(OALVoice& v, const char* pPath, SoundInstance* pInstance, eAudioCategory category) {
  // The longest path accepted is 1023 characters, which with its NUL just fills m_szPath.
  if (!pPath || std::strlen(pPath) >= kPathSize) {
    LogLine("Error opening file: ", pPath ? pPath : "");
    if (pInstance) pInstance->NotifySoundHasStopped();
    return ZYM_E_FAIL;
  }
  // The voice's state is written only after a successful open, so a refused file leaves the voice
  // inactive and free for the next sound.
  int32_t r = v.m_reader.Open(pPath);
  if (r < 0) {
    // Files with more than two channels are refused as bad data.
    LogLine(r == kWavErrChannels ? "Bad data from: " : "Error opening file: ", pPath);
    if (pInstance) pInstance->NotifySoundHasStopped();
    return ZYM_E_FAIL;
  }
  v.m_bActive = true;
  // Nothing is queued yet. The first block goes into buffer 0 on the next pass of UpdateVoice.
  v.m_nCurrentBuffer = 0;
  v.m_bLoop = false;
  v.m_pInstance = pInstance;
  v.m_pFile = &v.m_reader;
  v.m_nSampleRate = WavReader::kClientRate;
  v.m_nChannels = v.m_reader.GetChannels();
  std::memcpy(v.m_szPath, pPath, std::strlen(pPath) + 1);
  if ((pInstance && pInstance->GetFlag(SoundInstance::kFlagLooping)) || category == kAudioCategory_Music)
    v.m_bLoop = true;
  v.m_nFormat = v.m_nChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  float gain = m_fCategoryGains[category];
  if (pInstance) gain = Clamp(pInstance->GetVolume() * gain, 0.0f, 1.0f);
  v.m_fGain = gain;
  alGetError();
  alSourcef(v.m_nSource, AL_GAIN, gain);
  // Sources are reused, so a pitch that UpdatePitch set for the voice's previous sound is cleared
  // here.
  alSourcef(v.m_nSource, AL_PITCH, 1.0f);
  alGetError();
  return ZYM_OK;
}

void OpenALPlayer_Mac::Update() {
  // The mutex is not recursive and instances are told of their end while it is held, so a
  // notification must not call Update or CloseDevice.
  std::lock_guard<std::mutex> guard(m_lock);
  for (uint32_t i = 0; i < m_nVoiceCount; ++i) {
    if (m_voices[i].m_bActive) UpdateVoice(m_voices[i]);
  }
}

// Adds at most one block per pass, so a new sound needs three passes to fill its queue. A full
// stereo block of 8192 frames lasts about 0.19 s at 44.1 kHz, and passes must come more often than
// that to keep the queue from running dry.
void OpenALPlayer_Mac::UpdateVoice(OALVoice& v) {
  bool bRewound = false;
  for (;;) {
    // The voice follows its category's gain.
    float sourceGain = 0.0f;
    alGetError();
    alGetSourcef(v.m_nSource, AL_GAIN, &sourceGain);
    alGetError();
    float gain = m_fCategoryGains[v.m_nCategory];
    if (gain != v.m_fGain || gain != sourceGain) {
      v.m_fGain = gain;
      alSourcef(v.m_nSource, AL_GAIN, gain);
      alGetError();
    }
    // Played buffers still count as queued, so they are taken off before the count is read.
    // Otherwise a full queue would never be seen to have room.
    FreeProcessedBuffers(v);
    ALint queued = BuffersQueued(v);
    if (queued >= (ALint)kBufferCount) return;
    if (FillBuffer(v)) {
      QueueBuffer(v);
      if (queued == 0) {
        // A new sound, or a source whose queue ran dry: (re)start it.
        ALint state = 0;
        alGetError();
        alGetSourcei(v.m_nSource, AL_SOURCE_STATE, &state);
        alGetError();
        if (state != AL_PLAYING) {
          alSourcePlay(v.m_nSource);
          ALenum err = alGetError();
          if (err != AL_NO_ERROR && err != AL_INVALID_NAME && err != AL_INVALID_OPERATION) LogLine("Unknown error");
        }
      }
      // The index runs 0, 1, 2, 0 in the order the source plays the buffers, so with fewer than
      // three queued the next slot is one the source has already given back.
      v.m_nCurrentBuffer = (v.m_nCurrentBuffer + 1) % kBufferCount;
      return;
    }
    // End of the file. A looping voice rewinds and fills the seam in this
    // pass; a file that yields nothing even from its start ends instead.
    if (v.m_bLoop && !bRewound) {
      v.m_pFile->SeekToStart();
      bRewound = true;
      continue;
    }
    // With no data left, the source's state decides. Stopped means the last block has played out,
    // and initial with an empty queue means that nothing was ever started; both end the voice.
    // While it is still playing, the voice stays active and is looked at again on the next pass.
    ALint state = 0;
    alGetError();
    alGetSourcei(v.m_nSource, AL_SOURCE_STATE, &state);
    alGetError();
    if (state == AL_STOPPED || (state == AL_INITIAL && queued == 0)) {
      FinishVoice(v);
    } else if (state != AL_INITIAL && state != AL_PLAYING) {
      LogLine("Unknown state");
    }
    return;
  }
}

bool OpenALPlayer_Mac::FillBuffer(OALVoice& v) {
  int16_t* pBlock = v.m_pBlocks[v.m_nCurrentBuffer];
  // Clears the part that may be sent as padding. A last read of 100 stereo frames gives 400 bytes,
  // 4096 are uploaded, and the other 3696 must be silence instead of remains of an earlier block.
  std::memset(pBlock, 0, kMinBufferBytes);
  uint32_t frames = 0;
  // The request is in frames, so the sample count is divided by the channels. A read error counts
  // as the end of the file.
  if (!v.m_pFile || v.m_pFile->Read(pBlock, kRefillSamples / v.m_nChannels, &frames) < 0) frames = 0;
  if (frames == 0) return false;
  uint32_t bytes = frames * v.m_nChannels * 2;
  if (bytes < kMinBufferBytes) bytes = kMinBufferBytes;
  alGetError();
  alBufferData(v.m_nBuffers[v.m_nCurrentBuffer], v.m_nFormat, pBlock, (ALsizei)bytes, (ALsizei)v.m_nSampleRate);
  ALenum err = alGetError();
  if (err != AL_NO_ERROR) {
    XTextStream& out = g_Global_LogContext.Message();
    switch (err) {
      case AL_INVALID_VALUE:
        out << "AL_INVALID_VALUE\n"
            << "The size parameter is not valid for the format specified, the buffer is in use, or the data is a "
               "NULL pointer\n"
            << "Size: " << bytes << "\n";
        break;
      case AL_OUT_OF_MEMORY:
        out << "AL_OUT_OF_MEMORY\n";
        break;
      case AL_INVALID_ENUM:
        out << "AL_INVALID_ENUM\n";
        break;
      default:
        out << "Uknown error\n";
        break;
    }
    out << "File is: " << v.m_szPath << "\n";
  }
  return true;
}

// Queues the buffer FillBuffer has just loaded, so it has to run before the current index moves
// on.
void OpenALPlayer_Mac::QueueBuffer(OALVoice& v) {
  alGetError();
  alSourceQueueBuffers(v.m_nSource, 1, &v.m_nBuffers[v.m_nCurrentBuffer]);
  ALenum err = alGetError();
  if (err == AL_NO_ERROR) return;
  if (err == AL_INVALID_NAME)
    LogLine("invalid buffer name");
  else if (err == AL_INVALID_OPERATION)
    LogLine("invalid operation");
  else
    g_Global_LogContext.Message() << "uknown error: " << (int)err << "\n";
}

// The count includes buffers already played but not yet unqueued. It stays 0 if the query fails.
ALint OpenALPlayer_Mac::BuffersQueued(OALVoice& v) {
  ALint queued = 0;
  alGetError();
  alGetSourcei(v.m_nSource, AL_BUFFERS_QUEUED, &queued);
  alGetError();
  return queued;
}

void OpenALPlayer_Mac::FreeProcessedBuffers(OALVoice& v) {
  ALint processed = 0;
  alGetError();
  alGetSourcei(v.m_nSource, AL_BUFFERS_PROCESSED, &processed);
  alGetError();
  if (processed <= 0) return;
  // Attempts that find nothing to unqueue fail harmlessly.
  for (uint32_t i = 0; i < kBufferCount; ++i) {
    // The returned name is not needed: m_nBuffers keeps all three, and the current index picks the
    // next one to fill.
    ALuint buffer = 0;
    alSourceUnqueueBuffers(v.m_nSource, 1, &buffer);
    alGetError();
  }
}

// Looks at the music voice too. A null instance matches the first active voice that was started
// without one; no match does nothing.
void OpenALPlayer_Mac::Stop(const char*, SoundInstance* pInstance) {
  for (uint32_t i = 0; i < m_nVoiceCount; ++i) {
    OALVoice& v = m_voices[i];
    if (v.m_bActive && v.m_pInstance == pInstance) {
      StopVoice(v);
      return;
    }
  }
}

void OpenALPlayer_Mac::StopVoice(OALVoice& v) {
  alGetError();
  // Stopping marks every queued buffer as processed, and only processed buffers can be unqueued.
  // The loop below then empties the queue, so the next file does not start behind old blocks.
  alSourceStop(v.m_nSource);
  alGetError();
  std::printf("----Sound stopped\n");
  ALint queued = BuffersQueued(v);
  for (ALint i = 0; i < queued; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(v.m_nSource, 1, &buffer);
    alGetError();
  }
  FinishVoice(v);
}

// Expects the source to have stopped already, since it changes only the voice's own state. The
// voice is marked free before the instance is told, so a Play made from that notification can find
// it available.
void OpenALPlayer_Mac::FinishVoice(OALVoice& v) {
  if (v.m_pFile) v.m_pFile->Close();
  v.m_pFile = nullptr;
  v.m_bActive = false;
  // The voice lets go of the instance before telling it: the notification
  // may release the instance's last reference.
  SoundInstance* pInstance = v.m_pInstance;
  v.m_pInstance = nullptr;
  if (pInstance) pInstance->NotifySoundHasStopped();
}

void OpenALPlayer_Mac::UpdatePitch(SoundInstance* pInstance) {
  if (!pInstance) return;
  // The music voice keeps its pitch.
  for (uint32_t i = 1; i < m_nVoiceCount; ++i) {
    OALVoice& v = m_voices[i];
    if (v.m_bActive && v.m_pInstance == pInstance) {
      alGetError();
      // AL_PITCH multiplies the playback rate, 2.0 being twice as fast. An instance pitch of 2.5
      // is sent as 2.0 and a negative one as 0.
      alSourcef(v.m_nSource, AL_PITCH, Clamp(pInstance->GetPitch(), 0.0f, 2.0f));
      alGetError();
      return;
    }
  }
}
