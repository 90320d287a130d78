// Whole-game snapshots received from outside, restored into the HUD
// manager: a tree holding the activity registry and the HUD manager, whose
// golf slots hold small elements that read their slot's mouse record the
// way the golf elements do, one of them busy. The first byte of an input
// chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is the
// task part. A restore either takes or leaves the whole input; after it the
// HUD is stepped, offered the mouse, asked for clicks and presses, has its
// states pushed and popped and components switched, and the tree is written
// again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_HUD_SNAPSHOT_SEEDS set to a folder, the
// program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "hud/HudMan2.h"
#include "hud/IRuvaHudElement.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace HudSnapshotFuzz {

namespace {

// A golf element reduced to its slot's mouse record: the button going down
// and up over hit area 1 makes a click, which a query consumes.
class RecordElement : public IRuvaHudElement {
 public:
  explicit RecordElement(bool bBusy) : m_bBusy(bBusy) {}
  void LogicUpdate() override {}
  void Initialize() override {}
  void CleanUp() override {}
  void Show(TransitionMethodEnum) override {}
  void Hide(TransitionMethodEnum) override {}
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  bool IsBusy() const override { return m_bBusy; }
  bool ProcessMouseInput(unsigned slot, float x, float, bool bDown, bool bCancel) override {
    HudElementData* p = HudMan2::c_pTheInstance->GetElementData(slot);
    if (!p) return false;
    if (bCancel) {
      p->Reset();
      return false;
    }
    const uint32_t area = x < 100.0f ? 1 : 0;
    if (bDown && !p->m_bReleasePending) p->m_uPressedArea = area;
    if (!bDown) {
      if (p->m_uPressedArea != 0 && p->m_uPressedArea == area) p->m_uClickedArea = area;
      p->m_uPressedArea = 0;
      p->m_bReleasePending = 0;
    }
    return area != 0;
  }
  void SetActive(bool, uint32_t) override {}
  bool IsClicked(uint32_t slot, uint32_t area) override {
    HudElementData* p = HudMan2::c_pTheInstance->GetElementData(slot);
    if (!p || area == 0 || p->m_uClickedArea != area) return false;
    p->ConsumeClick();
    return true;
  }
  bool IsBeingPressed(uint32_t slot, uint32_t area) override {
    HudElementData* p = HudMan2::c_pTheInstance->GetElementData(slot);
    return p && area != 0 && p->m_uPressedArea == area;
  }

 private:
  bool m_bBusy;
};

// The HUD with elements in the golf slots; slot 12 is busy.
class FuzzHud : public HudMan2 {
 protected:
  BaseHud* CreateElement(Component c) override {
    if (!(kGolfElementMask & (1u << c))) return nullptr;
    return new RecordElement(c == kComponent_BallControl);
  }
};

TaskMan* s_pTaskMan = nullptr;

void BuildTree() {
  // The path dots and the HUD's sheets ask the resource manager.
  Fuzz::StartGraphicsOnce();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  FuzzHud* pHud = Fuzz::AddTask<FuzzHud>(pRoot);
  pHud->EnableComponent(HudMan2::kComponent_Bag, true);
  pHud->PushState();
  pHud->EnableComponent(HudMan2::kComponent_Score, true);
  s_pTaskMan->LogicUpdate(0);
  // A press held on the ball panel, a completed click on the bag.
  pHud->CheckMouseClickOnHud(10.0f, 10.0f, false, false);
  pHud->CheckMouseClickOnHud(10.0f, 10.0f, true, false);
  pHud->GetElementData(HudMan2::kComponent_Bag)->m_uClickedArea = 1;
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_HUD_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kAllEngine);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    s_pTaskMan->LogicUpdate(16);
    if (HudMan2* pHud = HudMan2::c_pTheInstance) {
      pHud->CheckMouseClickOnHud(10.0f, 10.0f, false, false);
      for (uint32_t c = 0; c < HudMan2::kNumComponents + 2; ++c) {
        pHud->IsComponentClicked((HudMan2::Component)c, 1);
        pHud->IsComponentDown((HudMan2::Component)c, 1);
      }
      pHud->PopState();
      pHud->PushState();
      pHud->EnableComponent(HudMan2::kComponent_Replay, true);
      pHud->SetComponentActive(HudMan2::kComponent_Bag, true, 0);
      pHud->CheckMouseClickOnHud(0.0f, 0.0f, false, true);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(32);
  }
  return 0;
}

}  // namespace HudSnapshotFuzz

ZYM_FUZZ_TARGET(HudSnapshot, HudSnapshotFuzz::TestOneInput, HudSnapshotFuzz::Initialize);
