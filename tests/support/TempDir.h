// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Makes a uniquely named folder when constructed and deletes the whole tree when destroyed, so its
// lifetime bounds that of the files. Writing, reading and line searching all resolve names against
// that one folder.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lagoonette-test-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern` itself; on failure the path stays empty, which
        // the destructor checks.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        // The unnamed stream closes at the semicolon, so the content is flushed before returning.
        std::ofstream(file(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The lines of file `name` that hold every one of `parts` (a trace's events, say).
    std::vector<std::string> linesWithAll(const std::string& name, const std::vector<std::string>& parts) const {
        std::istringstream lines(read(name));
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);) {
            // With `parts` empty this stays true and every line matches.
            bool all = true;
            for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }

private:
    std::string path_;
};
