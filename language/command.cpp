#include "language/command.h"

#include "language/command_parser.h"
#include "language/evaluation.h"
#include "language/sub_command.h"

Command::Command() = default;

Command::~Command()
{
    Clear();
}

void Command::Clear()
{
    for (SubCommand* sub : subCommands)
        delete sub;
    subCommands.clear();
    counterIndices.clear();
}

bool Command::Parse(std::string_view text)
{
    Clear();
    try {
        CommandParser parser(text);
        if (parser.Parse(subCommands, counterIndices))
            return true;
    } catch (...) {
        Clear(); // out of memory: leave no half-built command behind
        throw;
    }
    Clear(); // a half-parsed command must never transform lines
    return false;
}

void Command::Transform(std::string_view input, std::string& output)
{
    composed.Clear();
    TransformAppend(input, composed);
    const std::string_view line = composed.View();
    output.assign(line.data(), line.size());
}

void Command::TransformAppend(std::string_view input, LineBuffer& output)
{
    CaseMode mode = CaseMode::Normal;
    for (SubCommand* sub : subCommands) {
        switch (sub->GetKind()) {
        case SubCommand::Literal:
            AppendConverted(sub->GetText(), mode, output);
            break;
        case SubCommand::Range:
        case SubCommand::Search: {
            const Selection selection = sub->GetKind() == SubCommand::Range
                ? (sub->Inner() ? EvaluateRange(input, *sub, mode, keepLineIfNoMatch) : SelectRange(input, *sub))
                : EvaluateSearch(input, *sub, mode, keepLineIfNoMatch);
            AppendConverted(selection.text, selection.convert ? mode : CaseMode::Normal, output);
            break;
        }
        case SubCommand::CounterValue: {
            const std::size_t at = output.Size();
            sub->AppendCounterText(output);
            if (mode != CaseMode::Normal && output.Size() > at)
                ConvertCase(output.At(at), output.Size() - at, mode);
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
        case SubCommand::NormalCase:
            mode = CaseMode::Normal;
            break;
        case SubCommand::Range:
            return i + 1 == subCommands.size() && !sub.Inner() && SelectsWholeLine(sub);
        default:
            return false;
        }
    }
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
