// Giving back the pages that start-up brought in.
//
// Start-up runs code that the running program never runs again: fontconfig
// and FreeType loading the faces, the libraries setting themselves up, the
// process scan. Those pages stay mapped, and count as the process's
// resident memory, until they are given back; and the kernel maps every
// page of a file in with its neighbours. Giving back the pages of mappings
// that hold only their file's own bytes (read-only, no private copy made of
// any page) loses nothing: a page used later is mapped again from the
// kernel's page cache, at the cost of a minor fault.
#pragma once

namespace host {

// Gives back the pages of every read-only file mapping of the process that
// holds no private copy. Reads /proc/self/maps and /proc/self/pagemap;
// does nothing without them.
void GiveBackCleanFilePages();

}  // namespace host
