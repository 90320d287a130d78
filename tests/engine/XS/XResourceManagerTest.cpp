// The scene resource manager and its request handler: the cache of images
// and graph sets by name, shared attributes, flushing, resource URIs, and
// loading from fixture files (engine archives and TGA files written here to
// a scratch folder that a mapped prefix "res" points at).
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "ImageTestSupport.h"
#include "SceneClassTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "XS/XAlphaTest.h"
#include "XS/XCompareGraphsAction.h"
#include "XS/XDepthTest.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XResourceManager.h"
#include "XS/XResourceRequestHandler.h"
#include "XS/XSUnit.h"
#include "XS/XTgaLoader.h"
#include "engine/XBase/LogTestSupport.h"

ZYM_DECLARE_CLASS(TestRequestHandler);

// A request handler that records what it is asked for and answers with new
// 2 × 2 images and empty graph sets, or with a set failure status.
class TestRequestHandler : public IXResourceRequestHandler, public ZymObjectBase {
  ZYM_CLASS(TestRequestHandler);

 public:
  // The request is recorded before the failure check, so failed loads count in m_calls too. The
  // output is cleared first and stays null on failure; on success Detach hands the image's
  // reference to the caller.
  ZRESULT LoadImage(const char* pName, XImage** ppOut) override {
    m_calls.push_back(std::string("image:") + pName);
    *ppOut = nullptr;
    if (m_failure < 0) return m_failure;
    *ppOut = imgtest::MakeImage(kImageFormat_A8, 2, 2).Detach();
    return ZYM_OK;
  }
  ZRESULT LoadGraphSet(const char* pName, IXGraphSet** ppOut) override {
    m_calls.push_back(std::string("set:") + pName);
    *ppOut = nullptr;
    if (m_failure < 0) return m_failure;
    XGraphSet* pSet = ZymCreate<XGraphSet>();
    // ZymCreate returns an object without a reference, so this one is the caller's.
    pSet->AddRef();
    *ppOut = pSet;
    return ZYM_OK;
  }
  // Not needed for the URI tests: the manager sends those requests to LoadImage or LoadGraphSet by
  // extension.
  ZRESULT LoadFromUri(const char*, IXTypedObject** ppOut) override {
    *ppOut = nullptr;
    return ZYM_E_NOTIMPL;
  }

  // Requests in order, each prefixed "image:" or "set:", with the name spelled as the manager
  // passed it.
  std::vector<std::string> m_calls;
  // A negative value makes both load methods fail with that status until it is changed.
  ZRESULT m_failure = ZYM_OK;
};
ZYM_DEFINE_CLASS(TestRequestHandler, TestRequestHandler, XS, kCategory_Object, 0x03C52874, 0x1264, 0x408B, 0xB5B4,
                 0xC3CDFA117426);
ZYM_INTERFACE_MAP(TestRequestHandler, ZYM_INTERFACE(IXResourceRequestHandler));

