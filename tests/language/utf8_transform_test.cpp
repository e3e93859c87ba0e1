#include "transform_helpers.h"

#include "language/evaluation.h"
#include "language/line_buffer.h"
#include "language/unicode_case.h"
#include "language/utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Row {
    const char* command;
    const char* line;
    const char* expected;
};

void ExpectRows(const Row* rows, std::size_t count, Characters characters)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(TransformOne(row.command, row.line, true, characters), row.expected)
            << "row " << i << ": command " << row.command << " on line " << row.line;
    }
}

// A line that is valid UTF-8 counts and converts code points.
TEST(Utf8Transform, ValidLinesAreCodePoints)
{
    static const Row rows[] = {
        // accents
        {"[T1,3]", "naïve café", "naï"},
        {"[T-4-]", "naïve café", "café"},
        {"[T3]", "naïve", "ï"},
        {"[U][T]", "café", "CAFÉ"},
        {"[U][T]", "élodie écrit", "ÉLODIE ÉCRIT"},
        {"[F][T]", "genève", "Genève"},
        {"[F][T]", "élodie écrit", "Élodie Écrit"},
        {"[F][T]", "ÉLODIE-ÉCRIT o'neil", "Élodie-Écrit O'Neil"},
        {"[L][T]", "ÀÉÎÕÜ Ÿ", "àéîõü ÿ"},
        {"[U][T2,3]", "àbçdé", "BÇD"},
        {"[T-3--2]", "αβγδ", "βγ"},
        {"[T2--1]", "αβγδ", "βγδ"},
        {"[T-2,5]", "αβγδ", "γδ"},
        {"[T3-]", "αβγδ", "γδ"},
        {"[T5]", "αβγδ", ""},
        {"[T0]", "αβγδ", ""},
        {"[T-5]", "αβγδ", ""},
        {"[T2,0]", "αβγδ", ""},
        {"[T5-3]", "αβγδ", ""},
        {"[T2,99]", "αβγδ", "βγδ"},
        // Greek and Russian case, final sigma by its simple mapping
        {"[U][T]", "αβγ ωσς", "ΑΒΓ ΩΣΣ"},
        {"[L][T]", "ΑΘΗΝΑ", "αθηνα"},
        {"[F][T]", "москва красная", "Москва Красная"},
        {"[U][T]", "straße", "STRAßE"},
        // mappings that change the number of bytes, never of code points
        {"[U][T]", "ı", "I"},
        {"[L][T]", "Ⱥx", "ⱥx"},
        {"[U][T]", "ɐ", "Ɐ"},
        {"[U][T2]", "aɐb", "Ɐ"},
        // CJK and emoji, one character each
        {"[T2]", "日本語", "本"},
        {"[T-1]", "日本語", "語"},
        {"[U][T]", "日本語", "日本語"},
        {"[T2,1]", "a😀b", "😀"},
        {"[T-2]", "a😀b", "😀"},
        {"[F][T]", "😀abc déf", "😀abc Déf"},
        // combining marks are code points of their own, and not letters
        {"[T1]", "e\u0301cole", "e"},
        {"[T2]", "e\u0301cole", "\u0301"},
        {"[F][T]", "e\u0301cole", "E\u0301Cole"},
        // searches: whole code points, occurrences as before
        {"[A;=]", "clé=valeur", "valeur"},
        {"[U][B;=]", "clé=x", "CLÉ"},
        {"[A;é;2]", "aébéc", "c"},
        {"[B;é;1;e]", "aébéc", "aéb"},
        {"[A;ü]", "über", "ber"},
        {"[T[A;=]2,2]", "k=àéîx", "éî"},
        {"[U][T[A;=]1,2]", "k=àéîx", "ÀÉ"},
        {"[T[A;=]-1]", "k=àé", "é"},
        // literals of the command convert as Unicode on a UTF-8 line, ASCII ones too
        {"[U]é-[T]", "abc", "É-ABC"},
        {"[U]é-[T]", "àbc", "É-ÀBC"},
        {"[C]·[T2]", "ab", "1·b"},
        {"[U][C]é", "x", "1É"},
    };
    ExpectRows(rows, std::size(rows), Characters::Utf8WhereValid);
}

