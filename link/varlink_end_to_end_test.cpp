// varlink as built, run in a temporary directory against the controller
// simulator: on its pseudo-terminal directly, and through network serial
// servers (ser2net with RFC 2217 and with raw TCP, the project's own RFC 2217
// peer) on loopback addresses.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/end_to_end_support.h"
#include "link/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace varlink::testing;

// How varlink reaches the simulator.
enum class Route { device, rfc2217, socket };

// gtest accepts only letters, digits and underscores in these names.
std::string routeName(const ::testing::TestParamInfo<Route>& info) {
    switch (info.param) {
        case Route::device:
            return "Device";
        case Route::rfc2217:
            return "Rfc2217";
        case Route::socket:
            return "Socket";
    }
    return "";
}

// Runs the real programs: the simulator, a server in front of it where the route needs one, and
// varlink, started anew by each runVarlink. startSimulator has to come first, because it sets
// device_ and address_; startPeer may then put another address in place. varlink works in
// directory_, while the server's files lie in serverDirectory_ and cannot mix with its own.
class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the Xs in place, hence the writable arrays.
        char pattern[] = "/tmp/varlink-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        char serverPattern[] = "/tmp/varlink-e2e-server-XXXXXX";
        ASSERT_NE(mkdtemp(serverPattern), nullptr);
        serverDirectory_ = serverPattern;
    }

    void TearDown() override {
        // The server goes first, as it uses the simulator's pseudo-terminal, and both processes
        // are stopped before their directories are removed.
        stopServer();
        stop(simulator_);
        fs::permissions(directory_, fs::perms::owner_all);
        fs::remove_all(directory_);
        fs::remove_all(serverDirectory_);
    }

    // Starts the simulator (unpaced unless `paced`), and the server of `route` in front of it.
    void startSimulator(std::vector<std::string> options, bool paced = false) {
        if (!paced) options.insert(options.begin(), "--fast");
        // Inserted last to come first: the program, then --fast, then the test's options.
        options.insert(options.begin(), CTRLSIM_PROGRAM);
        simulator_ = start(options, directory_, {}, true);
        std::string line = readFrom(simulator_->output(), Clock::now() + 10s, true);
        ASSERT_FALSE(line.empty()) << "the simulator did not start";
        // The simulator's first line of output names its pseudo-terminal.
        device_ = line.substr(0, line.find('\n'));
        address_ = device_;
        if (route_ != Route::device) startSer2net();
    }

    // ser2net on a free loopback port, serving the simulator's pseudo-terminal.
    void startSer2net() {
        int port = freeLoopbackPort();
        std::string accepter = route_ == Route::rfc2217 ? "telnet(rfc2217),tcp" : "tcp";
        fs::path configuration = serverDirectory_ / "ser2net.yaml";
        // 4800e72 means 4800 baud, even parity, 7 data bits and 2 stop bits.
        std::ofstream(configuration) << "%YAML 1.1\n---\n"
                                     << "connection: &controller\n"
                                     << "  accepter: " << accepter << ",127.0.0.1," << port << "\n"
                                     << "  connector: serialdev," << device_ << ",4800e72,local\n";
        // -n keeps ser2net in the foreground, so that server_ is the process to stop.
        server_ = start({"ser2net", "-n", "-u", "-c", configuration.string(), "-P",
                         (serverDirectory_ / "ser2net.pid").string()},
                        serverDirectory_);
        // The port opens only some time after the process starts; a varlink started sooner would
        // be refused.
        ASSERT_TRUE(awaitConnectable(port, *server_, 100, 100ms)) << "ser2net did not start";
        address_ = (route_ == Route::rfc2217 ? "rfc2217://127.0.0.1:" : "socket://127.0.0.1:") +
                   std::to_string(port);
    }

    // The project's RFC 2217 peer, reporting `lines` ("cts,dsr" ...).
    void startPeer(const std::string& lines, const std::vector<std::string>& more = {}) {
        // The peer is given device_ itself, so it fits only tests with Route::device, where
        // startSimulator has started no ser2net.
        ASSERT_FALSE(server_) << "one server at a time";
        std::vector<std::string> command{"python3", RFC2217_PEER, device_, "--lines", lines};
        command.insert(command.end(), more.begin(), more.end());
        server_ = start(command, serverDirectory_);
        std::string port = readFrom(server_->output(), Clock::now() + 10s, true);
        ASSERT_FALSE(port.empty()) << "the peer did not start";
        address_ = "rfc2217://127.0.0.1:" + port.substr(0, port.find('\n'));
    }

    void stopServer() { stop(server_); }

    // Runs varlink; returns what it showed on the screen (standard error in `errors_`).
    std::string runVarlink(bool linesWiredOn = true, std::chrono::seconds limit = 30s) {
        // varlink learns the address from DOS_COM1. DOS_COM1_MODEM decides whether the modem lines
        // count as on, which a pseudo-terminal cannot report.
        std::vector<std::pair<std::string, std::string>> environment{{"DOS_COM1", address_}};
        environment.emplace_back("DOS_COM1_MODEM", linesWiredOn ? "on" : "off");
        auto varlink = start({VARLINK_PROGRAM}, directory_, environment, true);
        // One deadline covers both reads, so the limit holds for them together.
        auto deadline = Clock::now() + limit;
        std::string shown = readFrom(varlink->output(), deadline, false);
        errors_ = readFrom(varlink->errors(), deadline, false);
        // The exit code is 0 even after a reported error, so tests judge a failure by the text
        // shown.
        EXPECT_EQ(varlink->finish(5s), 0) << "varlink did not end with 0";
        return shown;
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        writeFileBytes(directory_ / name, bytes);
    }
    std::string readFile(const std::string& name) { return readFileBytes(directory_ / name); }

    Route route_ = Route::device;
    fs::path directory_;
    fs::path serverDirectory_;
    std::string device_;
    std::string address_;
    std::string errors_;
    std::unique_ptr<ChildProcess> simulator_;
    std::unique_ptr<ChildProcess> server_;
};

