// The search-path storage: mapped path prefixes, the search through its
// list of storages, the default write storage, the file-open warning
// suppression and the LAF replay stream.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "XBase/XDiscHelp.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XLafStream.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymPtr.h"

namespace {

ZymPtr<XMultiStorage> NewMultiStorage() { return ZymPtr<XMultiStorage>(ZymCreate<XMultiStorage>()); }

TEST(MappedPathTest, ResolvesPrefixesAndNormalisesSlashes) {
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  ASSERT_EQ(ZYM_OK, pMulti->InsertMappedPath("common", "F/Common/", nullptr));
  ASSERT_EQ(ZYM_OK, pMulti->InsertMappedPath("data", "D", nullptr));
  ASSERT_EQ(ZYM_OK, pMulti->InsertMappedPath("win", "C:\\Game\\\\Res", nullptr));
  ASSERT_EQ(ZYM_OK, pMulti->InsertMappedPath("empty", "", nullptr));
  ASSERT_EQ(ZYM_OK, pMulti->InsertMappedPath("root", "/abs", nullptr));
  struct Case {
    const char* path;
    const char* mapped;
  } cases[] = {
      // A doubled slash at the joint collapses.
      {"common:/Scripts/x", "F/Common/Scripts/x"},
      {"common:\\Scripts\\x", "F/Common/Scripts/x"},
      {"common:/a\\\\b//c\\/d", "F/Common/a/b/c/d"},
      {"common:", "F/Common/"},
      {"data:/x", "D/x"},
      {"data:x", "Dx"},
      {"win:/y", "C:/Game/Res/y"},
      {"empty:/x", "/x"},
      {"root://x", "/abs/x"},
      // Only the first colon separates the prefix.
      {"data:/a:b", "D/a:b"},
      // Prefixes compare by exact length and case.
      {"dat:/x", "dat:/x"},
      {"database:/x", "database:/x"},
      {"Data:/x", "Data:/x"},
      {"commons:/x", "commons:/x"},
      // Unknown prefixes and paths without a colon only get their slashes
      // normalised; a slash at the start is kept.
      {"unknown:/x", "unknown:/x"},
      {"plain\\path//x", "plain/path/x"},
      {"//server\\\\share", "/server/share"},
      {"", ""},
      // Unmapped paths are not the mapper's to judge.
      {"../up", "../up"},
      // Dots that are not a whole ".." segment stay.
      {"common:/a..b/...", "F/Common/a..b/..."},
      {"common:/./x", "F/Common/./x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    XString mapped("garbage");
    IXStorage* pStorage = Sentinel<IXStorage>();
    EXPECT_EQ(ZYM_OK, pMulti->MapPath(c.path, &mapped, &pStorage));
    EXPECT_STREQ(c.mapped, mapped.c_str());
    EXPECT_EQ(nullptr, pStorage);
    EXPECT_EQ(strlen(c.mapped), mapped.GetLength());
  }
}

TEST(MappedPathTest, RefusesPathsThatLeaveTheirFolder) {
  ScriptedStorage pak(ZYM_OK);
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  pMulti->InsertMappedPath("common", "F/Common/", nullptr);
  pMulti->InsertMappedPath("dot", "F/.", nullptr);
  pMulti->InsertMappedPath("pak", "", &pak);
  const char* refused[] = {
      "common:/../x", "common:..",      "common:/a/../../x", "common:\\..\\x", "common:/a/..\\..\\b",
      "common:/a/..", "common:/a/../b", "common:\\\\..//x",  "dot:./x",        "pak:/../secret",
  };
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    for (bool askStorage : {true, false}) {
      XString mapped("garbage");
      IXStorage* pStorage = Sentinel<IXStorage>();
      EXPECT_EQ(ZYM_E_FAIL, pMulti->MapPath(path, &mapped, askStorage ? &pStorage : nullptr));
      EXPECT_TRUE(mapped.IsEmpty());
      if (askStorage) {
        EXPECT_EQ(nullptr, pStorage);
      }
    }
    // Such a path opens nothing anywhere.
    pMulti->AddStorage(&pak);
    ZymPtr<IXStream> pStream;
    EXPECT_EQ(ZYM_E_FAIL, pMulti->OpenStream(path, kXStreamRead, &pStream));
    EXPECT_FALSE(pStream);
    EXPECT_TRUE(pak.m_calls.empty());
    pMulti->RemoveStorage(&pak);
  }
  // Dropping the character after the colon must not make a ".." segment
  // either; the folder mapping of the same path stays inside.
  XString mapped;
  IXStorage* pStorage = nullptr;
  EXPECT_EQ(ZYM_E_FAIL, pMulti->MapPath("pak:x../y", &mapped, &pStorage));
  EXPECT_EQ(ZYM_OK, pMulti->MapPath("pak:x../y", &mapped, nullptr));
  EXPECT_STREQ("x../y", mapped.c_str());
}

TEST(MappedPathTest, PrefixWithAStorageOfItsOwn) {
  ScriptedStorage zipA, zipB;
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  pMulti->InsertMappedPath("pak", "", &zipA);
  pMulti->InsertMappedPath("pakdir", "In", &zipB);
  // The mapping holds its storage.
  EXPECT_EQ(1u, zipA.m_nRefs);
  struct Case {
    const char* path;
    bool askStorage;
    const char* mapped;
    IXStorage* storage;
  } cases[] = {
      // Empty target: the colon and the character after it are dropped.
      {"pak:/x/y", true, "x/y", &zipA},
      {"pak:\\x\\y", true, "x/y", &zipA},
      {"pak:", true, "", &zipA},
      // Without asking for a storage: the folder mapping.
      {"pak:/x/y", false, "/x/y", nullptr},
      {"pakdir:/x", true, "In/x", &zipB},
      {"pakdir:/x", false, "In/x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    XString mapped;
    IXStorage* pStorage = Sentinel<IXStorage>();
    EXPECT_EQ(ZYM_OK, pMulti->MapPath(c.path, &mapped, c.askStorage ? &pStorage : nullptr));
    EXPECT_STREQ(c.mapped, mapped.c_str());
    if (c.askStorage) {
      EXPECT_EQ(c.storage, pStorage);
    }
  }
  // No reference is added for the caller.
  EXPECT_EQ(1u, zipA.m_nRefs);
  // Inserting the prefix again replaces its target and its storage.
  pMulti->InsertMappedPath("pak", "Out", nullptr);
  EXPECT_EQ(0u, zipA.m_nRefs);
  XString mapped;
  IXStorage* pStorage = nullptr;
  pMulti->MapPath("pak:/x", &mapped, &pStorage);
  EXPECT_STREQ("Out/x", mapped.c_str());
  EXPECT_EQ(nullptr, pStorage);
  // RemoveMappedPath does not remove.
  EXPECT_EQ(ZYM_OK, pMulti->RemoveMappedPath("pakdir"));
  pMulti->MapPath("pakdir:/x", &mapped, nullptr);
  EXPECT_STREQ("In/x", mapped.c_str());
  // Destroying the storage releases the mapped storages.
  pMulti = nullptr;
  EXPECT_EQ(0u, zipB.m_nRefs);
}

TEST(MappedPathTest, SixteenPrefixesFitAndReplacingUsesNoEntry) {
  XDiscHelp help;
  for (int i = 0; i < XDiscHelp::kMaxMappedPaths; ++i) {
    std::string prefix = "p" + std::to_string(i);
    ASSERT_EQ(ZYM_OK, help.InsertMappedPath(prefix.c_str(), "T", nullptr));
  }
  // Every prefix can be mapped again without using a new entry.
  for (int i = 0; i < XDiscHelp::kMaxMappedPaths; ++i) {
    std::string prefix = "p" + std::to_string(i);
    ASSERT_EQ(ZYM_OK, help.InsertMappedPath(prefix.c_str(), ("U" + std::to_string(i)).c_str(), nullptr));
  }
  XString mapped;
  help.MapPath("p15:/x", &mapped, nullptr);
  EXPECT_STREQ("U15/x", mapped.c_str());
  EXPECT_DEATH(help.InsertMappedPath("p16", "T", nullptr), "");
}

// A search-path storage over host storages in a temporary folder.
class SearchPathTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(m_dir.Path("a/both.txt"), "A-both");
    WriteFile(m_dir.Path("b/both.txt"), "B-both");
    WriteFile(m_dir.Path("b/only-b.txt"), "B-only");
    WriteFile(m_dir.Path("maps/Scripts/s.txt"), "script");
    m_pA = ZymCreate<XIPhoneStorage>(m_dir.Path("a").c_str());
    m_pB = ZymCreate<XIPhoneStorage>(m_dir.Path("b").c_str());
  }
  std::string Open(IXStorage* pStorage, const char* pName, uint32_t mode = kXStreamRead, ZRESULT* pStatus = nullptr) {
    ZymPtr<IXStream> pStream;
    ZRESULT r = pStorage->OpenStream(pName, mode, &pStream);
    if (pStatus) *pStatus = r;
    if (r < 0) return "<" + std::to_string((uint32_t)r) + ">";
    return ReadAll(pStream);
  }
  TempDir m_dir;
  ZymPtr<IXStorage> m_pA, m_pB;
};