// A line that is not valid UTF-8 is bytes exactly as in bytes mode: the
// Latin-1 "café naïve", bad sequences, and a line valid up to a cut.
TEST(Utf8Transform, OtherLinesAreBytes)
{
    static const Row rows[] = {
        {"[T1,3]", "caf\xe9 na\xefve", "caf"},
        {"[T4]", "caf\xe9 na\xefve", "\xe9"},
        {"[U][T]", "caf\xe9 na\xefve", "CAF\xe9 NA\xefVE"},
        {"[F][T]", "gen\xe8ve", "Gen\xe8Ve"},
        {"[T3]", "na\xc3\xaf\xc3", "\xc3"},
        {"[U][T]", "na\xc3\xaf\xc3", "NA\xc3\xaf\xc3"},
        {"[T2]", "\xc0\xafx", "\xaf"},              // overlong form
        {"[T2]", "a\xed\xa0\x80", "\xed"},          // surrogate
        {"[T2]", "a\xf4\x90\x80\x80", "\xf4"},      // above U+10FFFF
        {"[T1]", "\x80\xbf", "\x80"},               // lone continuation bytes
        {"[U]é-[T]", "\xe9", "é-\xe9"},            // literal left as it is
        {"[A;=]", "cl\xe9=x", "x"},
    };
    ExpectRows(rows, std::size(rows), Characters::Utf8WhereValid);
    ExpectRows(rows, std::size(rows), Characters::Bytes);
}

// Bytes mode keeps the 8-bit behaviour for every line.
TEST(Utf8Transform, BytesModeCountsBytes)
{
    static const Row rows[] = {
        {"[T1,3]", "naïve café", "na\xc3"},
        {"[T-4-]", "naïve café", "af\xc3\xa9"},
        {"[U][T]", "café", "CAFé"},
        {"[U][T]", "élodie écrit", "éLODIE éCRIT"},
        {"[F][T]", "genève", "GenèVe"},
        {"[T2]", "日本語", "\x97"},
        {"[U]é-[T]", "abc", "é-ABC"},
        {"[A;é;2]", "aébéc", "c"},
    };
    ExpectRows(rows, std::size(rows), Characters::Bytes);
}

// A command text that is not valid UTF-8 itself takes every line as bytes.
TEST(Utf8Transform, CommandNotUtf8TakesLinesAsBytes)
{
    EXPECT_EQ(TransformOne("[U]\xe9[T]", "é"), "\xe9é");
    EXPECT_EQ(TransformOne("[T1]\xe9", "éa"), "\xc3\xe9");
}

// ASCII lines come out byte for byte the same in both modes.
TEST(Utf8Transform, AsciiLinesAreTheSameInBothModes)
{
    static const char* const commands[] = {"[T]", "[U][T3,4]", "[F][T-5-]", "[L][A;=;2;e]", "x[C:3][B;=]"};
    static const char* const lines[] = {"", "key=value=x", "Hello WORLD o'neil x1y", "\x01\x7f=~"};
    for (const char* command : commands) {
        for (const char* line : lines)
            EXPECT_EQ(TransformOne(command, line), TransformOne(command, line, true, Characters::Bytes))
                << command << " on " << line;
    }
}

// Every code point's mappings stay valid UTF-8 and keep the number of code
// points; letters have a case only where Unicode gives them one.
TEST(Utf8Transform, EveryCodePointMapsToOne)
{
    for (char32_t cp = 1; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        char bytes[4];
        const std::string text(bytes, EncodeCodePoint(cp, bytes));
        for (const char* command : {"[U][T]", "[L][T]", "[F][T]"}) {
            Command parsed;
            ASSERT_TRUE(parsed.Parse(command));
            std::string out;
            parsed.Transform(text, out);
            ASSERT_TRUE(IsValidUtf8(out)) << std::hex << cp << " " << command;
            ASSERT_EQ(CountCodePoints(out), 1u) << std::hex << cp << " " << command;
        }
    }
    EXPECT_TRUE(IsUnicodeLetter(U'é'));
    EXPECT_TRUE(IsUnicodeLetter(U'語'));
    EXPECT_FALSE(IsUnicodeLetter(0x301));
    EXPECT_FALSE(IsUnicodeLetter(U'1'));
    EXPECT_EQ(UnicodeUpper(U'ǆ'), U'Ǆ');
}

std::string Converted(std::string_view text, CaseMode mode)
{
    LineBuffer out;
    AppendUnicodeConverted(text, mode, out);
    return std::string(out.View());
}

