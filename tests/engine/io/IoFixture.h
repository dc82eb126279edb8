/*
 * Gives tests a scratch folder on the real disk that lasts as long as its object, with helpers
 * that write and read files byte for byte.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

/// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "hv-io-XXXXXX").string();
        myPath = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(myPath); }
    const std::string& Path() const { return myPath; }
    std::string operator/(const std::string& name) const { return myPath + "/" + name; }

private:
    std::string myPath;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
