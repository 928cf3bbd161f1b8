// toolmenu: the full-screen tool menu, on the emulated PC and DOS in this terminal.

#include <filesystem>
#include <iostream>
#include <string_view>
#include <variant>

#include "menu/tool_menu.h"
#include "platform/emulated/dos/child_starter.h"
#include "platform/emulated/dos/dos.h"
#include "platform/emulated/pc/pc.h"
#include "platform/emulated/pc/unserved_trace.h"
#include "platform/host/terminal/host_terminal.h"
#include "robot_tools/version.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "toolmenu " << robot_tools::version << std::endl;
        return std::cout ? 0 : 1;
    }
    platform::Environment environment = platform::processEnvironment();
    auto pcConfig = platform::pcConfigFrom(environment);
    std::error_code error;
    auto dosConfig =
        platform::dos::dosConfigFrom(environment, std::filesystem::current_path(error));
    for (const std::string* problem :
         {std::get_if<std::string>(&pcConfig), std::get_if<std::string>(&dosConfig)}) {
        if (problem == nullptr) continue;
        std::cerr << "toolmenu: " << *problem << "\n";
        return 2;
    }
    platform::Pc pc;
    platform::powerOn(pc, std::get<platform::PcConfig>(pcConfig));
    platform::terminal::HostTerminal terminal(pc);
    pc.pollHost = [&terminal] { terminal.poll(); };
    if (auto trace = environment.find("DOS_TRACE"); trace != environment.end() && !trace->second.empty())
        pc.traceUnserved = platform::unservedTraceTo(pc.memory, trace->second);
    auto& dosSettings = std::get<platform::dos::DosConfig>(dosConfig);
    platform::dos::HostChildStarter starter(
        dosSettings.runner, [&terminal] { terminal.handOver(); },
        [&terminal] { terminal.takeBack(); });
    platform::dos::Dos dos(pc, terminal, starter, dosSettings);
    try {
        int exitCode = toolmenu::runToolMenu(dos, platform::dos::bootDos(dos));
        terminal.leave();
        return exitCode;
    } catch (const platform::EmulationFault& fault) {
        terminal.leave();
        std::cerr << "toolmenu: the emulated PC stopped: " << fault.what() << "\n";
        return 3;
    }
}
