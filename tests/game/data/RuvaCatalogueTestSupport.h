// Shared pieces of the golf catalogue tests: a token parser holding texts
// packed by file id as the packed text data lays them out, and the
// project's own text files.
#pragma once

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

#include "GameDataTestSupport.h"
#include "TestDataPaths.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"

namespace ruvatest {

// The count, an (offset, size) pair per id, then the texts.
inline std::string Pack(const std::map<uint32_t, std::string>& texts) {
  auto put = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, data;
  put(header, kNumTxtFiles);
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    auto it = texts.find(id);
    std::string text = it == texts.end() ? std::string() : it->second;
    put(header, uint32_t(data.size()));
    put(header, uint32_t(text.size()));
    data += text;
  }
  return header + data;
}

// A project text file from data/text, empty when it cannot be read.
inline std::string ReadText(const char* pName) {
  std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + pName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every line of the text ends in CR LF.
inline bool AllLinesCrLf(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')) return false;
  return !t.empty() && t.back() == '\n';
}

inline std::string Str(const XString& s) { return s.c_str() ? s.c_str() : ""; }

class RuvaTest : public testing::Test {
 protected:
  void SetUp() override {
    gamedatatest::StartGameData();
    m_pParser = ZymCreate<ParserMan>();
    ASSERT_EQ(ParserMan::c_pTheInstance, m_pParser.Get());
  }
  void TearDown() override { m_pParser = nullptr; }
  void Load(const std::map<uint32_t, std::string>& texts) {
    std::string packed = Pack(texts);
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  }

  ZymPtr<ParserMan> m_pParser;
};

}  // namespace ruvatest