TEST_F(SearchPathTest, SearchesTheListInOrder) {
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  ZRESULT r;
  // With an empty list nothing was tried.
  EXPECT_EQ("<" + std::to_string((uint32_t)ZYM_E_FAIL) + ">", Open(pMulti, "both.txt", kXStreamRead, &r));
  EXPECT_FALSE(ZymAreFileOpenWarningsSuppressed());

  ASSERT_EQ(ZYM_OK, pMulti->AddStorage(m_pA));
  ASSERT_EQ(ZYM_OK, pMulti->AddStorage(m_pB));
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
  EXPECT_EQ("B-only", Open(pMulti, "only-b.txt"));
  // A file nowhere: the last storage's failure.
  Open(pMulti, "none.txt", kXStreamRead, &r);
  EXPECT_EQ(ZYM_E_FILENOTOPEN, r);
  EXPECT_FALSE(ZymAreFileOpenWarningsSuppressed());

  // Adding again fails; the front insertion changes the order.
  EXPECT_EQ(ZYM_E_FAIL, pMulti->AddStorage(m_pA));
  EXPECT_EQ(ZYM_E_FAIL, pMulti->AddStorageFirst(m_pA));
  ASSERT_EQ(ZYM_OK, pMulti->RemoveStorage(m_pB));
  EXPECT_EQ(ZYM_E_FAIL, pMulti->RemoveStorage(m_pB));
  ASSERT_EQ(ZYM_OK, pMulti->AddStorageFirst(m_pB));
  EXPECT_EQ("B-both", Open(pMulti, "both.txt"));
  ASSERT_EQ(2u, pMulti->GetStorageCount());
  EXPECT_EQ(m_pB.Get(), pMulti->GetStorageIndex(0));
  EXPECT_EQ(m_pA.Get(), pMulti->GetStorageIndex(1));
}

