// The preferences dialog and the frame's preferences command, driven as the
// user drives them: controls set, buttons pressed, boxes answered.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "files/text_lines.h"
#include "language/command.h"
#include "processing/example_list.h"
#include "settings/my_file_config.h"
#include "settings/preferences_dialog.h"
#include "support/gui_test.h"

namespace {

// These lookups find a control by its name in the dialog's XRC resource, at any depth below the
// window. A name that is not there gives a null pointer, and the tests use the result unchecked,
// so a control renamed in the resource has to be renamed here as well.
wxChoice* ShowChoice(wxWindow& d) { return XRCCTRL(d, "m_show_choice", wxChoice); }
wxTextCtrl* LinesCount(wxWindow& d) { return XRCCTRL(d, "m_shown_lines_count", wxTextCtrl); }
wxChoice* RefreshChoice(wxWindow& d) { return XRCCTRL(d, "m_refresh_choice", wxChoice); }
wxCheckBox* KeepBackups(wxWindow& d) { return XRCCTRL(d, "keep_backup_files", wxCheckBox); }
wxCheckBox* DeleteAtExit(wxWindow& d) { return XRCCTRL(d, "delete_backup_files_after_exit", wxCheckBox); }
wxCheckBox* KeepLines(wxWindow& d) { return XRCCTRL(d, "keep_line_when_not_found", wxCheckBox); }
wxChoice* CharactersChoice(wxWindow& d) { return XRCCTRL(d, "m_characters_choice", wxChoice); }
wxCheckBox* AskFirst(wxWindow& d) { return XRCCTRL(d, "ask_before_rewriting", wxCheckBox); }

// Sets a choice as the user would, so that its selection event is sent too.
void Choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    // The handlers run before this call returns, and a command event climbs from the control to
    // its parents, so a handler bound on the dialog sees it too. The caller can check the effect
    // in its next statement.
    choice->ProcessWindowEvent(event);
}

// SetValue alone sends no event, so one is built by hand. The int it carries is what
// wxCommandEvent::IsChecked() reads, hence it has to agree with the box.
void Tick(wxCheckBox* box, bool ticked)
{
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(ticked);
    box->ProcessWindowEvent(event);
}

// wxWidgets normally sends update events in idle time, which these tests do not wait for. This
// sends them at once to the dialog and everything inside it, so enabled states can be checked
// right after a choice.
void UpdateControls(wxWindow& dialog) { dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE); }

// Presses OK; the dialog hides itself when it accepted.
int PressOk(PreferencesDialog& dialog)
{
    // A choice made just before may have changed which controls are enabled. The update has to
    // come before the press, because an unusable count is expected to be ignored in a disabled
    // field and refused in an enabled one.
    UpdateControls(dialog);
    guitest::PressButton(dialog, wxID_OK);
    // No modal loop runs under wxTEST_DIALOG, so there is no return code to read and visibility is
    // the only sign. A refused OK leaves the dialog up and gives wxID_CANCEL, which the command
    // then takes as a cancelled dialog.
    return dialog.IsShown() ? wxID_CANCEL : wxID_OK;
}

}  // namespace

// Answers the preferences dialog: it is shown (so it initialises itself as
// on screen), the action works its controls and gives the dialog's result.
template <>
class wxExpectModal<PreferencesDialog> : public wxExpectModalBase<PreferencesDialog> {
public:
    using Action = std::function<int(PreferencesDialog&)>;
    explicit wxExpectModal(Action action) : action(std::move(action)) {}

protected:
    // The modal hook calls this in place of the modal loop, and the number returned here becomes
    // the result of ShowModal in the code under test.
    int OnInvoked(PreferencesDialog* dialog) const override
    {
        dialog->Show();
        UpdateControls(*dialog);
        const int result = action(*dialog);
        // Comes after the action, since PressOk reads the visibility to find its result. A dialog
        // that accepted is hidden already, and hiding it again changes nothing.
        dialog->Hide();
        return result;
    }

private:
    Action action;
};

