/*
 * Holds the mini emitters in three fixed arrays picked by type, with a count per array saying
 * which slots are live. CreateEmitter appends, GraphicUpdate walks the live slots, and
 * FreeEmitters deletes them and zeroes the counts. A static pointer names the manager constructed
 * last.
 */
#include "backdrop/MiniEmitterMan.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/MiniEmitter.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(MiniEmitterMan, XEntityClass, CustomDraw, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5B0C3E72,
                      0x9A41, 0x4F6D, 0xB2E8, 0x0C7D19A64F35);
ZYM_INTERFACE_MAP(MiniEmitterMan, ZYM_INTERFACE(IXSerializable));

MiniEmitterMan* MiniEmitterMan::c_pTheInstance = nullptr;

MiniEmitterMan::MiniEmitterMan() { c_pTheInstance = this; }

MiniEmitterMan::~MiniEmitterMan() {
  FreeEmitters();
  // An older manager destroyed after a newer one was made must not clear the newer one's pointer.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

uint32_t MiniEmitterMan::ListOf(unsigned char type) {
  if (type == 1) return 1;
  if (type == 4) return 2;
  return 0;
}

MiniEmitter* MiniEmitterMan::CreateEmitter(unsigned char type) {
  const uint32_t list = ListOf(type);
  // Tested before the allocation, so a refusal changes nothing; with eight held, the next index
  // would be 8, past the last slot, 7.
  if (m_auCount[list] >= kMaxPerList) {
    g_PlobsVAZ_LogContext.Error().PrintF("MiniEmitterMan: a ninth emitter of type %u is refused\n", (unsigned)type);
    return nullptr;
  }
  MiniEmitter* pEmitter = new MiniEmitter(type);
  m_apEmitters[list][m_auCount[list]++] = pEmitter;
  return pEmitter;
}

int32_t MiniEmitterMan::GraphicUpdate(uint32_t time) {
  for (uint32_t list = 0; list < kNumLists; ++list)
    for (uint32_t i = 0; i < m_auCount[list]; ++i) m_apEmitters[list][i]->GraphicUpdate(time);
  return 0;
}

int32_t MiniEmitterMan::GetUpdateType() { return 4; }

void MiniEmitterMan::Initialize() { CustomDraw::Initialize(); }

// Zeroed counts make a repeat call harmless, as when the destructor runs after CleanUp.
void MiniEmitterMan::FreeEmitters() {
  for (uint32_t list = 0; list < kNumLists; ++list) {
    for (uint32_t i = 0; i < m_auCount[list]; ++i) {
      delete m_apEmitters[list][i];
      m_apEmitters[list][i] = nullptr;
    }
    m_auCount[list] = 0;
  }
}

void MiniEmitterMan::CleanUp() {
  FreeEmitters();
  CustomDraw::CleanUp();
}
