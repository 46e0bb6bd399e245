// NUVHostProgress.h
// Progress of a long command at a terminal: once a command has run for a while (a second, or
// $NUV_PROGRESS_AFTER seconds) reading folders, the count of entries read so far is shown on one
// line of stderr, with the folder being read, and cleared when the command ends. Never shown when
// stderr is no terminal. While a folder is read, Ctrl-C (caught by the console's line editor)
// cancels the read: the command goes on as with a folder that cannot be read, and once it ends a
// line on stderr says its results are only what was read before.
#pragma once

// Begins and ends a command's span (spans nest: the outermost one counts).
void NUVHostProgressBegin();
void NUVHostProgressEnd();
// Clears the progress line before the command writes its own output (it shows again as the count
// grows).
void NUVHostProgressClear();

// The progress span of one scope.
class NUVHostProgressScope {
public:
  NUVHostProgressScope() { NUVHostProgressBegin(); }
  ~NUVHostProgressScope() { NUVHostProgressEnd(); }
  NUVHostProgressScope(const NUVHostProgressScope&) = delete;
  NUVHostProgressScope& operator=(const NUVHostProgressScope&) = delete;
};
