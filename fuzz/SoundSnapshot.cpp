// Whole-game snapshots received from outside, restored into a game task
// tree of sound tasks: a positional looping sound, a one-shot sound, a
// sound task without a bank and a random sound (which takes part in no
// snapshot). The first byte of an input chooses the snapshot kind (bit 0:
// kind 2, else kind 1); the rest is the task part. After the restore the
// sound tasks bring their instances in line with the restored flags and
// are stepped once more. The audio manager runs without a device, so every
// sound is dropped at once.
//
// With the environment variable ZYM_SOUND_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/PlobsVAZUnit.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace SoundSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  static Trackable s_Tracked;
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  ZymPtr<BaseSound> loop = BaseSound::Create(6, SoundMan::kBank_Game, true, pRoot);
  loop->m_uTrackedObject = s_Tracked.GetID();
  loop->Play(false);
  BaseSound::Create(12, SoundMan::kBank_RuvaGame, false, pRoot)->Play(true);
  BaseSound::Create(0, BaseSound::kNone, false, pRoot);
  const uint32_t indices[3] = {11, 12, 13};
  const uint32_t banks[3] = {19, 19, 19};
  RandomSound::Create(3, indices, banks, false, pRoot)->Play(true);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_SOUND_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kSound);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    s_pTaskMan->LogicUpdate(0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace SoundSnapshotFuzz

ZYM_FUZZ_TARGET(SoundSnapshot, SoundSnapshotFuzz::TestOneInput, SoundSnapshotFuzz::Initialize);
