#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/ZipUtilsHelper.h"
#include "temp_dir.h"
#include "transfer_support.h"
#include "zip_fixture.h"

namespace fs = std::filesystem;
using zip_fixture::Entry;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZipHelperTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = tmp_.path(); }

    std::string extract(const std::string& archive, const std::string& dest, const std::string& filter = "") {
        engine_->calls.clear();
        ZipUtilsHelper* helper = ZipUtilsHelper::create();
        helper->registerEventScript(9);
        helper->uncompress(archive, dest, filter);
        EXPECT_TRUE(engine_.runUntilFinished(helper->getHelper()));
        return engine_.trace();
    }

    // The tree that `unzip -o` makes of the archive.
    std::vector<std::pair<std::string, std::string>> unzipTree(const std::string& archive) {
        const fs::path out = dir_ / "by-unzip";
        fs::remove_all(out);
        fs::create_directories(out);
        EXPECT_TRUE(zip_fixture::runIn(out.string(), "unzip -o -qq '" + archive + "' >/dev/null 2>&1"));
        return zip_fixture::tree(out.string());
    }

    transfer_testing::EngineScope engine_;
    lumira_testing::TempDir tmp_;
    fs::path dir_;
};

const std::vector<Entry> kMixed = {
    {"res/", ""}, {"res/a.txt", "aaaa"}, {"res/deep/er/b.txt", "bb"}, {"data/c.bin", "ccc"}, {"top.txt", "t"},
};

