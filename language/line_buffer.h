#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Growable bytes that transformed lines are composed in. Appends are inline
// and cost no library call beyond the copy, which matters when a line is
// put together from several short pieces.
class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    std::size_t Size() const { return size; }
    std::size_t Capacity() const { return capacity; }
    std::string_view View() const { return std::string_view(bytes.get(), size); }
    // The byte at `offset`, which must be below Size().
    char* At(std::size_t offset) { return bytes.get() + offset; }

    void Append(const char* data, std::size_t length)
    {
        if (length == 0)
            return;
        if (length > capacity - size)
            Grow(length);
        std::memcpy(bytes.get() + size, data, length);
        size += length;
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }
    void Push(char c)
    {
        if (size == capacity)
            Grow(1);
        bytes[size++] = c;
    }
    void AppendCopies(std::size_t count, char c);

    // Room for `more` bytes at the end, to be filled and then counted in
    // with Commit; valid until the buffer next changes.
    char* Room(std::size_t more)
    {
        if (more > capacity - size)
            Grow(more);
        return bytes.get() + size;
    }
    void Commit(std::size_t added) { size += added; }

    void Clear() { size = 0; }
    // Makes room for `total` bytes in all.
    void Reserve(std::size_t total);
    // Gives the memory back.
    void Release();

private:
    void Grow(std::size_t more);

    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
};
