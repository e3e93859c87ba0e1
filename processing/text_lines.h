#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A whole file held as its bytes plus where each line lies in them.
// A line ends at LF, CR LF or a lone CR; a last line without terminator is a
// line; an empty file has no line. Bytes are kept as they are, NUL included.
class TextLines {
public:
    // Reads the whole file; false (and no line) when it cannot be read.
    bool Load(const std::string& path);
    // Takes the bytes as they are, e.g. for tests.
    void Assign(std::string bytes);
    void Clear();
    // Keeps only the first `count` lines.
    void Truncate(std::size_t count);

    std::size_t Count() const { return starts.size(); }
    bool Empty() const { return starts.empty(); }
    std::string_view Line(std::size_t index) const {
        return std::string_view(bytes.data() + starts[index], lengths[index]);
    }

private:
    void IndexLines();

    std::string bytes;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> lengths;
};