TEST_F(ZipHelperTest, FiltersChooseTheEntries) {
    const std::string archive = (dir_ / "mixed.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, kMixed));
    struct Case {
        const char* filter;
        std::vector<const char*> files;
        const char* trace;
    } cases[] = {
        {"", {"res/a.txt", "res/deep/er/b.txt", "data/c.bin", "top.txt"}, "2,40 2,60 2,90 2,100 0,0"},
        {"res/  data/", {"res/a.txt", "res/deep/er/b.txt", "data/c.bin", "top.txt"}, "2,40 2,60 2,90 2,100 0,0"},
        {"res/", {"res/a.txt", "res/deep/er/b.txt"}, "2,66 2,100 0,0"},
        {"data/ top", {"data/c.bin", "top.txt"}, "2,75 2,100 0,0"},
        {"nothing", {}, "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const fs::path dest = dir_ / "out";
        fs::remove_all(dest);
        EXPECT_EQ(extract(archive, dest.string() + "/", c.filter), c.trace);
        std::vector<std::string> files;
        for (const auto& [path, bytes] : zip_fixture::tree(dest.string()))
            if (path.back() != '/') files.push_back(path);
        std::vector<std::string> expected(c.files.begin(), c.files.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
        if (!*c.filter) {
            EXPECT_EQ(readFile(dest / "data" / "c.bin"), "ccc");
        }
    }
}

TEST_F(ZipHelperTest, SameTreeAsUnzip) {
    // Info-ZIP's archive with folder entries and empty files, and python's
    // without folder entries, with long names and a duplicate.
    const fs::path src = dir_ / "src";
    fs::create_directories(src / "a" / "empty-folder");
    fs::create_directories(src / "a" / "b");
    std::ofstream(src / "a" / "b" / "one.txt") << "one";
    std::ofstream(src / "a" / "zero.txt");
    std::ofstream(src / "two.bin") << std::string(70000, 'q');
    ASSERT_TRUE(zip_fixture::runIn(src.string(), "zip -q -r ../infozip.zip a two.bin"));
    const std::string longName = std::string(200, 'd') + "/" + std::string(200, 'e') + "/" + std::string(120, 'f');
    ASSERT_TRUE(zip_fixture::makeZip(
        (dir_ / "python.zip").string(),
        {{"x/y/z.txt", "zzz"}, {longName, "long"}, {"dup.txt", "first"}, {"x/empty", ""}, {"dup.txt", "second!"}}));
    for (const char* name : {"infozip.zip", "python.zip"}) {
        SCOPED_TRACE(name);
        const std::string archive = (dir_ / name).string();
        const fs::path dest = dir_ / "ours";
        fs::remove_all(dest);
        const std::string trace = extract(archive, dest.string() + "/");
        EXPECT_EQ(trace.substr(trace.size() - 9), "2,100 0,0");
        EXPECT_EQ(zip_fixture::tree(dest.string()), unzipTree(archive));
    }
    EXPECT_EQ(readFile(dir_ / "ours" / "dup.txt"), "second!");
}

TEST_F(ZipHelperTest, DestinationTextIsJoinedAsGiven) {
    const std::string archive = (dir_ / "a.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"a.txt", "A"}}));
    EXPECT_EQ(extract(archive, (dir_ / "out").string()), "2,100 0,0");
    EXPECT_EQ(readFile(dir_ / "outa.txt"), "A");
    EXPECT_TRUE(fs::is_directory(dir_ / "out"));
}

TEST_F(ZipHelperTest, EmptyFilesNeedNoDivision) {
    const std::string archive = (dir_ / "empty.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"e1", ""}, {"d/", ""}, {"d/e2", ""}}));
    EXPECT_EQ(extract(archive, dir_.string() + "/x/"), "2,100 2,100 0,0");
    EXPECT_TRUE(fs::exists(dir_ / "x" / "d" / "e2"));
}

TEST_F(ZipHelperTest, EscapingNamesAreRefused) {
    const std::string archive = (dir_ / "evil.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"../escaped.txt", "no"},
                                               {"ok/../../../escaped2.txt", "no"},
                                               {"../up/", ""},
                                               {"/abs.txt", "inside"},
                                               {"fine.txt", "yes"}}));
    const fs::path dest = dir_ / "deep" / "dest";
    const std::string trace = extract(archive, dest.string() + "/");
    EXPECT_EQ(trace, "2,15 2,30 2,76 2,100 3,1");
    EXPECT_EQ(readFile(dest / "fine.txt"), "yes");
    EXPECT_FALSE(fs::exists(dest / "abs.txt"));  // an absolute name, refused though "dest/" + "/abs.txt" is inside
    EXPECT_FALSE(fs::exists(dir_ / "deep" / "escaped.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "escaped2.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "deep" / "up"));

    EXPECT_TRUE(host::staysInside("d/", "a/b..c/..d"));
    EXPECT_TRUE(host::staysInside("out", "../x"));  // "out../x": a folder named "out.."
    EXPECT_FALSE(host::staysInside("d/.", "./x"));  // "d/../x"
    EXPECT_FALSE(host::staysInside("d/", ".."));
    EXPECT_FALSE(host::staysInside("d/", "a\\..\\..\\x/"));
    EXPECT_FALSE(host::staysInside("d\\.", "./x"));
    EXPECT_FALSE(host::staysInside("d/", "/x"));
    EXPECT_FALSE(host::staysInside("d/", "\\x"));
    EXPECT_FALSE(host::staysInside("d/", "C:x"));
    EXPECT_FALSE(host::staysInside("d/", ""));
    EXPECT_FALSE(host::staysInside("", "x"));
    EXPECT_TRUE(host::staysInside("d/", "a\\b..\\c:d"));
}

// Archives of python's zipfile, whose names keep their backslashes, each
// extracted in a folder of its own that is then compared whole: nothing may
// appear beside the destination, folders included.
TEST_F(ZipHelperTest, BackslashesAbsoluteNamesAndNoDestination) {
    // A climb by backslashes from the destination to the root and down into
    // the box again, which only a check that splits at them stops.
    const fs::path box = dir_ / "box";
    std::string climb;
    for (const auto& part : fs::absolute(box / "deep" / "dest")) {
        if (part != "/") climb += "..\\";
    }
    std::string back;
    for (const auto& part : fs::absolute(box)) {
        if (part != "/") back += part.string() + "\\";
    }
    struct Row {
        const char* what;
        std::vector<Entry> entries;
        const char* dest;  // under the box; "" is no destination
        const char* trace;
        std::vector<std::pair<std::string, std::string>> tree;
    };
    const std::vector<std::pair<std::string, std::string>> onlyDest = {{"deep/", ""}, {"deep/dest/", ""}};
    const Row rows[] = {
        {"a folder climbing by backslashes", {{"a\\..\\..\\x/", ""}}, "deep/dest/", "3,1", onlyDest},
        {"a file climbing by backslashes", {{"a\\..\\..\\y/f.txt", "no"}}, "deep/dest/", "2,100 3,1", onlyDest},
        {"a climb to the root and back",
         {{climb + back + "escaped\\", ""}, {climb + back + "e.txt", "e"}},
         "deep/dest/",
         "2,100 3,1",
         onlyDest},
        {"backslash folders and files",
         {{"w\\v\\", ""}, {"w\\v\\f.txt", "ff"}, {"s\\g.txt", "g"}},
         "deep/dest/",
         "2,66 2,100 0,0",
         {{"deep/", ""},
          {"deep/dest/", ""},
          {"deep/dest/s/", ""},
          {"deep/dest/s/g.txt", "g"},
          {"deep/dest/w/", ""},
          {"deep/dest/w/v/", ""},
          {"deep/dest/w/v/f.txt", "ff"}}},
        {"absolute names and drive letters",
         {{"/a.txt", "a"}, {"\\b.txt", "b"}, {"C:\\c.txt", "c"}, {"d:d.txt", "d"}, {"ok.txt", "k"}},
         "deep/dest/",
         "2,20 2,40 2,60 2,80 2,100 3,1",
         {{"deep/", ""}, {"deep/dest/", ""}, {"deep/dest/ok.txt", "k"}}},
        {"no destination", {{"rel.txt", "r"}, {(box / "abs.txt").string(), "a"}}, "", "3,1", {}},
    };
    std::vector<std::pair<std::string, std::vector<Entry>>> archives;
    for (const Row& row : rows) archives.emplace_back((dir_ / row.what).string() + ".zip", row.entries);
    ASSERT_TRUE(zip_fixture::makeZips(archives));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(box);
        fs::create_directories(box);
        const std::string archive = (dir_ / row.what).string() + ".zip";
        // Relative output would land in the box.
        const fs::path before = fs::current_path();
        fs::current_path(box);
        EXPECT_EQ(extract(archive, *row.dest ? box.string() + "/" + row.dest : std::string()), row.trace);
        fs::current_path(before);
        EXPECT_EQ(zip_fixture::tree(box.string()), row.tree);
    }
}

TEST_F(ZipHelperTest, FailuresAreReportedInsteadOfSuccess) {
    // Not an archive, and no archive at all.
    std::ofstream(dir_ / "junk.zip") << "not a zip archive at all";
    EXPECT_EQ(extract((dir_ / "junk.zip").string(), dir_.string() + "/j/"), "3,2");
    EXPECT_EQ(extract((dir_ / "missing.zip").string(), dir_.string() + "/j/"), "3,2");

    // A damaged entry: the file already there stays, the others are written.
    const std::string archive = (dir_ / "crc.zip").string();
    const std::string content(5000, 'k');
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"bad.txt", content, true}, {"good.txt", "good"}}));
    std::string bytes = readFile(archive);
    bytes[bytes.find(content) + 10] = 'x';
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    const fs::path dest = dir_ / "crc";
    fs::create_directories(dest);
    std::ofstream(dest / "bad.txt") << "previous";
    EXPECT_EQ(extract(archive, dest.string() + "/"), "2,99 2,100 3,2");
    EXPECT_EQ(readFile(dest / "bad.txt"), "previous");
    EXPECT_EQ(readFile(dest / "good.txt"), "good");
    for (const auto& item : fs::directory_iterator(dest))
        EXPECT_EQ(item.path().string().find(".part-"), std::string::npos);

    // A file where a folder must go.
    const std::string nested = (dir_ / "nested.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(nested, {{"blocker/inner.txt", "i"}, {"other.txt", "o"}}));
    const fs::path blocked = dir_ / "blocked";
    fs::create_directories(blocked);
    std::ofstream(blocked / "blocker") << "a file";
    EXPECT_EQ(extract(nested, blocked.string() + "/"), "2,50 2,100 3,0");
    EXPECT_EQ(readFile(blocked / "other.txt"), "o");
}