// In place, every code point between two ASCII letters converts as it does
// into a buffer, or the conversion stops right before it when its mapping
// has another length, the letter before it converted and the rest untouched.
TEST(Utf8Transform, InPlaceConversionStopsAtTheFirstMappingOfAnotherLength)
{
    for (char32_t cp = 0x80; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        char bytes[4];
        const std::string middle(bytes, EncodeCodePoint(cp, bytes));
        const std::string text = "q" + middle + "Z";
        for (CaseMode mode : {CaseMode::Upper, CaseMode::Lower}) {
            std::string inPlace = text;
            const std::size_t done = ConvertUnicodeInPlace(inPlace.data(), inPlace.size(), mode);
            const std::string whole = Converted(text, mode);
            if (whole.size() == text.size()) {
                ASSERT_EQ(done, text.size()) << std::hex << cp;
                ASSERT_EQ(inPlace, whole) << std::hex << cp;
            } else {
                ASSERT_EQ(done, 1u) << std::hex << cp;
                ASSERT_EQ(inPlace, Converted("q", mode) + middle + "Z") << std::hex << cp;
            }
        }
    }
    struct Row {
        const char* text;
        CaseMode mode;
        std::size_t done;
        const char* after;
    };
    static const Row rows[] = {
        {"straße Москва 東京 서울 θάλασσα", CaseMode::Upper, 49, "STRAßE МОСКВА 東京 서울 ΘΆΛΑΣΣΑ"},
        {"ÉLÈVE ΑΘΗΝΑ 𐐀", CaseMode::Lower, 23, "élève αθηνα 𐐨"},
        {"abc ıx", CaseMode::Upper, 4, "ABC ıx"},
        {"ok \u212a", CaseMode::Lower, 3, "ok \u212a"},
        {"", CaseMode::Upper, 0, ""},
        {"Aé", CaseMode::Normal, 3, "Aé"},
        {"aé", CaseMode::Capitalized, 0, "aé"},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        EXPECT_EQ(ConvertUnicodeInPlace(text.data(), text.size(), row.mode), row.done) << row.text;
        EXPECT_EQ(text, row.after) << row.text;
    }
}

// The conversion in place by blocks gives what the one code point by code
// point gives, and both what the conversion into a buffer gives up to where
// they stop, which is before a mapping of another length.
void ExpectInPlaceByBlocksAsByCodePoints(const std::string& text, CaseMode mode)
{
    std::string blocks = text;
    std::string one = text;
    const std::size_t doneBlocks = ConvertUnicodeInPlace(blocks.data(), blocks.size(), mode);
    const std::size_t doneOne = ConvertUnicodeInPlaceByCodePoints(one.data(), one.size(), mode);
    ASSERT_EQ(doneBlocks, doneOne) << text;
    ASSERT_EQ(blocks, one) << text;
    const std::string head = Converted(text.substr(0, doneOne), mode);
    ASSERT_EQ(one.substr(0, doneOne), head) << text;
    ASSERT_EQ(one.substr(doneOne), text.substr(doneOne)) << text;
    if (doneOne < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[doneOne]);
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ASSERT_NE(Converted(text.substr(doneOne, length), mode).size(), length) << text;
    }
}

// Lines Capitalized one by one, each starting its words afresh.
std::string CapitalizedLines(std::string_view text)
{
    std::string all;
    for (;;) {
        const std::size_t lf = text.find('\n');
        all += Converted(text.substr(0, lf), CaseMode::Capitalized);
        if (lf == std::string_view::npos)
            return all;
        all += '\n';
        text.remove_prefix(lf + 1);
    }
}

// Capitalized in place by blocks gives what it gives code point by code
// point, where they stop and in the state there; the text up to there is
// as the lines Capitalized one by one, and the rest comes out so from that
// state. They stop at a code point whose mapping has another length.
void ExpectCapitalizedInPlaceAsByLines(const std::string& text)
{
    std::string blocks = text;
    std::string one = text;
    WordState blocksState = WordState::WordStart;
    WordState oneState = WordState::WordStart;
    const std::size_t doneBlocks = CapitalizeUnicodeInPlace(blocks.data(), blocks.size(), blocksState);
    const std::size_t doneOne = CapitalizeUnicodeInPlaceByCodePoints(one.data(), one.size(), oneState);
    ASSERT_EQ(doneBlocks, doneOne) << text;
    ASSERT_EQ(blocks, one) << text;
    ASSERT_EQ(blocksState, oneState) << text;
    ASSERT_EQ(one.substr(doneOne), text.substr(doneOne)) << text;
    const std::string_view rest = std::string_view(text).substr(doneOne);
    const std::size_t lf = rest.find('\n');
    LineBuffer line;
    WordState state = oneState;
    AppendUnicodeConverted(rest.substr(0, lf), CaseMode::Capitalized, line, state);
    std::string whole = one.substr(0, doneOne) + std::string(line.View());
    if (lf != std::string_view::npos)
        whole += "\n" + CapitalizedLines(rest.substr(lf + 1));
    ASSERT_EQ(whole, CapitalizedLines(text)) << text;
    if (doneOne < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[doneOne]);
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        LineBuffer first;
        state = oneState;
        AppendUnicodeConverted(rest.substr(0, length), CaseMode::Capitalized, first, state);
        ASSERT_NE(first.Size(), length) << text;
    }
}

