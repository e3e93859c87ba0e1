#pragma once

// Raises the number of files this process may hold open to the most the
// system allows it. The usual default of 1024 dates from select(), which
// this program does not use; a run over many files shares one flush to disk
// among as many of them as it may hold open, so the default would make it
// flush after every few files. Call early in main.
void RaiseOpenFileLimit();
