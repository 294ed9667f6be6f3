/*
 * Finds the start-file folder and reads short text files from it line by line, reporting whether a
 * file was read, absent or refused. Read() builds its path from Folder() and, for a private file,
 * judges the opened descriptor before it takes any content.
 */
#include "conference/ConfApi/ConfStartFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "util/h/RtConfig.h"

std::string ConfStartFile::Folder() {
    char folder[512];
    std::string path;
    if (get_string_param("CONFMANAGER", "START_FILES_DIR", folder, sizeof(folder))) {
        path = folder;
    } else {
        path = get_brvk_home_dir();
        if (!path.empty() && path.back() != '/') path += '/';
        path += "conf";
    }
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

ConfStartFile::Outcome ConfStartFile::Read(const std::string& aName, Access aAccess,
                                           size_t aMaxLines, std::vector<std::string>& aLines) {
    aLines.clear();
    std::string path = Folder() + aName;
    // A private file is opened only as itself, never through a link someone else may own.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (aAccess == OWNER_ONLY ? O_NOFOLLOW : 0));
    // O_NOFOLLOW makes open() fail with ELOOP when the name itself is a link; other failures,
    // missing permission included, count as ABSENT.
    if (fd < 0) return errno == ELOOP ? REFUSED : ABSENT;
    struct stat info;
    // Checked on the open file, so that no swap between the check and the read goes unseen.
    if (aAccess == OWNER_ONLY &&
        (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
         (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)) {
        close(fd);
        return REFUSED;
    }
    FILE* file = fdopen(fd, "r");
    if (!file) {
        close(fd);
        return ABSENT;
    }
    char line[kMaxLineChars + 1];
    while (aLines.size() < aMaxLines && fgets(line, sizeof(line), file)) {
        size_t length = strlen(line);
        // No line end in the buffer means that the line was longer than fgets could take, or that
        // the file ended. A 60-character line gives 49 characters here, of which 48 are kept, and
        // the loop discards the rest.
        if (length > 0 && line[length - 1] != '\n') {
            int c;
            while ((c = fgetc(file)) != EOF && c != '\n') {
            }
        }
        aLines.push_back(std::string(line, length > 0 ? length - 1 : 0));
    }
    // Closes fd as well, which the stream took over in fdopen().
    fclose(file);
    return READ;
}
