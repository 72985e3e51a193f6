// Temporary directories and small files for every library's tests and
// benchmarks: a directory of the test's own, removed with everything in it.
#pragma once

#include <string>

namespace lumira_testing {

class TempDir {
public:
    // Throws std::runtime_error when no directory can be made.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // A path inside the directory.
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
    // The directory with a trailing slash, as scripts give a working path.
    std::string prefix() const { return path_ + "/"; }

    // Writes `bytes` to the relative `name`, creating parent folders; returns
    // the file's path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// A temporary directory that is also the current directory while it lives
// (for code that opens files relative to it).
class WorkingDir : public TempDir {
public:
    WorkingDir();
    ~WorkingDir();

private:
    std::string previous_;
};

// Writes `bytes` to `path`, creating parent folders.
void writeFile(const std::string& path, const std::string& bytes);
// The file's bytes; "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace lumira_testing
