// The background's sound script: its entries, the sounds started with their
// clips and the volume envelopes.
#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSound/SoundInstance.h"
#include "backdrop/BaseBackground.h"
#include "backdrop/RevaruSoundScript.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "frontend/api/IFrontEnd.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

namespace {

// The sounds a script may name, compared without regard to case.
struct KnownSound {
  // Name as the script spells it; SameText compares it with the record's second token.
  const char* m_pName;
  SoundMan::BankID m_Bank;
  uint32_t m_uSound;
  // Whether the start of the sound also shakes the camera.
  bool m_bShake;
};
// LoadSoundScriptText takes the first entry that matches. Apart from case, only these exact
// spellings match, and any other name keeps the defaults set before the search.
constexpr KnownSound kKnownSounds[] = {{"Explosion1", SoundMan::kBank_Misc, 51, true},
                                       {"Explosion2", SoundMan::kBank_Misc, 46, true},
                                       {"Explosion3", SoundMan::kBank_Misc, 47, true},
                                       {"StartRount", SoundMan::kBank_Misc, 13, false},
                                       {"SuddentDeath", SoundMan::kBank_Misc, 14, false}};

// The file id of "RevaruSounds.txt" in the packed text data.
constexpr int32_t kScriptFileId = 12;

// Folds only the letters A to Z and stops at the first difference or at a shared terminator, so a
// prefix does not match: "Explosion" against "Explosion1" ends by comparing the terminator with
// '1'. Neither pointer may be null.
bool SameText(const char* pA, const char* pB) {
  for (;; ++pA, ++pB) {
    char a = *pA, b = *pB;
    if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = (char)(b - 'A' + 'a');
    if (a != b) return false;
    if (!a) return true;
  }
}

// The game clock counts in milliseconds; without a task manager the time reads as 0.
float GameClockSeconds() {
  return TaskMan::c_pTheInstance ? (float)TaskMan::c_pTheInstance->m_uGameClock / 1000.0f : 0.0f;
}

}  // namespace

void BaseBackground::LoadSoundScript() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  const char* pText = pParser ? pParser->GetFileBuffer(kScriptFileId) : nullptr;
  if (!pText) {
    g_PlobsVAZ_LogContext.Error().PrintF("BaseBackground: no RevaruSounds.txt; the backdrop plays no sounds\n");
    // The loader still runs without a text, because it zeroes the entry count and resets the
    // running sounds, which otherwise would go on using the entries of an earlier script.
    LoadSoundScriptText(nullptr, 0);
    return;
  }
  LoadSoundScriptText(pText, pParser->GetFileBufferSize(kScriptFileId));
}

// Replaces the whole entry table; records past kMaxSoundEntries are dropped. Running sounds refer
// to entries by index, so they are reset at the end, when those indices mean something else.
void BaseBackground::LoadSoundScriptText(const char* pText, uint32_t size) {
  m_uNumSoundEntries = 0;
  RevaruSoundScript script;
  script.Parse(pText, size);
  for (uint32_t i = 0; i < script.GetNumRecords() && m_uNumSoundEntries < kMaxSoundEntries; ++i) {
    const RevaruSoundScript::Record& record = script.GetRecord(i);
    SoundEntry& entry = m_SoundEntries[m_uNumSoundEntries];
    // The slot may hold an entry of an earlier script, and only one of the two anchor forms is
    // written below, so everything is cleared first.
    entry = SoundEntry{};
    entry.m_iClip = GetClip(record.m_Tokens[0]);
    // A name the table does not know takes the backgrounds bank.
    entry.m_uBank = SoundMan::GetZymBankID(SoundMan::kBank_Backgrounds);
    // An unknown name does not drop the record: it stays as sound 0 with the shake on.
    entry.m_uSound = 0;
    entry.m_bShake = true;
    for (const KnownSound& known : kKnownSounds)
      if (SameText(record.m_Tokens[1], known.m_pName)) {
        entry.m_uBank = SoundMan::GetZymBankID(known.m_Bank);
        entry.m_uSound = known.m_uSound;
        entry.m_bShake = known.m_bShake;
        break;
      }
    // Anything but "true", in whatever case, means that the sound plays once.
    entry.m_bLoop = SameText(record.m_Tokens[2], "true");
    RevaruSoundScript::ReadTimes(record, entry.m_fStart, entry.m_fFadeInEnd, entry.m_fHoldEnd, entry.m_fEnd);
    if (record.m_bNodeAnchored) {
      // Copies the full size of m_AnchorNode without looking for a terminator, so the token's
      // storage must be at least that large.
      std::memcpy(entry.m_AnchorNode, record.m_Tokens[7], sizeof(entry.m_AnchorNode));
    } else {
      // A fixed anchor takes tokens 7 to 9 as x, y and z, where a node anchor uses token 7 alone.
      entry.m_vAnchorPoint =
          XVector3{RevaruSoundScript::ReadNumber(record.m_Tokens[7]), RevaruSoundScript::ReadNumber(record.m_Tokens[8]),
                   RevaruSoundScript::ReadNumber(record.m_Tokens[9])};
    }
    ++m_uNumSoundEntries;
  }
  ResetRunningSounds();
}

