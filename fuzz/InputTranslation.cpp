// The game's input path fed with hostile values: key, joystick, hat and
// mouse messages of any field values (NaN and infinite axes and angles,
// unknown keys and buttons, large movements) through the raw input
// translator into a text editor and the input players, pad statuses from
// outside (replay records, a peer's input) forwarded to the players and read
// into game pads, and players' snapshot records restored from the input.
//
// Each input is a sequence of commands; the first byte of a command chooses
// it and the bytes after it are its fields.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "frontend/api/FrontEndFallback.h"
#include "frontend/api/IFrontEnd.h"
#include "input/GamePad.h"
#include "input/KeyboardInputHelper.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "profile/ControlMappingItem.h"
#include "tasks/SnapshotReader.h"

namespace InputTranslationFuzz {

namespace {

// Reads the command stream; past the end every field reads as zero.
class Cursor {
 public:
  Cursor(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  bool AtEnd() const { return m_i >= m_n; }
  uint8_t U8() { return m_i < m_n ? m_p[m_i++] : 0; }
  uint16_t U16() { return (uint16_t)(U8() | (U8() << 8)); }
  uint32_t U32() { return U16() | ((uint32_t)U16() << 16); }
  float F32() {
    uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  void Bytes(uint8_t* pOut, size_t n) {
    for (size_t k = 0; k < n; ++k) pOut[k] = U8();
  }

 private:
  const uint8_t* m_p;
  size_t m_n;
  size_t m_i = 0;
};

class Editor : public KeyboardInputHelper {
 public:
  void KeyboardOkay() override {}
  void KeyboardCancel() override {}
  uint8_t GetLayer() override { return 0; }
};

std::string g_Label;
uint32_t g_Now = 0;
int g_TextItem = 0;

uint32_t Now() { return g_Now; }

// The text item the editor lays its text out in: eight units a character.
class FuzzFrontEnd : public FrontEndFallback {
 public:
  void SetTextItemLabel(StaticText*, const char* p) override { g_Label = p; }
  uint32_t GetTextItemCharsInWidth(StaticText*, float w) override {
    return w > 0 && w < 1e6f ? (uint32_t)(w / 8.0f) : 0u;
  }
  float GetTextItemTextWidth(StaticText*, const char* p) override { return 8.0f * (float)std::strlen(p); }
};

FuzzFrontEnd g_FrontEndStandIn;

void InstallStandIns() {
  KeyboardInputHelper::SetClock(&Now);
  g_FrontEnd.Register(&g_FrontEndStandIn);
}

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  static bool s_started = false;
  if (!s_started) {
    s_started = true;
    Fuzz::StartGameUnitsOnce();
  }
  InstallStandIns();
  ControlMappingItem::InitializeControlMap();
  RawInputTranslator::c_bControlDown = false;

  ZymPtr<RawInputTranslator> pTranslator(ZymCreate<RawInputTranslator>());
  TaskBirthMessage birth(1);
  pTranslator->HandleMessage(&birth);
  ZymPtr<PlayerMan> pMan(ZymCreate<PlayerMan>());
  pMan->Initialize();
  Editor* pEditor = nullptr;
  GamePad pads[2];

  // Taken: a player's record passed its check and was restored, or the
  // editor took a key into its text.
  bool bRestored = false;
  g_Label.clear();
  Cursor in(pData, size);
  while (!in.AtEnd()) {
    switch (in.U8() % 12) {
      case 0: {
        KeyboardMessage m((int32_t)in.U32(), (int32_t)in.U32(), in.U8());
        pTranslator->HandleMessage(&m);
        break;
      }
      case 1: {
        JoystickButtonMessage m((int32_t)in.U32(), in.U8(), in.U8());
        pTranslator->HandleMessage(&m);
        break;
      }
      case 2: {
        JoystickAxisMessage m((int32_t)in.U32(), in.U8(), in.F32());
        pTranslator->HandleMessage(&m);
        break;
      }
      case 3: {
        JoystickPovMessage m((int32_t)in.U8(), in.U8(), in.F32());
        pTranslator->HandleMessage(&m);
        break;
      }
      case 4: {
        int32_t event = (int32_t)(in.U8() % 6);
        int32_t button = (int32_t)in.U8();
        int16_t dx = (int16_t)in.U16(), dy = (int16_t)in.U16();
        MouseEventMessage m(event, button, dx, dy, 0.0f, 0.0f, in.F32());
        pTranslator->HandleMessage(&m);
        break;
      }
      case 5:
        pTranslator->LogicUpdate(0);
        pMan->LogicUpdate(0);
        break;
      case 6: {
        uint8_t bytes[VPadStatus::kSize];
        in.Bytes(bytes, sizeof bytes);
        VPadStatus s = VPadStatus::FromBytes(bytes);
        pMan->ForwardInput((int8_t)in.U8(), &s);
        uint8_t back[VPadStatus::kSize];
        s.ToBytes(back);
        break;
      }
      case 7: {
        uint8_t which = in.U8();
        pads[which & 1].GetVirtualInput(in.U8(), in.U8(), nullptr);
        pads[(which >> 1) & 1].GetPhysicalInput(in.U8(), in.U8(), nullptr);
        break;
      }
      case 8: {
        uint8_t record[2 * VPadStatus::kSize + 1];
        in.Bytes(record, sizeof record);
        Player* p = pMan->GetPlayer(in.U8() % PlayerMan::kNumPlayers);
        SnapshotReader check(record, sizeof record, false);
        p->RestoreFrom(check);
        if (!check.IsFailed()) {
          SnapshotReader apply(record, sizeof record, true);
          p->RestoreFrom(apply);
          bRestored = true;
        }
        break;
      }
      case 9:
        if (!pEditor) {
          pEditor = new Editor;
          pEditor->SetTextItem(reinterpret_cast<StaticText*>(&g_TextItem));
        }
        pEditor->SetMaxLength(in.U8() % 16);
        pEditor->SetMaxWidth((float)in.U16() - 100.0f);
        pEditor->SetExtendedWidth((float)in.U16() - 100.0f);
        break;
      case 10:
        g_Now += in.U16();
        if (pEditor) pEditor->TickKeyboard();
        break;
      case 11:
        if (pEditor) pEditor->HandleKeyPress(in.U8());
        break;
    }
  }

  Fuzz::CountTaken(bRestored || !g_Label.empty());
  delete pEditor;
  TaskDeathMessage death;
  pTranslator->HandleMessage(&death);
  pTranslator = nullptr;
  pMan = nullptr;
  g_FrontEnd.Register(nullptr);
  return 0;
}

}  // namespace InputTranslationFuzz

ZYM_FUZZ_TARGET(InputTranslation, InputTranslationFuzz::TestOneInput, nullptr);
