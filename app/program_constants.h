#pragma once

#include "frame/resource_files.h"
#include "program_version.h"

// Names and files the whole program agrees on (Name and Version come with
// program_version.h, the resource files and the manual with frame/resource_files.h).
namespace program {

inline constexpr const char* ConfigName = "lnwright";
// The folder under <prefix>/share that an installation keeps data/ and the manual in.
inline constexpr const char* DataFolderName = "linewright";

}  // namespace program
