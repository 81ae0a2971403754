// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <desktop/CommandLine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace velmora::toolkit::desktop;

// Checks how the program's command line is answered: the arguments and a predicate for characters
// that act on a terminal go to answerCommandLine(), which gives either a status with output and
// error text, or nothing when the program should run. A table covers help, version and refused
// arguments. The last test passes such an answer on to writeAnswer() with an output stream that
// refuses writing. The texts below supply the names and version that the expected messages
// contain.
constexpr ProgramAbout about { .command = "velmora", .name = "Velmora", .version = "1.00", .summary = "учебна" };

// What the desktop's character tables say of the few characters used here.
bool actsOnTerminal(char32_t c)
{
    // Control characters below the blank, DEL, and U+202E, which reverses the direction of the
    // text after it.
    return c < 0x20 || c == 0x7F || c == 0x202E;
}

struct CommandLineCase {
    const char* name;
    std::vector<std::u32string> arguments;
    int status;
    const char* outputStart; // the answer's first line, or the whole error line
    const char* error;
};

class CommandLine : public testing::TestWithParam<CommandLineCase> { };

TEST_P(CommandLine, AnswersOnlyHelpAndVersion)
{
    const CommandLineCase& c = GetParam();
    const auto answer = answerCommandLine(c.arguments, about, actsOnTerminal);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    // Only as much of the output as the case gives is compared, so the version case need not hold
    // the lines after its second.
    EXPECT_EQ(answer->output.substr(0, std::string(c.outputStart).size()), c.outputStart);
    EXPECT_EQ(answer->error, c.error);
}

// The cases below keep c_str() pointers into these two strings, so the strings must live as long
// as the tests and stay unchanged.
const std::string help = "Употреба: velmora [--help | --version]\nVelmora 1.00: учебна\n";
const std::string refusedDash = "velmora: непознат аргумент „--“; вижте „velmora --help“\n";

// Help wins over version in either order, yet one unknown argument refuses the whole line even
// after a good one. The message names the first unknown argument, with control characters escaped
// and a backslash doubled, so that a typed "\x" cannot be mistaken for an escape.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine,
    testing::Values(CommandLineCase { "Help", { U"--help" }, 0, help.c_str(), "" },
        CommandLineCase { "Version", { U"--version" }, 0, "Velmora 1.00\nЛиценз GPL-3.0-or-later", "" },
        CommandLineCase { "HelpBeforeVersion", { U"--version", U"--help" }, 0, help.c_str(), "" },
        CommandLineCase { "ShortOption", { U"-h" }, commandLineErrorExitCode, "",
            "velmora: непознат аргумент „-h“; вижте „velmora --help“\n" },
        CommandLineCase { "QtOption", { U"-platform", U"xcb" }, commandLineErrorExitCode, "",
            "velmora: непознат аргумент „-platform“; вижте „velmora --help“\n" },
        CommandLineCase { "EndOfOptions", { U"--", U"--help" }, commandLineErrorExitCode, "", refusedDash.c_str() },
        CommandLineCase { "OptionWithValue", { U"--help=all" }, commandLineErrorExitCode, "",
            "velmora: непознат аргумент „--help=all“; вижте „velmora --help“\n" },
        CommandLineCase { "AfterAGoodOne", { U"--help", U"още" }, commandLineErrorExitCode, "",
            "velmora: непознат аргумент „още“; вижте „velmora --help“\n" },
        CommandLineCase { "EscapesAndReordering", { U"\x1b[31m\u202E\\x" }, commandLineErrorExitCode, "",
            "velmora: непознат аргумент „\\x1b[31m\\u202e\\\\x“; вижте „velmora --help“\n" }),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, WithoutArgumentsTheProgramRuns)
{
    EXPECT_FALSE(answerCommandLine({}, about, actsOnTerminal));
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails)
{
    // A stream that takes nothing: a file opened for reading only.
    const char* file = "command_line_test.out";
    // Opening for reading needs an existing file, so an empty one is made first.
    std::FILE* made = std::fopen(file, "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    std::FILE* out = std::fopen(file, "r");
    ASSERT_NE(out, nullptr);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    const auto answer = answerCommandLine({ U"--version" }, about, actsOnTerminal);
    ASSERT_TRUE(answer);
    EXPECT_EQ(writeAnswer(*answer, about.command, out, err), writeErrorExitCode);
    // The message was written to this same stream, and C requires repositioning between writing
    // and reading.
    std::rewind(err);
    char line[256] {};
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
    EXPECT_EQ(std::string(line).rfind("velmora: стандартният изход не може да бъде записан: ", 0), 0u) << line;
    std::fclose(out);
    std::fclose(err);
    std::remove(file);
}

} // namespace
