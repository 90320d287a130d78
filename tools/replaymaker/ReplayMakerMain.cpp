// replaymaker: writes a packed demonstration replay file from its text
// source (see ReplayScript.h). Each segment's pads are recorded one logic
// step at a time through the replay manager's own recorder, as it records
// a player, added as the next segment and saved with the manager's own
// writer, so the file is what the game itself reads back.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ReplayScript.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "input/ReplayMan.h"
#include "input/VPadStatus.h"
#include "shell/PlobsVAZMain.h"

namespace {

// The logic step of the game, in ms of the game clock.
constexpr uint32_t kStepMs = 16;

bool ReadSource(const char* pPath, std::string& text) {
  std::ifstream in(pPath, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && text.size() <= ReplayScript::kMaxBytes;
}

int Make(const char* pSource, const char* pOutput) {
  std::string text, error;
  if (!ReadSource(pSource, text)) {
    std::fprintf(stderr, "replaymaker: %s cannot be read or is too large\n", pSource);
    return 1;
  }
  ReplayScript script;
  if (!script.Parse(text, error)) {
    std::fprintf(stderr, "replaymaker: %s: %s\n", pSource, error.c_str());
    return 1;
  }
  ZymPtr<ReplayMan> pReplay(ZymCreate<ReplayMan>());
  if (!pReplay) {
    std::fprintf(stderr, "replaymaker: no replay manager\n");
    return 1;
  }
  pReplay->Initialize();
  for (const ReplayScript::Segment& segment : script.GetSegments()) {
    pReplay->StartRecording(false, 0);
    uint32_t step = 0;
    for (const ReplayScript::Run& run : segment.m_Runs) {
      VPadStatus pad;
      pad.m_nSource = VPadStatus::kSource_Local;
      pad.m_nPlayerId = 1;
      pad.m_uButtons = run.m_uButtons;
      for (uint32_t i = 0; i < run.m_uSteps; ++i, ++step) pReplay->RecordInput(step * kStepMs, &pad);
    }
    if (pReplay->GetRecordCount() != segment.m_uSteps || pReplay->AppendRecordingAsSegment() != ZYM_OK) {
      std::fprintf(stderr, "replaymaker: %s: the segment %s could not be recorded\n", pSource, segment.m_Name.c_str());
      return 1;
    }
    std::printf("segment %u %s: %u steps\n", (unsigned)(pReplay->GetSegmentCount() - 1), segment.m_Name.c_str(),
                (unsigned)segment.m_uSteps);
  }
  if (pReplay->SaveSegmentedReplayFile(pOutput) != ZYM_OK) {
    std::fprintf(stderr, "replaymaker: %s cannot be written\n", pOutput);
    return 1;
  }
  pReplay->CleanUp();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: replaymaker <source .txt> <output .bin>\n");
    return 2;
  }
  ZymStartup();
  if (ZymInitialize(0) != ZYM_OK) {
    std::fprintf(stderr, "replaymaker: the engine did not start\n");
    return 1;
  }
  ZymClassManager::InitAllClasses();
  const int status = Make(argv[1], argv[2]);
  ZymCleanup();
  return status;
}