TEST_F(SearchPathTest, OpensThroughMappedPrefixes) {
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  pMulti->AddStorage(m_pA);
  pMulti->AddStorage(pRoot);
  pMulti->InsertMappedPath("common", (m_dir.Path("maps") + "/").c_str(), nullptr);
  EXPECT_EQ("script", Open(pMulti, "common:/Scripts/s.txt"));
  EXPECT_EQ("script", Open(pMulti, "common:\\Scripts\\\\s.txt"));
  ZRESULT r;
  Open(pMulti, "common:/../a/both.txt", kXStreamRead, &r);
  EXPECT_EQ(ZYM_E_FAIL, r);
}

TEST_F(SearchPathTest, StorageCountsItsReferences) {
  XIPhoneStorage* pA = static_cast<XIPhoneStorage*>(m_pA.Get());
  {
    ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
    pMulti->AddStorage(m_pA);
    pMulti->AddStorage(m_pB);
    EXPECT_EQ(2u, pA->GetRefCount());
    ASSERT_EQ(ZYM_OK, pMulti->SetDefaultWriteStorage(m_pA));
    EXPECT_EQ(3u, pA->GetRefCount());
    // GetStorageIndex adds no reference.
    EXPECT_EQ(m_pA.Get(), pMulti->GetStorageIndex(0));
    EXPECT_EQ(3u, pA->GetRefCount());
    // Removing the default write storage clears it too.
    ASSERT_EQ(ZYM_OK, pMulti->RemoveStorage(m_pA));
    EXPECT_EQ(1u, pA->GetRefCount());
    pMulti->AddStorage(m_pA);
    pMulti->SetDefaultWriteStorage(m_pA);
  }
  EXPECT_EQ(1u, pA->GetRefCount());
  EXPECT_EQ(1u, static_cast<XIPhoneStorage*>(m_pB.Get())->GetRefCount());
}

