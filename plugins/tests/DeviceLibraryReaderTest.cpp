// The plug-in reader on a folder of real libraries, test libraries that lack an export, a text file and
// a dot file.
#include "DeviceLibraryReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, which QTemporaryDir deletes with the fixture. The
// libraries are copied there from the two build folders, so a test can load them next to entries
// that must be refused.
class DeviceLibraryReaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        for (const char* file : {"VKP417L.so", "VKP417.so"})
            fs::copy_file(fs::path(VKP_PLUGIN_DIR) / file, fs::path(folder_) / file);
        for (const char* file : {"TwinVersions.so", "LacksNameLong.so", "LacksVersionDll.so"})
            fs::copy_file(fs::path(VKP_TEST_PLUGIN_DIR) / file, fs::path(folder_) / file);
        // A working library under a dot name must never be loaded.
        fs::copy_file(fs::path(VKP_PLUGIN_DIR) / "VKP417.so", fs::path(folder_) / ".VKP417-copy.so");
        std::ofstream(fs::path(folder_) / "readme.txt") << "not a library\n";
        // Serves twice: as an entry of the scanned folder that cannot be loaded, and as an empty
        // folder to scan.
        fs::create_directory(fs::path(folder_) / "old");
    }
    std::string path(const char* file) const { return (fs::path(folder_) / file).string(); }

    QTemporaryDir dir_;
    std::string folder_;
};

// LacksVersionDll.so is listed because scan() asks for the long name alone, while
// LacksNameLong.so, readme.txt and the folder are passed over. The dot copy would add a fifth
// entry if it were not skipped.
TEST_F(DeviceLibraryReaderTest, ScanListsLibrariesWithALongNameInNameOrder) {
    const auto found = DeviceLibraryReader::scan(folder_);
    struct Expected {
        const char* file;
        std::u16string name;
    };
    // Names compare character by character: the dot in VKP417.so sorts before the L in VKP417L.so.
    const Expected expected[] = {{"LacksVersionDll.so", u"Без номера сборки"},
                                 {"TwinVersions.so", u"Две записи одной версии"},
                                 {"VKP417.so", u"ВКП-417"},
                                 {"VKP417L.so", u"ВКП-417-01 (лифт)"}};
    // Must stop the test on a mismatch, because the loop indexes expected by the size of found.
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(found[i].wFileName, expected[i].file);
        EXPECT_EQ(found[i].wPath, path(expected[i].file));
        EXPECT_EQ(found[i].wNameLong, expected[i].name);
    }
}

// The two cases end differently inside the reader: opening the missing folder sets the error code,
// while the empty one opens and has nothing to iterate over.
TEST_F(DeviceLibraryReaderTest, MissingOrEmptyFolderGivesNoLibraries) {
    EXPECT_TRUE(DeviceLibraryReader::scan(path("no-such-folder")).empty());
    EXPECT_TRUE(DeviceLibraryReader::scan(path("old")).empty());
}

