// The libFuzzer entry points of the fuzzers program: they hand over to the
// one target the program runs. The target is chosen once, before libFuzzer
// reads any input, from the name the program was started by ("fuzz_<Name>",
// a link to the program) or from the environment variable ZYM_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"

namespace {

const Fuzz::Target* l_pTarget = nullptr;

const Fuzz::Target* FindTarget(const char* pName) {
  for (const Fuzz::Target* p = Fuzz::FirstTarget(); p; p = p->m_pNext)
    if (std::strcmp(p->m_pName, pName) == 0) return p;
  return nullptr;
}

// The target named by the program's own name after "fuzz_", else by the
// environment.
const Fuzz::Target* ChooseTarget(const char* pProgram) {
  const char* pBase = pProgram ? std::strrchr(pProgram, '/') : nullptr;
  pBase = pBase ? pBase + 1 : pProgram;
  if (pBase && std::strncmp(pBase, "fuzz_", 5) == 0)
    if (const Fuzz::Target* p = FindTarget(pBase + 5)) return p;
  if (const char* pName = std::getenv("ZYM_FUZZ_TARGET")) return FindTarget(pName);
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
  l_pTarget = ChooseTarget(pArgc && *pArgc > 0 ? (*pArgv)[0] : nullptr);
  if (!l_pTarget) {
    std::fprintf(stderr, "Run as fuzz_<target> or set ZYM_FUZZ_TARGET; the targets are:\n");
    for (const Fuzz::Target* p = Fuzz::FirstTarget(); p; p = p->m_pNext) std::fprintf(stderr, "  %s\n", p->m_pName);
    std::exit(2);
  }
  // What the target's reader took is reported when the program ends, as
  // libFuzzer ends it after a run over given files.
  std::atexit([] { Fuzz::ReportTaken(l_pTarget->m_pName); });
  return l_pTarget->m_pInitialize ? l_pTarget->m_pInitialize(pArgc, pArgv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::CountInput();
  return l_pTarget->m_pTestOneInput(pData, size);
}
