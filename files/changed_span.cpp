#include "files/changed_span.h"

#include <algorithm>

#include "language/utf8_text.h"

namespace {

// Whether `at` lies on a code point boundary of `text` (its end does).
bool StartsCodePoint(std::string_view text, std::size_t at)
{
    return at >= text.size() || !IsContinuationByte(text[at]);
}

std::size_t CommonPrefix(std::string_view a, std::string_view b)
{
    const std::size_t limit = std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + limit, b.begin()).first -
                                    a.begin());
}

// The common end of `a` and `b`, no longer than `limit` bytes.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

std::size_t Characters(std::string_view text, SpanUnit unit)
{
    return unit == SpanUnit::CodePoints ? CountCodePoints(text) : text.size();
}

}  // namespace

ChangedSpan FindChangedSpan(std::string_view oldText, std::string_view newText, SpanUnit unit)
{
    std::size_t prefix = CommonPrefix(oldText, newText);
    if (unit == SpanUnit::CodePoints) {
        // The bytes before `prefix` are the same in both texts; a code point
        // that begins there but differs later belongs to the change.
        while (prefix > 0 && !(StartsCodePoint(oldText, prefix) && StartsCodePoint(newText, prefix)))
            --prefix;
    }
    const std::size_t room = std::min(oldText.size(), newText.size()) - prefix;
    std::size_t suffix = CommonSuffix(oldText, newText, room);
    if (unit == SpanUnit::CodePoints) {
        while (suffix > 0 && !StartsCodePoint(oldText, oldText.size() - suffix))
            --suffix;
    }

    ChangedSpan span;
    span.begin = prefix;
    span.oldEnd = oldText.size() - suffix;
    span.newEnd = newText.size() - suffix;
    span.beginChars = Characters(oldText.substr(0, prefix), unit);
    span.oldEndChars = span.beginChars + Characters(oldText.substr(prefix, span.oldEnd - prefix), unit);
    span.newEndChars = span.beginChars + Characters(newText.substr(prefix, span.newEnd - prefix), unit);
    return span;
}