TEST_F(ZipHelperTest, AFullDiskPartWayKeepsTheOldFiles) {
    const std::string archive = (dir_ / "big.zip").string();
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"a.txt", "first"}, {"big.bin", big}, {"c.txt", "last"}}));
    const fs::path dest = dir_ / "out";
    fs::create_directories(dest);
    std::ofstream(dest / "big.bin") << "previous";
    const std::string trace =
        transfer_testing::inChildWithFileLimit(64 * 1024, [&] { return extract(archive, dest.string() + "/"); });
    // Every entry is tried, the progress counts each, and the run ends with
    // the write error instead of success.
    EXPECT_EQ(trace, "2,0 2,99 2,100 3,0");
    EXPECT_EQ(readFile(dest / "a.txt"), "first");
    EXPECT_EQ(readFile(dest / "big.bin"), "previous");
    EXPECT_EQ(readFile(dest / "c.txt"), "last");
    for (const auto& item : fs::directory_iterator(dest))
        EXPECT_EQ(item.path().string().find(".part-"), std::string::npos) << item.path();
}

TEST_F(ZipHelperTest, QueuedMessagesArriveInOneFrameAndSelfRetained) {
    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({"f" + std::to_string(i), std::string(100, 'x')});
    const std::string archive = (dir_ / "many.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, entries));

    ZipUtilsHelper* helper = ZipUtilsHelper::create();
    helper->registerEventScript(4);
    helper->registerEventScript(6);
    helper->uncompress(archive, dir_.string() + "/m/", "");
    helper->uncompress(archive, dir_.string() + "/other/", "");  // ignored while the first runs
    // Every message is posted before the first frame, which hands out all of
    // them in posting order.
    ASSERT_TRUE(helper->getHelper()->waitForLastMessage(std::chrono::seconds(60)));
    engine_.frame();
    const auto& calls = engine_->calls;
    ASSERT_EQ(calls.size(), 21u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].handler, 6);
        EXPECT_EQ(calls[i].frame, 1);
        if (i < 20) {
            EXPECT_EQ(calls[i].value, static_cast<int>((i + 1) * 5));
        }
    }
    EXPECT_EQ(calls.back().type, ZIPUTILSHELPER_MESSAGE_SUCCEED);
    for (int i = 0; i < 3; ++i) engine_.frame();
    EXPECT_EQ(calls.size(), 21u);
    EXPECT_FALSE(fs::exists(dir_ / "other"));
    EXPECT_EQ(engine_->removed, (std::vector<int>{4, 6}));  // the run's end destroyed it
}

}  // namespace
