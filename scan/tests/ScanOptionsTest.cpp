/*
 * Checks ScanOptions::parse from both sides: a long command line fills the fields, a bare port
 * name leaves the defaults, and malformed lines are refused with an error text. Every case parses
 * into a fresh object, so no value carries over from an earlier one.
 */
#include "ScanOptions.h"
#include "ScanPlan.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanOptions, TakesTheDocumentedCommandLine) {
    ScanOptions o;
    QString error;
    // Options may stand on either side of the port, and a value may follow as the next word or
    // after an equals sign. The repeated 19200 is dropped and first appearances keep their order,
    // which leaves 19200, 14400.
    ASSERT_TRUE(o.parse({"--speeds", "19200,14400,19200", "/dev/ttyUSB0", "--from=5", "--to", "9", "--budget",
                         "120", "--first", "--csv"},
                        error))
        << error.toStdString();
    EXPECT_EQ(o.port, "/dev/ttyUSB0");
    EXPECT_EQ(o.speeds, (std::vector<std::uint32_t>{19200, 14400}));
    EXPECT_EQ(o.from, 5);
    EXPECT_EQ(o.to, 9);
    EXPECT_EQ(o.budget, std::chrono::milliseconds(120));
    EXPECT_TRUE(o.first);
    EXPECT_TRUE(o.csv);

    ScanOptions defaults;
    ASSERT_TRUE(defaults.parse({"ttyS0"}, error));
    EXPECT_EQ(defaults.speeds, ScanPlan::relaySpeeds());
    EXPECT_EQ(defaults.from, 1);
    EXPECT_EQ(defaults.to, 247);
    EXPECT_EQ(defaults.budget, std::chrono::milliseconds(50));
    EXPECT_FALSE(defaults.first || defaults.csv);
}

TEST(ScanOptions, RefusesWrongCommandLines) {
    // 4294967297 is 2^32 + 1: cut to 32 bits before the range check it would become 1, a valid
    // address. "+5" and " 5" are refused although a lenient number reader would take both.
    for (const QStringList& args :
         {QStringList{}, QStringList{"--first"}, QStringList{"p", "q"}, QStringList{"p", "--speeds", "9601"},
          QStringList{"p", "--speeds", ""}, QStringList{"p", "--speeds", "9600,"},
          QStringList{"p", "--from", "0"}, QStringList{"p", "--to", "248"},
          QStringList{"p", "--from", "9", "--to", "8"}, QStringList{"p", "--budget", "9"},
          QStringList{"p", "--budget", "5001"}, QStringList{"p", "--budget"}, QStringList{"p", "--bogus"},
          QStringList{"p", "--first=1"}, QStringList{"p", "--from", "x"}, QStringList{"p", "--from", "+5"},
          QStringList{"p", "--from", " 5"}, QStringList{"p", "--to", "300"}, QStringList{"p", "--to=4294967297"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ScanOptions o;
        QString error;
        EXPECT_FALSE(o.parse(args, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
