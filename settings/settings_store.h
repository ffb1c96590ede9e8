// The settings in the registry key SOFTWARE\wenlox of the current user.
#pragma once

void LoadSettings();
// Both writers answer whether every value reached the registry; when one did
// not, the user has been told "Can't save new settings.".
bool SaveSettings();
bool SaveTrayShown();