TEST_F(DeviceLibraryReaderTest, VersionNumbersInRecordOrderOrNone) {
    // The repeated 26 and the trailing 7 show that the list is neither sorted nor stripped of
    // duplicates; callers get one number per record, in the plug-in's order.
    EXPECT_EQ(DeviceLibraryReader::versionNumbers(path("TwinVersions.so")), (std::vector<int>{26, 26, 7}));
    // The version list needs only the two version symbols.
    EXPECT_EQ(DeviceLibraryReader::versionNumbers(path("LacksVersionDll.so")), (std::vector<int>{26, 26, 7}));
    // A text file, a path that does not exist and a directory: dlopen fails on all three, and the
    // result is an empty list rather than an error.
    for (const char* file : {"readme.txt", "missing.so", "old"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(DeviceLibraryReader::versionNumbers(path(file)).empty());
    }
}

// Each case first binds a good library with the same reader, then the file under test. Starting
// from a fresh reader would not show whether a failed bind clears the earlier contents.
TEST_F(DeviceLibraryReaderTest, BindingNeedsALoadableLibraryWithAllSixData) {
    struct Case {
        const char* file;
        DeviceLibraryReader::Outcome outcome;
    };
    const Case cases[] = {
        {"VKP417L.so", DeviceLibraryReader::Outcome::bound},
        {"TwinVersions.so", DeviceLibraryReader::Outcome::bound},
        {"LacksVersionDll.so", DeviceLibraryReader::Outcome::symbolMissing},
        {"LacksNameLong.so", DeviceLibraryReader::Outcome::symbolMissing},
        {"readme.txt", DeviceLibraryReader::Outcome::cannotLoad},
        {"missing.so", DeviceLibraryReader::Outcome::cannotLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DeviceLibraryReader reader;
        ASSERT_TRUE(reader.bind(path("VKP417.so")) == DeviceLibraryReader::Outcome::bound);
        EXPECT_EQ(reader.bind(path(c.file)), c.outcome);
        // Both failure outcomes must leave the same state, so one flag drives the checks on the
        // handle, the versions and the short name.
        const bool bound = c.outcome == DeviceLibraryReader::Outcome::bound;
        EXPECT_EQ(reader.isBound(), bound);
        // A failed binding leaves nothing of the earlier library behind.
        EXPECT_EQ(reader.contents().versions.empty(), !bound);
        EXPECT_EQ(reader.contents().nameShort.empty(), !bound);
    }
}

// The first row has a different value in each numeric field, so two swapped fields would show.
// That matters for the limits, as the exported struct and ParameterRow both put max before min:
// here 50 and -50.
TEST_F(DeviceLibraryReaderTest, BindingCopiesEveryFieldOfEveryRow) {
    DeviceLibraryReader reader;
    ASSERT_EQ(reader.bind(path("TwinVersions.so")), DeviceLibraryReader::Outcome::bound);
    const DeviceLibraryContents& lib = reader.contents();
    EXPECT_EQ(lib.nameLong, u"Две записи одной версии");
    EXPECT_EQ(lib.nameShort, u"TEST");
    EXPECT_EQ(lib.versionDll, 3);
    EXPECT_EQ(lib.versionAddress, 203);
    ASSERT_EQ(lib.versions.size(), 3u);
    EXPECT_EQ(lib.versions[0].number, 26);
    EXPECT_EQ(lib.versions[1].number, 26);
    EXPECT_EQ(lib.versions[2].number, 7);
    // The two records numbered 26 have two rows and one row, so the tables are not merged by
    // number. The sizes are asserted because the rows are indexed below.
    ASSERT_EQ(lib.versions[0].rows.size(), 2u);
    ASSERT_EQ(lib.versions[1].rows.size(), 1u);

    const ParameterRow& first = lib.versions[0].rows[0];
    EXPECT_EQ(first.readOnly, 0u);
    EXPECT_EQ(first.divisor, 10u);
    EXPECT_EQ(first.address, 150);
    EXPECT_EQ(first.max, 50);
    EXPECT_EQ(first.min, -50);
    EXPECT_EQ(first.defaultValue, 5);
    EXPECT_EQ(first.name, u"Первый параметр");
    EXPECT_EQ(first.tag, u"P01");
    EXPECT_EQ(first.info, std::optional<std::u16string>(u"Описание первого"));

    const ParameterRow& second = lib.versions[0].rows[1];
    EXPECT_EQ(second.readOnly, 1u);
    EXPECT_EQ(second.divisor, 0u);
    EXPECT_EQ(second.address, 151);
    EXPECT_EQ(second.tag, u"P02");
    // This row is exported with a null description, which must arrive as nullopt and not as empty
    // text.
    EXPECT_FALSE(second.info.has_value());
    EXPECT_EQ(lib.versions[1].rows[0].address, 152);

    // The references lib, first and second lead into the reader's contents. The row references
    // dangle once unbind() clears the versions, so only the reader itself is asked from here on.
    reader.unbind();
    EXPECT_FALSE(reader.isBound());
    EXPECT_TRUE(reader.contents().versions.empty());
}

} // namespace
