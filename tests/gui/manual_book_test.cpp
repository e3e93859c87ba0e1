// The manual as the program meets it: the built book lnw.htb beside lnw.chm
// in the working directory, loaded by the help controller, with every page
// that its contents, index and links name present in the archive.

#include <memory>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "support/gui_test.h"

namespace {

// Every reader of the book takes its path from here, so the existence check, the zip handler and
// the archive functions all mean the same file.
wxString BookPath() { return guitest::WorkDir() + "/lnw.htb"; }

// Handlers are registered for the whole process and belong to wxFileSystem. Asking first whether a
// path of the zip form is handled keeps each test from adding another one.
void RegisterZipHandler()
{
    if (!wxFileSystem::HasHandlerForPath(BookPath() + "#zip:lnw.hhp"))
        wxFileSystem::AddHandler(new wxZipFSHandler);
}

// The names of the files in the archive, as stored.
std::set<std::string> ArchiveEntries()
{
    std::set<std::string> names;
    // The zip stream reads through this file stream and must not outlive it, so the file is
    // declared first.
    wxFileInputStream file(BookPath());
    wxZipInputStream zip(file);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry()))
        if (!entry->IsDir())
            names.insert(entry->GetName(wxPATH_UNIX).utf8_string());
    return names;
}

// Walks the entries in order, because after GetNextEntry the stream stands at the data of that
// entry. An absent name gives an empty string, just as an empty file does, so callers check for
// presence separately where it matters.
std::string ArchiveText(const std::string& name)
{
    wxFileInputStream file(BookPath());
    wxZipInputStream zip(file);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        if (entry->GetName(wxPATH_UNIX).utf8_string() != name)
            continue;
        std::string text;
        char buffer[4096];
        // Read may deliver less than a full buffer, so only LastRead() bytes are appended; zero
        // bytes mark the end of the entry.
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            text.append(buffer, zip.LastRead());
        return text;
    }
    return std::string();
}

// Collects the first capture group of each match, so a pattern needs at least one group. The set
// drops repeats, and a link used many times is checked once.
std::set<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1].str());
    return found;
}

// "a/b/../c.html#x" seen from folder "output/menu_items" -> "output/c.html"
std::string Resolve(const std::string& folder, const std::string& link)
{
    // Cuts off the fragment; without a '#', find returns npos and the whole link is kept. For
    // example "../c.html#x" in folder "output/menu_items" becomes "output/menu_items/../c.html",
    // and the ".." removes menu_items, which leaves "output/c.html".
    std::string path = link.substr(0, link.find('#'));
    std::vector<std::string> parts;
    std::string whole = folder.empty() ? path : folder + "/" + path;
    size_t start = 0;
    while (start <= whole.size()) {
        // Clamping to the length lets the last part, which has no slash after it, pass through the
        // same code; start then moves beyond the end and the loop stops.
        const size_t slash = std::min(whole.find('/', start), whole.size());
        const std::string part = whole.substr(start, slash - start);
        // A ".." at the root has nothing to remove and is ignored.
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string resolved;
    for (const std::string& part : parts)
        resolved += (resolved.empty() ? "" : "/") + part;
    return resolved;
}

class Manual : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to read
        // a missing archive.
        ASSERT_TRUE(guitest::FileExists(BookPath()))
            << "the build puts lnw.htb beside the program; the harness copies it to " << BookPath();
        RegisterZipHandler();
        entries = ArchiveEntries();
    }
    std::set<std::string> entries;
};

TEST_F(Manual, ProjectFileIsAtTheRootWithContentsAndIndex)
{
    ASSERT_TRUE(entries.count("lnw.hhp"));
    const std::string project = ArchiveText("lnw.hhp");
    EXPECT_NE(project.find("Contents file=lnw.hhc"), std::string::npos);
    EXPECT_NE(project.find("Index file=lnw.hhk"), std::string::npos);
    EXPECT_TRUE(entries.count("lnw.hhc"));
    EXPECT_TRUE(entries.count("lnw.hhk"));
    EXPECT_TRUE(entries.count("output/menu_items/preferences.html"));
    EXPECT_TRUE(entries.count("output/index.html"));
}

TEST_F(Manual, EveryPageTheContentsAndIndexNameIsInTheArchive)
{
    const std::regex local("<param name=\"Local\" value=\"([^\"]+)\"", std::regex::icase);
    for (const char* list : {"lnw.hhc", "lnw.hhk"}) {
        const std::set<std::string> pages = Matches(ArchiveText(list), local);
        // Guards the loop below: an absent list or a pattern that matches nothing would give no
        // pages, and the test would pass without checking one.
        EXPECT_GT(pages.size(), 10u) << list;
        for (const std::string& page : pages)
            EXPECT_TRUE(entries.count(Resolve("", page))) << list << " names " << page;
    }
}

TEST_F(Manual, EveryPageIsListedAndEveryLinkLeadsToAPage)
{
    const std::string project = ArchiveText("lnw.hhp");
    const std::regex href("href=\"([^\"]+)\"", std::regex::icase);
    for (const std::string& name : entries) {
        // The length test comes first because size() - 5 would wrap around for a shorter name.
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".html") != 0)
            continue;
        // The newlines on both sides demand a whole line, so a page does not pass because its name
        // is the tail of a longer one.
        EXPECT_NE(project.find("\n" + name + "\n"), std::string::npos) << name << " not in [FILES]";
        // Links are relative to the page's own folder: "output/menu_items/preferences.html" gives
        // "output/menu_items".
        const std::string folder = name.substr(0, name.rfind('/'));
        for (const std::string& link : Matches(ArchiveText(name), href))
            EXPECT_TRUE(entries.count(Resolve(folder, link))) << name << " links to " << link;
    }
}

TEST_F(Manual, HelpControllerLoadsTheBookAndShowsThePreferencesPage)
{
    wxHtmlHelpController help(wxHF_DEFAULT_STYLE, nullptr);
    // Asked for by the name lnw.chm, wxHtmlHelpController looks for a book of the same base name
    // in the formats it reads, which here is lnw.htb.
    ASSERT_TRUE(help.Initialize(guitest::WorkDir() + "/lnw.chm"));
    ASSERT_TRUE(help.DisplaySection(wxString("output/menu_items/preferences.html")));
    wxHtmlHelpWindow* window = help.GetHelpWindow();
    ASSERT_NE(window, nullptr);
    // The opened page is reported with its full location inside the archive, so only the end is
    // compared.
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("output/menu_items/preferences.html"))
        << window->GetHtmlWindow()->GetOpenedPage().utf8_string();
    EXPECT_EQ(window->GetHtmlWindow()->GetOpenedPageTitle(), "File - Preferences");
    EXPECT_TRUE(help.DisplayContents());
    // Closes the help window; the events run afterwards let its deferred destruction finish while
    // the controller still exists.
    help.Quit();
    guitest::ProcessPending();
}

}  // namespace
