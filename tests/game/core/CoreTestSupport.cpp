/*
 * Prepares what the core tests run on. ParserFixture::SetUp calls StartEngine, which works on the
 * first call only, and then creates the parser; LoadTexts packs a map with BuildPacked and hands
 * the bytes to that parser. CommonMapping replaces the default storage and its destructor sets
 * none, so it must live as long as the loads that use it.
 */
#include "CoreTestSupport.h"

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "shell/PlobsVAZStartup.h"

namespace coretest {

void StartEngine() {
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

std::string BuildPacked(const std::map<uint32_t, std::string>& texts, uint32_t count) {
  // Writes the lowest byte first.
  auto put = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  std::string header, data;
  // The header is the count and then an offset and size for each id, with offsets counted from the
  // start of the data. Texts 0 "ab" and 2 "c" with count 3 give (0, 2), (2, 0), (2, 1) and the
  // data "abc".
  put(header, count);
  for (uint32_t id = 0; id < count; ++id) {
    auto it = texts.find(id);
    std::string text = it == texts.end() ? std::string() : it->second;
    put(header, uint32_t(data.size()));
    put(header, uint32_t(text.size()));
    data += text;
  }
  return header + data;
}

CommonMapping::CommonMapping(const std::string& folder) {
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  pMulti->AddStorage(pRoot);
  pMulti->InsertMappedPath("common", folder.c_str(), nullptr);
  ZymSetDefaultStorage(pMulti);
}

CommonMapping::~CommonMapping() { ZymSetDefaultStorage(nullptr); }

void ParserFixture::SetUp() {
  StartEngine();
  m_pParser = ZymCreate<ParserMan>();
  ASSERT_EQ(ParserMan::c_pTheInstance, m_pParser.Get());
}

void ParserFixture::TearDown() {
  m_pParser = nullptr;
  EXPECT_EQ(ParserMan::c_pTheInstance, nullptr);
}

void ParserFixture::LoadTexts(const std::map<uint32_t, std::string>& texts) {
  std::string packed = BuildPacked(texts);
  ASSERT_EQ(ZYM_OK,
            m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
}

}  // namespace coretest
