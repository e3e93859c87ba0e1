#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Takes, in order, the bytes that a LineBuffer lets go of before the line
// composed in it is complete.
class LineOutlet {
public:
    virtual void Pass(std::string_view bytes) = 0;

protected:
    ~LineOutlet() = default;
};

// Growable bytes that transformed lines are composed in. Appends are inline
// and cost no library call beyond the copy, which matters when a line is
// put together from several short pieces.
class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // From now on a piece of `longPiece` bytes or more, added by AppendPiece,
    // is not copied: what the buffer holds and then the piece go to `outlet`,
    // so that a long line comes out in parts.
    void PassLongPiecesTo(LineOutlet& outlet, std::size_t longPiece)
    {
        this->outlet = &outlet;
        this->longPiece = longPiece;
    }
    bool PassesLongPieces() const { return outlet != nullptr; }
    // The size from which a piece is long.
    std::size_t LongPiece() const { return longPiece; }

    // Appends `text`, or passes it on where it lies when it is long.
    void AppendPiece(std::string_view text)
    {
        if (text.size() >= longPiece)
            PassLong(text);
        else
            Append(text);
    }
    // Passes on what the buffer holds once that is a long piece.
    void PassIfLong()
    {
        if (size >= longPiece)
            PassHeld();
    }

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
    void PassHeld();
    void PassLong(std::string_view text);

    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    LineOutlet* outlet = nullptr;
    std::size_t longPiece = static_cast<std::size_t>(-1);
};
