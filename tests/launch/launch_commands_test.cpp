/*
 * Checks what the main window's buttons ask of the system, with nothing really started. A
 * launching click reads the module path, derives the program folder from it, appends a fixed
 * relative file name and passes the result to the shell; the exit button calls the close callback
 * instead. Two test doubles stand in for the module path and the shell, and the tests compare what
 * these recorded.
 */
#include "launch/launch_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace jov::launch {
namespace {

// One recorded call. The strings are copies, so they can be inspected after the pointers passed to
// execute() have expired.
struct ShellCall {
    WindowHandle owner;
    std::u16string verb, file;
    std::optional<std::u16string> parameters, directory;  // nullopt: a null pointer
    int showCommand;
};

class RecordingShell : public ShellLauncher {
public:
    void execute(WindowHandle owner, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                 const char16_t* directory, int showCommand) override {
        // Keeps a null pointer apart from an empty string, and avoids building a string from null,
        // which is undefined. The verb and the file are copied directly and must not be null.
        auto optional = [](const char16_t* text) {
            return text ? std::optional<std::u16string>(text) : std::nullopt;
        };
        calls.push_back({owner, verb, file, optional(parameters), optional(directory), showCommand});
    }
    std::vector<ShellCall> calls;
};

// Counts how often the path is asked for. The path is public so that a test can move the program
// between clicks, and the counter is mutable because the interface's method is const.
class CountingModulePath : public ModulePath {
public:
    explicit CountingModulePath(std::u16string path) : path(std::move(path)) {}
    std::u16string executablePath() const override {
        ++reads;
        return path;
    }
    std::u16string path;
    mutable int reads = 0;
};

constexpr WindowHandle kMainWindow = 0x1234;

class LaunchCommandsTest : public ::testing::Test {
protected:
    CountingModulePath module{u"E:\\JOV10S.exe"};
    RecordingShell shell;
    int closes = 0;
    // Must be declared last: members are built in order of declaration, and this one receives the
    // module and the shell declared above it. The callback captures the fixture to count the
    // closes.
    LaunchCommands commands{module, shell, kMainWindow, [this] { ++closes; }};
};

TEST_F(LaunchCommandsTest, EachLaunchingButtonMakesOneShellCall) {
    struct Case {
        const char* note;
        // A pointer to member lets one loop drive all the buttons. The call below needs the
        // parentheses, because .* binds more weakly than a function call.
        void (LaunchCommands::*click)();
        std::u16string file;
        std::optional<std::u16string> parameters;
    };
    const Case cases[] = {
        {"user guide", &LaunchCommands::AdvGlassButton1Click, u"E:\\PdfFiles\\FoxitReader\\Foxit Reader.exe",
         u"\"E:\\hdsd.pdf\""},
        {"product installer", &LaunchCommands::AdvGlassButton3Click, u"E:\\setupjov10.exe", std::nullopt},
        {"reader installer", &LaunchCommands::AdvGlassButton6Click, u"E:\\foxit\\Setup.exe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The fixture's recorders are shared by all rows, so both are reset to make the counts
        // below apply to a single click.
        shell.calls.clear();
        module.reads = 0;
        (commands.*c.click)();
        // Fatal, because the next line takes the first element.
        ASSERT_EQ(shell.calls.size(), 1u);
        const ShellCall& call = shell.calls[0];
        EXPECT_EQ(call.owner, kMainWindow);
        EXPECT_EQ(call.verb, u"open");
        EXPECT_EQ(call.file, c.file);
        EXPECT_EQ(call.parameters, c.parameters);
        EXPECT_EQ(call.directory, std::nullopt) << "the started program inherits the current directory";
        // 1 is SW_SHOWNORMAL.
        EXPECT_EQ(call.showCommand, 1);
        EXPECT_EQ(module.reads, 1) << "one program folder per click";
    }
    EXPECT_EQ(closes, 0);
}

// Quoted, so the reader takes the whole path as one file name and no folder name becomes a switch.
TEST_F(LaunchCommandsTest, UserGuidePathIsQuoted) {
    // A folder with blanks, one whose last name starts with '-' and one whose last name starts
    // with '/'. The file to start is expected without quotes, since the shell takes it separately
    // from the parameters; only the parameter carries them.
    const std::u16string folders[] = {u"C:\\Program Files\\JOV 10\\", u"\\\\server\\share\\-p x\\", u"D:\\/A\\"};
    for (const std::u16string& folder : folders) {
        module.path = folder + u"JOV10S.exe";
        commands.AdvGlassButton1Click();
        EXPECT_EQ(shell.calls.back().file, folder + u"PdfFiles\\FoxitReader\\Foxit Reader.exe");
        EXPECT_EQ(shell.calls.back().parameters, u"\"" + folder + u"hdsd.pdf\"");
    }
}

TEST_F(LaunchCommandsTest, ProgramFolderIsReadAfreshOnEveryClick) {
    commands.AdvGlassButton3Click();
    module.path = u"F:\\copy\\JOV10S.exe";
    commands.AdvGlassButton3Click();
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].file, u"E:\\setupjov10.exe");
    EXPECT_EQ(shell.calls[1].file, u"F:\\copy\\setupjov10.exe");
}

TEST_F(LaunchCommandsTest, RepeatedClicksLaunchAgain) {
    commands.AdvGlassButton6Click();
    commands.AdvGlassButton6Click();  // a double-click is two clicks
    EXPECT_EQ(shell.calls.size(), 2u);
}

TEST_F(LaunchCommandsTest, ExitOnlyClosesTheMainWindow) {
    commands.AdvGlassButton2Click();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(shell.calls.empty());
    // Exit needs no program folder, so the module path is not even read.
    EXPECT_EQ(module.reads, 0);

    // A null callback is allowed and makes the exit button do nothing.
    LaunchCommands withoutClose(module, shell, kMainWindow, nullptr);
    withoutClose.AdvGlassButton2Click();  // nothing to call, and no crash
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(LaunchCommandsTest, OwnerCanBeSetOnceTheWindowExists) {
    // The commands can be built before there is a window, with owner 0. The owner set later
    // differs from the fixture's by one, so the check cannot pass by way of the usual handle.
    LaunchCommands early(module, shell, 0, nullptr);
    early.setOwner(kMainWindow + 1);
    early.AdvGlassButton3Click();
    EXPECT_EQ(shell.calls.back().owner, kMainWindow + 1);
}

}  // namespace
}  // namespace jov::launch
