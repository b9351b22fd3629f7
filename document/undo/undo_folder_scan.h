// Finding the snapshots a history's folder already holds.
#pragma once

#include <cstdint>

class CQB_UndoManager_Vemo;

// The highest number among the "_undo<n>" and "_redo<n>" files of the history's folder (0 for
// none). New snapshots are numbered above it, so none is written over a file already there.
std::uint32_t ScanFolder(CQB_UndoManager_Vemo& undo);
