// Temporary folders and files of the tests.

#include <filesystem>
#include <memory>
#include <string>

#include "files/scratch_folder.h"
#include "harness_state.h"
#include "support/gui_test.h"

namespace fs = std::filesystem;

namespace guitest {

namespace {

TempDir& TempFileFolder()
{
    // Created on first use, so a run that asks for no temporary file makes no folder until the
    // cleanup asks for one.
    static TempDir folder;
    return folder;
}

}  // namespace

// The path is read from the folder object, so the class must declare folder before path.
TempDir::TempDir() : folder(std::make_unique<ScratchFolder>()), path(wxString::FromUTF8(folder->Path())) {}

// Defaulted here, where ScratchFolder is a complete type, as deleting through its unique_ptr
// requires.
TempDir::~TempDir() = default;

wxString TempDir::PathOf(const wxString& name) const
{
    return wxString::FromUTF8((fs::path(path.utf8_string()) / name.utf8_string()).string());
}

wxString TempDir::Write(const wxString& name, const std::string& bytes) const
{
    const wxString full = PathOf(name);
    std::error_code ignored;
    // A name such as "a/b.txt" needs its parent folder first; for a plain name the folder is
    // already there.
    fs::create_directories(fs::path(full.utf8_string()).parent_path(), ignored);
    WriteBytes(full, bytes);
    return full;
}

wxArrayString StringArray(std::initializer_list<wxString> strings)
{
    wxArrayString array;
    for (const wxString& string : strings)
        array.Add(string);
    return array;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    ::WriteBytes(path.utf8_string(), bytes);
}

std::string ReadBytes(const wxString& path)
{
    return ::ReadBytes(path.utf8_string());
}

bool FileExists(const wxString& path)
{
    return ::Exists(path.utf8_string());
}

wxString TempFile(const wxString& name, const std::string& bytes)
{
    return TempFileFolder().Write(name, bytes);
}

namespace detail {

void RemoveTempFiles()
{
    std::error_code ignored;
    // Only the contents go. The folder itself stays, so TempFile() can be called again afterwards.
    const wxString& folder = TempFileFolder().Path();
    if (!folder.empty())
        for (const auto& entry : fs::directory_iterator(folder.utf8_string(), ignored))
            fs::remove_all(entry.path(), ignored);
}

}  // namespace detail

}  // namespace guitest
