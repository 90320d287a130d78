// The quick-chat editor on its layout: the phrases as shown, a retyped
// phrase kept exactly as typed, a cancelled keyboard changing nothing,
// Accept writing back only a modified copy (every phrase of it), and back
// asking before changes are dropped.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "screens/profile/CustomiseChatScreen.h"
#include "screens/profile/UserProfileEditScreen.h"
#include "widgets/DualListBox.h"
#include "widgets/SWKeyboard2.h"

namespace profilemenutest {

// Drives the quick-chat editor through its widgets, on a profile made afresh for each test. Push
// opens the screen on that profile, Phrases finds its menu, and Press, Retype and OnCircle act for
// the player. Edits gather in the screen's working copy, so checks made before Accept read that
// copy or the rows, and checks made after it read m_pProfile through PhrasesOf. The screen has to
// be the active one before its menu or keyboard is asked for.
class QuickChatScreenTest : public ProfileScreensFixture {
 protected:
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    // A fatal assertion in the base set-up returns only from that function, so the flag is asked
    // here before anything is built on a half-made fixture.
    if (HasFatalFailure()) return;
    // "Hi" is loaded as a text key, so a typed "Hi" that was looked up by mistake would show as
    // "Greetings" and the retype test would notice.
    LoadTexts({{"FEText.ChatDefault1", "Hello"},
               {"FEText.ChatDefault2", "Nice"},
               {"Hi", "Greetings"},
               {"Net.Req.Discard", "Drop %PROFILE%?"}});
    Store({{"Me", kDataSource_Profile}});
    m_pProfile = UserProfileMan::CreateProfile();
    // The tests read a later true as proof that Accept wrote back, so the flag has to start false
    // whatever CreateProfile left in it.
    m_pProfile->SetNeedsSaved(false);
  }
  CustomiseChatScreen* Push() {
    // A plain screen goes underneath first, so the stack reads {"Below"} once the editor has left.
    // With an entry already there, nothing is added.
    if (m_pManager->GetStackSize() == 0) BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    CustomiseChatScreen::ScreenStackPush(m_pProfile.Get());
    return Active<CustomiseChatScreen>();
  }
  // The phrases are in the list's menu with index 1. A box of another type gives null, and the
  // tests use the result without asking again.
  ScrolledMenu* Phrases(CustomiseChatScreen* pScreen) {
    auto* pList = dynamic_cast<DualListBox*>(pScreen->GetRootWindow()->FindChild("CustomiseChat"));
    return pList ? pList->pMenu(1) : nullptr;
  }
  // The profile's phrases: the record, its text and whether it is a key.
  struct Phrase {
    const StringName* record;
    std::string name;
    bool translatable;
  };
  std::vector<Phrase> PhrasesOf(const UserProfileData* p) {
    std::vector<Phrase> out;
    for (uint32_t i = 0; i < p->m_ChatStrings.GetCount(); ++i) {
      const StringName* s = p->m_ChatStrings[i];
      // A null record becomes an empty name that is no key, so it still takes its place and an
      // index here stays equal to the phrase's slot.
      out.push_back({s, s ? s->GetName().c_str() : "", s && s->GetTranslatable()});
    }
    return out;
  }
  // Pressing the row opens the keyboard, SetText replaces its whole text, and Okay or Cancel
  // closes it. If no keyboard opens, the assertion ends this helper only and the calling test runs
  // on.
  void Retype(CustomiseChatScreen* pScreen, uint32_t row, const char* pText, bool bAccept) {
    Press(Phrases(pScreen), row);
    ASSERT_NE(nullptr, pScreen->GetKeyboard());
    pScreen->GetKeyboard()->SetText(pText);
    if (bAccept) {
      pScreen->GetKeyboard()->KeyboardOkay();
    } else {
      pScreen->GetKeyboard()->KeyboardCancel();
    }
    Drain();
    EXPECT_EQ(nullptr, pScreen->GetKeyboard());
  }
  ZymPtr<UserProfileData> m_pProfile;
};

TEST_F(QuickChatScreenTest, ThePhrasesAreListedAsShownThenASpacerAndAccept) {
  CustomiseChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = Phrases(pScreen);
  // Eight phrases take rows 0 to 7 and the spacer row 8, which puts Accept at row 9. The other
  // tests press 9 by number, so another row in the list means changing them too.
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "", "Accept"}), Rows(pMenu));
  const std::vector<std::string> texts = Texts(pMenu);
  EXPECT_EQ("Hello", texts[0]);
  EXPECT_EQ("Nice", texts[1]);
  EXPECT_FALSE(pMenu->GetItem(8)->IsNavigable()) << "the cursor skips the spacer";
}

TEST_F(QuickChatScreenTest, AcceptWithoutChangeLeavesAnUnmodifiedProfileUntouched) {
  const std::vector<Phrase> before = PhrasesOf(m_pProfile.Get());
  CustomiseChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Press(Phrases(pScreen), 9);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_FALSE(m_pProfile->GetNeedsSaved());
  const std::vector<Phrase> after = PhrasesOf(m_pProfile.Get());
  ASSERT_EQ(before.size(), after.size());
  // The records' addresses are compared, not their texts: an equal phrase in a new record would
  // still mean that something was written back.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].record, after[i].record) << i;
}