namespace {

// An uncompressed 24-bit TGA of w × h pixels (bottom row first, BGR).
std::string Tga24(uint16_t w, uint16_t h, const std::string& bgr) {
  // The zero bytes matter as well: there is no image id or colour map, and the zero descriptor
  // puts the first row at the bottom. The pixel string is not checked against the size, which lets
  // a test write a truncated file.
  std::string header(18, '\0');
  // Type 2 is uncompressed true-colour.
  header[2] = 2;
  // Sizes are stored low byte first: a width of 64 gives 0x40, 0x00.
  header[12] = (char)(w & 0xFF);
  header[13] = (char)(w >> 8);
  header[14] = (char)(h & 0xFF);
  header[15] = (char)(h >> 8);
  header[16] = 24;
  return header + bgr;
}

// Each test gets its own scratch folder, a storage that maps "res" to it and a new manager, so no
// file or cache entry carries over. The helpers wrap the manager's getters: they capture the log,
// take over the returned reference and pass on the status. The count of live images is compared
// before and after, so an image leaked by the cache or a loader fails the test that caused it.
class ResourceManagerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sgtest::StartEngine({&XImage::c_class, &XPalette::c_class, &XTgaLoader::c_class, &XGraphSet::c_class,
                         &XResourceManager::c_class, &XResourceRequestHandler::c_class, &XCompareGraphsAction::c_class,
                         &XAlphaTest::c_class, &XDepthTest::c_class, &XGroup::c_class, &TestRequestHandler::c_class});
  }

  void SetUp() override {
    // The test's name keeps the folders of different tests apart.
    m_dir = imgtest::ScratchDir() + "/res-" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(m_dir);
    // Files are found through a search-path storage that maps "res" to the
    // test's folder.
    ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
    ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
    pMulti->AddStorage(pRoot);
    pMulti->InsertMappedPath("res", m_dir.c_str(), nullptr);
    ZymSetDefaultStorage(pMulti);
    // A fresh manager for each test (its handler takes the storage above).
    ZymGetVezed()->FlushSingleton(CLSID_XResourceManager);
    // Must come after the storage is set and the old manager flushed; otherwise the handler would
    // look for files in the previous test's folder.
    m_pManager = ZymGetSingleton<XResourceManager>();
    ASSERT_TRUE(m_pManager);
    // The baseline for the leak check in TearDown.
    m_nImages = XImage::c_class.GetLiveCount();
  }
  void TearDown() override {
    // The order matters: the fixture's reference goes first so that the flush can remove the
    // manager, and the images are counted last, once the manager's cache has gone with it.
    m_pManager = nullptr;
    EXPECT_EQ(ZYM_OK, ZymGetVezed()->FlushSingleton(CLSID_XResourceManager));
    ZymSetDefaultStorage(nullptr);
    EXPECT_EQ(m_nImages, XImage::c_class.GetLiveCount());
  }

  void Write(const std::string& name, const std::string& bytes) {
    // A fatal assertion in a helper leaves only the helper; the test itself runs on after a failed
    // write.
    ASSERT_TRUE(imgtest::WriteFile(m_dir + "/" + name, bytes));
  }
  // A binary archive of the root.
  static std::string Archive(IXSerializable* pRoot) { return sgtest::WriteBinary(pRoot); }

  // GetImage with the log output kept.
  ZRESULT GetImage(const char* pName, ZymPtr<XImage>& out, std::string* pLog = nullptr) {
    StdoutCapture capture;
    // Starts as a non-null dummy so that the check below proves GetImage clears the output on
    // failure rather than leaving it untouched.
    XImage* p = reinterpret_cast<XImage*>(0x1);
    ZRESULT r = m_pManager->GetImage(pName, &p);
    if (r < 0) {
      EXPECT_EQ(nullptr, p);
    }
    // Attach takes over the reference that GetImage returned without adding another, which the
    // tests' exact reference counts depend on.
    out.Attach(p);
    const std::string log = capture.Take();
    if (pLog) *pLog = log;
    return r;
  }
  // Works like GetImage, but the pointer starts as null, so this helper does not test that a
  // failing call clears it.
  ZRESULT GetGraphSet(const char* pName, ZymPtr<IXGraphSet>& out, std::string* pLog = nullptr) {
    StdoutCapture capture;
    IXGraphSet* p = nullptr;
    ZRESULT r = m_pManager->GetGraphSet(pName, &p);
    out.Attach(p);
    const std::string log = capture.Take();
    if (pLog) *pLog = log;
    return r;
  }
  // Covers both images and graph sets, since the manager returns either as a typed object.
  ZRESULT GetUri(const char* pUri, ZymPtr<IXTypedObject>& out, std::string* pLog = nullptr) {
    StdoutCapture capture;
    IXTypedObject* p = nullptr;
    ZRESULT r = m_pManager->GetResourceUri(pUri, &p);
    out.Attach(p);
    const std::string log = capture.Take();
    if (pLog) *pLog = log;
    return r;
  }

  std::string m_dir;
  ZymPtr<XResourceManager> m_pManager;
  uint32_t m_nImages = 0;
};

TEST_F(ResourceManagerTest, IsASingletonWithTheDefaultHandler) {
  EXPECT_EQ(m_pManager.Get(), ZymGetSingleton<XResourceManager>());
  void* pv = nullptr;
  ASSERT_EQ(ZYM_OK, m_pManager->QueryInterface(IID_IXResourceManager, &pv));
  EXPECT_EQ(static_cast<IXResourceManager*>(m_pManager.Get()), pv);
  // Gives back the reference that QueryInterface added; the manager would otherwise outlive the
  // flush in TearDown.
  m_pManager->Release();
  ASSERT_NE(nullptr, m_pManager->GetHandler());
  EXPECT_EQ(&XResourceRequestHandler::c_class, m_pManager->GetHandler()->GetClass());
  IXTypedObject* pOut = reinterpret_cast<IXTypedObject*>(0x1);
  // The default handler does not load URIs itself, yet it must still clear the output, which
  // starts as a dummy here.
  EXPECT_EQ(ZYM_E_NOTIMPL, m_pManager->GetHandler()->LoadFromUri("x.tga", &pOut));
  EXPECT_EQ(nullptr, pOut);
}

