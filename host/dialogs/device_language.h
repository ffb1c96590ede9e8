// The language of the device's own texts, such as a message box's buttons,
// which on the device is the user's choice for the whole device. On this
// host it is the host's locale for messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, as the C library takes
// them; one that begins with "ru" is Russian, any other English. A
// program's own texts follow the program (Wenlox's "lang"), not this.
#pragma once

namespace host {

enum class DeviceLanguage { English, Russian };

DeviceLanguage CurrentDeviceLanguage();

}  // namespace host
