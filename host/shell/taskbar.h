// The taskbar's own bookkeeping, shared by the shell's files.
#pragma once

namespace host {

// Forgets the taskbar's window at power-off (the window itself is gone).
void ForgetTaskbar();

}  // namespace host