TEST_F(ResourceManagerTest, CachesImagesByNameIgnoringCase) {
  ZymPtr<TestRequestHandler> pHandler(ZymCreate<TestRequestHandler>());
  ASSERT_EQ(ZYM_OK, m_pManager->SetHandler(pHandler));

  ZymPtr<XImage> a, b, c;
  ASSERT_EQ(ZYM_OK, GetImage("Course/Grass.tga", a));
  ASSERT_TRUE(a);
  // The cache's reference and ours.
  EXPECT_EQ(2u, a->GetRefCount());
  ASSERT_EQ(ZYM_OK, GetImage("course/GRASS.TGA", b));
  EXPECT_EQ(a.Get(), b.Get());
  // The cache, a and b hold one reference each, so the second request added one and loaded
  // nothing.
  EXPECT_EQ(3u, a->GetRefCount());
  // One load for two requests, under the spelling of the first.
  EXPECT_EQ(std::vector<std::string>{"image:Course/Grass.tga"}, pHandler->m_calls);
  EXPECT_EQ(0, m_pManager->FindImage("COURSE/grass.tga"));
  // The extension is part of the name; a name without it does not match.
  EXPECT_EQ(-1, m_pManager->FindImage("Course/Grass"));

  // Failures are passed on and not cached: the next request loads again.
  pHandler->m_failure = (ZRESULT)0x80030002;
  EXPECT_EQ((ZRESULT)0x80030002, GetImage("missing.tga", c));
  EXPECT_EQ((ZRESULT)0x80030002, GetImage("missing.tga", c));
  // One successful load and two failed ones: had the first failure been cached, the count would be
  // two.
  EXPECT_EQ(3u, pHandler->m_calls.size());
  EXPECT_EQ(1u, m_pManager->GetImageCount());

  // Without a handler only cached names are found.
  ASSERT_EQ(ZYM_OK, m_pManager->SetHandler(nullptr));
  // With no handler, a name that is not cached fails with the general error.
  EXPECT_EQ(ZYM_E_FAIL, GetImage("other.tga", c));
  EXPECT_EQ(ZYM_OK, GetImage("COURSE/GRASS.tga", c));
  EXPECT_EQ(a.Get(), c.Get());

  // Added entries are found first come, first served; names may repeat.
  ZymPtr<XImage> pAdded = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  ZymPtr<XImage> pSecond = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  EXPECT_EQ(ZYM_OK, m_pManager->AddImage("Added", pAdded));
  EXPECT_EQ(ZYM_OK, m_pManager->AddImage("added", pSecond));
  // One reference is the local pointer's and one the cache's.
  EXPECT_EQ(2u, pAdded->GetRefCount());
  ZymPtr<XImage> d;
  EXPECT_EQ(ZYM_OK, GetImage("ADDED", d));
  EXPECT_EQ(pAdded.Get(), d.Get());
  // The grass image and both entries named "added": a repeated name adds an entry and does not
  // replace the older one, which goes on being found.
  EXPECT_EQ(3u, m_pManager->GetImageCount());
}

// Graph sets follow the same rules as images: case is ignored, a hit does not reach the handler,
// and a failed load leaves no entry.
TEST_F(ResourceManagerTest, CachesGraphSetsByName) {
  ZymPtr<TestRequestHandler> pHandler(ZymCreate<TestRequestHandler>());
  m_pManager->SetHandler(pHandler);
  ZymPtr<IXGraphSet> a, b, c;
  ASSERT_EQ(ZYM_OK, GetGraphSet("Bundles/Hole1.rtg", a));
  ASSERT_EQ(ZYM_OK, GetGraphSet("bundles/hole1.RTG", b));
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(std::vector<std::string>{"set:Bundles/Hole1.rtg"}, pHandler->m_calls);
  EXPECT_EQ(0, m_pManager->FindGraphSet("BUNDLES/HOLE1.rtg"));
  pHandler->m_failure = ZYM_E_FAIL;
  EXPECT_EQ(ZYM_E_FAIL, GetGraphSet("Bundles/Hole2.rtg", c));
  EXPECT_EQ(nullptr, c.Get());
  EXPECT_EQ(1u, m_pManager->GetGraphSetCount());
}

