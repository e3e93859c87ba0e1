#pragma once

#include <string>
#include <vector>

#include "files/file_system.h"

// A run that keeps backups must not rewrite a backup that it makes itself:
// a selected name that is the backup name (FILE.bak) of another selected
// file, or that names the same file as that backup, is refused; so is the
// other file, when its backup name is taken by such a selected file. Names
// are compared where links lead, folders by identity.
// For each of `paths`, in order: the warning that refuses it, or an empty
// string when it may be rewritten.
std::vector<std::string> BackupClashesOf(const std::vector<std::string>& paths,
                                         FileSystem& system = RealFileSystem());

// "The file "a.bak" is the backup of "a" in this run; it is left alone."
std::string IsBackupOfText(const std::string& path, const std::string& filePath);
// "The backup name of "a" is taken by "a.bak" in this run; it is left alone."
std::string BackupNameTakenText(const std::string& path, const std::string& backupPath);
