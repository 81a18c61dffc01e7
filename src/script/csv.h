#pragma once

namespace talemill {

struct EngineState;

// Closes the open CSV file, if any (lines written are already in the file); a temporary copy
// taken out of the archives is deleted. Done by `csvclose`, the soft reset and the shutdown.
void CloseCsvFile(EngineState& st);

}  // namespace talemill
