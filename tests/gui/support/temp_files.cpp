// Temporary folders and files of the tests.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "harness_state.h"
#include "support/gui_test.h"

namespace fs = std::filesystem;

namespace guitest {

namespace {

wxString MakeTempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "lnw-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "mkdtemp failed";
        return wxString();
    }
    return wxString::FromUTF8(pattern);
}

TempDir& TempFileFolder()
{
    static TempDir folder;
    return folder;
}

}  // namespace

TempDir::TempDir() : path(MakeTempFolder()) {}

TempDir::~TempDir()
{
    if (path.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path.utf8_string(), ignored);
}

wxString TempDir::PathOf(const wxString& name) const
{
    return wxString::FromUTF8((fs::path(path.utf8_string()) / name.utf8_string()).string());
}

wxString TempDir::Write(const wxString& name, const std::string& bytes) const
{
    const wxString full = PathOf(name);
    std::error_code ignored;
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
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path.utf8_string();
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const wxString& path)
{
    std::error_code ignored;
    return fs::exists(path.utf8_string(), ignored);
}

wxString TempFile(const wxString& name, const std::string& bytes)
{
    return TempFileFolder().Write(name, bytes);
}

namespace detail {

void RemoveTempFiles()
{
    std::error_code ignored;
    const wxString& folder = TempFileFolder().Path();
    if (!folder.empty())
        for (const auto& entry : fs::directory_iterator(folder.utf8_string(), ignored))
            fs::remove_all(entry.path(), ignored);
}

}  // namespace detail

}  // namespace guitest
