/*
 * Picks one of several bank and index pairs at each Play and leaves the playing to BaseSound.
 * Create and ChangeRandomSound fill the candidates; Play copies the pick into m_uBank and
 * m_uSoundIndex, makes a fresh instance from them and applies the stored volume.
 */
#include "sound/RandomSound.h"

#include <algorithm>

#include "XApp/SSRandom.h"
#include "base/PlobsVAZUnit.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(RandomSound, XEntityClass, BaseSound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xA41B7D36, 0x2F8C,
                      0x4B90, 0x9E53, 0x0C6DA2F871B4);
ZYM_INTERFACE_MAP(RandomSound, ZYM_INTERFACE(IXSerializable));

ZymPtr<RandomSound> RandomSound::Create(uint32_t count, const uint32_t* pIndices, const uint32_t* pBanks, bool bLooping,
                                        TaskObject* pParent) {
  // The candidate arrays hold ten entries.
  ZYM_ASSERT(count <= kMaxCandidates);
  ZYM_ASSERT(pIndices != nullptr && pBanks != nullptr);
  ZymPtr<RandomSound> task(ZymCreate<RandomSound>());
  if (!task) return task;
  task->m_bLooping = bLooping ? 1 : 0;
  task->m_uCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    task->m_Indices[i] = pIndices[i];
    task->m_Banks[i] = pBanks[i];
  }
  // Candidate 0 gives Initialize a sound to build the first instance from, so the arrays need one
  // entry even for a count of 0.
  task->m_uSoundIndex = pIndices[0];
  task->m_uBank = pBanks[0];
  task->Initialize();
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(pParent, task);
    pMan->m_bTreeChanged = 1;
  }
  return task;
}

void RandomSound::Initialize() {
  BaseSound::Initialize();
  SetSnapshotMask(0);
}

uint32_t RandomSound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU8(m_Reserved);
  return n + BaseSound::SnapshotTo(out);
}

uint32_t RandomSound::RestoreFrom(SnapshotReader& in) {
  uint8_t reserved;
  uint32_t n = in.GetU8(reserved);
  if (in.IsApplying() && !in.IsFailed()) m_Reserved = reserved;
  return n + BaseSound::RestoreFrom(in);
}

uint32_t RandomSound::GetDataSize() { return 1 + BaseSound::GetDataSize(); }

void RandomSound::SetVolume(float volume) { m_fVolume = volume; }

void RandomSound::ChangeRandomSound(uint32_t count, const uint32_t* pIndices) {
  ZYM_ASSERT(count <= kMaxCandidates);
  m_uCount = count;
  if (count == 0) return;
  ZYM_ASSERT(pIndices != nullptr);
  for (uint32_t i = 0; i < count; ++i) m_Indices[i] = pIndices[i];
  m_uSoundIndex = pIndices[0];
  // The banks are not replaced: new index i is played from the bank Create stored at i.
  m_uBank = m_Banks[0];
}

void RandomSound::Play(bool bLogical) {
  if (m_uCount == 0) return;
  float r = bLogical ? XApp::SSRLogicalRandFloat() : XApp::SSRGraphicalRandFloat();
  // Three candidates and r = 0.5 give 1.5, so entry 1; r = 1.0 would give 3 and is held to entry
  // 2. The lower bound keeps a negative float from being converted to unsigned, which is
  // undefined.
  float scaled = std::max((float)m_uCount * r, 0.0f);
  uint32_t i = std::min((uint32_t)scaled, m_uCount - 1);
  m_uBank = m_Banks[i];
  m_uSoundIndex = m_Indices[i];
  if (m_uBank != kNone && m_uSoundIndex != kNone) {
    // A sound still playing on the old instance is held by the audio
    // manager until it ends.
    m_pInstance = SoundMan::CreateSound((SoundMan::BankID)m_uBank, m_uSoundIndex);
    BaseSound::Play(false);
  }
  // BaseSound's version is named because this class's own SetVolume only stores the value.
  BaseSound::SetVolume(m_fVolume);
  BaseSound::Play(false);
}