TEST(SearchPathScriptedTest, OnlyTheLastAttemptMayWarn) {
  IXStream* pStream = ZymCreateMemoryStream(false);
  ZymPtr<IXStream> pHold(pStream);
  struct Case {
    std::vector<ZRESULT> statuses;
    ZRESULT result;
    size_t tried;
  } cases[] = {
      {{ZYM_E_FILENOTOPEN, ZYM_E_FILENOTOPEN, ZYM_E_FAIL}, ZYM_E_FAIL, 3},
      {{ZYM_E_FILENOTOPEN, ZYM_OK, ZYM_OK}, ZYM_OK, 2},
      {{ZYM_OK, ZYM_E_FAIL}, ZYM_OK, 1},
      {{ZYM_E_FAIL, ZYM_E_FAIL, 1}, 1, 3},
      {{ZYM_E_FILENOTOPEN}, ZYM_E_FILENOTOPEN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statuses.size());
    std::vector<std::unique_ptr<ScriptedStorage>> storages;
    ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
    for (ZRESULT s : c.statuses) {
      storages.emplace_back(new ScriptedStorage(s, pStream));
      pMulti->AddStorage(storages.back().get());
    }
    ZymPtr<IXStream> pOut;
    EXPECT_EQ(c.result, pMulti->OpenStream("x", kXStreamRead, &pOut));
    EXPECT_EQ(c.result >= 0, (bool)pOut);
    for (size_t i = 0; i < storages.size(); ++i) {
      const std::vector<ScriptedStorage::Call>& calls = storages[i]->m_calls;
      if (i >= c.tried) {
        EXPECT_TRUE(calls.empty());
        continue;
      }
      ASSERT_EQ(1u, calls.size());
      EXPECT_EQ("x", calls[0].m_name);
      bool isLast = i + 1 == storages.size();
      EXPECT_EQ(!isLast, calls[0].m_bSuppressed) << "storage " << i;
    }
    EXPECT_FALSE(ZymAreFileOpenWarningsSuppressed());
    pOut = nullptr;
    pMulti = nullptr;
  }
}

