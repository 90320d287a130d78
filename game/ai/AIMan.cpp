/*
 * Runs the computer player's command processor once per unpaused logic step and meters the work
 * its planners report in that step. Turn starts and ends pass straight to the processor, while
 * random choices draw from the manager's own stream. Snapshots write the stream, the processor and
 * then each planner in a fixed order, which the restore must read back identically. A restore
 * gathers its values in locals and checks them before it changes the manager's state.
 */
#include "ai/AIMan.h"

#include "XBase/XTextStream.h"
#include "ai/AICommands.h"
#include "ai/NodeMan.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/api/IGameFlow.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/GameKind.h"
#include "turns/TurnLogic.h"

ZYM_DEFINE_CLASS_FULL(AIMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2276E8F9, 0x0E32,
                      0x4FC8, 0xB00D, 0x914A499DE7D5);
ZYM_INTERFACE_MAP(AIMan, ZYM_INTERFACE(IXSerializable));

AIMan* AIMan::c_pTheInstance = nullptr;

static_assert(kAIMaxNodeOperand == NodeMan::kMaxNodes, "walk operands are node ids");

namespace {

// Whether the stack reads as commands, each with the operand its command
// carries directly below it.
bool AIManStackWellFormed(const uint32_t* pEntries, int32_t top) {
  int32_t i = top;
  while (i >= 0) {
    const uint32_t id = pEntries[i--];
    if (!AIIsKnownCommand(id)) return false;
    const uint32_t limit = AICommandOperandLimit(id);
    if (limit == 0) continue;
    if (i < 0 || pEntries[i] >= limit) return false;
    --i;
  }
  return true;
}

// -1 stands for no command; other negative values are refused before the cast to unsigned.
bool AIManCommandOrNone(int32_t id) { return id == -1 || (id >= 0 && AIIsKnownCommand((uint32_t)id)); }

}  // namespace

AIMan::AIMan() {
  c_pTheInstance = this;
  m_Random.CreateState(0);
}

AIMan::~AIMan() {
  // Cleared only while it still points here, so destroying an older manager does not unregister a
  // newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t AIMan::LogicUpdate(uint32_t) {
  if (!g_Flow->IsPaused()) {
    m_Processor.Update();
  }
  // Cleared after the update, and on paused steps too, so each update starts with its whole
  // budget.
  m_uSimulationSteps = 0;
  m_uNodeExpansions = 0;
  m_uIdleUpdates = 0;
  return 16;
}

int32_t AIMan::GetUpdateType() { return 2; }
void AIMan::Initialize() {}
void AIMan::CleanUp() {}
void AIMan::CustomSnapshot() {}
void AIMan::CustomRestore() {}

// The added 1 is the byte that BaseManager writes after the planners' state.
uint32_t AIMan::GetDataSize() { return kRecordSize + 1; }

void AIMan::StartTurn() { m_Processor.StartTurn(); }

void AIMan::StartRuvaTurn() { m_Processor.StartRuvaTurn(); }

void AIMan::EndTurn() { m_Processor.EndTurn(); }

Plob* AIMan::GetAIPlob() const { return CreaturesService::Instance().GetRealPlob(); }

uint32_t AIMan::GetCPUCharacterId() const {
  const Plob* pPlob = GetAIPlob();
  if (!pPlob || !CommonGameData::c_pTheInstance) return 0;
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(pPlob->m_uTeam);
  const uint32_t level = pTeam ? pTeam->GetControl() : 0;
  // Levels 1, 2 and 3 give 0, 1 and 2. Any other level gives 0 as well, so 0 alone does not prove
  // a computer team.
  return level >= 1 && level <= 3 ? level - 1 : 0;
}

// With the limit of 88 the step's budget is 88 x 4 = 352 units: 351 lets work go on, 352 stops it.
bool AIMan::CheckTimeout(uint32_t limit) const { return GetStepWork() >= limit * kWorkPerLimitUnit; }

// The mask leaves an even number of at most 16777214, so the quotient stays below 1.
float AIMan::Draw() { return (float)((m_Random.GetRandU() >> 1) & 0xFFFFFEu) / 16777215.0f; }

// Relies on the draw staying below 1: for n = 2, draws under 0.5 give 0 and the rest give 1, never
// 2.
uint32_t AIMan::DrawIndex(uint32_t n) { return (uint32_t)(Draw() * (float)n); }

