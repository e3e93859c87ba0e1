#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "language/line_buffer.h"
#include "language/text_search.h"

class Counter;

// One element of a parsed command. The kind decides which payload is in use;
// operations meant for another kind throw BadCommand.
class SubCommand {
public:
    enum Kind : unsigned {
        Literal = 0,
        Range = 1,
        CounterValue = 2,
        Search = 3,
        UpperCase = 4,
        LowerCase = 5,
        Capitalized = 6,
        NormalCase = 7,
        LeftBracket = 8,
        RightBracket = 9,
        Semicolon = 10,
    };

    // A programming error: an operation was called on the wrong kind.
    class BadCommand : public std::logic_error {
    public:
        explicit BadCommand(unsigned actualKind);
        unsigned ActualKind() const { return actualKind; }

    private:
        unsigned actualKind;
    };

    struct RangeFields {
        bool firstFromStart = true;
        bool secondFromStart = false;
        bool secondIsEnd = true;
        std::uint32_t first = 1;
        std::uint32_t second = 1;
    };

    struct SearchFields {
        bool takeAfter = true;
        std::string pattern;
        std::uint32_t occurrence = 1;
        bool forward = true;
    };

    explicit SubCommand(Kind kind);
    ~SubCommand();
    SubCommand(const SubCommand&) = delete;
    SubCommand& operator=(const SubCommand&) = delete;

    Kind GetKind() const { return kind; }

    void SetText(std::string_view text);
    void SetRange(bool firstFromStart, bool secondFromStart, bool secondIsEnd,
                  std::uint32_t first, std::uint32_t second, std::unique_ptr<SubCommand> inner);
    void SetSearch(std::string_view pattern, bool takeAfter, std::uint32_t occurrence, bool forward,
                   std::unique_ptr<SubCommand> inner);
    // False when the start text or step cannot make a counter (the sub-command then has none).
    bool SetCounter(std::string_view startText, std::int32_t step, std::uint32_t width);

    const std::string& GetText() const { Expect(Literal); return text; }
    const RangeFields& GetRange() const { Expect(Range); return range; }
    const SearchFields& GetSearch() const { Expect(Search); return search; }
    std::uint32_t GetWidth() const { Expect(CounterValue); return width; }
    // The counter of a CounterValue, or none after a failed SetCounter.
    const Counter* GetCounter() const { Expect(CounterValue); return counter.get(); }

    // The search text of a Search, prepared for searching.
    const TextSearch& Searcher() const { Expect(Search); return searcher; }

    // The inner sub-command of a Range or Search; none for every other kind.
    SubCommand* Inner() const { return kind == Range || kind == Search ? inner.get() : nullptr; }
    // The Range or Search that holds this one as its inner sub-command, if any.
    SubCommand* Outer() const { return outer; }

    std::string CounterText() const;
    void AppendCounterText(LineBuffer& out) const;
    void AdvanceCounter();
    void ResetCounter();
    void PlaceCounterAt(std::size_t row);

    // Reusable storage for this sub-command's case-converted result when it
    // serves as an inner sub-command; it keeps its capacity from line to line.
    LineBuffer& ResultBuffer() { return resultBuffer; }

private:
    void AdoptInner(std::unique_ptr<SubCommand> newInner);
    void Expect(Kind wanted) const
    {
        if (kind != wanted)
            ThrowBadCommand();
    }
    [[noreturn]] void ThrowBadCommand() const;

    Kind kind;
    std::string text;                     // Literal
    RangeFields range;                    // Range
    SearchFields search;                  // Search
    TextSearch searcher;                  // Search
    std::uint32_t width = 0;              // CounterValue
    std::unique_ptr<Counter> counter;     // CounterValue
    std::unique_ptr<SubCommand> inner;    // Range or Search
    SubCommand* outer = nullptr;
    LineBuffer resultBuffer;
};