class VarlinkEndToEnd : public EndToEnd, public ::testing::WithParamInterface<Route> {
  protected:
    void SetUp() override {
        // The route must be known before startSimulator chooses a server.
        route_ = GetParam();
        EndToEnd::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Routes, VarlinkEndToEnd,
                         ::testing::Values(Route::device, Route::rfc2217, Route::socket),
                         routeName);

// Values 5 to 14 of the simulator's generated table: (k + 1) / 4, negative for odd k.
const char* const kFiveToFourteen =
    "-1.5 \r\n 1.75 \r\n-2 \r\n 2.25 \r\n-2.5 \r\n 2.75 \r\n-3 \r\n 3.25 \r\n-3.5 \r\n 3.75 "
    "\r\n\x1A";

TEST_P(VarlinkEndToEnd, RangeTransfer) {
    startSimulator({"--generate", "30"});
    writeFile("rvars.par", "5,10\r\n");
    EXPECT_EQ(runVarlink(), "");
    EXPECT_EQ(readFile("rvars.dat"), kFiveToFourteen);
}

TEST_P(VarlinkEndToEnd, WholeTable) {
    startSimulator({"--generate", "399"});
    // The two numbers may be separated by a blank, a comma or a line end; the tests use all three.
    writeFile("rvars.par", "0 0");
    EXPECT_EQ(runVarlink(), "");
    std::string data = readFile("rvars.dat");
    // Index 398 is the last: (398 + 1) / 4 = 99.75, positive because 398 is even. The final 0x1A
    // follows the last CR LF, so there are as many line feeds as values.
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 399);
    EXPECT_EQ(data.substr(0, 7), " .25 \r\n");
    EXPECT_EQ(data.substr(data.size() - 10), " 99.75 \r\n\x1A");
}

TEST_P(VarlinkEndToEnd, EotAnswerToTheRangeFallsBackToTheWholeTable) {
    // The range request gets an EOT, so the ten values are cut from the whole table; the file must
    // not differ from that of a range transfer.
    startSimulator({"--generate", "30", "--eot", "range"});
    writeFile("rvars.par", "5\n10\n");
    EXPECT_EQ(runVarlink(), "");
    EXPECT_EQ(readFile("rvars.dat"), kFiveToFourteen);
}

