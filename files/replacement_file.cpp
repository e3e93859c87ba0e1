/*
 * Creates the files that new content is written to, and clears away those left by earlier runs.
 * The two sides meet in the name pattern and the lock: CreateReplacement builds a name that
 * IsReplacementName accepts and locks the file, and LeftoverSweep goes on to remove a matching
 * file only once it has got that lock itself. A sweep that fails is not reported, while a failed
 * creation leaves errno for the caller.
 */
#include "files/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "files/file_operations.h"

namespace {

const std::string kMark = ".lnw-new-";
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kLongestName = 255;
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string RandomPart()
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // Both bounds are inclusive: 62 characters and the ending NUL make sizeof 63, so the last
    // index picked is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string part;
    for (std::size_t index = 0; index < kRandomLength; ++index)
        part += kAlphabet[pick(generator)];
    return part;
}

std::string ReplacementName(const std::string& name)
{
    // 255 - 1 - 9 - 6 leaves 239 bytes for the name, so that dot, name, mark and random part come
    // to 255 at most.
    const std::size_t room = kLongestName - 1 - kMark.size() - kRandomLength;
    return "." + name.substr(0, room) + kMark + RandomPart();
}

}  // namespace

bool IsReplacementName(const std::string& name)
{
    const std::size_t tail = kMark.size() + kRandomLength;
    // The size is checked first because the subtraction would wrap on a shorter name; 16
    // characters are the least that pass.
    if (name.size() < 1 + tail || name[0] != '.' || name.compare(name.size() - tail, kMark.size(), kMark) != 0)
        return false;
    for (std::size_t at = name.size() - kRandomLength; at < name.size(); ++at) {
        if (!IsAlphanumeric(name[at]))
            return false;
    }
    return true;
}

FileDescriptor CreateReplacement(FileSystem& system, int directory, const std::string& name,
                                 std::string& replacementName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        replacementName = ReplacementName(name);
        FileDescriptor created(system.Open(directory, replacementName.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (created.IsOpen()) {
            int locked = -1;
            try {
                locked = system.Lock(created.Get(), LOCK_EX | LOCK_NB);
            } catch (...) {
                (void)system.Unlink(directory, replacementName.c_str());
                throw;
            }
            if (locked == 0)
                return created;
            const int error = errno;
            (void)system.Unlink(directory, replacementName.c_str());
            errno = error;
            return FileDescriptor();
        }
        // Only a name already taken leads to another try, with a new random part.
        if (errno != EEXIST)
            return created;
    }
    return FileDescriptor();
}

// The lock is held through the sweep, so that no worker of the run creates
// a new file in the folder while it is swept.
void LeftoverSweep::Sweep(int directory)
{
    struct stat info;
    if (system.Stat(directory, info) != 0)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    // The folder is marked before it is listed, so a listing that fails is not tried again.
    if (!swept.insert(IdentityOf(info)).second)
        return;
    std::vector<std::string> names;
    (void)system.ListNames(directory, names);
    for (const std::string& name : names) {
        if (IsReplacementName(name))
            RemoveIfLeftOver(directory, name);
    }
}

void LeftoverSweep::RemoveIfLeftOver(int directory, const std::string& name)
{
    FileDescriptor file(
        system.Open(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    // With LOCK_NB a file that a running process still holds locked fails here at once, and is
    // left alone.
    if (!file.IsOpen() || system.Stat(file.Get(), info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != geteuid() || system.Lock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    std::string reason;
    (void)UnlinkIfFileAt(system, directory, name, IdentityOf(info), reason);
}