TEST_F(ResourceManagerTest, NullArgumentsAreCallersErrors) {
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  XImage* pOut = nullptr;
  IXGraphSet* pSetOut = nullptr;
  // A death test runs its statement in a child process, so the manager of this process is
  // unchanged from one check to the next.
  EXPECT_DEATH(m_pManager->AddImage(nullptr, pImage), "");
  EXPECT_DEATH(m_pManager->AddImage("x", nullptr), "");
  EXPECT_DEATH(m_pManager->AddGraphSet("x", nullptr), "");
  EXPECT_DEATH(m_pManager->GetImage(nullptr, &pOut), "");
  EXPECT_DEATH(m_pManager->GetImage("x", nullptr), "");
  EXPECT_DEATH(m_pManager->GetGraphSet(nullptr, &pSetOut), "");
}

TEST_F(ResourceManagerTest, FlushDropsWhatOnlyTheCacheHolds) {
  ZymPtr<XImage> pKept = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  ZymPtr<XImage> pDropped = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  ZymPtr<XImage> pInSet = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  // Gives this image a third holder besides the cache and the local pointer, which the later flush
  // has to work through.
  pSet->AddItem(CLSID_XImage, pInSet, "in set");
  m_pManager->AddImage("kept", pKept);
  m_pManager->AddImage("dropped", pDropped);
  m_pManager->AddImage("in set", pInSet);
  m_pManager->AddGraphSet("set", pSet);
  ZymPtr<XAlphaTest> pAttribute(ZymCreate<XAlphaTest>());
  // Nothing equal is in the list yet, so the attribute itself comes back.
  ASSERT_EQ(pAttribute.Get(), m_pManager->AddSharedAttribute(pAttribute));

  // While everything is held outside, nothing goes.
  EXPECT_EQ(ZYM_OK, m_pManager->Flush(false));
  EXPECT_EQ(3u, m_pManager->GetImageCount());
  EXPECT_EQ(1u, m_pManager->GetGraphSetCount());
  EXPECT_EQ(1u, m_pManager->GetSharedAttributeCount());

  // Dropping the outside references: the image in the set goes only after
  // the set that holds it has gone.
  const uint32_t before = XImage::c_class.GetLiveCount();
  pDropped = nullptr;
  pInSet = nullptr;
  pSet = nullptr;
  pAttribute = nullptr;
  // Releasing the local pointers destroys no image, because the cache still holds each one.
  EXPECT_EQ(before, XImage::c_class.GetLiveCount());
  EXPECT_EQ(ZYM_OK, m_pManager->Flush(false));
  // One flush must free two images. The one in the set is held by the cache and the set, so it
  // becomes free only once the set has been dropped; checking images before sets would leave it
  // behind and give a difference of one.
  EXPECT_EQ(before - 2, XImage::c_class.GetLiveCount());
  EXPECT_EQ(1u, m_pManager->GetImageCount());
  EXPECT_EQ(0, m_pManager->FindImage("kept"));
  EXPECT_EQ(0u, m_pManager->GetGraphSetCount());
  EXPECT_EQ(0u, m_pManager->GetSharedAttributeCount());

  // A forced flush empties the cache; the image lives on through our
  // reference.
  EXPECT_EQ(2u, pKept->GetRefCount());
  // Unlike the unforced flush, this also removes entries that are held elsewhere. Only the cache's
  // reference is released, so the count goes from two to one.
  EXPECT_EQ(ZYM_OK, m_pManager->Flush(true));
  EXPECT_EQ(0u, m_pManager->GetImageCount());
  EXPECT_EQ(1u, pKept->GetRefCount());
}

TEST_F(ResourceManagerTest, EqualAttributesShareTheFirstInstance) {
  ZymPtr<XAlphaTest> a(ZymCreate<XAlphaTest>());
  ZymPtr<XAlphaTest> b(ZymCreate<XAlphaTest>());
  ZymPtr<XAlphaTest> other(ZymCreate<XAlphaTest>());
  a->SetRefValue(0.5f);
  b->SetRefValue(0.5f);
  other->SetRefValue(0.25f);
  ZymPtr<XDepthTest> depth(ZymCreate<XDepthTest>());

  EXPECT_EQ(a.Get(), m_pManager->AddSharedAttribute(a));
  EXPECT_EQ(2u, a->GetRefCount());
  // The equal second attribute is answered with the first, so the caller has to use the returned
  // pointer in place of its own.
  EXPECT_EQ(a.Get(), m_pManager->AddSharedAttribute(b));
  // No reference for the caller, none kept of the equal one.
  EXPECT_EQ(2u, a->GetRefCount());
  // Only the local pointer holds the duplicate; the manager did not store it.
  EXPECT_EQ(1u, b->GetRefCount());
  EXPECT_EQ(other.Get(), m_pManager->AddSharedAttribute(other));
  // An attribute of another class equals none of the alpha tests and gets its own entry.
  EXPECT_EQ(depth.Get(), m_pManager->AddSharedAttribute(depth));
  EXPECT_EQ(3u, m_pManager->GetSharedAttributeCount());
  // Adding the stored instance again finds itself and does not lengthen the list.
  EXPECT_EQ(a.Get(), m_pManager->AddSharedAttribute(a));
  EXPECT_EQ(3u, m_pManager->GetSharedAttributeCount());
}