TEST_P(VarlinkEndToEnd, RefusedTransferLeavesTheOldDataFile) {
    // Three NAKs to R use up the retries and give 21, before any value has come that could be
    // written.
    startSimulator({"--nak", "R=3"});
    writeFile("rvars.par", "5,10");
    writeFile("rvars.dat", "old values");
    EXPECT_EQ(runVarlink(), "Error in transaction :       21 \n");
    EXPECT_EQ(readFile("rvars.dat"), "old values");
}

TEST_P(VarlinkEndToEnd, ParameterFileMissingOrShort) {
    startSimulator({});
    EXPECT_EQ(runVarlink(), "\nFile not found in line 20080\n");
    // One number where two are needed: the second read fails, and the message names another line
    // than for the missing file.
    writeFile("rvars.par", "5\r\n");
    EXPECT_EQ(runVarlink(), "\nInput past end in line 20090\n");
    EXPECT_FALSE(fs::exists(directory_ / "rvars.dat"));
}

// A pseudo-terminal has no modem lines, and ser2net reports them off for it.
TEST_P(VarlinkEndToEnd, ModemLinesOffUnlessWiredOn) {
    if (route_ == Route::socket) return;  // a raw socket's lines read as on
    startSimulator({});
    writeFile("rvars.par", "5,10");
    EXPECT_EQ(runVarlink(false), "Error in opening :           1 \n");
    EXPECT_EQ(errors_, "varlink: COM1: the controller's CTS or DSR line is off\n");
}

TEST_P(VarlinkEndToEnd, ServerStoppedDuringTheTransfer) {
    if (route_ == Route::device) return;
    startSimulator({"--generate", "399"}, true);  // paced: about 9 seconds
    writeFile("rvars.par", "0,0");
    writeFile("rvars.dat", "old values");
    // Started by hand, because runVarlink returns only once varlink has ended, and the server has
    // to stop midway.
    auto run =
        start({VARLINK_PROGRAM}, directory_, {{"DOS_COM1", address_}, {"DOS_COM1_MODEM", "on"}});
    readFrom(run->output(), Clock::now() + 1500ms, false);  // the transfer is under way
    stopServer();
    std::string shown = readFrom(run->output(), Clock::now() + 60s, false);
    EXPECT_EQ(run->finish(5s), 0);
    // The first 22 characters are the message without its number, which is left open here.
    EXPECT_EQ(shown.substr(0, 22), "Error in transaction :") << shown;
    EXPECT_EQ(readFile("rvars.dat"), "old values");
}

TEST_F(EndToEnd, UnreachableServerIsAnOpenErrorNamingIt) {
    startSimulator({});
    writeFile("rvars.par", "5,10");
    // Nothing listens on a port that was just found free, so the connection is refused.
    int port = freeLoopbackPort();
    address_ = "rfc2217://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(runVarlink(), "Error in opening :           1 \n");
    EXPECT_EQ(errors_, "varlink: COM1: " + address_ + ": cannot connect to 127.0.0.1 port " +
                           std::to_string(port) + ": Connection refused\n");
    // A service name is not accepted as a port, even a well-known one.
    address_ = "socket://127.0.0.1:http";
    EXPECT_EQ(runVarlink(), "Error in opening :           1 \n");
    EXPECT_EQ(errors_,
              "varlink: COM1: DOS_COM1=\"socket://127.0.0.1:http\": the port must be a "
              "number from 1 to 65535\n");
    address_ = "";
    EXPECT_EQ(runVarlink(), "Error in opening :           1 \n");
    EXPECT_EQ(errors_, "varlink: COM1: DOS_COM1=\"\": empty address\n");
}

// The lines as an RFC 2217 server reports them: varlink waits for DCD when
// it comes late, and gives the open error when CTS and DSR stay off.
TEST_F(EndToEnd, ModemLinesReportedByTheServer) {
    startSimulator({"--generate", "30"});
    startPeer("cts,dsr", {"--dcd-after", "0.5"});
    writeFile("rvars.par", "5,10");
    EXPECT_EQ(runVarlink(false), "");
    EXPECT_EQ(readFile("rvars.dat"), kFiveToFourteen);
    stopServer();

    startPeer("");
    // The first run left a data file; without its removal the last check could not show that the
    // second run writes none.
    fs::remove(directory_ / "rvars.dat");
    EXPECT_EQ(runVarlink(false), "Error in opening :           1 \n");
    EXPECT_EQ(errors_, "varlink: COM1: the controller's CTS or DSR line is off\n");
    EXPECT_FALSE(fs::exists(directory_ / "rvars.dat"));
}

// Paced at the line rate, the decoy line still arrives in one burst with the
// real one, and the trace shows one line per message or data line.
TEST_F(EndToEnd, PacedBurstAndTrace) {
    // --once lets the simulator end by itself after the transfer, which the finish below relies
    // on.
    startSimulator({"--generate", "8", "--burst", "1", "--trace", "--once"}, true);
    // Index 0 with count 5 is a range and not the whole table, because the count is not 0.
    writeFile("rvars.par", "0,5");
    EXPECT_EQ(runVarlink(), "");
    EXPECT_EQ(readFile("rvars.dat"), " .25 \r\n-.5 \r\n .75 \r\n-1 \r\n 1.25 \r\n\x1A");
    EXPECT_EQ(simulator_->finish(10s), 0);
    std::string trace = readFrom(simulator_->errors(), Clock::now() + 5s, false);
    // The line of zeros and the one after it share one ACK, as the decoy is dropped unanswered.
    // The real one holds 7F800000 = .25, 80800000 = -.5, 00C00000 = .75 and 81800000 = -1; its
    // bytes add up to 3C0, of which the checksum keeps C0. The fifth value, 01A00000 = 1.25, needs
    // a line of its own.
    EXPECT_NE(trace.find("ctrlsim: <- greeting\n"
                         "ctrlsim: -> <ACK>\n"
                         "ctrlsim: <- R\n"
                         "ctrlsim: -> <ACK>\n"
                         "ctrlsim: <- 80\n"
                         "ctrlsim: -> <ACK>\n"
                         "ctrlsim: <- D040000000505\n"
                         "ctrlsim: -> D100000000000000000000000000000000000<CR><LF>\n"
                         "ctrlsim: -> D107F8000008080000000C0000081800000C0<CR><LF>\n"
                         "ctrlsim: <- ACK\n"
                         "ctrlsim: -> D0401A00000A1<CR><LF>\n"
                         "ctrlsim: <- ACK\n"
                         "ctrlsim: -> E<CR><LF>\n"
                         "ctrlsim: <- ACK\n"),
              std::string::npos)
        << trace;
}

// rvars.dat and rvars.par as users leave them.
TEST_F(EndToEnd, FilesAsUsersLeaveThem) {
    startSimulator({"--generate", "30"});
    // The name in capitals must be found although the file system tells upper and lower case
    // apart.
    writeFile("RVARS.PAR", "5,10");
    fs::create_directory(directory_ / "kept");
    writeFile("kept/values.txt", "old");
    // varlink has to write through the link; a new file in its place would leave the old text in
    // kept/values.txt.
    fs::create_symlink("kept/values.txt", directory_ / "rvars.dat");
    EXPECT_EQ(runVarlink(), "");
    EXPECT_TRUE(fs::is_symlink(directory_ / "rvars.dat"));
    EXPECT_EQ(readFile("kept/values.txt"), kFiveToFourteen);

    // Removes the link, not its target. A directory then takes the name, so no data file can be
    // written there, and nothing may be left inside it.
    fs::remove(directory_ / "rvars.dat");
    fs::create_directory(directory_ / "rvars.dat");
    EXPECT_EQ(runVarlink(), "\nDisk Write Protect in line 20160\n");
    EXPECT_TRUE(fs::is_empty(directory_ / "rvars.dat"));
}

}  // namespace
