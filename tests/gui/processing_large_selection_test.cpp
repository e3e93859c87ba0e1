// A selection of a hundred thousand files through Add folder: the list of
// files holds them all, sorts and filters them, and All changes counts every
// changed line. So many files, because that is the size the list and the
// scan are made for (beyond it the costs that grow with the selection show);
// the files are tiny, so that making, walking and scanning them stays quick.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "processing/all_changes.h"
#include "processing/all_changes_list.h"
#include "processing/selection_list.h"
#include "processing/selection_view.h"
#include "processing/walk_progress_dialog.h"
#include "support/gui_test.h"

namespace {

const int kFolders = 100;
const int kFilesPerFolder = 1000;
const std::size_t kFiles = kFolders * kFilesPerFolder;

// File k of the walk (0-based: folder k / 1000, name k % 1000) holds k % 4
// lines that the command changes, and one that it keeps.
std::string ContentOf(std::size_t k)
{
    std::string text = "keep\n";
    for (std::size_t line = 0; line < k % 4; ++line)
        text += "x=" + std::to_string(k) + "\n";
    return text;
}

std::size_t ChangesOf(std::size_t k)
{
    return k % 4;
}

// d000/f000.txt ... d099/f999.txt, written without the harness's helpers,
// which make each file's folders anew.
void MakeTree(const wxString& top)
{
    char name[32];
    for (int folder = 0; folder < kFolders; ++folder) {
        std::snprintf(name, sizeof name, "/d%03d", folder);
        const std::string path = top.utf8_string() + name;
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            std::snprintf(name, sizeof name, "/f%03d.txt", file);
            const std::string text = ContentOf(static_cast<std::size_t>(folder * kFilesPerFolder + file));
            const int fd = ::open((path + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ::close(fd);
        }
    }
}

// The tree is made once for the tests, each of which adds it anew.
class LargeSelectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tree = new guitest::TempDir;
        MakeTree(tree->Path());
    }
    static void TearDownTestSuite()
    {
        delete tree;
        tree = nullptr;
    }

    void SetUp() override
    {
        // The walk's progress window is seen in the tests of Add folder.
        SetWalkProgressDelay(std::chrono::hours(1));
        // The file opened first changes nothing: selection index 0, then the
        // walk's file k at index k + 1.
        frame = harness.Open(guitest::StringArray({other.Write("other.txt", "keep\n")}), "[A;x]");
        frame->AddFolder(tree->Path(), FolderWalkChoice());
        ASSERT_TRUE(guitest::YieldUntil(
            [this] { return !frame->Views().Scanning() && frame->Views().Changes().FilesDone() == kFiles + 1; },
            120000));
    }

    void TearDown() override { SetWalkProgressDelay(std::chrono::milliseconds(300)); }

    // The files of the list's rows, as the walk's numbers (-1 for other.txt).
    std::vector<long> ShownFiles() const
    {
        std::vector<long> shown;
        const SelectionList& list = *frame->FilesView();
        for (long row = 0; row < list.RowCount(); ++row)
            shown.push_back(static_cast<long>(list.FileOfRow(row)) - 1);
        return shown;
    }

    void ClickHeading(SelectionList::Column column) const
    {
        SelectionList& list = *frame->FilesView();
        wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
        click.m_col = column;
        click.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(click);
    }

    static guitest::TempDir* tree;
    guitest::TempDir other;
    guitest::FrameHarness harness;
    MyFrame* frame = nullptr;
};

guitest::TempDir* LargeSelectionTest::tree = nullptr;

