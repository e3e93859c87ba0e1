#pragma once

#include <sys/types.h>

#include <atomic>
#include <string_view>

// Whether the open file `fd` holds the bytes `text` (not empty) anywhere
// from offset `from` to its end: one search over large blocks, far cheaper
// than looking at each line. The file's position is left where it was. A
// cancel seen between blocks answers true, as if the text were there. False
// when a read fails (errno tells).
bool FileHoldsText(int fd, off_t from, std::string_view text, bool& holds,
                   const std::atomic<bool>* cancel = nullptr);
