// Lives of the Linux interfaces: one stretch of an interface's being up,
// from a carrier's coming up that a Wenlox process of this boot saw begin
// to the next that one saw, named by a handle, and where the kernel's byte
// counts stood when it began.
//
// The kernel's counts run on across an interface's down and up, so a life's
// bytes are its counts less those at its start. Only a process that saw the
// life begin knows that start; it keeps it in a file beside the device's
// files ($XDG_DATA_HOME/wenlox/link-lives), so that a process started later
// in the same boot counts the same life from the same start. A carrier that
// came up again while no process looked (Wenlox was stopped) goes on with
// the interface's last kept life: nothing can tell where its bytes were
// counted up to but the life that was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace host::dialup {

// The handle of a life that begins with the carrier's life number `life`
// (its comings-up counted by the kernel): the interface's index and that
// number mixed with the boot's identity, never 0. Within one boot two lives
// of interfaces whose indexes and numbers differ by less than 65536 never
// share a handle; another boot's lives share one only by chance, about
// once in 2^32 pairs.
DWORD LifeHandle(const std::string& bootId, int index, std::uint32_t life);
// The handle of a life that begins anew within the same carrier life (its
// counts went back, or its kept start was above them): another handle,
// which another life of the boot has only by chance.
DWORD RestartedHandle(DWORD handle);

// The boot's identity (/proc/sys/kernel/random/boot_id, or the file that
// UseBootIdFile named); empty when it cannot be read.
std::string ReadBootId();
// Tests stand in for another boot with a file of their own; an empty path
// goes back to the kernel's.
void UseBootIdFile(const std::string& path);

struct LifeStart {
  DWORD handle;        // 0: no life
  std::uint64_t sent;  // the kernel's counts when the life began
  std::uint64_t received;
  int index;           // the interface's
  std::uint32_t life;  // the latest carrier life number that the life spans
};

// The file of the kept starts; empty without a data folder.
std::string LifeStartsPath();
// The starts kept for this boot; none when the file is missing, damaged or
// of another boot. A line of a version that kept no index and life number
// has them taken from its handle.
std::vector<LifeStart> ReadLifeStarts(const std::string& bootId);
// Replaces the kept starts with these (written whole through a fresh
// temporary file renamed over the old one; mode 0600). Answers whether
// they were kept.
bool KeepLifeStarts(const std::string& bootId, const std::vector<LifeStart>& starts);

}  // namespace host::dialup
