/*
 * Turns a command text into a list of sub-commands and runs that list over one line at a time.
 * Parse fills the list and notes where its counters are; TransformAppend walks it in order and
 * appends each part's text under the case mode set by the switches before it. Counters carry their
 * value from line to line, so lines go through in file order unless PlaceCountersAtRow is called
 * first. CopiesLines and TextOfEveryChangedLine inspect the list without running it.
 */
#include "language/command.h"

#include "language/command_parser.h"
#include "language/evaluation.h"
#include "language/sub_command.h"
#include "language/utf8_text.h"

Command::Command() = default;

Command::~Command() = default;

void Command::Clear()
{
    subCommands.clear();
    counterIndices.clear();
    countsCharacters = false;
}

bool Command::Parse(std::string_view text)
{
    Clear();
    error = SyntaxError();
    textIsUtf8 = IsValidUtf8(text);
    try {
        CommandParser parser(text);
        if (parser.Parse(subCommands, counterIndices)) {
            countsCharacters = FindCountsCharacters();
            return true;
        }
        const std::string_view before = text.substr(0, parser.ErrorOffset());
        // Counted in characters where the text is UTF-8, else in bytes: in "é[X" the unknown
        // letter X is at position 2, though at byte 3.
        error.position = textIsUtf8 ? CountCodePoints(before) : before.size();
        error.reason = parser.Reason();
    } catch (...) {
        Clear(); // out of memory: leave no half-built command behind
        throw;
    }
    Clear(); // a half-parsed command must never transform lines
    return false;
}

bool Command::FindCountsCharacters() const
{
    for (const std::unique_ptr<SubCommand>& sub : subCommands) {
        switch (sub->GetKind()) {
        case SubCommand::UpperCase:
        case SubCommand::LowerCase:
        case SubCommand::Capitalized:
            return true;
        case SubCommand::Range:
        case SubCommand::Search:
            // Follows the chain from the outermost part inwards, as a range with bounds may sit at
            // any depth, for example inside a search.
            for (const SubCommand* part = sub.get(); part; part = part->Inner()) {
                if (part->GetKind() == SubCommand::Range && !SelectsWholeLine(*part))
                    return true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

void Command::Transform(std::string_view input, std::string& output)
{
    composed.Clear();
    TransformAppend(input, composed);
    const std::string_view line = composed.View();
    output.assign(line.data(), line.size());
}

void Command::TransformAppend(std::string_view input, LineBuffer& output, KnownText known)
{
    // Only a command that converts case or counts positions needs to know
    // what the line holds; for the others bytes and characters agree.
    LineText kind = LineText::Bytes;
    if (countsCharacters && TakesUtf8())
        kind = ClassifyLine(input, known);
    const LineContext context{kind, keepLineIfNoMatch};
    CaseMode mode = CaseMode::Normal;
    for (const std::unique_ptr<SubCommand>& sub : subCommands) {
        switch (sub->GetKind()) {
        case SubCommand::Literal:
            AppendLiteral(sub->GetText(), mode, kind, output);
            break;
        case SubCommand::Range:
        case SubCommand::Search: {
            // A range with nothing inside depends on neither the case mode nor the no-match rule,
            // so it is cut from the line directly.
            const Selection selection = sub->GetKind() == SubCommand::Range
                ? (sub->Inner() ? EvaluateRange(input, *sub, mode, context) : SelectRange(input, *sub, kind))
                : EvaluateSearch(input, *sub, mode, context);
            // A selection that is not to be converted goes out as Normal, while mode itself stays
            // set for the sub-commands that follow.
            AppendConverted(selection.text, selection.convert ? mode : CaseMode::Normal,
                            kind == LineText::Utf8, output);
            break;
        }
        case SubCommand::CounterValue: {
            // The counter writes straight into the output, so its case is changed in place, over
            // just the bytes added from here on.
            const std::size_t at = output.Size();
            sub->AppendCounterText(output);
            if (mode != CaseMode::Normal && output.Size() > at)
                ConvertCase(output.At(at), output.Size() - at, mode);
            // Advancing comes after the text is written, so the first line shows the start value.
            sub->AdvanceCounter();
            break;
        }
        case SubCommand::UpperCase:
            mode = CaseMode::Upper;
            break;
        case SubCommand::LowerCase:
            mode = CaseMode::Lower;
            break;
        case SubCommand::Capitalized:
            mode = CaseMode::Capitalized;
            break;
        case SubCommand::NormalCase:
            mode = CaseMode::Normal;
            break;
        case SubCommand::LeftBracket:
            output.Push('[');
            break;
        case SubCommand::RightBracket:
            output.Push(']');
            break;
        case SubCommand::Semicolon:
            output.Push(';');
            break;
        }
    }
}

std::string_view Command::TextOfEveryChangedLine() const
{
    // Without the keep rule a line lacking the text may change too, so no text can be promised.
    if (!keepLineIfNoMatch)
        return {};
    const SubCommand* search = nullptr;
    for (const std::unique_ptr<SubCommand>& sub : subCommands) {
        switch (sub->GetKind()) {
        case SubCommand::UpperCase:
        case SubCommand::LowerCase:
        case SubCommand::Capitalized:
        case SubCommand::NormalCase:
            break;
        case SubCommand::Search:
            // With a second search, or a part inside this one, a single text no longer decides
            // whether the line changes.
            if (search || sub->Inner())
                return {};
            search = sub.get();
            break;
        default:
            return {};
        }
    }
    // A line kept for want of a match is handed on unconverted.
    return search ? std::string_view(search->GetSearch().pattern) : std::string_view();
}

bool Command::CopiesLines(CaseMode& mode) const
{
    mode = CaseMode::Normal;
    for (std::size_t i = 0; i < subCommands.size(); ++i) {
        const SubCommand& sub = *subCommands[i];
        switch (sub.GetKind()) {
        case SubCommand::UpperCase:
            mode = CaseMode::Upper;
            break;
        case SubCommand::LowerCase:
            mode = CaseMode::Lower;
            break;
        case SubCommand::Capitalized:
            mode = CaseMode::Capitalized;
            break;
        case SubCommand::NormalCase:
            mode = CaseMode::Normal;
            break;
        case SubCommand::Range:
            // The range has to come last: "[U][T]" gives true with mode Upper, while "[T][U]"
            // gives false, as the range is at index 0 and 0 + 1 is not 2.
            return i + 1 == subCommands.size() && !sub.Inner() && SelectsWholeLine(sub);
        default:
            return false;
        }
    }
    // Reached by an empty command or one of case switches alone, which puts out nothing instead of
    // the line.
    return false;
}

void Command::ResetCounters()
{
    for (unsigned index : counterIndices)
        subCommands[index]->ResetCounter();
}

void Command::PlaceCountersAtRow(std::size_t row)
{
    for (unsigned index : counterIndices)
        subCommands[index]->PlaceCounterAt(row);
}