// Stopping needs the instance, so it comes before the pointer is cleared. Entry index and start
// time stay in the records, but UpdateSounds does not visit them while the active count is 0.
void BaseBackground::ResetRunningSounds() {
  for (uint32_t slot = kMaxRunningSounds; slot-- > 0;) {
    m_State.m_Sounds[slot].m_uPhase = 0;
    StopSoundInstance(slot);
    m_apSoundInstances[slot] = nullptr;
  }
  m_State.m_iActiveSounds = 0;
}

// Leaves the pointer in its slot; callers clear it themselves. An empty slot is accepted.
void BaseBackground::StopSoundInstance(uint32_t slot) {
  if (SoundInstance* pInstance = m_apSoundInstances[slot].Get()) pInstance->Stop();
}

// Runs each sound through waiting (0), fade in (1), hold (2) and fade out (3). The tests follow
// one another without an else, so a long frame can pass several phases in one call. With start 1,
// fade-in end 2, hold end 4, end 6 and scale 1, the volume is 0.5 both at 1.5 and at 5 seconds.
void BaseBackground::UpdateSounds() {
  const float now = GameClockSeconds();
  const float scale = m_fVolumeScale;
  int32_t count = m_State.m_iActiveSounds;
  if (count > (int32_t)kMaxRunningSounds) count = (int32_t)kMaxRunningSounds;
  // Runs from last to first, so a record moved down into a finished slot has already had its
  // update in this pass.
  for (int32_t i = count; i-- > 0;) {
    RunningSound& r = m_State.m_Sounds[i];
    if (r.m_uEntry >= m_uNumSoundEntries) continue;
    const SoundEntry& entry = m_SoundEntries[r.m_uEntry];
    const float e = now - r.m_fStartTime;
    if (r.m_uPhase == 0) {
      if (e < entry.m_fStart) continue;
      m_apSoundInstances[i] = SoundMan::CreateSound((SoundMan::BankID)entry.m_uBank, entry.m_uSound);
      if (SoundInstance* pInstance = m_apSoundInstances[i].Get()) {
        pInstance->SetLooping(entry.m_bLoop);
        pInstance->Play();
        pInstance->SetVolume(0.0f);
      }
      // Happens once, on leaving phase 0, and also when no instance could be created; the phase
      // advances in that case too, so the record still ends on time.
      if (entry.m_bShake && g_FrontEnd->HasFrontendMan()) g_FrontEnd->ApplyCameraShake(5.0f);
      r.m_uPhase = 1;
    }
    SoundInstance* pInstance = m_apSoundInstances[i].Get();
    if (r.m_uPhase == 1) {
      // With a fade of zero length, e has already reached m_fFadeInEnd when phase 1 begins, so the
      // division below is not reached.
      if (e >= entry.m_fFadeInEnd) {
        r.m_uPhase = 2;
      } else {
        if (pInstance) pInstance->SetVolume((e - entry.m_fStart) * scale / (entry.m_fFadeInEnd - entry.m_fStart));
        continue;
      }
    }
    if (r.m_uPhase == 2) {
      if (e < entry.m_fHoldEnd) {
        if (pInstance) pInstance->SetVolume(scale);
        continue;
      }
      r.m_uPhase = 3;
    }
    if (e < entry.m_fEnd) {
      if (pInstance) pInstance->SetVolume((entry.m_fEnd - e) * scale / (entry.m_fEnd - entry.m_fHoldEnd));
      continue;
    }
    // Over: the last record moves into this slot.
    if (pInstance) pInstance->Stop();
    // If slot i is itself the last one, it is copied onto itself and then cleared, which gives the
    // same result.
    const int32_t last = m_State.m_iActiveSounds - 1;
    m_State.m_Sounds[i] = m_State.m_Sounds[last];
    m_apSoundInstances[i] = m_apSoundInstances[last];
    m_State.m_Sounds[last] = RunningSound{};
    m_apSoundInstances[last] = nullptr;
    m_State.m_iActiveSounds = last;
  }
}

// Drops all instances and makes new ones for looping entries only. Records of sounds that play
// once are removed, and the kept ones move together at the front.
void BaseBackground::ReplaySounds() {
  for (uint32_t slot = kMaxRunningSounds; slot-- > 0;) {
    StopSoundInstance(slot);
    m_apSoundInstances[slot] = nullptr;
  }
  int32_t kept = 0;
  const int32_t count = m_State.m_iActiveSounds;
  for (int32_t i = 0; i < count && i < (int32_t)kMaxRunningSounds; ++i) {
    const RunningSound r = m_State.m_Sounds[i];
    if (r.m_uEntry >= m_uNumSoundEntries || !m_SoundEntries[r.m_uEntry].m_bLoop) continue;
    const SoundEntry& entry = m_SoundEntries[r.m_uEntry];
    // kept does not run ahead of i, so this write cannot destroy a record that is still to be
    // read.
    m_State.m_Sounds[kept] = r;
    m_apSoundInstances[kept] = SoundMan::CreateSound((SoundMan::BankID)entry.m_uBank, entry.m_uSound);
    // A record still in phase 0 is left for UpdateSounds to start at its time. For the others the
    // next UpdateSounds sets the volume from the envelope.
    if (r.m_uPhase > 0)
      if (SoundInstance* pInstance = m_apSoundInstances[kept].Get()) {
        pInstance->SetLooping(true);
        pInstance->Play();
      }
    ++kept;
  }
  for (int32_t i = kept; i < (int32_t)kMaxRunningSounds; ++i) m_State.m_Sounds[i] = RunningSound{};
  m_State.m_iActiveSounds = kept;
}