TEST_F(ResourceManagerTest, LoadsTheEngineArchiveBeforeTheTga) {
  ZymPtr<XImage> pArchived = imgtest::MakeImage(kImageFormat_A8, 4, 4);
  imgtest::FillRandom(pArchived, 7);
  pArchived->SetName("stored name");
  // "pic.tga" is not even a TGA: it must never be read.
  Write("pic.tga", "not a tga file");
  // The archive's name is the full requested name with ".zym" appended, not with the extension
  // replaced.
  Write("pic.tga.zym", Archive(pArchived));

  ZymPtr<XImage> pImage;
  ASSERT_EQ(ZYM_OK, GetImage("res:/pic.tga", pImage));
  EXPECT_EQ(4, pImage->GetWidth());
  EXPECT_EQ(kImageFormat_A8, pImage->GetFormat());
  EXPECT_EQ(imgtest::DataBytes(pArchived), imgtest::DataBytes(pImage));
  // The loaded image bears the name it was requested by; the name stored in the archive is
  // overwritten.
  EXPECT_STREQ("res:/pic.tga", pImage->GetName().c_str());
  EXPECT_EQ(0, m_pManager->FindImage("RES:/PIC.TGA"));
}

// Three files lead to the TGA by different routes: no archive at all, an archive of another class,
// and one that cannot be read. In each case the archive must not make the request fail.
TEST_F(ResourceManagerTest, LoadsTheTgaWhenThereIsNoUsableArchive) {
  // 2 × 2: bottom row blue, white; top row red, green (BGR order in file).
  const std::string pixels("\xFF\x00\x00\xFF\xFF\xFF\x00\x00\xFF\x00\xFF\x00", 12);
  Write("plain.tga", Tga24(2, 2, pixels));
  // An archive that holds no image is passed over.
  ZymPtr<XAlphaTest> pNotAnImage(ZymCreate<XAlphaTest>());
  Write("other.tga", Tga24(2, 2, pixels));
  Write("other.tga.zym", Archive(pNotAnImage));
  // A broken archive too.
  Write("broken-archive.tga", Tga24(2, 2, pixels));
  Write("broken-archive.tga.zym", "MOIK and then nothing sensible");

  for (const char* pName : {"res:/plain.tga", "res:/other.tga", "res:/broken-archive.tga", "res:/PLAIN.TGA"}) {
    ZymPtr<XImage> pImage;
    ASSERT_EQ(ZYM_OK, GetImage(pName, pImage)) << pName;
    EXPECT_EQ(2, pImage->GetWidth());
    EXPECT_EQ(2, pImage->GetHeight());
    EXPECT_EQ(kImageFormat_R8G8B8, pImage->GetFormat());
    // Rows bottom first, as OpenGL uploads them, in RGB order.
    const std::vector<uint8_t> expected = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};
    const uint8_t* p = imgtest::LevelBytes(pImage, 0);
    XImageLevel level;
    ASSERT_TRUE(pImage->GetLevel(0, &level));
    std::vector<uint8_t> got;
    // A row has 6 bytes of pixels, 2 × 3, but the stride may be larger, so the rows are copied one
    // by one to leave out padding.
    for (uint32_t y = 0; y < 2; ++y) got.insert(got.end(), p + y * level.m_nStride, p + y * level.m_nStride + 6);
    EXPECT_EQ(expected, got) << pName;
  }
  // The last name differs only in case from the first: served from the
  // cache under the first name.
  EXPECT_EQ(3u, m_pManager->GetImageCount());
}

