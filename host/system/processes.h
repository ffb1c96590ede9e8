// The processes that tool help lists: the host's real ones from /proc, or a
// list that a test sets.
#pragma once

#include <string>
#include <vector>

namespace host {

// The snapshot lists exactly these executable names, this process first
// (so {u"Wenlox2.exe", u"Wenlox2.exe"} is this copy and one other).
void SetScriptedProcesses(std::vector<std::u16string> names);
// Back to the processes in /proc (the start and what ResetProcesses does).
void UseRealProcesses();
// The next CreateToolhelp32Snapshot fails, as when the device is short of memory.
void FailNextProcessSnapshot();

// Forgets the snapshots and the scripted list.
void ResetProcesses();

}  // namespace host
