#ifndef SCRATCH_FOLDER_H
#define SCRATCH_FOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A folder of its own under the temporary folder, named from `aPrefix`, removed with
// everything in it; its path is empty when none could be made.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& aPrefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
        if (mkdtemp(&pattern[0])) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

#endif
