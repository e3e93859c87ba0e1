#pragma once

#include "frame/my_frame.h"
#include "files/file_error.h"

// Hands the failures of the toolkit-free file code to the frame's warning log.
class FrameProblemReporter : public ProblemReporter {
public:
    explicit FrameProblemReporter(MyFrame& frame) : frame(frame) {}

    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override;
    void Warning(const std::string& text) override;

private:
    MyFrame& frame;
};

// Text made of path bytes and ASCII, as the toolkit's string; bytes that are
// not a valid name in the file-name encoding show one character per byte.
wxString TextFromPathBytes(const std::string& bytes);
