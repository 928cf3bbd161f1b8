#pragma once
// The run driver: decodes the command line into a run shape, translates, writes
// the output and the listings, and returns the exit code.

namespace pelorin {

int runPelorin(int argc, char** argv);

// Translates the source file into the output list (buildTables must have run).
// Stops by throwing RunEnd like every translation error.
class CharList;
void translateSource(const char* sourceName, CharList& output);

}  // namespace pelorin