TEST_F(QuickChatScreenTest, AProfileAlreadyNeedingASaveHasEveryPhraseCopiedBack) {
  // No phrase is touched in this test. The flag, set before the push, is the one difference from
  // the test above and is enough to make Accept write back.
  m_pProfile->SetNeedsSaved(true);
  const std::vector<Phrase> before = PhrasesOf(m_pProfile.Get());
  CustomiseChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Press(Phrases(pScreen), 9);
  const std::vector<Phrase> after = PhrasesOf(m_pProfile.Get());
  ASSERT_EQ(8u, after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // A new address proves the copy, and the equal name and flag prove that nothing was lost in
    // it. The old pointers are compared but never followed, because the records behind them may be
    // gone by now.
    EXPECT_NE(before[i].record, after[i].record) << "a new record " << i;
    EXPECT_EQ(before[i].name, after[i].name) << i;
    EXPECT_EQ(before[i].translatable, after[i].translatable) << i;
  }
}

TEST_F(QuickChatScreenTest, ARetypedPhraseShowsAsTypedAndACancelledOneStays) {
  CustomiseChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Press(Phrases(pScreen), 0);
  EXPECT_STREQ("Hello", pScreen->GetKeyboard()->GetText().c_str()) << "the keyboard starts with the shown text";
  pScreen->GetKeyboard()->KeyboardCancel();
  Drain();
  Retype(pScreen, 1, "Nope", false);
  // Cancel must leave the working copy's flag alone as well, because that flag would make the next
  // Accept write phrases back.
  EXPECT_FALSE(pScreen->GetWorkingCopy()->GetNeedsSaved());
  EXPECT_EQ("Nice", Texts(Phrases(pScreen))[1]);
  // A typed text that is also a text key shows as typed.
  Retype(pScreen, 1, "Hi", true);
  EXPECT_EQ("Hi", Texts(Phrases(pScreen))[1]);
  EXPECT_EQ("Hi", std::string(CustomiseChatScreen::PhraseText(pScreen->GetWorkingCopy(), 1).c_str()));
  EXPECT_FALSE(m_pProfile->GetNeedsSaved()) << "only Accept writes back";
  Press(Phrases(pScreen), 9);
  EXPECT_TRUE(m_pProfile->GetNeedsSaved());
  const std::vector<Phrase> after = PhrasesOf(m_pProfile.Get());
  EXPECT_EQ("Hi", after[1].name);
  // Accept has to carry the flag along with the text: stored as a key, "Hi" would turn into
  // "Greetings" the next time it is looked up.
  EXPECT_FALSE(after[1].translatable);
  EXPECT_TRUE(after[0].translatable);
}

TEST_F(QuickChatScreenTest, BackAfterAChangeAsksAndNoKeepsTheChangesYesDropsThem) {
  CustomiseChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Retype(pScreen, 2, "Gg", true);
  Phrases(pScreen)->OnCircle();
  Drain();
  // This is the "Drop %PROFILE%?" text from SetUp with the stored name "Me" put in.
  EXPECT_EQ("Drop Me?", AlertText());
  // Answer 2 is No, which leaves the editor open with "Gg" still in its row. Answer 1, further
  // down, is Yes.
  Answer(2);
  Step(pScreen);
  EXPECT_EQ((std::vector<std::string>{"Below", "CustomiseChat"}), Stack());
  EXPECT_EQ("Gg", Texts(Phrases(pScreen))[2]);
  Phrases(pScreen)->OnCircle();
  Drain();
  Answer(1);
  Step(pScreen);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_FALSE(m_pProfile->GetNeedsSaved());
  // A default phrase is a key and a typed one is not, so a true here shows that "Gg" never reached
  // the profile.
  EXPECT_TRUE(PhrasesOf(m_pProfile.Get())[2].translatable) << "the phrase is dropped";
}

TEST_F(QuickChatScreenTest, TheProfileEditorOpensItOnTheEditedProfile) {
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
  UserProfileEditScreen::ScreenStackPush(m_pProfile.Get());
  ScrolledMenu* pMenu = MenuOf("UserProfileEdit");
  const std::vector<std::string> texts = Texts(pMenu);
  // The row is looked up by its text, so the editor's entries may change order. If it is missing,
  // find gives the end, row equals texts.size() and the assertion stops the test before the press.
  const size_t row = std::find(texts.begin(), texts.end(), "FEText.CustomiseChat") - texts.begin();
  ASSERT_LT(row, texts.size());
  Press(pMenu, uint32_t(row));
  CustomiseChatScreen* pChat = Active<CustomiseChatScreen>();
  ASSERT_NE(nullptr, pChat);
  Retype(pChat, 0, "Yo", true);
  Press(Phrases(pChat), 9);
  EXPECT_EQ((std::vector<std::string>{"Below", "Edit Profile"}), Stack());
  EXPECT_EQ("Yo", PhrasesOf(m_pProfile.Get())[0].name);
  EXPECT_TRUE(m_pProfile->GetNeedsSaved()) << "the editor's profile now asks to be saved";
}

}  // namespace profilemenutest