uint32_t AIMan::SnapshotTo(SnapshotWriter& out) {
  const XRandom::State_t& r = m_Random.GetState();
  uint32_t n = out.PutU16((uint16_t)r.m_nIndex) + out.PutU16((uint16_t)r.m_nBudget);
  for (uint32_t w : r.m_s) n += out.PutU32(w);
  const AIProcessor& p = m_Processor;
  const uint32_t* pEntries = p.m_Stack.GetEntries();
  // Writes the whole array, not just the part in use, so the block's size does not depend on the
  // stack's depth.
  for (uint32_t i = 0; i < AIStack::kCapacity; ++i) n += out.PutU32(pEntries[i]);
  // An empty stack's -1 is written as 0xFFFFFFFF, and the restore's cast to int32_t turns it back.
  n += out.PutU32((uint32_t)p.m_Stack.GetTopIndex());
  uint8_t pad[VPadStatus::kSize];
  p.m_Pad.ToBytes(pad);
  for (uint8_t b : pad) n += out.PutU8(b);
  n += out.PutU32((uint32_t)p.m_iCurrentCommand);
  n += out.PutU32((uint32_t)p.m_iPreviousCommand);
  n += out.PutU32(p.m_uStepTimer);
  n += out.PutFloat(p.m_fThinkBudget);
  n += out.PutU32(p.m_uStuckCounter);
  n += ShotMan::GetInstance()->WriteState(out);
  n += NodeMan::GetInstance()->WriteState(out);
  n += WeaponPriorityList::GetInstance()->WriteState(out);
  n += AIRopeMan::GetInstance().WriteState(out);
  n += AStarMan::GetInstance()->WriteState(out);
  return n + BaseManager::SnapshotTo(out);
}

// Reads in exactly the order SnapshotTo writes; a field added to one must be added at the same
// place in the other, and to the record size.
uint32_t AIMan::RestoreFrom(SnapshotReader& in) {
  XRandom::State_t r = {};
  uint16_t index = 0, budget = 0;
  uint32_t n = in.GetU16(index) + in.GetU16(budget);
  r.m_nIndex = (int16_t)index;
  r.m_nBudget = (int16_t)budget;
  for (uint32_t& w : r.m_s) n += in.GetU32(w);
  uint32_t entries[AIStack::kCapacity] = {};
  for (uint32_t i = 0; i < AIStack::kCapacity; ++i) n += in.GetU32(entries[i]);
  uint32_t top = 0, current = 0, previous = 0, timer = 0, stuck = 0;
  float thinkBudget = 0.0f;
  n += in.GetU32(top);
  uint8_t pad[VPadStatus::kSize] = {};
  for (uint8_t& b : pad) n += in.GetU8(b);
  n += in.GetU32(current);
  n += in.GetU32(previous);
  n += in.GetU32(timer);
  n += in.GetFloat(thinkBudget);
  n += in.GetU32(stuck);
  // Values from a reader that has already failed are not judged, which avoids a second, misleading
  // message.
  if (!in.IsFailed()) {
    const int32_t iTop = (int32_t)top;
    const bool bTop = iTop >= -1 && iTop < (int32_t)AIStack::kCapacity;
    // The top index is tested first, because the walk would otherwise index outside the entries
    // array.
    const bool bStack = bTop && AIManStackWellFormed(entries, iTop);
    const bool bCommands = AIManCommandOrNone((int32_t)current) && AIManCommandOrNone((int32_t)previous);
    // The random stream hands out word m_s[index - 1] and remixes after
    // its budget: both stay within what the generator makes.
    const bool bRandom = r.m_nIndex >= 0 && r.m_nIndex <= 3 && r.m_nBudget >= 0 && r.m_nBudget <= 64;
    if (!bTop || !bStack || !bCommands || !bRandom) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "AIMan: snapshot refused (top index %d%s, current 0x%x, previous 0x%x, random index %d budget %d)\n",
          (int)iTop, bTop && !bStack ? ", a stack entry is no command or its operand is out of range" : "",
          (unsigned)current, (unsigned)previous, (int)r.m_nIndex, (int)r.m_nBudget);
      // Failing the reader, rather than returning here, lets the planners' reads below still run
      // and the refusal reach the caller through the reader.
      in.Fail();
    }
  }
  // The planners check their own parts, and store them only in the
  // applying pass of a snapshot that passed as a whole.
  n += ShotMan::GetInstance()->ReadState(in);
  n += NodeMan::GetInstance()->ReadState(in);
  n += WeaponPriorityList::GetInstance()->ReadState(in);
  n += AIRopeMan::GetInstance().ReadState(in);
  n += AStarMan::GetInstance()->ReadState(in);
  n += BaseManager::RestoreFrom(in);
  // A checking pass or a failed one ends here with the manager's own stream and processor
  // untouched; the count of bytes read is returned either way.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_Random.GetState() = r;
  AIProcessor& p = m_Processor;
  // Entries and top index go in together, so the processor never holds a new stack with an old
  // depth.
  p.m_Stack.Set(entries, (int32_t)top);
  p.m_Pad = VPadStatus::FromBytes(pad);
  p.m_iCurrentCommand = (int32_t)current;
  p.m_iPreviousCommand = (int32_t)previous;
  p.m_uStepTimer = timer;
  p.m_fThinkBudget = thinkBudget;
  p.m_uStuckCounter = stuck;
  return n;
}
