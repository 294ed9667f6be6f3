#ifndef CONF_START_FILE_H
#define CONF_START_FILE_H

#include <string>
#include <vector>

// The manager's optional start files: plain text, one value a line, in a folder that is a
// setting ("CONFMANAGER", "START_FILES_DIR" in conf/brvk.ini; the home's "conf" folder by
// default). Each line is read as at most 49 characters, of which the last (the line end) is
// dropped; the rest of a longer line is skipped, never read as the next line.
class ConfStartFile {
public:
    static const int kMaxLineChars = 49;

    // The folder's path with a trailing "/".
    static std::string Folder();

    enum Access {
        ANY_READER,
        // Refused unless a regular file owned by this user that nobody else may read or write:
        // for a file that holds a password.
        OWNER_ONLY,
    };
    enum Outcome { READ, ABSENT, REFUSED };
    // Reads up to aMaxLines lines of the file aName in the folder.
    static Outcome Read(const std::string& aName, Access aAccess, size_t aMaxLines,
                        std::vector<std::string>& aLines);
};

#endif
