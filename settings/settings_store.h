// The settings in the registry key SOFTWARE\wenlox of the current user.
#pragma once

#include "platform/registry.h"

void LoadSettings();
// Both writers answer whether every value reached the registry; when one did
// not, the user has been told "Can't save new settings.".
bool SaveSettings();
bool SaveTrayShown();

// For the values of the key that are stored beside these (plan_settings.h).
// Opens the key, made when missing.
bool OpenOrCreateSettingsKey(HKEY& key);
// Reads a 32-bit value into a fresh zero-filled buffer; its type is not
// looked at. False when it is absent or cannot be read.
bool ReadDword(HKEY key, LPCWSTR name, DWORD& value);
bool WriteDword(HKEY key, LPCWSTR name, DWORD value);
// Tells the user, once, that a save did not reach the registry whole;
// answers false.
bool TellSaveFailed();
