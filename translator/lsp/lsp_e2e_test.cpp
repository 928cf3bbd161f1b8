// pelorin-lsp as a program: through Neovim's built-in client, and on its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "robot_tools/version.h"
#include "tests/support/run_program.h"
#include "translator/lsp/framing.h"

namespace pelorin::lsp {
namespace {

using nlohmann::json;
using testsupport::runProgram;
using testsupport::TempDir;

TEST(PelorinLspProgram, VersionNamesTheProgram) {
    TempDir dir;
    const auto run = runProgram(PELORIN_LSP_BIN, {"--version"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, std::string("pelorin-lsp ") + robot_tools::version + "\n");
}

// Covers each way a value can fail: no digits, out of range, missing, and too large for strtol.
// Where the value is missing, the message ends after the range, as there is nothing to quote.
TEST(PelorinLspProgram, ABadOptionIsNamedAndValuesOutOfRangeAreRefused) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--debounce-ms", "abc"}, "--debounce-ms needs a whole number from 0 to 3600000, not abc"},
        {{"--debounce-ms", "99999999999"},
         "--debounce-ms needs a whole number from 0 to 3600000, not 99999999999"},
        {{"--debounce-ms", "10", "--time-limit-ms"},
         "--time-limit-ms needs a whole number from 1 to 3600000"},
        {{"--time-limit-ms", "0"}, "--time-limit-ms needs a whole number from 1 to 3600000, not 0"},
        {{"--memory-limit-mb", "-1"},
         "--memory-limit-mb needs a whole number from 0 to 1048576, not -1"},
        {{"--memory-limit-mb", "99999999999999999999"},
         "--memory-limit-mb needs a whole number from 0 to 1048576, not 99999999999999999999"},
    };
    TempDir dir;
    for (const auto& [args, why] : cases) {
        const auto run = runProgram(PELORIN_LSP_BIN, args, dir.path());
        // Exit code 2 and an empty standard output keep a refused start apart from protocol
        // traffic, which uses that stream.
        EXPECT_EQ(run.exitCode, 2) << why;
        EXPECT_EQ(run.standardOutput, "") << why;
        // Compares only up to the word "usage: ", so the usage text can change without touching
        // this test.
        EXPECT_TRUE(run.standardError.starts_with("pelorin-lsp: " + why + "\nusage: "))
            << run.standardError;
    }
}

// Drives the server through a real client: Neovim runs a Lua script that gets its paths and the
// hover position from the environment, and the results are read from result.json. Neovim must be
// installed at /usr/bin/nvim.
TEST(PelorinLspProgram, NeovimShowsItsDiagnosticsHoverAndSymbols) {
    TempDir dir;
    dir.write("arm.src",
              "ARM:\n"
              "VAR count; END\n"
              "SUBR pick PARAMETER a, b;\n"
              "  grip: GRASP;\n"
              "ENDSUBR\n"
              "count := 1;\n"
              "pick count, count;\n"
              "place count;\n"
              "#");
    const auto run =
        runProgram("/usr/bin/nvim",
                   {"--headless", "--clean", "-n", "-c",
                    std::string("luafile ") + PELORIN_LSP_TEST_DIR + "/neovim_client_test.lua"},
                   dir.path(),
                   {{"RESULT", dir.file("result.json")},
                    {"SOURCE", dir.file("arm.src")},
                    {"PELORIN_LSP", PELORIN_LSP_BIN},
                    {"HOVER_LINE", "5"},
                    {"HOVER_COLUMN", "2"}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json result = json::parse(dir.read("result.json"));
    // Checked first, so that a client that never got its answers fails with the whole result
    // printed instead of on a missing field.
    ASSERT_TRUE(result.value("arrived", false)) << result.dump();
    // Compares the whole array, so an additional diagnostic fails the test as well. Severity 2 is
    // a warning in the protocol.
    EXPECT_EQ(result["diagnostics"], json::parse(R"([{"line": 7, "column": 0, "severity": 2,
                  "message": "--place --> non esiste; controllare la scrittura del nome"}])"));
    EXPECT_EQ(result["hover"], "count: variable, real (STATIC COUNTER)");
    const json& program = result["symbols"][0];
    EXPECT_EQ(program["name"], "ARM");
    EXPECT_EQ(program["children"][0]["name"], "pick");
    // Index 2 because the parameters a and b come before the label among the children of pick.
    EXPECT_EQ(program["children"][0]["children"][2]["name"], "grip");
}

TEST(PelorinLspProgram, ATranslationOutOfMemoryEndsThatTranslationOnly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
    std::string big = "BIG:\r\n";
    // Each line is 13 bytes, so the text comes to about 13 MB, against the 4 MB that the child may
    // take beyond what it holds at the fork.
    for (int i = 0; i < 1000000; ++i) big += "x := x + 1;\r\n";
    big += "#";
    const auto message = [](const json& m) { return frameMessage(m.dump()); };
    const std::string uri = "file:///big.src";
    // The whole conversation is prepared in advance and fed as standard input. The second didOpen
    // replaces the huge text with an almost empty program, which shows that the server still
    // translates after the failure.
    const std::string input =
        message(
            {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
        message({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", big}}}}}}) +
        message({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params",
                  {{"textDocument", {{"uri", uri}, {"version", 2}, {"text", "BIG:\r\n#"}}}}}}) +
        message({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}}) +
        message({{"jsonrpc", "2.0"}, {"method", "exit"}});
    TempDir dir;
    const auto run = runProgram(PELORIN_LSP_BIN, {"--memory-limit-mb", "4"}, dir.path(), {}, input);
    // The server itself must end normally through shutdown and exit, although one of its children
    // ran out of memory.
    EXPECT_EQ(run.exitCode, 0);
    MessageReader reader;
    reader.feed(run.standardOutput);
    std::vector<json> diagnostics;
    for (auto next = reader.next(); next.kind == MessageReader::Next::Kind::message;
         next = reader.next()) {
        const json m = json::parse(next.body);
        // Replies to requests carry no method, so value() yields an empty string for them and they
        // are passed over.
        if (m.value("method", "") == "textDocument/publishDiagnostics") {
            diagnostics.push_back(m["params"]["diagnostics"]);
        }
    }
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(diagnostics.size(), 2u) << run.standardOutput;
    ASSERT_EQ(diagnostics[0].size(), 1u);
    EXPECT_EQ(diagnostics[0][0]["message"], "Runtime error 203: out of memory");
    // An empty array, not null: the second translation has to publish that it found nothing.
    EXPECT_EQ(diagnostics[1], json::array());
#endif
}

}  // namespace
}  // namespace pelorin::lsp