TEST_F(ResourceManagerTest, OnlyNamesUpTo250CharactersAreTriedAsArchives) {
  ZymPtr<XImage> pArchived = imgtest::MakeImage(kImageFormat_A8, 4, 4);
  // The TGA is 2 pixels wide and the archive's image 4, so the width alone tells which file was
  // loaded.
  const std::string tga = Tga24(2, 2, std::string(12, '\x40'));
  // "res:/" and a file name: 250 and 251 characters in all.
  for (size_t length : {250u, 251u}) {
    // Subtracts the 5 characters of "res:/" and the 4 of ".tga": 250 leaves 241 letters and 251
    // leaves 242. Different letters keep the two sets of files apart.
    const std::string file = std::string(length - 5 - 4, length == 250 ? 'a' : 'b') + ".tga";
    Write(file, tga);
    Write(file + ".zym", Archive(pArchived));
    const std::string name = "res:/" + file;
    ASSERT_EQ(length, name.size());
    ZymPtr<XImage> pImage;
    ASSERT_EQ(ZYM_OK, GetImage(name.c_str(), pImage));
    // At 250 characters the archive is found; at 251 it exists just the same but is not tried, so
    // the TGA is loaded.
    EXPECT_EQ(length == 250 ? 4 : 2, pImage->GetWidth()) << length;
  }
}

TEST_F(ResourceManagerTest, MissingAndBrokenFilesFailCleanly) {
  // The header announces 64 × 64 × 3 = 12288 bytes of pixels, but only 9 follow.
  Write("broken.tga", Tga24(64, 64, "too short"));
  Write("garbage.tga", "\x01\x02\x03");
  Write("picture.png", "whatever");
  Write("noextension", "whatever");
  // With no TGA beside it, the unreadable archive is passed over and the request then fails on the
  // missing TGA.
  Write("only-archive.tga.zym", "MOIK broken");
  struct Case {
    const char* m_pName;
    bool m_bOpenFailure;  // the storage's own status
    const char* m_pLog;   // expected in the log, or null
  } cases[] = {
      {"res:/missing.tga", true, nullptr},
      {"res:/only-archive.tga", true, nullptr},
      {"res:/broken.tga", false, nullptr},
      {"res:/garbage.tga", false, nullptr},
      {"res:/picture.png", false, "Unable to instantiate appropriate loader for \"res:/picture.png\"\r\n"},
      {"res:/noextension", false, "Unable to instantiate appropriate loader for \"res:/noextension\"\r\n"},
  };
  for (const Case& c : cases) {
    ZymPtr<XImage> pImage;
    std::string log;
    ZRESULT r = GetImage(c.m_pName, pImage, &log);
    EXPECT_LT(r, 0) << c.m_pName;
    // When the file cannot be opened, the storage chooses the status, so any negative value will
    // do; a file that opens but cannot be loaded must give the general failure.
    if (!c.m_bOpenFailure) {
      EXPECT_EQ(ZYM_E_FAIL, r) << c.m_pName;
    }
    EXPECT_EQ(nullptr, pImage.Get()) << c.m_pName;
    if (c.m_pLog) {
      EXPECT_NE(std::string::npos, log.find(c.m_pLog)) << log;
    }
    // A missing archive is no news.
    EXPECT_EQ(std::string::npos, log.find("failed to open file 'res:/")) << log;
  }
  // None of the failed requests may leave an entry, or a later request for the same name would be
  // answered from the cache.
  EXPECT_EQ(0u, m_pManager->GetImageCount());
}

