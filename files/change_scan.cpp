/*
 * Runs a command over a list of files on worker threads and collects the lines it would change.
 * Each worker compares a file with its own command and choice, leaves what it found in a map under
 * a mutex, and returns the outcome as the unit's result. The caller's thread polls for finished
 * units, takes their entries out of the map and passes them on. One atomic flag cancels both files
 * not yet begun and comparisons under way.
 */
#include "files/change_scan.h"

#include <chrono>

#include "files/deferred_reporter.h"
#include "files/in_place_rewrite.h"
#include "files/parallel_run.h"
#include "files/utf8_content.h"
#include "language/command.h"

namespace {

// The command itself, for a scan given no choice.
class SameCommand : public CommandChoice {
public:
    explicit SameCommand(Command& command) : command(command) {}
    Command* For(bool, std::string&) override { return &command; }
    bool RefusesNone() override { return true; }

private:
    Command& command;
};

// At most `limit` bytes of `text`, cut where a UTF-8 character starts.
std::string Cut(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t end = limit;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte. With
    // a limit of 2, "a" followed by a two-byte character is cut to "a" alone. Reading text[end] is
    // within bounds, as the text is longer than the limit here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

// Reports of the workers are not wanted: each file's outcome says it all.
class NoReports : public ProblemReporter {
public:
    void FileError(FileErrorKind, const std::string&, const std::string&) override {}
    void Warning(const std::string&) override {}
};

}  // namespace

ChangeScan::ChangeScan(Paths scanned, const Settings& settings)
    : paths(std::move(scanned)), keptLines(settings.keptLines), longestLine(settings.longestLine)
{
    const unsigned workers = std::max(1u, settings.workers);
    // One command and one choice per worker, at the worker's index, so that no two threads share
    // them. The choice refers to the command, which stays at its address on the heap while the
    // vector grows.
    for (unsigned worker = 0; worker < workers; ++worker) {
        commands.emplace_back(new Command);
        Command& command = *commands.back();
        command.SetCharacters(settings.characters);
        command.SetKeepLineIfNoMatch(settings.keepLineIfNoMatch);
        command.Parse(settings.commandText);
        choices.push_back(settings.choiceFor ? settings.choiceFor(command)
                                             : std::unique_ptr<CommandChoice>(new SameCommand(command)));
    }
    // Made last, because the units it runs use the commands and choices filled above.
    run = std::make_unique<ParallelRun>(
        paths->size(), workers,
        [this](std::size_t index, unsigned worker, ProblemReporter&) { return ScanOne(index, worker); },
        settings.workerNiceness);
}

ChangeScan::~ChangeScan()
{
    // The flag is set first so that comparisons under way end early; the run is then destroyed
    // while the members its workers use still exist.
    Cancel();
    run.reset();
}

// The file's outcome is its unit's result; what more it found waits in
// `found` to be handed on.
int ChangeScan::ScanOne(std::size_t index, unsigned worker)
{
    if (cancel.load(std::memory_order_relaxed))
        return static_cast<int>(FileChanges::Outcome::Cancelled);
    FileChanges changes;
    const CompareOutcome outcome = CompareFileLines(
        (*paths)[index], *choices[worker], LinesWanted::Changed,
        [&](const ComparedLine& line) {
            // Every changed line is counted, but its text is stored only while the budget shared
            // by all files lasts, so changedLines may exceed lines.size().
            ++changes.changedLines;
            if (kept.load(std::memory_order_relaxed) < keptLines) {
                kept.fetch_add(1, std::memory_order_relaxed);
                changes.lines.push_back({line.row, Cut(line.before, kKeptLineBytes), Cut(line.after, kKeptLineBytes)});
            }
            return true;
        },
        changes.reason, &cancel, longestLine);
    switch (outcome) {
    case CompareOutcome::Done:
        changes.outcome = FileChanges::Outcome::Done;
        break;
    case CompareOutcome::Stopped:
        changes.outcome = FileChanges::Outcome::Cancelled;
        break;
    case CompareOutcome::Unreadable:
        changes.outcome = FileChanges::Outcome::Unreadable;
        break;
    case CompareOutcome::Refused:
        changes.outcome = FileChanges::Outcome::Refused;
        break;
    case CompareOutcome::TooLong:
        changes.outcome = FileChanges::Outcome::TooLong;
        break;
    }
    const FileChanges::Outcome ended = changes.outcome;
    // A file without changes or a reason gets no entry; its outcome travels in the return value
    // alone. The entry is stored before the unit returns, so it is there when the result is handed
    // on.
    if (ended != FileChanges::Outcome::Cancelled && (changes.changedLines > 0 || !changes.reason.empty())) {
        std::lock_guard<std::mutex> lock(foundMutex);
        found.emplace(index, std::move(changes));
    }
    return static_cast<int>(ended);
}

void ChangeScan::HandOn(const FileDone& fileDone)
{
    NoReports reporter;
    run->HandOn(
        reporter,
        [&](std::size_t index, int result) {
            const auto outcome = static_cast<FileChanges::Outcome>(result);
            if (outcome == FileChanges::Outcome::Cancelled)
                return;
            FileChanges changes;
            {
                std::lock_guard<std::mutex> lock(foundMutex);
                const auto kept = found.find(index);
                // No entry means nothing changed: the defaults, zero lines and no reason, are then
                // what the caller gets.
                if (kept != found.end()) {
                    changes = std::move(kept->second);
                    found.erase(kept);
                }
            }
            changes.outcome = outcome;
            fileDone(index, std::move(changes));
        },
        std::chrono::milliseconds(0));
}

void ChangeScan::Cancel()
{
    cancel.store(true);
    run->Stop();
}

bool ChangeScan::Over() const
{
    return run->Over();
}

bool ChangeScan::Idle() const
{
    return run->Running().empty();
}

std::size_t ChangeScan::FilesHandedOn() const
{
    return run->HandedOn();
}