// The conversion in place by blocks of 32 bytes gives what the one code
// point by code point gives, and both what the conversion into a buffer
// gives up to where they stop: every code point of the plane with the text
// before it long enough for blocks, and random mixes of scripts with and
// without case, of mappings of another length and of four-byte code points,
// of every length up to 200 bytes.
TEST(Utf8Transform, InPlaceByBlocksAsByCodePoints)
{
    const std::string before = "aZ\xc3\xa9\xc3\x89 \xd0\xb4\xd0\x94 \xce\xb1\xce\x91 \xe6\x9d\xb1\xed\x95\x9c x";
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string middle;
        middle.resize(4);
        middle.resize(EncodeCodePoint(cp, middle.data()));
        const std::string text = before + middle + before + "Q" + middle + before;
        for (CaseMode mode : {CaseMode::Upper, CaseMode::Lower})
            ExpectInPlaceByBlocksAsByCodePoints(text, mode);
        ExpectCapitalizedInPlaceAsByLines(text + "\n" + middle + text);
    }
    const char* const pieces[] = {
        "a", "Z", " ", "=", "q7", "\xc3\xa9", "\xc3\x89", "\xc3\x9f", "\xc3\xbf", "\xc2\xb5",
        "\xc4\xb1", "\xc4\xb0", "\xc5\xbf", "\xc5\x80", "\xc5\x82", "\xce\xac", "\xcf\x82",
        "\xce\xa3", "\xd0\xb4", "\xd0\x94", "\xd1\x91", "\xd0\x81", "\xe6\x9d\xb1",
        "\xea\xb5\xad", "\xed\x95\x9c", "\xe3\x81\xb2", "\xea\x99\x80", "\xe1\xb8\x80",
        "\xe2\x84\xa6", "\xe2\x84\xaa", "\xef\xbd\x81", "\xf0\x90\x90\x80", "\xf0\x9f\x98\x80",
        "\n", "\xcd\x85", "\xc7\x85", "\xe3\x80\x81",
    };
    constexpr std::size_t kPieces = sizeof pieces / sizeof pieces[0];
    std::uint32_t seed = 12345;
    auto random = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    auto keepsLength = [](const std::string& piece) {
        return Converted(piece, CaseMode::Upper).size() == piece.size() &&
               Converted(piece, CaseMode::Lower).size() == piece.size();
    };
    for (int round = 0; round < 20000; ++round) {
        // Mostly text without mappings of another length, so that the
        // blocks go far; one round in four with them.
        std::string text;
        const std::size_t length = random(200);
        while (text.size() < length) {
            const std::string piece = pieces[random(kPieces)];
            text += round % 4 == 0 || keepsLength(piece) ? piece : "b";
        }
        for (CaseMode mode : {CaseMode::Upper, CaseMode::Lower})
            ExpectInPlaceByBlocksAsByCodePoints(text, mode);
        ExpectCapitalizedInPlaceAsByLines(text);
    }
}

// Each kind of code point at every byte of the first blocks, after ASCII
// or after two-byte code points: starting at a block's last byte and so
// ending in the next block, three- and four-byte ones across a block's end,
// and mappings of another length there (U+00DF has none in upper case, U+0130
// and U+0131 change length, U+017F maps to ASCII, U+2126 has case in three
// bytes).
TEST(Utf8Transform, InPlaceByBlocksAtEveryPlaceOfABlock)
{
    const char* const pieces[] = {
        "\xc3\xa9", "\xc3\x9f", "\xc3\xbf", "\xc4\xb0", "\xc4\xb1", "\xc5\xbf", "\xcf\x82",
        "\xd1\x91", "\xe6\x9d\xb1", "\xe2\x84\xa6", "\xf0\x90\x90\x80",
    };
    const std::string after = "z\xd0\xb4 \xce\x91q\xed\x95\x9c\xc3\xa9=\xd1\x8f";
    for (const char* piece : pieces) {
        for (std::size_t place = 0; place < 140; ++place) {
            const std::string ascii(place, 'k');
            const std::string twoBytes = place % 2 == 0 ? "" : "K";
            std::string pairs = twoBytes;
            while (pairs.size() < place)
                pairs += "\xd0\xb6";
            for (const std::string& before : {ascii, pairs}) {
                std::string text = before + piece;
                while (text.size() < place + 160)
                    text += after;
                for (CaseMode mode : {CaseMode::Upper, CaseMode::Lower})
                    ExpectInPlaceByBlocksAsByCodePoints(text, mode);
                ExpectCapitalizedInPlaceAsByLines(text);
                ExpectCapitalizedInPlaceAsByLines(before + "\n" + piece + after + after + after);
            }
        }
    }
}