// The refusal must come from the name itself, not from a missing file. The test therefore puts
// real files where several of the names lead and expects the invalid-argument status, which
// differs from that of a failed load.
TEST_F(ResourceManagerTest, NamesOutsideTheDataFoldersAreRefused) {
  // Real files one folder up and at an absolute path: still refused.
  const std::string up = m_dir + "/up", down = up + "/down";
  std::filesystem::create_directories(down);
  const std::string tga = Tga24(1, 1, std::string("\x01\x02\x03", 3));
  ASSERT_TRUE(imgtest::WriteFile(up + "/ok.tga", tga));
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ASSERT_TRUE(imgtest::WriteFile(up + "/set.rtg", Archive(pSet)));
  char cwd[4096];
  // The current folder belongs to the whole process, so it is saved here and restored before the
  // last checks.
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  // From this folder "../ok.tga" leads to a file that exists.
  ASSERT_EQ(0, chdir(down.c_str()));
  const std::string absolute = up + "/ok.tga";
  std::vector<std::string> refused = {"../ok.tga",      "..\\ok.tga",     absolute,
                                      "\\up\\ok.tga",   "C:\\ok.tga",     "c:/ok.tga",
                                      "x/../../ok.tga", "res:/../ok.tga", ".."};
  for (const std::string& name : refused) {
    ZymPtr<XImage> pImage;
    EXPECT_EQ(ZYM_E_INVALIDARG, GetImage(name.c_str(), pImage)) << name;
  }
  ZymPtr<IXGraphSet> pRefused;
  // Graph sets go through the same check as images, for relative and absolute names.
  EXPECT_EQ(ZYM_E_INVALIDARG, GetGraphSet("../set.rtg", pRefused));
  EXPECT_EQ(ZYM_E_INVALIDARG, GetGraphSet((up + "/set.rtg").c_str(), pRefused));
  // The same files by a name inside the folder load.
  ASSERT_EQ(0, chdir(up.c_str()));
  ZymPtr<XImage> pImage;
  // The same file loads once the current folder is the one that holds it, which shows that the
  // file was good and only the name was refused.
  EXPECT_EQ(ZYM_OK, GetImage("ok.tga", pImage));
  ZymPtr<IXGraphSet> pGraphs;
  EXPECT_EQ(ZYM_OK, GetGraphSet("set.rtg", pGraphs));
  ASSERT_EQ(0, chdir(cwd));

  // Two dots are refused only as a whole path component: "a..b.tga" and "dir/..x" pass, "a/.."
  // does not. A prefix such as "res:" passes, while a single drive letter does not.
  for (const char* pName : {"a.tga", "dir/a.tga", "res:/a.tga", "a..b.tga", "..a/b", "dir/..x"})
    EXPECT_TRUE(XResourceRequestHandler::IsSafeName(pName)) << pName;
  for (const char* pName : {"", "/a", "..", "a/..", "a\\..\\b", "D:/a"})
    EXPECT_FALSE(XResourceRequestHandler::IsSafeName(pName)) << pName;
}

TEST_F(ResourceManagerTest, LoadsGraphSetsFromArchives) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ZymPtr<XImage> pItem = imgtest::MakeImage(kImageFormat_A8, 2, 2);
  pSet->AddItem(CLSID_XImage, pItem, "item");
  Write("bundle.rtg", Archive(pSet));
  Write("image.rtg", Archive(pItem));
  Write("broken.rtg", "MOIK?");

  ZymPtr<IXGraphSet> pRead, pAgain;
  ASSERT_EQ(ZYM_OK, GetGraphSet("res:/bundle.rtg", pRead));
  ASSERT_TRUE(pRead);
  EXPECT_EQ(1u, pRead->GetItemCount());
  EXPECT_EQ(1u, pRead->GetGraphCount(CLSID_XImage));
  // Found in the cache although prefix and file name differ in case, so the same set comes back.
  ASSERT_EQ(ZYM_OK, GetGraphSet("RES:/Bundle.rtg", pAgain));
  EXPECT_EQ(pRead.Get(), pAgain.Get());

  // An archive that reads well but holds another class has its own message; a missing file and an
  // unreadable one are both reported as not found.
  struct Case {
    const char* m_pName;
    const char* m_pLog;
  } cases[] = {{"res:/image.rtg", "Object is not a graph set: res:/image.rtg\r\n"},
               {"res:/missing.rtg", "Object not found: res:/missing.rtg\r\n"},
               {"res:/broken.rtg", "Object not found: res:/broken.rtg\r\n"}};
  for (const Case& c : cases) {
    ZymPtr<IXGraphSet> p;
    std::string log;
    EXPECT_LT(GetGraphSet(c.m_pName, p, &log), 0) << c.m_pName;
    EXPECT_EQ(nullptr, p.Get());
    EXPECT_NE(std::string::npos, log.find(c.m_pLog)) << log;
  }
  // Only the good bundle is cached.
  EXPECT_EQ(1u, m_pManager->GetGraphSetCount());
}

