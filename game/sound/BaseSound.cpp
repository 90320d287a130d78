/*
 * Runs one sound instance as a task in the game tree. Create fills in the bank, index and loop
 * flag, Initialize asks SoundMan for the instance, and Play, LogicUpdate and Stop then drive it.
 * m_bPlaying holds what the task wants, while the instance tells whether it really plays;
 * LogicUpdate and PostRestoreSnapshot bring the two together. The instance may be missing, so the
 * methods test it before use.
 */
#include "sound/BaseSound.h"

#include "base/PlobsVAZUnit.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

ZYM_DEFINE_CLASS_FULL(BaseSound, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C8E51B2, 0x97A4,
                      0x4D1F, 0xB06C, 0x5E2A8F14D973);
ZYM_INTERFACE_MAP(BaseSound, ZYM_INTERFACE(IXSerializable));

ZymPtr<BaseSound> BaseSound::Create(uint32_t index, uint32_t bank, bool bLooping, TaskObject* pParent) {
  ZymPtr<BaseSound> task(ZymCreate<BaseSound>());
  if (!task) return task;
  task->m_bLooping = bLooping ? 1 : 0;
  task->m_uSoundIndex = index;
  task->m_uBank = bank;
  // Initialize reads the bank, index and loop flag, so they are set before it. It also resets
  // m_uTrackedObject, so an owner writes its id after Create returns.
  task->Initialize();
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(pParent, task);
    pMan->m_bTreeChanged = 1;
  }
  return task;
}

BaseSound::~BaseSound() = default;

void BaseSound::Initialize() {
  m_bPlaying = 0;
  m_uTrackedObject = kNone;
  if (m_uBank != kNone) {
    m_pInstance = SoundMan::CreateSound((SoundMan::BankID)m_uBank, m_uSoundIndex);
    if (!m_pInstance) return;
  }
  if (m_pInstance) m_pInstance->SetLooping(m_bLooping != 0);
}

void BaseSound::UpdatePan() {
  if (!m_pInstance || m_uTrackedObject == kNone) return;
  // Without the application's HUD frustum there is no screen to pan across.
  Trackable* pObject = Trackable::GetObjectFromID(m_uTrackedObject);
  const XFrustum* pFrustum = g_App->GetHUDFrustum();
  if (!pObject || !pFrustum) return;
  XVector3 hud{0.0f, 0.0f, 0.0f};
  g_App->WorldToHUD(pObject->m_Position, hud, false);
  // With bounds 0 and 1280, an x of 320 gives 2 * 320 / 1280 - 1 = -0.5, halfway to the left, and
  // 640 gives 0, the centre.
  float width = pFrustum->Right - pFrustum->Left;
  // A frustum without width gives no position to pan by.
  if (width == 0.0f) return;
  // Not clamped: the instance keeps what it can.
  m_pInstance->SetPan(2.0f * hud.x / width - 1.0f);
}

void BaseSound::Play(bool bForce) {
  if (m_uTrackedObject != kNone) {
    if (!m_pInstance) {
      m_bPlaying = 1;
      return;
    }
    // Panned before the start, so the sound does not begin at an old position.
    UpdatePan();
  }
  if (m_pInstance) {
    eAudioCategory category = SoundMan::GetCategory(m_uBank);
    if (!IsPlaying() || bForce) m_pInstance->Play(category);
  }
  m_bPlaying = 1;
}

bool BaseSound::IsPlaying() { return m_bPlaying && m_pInstance && m_pInstance->IsPlaying(); }

void BaseSound::Stop() {
  // The instance is asked directly, so it is stopped even when m_bPlaying is already 0. Clearing
  // the flag keeps LogicUpdate from restarting a loop.
  if (m_pInstance && m_pInstance->IsPlaying()) m_pInstance->Stop();
  m_bPlaying = 0;
}

void BaseSound::SetVolume(float volume) {
  if (m_pInstance) m_pInstance->SetVolume(volume);
}

void BaseSound::SetPitch(float pitch) {
  if (m_pInstance) m_pInstance->SetPitch(pitch);
}

int32_t BaseSound::LogicUpdate(uint32_t) {
  if (!m_pInstance) return 16;
  if (m_uTrackedObject != kNone && IsPlaying()) UpdatePan();
  // Wanted but silent means the sound has ended: a loop starts again on the same instance, a
  // single sound drops its flag.
  if (m_bPlaying && !m_pInstance->IsPlaying()) {
    if (m_bLooping)
      m_pInstance->Play();
    else
      m_bPlaying = 0;
  }
  return 16;
}

void BaseSound::CleanUp() {
  if (IsPlaying()) Stop();
}

uint32_t BaseSound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uSoundIndex);
  n += out.PutU32(m_uBank);
  n += out.PutU32(m_uTrackedObject);
  n += out.PutU8(m_bLooping);
  n += out.PutU8(m_bPlaying);
  n += out.PutU8(m_Unused[0]);
  n += out.PutU8(m_Unused[1]);
  return n + BaseEntity::SnapshotTo(out);
}

// Reads into locals in the order SnapshotTo wrote, so a failed read or a pass that does not apply
// leaves this class's members as they were.
uint32_t BaseSound::RestoreFrom(SnapshotReader& in) {
  uint32_t index, bank, tracked;
  uint8_t looping, playing, unused0, unused1;
  uint32_t n = in.GetU32(index);
  n += in.GetU32(bank);
  n += in.GetU32(tracked);
  n += in.GetU8(looping);
  n += in.GetU8(playing);
  n += in.GetU8(unused0);
  n += in.GetU8(unused1);
  // Only 0 and 1 are ever written for the flags.
  if (looping > 1 || playing > 1) in.Fail();
  if (in.IsApplying() && !in.IsFailed()) {
    m_uSoundIndex = index;
    m_uBank = bank;
    m_uTrackedObject = tracked;
    m_bLooping = looping;
    m_bPlaying = playing;
    m_Unused[0] = unused0;
    m_Unused[1] = unused1;
  }
  return n + BaseEntity::RestoreFrom(in);
}

uint32_t BaseSound::GetDataSize() { return kOwnDataSize + BaseEntity::GetDataSize(); }

void BaseSound::PostRestoreSnapshot() {
  if (!m_bPlaying) {
    if (m_pInstance && m_pInstance->IsPlaying()) m_pInstance->Stop();
    return;
  }
  if (IsPlaying()) return;
  // These sounds are not resumed after a restore.
  if (m_uSoundIndex == 12 || m_uSoundIndex == 23 || m_uSoundIndex == 37) {
    m_bPlaying = 0;
    return;
  }
  Play(false);
}