namespace {

// The upper limit is one below the largest 32-bit int: 2147483646 is accepted and 2147483647
// refused. Tests compare the whole message, line break included.
const char* const wrongNumber =
    "You have entered wrong number.\nThe number of lines is a whole number from 1 to 2147483646.";

// Each test gets a new harness and a frame with one three-line file open. The usual course is to
// set values in Config(), work the dialog through Run, then read Config() and the frame to see
// what the command stored and applied. The tests of reloading rely on the file having three lines.
class PreferencesCommand : public testing::Test {
protected:
    void SetUp() override
    {
        wxArrayString files;
        files.Add(guitest::TempFile("prefs.txt", "one\ntwo\nthree\n"));
        frame = harness.Open(files);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use frame
        // without checking it.
        ASSERT_NE(frame, nullptr);
    }

    MyFileConfig& Config() { return harness.Config(); }

    // Expects the preferences dialog and no other. A test in which a message box also appears
    // calls wxTEST_DIALOG itself with a second expectation.
    void Run(wxExpectModal<PreferencesDialog>::Action action)
    {
        wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
        wxTEST_DIALOG(frame->OnPreferences(event), wxExpectModal<PreferencesDialog>(action));
    }

    guitest::FrameHarness harness;
    MyFrame* frame = nullptr;
};

TEST_F(PreferencesCommand, DialogShowsTheStoredValues)
{
    // The choice has only the indexes 0 to 2, so 7 tests a stored value outside them. It shows as
    // index 2, yet the stored 7 survives a cancel.
    Config().WhatToLoad = 7;
    Config().LoadLinesCount = 35;
    Config().RefreshAutomatically = false;
    Config().KeepBackupFiles = false;
    Config().DeleteBackupFilesAfterProgramExit = true;
    Config().KeepLines = false;
    Run([](PreferencesDialog& d) {
        EXPECT_EQ(ShowChoice(d)->GetSelection(), 2) << "any other value shows as the first lines";
        EXPECT_EQ(LinesCount(d)->GetValue(), "35");
        // The index runs opposite to the flag: 0 stands for true and 1 for false.
        EXPECT_EQ(RefreshChoice(d)->GetSelection(), 1);
        EXPECT_FALSE(KeepBackups(d)->GetValue());
        EXPECT_TRUE(DeleteAtExit(d)->GetValue());
        EXPECT_FALSE(KeepLines(d)->GetValue());
        return wxID_CANCEL;
    });
    EXPECT_EQ(Config().WhatToLoad, 7) << "cancel changes nothing";
}

// "Characters: UTF-8 where valid / bytes": shown, stored, handed to the command.
TEST_F(PreferencesCommand, CharactersChoiceIsStoredAndApplied)
{
    // Starting from 1 makes the first OK a real change to 0, and the second run changes it back,
    // so both directions are covered.
    Config().CharacterMode = 1;
    Run([](PreferencesDialog& d) {
        EXPECT_EQ(CharactersChoice(d)->GetSelection(), 1);
        EXPECT_EQ(CharactersChoice(d)->GetString(0), "UTF-8 where valid");
        EXPECT_EQ(CharactersChoice(d)->GetString(1), "Bytes");
        Choose(CharactersChoice(d), 0);
        return PressOk(d);
    });
    EXPECT_EQ(Config().CharacterMode, 0);
    // The command keeps its own setting. Checking it as well as the configuration shows that OK
    // takes effect in the open frame and is not merely stored.
    EXPECT_EQ(frame->GetCommand()->GetCharacters(), Characters::Utf8WhereValid);
    Run([](PreferencesDialog& d) {
        Choose(CharactersChoice(d), 1);
        return PressOk(d);
    });
    EXPECT_EQ(Config().CharacterMode, 1);
    EXPECT_EQ(frame->GetCommand()->GetCharacters(), Characters::Bytes);
}

TEST_F(PreferencesCommand, LineCountsAreCheckedOnOk)
{
    struct Case {
        const char* text;
        bool accepted;
        int stored;
    };
    // White space is allowed before the number but not after it. "1e3" and "12abc" begin with
    // digits, so a reader that stopped at the first other character would wrongly take them as 1
    // and 12. For refused texts the stored column is only a filler.
    const Case cases[] = {
        {"1", true, 1},          {"2147483646", true, 2147483646}, {" 7", true, 7},
        {"0", false, 0},         {"-5", false, 0},                 {"2147483647", false, 0},
        {"1.5", false, 0},       {"1e3", false, 0},                {"12abc", false, 0},
        {"", false, 0},          {"7 ", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        // All cases share one configuration, and an accepted case leaves 2 and its own count
        // there, so both values are put back first.
        Config().WhatToLoad = 0;
        Config().LoadLinesCount = 20;
        guitest::MessageBoxRecord box;
        auto action = [&](PreferencesDialog& d) {
            // Only index 2 enables the count field, and the text is checked only then.
            Choose(ShowChoice(d), 2);
            LinesCount(d)->ChangeValue(c.text);
            const int result = PressOk(d);
            if (!c.accepted) {
                EXPECT_EQ(LinesCount(d)->GetValue(), c.text) << "the text is left as typed";
            }
            return result;
        };
        wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
        // The expected dialogs must match those that appear: an expected box that never comes
        // fails the test just as an unexpected one does. So the two outcomes need separate calls.
        if (c.accepted) {
            wxTEST_DIALOG(frame->OnPreferences(event), wxExpectModal<PreferencesDialog>(action));
            EXPECT_EQ(Config().WhatToLoad, 2);
            EXPECT_EQ(Config().LoadLinesCount, c.stored);
        } else {
            // Expectations stand in the order the windows open. The box comes up inside the
            // dialog's action, while PressOk is still pressing the button.
            wxTEST_DIALOG(frame->OnPreferences(event), wxExpectModal<PreferencesDialog>(action),
                          guitest::ExpectMessageBox(wxID_OK, &box));
            EXPECT_EQ(box.message, wrongNumber);
            EXPECT_EQ(box.caption, "Linewright");
            EXPECT_TRUE(box.style & wxOK);
            EXPECT_FALSE(box.style & (wxCANCEL | wxYES_NO));
            EXPECT_EQ(Config().WhatToLoad, 0) << "nothing stored";
            EXPECT_EQ(Config().LoadLinesCount, 20);
        }
    }
}

TEST_F(PreferencesCommand, AnUnusableCountInTheDisabledFieldIsNotStored)
{
    for (int index : {0, 1}) {
        // Ignored, the field being disabled; never stored in part ("1e3" is not 1).
        for (const char* text : {"abc", "1e3", "12abc", "1.5", "-4"}) {
            Config().WhatToLoad = 2;
            // 5 is none of the numbers that a partial reading could give, such as 1 from "1e3" or
            // "1.5" and 12 from "12abc", so any such reading would show.
            Config().LoadLinesCount = 5;
            Run([index, text](PreferencesDialog& d) {
                Choose(ShowChoice(d), index);
                LinesCount(d)->ChangeValue(text);
                return PressOk(d);
            });
            EXPECT_EQ(Config().WhatToLoad, index);
            EXPECT_EQ(Config().LoadLinesCount, 5) << "index " << index << ", text " << text;
        }
    }
    // The counterpart: with the field enabled a good count is stored, so the unchanged 5 above is
    // due to the disabled field and not to counts never being stored.
    Run([](PreferencesDialog& d) {
        Choose(ShowChoice(d), 2);
        LinesCount(d)->ChangeValue("12");
        return PressOk(d);
    });
    EXPECT_EQ(Config().WhatToLoad, 2);
    EXPECT_EQ(Config().LoadLinesCount, 12);
}

TEST_F(PreferencesCommand, ControlsFollowTheUpdateRules)
{
    struct Case {
        int show;
        bool countEnabled, refreshEnabled;
    };
    // With index 1 no lines are shown, so neither a count nor refreshing applies. Going through 0,
    // 1 and 2 in one dialog also checks that refreshing is enabled again after having been
    // disabled.
    const Case cases[] = {{0, false, true}, {1, false, false}, {2, true, true}};
    Run([&](PreferencesDialog& d) {
        for (const Case& c : cases) {
            Choose(ShowChoice(d), c.show);
            UpdateControls(d);
            EXPECT_EQ(LinesCount(d)->IsEnabled(), c.countEnabled) << "show " << c.show;
            EXPECT_EQ(RefreshChoice(d)->IsEnabled(), c.refreshEnabled) << "show " << c.show;
        }
        for (bool keep : {false, true}) {
            Tick(DeleteAtExit(d), true);
            Tick(KeepBackups(d), keep);
            UpdateControls(d);
            EXPECT_EQ(DeleteAtExit(d)->IsEnabled(), keep);
            EXPECT_TRUE(DeleteAtExit(d)->GetValue()) << "disabling keeps the tick";
        }
        return wxID_CANCEL;
    });
}

TEST_F(PreferencesCommand, OkStoresEveryValueAndAppliesKeepLines)
{
    Run([](PreferencesDialog& d) {
        Choose(ShowChoice(d), 1);
        // Index 1 disables this choice once PressOk updates the controls, yet its value is still
        // expected in the configuration. Only an unusable count is left out for being in a
        // disabled field.
        Choose(RefreshChoice(d), 1);
        Tick(KeepBackups(d), false);
        Tick(DeleteAtExit(d), true);
        Tick(KeepLines(d), false);
        return PressOk(d);
    });
    EXPECT_EQ(Config().WhatToLoad, 1);
    EXPECT_FALSE(Config().RefreshAutomatically);
    EXPECT_FALSE(Config().KeepBackupFiles);
    EXPECT_TRUE(Config().DeleteBackupFilesAfterProgramExit) << "stored though disabled";
    EXPECT_FALSE(Config().KeepLines);
    ASSERT_NE(frame->GetCommand(), nullptr);
    EXPECT_FALSE(frame->GetCommand()->KeepLineIfNoMatch());
}

TEST_F(PreferencesCommand, OkReloadsTheExampleWithTheNewCount)
{
    // All three lines of the fixture's file are loaded at first, so a limit of 2 has to drop one.
    // The count is read straight after the command, with no further reload asked for.
    ASSERT_EQ(frame->ExampleLines().Count(), 3u);
    Run([](PreferencesDialog& d) {
        Choose(ShowChoice(d), 2);
        LinesCount(d)->ChangeValue("2");
        return PressOk(d);
    });
    EXPECT_EQ(frame->ExampleLines().Count(), 2u);
}

// The list says at once that no line is shown, instead of keeping the rows.
TEST_F(PreferencesCommand, OkWithNoLinesSaysSoInTheListAtOnce)
{
    ASSERT_EQ(frame->CurrentList()->GetItemCount(), 3);
    Run([](PreferencesDialog& d) {
        Choose(ShowChoice(d), 1);
        return PressOk(d);
    });
    wxListView* list = frame->CurrentList();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_TRUE(list->GetItemText(0, ExampleList::OldColumn).StartsWith("No lines shown"));
    // The single row left in the list is only the notice: the list has one item while the example
    // holds no line at all.
    EXPECT_EQ(frame->ExampleLines().Count(), 0u);
}

TEST_F(PreferencesCommand, ResetAsksAndYesPutsTheDefaultsIn)
{
    // Every value set here differs from its default, for example 99 against 20, so each check
    // after the reset proves a change.
    Config().WhatToLoad = 1;
    Config().LoadLinesCount = 99;
    Config().RefreshAutomatically = false;
    Config().KeepBackupFiles = false;
    Config().DeleteBackupFilesAfterProgramExit = true;
    Config().KeepLines = false;
    Config().AskBeforeRewriting = false;
    guitest::MessageBoxRecord question;
    // Kept only to compare its address with the parent of the question, and not to be used once
    // the command has returned.
    PreferencesDialog* shown = nullptr;
    wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
    wxTEST_DIALOG(frame->OnPreferences(event),
                  wxExpectModal<PreferencesDialog>([&](PreferencesDialog& d) {
                      shown = &d;
                      guitest::PressButton(d, XRCID("reset_preferences"));
                      EXPECT_EQ(ShowChoice(d)->GetSelection(), 0);
                      EXPECT_EQ(LinesCount(d)->GetValue(), "20");
                      EXPECT_EQ(RefreshChoice(d)->GetSelection(), 0);
                      EXPECT_TRUE(KeepBackups(d)->GetValue());
                      EXPECT_FALSE(DeleteAtExit(d)->GetValue());
                      EXPECT_TRUE(KeepLines(d)->GetValue());
                      EXPECT_TRUE(AskFirst(d)->GetValue()) << "\"Don't ask again\" is undone";
                      EXPECT_TRUE(d.IsShown()) << "reset does not end the dialog";
                      // The reset has changed only the controls so far. It is this OK that carries
                      // the defaults into the configuration.
                      return PressOk(d);
                  }),
                  guitest::ExpectMessageBox(wxID_YES, &question));
    EXPECT_EQ(question.message, "Are you sure you want to reset preferences?");
    EXPECT_EQ(question.caption, "Question");
    // Comparing the masked style with the whole mask requires every one of its bits. A plain test
    // for non-zero would pass with the icon alone.
    EXPECT_EQ(question.style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(question.parent, shown);
    EXPECT_EQ(Config().WhatToLoad, 0);
    EXPECT_EQ(Config().LoadLinesCount, 20) << "what the dialog showed after the reset";
    EXPECT_TRUE(Config().RefreshAutomatically);
    EXPECT_TRUE(Config().KeepBackupFiles);
    EXPECT_FALSE(Config().DeleteBackupFilesAfterProgramExit);
    EXPECT_TRUE(Config().KeepLines);
    EXPECT_TRUE(Config().AskBeforeRewriting);
}

// A crash after OK loses nothing: the file holds the new values at once.
TEST_F(PreferencesCommand, OkWritesThePreferencesToTheFileAtOnce)
{
    Config().KeepLines = true;
    Run([](PreferencesDialog& d) {
        Tick(KeepLines(d), false);
        return PressOk(d);
    });
    // A second configuration object reads the file itself, so the value cannot come from the
    // memory of the one the frame uses.
    wxFileConfig onDisk(wxEmptyString, wxEmptyString, guitest::UserConfigPath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    // The fallback is 1, the opposite of what is expected, so a missing key fails the check
    // instead of passing as 0.
    EXPECT_EQ(onDisk.Read("/Preferences/KeepLines", 1L), 0);
    // The frame is still open, which rules out that the file was written on closing it.
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(PreferencesCommand, AfterAResetTheNextDialogShowsWhatTheResetShowed)
{
    Config().WhatToLoad = 1;
    Config().LoadLinesCount = 99;
    wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
    wxTEST_DIALOG(frame->OnPreferences(event), wxExpectModal<PreferencesDialog>([](PreferencesDialog& d) {
                      guitest::PressButton(d, XRCID("reset_preferences"));
                      return PressOk(d);
                  }),
                  guitest::ExpectMessageBox(wxID_YES));
    Run([](PreferencesDialog& d) {
        Choose(ShowChoice(d), 2);
        UpdateControls(d);
        // 99 was stored before the reset. Finding 20 shows that the count was replaced along with
        // the rest, though index 0 had the count field disabled when OK was pressed.
        EXPECT_EQ(LinesCount(d)->GetValue(), "20");
        return wxID_CANCEL;
    });
}

TEST_F(PreferencesCommand, ResetAnsweredNoOrCancelledStoresNothing)
{
    struct Case {
        int answer;        // to the question
        bool pressOk;      // afterwards
    };
    // Each case stops the reset at a different point. After No the controls keep their values, so
    // OK stores the same ones again; after Yes they hold the defaults, but the cancel drops them.
    const Case cases[] = {{wxID_NO, true}, {wxID_YES, false}};
    for (const Case& c : cases) {
        Config().WhatToLoad = 2;
        Config().LoadLinesCount = 42;
        Config().KeepLines = false;
        wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
        wxTEST_DIALOG(frame->OnPreferences(event),
                      wxExpectModal<PreferencesDialog>([&](PreferencesDialog& d) {
                          guitest::PressButton(d, XRCID("reset_preferences"));
                          // After Yes the controls rightly show the defaults, so the old values
                          // are looked for only after No.
                          if (c.answer == wxID_NO) {
                              EXPECT_EQ(ShowChoice(d)->GetSelection(), 2);
                              EXPECT_EQ(LinesCount(d)->GetValue(), "42");
                              EXPECT_FALSE(KeepLines(d)->GetValue());
                          }
                          return c.pressOk ? PressOk(d) : wxID_CANCEL;
                      }),
                      guitest::ExpectMessageBox(c.answer));
        EXPECT_EQ(Config().WhatToLoad, 2) << "answer " << c.answer;
        EXPECT_EQ(Config().LoadLinesCount, 42);
        EXPECT_FALSE(Config().KeepLines);
    }
}

TEST_F(PreferencesCommand, GeometryIsStoredAfterCancelAndUsedNextTime)
{
    Config().KeepLines = true;
    int bestWidth = 0;
    wxPoint moved(123, 77);
    Run([&](PreferencesDialog& d) {
        bestWidth = d.GetSize().GetWidth();
        // Moves the dialog and makes it 150 pixels wider than it first opened, leaving the height
        // to wxWidgets.
        d.SetSize(moved.x, moved.y, bestWidth + 150, -1);
        // Changed in the same dialog so that one cancel shows both rules: position and width are
        // kept, a preference is not.
        Tick(KeepLines(d), false);
        return wxID_CANCEL;
    });
    EXPECT_TRUE(Config().KeepLines) << "cancel stores no preference";
    EXPECT_EQ(Config().PreferencesDialogResolutionWidth, bestWidth + 150);
    EXPECT_EQ(Config().PreferencesDialogPositionX, moved.x);
    EXPECT_EQ(Config().PreferencesDialogPositionY, moved.y);

    Run([&](PreferencesDialog& d) {
        EXPECT_EQ(d.GetSize().GetWidth(), bestWidth + 150);
        EXPECT_EQ(d.GetPosition(), moved);
        EXPECT_EQ(d.GetSize().GetHeight(), d.GetMinSize().GetHeight()) << "always the best height";
        return wxID_CANCEL;
    });
}

TEST_F(PreferencesCommand, DialogCanGrowWiderButNotTaller)
{
    Run([](PreferencesDialog& d) {
        const wxSize min = d.GetMinSize();
        EXPECT_EQ(d.GetMaxSize().GetHeight(), min.GetHeight());
        // -1 means no limit in wxWidgets. The equal minimum and maximum heights are what fix the
        // height.
        EXPECT_EQ(d.GetMaxSize().GetWidth(), -1);
        EXPECT_EQ(d.GetSize().GetHeight(), min.GetHeight());
        return wxID_CANCEL;
    });
}

TEST_F(PreferencesCommand, MissingResourceShowsNothing)
{
    Config().WhatToLoad = 1;
    // The resource object is shared by the whole process, so the file has to be loaded again below
    // or later tests would find no preferences dialog.
    wxXmlResource::Get()->Unload(guitest::WorkDir() + "/data/dialogs/preferences.xrc");
    wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
    frame->OnPreferences(event);  // the harness fails the test if any dialog is shown
    EXPECT_EQ(Config().WhatToLoad, 1);
    // -1 is the width while none has been stored, so the command wrote no geometry for a dialog it
    // could not show.
    EXPECT_EQ(Config().PreferencesDialogResolutionWidth, -1);
    EXPECT_TRUE(guitest::ReloadResources());
    guitest::ClearLog();
}

// Records the pages the dialog asks for, and the window it asks over,
// instead of opening the help window.
struct RecordingHelp {
    // The function returned holds a pointer to this recorder, which must therefore outlive the
    // dialog using it and must not be moved. The tests declare the recorder first, so it is
    // destroyed last.
    PreferencesDialog::HelpShower Shower()
    {
        return [this](wxWindow* over, const wxString& section) {
            sections.push_back(section.utf8_string());
            overs.push_back(over);
        };
    }
    std::vector<std::string> sections;
    std::vector<wxWindow*> overs;
};

TEST(PreferencesHelp, HelpButtonF1AndHelpRequestShowThePreferencesPage)
{
    const std::vector<std::string> page = {"output/menu_items/preferences.html"};
    struct Case {
        const char* how;
        std::function<void(PreferencesDialog&)> ask;
    };
    const Case cases[] = {
        {"Help button", [](PreferencesDialog& d) { guitest::PressButton(d, wxID_HELP); }},
        {"F1", [](PreferencesDialog& d) {
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_F1;
             // The key goes to the count field and not to the dialog, to show that F1 works while
             // a control inside has the focus. A wxEVT_CHAR_HOOK event climbs to the parents.
             key.SetEventObject(LinesCount(d));
             LinesCount(d)->ProcessWindowEvent(key);
         }},
        {"help request", [](PreferencesDialog& d) {
             wxHelpEvent request(wxEVT_HELP, d.GetId());
             request.SetEventObject(&d);
             d.ProcessWindowEvent(request);
         }},
    };
    for (const Case& c : cases) {
        RecordingHelp help;
        PreferencesDialog dialog(nullptr, PreferenceValues(), PreferenceValues(), help.Shower());
        ASSERT_TRUE(dialog.IsLoaded());
        // Here the dialog is really modal, unlike under wxTEST_DIALOG, so IsModal and EndModal
        // have a modal loop to act on.
        const int result = guitest::ShowModalWhile(dialog, [&] {
            c.ask(dialog);
            // Comparing whole lists also proves that each way asks for the page exactly once.
            EXPECT_EQ(help.sections, page) << c.how;
            EXPECT_EQ(help.overs, std::vector<wxWindow*>{&dialog}) << c.how;
            EXPECT_TRUE(dialog.IsModal()) << "help leaves the dialog open";
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
}

// The frame's help controller holds no book: Help in the frame's preferences
// dialog says so over the dialog, which stays open.
TEST(PreferencesHelp, WithoutTheManualHelpSaysSo)
{
    guitest::FrameHarness harness;
    harness.Help();
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("prefs.txt", "one\n")}));
    ASSERT_NE(frame, nullptr);
    PreferencesDialog* shown = nullptr;
    bool stillShown = false;
    guitest::MessageBoxRecord box;
    wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
    wxTEST_DIALOG(frame->OnPreferences(event),
                  wxExpectModal<PreferencesDialog>([&](PreferencesDialog& d) {
                      shown = &d;
                      guitest::PressButton(d, wxID_HELP);
                      // Has to be noted inside the action, because the expectation hides the
                      // dialog as soon as the action returns.
                      stillShown = d.IsShown();
                      return wxID_CANCEL;
                  }),
                  guitest::ExpectMessageBox(wxID_OK, &box).Describe("no manual"));
    EXPECT_TRUE(box.message.StartsWith("The manual could not be found.")) << box.message;
    EXPECT_EQ(box.parent, shown);
    EXPECT_TRUE(stillShown);
}

TEST(PreferencesHelp, OtherKeysStillReachTheControls)
{
    RecordingHelp help;
    PreferencesDialog dialog(nullptr, PreferenceValues(), PreferenceValues(), help.Shower());
    ASSERT_TRUE(dialog.IsLoaded());
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_F2;
    key.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(key);
    EXPECT_TRUE(help.sections.empty());
    // A new event is not skipped, so the mark must come from a handler. Without it wxWidgets would
    // treat the key as used up and the focused control would never get it.
    EXPECT_TRUE(key.GetSkipped()) << "keys other than F1 are passed on";
}

}  // namespace