// The recording handler shows which loader each extension leads to: tif, tiff and tga ask for an
// image, rtg for a graph set, in upper or lower case.
TEST_F(ResourceManagerTest, ResourceUrisGoByCacheThenExtension) {
  ZymPtr<TestRequestHandler> pHandler(ZymCreate<TestRequestHandler>());
  m_pManager->SetHandler(pHandler);
  ZymPtr<IXTypedObject> p;
  EXPECT_EQ(ZYM_OK, GetUri("a.tif", p));
  EXPECT_EQ(&XImage::c_class, p->GetClass());
  p = nullptr;
  EXPECT_EQ(ZYM_OK, GetUri("b.TIFF", p));
  p = nullptr;
  EXPECT_EQ(ZYM_OK, GetUri("c.Tga", p));
  p = nullptr;
  EXPECT_EQ(ZYM_OK, GetUri("d.rtg", p));
  EXPECT_EQ(&XGraphSet::c_class, p->GetClass());
  p = nullptr;
  EXPECT_EQ((std::vector<std::string>{"image:a.tif", "image:b.TIFF", "image:c.Tga", "set:d.rtg"}), pHandler->m_calls);

  // An extension that no loader covers is an invalid argument, whereas a name with no extension is
  // a general failure with a log line.
  EXPECT_EQ(ZYM_E_INVALIDARG, GetUri("e.bmp", p));
  std::string log;
  EXPECT_EQ(ZYM_E_FAIL, GetUri("nodot", p, &log));
  EXPECT_NE(std::string::npos, log.find("Unknown URI extension: URI = nodot\r\n")) << log;
  EXPECT_EQ(nullptr, p.Get());

  // Cached names are found whatever their extension.
  ZymPtr<XImage> pOwn = imgtest::MakeImage(kImageFormat_A8, 1, 1);
  m_pManager->AddImage("own.bmp", pOwn);
  ASSERT_EQ(ZYM_OK, GetUri("OWN.bmp", p));
  // The image reaches the typed-object interface through its serializable base; the casts follow
  // that path so that the same base pointer is compared.
  EXPECT_EQ(static_cast<IXTypedObject*>(static_cast<IXSerializable*>(pOwn.Get())), p.Get());
  p = nullptr;
  ZymPtr<IXTypedObject> pSet;
  ASSERT_EQ(ZYM_OK, GetUri("D.RTG", pSet));
  // Still the four loads from above: "D.RTG" was answered from the cache and did not reach the
  // handler.
  EXPECT_EQ(4u, pHandler->m_calls.size());
}

TEST_F(ResourceManagerTest, EngineArchiveUrisCacheImagesAndNodes) {
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_A8, 3, 1);
  ZymPtr<XGroup> pGroup = sgtest::Create<XGroup>();
  pGroup->SetName("root");
  ZymPtr<XAlphaTest> pOther(ZymCreate<XAlphaTest>());
  Write("image.zym", Archive(pImage));
  Write("scene.zym", Archive(pGroup));
  Write("other.zym", Archive(pOther));

  ZymPtr<IXTypedObject> p, q;
  ASSERT_EQ(ZYM_OK, GetUri("res:/image.zym", p));
  EXPECT_EQ(&XImage::c_class, p->GetClass());
  // The archive's image is entered under the full URI, so the request in other case below finds
  // the same object.
  EXPECT_EQ(0, m_pManager->FindImage("res:/image.zym"));
  ASSERT_EQ(ZYM_OK, GetUri("res:/IMAGE.zym", q));
  EXPECT_EQ(p.Get(), q.Get());
  p = nullptr;
  q = nullptr;

  // A scene node is cached as the one item of a graph set.
  ASSERT_EQ(ZYM_OK, GetUri("res:/scene.zym", p));
  EXPECT_EQ(&XGraphSet::c_class, p->GetClass());
  ZymIfPtr<IXGraphSet, &IID_IXGraphSet> pSet(p.Get());
  ASSERT_TRUE(pSet);
  IXSerializable* pNode = nullptr;
  // The item's name in the set is the URI, not the node's own name, which stays "root".
  ASSERT_EQ(ZYM_OK, pSet->QueryItemByName(CLSID_XGroup, "res:/scene.zym", &pNode));
  EXPECT_EQ(&XGroup::c_class, pNode->GetClass());
  EXPECT_STREQ("root", static_cast<XGroup*>(static_cast<XContainer*>(pNode))->GetName().c_str());
  // QueryItemByName returned a reference in a raw pointer, so it has to be released by hand.
  pNode->Release();
  EXPECT_EQ(0, m_pManager->FindGraphSet("res:/scene.zym"));

  std::string log;
  // The archive reads well, but an attribute is neither an image nor a scene node, so there is no
  // cache to put it in; the log names its class.
  EXPECT_EQ(ZYM_E_FAIL, GetUri("res:/other.zym", q, &log));
  EXPECT_NE(std::string::npos, log.find("Unknown resource type (XAlphaTest)=>res:/other.zym")) << log;
  EXPECT_LT(GetUri("res:/missing.zym", q, &log), 0);
  EXPECT_NE(std::string::npos, log.find("Failed to open input file! =>res:/missing.zym\r\n")) << log;
  // The check on names applies to archive URIs as well.
  EXPECT_EQ(ZYM_E_INVALIDARG, GetUri("../outside.zym", q));
  EXPECT_EQ(nullptr, q.Get());
}

}  // namespace