TEST_F(LargeSelectionTest, TheListHoldsEveryFileAndAllChangesCountsThem)
{
    ASSERT_EQ(frame->Files().size(), kFiles + 1);
    EXPECT_EQ(frame->Files()[1], tree->PathOf("d000/f000.txt"));
    EXPECT_EQ(frame->Files()[kFiles], tree->PathOf("d099/f999.txt"));
    const SelectionList& list = *frame->FilesView();
    ASSERT_EQ(list.RowCount(), static_cast<long>(kFiles + 1));
    EXPECT_EQ(list.GetItemCount(), list.RowCount());
    EXPECT_EQ(list.GetItemText(kFiles, SelectionList::FolderColumn), tree->PathOf("d099"));
    EXPECT_EQ(list.GetItemText(kFiles, SelectionList::ChangesColumn), "3");
    EXPECT_EQ(list.GetItemText(kFiles - 3, SelectionList::StateColumn), "unchanged");

    // Three of four files change, 0 + 1 + 2 + 3 lines in each four.
    EXPECT_EQ(frame->Views().TotalText(), "150,000 lines change in 75,000 of 100,001 files.");
    const AllChanges& changes = frame->Views().Changes();
    EXPECT_EQ(changes.RowCount(), 75000u + 150000u);
    EXPECT_EQ(frame->ChangesList()->GetItemCount(), changes.RowCount());
    std::uint64_t counted = 0;
    for (std::size_t k = 0; k < kFiles; ++k) {
        const std::int64_t lines = changes.ChangedLines(k + 1);
        counted += static_cast<std::uint64_t>(std::max<std::int64_t>(lines, 0));
        if (lines != static_cast<std::int64_t>(ChangesOf(k))) {
            ADD_FAILURE() << "file " << k << ": " << lines << " lines";
            break;
        }
    }
    EXPECT_EQ(counted, 150000u);
    const std::size_t last = changes.FirstRowOf(kFiles);
    EXPECT_EQ(frame->ChangesList()->RowText(last), tree->PathOf("d099/f999.txt") + " (3 lines)");
    EXPECT_EQ(frame->ChangesList()->RowText(last + 3), "4: x=99999 -> =99999");
    EXPECT_EQ(last + 4, changes.RowCount());
}

TEST_F(LargeSelectionTest, HeadingsSortAndTheFilterNarrowsEveryRow)
{
    // Most changes first; ties keep the selection's order.
    ClickHeading(SelectionList::ChangesColumn);
    ClickHeading(SelectionList::ChangesColumn);
    std::vector<long> expected;
    for (std::size_t lines : {3, 2, 1, 0}) {
        if (lines == 0)
            expected.push_back(-1);
        for (std::size_t k = 0; k < kFiles; ++k) {
            if (ChangesOf(k) == lines)
                expected.push_back(static_cast<long>(k));
        }
    }
    EXPECT_EQ(ShownFiles(), expected);

    // By name: each name once in every folder, the folders in order.
    ClickHeading(SelectionList::NameColumn);
    expected.clear();
    for (int file = 0; file < kFilesPerFolder; ++file) {
        for (int folder = 0; folder < kFolders; ++folder)
            expected.push_back(folder * kFilesPerFolder + file);
    }
    expected.push_back(-1);  // other.txt
    EXPECT_EQ(ShownFiles(), expected);

    // The filter keeps the order it narrows.
    frame->Views().SetFilter("/F12");
    expected.clear();
    for (int file = 120; file < 130; ++file) {
        for (int folder = 0; folder < kFolders; ++folder)
            expected.push_back(folder * kFilesPerFolder + file);
    }
    EXPECT_EQ(ShownFiles(), expected);
    frame->Views().SetFilter("/d042/f12");
    expected.assign({42120, 42121, 42122, 42123, 42124, 42125, 42126, 42127, 42128, 42129});
    EXPECT_EQ(ShownFiles(), expected);

    // A row chosen shows its file.
    SelectionList& list = *frame->FilesView();
    list.Select(3);
    EXPECT_TRUE(frame->GetTitle().StartsWith("f123.txt - " + tree->PathOf("d042") + " - ")) << frame->GetTitle();
    EXPECT_TRUE(list.IsSelected(3));

    frame->Views().SetFilter("");
    EXPECT_EQ(list.RowCount(), static_cast<long>(kFiles + 1));
}

}  // namespace