TEST(SearchPathScriptedTest, WritingModesTryTheDefaultWriteStorageFirst) {
  IXStream* pStream = ZymCreateMemoryStream(false);
  ZymPtr<IXStream> pHold(pStream);
  ScriptedStorage first(ZYM_OK, pStream), writer(ZYM_OK, pStream);
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  pMulti->AddStorage(&first);
  EXPECT_EQ(ZYM_E_FAIL, pMulti->SetDefaultWriteStorage(&writer));
  pMulti->AddStorage(&writer);
  ASSERT_EQ(ZYM_OK, pMulti->SetDefaultWriteStorage(&writer));
  struct Case {
    uint32_t mode;
    bool writerFirst;
  } cases[] = {
      {kXStreamRead, false},   {kXStreamWrite, true}, {kXStreamAppend, true}, {kXStreamRead | kXStreamWrite, true},
      {kXStreamCreate, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    first.m_calls.clear();
    writer.m_calls.clear();
    ZymPtr<IXStream> pOut;
    ASSERT_EQ(ZYM_OK, pMulti->OpenStream("out.bin", c.mode, &pOut));
    EXPECT_EQ(c.writerFirst ? 0u : 1u, first.m_calls.size());
    EXPECT_EQ(c.writerFirst ? 1u : 0u, writer.m_calls.size());
    if (c.writerFirst) {
      EXPECT_TRUE(writer.m_calls[0].m_bSuppressed);
    }
    EXPECT_FALSE(ZymAreFileOpenWarningsSuppressed());
  }
  // A failing default write storage is tried once, then the list.
  writer.m_status = ZYM_E_FAIL;
  first.m_status = ZYM_E_FAIL;
  first.m_calls.clear();
  writer.m_calls.clear();
  ZymPtr<IXStream> pOut;
  EXPECT_EQ(ZYM_E_FAIL, pMulti->OpenStream("out.bin", kXStreamWrite, &pOut));
  EXPECT_EQ(1u, first.m_calls.size());
  EXPECT_EQ(2u, writer.m_calls.size());
  // Clearing the default write storage.
  EXPECT_EQ(ZYM_OK, pMulti->SetDefaultWriteStorage(nullptr));
  writer.m_calls.clear();
  pMulti->OpenStream("out.bin", kXStreamWrite, &pOut);
  EXPECT_EQ(1u, writer.m_calls.size());
}

TEST(SearchPathScriptedTest, FailingMappedStorageFallsBackToTheFolderMapping) {
  IXStream* pStream = ZymCreateMemoryStream(false);
  ZymPtr<IXStream> pHold(pStream);
  ScriptedStorage zip(ZYM_E_FAIL), listed(ZYM_OK, pStream);
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  pMulti->AddStorage(&listed);
  pMulti->InsertMappedPath("pak", "", &zip);
  pMulti->InsertMappedPath("dir", "Folder", &zip);
  ZymPtr<IXStream> pOut;
  ASSERT_EQ(ZYM_OK, pMulti->OpenStream("pak:/x/y", kXStreamRead, &pOut));
  pOut = nullptr;
  ASSERT_EQ(ZYM_OK, pMulti->OpenStream("dir:/z", kXStreamRead, &pOut));
  ASSERT_EQ(2u, zip.m_calls.size());
  EXPECT_EQ("x/y", zip.m_calls[0].m_name);
  EXPECT_EQ("Folder/z", zip.m_calls[1].m_name);
  ASSERT_EQ(2u, listed.m_calls.size());
  EXPECT_EQ("/x/y", listed.m_calls[0].m_name);
  EXPECT_EQ("Folder/z", listed.m_calls[1].m_name);
  // A mapped storage that opens ends the search.
  zip.m_status = ZYM_OK;
  zip.m_pStream = pStream;
  pOut = nullptr;
  ASSERT_EQ(ZYM_OK, pMulti->OpenStream("pak:/x/y", kXStreamRead, &pOut));
  EXPECT_EQ(2u, listed.m_calls.size());
  EXPECT_FALSE(zip.m_calls.back().m_bSuppressed);
}

TEST(SearchPathScriptedTest, CreateAndStorageOpensDoNotMap) {
  ScriptedStorage first(ZYM_E_FAIL), second(ZYM_E_FILENOTOPEN), writer(ZYM_E_FAIL);
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  pMulti->InsertMappedPath("common", "F", nullptr);
  ZymPtr<IXStream> pStream;
  ZymPtr<IXStorage> pStorage;
  // Nothing to try.
  EXPECT_EQ(ZYM_E_FAIL, pMulti->CreateStream("common:/x", kXStreamWrite, &pStream));
  pMulti->AddStorage(&writer);
  pMulti->AddStorage(&first);
  pMulti->AddStorage(&second);
  pMulti->SetDefaultWriteStorage(&writer);
  EXPECT_EQ(ZYM_E_FILENOTOPEN, pMulti->CreateStream("common:/x", kXStreamWrite, &pStream));
  EXPECT_EQ(ZYM_E_FILENOTOPEN, pMulti->OpenStorage("common:/d", kXStreamRead, &pStorage));
  EXPECT_EQ(ZYM_E_FILENOTOPEN, pMulti->CreateStorage("common:/e", kXStreamAppend, &pStorage));
  std::vector<std::string> writerCalls, secondCalls;
  for (auto& call : writer.m_calls) writerCalls.push_back(call.m_op + " " + call.m_name);
  for (auto& call : second.m_calls) secondCalls.push_back(call.m_op + " " + call.m_name);
  // The write storage first for writing modes, then the whole list in order.
  EXPECT_EQ((std::vector<std::string>{"CreateStream common:/x", "CreateStream common:/x", "OpenStorage common:/d",
                                      "CreateStorage common:/e", "CreateStorage common:/e"}),
            writerCalls);
  EXPECT_EQ((std::vector<std::string>{"CreateStream common:/x", "OpenStorage common:/d", "CreateStorage common:/e"}),
            secondCalls);
  // The first success ends the search.
  first.m_status = ZYM_OK;
  second.m_calls.clear();
  EXPECT_EQ(ZYM_OK, pMulti->OpenStorage("d", kXStreamRead, &pStorage));
  EXPECT_TRUE(second.m_calls.empty());
}

TEST(SearchPathScriptedTest, ObserversAndUnsupportedOperations) {
  ScriptedStorage back, front, later;
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  XStorageObserverFn open = [](const char*) {};
  XStorageObserverFn close = [](const char*) {};
  pMulti->AddStorage(&back);
  EXPECT_EQ(1, back.m_nSetObservers);
  EXPECT_EQ(nullptr, back.m_pOpen);
  pMulti->AddStorageFirst(&front);
  EXPECT_EQ(0, front.m_nSetObservers);
  EXPECT_EQ(ZYM_OK, pMulti->SetObservers(open, close));
  EXPECT_EQ(open, back.m_pOpen);
  EXPECT_EQ(close, front.m_pClose);
  pMulti->AddStorage(&later);
  EXPECT_EQ(open, later.m_pOpen);
  EXPECT_EQ(close, later.m_pClose);

  IXStorageEnum* pEnum = Sentinel<IXStorageEnum>();
  EXPECT_EQ(ZYM_E_NOTIMPL, pMulti->EnumElements(&pEnum));
  EXPECT_EQ(nullptr, pEnum);
  XStreamStats stats;
  EXPECT_EQ(ZYM_E_NOTIMPL, pMulti->Stat(&stats));
  void* pv = nullptr;
  ASSERT_EQ(ZYM_OK, pMulti->QueryInterface(IID_IXMultiStorage, &pv));
  static_cast<IXMultiStorage*>(pv)->Release();
  ASSERT_EQ(ZYM_OK, pMulti->QueryInterface(IID_IXStorage, &pv));
  static_cast<IXStorage*>(pv)->Release();
}

// Replay data: chunks of a u32 little-endian end offset and the data.
std::string LafData(const std::vector<std::string>& chunks) {
  std::string out;
  for (const std::string& c : chunks) {
    uint32_t end = (uint32_t)(out.size() + 4 + c.size());
    for (int i = 0; i < 4; ++i) out += (char)(end >> (8 * i));
    out += c;
  }
  return out;
}

TEST_F(SearchPathTest, LafModeServesReadOnlyOpensFromReplayChunks) {
  WriteFile(m_dir.Path("a/replay.laf"), LafData({"hello", "", "world!"}));
  ZymPtr<XMultiStorage> pMulti = NewMultiStorage();
  pMulti->AddStorage(m_pA);
  // A missing replay file changes nothing.
  EXPECT_EQ(ZYM_OK, pMulti->SetLafStream("missing.laf"));
  EXPECT_EQ(ZYM_OK, pMulti->EnableLafMode(true));
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
  EXPECT_EQ(ZYM_OK, pMulti->EnableLafMode(false));

  ASSERT_EQ(ZYM_OK, pMulti->SetLafStream("replay.laf"));
  // LAF mode starts off.
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
  pMulti->EnableLafMode(true);
  // The name is not looked at.
  EXPECT_EQ("hello", Open(pMulti, "both.txt"));
  // Writing modes go the normal way.
  ZRESULT r;
  Open(pMulti, "none.txt", kXStreamRead | kXStreamWrite, &r);
  EXPECT_EQ(ZYM_E_FILENOTOPEN, r);
  EXPECT_EQ("", Open(pMulti, "anything"));
  {
    ZymPtr<IXStream> pStream;
    ASSERT_EQ(ZYM_OK, pMulti->OpenStream("x", kXStreamRead, &pStream));
    XStreamStats stats;
    ASSERT_EQ(ZYM_OK, pStream->Stat(&stats));
    EXPECT_EQ(6u, stats.m_nSize);
    char buf[4];
    uint32_t done = 0;
    ASSERT_EQ(ZYM_OK, pStream->Read(buf, 4, &done));
    EXPECT_EQ("worl", std::string(buf, done));
    EXPECT_EQ("d!", ReadAll(pStream));
  }
  // The count nests: one more disable needs one more enable.
  pMulti->EnableLafMode(false);
  pMulti->EnableLafMode(false);
  pMulti->EnableLafMode(true);
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
  // The replay is used up: the next chunk cannot be read, so the replay
  // stops and opens go the normal way again.
  pMulti->EnableLafMode(true);
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
  // Clearing the replay stream.
  ASSERT_EQ(ZYM_OK, pMulti->SetLafStream("replay.laf"));
  EXPECT_EQ("hello", Open(pMulti, "both.txt"));
  ASSERT_EQ(ZYM_OK, pMulti->SetLafStream(nullptr));
  EXPECT_EQ("A-both", Open(pMulti, "both.txt"));
}

// A LAF stream over replay data held in memory.
ZymPtr<XLafStream> LafOver(const std::string& data) {
  ZymPtr<IXStream> pInner(ZymCreateMemoryStream((uint8_t*)data.data(), (uint32_t)data.size()));
  return ZymPtr<XLafStream>(ZymCreate<XLafStream>(pInner.Get()));
}

TEST(LafStreamTest, ChunksSeeksAndBrokenData) {
  ZymPtr<XLafStream> pLaf = LafOver(LafData({"abc", "defgh"}));
  ASSERT_EQ(ZYM_OK, pLaf->NextChunk());
  uint32_t prev = 99;
  // Seeks that do not move are accepted.
  EXPECT_EQ(ZYM_OK, pLaf->Seek(0, kXSeekSet, &prev));
  EXPECT_EQ(4u, prev);
  EXPECT_EQ(ZYM_OK, pLaf->Seek(0, kXSeekCur, nullptr));
  EXPECT_EQ(ZYM_OK, pLaf->Seek(-3, kXSeekEnd, nullptr));
  EXPECT_EQ(ZYM_OK, pLaf->Seek(5, 9, nullptr));
  // Seeks that would move are refused.
  EXPECT_EQ(ZYM_E_SEEKRANGE, pLaf->Seek(1, kXSeekSet, nullptr));
  EXPECT_EQ(ZYM_E_SEEKRANGE, pLaf->Seek(1, kXSeekCur, nullptr));
  EXPECT_EQ(ZYM_E_SEEKRANGE, pLaf->Seek(0, kXSeekEnd, nullptr));
  // The chunk must be read whole before the next.
  char buf[8];
  uint32_t done = 0;
  ASSERT_EQ(ZYM_OK, pLaf->Read(buf, 2, &done));
  EXPECT_EQ(ZYM_E_FAIL, pLaf->NextChunk());
  ASSERT_EQ(ZYM_OK, pLaf->Read(buf, 8, &done));
  EXPECT_EQ("c", std::string(buf, done));
  EXPECT_EQ(ZYM_OK, pLaf->Seek(0, kXSeekEnd, &prev));
  EXPECT_EQ(7u, prev);
  ASSERT_EQ(ZYM_OK, pLaf->NextChunk());
  EXPECT_EQ("defgh", ReadAll(pLaf));
  EXPECT_EQ(ZYM_E_NOTIMPL, pLaf->Write("x", 1, &done));
  EXPECT_EQ(0u, done);
  EXPECT_EQ(ZYM_E_NOTIMPL, pLaf->SetSize(0));
  // No further chunk length to read.
  EXPECT_EQ(ZYM_E_FAIL, pLaf->NextChunk());

  // An end offset before the chunk's data, and a truncated length.
  std::string backwards = LafData({"abc"});
  backwards += std::string("\x02\x00\x00\x00", 4);
  ZymPtr<XLafStream> pBack = LafOver(backwards);
  ASSERT_EQ(ZYM_OK, pBack->NextChunk());
  ReadAll(pBack);
  EXPECT_EQ(ZYM_E_FAIL, pBack->NextChunk());
  EXPECT_EQ(ZYM_E_FAIL, LafOver(std::string("\x10\x00", 2))->NextChunk());
  // An end offset past the data: reads end where the data ends.
  ZymPtr<XLafStream> pLong = LafOver(std::string("\x40\x00\x00\x00xyz", 7));
  ASSERT_EQ(ZYM_OK, pLong->NextChunk());
  EXPECT_EQ("xyz", ReadAll(pLong));
}

}  // namespace
