// The host's command line: what each flag sets, and one clear line for every bad one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"

namespace {

// Runs the parser over "glimmerly ARGS...".
bool parse(std::vector<std::string> args, HostOptions& options, std::string& error) {
    // The program name goes in before any pointer is taken, since inserting moves the strings.
    // args is a copy, so the caller's list stays as it was.
    args.insert(args.begin(), "glimmerly");
    std::vector<char*> argv;
    // The pointers lead into the strings of args and hold only while args is alive and unchanged.
    // No null pointer is added at the end, so the parser has to go by the count.
    for (std::string& a : args) argv.push_back(a.data());
    return parseHostOptions(int(argv.size()), argv.data(), options, error);
}

TEST(HostOptions, DefaultsToAPortraitPhoneWithAWindow) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(720, o.width);
    EXPECT_EQ(1280, o.height);
    // The command line cannot give -1, as "--frames -1" is refused below, so this value stays
    // distinct from any number the user asks for. The same holds for 0 monkey events on the next
    // line.
    EXPECT_EQ(-1, o.frames);
    EXPECT_EQ(0, o.monkeyEvents);
    EXPECT_EQ(1u, o.seed);
}

TEST(HostOptions, EveryFlagLandsInItsField) {
    HostOptions o;
    std::string error;
    // The numbers differ from the defaults tested above, so a flag that is read but not stored
    // shows up. The size is written with a capital X on purpose: 1080X1920 must split like
    // 1080x1920. --headless and --skip-loading take no value, so the word after --headless has to
    // be read as the next flag.
    ASSERT_TRUE(parse(
        {"--headless", "--size",       "1080X1920", "--lang",   "fr", "--script",      "a.script", "--frames",
         "30",         "--screenshot", "out/s.png", "--photos", "p",  "--assets",      "as",       "--data",
         "d",          "--monkey",     "12",        "--seed",   "7",  "--skip-loading"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(1080, o.width);
    EXPECT_EQ(1920, o.height);
    EXPECT_EQ("fr", o.language);
    EXPECT_EQ("a.script", o.scriptFile);
    EXPECT_EQ(30, o.frames);
    EXPECT_EQ("out/s.png", o.screenshotFile);
    EXPECT_EQ("p", o.photosDir);
    EXPECT_EQ("as", o.assetsDir);
    EXPECT_EQ("d", o.dataDir);
    EXPECT_EQ(12, o.monkeyEvents);
    EXPECT_EQ(7u, o.seed);
    EXPECT_TRUE(o.skipLoading);
}

TEST(HostOptions, SizeSidesRunFromOneTo8192) {
    struct Case {
        const char* size;
        int w, h;
    };
    // Both ends of the range count as valid: 8192 passes here, while 8193 is refused in the table
    // of bad lines. Unequal sides, as in 360x640, would show width and height swapped.
    for (const Case& c : {Case{"1x1", 1, 1}, Case{"8192x8192", 8192, 8192}, Case{"360x640", 360, 640}}) {
        HostOptions o;
        std::string error;
        EXPECT_TRUE(parse({"--size", c.size}, o, error)) << c.size << ": " << error;
        EXPECT_EQ(c.w, o.width) << c.size;
        EXPECT_EQ(c.h, o.height) << c.size;
    }
}

// One refused command line. args leaves out the program name, because parse puts it in front.
struct BadLine {
    std::vector<std::string> args;
    const char* error;  // the whole line the user sees after "glimmerly: "
};

TEST(HostOptions, BadCommandLinesAreRefusedWithOneClearLine) {
    // "0x10" is a width of 0 and a height of 10, not a hexadecimal number, and fails because 0 is
    // below 1. 99999999999 does not fit in 32 bits and must be refused rather than wrap to some
    // smaller side. An empty value gets the same message as a missing one, and a leading space or
    // a third side spoils a size.
    const BadLine cases[] = {
        {{"--size", "0x10"}, "--size wants WxH with sides from 1 to 8192, not \"0x10\""},
        {{"--size", "8193x10"}, "--size wants WxH with sides from 1 to 8192, not \"8193x10\""},
        {{"--size", "10x8193"}, "--size wants WxH with sides from 1 to 8192, not \"10x8193\""},
        {{"--size", "720"}, "--size wants WxH with sides from 1 to 8192, not \"720\""},
        {{"--size", "x720"}, "--size wants WxH with sides from 1 to 8192, not \"x720\""},
        {{"--size", "720x"}, "--size wants WxH with sides from 1 to 8192, not \"720x\""},
        {{"--size", "-5x10"}, "--size wants WxH with sides from 1 to 8192, not \"-5x10\""},
        {{"--size", "10x10x10"}, "--size wants WxH with sides from 1 to 8192, not \"10x10x10\""},
        {{"--size", "99999999999x1"}, "--size wants WxH with sides from 1 to 8192, not \"99999999999x1\""},
        {{"--size", " 10x10"}, "--size wants WxH with sides from 1 to 8192, not \" 10x10\""},
        {{"--size"}, "--size needs a value"},
        {{"--size", ""}, "--size needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--lang", "EN"}, "--lang wants a two- or three-letter code such as en, not \"EN\""},
        {{"--lang", "../x"}, "--lang wants a two- or three-letter code such as en, not \"../x\""},
        {{"--lang", "e"}, "--lang wants a two- or three-letter code such as en, not \"e\""},
        {{"--frames", "ten"}, "--frames wants a number of frames, not \"ten\""},
        {{"--frames", "-1"}, "--frames wants a number of frames, not \"-1\""},
        {{"--monkey", "0"}, "--monkey wants a number of events, not \"0\""},
        {{"--seed", "1.5"}, "--seed wants a whole number, not \"1.5\""},
        {{"--fullscreen"}, "unknown flag \"--fullscreen\" (see --help)"},
        {{"headless"}, "unknown flag \"headless\" (see --help)"},
    };
    for (const BadLine& c : cases) {
        // New options and a new error text for each row, so nothing left by one row can make the
        // next one pass.
        HostOptions o;
        std::string error;
        std::string shown;
        // The brackets keep the borders between arguments visible in a failure message: --size
        // with an empty value shows as [--size][].
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_FALSE(parse(c.args, o, error)) << shown;
        // The whole text is compared, so a change to the parser's wording has to be made in this
        // table as well.
        EXPECT_EQ(c.error, error) << shown;
    }
}

TEST(HostOptions, UsageNamesEveryFlag) {
    const std::string usage = hostUsage("glimmerly");
    // Nothing ties this list to the parser; a new flag has to be added here by hand to be covered.
    for (const char* flag :
         {"--headless", "--size", "--lang", "--script", "--frames", "--screenshot", "--photos", "--assets",
          "--data", "--monkey", "--seed", "--skip-loading", "--help", "--version"}) {
        EXPECT_NE(std::string::npos, usage.find(flag)) << flag;
    }
}

}  // namespace
