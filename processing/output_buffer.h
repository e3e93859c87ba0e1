#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Collects output in one large block and hands it to the file descriptor
// when full, so that writing costs a system call per block, not per line.
// After the first failed write everything else is dropped and Failed() stays
// true (errno tells why).
class OutputBuffer {
public:
    using WriteFunction = bool (*)(int fd, const char* data, std::size_t size);
    static constexpr std::size_t kDefaultBlockSize = std::size_t(1) << 20;

    explicit OutputBuffer(int fd, WriteFunction write = WriteAll,
                          std::size_t blockSize = kDefaultBlockSize);

    // Appends `text` and a "\n".
    void AppendLine(std::string_view text)
    {
        if (text.size() < capacity - used) {
            std::memcpy(buffer.get() + used, text.data(), text.size());
            used += text.size();
            buffer[used++] = '\n';
        } else {
            AppendLineSlowly(text);
        }
    }
    // Writes what is pending; false when this or an earlier write failed.
    bool Flush();
    bool Failed() const { return failed; }

    static bool WriteAll(int fd, const char* data, std::size_t size);

private:
    void AppendLineSlowly(std::string_view text);
    void Write(const char* data, std::size_t size);

    int fd;
    WriteFunction write;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity;
    std::size_t used = 0;
    bool failed = false;
};
