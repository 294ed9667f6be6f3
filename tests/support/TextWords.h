#ifndef TEXT_WORDS_H
#define TEXT_WORDS_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// The aIndex-th blank-separated word of a peer's line (0 is the first); empty past the end.
inline std::string Word(const std::string& aLine, int aIndex) {
    std::istringstream words(aLine);
    std::string word;
    // A failed read keeps the word before it, so the end must be asked for.
    for (int i = 0; i <= aIndex; ++i)
        if (!(words >> word)) return std::string();
    return word;
}

// A file's bytes, whole; empty when it cannot be read.
inline std::string Contents(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif
