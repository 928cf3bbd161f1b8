/*
 * Carries out one run: Run::transfer takes the link through initialise, open and readVariables and
 * then writes the values, and Run::finish closes the parameter file, the data file and the port in
 * that order. A bad link status prints its message and returns, so finish still runs after it.
 * File errors travel instead as UntrappedError with a step number; execute answers them, like
 * UnrecoverableError, with a screen text and closeEverything.
 */
#include "link/run_flow.h"

#include <cstdio>
#include <memory>
#include <string>

#include "link/controller_link.h"
#include "link/data_file.h"
#include "link/error_texts.h"
#include "link/number_format.h"
#include "link/parameter_file.h"
#include "platform/host/console/console.h"
#include "platform/host/files/dos_file.h"

namespace varlink {
namespace {

// Step numbers of the run's own file operations.
namespace run_steps {
constexpr int openParameters = 20080;
constexpr int readParameters = 20090;
constexpr int createData = 20160;
constexpr int writeData = 20180;
constexpr int closeParameters = 20220;
constexpr int closeData = 20230;
constexpr int closePort = 20240;
}  // namespace run_steps

// A failing file operation of the run itself: it ends the run at once.
struct UntrappedError {
    int number;
    int step;
};

class ConsoleScreen final : public LinkScreen {
  public:
    void writeLine(std::string_view text) override { platform::consoleWriteLine(text); }
    void write(std::string_view text) override { platform::consoleWrite(text); }
    int readKey() override {
        platform::consoleFlush();
        return platform::consoleReadKey();
    }
    void discardKeys() override { platform::consoleDiscardKeys(); }
    // Console text is flushed ahead of the stderr line to keep the two in order. The precision in
    // %.*s is needed because a string_view has no guaranteed NUL at its end.
    void writeDiagnostic(std::string_view text) override {
        platform::consoleFlush();
        std::fprintf(stderr, "varlink: %.*s\n", static_cast<int>(text.size()), text.data());
    }
};

class Run {
  public:
    explicit Run(const RunServices& services)
        : services_(services),
          screen_(services.screen),
          link_(services.serial, services.clock),
          data_(services.directory / "rvars.dat") {}

    void execute() {
        try {
            transfer();
            // Inside the try, because each closing in finish can itself throw UntrappedError and
            // is reported the same way.
            finish();
        } catch (const UntrappedError& e) {
            screen_.writeLine("");
            screen_.writeLine(std::string(errorText(e.number)) + " in line " +
                              std::to_string(e.step));
            closeEverything();
        } catch (const UnrecoverableError& e) {
            std::string line = "An unrecoverable error has occured:ERR= " + formatInteger(e.number);
            padToNextZone(line);
            line += "ERL= " + formatReal(e.step) + " ";
            screen_.writeLine(line);
            screen_.writeLine("");
            screen_.write("Strike any key to continue...");
            // Keys typed before the prompt are dropped, so that an old one does not end the pause
            // at once.
            screen_.discardKeys();
            screen_.readKey();
            screen_.writeLine("");
            closeEverything();
        }
    }

  private:
    void transfer() {
        link_.initialise();
        if (link_.status != status::success) {
            phaseMessage("Error in initialization :");
            return;
        }
        link_.open();
        if (link_.status != status::success) {
            phaseMessage("Error in opening : ");
            screen_.writeDiagnostic(link_.openFailure);
            // finish calls closePort again on this path, so closePort has to accept a port that is
            // already closed.
            link_.closePort();
            return;
        }
        link_.transferType = "80";
        readParameters();
        link_.readVariables();
        if (link_.status != status::success) {
            phaseMessage("Error in transaction :");
            return;
        }
        writeValues();
    }

    // The number starts at a multiple of 14: "Error in transaction :" has 22 characters and is
    // padded to 28, then status 21 adds " 21 ".
    void phaseMessage(std::string_view text) {
        std::string line(text);
        padToNextZone(line);
        line += formatInteger(link_.status);
        screen_.writeLine(line);
    }

    void readParameters() {
        platform::FileError error;
        parameters_ = platform::DosFile::open((services_.directory / "rvars.par").string(),
                                              platform::DosFile::Mode::read, error);
        if (!parameters_) throw UntrappedError{fileErrorNumber(error), run_steps::openParameters};
        std::string text;
        // A read that adds less than a full chunk marks the end of the file; a file of exactly
        // 4096 bytes takes a second read that adds nothing.
        for (;;) {
            constexpr std::size_t chunk = 4096;
            std::size_t before = text.size();
            if (parameters_->read(text, chunk) != platform::kDosOk) {
                throw UntrappedError{fileErrorNumber(parameters_->lastError()),
                                     run_steps::readParameters};
            }
            if (text.size() - before < chunk) break;
        }
        try {
            ParameterFields fields = readParameterFields(text);
            link_.firstIndex = fields.firstIndex;
            link_.count = fields.count;
        } catch (const FieldError& e) {
            throw UntrappedError{e.number, run_steps::readParameters};
        }
    }

    void writeValues() {
        if (int error = data_.create()) throw UntrappedError{error, run_steps::createData};
        // A count of 0 writes no value, yet the file has been created and finish still completes
        // it. link_.values must hold at least count elements here.
        for (int k = 0; k < link_.count; ++k) {
            if (int error = data_.writeValue(link_.values[k])) {
                throw UntrappedError{error, run_steps::writeData};
            }
        }
    }

    // The normal end: each closing can still fail the run.
    void finish() {
        if (parameters_) {
            // Moved out first, so that if close fails, closeEverything finds parameters_ empty and
            // does not touch the file again.
            auto parameters = std::move(parameters_);
            if (parameters->close() != platform::kDosOk) {
                throw UntrappedError{fileErrorNumber(parameters->lastError()),
                                     run_steps::closeParameters};
            }
        }
        // Also reached when a bad link status ended transfer before create; finish must then leave
        // an existing rvars.dat alone.
        if (int error = data_.finish()) throw UntrappedError{error, run_steps::closeData};
        try {
            link_.closePort();
        } catch (const platform::SerialError& e) {
            throw UntrappedError{e.number, run_steps::closePort};
        }
    }

    // After a failure: close what is open, keep the earlier rvars.dat.
    void closeEverything() {
        parameters_.reset();
        data_.discard();
        // The first failure is already on the screen, so a further one from the port is dropped.
        try {
            link_.closePort();
        } catch (const platform::SerialError&) {
        }
    }

    const RunServices& services_;
    LinkScreen& screen_;
    ControllerLink link_;
    DataFileWriter data_;
    std::unique_ptr<platform::DosFile> parameters_;
};

}  // namespace

LinkScreen& consoleScreen() {
    static ConsoleScreen screen;
    return screen;
}

void runVarlink(const RunServices& services) {
    Run run(services);
    run.execute();
    platform::consoleFlush();
}

}  // namespace varlink
