/*
 * Binds control class names to the window procedures that serve them; RegisterControlClasses walks
 * the table and has to run before a window of one of these classes is created.
 */
#include "host/controls/controls.h"
#include "host/windowing/device_windows.h"

namespace host {

namespace {

struct ClassRow {
  const char16_t* name;
  WNDPROC procedure;
};

constexpr ClassRow kClasses[] = {
    {kButtonClass, controls::ButtonProcedure},       {kStaticClass, controls::StaticProcedure},
    {kEditClass, controls::EditProcedure},           {kComboBoxClass, controls::ComboBoxProcedure},
    {kComboListClass, controls::ComboListProcedure}, {TRACKBAR_CLASS, controls::TrackbarProcedure},
};

}  // namespace

void RegisterControlClasses() {
  for (const ClassRow& row : kClasses) RegisterDeviceClass(row.name, row.procedure);
}

}  // namespace host
