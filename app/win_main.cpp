/*
 * Runs start-up, then the message loop; a stopped start-up exits with 0.
 */
#include "app/start_up.h"
#include "platform/entry.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  if (!InitInstance(instance)) return 0;
  return RunMessageLoop(instance);
}
