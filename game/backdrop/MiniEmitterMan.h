// MiniEmitterMan: owns the mini emitters of the background's ambient
// particles and steps them every frame. A custom-draw task that adds no node
// of its own: the emitters' sprite sets are drawn by the renderer. Emitters
// sit in three lists by type (type 1 in list 1, type 4 in list 2, any other
// in list 0) of at most eight each; the type is also the emitter's scene.
#pragma once

#include <cstdint>

#include "visuals/CustomDraw.h"

class MiniEmitter;

ZYM_DECLARE_CLASS(MiniEmitterMan);

class MiniEmitterMan : public CustomDraw {
  ZYM_CLASS_EX(MiniEmitterMan, XEntityClass);

 public:
  static constexpr uint32_t kNumLists = 3;
  static constexpr uint32_t kMaxPerList = 8;

  static MiniEmitterMan* c_pTheInstance;

  MiniEmitterMan();
  ~MiniEmitterMan() override;

  // A new emitter with the default parameters in the list of its type, its
  // scene the type. A full list refuses a ninth with an error (null).
  MiniEmitter* CreateEmitter(unsigned char type);
  // The list an emitter of the type goes to.
  static uint32_t ListOf(unsigned char type);

  // Steps every emitter, list 0, then 1, then 2, each in creation order;
  // returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  // Frees every emitter, then the custom-draw clean-up.
  void CleanUp() override;

  uint32_t GetCount(uint32_t list) const { return list < kNumLists ? m_auCount[list] : 0; }
  MiniEmitter* GetEmitter(uint32_t list, uint32_t i) const {
    return list < kNumLists && i < m_auCount[list] ? m_apEmitters[list][i] : nullptr;
  }

 private:
  void FreeEmitters();

  MiniEmitter* m_apEmitters[kNumLists][kMaxPerList] = {};
  uint32_t m_auCount[kNumLists] = {};
};