// Capitalized over a text cut in two anywhere (where a code point ends)
// comes out as over the whole text, ASCII in place and Unicode alike.
TEST(Utf8Transform, CapitalizedInPartsAsWhole)
{
    const std::string ascii = "hello WORLD o'neil x1y  a-b";
    for (std::size_t cut = 0; cut <= ascii.size(); ++cut) {
        std::string whole = ascii;
        ConvertCase(whole.data(), whole.size(), CaseMode::Capitalized);
        std::string parts = ascii;
        WordState state = WordState::WordStart;
        ConvertCase(parts.data(), cut, CaseMode::Capitalized, state);
        ConvertCase(parts.data() + cut, parts.size() - cut, CaseMode::Capitalized, state);
        EXPECT_EQ(parts, whole) << "cut at " << cut;
    }
    const std::string unicode = "élève ΑΘΗΝΑ-москва 東京x ǆemal 1ab ıI";
    for (std::size_t cut = 0; cut <= unicode.size(); ++cut) {
        if (cut < unicode.size() && IsContinuationByte(unicode[cut]))
            continue;
        LineBuffer parts;
        WordState state = WordState::WordStart;
        AppendUnicodeConverted(std::string_view(unicode).substr(0, cut), CaseMode::Capitalized, parts, state);
        AppendUnicodeConverted(std::string_view(unicode).substr(cut), CaseMode::Capitalized, parts, state);
        EXPECT_EQ(parts.View(), Converted(unicode, CaseMode::Capitalized)) << "cut at " << cut;
    }
    EXPECT_EQ(Converted("élève ΑΘΗΝΑ-москва 東京x ǆemal", CaseMode::Capitalized), "Élève Αθηνα-Москва 東京x Ǆemal");
}

// Skipping from every code point by every count, forward and back, lands
// where counting one code point at a time does, across the words the skip
// takes at once.
TEST(Utf8Text, SkipsCodePointsAsCountingOneByOne)
{
    const std::string text = "aé日😀z plain ascii, αβγδ, 東京都 and 서울 again é";
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsContinuationByte(text[at]))
            starts.push_back(at);
    }
    for (std::size_t first = 0; first < starts.size(); ++first) {
        for (std::size_t count = 0; count <= starts.size() + 2; ++count) {
            const std::size_t expected = first + count < starts.size() ? starts[first + count] : text.size();
            ASSERT_EQ(SkipCodePoints(text, starts[first], count), expected) << first << " " << count;
        }
    }
    std::vector<std::size_t> ends = starts;  // where a code point or the text ends
    ends.push_back(text.size());
    for (std::size_t last = 0; last < ends.size(); ++last) {
        for (std::size_t count = 0; count <= ends.size() + 2; ++count) {
            const std::size_t expected = count <= last ? ends[last - count] : 0;
            ASSERT_EQ(SkipCodePointsBack(text, ends[last], count), expected) << last << " " << count;
        }
    }
}

TEST(Utf8Text, ValidityAndCounts)
{
    struct Case {
        const char* text;
        bool valid;
    };
    static const Case cases[] = {
        {"", true},
        {"plain ascii text longer than thirty-two bytes, to pass the wide loop", true},
        {"é", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xf4\x8f\xbf\xbf", true},
        {"\xef\xbf\xbf", true},
        {"\xc3", false},
        {"\xc3(", false},
        {"\xc1\xbf", false},
        {"\xe0\x9f\xbf", false},
        {"\xed\xbf\xbf", false},
        {"\xf0\x8f\xbf\xbf", false},
        {"\xf4\x90\x80\x80", false},
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"abcdefgh\xe9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
    EXPECT_EQ(CountCodePoints("naïve 日本😀"), 9u);
    const std::string_view text = "aé日😀z";
    EXPECT_EQ(SkipCodePoints(text, 0, 3), 6u);
    EXPECT_EQ(SkipCodePoints(text, 0, 9), text.size());
    EXPECT_EQ(SkipCodePointsBack(text, text.size(), 2), 6u);
    EXPECT_EQ(SkipCodePointsBack(text, text.size(), 9), 0u);
}

} // namespace
