/*
 * Holds one command element whose kind is fixed at construction; setters and counter operations
 * check it through Expect before touching their payload. Range and Search own an inner
 * sub-command, which points back to its holder. Counter operations forward to an owned Counter and
 * do nothing while there is none, so SetCounter must succeed before any text appears.
 */
#include "language/sub_command.h"

#include "language/counter.h"
#include "language/line_buffer.h"
#include "language/number_text.h"

#include <cstring>

namespace {

// `number` ("%d" of a value), then zeros after any "-" up to `width`
// characters in all.
void AppendNumber(std::string_view number, std::uint32_t width, LineBuffer& out)
{
    const char* const digits = number.data();
    const std::size_t length = number.size();
    if (width <= length) {
        out.Append(digits, length);
        return;
    }
    // The sign stays in front of the zeros: "-7" at width 4 has sign 1 and zeros 2, giving "-007".
    const std::size_t sign = digits[0] == '-' ? 1 : 0;
    const std::size_t zeros = width - length;
    char padded[32];  // the usual widths go out in one append
    if (width <= sizeof padded) {
        // Written unconditionally; without a sign the memset starts at index 0 and overwrites it,
        // as zeros is at least 1 here.
        padded[0] = '-';
        std::memset(padded + sign, '0', zeros);
        std::memcpy(padded + sign + zeros, digits + sign, length - sign);
        out.Append(padded, width);
        return;
    }
    out.Append(digits, sign);
    out.AppendCopies(zeros, '0');
    out.Append(digits + sign, length - sign);
}

} // namespace

SubCommand::BadCommand::BadCommand(unsigned kind)
    : std::logic_error("sub-command operation called on kind " + std::to_string(kind)),
      actualKind(kind)
{
}

SubCommand::SubCommand(Kind k) : kind(k) {}

// Unlinks the chain of inner sub-commands one by one: a deep chain must not
// recurse through nested destructors.
SubCommand::~SubCommand()
{
    // Each move assignment detaches the next link before deleting the current node, so every node
    // dies with an empty inner and its destructor does not recurse.
    std::unique_ptr<SubCommand> next = std::move(inner);
    while (next)
        next = std::move(next->inner);
}

void SubCommand::AdoptInner(std::unique_ptr<SubCommand> newInner)
{
    inner = std::move(newInner);
    // A plain back pointer that owns nothing; the holder owns the inner one.
    if (inner)
        inner->outer = this;
}

void SubCommand::ThrowBadCommand() const
{
    throw BadCommand(kind);
}

void SubCommand::SetText(std::string_view newText)
{
    Expect(Literal);
    text.assign(newText.data(), newText.size());
}

void SubCommand::SetRange(bool firstFromStart, bool secondFromStart, bool secondIsEnd,
                          std::uint32_t first, std::uint32_t second, std::unique_ptr<SubCommand> innerCommand)
{
    Expect(Range);
    range = RangeFields{firstFromStart, secondFromStart, secondIsEnd, first, second};
    AdoptInner(std::move(innerCommand));
}

void SubCommand::SetSearch(std::string_view pattern, bool takeAfter, std::uint32_t occurrence, bool forward,
                           std::unique_ptr<SubCommand> innerCommand)
{
    Expect(Search);
    search.takeAfter = takeAfter;
    search.pattern.assign(pattern.data(), pattern.size());
    // The searcher keeps its own copy and border tables, so it must be set together with
    // search.pattern.
    searcher.SetPattern(pattern);
    search.occurrence = occurrence;
    search.forward = forward;
    AdoptInner(std::move(innerCommand));
}

bool SubCommand::SetCounter(std::string_view startText, std::int32_t step, std::uint32_t newWidth)
{
    Expect(CounterValue);
    // Dropped first, so that every failure path leaves no counter behind.
    counter.reset();
    if (startText.empty())
        return false;
    try {
        std::int32_t startValue = 0;
        // Decimal text gives a numeric start, saturated to 32 bits; any other text goes to the
        // Counter constructor that takes text, which may throw BadFormat.
        if (ReadSigned32(startText, startValue))
            counter = std::make_unique<Counter>(startValue, step);
        else
            counter = std::make_unique<Counter>(startText, step);
    } catch (const Counter::BadFormat&) {
        return false;
    }
    width = newWidth;
    return true;
}

std::string SubCommand::CounterText() const
{
    LineBuffer out;
    AppendCounterText(out);
    return std::string(out.View());
}

void SubCommand::AppendCounterText(LineBuffer& out) const
{
    Expect(CounterValue);
    if (!counter)
        return;
    // Width pads numeric counters only.
    if (counter->IsNumeric())
        AppendNumber(counter->NumberText(), width, out);
    else
        counter->AppendLetterText(out);
}

void SubCommand::AdvanceCounter()
{
    Expect(CounterValue);
    if (counter)
        counter->Advance();
}

void SubCommand::ResetCounter()
{
    Expect(CounterValue);
    if (counter)
        counter->Reset();
}

void SubCommand::PlaceCounterAt(std::size_t row)
{
    Expect(CounterValue);
    if (counter)
        counter->PlaceAt(row);
}
