/*
 * Checks how a start option is picked from the command line. Each row of the table is appended to
 * a program path and parsed, and the first argument after the path decides alone, compared
 * exactly.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QStringList arguments;
    StartOption expected;
};

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, OnlyTheFirstArgumentCountsAndCaseMatters) {
    QStringList arguments{QStringLiteral("/opt/panel/CPL_VKP417_Lift")};
    // Index 0 holds the program path, so a row begins at index 1: {"-debug", "-copy"} is decided
    // by "-debug" and gives Debug.
    arguments += GetParam().arguments;
    EXPECT_EQ(CommandLine::parse(arguments), GetParam().expected) << arguments.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(Case{{}, StartOption::None}, Case{{"-copy"}, StartOption::Copy},
                    Case{{"-copy", "-x"}, StartOption::Copy}, Case{{"-debug"}, StartOption::Debug},
                    Case{{"-debug", "-copy"}, StartOption::Debug}, Case{{"-COPY"}, StartOption::Unknown},
                    Case{{"-Debug"}, StartOption::Unknown}, Case{{"-x", "-copy"}, StartOption::Unknown},
                    Case{{"copy"}, StartOption::Unknown}, Case{{"-copy "}, StartOption::Unknown},
                    Case{{""}, StartOption::Unknown}));

} // namespace
