// The settings in the registry key SOFTWARE\wenlox of the current user.
#pragma once

void LoadSettings();
void SaveSettings();
void SaveTrayShown();
