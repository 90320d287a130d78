// Helpers of the weapon data and club tests: the engine started once for
// the program, and a parser service holding packed text data built in
// memory.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "core/ParserMan.h"
#include "shell/PlobsVAZStartup.h"

namespace golfdata {

inline void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

// What the function writes to the log (standard output).
inline std::string Logged(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// The texts by file id laid out as the packed file holds them.
inline std::string PackTexts(const std::map<uint32_t, std::string>& texts) {
  auto put = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, data;
  put(header, kNumTxtFiles);
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    auto it = texts.find(id);
    const std::string text = it == texts.end() ? std::string() : it->second;
    put(header, uint32_t(data.size()));
    put(header, uint32_t(text.size()));
    data += text;
  }
  return header + data;
}

// A parser service that is the current instance for one test; texts
// loaded on request.
class ParserTest : public testing::Test {
 protected:
  void SetUp() override {
    StartEngine();
    m_pParser = ZymCreate<ParserMan>();
    ASSERT_EQ(ParserMan::c_pTheInstance, m_pParser.Get());
  }
  void TearDown() override { m_pParser = nullptr; }
  void LoadTexts(const std::map<uint32_t, std::string>& texts) {
    const std::string packed = PackTexts(texts);
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  }

  ZymPtr<ParserMan> m_pParser;
};

}  // namespace golfdata
