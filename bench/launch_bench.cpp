// Launch to the first script line, headless: `lumira --headless` on a tiny
// bundle against launch_bare, which makes the same EGL context and drawing
// target and a LuaJIT state and runs the same first script. The two take
// turns; each figure is the median over the runs.
//
//   wall time  from the fork to the marker that the script's first line
//              writes, read from the child's standard output
//   peak RSS   the child's maximum resident set (it exits on that line)
//
// The bundle holds the configuration, a font in fonts/ (as a game's bundle
// does) and a controller whose first line writes the marker and ends the
// process.
//
//   launch_bench [RUNS [LUMIRA]]   (default 20 runs of this build's lumira;
//                                   another build's to compare the two)
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMarker[] = "first script line";

const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\"><dict><key>Display</key><dict>"
    "<key>DesignWidth</key><integer>640</integer>"
    "<key>DesignHeight</key><integer>1136</integer>"
    "<key>ScaleMode</key><integer>2</integer>"
    "</dict></dict></plist>\n";

// Any font file the machine has stands in for the bundle's own.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct Sample {
    double ms = 0;
    double mib = 0;
};

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program in `work` until it exits; false with its error output
// when it never wrote the marker.
bool launch(const std::vector<std::string>& argv, const fs::path& work, Sample* out) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        return false;
    }
    const fs::path errors = work / "stderr.txt";
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return false;
    }
    if (pid == 0) {
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(work.c_str()) != 0 || dup2(pipeFds[1], STDOUT_FILENO) < 0 || err < 0 ||
            dup2(err, STDERR_FILENO) < 0) {
            _exit(127);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string seen;
    char buffer[4096];
    double ms = -1;
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
        if (ms < 0 && seen.find(kMarker) != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (ms < 0) {
        std::fprintf(stderr, "%s wrote no marker (status %d):\n%s%s\n", argv[0].c_str(), status, seen.c_str(),
                     readFile(errors).c_str());
        return false;
    }
    out->ms = ms;
    out->mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    const std::string program = argc > 2 ? argv[2] : LUMIRA_BINARY;

    const lumira_testing::TempDir tmp;
    const fs::path root = tmp.path();
    const fs::path bundle = root / "bundle";
    const fs::path writable = root / "writable";
    const fs::path work = root / "work";
    fs::create_directories(writable);
    fs::create_directories(work);
    writeFile(bundle / "data/globesettings.plist", kSettings);
    const fs::path controller = bundle / "luaScript/controller.lua";
    writeFile(controller, std::string("io.stdout:write('") + kMarker + "\\n') io.stdout:flush() os.exit(0)\n");
    std::string font = "none";
    for (const char* candidate : kFontCandidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            fs::create_directories(bundle / "fonts");
            fs::copy_file(candidate, bundle / "fonts" / fs::path(candidate).filename(), ec);
            if (!ec) font = fs::path(candidate).filename().string();
            break;
        }
    }

    const std::vector<std::string> lumira = {program, "--headless", "--writable", writable.string(), bundle.string()};
    const std::vector<std::string> bare = {LAUNCH_BARE_BINARY, controller.string()};
    std::vector<double> lumiraMs, lumiraMib, bareMs, bareMib;
    bool ok = true;
    for (int i = 0; i < runs && ok; ++i) {
        // Turns alternate which of the two starts first.
        for (int k = 0; k < 2 && ok; ++k) {
            const bool ours = (i + k) % 2 == 0;
            Sample s;
            ok = launch(ours ? lumira : bare, work, &s);
            (ours ? lumiraMs : bareMs).push_back(s.ms);
            (ours ? lumiraMib : bareMib).push_back(s.mib);
        }
    }
    if (!ok) return 1;

    const double lm = median(lumiraMs), lr = median(lumiraMib);
    const double bm = median(bareMs), br = median(bareMib);
    std::printf("launch to the first script line, headless; medians of %d runs each, taking turns\n", runs);
    std::printf("(bundle: configuration, fonts/%s, a one-line controller)\n", font.c_str());
    if (program != LUMIRA_BINARY) std::printf("(lumira: %s)\n", program.c_str());
    std::printf("\n");
    std::printf("%-44s %10s %14s\n", "", "wall ms", "peak RSS MiB");
    std::printf("%-44s %10.1f %14.1f\n", "lumira --headless", lm, lr);
    std::printf("%-44s %10.1f %14.1f\n", "bare: same EGL context and target, LuaJIT", bm, br);
    std::printf("%-44s %9.2fx %13.2fx\n", "lumira / bare", lm / bm, lr / br);
    return 0;
}
